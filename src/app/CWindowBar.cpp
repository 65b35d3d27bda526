/*
 * Keeps a row of tabs in step with the open views and turns mouse actions on the tabs into view
 * activation, reordering or the window menu. Published changes arrive in OnChange, which adds,
 * selects or removes a tab; user choices travel the other way through OnSelChange to the owner's
 * callbacks. The view array and the tabs are changed together, so one index serves both. While the
 * code itself moves the selection, m_quiet is set, so that the tab signals do not activate a view.
 */
#include "app/CWindowBar.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <cmath>

#include "controls/CCellEditRouter.h"
#include "controls/ProgramCursors.h"
#include "core/CRuvo2Doc.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/IRuvo2ViewWindow.h"

namespace {

CWindowBar* g_windowBar = nullptr;

QString TitleOf(const CRuvo2View& view) { return QString::fromStdString(view.GetDocument().GetTitle()); }

}  // namespace

CWindowBar* GetWindowBar() { return g_windowBar; }

CWindowTabCtrl::CWindowTabCtrl(CWindowBar& bar, QWidget* parent) : CTabDragHolder(parent), m_bar(bar) {}

void CWindowTabCtrl::mousePressEvent(QMouseEvent* event) {
    // The base class does not see a right press, so selection and menu are handled by the bar
    // alone.
    if (event->button() == Qt::RightButton) {
        m_bar.OnRightClick(event->position().toPoint());
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_pressPoint = event->position().toPoint();
        m_dragging = false;
        // May be -1 when the press misses the tabs; no drag can then start.
        m_pressedTab = tabAt(m_pressPoint);
    }
    CRuvo2TabCtrl::mousePressEvent(event);
}

// The tab menu has opened on the press; the event the press brings shows no other menu.
void CWindowTabCtrl::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

void CWindowTabCtrl::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) && m_pressedTab >= 0) {
        if (m_dragging) return;
        const QPointF moved = event->position() - QPointF(m_pressPoint);
        // The distance is measured in a straight line from the press: a move of 9 by 8 gives about
        // 12.04 and starts a drag, while 8 by 8 gives about 11.3 and does not.
        if (std::hypot(moved.x(), moved.y()) >= kDragDistance) {
            m_dragging = true;
            if (const std::optional<QCursor> cursor = FindProgramCursor(kDragCursor)) setCursor(*cursor);
            return;
        }
    }
    CRuvo2TabCtrl::mouseMoveEvent(event);
}

void CWindowTabCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_dragging) {
        CRuvo2TabCtrl::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    unsetCursor();
    // Only across the tabs: the pressed row counts, whatever the pointer's height.
    const int target = tabAt(QPoint(event->position().toPoint().x(), m_pressPoint.y()));
    // A release beyond the tabs gives -1 and leaves the order as it was.
    if (target >= 0 && target != m_pressedTab) m_bar.MoveTab(m_pressedTab, target);
    m_pressedTab = -1;
}

void CWindowTabCtrl::EndCapture() {
    if (m_dragging) unsetCursor();
    m_dragging = false;
    m_pressedTab = -1;
}

CWindowBar::CWindowBar(QWidget* parent) : QToolBar(parent) {
    g_windowBar = this;
    setObjectName(QStringLiteral("WindowBar"));
}

CWindowBar::~CWindowBar() {
    // A newer bar may have taken the pointer over, so it is cleared only if it still names this
    // one.
    if (g_windowBar == this) g_windowBar = nullptr;
}

bool CWindowBar::InitBar(Owner owner) {
    m_owner = std::move(owner);
    setWindowTitle(QStringLiteral("ウィンドウバー"));
    m_tabs = new CWindowTabCtrl(*this, this);
    m_tabs->setObjectName(QStringLiteral("tab1041"));
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setElideMode(Qt::ElideNone);
    m_tabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A tab shows another document in every panel.
    CCellEditRouter::MarkWheelMovesLists(*m_tabs, CCellEditRouter::WheelReach::program);
    addWidget(m_tabs);
    connect(m_tabs, &QTabBar::currentChanged, this, &CWindowBar::OnSelChange);
    return true;
}

int CWindowBar::FindTab(const CRuvo2View& view) const {
    const auto found = std::find(m_views.begin(), m_views.end(), &view);
    return found == m_views.end() ? -1 : int(found - m_views.begin());
}

void CWindowBar::AddView(CRuvo2View& view) {
    // Does nothing before InitBar has made the tabs, and a view that already has a tab gets no
    // second one.
    if (!m_tabs || FindTab(view) >= 0) return;
    // Adding and selecting a tab both can emit currentChanged, which must not activate the view
    // from here.
    m_quiet = true;
    m_views.push_back(&view);
    m_tabs->setCurrentIndex(m_tabs->addTab(TitleOf(view)));
    m_quiet = false;
    // The document's title (modification mark, zoom) reaches the tab at once.
    if (auto* window = dynamic_cast<QObject*>(&view.GetWindow()))
        connect(window, SIGNAL(windowTitleChanged(QString)), this, SLOT(OnWindowTitleChanged()), Qt::UniqueConnection);
}

void CWindowBar::OnWindowTitleChanged() {
    // The signal carries no view, so the sender is matched against the window of each listed view.
    for (CRuvo2View* view : m_views)
        if (dynamic_cast<QObject*>(&view->GetWindow()) == sender()) UpdateViewTitle(*view);
}

void CWindowBar::RemoveView(CRuvo2View& view) {
    const int index = FindTab(view);
    if (index < 0) return;
    // Needs the view's window, so the view must still exist when it is removed.
    if (auto* window = dynamic_cast<QObject*>(&view.GetWindow())) disconnect(window, nullptr, this, nullptr);
    m_quiet = true;
    m_views.erase(m_views.begin() + index);
    m_tabs->removeTab(index);
    m_quiet = false;
}

void CWindowBar::SelectViewTab(CRuvo2View& view) {
    const int index = FindTab(view);
    if (index < 0 || m_tabs->currentIndex() == index) return;
    m_quiet = true;
    m_tabs->setCurrentIndex(index);
    m_quiet = false;
}

void CWindowBar::UpdateViewTitle(CRuvo2View& view) {
    const int index = FindTab(view);
    if (index >= 0) m_tabs->setTabText(index, TitleOf(view));
}

void CWindowBar::MoveTab(int from, int to) {
    const int count = int(m_views.size());
    if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
    CRuvo2View* moved = m_views[size_t(from)];
    m_views.erase(m_views.begin() + from);
    // The target index counts after the removal, as moveTab does: moving 0 to 2 in A B C D gives B
    // C A D in both the array and the tabs.
    m_views.insert(m_views.begin() + to, moved);
    m_quiet = true;
    m_tabs->moveTab(from, to);
    // The active view stays the active one.
    const CRuvo2ViewManager* registry = GetViewManager();
    if (CRuvo2View* active = registry ? registry->GetActiveView() : nullptr; active && FindTab(*active) >= 0)
        m_tabs->setCurrentIndex(FindTab(*active));
    m_quiet = false;
}

void CWindowBar::OnChange(const ChangeEvent& event) {
    const auto known =
        std::find_if(m_views.begin(), m_views.end(), [&event](const CRuvo2View* view) { return view == event.view; });
    switch (event.kind) {
    case ChangeKind::viewOpened:
        // The registry supplies the view to add; the event's pointer is only compared. A view that
        // has a tab already is skipped.
        if (const CRuvo2ViewManager* registry = GetViewManager(); registry && known == m_views.end())
            for (int i = 0; i < registry->GetViewCount(); ++i)
                if (registry->GetView(i) == event.view) AddView(*registry->GetView(i));
        break;
    case ChangeKind::viewActivated:
        if (known != m_views.end()) SelectViewTab(**known);
        break;
    case ChangeKind::viewClosed:
        if (known != m_views.end()) RemoveView(**known);
        break;
    default: break;
    }
}

void CWindowBar::OnSelChange(int index) {
    // The index is -1 once the last tab has gone.
    if (m_quiet || index < 0 || index >= int(m_views.size()) || !m_owner.activate) return;
    m_owner.activate(*m_views[size_t(index)]);
}

void CWindowBar::OnRightClick(const QPoint& point) {
    const int index = m_tabs->tabAt(point);
    if (index < 0) return;
    m_quiet = true;
    // Selected quietly and then activated by hand, so that activation happens once, even if the
    // tab was current already and no signal would come. It precedes the menu, which relies on the
    // active window.
    m_tabs->setCurrentIndex(index);
    m_quiet = false;
    if (m_owner.activate) m_owner.activate(*m_views[size_t(index)]);
    if (m_owner.showMenu) m_owner.showMenu(m_tabs->mapToGlobal(point));
}

#include "controls/CFloatingWnd.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethod>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "controls/CAccelerator.h"
#include "controls/CCellEditRouter.h"
#include "controls/CKeyCommandTarget.h"
#include "controls/CMenuBarRows.h"
#include "controls/DialogToolBar.h"
#include "controls/MouseCapture.h"
#include "controls/VirtualKeys.h"
#include "core/CIniFile.h"
#include "core/CommandRoad.h"
#include "core/CommandState.h"
#include "core/DelayUnit.h"
#include "core/FloatingSnap.h"
#include "core/ui/CRuvo2ToolBarCmdUI.h"
#include "platform/CCmdUI.h"
#include "platform/CommandTarget.h"
#include "platform/Host.h"

namespace {

std::vector<CFloatingWnd*>& Panels() {
    static std::vector<CFloatingWnd*> panels;
    return panels;
}

std::function<std::string()>& PlacementFileLookup() {
    static std::function<std::string()> lookup;
    return lookup;
}

CRect (*g_documentArea)() = nullptr;
// Where the panel was put for want of a stored placement (the frame moves
// the panels still there when the document area changes).
constexpr const char* kDefaultPlace = "defaultPlace";

bool IsAtDefaultPlace(const QWidget& panel) {
    const QVariant place = panel.property(kDefaultPlace);
    return place.isValid() && place.toPoint() == panel.pos();
}

// A window manager frames a window some time after it first comes on
// screen; until then the window's frame is its client area.
bool IsFrameKnown(const QWidget& panel) {
    const QWindow* window = panel.windowHandle();
    return !window || !window->handle() || !window->frameMargins().isNull() ||
           (panel.windowFlags() & Qt::FramelessWindowHint);
}
// How long a panel placed before its frame was known waits for it.
constexpr int kFrameWaitTries = 50;
constexpr int kFrameWaitMs = 20;
// How long a panel shown again waits for the window manager to put it back.
constexpr int kMapSettleMs = 500;
IFloatingWndHost* g_host = nullptr;
CFloatingWnd* g_activePanel = nullptr;
bool g_mouseOverPanel = false;
bool g_autoMainFrmFocus = true;

bool IsTextField(const QObject* object) {
    return qobject_cast<const QLineEdit*>(object) || qobject_cast<const QAbstractSpinBox*>(object) ||
           qobject_cast<const QTextEdit*>(object) || qobject_cast<const QPlainTextEdit*>(object);
}

bool IsInMenuBar(const QObject* object) {
    for (; object; object = object->parent())
        if (qobject_cast<const QMenuBar*>(object)) return true;
    return false;
}

// Where the activation goes once a press that takes none is over: the window
// active at the press, or the main frame; nowhere when another program had it.
struct ActivationReturn {
    QPointer<QWidget> window;
    bool mainFrame = false;
};

// Once no drop-down list or menu is open: while one is, an activation is
// not taken, and when it closes the keyboard goes back where it was.
void ReturnActivationAfterPopups(const ActivationReturn& back);

class PopupCloseWatcher : public QObject {
public:
    // One watcher for the open popup at a time.
    static void Watch(QWidget* popup, const ActivationReturn& back) {
        if (!g_watcher) g_watcher = new PopupCloseWatcher(popup, back);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched == parent()) {
            g_watcher = nullptr;
            watched->removeEventFilter(this);
            deleteLater();
            QMetaObject::invokeMethod(
                qApp, [back = m_back] { ReturnActivationAfterPopups(back); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    PopupCloseWatcher(QWidget* popup, const ActivationReturn& back) : QObject(popup), m_back(back) {
        popup->installEventFilter(this);
    }
    ActivationReturn m_back;
    static inline QPointer<PopupCloseWatcher> g_watcher;
};

void ReturnActivationAfterPopups(const ActivationReturn& back) {
    if (QWidget* popup = QApplication::activePopupWidget()) return PopupCloseWatcher::Watch(popup, back);
    // A dialog the press opened has it; closed, it gives it back to the window it is over.
    if (QApplication::activeModalWidget()) return;
    if (back.window) {
        // Asked only when it went elsewhere: activating raises it on some window systems.
        if (back.window->isVisible() && QApplication::activeWindow() != back.window) back.window->activateWindow();
    } else if (back.mainFrame && g_host) {
        g_host->ActivateMainFrame();
    }
}

constexpr uint32_t kShowNormal = 1, kShowMinimized = 2;

CRect ToRect(const QRect& r) { return CRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height()); }

std::vector<CRect> ScreenRects() {
    std::vector<CRect> rects;
    if (QScreen* primary = QGuiApplication::primaryScreen()) rects.push_back(ToRect(primary->geometry()));
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen()) rects.push_back(ToRect(screen->geometry()));
    return rects;
}

// The frames of the shown panels other than that one, in list order.
std::vector<CRect> OtherPanelFrames(const CFloatingWnd* self) {
    std::vector<CRect> frames;
    for (const CFloatingWnd* panel : Panels())
        if (panel != self && panel->IsOnScreen() && panel->isVisible()) frames.push_back(ToRect(panel->GetFrameRect()));
    return frames;
}

std::string Section(const CFloatingWnd& panel) { return "Dialog\\" + panel.GetKeyName(); }

}  // namespace

CFloatingWnd::CFloatingWnd(unsigned templateId, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowDoesNotAcceptFocus), m_templateId(templateId) {
    setModal(false);
    // Showing, hiding and the hide-all leave the active window as it is,
    // whatever MouseActive says: that is for clicks only.
    setAttribute(Qt::WA_ShowWithoutActivating);
    Panels().push_back(this);
    WatchClicks(this);
}

CFloatingWnd::~CFloatingWnd() {
    auto& panels = Panels();
    panels.erase(std::remove(panels.begin(), panels.end(), this), panels.end());
    if (g_activePanel == this) g_activePanel = nullptr;
}

const std::vector<CFloatingWnd*>& CFloatingWnd::GetPanels() { return Panels(); }
void CFloatingWnd::SetPlacementFileLookup(std::function<std::string()> lookup) {
    PlacementFileLookup() = std::move(lookup);
}
std::string CFloatingWnd::GetPlacementFileName() {
    return PlacementFileLookup() ? PlacementFileLookup()() : std::string("Window.ini");
}
void CFloatingWnd::SetDocumentAreaLookup(CRect (*lookup)()) { g_documentArea = lookup; }
void CFloatingWnd::SetHost(IFloatingWndHost* host) { g_host = host; }
IFloatingWndHost* CFloatingWnd::GetHost() { return g_host; }
CFloatingWnd* CFloatingWnd::GetActivePanel() { return g_activePanel; }
bool CFloatingWnd::IsMouseOverPanel() { return g_mouseOverPanel; }

// ---- Showing ----

void CFloatingWnd::ShowFloatingWindow(bool show, bool toggle) {
    if (toggle) show = !m_visibleWindow;
    if (show == m_visibleWindow) return;
    m_visibleWindow = show;
    ApplyOnScreen(IsOnScreen());
    // An auto-hide panel comes up collapsed where it stands.
    if (IsOnScreen() && m_autoHide) MinimiseInPlace();
    if (IsOnScreen()) UpdateToolBars(-1, true);
    OnShowChanged(show);
}

void CFloatingWnd::SetShown(bool shown) {
    if (shown == m_shown) return;
    const bool before = IsOnScreen();
    m_shown = shown;
    if (IsOnScreen() == before) return;
    ApplyOnScreen(IsOnScreen());
    if (IsOnScreen()) UpdateToolBars(-1, true);
    OnShowChanged(IsOnScreen());
}

void CFloatingWnd::TakeKeyboardFocus() {
    if (!isVisible()) return;
    if (QWidget* active = QApplication::activeWindow(); active != this) m_keyboardFrom = active;
    m_keyboardGiven = true;
    UpdateClickActivation();
    activateWindow();
    (focusWidget() ? focusWidget() : this)->setFocus(Qt::OtherFocusReason);
}

void CFloatingWnd::TakeKeyboardFor(QWidget* field) {
    if (auto* panel = qobject_cast<CFloatingWnd*>(field->window()); panel && panel->RefusesClickActivation())
        panel->TakeKeyboardFocus();
}

void CFloatingWnd::ApplyOnScreen(bool onScreen) {
    if (!onScreen) {
        if (isVisible()) m_hiddenAt = pos();
        hide();
        return;
    }
    if (!m_placed) {
        SizeForFirstShow();
        PlaceBesideDocumentArea();
        // Shown, it stands somewhere the user sees, even without a document area.
        m_placed = true;
        PlaceAgainWhenFramed(kFrameWaitTries);
    } else {
        KeepPlaceWhileMapped(m_hiddenAt.value_or(pos()));
    }
    show();
    raise();
}

// A window manager framing the panel again reports it elsewhere for a moment
// (inside its new frame at the screen's corner): such a move is not the
// user's, so nothing snaps to it for a while, and the panel is put back
// where it was should it not stand there then.
void CFloatingWnd::KeepPlaceWhileMapped(const QPoint& place) {
    m_mappedPlace = place;
    const int generation = ++m_mappings;
    QTimer::singleShot(kMapSettleMs, this, [this, generation] {
        if (generation != m_mappings || !m_mappedPlace) return;
        const QPoint place = *std::exchange(m_mappedPlace, std::nullopt);
        if (!IsOnScreen() || pos() == place) return;
        m_snapping = true;
        move(place);
        m_snapping = false;
    });
}

// Once the main frame is laid out on screen and the panel's own frame is
// known, the default place is reckoned again by the frame's outer size: a
// place taken before would let the title bar reach over the bars above or
// the panel above.
void CFloatingWnd::PlaceAgainWhenFramed(int triesLeft) {
    QTimer::singleShot(triesLeft == kFrameWaitTries ? 0 : kFrameWaitMs, this, [this, triesLeft] {
        if (!IsOnScreen()) return;
        if (!IsFrameKnown(*this) && triesLeft > 0) return PlaceAgainWhenFramed(triesLeft - 1);
        const QVariant place = property(kDefaultPlace);
        // Put by its client area while the frame was unknown, or by the frame.
        if (!place.isValid() || place.toPoint() == pos() || place.toPoint() == geometry().topLeft())
            PlaceBesideDocumentArea();
    });
}

// A panel that grows (a band or a header shown) keeps to the screen and off
// the other panels: it grows to the left or upwards instead, or takes the
// first free place, unless it stood off the screen or on another panel before.
void CFloatingWnd::KeepClearAfterGrowth(const QSize& oldSize) {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const std::vector<CRect> taken = OtherPanelFrames(this);
    const auto clear = [&area, &taken](const QRect& rect) {
        return area.contains(rect) && !OverlapsAny(ToRect(rect), taken);
    };
    const QRect now = GetFrameRect();
    const QRect before(now.topLeft(), now.size() - size() + oldSize);
    if (clear(now) || !clear(before)) return;
    const QPoint grown(before.right() - now.right(), before.bottom() - now.bottom());
    std::vector<QPoint> places{now.topLeft() + QPoint(grown.x(), 0), now.topLeft() + QPoint(0, grown.y()),
                               now.topLeft() + grown};
    const CRect document = g_documentArea ? g_documentArea() : CRect();
    for (const CRect& within : {document, ToRect(area)}) {
        if (within.IsRectEmpty()) continue;
        const CPoint free = PlaceInDocumentArea(within, CSize(now.width(), now.height()), taken);
        places.emplace_back(free.x, free.y);
    }
    for (const QPoint& place : places)
        if (clear(QRect(place, now.size()))) {
            m_snapping = true;
            move(place);
            m_snapping = false;
            return;
        }
}

void CFloatingWnd::SetTopMost(bool topMost) {
    m_topMost = topMost;
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == topMost) return;
    const bool wasVisible = isVisible();
    const QPoint position = pos();
    // Changing the flag takes the window off screen; it comes back where it was.
    setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    move(position);
    if (!wasVisible) return;
    KeepPlaceWhileMapped(position);
    show();
}

void CFloatingWnd::closeEvent(QCloseEvent* event) {
    event->ignore();
    ShowFloatingWindow(false, false);
}

CCellEditRouter& CFloatingWnd::CellEdits() {
    if (!m_cellEdits) m_cellEdits = new CCellEditRouter(this);
    return *m_cellEdits;
}

void CFloatingWnd::keyPressEvent(QKeyEvent* event) {
    if (m_cellEdits && m_cellEdits->RouteKey(event)) return;
    QDialog::keyPressEvent(event);
}

// ---- Commands ----

bool CFloatingWnd::OnPanelCommand(int id) {
    switch (id) {
    case ID_TOPMOST:
        SetTopMost(!m_topMost);
        UpdateToolBars(-1, true);
        return true;
    case ID_AUTO_HIDE: m_autoHide = !m_autoHide; return true;
    case ID_MOUSE_ACTIVE:
        m_mouseActive = !m_mouseActive;
        UpdateClickActivation();
        return true;
    case ID_HIDE_WINDOW: reject(); return true;
    default: break;
    }
    if (!IsDelayUnitCommand(id)) return false;
    if (g_host) g_host->RunDelayUnitCommand(id);
    return true;
}

void CFloatingWnd::UpdateCommandUI(CCmdUI& ui) {
    switch (ui.m_nID) {
    case ID_TOPMOST:
        ui.Enable(true);
        ui.SetCheck(m_topMost ? 1 : 0);
        break;
    case ID_AUTO_HIDE:
        ui.Enable(true);
        ui.SetCheck(m_autoHide ? 1 : 0);
        break;
    case ID_MOUSE_ACTIVE:
        ui.Enable(true);
        ui.SetCheck(m_mouseActive ? 1 : 0);
        break;
    case ID_HIDE_WINDOW:
    case ID_CHANGE_ROW_HEIGHT:
    case ID_CANCEL_MENU: ui.Enable(true); break;
    default:
        if (IsDelayUnitCommand(ui.m_nID)) {
            if (g_host)
                g_host->UpdateDelayUnitCommand(ui);
            else
                ui.Enable(false);
        } else if (ui.m_disableIfNoHandler) {
            ui.Enable(false);
        }
        break;
    }
}

void CFloatingWnd::UpdateViewCommand(CCmdUI& ui) const {
    ui.SetCheck(m_visibleWindow ? 1 : 0);
    ui.Enable(m_shown);
}

// ---- Notifications ----

void CFloatingWnd::OnChange(const ChangeEvent& event) {
    switch (event.kind) {
    case ChangeKind::viewActivated:
        // A drag begun on the view shown so far ends on it, before the
        // windows show another one.
        if (event.view != m_attachedView) EndCapturesIn(*this);
        // A view publishes itself as its identity.
        m_attachedView = event.view;
        AttachView(const_cast<CRuvo2View*>(static_cast<const CRuvo2View*>(event.view)));
        break;
    case ChangeKind::viewClosed:
        if (event.view && event.view == m_attachedView) {
            EndCapturesIn(*this);
            m_attachedView = nullptr;
            DetachView();
        }
        break;
    case ChangeKind::documentEdited: OnDocumentEdited(); break;
    default: break;
    }
}

// ---- Layout and snapping ----

void CFloatingWnd::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (m_initialised && !m_minimised) LayoutChildren(true);
    // A panel that sizes itself keeps its right edge where it was put until moved.
    if (IsOnScreen() && IsAtDefaultPlace(*this) && event->oldSize().isValid()) {
        m_snapping = true;
        move(pos().x() + event->oldSize().width() - event->size().width(), pos().y());
        m_snapping = false;
        setProperty(kDefaultPlace, pos());
    }
    if (IsOnScreen() && isVisible() && !m_minimised && event->oldSize().isValid() &&
        (event->size().width() > event->oldSize().width() || event->size().height() > event->oldSize().height()))
        KeepClearAfterGrowth(event->oldSize());
    m_lastGeometry = GetFrameRect();
}

namespace {
std::optional<bool> g_snapsWhileDragged;
}

bool CFloatingWnd::SnapsWhileDragged() {
    return g_snapsWhileDragged.value_or(QGuiApplication::platformName() == "xcb");
}

void CFloatingWnd::SetSnapsWhileDragged(bool on) { g_snapsWhileDragged = on; }

// Elsewhere than X11 the dragged panel goes where it is put.
void CFloatingWnd::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    const QRect now = GetFrameRect();
    const QRect before = m_lastGeometry;
    m_lastGeometry = now;
    if (m_snapping || m_mappedPlace || !SnapsWhileDragged() || !isVisible() || before.isNull()) return;
    FloatingSnapRequest request;
    request.current = ToRect(before);
    request.proposed = ToRect(now);
    request.shiftHeld = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
    if (QScreen* primary = QGuiApplication::primaryScreen()) request.screenWidth = primary->geometry().width();
    if (g_documentArea) request.documentArea = g_documentArea();
    request.panels = OtherPanelFrames(this);
    const CPoint snapped = SnapFloatingWindow(request);
    if (snapped.x == now.x() && snapped.y == now.y()) return;
    m_snapping = true;
    move(snapped.x, snapped.y);
    m_snapping = false;
}

void CFloatingWnd::PlaceBesideDocumentArea() {
    const CRect area = g_documentArea ? g_documentArea() : CRect();
    if (area.IsRectEmpty()) return;
    const CPoint corner =
        PlaceInDocumentArea(area, CSize(GetFrameRect().width(), GetFrameRect().height()), OtherPanelFrames(this));
    const QPoint place(corner.x, corner.y);
    m_snapping = true;
    move(place);
    m_snapping = false;
    setProperty(kDefaultPlace, place);
    setProperty("defaultArea", QRect(area.left, area.top, area.Width(), area.Height()));
}

void CFloatingWnd::TakeCommandIcon() {
    if (!g_host || !GetViewCommandId()) return;
    const QIcon icon = g_host->GetCommandIcon(int(GetViewCommandId()));
    if (!icon.isNull()) setWindowIcon(icon);
}

// ---- Settings ----

void CFloatingWnd::SaveWindowSettings() {
    // A panel never placed has no placement of its own: what is stored stays.
    if (!m_placed) return;
    const CIniFile ini(GetPlacementFileName());
    const std::string section = Section(*this);
    WindowPlacement placement;
    placement.showCmd = isMinimized() || m_minimised ? kShowMinimized : kShowNormal;
    const QRect normal(pos(), m_minimised ? m_normalSize : size());
    placement.normal[0] = normal.left();
    placement.normal[1] = normal.top();
    placement.normal[2] = normal.left() + normal.width();
    placement.normal[3] = normal.top() + normal.height();
    ini.WriteStruct(section, "WindowPlacement", &placement, sizeof(placement));
    ini.WriteBool(section, "VisibleWindow", m_visibleWindow);
    ini.WriteBool(section, "WindowTopMost", m_topMost);
    ini.WriteBool(section, "AutoHide", m_autoHide);
    ini.WriteBool(section, "MouseActive", m_mouseActive);
}

void CFloatingWnd::LoadWindowSettings() {
    const CIniFile ini(GetPlacementFileName());
    const std::string section = Section(*this);
    m_mouseActive = IsMouseActiveByDefault();
    bool visible = IsVisibleByDefault();
    WindowPlacement placement;
    if (ini.GetStruct(section, "WindowPlacement", &placement, sizeof(placement)) &&
        placement.length == sizeof(placement)) {
        visible = ini.GetBool(section, "VisibleWindow", visible);
        SetTopMost(ini.GetBool(section, "WindowTopMost", false));
        m_autoHide = ini.GetBool(section, "AutoHide", false);
        m_mouseActive = ini.GetBool(section, "MouseActive", m_mouseActive);
        CRect normal(placement.normal[0], placement.normal[1], placement.normal[2], placement.normal[3]);
        if (m_minimised) RestoreFromMinimised();
        if (!RestoresWindowSize()) normal = CRect(normal.TopLeft(), CSize(width(), height()));
        if (normal.Width() <= 0 || normal.Height() <= 0) normal = CRect(normal.TopLeft(), CSize(width(), height()));
        // A panel last seen on a screen that is gone comes back where it can be reached.
        normal = MoveOntoScreens(normal, ScreenRects());
        resize(normal.Width(), normal.Height());
        m_snapping = true;
        move(normal.left, normal.top);
        m_snapping = false;
        m_placed = true;
    }
    UpdateClickActivation();
    if (visible) ShowFloatingWindow(true, false);
}

// ---- Tool bars ----

bool CFloatingWnd::AddToolBar(QToolBar* bar, const std::vector<int>& ids) {
    return AddCustomToolBar(bar, ids, {}, {}, 0);
}

bool CFloatingWnd::AddCustomToolBar(QToolBar* bar, const std::vector<int>& ids, const std::string& caption,
                                    const std::string& key, char mnemonic) {
    if (!bar || !g_host || !g_host->SetupToolBar(*this, *bar, ids, caption, key, mnemonic)) {
        AfxMessageBox("ツールバーの作成に失敗しました。", MB_OK);
        return false;
    }
    m_toolBars.push_back(bar);
    return true;
}

void CFloatingWnd::LayoutToolBar(QWidget* bar, int& top, bool show, int left) {
    if (!show) {
        bar->hide();
        return;
    }
    auto* toolBar = qobject_cast<QToolBar*>(bar);
    if (toolBar && g_host) g_host->PrepareToolBarRow(*toolBar);
    top += PlaceToolBarRow(*bar, left, top);
}

int CFloatingWnd::LayoutMenuBar(QMenuBar* bar, int top, int width) {
    if (!bar) return 0;
    if (!m_menuRows) m_menuRows = std::make_unique<CMenuBarRows>(*bar);
    return m_menuRows->Layout(top, width < 0 ? this->width() : width);
}

int CFloatingWnd::MenuBarWidthForRows(QMenuBar* bar, int rows) {
    if (!bar) return 0;
    if (!m_menuRows) m_menuRows = std::make_unique<CMenuBarRows>(*bar);
    return m_menuRows->WidthForRows(rows);
}

std::vector<QMenuBar*> CFloatingWnd::GetMenuRows() const {
    return m_menuRows ? m_menuRows->GetRows() : std::vector<QMenuBar*>();
}

CKeyCommandTarget CFloatingWnd::OwnCommandTarget() {
    return CKeyCommandTarget([this](int id) { return RunCommand(id); }, [this](CCmdUI& ui) { UpdateCommandUI(ui); });
}

bool CFloatingWnd::IsOwnCommandEnabled(int id) {
    CDummyCmdUI state(id);
    UpdateCommandUI(state);
    return state.m_enabled;
}

void CFloatingWnd::UpdateToolBars(int commandId, bool onlyIfVisible) {
    CKeyCommandTarget target = OwnCommandTarget();
    for (QToolBar* bar : m_toolBars) UpdateToolBarButtons(target, bar, commandId, onlyIfVisible);
}

void CFloatingWnd::TrackContextMenu(int subMenu) {
    if (!g_host) return;
    if (const int chosen = g_host->TrackContextMenu(*this, subMenu); chosen != 0) RunCommand(chosen);
}

bool CFloatingWnd::RunCommand(int id) {
    EndOpenEdits();
    return OnCommand(id);
}

// ---- Own keys ----

void CFloatingWnd::SetOwnKeys(const std::vector<PanelKey>& keys) {
    m_ownKeys = std::make_unique<CAccelerator>();
    for (const PanelKey& key : keys) {
        const AcceleratorRow row = AcceleratorRowFromQtKey(key.command, key.key, key.modifiers);
        m_ownKeys->AddBinding(row.command, row.key, row.modifiers);
    }
}

bool CFloatingWnd::TranslateOwnKey(const QKeyEvent& event) {
    if (!m_ownKeys) return false;
    CKeyCommandTarget target = OwnCommandTarget();
    return m_ownKeys->TranslateEnabledKeyMessage(target, KeyMessageFromEvent(event), target);
}

// ---- Auto-hide ----

void CFloatingWnd::MinimiseInPlace() {
    if (m_minimised) return;
    m_normalSize = size();
    m_minimised = true;
    if (layout()) layout()->setSizeConstraint(QLayout::SetNoConstraint);
    setMinimumSize(0, 0);
    resize(width(), kTitleStripHeight);
}

void CFloatingWnd::RestoreFromMinimised() {
    if (!m_minimised) return;
    m_minimised = false;
    resize(m_normalSize);
    if (layout()) layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    if (m_initialised) LayoutChildren(true);
}

void CFloatingWnd::OnNcMouseMove() {
    if (!m_autoHide) return;
    if (m_minimised) {
        // An active collapsed panel is the user's own doing: left alone.
        if (isActiveWindow()) return;
        RestoreFromMinimised();
    }
    g_mouseOverPanel = true;
}

// ---- Activation ----

bool CFloatingWnd::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate: g_activePanel = this; break;
    case QEvent::WindowDeactivate:
        if (g_activePanel == this) g_activePanel = nullptr;
        // The keyboard given for typing goes with the activation, unless to a
        // dialog, which gives the activation back when it closes.
        if (!QApplication::activeModalWidget()) GiveUpKeyboard();
        break;
    case QEvent::Enter:
    case QEvent::NonClientAreaMouseMove: OnNcMouseMove(); break;
    default: break;
    }
    return QDialog::event(event);
}

// Without MouseActive the window system is told that the panel takes no
// focus, so a click never activates it, whatever the window manager, and the
// main frame keeps the keyboard. Only typing (a text field, a cell editor, the menu bar) or the
// program's TakeKeyboardFocus lets the panel have the keyboard, until it is
// deactivated again.
bool CFloatingWnd::RefusesClickActivation() const { return !m_mouseActive && !m_keyboardGiven; }

void CFloatingWnd::GiveUpKeyboard() {
    if (!m_keyboardGiven) return;
    m_keyboardGiven = false;
    UpdateClickActivation();
}

void CFloatingWnd::UpdateClickActivation() {
    const bool refuse = RefusesClickActivation();
    Qt::WindowFlags flags = windowFlags();
    if (bool(flags & Qt::WindowDoesNotAcceptFocus) != refuse) {
        flags.setFlag(Qt::WindowDoesNotAcceptFocus, refuse);
        // Set on the shown window as it stands: setWindowFlags would take it off screen.
        overrideWindowFlags(flags);
        if (QWindow* window = windowHandle()) window->setFlags(flags);
    }
}

void CFloatingWnd::WatchClicks(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->findChildren<QObject*>()) child->installEventFilter(this);
}

bool CFloatingWnd::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child && child->isWidgetType())
            WatchClicks(child);
        break;
    case QEvent::Polish:
        if (watched->isWidgetType()) {
            // Ahead of a scroll area's own filter on its viewport, which takes the presses.
            watched->installEventFilter(this);
        }
        break;
    case QEvent::MouseButtonPress: OnChildPressed(watched); break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void CFloatingWnd::OnChildPressed(QObject* pressed) {
    // Popups of the panel (menus, drop-down lists) are windows of their own.
    if (const auto* widget = qobject_cast<const QWidget*>(pressed); widget && widget->window() != this) return;
    if (IsInMenuBar(pressed) || IsTextField(pressed)) {
        // The menu bar and a text field activate the panel for typing.
        if (RefusesClickActivation()) TakeKeyboardFocus();
        return;
    }
    // Clicks use the panel while the window active at the press keeps or
    // takes back the activation: only a text field, the menu bar or
    // MouseActive let a panel have it. This panel, active with the keyboard
    // it was given for typing, gives it back to the window it took it from.
    if (m_mouseActive) return;
    ActivationReturn back{QApplication::activeWindow()};
    if (back.window == this) {
        GiveUpKeyboard();
        back = {m_keyboardFrom, !m_keyboardFrom};
    }
    // After the press is delivered, so the clicked control still gets it whole.
    QMetaObject::invokeMethod(
        this, [back] { ReturnActivationAfterPopups(back); }, Qt::QueuedConnection);
}

bool CFloatingWnd::IsTypingInValueField() const {
    const QWidget* focus = QApplication::focusWidget();
    return GetKeyName() == "Palette" && focus && isAncestorOf(focus) && IsTextField(focus);
}

void OnWorkAreaMouseMove() {
    if (g_autoMainFrmFocus && g_activePanel && g_activePanel->isActiveWindow()) {
        // An open cell editor keeps the keyboard as the palette's value fields do.
        if (g_activePanel->IsTypingInValueField() || CCellEditRouter::IsEditingIn(g_activePanel)) return;
        g_activePanel = nullptr;
        if (g_host) g_host->ActivateMainFrame();
        if (QInputMethod* ime = QGuiApplication::inputMethod()) ime->reset();
    }
    if (!g_mouseOverPanel) return;
    g_mouseOverPanel = false;
    for (CFloatingWnd* panel : Panels())
        if (panel->IsAutoHide() && panel->IsOnScreen() && !panel->IsMinimisedInPlace()) panel->MinimiseInPlace();
}

void ExchangeAutoMainFrmFocus(bool save) {
    CIniFile("Config\\Window.ini").ExchangeBool(save, {}, "AutoMainFrmFocus", g_autoMainFrmFocus);
}

bool GetAutoMainFrmFocus() { return g_autoMainFrmFocus; }
void SetAutoMainFrmFocus(bool on) { g_autoMainFrmFocus = on; }

std::vector<CRect> GetShownFloatingPanelRects() {
    std::vector<CRect> rects;
    for (CFloatingWnd* panel : Panels())
        if (panel->IsOnScreen() && panel->isVisible()) rects.push_back(ToRect(panel->GetFrameRect()));
    return rects;
}

void ReattachFloatingWindows(CRuvo2View* view) {
    for (CFloatingWnd* panel : Panels()) {
        EndCapturesIn(*panel);
        panel->AttachView(view);
    }
}

void HideChildWindows(QWidget* window) {
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->hide();
}

// ---- Iterator ----

bool CFloatingWndIterator::HasNext() const { return m_position < int(Panels().size()); }

CFloatingWnd* CFloatingWndIterator::Next() { return Panels()[m_position++]; }

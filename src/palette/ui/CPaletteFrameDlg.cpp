/*
 * Shows the active document's palettes as a list of animation frames in a floating panel and
 * routes the commands given there. A command is offered in a fixed order to the panel's own ids,
 * the list rules, the delay units, the panel base and last the colour palette panel. AttachView
 * and DetachView keep m_view and the view inside m_rules in step; the list reads its rows through
 * m_rules, so the rules must change before the list is refreshed. The panel registers itself in a
 * file-level pointer at the end of its constructor and takes itself out in the destructor.
 */
#include "palette/ui/CPaletteFrameDlg.h"

#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

#include "controls/CCellEditRouter.h"
#include "controls/CKeyCommandTarget.h"
#include "core/CRuvo2Data.h"
#include "core/CommandRoad.h"
#include "core/DelayUnit.h"
#include "palette/PalettePropertyEdits.h"
#include "palette/ui/CPaletteDlg.h"
#include "palette/ui/CPaletteListWnd.h"
#include "platform/CCmdUI.h"
#include "view/CRuvo2View.h"

namespace {
CPaletteFrameDlg* g_instance = nullptr;
std::function<CPaletteFrameDlg*()> g_builder;
}  // namespace

// The builder runs only while no panel is registered, and with no builder set the answer is null.
// Its result is not stored here, because the panel's constructor fills g_instance.
CPaletteFrameDlg* CPaletteFrameDlg::GetInstance() { return g_instance || !g_builder ? g_instance : g_builder(); }

CPaletteFrameDlg* CPaletteFrameDlg::FindInstance() { return g_instance; }

void CPaletteFrameDlg::SetBuilder(std::function<CPaletteFrameDlg*()> builder) { g_builder = std::move(builder); }

CPaletteFrameDlg::CPaletteFrameDlg(QWidget* parent) : CFloatingWnd(ID_TEMPLATE, parent) {
    setWindowTitle(QString::fromUtf8("パレットフレーム"));
    if (IFloatingWndHost* host = GetHost()) {
        m_toolBar = host->CreateToolBar(*this);
        m_menuBar = host->CreateMenuBar(*this, ID_MENU);
    }
    if (m_menuBar) m_menuBar->setNativeMenuBar(false);
    // When AddToolBar answers false the bar is deleted and the pointer nulled, so LayoutChildren
    // passes over it.
    if (m_toolBar && !AddToolBar(m_toolBar, {33289, 32830, 32829, 32832, 0, 33447})) {
        delete m_toolBar;
        m_toolBar = nullptr;
    }
    m_list = new CPaletteListWnd(m_rules, this);
    // UpdateList stops before its refresh while this answers false; OnShowChanged calls it again
    // once the panel is shown.
    m_list->SetCanDraw([this] { return IsOnScreen(); });
    m_list->SetContextMenu([this] { TrackContextMenu(ID_CONTEXT_MENU); });
    // Posted, so the list's double click is over before the dialog opens.
    m_list->SetPropertyCommand([this] {
        // The panel is the timer's context object, so Qt drops the posted call if the panel is
        // destroyed first.
        QTimer::singleShot(0, this, [this] {
            CKeyCommandTarget own = OwnCommandTarget();
            RunByRule(own, ID_PROPERTIES);
        });
    });
    m_list->Create(this);
    CellEdits().AddList(m_list);
    resize(220, 300);
    // Puts the panel into its no-view state. It works on m_list, so it has to come after the list
    // is made.
    DetachView();
    SetInitialised();
    LayoutChildren(false);
    // A further panel leaves the registered one in place, and its destructor then leaves the
    // pointer alone too.
    if (!g_instance) g_instance = this;
}

CPaletteFrameDlg::~CPaletteFrameDlg() {
    if (g_instance == this) g_instance = nullptr;
}

void CPaletteFrameDlg::AttachView(CRuvo2View* view) {
    m_view = view;
    m_rules.AttachView(view);
    m_list->EnableList(true);
    m_list->UpdateList(true);
    UpdateToolBars(-1, false);
}

void CPaletteFrameDlg::DetachView() {
    m_view = nullptr;
    m_rules.DetachView();
    // UpdateList would not do here: without a view it returns before its refresh, so the emptied
    // list is brought up to date step by step.
    m_list->RebuildRowMap();
    m_list->LayoutHeader();
    m_list->UpdateScrollBars(true);
    m_list->EnableList(false);
    m_list->Redraw(false, -1, true);
    UpdateToolBars(-1, false);
}

void CPaletteFrameDlg::LayoutChildren(bool) {
    int top = 0;
    top += LayoutMenuBar(m_menuBar, top);
    if (m_toolBar) LayoutToolBar(m_toolBar, top, m_visibleMainToolBar);
    // The list gets the height left under the bars, never a negative one: with top at 50 in a
    // panel 40 high, max(0, -10) gives 0.
    m_list->setGeometry(0, top, width(), std::max(0, height() - top));
}

void CPaletteFrameDlg::ExchangeSettings(bool save) {
    m_list->ExchangeSettings(save);
    if (!save) LayoutChildren(false);
}

void CPaletteFrameDlg::OnShowChanged(bool shown) {
    if (shown)
        m_list->UpdateList(true);
    else
        m_list->ReleaseDisplayDib();
}

// ---- Commands ----

bool CPaletteFrameDlg::OnCommand(int id) {
    switch (id) {
    case ID_MAIN_TOOLBAR:
        m_visibleMainToolBar = !m_visibleMainToolBar;
        LayoutChildren(false);
        UpdateToolBars(-1, false);
        return true;
    case ID_LIST_HEADER:
        m_list->ShowHeader(!m_list->m_headerVisible);
        UpdateToolBars(-1, false);
        return true;
    case ID_THUMBNAIL_AUTO: m_list->SetThumbnailAutoUpdate(!m_list->GetThumbnailAutoUpdate()); return true;
    case ID_THUMBNAIL_UPDATE: m_list->RefreshThumbnails(); return true;
    case ID_CHANGE_ROW_HEIGHT:
        m_list->EditItemHeight();
        UpdateToolBars(-1, false);
        return true;
    case ID_EXPORT_GIF:  // the view's palette animation export
        if (m_view) m_view->OnCommand(id);
        return true;
    default: break;
    }
    // The order from here on decides who gets an id that more than one handler would accept.
    if (m_rules.RunListCommand(id)) return true;
    // A delay unit id counts as handled even without a view, so it does not travel on to the
    // colour palette panel.
    if (IsDelayUnitCommand(id)) {
        if (m_view) SetDocumentDelayUnit(m_view->GetData(), DelayUnitFromCommand(id));
        return true;
    }
    if (OnPanelCommand(id)) return true;
    CPaletteDlg* palette = CPaletteDlg::GetInstance();
    if (palette && palette->HandlesCommand(id)) {
        palette->OnCommand(id);
        palette->UpdateToolBars(-1);
        return true;
    }
    return false;
}

void CPaletteFrameDlg::UpdateCommandUI(CCmdUI& ui) {
    const int id = int(ui.m_nID);
    auto flag = [&ui](bool on) {
        ui.Enable(true);
        ui.SetCheck(on ? 1 : 0);
    };
    switch (id) {
    case ID_THUMBNAIL_UPDATE:
    case ID_EXPORT_GIF: ui.Enable(m_view != nullptr); return;
    case ID_MAIN_TOOLBAR: flag(m_visibleMainToolBar); return;
    case ID_THUMBNAIL_AUTO: flag(m_list->GetThumbnailAutoUpdate()); return;
    case ID_LIST_HEADER: flag(m_list->m_headerVisible); return;
    default: break;
    }
    if (m_rules.UpdateListCommand(ui)) return;
    CPaletteDlg* palette = CPaletteDlg::GetInstance();
    // Delay units are kept away from the colour palette panel because OnCommand runs them in this
    // panel; their state comes from the base class.
    if (!IsDelayUnitCommand(id) && palette && palette->HandlesCommand(id)) {
        palette->UpdateCommandUI(ui);
        return;
    }
    CFloatingWnd::UpdateCommandUI(ui);
}

// ---- Events ----

void CPaletteFrameDlg::OnChange(const ChangeEvent& event) {
    CFloatingWnd::OnChange(event);
    // Comparing the address of the data filters out palette changes made in other documents.
    if (event.kind != ChangeKind::palettes || !m_view || event.data != &m_view->GetData()) return;
    m_list->UpdateAfterEdit();
    UpdateToolBars(-1, false);
}

void CPaletteFrameDlg::FollowEditPalette(bool scroll) {
    if (!m_view) return;
    m_list->UpdateList(true);
    // Off screen, UpdateList returns before it sets m_currentItem, so scrolling then would aim at
    // an old row.
    if (scroll && IsOnScreen()) m_list->EnsureItemVisible(m_list->m_currentItem, true);
    UpdateToolBars(-1, false);
}

void CPaletteFrameDlg::changeEvent(QEvent* event) {
    CFloatingWnd::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) m_list->OnParentActivate(isActiveWindow());
}

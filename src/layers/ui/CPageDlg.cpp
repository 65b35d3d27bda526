/*
 * Connects the page list, CPagePanel and CPageListRules to the floating-window frame. The panel
 * calls back through IPagePanelWindow, and those calls are passed to m_list; the list in turn
 * reads the panel and the rules it was constructed with. OnCommand tries the window's own
 * commands, then the view's exports, then the layer commands, then the base, and UpdateCommandUI
 * follows the same order so that a command's state comes from whoever runs it. OnChange turns
 * document events into redraws of just the affected columns, or into thumbnail updates in the
 * panel.
 */
#include "layers/ui/CPageDlg.h"

#include <QKeyEvent>
#include <QMenuBar>
#include <QToolBar>
#include <algorithm>

#include "controls/CAnyValueDlg.h"
#include "controls/CCellEditRouter.h"
#include "controls/CKeyCommandTarget.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Data.h"
#include "core/CommandRoad.h"
#include "core/CommandState.h"
#include "files/ExportSettings.h"
#include "layers/CUndoRedoPageProperty.h"
#include "layers/ui/CPageListWnd.h"
#include "platform/CCmdUI.h"
#include "undo/IUndoRedoView.h"
#include "view/CRuvo2View.h"
#include "view/ExportCommands.h"
#include "view/ViewLayerCommands.h"

namespace {
// Set by the first panel constructed and cleared only by that one.
CPageDlg* g_instance = nullptr;

// The panel's File menu: the view's page exports.
bool IsViewFileCommand(int id) {
    using namespace ExportCommandId;
    // OnCommand and UpdateCommandUI share this test, so an id added here is both run and enabled
    // by the view.
    return id == kRepeat || id == kPagesNumbered || id == kPageSheet || id == kPageGif;
}

std::function<void(IUndoRedoView*)>& PageComboSync() {
    // Built on first use, so SetPageComboSync may be called at any point during start-up.
    // Returning a reference lets the setter and the caller share the one function.
    static std::function<void(IUndoRedoView*)> sync;
    return sync;
}
}  // namespace

void CPageDlg::SetPageComboSync(std::function<void(IUndoRedoView*)> sync) { PageComboSync() = std::move(sync); }

void CPageDlg::RefreshPageCombos() {
    // Does nothing until a sync function has been set; setting an empty one turns it off again.
    if (PageComboSync()) PageComboSync()(m_panel.GetView());
}

CPageDlg* CPageDlg::GetInstance() { return g_instance; }

CPageDlg::CPageDlg(QWidget* parent) : CFloatingWnd(201, parent) {
    setWindowTitle(QString::fromUtf8("ページ"));
    if (IFloatingWndHost* host = GetHost()) {
        m_toolBar = host->CreateToolBar(*this);
        m_menuBar = host->CreateMenuBar(*this, kMenuId);
    }
    if (m_toolBar && !AddToolBar(m_toolBar, {33381, 33365, 33366, 33367, 0, 33896, 0, 33368, 33386})) {
        delete m_toolBar;
        m_toolBar = nullptr;
    }
    // The list is built before the first DetachView and before any view is attached, because the
    // IPagePanelWindow methods use m_list without a null test.
    m_list = new CPageListWnd(m_panel, m_rules, this);
    // While this returns false, the list's RefreshList stops after setting its enabled state;
    // OnShowChanged catches up when the panel appears.
    m_list->SetCanDraw([this] { return IsOnScreen(); });
    m_list->SetContextMenu([this] { TrackContextMenu(11); });
    // The property command, when the panel offers it.
    m_list->SetThumbnailDoubleClick([this] {
        CKeyCommandTarget own = OwnCommandTarget();
        RunByRule(own, ID_PROPERTIES);
    });
    m_list->Create(this);
    CellEdits().AddList(m_list);
    // Wide enough for the columns through the delay beside the scroll bar.
    resize(std::max(360, m_list->WidthThrough(PageListColumn::kDelay) + 2), 300);
    // Starts from the no-view state; a view arrives later through AttachView.
    DetachView();
    SetInitialised();
    LayoutChildren(false);
    if (!g_instance) g_instance = this;
}

CPageDlg::~CPageDlg() {
    if (g_instance == this) g_instance = nullptr;
}

void CPageDlg::AttachView(CRuvo2View* view) {
    // Set ahead of the panel's attach, so that a callback into this window during it already sees
    // the new view.
    m_view = view;
    m_panel.AttachView(view);
}

void CPageDlg::DetachView() {
    m_view = nullptr;
    m_panel.DetachView();
}

void CPageDlg::LayoutChildren(bool) {
    int top = 0;
    top += LayoutMenuBar(m_menuBar, top);
    if (m_toolBar) LayoutToolBar(m_toolBar, top, m_visibleMainToolBar);
    m_list->setGeometry(0, top, width(), std::max(0, height() - top));
}

void CPageDlg::ExchangeSettings(bool save) {
    CIniFile ini("FloatWnd\\Page.ini");
    ini.ExchangeBool(save, "General", "VisibleMainToolBar", m_visibleMainToolBar);
    m_list->LoadSaveSettings(save, "ListWnd", ini);
    // The index settings sit behind getters and setters, so they travel through locals: saving
    // writes the current values, and loading falls back on them before they are applied below.
    bool indexVisible = m_list->IsIndexColumnVisible();
    int indexFirst = m_rules.GetIndexFirst();
    ini.ExchangeBool(save, "General", "VisibleIndex", indexVisible);
    ini.ExchangeInt(save, "General", "IndexFirst", indexFirst);
    if (save) return;
    // The start number goes in before SetIndexColumnVisible, which refreshes the list, so that
    // refresh already counts from it. ShowHeader is handed the list's own flag to bring the header
    // in line after the load.
    m_rules.SetIndexFirst(indexFirst);
    m_list->ShowHeader(m_list->m_headerVisible);
    m_list->SetIndexColumnVisible(indexVisible);
    LayoutChildren(false);
}

void CPageDlg::OnShowChanged(bool shown) {
    // Refreshes made while hidden were cut short, so showing does a full one; hiding gives up the
    // display bitmap until then.
    if (shown)
        RefreshList(true);
    else
        m_list->ReleaseDisplayDib();
}

// ---- Commands ----

bool CPageDlg::OnCommand(int id) {
    switch (id) {
    case ID_MAIN_TOOLBAR:
        m_visibleMainToolBar = !m_visibleMainToolBar;
        LayoutChildren(false);
        UpdateToolBars();
        return true;
    case ID_LIST_HEADER:
        m_list->ShowHeader(!m_list->m_headerVisible);
        UpdateToolBars();
        return true;
    case ID_CHANGE_ROW_HEIGHT:
        m_list->EditItemHeight();
        UpdateToolBars();
        return true;
    case ID_THUMBNAIL_AUTO: m_panel.SetThumbnailAutoUpdate(!m_panel.GetThumbnailAutoUpdate()); return true;
    case ID_THUMBNAILS:
        // Redrawing the column is enough, since the list draws its thumbnails afresh from the
        // pages.
        if (m_view && IsOnScreen()) RedrawRows(PageListColumn::kThumbnail);
        return true;
    case ID_INDEX_COLUMN: m_list->SetIndexColumnVisible(!m_list->IsIndexColumnVisible()); return true;
    case ID_INDEX_FIRST: EditIndexFirst(); return true;
    case ID_DELAY_ALL: EditAllDelays(); return true;
    case ID_REPLACE_NAME:
        // Goes through the view's undo list, so the renaming can be undone.
        if (m_view) m_view->GetUndoRedoList().Execute(std::make_unique<CUndoRedoPageReplaceName>(m_view), true);
        return true;
    default: break;
    }
    if (IsViewFileCommand(id)) {
        // Without a view an export command is swallowed rather than offered to the base.
        if (m_view) m_view->OnCommand(id);
        return true;
    }
    IViewLayerCommands* commands = GetViewLayerCommands();
    // GetViewLayerCommands may give null, in which case layer ids go on to the base. With no view
    // attached, the viewless variant gets the command instead.
    if (commands && commands->IsLayerCommand(id)) {
        if (m_view)
            commands->RunLayerCommand(*m_view, id);
        else
            commands->RunViewlessCommand(id);
        return true;
    }
    return CFloatingWnd::OnCommand(id);
}

void CPageDlg::UpdateCommandUI(CCmdUI& ui) {
    switch (ui.m_nID) {
    case ID_MAIN_TOOLBAR:
    case ID_LIST_HEADER:
    case ID_THUMBNAIL_AUTO: {
        const bool on = ui.m_nID == ID_MAIN_TOOLBAR  ? m_visibleMainToolBar
                        : ui.m_nID == ID_LIST_HEADER ? m_list->m_headerVisible
                                                     : m_panel.GetThumbnailAutoUpdate();
        ui.Enable(true);
        ui.SetCheck(on ? 1 : 0);
        return;
    }
    case ID_INDEX_COLUMN:
        ui.Enable(true);
        ui.SetCheck(m_list->IsIndexColumnVisible() ? 1 : 0);
        return;
    case ID_INDEX_FIRST: ui.Enable(true); return;
    case ID_THUMBNAILS:
    case ID_REPLACE_NAME:
    case ID_DELAY_ALL: ui.Enable(m_view != nullptr); return;
    default: break;
    }
    if (IsViewFileCommand(int(ui.m_nID))) {
        // The view decides the state of its own exports. Without one they are grey, and the repeat
        // command also needs its text reset.
        if (m_view)
            m_view->OnUpdateCommand(ui);
        else if (ui.m_nID == ExportCommandId::kRepeat)
            UpdateRepeatExportCmdUI(nullptr, ui, false);  // grey, and no longer naming the last export
        else
            ui.Enable(false);
        return;
    }
    IViewLayerCommands* commands = GetViewLayerCommands();
    if (commands && commands->IsLayerCommand(int(ui.m_nID))) {
        if (m_view)
            commands->UpdateLayerCommand(*m_view, ui);
        else if (!commands->UpdateViewlessCommand(ui))
            ui.Enable(false);
        return;
    }
    CFloatingWnd::UpdateCommandUI(ui);
}

void CPageDlg::EditIndexFirst() {
    CAnyValueDlg dialog("インデックスの開始値を変更", {}, nullptr, {}, this);
    // The start value is limited to 0 to 9999 and opens on the current one.
    dialog.AddValue("開始値(&F) : ", {}, 0, 9999, m_rules.GetIndexFirst());
    if (dialog.exec() != QDialog::Accepted) return;
    m_rules.SetIndexFirst(dialog.GetValue(0));
    // Off screen nothing needs drawing: the rules hold the new start, and the next showing
    // refreshes the list.
    if (IsOnScreen()) RedrawRows(PageListColumn::kIndex);
}

// ---- IPagePanelWindow ----

void CPageDlg::RefreshList(bool redraw) { m_list->RefreshList(redraw); }

bool CPageDlg::EnsureRowVisible(int item, bool redraw) { return m_list->EnsureItemVisible(item, redraw); }

void CPageDlg::RedrawRows(int column) { m_list->Redraw(false, column, true); }

void CPageDlg::RedrawRow(int item, int column) { m_list->DrawItemRow(item, true, false, column); }

// ---- Events ----

void CPageDlg::OnChange(const ChangeEvent& event) {
    CFloatingWnd::OnChange(event);
    // Leaves before the tests below, one of which reads through m_view.
    if (event.kind == ChangeKind::viewClosed) return;
    // Compared by view, while the delay unit below is compared by document, so a unit change made
    // through another view of the same document also redraws the delays.
    if (event.kind == ChangeKind::palettes && m_view && event.view == m_view) m_panel.CheckPagePalettes(true);
    if (event.kind == ChangeKind::delayUnit && m_view && event.data == &m_view->GetData() && IsOnScreen())
        RedrawRows(PageListColumn::kDelay);
    // A page's size or attributes changed (canvas size, trimming): its row shows them.
    if (event.kind == ChangeKind::pages && m_view && event.view == m_view && IsOnScreen()) RedrawRows(-1);
    // From here on only pixel and layer changes matter. Pixels pass 0 to UpdateThumbnails; layers
    // pass 2 for scope all, 1 for selected and 0 for other scopes.
    if (event.kind != ChangeKind::pixels && event.kind != ChangeKind::layers) return;
    // The view may be going; only its identity is compared.
    if (!m_view || event.view != m_view) return;
    if (event.kind == ChangeKind::pixels)
        m_panel.UpdateThumbnails(0);
    else
        m_panel.UpdateThumbnails(event.scope == ChangeScope::all ? 2 : event.scope == ChangeScope::selected ? 1 : 0);
}

void CPageDlg::changeEvent(QEvent* event) {
    CFloatingWnd::changeEvent(event);
    // Lets the list follow the window's activation; isActiveWindow already holds the new state
    // when this event arrives.
    if (event->type() == QEvent::ActivationChange) m_list->OnParentActivate(isActiveWindow());
}

/*
 * Hosts the layer list and mode combo box in a floating window and passes commands and changes
 * between them, the panel logic and the active view. Commands go down a chain, and UpdateCommandUI
 * walks the same chain to set their states. The panel logic calls back through the window
 * interface to redraw rows or move the combo boxes. Boxes outside this window are reached through
 * two callbacks shared by the whole program, which the registered instance clears when it is
 * destroyed.
 */
#include "layers/ui/CLayerDlg.h"

#include <QKeyEvent>
#include <QMenuBar>
#include <QToolBar>
#include <algorithm>

#include "controls/CCellEditRouter.h"
#include "controls/CColorWnd.h"
#include "controls/CCommandImageList.h"
#include "controls/CKeyCommandTarget.h"
#include "core/CIniFile.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CommandRoad.h"
#include "core/CommandState.h"
#include "files/ExportSettings.h"
#include "layers/LayerCommands.h"
#include "layers/LayerPanelSettings.h"
#include "layers/ui/CLayerListWnd.h"
#include "platform/CCmdUI.h"
#include "undo/IUndoRedoView.h"
#include "view/CRuvo2View.h"
#include "view/ExportCommands.h"
#include "view/ViewLayerCommands.h"

namespace {

CLayerDlg* g_instance = nullptr;

// A static inside the function exists from its first use, so the callback can be set before a
// panel is made. An empty function means nobody listens.
std::function<void(int)>& ModeComboSync() {
    static std::function<void(int)> sync;
    return sync;
}

std::function<void()>& LayerComboSync() {
    static std::function<void()> sync;
    return sync;
}

}  // namespace

CLayerDlg* CLayerDlg::GetInstance() { return g_instance; }

void CLayerDlg::SetModeComboSync(std::function<void(int)> sync) { ModeComboSync() = std::move(sync); }
void CLayerDlg::SetLayerComboSync(std::function<void()> sync) { LayerComboSync() = std::move(sync); }

void CLayerDlg::FillVisibleModeCombo(QComboBox& combo) {
    const QSignalBlocker block(&combo);
    combo.clear();
    const CCommandImageList& images = GetCommandImageList();
    combo.setIconSize(images.GetCellSize());
    // Rows are added in mode order, so row and mode number are equal. The activated handler and
    // SyncVisibleModeCombo rely on this when they pass one for the other.
    for (int mode = 0; mode < CLayerPanel::kModeCount; ++mode) {
        const QString text = QString::fromUtf8(CLayerPanel::GetVisibleModeText(mode));
        const int icon = CLayerPanel::GetVisibleModeIcon(mode);
        // An icon number beyond the loaded images leaves the row with text only.
        if (icon < images.GetCount())
            combo.addItem(images.GetIcon(icon), text, mode);
        else
            combo.addItem(text, mode);
    }
}

void CLayerDlg::SetUpVisibleModeCombo(QComboBox& combo) {
    FillVisibleModeCombo(combo);
    GetCommandImageList().Subscribe(&combo, [box = &combo] {
        // Read before the refill, because clear() drops the selection.
        const int mode = box->currentIndex();
        FillVisibleModeCombo(*box);
        // The blocker inside FillVisibleModeCombo ended with that call, so restoring the row needs
        // its own.
        const QSignalBlocker block(box);
        box->setCurrentIndex(mode);
    });
}

namespace {

// The panel's File menu: the view's layer exports.
bool IsViewFileCommand(int id) {
    using namespace ExportCommandId;
    return id == kRepeat || id == kMerged || id == kMergedSelection || id == kLayersNumbered || id == kLayerSheet ||
           id == kLayerGif;
}

}  // namespace

CLayerDlg::CLayerDlg(QWidget* parent) : CFloatingWnd(154, parent) {
    setWindowTitle(QString::fromUtf8("レイヤ"));
    if (IFloatingWndHost* host = GetHost()) {
        m_toolBar = host->CreateToolBar(*this);
        m_menuBar = host->CreateMenuBar(*this, kMenuId);
    }
    // A bar that could not be filled is deleted and its pointer reset, so LayoutChildren's null
    // test skips it.
    if (m_toolBar && !AddToolBar(m_toolBar, {33064, 33026, 33029, 33030, 0, 33035, 0, 33062, 33047})) {
        delete m_toolBar;
        m_toolBar = nullptr;
    }
    m_modeCombo = new CComboBoxIL(this);
    m_modeCombo->setObjectName(QStringLiteral("combo1052"));
    SetUpVisibleModeCombo(*m_modeCombo);
    CCellEditRouter::MarkWheelMovesLists(*m_modeCombo, CCellEditRouter::WheelReach::window);
    // The activated signal comes only from the user, not from setCurrentIndex, so
    // SyncVisibleModeCombo can move the box without setting the mode again.
    connect(m_modeCombo, &QComboBox::activated, this, [this](int row) { m_panel.SetVisibleMode(row); });
    m_list = new CLayerListWnd(m_panel, m_rules, this);
    m_list->SetCanDraw([this] { return IsOnScreen(); });
    m_list->SetContextMenu([this] { TrackContextMenu(9); });
    // The property command, when the panel offers it.
    m_list->SetThumbnailDoubleClick([this] {
        CKeyCommandTarget own = OwnCommandTarget();
        RunByRule(own, LayerCommandId::kLayerProperties);
    });
    m_list->Create(this);
    CellEdits().AddList(m_list);
    // Wide enough for the columns through the delay beside the scroll bar.
    resize(std::max(360, m_list->WidthThrough(LayerListColumn::kDelay) + 2), 300);
    // Must follow the creation of the combo box and list: the panel logic holds this window and
    // may call RefreshList, which uses both without a null test.
    DetachView();
    SetInitialised();
    LayoutChildren(false);
    // The first panel made is the registered one; a later one leaves it in place.
    if (!g_instance) g_instance = this;
}

CLayerDlg::~CLayerDlg() {
    // A panel that was not registered must not clear the callbacks that still serve the registered
    // one.
    if (g_instance != this) return;
    g_instance = nullptr;
    // The combo boxes' owner set these for this panel.
    ModeComboSync() = nullptr;
    LayerComboSync() = nullptr;
}

void CLayerDlg::AttachView(CRuvo2View* view) {
    m_view = view;
    m_panel.AttachView(view);
}

void CLayerDlg::DetachView() {
    m_view = nullptr;
    m_panel.DetachView();
}

QComboBox& CLayerDlg::GetModeCombo() const { return *m_modeCombo; }

void CLayerDlg::LayoutChildren(bool) {
    const LayerPanelSettings& settings = GetLayerPanelSettings();
    // Shown parts are stacked from the top and the list gets the rest: with top at 30 in a window
    // 300 high it is 270 high. A window shorter than its bars gives the list height 0, not a
    // negative one.
    int top = 0;
    top += LayoutMenuBar(m_menuBar, top);
    if (m_toolBar) LayoutToolBar(m_toolBar, top, settings.visibleMainToolBar);
    if (settings.visibleLayerLimitCombo) {
        const int height = m_modeCombo->sizeHint().height();
        m_modeCombo->setGeometry(0, top, width(), height);
        m_modeCombo->show();
        top += height + kComboGap;
    } else {
        m_modeCombo->hide();
    }
    m_list->setGeometry(0, top, width(), std::max(0, height() - top));
}

void CLayerDlg::ExchangeSettings(bool save) {
    ExchangeLayerPanelSettings(save);
    CIniFile ini("FloatWnd\\Layer.ini");
    m_list->LoadSaveSettings(save, "ListWnd", ini);
    // Loaded settings may change the header and the visible bars, so both are applied again;
    // saving changes nothing on screen.
    if (!save) {
        m_list->ShowHeader(m_list->m_headerVisible);
        LayoutChildren(false);
    }
}

// The list's display bitmap is held only while the panel is shown, and showing it again refreshes
// the list with a redraw.
void CLayerDlg::OnShowChanged(bool shown) {
    if (shown)
        RefreshList(true);
    else
        m_list->ReleaseDisplayDib();
}

// ---- Commands ----

bool CLayerDlg::OnCommand(int id) {
    LayerPanelSettings& settings = GetLayerPanelSettings();
    // The window's own toggles come first, then the panel logic, view exports, layer commands and
    // finally the base class. Keep UpdateCommandUI in the same order, or a command's state may be
    // set by a different handler than the one that runs it.
    switch (id) {
    case ID_MAIN_TOOLBAR:
        settings.visibleMainToolBar = !settings.visibleMainToolBar;
        LayoutChildren(false);
        UpdateToolBars();
        return true;
    case ID_MODE_BAR:
        settings.visibleLayerLimitCombo = !settings.visibleLayerLimitCombo;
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
    default: break;
    }
    if (m_panel.RunPanelCommand(id)) return true;
    if (IsViewFileCommand(id)) {
        // Without a view the export does nothing but still counts as handled, so it does not reach
        // the base class.
        if (m_view) m_view->OnCommand(id);
        return true;
    }
    IViewLayerCommands* commands = GetViewLayerCommands();
    if (commands && commands->IsLayerCommand(id)) {
        // Some layer commands have a form that works without a view, so these are passed on rather
        // than dropped.
        if (m_view)
            commands->RunLayerCommand(*m_view, id);
        else
            commands->RunViewlessCommand(id);
        return true;
    }
    return CFloatingWnd::OnCommand(id);
}

void CLayerDlg::UpdateCommandUI(CCmdUI& ui) {
    const LayerPanelSettings& settings = GetLayerPanelSettings();
    switch (ui.m_nID) {
    case ID_MAIN_TOOLBAR:
    case ID_MODE_BAR:
    case ID_LIST_HEADER: {
        const bool on = ui.m_nID == ID_MAIN_TOOLBAR ? settings.visibleMainToolBar
                        : ui.m_nID == ID_MODE_BAR   ? settings.visibleLayerLimitCombo
                                                    : m_list->m_headerVisible;
        ui.Enable(true);
        ui.SetCheck(on ? 1 : 0);
        return;
    }
    default: break;
    }
    if (m_panel.UpdatePanelCommand(ui)) return;
    if (IsViewFileCommand(int(ui.m_nID))) {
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

// ---- ILayerPanelWindow ----

void CLayerDlg::RefreshList(bool redraw) {
    // A mode can be chosen only while a view is attached.
    m_modeCombo->setEnabled(m_panel.GetView() != nullptr);
    m_list->RefreshList(redraw);
}

bool CLayerDlg::EnsureRowVisible(int item, bool redraw) { return m_list->EnsureItemVisible(item, redraw); }

void CLayerDlg::RedrawRows(int column) { m_list->Redraw(false, column, true); }

void CLayerDlg::RedrawRow(int item, int column) { m_list->DrawItemRow(item, true, false, column); }

void CLayerDlg::SetCurrentRow(int item) {
    // A negative item keeps the current row.
    if (item >= 0) m_list->m_currentItem = item;
}

void CLayerDlg::SyncVisibleModeCombo(int mode) {
    // A negative mode leaves this box as it is but is still passed to the callback.
    if (mode >= 0) m_modeCombo->setCurrentIndex(mode);
    if (ModeComboSync()) ModeComboSync()(mode);
}

void CLayerDlg::SyncLayerCombos() {
    if (LayerComboSync()) LayerComboSync()();
}

// ---- Events ----

void CLayerDlg::OnChange(const ChangeEvent& event) {
    CFloatingWnd::OnChange(event);
    IUndoRedoView* view = m_panel.GetView();
    // Events of every document arrive here, so the data pointer is compared to pick out the
    // attached one. A new delay unit affects just the delay column, and it is redrawn only while
    // on screen.
    if (event.kind == ChangeKind::delayUnit && view && event.data == &view->GetData() && IsOnScreen())
        RedrawRows(LayerListColumn::kDelay);
    if (event.kind != ChangeKind::layers || !view || event.data != &view->GetData()) return;
    // The scope becomes 2 for all layers, 1 for the selected ones and 0 for anything else.
    m_panel.UpdateThumbnails(event.scope == ChangeScope::all ? 2 : event.scope == ChangeScope::selected ? 1 : 0);
}

void CLayerDlg::changeEvent(QEvent* event) {
    CFloatingWnd::changeEvent(event);
    // The focused cell is framed only while the panel is active.
    if (event->type() == QEvent::ActivationChange) m_list->OnParentActivate(isActiveWindow());
}

/*
 * Hosts the pane that shows the current sequence frame or the current group, together with the
 * commands that edit it and step through its neighbours. The image object does the editing and
 * reaches the capture-group window through the hooks installed here, which look that window up on
 * each call because it may not exist. In the other direction the capture-group window calls
 * NotifyCaptureGroupDestWindow, which leads to OnModeChanged and a new picture. Stepping picks a
 * row in that window's list instead of changing an index here.
 */
#include "capturegroup/ui/CCaptureGroupFrameDestDlg.h"

#include <QKeyEvent>
#include <QMenuBar>
#include <QToolBar>

#include "capture/CaptureArrays.h"
#include "capture/ui/DestDisplayCommands.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "capturegroup/ui/CCaptureGroupListWnds.h"
#include "core/CIniFile.h"
#include "core/CommandState.h"
#include "platform/CCmdUI.h"
#include "view/ui/CGeneralImageWidget.h"

namespace {

constexpr const char* kSection = "General";
CCaptureGroupFrameDestDlg* g_instance = nullptr;
std::function<CCaptureGroupFrameDestDlg*()> g_builder;

// Undo and redo belong to the capture-group window's current document, so that window both runs
// them and sets their menu state.
bool IsForwarded(int id) {
    return id == CCaptureGroupFrameDestDlg::ID_UNDO || id == CCaptureGroupFrameDestDlg::ID_REDO;
}

// These commands concern neighbouring frames and have a meaning in sequence mode only; the callers
// below block them in group mode.
bool IsOnionCommand(int id) {
    return id == CCaptureGroupFrameDestDlg::ID_PREV2 || id == CCaptureGroupFrameDestDlg::ID_PREV1 ||
           id == CCaptureGroupFrameDestDlg::ID_NEXT1 || id == CCaptureGroupFrameDestDlg::ID_ONIONSKIN;
}

// The list that steps: frames in sequence mode, groups in group mode.
CCaptureGroupListWnd* SteppingList(bool sequence) {
    CCaptureGroupFrameDlg* window = CCaptureGroupFrameDlg::GetInstance();
    return window ? &window->GetList(sequence ? CaptureGroupListKind::frame : CaptureGroupListKind::group) : nullptr;
}

}  // namespace

CCaptureGroupFrameDestDlg* CCaptureGroupFrameDestDlg::GetInstance() {
    // The constructor registers the window in g_instance, so the builder is not asked again while
    // that window lives. Without a builder the result is null.
    return g_instance || !g_builder ? g_instance : g_builder();
}

void CCaptureGroupFrameDestDlg::SetBuilder(std::function<CCaptureGroupFrameDestDlg*()> builder) {
    g_builder = std::move(builder);
}

CCaptureGroupFrameDestDlg::CCaptureGroupFrameDestDlg(QWidget* parent) : CFloatingWnd(kTemplateId, parent) {
    setWindowTitle(QString::fromUtf8("キャプチャグループフレーム表示先調節"));
    m_pane = new CGeneralImageWidget(m_image, this);
    // The window's keys nudge and step: the pane must not take the arrow and
    // page keys for scrolling.
    m_pane->setFocusPolicy(Qt::NoFocus);
    SetOwnKeys(DestKeyTable(ID_PREV, ID_NEXT, ID_REMOVE_PARTS));
    if (IFloatingWndHost* host = GetHost()) {
        m_toolBar = host->CreateToolBar(*this);
        if (m_toolBar &&
            !AddToolBar(m_toolBar, {ID_TOOL_MOVE, ID_TOOL_ROUPE, ID_TOOL_PALM, 0, ID_EDIT_UNIT1, ID_EDIT_UNIT2, 0,
                                    ID_NUDGE_UP, ID_NUDGE_DOWN, ID_NUDGE_LEFT, ID_NUDGE_RIGHT, 0, ID_PREV, ID_NEXT})) {
            // A bar that could not be filled is dropped, and the window works without one;
            // LayoutChildren tests the pointer.
            delete m_toolBar;
            m_toolBar = nullptr;
        }
        m_menuBar = host->CreateMenuBar(*this, kMenuId);
    }
    InstallHooks();
    resize(320, 320);
    SetInitialised();
    LayoutChildren(false);
    // Only the first window becomes the instance, and the destructor clears the pointer only for
    // that one.
    if (!g_instance) g_instance = this;
}

CCaptureGroupFrameDestDlg::~CCaptureGroupFrameDestDlg() {
    if (g_instance == this) g_instance = nullptr;
    // The widget goes first: it unhooks itself from the pane.
    delete m_pane;
}

// The titleChanged hook alone captures this, which holds since m_image and its hooks are members
// of this window. The others fetch the capture-group window when called and do nothing, or return
// false, if there is none.
void CCaptureGroupFrameDestDlg::InstallHooks() {
    CCaptureGroupFrameDestImageWnd::Hooks& hooks = m_image.GetHooks();
    hooks.isSequenceMode = [] {
        CCaptureGroupFrameDlg* window = CCaptureGroupFrameDlg::GetInstance();
        return window && window->GetDocuments().IsSequenceShown();
    };
    hooks.execute = [](std::unique_ptr<CCaptureCommand> command, bool showError) {
        CCaptureGroupFrameDlg* window = CCaptureGroupFrameDlg::GetInstance();
        return window && window->ExecuteCommand(std::move(command), showError);
    };
    hooks.titleChanged = [this] { UpdateTitle(); };
    // The rows are drawn again from the data: a click, a band or a drag here
    // changes the current part, the selection or the positions they show. A
    // list scrolled away stays there unless its current row changed or lies
    // in a closed part group, which opens to show it.
    hooks.listsChanged = [] {
        CCaptureGroupFrameDlg* window = CCaptureGroupFrameDlg::GetInstance();
        if (!window) return;
        for (CaptureGroupListKind kind : {CaptureGroupListKind::part, CaptureGroupListKind::frame}) {
            CCaptureGroupListWnd& list = window->GetList(kind);
            const CBaseDataPtrArray* items = list.GetItemArray();
            const int current = items ? items->GetCurrentIndex() : -1;
            // Row -1 for an existing current item means that no row shows it at present.
            if (current >= 0 && list.RowMap().RowOfItem(current) == -1)
                list.RefreshShowingCurrent();
            else
                list.RefreshFollowingCurrent();
        }
    };
    hooks.editSourceRect = [](int part) {
        if (CCaptureGroupFrameDlg* window = CCaptureGroupFrameDlg::GetInstance())
            window->GetList(CaptureGroupListKind::part).EditSourceRect(part);
    };
    hooks.contextMenu = [] {
        if (CCaptureGroupFrameDlg* window = CCaptureGroupFrameDlg::GetInstance()) window->TrackContextMenu(kPartMenu);
    };
}

void CCaptureGroupFrameDestDlg::UpdateTitle() {
    if (IsOnScreen())
        SetDestWindowTitle(*this, m_image.IsSequenceMode() ? "グループフレーム表示先調節" : "グループパーツ表示先調節",
                           m_image.GetZoomFactor());
}

void CCaptureGroupFrameDestDlg::OnModeChanged() {
    // A drag on the document shown so far ends on it.
    const void* shown = m_image.IsSequenceMode() ? static_cast<const void*>(m_image.GetSequenceData())
                                                 : static_cast<const void*>(m_image.GetGroupData());
    // The remembered pointer is only compared, never followed, so it may outlast its document. The
    // drag has to end before the refresh below draws the new one.
    if (shown != m_shownDocument) EndCapturesIn(*this);
    m_shownDocument = shown;
    UpdateToolBars(-1, true);
    UpdateTitle();
    m_image.Refresh();
}

void CCaptureGroupFrameDestDlg::LayoutChildren(bool) {
    if (IsMinimisedInPlace()) return;
    int top = 0;
    top += LayoutMenuBar(m_menuBar, top);
    if (m_toolBar) LayoutToolBar(m_toolBar, top, true);
    // The pane gets what the bars leave over. In a window 30 high with bars of 50 the height
    // becomes 0 instead of -20.
    m_pane->setGeometry(0, top, width(), std::max(0, height() - top));
}

void CCaptureGroupFrameDestDlg::ExchangeSettings(bool save) {
    const CIniFile ini(kIniName);
    ini.ExchangeBool(save, kSection, "EnableEditUnit", m_image.EnableEditUnit());
    ini.ExchangeBool(save, kSection, "EnableEditUnit2", m_image.EnableEditUnit2());
    m_image.ExchangeSettings(kIniName, save);
    if (!save) {
        // The two edit units exclude each other: settings with both switched on load as the first
        // one alone.
        if (m_image.EnableEditUnit()) m_image.EnableEditUnit2() = false;
        UpdateToolBars(-1, false);
    }
}

// Called from both event handlers and from OnShowChanged, so the image follows whichever of the
// two conditions changes.
void CCaptureGroupFrameDestDlg::SetReady() { m_image.SetReady(IsOnScreen() && isVisible()); }

void CCaptureGroupFrameDestDlg::showEvent(QShowEvent* event) {
    CFloatingWnd::showEvent(event);
    SetReady();
    UpdateTitle();
}

void CCaptureGroupFrameDestDlg::hideEvent(QHideEvent* event) {
    CFloatingWnd::hideEvent(event);
    SetReady();
}

void CCaptureGroupFrameDestDlg::OnShowChanged(bool shown) {
    SetReady();
    // Notifications are skipped while the window is off screen, so the document, title and picture
    // are brought up to date here.
    if (shown) OnModeChanged();
    // Sets the check mark of the capture-group window's show button.
    if (CCaptureGroupFrameDlg* window = CCaptureGroupFrameDlg::GetInstance())
        window->UpdateToolBars(ID_SHOW_DEST, false);
}

void CCaptureGroupFrameDestDlg::OnDocumentEdited() {
    if (IsOnScreen()) m_image.Refresh();
}

void CCaptureGroupFrameDestDlg::keyPressEvent(QKeyEvent* event) {
    // The fixed keys come first; the base class sees only those the table did not take.
    if (!TranslateOwnKey(*event)) CFloatingWnd::keyPressEvent(event);
}

bool CCaptureGroupFrameDestDlg::CanStep(int step) const {
    const bool sequence = m_image.IsSequenceMode();
    const CBaseDataPtrArray* items = nullptr;
    if (sequence) {
        if (const CCaptureGroupSequenceData* data = m_image.GetSequenceData()) items = &data->GetFrames();
    } else if (const CCaptureGroupGroupData* data = m_image.GetGroupData()) {
        items = &data->GetGroups();
    }
    if (!items) return false;
    const int next = items->GetCurrentIndex() + step;
    // The current index is tested as well as the target: with nothing current, -1 plus a step of 1
    // gives 0, which would pass for a valid target.
    return items->GetCurrentIndex() >= 0 && next >= 0 && next < items->GetSize();
}

void CCaptureGroupFrameDestDlg::Step(int step) {
    if (!CanStep(step)) return;
    const bool sequence = m_image.IsSequenceMode();
    // CanStep has already found the data of this mode, so neither pointer is null here.
    const CBaseDataPtrArray& items =
        sequence ? m_image.GetSequenceData()->GetFrames() : m_image.GetGroupData()->GetGroups();
    const int next = items.GetCurrentIndex() + step;
    if (CCaptureGroupListWnd* list = SteppingList(sequence)) list->SetCurrentItem(next);
}

bool CCaptureGroupFrameDestDlg::OnCommand(int id) {
    if (IsForwarded(id)) {
        CCaptureGroupFrameDlg* window = CCaptureGroupFrameDlg::GetInstance();
        return window && window->OnCommand(id);
    }
    // Reported as handled without doing anything, so in group mode these ids never reach the
    // shared display commands below.
    if (IsOnionCommand(id) && !m_image.IsSequenceMode()) return true;
    // The shared handlers are tried first and return false for ids that are not theirs, which lets
    // the window's own commands and then the base class follow.
    if (RunDestDisplayCommand(m_image, id, kIniName, this)) {
        UpdateToolBars(-1, false);
        return true;
    }
    if (RunDestNudgeCommand(m_image, id)) return true;
    switch (id) {
    case ID_PREV: Step(-1); return true;
    case ID_NEXT: Step(1); return true;
    case ID_REMOVE_PARTS: m_image.RemoveParts(); return true;
    default: return CFloatingWnd::OnCommand(id);
    }
}

void CCaptureGroupFrameDestDlg::UpdateCommandUI(CCmdUI& ui) {
    const int id = int(ui.m_nID);
    if (IsForwarded(id)) {
        CCaptureGroupFrameDlg* window = CCaptureGroupFrameDlg::GetInstance();
        if (window)
            window->UpdateCommandUI(ui);
        else
            ui.Enable(false);
        return;
    }
    if (UpdateDestDisplayCommand(m_image, ui)) {
        // Set after the shared routine, so that grey is the last word in group mode.
        if (IsOnionCommand(id) && !m_image.IsSequenceMode()) ui.Enable(false);
        return;
    }
    switch (id) {
    case ID_PREV: ui.Enable(CanStep(-1)); return;
    case ID_NEXT: ui.Enable(CanStep(1)); return;
    case ID_REMOVE_PARTS: ui.Enable(m_image.CanRemoveParts()); return;
    default: CFloatingWnd::UpdateCommandUI(ui);
    }
}

// ---- What the capture-group window calls ----

void ToggleCaptureGroupDestWindow() {
    // GetInstance may build the window here, which is wanted when the user asks to see it.
    if (CCaptureGroupFrameDestDlg* dest = CCaptureGroupFrameDestDlg::GetInstance())
        dest->ShowFloatingWindow(false, true);
}

void ShowCaptureGroupDestWindow() {
    CCaptureGroupFrameDestDlg* dest = CCaptureGroupFrameDestDlg::GetInstance();
    if (dest && !dest->IsVisibleWindow()) dest->ShowFloatingWindow(true, false);
}

bool IsCaptureGroupDestWindowShown() {
    // Reads g_instance directly, since asking for a check mark must not build the window.
    const CCaptureGroupFrameDestDlg* dest = g_instance;
    return dest && dest->IsVisibleWindow();
}

// Called from each refresh of the capture-group window, so it neither builds the window nor works
// for a hidden one; OnShowChanged catches up later.
void NotifyCaptureGroupDestWindow() {
    CCaptureGroupFrameDestDlg* dest = g_instance;
    if (dest && dest->IsOnScreen()) dest->OnModeChanged();
}

/*
 * Hosts the destination image in a floating window and routes commands between it and the capture
 * frame window. Undo, redo and frame steps go to that window when it exists; display and nudge
 * commands act on the image through shared helpers. Changes arrive through
 * NotifyCaptureDestWindow, which makes the pane refresh or switch documents, and the image reports
 * its own edits back through the hooks set in the constructor. The registered instance, its
 * builder and the source marker are shared by the whole process.
 */
#include "capture/ui/CCaptureFrameDestDlg.h"

#include <QKeyEvent>
#include <QMenuBar>
#include <QToolBar>

#include "capture/CCaptureCommand.h"
#include "capture/CCaptureData.h"
#include "capture/CCapturePattern.h"
#include "capture/CCaptureSourceMarker.h"
#include "capture/CaptureArrays.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capture/ui/CCaptureListWnds.h"
#include "capture/ui/DestDisplayCommands.h"
#include "core/CIniFile.h"
#include "core/CommandState.h"
#include "platform/CCmdUI.h"
#include "view/ui/CGeneralImageWidget.h"

namespace {

constexpr const char* kSection = "General";
constexpr const char* kFrameIniName = "FloatWnd\\CaptureFrame.ini";
// Points to the first window constructed without owning it: the constructor sets it and the
// destructor clears it. Code that must not cause the window to be built reads it directly instead
// of calling GetInstance.
CCaptureFrameDestDlg* g_instance = nullptr;
std::function<CCaptureFrameDestDlg*()> g_builder;

// Commands the capture frame window runs for this window: undo, redo and the
// frame steps, which also lead the player there.
bool IsForwarded(int id) {
    return id == CCaptureFrameDestDlg::ID_UNDO || id == CCaptureFrameDestDlg::ID_REDO ||
           id == CCaptureFrameDestDlg::ID_PREV_FRAME || id == CCaptureFrameDestDlg::ID_NEXT_FRAME;
}

// The frame before or after the current one; none past either end.
int SteppedFrameIndex(const CCapturePattern* pattern, int id) {
    if (!pattern || (id != CCaptureFrameDestDlg::ID_PREV_FRAME && id != CCaptureFrameDestDlg::ID_NEXT_FRAME)) return -1;
    // With 5 frames and index 4, the next step gives 5 and so -1. With no current frame (index
    // -1), the next step gives 0, the first frame, and the previous step gives none.
    const int next = pattern->GetFrames().GetCurrentIndex() + (id == CCaptureFrameDestDlg::ID_PREV_FRAME ? -1 : 1);
    return next >= 0 && next < pattern->GetFrameCount() ? next : -1;
}

}  // namespace

CCaptureFrameDestDlg* CCaptureFrameDestDlg::GetInstance() {
    // The builder's result is not stored here; the window registers itself at the end of its
    // constructor. Without a builder the result is null, which callers have to test.
    return g_instance || !g_builder ? g_instance : g_builder();
}

void CCaptureFrameDestDlg::SetBuilder(std::function<CCaptureFrameDestDlg*()> builder) {
    g_builder = std::move(builder);
}

CCaptureFrameDestDlg::CCaptureFrameDestDlg(QWidget* parent) : CFloatingWnd(kTemplateId, parent) {
    setWindowTitle(QString::fromUtf8("キャプチャフレーム表示先調節"));
    m_pane = new CGeneralImageWidget(m_image, this);
    // The window's keys nudge and step frames: the pane must not take the
    // arrow and page keys for scrolling.
    m_pane->setFocusPolicy(Qt::NoFocus);
    SetOwnKeys(DestKeyTable(ID_PREV_FRAME, ID_NEXT_FRAME, 0));
    if (IFloatingWndHost* host = GetHost()) {
        m_toolBar = host->CreateToolBar(*this);
        // A tool bar that could not be filled is deleted and its pointer cleared, since
        // LayoutChildren takes a non-null pointer as a bar to lay out.
        if (m_toolBar && !AddToolBar(m_toolBar, {ID_TOOL_MOVE, ID_TOOL_ROUPE, ID_TOOL_PALM, 0, ID_EDIT_UNIT1,
                                                 ID_EDIT_UNIT2, 0, ID_NUDGE_UP, ID_NUDGE_DOWN, ID_NUDGE_LEFT,
                                                 ID_NUDGE_RIGHT, 0, ID_PREV_FRAME, ID_NEXT_FRAME})) {
            delete m_toolBar;
            m_toolBar = nullptr;
        }
        m_menuBar = host->CreateMenuBar(*this, kMenuId);
    }
    // The hooks ask for the capture frame window at each call instead of capturing it, so they
    // work whether or not it exists at that moment.
    CCaptureFrameDestImageWnd::Hooks& hooks = m_image.GetHooks();
    hooks.titleChanged = [this] { UpdateTitle(); };
    hooks.activateList = [](CaptureListKind kind) {
        if (CCaptureFrameDlg* frame = CCaptureFrameDlg::GetInstance()) frame->ActivateCaptureList(kind, false);
    };
    // The command is moved on exactly one path, because the frame window's branch returns. With
    // neither that window nor a document, the result is false and the command is destroyed without
    // being run.
    hooks.executeCommand = [this](std::unique_ptr<CCaptureCommand> command, bool showError) {
        if (CCaptureFrameDlg* frame = CCaptureFrameDlg::GetInstance())
            return frame->ExecuteCommand(std::move(command), showError);
        CCaptureData* data = m_image.GetCaptureData();
        return data && ExecuteCaptureCommand(*data, std::move(command), showError);
    };
    hooks.dragEnded = [] {
        if (CCaptureFrameDlg* frame = CCaptureFrameDlg::GetInstance()) frame->OnGestureEnded();
    };
    // Without a capture frame window the part list counts as visible.
    hooks.partPaneVisible = [] {
        CCaptureFrameDlg* frame = CCaptureFrameDlg::GetInstance();
        return !frame || !frame->GetList(CaptureListKind::part).isHidden();
    };
    // The rows are drawn again from the data: a click, a band or a drag here
    // changes the current part, the selection or the positions they show. A
    // list scrolled away stays there unless its current row changed.
    hooks.listsChanged = [] {
        if (CCaptureFrameDlg* frame = CCaptureFrameDlg::GetInstance())
            for (CaptureListKind kind : {CaptureListKind::frame, CaptureListKind::part})
                frame->GetList(kind).RefreshFollowingCurrent();
    };
    resize(320, 320);
    SetInitialised();
    LayoutChildren(false);
    // A second window would not replace the first, and its destructor would then leave the pointer
    // alone.
    if (!g_instance) g_instance = this;
    if (CCaptureFrameDlg* frame = CCaptureFrameDlg::GetInstance()) SetCaptureData(&frame->GetCurrentData());
}

// The pane must be deleted here: as a child widget it would otherwise go only in the base
// destructor, after the member m_image it shows has been destroyed.
CCaptureFrameDestDlg::~CCaptureFrameDestDlg() {
    if (g_instance == this) g_instance = nullptr;
    // The widget goes first: it unhooks itself from the pane.
    delete m_pane;
}

void CCaptureFrameDestDlg::SetCaptureData(CCaptureData* data) {
    m_image.SetCaptureData(data);
    UpdateTitle();
    UpdateToolBars(-1, false);
}

void CCaptureFrameDestDlg::OnCaptureChanged(CCaptureData& data) {
    // Documents are told apart by address. The same one only needs a refresh, which leaves the
    // image's binding as it is.
    if (m_image.GetCaptureData() != &data) {
        // A drag on the document shown so far ends on it.
        EndCapturesIn(*this);
        SetCaptureData(&data);
    } else {
        m_image.Refresh();
    }
    UpdateTitle();
    // The frame steps and the nudges depend on the current frame.
    UpdateToolBars(-1, true);
}

void CCaptureFrameDestDlg::UpdateTitle() {
    // A title change off screen is dropped, which is why showEvent and OnShowChanged call this
    // again.
    if (IsOnScreen())
        SetDestWindowTitle(*this, m_image.IsPartMode() ? "キャプチャパーツ表示先調節" : "キャプチャフレーム表示先調節",
                           m_image.GetZoomFactor());
}

void CCaptureFrameDestDlg::LayoutChildren(bool) {
    if (IsMinimisedInPlace()) return;
    int top = 0;
    top += LayoutMenuBar(m_menuBar, top);
    if (m_toolBar) LayoutToolBar(m_toolBar, top, m_toolBarVisible);
    // A window lower than its bars gives the pane height 0 instead of a negative one: height 20
    // with top 48 would be -28.
    m_pane->setGeometry(0, top, width(), std::max(0, height() - top));
}

// One routine for both directions: save writes the members to the INI file, otherwise they are
// read from it. The accessors return references, so reading changes the image's switches in place.
void CCaptureFrameDestDlg::ExchangeSettings(bool save) {
    const CIniFile ini(kIniName);
    ini.ExchangeBool(save, kSection, "VisibleMainToolBar", m_toolBarVisible);
    ini.ExchangeBool(save, kSection, "EnableEditUnit", m_image.EnableEditUnit());
    ini.ExchangeBool(save, kSection, "EnableEditUnit2", m_image.EnableEditUnit2());
    m_image.ExchangeSettings(kIniName, save);
    if (!save) {
        // The two edit units exclude each other; if the file has both on, the first wins.
        if (m_image.EnableEditUnit()) m_image.EnableEditUnit2() = false;
        LayoutChildren(false);
        UpdateToolBars(-1, false);
    }
}

// Both the floating window's own state and Qt's visibility must hold. They can change at different
// moments, so the show and hide events and OnShowChanged each work this out again.
void CCaptureFrameDestDlg::SetReady() { m_image.SetReady(IsOnScreen() && isVisible()); }

void CCaptureFrameDestDlg::showEvent(QShowEvent* event) {
    CFloatingWnd::showEvent(event);
    SetReady();
    UpdateTitle();
}

void CCaptureFrameDestDlg::hideEvent(QHideEvent* event) {
    CFloatingWnd::hideEvent(event);
    SetReady();
}

void CCaptureFrameDestDlg::OnShowChanged(bool shown) {
    SetReady();
    if (shown) {
        UpdateTitle();
        // Edits made while the window was off screen were skipped by OnDocumentEdited, so the
        // image catches up here.
        m_image.Refresh();
    }
    // Lets the capture frame window update its command for this window.
    if (CCaptureFrameDlg* frame = CCaptureFrameDlg::GetInstance()) frame->UpdateToolBars(ID_SHOW_DEST, false);
}

void CCaptureFrameDestDlg::OnDocumentEdited() {
    if (IsOnScreen()) m_image.Refresh();
}

void CCaptureFrameDestDlg::keyPressEvent(QKeyEvent* event) {
    if (!TranslateOwnKey(*event)) CFloatingWnd::keyPressEvent(event);
}

// Handlers are tried in a fixed order: forwarded commands, display, nudges, this window's own,
// then the base class. UpdateCommandUI follows the same order except for the nudges, so a
// forwarded command's state comes from whoever would run it.
bool CCaptureFrameDestDlg::OnCommand(int id) {
    if (IsForwarded(id)) {
        // The frame window's answer is final: when it returns false, the step is not tried again
        // on this window's data.
        if (CCaptureFrameDlg* frame = CCaptureFrameDlg::GetInstance()) return frame->OnCommand(id);
        // Alone, the window steps its own data's frames.
        CCapturePattern* pattern = m_image.GetCurrentPattern();
        const int index = SteppedFrameIndex(pattern, id);
        // False covers both ends of the pattern, a missing pattern, and undo and redo, which this
        // window cannot run alone.
        if (index < 0) return false;
        SelectOnly(pattern->GetFrames(), index, true);
        m_image.Refresh();
        UpdateToolBars(-1, false);
        return true;
    }
    if (RunDestDisplayCommand(m_image, id, kIniName, this)) {
        UpdateToolBars(-1, false);
        return true;
    }
    if (RunDestNudgeCommand(m_image, id)) return true;
    switch (id) {
    case ID_MAIN_TOOL_BAR:
        m_toolBarVisible = !m_toolBarVisible;
        LayoutChildren(false);
        break;
    default: return CFloatingWnd::OnCommand(id);
    }
    UpdateToolBars(-1, false);
    return true;
}

void CCaptureFrameDestDlg::UpdateCommandUI(CCmdUI& ui) {
    const int id = int(ui.m_nID);
    if (IsForwarded(id)) {
        CCaptureFrameDlg* frame = CCaptureFrameDlg::GetInstance();
        if (frame)
            frame->UpdateCommandUI(ui);
        else
            ui.Enable(SteppedFrameIndex(m_image.GetCurrentPattern(), id) >= 0);
        return;
    }
    if (UpdateDestDisplayCommand(m_image, ui)) return;
    auto check = [&ui](bool on) {
        ui.Enable(true);
        ui.SetCheck(on ? 1 : 0);
    };
    switch (id) {
    case ID_MAIN_TOOL_BAR: return check(m_toolBarVisible);
    default: CFloatingWnd::UpdateCommandUI(ui);
    }
}

// ---- What the capture frame window calls ----

void ToggleCaptureDestWindow() {
    // GetInstance may build the window on the first toggle.
    if (CCaptureFrameDestDlg* dest = CCaptureFrameDestDlg::GetInstance()) dest->ShowFloatingWindow(false, true);
}

void ShowCaptureDestWindow() {
    CCaptureFrameDestDlg* dest = CCaptureFrameDestDlg::GetInstance();
    if (dest && !dest->IsVisibleWindow()) dest->ShowFloatingWindow(true, false);
}

bool IsCaptureDestWindowShown() {
    // Reads the pointer directly, as asking whether the window is shown must not build it.
    const CCaptureFrameDestDlg* dest = g_instance;
    return dest && dest->IsVisibleWindow();
}

void NotifyCaptureDestWindow(CCaptureData& data) {
    // One not built yet takes the data when it is.
    if (CCaptureFrameDestDlg* dest = g_instance) dest->OnCaptureChanged(data);
    // The marks do not depend on the destination window, so they are updated even when it has not
    // been built.
    if (GetCaptureSourceMarker().IsEnabled()) GetCaptureSourceMarker().UpdateSourceMarks();
}

CCaptureSourceMarker& GetCaptureSourceMarker() {
    // The lambda runs once, on the first call; later edits of the INI file are not read again
    // while the process runs.
    static CCaptureSourceMarker marker = [] {
        CCaptureSourceMarker loaded;
        loaded.SetEnabled(CIniFile(kFrameIniName).GetBool(kSection, "FrameSrcView", false));
        return loaded;
    }();
    return marker;
}

void ToggleCaptureSourceMarks() {
    // The first use loads the stored state, so the switch turns that over: a stored false becomes
    // true and is written back at once.
    CCaptureSourceMarker& marker = GetCaptureSourceMarker();
    marker.SetEnabled(!marker.IsEnabled());
    CIniFile(kFrameIniName).WriteBool(kSection, "FrameSrcView", marker.IsEnabled());
    // Called after switching off too, whereas NotifyCaptureDestWindow updates the marks only while
    // they are enabled.
    marker.UpdateSourceMarks();
}

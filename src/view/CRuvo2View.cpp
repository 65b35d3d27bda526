/*
 * Joins one editing window to its document: it owns the image engine, the palette editor, the
 * current tool and the undo list, and passes window messages and commands to them. Mouse input is
 * turned into image coordinates by the engine and then handed to the tool, which may be swapped
 * for a temporary hand tool just before. Commands are offered to one group after another, and the
 * first that knows the id takes it. The engine and the tool can be replaced while the view lives,
 * so pointers to them should not be kept across calls that may do so.
 */
#include "view/CRuvo2View.h"

#include "core/CRuvo2Doc.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "engine/EngineSettings.h"
#include "engine/ZoomScrollBars.h"
#include "platform/CCmdUI.h"
#include "platform/Host.h"
#include "undo/CUndoRedoCommand.h"
#include "view/CFrameSource.h"
#include "view/CImageTone.h"
#include "view/CImageTool.h"
#include "view/CImageToolPalm.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/EditCommands.h"
#include "view/ExportCommands.h"
#include "view/IRuvo2ViewWindow.h"
#include "view/ImageToolSettings.h"
#include "view/MouseKeys.h"
#include "view/SelectionCommands.h"
#include "view/ToneCommands.h"
#include "view/ToolOptionCommands.h"
#include "view/ViewDisplayCommands.h"
#include "view/ViewImageCommands.h"
#include "view/ViewLayerCommands.h"
#include "view/ViewPaletteCommands.h"
#include "view/ViewPlayerCommands.h"
#include "view/ZoomFunctions.h"

// A tool may replace itself while it handles a message (a temporary hand
// tool gives the wrapped tool back); the replaced instance lives until the
// outermost message of the view has returned.
class CRuvo2View::MessageScope {
public:
    // Messages can nest, so a depth is counted instead of setting a flag.
    explicit MessageScope(CRuvo2View& view) : m_view(view) { ++m_view.m_messageDepth; }
    ~MessageScope() {
        // An inner message leaves the list alone, since an outer one may still be running inside a
        // retired tool.
        if (--m_view.m_messageDepth == 0) m_view.m_retiredTools.clear();
    }
    // A copy would lower the depth a second time.
    MessageScope(const MessageScope&) = delete;
    MessageScope& operator=(const MessageScope&) = delete;

private:
    CRuvo2View& m_view;
};

namespace {

// Stands in while there is no view manager; it is built on first use and shared by all such views.
CViewShell& DefaultShell() {
    static CViewShell shell;
    return shell;
}

}  // namespace

// Swaps the members of the pairs 2 and 3, 4 and 5, 7 and 8 and leaves other values as they are, so
// applying it twice gives the first value back.
int OppositePenEffect(int effect) {
    switch (effect) {
    case 2: return 3;
    case 3: return 2;
    case 4: return 5;
    case 5: return 4;
    case 7: return 8;
    case 8: return 7;
    default: return effect;
    }
}

CRuvo2View::CRuvo2View(CRuvo2Doc& document, IRuvo2ViewWindow& window)
    : m_document(document), m_window(window), m_undoList(this) {
    // These three point to this same object and hold for its lifetime; GetContext fills in the
    // parts that can change.
    m_context.view = static_cast<const CRuvo2View*>(this);
    m_context.document = this;
    m_context.selectorView = this;
}

// The parts go in a fixed order, not in that of their declaration. The engine is gone before the
// tools are destroyed, so a tool's destructor cannot count on it.
CRuvo2View::~CRuvo2View() {
    m_frameSource.reset();
    m_engine.reset();
    m_paletteEditor.reset();
    m_tool.reset();
    m_retiredTools.clear();
    m_savedDrawColor.reset();
}

CViewShell& CRuvo2View::GetShell() const {
    CRuvo2ViewManager* views = GetViewManager();
    return views ? views->GetShell() : DefaultShell();
}

CRuvo2Data& CRuvo2View::GetData() { return m_document.GetData(); }

// An automatic request keeps whatever source exists and chooses a kind only when there is none. An
// explicit request reuses the source only if its kind matches. The view owns the result.
CFrameSource* CRuvo2View::GetFrameSource(bool automatic, int kind) {
    if (automatic) {
        if (m_frameSource) return m_frameSource.get();
        kind = int(ChooseAutomaticFrameSourceKind(*this));
    }
    // An unknown kind returns null and leaves the present source in place.
    if (kind < int(FrameSourceKind::layer) || kind > int(FrameSourceKind::palette)) return nullptr;
    if (m_frameSource && int(m_frameSource->GetKind()) == kind) return m_frameSource.get();
    const FrameSourceFactory factory = GetFrameSourceFactory();
    if (!factory) return nullptr;
    // The source before it is destroyed here, so a pointer from an earlier call is no longer
    // valid.
    m_frameSource = factory(*this, FrameSourceKind(kind));
    return m_frameSource.get();
}

void CRuvo2View::SetSavedDrawColor(const CDrawBackColorInfo* color) {
    if (!color) {
        m_savedDrawColor.reset();
        return;
    }
    if (!m_savedDrawColor) m_savedDrawColor = std::make_unique<CDrawBackColorInfo>();
    // The contents are copied into the view's own object; the caller's pointer is not kept.
    m_savedDrawColor->CopyFrom(*color);
}

// ---- Parts ----

bool CRuvo2View::CreateImageEditor() {
    // The old engine goes before the new one is made, so a failure leaves the view without an
    // engine. RecreateImageEditor keeps the old one in that case.
    m_engine.reset();
    m_engine = CImageEditor::CreateImageEditor(GetData(), this);
    return m_engine != nullptr;
}

void CRuvo2View::DeleteImageEditor() { m_engine.reset(); }

// Builds the new engine beside the old one so that it can take over its state, and swaps only
// after that. If creation fails, the old engine stays in use.
void CRuvo2View::RecreateImageEditor() {
    if (m_paletteEditor) m_paletteEditor->RebuildColorTables();
    std::unique_ptr<CImageEditor> engine = CImageEditor::CreateImageEditor(GetData(), this);
    if (!engine) return;
    if (m_engine) engine->TakeOverFrom(*m_engine);
    m_engine = std::move(engine);
    // Reset and redraw follow the swap, so code that asks the view for its engine meanwhile gets
    // the new one.
    m_engine->ResetAll(false);
    m_engine->RedrawImage();
    if (m_tool) {
        m_tool->OnViewActivated();
        m_tool->OnColorsChanged(0, 0);
    }
}

bool CRuvo2View::CreatePaletteEditor() {
    m_paletteEditor.reset();
    m_paletteEditor = CPaletteEditor::CreatePaletteEditor(this);
    return m_paletteEditor != nullptr;
}

void CRuvo2View::DeletePaletteEditor() { m_paletteEditor.reset(); }

// Parks the old tool instead of destroying it, because one of its methods may still be on the call
// stack. Outside any message nothing can be running in it, and the list is emptied at once.
void CRuvo2View::ReplaceTool(std::unique_ptr<CImageTool> tool) {
    if (m_tool) m_retiredTools.push_back(std::move(m_tool));
    m_tool = std::move(tool);
    if (m_messageDepth == 0) m_retiredTools.clear();
    // A key or a released button changes the tool under a resting pointer.
    if (m_tool) NudgeCursor();
}

void CRuvo2View::SetToolInstance(std::unique_ptr<CImageTool> tool) { ReplaceTool(std::move(tool)); }

// ---- Framework ----

bool CRuvo2View::OnInitialUpdate() {
    // The steps below build on each other: engine, palette editor, colours, colour tables, then
    // the view manager and the first layout. A failure in the first two returns false before the
    // view is registered anywhere.
    MessageScope scope(*this);
    if (!CreateImageEditor()) {
        AfxMessageBox("イメージエディタの作成に失敗しました。", MB_OK | MB_ICONERROR);
        return false;
    }
    if (!CreatePaletteEditor()) {
        AfxMessageBox("パレットエディタの作成に失敗しました。", MB_OK | MB_ICONERROR);
        // Without its palette editor the view keeps no engine either, so later checks for an
        // engine also fail.
        m_engine.reset();
        return false;
    }
    GetData().ComputeFrameBounds();
    ApplyNewDocumentColours();
    // The colour tables are built after the palette of a new or loaded document has been applied.
    m_paletteEditor->RebuildColorTables();
    if (CRuvo2ViewManager* views = GetViewManager()) views->AddView(*this);
    m_document.UpdateDocumentTitle();
    // Opens the gate for size and scroll messages, so one that arrives during the reset below
    // already reaches the engine.
    m_initialised = 1;
    m_engine->ResetAll(true, false);
    if (GetShell().GetMaximizeOnNewWindow()) m_window.ShowFrameMaximized();
    // Sent last, so listeners meet a view with both editors, its colours and its layout in place.
    Publish(ChangeKind::viewOpened);
    return true;
}

// A new image gets its chosen palette and background. Otherwise the default palette is applied if
// the data asks for it, and that request is cleared so it is met once.
void CRuvo2View::ApplyNewDocumentColours() {
    if (m_document.IsNewImage()) {
        m_paletteEditor->ApplyRegisteredPalette(m_document.GetNewImagePalette());
        m_engine->InitBackColor(m_document.GetNewImageBackground());
    } else if (GetData().GetLoadDefaultPalette()) {
        GetData().SetLoadDefaultPalette(false);
        m_paletteEditor->ApplyRGBModePalette();
    }
}

void CRuvo2View::OnActivateView(bool activate) {
    MessageScope scope(*this);
    CViewShell& shell = GetShell();
    // Losing activation only stops the outline timer; the view manager keeps this view as its
    // active one until another takes over.
    if (!activate) {
        if (m_engine) m_engine->StopOutlineTimer();
        return;
    }
    CRuvo2ViewManager* views = GetViewManager();
    // When the same view is activated again, the tool is not notified and no event goes out, but
    // the zoom box, the timer and the status panes are still refreshed.
    if (views && views->GetActiveView() != this) {
        views->SetActiveView(this);
        if (m_tool) {
            m_tool->RefreshOptionBar();
            m_tool->OnViewActivated();
        }
        Publish(ChangeKind::viewActivated);
    }
    if (m_engine) {
        m_engine->UpdateZoomCombo();
        m_engine->StartOutlineTimer();
        // Holds the zoom of the view activated last.
        GetEngineSettings().zoom.initZoomLast = m_engine->GetZoom();
    }
    shell.UpdateStatusPanes();
}

// ---- Mouse ----

void CRuvo2View::BeginMouseMessage(const ViewMouseMessage& message) {
    // Kept in a member because a leave message does not pass through here, and its event reuses
    // the last flags.
    m_keyFlags = message.keyFlags;
    // The modifiers a mouse message carries are the freshest word on them.
    MouseKeys().OnKey(VK_SHIFT, (message.keyFlags & MK_SHIFT) != 0);
    MouseKeys().OnKey(VK_CONTROL, (message.keyFlags & MK_CONTROL) != 0);
}

// The current tool moves into the hand tool, not onto the retired list, so it lives on and can be
// given back.
void CRuvo2View::InstallTemporaryHandTool() { m_tool = std::make_unique<CImageToolPalm>(this, std::move(m_tool)); }

// Installs the hand tool for a left or right press when a mouse key asks for it. The scroll key
// counts for the left button only and goes first; the key for moving a selection works with both
// buttons.
void CRuvo2View::CheckTemporaryHandTool(bool left) {
    // A tool in the middle of a drag must receive the rest of that drag itself.
    if (!m_tool || m_tool->IsDragging(CImageTool::kDragAny)) return;
    const bool isHand = m_tool->GetToolIndex() == kToolPalm;
    if (left && MouseKeys().IsActive(kMouseKeyScroll)) {
        if (!isHand) InstallTemporaryHandTool();
        return;
    }
    if (!MouseKeys().IsActive(kMouseKeyMoveSelection) || isHand) return;
    // The cursor's preview is no edit: it goes, and the selection moves.
    m_tool->HideCursorPreview();
    // Asked after the cursor preview is hidden, so what remains is real unfinished work, and that
    // blocks the move.
    if (m_tool->HasUnfinishedOperation()) {
        Host().SetStatusText("画像を編集中に範囲を移動させる事は出来ません。");
        return;
    }
    InstallTemporaryHandTool();
}

void CRuvo2View::BeforeButtonPress(MouseButton button) {
    if (button != MouseButton::middle) {
        CheckTemporaryHandTool(button == MouseButton::left);
        return;
    }
    // The middle button looks at its own setting, not at the mouse keys, and does not wrap a hand
    // tool in another.
    if (GetImageToolSettings().middleClickMode == 0 && !m_tool->IsDragging(CImageTool::kDragAny) &&
        m_tool->GetToolIndex() != kToolPalm)
        InstallTemporaryHandTool();
}

void CRuvo2View::OnMouseMoveMessage() {
    // A leave notification is requested once per visit: the leave clears the flag, and the next
    // move asks again.
    if (!m_mouseTracking) {
        m_window.TrackMouseLeave();
        m_mouseTracking = 1;
    }
    CViewShell& shell = GetShell();
    shell.OnViewMouseMove();
    shell.TakeFocusFromOptionBar(*this);
    m_engine->BuildEffectTable();
}

void CRuvo2View::OnMouse(MouseAction action, MouseButton button, const ViewMouseMessage& message) {
    MessageScope scope(*this);
    // Cleared before the ready test, so a leave that reaches an unready view still lets the next
    // move request tracking.
    if (action == MouseAction::leave) m_mouseTracking = 0;
    if (!IsReady()) return;
    if (action != MouseAction::leave) BeginMouseMessage(message);
    // A double click, a release and a leave keep the last converted cursor.
    const bool converts = action == MouseAction::down || action == MouseAction::move;
    if (converts) m_engine->UpdateCursorPosition(message.point, false);
    // A possible tool change comes before the event is delivered, so a hand tool installed here
    // receives the very press that called for it.
    if (action == MouseAction::down || action == MouseAction::doubleClick) BeforeButtonPress(button);
    if (action == MouseAction::move) OnMouseMoveMessage();
    ToolMouseEvent event;
    event.action = action;
    // Moves and leaves carry no button, whatever the caller passed.
    event.button = action == MouseAction::move || action == MouseAction::leave ? MouseButton::none : button;
    // For a double click or a release this is the point of the last press or move, while
    // clientPoint below is the message's own.
    event.imagePoint = m_engine->GetCursorImagePos();
    event.clientPoint = action == MouseAction::leave ? m_engine->GetCursorClientPos() : message.point;
    event.keyFlags = m_keyFlags;
    m_tool->OnMouse(event);
}

bool CRuvo2View::OnMouseWheel(const ViewWheelMessage& message) {
    MessageScope scope(*this);
    if (!IsReady()) return false;
    return m_tool->OnMouseWheel(message.keyFlags, message.delta, message.point);
}

// Losing the capture is passed on as button releases, so that a drag ends although the real
// release may never arrive here.
void CRuvo2View::OnCaptureChanged() {
    MessageScope scope(*this);
    if (!IsReady()) return;
    m_tool->OnMouse(m_tool->CursorEvent(MouseAction::up, MouseButton::left));
    // Handling the first release may have replaced or removed the tool, hence the new test; the
    // message scope keeps the former one alive.
    if (m_tool) m_tool->OnMouse(m_tool->CursorEvent(MouseAction::up, MouseButton::right));
    // A middle-button drag would otherwise outlive the capture it lost.
    if (m_tool && m_tool->IsDragging(CImageTool::kDragMiddle))
        m_tool->OnMouse(m_tool->CursorEvent(MouseAction::up, MouseButton::middle));
}

bool CRuvo2View::OnSetCursor(bool clientArea) {
    MessageScope scope(*this);
    // False tells the caller that the cursor was not set here.
    if (!clientArea || !IsReady()) return false;
    m_tool->OnSetCursor();
    return true;
}

void CRuvo2View::OnTimer(unsigned id) {
    MessageScope scope(*this);
    // Timers need just the engine; size and scroll messages also wait for m_initialised.
    if (m_engine) m_engine->HandleTimer(id, 0);
}

void CRuvo2View::OnSize() {
    MessageScope scope(*this);
    // A window can be sized before OnInitialUpdate has finished, and the layout must not run then.
    if (m_initialised && m_engine) m_engine->UpdateViewLayout();
}

void CRuvo2View::OnHScroll(int code, int position) {
    MessageScope scope(*this);
    if (m_initialised && m_engine) m_engine->OnHScroll(code, position);
}

void CRuvo2View::OnVScroll(int code, int position) {
    MessageScope scope(*this);
    if (m_initialised && m_engine) m_engine->OnVScroll(code, position);
}

void CRuvo2View::OnDestroy() {
    MessageScope scope(*this);
    // Finished first, while the engine, the undo list and the view's registration are all still
    // there.
    if (m_tool && m_tool->HasUnfinishedOperation()) m_tool->FinishOperation();
    if (CRuvo2ViewManager* views = GetViewManager()) views->RemoveView(*this);
    // The tab bar, combo boxes, panels, capture windows and the scanner
    // source let go of the view while it still exists.
    if (m_initialised) Publish(ChangeKind::viewClosed);
}

// The event carries bare pointers to the view and its data, so listeners must drop them when
// viewClosed arrives.
void CRuvo2View::Publish(ChangeKind kind) {
    ChangeEvent event;
    event.kind = kind;
    event.data = &GetData();
    event.view = m_context.view;
    PublishChange(event);
}

// The mark lives in the document, so views that share the document share it too.
void CRuvo2View::SetOutsideStroke(bool on) { m_document.SetOutsideStroke(on); }

bool CRuvo2View::IsOutsideStrokeOn() const { return m_document.IsOutsideStrokeOn(); }

bool CRuvo2View::OnKey(unsigned key, bool down) {
    MessageScope scope(*this);
    // Recorded before the tests below, so a key released during an outside stroke does not stay
    // marked as held.
    MouseKeys().OnKey(key, down);
    // The tool was finished at the stroke's press and draws nothing until it ends.
    if (!m_tool || !m_engine || IsOutsideStrokeOn()) return false;
    return m_tool->OnModifierKeyChanged(key);
}

// ---- Commands ----

namespace {

bool IsForwardedPaletteCommand(int id) {
    const IViewPaletteCommands* palette = GetViewPaletteCommands();
    return palette && palette->IsPaletteCommand(id);
}

// The view's own ids the palette panel never takes over.
bool IsOwnPlainCommand(int id) {
    using V = CRuvo2View;
    return id == V::ID_EDIT_UNDO || id == V::ID_EDIT_REDO || id == V::ID_VIEW_ZOOMIN || id == V::ID_VIEW_ZOOMOUT ||
           id == V::ID_VIEW_ZOOM_COMBO || (id >= V::ID_VIEW_ZOOM_FIRST && id <= V::ID_VIEW_ZOOM_LAST);
}

}  // namespace

// OnCommand refuses each id this does not know. A new group of commands therefore has to be added
// here as well as in OnCommand and OnUpdateCommand.
bool CRuvo2View::HasCommand(int id) const {
    if (IsImageCommand(id)) return true;
    if (IViewLayerCommands* layers = GetViewLayerCommands(); layers && layers->IsLayerCommand(id)) return true;
    if (GetViewPlayerCommands() && IViewPlayerCommands::IsPlayerCommand(id)) return true;
    return IsOwnPlainCommand(id) || IsSelectionCommand(id) || IsEditCommand(id) || IsExportCommand(id) ||
           IsToolOptionCommand(id) || IsViewDisplayCommand(id) || IsToneCommand(id) || IsForwardedPaletteCommand(id);
}

bool CRuvo2View::OnCommand(int id) {
    MessageScope scope(*this);
    // False leaves the command to whoever called.
    if (!HasCommand(id)) return false;
    // A known command without an engine counts as handled and does nothing.
    if (!m_engine) return true;
    // Asked once the command is done: it may have changed what lies under a
    // resting pointer (a selection, a paste, an undone step).
    NudgeCursor();
    // The order of the groups matters from here on, because the first to claim an id ends the
    // search.
    if (RunImageCommand(*this, id)) return true;
    if (IViewLayerCommands* layers = GetViewLayerCommands(); layers && layers->IsLayerCommand(id)) {
        layers->RunLayerCommand(*this, id);
        return true;
    }
    if (IViewPlayerCommands* player = GetViewPlayerCommands(); player && IViewPlayerCommands::IsPlayerCommand(id)) {
        player->RunPlayerCommand(id);
        return true;
    }
    if (IsSelectionCommand(id)) {
        RunSelectionCommand(*this, id);
        return true;
    }
    if (IsEditCommand(id)) {
        RunEditCommand(*this, id);
        return true;
    }
    if (IsExportCommand(id)) {
        RunExportCommand(*this, id);
        return true;
    }
    if (IsToolOptionCommand(id)) {
        RunToolOptionCommand(*this, id);
        return true;
    }
    if (IsViewDisplayCommand(id)) {
        RunViewDisplayCommand(*this, id);
        return true;
    }
    if (IsToneCommand(id)) {
        RunToneCommand(GetImageTone(), id);
        return true;
    }
    // The palette commands may claim ids such as undo or zoom too; the second test keeps those
    // with the view.
    if (IsForwardedPaletteCommand(id) && !IsOwnPlainCommand(id)) {
        GetViewPaletteCommands()->RunPaletteCommand(id);
        return true;
    }
    if (id == ID_EDIT_UNDO || id == ID_EDIT_REDO) {
        id == ID_EDIT_UNDO ? OnEditUndo() : OnEditRedo();
        return true;
    }
    // The remaining branches are zooming: one step up or down, the level chosen in the combo box,
    // or a fixed level taken from the id. Only the fixed level waits for m_initialised.
    if (id == ID_VIEW_ZOOMIN || id == ID_VIEW_ZOOMOUT)
        m_engine->StepZoom(id == ID_VIEW_ZOOMIN ? 1 : -1, nullptr, false, true);
    else if (id == ID_VIEW_ZOOM_COMBO)
        ZoomFromCombo();
    else if (m_initialised)
        m_engine->SetZoom(ZoomFromCommand(id), nullptr, false, true, true, true);
    return true;
}

void CRuvo2View::ZoomFromCombo() {
    CViewShell& shell = GetShell();
    // Each reported index is applied in turn, so the last one inside the table decides the zoom.
    // An index of -1 or past the end of the table is skipped.
    for (int index : shell.GetChangedToolBarZoomIndices(shell.GetOptionBarZoomIndex()))
        if (index >= 0 && index < GetZoomLevelCount())
            m_engine->SetZoom(kZoomTable[size_t(index)], nullptr, false, true, true, true);
}

void CRuvo2View::OnEditUndo() {
    // A stroke still being drawn is recorded first, and is then the step undone.
    if (HasUnfinishedOperation()) FinishOperation();
    // Counted after the finish above, so a stroke recorded just now can be undone even if the list
    // was empty before.
    if (m_undoList.GetUndoCount() == 0) return;
    CountStep(m_undoList.Undo(), -1);
}

void CRuvo2View::OnEditRedo() {
    if (HasUnfinishedOperation()) FinishOperation();
    // Recording the stroke empties the redo list.
    if (m_undoList.GetRedoCount() == 0) return;
    CountStep(m_undoList.Redo(), 1);
}

// Moves the document's modified state along with the history, by -1 for an undo and 1 for a redo.
// If the move failed and the document then reads as unmodified, the same step is counted once
// more.
void CRuvo2View::CountStep(bool moved, int step) {
    SetModifiedStep(true, step);
    // The state after a failed step matches no saved one.
    if (!moved && !m_document.IsModified()) SetModifiedStep(true, step);
}

// Tries the groups in the same order as OnCommand, so the part that sets an item's state is the
// part that runs it. It also has to work without an engine, and returns false for ids it does not
// know.
bool CRuvo2View::OnUpdateCommand(CCmdUI& ui) {
    if (UpdateImageCommand(*this, ui)) return true;
    if (IViewLayerCommands* layers = GetViewLayerCommands(); layers && layers->IsLayerCommand(ui.m_nID)) {
        layers->UpdateLayerCommand(*this, ui);
        return true;
    }
    if (IViewPlayerCommands* player = GetViewPlayerCommands();
        player && IViewPlayerCommands::IsPlayerCommand(ui.m_nID)) {
        player->UpdatePlayerCommand(ui);
        return true;
    }
    if (IsSelectionCommand(ui.m_nID)) {
        UpdateSelectionCommand(*this, ui);
        return true;
    }
    if (IsEditCommand(ui.m_nID)) {
        UpdateEditCommand(*this, ui);
        return true;
    }
    if (IsExportCommand(ui.m_nID)) {
        UpdateExportCommand(*this, ui);
        return true;
    }
    if (IsToolOptionCommand(ui.m_nID)) {
        UpdateToolOptionCommand(*this, ui);
        return true;
    }
    if (IsViewDisplayCommand(ui.m_nID)) {
        UpdateViewDisplayCommand(*this, ui);
        return true;
    }
    if (IsToneCommand(ui.m_nID)) {
        UpdateToneCommand(GetImageTone(), ui);
        return true;
    }
    if (IsForwardedPaletteCommand(int(ui.m_nID)) && !IsOwnPlainCommand(int(ui.m_nID))) {
        GetViewPaletteCommands()->UpdatePaletteCommand(ui);
        return true;
    }
    if (ui.m_nID == ID_EDIT_UNDO || ui.m_nID == ID_EDIT_REDO) {
        const bool undo = ui.m_nID == ID_EDIT_UNDO;
        // Without an engine the item is greyed, but its text is still kept up to date.
        ui.Enable(m_engine && (undo ? m_undoList.GetUndoCount() : m_undoList.GetRedoCount()) > 0);
        ui.SetText(undo ? m_undoList.GetUndoMenuText() : m_undoList.GetRedoMenuText());
        return true;
    }
    // Without an engine 1 is only a filler, since the zoom items below test the engine as well.
    const int zoom = m_engine ? m_engine->GetZoom() : 1;
    if (ui.m_nID == ID_VIEW_ZOOMIN) {
        // Zooming in ends at the largest level and zooming out at the smallest; at that limit the
        // item is greyed.
        ui.Enable(m_engine && zoom < GetMaxZoomLevel());
        return true;
    }
    if (ui.m_nID == ID_VIEW_ZOOMOUT) {
        ui.Enable(m_engine && zoom > GetMinZoomLevel());
        return true;
    }
    if (ui.m_nID == ID_VIEW_ZOOM_COMBO) {
        ui.Enable(m_engine != nullptr);
        return true;
    }
    if (ui.m_nID >= ID_VIEW_ZOOM_FIRST && ui.m_nID <= ID_VIEW_ZOOM_LAST) {
        // The id is turned into a level before comparing, so a zoom between the menu's levels
        // leaves its items unchecked.
        ui.SetCheck(m_engine && ZoomFromCommand(int(ui.m_nID)) == zoom ? 1 : 0);
        return true;
    }
    return false;
}

// ---- IImageEditorHost ----

CSize CRuvo2View::GetClientSize() { return m_window.GetClientSize(); }
IScrollBarWindow& CRuvo2View::GetScrollBars() { return m_window.GetScrollBars(); }

void CRuvo2View::BlitScreen(const CDibSection& screen, const CRect& clientRect, bool validate) {
    m_window.PresentScreen(screen, clientRect, validate);
}

void CRuvo2View::SetTimer(unsigned id, unsigned milliseconds) { m_window.SetTimer(id, milliseconds); }
void CRuvo2View::KillTimer(unsigned id) { m_window.KillTimer(id); }
bool CRuvo2View::IsCursorInView() { return m_window.IsCursorInView(); }
CPoint CRuvo2View::GetCursorClientPos() { return m_window.GetCursorClientPos(); }
void CRuvo2View::SetCursorClientPos(CPoint point) { m_window.SetCursorClientPos(point); }
void CRuvo2View::NudgeCursor() { m_window.NudgeCursor(); }
MouseCapture CRuvo2View::GetMouseCapture() { return m_window.GetMouseCapture(); }
IFrameWindow& CRuvo2View::GetFrameWindow() { return m_window; }
// Null while no tool is set.
IToolOverlay* CRuvo2View::GetToolOverlay() { return m_tool.get(); }

// The changeable pointers are filled in again at each call, because the engine and the palette
// editor can be replaced. The reference names one shared member: after RecreateImageEditor it
// still shows the old engine until this is called again.
ImageEditorContext& CRuvo2View::GetContext() {
    m_context.data = &m_document.GetData();
    m_context.paletteEditor = m_paletteEditor.get();
    m_context.imageEditor = m_engine.get();
    m_context.services = &GetShell().editor;
    return m_context;
}

// Copies the tool settings into the shell's shared values at each call, so a changed setting is
// seen at the next request. Other fields of the structure keep what they hold.
const EditorValues& CRuvo2View::GetValues() {
    EditorValues& values = GetShell().editorValues;
    const ImageToolSettings& s = GetImageToolSettings();
    values.editUnit = s.editUnit;
    values.editUnit2 = s.editUnit2;
    values.scrollWithoutCapture = s.scrollWithoutCapture;
    return values;
}

// ---- IEditorDocument ----

void CRuvo2View::UpdateDocumentTitle() { m_document.UpdateDocumentTitle(); }
void CRuvo2View::BackupDocument() { GetShell().BackupDocument(*this); }

// ---- ISelectorView ----

void CRuvo2View::RedrawImageRect(const CRect& rect) {
    // Requests that arrive while there is no engine are dropped.
    if (m_engine)
        m_engine->RedrawImageRect(rect.left, rect.top, rect.Width(), rect.Height(), true, false, true, false, false);
}

int CRuvo2View::GetSelectFilter() const { return GetEngineSettings().selectFilter; }

// The selection filter comes with the selection tools; until then a mask
// passes unfiltered.
void CRuvo2View::FilterSelection(uint8_t* mask, int width, int height, CImageSelector& selector) {
    // Without an engine the mask keeps its contents.
    if (m_engine) m_engine->FilterSelection(mask, width, height, selector);
}

// ---- IRuvo2DocView and IUndoRedoView ----

int CRuvo2View::GetZoom() const { return m_engine ? m_engine->GetZoom() : 1; }

// A view without a tool has nothing unfinished, and FinishOperation then does nothing.
bool CRuvo2View::HasUnfinishedOperation() const { return m_tool && m_tool->HasUnfinishedOperation(); }

void CRuvo2View::FinishOperation() {
    if (m_tool) m_tool->FinishOperation();
}

void CRuvo2View::SetPreviewAside() { m_previewAside.SetAside(m_engine.get(), m_tool.get()); }

// Uses the engine and tool of this moment, which need not be those the preview was set aside from.
void CRuvo2View::PutPreviewBack() { m_previewAside.PutBack(m_engine.get(), m_tool.get()); }

void CRuvo2View::OnDocumentTitleChanged(const std::string& title) { m_window.SetTitle(title); }

// The modified state belongs to the document, not to this view.
void CRuvo2View::SetModifiedStep(bool modified, int step) { m_document.SetModifiedStep(modified, step); }

// The shell supplies the window for this view, so the view does not own it.
IUndoHistoryWindow* CRuvo2View::GetHistoryWindow() { return GetShell().GetHistoryWindow(*this); }

std::unique_ptr<CUndoRedoCommand> CRuvo2View::CreateImageDeleteCommand() {
    // The command comes from the shell too, but here ownership passes to the caller.
    return GetShell().CreateImageDeleteCommand(*this);
}

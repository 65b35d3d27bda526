/*
 * Turns left and middle drags into scrolling and a right drag into a move of the selected pixels,
 * with the drag state and mode telling the mouse handlers which one runs. Pressing another button
 * during a drag goes to Cancel, which takes the gesture back instead of starting a second one. A
 * temporary tool hands the view back through RestoreWrappedTool. Since that call can delete this
 * object, it comes last on each path that reaches it, and new code must not touch members after
 * it.
 */
#include "view/CImageToolPalm.h"

#include "core/CImageSelection.h"
#include "core/CIniFile.h"
#include "engine/CImageEditor.h"
#include "platform/Host.h"
#include "view/CCursorManager.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/DragGeometry.h"
#include "view/OptionBarIds.h"
#include "view/ViewDisplayCommands.h"

using namespace OptionBarIds;

namespace {

struct PalmSettings {
    bool enableEditUnit = false;
    bool enableEditUnit2 = false;
    bool centerOnDblClick = false;
};

PalmSettings& Settings() {
    static PalmSettings settings;
    return settings;
}

// Entries of the tool cursor set.
constexpr int kHandCursor = 1, kGrabCursor = 2;

}  // namespace

// A temporary tool shows its hand cursor straight away, provided there is a view to show it on.
CImageToolPalm::CImageToolPalm(CRuvo2View* view, std::unique_ptr<CImageTool> wrapped)
    : CImageToolSelect(view), m_wrapped(std::move(wrapped)) {
    if (m_wrapped && view) OnSetCursor();
}

CImageToolPalm::~CImageToolPalm() = default;

void CImageToolPalm::ExchangeSettings(bool save) {
    PalmSettings& s = Settings();
    const CIniFile ini("ImageTool\\Palm.ini");
    ini.ExchangeBool(save, {}, "EnableEditUnit", s.enableEditUnit);
    ini.ExchangeBool(save, {}, "EnableEditUnit2", s.enableEditUnit2);
    ini.ExchangeBool(save, {}, "CenterOnDblClick", s.centerOnDblClick);
}

bool& CImageToolPalm::CenterOnDblClick() { return Settings().centerOnDblClick; }

void CImageToolPalm::SetUseEditUnit(bool use) { Settings().enableEditUnit = use; }

void CImageToolPalm::SetUseEditUnit2(bool use) { Settings().enableEditUnit2 = use; }

// Moving m_wrapped out hands its ownership to the view.
void CImageToolPalm::RestoreWrappedTool() {
    if (m_wrapped) GetView()->ReplaceTool(std::move(m_wrapped));
}

void CImageToolPalm::BeginScroll(uint8_t state, CPoint grab) {
    const CImageEditor* engine = GetImageEditor();
    // Kept so that Cancel can return to the scroll position from before the drag.
    m_startScroll = CPoint(engine->GetHScroll().position, engine->GetVScroll().position);
    m_grab = grab;
    // The drag has to begin before the cursor is set, because OnSetCursor picks the grabbing hand
    // from the drag state.
    BeginDrag(state, kModeScroll);
    OnSetCursor();
}

void CImageToolPalm::Cancel() {
    // The mode is saved before EndDrag because it selects what to take back. A scroll that began
    // at (100,40) returns to exactly that position, however many moves came between; a selection
    // move puts its pixels back.
    const int mode = GetDragMode();
    EndDrag();
    if (mode == kModeScroll) {
        GetImageEditor()->ScrollTo(m_startScroll.x, m_startScroll.y, true, false);
        GetView()->NavigatorTrackViewRect();
    } else if (mode == kModeMoveSelection) {
        CancelMoveContents(true);
    }
    RestoreWrappedTool();
}

void CImageToolPalm::FinishOperation() {
    // Just the selection move counts as unfinished, as it has lifted pixels; a scroll changes the
    // view and can go on.
    if (IsMovingSelection()) Cancel();
}

void CImageToolPalm::OnSetCursor() {
    if (CRuvo2View* view = GetView()) ShowFixedCursor(IsDragging(kDragAny) ? kGrabCursor : kHandCursor, *view);
}

void CImageToolPalm::CenterImage() {
    if (CRuvo2View* view = GetView()) CenterViewImage(*view);
}

void CImageToolPalm::OnLButtonDblClk(const ToolMouseEvent& event) {
    // With centring off, the second press of a double click acts as a normal press, so a quick
    // second drag still scrolls.
    if (CenterOnDblClick())
        CenterImage();
    else
        OnLButtonDown(event);
}

void CImageToolPalm::OnLButtonDown(const ToolMouseEvent& event) {
    if (IsDragging(kDragRight) || IsDragging(kDragMiddle))
        Cancel();
    else
        BeginScroll(kDragLeft, event.imagePoint);
}

void CImageToolPalm::OnMButtonDown(const ToolMouseEvent& event) {
    if (IsDragging(kDragRight) || IsDragging(kDragLeft))
        Cancel();
    else
        BeginScroll(kDragMiddle, event.imagePoint);
}

void CImageToolPalm::OnMouseMove(const ToolMouseEvent& event) {
    if (IsMovingSelection()) {
        if (!AutoScrollIfNeeded()) MoveContentsDragMove();
        return;
    }
    if (!IsDragging(kDragAny) || GetDragMode() != kModeScroll) return;
    CImageEditor* engine = GetImageEditor();
    const CPoint cursor = event.imagePoint;
    // The offset brings the grabbed point back under the cursor: grabbed at x 50 with the cursor
    // now over 53, it is -3.
    if (engine->ScrollTo(m_grab.x - cursor.x, m_grab.y - cursor.y, true, true)) GetView()->NavigatorTrackViewRect();
    // Read again from the engine, because the scroll has changed which image point lies under the
    // cursor and event.imagePoint is out of date. If the scroll could not follow fully, the point
    // now under the cursor becomes the new grab, so reversing the drag responds at once.
    m_grab = engine->GetCursorImagePos();
}

void CImageToolPalm::OnLButtonUp(const ToolMouseEvent&) {
    if (!IsDragging(kDragLeft)) return;
    EndDrag();
    RestoreWrappedTool();
}

void CImageToolPalm::OnMButtonUp(const ToolMouseEvent&) {
    if (!IsDragging(kDragMiddle)) return;
    EndDrag();
    RestoreWrappedTool();
}

void CImageToolPalm::OnRButtonDown(const ToolMouseEvent&) {
    if (IsDragging(kDragLeft) || IsDragging(kDragMiddle)) {
        Cancel();
        return;
    }
    // Both refusals below give the wrapped tool back, since no drag begins whose release could do
    // it.
    if (!CanEditCurrentLayer(false)) {
        RestoreWrappedTool();
        return;
    }
    const CImageSelection* selection = GetEditLayerSelection();
    if (!selection || !selection->HasMask()) {
        Host().SetStatusText("範囲が選択されていないので、範囲を移動する事が出来ません。");
        RestoreWrappedTool();
        return;
    }
    BeginMoveContents(kDragRight);
    // The selection base's drag mode for moving pixels is ours too.
    static_assert(int(kModeMoveSelection) == int(kZoneInside));
    OnSetCursor();
}

void CImageToolPalm::OnRButtonUp(const ToolMouseEvent&) {
    if (!IsDragging(kDragRight)) return;
    // Saved before EndDrag, as the mode decides whether there is a move to complete.
    const int mode = GetDragMode();
    EndDrag();
    if (mode != kModeMoveSelection) return;
    EndMoveContents();
    RestoreWrappedTool();
}

void CImageToolPalm::RefreshOptionBar() {
    if (CImageEditor* engine = GetImageEditor()) {
        UpdateEffectField(engine->m_rangeEffect);
        GetView()->GetShell().SelectOptionBarComboData(OptionBarIds::kEffectCombo, engine->m_rangeEffect);
    }
    // Done even without an engine, since the edit-unit flags come from this tool's own settings.
    RestoreToolEditUnits(Settings().enableEditUnit, Settings().enableEditUnit2);
}

void CImageToolPalm::BuildOptionBar() {
    if (CRuvo2ViewManager* views = GetViewManager())
        views->GetShell().LayoutOptionBar({kZoomLabel, kZoomCombo, kEffectDegreeLabel, kEffectDegreeEdit,
                                           kEffectDegreeSpin, kRangeEffectLabel, kEffectCombo, kEditUnitCheck,
                                           kEditUnit2Check, kRangeTransparentCheck, kHandCenterCheck});
}

std::unique_ptr<CImageTool> CImageToolPalm::CloneForView(CRuvo2View& view) const {
    // The clone is an ordinary hand tool: the wrapped tool belongs to this view and is not carried
    // over.
    return std::make_unique<CImageToolPalm>(&view);
}

/*
 * Fills an area at the moment of the press and leaves the result open until the button comes up.
 * Both buttons go through Fill, which records the filled area in m_changedRect; the drag mode then
 * tells the later handlers which kind of press is running. The left release commits here, a right
 * press during a left fill cancels it, and the right release is left to the base class.
 */
#include "view/CImageToolDrawFill.h"

#include "engine/CImageEditor.h"
#include "view/CCursorManager.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/OptionBarIds.h"

using namespace OptionBarIds;

std::unique_ptr<CImageTool> CImageToolDrawFill::CloneForView(CRuvo2View& view) const {
    return std::make_unique<CImageToolDrawFill>(&view);
}

void CImageToolDrawFill::OnSetCursor() { ShowFixedCursor(15, *GetView()); }

void CImageToolDrawFill::BuildOptionBar() {
    if (CRuvo2ViewManager* views = GetViewManager())
        views->GetShell().LayoutOptionBar({kEffectDegreeLabel, kEffectDegreeEdit, kEffectDegreeSpin, kEffectLabel,
                                           kEffectCombo, kFillStyleLabel, kFillStyleCombo, kClippingLabel,
                                           kClippingCombo, kJudgeLayerLabel, kJudgeLayerCombo, kTextureLabel,
                                           kTextureCombo, kGradationLabel, kGradationCombo, kGradationButton});
}

void CImageToolDrawFill::Fill(bool background) {
    // Emptied first, so that the area of an earlier operation does not count as part of this fill.
    m_changedRect.SetRectEmpty();
    GetImageEditor()->FloodFill(GetCursorImagePos(), CImageEditor::kPutRedraw, m_changedRect, background);
}

void CImageToolDrawFill::OnLButtonDblClk(const ToolMouseEvent& event) {
    if (!LeftButtonDoubleAction(event)) OnLButtonDown(event);
}

void CImageToolDrawFill::OnLButtonDown(const ToolMouseEvent&) {
    if (CancelDrawDrag() || LeftButtonPick() || !CanEditCurrentLayer(true)) return;
    Fill(false);
    BeginDrag(kDragLeft, kModeStroke);
}

bool CImageToolDrawFill::DrawWithRightButton(const ToolMouseEvent&) {
    // Returns true here as well as after a fill, so the caller gets the same answer whether or not
    // the layer could be edited.
    if (!CanEditCurrentLayer(true)) return true;
    Fill(true);
    BeginDrag(kDragRight, kModeRightStroke);
    return true;
}

void CImageToolDrawFill::OnLButtonUp(const ToolMouseEvent&) {
    if (EndDrawDrag() || !IsDragging(kDragLeft)) return;
    EndDrag();
    if (GetDragMode() == kModeStroke) CommitDrawing();
}

void CImageToolDrawFill::OnRButtonDown(const ToolMouseEvent& event) {
    if (CancelDrawDrag()) return;
    // A right press during a left drag takes the fill back and stops here, so the same press does
    // not also start a right-button action.
    if (IsDragging(kDragLeft)) {
        EndDrag();
        if (GetDragMode() == kModeStroke) CancelDrawing();
        return;
    }
    CImageToolDraw::OnRButtonDown(event);
}

void CImageToolDrawFill::OnMouseMove(const ToolMouseEvent&) {
    if (IsDragging(kDragAny) && !AutoScrollIfNeeded()) DrawDragMove();
}

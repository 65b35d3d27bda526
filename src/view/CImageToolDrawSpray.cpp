/*
 * Paints a stroke segment by segment: the press paints a dot, each move to a new image point
 * paints a line from m_last, and the left release commits the drawing. Begin empties m_changedRect
 * once per stroke, because all segments of that stroke pass the same rectangle to the engine. The
 * drag mode tells a stroke from the base's other drags and also carries the colour choice from
 * press to move.
 */
#include "view/CImageToolDrawSpray.h"

#include "core/CIniFile.h"
#include "engine/CImageEditor.h"
#include "view/CCursorManager.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CShapePenDraw.h"
#include "view/CViewShell.h"
#include "view/OptionBarIds.h"
#include "view/SharedShapes.h"

namespace {

// Built on first use and shared by all spray tools, so the static ExchangeSettings works before a
// tool exists and a clone needs no copy.
PenSettings& SprayPen() {
    static PenSettings pen{0, 16};
    return pen;
}

}  // namespace

using namespace OptionBarIds;

CImageToolDrawSpray::CImageToolDrawSpray(CRuvo2View* view) : CImageToolDraw(view) { CImageEditor::InitSprayTable(); }

void CImageToolDrawSpray::ExchangeSettings(bool save) {
    SprayPen().Exchange(CIniFile("ImageTool\\DrawSpray.ini"), save);
}

std::unique_ptr<CImageTool> CImageToolDrawSpray::CloneForView(CRuvo2View& view) const {
    return std::make_unique<CImageToolDrawSpray>(&view);
}

PenSettings* CImageToolDrawSpray::GetPenSettings() { return &SprayPen(); }

void CImageToolDrawSpray::OnSetCursor() { SetToolCursor(14, *GetView()); }

void CImageToolDrawSpray::BuildOptionBar() {
    if (CRuvo2ViewManager* views = GetViewManager())
        views->GetShell().LayoutOptionBar({kPenSizeLabel, kPenSizeEdit, kPenSizeSpin, kPenShapeLabel, kPenShapeCombo,
                                           kEffectDegreeLabel, kEffectDegreeEdit, kEffectDegreeSpin, kEffectLabel,
                                           kEffectCombo, kSprayProbabilityLabel, kSprayProbabilityEdit,
                                           kSprayProbabilitySpin});
}

void CImageToolDrawSpray::RefreshOptionBar() {
    ApplyToolPen();
    ShowPenEffect();
}

// includeStart is true just for the press, where both ends are the same point. A later segment
// from (10,10) to (14,10) leaves out (10,10), which the previous one already covered; otherwise
// the joints would be sprayed twice. The line shape is shared, so the flag is set again on each
// call.
void CImageToolDrawSpray::SprayLine(CPoint from, CPoint to, bool includeStart, bool background) {
    CImageEditor* engine = GetImageEditor();
    CShapeLine& line = GetSharedShapes().line;
    line.SetIncludeStart(includeStart);
    CShapePenDrawSpray pen(engine, background ? 1 : 0);
    engine->DrawShapeWithPen(line, pen, from.x, from.y, to.x, to.y, true, &m_changedRect);
}

void CImageToolDrawSpray::Begin(bool background) {
    m_changedRect.SetRectEmpty();
    m_last = GetCursorImagePos();
    SprayLine(m_last, m_last, true, background);
}

void CImageToolDrawSpray::OnLButtonDblClk(const ToolMouseEvent& event) {
    if (!LeftButtonDoubleAction(event)) OnLButtonDown(event);
}

void CImageToolDrawSpray::OnLButtonDown(const ToolMouseEvent&) {
    // The order matters: a press that cancels a drag or picks must not go on to start a stroke.
    if (CancelDrawDrag() || LeftButtonPick() || !CanEditCurrentLayer(true)) return;
    Begin(false);
    BeginDrag(kDragLeft, kModeStroke);
}

bool CImageToolDrawSpray::DrawWithRightButton(const ToolMouseEvent&) {
    // A refused press also returns true, so the caller sees it as handled.
    if (!CanEditCurrentLayer(true)) return true;
    Begin(true);
    BeginDrag(kDragRight, kModeRightStroke);
    return true;
}

void CImageToolDrawSpray::OnMouseMove(const ToolMouseEvent& event) {
    if (!IsDragging(kDragAny) || AutoScrollIfNeeded()) return;
    const int16_t mode = GetDragMode();
    // Modes other than the two strokes belong to the base, which moves its own drags.
    if (mode != kModeStroke && mode != kModeRightStroke) {
        DrawDragMove();
        return;
    }
    if (event.imagePoint == m_last) return;
    SprayLine(m_last, event.imagePoint, false, mode == kModeRightStroke);
    m_last = event.imagePoint;
}

void CImageToolDrawSpray::OnLButtonUp(const ToolMouseEvent&) {
    if (EndDrawDrag() || !IsDragging(kDragLeft)) return;
    EndDrag();
    CommitDrawing();
}

/*
 * Draws freehand strokes straight into the attached view's image and turns each into one undo
 * step. The press finishes the document's pending operations, marks an outside stroke and takes
 * the interim hold; each move adds a segment and widens m_changed. The release records that
 * rectangle, while a cancel restores it from the backup. Both ways clear the outside-stroke mark
 * and release the hold, so a new way of ending a stroke must do the same.
 */
#include "view/CPositionToolFreeCurve.h"

#include "core/CRuvo2Doc.h"
#include "engine/CImageEditor.h"
#include "undo/CUndoRedoImageDraw.h"
#include "undo/CUndoRedoList.h"
#include "view/CCursorManager.h"
#include "view/CPositionImageWnd.h"
#include "view/CRuvo2View.h"
#include "view/CShapePenDraw.h"
#include "view/ImageToolSettings.h"
#include "view/PicksBesidePreviews.h"
#include "view/SharedShapes.h"

CPositionToolFreeCurve::CPositionToolFreeCurve(CPositionImageWnd* window)
    : CPositionTool(window, CPositionImageWnd::kToolFreeCurve) {}

void CPositionToolFreeCurve::OnSetCursor() {
    if (IGeneralImageWindow* window = GetImageWnd()->GetWindow()) window->ShowToolCursor(CCursorManager::kPenCursor);
}

// Draws one segment with the line shape shared by other code, so its include-start setting is
// saved and put back. The rectangle the engine reports as touched is joined to m_changed and
// redrawn at once.
void CPositionToolFreeCurve::DrawLine(CPoint from, CPoint to, bool includeStart) {
    CImageEditor* engine = GetEngine();
    CShapeLine& line = GetSharedShapes().line;
    const bool oldInclude = line.GetIncludeStart();
    line.SetIncludeStart(includeStart);
    CShapePenDrawPosition pen(engine);
    CRect touched;
    engine->DrawShapeWithPen(line, pen, from.x, from.y, to.x, to.y, false, &touched);
    line.SetIncludeStart(oldInclude);
    // A segment that touched nothing must not reach the union or the redraw.
    if (touched.IsRectEmpty()) return;
    if (m_changed.IsRectEmpty())
        m_changed = touched;
    else
        m_changed.UnionRect(CRect(m_changed), touched);
    engine->RedrawImageRect(touched.left, touched.top, touched.Width(), touched.Height(), true, true, true, false,
                            false);
}

void CPositionToolFreeCurve::OnLButtonDown(uint16_t, CPoint point) {
    CRuvo2View* view = GetPositionWnd()->GetView();
    if (!GetEngine() || !view || IsDragging()) return;
    // The stroke changes the shared layers: the tools of every view on the
    // document finish first, as before a command.
    view->GetDocument().FinishOperations();
    // While this is set, the view's OnKey keeps modifier changes from its own tool.
    view->SetOutsideStroke(true);
    // The layer holds what no history position names until the step or the cancel.
    m_live.Hold(&view->GetUndoRedoList());
    m_changed.SetRectEmpty();
    m_last = ClientToImage(point);
    // Start and end are the same point with the start included, so the press itself draws before
    // any move.
    DrawLine(m_last, m_last, true);
    BeginDrag(kDragLeft, 0);
}

void CPositionToolFreeCurve::OnMouseMove(uint16_t, CPoint point) {
    // When auto scroll takes the move, m_last stays, and the next segment starts from there.
    if (!IsDragging(kDragLeft) || StartAutoScroll()) return;
    const CPoint p = ClientToImage(point);
    if (p == m_last) return;
    // The start is left out because the segment before already drew it: after (5,5) to (8,5), the
    // segment to (9,5) skips (8,5).
    DrawLine(m_last, p, false);
    m_last = p;
}

void CPositionToolFreeCurve::OnLButtonUp(uint16_t, CPoint) {
    if (!IsDragging(kDragLeft)) return;
    EndDrag();
    CRuvo2View* view = GetPositionWnd()->GetView();
    // A stroke that touched nothing leaves no undo step.
    if (view && !m_changed.IsRectEmpty()) {
        const CUndoRedoImageDraw::Options options{.keepCoveredPixels = GetImageToolSettings().noDrawToCoveredPixels};
        m_live.Record(view->GetUndoRedoList(), std::make_unique<CUndoRedoImageDraw>(m_changed, options, view), true);
    }
    if (view) view->SetOutsideStroke(false);
    m_live.Release();
    m_changed.SetRectEmpty();
}

void CPositionToolFreeCurve::CancelStroke() {
    EndDrag();
    if (CRuvo2View* view = GetPositionWnd()->GetView()) view->SetOutsideStroke(false);
    CImageEditor* engine = GetEngine();
    // The clipping below alters its argument, so it works on a copy while m_changed is cleared for
    // the next stroke.
    CRect rect = m_changed;
    m_changed.SetRectEmpty();
    if (engine && engine->ClipRectToImage(rect)) {
        engine->RestoreFromBackup(rect.left, rect.top, rect.Width(), rect.Height());
        engine->RedrawImageRect(rect.left, rect.top, rect.Width(), rect.Height(), true, true, true, false, false);
    }
    m_live.Release();
}

void CPositionToolFreeCurve::LetGoOfView() {
    // The pane still has the view here, so the cancel can reach its engine to restore the pixels.
    if (IsDragging(kDragLeft)) CancelStroke();
}

void CPositionToolFreeCurve::OnRButtonDown(uint16_t, CPoint point) {
    CImageEditor* engine = GetEngine();
    if (!engine) return;
    // During a stroke the right button only cancels; it picks no colour in the same press.
    if (IsDragging(kDragLeft)) {
        CancelStroke();
        return;
    }
    CRuvo2View* view = GetPositionWnd()->GetView();
    if (IsDragging() || !view) return;
    PickColorBesidePreviews(*view, ClientToImage(point), true, IsPickFromEditLayer());
}

/*
 * Turns drags in the navigator into scrolling or zooming of the attached view. A left drag keeps
 * the offset between pointer and frame corner in m_grab and derives each new corner from it,
 * clamped to the view's scroll ranges. A right drag uses the pane's frame as its rubber band and
 * reads the rectangle back from it on release. The frame is forced visible during either drag, and
 * each ending goes through ResetFrame to show the view's real rectangle again. Pressing the other
 * button cancels the drag.
 */
#include "view/CPositionToolNormal.h"

#include <algorithm>

#include "engine/CImageEditor.h"
#include "engine/ZoomScrollBars.h"
#include "view/CPositionImageWnd.h"
#include "view/CRuvo2View.h"

namespace {

// Right and bottom are exclusive, hence the 1 added so that both points lie inside: (7,2) and
// (3,5) give (3,2,8,6), 5 wide and 4 high.
CRect Spanning(CPoint a, CPoint b) {
    return CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
}

// A hidden bar keeps its position, so that axis does not move. The upper limit is raised to at
// least the minimum because std::clamp needs ordered bounds.
int ClampToBar(const ScrollBarState& s, int value) {
    return s.visible ? std::clamp(value, s.minimum, std::max(s.minimum, s.maximum)) : s.position;
}

}  // namespace

CPositionToolNormal::CPositionToolNormal(CPositionImageWnd* window)
    : CPositionTool(window, CPositionImageWnd::kToolNormal) {}

void CPositionToolNormal::OnSetCursor() {
    if (IGeneralImageWindow* window = GetImageWnd()->GetWindow()) window->ShowToolCursor(-1);
}

CPoint CPositionToolNormal::ClampedTopLeft(CPoint imagePoint) const {
    const CImageEditor* engine = GetEngine();
    return CPoint(ClampToBar(engine->GetHScroll(), imagePoint.x - m_grab.x),
                  ClampToBar(engine->GetVScroll(), imagePoint.y - m_grab.y));
}

void CPositionToolNormal::MoveFrameTo(CPoint topLeft) {
    m_topLeft = topLeft;
    GetPositionWnd()->SetFrameRect(CRect(topLeft, GetEngine()->GetVisibleSize()));
    if (CPositionImageWnd::UpdateOnDragging()) ScrollViewTo(topLeft);
}

void CPositionToolNormal::OnLButtonDown(uint16_t, CPoint point) {
    CImageEditor* engine = GetEngine();
    if (!engine) return;
    // A left press during a rectangle drag drops the rectangle without zooming.
    if (IsDragging(kDragRight)) {
        EndDrag();
        ResetFrame();
        return;
    }
    if (IsDragging()) return;
    const int hit = HitTest(point);
    if (hit == kHitOutside) return;
    const CPoint p = ClientToImage(point);
    // m_start stays as the position a cancel returns to, while m_topLeft follows the drag.
    m_start = m_topLeft = CPoint(engine->GetHScroll().position, engine->GetVScroll().position);
    if (hit == kHitFrame) {
        // The grabbed point stays under the pointer: with the view at x 100 and a press at 130 the
        // offset is 30, so a move to 150 puts the corner at 120.
        m_grab = p - m_start;
    } else {
        const CSize shown = engine->GetVisibleSize();
        m_grab = CPoint(shown.cx / 2, shown.cy / 2);
    }
    BeginDrag(kDragLeft, kModeFrame);
    GetPositionWnd()->SetFrameForced(true);
    if (hit == kHitImage) {
        const CPoint topLeft = ClampedTopLeft(p);
        // The offset is taken again after clamping. With 200 pixels visible, a minimum of 0 and a
        // press at 40, the centred corner would be -60 and becomes 0; an offset of 40 instead of
        // 100 lets the next move start from there without a dead stretch.
        m_grab = p - topLeft;
        MoveFrameTo(topLeft);
    }
}

void CPositionToolNormal::OnMouseMove(uint16_t, CPoint point) {
    if (!IsDragging() || !GetEngine() || StartAutoScroll()) return;
    const CPoint p = ClientToImage(point);
    if (GetSubMode() == kModeRect) {
        const CRect rect = Spanning(m_rectStart, p);
        CRect clipped;
        clipped.IntersectRect(rect, CRect(CPoint(), GetPositionWnd()->GetImageSize()));
        if (!(clipped == GetPositionWnd()->GetFrameRect())) GetPositionWnd()->SetFrameRect(clipped);
        return;
    }
    const int zoom = GetEngine()->GetZoom();
    CPoint topLeft = ClampedTopLeft(p);
    topLeft = CPoint(AlignToZoomStep(zoom, topLeft.x), AlignToZoomStep(zoom, topLeft.y));
    // Compared after alignment, so movement that ends on the same aligned corner neither redraws
    // nor scrolls.
    if (topLeft == m_topLeft) return;
    MoveFrameTo(topLeft);
}

void CPositionToolNormal::OnLButtonUp(uint16_t, CPoint) {
    if (!IsDragging(kDragLeft)) return;
    EndDrag();
    // With updating off the drag moved only the frame, and the view catches up here.
    if (!CPositionImageWnd::UpdateOnDragging()) ScrollViewTo(m_topLeft);
    ResetFrame();
}

void CPositionToolNormal::OnRButtonDown(uint16_t, CPoint point) {
    CImageEditor* engine = GetEngine();
    if (!engine) return;
    if (IsDragging(kDragLeft)) {
        EndDrag();
        // With updating on the view has already scrolled, so the cancel takes it back.
        ScrollViewTo(m_start);
        ResetFrame();
        return;
    }
    if (IsDragging() || HitTest(point) == kHitOutside) return;
    m_rectStart = ClientToImage(point);
    BeginDrag(kDragRight, kModeRect);
    GetPositionWnd()->SetFrameForced(true);
    // The band starts as one pixel, so a release without movement still has a rectangle to zoom
    // to.
    GetPositionWnd()->SetFrameRect(CRect(m_rectStart, CSize(1, 1)));
}

void CPositionToolNormal::OnRButtonUp(uint16_t, CPoint) {
    if (!IsDragging(kDragRight)) return;
    EndDrag();
    // Read before ResetFrame, which replaces the band with the view's rectangle.
    const CRect rect = GetPositionWnd()->GetFrameRect();
    GetPositionWnd()->SetFrameForced(false);
    if (CImageEditor* engine = GetEngine(); engine && !rect.IsRectEmpty()) engine->ZoomToRect(rect);
    ResetFrame();
}

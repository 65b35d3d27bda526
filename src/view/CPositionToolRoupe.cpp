/*
 * Zooms the navigator pane itself in answer to clicks or a spanned rectangle. Without zoomByRect
 * the press zooms at once; with it, the press only starts a drag and the release decides between a
 * click and a rectangle. The band is held in the pane's frame, so it has to be read before the
 * frame is reset.
 */
#include "view/CPositionToolRoupe.h"

#include <algorithm>

#include "view/CPositionImageWnd.h"

namespace {
constexpr int kLoupeCursor = 0;
}  // namespace

CPositionToolRoupe::CPositionToolRoupe(CPositionImageWnd* window)
    : CPositionTool(window, CPositionImageWnd::kToolRoupe) {}

void CPositionToolRoupe::OnSetCursor() {
    if (IGeneralImageWindow* window = GetImageWnd()->GetWindow()) window->ShowToolCursor(kLoupeCursor);
}

void CPositionToolRoupe::Step(int steps, CPoint imagePoint) {
    GetImageWnd()->StepZoom(steps, &imagePoint, CPositionImageWnd::Settings().clickToCenter, false);
}

void CPositionToolRoupe::OnLButtonDown(uint16_t, CPoint point) {
    if (!GetEngine() || IsDragging()) return;
    if (!CPositionImageWnd::Settings().zoomByRect) {
        Step(1, ClientToImage(point));
        return;
    }
    m_startClient = point;
    m_startImage = ClientToImage(point);
    m_started = false;
    BeginDrag(kDragLeft, 0);
}

void CPositionToolRoupe::OnMouseMove(uint16_t, CPoint point) {
    if (!IsDragging(kDragLeft) || StartAutoScroll()) return;
    if (!m_started) {
        const int dx = point.x - m_startClient.x, dy = point.y - m_startClient.y;
        // Squared lengths save the root: an offset of (6,8) gives 100 and starts the band, (6,7)
        // gives 85 and does not.
        if (dx * dx + dy * dy < kStartDistance * kStartDistance) return;
        m_started = true;
        GetPositionWnd()->SetFrameForced(true);
    }
    const CPoint p = ClientToImage(point);
    // Right and bottom are exclusive, so the 1 keeps both corner pixels inside.
    GetPositionWnd()->SetFrameRect(CRect(std::min(p.x, m_startImage.x), std::min(p.y, m_startImage.y),
                                         std::max(p.x, m_startImage.x) + 1, std::max(p.y, m_startImage.y) + 1));
}

void CPositionToolRoupe::OnLButtonUp(uint16_t, CPoint) {
    if (!IsDragging(kDragLeft)) return;
    EndDrag();
    if (!m_started) {
        // A drag that never reached the start distance counts as a click at the pressed point.
        Step(1, m_startImage);
        return;
    }
    const CRect rect = GetPositionWnd()->GetFrameRect();
    // The frame belongs to the view again before the pane's zoom changes.
    ResetFrame();
    GetImageWnd()->ZoomToRect(rect);
}

void CPositionToolRoupe::OnRButtonDown(uint16_t, CPoint point) {
    if (!GetEngine()) return;
    // During a left drag the right button cancels and does not zoom out.
    if (IsDragging(kDragLeft)) {
        EndDrag();
        ResetFrame();
        return;
    }
    Step(-1, ClientToImage(point));
}

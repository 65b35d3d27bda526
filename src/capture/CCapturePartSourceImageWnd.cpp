/*
 * Shows an image with a source rectangle drawn over it as an inverted frame, and lets the mouse
 * move or resize that rectangle. A press is tested against the handles and saves the starting
 * state; each drag step works out a new rectangle and passes it to ApplyRect, which stores it,
 * redraws and tells the owner. The rectangle is kept in image pixels and converted to buffer
 * coordinates for drawing and hit tests.
 */
#include "capture/CCapturePartSourceImageWnd.h"

#include <algorithm>

#include "engine/EngineSettings.h"
#include "view/DragGeometry.h"
#include "view/ImageToolSettings.h"
#include "view/MouseKeys.h"

namespace {

// Leaves images under three bytes per pixel alone, and does not touch a fourth byte. Inverting a
// pixel twice restores it, so overlapping areas cancel out.
void InvertArea(CDibSection& dib, CRect area) {
    if (dib.GetBytesPerPixel() < 3 || !dib.ClipRect(area)) return;
    for (int y = area.top; y < area.bottom; ++y) {
        uint8_t* p = dib.GetRow(y) + ptrdiff_t(area.left) * dib.GetBytesPerPixel();
        for (int x = area.left; x < area.right; ++x, p += dib.GetBytesPerPixel())
            for (int c = 0; c < 3; ++c) p[c] = uint8_t(~p[c]);
    }
}

}  // namespace

CCapturePartSourceImageWnd::CCapturePartSourceImageWnd() {
    SetTool(std::make_unique<CCapturePartSourceImageTool>(this));
}

// The rectangle is stored before drawing because DrawOverlay reads it, and the callback comes last
// so that its receiver sees the new state. An equal rectangle causes neither.
void CCapturePartSourceImageWnd::ApplyRect(const CRect& rect) {
    if (rect == m_rect) return;
    m_rect = rect;
    Render(true);
    if (m_rectChanged) m_rectChanged();
}

void CCapturePartSourceImageWnd::MoveSourceRect(int dx, int dy) {
    CRect moved = m_rect;
    moved.OffsetRect(dx, dy);
    ApplyRect(moved);
}

void CCapturePartSourceImageWnd::SetZoomFactor(int level) {
    CRuvo2ImageWnd::SetZoomFactor(level);
    if (m_zoomChanged) m_zoomChanged();
}

CRect CCapturePartSourceImageWnd::GetBufferRect() const {
    CRect rect = m_rect;
    ImageRectToBuffer(rect);
    return rect;
}

int CCapturePartSourceImageWnd::HitTest(CPoint client) const {
    const CRect image = GetImageClientRect();
    return HitTestSourceHandles(CPoint(client.x - image.left, client.y - image.top), GetBufferRect(), m_handlesShown);
}

// The window's own switches go before held keys, and unit 1 before unit 2; with none of them the
// step is one pixel.
CSize CCapturePartSourceImageWnd::GetEditUnit() const {
    const ImageToolSettings& s = GetImageToolSettings();
    if (m_useEditUnit1) return s.editUnit;
    if (m_useEditUnit2) return s.editUnit2;
    if (MouseKeys().IsActive(kMouseKeyEditUnit1)) return s.editUnit;
    if (MouseKeys().IsActive(kMouseKeyEditUnit2)) return s.editUnit2;
    return CSize(1, 1);
}

void CCapturePartSourceImageWnd::Render(bool paint) {
    if (!CanRender() || !m_buffer.IsCreated()) return;
    // The overlay inverts what the buffer already holds, so it follows the image and the grids; a
    // grid drawn later would run over the frame. Only the last call is given the paint flag.
    CRuvo2ImageWnd::Render(false);
    if (m_grid) DrawGrids();
    DrawOverlay();
    CGeneralImageWnd::Render(paint);
}

// The editor's grids, each under its own visibility and lowest zoom.
void CCapturePartSourceImageWnd::DrawGrids() {
    CRect visible(CPoint(), GetImageSize());
    if (!ClipToVisibleImage(visible)) return;
    const int x = visible.left, y = visible.top, w = visible.Width(), h = visible.Height();
    const EngineSettings& settings = GetEngineSettings();
    const CGridInfo& pixel = settings.grids[EngineSettings::kGridSmall];
    if (pixel.Visible && GetZoomFactor() >= pixel.Limit) DrawPixelGrid(x, y, w, h);
    DrawLineGrid(x, y, w, h, settings.grids[EngineSettings::kGridMedium]);
    DrawLineGrid(x, y, w, h, settings.grids[EngineSettings::kGridLarge]);
    DrawQuarterGrid(x, y, w, h, settings.grids[EngineSettings::kGridQuarter]);
}

void CCapturePartSourceImageWnd::DrawOverlay() {
    const CRect r = GetBufferRect();
    // The side strips leave out the corner rows, so no corner is inverted twice: for 10,10 to
    // 20,20 the top strip covers x 10 to 19 and the left one y 11 to 18.
    InvertArea(m_buffer, CRect(r.left, r.top, r.right, r.top + 1));
    InvertArea(m_buffer, CRect(r.left, r.bottom - 1, r.right, r.bottom));
    InvertArea(m_buffer, CRect(r.left, r.top + 1, r.left + 1, r.bottom - 1));
    InvertArea(m_buffer, CRect(r.right - 1, r.top + 1, r.right, r.bottom - 1));
    if (!m_handlesShown) return;
    for (int handle = 0; handle < kSourceHandleInside; ++handle)
        InvertArea(m_buffer, GetSourceHandleRect(handle, r, true));
}

// ---- The rectangle tool ----

void CCapturePartSourceImageTool::OnLButtonDown(uint16_t flags, CPoint point) {
    const int handle = m_window->HitTest(point);
    if (handle < 0) return;
    BeginDrag(kDragLeft, int16_t(handle));
    m_startClient = point;
    m_drag = {handle, m_window->GetSourceRect(), {}, {}};
    if (handle == kSourceHandleInside) {
        m_drag.startImagePoint = ClientToImage(point);
        m_drag.grab = CPoint(m_drag.startImagePoint.x - m_drag.start.left, m_drag.startImagePoint.y - m_drag.start.top);
    } else {
        const CRect image = m_window->GetImageClientRect();
        const CRect area = GetSourceHandleRect(handle, m_window->GetBufferRect(), true);
        const CPoint centre((area.left + area.right - 1) / 2 + image.left,
                            (area.top + area.bottom - 1) / 2 + image.top);
        const int half = m_window->GetZoomFactor() > 1 ? m_window->GetZoomFactor() / 2 : 0;
        // Added to each later point, so the edge does not jump to the pointer. A handle from 20 to
        // 25 has its centre at 22; pressed at 21 with zoom 4 and the image at 0, the offset is 22
        // - 21 + 2 = 3. The half zoom aims at the middle of an enlarged pixel.
        m_drag.grab = CPoint(centre.x - point.x + half, centre.y - point.y + half);
    }
    // Has to come after BeginDrag and the filling of m_drag, since the move handler does nothing
    // without a drag and reads both.
    OnMouseMove(flags, point);
}

void CCapturePartSourceImageTool::OnMouseMove(uint16_t, CPoint point) {
    if (!IsDragging(kDragLeft) || StartAutoScroll()) return;
    const CSize image = m_window->GetImageSize();
    if (m_drag.handle == kSourceHandleInside) {
        if (MouseKeys().IsActive(kMouseKeyCorrectShape)) ConstrainToAxis(m_startClient, point);
        m_window->ApplyRect(MoveSourceRect(m_drag, ClientToImage(point), m_window->GetEditUnit(), image));
        return;
    }
    const CPoint p = ClientToImage(CPoint(point.x + m_drag.grab.x, point.y + m_drag.grab.y));
    m_window->ApplyRect(ResizeSourceRect(m_drag, m_window->GetSourceRect(), p, m_window->GetEditUnit(),
                                         MouseKeys().IsActive(kMouseKeyCorrectShape), image));
}

// The moves have already applied the rectangle, so the release has nothing left to store.
void CCapturePartSourceImageTool::OnLButtonUp(uint16_t, CPoint) {
    if (IsDragging(kDragLeft)) EndDrag();
}

void CCapturePartSourceImageTool::OnRButtonDown(uint16_t, CPoint) {
    if (!IsDragging(kDragLeft)) return;
    EndDrag();
    // Brings back the rectangle from the moment of the press. The drag has ended by now, so the
    // later release of the left button does nothing.
    m_window->ApplyRect(m_drag.start);
}

/*
 * Keeps the visible extent, scroll bars, back buffer and painting in step as the pane is sized,
 * zoomed or scrolled. UpdateLayout, Rebuild and SetZoom derive the extent from m_client and the
 * zoom, refresh the bars with rendering held, rebuild the buffer and then invalidate the window,
 * which paints later. The coordinate conversions read the current zoom and scroll records, so
 * their results go stale when either changes. A scroll that needs new bar ranges waits in
 * m_scrollAfterLayout until a bar update releases it. Mouse input goes to m_tool, while the
 * auto-scroll timer drives ScrollToImagePos directly.
 */
#include "view/CGeneralImageWnd.h"

#include <algorithm>
#include <cstdlib>

#include "core/CColor.h"
#include "engine/CGridInfo.h"
#include "engine/EngineSettings.h"
#include "engine/QuarterGrid.h"
#include "view/CGeneralImageToolPalm.h"
#include "view/MouseKeys.h"

namespace {

// Truncating division that rounds a size up: a partly covered screen pixel counts.
int DivideUp(int value, int n) { return value / n + (value % n != 0 ? 1 : 0); }

// One pixel of a 24- or 32-bit section, clipped.
void PutPixel(CDibSection& dib, int x, int y, const RGBTRIPLE& color) {
    // Callers rely on this test: the grid and crosshair loops may run past the buffer's edges, and
    // what falls outside is dropped here.
    if (x < 0 || y < 0 || x >= dib.GetWidth() || y >= dib.GetHeight()) return;
    uint8_t* p = dib.GetRow(y) + size_t(x) * size_t(dib.GetBytesPerPixel());
    if (dib.GetBits() == 24) {
        p[0] = color.rgbtBlue, p[1] = color.rgbtGreen, p[2] = color.rgbtRed;
    } else if (dib.GetBits() == 32) {
        p[0] = color.rgbtBlue, p[1] = color.rgbtGreen, p[2] = color.rgbtRed, p[3] = 0;
    }
}

}  // namespace

// A tool is in place from the start, and SetTool and TakeTool put a plain one in when they would
// leave none, so the message handlers use m_tool without a null test.
CGeneralImageWnd::CGeneralImageWnd() : m_tool(std::make_unique<CGeneralImageTool>(this)) {}

CGeneralImageWnd::~CGeneralImageWnd() {
    // This calls KillTimer through m_window, so a window still set here must be alive while
    // auto-scroll runs.
    if (m_autoScroll) StopAutoScrollTimer();
}

void CGeneralImageWnd::SetWindow(IGeneralImageWindow* window) {
    m_window = window;
    // Detaching with null keeps the last client size.
    if (m_window) m_client = m_window->GetClientSize();
}

RGBTRIPLE CGeneralImageWnd::DefaultMarginColor() {
    const CRgb face = GetSystemColor(kSystemColorButtonFace).rgb;
    // RGBTRIPLE stores blue first, hence the order.
    return RGBTRIPLE{face.blue, face.green, face.red};
}

const ScrollBarState& CGeneralImageWnd::GetHScrollState() const {
    // HScroll is the one accessor a subclass supplies and it is not const; the cast reaches the
    // same record, which callers then get read-only.
    return const_cast<CGeneralImageWnd*>(this)->HScroll();
}

const ScrollBarState& CGeneralImageWnd::GetVScrollState() const {
    return const_cast<CGeneralImageWnd*>(this)->VScroll();
}

void CGeneralImageWnd::PopRenderHold() {
    // The bottom entry stays, so an extra pop is ignored and CanRender never calls back() on an
    // empty vector.
    if (m_renderHold.size() > 1) m_renderHold.pop_back();
}

void CGeneralImageWnd::PopLayoutHold() {
    // Keeps the bottom entry for CanLayout, as PopRenderHold does for CanRender.
    if (m_layoutHold.size() > 1) m_layoutHold.pop_back();
}

// ---- Layout and rendering ----

void CGeneralImageWnd::UpdateLayout() {
    // Read before the early return, so m_client is right even while the layout is held or there is
    // no image.
    if (m_window) m_client = m_window->GetClientSize();
    if (!HasImage() || !IsReady() || !CanLayout()) return;
    UpdateViewExtent();
    // Changing the bars can run a waiting scroll; with the hold down, Render does not invalidate
    // until the buffer below has been rebuilt for the new positions.
    PushRenderHold(false);
    UpdateScrollBars();
    PopRenderHold();
    RebuildBackBuffer();
    Render(true);
}

void CGeneralImageWnd::OnSize() { UpdateLayout(); }

void CGeneralImageWnd::Render(bool paint) {
    // Nothing is drawn here: the window is only marked for painting. With paint false, or the hold
    // down, the base version does nothing.
    if (paint && CanRender() && m_window) m_window->Invalidate();
}

void CGeneralImageWnd::PaintToScreen(IImagePaintTarget& target) {
    // The base pane shows no image, just the margin colour; a subclass with a buffer can override
    // this and use PaintBufferAndMargins.
    target.Fill(CRect(CPoint(), m_client), DefaultMarginColor());
}

void CGeneralImageWnd::CreateBackBuffer(int bits) {
    int width = GetImageSize().cx, height = GetImageSize().cy;
    // The zoomed size comes first, because GetBufferExtent compares it with the client size in
    // screen pixels.
    ImageToClientSize(width, height);
    GetBufferExtent(width, height);
    m_buffer.CreateEx(width, height, bits);
}

void CGeneralImageWnd::PaintBufferAndMargins(IImagePaintTarget& target, const RGBTRIPLE& margin) const {
    const CRect client(CPoint(), m_client);
    const CRect image = GetImageClientRect();
    if (image.IsRectEmpty() || !m_buffer.IsCreated()) {
        target.Fill(client, margin);
        return;
    }
    // The buffer's top left is the first visible image pixel, so a centred image is placed by the
    // destination point, not by an offset inside the buffer.
    target.Blit(m_buffer, CRect(CPoint(), image.Size()), CPoint(image.left, image.top), false);
    // The top and bottom strips span the whole client width and the side strips only the image's
    // height, so the corners are filled once. With a client of 100 x 80 and the image at 20,10 to
    // 80,70, the sides are 20 x 60 each and the top and bottom 100 x 10 each.
    const CRect strips[] = {CRect(image.right, image.top, client.right, image.bottom),
                            CRect(client.left, image.bottom, client.right, client.bottom),
                            CRect(client.left, client.top, client.right, image.top),
                            CRect(client.left, image.top, image.left, image.bottom)};
    for (const CRect& strip : strips)
        if (!strip.IsRectEmpty()) target.Fill(strip, margin);
}

void CGeneralImageWnd::Rebuild() {
    // Unlike UpdateLayout, this neither reads the client size again nor tests the layout hold,
    // HasImage or IsReady, and it rebuilds the buffer before the bars.
    UpdateViewExtent();
    RebuildBackBuffer();
    PushRenderHold(false);
    UpdateScrollBars();
    PopRenderHold();
    Render(true);
}

// ---- Coordinates ----

CPoint CGeneralImageWnd::ClientToImage(CPoint point, bool withScroll) const {
    // A zoom above 1 enlarges that many times, a negative one reduces by its size, and 1 is actual
    // size. The scroll position is in image pixels, so it is added after scaling: at zoom 4 with
    // scroll 10,20 the client point 50,30 becomes 12,7 and then 22,27.
    const int zoom = GetZoomFactor();
    if (zoom > 1)
        point = CPoint(point.x / zoom, point.y / zoom);
    else if (zoom < 0)
        point = CPoint(point.x * -zoom, point.y * -zoom);
    if (withScroll) point = point + CPoint(GetHScrollState().position, GetVScrollState().position);
    return point;
}

void CGeneralImageWnd::ImageToClientSize(int& x, int& y) const { ScaleByZoom(GetZoomFactor(), x, y); }

bool CGeneralImageWnd::ClipToVisibleImage(CRect& rect) const {
    // A centred image has a negative scroll position, yet its visible part starts at pixel 0,
    // hence the clamp.
    const CPoint origin(std::max(0, GetHScrollState().position), std::max(0, GetVScrollState().position));
    CRect clipped;
    clipped.IntersectRect(rect, CRect(CPoint(), GetImageSize()));
    // The rounded-up extent is used so that image pixels cut by the client's edge still count as
    // visible. When nothing is left, rect comes back empty with false.
    rect.IntersectRect(clipped, CRect(origin, m_visibleUp));
    return !rect.IsRectEmpty();
}

void CGeneralImageWnd::ImageRectToBuffer(CRect& rect) const {
    // Buffer coordinates ignore the centring offset that ImageRectToClient keeps. At zoom 2 with
    // scroll -10, image column 0 is buffer column 0 but client column 20.
    ScaleImageRect(rect, CPoint(std::max(0, GetHScrollState().position), std::max(0, GetVScrollState().position)));
}

void CGeneralImageWnd::ImagePointToBuffer(CPoint& point) const {
    // A point left of or above the visible part lands on the buffer's edge, not outside it.
    point.x = std::max(0, point.x - std::max(0, GetHScrollState().position));
    point.y = std::max(0, point.y - std::max(0, GetVScrollState().position));
    ImageToClientSize(point.x, point.y);
}

void CGeneralImageWnd::ImageRectToClient(CRect& rect) const {
    ScaleImageRect(rect, CPoint(GetHScrollState().position, GetVScrollState().position));
}

// The rectangle moved by the scroll origin and scaled by the zoom, covering
// every screen pixel a partly shown image pixel touches.
void CGeneralImageWnd::ScaleImageRect(CRect& rect, CPoint origin) const {
    rect.OffsetRect(-origin.x, -origin.y);
    const int zoom = GetZoomFactor();
    // The size is scaled apart from the corner: at reductions the corner is truncated while the
    // size is rounded up. At zoom -4 the span 5 to 12 gets left 1 and width 2, so it ends at 3.
    int width = rect.Width(), height = rect.Height();
    if (zoom > 1) {
        rect.left *= zoom, rect.top *= zoom, width *= zoom, height *= zoom;
    } else if (zoom < 0) {
        rect.left /= -zoom, rect.top /= -zoom;
        width = DivideUp(width, -zoom), height = DivideUp(height, -zoom);
    }
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
}

CRect CGeneralImageWnd::GetImageClientRect() const {
    CRect image(CPoint(), GetImageSize());
    ImageRectToClient(image);
    CRect shown;
    // An image scrolled or placed wholly outside the client gives an empty rectangle, which
    // PaintBufferAndMargins takes as margin only.
    if (!shown.IntersectRect(image, CRect(CPoint(), m_client))) return CRect();
    return shown;
}

void CGeneralImageWnd::GetBufferExtent(int& width, int& height) const {
    // The smaller of zoomed image and client, plus 32 on each axis: an image 1280 wide in a client
    // of 800 gives 832, one 320 wide gives 352.
    width = std::min(width, m_client.cx) + 32;
    height = std::min(height, m_client.cy) + 32;
}

bool CGeneralImageWnd::ClipRectToImage(CRect& rect) const {
    // The copy lets rect be both source and result.
    return rect.IntersectRect(CRect(rect), CRect(CPoint(), GetImageSize()));
}

// ---- Drawing into the back buffer ----

void CGeneralImageWnd::BlitImageToBackBuffer(const uint8_t* pixels, int rowPixels, bool crosshair,
                                             const RGBTRIPLE& crosshairColor, CPoint crosshairPoint) {
    // Without pixels, or at another buffer depth, the crosshair is left out too.
    if (!pixels || !m_buffer.IsCreated() || (m_buffer.GetBits() != 24 && m_buffer.GetBits() != 32)) return;
    CRect visible(CPoint(), GetImageSize());
    if (ClipToVisibleImage(visible)) {
        CRect target = visible;
        ImageRectToBuffer(target);
        const int zoom = GetZoomFactor();
        // Walks the buffer's pixels and looks up one source pixel for each, so enlargements repeat
        // pixels and reductions skip them. Nine rows below the top is image row 2 at zoom 4; two
        // rows below it is image row 8 at zoom -4.
        for (int by = std::max(0, target.top); by < std::min(target.bottom, m_buffer.GetHeight()); ++by) {
            const int iy = zoom > 1 ? visible.top + (by - target.top) / zoom
                                    : visible.top + (by - target.top) * (zoom < 0 ? -zoom : 1);
            if (iy >= visible.bottom) break;
            // Rows follow each other without padding: rowPixels counts pixels, and each takes 3
            // bytes.
            const uint8_t* row = pixels + size_t(iy) * size_t(rowPixels) * 3;
            for (int bx = std::max(0, target.left); bx < std::min(target.right, m_buffer.GetWidth()); ++bx) {
                const int ix = zoom > 1 ? visible.left + (bx - target.left) / zoom
                                        : visible.left + (bx - target.left) * (zoom < 0 ? -zoom : 1);
                if (ix >= visible.right) break;
                const uint8_t* p = row + size_t(ix) * 3;
                PutPixel(m_buffer, bx, by, RGBTRIPLE{p[0], p[1], p[2]});
            }
        }
    }
    if (!crosshair) return;
    // ImagePointToBuffer would clamp a hidden point and draw its lines along the edge. Without
    // that clamp, point 3 with scroll 5 at zoom 2 gives -4, and PutPixel drops the line.
    CPoint at = crosshairPoint;
    at.x -= std::max(0, GetHScrollState().position);
    at.y -= std::max(0, GetVScrollState().position);
    ImageToClientSize(at.x, at.y);
    for (int y = 0; y < m_buffer.GetHeight(); ++y) PutPixel(m_buffer, at.x, y, crosshairColor);
    for (int x = 0; x < m_buffer.GetWidth(); ++x) PutPixel(m_buffer, x, at.y, crosshairColor);
}

void CGeneralImageWnd::DrawPixelGrid(int x, int y, int w, int h) {
    const int zoom = GetZoomFactor();
    if (zoom < 2 || !m_buffer.IsCreated()) return;
    const RGBTRIPLE color = GetEngineSettings().grids[0].Line.GetColor0();
    CRect target(x, y, x + w, y + h);
    ImageRectToBuffer(target);
    // Each image pixel gets its left edge only, as the right edge belongs to its neighbour. At
    // zoom 8 with scroll 8, a rectangle starting at x 10 has lines at buffer columns 16, 24, 32
    // and so on.
    for (int column = 0; column < w; ++column)
        for (int by = target.top; by < target.bottom; ++by) PutPixel(m_buffer, target.left + column * zoom, by, color);
    for (int row = 0; row < h; ++row)
        for (int bx = target.left; bx < target.right; ++bx) PutPixel(m_buffer, bx, target.top + row * zoom, color);
}

void CGeneralImageWnd::DrawLineGrid(int x, int y, int w, int h, const CGridInfo& grid) {
    const int zoom = GetZoomFactor();
    // Reductions are negative, so levels compare in order: a grid with Limit -2 is hidden at zoom
    // -4.
    if (!grid.Visible || zoom < grid.Limit || !m_buffer.IsCreated()) return;
    const CSize spacing = grid.GetSpacing(GetImageSize().cx, GetImageSize().cy);
    const auto& pattern = grid.Line.GetPattern();
    CRect rect(x, y, x + w, y + h);
    const int n = zoom < 0 ? -zoom : 1;
    if (zoom < 0) {
        // At reductions one screen pixel stands for n image pixels, so the rectangle grows outward
        // to start on a whole group; otherwise a line could fall on a different screen pixel from
        // one partial redraw to the next. With n 4, the span 6 to 11 becomes 4 to 15 before
        // clipping.
        rect.left -= rect.left % n, rect.top -= rect.top % n;
        rect.right += n, rect.bottom += n;
    }
    if (!ClipRectToImage(rect)) return;
    CRect target = rect;
    ImageRectToBuffer(target);
    const int scale = zoom > 1 ? zoom : 1;
    // Pattern positions count from the image origin, so the dashes stay put.
    const int originX =
        zoom > 1 ? std::max(0, GetHScrollState().position) * zoom : std::max(0, GetHScrollState().position) / n;
    const int originY =
        zoom > 1 ? std::max(0, GetVScrollState().position) * zoom : std::max(0, GetVScrollState().position) / n;
    // A spacing of 0 draws no lines on that axis and also keeps the remainder below from dividing
    // by zero.
    if (spacing.cy > 0)
        for (int iy = rect.top; iy < rect.bottom; ++iy) {
            // Lines sit at multiples of the spacing from the image origin, not from the rectangle.
            // With spacing 16 and a top of 10, the first is at row 16, which at zoom 2 is 12
            // buffer rows below target.top.
            if (iy % spacing.cy != 0) continue;
            const int by = target.top + (zoom < 0 ? (iy - rect.top) / n : (iy - rect.top) * scale);
            // The mask keeps the index within 0 to 7 even for a negative bx, which occurs when the
            // rectangle starts left of the visible part.
            for (int bx = target.left; bx < target.right; ++bx)
                PutPixel(m_buffer, bx, by, pattern[size_t((bx + originX) & 7)]);
        }
    if (spacing.cx > 0)
        for (int ix = rect.left; ix < rect.right; ++ix) {
            if (ix % spacing.cx != 0) continue;
            const int bx = target.left + (zoom < 0 ? (ix - rect.left) / n : (ix - rect.left) * scale);
            for (int by = target.top; by < target.bottom; ++by)
                PutPixel(m_buffer, bx, by, pattern[size_t((by + originY) & 7)]);
        }
}

void CGeneralImageWnd::DrawQuarterGrid(int x, int y, int w, int h, const CGridInfo& grid) {
    CRect rect(x, y, x + w, y + h);
    if (!m_buffer.IsCreated() || !ClipRectToImage(rect)) return;
    // The buffer starts at image pixel 0 when the image is centred, so the origin passed on is
    // clamped like that of the other grids.
    const CPoint origin(std::max(0, GetHScrollState().position), std::max(0, GetVScrollState().position));
    DrawQuarterGridOnDib(m_buffer, GetZoomFactor(), origin, grid, rect.left, rect.top, rect.Width(), rect.Height());
}

// ---- Zoom and scroll ----

void CGeneralImageWnd::UpdateViewExtent() { ComputeVisibleExtent(GetZoomFactor(), m_client, m_visibleUp, m_visible); }

void CGeneralImageWnd::UpdateScrollBars() {
    if (!m_window) return;
    // The pass number links this bar update to its result; afterwards a scroll that has become due
    // is run against the new ranges.
    const int pass = m_scrollAfterLayout.BeginPass();
    m_scrollAfterLayout.EndPass(pass, UpdateZoomScrollBars(*m_window, GetZoomFactor(), 0, HScroll(), VScroll(),
                                                           GetImageSize(), m_visible, m_client));
    RunScrollAfterLayout(false);
}

void CGeneralImageWnd::RunScrollAfterLayout(bool redraw) {
    // An empty function means no scroll is due. The stored scrolls do not redraw themselves, so
    // the caller decides on the single paint here.
    if (const std::function<void()> scroll = m_scrollAfterLayout.Take()) {
        scroll();
        if (redraw) Render(true);
    }
}

void CGeneralImageWnd::ScrollToImagePosOnceLaidOut(int x, int y, bool redraw) {
    // x and y are captured by value because the scroll may run in a later bar update, after this
    // call has returned.
    m_scrollAfterLayout.Ask([this, x, y] { ScrollToImagePos(x, y, false, false); });
    RunScrollAfterLayout(redraw);
}

void CGeneralImageWnd::SetZoom(int level, const CPoint* anchor, bool centre, bool skipIfUnchanged, bool redraw,
                               bool followCursor) {
    // A level outside the zoom table is refused before any state changes.
    if (FindZoomLevelIndex(level) < 0) return;
    CPoint anchorPoint = anchor ? *anchor : CPoint();
    bool hasAnchor = anchor != nullptr;
    // Read once and reused by the stored scroll, so the anchor and its place on screen come from
    // the same cursor position.
    const CPoint cursor = m_window ? m_window->GetCursorClientPos() : CPoint();
    // The settings may replace the caller's anchor. Over the pane, zoomModeWithCursor 1 centres
    // the pixel under the cursor and 2 keeps it under the cursor; failing that, zoomModeForMenu 1
    // keeps the middle of the client centred. Otherwise the caller's anchor stands.
    if (followCursor) {
        const ZoomSettings& settings = GetEngineSettings().zoom;
        const bool inside = m_window && CRect(CPoint(), m_client).PtInRect(cursor);
        if (inside && (settings.zoomModeWithCursor == 1 || settings.zoomModeWithCursor == 2)) {
            // Must come before SetZoomFactor, since ClientToImage converts with the zoom and
            // scroll still in force.
            anchorPoint = ClientToImage(cursor, true);
            hasAnchor = true;
            centre = settings.zoomModeWithCursor == 1;
        } else if (settings.zoomModeForMenu == 1) {
            anchorPoint = ClientToImage(CPoint(m_client.cx / 2, m_client.cy / 2), true);
            hasAnchor = true;
            centre = true;
        }
    }
    if (skipIfUnchanged && level == GetZoomFactor()) return;
    // A scroll still waiting from an earlier zoom was worked out for that level and would move the
    // new view to the wrong place.
    m_scrollAfterLayout.Drop();
    SetZoomFactor(level);
    UpdateViewExtent();
    RebuildBackBuffer();
    PushRenderHold(false);
    UpdateScrollBars();
    PopRenderHold();
    if (hasAnchor) {
        // The anchor is reached once the bars the zoom brought have their ranges.
        m_scrollAfterLayout.Ask([this, anchorPoint, centre, cursor, level] {
            CPoint target;
            if (centre) {
                // m_client is read when the scroll runs, since bars appearing or going can change
                // the client size after the request.
                const int cx = m_client.cx / 2, cy = m_client.cy / 2;
                // Half the client, in image pixels, is taken from the anchor. With a client of 800
                // x 600 and anchor 300,200, level 4 gives 200,125; level -2 gives -500,-400, which
                // ScrollToImagePos then limits to the range.
                target = level > 0 ? CPoint(anchorPoint.x - cx / level, anchorPoint.y - cy / level)
                                   : CPoint(anchorPoint.x + cx * level, anchorPoint.y + cy * level);
            } else {
                // Puts the anchor back under the cursor. Going from zoom 2 to 4 at scroll 0 with
                // the cursor at 80,40, the anchor is 40,20 and the new offset 20,10, so the target
                // is 20,10, and column 40 is again at 80.
                target = anchorPoint - ClientToImage(cursor, false);
            }
            ScrollToImagePos(target.x, target.y, false, false);
        });
        RunScrollAfterLayout(false);
    }
    if (redraw) Render(true);
}

void CGeneralImageWnd::StepZoom(int steps, const CPoint* anchor, bool centre, bool followCursor) {
    const int index = FindZoomLevelIndex(GetZoomFactor());
    const int next = index + steps;
    // A current zoom missing from the table has no neighbours, so it cannot be stepped either.
    if (index < 0 || next < 0 || next >= int(kZoomTable.size())) return;
    SetZoom(kZoomTable[size_t(next)], anchor, centre, true, true, followCursor);
}

void CGeneralImageWnd::ToggleActualSize() {
    const int zoom = GetZoomFactor();
    if (zoom != 1) {
        // Saved before SetZoom, which can change both the level and the scroll positions.
        SaveZoomState(zoom, GetScrollPosition());
        SetZoom(1, nullptr, false, true, true, false);
        return;
    }
    int level = 1;
    CPoint scroll;
    if (!GetSavedZoomState(level, scroll) || level == 1) return;
    // Zoom and scroll both run without redraw, so the pane is not painted at the saved level in
    // the wrong place; the Render below shows the result.
    SetZoom(level, nullptr, false, false, false, false);
    ScrollToImagePosOnceLaidOut(scroll.x, scroll.y, false);
    Render(true);
}

void CGeneralImageWnd::ZoomToRect(const CRect& rect) {
    if (rect.IsRectEmpty()) return;
    const CPoint centre = rect.CenterPoint();
    // skipIfUnchanged is false so that a rectangle fitting at the current level is still centred.
    // SetZoom copies the anchor, so the address of a local is enough.
    SetZoom(FitZoomToRect(rect.Size(), m_client), &centre, true, false, true, false);
}

bool CGeneralImageWnd::ScrollToImagePos(int x, int y, bool redraw, bool relative) {
    ScrollBarState& h = HScroll();
    ScrollBarState& v = VScroll();
    if (relative) x += h.position, y += v.position;
    const int zoom = GetZoomFactor();
    bool moved = false;
    auto move = [&](int bar, ScrollBarState& s, int target) {
        if (!s.visible) return;
        // Limits are applied after the alignment, so they win: in a range of 0 to 200, a target of
        // 230 ends at 200. An axis without a visible bar keeps its position, including the
        // negative one of a centred image.
        const int position = std::min(std::max(AlignToZoomStep(zoom, target), s.minimum), s.maximum);
        if (position == s.position) return;
        s.position = position;
        if (m_window) m_window->SetScrollPos(bar, position, true);
        moved = true;
    };
    move(SB_HORZ, h, x);
    move(SB_VERT, v, y);
    if (moved && redraw) Render(true);
    return moved;
}

void CGeneralImageWnd::ScrollToCenter(int x, int y) {
    // Half the wholly visible extent is taken off: with 200 x 150 visible, 300,200 asks for
    // 200,125. The caller has to redraw.
    ScrollToImagePos(x - m_visible.cx / 2, y - m_visible.cy / 2, false, false);
}

CPoint CGeneralImageWnd::GetScrollPosition() { return CPoint(HScroll().position, VScroll().position); }

void CGeneralImageWnd::OnScroll(int bar, int code, int thumbPosition) {
    if (!HasImage() || !m_window) return;
    ScrollBarState& s = bar == SB_HORZ ? HScroll() : VScroll();
    // A page is the wholly visible extent, without the pixels cut by the edge.
    const int page = bar == SB_HORZ ? m_visible.cx : m_visible.cy;
    HandleScroll(*m_window, bar, code, thumbPosition, s, page, GetZoomFactor(), m_window);
    Render(true);
}

void CGeneralImageWnd::OnHScroll(int code, int thumbPosition) {
    // The user's own scrolling cancels a waiting one, which would otherwise pull the view away
    // later.
    m_scrollAfterLayout.Drop();
    OnScroll(SB_HORZ, code, thumbPosition);
}
void CGeneralImageWnd::OnVScroll(int code, int thumbPosition) {
    m_scrollAfterLayout.Drop();
    OnScroll(SB_VERT, code, thumbPosition);
}

// ---- Tools and auto-scroll ----

void CGeneralImageWnd::SetTool(std::unique_ptr<CGeneralImageTool> tool) {
    // The replaced tool is destroyed here, so a tool that calls this from its own handler must not
    // touch its members afterwards.
    m_tool = tool ? std::move(tool) : std::make_unique<CGeneralImageTool>(this);
}

std::unique_ptr<CGeneralImageTool> CGeneralImageWnd::TakeTool() {
    std::unique_ptr<CGeneralImageTool> tool = std::move(m_tool);
    m_tool = std::make_unique<CGeneralImageTool>(this);
    return tool;
}

void CGeneralImageWnd::StartAutoScrollTimer() {
    if (m_window) m_window->SetTimer(kAutoScrollTimer, 1);
    m_autoScroll = true;
}

void CGeneralImageWnd::StopAutoScrollTimer() {
    if (m_window) m_window->KillTimer(kAutoScrollTimer);
    m_autoScroll = false;
}

bool CGeneralImageWnd::IsCursorPastScrollableBorder() {
    if (!m_window) return false;
    const CPoint cursor = m_window->GetCursorClientPos();
    auto past = [](const ScrollBarState& s, int at, int length) {
        // Client pixels run from 0 to length - 1, so length itself is already outside. A side
        // counts only while there is range left in that direction.
        return s.visible && ((at < 0 && s.position > s.minimum) || (at >= length && s.position < s.maximum));
    };
    return past(HScroll(), cursor.x, m_client.cx) || past(VScroll(), cursor.y, m_client.cy);
}

void CGeneralImageWnd::OnTimer(unsigned id) {
    if (id != kAutoScrollTimer) return;
    // The timer ends itself once the cursor is back inside, the range is used up or the capture is
    // gone.
    if (!m_window || !IsCursorPastScrollableBorder() || !m_window->HasCapture()) {
        StopAutoScrollTimer();
        return;
    }
    const int zoom = GetZoomFactor();
    const float scale = zoom >= 1 ? float(zoom) : 1.0f / float(-zoom);
    const CPoint cursor = m_window->GetCursorClientPos();
    // Speed grows with the distance from the client, in image pixels, and is at least 1. With the
    // cursor 40 pixels outside, a tick moves 6 at zoom 2 and 21 at zoom -2. The result is an
    // absolute position, hence relative is false below.
    auto step = [scale](const ScrollBarState& s, int at, int length) {
        if (!s.visible) return s.position;
        if (at < 0) return s.position - int(1.0f + float(std::abs(at)) / scale * 0.25f);
        if (at >= length) return s.position + int(float(at - length + 1) / scale * 0.25f + 1.0f);
        return s.position;
    };
    const int x = step(HScroll(), cursor.x, m_client.cx), y = step(VScroll(), cursor.y, m_client.cy);
    ScrollToImagePos(x, y, true, false);
}

// ---- Mouse ----

void CGeneralImageWnd::OnMouse(MouseAction action, MouseButton button, uint16_t flags, CPoint point) {
    // A hand already in place handles the middle button itself, and a tool in the middle of a drag
    // must not be swapped out, so neither is wrapped.
    const bool idleTool = !m_tool->IsDragging() && !dynamic_cast<CGeneralImageToolPalm*>(m_tool.get());
    const bool press = action == MouseAction::down || action == MouseAction::doubleClick;
    if (press && idleTool &&
        (button == MouseButton::middle || (button == MouseButton::left && MouseKeys().IsActive(kMouseKeyScroll))))
        m_tool = std::make_unique<CGeneralImageToolPalm>(this, std::move(m_tool));
    // Taken after the wrapping, so the press already reaches the hand. A handler may replace
    // m_tool and destroy this object, so tool is not used after the call.
    CGeneralImageTool& tool = *m_tool;
    switch (action) {
    case MouseAction::down:
        if (button == MouseButton::left) tool.OnLButtonDown(flags, point);
        if (button == MouseButton::right) tool.OnRButtonDown(flags, point);
        if (button == MouseButton::middle) tool.OnMButtonDown(flags, point);
        break;
    case MouseAction::doubleClick:
        if (button == MouseButton::left) tool.OnLButtonDblClk(flags, point);
        if (button == MouseButton::right) tool.OnRButtonDblClk(flags, point);
        if (button == MouseButton::middle) tool.OnMButtonDblClk(flags, point);
        break;
    case MouseAction::up:
        if (button == MouseButton::left) tool.OnLButtonUp(flags, point);
        if (button == MouseButton::right) tool.OnRButtonUp(flags, point);
        if (button == MouseButton::middle) tool.OnMButtonUp(flags, point);
        break;
    case MouseAction::move:
        // Leave tracking is requested once per stay; OnMouseLeave clears the flag, so the next
        // move asks again.
        if (m_trackLeave && !m_trackingLeave && m_window) {
            m_window->TrackMouseLeave();
            m_trackingLeave = true;
        }
        tool.OnMouseMove(flags, point);
        break;
    case MouseAction::leave: OnMouseLeave(); break;
    }
}

bool CGeneralImageWnd::OnMouseWheel(uint16_t flags, int16_t delta, CPoint screenPoint) {
    return m_tool->OnMouseWheel(flags, delta, screenPoint);
}

void CGeneralImageWnd::OnMouseLeave() {
    m_trackingLeave = false;
    m_tool->OnMouseLeave();
}

void CGeneralImageWnd::OnSetCursor() { m_tool->OnSetCursor(); }

void CGeneralImageWnd::OnCaptureChanged() {
    const CPoint point = m_window ? m_window->GetCursorClientPos() : CPoint();
    // m_tool is read anew for each call: the left-up can end a temporary hand and bring back the
    // wrapped tool, which then gets the right-up.
    m_tool->OnLButtonUp(0, point);
    m_tool->OnRButtonUp(0, point);
}

// Zoom, scrolling, coordinate conversions, clipping and the redraw pipeline.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"
#include "engine/COnionskin.h"
#include "engine/EngineSettings.h"
#include "engine/IImageEditorHost.h"
#include "engine/ZoomScrollBars.h"

namespace {
// Added to both client dimensions when CreateScreenDib sizes the buffer, so an 800 x 600 client
// area gets an 832 x 632 buffer.
constexpr int kScreenDibMargin = 32;

// Rounds down even for negative values, where the remainder of % is negative too: 13 with unit 8
// gives 8, while -5 gives r = -5 and then -5 + 5 - 8 = -8. The unit must not be zero, which CellAt
// checks first.
int FloorToMultiple(int value, int unit) {
    const int r = value % unit;
    return r < 0 ? value - r - unit : value - r;
}

// The cell of a grid of that size holding the point; none for a size
// without cells.
bool CellAt(CPoint point, CSize size, CRect& cell) {
    // Keeps the modulo below from dividing by zero. The caller's cell stays untouched when false
    // is returned.
    if (size.cx <= 0 || size.cy <= 0) return false;
    // With 8 x 8 cells, the point (13, 5) yields left 8 and top 0, so the cell is (8, 0)-(16, 8),
    // right and bottom exclusive.
    const int left = FloorToMultiple(point.x, size.cx), top = FloorToMultiple(point.y, size.cy);
    cell.SetRect(left, top, left + size.cx, top + size.cy);
    return true;
}
}  // namespace

void CImageEditor::ImageToScreenSize(int& a, int& b) const { ScaleByZoom(m_zoom, a, b); }

// Scroll positions are in image pixels, so they are subtracted before scaling. At zoom 4 and
// scroll position 10, x = 12 becomes client x 8 and a width of 3 becomes 12.
CRect CImageEditor::ImageRectToClient(int x, int y, int w, int h) const {
    int dx = x - m_hScroll.position, dy = y - m_vScroll.position;
    ImageToScreenSize(dx, dy);
    int sw = w, sh = h;
    ImageToScreenSize(sw, sh);
    // A negative zoom packs n image pixels into one screen pixel. A size that is no multiple of n
    // gets one more screen pixel, so the leftover part is covered: 10 image pixels at n = 4 take 3
    // screen pixels, not 2.
    if (m_zoom < 0) {
        const int n = -m_zoom;
        if (w % n) ++sw;
        if (h % n) ++sh;
    }
    return CRect(dx, dy, dx + sw, dy + sh);
}

void CImageEditor::ImageRectToClientRect(CRect& rect) const {
    rect = ImageRectToClient(rect.left, rect.top, rect.Width(), rect.Height());
}

// Takes the zoom as an argument instead of reading m_zoom. A positive zoom divides and a negative
// one multiplies: client x 40 is 10 image pixels at zoom 4 and 160 at zoom -4. Without addScroll
// the result is a distance from the view's corner, which is what ScrollToZoomAnchor needs.
CPoint CImageEditor::ClientToImage(CPoint point, int zoom, bool addScroll) const {
    CPoint result = zoom > 0 ? CPoint(point.x / zoom, point.y / zoom) : CPoint(point.x * -zoom, point.y * -zoom);
    if (addScroll) result.Offset(m_hScroll.position, m_vScroll.position);
    return result;
}

bool CImageEditor::ClipXYWHToImage(int& x, int& y, int& w, int& h) const {
    // The cut-off amounts are of no use here, so they go into throwaway variables.
    int ox = 0, oy = 0;
    return ClipPenRect(x, y, w, h, ox, oy);
}

// Besides clipping, reports how far into the pen the visible part begins: x = -3 with w = 10
// becomes x = 0, w = 7, and offsetX grows by 3. The offsets are added to what the caller passes
// in, so they need a starting value. On false, w or h can be zero or negative.
bool CImageEditor::ClipPenRect(int& x, int& y, int& w, int& h, int& offsetX, int& offsetY) const {
    if (x < 0) {
        w += x;
        offsetX -= x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        offsetY -= y;
        y = 0;
    }
    // x and y are no longer negative here, so this trims only the right and bottom. A start beyond
    // the image gives a negative size and hence false.
    w = std::min(w, m_imageSize.cx - x);
    h = std::min(h, m_imageSize.cy - y);
    return w > 0 && h > 0;
}

// Same clipping as ClipPenRect without the offsets, but against the given page's own size instead
// of m_imageSize. The arguments are changed even when false is returned.
bool CImageEditor::ClipXYWHToPage(int& x, int& y, int& w, int& h, const CPage& page) {
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    w = std::min(w, page.GetWidth() - x);
    h = std::min(h, page.GetHeight() - y);
    return w > 0 && h > 0;
}

// On false the rectangle may be left inverted: with an image 100 wide, a left of 120 meets a right
// of 100. Callers must go by the return value or empty the rectangle, as ClipRectToDrawArea does.
bool CImageEditor::ClipRectToImage(CRect& rect) const {
    rect.left = std::max(rect.left, 0);
    rect.top = std::max(rect.top, 0);
    rect.right = std::min(rect.right, m_imageSize.cx);
    rect.bottom = std::min(rect.bottom, m_imageSize.cy);
    return rect.left < rect.right && rect.top < rect.bottom;
}

bool CImageEditor::ClipRectToPage(CRect& rect, const CPage* page) const {
    // A null page means the current one. If there is none either, the rectangle is left as it was.
    if (!page) page = m_page;
    if (!page) return false;
    rect.left = std::max(rect.left, 0);
    rect.top = std::max(rect.top, 0);
    rect.right = std::min(rect.right, page->GetWidth());
    rect.bottom = std::min(rect.bottom, page->GetHeight());
    return rect.left < rect.right && rect.top < rect.bottom;
}

bool CImageEditor::ClipRectToDrawArea(CRect& rect) const {
    bool inside = ClipRectToImage(rect);
    // The setting narrows the area to the selection's bounding rectangle; the shape of the mask
    // inside it is not considered here.
    if (inside && GetEngineSettings().enableSelMaskAtDrawTool && m_editSelection && m_editSelection->HasMask())
        inside = rect.IntersectRect(rect, m_editSelection->GetRect());
    if (!inside) rect.SetRectEmpty();
    return inside;
}

// Position and size form of ClipRectToVisibleArea. The four values are overwritten even when
// nothing is visible.
bool CImageEditor::ClipToVisibleArea(int& x, int& y, int& w, int& h) const {
    CRect rect(x, y, x + w, y + h);
    const bool visible = ClipRectToVisibleArea(rect);
    x = rect.left;
    y = rect.top;
    w = rect.Width();
    h = rect.Height();
    return visible;
}

bool CImageEditor::ClipRectToVisibleArea(CRect& rect) const {
    // The visible extent can reach past a small or scrolled image, so it is cut to the image
    // before the rectangle is. Redrawing clips with m_visibleSizeUp, whereas scrolling and fill
    // clipping work with m_visibleSize.
    CRect area(CPoint(m_hScroll.position, m_vScroll.position), m_visibleSizeUp);
    if (!area.IntersectRect(area, CRect(CPoint(), m_imageSize))) {
        rect.SetRectEmpty();
        return false;
    }
    return rect.IntersectRect(rect, area);
}

// The base is the image, cut to the selection's rectangle when there is a mask; if those do not
// meet, the fill gets an empty rectangle. The setting may then narrow it to a cell around the
// point: with 16 x 16 cells, (20, 5) gives (16, 0)-(32, 16).
CRect CImageEditor::GetFillClipRect(CPoint point) const {
    CRect base(CPoint(), m_imageSize);
    if (m_editSelection && m_editSelection->HasMask() && !base.IntersectRect(base, m_editSelection->GetRect()))
        return CRect();
    const EngineSettings& s = GetEngineSettings();
    CRect cell;
    bool hasCell = false;
    switch (s.fillClipping) {
    case 1: hasCell = CellAt(point, m_view->GetEditUnit(1), cell); break;
    case 2: hasCell = CellAt(point, m_view->GetEditUnit(2), cell); break;
    case 3:
    case 4: {
        const CGridInfo& grid = s.grids[s.fillClipping == 3 ? EngineSettings::kGridMedium : EngineSettings::kGridLarge];
        // A divided grid that does not divide the image has no cells: the
        // fill then keeps to the base rectangle.
        hasCell = CellAt(point, grid.GetSpacing(m_imageSize.cx, m_imageSize.cy), cell);
        break;
    }
    // Uses the part of the image in view rather than a grid cell, so the point plays no role.
    case 5:
        cell = CRect(CPoint(m_hScroll.position, m_vScroll.position), m_visibleSize);
        hasCell = true;
        break;
    default: break;
    }
    // An unlisted setting or a size without cells falls back to the base rectangle, not to an
    // empty one.
    if (!hasCell) return base;
    CRect result;
    // The result is empty when the point's cell lies wholly outside the selection.
    result.IntersectRect(cell, base);
    return result;
}

void CImageEditor::UpdateClientSize() { m_clientSize = m_view->GetClientSize(); }

// Depends on m_zoom and m_clientSize, so both must be current before the call; the scroll bars in
// turn depend on the sizes it fills in.
void CImageEditor::UpdateVisibleImageSize() {
    ComputeVisibleExtent(m_zoom, m_clientSize, m_visibleSizeUp, m_visibleSize);
}

void CImageEditor::UpdateScrollBars() {
    // The pass is opened before the bars are changed and closed with the outcome of that change,
    // so a waiting scroll is considered only afterwards, when ScrollTo can clamp to the new
    // ranges.
    const int pass = m_scrollAfterLayout.BeginPass();
    m_scrollAfterLayout.EndPass(pass, UpdateZoomScrollBars(m_view->GetScrollBars(), m_zoom,
                                                           GetEngineSettings().scrollMargeToCenter ? 1 : 0, m_hScroll,
                                                           m_vScroll, m_imageSize, m_visibleSize, m_clientSize));
    RunScrollAfterLayout(false);
}

// An empty function from Take means there is nothing to run, and then there is no redraw either.
// The waiting scrolls do not redraw themselves, so that is decided here.
void CImageEditor::RunScrollAfterLayout(bool redraw) {
    if (const std::function<void()> scroll = m_scrollAfterLayout.Take()) {
        scroll();
        if (redraw) RedrawImage();
    }
}

void CImageEditor::ScrollToOnceLaidOut(int x, int y, bool redraw) {
    // x and y are captured by value because the scroll may run after this method has returned,
    // from a later UpdateScrollBars. In that case the redraw flag given here no longer applies,
    // and the code updating the layout does the repainting.
    m_scrollAfterLayout.Ask([this, x, y] { ScrollTo(x, y, false, false); });
    RunScrollAfterLayout(redraw);
}

void CImageEditor::CreateScreenDib() {
    const int w = m_clientSize.cx + kScreenDibMargin, h = m_clientSize.cy + kScreenDibMargin;
    // The existing buffer is kept while size and colour depth still match, which spares a new
    // allocation on each layout update.
    if (m_screenDib.IsCreated() && m_screenDib.GetWidth() == w && m_screenDib.GetHeight() == h &&
        m_screenDib.GetBits() == GetScreenBitsPerPixel())
        return;
    m_screenDib.CreateEx(w, h, GetScreenBitsPerPixel());
}

// The order matters: client size, then visible extent, then bar ranges, each built on the one
// before. Redrawing is held off while the bars change and must be enabled again before
// RedrawImage, which otherwise returns at once. The buffer is resized before anything is drawn
// into it.
void CImageEditor::UpdateViewLayout() {
    UpdateClientSize();
    UpdateVisibleImageSize();
    PushRedraw(false);
    UpdateScrollBars();
    PopRedraw();
    CreateScreenDib();
    RedrawImage();
    m_view->NavigatorTrackViewRect();
}

void CImageEditor::OnHScroll(int code, int thumbPosition) {
    // A scroll still waiting for the layout would later override the position the user is choosing
    // now.
    m_scrollAfterLayout.Drop();
    if (HandleHScroll(m_view->GetScrollBars(), code, thumbPosition, m_hScroll, m_visibleSize.cx, m_zoom,
                      &m_view->GetScrollBars())) {
        RedrawImage();
        m_view->NavigatorTrackViewRect();
    }
}

void CImageEditor::OnVScroll(int code, int thumbPosition) {
    // As with the horizontal bar, the user's own scrolling cancels a waiting one.
    m_scrollAfterLayout.Drop();
    if (HandleVScroll(m_view->GetScrollBars(), code, thumbPosition, m_vScroll, m_visibleSize.cy, m_zoom,
                      &m_view->GetScrollBars())) {
        RedrawImage();
        m_view->NavigatorTrackViewRect();
    }
}

// Coordinates are image pixels, or distances from the current position when relative. Returns true
// only if at least one bar really moved; otherwise neither the cursor readout nor the image is
// refreshed.
bool CImageEditor::ScrollTo(int x, int y, bool redraw, bool relative) {
    if (relative) {
        x += m_hScroll.position;
        y += m_vScroll.position;
    }
    bool moved = false;
    auto move = [&](int bar, ScrollBarState& s, int value) {
        // An axis whose bar is hidden keeps its position, whatever value was asked for.
        if (!s.visible) return;
        // The upper bound is raised to the minimum if needed, since std::clamp is undefined when
        // its bounds are reversed: a range of 0 to -5 pins the position to 0.
        const int position = std::clamp(AlignToZoomStep(m_zoom, value), s.minimum, std::max(s.minimum, s.maximum));
        if (position == s.position) return;
        s.position = position;
        m_view->GetScrollBars().SetScrollPos(bar, position, true);
        moved = true;
    };
    move(SB_HORZ, m_hScroll, x);
    move(SB_VERT, m_vScroll, y);
    if (!moved) return false;
    // Forced, because the cursor's client point is unchanged while the image pixel beneath it is a
    // different one.
    UpdateCursorPosition(m_cursorClientPos, true);
    if (redraw) RedrawImage();
    return true;
}

// The anchor is an image point to be kept in view. With followCursor, the zoom settings can
// replace both the anchor and the centre flag passed in. The waiting scroll, the layout and the
// repaint then follow in a fixed order.
void CImageEditor::SetZoom(int zoom, const CPoint* anchor, bool centre, bool skipIfUnchanged, bool redraw,
                           bool followCursor) {
    ZoomSettings& settings = GetEngineSettings().zoom;
    CPoint anchorPoint;
    if (anchor) anchorPoint = *anchor;
    bool hasAnchor = anchor != nullptr;
    if (followCursor) {
        const bool inside = m_view->IsCursorInView();
        // Both modes anchor on the pixel under the cursor: 1 brings it to the middle of the view,
        // 2 keeps it where the cursor is.
        if (inside && (settings.zoomModeWithCursor == 1 || settings.zoomModeWithCursor == 2)) {
            anchorPoint = m_cursorImagePos;
            hasAnchor = true;
            centre = settings.zoomModeWithCursor == 1;
        } else if (settings.zoomModeForMenu == 1) {
            // Takes the image pixel now in the middle of the view. This has to happen before
            // m_zoom changes, as it is read through the old zoom and scroll position.
            anchorPoint = ClientToImage(CPoint(m_clientSize.cx / 2, m_clientSize.cy / 2), m_zoom, true);
            hasAnchor = true;
            centre = true;
        }
    }
    if (skipIfUnchanged && zoom == m_zoom) return;

    // A scroll waiting from before was meant for the old zoom.
    m_scrollAfterLayout.Drop();
    m_zoom = zoom;
    settings.initZoomLast = zoom;
    m_view->UpdateDocumentTitle();
    // Holds back the navigator and the image while zoom, window size and scroll ranges disagree
    // with each other. Both are released below, before the single full redraw.
    m_view->PushNavigatorRedraw(false);
    PushRedraw(false);
    FitWindowToImage(false, false, nullptr);
    UpdateVisibleImageSize();
    UpdateScrollBars();
    // A bar the zoom showed or hid gets its range with the size update that
    // follows: the anchor is reached then.
    const std::optional<CPoint> kept = hasAnchor ? std::optional<CPoint>(anchorPoint) : std::nullopt;
    // The anchor is copied because the pointer may refer to a caller's local, as in ZoomToRect,
    // and this can run after that caller has returned. The cursor position is likewise kept as it
    // was at the time of the zoom.
    m_scrollAfterLayout.Ask([this, kept, centre, cursor = m_cursorClientPos] {
        ScrollToZoomAnchor(kept ? &*kept : nullptr, centre, cursor);
    });
    RunScrollAfterLayout(false);
    m_view->PopNavigatorRedraw();
    PopRedraw();
    if (redraw) RedrawImage();
    UpdateCursorPosition(m_cursorClientPos, true);
    m_view->NudgeCursor();
    m_view->NavigatorTrackViewRect();
}

void CImageEditor::ScrollToZoomAnchor(const CPoint* anchor, bool centre, CPoint cursorClient) {
    // An anchor outside the image is not scrolled to.
    if (anchor && CRect(CPoint(), m_imageSize).PtInRect(*anchor)) {
        if (centre) {
            const int cx = m_clientSize.cx / 2, cy = m_clientSize.cy / 2;
            // Half the client size is turned into image pixels and subtracted. With a client 800
            // wide, anchor 300 at zoom 4 gives 300 - 100 = 200; anchor 2000 at zoom -4 gives 2000
            // - 1600 = 400.
            if (m_zoom > 0)
                ScrollTo(anchor->x - cx / m_zoom, anchor->y - cy / m_zoom, false, false);
            else
                ScrollTo(anchor->x + m_zoom * cx, anchor->y + m_zoom * cy, false, false);
        } else {
            // Puts the anchor back under the cursor: at zoom 8 a cursor at client x 80 is 10 image
            // pixels into the view, so anchor 50 needs scroll position 40.
            const CPoint offset = ClientToImage(cursorClient, m_zoom, false);
            ScrollTo(anchor->x - offset.x, anchor->y - offset.y, false, false);
        }
    }
    const ZoomSettings& settings = GetEngineSettings().zoom;
    // When the window was fitted so that an axis shows the image exactly, that axis returns to 0,
    // overriding the anchor. The other axis is passed its present position and stays.
    if (GetEngineSettings().scrollMargeToCenter && settings.autoWindowSize) {
        int scaledWidth = m_imageSize.cx, scaledHeight = m_imageSize.cy;
        ImageToScreenSize(scaledWidth, scaledHeight);
        if (m_clientSize.cx == scaledWidth) ScrollTo(0, m_vScroll.position, false, false);
        if (m_clientSize.cy == scaledHeight) ScrollTo(m_hScroll.position, 0, false, false);
    }
    if (anchor && centre && settings.moveCursor) {
        // Computed after scrolling, because the conversion uses the scroll positions. The cursor
        // moves only if the anchor pixel's centre is inside the client area.
        const CPoint target = ImageRectToClient(anchor->x, anchor->y, 1, 1).CenterPoint();
        if (CRect(CPoint(), m_clientSize).PtInRect(target)) m_view->SetCursorClientPos(target);
    }
}

// Moves along kZoomTable from the entry of the current zoom. Returns -1 if that zoom is not in the
// table. A target beyond either end is refused, not clamped: from index 3, -5 steps return 3, and
// going past the last entry returns the table size.
int CImageEditor::StepZoom(int steps, const CPoint* anchor, bool centre, bool followCursor) {
    const int index = FindZoomLevelIndex(m_zoom);
    if (index < 0) return -1;
    const int target = index + steps;
    if (target < 0) return index;
    if (target >= int(kZoomTable.size())) return int(kZoomTable.size());
    SetZoom(kZoomTable[size_t(target)], anchor, centre, true, true, followCursor);
    return 0;
}

void CImageEditor::ZoomToRect(const CRect& rect) {
    const int zoom = FitZoomToRect(rect.Size(), m_clientSize);
    // The middle in image coordinates: (10, 20)-(50, 60) gives (30, 40). SetZoom is told not to
    // skip an unchanged zoom, so the view is centred on the rectangle even then.
    const CPoint centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    SetZoom(zoom, &centre, true, false, true, false);
}

// Trims only the right and bottom edges. A panel counts if it starts between the old and the new
// right edge: growing from 500 to 900 stops at a panel starting at 700, while one starting at 450,
// already overlapped, is ignored.
void CImageEditor::ClipFrameRectToWorkArea(const CRect& workArea, const std::vector<CRect>& panels, bool clipToPanels,
                                           CRect& rect, const CRect& oldRect) {
    if (clipToPanels) {
        for (const CRect& panel : panels)
            if (panel.left >= oldRect.right && panel.left < rect.right) rect.right = panel.left;
    }
    rect.right = std::min(rect.right, workArea.right);
    rect.bottom = std::min(rect.bottom, workArea.bottom);
}

void CImageEditor::FitWindowToImage(bool forced, bool redraw, const CRect* anchor) {
    const ZoomSettings& zoom = GetEngineSettings().zoom;
    // Forcing overrides the automatic sizing setting only; a frame in its normal state and a page
    // are still required.
    if ((!forced && !zoom.autoWindowSize) || !m_view->IsFrameNormal() || !m_page) return;
    int scaledWidth = m_page->GetWidth(), scaledHeight = m_page->GetHeight();
    ImageToScreenSize(scaledWidth, scaledHeight);
    const FrameBorders borders = m_view->GetFrameBorders();
    CRect start = m_view->GetFrameRect();
    // The anchor supplies the frame's new top left corner and, below, also serves as the work area
    // in place of the MDI client area.
    if (anchor) start.OffsetRect(anchor->left - start.left, anchor->top - start.top);
    CRect rect(start.left, start.top, start.left + borders.left + borders.extraWidth + scaledWidth,
               start.top + borders.top + borders.extraHeight + scaledHeight);
    const CRect workArea = anchor ? *anchor : m_view->GetMdiClientRect();
    const std::vector<CRect> panels = m_view->GetShownFloatingPanelRects();
    const bool clipToPanels = !forced && zoom.clipFloatWndOnAutoWndSize;
    const CRect oldRect = m_view->GetFrameRect();
    ClipFrameRectToWorkArea(workArea, panels, clipToPanels, rect, oldRect);
    IScrollBarWindow& bars = m_view->GetScrollBars();
    // In this mode room for both bars is added without checking whether they are needed. The
    // second clipping is required because the frame has just grown.
    if (GetEngineSettings().scrollMargeToCenter) {
        rect.right += bars.GetVScrollBarWidth();
        rect.bottom += bars.GetHScrollBarHeight();
        ClipFrameRectToWorkArea(workArea, panels, clipToPanels, rect, oldRect);
    } else {
        // What clipping left for the client decides which bars are needed. Too little width calls
        // for a horizontal bar, which takes height, so the bottom grows; too little height
        // likewise makes the right edge grow. With 800 left for an image 1000 wide, the frame gets
        // taller.
        const int clientWidth = rect.Width() - borders.left - borders.extraWidth;
        const int clientHeight = rect.Height() - borders.top - borders.extraHeight;
        bool grew = false;
        if (clientWidth < scaledWidth) {
            rect.bottom += bars.GetHScrollBarHeight();
            grew = true;
        }
        if (clientHeight < scaledHeight) {
            rect.right += bars.GetVScrollBarWidth();
            grew = true;
        }
        if (grew) ClipFrameRectToWorkArea(workArea, panels, clipToPanels, rect, oldRect);
    }
    // Here only the frame is changed; scrolling and repainting are left to the caller, as SetZoom
    // does.
    if (!redraw) {
        m_view->SetFrameRect(rect, anchor != nullptr);
        return;
    }
    m_view->PushNavigatorRedraw(false);
    PushRedraw(false);
    m_view->SetFrameRect(rect, anchor != nullptr);
    ScrollTo(0, 0, false, false);
    m_view->PopNavigatorRedraw();
    PopRedraw();
    RedrawImage();
    m_view->NavigatorTrackViewRect();
}

// Does not repaint the image itself; the caller has to follow with a redraw.
void CImageEditor::FitWindowToPageSize() {
    FitWindowToImage(false, false, nullptr);
    UpdateVisibleImageSize();
    UpdateScrollBars();
}

void CImageEditor::UpdateCursorPosition(CPoint clientPoint, bool force) {
    // The image position also depends on zoom and scroll, so callers that changed those pass force
    // to get past this check.
    if (!force && clientPoint == m_cursorClientPos) return;
    CPoint image;
    if (m_zoom >= 1)
        image = CPoint(m_hScroll.position + clientPoint.x / m_zoom, m_vScroll.position + clientPoint.y / m_zoom);
    else
        image = CPoint(m_hScroll.position + clientPoint.x * -m_zoom, m_vScroll.position + clientPoint.y * -m_zoom);
    char text[64];
    if (CRect(CPoint(), m_imageSize).PtInRect(image)) {
        const CSize unit = m_view->GetEditUnit(1);
        // The lower limit of 1 prevents a division by zero below. The number in brackets counts
        // cells row by row from 0: with 16 x 16 units and an image 128 wide, (20, 35) is row 2,
        // column 1, so 2 * 8 + 1 = 17.
        const int uw = std::max(1, unit.cx), uh = std::max(1, unit.cy);
        std::snprintf(text, sizeof text, "%d, %d (%d)", image.x, image.y,
                      (image.y / uh) * (m_imageSize.cx / uw) + image.x / uw);
    } else {
        std::snprintf(text, sizeof text, "%d, %d", image.x, image.y);
    }
    m_view->SetCursorPositionText(text);
    m_cursorClientPos = clientPoint;
    // Stored along with the client point, as SetZoom takes this value as the anchor when zooming
    // at the cursor.
    m_cursorImagePos = image;
}

// The zoom combo boxes follow the view rectangle's notification.
void CImageEditor::UpdateZoomCombo() { m_view->NavigatorTrackViewRect(); }

// Exactly one of three renderers runs, and an active onionskin takes precedence over pale layers.
// The selector outlines come afterwards so that they lie on top of the image.
void CImageEditor::RedrawVisible(const CRect& rect, bool mainGridShown) {
    const int x = rect.left, y = rect.top, w = rect.Width(), h = rect.Height();
    if (m_onionskin && m_onionskin->IsActive())
        RenderRectComposited(x, y, w, h, mainGridShown);
    else if (UsesPaleLayers())
        RenderRectOverlays(x, y, w, h, mainGridShown);
    else
        RenderRect(x, y, w, h, mainGridShown);
    DrawSelectorOutlines(x, y, w, h, mainGridShown);
}

// The main grid goes first, so the medium, large and quarter grids are drawn over it. If the
// renderer already painted main grid lines within its cells, only the area around those is filled
// in.
void CImageEditor::DrawAllGrids(const CRect& rect, bool withMainGrid) {
    const int x = rect.left, y = rect.top, w = rect.Width(), h = rect.Height();
    const EngineSettings& s = GetEngineSettings();
    if (withMainGrid && m_gridInCells.painted)
        DrawMainGridPastCells(rect, m_gridInCells.cells);
    else if (withMainGrid)
        DrawMainGrid(x, y, w, h);
    DrawGrid(x, y, w, h, s.grids[EngineSettings::kGridMedium]);
    DrawGrid(x, y, w, h, s.grids[EngineSettings::kGridLarge]);
    DrawQuarterGrid(x, y, w, h);
}

// The main grid over the rectangle but for the cells the render painted it in.
void CImageEditor::DrawMainGridPastCells(const CRect& rect, const CRect& cells) {
    // Left and right strips take the full height, top and bottom only the width between them, so
    // no strip overlaps another. For (0, 0)-(100, 80) with cells (16, 16)-(96, 64), they are 16
    // and 4 wide at the sides, and 16 high above and below.
    const CRect strips[] = {{rect.left, rect.top, cells.left, rect.bottom},
                            {cells.right, rect.top, rect.right, rect.bottom},
                            {cells.left, rect.top, cells.right, cells.top},
                            {cells.left, cells.bottom, cells.right, rect.bottom}};
    for (const CRect& strip : strips)
        if (!strip.IsRectEmpty()) DrawMainGrid(strip.left, strip.top, strip.Width(), strip.Height());
}

void CImageEditor::RedrawImageRect(int x, int y, int w, int h, bool present, bool compose, bool grids,
                                   bool recomposeLayers, bool forceRecompose) {
    if (!ClipXYWHToImage(x, y, w, h)) return;
    if (m_zoom < 0) {
        // Moves the left and top edges back to a multiple of n, so that a screen pixel is redrawn
        // from its whole group. The size must grow before the origin moves, as both use the old
        // remainder: x = 10, w = 5, n = 4 become w = 7, x = 8, and the right edge stays at 15.
        const int n = -m_zoom;
        w += x % n;
        x -= x % n;
        h += y % n;
        y -= y % n;
    }
    const CRect rect(x, y, x + w, y + h);
    // Layer composites are refreshed before the edit image is composed, and both before the
    // visibility test, so that areas scrolled out of view are up to date as well.
    if (recomposeLayers) UpdateLayerCompositesRect(x, y, w, h, forceRecompose);
    if (compose) ComposeEditImage(x, y, w, h);
    CRect visible = rect;
    // Nothing needs drawing on screen, but the navigator is still told about the change.
    if (!ClipRectToVisibleArea(visible)) {
        if (present) m_view->NavigatorRedrawImageRect(rect);
        return;
    }
    const bool mainGridShown = IsMainGridShown();
    RedrawVisible(visible, mainGridShown);
    // Skipped if the main grid is shown and the caller wants no grids. If it is not shown, the
    // other grids are drawn even when grids is false.
    if (GetEngineSettings().gridMaster && m_gridDisplay && !(mainGridShown && !grids)) DrawAllGrids(visible, grids);
    DrawEditLayerOutline(visible.left, visible.top, visible.Width(), visible.Height(), mainGridShown);
    m_view->DrawToolOverlay(visible.left, visible.top, visible.Width(), visible.Height(), mainGridShown);
    if (present) {
        // Copies to the window only after image, grids, outline and tool overlay are all in place.
        // The navigator gets the whole changed rectangle, not just the visible part.
        BlitClientRect(ImageRectToClient(visible.left, visible.top, visible.Width(), visible.Height()));
        m_view->NavigatorRedrawImageRect(rect);
    }
}

void CImageEditor::RedrawImage() {
    if (!IsRedrawEnabled()) return;
    CRect rect(CPoint(), m_imageSize);
    if (!ClipRectToVisibleArea(rect)) return;
    const bool mainGridShown = IsMainGridShown();
    // This member passes information between the renderer and DrawAllGrids. The request is set
    // only around RedrawVisible, and only when zoomed in beyond 1; whether cells were painted, and
    // which, is read when the grids are drawn.
    m_gridInCells = GridInCells{};
    m_gridInCells.wanted = mainGridShown && m_zoom > 1;
    RedrawVisible(rect, mainGridShown);
    m_gridInCells.wanted = false;
    // An outline drawn over the cells lies under the grid's lines.
    if (m_shapeSelector.GetPointCount() > 0 || m_captureOutline.selector.GetPointCount() > 0)
        m_gridInCells.painted = false;
    const CRect client = ImageRectToClient(0, 0, m_imageSize.cx, m_imageSize.cy);
    // Fills what the image leaves free of the client area: to the right, below, above and to the
    // left. The lower left corner belongs to the last band, which runs down to the client's bottom
    // edge.
    FillMargin(client.right, client.top, m_clientSize.cx, client.bottom);
    FillMargin(client.left, client.bottom, m_clientSize.cx, m_clientSize.cy);
    FillMargin(0, 0, m_clientSize.cx, client.top);
    FillMargin(0, client.top, client.left, m_clientSize.cy);
    if (GetEngineSettings().gridMaster && m_gridDisplay) DrawAllGrids(rect, true);
    // Cleared again so that a later RedrawImageRect does not leave out grid lines because of cells
    // painted in this pass.
    m_gridInCells = GridInCells{};
    DrawEditLayerOutline(rect.left, rect.top, rect.Width(), rect.Height(), mainGridShown);
    m_view->DrawToolOverlay(rect.left, rect.top, rect.Width(), rect.Height(), mainGridShown);
    BlitScreen();
}

// RedrawImage does not notify the navigator, so this adds it for the whole image. The notification
// goes out even if redrawing is currently disabled.
void CImageEditor::RedrawImageAndNavigator() {
    RedrawImage();
    m_view->NavigatorRedrawImageRect(CRect(CPoint(), m_imageSize));
}

// Shows what the buffer already holds without rendering anything; the copied area extends one
// screen row further down than the converted rectangle.
void CImageEditor::PresentImageRect(const CRect& rect) {
    CRect client = ImageRectToClient(rect.left, rect.top, rect.Width(), rect.Height());
    client.bottom += 1;
    BlitClientRect(client);
}

void CImageEditor::BlitClientRect(const CRect& rect) { m_view->BlitScreen(m_screenDib, rect, false); }

void CImageEditor::BlitScreen() {
    m_view->BlitScreen(m_screenDib, CRect(0, 0, m_screenDib.GetWidth(), m_screenDib.GetHeight()), true);
}

void CImageEditor::DrawEditLayerOutline(int x, int y, int w, int h, bool mainGridShown) {
    if (!m_editSelection || !m_editSelection->HasMask() || !m_editSelection->GetOutlineShown() || !IsOutlineEnabled())
        return;
    // The line style depends on whether the tool is moving the selection, so it is looked up
    // afresh for each drawing.
    const bool moving = m_view->IsToolMovingSelection();
    DrawDashedOutline(x, y, w, h, mainGridShown, m_editSelection->GetOutline(), m_view->GetSelectionLineStyle(moving),
                      m_editSelection->GetRect().TopLeft());
}

/*
 * Gives the source rectangle's handles their areas, finds the one under a point, and turns drags
 * into new rectangles and a status text. HitTestSourceHandles asks GetSourceHandleRect for one
 * handle after another. The handle found selects in ResizeSourceRect which edges follow the
 * cursor, while MoveSourceRect shifts the rectangle as a whole. The functions keep no state: what
 * the drag began with comes in with SourceRectDrag on each call.
 */
#include "capture/CapturePartSourceRect.h"

#include <algorithm>
#include <cstdio>

#include "view/DragGeometry.h"

namespace {

// Eleven pixels a side with (x, y) in the middle: Square(10, 10) spans 5 to 16, and the exclusive
// edge makes 15 the last pixel.
CRect Square(int x, int y) { return CRect(x - 5, y - 5, x + 6, y + 6); }

bool IsUnit(CSize unit) { return unit.cx <= 1 && unit.cy <= 1; }

// Each setter stops one pixel short of the opposite edge, so the rectangle cannot turn inside out:
// with right at 20, Left(25) gives 19 and Left(-3) gives 0.
struct EdgeSetter {
    CRect& r;
    CSize image;
    void Left(int x) const { r.left = std::min(std::max(x, 0), r.right - 1); }
    void Top(int y) const { r.top = std::min(std::max(y, 0), r.bottom - 1); }
    void Right(int x) const { r.right = std::max(std::min(x, int(image.cx)), r.left + 1); }
    void Bottom(int y) const { r.bottom = std::max(std::min(y, int(image.cy)), r.top + 1); }
};

}  // namespace

CRect GetSourceHandleRect(int handle, const CRect& r, bool handlesShown) {
    const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    switch (handle) {
    case 0: return Square(r.left, r.top);
    case 2: return Square(r.right - 1, r.top);
    case 4: return Square(r.right - 1, r.bottom - 1);
    case 6: return Square(r.left, r.bottom - 1);
    case 8: return r;
    default: break;
    }
    if (handlesShown) {
        switch (handle) {
        case 1: return Square(midX, r.top);
        case 3: return Square(r.right - 1, midY);
        case 5: return Square(midX, r.bottom - 1);
        case 7: return Square(r.left, midY);
        default: return CRect();
        }
    }
    // Hidden side handles are strips ten pixels thick that stop five short of the corners: for
    // (100, 100, 200, 180) handle 1 is (105, 95, 195, 105).
    switch (handle) {
    case 1: return CRect(r.left + 5, r.top - 5, r.right - 5, r.top + 5);
    case 3: return CRect(r.right - 5, r.top + 5, r.right + 5, r.bottom - 5);
    case 5: return CRect(r.left + 5, r.bottom - 5, r.right - 5, r.bottom + 5);
    case 7: return CRect(r.left - 5, r.top + 5, r.left + 5, r.bottom - 5);
    default: return CRect();
    }
}

// Overlaps go to the lower number, so the inside, tested last, gets what the squares and strips
// leave.
int HitTestSourceHandles(CPoint point, const CRect& rect, bool handlesShown) {
    for (int handle = 0; handle < kSourceHandleCount; ++handle)
        if (GetSourceHandleRect(handle, rect, handlesShown).PtInRect(point)) return handle;
    return -1;
}

CRect ResizeSourceRect(const SourceRectDrag& drag, const CRect& current, CPoint p, CSize unit, bool keepAspect,
                       CSize image) {
    if (!IsUnit(unit)) SnapToEditUnit(p, unit);
    CRect r = current;
    const EdgeSetter set{r, image};
    // The ratio comes from the drag's start, so rounding does not add up over many moves: a 40 x
    // 30 start made 60 wide becomes 45 high. The floor of 1 avoids a division by zero.
    const int w0 = std::max(1, int(drag.start.Width())), h0 = drag.start.Height();
    const auto aspectHeight = [&] { return int(int64_t(h0) * r.Width() / w0); };
    switch (drag.handle) {
    case 0:
        // The side edge goes first because aspectHeight reads the new width.
        set.Left(p.x);
        if (keepAspect)
            r.top = r.bottom - aspectHeight();
        else
            set.Top(p.y);
        break;
    case 1: set.Top(p.y); break;
    case 2:
        set.Right(p.x);
        if (keepAspect)
            r.top = r.bottom - aspectHeight();
        else
            set.Top(p.y);
        break;
    case 3: set.Right(p.x); break;
    case 4:
        set.Right(p.x);
        if (keepAspect)
            r.bottom = r.top + aspectHeight();
        else
            set.Bottom(p.y);
        break;
    case 5: set.Bottom(p.y); break;
    case 6:
        set.Left(p.x);
        if (keepAspect)
            r.bottom = r.top + aspectHeight();
        else
            set.Bottom(p.y);
        break;
    case 7: set.Left(p.x); break;
    default: break;
    }
    return r;
}

CRect MoveSourceRect(const SourceRectDrag& drag, CPoint q, CSize unit, CSize image) {
    CPoint topLeft;
    if (IsUnit(unit))
        topLeft = CPoint(q.x - drag.grab.x, q.y - drag.grab.y);
    else
        topLeft = SnapMoveOffset(drag.startImagePoint, drag.start.TopLeft(), q, unit);
    CRect r(topLeft, drag.start.Size());
    // An axis on which the rectangle is larger than the image is left alone. In an image 100 wide,
    // a rectangle 30 wide at 80 ends at 110 and goes back to 70.
    if (image.cx >= r.Width()) {
        if (r.left < 0) r.OffsetRect(-r.left, 0);
        if (r.right >= image.cx) r.OffsetRect(image.cx - r.right, 0);
    }
    if (image.cy >= r.Height()) {
        if (r.top < 0) r.OffsetRect(0, -r.top);
        if (r.bottom >= image.cy) r.OffsetRect(0, image.cy - r.bottom);
    }
    return r;
}

std::string FormatSourceRectStatus(const CRect& r) {
    char text[160];
    std::snprintf(text, sizeof text, "座標(%d, %d) → (%d, %d) / サイズ[%d x %d]", int(r.left), int(r.top),
                  int(r.right - 1), int(r.bottom - 1), int(r.Width()), int(r.Height()));
    return text;
}

/*
 * Provides plain coordinate structs and derived classes that add arithmetic and tests without
 * adding data. The derived classes convert implicitly from the plain structs, so both kinds can be
 * passed to the same operations. Edges are stored as given: a rectangle may be inverted until
 * NormalizeRect is called, and the size, hit and combination methods do not normalise it first.
 */
#pragma once
// Rectangles, points and sizes with the Windows meanings: right and bottom are
// exclusive, and a rectangle on disk is left, top, right, bottom (4 x int32).
#include <algorithm>
#include <cstdint>

struct POINT {
    int32_t x = 0, y = 0;
};
struct SIZE {
    int32_t cx = 0, cy = 0;
};
struct RECT {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class CPoint : public POINT {
public:
    CPoint() = default;
    CPoint(int32_t px, int32_t py) {
        x = px;
        y = py;
    }
    CPoint(const POINT& p) : POINT(p) {}
    void Offset(int32_t dx, int32_t dy) {
        x += dx;
        y += dy;
    }
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    CPoint operator+(const CPoint& o) const { return {x + o.x, y + o.y}; }
    CPoint operator-(const CPoint& o) const { return {x - o.x, y - o.y}; }
};

class CSize : public SIZE {
public:
    CSize() = default;
    CSize(int32_t w, int32_t h) {
        cx = w;
        cy = h;
    }
    CSize(const SIZE& s) : SIZE(s) {}
    bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
};

class CRect : public RECT {
public:
    CRect() = default;
    CRect(int32_t l, int32_t t, int32_t r, int32_t b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    CRect(const RECT& r) : RECT(r) {}
    // The far edges are the origin plus the size: point (10, 20) with size (30, 40) gives right 40
    // and bottom 60.
    CRect(CPoint p, CSize s) : CRect(p.x, p.y, p.x + s.cx, p.y + s.cy) {}

    // Negative when the edges are inverted, as is Height.
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    CSize Size() const { return {Width(), Height()}; }
    CPoint TopLeft() const { return {left, top}; }
    CPoint BottomRight() const { return {right, bottom}; }
    // Integer division rounds toward zero, so edges 0 and 5 give 2, while -5 and 0 give -2.
    CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    // Inverted rectangles count as empty too. This is wider than IsRectNull: (5, 5, 5, 9) is empty
    // but not null.
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    bool IsRectNull() const { return !left && !top && !right && !bottom; }
    // Half-open on both axes, so a point on the shared edge of two adjoining rectangles belongs to
    // just one of them. An empty or inverted rectangle contains no point.
    bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    void SetRect(int32_t l, int32_t t, int32_t r, int32_t b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRectEmpty() { left = top = right = bottom = 0; }
    void OffsetRect(int32_t dx, int32_t dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    // Each edge moves by the full amount, so the width grows by twice dx: left 10 and right 20
    // with dx 3 become 7 and 23. Negative amounts shrink the rectangle and can invert it.
    void InflateRect(int32_t dx, int32_t dy) {
        left -= dx;
        top -= dy;
        right += dx;
        bottom += dy;
    }
    void DeflateRect(int32_t dx, int32_t dy) { InflateRect(-dx, -dy); }
    // Call this on a rectangle built from two arbitrary corners before testing or combining it;
    // otherwise it counts as empty.
    void NormalizeRect() {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }
    // Intersection; an empty result is all zero, as the platform does it.
    bool IntersectRect(const RECT& a, const RECT& b) {
        // The larger near edges and the smaller far edges bound the overlap: spans 0 to 10 and 5
        // to 20 give 5 to 10, while 0 to 5 and 5 to 9 give the empty span 5 to 5. The arguments
        // are computed before SetRect stores anything, so a or b may be this rectangle.
        SetRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom));
        if (IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        return true;
    }
    // Union; empty rectangles do not count.
    bool UnionRect(const RECT& a, const RECT& b) {
        // Copies, so that assigning to this rectangle cannot disturb an argument that refers to
        // it.
        const CRect ra(a), rb(b);
        if (ra.IsRectEmpty()) {
            *this = rb.IsRectEmpty() ? CRect() : rb;
            return !IsRectEmpty();
        }
        if (rb.IsRectEmpty()) {
            *this = ra;
            return true;
        }
        // The result is the smallest rectangle around both, including any gap: spans 0 to 2 and 8
        // to 10 give 0 to 10.
        SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom));
        return true;
    }
    bool operator==(const CRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const CRect& o) const { return !(*this == o); }
};

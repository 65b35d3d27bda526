/*
 * Grows a rectangle pixel by pixel, and finds the bounds of a turned rectangle by passing its four
 * turned corners through that same growth.
 */
#include "core/CRuvo2Rect.h"

#include <cmath>
#include <numbers>

void CRuvo2Rect::IncludePoint(POINT point) {
    const CRect pixel(point.x, point.y, point.x + 1, point.y + 1);
    UnionRect(*this, pixel);
}

void CRuvo2Rect::RotateBounds(double degrees) {
    const double r = std::numbers::pi * degrees / 180.0;
    const double s = std::sin(r);
    const double c = std::cos(r);
    // The 15-pixel margin leaves room that the callers cut away again.
    const double w = Width() + 15;
    const double h = Height() + 15;
    // Starts as the origin's own pixel. Width 10, height 5 and 90 degrees give w 25, h 20 and the
    // bounds (0, -25, 21, 1).
    CRuvo2Rect bounds(0, 0, 1, 1);
    const double corners[4][2] = {{0, 0}, {c * w, -s * w}, {s * h, c * h}, {c * w + s * h, c * h - s * w}};
    for (const auto& corner : corners) bounds.IncludePoint({int32_t(corner[0]), int32_t(corner[1])});
    *this = bounds;
}

/*
 * Orders the corners, then gives PlotQuarter the radii, centre lines and squared-height function
 * for the four quarters.
 */
#include "view/CShapeCircle.h"

#include <algorithm>

void CShapeCircle::Draw(CShapePen& pen, int x1, int y1, int x2, int y2, CRect* rect) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // The + 1 counts both edge pixels: 0 and 4 give radius 2.5, cTop 2.5, cBot 1.5.
    const float rx = float(x2 - x1 + 1) * 0.5f, ry = float(y2 - y1 + 1) * 0.5f;
    const float cTop = float(y1) + ry, cBot = float(y2) - ry;
    const float ry2 = ry * ry, rx2 = rx * rx;
    const auto v = [ry2, rx2](float dx) { return ry2 - dx * dx * ry2 / rx2; };
    PlotQuarter(pen, x1, 1, rx, true, cTop, v);
    PlotQuarter(pen, x2, -1, rx, true, cTop, v);
    PlotQuarter(pen, x1, 1, rx, false, cBot, v);
    PlotQuarter(pen, x2, -1, rx, false, cBot, v);
    SetBounds(rect, pen, x1, y1, x2, y2);
}

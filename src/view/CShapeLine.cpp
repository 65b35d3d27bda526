/*
 * Walks the longer axis dot by dot and lets an integer error term decide when the shorter axis
 * steps.
 */
#include "view/CShapeLine.h"

#include <cstdlib>

void CShapeLine::Draw(CShapePen& pen, int x1, int y1, int x2, int y2, CRect* rect) {
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
    // The major axis walks one dot a step; the minor one follows the error.
    const bool xMajor = dx >= dy;
    const int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    int x = x1, y = y1;
    CPoint last(x1, y1);
    // Starting near half of major centres the steps: (0,0) to (4,2) starts at 3 and plots (0,0),
    // (1,1), (2,1), (3,2), (4,2).
    int err = (major >> 1) + 1;
    for (int i = 0; i <= major; ++i) {
        if (i != 0 || m_includeStart) {
            pen.Plot(x, y);
            last = CPoint(x, y);
        }
        err += minor;
        const bool carry = err > major;
        if (carry) err -= major;
        if (xMajor) {
            x += sx;
            if (carry) y += sy;
        } else {
            y += sy;
            if (carry) x += sx;
        }
    }
    if (!(last == CPoint(x2, y2))) pen.Plot(x2, y2);
    SetBounds(rect, pen, x1, y1, x2, y2);
}

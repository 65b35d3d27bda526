/*
 * Draws a line in runs of one whole-number length and fits an end point to such runs. Draw takes
 * the run length by integer division, so it can miss the given end. Calling AdjustEnd first gives
 * an end that the walk meets exactly.
 */
#include "view/CShapeLineAlign.h"

#include <cstdlib>

void CShapeLineAlign::Draw(CShapePen& pen, int x1, int y1, int x2, int y2, CRect* rect) {
    const int w = std::abs(x2 - x1) + 1, h = std::abs(y2 - y1) + 1;
    const int sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
    const bool yMajor = w < h;
    const int steps = yMajor ? h : w;
    const int run = yMajor ? h / w : w / h;
    int x = x1, y = y1, count = 0;
    CPoint last(x1, y1);
    for (int k = 0; k < steps; ++k) {
        if (k != 0 || m_includeStart) pen.Plot(x, y);
        last = CPoint(x, y);
        const bool runDone = ++count >= run;
        if (runDone) count = 0;
        if (yMajor) {
            y += sy;
            if (runDone) x += sx;
        } else {
            x += sx;
            if (runDone) y += sy;
        }
    }
    SetBounds(rect, pen, x1, y1, last.x, last.y);
}

// Spans of 7 by 2 dots give r = 3, g = 2 and shrink to 6 by 2. The shorter span can grow: 7 by 4
// gives r = 1, g = 7, a full diagonal.
void CShapeLineAlign::AdjustEnd(const CPoint& start, CPoint& end) {
    if (end.x == start.x || end.y == start.y) return;
    const int w = std::abs(end.x - start.x) + 1, h = std::abs(end.y - start.y) + 1;
    const int sx = end.x < start.x ? -1 : 1, sy = end.y < start.y ? -1 : 1;
    if (h < w) {
        const int r = w / h, g = w / r;
        end.x = start.x + (r * g - 1) * sx;
        end.y = start.y + (g - 1) * sy;
    } else {
        const int r = h / w, g = h / r;
        end.y = start.y + (r * g - 1) * sy;
        end.x = start.x + (g - 1) * sx;
    }
}

/*
 * Works out positions for floating panels from rectangles alone, moving no window itself. A drag
 * is snapped to the screen, then the document area, then each panel, and every step starts from
 * the position the one before left. The other functions bring a stray rectangle back onto a screen
 * and find a free place for a new panel.
 */
#include "core/FloatingSnap.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool IsNear(int a, int b) { return std::abs(a - b) < 8; }

// Left is tested after right and on the x already changed, so it wins when both edges are near.
void SnapToFrame(int& x, int& y, int w, int left, int top, int right) {
    if (IsNear(y, top)) y = top;
    if (IsNear(x + w, right)) x = right - w;
    if (IsNear(x, left)) x = left;
}

void SnapToPanel(int& x, int& y, int w, int h, const CRect& panel) {
    // Panels attract only where they face each other, so a panel far above or below does not pull
    // sideways.
    const bool rowsOverlap = y < panel.bottom && panel.top < y + h;
    if (rowsOverlap && IsNear(x + w, panel.left)) {
        x = panel.left - w;
        if (IsNear(y, panel.top)) y = panel.top;
    }
    if (rowsOverlap && IsNear(x, panel.right)) {
        x = panel.right;
        if (IsNear(y, panel.top)) y = panel.top;
    }
    // Computed after the side snaps because they may have moved x. A panel just put against a side
    // no longer overlaps in columns, so it is not pulled to the bottom edge as well.
    const bool columnsOverlap = x < panel.right && panel.left < x + w;
    if (columnsOverlap && IsNear(y, panel.bottom)) {
        y = panel.bottom;
        if (IsNear(x + w, panel.right)) x = panel.right - w;
        if (IsNear(x, panel.left)) x = panel.left;
    }
}

}  // namespace

CPoint SnapFloatingWindow(const FloatingSnapRequest& request) {
    const CRect& proposed = request.proposed;
    const CPoint unchanged = proposed.TopLeft();
    if (request.shiftHeld || request.noMove) return unchanged;
    // A changed size means a resize and an equal corner means no move; neither may snap.
    if (proposed.Size() != request.current.Size() || proposed.TopLeft() == request.current.TopLeft()) return unchanged;
    int x = proposed.left, y = proposed.top;
    const int w = proposed.Width(), h = proposed.Height();
    SnapToFrame(x, y, w, 0, 0, request.screenWidth);
    const CRect& area = request.documentArea;
    if (area.Width() > 0 && area.Height() > 0) SnapToFrame(x, y, w, area.left + 2, area.top + 2, area.right - 2);
    for (const CRect& panel : request.panels) SnapToPanel(x, y, w, h, panel);
    return {x, y};
}

CRect MoveOntoScreens(const CRect& rect, const std::vector<CRect>& screens) {
    if (screens.empty()) return rect;
    for (const CRect& screen : screens)
        if (rect.left < screen.right && screen.left < rect.right && rect.top < screen.bottom &&
            screen.top < rect.bottom)
            return rect;
    const CRect& primary = screens.front();
    // The maximum is taken last, so a rectangle wider than the screen keeps its left edge visible.
    // On a screen of 0..1920, left 2500 with width 300 becomes 1620; with width 2000 the limit is
    // -80 and the result 0.
    const int x = std::max(primary.left, std::min(rect.left, primary.right - rect.Width()));
    const int y = std::max(primary.top, std::min(rect.top, primary.bottom - rect.Height()));
    return CRect(CPoint(x, y), rect.Size());
}

bool OverlapsAny(const CRect& rect, const std::vector<CRect>& others) {
    return std::any_of(others.begin(), others.end(), [&rect](const CRect& other) {
        return rect.left < other.right && other.left < rect.right && rect.top < other.bottom && other.top < rect.bottom;
    });
}

CPoint PlaceInDocumentArea(const CRect& area, CSize size, const std::vector<CRect>& taken) {
    const int left = area.left + 2, top = area.top + 2, right = area.right - 2, bottom = area.bottom - 2;
    // A column's right edge is the area's or another panel's left edge; a
    // row starts at the top or below another panel.
    std::vector<int> xs{right - size.cx}, ys{top};
    // A taken panel with left 800 and bottom 300 offers a 200-wide newcomer the column x 600 and
    // the row y 300.
    for (const CRect& other : taken) {
        xs.push_back(other.left - size.cx);
        ys.push_back(other.bottom);
    }
    // Right to left and top to bottom, so the first free place found is the wanted one.
    std::sort(xs.rbegin(), xs.rend());
    std::sort(ys.begin(), ys.end());
    for (const int x : xs) {
        if (x < left || x + size.cx > right) continue;
        for (const int y : ys)
            if (y >= top && y + size.cy <= bottom && !OverlapsAny(CRect(CPoint(x, y), size), taken)) return CPoint(x, y);
    }
    // In an area narrower than the panel the left edge wins over the right one.
    return CPoint(std::max(left, right - size.cx), top);
}

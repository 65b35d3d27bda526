/*
 * Turns the two points of a drag into the points a tool works with, and reads or switches the edit
 * units used for snapping. No state is kept here: switches, units and pen size are read afresh on
 * each call from the shared settings and the mouse keys. The constraint and snapping functions
 * mostly change their points in place, so they can be chained and their order matters: mirroring,
 * for instance, replaces the start that the constraints measure from.
 */
#include "view/DragGeometry.h"

#include <cstdio>
#include <cstdlib>

#include "core/NumericFunctions.h"
#include "engine/EngineSettings.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/ImageToolSettings.h"
#include "view/MouseKeys.h"

bool IsSquareMode(bool allowKey) { return GetImageToolSettings().square || (allowKey && IsShapeCorrectionHeld()); }

bool IsShapeCorrectionHeld() { return MouseKeys().IsActive(kMouseKeyCorrectShape); }

// The switches win over the keys, and unit 1 over unit 2: while unit 2 is switched on, holding the
// key of unit 1 changes nothing.
CSize GetActiveEditUnit() {
    const ImageToolSettings& s = GetImageToolSettings();
    if (s.useEditUnit) return s.editUnit;
    if (s.useEditUnit2) return s.editUnit2;
    if (MouseKeys().IsActive(kMouseKeyEditUnit1)) return s.editUnit;
    if (MouseKeys().IsActive(kMouseKeyEditUnit2)) return s.editUnit2;
    return CSize(1, 1);
}

namespace {

// Null without a view manager, an active view or a tool, so the callers test the result.
CImageTool* ActiveTool() {
    CRuvo2ViewManager* views = GetViewManager();
    CRuvo2View* view = views ? views->GetActiveView() : nullptr;
    return view ? view->GetTool() : nullptr;
}

// The far edge of the coordinate's cell when it lies beyond the middle,
// else the near edge.
int ByHalf(int value, int size) {
    // With size 8, 13 has remainder 5, which is above 4, and goes to 15; 12 has remainder 4 and
    // goes to 8. With size 1 the value stays as it is.
    return value % size > size / 2 ? value / size * size + size - 1 : value / size * size;
}
int NearEdge(int value, int size) { return value / size * size; }
int FarEdge(int value, int size) { return value / size * size + size - 1; }

}  // namespace

void SetUseEditUnitSetting(bool use) {
    if (GetImageToolSettings().editUnitEveryTool)
        if (CImageTool* tool = ActiveTool()) tool->SetUseEditUnit(use);
    GetImageToolSettings().useEditUnit = use;
}

void SetUseEditUnit2Setting(bool use) {
    if (GetImageToolSettings().editUnitEveryTool)
        if (CImageTool* tool = ActiveTool()) tool->SetUseEditUnit2(use);
    GetImageToolSettings().useEditUnit2 = use;
}

// Writes the switches directly instead of through the two setters, which would store the values in
// the active tool again. The shell's check boxes do not follow the settings by themselves, so they
// are synchronised here.
void RestoreToolEditUnits(bool use1, bool use2) {
    ImageToolSettings& s = GetImageToolSettings();
    if (!s.editUnitEveryTool) return;
    s.useEditUnit = use1;
    s.useEditUnit2 = use2;
    if (CRuvo2ViewManager* views = GetViewManager()) views->GetShell().SyncEditUnitChecks(use1, use2);
}

// A tie counts as vertical: from (10, 10), the point (15, 15) becomes (10, 15).
void ConstrainToAxis(const CPoint& start, CPoint& point) {
    if (std::abs(point.y - start.y) < std::abs(point.x - start.x))
        point.y = start.y;
    else
        point.x = start.x;
}

void ConstrainTo45Degrees(const CPoint& start, CPoint& point) {
    const int d = std::max(std::abs(point.x - start.x), std::abs(point.y - start.y));
    const float angle = GetAngleDegrees(start, point);
    // Adding half a sector centres each 45-degree sector on its direction, and the wrap brings
    // angles just below 360 back to sector 0. Sector 1 lies up and to the right, since y grows
    // downwards. From (10, 10), the point (20, 17) lies about 35 degrees below the horizontal,
    // falls in sector 7 and with d = 10 becomes (20, 20).
    switch (WrapInclusive(int(angle + 22.5f), 359) / 45) {
    case 0:
    case 4: point.y = start.y; break;
    case 2:
    case 6: point.x = start.x; break;
    case 1: point = CPoint(start.x + d, start.y - d); break;
    case 3: point = CPoint(start.x - d, start.y - d); break;
    case 5: point = CPoint(start.x - d, start.y + d); break;
    case 7: point = CPoint(start.x + d, start.y + d); break;
    default: break;
    }
}

// The side keeps its direction; a side of length zero grows to the left or upwards. From (10, 10),
// the point (14, 30) becomes (30, 30).
void ConstrainToSquare(const CPoint& start, CPoint& point) {
    const int w = std::abs(point.x - start.x), h = std::abs(point.y - start.y);
    if (w < h)
        point.x = start.x < point.x ? start.x + h : start.x - h;
    else
        point.y = start.y < point.y ? start.y + w : start.y - w;
}

// The point stays and the start moves to its mirror image: start (50, 50) with point (60, 55)
// becomes (40, 45). Call it once per original start, because a second call would mirror about the
// new corner.
void MirrorStartAboutCenter(CPoint& start, const CPoint& point) {
    start = CPoint(2 * start.x - point.x, 2 * start.y - point.y);
}

void InsetByPenSize(CPoint& first, CPoint& second) {
    const int size = GetEngineSettings().penSize;
    const int half = size / 2;
    auto inset = [&](int& a, int& b) {
        // An axis without extent has no lower and higher side to move inward, so it is left alone.
        if (a == b) return;
        int& low = a < b ? a : b;
        int& high = a < b ? b : a;
        low += half;
        high -= half;
        // An even pen cannot be centred on a pixel, so the high side moves one pixel less. From 0
        // and 20, size 5 gives 2 and 18, while size 4 gives 2 and 19.
        if (size % 2 == 0) high += 1;
    };
    inset(first.x, second.x);
    inset(first.y, second.y);
}

void SnapToEditUnit(CPoint& point, CSize unit) { SnapPointDown(&point, unit); }

// When both points fall in the same cell, the second takes the far edge, so the result still
// covers a whole cell. With unit 8 x 8, (3, 3) and (12, 5) become (0, 0) and (15, 7).
void SnapRectToEditUnit(CPoint& first, CPoint& second) {
    const CSize unit = GetActiveEditUnit();
    SnapToEditUnit(first, unit);
    SnapToEditUnit(second, unit);
    (first.x > second.x ? first.x : second.x) += unit.cx - 1;
    (first.y > second.y ? first.y : second.y) += unit.cy - 1;
}

// Both pointer positions are snapped before they are subtracted, so the object jumps when the
// pointer crosses a cell border, not after a full unit of travel. With unit 8, a drag from x 5 to
// x 12 snaps to 0 and 8 and moves an object from 3 to 11.
CPoint SnapMoveOffset(const CPoint& dragStart, const CPoint& positionAtStart, const CPoint& point, CSize unit) {
    CPoint start = dragStart, current = point;
    SnapToEditUnit(start, unit);
    SnapToEditUnit(current, unit);
    return CPoint(positionAtStart.x + current.x - start.x, positionAtStart.y + current.y - start.y);
}

void SnapLineToEditUnit(CPoint& start, CPoint& end) {
    const CSize unit = GetActiveEditUnit();
    const int cx = unit.cx, cy = unit.cy;
    const int startColumn = start.x / cx, endColumn = end.x / cx;
    const int startRow = start.y / cy, endRow = end.y / cy;
    // Ends in different columns move to the outer edges of their cells, so the line spans both
    // cells completely: with unit 8, x 3 to 12 becomes 0 to 15. Ends in the same column each go to
    // the nearer edge by halves.
    if (endColumn > startColumn) {
        start.x = NearEdge(start.x, cx);
        end.x = FarEdge(end.x, cx);
    } else if (endColumn < startColumn) {
        start.x = FarEdge(start.x, cx);
        end.x = NearEdge(end.x, cx);
    } else {
        start.x = ByHalf(start.x, cx);
        end.x = ByHalf(end.x, cx);
    }
    if (endRow > startRow) {
        start.y = NearEdge(start.y, cy);
        end.y = FarEdge(end.y, cy);
    } else if (endRow < startRow) {
        start.y = FarEdge(start.y, cy);
        end.y = NearEdge(end.y, cy);
    } else {
        start.y = endColumn < startColumn ? NearEdge(start.y, cy) : ByHalf(start.y, cy);
        end.y = ByHalf(end.y, cy);
    }
}

// Both ends belong to the drag, hence the 1 added to each side: a drag that has not moved reads 1
// x 1.
std::string FormatDragStatus(const CPoint& start, const CPoint& end) {
    char text[256];
    std::snprintf(text, sizeof text, "座標(%d, %d) → (%d, %d) / サイズ[%d x %d] / 角度[%.2f°] / 直線距離[%.2f]",
                  start.x, start.y, end.x, end.y, std::abs(end.x - start.x) + 1, std::abs(end.y - start.y) + 1,
                  double(GetAngleDegrees(start, end)), double(GetPointDistance(start, end)));
    return text;
}

// The right and bottom edges are exclusive, so 1 is taken off for the last pixel shown, while the
// size is the plain difference.
std::string FormatRectStatus(const CRect& rect) {
    char text[160];
    std::snprintf(text, sizeof text, "座標(%d, %d) → (%d, %d) / サイズ[%d x %d]", rect.left, rect.top, rect.right - 1,
                  rect.bottom - 1, rect.right - rect.left, rect.bottom - rect.top);
    return text;
}

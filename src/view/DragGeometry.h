#pragma once
// What shapes a drag before a tool draws or selects with it: constraints,
// the centre-start and inside-the-rectangle options, edit-unit snapping
// (two edit units, chosen by the shared tool settings and the mouse keys)
// and the status-bar texts of drags and rectangles. Points are image pixels;
// start is a drag's fixed point, point the moving one.
#include <string>

#include "platform/Geometry.h"

// "Square" is on, or allowKey and "図形・位置補正" is held.
bool IsSquareMode(bool allowKey);
// "図形・位置補正" is held: what keeps a move to one axis ("Square" does not).
bool IsShapeCorrectionHeld();
// Edit unit 1 or 2 when switched on, else while its mouse key is held, else
// 1 x 1 (no snapping).
CSize GetActiveEditUnit();
// The commands and check boxes of the two edit units: with
// "EditUnitEveryTool" the active view's tool keeps the choice too.
void SetUseEditUnitSetting(bool use);
void SetUseEditUnit2Setting(bool use);
// A tool's own choices become the switches (only with "EditUnitEveryTool").
void RestoreToolEditUnits(bool use1, bool use2);

// Horizontal when |dy| < |dx|, else vertical.
void ConstrainToAxis(const CPoint& start, CPoint& point);
// To the nearest of the eight 45-degree directions.
void ConstrainTo45Degrees(const CPoint& start, CPoint& point);
// The shorter side grows to the longer.
void ConstrainToSquare(const CPoint& start, CPoint& point);
// The start as dragged becomes the centre.
void MirrorStartAboutCenter(CPoint& start, const CPoint& point);
// "DrawInsideRect": the corners move inward by half the shared pen size.
void InsetByPenSize(CPoint& first, CPoint& second);
// Each coordinate down to a multiple of the unit (towards minus infinity).
void SnapToEditUnit(CPoint& point, CSize unit);
// Both points snapped with the active edit unit; the larger coordinate of
// each axis then takes the last pixel of its cell.
void SnapRectToEditUnit(CPoint& first, CPoint& second);
// A moved object jumps by whole units, keeping its offset inside the unit.
CPoint SnapMoveOffset(const CPoint& dragStart, const CPoint& positionAtStart, const CPoint& point, CSize unit);
// The line tool's snapping of both ends to the edges of their cells.
void SnapLineToEditUnit(CPoint& start, CPoint& end);

// "座標(%d, %d) → (%d, %d) / サイズ[%d x %d] / 角度[%.2f°] / 直線距離[%.2f]"
std::string FormatDragStatus(const CPoint& start, const CPoint& end);
// "座標(%d, %d) → (%d, %d) / サイズ[%d x %d]"; right and bottom exclusive.
std::string FormatRectStatus(const CRect& rect);

#pragma once
// The geometry of the part source rectangle dialog: its eight handles and the
// inside, what a press hits, and how a drag resizes or moves the rectangle
// within the image. Rectangles have exclusive right and bottom edges.
#include <string>

#include "platform/Geometry.h"

enum : int { kSourceHandleInside = 8, kSourceHandleCount = 9 };

// Handles 0 top-left, 1 top, 2 top-right, 3 right, 4 bottom-right, 5 bottom,
// 6 bottom-left, 7 left, 8 inside, of rect (in back-buffer pixels). Hidden
// handles leave the corners as squares and turn the sides into strips.
CRect GetSourceHandleRect(int handle, const CRect& rect, bool handlesShown);
// The first handle whose area holds the point, else -1.
int HitTestSourceHandles(CPoint point, const CRect& rect, bool handlesShown);

struct SourceRectDrag {
    int handle = -1;
    CRect start;             // the rectangle when the drag began
    CPoint grab;             // inside: image point - top-left; handles: handle centre - cursor (client)
    CPoint startImagePoint;  // inside only
};

// A handle dragged to image point p (the cursor plus the grab offset): each
// moved edge is snapped down to the unit and kept inside the image and off
// the opposite edge; keepAspect makes the corners keep the start's ratio.
CRect ResizeSourceRect(const SourceRectDrag& drag, const CRect& current, CPoint p, CSize unit, bool keepAspect,
                       CSize image);
// The inside dragged to image point q; shifted back inside the image along
// each axis where it fits.
CRect MoveSourceRect(const SourceRectDrag& drag, CPoint q, CSize unit, CSize image);

// "座標(l, t) → (r-1, b-1) / サイズ[w x h]"
std::string FormatSourceRectStatus(const CRect& rect);

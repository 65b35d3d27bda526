#pragma once
// Where a floating panel being dragged comes to rest: its top and side edges
// stick to the screen's edges, to the document area and to the other shown
// panels when they come within 7 pixels. Its bottom edge never sticks, so a
// panel can always be dragged down past another one.
#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

struct FloatingSnapRequest {
    CRect current;              // the window where it is now
    CRect proposed;             // where the window system would put it
    bool noMove = false;        // the change carries no position
    bool shiftHeld = false;     // Shift moves freely
    int screenWidth = 0;        // the primary screen's width
    CRect documentArea;         // the document area's window rectangle; empty when none
    std::vector<CRect> panels;  // the other panels on screen, in list order
};

// The 44-byte window placement record the placement files hold.
struct WindowPlacement {
    uint32_t length = sizeof(WindowPlacement);
    uint32_t flags = 0;
    uint32_t showCmd = 0;  // 1 normal, 2 minimised, 3 maximised
    int32_t minPosition[2] = {-1, -1};
    int32_t maxPosition[2] = {-1, -1};
    int32_t normal[4] = {};  // left, top, right, bottom
};
static_assert(sizeof(WindowPlacement) == 44);

// The top-left corner the window takes; the proposed one when nothing snaps.
CPoint SnapFloatingWindow(const FloatingSnapRequest& request);

// A stored window rectangle that meets none of the screens is moved onto the
// primary one (its size kept); otherwise it is returned unchanged.
CRect MoveOntoScreens(const CRect& rect, const std::vector<CRect>& screens);

// Whether the rectangle shares any area with one of the others (touching
// edges do not count).
bool OverlapsAny(const CRect& rect, const std::vector<CRect>& others);

// Where a panel of that size without a stored placement opens: inside the
// document area's top-right corner (2 pixels in), in columns from the right
// edge leftwards, each filled from the top down, clear of the panels already
// on screen. With no such room it takes the top-right corner.
CPoint PlaceInDocumentArea(const CRect& area, CSize size, const std::vector<CRect>& taken);

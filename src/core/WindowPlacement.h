#pragma once
// Window geometry that needs no window: where a pop-up dialog goes beside
// the window it belongs to, and the client size that wraps a window's
// children. Rectangles are screen or client pixels, right and bottom
// exclusive.
#include <vector>

#include "platform/Geometry.h"

// The dialog's rectangle centred on its parent, then moved horizontally so
// that it stands just outside the parent on the side with more room in the
// work area (left when the room right of the parent is smaller). The move is
// taken only when the moved rectangle lies wholly inside the work area;
// otherwise the result is the centred rectangle, shifted into the work area
// (its top-left corner inside when it is larger than the work area).
CRect PlaceBesideParentRect(const CRect& dialog, const CRect& parent, const CRect& workArea);

// The client size whose right and bottom margins equal the top margin of the
// union of the children's rectangles (client coordinates); (0, 0) without
// children.
CSize FitToChildrenClientSize(const std::vector<CRect>& children);

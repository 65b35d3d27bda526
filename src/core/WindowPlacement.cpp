/*
 * Computes a dialog position and a client size from rectangles alone, with no window calls and no
 * stored state.
 */
#include "core/WindowPlacement.h"

#include <algorithm>

CRect PlaceBesideParentRect(const CRect& dialog, const CRect& parent, const CRect& workArea) {
    const int width = dialog.Width(), height = dialog.Height();
    CRect centred(CPoint(parent.left + (parent.Width() - width) / 2, parent.top + (parent.Height() - height) / 2),
                  CSize(width, height));
    const int roomRight = workArea.right - parent.right;
    const int roomLeft = parent.left - workArea.left;
    CRect moved = centred;
    // Equal room goes to the right. With a parent from 100 to 500 in a work area from 0 to 1000,
    // the room is 500 against 100, so the left edge becomes 500.
    moved.OffsetRect((roomRight < roomLeft ? parent.left - width : parent.right) - centred.left, 0);
    const bool inside = moved.left >= workArea.left && moved.top >= workArea.top && moved.right <= workArea.right &&
                        moved.bottom <= workArea.bottom;
    if (inside) return moved;
    // Centred as a dialog is, kept within the work area; one too large for it
    // keeps its top-left corner there.
    const int left = std::max(workArea.left, std::min(centred.left, workArea.right - width));
    const int top = std::max(workArea.top, std::min(centred.top, workArea.bottom - height));
    return CRect(CPoint(left, top), CSize(width, height));
}

CSize FitToChildrenClientSize(const std::vector<CRect>& children) {
    if (children.empty()) return CSize(0, 0);
    CRect all = children.front();
    for (const CRect& child : children) all.UnionRect(all, child);
    // Children spanning (7, 7) to (107, 57) give 114 by 64.
    return CSize(all.right + all.top, all.bottom + all.top);
}

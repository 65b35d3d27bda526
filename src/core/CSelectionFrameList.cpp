/*
 * Turns a mask into closed chains of unit edges. Build hands its segment list to an OutlineWalker,
 * which scans for selected cells with nothing selected above and follows the contour from each. An
 * edge is added only where the neighbour is unselected, so a single cell gives four.
 */
#include "core/CSelectionFrameList.h"

namespace {
class OutlineWalker {
public:
    OutlineWalker(const uint8_t* mask, int width, int height, std::vector<CSelectionFrame>& out)
        : m_mask(mask), m_width(width), m_height(height), m_walked(size_t(width) * height), m_out(out) {}

    // Each contour, a hole's included, has at least one exposed top edge, so these suffice as
    // starting points. Where that edge was already passed, Walk returns at once.
    void WalkAll() {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (Selected(x, y) && !Selected(x, y - 1)) Walk(x, y);
    }

private:
    // Everything outside the mask counts as unselected, which gives cells at the border their
    // outer edges and keeps neighbour lookups in range.
    bool Selected(int x, int y) const {
        return x >= 0 && y >= 0 && x < m_width && y < m_height && m_mask[size_t(y) * m_width + x];
    }

    // Every (cell, edge) is passed at most once, so a walk ends when it meets
    // an edge it has already passed: the contour is closed.
    void Walk(int x, int y) {
        uint8_t d = CSelectionFrame::kTop;
        for (;;) {
            uint8_t& walked = m_walked[size_t(y) * m_width + x];
            if (walked & d) return;
            walked |= d;
            // An unexposed edge is passed without output; it only carries the walk round an inner
            // corner.
            if (Exposed(x, y, d)) m_out.push_back({x, y, d});
            Step(x, y, d);
        }
    }

    bool Exposed(int x, int y, uint8_t d) const {
        switch (d) {
        case CSelectionFrame::kTop: return !Selected(x, y - 1);
        case CSelectionFrame::kRight: return !Selected(x + 1, y);
        case CSelectionFrame::kBottom: return !Selected(x, y + 1);
        default: return !Selected(x - 1, y);
        }
    }

    // Moves along the contour keeping the selected side on the right.
    void Step(int& x, int& y, uint8_t& d) const {
        // From a top edge, a selected cell to the right continues the line. If the cell above that
        // one is selected too, the next step climbs to its left edge. With nothing to the right
        // the walk turns onto the same cell's right edge, so cells that touch only at a corner get
        // separate contours. The other directions are the same rule turned.
        switch (d) {
        case CSelectionFrame::kTop:
            if (Selected(x, y - 1)) {
                --y;
                d = CSelectionFrame::kLeft;
            } else if (Selected(x + 1, y))
                ++x;
            else
                d = CSelectionFrame::kRight;
            break;
        case CSelectionFrame::kRight:
            if (Selected(x + 1, y)) {
                ++x;
                d = CSelectionFrame::kTop;
            } else if (Selected(x, y + 1))
                ++y;
            else
                d = CSelectionFrame::kBottom;
            break;
        case CSelectionFrame::kBottom:
            if (Selected(x, y + 1)) {
                ++y;
                d = CSelectionFrame::kRight;
            } else if (Selected(x - 1, y))
                --x;
            else
                d = CSelectionFrame::kLeft;
            break;
        default:
            if (Selected(x - 1, y)) {
                --x;
                d = CSelectionFrame::kBottom;
            } else if (Selected(x, y - 1))
                --y;
            else
                d = CSelectionFrame::kTop;
            break;
        }
    }

    const uint8_t* m_mask;
    int m_width;
    int m_height;
    std::vector<uint8_t> m_walked;
    std::vector<CSelectionFrame>& m_out;
};
}  // namespace

void CSelectionFrameList::Build(const uint8_t* mask, int width, int height, bool force) {
    if (!force && !m_segments.empty()) return;
    m_segments.clear();
    // The old outline is already cleared here, so a null mask or an empty size leaves an empty
    // list.
    if (!mask || width <= 0 || height <= 0) return;
    OutlineWalker(mask, width, height, m_segments).WalkAll();
}

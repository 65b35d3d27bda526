/*
 * Builds outlines from small byte masks and compares the resulting segments with expected lists.
 * Outline forces a Build on a fresh list and returns the segments by value, so the cases that use
 * it share no state. The fixed shapes pin down the exact order of the walk, while the irregular
 * shape compares sorted edges and only checks loosely that neighbours in the list connect. The
 * last case works on one list throughout, because it is about what Build does when segments are
 * already there.
 */
#include "core/CSelectionFrameList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
constexpr uint8_t L = CSelectionFrame::kLeft, R = CSelectionFrame::kRight, B = CSelectionFrame::kBottom,
                  T = CSelectionFrame::kTop;

// The mask is row by row, one byte a cell, and needs at least width * height entries, since only
// its pointer is passed on.
std::vector<CSelectionFrame> Outline(const std::vector<uint8_t>& mask, int width, int height) {
    CSelectionFrameList list;
    list.Build(mask.data(), width, height, true);
    return list.GetSegments();
}
}  // namespace

TEST(CSelectionFrameList, SingleCellIsWalkedClockwiseFromTheTop) {
    const std::vector<CSelectionFrame> expected = {{0, 0, T}, {0, 0, R}, {0, 0, B}, {0, 0, L}};
    EXPECT_EQ(Outline({1}, 1, 1), expected);
}

TEST(CSelectionFrameList, Block2x2) {
    const std::vector<CSelectionFrame> expected = {{0, 0, T}, {1, 0, T}, {1, 0, R}, {1, 1, R},
                                                   {1, 1, B}, {0, 1, B}, {0, 1, L}, {0, 0, L}};
    EXPECT_EQ(Outline({1, 1, 1, 1}, 2, 2), expected);
}

TEST(CSelectionFrameList, RingGivesOuterContourThenTheHole) {
    // The hole's edges belong to the cells around it: {1, 2, T} is the top of the cell below the
    // hole. They run bottom, right, top, left of the hole, so against the clockwise outer contour.
    const std::vector<CSelectionFrame> expected = {{0, 0, T}, {1, 0, T}, {2, 0, T}, {2, 0, R}, {2, 1, R}, {2, 2, R},
                                                   {2, 2, B}, {1, 2, B}, {0, 2, B}, {0, 2, L}, {0, 1, L}, {0, 0, L},
                                                   {1, 2, T}, {2, 1, L}, {1, 0, B}, {0, 1, R}};
    EXPECT_EQ(Outline({1, 1, 1, 1, 0, 1, 1, 1, 1}, 3, 3), expected);
}

TEST(CSelectionFrameList, CellsTouchingAtACornerFormTwoContours) {
    // Both cells meet at grid corner (1, 1). The walk turns there and stays on its own cell
    // instead of crossing to the other.
    const std::vector<CSelectionFrame> expected = {{0, 0, T}, {0, 0, R}, {0, 0, B}, {0, 0, L},
                                                   {1, 1, T}, {1, 1, R}, {1, 1, B}, {1, 1, L}};
    EXPECT_EQ(Outline({1, 0, 0, 1}, 2, 2), expected);
}

TEST(CSelectionFrameList, EveryExposedEdgeExactlyOnce) {
    // An irregular shape with a notch, a hole and a lone cell.
    const int w = 6, h = 5;
    // Rows are six bytes, so the source line break is not a row break. Row 1 is 1, 0, 1, 1, 1, 0,
    // with the hole at (1, 1).
    const std::vector<uint8_t> mask = {1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1,
                                       0, 1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0};
    // Cells outside the mask count as unselected, so edges on the border are exposed. The range
    // tests must come first, as they stop the read outside the vector.
    auto selected = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && mask[y * w + x]; };
    std::vector<CSelectionFrame> expected;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (selected(x, y)) {
                if (!selected(x, y - 1)) expected.push_back({x, y, T});
                if (!selected(x + 1, y)) expected.push_back({x, y, R});
                if (!selected(x, y + 1)) expected.push_back({x, y, B});
                if (!selected(x - 1, y)) expected.push_back({x, y, L});
            }
    std::vector<CSelectionFrame> got = Outline(mask, w, h);
    auto order = [](const CSelectionFrame& a, const CSelectionFrame& b) {
        return std::tie(a.y, a.x, a.direction) < std::tie(b.y, b.x, b.direction);
    };
    // Consecutive segments of a contour share a corner of the grid.
    for (size_t i = 0; i + 1 < got.size(); ++i) {
        const CSelectionFrame& a = got[i];
        const CSelectionFrame& b = got[i + 1];
        const bool adjacent = std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
        // The step from one contour to the next may be a long jump; it is accepted when the later
        // segment is a top edge.
        const bool newContour = b.direction == T;
        EXPECT_TRUE(adjacent || newContour) << i;
    }
    std::sort(got.begin(), got.end(), order);
    std::sort(expected.begin(), expected.end(), order);
    // Sorting removes the walk order but keeps duplicates, so an edge reported twice fails here as
    // a missing one does.
    EXPECT_EQ(got, expected);
}

TEST(CSelectionFrameList, BuildWithoutForceKeepsTheList) {
    CSelectionFrameList list;
    const std::vector<uint8_t> one = {1};
    const std::vector<uint8_t> two = {1, 1, 1, 1};
    list.Build(one.data(), 1, 1, false);
    // The list already holds the four segments of the single cell, so this unforced call changes
    // nothing.
    list.Build(two.data(), 2, 2, false);
    EXPECT_EQ(list.GetCount(), 4u);
    list.Build(two.data(), 2, 2, true);
    // A forced build replaces the old segments: 8, not 4 + 8.
    EXPECT_EQ(list.GetCount(), 8u);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    list.Build(nullptr, 3, 3, true);
    EXPECT_TRUE(list.IsEmpty());
}

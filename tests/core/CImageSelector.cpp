/*
 * Checks how outlines drawn as single cells become a filled byte mask and how a mask becomes an
 * outline again. Test shapes plot cells through AddShape, which also grows the selector's bounds;
 * BuildMask then marks the outline and whatever it encloses, and uses up the points. A fake view
 * stands behind the selector to record redraws and to play the optional filter. Since the points
 * are used up but the bounds stay, tests that build twice add the shape again or call Reset first.
 */
#include "core/CImageSelector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingHost.h"
#include "SpiralOutline.h"

namespace {
using Art = std::vector<std::string>;

// Plots the '#' cells of a picture with its top-left at the start point; its
// bounds are the whole picture.
class ArtShape : public CShape {
public:
    explicit ArtShape(Art art) : m_art(std::move(art)) {}
    // The end point is ignored and the width is taken from the first row, so the rows of a picture
    // must be equally long.
    void Draw(CShapePen& pen, int x1, int y1, int, int, CRect* rect) override {
        for (size_t y = 0; y < m_art.size(); ++y)
            for (size_t x = 0; x < m_art[y].size(); ++x)
                if (m_art[y][x] == '#') pen.Plot(x1 + int(x), y1 + int(y));
        if (rect) rect->SetRect(x1, y1, x1 + int(m_art[0].size()), y1 + int(m_art.size()));
    }

private:
    Art m_art;
};

// Rectangle outline from start to end, both corners included.
class FrameShape : public CShape {
public:
    void Draw(CShapePen& pen, int x1, int y1, int x2, int y2, CRect* rect) override {
        for (int x = x1; x <= x2; ++x) {
            pen.Plot(x, y1);
            pen.Plot(x, y2);
        }
        // The sides leave out the first and last row, which are already plotted. A frame from (5,
        // 5) to (8, 6) therefore gives 4 + 4 = 8 points and no side cells.
        for (int y = y1 + 1; y < y2; ++y) {
            pen.Plot(x1, y);
            pen.Plot(x2, y);
        }
        // The end corner is part of the frame while a rectangle's right and bottom are exclusive,
        // hence the + 1.
        if (rect) rect->SetRect(x1, y1, x2 + 1, y2 + 1);
    }
};

Art ToArt(const std::vector<uint8_t>& mask, int width) {
    Art art;
    for (size_t i = 0; i < mask.size(); i += size_t(width)) {
        std::string row;
        // A byte other than 0 or 1 shows up as '?', which matches no expected picture, so masks
        // with stray values fail.
        for (int x = 0; x < width; ++x) row += mask[i + size_t(x)] == 1 ? '#' : mask[i + size_t(x)] == 0 ? '.' : '?';
        art.push_back(row);
    }
    return art;
}

class FakeView : public ISelectorView {
public:
    void RedrawImageRect(const CRect& rect) override { redrawn.push_back(rect); }
    int GetSelectFilter() const override { return selectFilter; }
    // Clears the first row and column in place, which makes the selector shrink its bounds by one
    // at the left and top. With clearAll nothing remains selected.
    void FilterSelection(uint8_t* mask, int width, int height, CImageSelector& selector) override {
        ++filterCalls;
        EXPECT_EQ(width, selector.GetBounds().Width());
        EXPECT_EQ(height, selector.GetBounds().Height());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (clearAll || x == 0 || y == 0) mask[y * width + x] = 0;
    }

    std::vector<CRect> redrawn;
    int selectFilter = 0;
    bool clearAll = false;
    int filterCalls = 0;
};
}  // namespace

struct MaskCase {
    const char* name;
    Art outline;
    Art expected;
};

class CImageSelectorBuildMask : public testing::TestWithParam<MaskCase> {};

TEST_P(CImageSelectorBuildMask, SelectsOutlineAndEnclosedAreas) {
    const MaskCase& c = GetParam();
    CImageSelector selector;
    ArtShape shape(c.outline);
    // Starting at (10, -3) makes sure that cells are taken relative to the bounds and that
    // negative coordinates work.
    selector.AddShape(shape, {10, -3}, {10, -3}, 1, 1, false, nullptr);
    const std::vector<uint8_t> mask = selector.BuildMask(false);
    EXPECT_EQ(ToArt(mask, selector.GetBounds().Width()), c.expected);
    EXPECT_EQ(selector.GetBounds(), CRect(10, -3, 10 + int(c.outline[0].size()), -3 + int(c.outline.size())));
    // A successful build empties the point list.
    EXPECT_EQ(selector.GetPointCount(), 0u);
}

// Free cells stay unselected when they can reach the picture's edge by horizontal or vertical
// steps. Diagonal steps do not count, so a diagonal outline encloses its inside, and in
// SeveralAreas the two single gaps are filled while the two cells open to the right are not.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CImageSelectorBuildMask,
    testing::Values(
        MaskCase{"Rectangle5x4", {"#####", "#...#", "#...#", "#####"}, {"#####", "#####", "#####", "#####"}},
        MaskCase{"OpenLine", {"#....", "#....", "#....", "#####"}, {"#....", "#....", "#....", "#####"}},
        MaskCase{"RingWithHole",
                 {"..........", ".########.", ".#......#.", ".#.####.#.", ".#.#..#.#.", ".#.####.#.", ".#......#.",
                  ".########.", ".........."},
                 {"..........", ".########.", ".########.", ".########.", ".########.", ".########.", ".########.",
                  ".########.", ".........."}},
        MaskCase{
            "GapToTheBorderIsNotEnclosed", {"#####", "#....", "#...#", "#####"}, {"#####", "#....", "#...#", "#####"}},
        MaskCase{"DiagonalStepsEnclose",
                 {"..#..", ".#.#.", "#...#", ".#.#.", "..#.."},
                 {"..#..", ".###.", "#####", ".###.", "..#.."}},
        MaskCase{"SeveralAreas", {"#######", "#.#.#..", "#######"}, {"#######", "#####..", "#######"}}),
    [](const testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

TEST(CImageSelector, RectangleOutlineSelectsEveryCellAndIgnoresStrayPoints) {
    CImageSelector selector;
    FrameShape frame;
    selector.AddShape(frame, {3, 4}, {7, 7}, 1, 1, false, nullptr);
    // AddPoint does not widen the bounds, so these points have no place in the 5 x 4 mask and must
    // be dropped rather than written outside it.
    selector.AddPoint(100, 100);  // outside the bounds
    selector.AddPoint(-1, 4);
    const std::vector<uint8_t> mask = selector.BuildMask(false);
    ASSERT_EQ(mask.size(), 20u);
    EXPECT_EQ(std::count(mask.begin(), mask.end(), 1), 20);
}

TEST(CImageSelector, LargeEnclosedAreaIsFilledWithoutComplaint) {
    RecordingHost host;
    CImageSelector selector;
    FrameShape frame;
    // The inside is 1498 x 1198, about 1.8 million cells, which have to be filled without any
    // message box appearing.
    selector.AddShape(frame, {0, 0}, {1499, 1199}, 1, 1, false, nullptr);
    const std::vector<uint8_t> mask = selector.BuildMask(false);
    ASSERT_EQ(mask.size(), 1500u * 1200u);
    EXPECT_EQ(size_t(std::count(mask.begin(), mask.end(), 1)), mask.size());
    EXPECT_TRUE(host.boxes.empty());
}

TEST(CImageSelector, SpiralWithManyHolesSelectsWallAndHolesButNotTheCorridor) {
    const SpiralOutline spiral = MakeSpiralOutline(97);
    ASSERT_GT(spiral.holeCount, 200u);
    CImageSelector selector;
    SpiralShape shape(spiral);
    // The corridor has to stay free although it winds around many enclosed holes, so a fill that
    // follows it must get through every turn.
    selector.AddShape(shape, {0, 0}, {0, 0}, 1, 1, false, nullptr);
    const std::vector<uint8_t> mask = selector.BuildMask(false);
    ASSERT_EQ(mask.size(), spiral.cells.size());
    size_t wrong = 0, free = 0;
    for (size_t i = 0; i < mask.size(); ++i) {
        free += spiral.cells[i] == SpiralOutline::kFree;
        wrong += mask[i] != (spiral.cells[i] == SpiralOutline::kFree ? 0 : 1);
    }
    EXPECT_EQ(wrong, 0u);
    // Guards the comparison above: with hardly any corridor cells, a mask that selected everything
    // would be almost right.
    EXPECT_GT(free, mask.size() / 4);
}

TEST(CImageSelector, EmptyBoundsGiveNoMaskAndKeepTheCells) {
    CImageSelector selector;
    selector.AddPoint(1, 1);
    // With no shape added the bounds are empty, so no mask can be sized. Unlike after a successful
    // build, the point is kept.
    EXPECT_TRUE(selector.BuildMask(true).empty());
    EXPECT_EQ(selector.GetPointCount(), 1u);
}

TEST(CImageSelector, AddShapeUnitesBoundsChangedRectAndRedraws) {
    FakeView view;
    CImageSelector selector(&view);
    FrameShape frame;
    // The changed rectangle starts non-empty to show that AddShape extends it instead of replacing
    // it: (0, 0, 2, 2) joined with both frames gives (0, 0, 9, 11).
    CRect changed(0, 0, 2, 2);
    selector.AddShape(frame, {5, 5}, {8, 6}, 1, 1, true, &changed);
    selector.AddShape(frame, {1, 9}, {2, 10}, 1, 1, false, &changed);
    EXPECT_EQ(selector.GetBounds(), CRect(1, 5, 9, 11));
    EXPECT_EQ(changed, CRect(0, 0, 9, 11));
    // Only the first call asked for a redraw, and it covers that shape alone, not the united
    // bounds.
    ASSERT_EQ(view.redrawn.size(), 1u);
    EXPECT_EQ(view.redrawn[0], CRect(5, 5, 9, 7));
    EXPECT_EQ(selector.GetPointCount(), 8u + 4u);
}

TEST(CImageSelector, FilterRunsOnlyWhenAskedAndSetAndShrinksTheMask) {
    FakeView view;
    CImageSelector selector(&view);
    FrameShape frame;

    selector.AddShape(frame, {10, 20}, {14, 23}, 1, 1, false, nullptr);
    EXPECT_EQ(selector.BuildMask(true).size(), 20u);  // "SelectFilter" 0
    // The build above consumed the points, so the frame has to be drawn again.
    selector.AddShape(frame, {10, 20}, {14, 23}, 1, 1, false, nullptr);
    view.selectFilter = 2;
    EXPECT_EQ(selector.BuildMask(false).size(), 20u);
    EXPECT_EQ(view.filterCalls, 0);

    selector.Reset();
    selector.AddShape(frame, {10, 20}, {14, 23}, 1, 1, false, nullptr);
    const std::vector<uint8_t> mask = selector.BuildMask(true);
    EXPECT_EQ(view.filterCalls, 1);
    // The 5 x 4 mask loses its first row and column, leaving 4 x 3 = 12 cells; bounds and mask are
    // cut together.
    EXPECT_EQ(selector.GetBounds(), CRect(11, 21, 15, 24));
    EXPECT_EQ(mask, std::vector<uint8_t>(12, 1));

    view.clearAll = true;
    selector.AddShape(frame, {10, 20}, {14, 23}, 1, 1, false, nullptr);
    EXPECT_TRUE(selector.BuildMask(true).empty());
    // When the filter clears everything, the bounds are emptied along with the mask.
    EXPECT_TRUE(selector.GetBounds().IsRectNull());
}

TEST(CImageSelector, SetFromMaskKeepsOnlyEdgeCells) {
    const std::vector<uint8_t> full3(9, 1), full2(4, 1);
    CImageSelector selector;
    selector.AddPoint(50, 50);
    selector.SetFromMask(full3.data(), CRect(4, 5, 7, 8));
    // The point at (50, 50) is replaced, and the middle cell (5, 6) is left out because all four
    // of its neighbours are selected.
    EXPECT_EQ(selector.GetPointCount(), 8u);
    EXPECT_EQ(selector.GetBounds(), CRect(4, 5, 7, 8));
    for (const CPoint& p : selector.GetPoints()) EXPECT_FALSE(p == CPoint(5, 6));

    selector.SetFromMask(full2.data(), CRect(0, 0, 2, 2));
    EXPECT_EQ(selector.GetPointCount(), 4u);

    // A cell next to a hole is an edge cell too.
    const std::vector<uint8_t> ring = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    selector.SetFromMask(ring.data(), CRect(0, 0, 5, 5));
    // The 16 cells of the border and the 4 directly beside the hole count. The 4 cells that touch
    // the hole only at a corner do not.
    EXPECT_EQ(selector.GetPointCount(), 16u + 4u);

    // A null mask still sets the bounds but leaves no points.
    selector.SetFromMask(nullptr, CRect(1, 1, 3, 3));
    EXPECT_EQ(selector.GetPointCount(), 0u);
    EXPECT_EQ(selector.GetBounds(), CRect(1, 1, 3, 3));
}

TEST(CImageSelector, SetFromMaskOutlineBuildsTheSameMask) {
    const std::vector<uint8_t> original = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0};
    const CRect rect(-2, 3, 2, 7);
    CImageSelector selector;
    // Three inner cells are dropped here, leaving 9 of the 12 selected ones as edge. The fill has
    // to restore them while the unselected corners stay empty.
    selector.SetFromMask(original.data(), rect);
    EXPECT_EQ(selector.BuildMask(false), original);
}

TEST(CImageSelector, MoveToShiftsCellsAndBounds) {
    CImageSelector selector;
    FrameShape frame;
    selector.AddShape(frame, {2, 3}, {3, 4}, 1, 1, false, nullptr);
    selector.MoveTo({-1, 10});
    EXPECT_EQ(selector.GetBounds(), CRect(-1, 10, 1, 12));
    ASSERT_EQ(selector.GetPointCount(), 4u);
    EXPECT_EQ(selector.GetPoints()[0], CPoint(-1, 10));
    // The argument is the new top-left corner, not a distance, so repeating the move changes
    // nothing.
    selector.MoveTo({-1, 10});
    EXPECT_EQ(selector.GetPoints()[0], CPoint(-1, 10));
}

TEST(CImageSelector, RemoveLastPointsCopyFromResetAndRemoveAll) {
    CImageSelector selector;
    for (int i = 0; i < 5; ++i) selector.AddPoint(i, i);
    // The caller supplies the bounds that go with the remaining points; they are not worked out
    // from them.
    selector.RemoveLastPoints(2, CRect(0, 0, 3, 3));
    ASSERT_EQ(selector.GetPointCount(), 3u);
    EXPECT_EQ(selector.GetPoints().back(), CPoint(2, 2));
    EXPECT_EQ(selector.GetBounds(), CRect(0, 0, 3, 3));
    // Asking for more points than there are empties the list.
    selector.RemoveLastPoints(10, CRect(0, 0, 1, 1));
    EXPECT_EQ(selector.GetPointCount(), 0u);

    FakeView view;
    CImageSelector copy(&view);
    copy.AddPoint(9, 9);
    selector.AddPoint(7, 8);
    copy.CopyFrom(selector);
    EXPECT_EQ(copy.GetPoints(), std::vector<CPoint>{CPoint(7, 8)});
    EXPECT_EQ(copy.GetBounds(), CRect(0, 0, 1, 1));
    // Points and bounds are copied, but the target keeps its own view.
    EXPECT_EQ(copy.GetView(), &view);

    // This drops the points and keeps the bounds, whereas Reset clears both.
    copy.RemoveAllPoints();
    EXPECT_EQ(copy.GetPointCount(), 0u);
    EXPECT_EQ(copy.GetBounds(), CRect(0, 0, 1, 1));
    copy.AddPoint(1, 1);
    copy.Reset();
    EXPECT_EQ(copy.GetPointCount(), 0u);
    EXPECT_TRUE(copy.GetBounds().IsRectNull());
}

// Shapes and pens: the exact dots, their order and count, the bounds the
// shapes report, the patterns and the two filtering pens.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "RecordingHost.h"
#include "view/CShapeBezier.h"
#include "view/CShapeCircle.h"
#include "view/CShapeLine.h"
#include "view/CShapeLineAlign.h"
#include "view/CShapeLineCustom.h"
#include "view/CShapePenBroken.h"
#include "view/CShapePenCornerDelete.h"
#include "view/CShapeRectangle.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

// A vector keeps order and repeats, which these tests check. With the default size 0 the reported
// bounds do not grow beyond the dots.
struct RecordingPen : CShapePen {
    explicit RecordingPen(int size = 0) : size(size) {}
    void Plot(int x, int y) override { points.emplace_back(x, y); }
    int GetPenSize() const override { return size; }
    int size;
    Points points;
};

// The pen is new for each call but the shape is the caller's, so what a shape remembers between
// draws, such as a pattern phase, carries on.
Points Draw(CShape& shape, int x1, int y1, int x2, int y2, CRect* rect = nullptr) {
    RecordingPen pen;
    shape.Draw(pen, x1, y1, x2, y2, rect);
    return pen.points;
}

// Diagonal neighbours count, and a dot touches itself, so callers that count neighbours leave the
// dot itself out.
bool Touching(const std::pair<int, int>& a, const std::pair<int, int>& b) {
    return std::abs(a.first - b.first) <= 1 && std::abs(a.second - b.second) <= 1;
}

TEST(ShapeLine, SteepLinePlotsTheFiveDots) {
    CShapeLine line;
    // Four steps down for one across: at the halfway step the tie goes to the far column, giving
    // 4,9. Walked backwards the same tie gives 3,9, so erasing a line by redrawing it needs the
    // same direction.
    EXPECT_EQ(Draw(line, 3, 7, 4, 11), (Points{{3, 7}, {3, 8}, {4, 9}, {4, 10}, {4, 11}}));
    // Walked backwards the same line is its own mirror, not the same dots.
    EXPECT_EQ(Draw(line, 4, 11, 3, 7), (Points{{4, 11}, {4, 10}, {3, 9}, {3, 8}, {3, 7}}));
}

TEST(ShapeLine, APointIsPlottedOnceOrNotAtAll) {
    CShapeLine line;
    EXPECT_EQ(Draw(line, 2, 2, 2, 2), (Points{{2, 2}}));
    // Without its start, a line can be joined to the one before without plotting the joint twice.
    // A line of one dot then plots nothing.
    line.SetIncludeStart(false);
    EXPECT_EQ(Draw(line, 2, 2, 2, 2), Points{});
    EXPECT_EQ(Draw(line, 0, 0, 3, 1), (Points{{1, 0}, {2, 1}, {3, 1}}));
}

TEST(ShapeLine, EveryDirectionWalksConnectedDotsToTheEnd) {
    CShapeLine line;
    for (int dx = -9; dx <= 9; ++dx)
        for (int dy = -9; dy <= 9; ++dy) {
            const Points p = Draw(line, 5, 5, 5 + dx, 5 + dy);
            // One dot per step along the longer axis, plus the start. The assertion stops the test
            // here because front and back need a dot to read.
            ASSERT_EQ(int(p.size()), std::max(std::abs(dx), std::abs(dy)) + 1) << dx << "," << dy;
            EXPECT_EQ(p.front(), std::make_pair(5, 5));
            EXPECT_EQ(p.back(), std::make_pair(5 + dx, 5 + dy));
            for (size_t i = 1; i < p.size(); ++i) EXPECT_TRUE(Touching(p[i - 1], p[i])) << dx << "," << dy;
        }
}

TEST(ShapeLine, BoundsGrowByHalfThePen) {
    CShapeLine line;
    RecordingPen pen(5);
    CRect rect;
    line.Draw(pen, 10, 4, 2, 8, &rect);
    // Half of 5 is 2: columns 2 to 10 become 0 to 12 and rows 4 to 8 become 2 to 10. Right and
    // bottom lie one past the last dot, hence 13 and 11.
    EXPECT_EQ(rect, CRect(0, 2, 13, 11));
}

TEST(ShapeLineAlign, EndIsAdjustedToWholeRuns) {
    CShapeLineAlign line;
    CPoint end(6, 2);
    line.AdjustEnd(CPoint(0, 0), end);
    // Columns 0 to 6 are 7 dots for 3 rows, so 2 whole dots per row, 6 in all, and the line ends
    // at column 5.
    EXPECT_EQ(end, CPoint(5, 2));
    CRect rect;
    EXPECT_EQ(Draw(line, 0, 0, end.x, end.y, &rect), (Points{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}));
    EXPECT_EQ(rect, CRect(0, 0, 6, 3));
    // Steep and backwards: runs of two along y.
    end = CPoint(-2, -6);
    line.AdjustEnd(CPoint(0, 0), end);
    EXPECT_EQ(end, CPoint(-2, -5));
    // Axis-parallel ends stay.
    end = CPoint(7, 0);
    line.AdjustEnd(CPoint(0, 0), end);
    EXPECT_EQ(end, CPoint(7, 0));
}

TEST(ShapePattern, OnlyNumbersFromOneToAHundredAreKept) {
    CShapePattern pattern;
    pattern.Parse("3 x 0 150 2");
    EXPECT_EQ(pattern.runs, (std::vector<unsigned>{3, 2}));
    // Moves the index on, so the next parse has to set it back; an old index could point past the
    // end of a shorter list.
    pattern.index = 1;
    pattern.Parse("  7abc \t+4  -5 100 101 99999999999999999999 ");
    // Digits are read up to the first other character, so 7abc gives 7. The limit 100 is kept, 101
    // and -5 are dropped, and the number too long for an integer must not wrap round into the
    // range.
    EXPECT_EQ(pattern.runs, (std::vector<unsigned>{7, 4, 100}));
    EXPECT_EQ(pattern.index, 0);
    pattern.Parse("x y");
    EXPECT_TRUE(pattern.runs.empty());
}

TEST(ShapeLineCustom, StepsFollowThePatternAndItsPhaseCarriesOver) {
    CShapeLineCustom line;
    EXPECT_EQ(Draw(line, 0, 0, 3, 1), (Points{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));  // plain without a pattern
    line.ParsePattern("2");
    CPoint end(5, 5);
    line.AdjustEnd(CPoint(0, 0), end);
    // Two dots per row: six columns make three rows, so the pattern sets the end row, whatever the
    // cursor said.
    EXPECT_EQ(end, CPoint(5, 2));
    EXPECT_EQ(Draw(line, 0, 0, 5, 2), (Points{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}));
    line.ParsePattern("1 3");
    // The first run gives one dot, then two of the three dots in the second are used. The column
    // steps on after a run even though the end is in column 0.
    EXPECT_EQ(Draw(line, 0, 0, 0, 2), (Points{{0, 0}, {1, 1}, {1, 2}}));
    // Index and counter went on: the next draw finishes the second run first.
    EXPECT_EQ(Draw(line, 0, 0, 0, 2), (Points{{0, 0}, {1, 1}, {2, 2}}));
    line.ResetPhase();
    EXPECT_EQ(Draw(line, 0, 0, 0, 2), (Points{{0, 0}, {1, 1}, {1, 2}}));
}

TEST(ShapeRectangle, SquareCornersPlotEachOutlineDotOnce) {
    CShapeRectangle rectangle;
    CRect bounds;
    const Points p = Draw(rectangle, 7, 2, 2, 5, &bounds);  // 6 x 4, corners in any order
    // 6 x 4 dots: the four sides add up to 20, and the corners, counted twice, take off 4.
    EXPECT_EQ(p.size(), size_t(2 * (6 + 4) - 4));
    const std::set<std::pair<int, int>> unique(p.begin(), p.end());
    EXPECT_EQ(unique.size(), p.size());
    for (const auto& [x, y] : p) EXPECT_TRUE(x == 2 || x == 7 || y == 2 || y == 5) << x << "," << y;
    EXPECT_EQ(p.front(), std::make_pair(7, 3));  // the first corner's dot comes last
    EXPECT_EQ(p.back(), std::make_pair(7, 2));
    EXPECT_EQ(bounds, CRect(2, 2, 8, 6));
}

TEST(ShapeRectangle, ARowIsALineWithBothEnds) {
    CShapeLine line;
    line.SetIncludeStart(false);
    CShapeRectangle rectangle(&line);
    EXPECT_EQ(Draw(rectangle, 1, 3, 4, 3), (Points{{1, 3}, {2, 3}, {3, 3}, {4, 3}}));
    // Drawing the row switched the start back on in the line it was given, so a caller that shares
    // its line must set the option again.
    EXPECT_TRUE(line.GetIncludeStart());
}

TEST(ShapeRectangle, RoundCornersStayInsideAndCloseTheOutline) {
    // Twice the radius, but no more than the shorter side: 20 is cut to 6. In the second call 8
    // fits.
    EXPECT_EQ(CShapeRectangle::CornerDiameter(20, 6, 10), 6);
    EXPECT_EQ(CShapeRectangle::CornerDiameter(20, 30, 4), 8);
    CShapeRectangle rectangle;
    rectangle.SetCornerRadius(3);
    const Points p = Draw(rectangle, 0, 0, 11, 9);
    const std::set<std::pair<int, int>> dots(p.begin(), p.end());
    for (const auto& [x, y] : dots) {
        EXPECT_TRUE(x >= 0 && x <= 11 && y >= 0 && y <= 9);
        // A dot off the four sides may lie just in a 3 x 3 corner area: columns 0 to 2 or 9 to 11,
        // with rows 0 to 2 or 7 to 9.
        EXPECT_TRUE(x == 0 || x == 11 || y == 0 || y == 9 || ((x < 3 || x > 8) && (y < 3 || y > 6))) << x << "," << y;
    }
    EXPECT_FALSE(dots.count({0, 0}));  // the corners are cut
    EXPECT_TRUE(dots.count({5, 0}) && dots.count({11, 5}) && dots.count({5, 9}) && dots.count({0, 5}));
    // Closed: every dot has at least two others around it.
    for (const auto& d : dots) {
        int around = 0;
        for (const auto& e : dots) around += e != d && Touching(d, e);
        EXPECT_GE(around, 2) << d.first << "," << d.second;
    }
}

TEST(ShapeCircle, OutlineIsSymmetricClosedAndReachesEachSide) {
    CShapeCircle circle;
    for (auto [w, h] : {std::pair{9, 9}, {10, 6}, {7, 12}, {2, 2}}) {
        CRect bounds;
        const Points p = Draw(circle, w - 1 + 3, 4, 3, h - 1 + 4, &bounds);
        EXPECT_EQ(bounds, CRect(3, 4, 3 + w, 4 + h));
        const std::set<std::pair<int, int>> dots(p.begin(), p.end());
        int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
        for (const auto& [x, y] : dots) {
            // Mirrored columns add up to left plus right: for width 9 that is 3 + 11 = 14, so
            // column 5 pairs with 9.
            EXPECT_TRUE(dots.count({2 * 3 + w - 1 - x, y})) << w << "x" << h;  // left-right
            EXPECT_TRUE(dots.count({x, 2 * 4 + h - 1 - y})) << w << "x" << h;  // top-bottom
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
            int around = 0;
            for (const auto& e : dots) around += e != std::make_pair(x, y) && Touching({x, y}, e);
            EXPECT_GE(around, dots.size() > 2 ? 2 : 1) << w << "x" << h << " at " << x << "," << y;
        }
        EXPECT_EQ(CRect(minX, minY, maxX + 1, maxY + 1), bounds);
    }
}

TEST(ShapeCircle, OddWidthVisitsItsMiddleColumnFromBothSides) {
    CShapeCircle circle;
    const Points p = Draw(circle, 0, 0, 4, 4);
    // The two halves meet in column 2 of 5, and both plot it. A pen that counts dots or inverts
    // them has to allow for the repeat.
    EXPECT_EQ(std::count(p.begin(), p.end(), std::make_pair(2, 0)), 2);
    EXPECT_EQ(std::count(p.begin(), p.end(), std::make_pair(2, 4)), 2);
}

TEST(ShapeBezier, SamplesEndAtTheLastControlPoint) {
    CShapeBezier bezier;
    const std::vector<CPoint> points{{0, 0}, {30, 40}, {60, 0}};
    bezier.SetControlPoints(&points);
    CRect bounds;
    const Points p = Draw(bezier, 0, 0, 0, 0, &bounds);
    EXPECT_EQ(p.front(), std::make_pair(0, 0));
    EXPECT_EQ(p.back(), std::make_pair(60, 0));
    for (size_t i = 1; i < p.size(); ++i) EXPECT_TRUE(Touching(p[i - 1], p[i]));
    EXPECT_EQ(std::count(p.begin(), p.end(), std::make_pair(0, 0)), 1);
    // The peak lies at t = 1/2, between two of the 60 samples.
    EXPECT_EQ(CShapeBezier::Evaluate(points, 0.5), CPoint(30, 20));
    EXPECT_EQ(bounds, CRect(0, 0, 61, 20));
}

TEST(ShapeBezier, TwoPointsAreALineAndFewerAreRefused) {
    RecordingHost host;
    CShapeBezier bezier;
    EXPECT_EQ(Draw(bezier, 0, 0, 5, 5), Points{});  // no list
    std::vector<CPoint> points{{1, 1}};
    bezier.SetControlPoints(&points);
    // Starts out non-empty, so the check below shows that a refused draw clears the bounds.
    CRect bounds(1, 1, 2, 2);
    EXPECT_EQ(Draw(bezier, 0, 0, 5, 5, &bounds), Points{});
    EXPECT_TRUE(bounds.IsRectEmpty());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "ベジェには２点以上の情報が必要です。");
    // The list grows without being set again and the curve sees the new point: it keeps the
    // address, so the vector must outlive it.
    points.push_back({3, 2});
    EXPECT_EQ(Draw(bezier, 0, 0, 5, 5), (Points{{1, 1}, {2, 2}, {3, 2}}));
}

TEST(ShapePenBroken, RunsAlternateDrawnAndSkippedAcrossShapes) {
    RecordingPen target(3);
    CShapePenBroken broken(&target);
    EXPECT_EQ(broken.GetPenSize(), 3);
    CShapeLine line;
    broken.ParsePattern("2 1");
    line.Draw(broken, 0, 0, 4, 0, nullptr);
    line.Draw(broken, 0, 1, 3, 1, nullptr);
    // Two drawn, one skipped, two drawn on the first line; the skip due next falls on 0,1, the
    // first dot of the second line.
    EXPECT_EQ(target.points, (Points{{0, 0}, {1, 0}, {3, 0}, {4, 0}, {1, 1}, {2, 1}}));
    // A single run draws everything.
    target.points.clear();
    broken.ParsePattern("4");
    line.Draw(broken, 0, 0, 2, 0, nullptr);
    EXPECT_EQ(target.points, (Points{{0, 0}, {1, 0}, {2, 0}}));
}

TEST(ShapePenCornerDelete, LCornersAreReportedUnlessPassedBefore) {
    CShapePenCornerDelete pen;
    CShapeLine line;
    // Reset has already told the pen the first dot, so the lines leave out their starts and hand
    // on just the new dots.
    line.SetIncludeStart(false);
    pen.Reset(CPoint(0, 0));
    line.Draw(pen, 0, 0, 1, 0, nullptr);
    line.Draw(pen, 1, 0, 1, 1, nullptr);
    EXPECT_EQ(pen.GetRemovedCorners(), (std::vector<CPoint>{{1, 0}}));
    EXPECT_EQ(pen.GetKeptPoints(), (std::vector<CPoint>{{1, 1}}));
    // A diagonal step is no corner; a repeated dot is ignored.
    pen.ClearRemovedCorners();
    pen.Plot(2, 2);
    pen.Plot(2, 2);
    EXPECT_TRUE(pen.GetRemovedCorners().empty());
    // A turn on a dot the stroke passed before keeps that dot.
    pen.Reset(CPoint(0, 0));
    // The stroke loops round and turns at 2,0 on its way back. Removing that dot would cut the
    // first pass, so it is kept; the same turn without an earlier pass, tested next, is removed.
    for (auto [x, y] : {std::pair{1, 0}, {2, 0}, {3, 0}, {4, 1}, {3, 2}, {2, 1}, {2, 0}, {1, 0}}) pen.Plot(x, y);
    EXPECT_TRUE(pen.GetRemovedCorners().empty());
    pen.Reset(CPoint(2, 2));
    for (auto [x, y] : {std::pair{2, 1}, {2, 0}, {1, 0}}) pen.Plot(x, y);
    EXPECT_EQ(pen.GetRemovedCorners(), (std::vector<CPoint>{{2, 0}}));
}

TEST(ShapePen, VerticalRuns) {
    RecordingPen pen;
    pen.PlotVerticalRun(2, 1, 5, false);
    pen.PlotVerticalRun(5, 2, 3, true);
    pen.PlotVerticalRun(4, 3, 4, false);
    // The first run leaves out its start row 2, the second goes upwards from 5 with its start, and
    // the third starts and ends in row 4 and still plots that dot once, unlike a line without its
    // start.
    EXPECT_EQ(pen.points, (Points{{1, 3}, {1, 4}, {1, 5}, {2, 5}, {2, 4}, {2, 3}, {3, 4}}));
}

}  // namespace

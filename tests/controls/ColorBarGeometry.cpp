/*
 * Checks how a colour bar's size and dpi turn into arrow and gradient measures, and how gradient
 * columns then map to colours, pointer values and thumb positions. At 96 dpi the arrows and frame
 * take 40 pixels, so the tests write widths as gradient plus 40.
 */
#include <gtest/gtest.h>

#include "controls/ColorBarGeometry.h"

namespace {

TEST(ColorBarGeometry, MetricsAt96Dpi) {
    const ColorBarGeometry g = ComputeColorBar(340, 18, 96);
    EXPECT_EQ(g.arrow, 16);
    EXPECT_EQ(g.thumb, 5);
    EXPECT_EQ(g.GradientRows(), 9);
    EXPECT_EQ(g.GradientWidth(), 340 - 2 * (16 + 2 + 2));
    EXPECT_EQ(g.TrackStart(), g.gradientLeft);
    const ColorBarGeometry big = ComputeColorBar(400, 30, 192);
    EXPECT_EQ(big.arrow, 32);
    EXPECT_EQ(big.thumb, 7);
}

TEST(ColorBarGeometry, AWideTrackUses250Colours) {
    ColorBarGeometry g = ComputeColorBar(300 + 40, 18, 96);
    ASSERT_EQ(g.GradientWidth(), 300);
    EXPECT_EQ(g.ColorCount(), 250);
    EXPECT_EQ(g.ColumnColor(0), 0);
    EXPECT_EQ(g.ColumnColor(299), 249);
    int repeated = 0;
    // Over 300 columns the colour climbs from 0 to 249 in 299 steps: 249 of them advance by one
    // and 50 repeat, so no colour is skipped.
    for (int c = 1; c < 300; ++c) {
        const int step = g.ColumnColor(c) - g.ColumnColor(c - 1);
        ASSERT_TRUE(step == 0 || step == 1) << c;
        repeated += step == 0;
    }
    EXPECT_EQ(repeated, 50);  // each colour covers one or two columns
}

TEST(ColorBarGeometry, PointerValuesAndThumb) {
    const ColorBarGeometry g = ComputeColorBar(250 + 40, 18, 96);
    ASSERT_EQ(g.GradientWidth(), 250);
    struct Case {
        int column, value;
    };
    // The expected values fit (column + 1) * 255 / 250, rounded: column 0 gives 1 and column 124
    // gives 128. Value 0 is therefore reached just left of the gradient.
    for (const Case& c : {Case{0, 1}, Case{249, 255}, Case{-1, 0}, Case{-30, 0}, Case{400, 255}, Case{124, 128}})
        EXPECT_EQ(g.ValueAt(c.column, 255), c.value) << c.column;
    EXPECT_EQ(g.ThumbPos(0, 255), 0);
    EXPECT_EQ(g.ThumbPos(255, 255), 249);
    EXPECT_EQ(g.ThumbPos(128, 255), 124);
}

TEST(ColorBarGeometry, DegenerateBarsStayInRange) {
    // Maximum 0: thumb and values at 0.
    const ColorBarGeometry g = ComputeColorBar(290, 18, 96);
    EXPECT_EQ(g.ThumbPos(0, 0), 0);
    EXPECT_EQ(g.ValueAt(100, 0), 0);
    // One column: the thumb stays on it and the column is the maximum.
    const ColorBarGeometry one = ComputeColorBar(41, 18, 96);
    ASSERT_EQ(one.GradientWidth(), 1);
    EXPECT_EQ(one.ColorCount(), 1);
    EXPECT_EQ(one.ThumbPos(200, 255), 0);
    EXPECT_EQ(one.ValueAt(0, 255), 255);
    EXPECT_EQ(one.ValueAt(-1, 255), 0);
    EXPECT_EQ(one.ColumnColor(0), 0);
    // Narrower than arrows and frame: no gradient at all.
    const ColorBarGeometry none = ComputeColorBar(30, 18, 96);
    // 30 - 40 is negative, and the colour count must not follow it below 0.
    EXPECT_LE(none.GradientWidth(), 0);
    EXPECT_EQ(none.ColorCount(), 0);
    EXPECT_EQ(none.ThumbPos(5, 10), 0);
}

}  // namespace

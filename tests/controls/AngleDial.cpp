/*
 * Checks the dial's arithmetic without a window: a pointer position becomes an angle that runs
 * counterclockwise from the right although y grows downwards, and a client size becomes the
 * square, knob and needle that the angle is drawn with.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "controls/AngleDial.h"

namespace {

TEST(AngleDial, PointsGiveAnglesAndShiftSnapsToTheNearest45) {
    const CPoint c{50, 50};
    EXPECT_EQ(AngleFromPoint(c, {90, 50}, false), 0);
    EXPECT_EQ(AngleFromPoint(c, {50, 10}, false), 90);
    EXPECT_EQ(AngleFromPoint(c, {10, 50}, false), 180);
    EXPECT_EQ(AngleFromPoint(c, {50, 90}, false), 270);

    struct Snap {
        int degrees, expected;
    };
    // The values sit on both sides of the halfway points, and 338 and above wrap to 0, not 360.
    for (Snap s : std::initializer_list<Snap>{{22, 0}, {23, 45}, {337, 315}, {338, 0}, {359, 0}, {67, 45}, {68, 90}}) {
        // Aims at the middle of a degree from 1000 pixels away, so rounding to whole pixels cannot
        // tip the result into a neighbouring degree.
        const double a = (s.degrees + 0.5) * std::acos(-1.0) / 180;
        const CPoint p{50 + int(std::lround(std::cos(a) * 1000)), 50 - int(std::lround(std::sin(a) * 1000))};
        ASSERT_EQ(AngleFromPoint(c, p, false), s.degrees);
        EXPECT_EQ(AngleFromPoint(c, p, true), s.expected) << s.degrees;
    }
}

TEST(AngleDial, LargestCentredSquareAndNeedle) {
    const AngleDialGeometry dial = ComputeAngleDial(200, 100);
    EXPECT_EQ(dial.square, CRect(50, 0, 150, 100));
    EXPECT_EQ(dial.centre.x, 100);
    EXPECT_EQ(dial.centre.y, 50);
    EXPECT_EQ(dial.knob, CRect(98, 48, 103, 53));
    EXPECT_EQ(dial.needleLength, 40);
    const CPoint up = NeedleEnd(dial, 90);
    EXPECT_EQ(up.x, 100);
    EXPECT_EQ(up.y, 10);
    EXPECT_EQ(NeedleEnd(dial, 180).x, 60);
    EXPECT_TRUE(ComputeAngleDial(0, 100).square.IsRectNull());
}

}  // namespace

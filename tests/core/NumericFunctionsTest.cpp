/*
 * Checks small numeric helpers for clamping, flooring, index wrapping, snapping, angles and
 * rectangles against results worked out by hand. Many of the helpers change their argument through
 * a pointer or reference, so a test sets a variable, makes the call and then looks at the
 * variable. The two wrap tests run from tables that share one case type, and the rectangle tests
 * share one comparing function. Much of the weight lies on the edges: negative input, zero or
 * negative counts, values that do not fit an int, and NaN.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/NumericFunctions.h"

namespace {

// The return value is the value from before the clamp, so a caller can tell whether anything was
// cut: 300 comes back while v becomes 255, but 17 comes back with v still 17.
TEST(Clamp, ClampsInPlaceAndReturnsThePreviousValue) {
    int v = 300;
    EXPECT_EQ(ClampInt(&v, 0, 255), 300);
    EXPECT_EQ(v, 255);
    v = -4;
    EXPECT_EQ(ClampInt(&v, 0, 255), -4);
    EXPECT_EQ(v, 0);
    v = 17;
    EXPECT_EQ(ClampInt(&v, 0, 255), 17);
    EXPECT_EQ(v, 17);

    double d = 1.5;
    EXPECT_EQ(ClampDouble(&d, 0.0, 1.0), 1.5);
    EXPECT_EQ(d, 1.0);
}

TEST(Order, OrderPairAndSwapByte) {
    int a = 9, b = 3;
    OrderPair(a, b);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 9);
    // The second call gets a pair already in order and must leave it alone; an unconditional swap
    // would pass the first check and fail here.
    OrderPair(a, b);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 9);

    uint8_t x = 1, y = 200;
    SwapByte(x, y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 1);
}

// A plain cast cuts towards zero and would give -1 for -1.5 and 0 for -0.25. Casting a double
// outside the int range, or NaN, is undefined in C++, so the function has to settle these first:
// huge values stop at INT_MAX or INT_MIN, and NaN gives 0.
TEST(FloorToInt, RoundsTowardsMinusInfinity) {
    EXPECT_EQ(FloorToInt(2.7), 2);
    EXPECT_EQ(FloorToInt(-1.5), -2);
    EXPECT_EQ(FloorToInt(-2.0), -2);
    EXPECT_EQ(FloorToInt(-0.25), -1);
    EXPECT_EQ(FloorToInt(1e300), INT_MAX);
    EXPECT_EQ(FloorToInt(-1e300), INT_MIN);
    EXPECT_EQ(FloorToInt(std::numeric_limits<double>::quiet_NaN()), 0);
}

struct WrapCase {
    int value;
    // For WrapIndex this is the number of values, so results run from 0 to count - 1. For
    // WrapInclusive it is the highest value, so results run from 0 to count.
    int count;
    int expected;
};

class WrapIndexTest : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapIndexTest, WrapsIntoRange) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(WrapIndex(c.value, c.count), c.expected);
    int v = c.value;
    WrapIndexInPlace(&v, c.count);
    EXPECT_EQ(v, c.expected);
}

// The % operator keeps the sign of the dividend, so -11 % 5 is -1 and needs 5 added to give 4.
// INT_MIN with 7 leaves -2, hence 5. Counts of 0 and -2 give 0 instead of a division by zero or a
// negative range.
INSTANTIATE_TEST_SUITE_P(Table, WrapIndexTest,
                         testing::Values(WrapCase{-1, 5, 4}, WrapCase{-5, 5, 0}, WrapCase{7, 5, 2}, WrapCase{0, 5, 0},
                                         WrapCase{4, 5, 4}, WrapCase{5, 5, 0}, WrapCase{-6, 5, 4}, WrapCase{-11, 5, 4},
                                         WrapCase{INT_MIN, 7, 5}, WrapCase{INT_MAX, 10, 7}, WrapCase{3, 0, 0},
                                         WrapCase{3, -2, 0}));

class WrapInclusiveTest : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapInclusiveTest, WrapsIntoZeroToMaximum) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(WrapInclusive(c.value, c.count), c.expected);
}

// The period is one more than the maximum: with 359, the value 719 loses 360 and gives 359. A
// maximum of INT_MAX makes the period 2^31, which no int can hold, and a maximum of -1 makes it
// zero, which must yield 0 without a division.
INSTANTIATE_TEST_SUITE_P(Table, WrapInclusiveTest,
                         testing::Values(WrapCase{-1, 359, 359}, WrapCase{-360, 359, 0}, WrapCase{360, 359, 0},
                                         WrapCase{719, 359, 359}, WrapCase{-2, 1, 0}, WrapCase{-3, 1, 1},
                                         WrapCase{359, 359, 359}, WrapCase{0, 0, 0}, WrapCase{5, 0, 0},
                                         WrapCase{-1, INT_MAX, INT_MAX}, WrapCase{12, -1, 0}));

TEST(SnapPointDown, RoundsEachCoordinateDownToItsUnit) {
    struct Case {
        POINT in;
        SIZE unit;
        POINT out;
    };
    // Rounding goes down also below zero, so -5 with unit 4 becomes -8, not -4. The last case has
    // units 0 and -2, which leave their coordinates unchanged.
    const std::vector<Case> cases = {
        {{-5, 7}, {4, 4}, {-8, 4}},   {{-8, 8}, {4, 4}, {-8, 8}},        {{0, -1}, {3, 5}, {0, -5}},
        {{13, 13}, {1, 16}, {13, 0}}, {{-1, -16}, {16, 16}, {-16, -16}}, {{7, -7}, {0, -2}, {7, -7}},
    };
    for (const Case& c : cases) {
        POINT p = c.in;
        SnapPointDown(&p, c.unit);
        EXPECT_EQ(p.x, c.out.x) << c.in.x << "," << c.in.y;
        EXPECT_EQ(p.y, c.out.y) << c.in.x << "," << c.in.y;
    }
}

TEST(PowerAndBinomial, SmallValuesAndLimits) {
    EXPECT_EQ(PowerInt(2.0, 10), 1024.0);
    EXPECT_EQ(PowerInt(0.5, 3), 0.125);
    EXPECT_EQ(PowerInt(7.0, 0), 1.0);
    // A negative exponent counts as zero and gives 1; no reciprocal is formed.
    EXPECT_EQ(PowerInt(7.0, -3), 1.0);

    EXPECT_EQ(BinomialCoefficient(4, 2), 6);
    EXPECT_EQ(BinomialCoefficient(9, 0), 1);
    EXPECT_EQ(BinomialCoefficient(0, 0), 1);
    EXPECT_EQ(BinomialCoefficient(5, 5), 1);
    EXPECT_EQ(BinomialCoefficient(5, 7), 0);
    // Bernstein weights of a cubic curve.
    EXPECT_EQ(BinomialCoefficient(3, 1), 3);
    EXPECT_EQ(BinomialCoefficient(3, 2), 3);
    // Beyond the range of the 32-bit products: still exact, then saturated.
    EXPECT_EQ(BinomialCoefficient(30, 15), 155117520);
    // The true value is 2333606220, just above INT_MAX (2147483647).
    EXPECT_EQ(BinomialCoefficient(34, 17), INT_MAX);
}

// Angles run counterclockwise as seen on the screen, where y grows downwards. So {11, 11}, to the
// lower right of the origin, lies at 315 degrees and not at 45. Two equal points have no direction
// and give 0.
TEST(Angles, PiAndDirections) {
    EXPECT_DOUBLE_EQ(GetPi(), 3.14159265358979323846);
    const POINT o{10, 10};
    EXPECT_FLOAT_EQ(GetAngleDegrees(o, {20, 10}), 0.0f);
    EXPECT_FLOAT_EQ(GetAngleDegrees(o, {10, 0}), 90.0f);  // up on the screen
    EXPECT_FLOAT_EQ(GetAngleDegrees(o, {0, 10}), 180.0f);
    EXPECT_FLOAT_EQ(GetAngleDegrees(o, {10, 20}), 270.0f);
    EXPECT_FLOAT_EQ(GetAngleDegrees(o, {11, 11}), 315.0f);
    EXPECT_FLOAT_EQ(GetAngleDegrees(o, {9, 9}), 135.0f);
    EXPECT_FLOAT_EQ(GetAngleDegrees(o, o), 0.0f);

    EXPECT_FLOAT_EQ(GetPointDistance({0, 0}, {3, 4}), 5.0f);
    EXPECT_FLOAT_EQ(GetPointDistance({-1, -1}, {-1, -1}), 0.0f);
    // The x difference of 200000 squares to 4e10, which overflows 32 bits, so the squares need a
    // wider type.
    EXPECT_FLOAT_EQ(GetPointDistance({-100000, 0}, {100000, 0}), 200000.0f);
}

TEST(Angles, NormalizeDegreesIntoOneTurn) {
    struct Case {
        double in;
        double out;
    };
    const std::vector<Case> cases = {
        {-30, 330},     {-400, 320}, {-360, 0},    {-720, 0},   {0, 0},
        {359.5, 359.5}, {360, 0},    {720.5, 0.5}, {1000, 280}, {-0.5, 359.5},
    };
    for (const Case& c : cases) {
        double a = c.in;
        NormalizeDegrees(&a);
        EXPECT_DOUBLE_EQ(a, c.out) << c.in;
        float f = static_cast<float>(c.in);
        NormalizeDegreesFloat(&f);
        EXPECT_FLOAT_EQ(f, static_cast<float>(c.out)) << c.in;
    }
    // In double arithmetic -1e-20 + 360 rounds to exactly 360, which is outside the range. Adding
    // a turn to a negative angle is therefore not enough to keep the result below 360.
    double tiny = -1e-20;
    NormalizeDegrees(&tiny);
    EXPECT_GE(tiny, 0.0);
    EXPECT_LT(tiny, 360.0);
}

void ExpectRect(const RECT& r, int l, int t, int rr, int b) {
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rr);
    EXPECT_EQ(r.bottom, b);
}

TEST(Rects, MakeAndCenter) {
    RECT r;
    // The last two arguments are width and height: right is -3 + 10 = 7 and bottom is 4 + 20 = 24.
    MakeRect(&r, -3, 4, 10, 20);
    ExpectRect(r, -3, 4, 7, 24);
    // The odd remainder goes below: (50 - 11) / 2 gives 19 for the top. A size larger than the box
    // hangs over evenly, so 30 in the span 10 to 20 starts at 0.
    CenterSizeInRect(&r, CRect(0, 0, 100, 50), SIZE{30, 11});
    ExpectRect(r, 35, 19, 65, 30);
    CenterSizeInRect(&r, CRect(10, 10, 20, 20), SIZE{30, 30});
    ExpectRect(r, 0, 0, 30, 30);
}

// The last argument allows enlarging. Without it a smaller size keeps its measure and is only
// centred; with it 50 x 25 grows to 100 x 50. Larger sizes shrink either way: 30 x 90 in a box 60
// high becomes 20 x 60, with its left edge at 40.
TEST(Rects, FitSizeInRect) {
    RECT r;
    FitSizeInRect(&r, CRect(0, 0, 100, 100), SIZE{200, 100}, false);
    ExpectRect(r, 0, 25, 100, 75);
    FitSizeInRect(&r, CRect(0, 0, 100, 100), SIZE{50, 50}, false);
    ExpectRect(r, 25, 25, 75, 75);
    FitSizeInRect(&r, CRect(0, 0, 100, 100), SIZE{50, 25}, true);
    ExpectRect(r, 0, 25, 100, 75);
    FitSizeInRect(&r, CRect(0, 0, 100, 60), SIZE{30, 90}, false);  // taller than the box
    ExpectRect(r, 40, 0, 60, 60);
    FitSizeInRect(&r, CRect(0, 0, 90, 60), SIZE{30, 20}, true);  // same aspect ratio: the box
    ExpectRect(r, 0, 0, 90, 60);
    FitSizeInRect(&r, CRect(0, 0, 100, 100), SIZE{1000, 1}, false);  // at least one pixel high
    ExpectRect(r, 0, 49, 100, 50);
    FitSizeInRect(&r, CRect(0, 0, 100, 100), SIZE{7, 0}, true);  // degenerate size stays sane
    EXPECT_GE(r.right - r.left, 1);
    EXPECT_GE(r.bottom - r.top, 1);
}

TEST(Rects, DifferenceRect) {
    std::vector<uint8_t> a(8 * 4, 7), b = a;
    // Filled with other values beforehand, to show that equal buffers overwrite the rectangle with
    // an empty one.
    RECT r{1, 2, 3, 4};
    GetDifferenceRect(&r, a.data(), b.data(), 8, 4);
    ExpectRect(r, 0, 0, 0, 0);

    // The changed bytes are at column 2, row 1 and column 5, row 3. Right and bottom are
    // exclusive, so the result ends at 6 and 4.
    b[1 * 8 + 2] = 0;
    b[3 * 8 + 5] = 0;
    GetDifferenceRect(&r, a.data(), b.data(), 8, 4);
    ExpectRect(r, 2, 1, 6, 4);

    b = a;
    b[0] = 1;
    b[31] = 1;
    GetDifferenceRect(&r, a.data(), b.data(), 8, 4);
    ExpectRect(r, 0, 0, 8, 4);
}

}  // namespace

// The effect dialogs' arithmetic: scaling, the rotation dial, continuous
// rotation angles, colour-number marks and the custom filter's stored matrix.
#include <gtest/gtest.h>

#include <limits>

#include "effects/EffectDialogRules.h"

namespace {

const CSize kLimits(8000, 8000);

TEST(EffectDialogRules, ScalingByFactorPercentAndAspect) {
    const CSize size(33, 20);
    // 33 * 50 / 100 is 16.5 and the percentage cuts it down to 16, while the times and one-nth
    // kinds round halves up: 49.5 gives 50 below and 16.5 gives 17.
    EXPECT_EQ(ScaleSizeByFactor(size, kScalePercent, 1.0, 50, kLimits), CSize(16, 10));
    EXPECT_EQ(ScaleSizeByFactor(size, kScaleTimes, 1.5, 100, kLimits), CSize(50, 30)) << "49.5 rounds away";
    EXPECT_EQ(ScaleSizeByFactor(size, kScaleOneNth, 2.0, 100, kLimits), CSize(17, 10));
    EXPECT_EQ(ScaleSizeByFactor(size, kScaleOneNth, 0.0, 100, kLimits), size) << "factor 0 keeps the size";
    // Each side is clamped to its own limit, so the 4:3 shape is not kept here.
    EXPECT_EQ(ScaleSizeByFactor(CSize(4000, 3000), kScaleTimes, 1000, 100, kLimits), kLimits);
    // Zero percent would leave nothing; both sides are raised to 1.
    EXPECT_EQ(ScaleSizeByFactor(size, kScalePercent, 1.0, 0, kLimits), CSize(1, 1));
    // The width works out at 800000 and is cut to the limit, while the height of 600000 stays
    // below it.
    EXPECT_EQ(ScaleSizeByFactor(CSize(8000, 6000), kScalePercent, 1.0, 10000, CSize(700000, 700000)),
              CSize(700000, 600000))
        << "no overflow in the percentage";
    EXPECT_EQ(AspectHeightForWidth(size, 66), 40);
    EXPECT_EQ(AspectWidthForHeight(size, 40), 66);
    EXPECT_EQ(AspectHeightForWidth(CSize(100, 1), 10), 1) << "at least 1";
}

TEST(EffectDialogRules, RotationDialFollowsTheDirection) {
    // Direction 1 mirrors the dial, 360 - 90 = 270, but 0 stays 0 rather than becoming 360.
    // Fractions are dropped, so 90.7 reads as 90.
    EXPECT_EQ(RotateDialFromAngle(90, 1), 270);
    EXPECT_EQ(RotateDialFromAngle(90.7, 0), 90);
    EXPECT_EQ(RotateDialFromAngle(0, 1), 0);
    EXPECT_EQ(RotateAngleFromDial(45, 1), 315);
    EXPECT_EQ(RotateAngleFromDial(45, 0), 45);
    EXPECT_EQ(RotateAngleFromDial(0, 1), 0);
}

TEST(EffectDialogRules, ContinuousRotationAngles) {
    struct Case {
        int mode;
        RotateContAngles in;
        double step, end;
    } cases[] = {
        {0, {0, 7, 90, 1}, 0, 90},  {0, {0, 0, 90, 4}, 30, 90},   {1, {10, 20, 0, 5}, 20, 90},
        {2, {0, 0, 0, 4}, 90, 270}, {3, {0, 0, 0, 4}, -90, -270},
    };
    // Mode 0 derives the step from the end, 90 / (4 - 1) = 30, with step 0 for a single picture.
    // Mode 1 derives the end, 10 + 4 * 20 = 90. Modes 2 and 3 split a full turn by the count, 360
    // / 4, and differ in sign.
    for (const Case& c : cases) {
        RotateContAngles a = c.in;
        RecomputeRotateCont(c.mode, a);
        EXPECT_DOUBLE_EQ(a.step, c.step) << c.mode;
        EXPECT_DOUBLE_EQ(a.end, c.end) << c.mode;
    }
}

TEST(EffectDialogRules, IndexOffsetWrapsOrClamps) {
    // 14 + 3 = 17 wraps to 1 or stops at 15; 1 - 3 = -2 wraps to 14 or stops at 0.
    EXPECT_EQ(IndexOffsetTarget(14, 3, true, 16), 1);
    EXPECT_EQ(IndexOffsetTarget(14, 3, false, 16), 15);
    EXPECT_EQ(IndexOffsetTarget(1, -3, true, 16), 14);
    EXPECT_EQ(IndexOffsetTarget(1, -3, false, 16), 0);
    EXPECT_EQ(IndexOffsetTarget(0, -256, true, 16), 0);
}

TEST(EffectDialogRules, StoredMatrixNeeds49PiecesAndClampsEachWeight) {
    std::array<int32_t, 49> weights{};
    // The marker value 7 shows whether a refused text has written to the array.
    weights.fill(7);
    std::string text48;
    for (int i = 0; i < 48; ++i) text48 += (i ? "," : "") + std::to_string(i);
    EXPECT_FALSE(ParseFilterMatrix(text48, weights));
    EXPECT_EQ(weights[0], 7) << "48 pieces leave the weights";
    EXPECT_FALSE(ParseFilterMatrix("", weights));

    // Numbers beyond 32 bits go to the nearest limit, text without leading digits reads as 0, and
    // "12x" keeps its leading 12.
    std::string text = "99999999999999999999,-99999999999999999999,abc,12x";
    for (int i = 4; i < 49; ++i) text += "," + std::to_string(i);
    ASSERT_TRUE(ParseFilterMatrix(text, weights));
    EXPECT_EQ(weights[0], std::numeric_limits<int32_t>::max());
    EXPECT_EQ(weights[1], std::numeric_limits<int32_t>::min());
    EXPECT_EQ(weights[2], 0);
    EXPECT_EQ(weights[3], 12);
    EXPECT_EQ(weights[48], 48);
    std::array<int32_t, 49> back{};
    ASSERT_TRUE(ParseFilterMatrix(FormatFilterMatrix(weights), back));
    EXPECT_EQ(back, weights);
}

}  // namespace

TEST(EffectDialogRules, SelectedRowsMoveUnlessBlockedByTheEndOrAStayingRow) {
    struct Case {
        std::vector<int> selected;
        bool up;
        std::vector<int> order;  // the five rows afterwards
        std::vector<int> after;  // the selected places afterwards
    };
    const Case cases[] = {
        {{0, 2}, true, {0, 2, 1, 3, 4}, {0, 1}},  {{0, 1}, true, {0, 1, 2, 3, 4}, {0, 1}},
        {{1, 2}, true, {1, 2, 0, 3, 4}, {0, 1}},  {{4}, false, {0, 1, 2, 3, 4}, {4}},
        {{3, 4}, false, {0, 1, 2, 3, 4}, {3, 4}}, {{1, 3}, false, {0, 2, 1, 4, 3}, {2, 4}},
    };
    // Rows 1 and 3 moving down swap with 2 and 4. With 3 and 4 selected, 4 is stopped by the end
    // and 3 by the staying 4.
    for (const Case& c : cases) {
        std::vector<int> rows = {0, 1, 2, 3, 4};
        std::vector<bool> selected(5, false);
        for (const int row : c.selected) selected[size_t(row)] = true;
        // The callback swaps only the row data; MoveSelectedRows updates the selection flags in
        // place, and they are read back below.
        MoveSelectedRows(selected, c.up, [&rows](size_t a, size_t b) { std::swap(rows[a], rows[b]); });
        EXPECT_EQ(rows, c.order) << c.selected.front() << (c.up ? " up" : " down");
        std::vector<int> after;
        for (size_t i = 0; i < selected.size(); ++i)
            if (selected[i]) after.push_back(int(i));
        EXPECT_EQ(after, c.after);
    }
}

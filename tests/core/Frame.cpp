// CFrame, its layer, page and palette records and the delay units.
#include <gtest/gtest.h>

#include "core/CFrame.h"
#include "core/CLayerFrame.h"
#include "core/CPageFrame.h"
#include "core/CPaletteFrame.h"
#include "core/DelayUnit.h"

namespace {
// Puts the process-wide remembered defaults back as the program starts them.
class FrameTest : public testing::Test {
protected:
    // The third argument makes each setter store its value as the default for later frames. This
    // runs after every FrameTest, also after a failed one, so no test sees another's defaults.
    void TearDown() override {
        CFrame frame;
        frame.SetDelayRaw(500, true);
        frame.SetTransparent(1, true);
        frame.SetAfterMode(2, true);
    }
};
}  // namespace

TEST_F(FrameTest, NewFrameTakesTheInitialDefaults) {
    const CFrame frame;
    EXPECT_EQ(frame.GetDelayRaw(), 500);
    EXPECT_EQ(frame.GetTransparent(), 1);
    EXPECT_EQ(frame.GetAfterMode(), 2);
}

TEST_F(FrameTest, SetDelayMultipliesByTheUnitAndClamps) {
    struct Case {
        int value;
        int unit;
        int expected;
    };
    // The factors are 100 for unit 0, 60 for unit 1, 6 for unit 2, 600 for unit 3 and 200 for unit
    // 7. So 65535 * 60 = 3932100 is exactly the upper limit, and 65536 * 60 = 3932160 is cut back
    // to it. Negative values end at 0.
    const Case cases[] = {
        {65535, 1, 3932100}, {65536, 1, 3932100}, {INT32_MAX, 3, 3932100},  // no overflow on the way
        {-1, 0, 0},          {5, 0, 500},         {7, 2, 42},
        {3, 7, 600},
    };
    for (const Case& c : cases) {
        CFrame frame;
        frame.SetDelay(c.value, c.unit);
        EXPECT_EQ(frame.GetDelayRaw(), c.expected) << c.value << " in unit " << c.unit;
    }
}

TEST_F(FrameTest, SetDelayWithUnknownUnitKeepsButClampsTheDelay) {
    CFrame frame;
    // Units run from 0 to 7. With 8 the value 10 is ignored and the default of 500 stays.
    frame.SetDelay(10, 8);
    EXPECT_EQ(frame.GetDelayRaw(), 500);
    frame.SetDelayRaw(5000000);
    // The unknown unit does not replace the delay, but the 5000000 stored raw before is still
    // brought down to the limit.
    frame.SetDelay(10, -1);
    EXPECT_EQ(frame.GetDelayRaw(), kMaxDelayRaw);
}

// The raw setter takes values on both sides of the range that SetDelay() keeps to, so a reader of
// the raw delay cannot count on that range.
TEST_F(FrameTest, SetDelayRawStoresUnclamped) {
    CFrame frame;
    frame.SetDelayRaw(-7);
    EXPECT_EQ(frame.GetDelayRaw(), -7);
    frame.SetDelayRaw(4000000);
    EXPECT_EQ(frame.GetDelayRaw(), 4000000);
}

TEST_F(FrameTest, SetAfterModeClamps) {
    CFrame frame;
    frame.SetAfterMode(7);
    EXPECT_EQ(frame.GetAfterMode(), 3);
    frame.SetAfterMode(-1);
    EXPECT_EQ(frame.GetAfterMode(), 0);
    frame.SetAfterMode(1);
    EXPECT_EQ(frame.GetAfterMode(), 1);
}

TEST_F(FrameTest, OnlySettersWithRememberChangeTheDefaults) {
    // This frame is made before any default changes. The later frames are made fresh, because the
    // defaults are taken at construction.
    CFrame frame;
    frame.SetDelay(10, 1);
    frame.SetTransparent(0);
    frame.SetAfterMode(3);
    const CFrame unchanged;
    EXPECT_EQ(unchanged.GetDelayRaw(), 500);
    EXPECT_EQ(unchanged.GetTransparent(), 1);
    EXPECT_EQ(unchanged.GetAfterMode(), 2);

    // 70000 * 60 = 4200000 exceeds the limit, so the limit itself becomes the default and not the
    // product.
    frame.SetDelay(70000, 1, true);  // the clamped result is remembered
    frame.SetTransparent(0, true);
    frame.SetAfterMode(9, true);
    const CFrame remembered;
    EXPECT_EQ(remembered.GetDelayRaw(), kMaxDelayRaw);
    EXPECT_EQ(remembered.GetTransparent(), 0);
    EXPECT_EQ(remembered.GetAfterMode(), 3);

    // The raw setter can remember its value too. Unit 0 would show 1234 as 12, so the 5 expected
    // below can only come from the initial delay of 500.
    frame.SetDelayRaw(1234, true);
    EXPECT_EQ(CFrame().GetDelayRaw(), 1234);
    EXPECT_EQ(GetDefaultDelay(0), 5);  // independent of the remembered delay
}

TEST(DelayUnit, ConversionsPerUnit) {
    struct Case {
        int unit;
        int of500;
        int max;
    };
    // Both columns are whole-number divisions by the unit's factor. For unit 7 with factor 200,
    // 500 / 200 gives 2 and 3932100 / 200 gives 19660. Units outside 0 to 7 give 0 in every
    // function.
    const Case cases[] = {
        {0, 5, 39321}, {1, 8, 65535}, {2, 83, 655350}, {3, 0, 6553}, {4, 1, 9830},
        {5, 1, 13107}, {6, 2, 15728}, {7, 2, 19660},   {8, 0, 0},    {-1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConvertDelayToUnit(500, c.unit), c.of500) << c.unit;
        EXPECT_EQ(GetDefaultDelay(c.unit), c.of500) << c.unit;
        EXPECT_EQ(GetMaxDelay(c.unit), c.max) << c.unit;
    }
    EXPECT_EQ(ConvertDelayToUnit(-250, 0), -2);  // truncated toward zero
    EXPECT_EQ(GetInitialDelayRaw(), 500);
    // This test has no fixture of its own and relies on the remembered delay still being 500,
    // which FrameTest restores after each of its tests: 500 / 6 = 83.
    EXPECT_EQ(CFrame().GetDelay(2), 83);
}

TEST(DelayUnit, ClampInUnit) {
    EXPECT_EQ(ClampDelayInUnit(70000, 1), 65535);
    // Limits apply in the unit itself: 0 below and GetMaxDelay() above. A value inside the range,
    // such as 100 in unit 3 with its limit of 6553, passes unchanged, and an unknown unit gives 0.
    EXPECT_EQ(ClampDelayInUnit(-3, 1), 0);
    EXPECT_EQ(ClampDelayInUnit(100, 3), 100);
    EXPECT_EQ(ClampDelayInUnit(5, 9), 0);
}

TEST(DelayUnit, CommandsSelectUnits) {
    // The command numbers form two separate runs, 33068 to 33070 and 34027 to 34031. Any other
    // number tried here, such as 34032 just past the end, falls back to unit 0.
    const std::pair<int, int> cases[] = {
        {33068, 0}, {33069, 1}, {33070, 2}, {34027, 3}, {34028, 4},
        {34029, 5}, {34030, 6}, {34031, 7}, {34032, 0}, {0, 0},
    };
    for (const auto& [command, unit] : cases) EXPECT_EQ(DelayUnitFromCommand(command), unit) << command;
}

TEST(DelayUnit, ComboItemsListEveryUnitOnceWithItsFactor) {
    const DelayUnitItem* items = GetDelayUnitItems();
    // The list order differs from the unit numbers, so a list position must be turned into a unit
    // through the item's unit field.
    const int expectedOrder[kDelayUnitCount] = {3, 4, 5, 6, 7, 0, 1, 2};
    for (int i = 0; i < kDelayUnitCount; ++i) {
        EXPECT_EQ(items[i].unit, expectedOrder[i]);
        // "1/N秒": one unit is 6000 / N in 1/6000 s.
        const int n = std::atoi(items[i].text + 2);
        // Skipping two bytes drops "1/", and atoi() stops at the character after the digits. Unit
        // 0 has factor 100, which calls for N = 60.
        EXPECT_EQ(6000 / n, GetDelayUnitFactor(items[i].unit)) << items[i].text;
    }
}

TEST(AfterMode, NamesInModeOrder) {
    EXPECT_STREQ(GetAfterModeName(0), "未定義");
    EXPECT_STREQ(GetAfterModeName(1), "現在の状態を残す");
    EXPECT_STREQ(GetAfterModeName(2), "背景色で消去");
    EXPECT_STREQ(GetAfterModeName(3), "前の状態に戻す");
    // Modes run from 0 to 3. Callers must expect a null pointer for anything else.
    EXPECT_EQ(GetAfterModeName(4), nullptr);
    EXPECT_EQ(GetAfterModeName(-1), nullptr);
}

TEST_F(FrameTest, LayerFramesCompareEveryAttributeAndTheUseFlag) {
    const CLayerFrame base;
    EXPECT_EQ(base.GetUse(), 1);
    // Each of these differs from the base in just one attribute, so a comparison that leaves one
    // out fails for that frame.
    CLayerFrame delay, transparent, mode, use;
    delay.SetDelayRaw(501);
    transparent.SetTransparent(0);
    mode.SetAfterMode(0);
    use.SetUse(0);
    EXPECT_TRUE(CLayerFrame() == base);
    for (const CLayerFrame* f : {&delay, &transparent, &mode, &use}) {
        EXPECT_TRUE(*f != base);
        EXPECT_FALSE(*f == base);
    }
}

TEST_F(FrameTest, PaletteFramesCompareOnlyTheDelay) {
    const CPaletteFrame base;
    CPaletteFrame other;
    // The defaults are 1 and 2, so both attributes now really differ and are still left out of the
    // comparison.
    other.SetTransparent(0);
    other.SetAfterMode(0);
    EXPECT_TRUE(other == base);
    other.SetDelayRaw(600);
    EXPECT_TRUE(other != base);
}

TEST_F(FrameTest, PageFramesCompareDestinationsAndUse) {
    const CPageFrame base;
    EXPECT_EQ(base.GetUse(), 1);
    EXPECT_EQ(base.GetDestX().GetValue(), 0);
    EXPECT_FALSE(base.GetDestY().IsRelative());

    // One difference per frame again. The resolved value counts although that coordinate is not
    // relative, and the mode stands for the attributes shared with CFrame.
    CPageFrame x, yFlag, resolved, use, mode;
    x.GetDestX().SetValue(1);
    yFlag.GetDestY().SetRelative(true);
    resolved.GetDestY().SetResolved(4);
    use.SetUse(0);
    mode.SetAfterMode(3);
    EXPECT_TRUE(CPageFrame() == base);
    for (const CPageFrame* f : {&x, &yFlag, &resolved, &use, &mode}) EXPECT_TRUE(*f != base);
}

TEST_F(FrameTest, PageDestPointUsesResolvedValueOfRelativeCoordinates) {
    CPageFrame frame;
    frame.GetDestX() = CFrameInt(30);
    frame.GetDestX().SetResolved(99);  // ignored: absolute
    frame.GetDestY().SetValue(5);
    frame.GetDestY().SetRelative(true);
    // Resolving adds the given base to the relative value, 5 + 40 = 45, while the absolute x stays
    // at 30 whatever its resolved value is.
    frame.GetDestY().Resolve(40);
    EXPECT_EQ(frame.GetDestPoint(), CPoint(30, 45));
}

TEST_F(FrameTest, AssignFromLayerFrameResetsDestinationsButKeepsResolved) {
    CLayerFrame layer;
    layer.SetDelayRaw(1200);
    layer.SetTransparent(0);
    layer.SetAfterMode(1);
    layer.SetUse(0);

    // Starts with values that differ from the reset state, so a coordinate left as it was would
    // show up.
    CPageFrame page;
    page.GetDestX().SetValue(8);
    page.GetDestX().SetRelative(true);
    page.GetDestX().SetResolved(17);
    page.GetDestY().SetValue(-2);
    page.AssignFromLayerFrame(layer);

    EXPECT_EQ(page.GetDelayRaw(), 1200);
    EXPECT_EQ(page.GetTransparent(), 0);
    EXPECT_EQ(page.GetAfterMode(), 1);
    EXPECT_EQ(page.GetUse(), 0);
    for (const CFrameInt* dest : {&page.GetDestX(), &page.GetDestY()}) {
        EXPECT_EQ(dest->GetValue(), 0);
        EXPECT_FALSE(dest->IsRelative());
    }
    // Only the value and the relative flag are reset. The resolved value is left over from before
    // and has no effect while the coordinate is absolute.
    EXPECT_EQ(page.GetDestX().GetResolved(), 17);
}

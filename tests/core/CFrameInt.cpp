/*
 * Checks an integer that is either absolute or an offset from a previous value, along with the
 * resolved result it stores. Relative builds the offset cases directly. Resolve turns an offset
 * into a result and keeps it, and MoveTo works back from that stored result to a new offset. The
 * other tests cover text output, wrapping and comparison.
 */
#include "core/CFrameInt.h"

#include <gtest/gtest.h>

namespace {
CFrameInt Relative(int32_t value, int32_t resolved = 0) {
    CFrameInt v(value);
    v.SetRelative(true);
    v.SetResolved(resolved);
    return v;
}
}  // namespace

TEST(CFrameInt, ConstructorsStartAbsoluteAndUnresolved) {
    const CFrameInt def;
    const CFrameInt seven(7);
    EXPECT_EQ(def.GetValue(), 0);
    EXPECT_EQ(seven.GetValue(), 7);
    for (const CFrameInt* v : {&def, &seven}) {
        EXPECT_FALSE(v->IsRelative());
        EXPECT_EQ(v->GetResolved(), 0);
    }
}

TEST(CFrameInt, FormatShowsRelativeValuesInBrackets) {
    struct Case {
        CFrameInt value;
        const char* text;
    };
    const Case cases[] = {
        {CFrameInt(-3), "-3"},  {CFrameInt(12), "12"}, {Relative(0), "(0)"},
        {Relative(-4), "(-4)"}, {Relative(1), "(+1)"}, {Relative(5), "(+5)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.Format(), c.text);
}

TEST(CFrameInt, ResolveAddsPreviousOnlyWhenRelative) {
    CFrameInt absolute(10);
    EXPECT_EQ(absolute.Resolve(100), 10);
    // An absolute value resolves to itself without storing anything, so the stored result is still
    // 0.
    EXPECT_EQ(absolute.GetResolved(), 0);

    CFrameInt relative = Relative(-5);
    EXPECT_EQ(relative.Resolve(100), 95);
    EXPECT_EQ(relative.GetResolved(), 95);
    EXPECT_EQ(relative.GetValue(), -5);
}

TEST(CFrameInt, MoveToChangesTheOffsetOfARelativeValue) {
    // The stored result implies a previous value of 15 - 5 = 10, so reaching 20 takes an offset of
    // 10.
    CFrameInt relative = Relative(5, 15);
    relative.MoveTo(20);
    EXPECT_EQ(relative.GetValue(), 10);
    EXPECT_EQ(relative.GetResolved(), 20);
    EXPECT_TRUE(relative.IsRelative());

    CFrameInt absolute(5);
    absolute.MoveTo(-8);
    EXPECT_EQ(absolute.GetValue(), -8);
    EXPECT_FALSE(absolute.IsRelative());
}

TEST(CFrameInt, ResolveAndMoveToWrapInsteadOfOverflowing) {
    CFrameInt relative = Relative(INT32_MAX);
    EXPECT_EQ(relative.Resolve(1), INT32_MIN);
    // The distance from INT32_MIN to INT32_MAX does not fit in 32 bits either, so this move has to
    // wrap too.
    relative.MoveTo(INT32_MAX);
    EXPECT_EQ(relative.GetResolved(), INT32_MAX);
}

TEST(CFrameInt, EqualityComparesValueResolvedAndFlag) {
    const CFrameInt base = Relative(3, 9);
    CFrameInt copy;
    copy.CopyFrom(base);
    EXPECT_TRUE(copy.IsEqual(base));
    EXPECT_FALSE(copy.IsDifferent(base));

    // Each copy differs from base in one field, so a comparison that skipped that field would fail
    // here.
    CFrameInt otherValue = base;
    otherValue.SetValue(4);
    CFrameInt otherResolved = base;
    otherResolved.SetResolved(10);
    CFrameInt otherFlag = base;
    otherFlag.SetRelative(false);
    for (const CFrameInt* v : {&otherValue, &otherResolved, &otherFlag}) {
        EXPECT_FALSE(v->IsEqual(base));
        EXPECT_TRUE(v->IsDifferent(base));
    }
}

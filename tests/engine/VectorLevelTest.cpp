/*
 * Checks how a vector level is looked up by name, forced and reset, with results compared against
 * what Supported() reports so that the expectations fit processors of different widths. Force
 * changes the level that Current returns from then on, and Reset takes it back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/VectorLevel.h"

using VectorLevel::Level;

// The switch that measures a narrower path: a name picks its level, never one
// the processor lacks, and anything else leaves the widest.
TEST(VectorLevel, NamesPickTheirLevelUpToWhatTheProcessorHas) {
    const Level widest = VectorLevel::Supported();
    EXPECT_EQ(VectorLevel::Named("scalar"), VectorLevel::kScalar);
    EXPECT_EQ(VectorLevel::Named("avx2"), std::min(VectorLevel::kAvx2, widest));
    // Matching is exact: the capitals and the trailing space make this an unknown name.
    EXPECT_EQ(VectorLevel::Named("AVX2 "), widest);
    EXPECT_EQ(VectorLevel::Named(""), widest);
    EXPECT_EQ(VectorLevel::Named(nullptr), widest);
    for (int level = VectorLevel::kScalar; level <= VectorLevel::kBytePermutes; ++level)
        EXPECT_EQ(VectorLevel::Named(VectorLevel::Name(Level(level))), std::min(Level(level), widest));
}

TEST(VectorLevel, ForcingKeepsToTheProcessorAndResetRestores) {
    const Level start = VectorLevel::Current();
    EXPECT_EQ(VectorLevel::Force(VectorLevel::kScalar), VectorLevel::kScalar);
    EXPECT_EQ(VectorLevel::Current(), VectorLevel::kScalar);
    EXPECT_EQ(VectorLevel::Force(VectorLevel::kBytePermutes), VectorLevel::Supported());
    EXPECT_EQ(VectorLevel::Current(), VectorLevel::Supported());
    VectorLevel::Force(VectorLevel::kScalar);
    VectorLevel::Reset();
    EXPECT_EQ(VectorLevel::Current(), start);
}

// A picture drawn into a rectangle: small ones keep their size at the centre,
// large ones shrink with their aspect ratio, pixels sampled nearest.
#include <gtest/gtest.h>

#include <vector>

#include "engine/CDibSection.h"
#include "engine/SimpleImageDraw.h"

namespace {

struct RecordingTarget : IDibTarget {
    void BlitDib(const CDibSection& section, int x, int y) override {
        at = CPoint(x, y);
        size = CSize(section.GetWidth(), section.GetHeight());
        firstRow.assign(section.GetRow(0), section.GetRow(0) + section.GetWidth() * 3);
    }
    CPoint at{-1, -1};
    CSize size;
    std::vector<uint8_t> firstRow;
};

TEST(SimpleImageDraw, FitsWithoutForcedScalingAndSamplesNearest) {
    const CRect box(0, 0, 100, 100);
    CSimpleImage small;
    ASSERT_TRUE(small.SetTrueColor(10, 10, std::vector<uint8_t>(300, 7)));
    EXPECT_EQ(FitSimpleImage(small, box), CRect(45, 45, 55, 55));

    // 200 x 100: column x is grey x, so every second column survives.
    std::vector<uint8_t> wide(200 * 100 * 3);
    for (size_t i = 0; i < wide.size(); ++i) wide[i] = uint8_t((i / 3) % 200);
    CSimpleImage large;
    ASSERT_TRUE(large.SetTrueColor(200, 100, std::move(wide)));
    EXPECT_EQ(FitSimpleImage(large, box), CRect(0, 25, 100, 75));
    RecordingTarget target;
    ASSERT_TRUE(DrawSimpleImage(large, target, box));
    EXPECT_EQ(target.at, CPoint(0, 25));
    EXPECT_EQ(target.size, CSize(100, 50));
    for (int x : {0, 1, 49, 99}) EXPECT_EQ(target.firstRow[size_t(x) * 3], 2 * x) << x;

    EXPECT_FALSE(DrawSimpleImage(CSimpleImage(), target, box));
}

}  // namespace

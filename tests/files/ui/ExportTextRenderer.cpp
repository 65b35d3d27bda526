// The page-information text drawn with Qt's fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "files/ui/CQtExportTextRenderer.h"

TEST(QtExportTextRenderer, DrawsSharpTextAtTheRight) {
    CQtExportTextRenderer renderer;
    // A font size of 12 must give a height of 12 to 23 pixels; the mask below is sized from it.
    const int height = renderer.GetTextHeight("12", "ＭＳ ゴシック", 12);
    EXPECT_GE(height, 12);
    EXPECT_LT(height, 24);
    const int width = 80;
    std::vector<uint8_t> mask(size_t(width * height), 0);
    renderer.DrawText("12", "ＭＳ ゴシック", 12, mask.data(), width, height);
    int left = 0, right = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t m = mask[size_t(y * width + x)];
            // Each byte is 0 or 1, never a grey level, so the sums count drawn pixels.
            EXPECT_LE(m, 1);
            (x < width / 2 ? left : right) += m;
        }
    // Columns 0 to 39 stay blank: the short text sits against the right edge.
    EXPECT_EQ(left, 0);
    EXPECT_GT(right, 5);

    // Empty text must leave the zeroed mask untouched.
    std::vector<uint8_t> empty(size_t(width * height), 0);
    renderer.DrawText("", "ＭＳ ゴシック", 12, empty.data(), width, height);
    EXPECT_TRUE(std::all_of(empty.begin(), empty.end(), [](uint8_t m) { return m == 0; }));
}

// Layer pixels through DIB sections of every depth: three bytes a pixel keep
// their colours through any true-colour section, indices go only through an
// 8-bit one, odd widths keep their rows, and an indexed section's table is
// the palette's own entries.
#include <gtest/gtest.h>

#include <vector>

#include "core/CRuvo2Palette.h"
#include "engine/CDibSection.h"
#include "engine/LayerSection.h"

namespace {

// Colours every section depth holds exactly, a different one at each pixel
// position of a row (5 x 3 pixels).
std::vector<uint8_t> CornerPixels() {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 15; ++i)
        for (int bit : {1, 2, 4}) pixels.push_back((i * 3 + i / 5) & bit ? 255 : 0);
    return pixels;
}

TEST(LayerSectionTest, ColoursCrossEveryTrueColourSectionRowByRow) {
    const std::vector<uint8_t> source = CornerPixels();
    for (int bits : {15, 16, 24, 32}) {
        CDibSection dib;
        ASSERT_TRUE(dib.CreateEx(5, 3, bits));
        ASSERT_TRUE(PixelsToSection(dib, ConstPixelView::Packed(source.data(), 5, 3, 3))) << bits;
        // One pixel wider than the section: the last column stays as it was.
        std::vector<uint8_t> back(6 * 3 * 3, 7);
        ASSERT_TRUE(SectionToPixels(dib, PixelView::Packed(back.data(), 6, 3, 3))) << bits;
        for (int y = 0; y < 3; ++y) {
            EXPECT_EQ(std::vector<uint8_t>(back.begin() + y * 18, back.begin() + y * 18 + 15),
                      std::vector<uint8_t>(source.begin() + y * 15, source.begin() + y * 15 + 15))
                << bits << " bits, row " << y;
            EXPECT_EQ(back[size_t(y) * 18 + 15], 7) << bits << " bits, row " << y;
        }
    }
}

TEST(LayerSectionTest, IndicesGoOnlyThroughAnIndexedSection) {
    CRuvo2Palette palette;
    ASSERT_TRUE(palette.Init(3, 0, false));
    for (int i = 0; i < 3; ++i) palette.GetColor(i)[2] = uint8_t(100 + i);
    CDibSection indexed, wide;
    ASSERT_TRUE(CreateLayerSection(indexed, 7, 2, 4, &palette));
    ASSERT_TRUE(CreateLayerSection(wide, 7, 2, 16, &palette));
    EXPECT_EQ(indexed.GetBits(), 8);
    EXPECT_EQ(indexed.GetTableSize(), 3);  // no black entries beyond the palette
    EXPECT_EQ(wide.GetBits(), 24);

    const std::vector<uint8_t> indices = {0, 1, 2, 1, 0, 2, 1, 2, 2, 1, 0, 0, 1, 2};
    ASSERT_TRUE(PixelsToSection(indexed, ConstPixelView::Packed(indices.data(), 7, 2, 1)));
    std::vector<uint8_t> back(14);
    ASSERT_TRUE(SectionToPixels(indexed, PixelView::Packed(back.data(), 7, 2, 1)));
    EXPECT_EQ(back, indices);
    // An indexed section gives its colours to a three-byte view.
    std::vector<uint8_t> colors(7 * 2 * 3);
    ASSERT_TRUE(SectionToPixels(indexed, PixelView::Packed(colors.data(), 7, 2, 3)));
    EXPECT_EQ(colors[3 * 2 + 2], 102);
    // Indices neither go into nor come out of a true-colour section.
    EXPECT_FALSE(PixelsToSection(wide, ConstPixelView::Packed(indices.data(), 7, 2, 1)));
    EXPECT_FALSE(SectionToPixels(wide, PixelView::Packed(back.data(), 7, 2, 1)));
}

}  // namespace

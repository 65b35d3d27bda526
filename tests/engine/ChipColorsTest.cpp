// Chip colour correction on a plain buffer: each pixel outside its chip's
// sub-palette takes the nearest entry of that sub-palette.
#include <gtest/gtest.h>

#include <vector>

#include "core/CImageSelection.h"
#include "core/CPage.h"
#include "core/CRuvo2Palette.h"
#include "engine/ChipColors.h"

namespace {

void SetGrey(CRuvo2Palette& palette, int index, uint8_t grey) {
    uint8_t* c = palette.GetColor(index);
    c[0] = c[1] = c[2] = grey;
}

// An 8 x 4 page of two 4 x 4 chips; chip 0 uses sub-palette 4, chip 1 none.
class ChipColorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        palette.Init(256, 0, false);
        for (int i = 0; i < 256; ++i) SetGrey(palette, i, uint8_t(i));
        for (int i = 0x40; i < 0x50; ++i) SetGrey(palette, i, 200);
        SetGrey(palette, 0x4A, 0x25);
        SetGrey(palette, 0x4B, 0x21);  // as near to 0x23 as 0x4A
        page.Resize(8, 4, false);
        page.BuildChipMap(4, 4);
        page.GetChipMap()[0] = 4;
    }
    PixelView View() { return PixelView::Packed(pixels.data(), 8, 4, 1); }

    CRuvo2Palette palette;
    CPage page;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(32, 0x23);
};

TEST_F(ChipColorsTest, NearestEntryOfTheSubPaletteTiesToTheLowerIndex) {
    const uint8_t grey[3] = {0x23, 0x23, 0x23};
    EXPECT_EQ(NearestInSubPalette(palette, grey, 4), 0x4A);
    const uint8_t white[3] = {255, 255, 255};
    EXPECT_EQ(NearestInSubPalette(palette, white, 4), 0x40);  // first of the equal 200s
    palette.SetColorCount(0x40, grey);
    EXPECT_EQ(NearestInSubPalette(palette, grey, 4), -1);  // no entry of sub-palette 4
}

TEST_F(ChipColorsTest, OnlyPixelsOfTheRectangleInChipsWithAPaletteChange) {
    pixels[1 * 8 + 1] = 0x4F;  // already in its sub-palette
    CorrectChipColors(View(), CRect(1, 1, 6, 3), page, CSize(4, 4), palette, nullptr);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 1 && x < 6 && y >= 1 && y < 3;
            const uint8_t expected = x == 1 && y == 1 ? 0x4F : inside && x < 4 ? 0x4A : 0x23;
            EXPECT_EQ(pixels[size_t(y * 8 + x)], expected) << x << "," << y;
        }
    }
}

TEST_F(ChipColorsTest, SelectionMaskLimitsTheCorrection) {
    CImageSelection selection;
    const uint8_t mask[4] = {1, 0, 0, 1};  // (0, 0) and (1, 1) of a 2 x 2 selection
    selection.Create(CRect(0, 0, 2, 2), mask, 1);
    CorrectChipColors(View(), CRect(0, 0, 4, 4), page, CSize(4, 4), palette, &selection);
    EXPECT_EQ(pixels[0], 0x4A);
    EXPECT_EQ(pixels[1], 0x23);
    EXPECT_EQ(pixels[8], 0x23);
    EXPECT_EQ(pixels[9], 0x4A);
    EXPECT_EQ(pixels[3], 0x23);  // outside the selection's rectangle
}

TEST_F(ChipColorsTest, NothingChangesWithoutAChipMapOrAChipSize) {
    const std::vector<uint8_t> before = pixels;
    CorrectChipColors(View(), CRect(0, 0, 8, 4), page, CSize(0, 4), palette, nullptr);
    EXPECT_EQ(pixels, before);
    page.FreeChipMap();
    CorrectChipColors(View(), CRect(0, 0, 8, 4), page, CSize(4, 4), palette, nullptr);
    EXPECT_EQ(pixels, before);
}

}  // namespace

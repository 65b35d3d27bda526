#include "core/ChipBaseIndices.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"

namespace {

// A 10 x 6 page of 4 x 4 chips (3 columns, 2 rows): chip 0 palette 2, chip
// 4 palette 15, chip 5 a number past the palettes, the rest none.
class ChipBaseIndices : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.Create(10, 6, 8, 256, 0, true));
        data.SetChipSize(4, 4);
        page().BuildChipMap(4, 4);
        page().GetChipMap()[0] = 2;
        page().GetChipMap()[4] = 15;
        page().GetChipMap()[5] = 16;
    }
    CPage& page() { return *data.GetPage(0); }
    CRuvo2Data data;
};

TEST_F(ChipBaseIndices, EachPixelGetsItsChipsFirstIndexOrTheValueForNone) {
    std::vector<uint8_t> buffer(60, 99);
    FillChipBaseIndices(buffer.data(), CSize(10, 6), CPoint(0, 0), page(), data, 7);
    EXPECT_EQ(buffer[0], 32);
    EXPECT_EQ(buffer[3 * 10 + 3], 32);
    EXPECT_EQ(buffer[4], 7);             // chip 1
    EXPECT_EQ(buffer[4 * 10 + 5], 240);  // chip 4
    EXPECT_EQ(buffer[5 * 10 + 9], 7);    // chip 5: no such palette
}

TEST_F(ChipBaseIndices, ARectangleIsClippedToThePage) {
    std::vector<uint8_t> buffer(16, 99);
    FillChipBaseIndices(buffer.data(), CSize(4, 4), CPoint(-2, 4), page(), data, 7);
    EXPECT_EQ(buffer[0], 99);          // off the page
    EXPECT_EQ(buffer[2], 7);           // (0, 4): chip 3
    EXPECT_EQ(buffer[2 * 4 + 2], 99);  // row 6 is off the page
}

TEST_F(ChipBaseIndices, APageWithoutAMapTakesTheValueEverywhere) {
    page().FreeChipMap();
    std::vector<uint8_t> buffer(60, 99);
    FillChipBaseIndices(buffer.data(), CSize(10, 6), CPoint(0, 0), page(), data, 5);
    EXPECT_EQ(buffer, std::vector<uint8_t>(60, 5));
}

}  // namespace

/*
 * Checks how a colour record is fitted to a document: at 4 and 8 bits the palette decides, at 24
 * bits the channels are reduced to the given precision.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/CColorPrecision.h"
#include "effects/FitColorToDocument.h"

namespace {

TEST(FitColorToDocument, IndexedTakesAnExistingEntryTrueColourQuantises) {
    std::vector<uint8_t> palette(16 * 3);
    // Entry 5 becomes blue 80, green 0, red 5.
    for (int i = 0; i < 16; ++i) palette[size_t(3 * i)] = uint8_t(i * 16), palette[size_t(3 * i + 2)] = uint8_t(i);
    const CColorPrecision p565(CColorPrecision::k565);
    struct Case {
        int bits;
        EffectColorRecord in, out;
    };
    // An index outside the 16 colours falls back to entry 0. In 5-6-5, green 0x82 becomes 32 and
    // widens back to 0x82, while red 0x07 drops to 0.
    const Case cases[] = {
        {4, {1, 2, 3, 200}, {0, 0, 0, 0}},  // beyond the colour count
        {8, {1, 2, 3, 5}, {80, 0, 5, 5}},   // the entry's colour
        {8, {1, 2, 3, 16}, {0, 0, 0, 0}},   // exactly the count
        {24, {0xFF, 0x82, 0x07, 9}, {0xFF, 0x82, 0x00, 9}},
    };
    for (const Case& c : cases) {
        EffectColorRecord r = c.in;
        FitColorToDocument(r, c.bits, p565, palette.data(), 16);
        EXPECT_EQ(r.blue, c.out.blue) << c.bits;
        EXPECT_EQ(r.green, c.out.green) << c.bits;
        EXPECT_EQ(r.red, c.out.red) << c.bits;
        EXPECT_EQ(r.index, c.out.index) << c.bits;
    }
}

}  // namespace

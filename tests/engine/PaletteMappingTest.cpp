/*
 * Checks how colours are matched to a palette, from the single nearest-index search up to
 * converting whole bitmaps. PrepareSearchColorTable turns a PaletteSearchInput into a 256-entry
 * table and an index map, and its result says which case applied: 0 for a full palette searched
 * directly, 1 for a search limited to marked colours, 2 for a table padded to 256 entries.
 * MapDibToPalette relies on that to fill an 8-bit bitmap, and RemapDibIndices then translates
 * indices through a map. The helpers at the top build palettes and source pixels by formula, so
 * the expected values can be recomputed.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/CDibSection16Bit.h"
#include "engine/CDibSection24Bit.h"
#include "engine/CDibSection32Bit.h"
#include "engine/CDibSection8Bit.h"
#include "engine/PaletteMapping.h"

namespace {

// Packs blue into the lowest byte. Quad splits the value up again in the same order and leaves the
// reserved byte 0.
uint32_t Value(uint8_t blue, uint8_t green, uint8_t red) { return blue | green << 8 | uint32_t(red) << 16; }
RGBQUAD Quad(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), 0}; }

// A palette of distinct colours spread over the cube.
std::vector<uint32_t> Spread(int count) {
    std::vector<uint32_t> colors;
    // The factor 37 is odd, so blue alone takes 256 different values for 256 entries and no two
    // colours coincide. Entry 1 is blue 37, green 244, red 73.
    for (int j = 0; j < count; ++j) colors.push_back(Value(uint8_t(j * 37), uint8_t(255 - j * 11), uint8_t(j * 73)));
    return colors;
}

PaletteSearchInput Input(const std::vector<uint32_t>& colors, int documentCount) {
    PaletteSearchInput in;
    // Only the pointer is kept, so the vector must outlive the returned input and must not be
    // resized meanwhile.
    in.colorValues = colors.data();
    in.paletteColorCount = int(colors.size());
    in.documentColorCount = documentCount;
    return in;
}

// A 24-bit source whose pixels run through many colours, some of them exact palette colours.
void FillVaried(CDibSection24Bit& dib, const std::vector<uint32_t>& palette) {
    // A failed assertion here leaves the helper only; the calling test goes on.
    ASSERT_TRUE(dib.Create(16, 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Each third diagonal takes a palette colour, wrapping round in small palettes: x + y
            // = 18 uses entry 2 of 16. The rest are computed; pixel (1, 0), for example, is (16,
            // 0, 16).
            const uint32_t v = (x + y) % 3 == 0 ? palette[size_t(x + y) % palette.size()]
                                                : Value(uint8_t(x * 16), uint8_t(y * 16), uint8_t((x ^ y) * 16));
            dib.SetPixel(x, y, {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16)});
        }
}

std::set<int> IndicesOf(const CDibSection& dib) {
    std::set<int> seen;
    // Stops at the width, so padding bytes at the end of a row are not taken for pixels.
    for (int y = 0; y < dib.GetHeight(); ++y)
        for (int x = 0; x < dib.GetWidth(); ++x) seen.insert(dib.GetRow(y)[x]);
    return seen;
}

}  // namespace

TEST(NearestColor, SmallestSquaredDistanceWithTheLowestIndexOnTies) {
    const RGBQUAD table[] = {{0, 0, 0, 0}, {10, 10, 10, 0}, {30, 10, 10, 0}, {10, 10, 10, 0}, {20, 10, 10, 0}};
    EXPECT_EQ(FindNearestIndex(table, 5, 10, 10, 10), 1);  // duplicate colours: the first
    EXPECT_EQ(FindNearestIndex(table, 5, 25, 10, 10), 2);  // 2 and 4 equally near
    // Entry 4 is 1 away and entry 2 is 81 away, so the higher index wins when it is truly nearer.
    EXPECT_EQ(FindNearestIndex(table, 5, 21, 10, 10), 4);
    EXPECT_EQ(FindNearestIndex(table, 5, 5, 5, 5), 0);  // 0 and 1 equally near (75 each)
    // Squares, not absolute differences: from black, (5, 5, 0) is nearer than (9, 0, 0).
    const RGBQUAD pair[] = {{9, 0, 0, 0}, {5, 5, 0, 0}};
    // The squares are 81 against 25 + 25 = 50, whereas the sums of differences, 9 against 10,
    // would choose the other entry.
    EXPECT_EQ(FindNearestIndex(pair, 2, 0, 0, 0), 1);
    EXPECT_EQ(FindNearestIndex(pair, 2, 9, 1, 0), 0);
}

TEST(SearchColorTable, FullPaletteUsesItsOwnTableAndSmallerOnesArePadded) {
    const auto colors = Spread(256);
    SearchColorTable table;
    // A marker value that shows whether the call below writes to the map.
    table.indexMap[0] = 77;
    EXPECT_EQ(PrepareSearchColorTable(Input(colors, 256), table), 0);
    EXPECT_EQ(table.indexMap[0], 77) << "result 0 leaves the outputs alone";
    // A document count above the 256 palette colours is cut down to them, so this is still a full
    // palette.
    EXPECT_EQ(PrepareSearchColorTable(Input(colors, 300), table), 0);

    EXPECT_EQ(PrepareSearchColorTable(Input(colors, 16), table), 2);
    for (int j = 0; j < 256; ++j) {
        // Positions past the last colour repeat it, here entry 15, and map back to its index, so a
        // search over 256 entries cannot return an index the document lacks.
        const int expected = j < 16 ? j : 15;
        ASSERT_EQ(table.indexMap[j], expected) << j;
        ASSERT_EQ(table.colors[j], Quad(colors[size_t(expected)])) << j;
    }
    // Never more colours than the palette holds.
    const auto eight = Spread(8);
    // The palette has only 8 colours although the document asks for 256, so padding starts at
    // position 8 with colour 7.
    EXPECT_EQ(PrepareSearchColorTable(Input(eight, 256), table), 2);
    EXPECT_EQ(table.indexMap[200], 7);
}

TEST(SearchColorTable, RangeRestrictsTheSearchToMarkedColours) {
    const auto colors = Spread(16);
    std::vector<uint8_t> marks(256, 0);
    for (int j = 4; j <= 7; ++j) marks[size_t(j)] = 1;
    PaletteSearchInput in = Input(colors, 16);
    in.useSearchRange = true;
    in.rangeMarks = marks.data();
    in.rangeMarkCount = 256;
    SearchColorTable table;
    EXPECT_EQ(PrepareSearchColorTable(in, table), 1);
    for (int j = 0; j < 256; ++j) {
        // Unmarked positions are replaced by the first marked colour, 4, so whichever position the
        // search finds leads to a marked index.
        const int expected = j >= 4 && j <= 7 ? j : 4;
        ASSERT_EQ(table.indexMap[j], expected) << j;
        ASSERT_EQ(table.colors[j], Quad(colors[size_t(expected)])) << j;
    }

    in.useSearchRange = false;
    EXPECT_EQ(PrepareSearchColorTable(in, table), 2);
    in.useSearchRange = true;
    // Marks that exclude every colour, or none, do not restrict anything. The call then falls back
    // to the padded table instead of leaving the search without candidates.
    std::vector<uint8_t> none(256, 0), all(256, 1);
    in.rangeMarks = none.data();
    EXPECT_EQ(PrepareSearchColorTable(in, table), 2);
    EXPECT_EQ(table.indexMap[2], 2);
    in.rangeMarks = all.data();
    EXPECT_EQ(PrepareSearchColorTable(in, table), 2);
    in.rangeMarks = nullptr;
    EXPECT_EQ(PrepareSearchColorTable(in, table), 2);
    // Marks beyond the document's colours do not count.
    std::vector<uint8_t> high(256, 0);
    // The document has 16 colours, so mark 20 is ignored and nothing remains marked.
    high[20] = 1;
    in.rangeMarks = high.data();
    EXPECT_EQ(PrepareSearchColorTable(in, table), 2);
    // A short mark list counts as unmarked past its end.
    in.rangeMarks = marks.data();
    // Only the marks at 4 and 5 are still read, so position 7 now falls back to 4.
    in.rangeMarkCount = 6;
    EXPECT_EQ(PrepareSearchColorTable(in, table), 1);
    EXPECT_EQ(table.indexMap[7], 4);
}

TEST(MapDibToPalette, FullPaletteMapsToTheNearestOfAll256) {
    auto colors = Spread(256);
    colors[9] = colors[200];  // the same colour twice: the lower index wins
    CDibSection24Bit source;
    FillVaried(source, colors);
    source.SetPixel(0, 0, {uint8_t(colors[200]), uint8_t(colors[200] >> 8), uint8_t(colors[200] >> 16)});
    CDibSection8Bit destination;
    // With true the call creates the destination itself, in the size of the source, and gives it
    // the palette as its colour table.
    ASSERT_TRUE(MapDibToPalette(true, destination, source, Input(colors, 256)));
    ASSERT_EQ(destination.GetWidth(), 16);
    RGBQUAD table[256];
    ASSERT_EQ(destination.GetColorTable(0, 256, table), 256);
    EXPECT_EQ(table[100], Quad(colors[100]));
    EXPECT_EQ(destination.GetRow(0)[0], 9);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint8_t* p = source.GetRow(y) + 3 * x;
            // Compares each pixel with a plain search over the destination's own table, so a
            // faster search inside must give identical results, ties included.
            ASSERT_EQ(destination.GetRow(y)[x], FindNearestIndex(table, 256, p[0], p[1], p[2])) << x << "," << y;
        }
}

TEST(MapDibToPalette, SmallPaletteNeverYieldsThePaddingEntries) {
    const auto colors = Spread(16);
    CDibSection24Bit source;
    FillVaried(source, colors);
    // This colour stands at 15 and again at each padding position up to 255, so the pixel shows
    // that the real entry is the one returned.
    source.SetPixel(3, 3, {uint8_t(colors[15]), uint8_t(colors[15] >> 8), uint8_t(colors[15] >> 16)});
    CDibSection8Bit destination;
    ASSERT_TRUE(MapDibToPalette(true, destination, source, Input(colors, 16)));
    EXPECT_EQ(destination.GetRow(3)[3], 15);
    for (int index : IndicesOf(destination)) EXPECT_LT(index, 16);
    // The destination keeps the padded table the search ran over.
    RGBQUAD table[256];
    ASSERT_EQ(destination.GetColorTable(0, 256, table), 256);
    EXPECT_EQ(table[200], Quad(colors[15]));
    EXPECT_EQ(table[3], Quad(colors[3]));
}

TEST(MapDibToPalette, RangeKeepsEveryPixelOnMarkedColours) {
    const auto colors = Spread(16);
    std::vector<uint8_t> marks(16, 0);
    for (int j = 4; j <= 7; ++j) marks[size_t(j)] = 1;
    PaletteSearchInput in = Input(colors, 16);
    in.useSearchRange = true;
    in.rangeMarks = marks.data();
    in.rangeMarkCount = 16;
    CDibSection24Bit source;
    FillVaried(source, colors);
    CDibSection8Bit destination;
    ASSERT_TRUE(MapDibToPalette(true, destination, source, in));
    const std::set<int> seen = IndicesOf(destination);
    // At least two indices must occur; otherwise a mapping that sends each pixel to the first
    // marked colour would pass as well.
    EXPECT_GE(seen.size(), 2u);
    for (int index : seen) EXPECT_TRUE(index >= 4 && index <= 7) << index;
    // The destination's own table stays the palette's.
    RGBQUAD entry;
    // Entry 2 is unmarked. The search table holds colour 4 in its place, but the bitmap has to
    // keep the real colour 2.
    destination.GetColorTable(2, 1, &entry);
    EXPECT_EQ(entry, Quad(colors[2]));
}

TEST(MapDibToPalette, TakesEveryTrueColourDepthAndRefusesAMismatchedDestination) {
    const auto colors = Spread(16);
    const RGBTRIPLE exact{uint8_t(colors[5]), uint8_t(colors[5] >> 8), uint8_t(colors[5] >> 16)};
    CDibSection32Bit d32;
    ASSERT_TRUE(d32.Create(3, 2));
    d32.FillRect(0, 0, 3, 2, exact);
    CDibSection8Bit destination;
    ASSERT_TRUE(MapDibToPalette(true, destination, d32, Input(colors, 16)));
    // The fill is exactly colour 5, so no other index may appear.
    EXPECT_EQ(IndicesOf(destination), std::set<int>{5});

    // Prepared by the caller: its own table is searched (result 0 at 256 colours).
    const auto full = Spread(256);
    CDibSection16Bit d16;
    ASSERT_TRUE(d16.Create(3, 2));
    d16.FillRect(0, 0, 3, 2, {255, 255, 255});
    CDibSection8Bit prepared;
    ASSERT_TRUE(prepared.CreateEx(3, 2, 8, 2));
    // White is nearest to the second colour, index 1. The palette passed in has 256 other colours,
    // so the answer shows that the prepared table was used.
    const RGBQUAD two[2] = {{0, 0, 0, 0}, {250, 250, 250, 0}};
    prepared.SetColorTable(0, 2, two);
    ASSERT_TRUE(MapDibToPalette(false, prepared, d16, Input(full, 256)));
    EXPECT_EQ(IndicesOf(prepared), std::set<int>{1});

    CDibSection8Bit wrongSize;
    // One pixel wider than the source: a destination prepared by the caller has to match in size,
    // and the call refuses rather than recreating it.
    ASSERT_TRUE(wrongSize.CreateEx(4, 2, 8, 256));
    EXPECT_FALSE(MapDibToPalette(false, wrongSize, d16, Input(colors, 16)));
    CDibSection8Bit notCreated;
    EXPECT_FALSE(MapDibToPalette(false, notCreated, d16, Input(colors, 16)));
}

TEST(RemapDibIndices, ReplacesEveryByteIncludingThePadding) {
    CDibSection8Bit dib;
    ASSERT_TRUE(dib.CreateEx(3, 2, 8, 256));  // row width 4: one padding byte a row
    dib.FillRectIndex(0, 0, 3, 2, 1);
    uint8_t map[256];
    for (int j = 0; j < 256; ++j) map[j] = uint8_t(255 - j);
    // The pixels go from 1 to 254. The padding bytes were 0 and become 255, which shows that whole
    // rows are translated, not only the visible width.
    RemapDibIndices(dib, map);
    EXPECT_EQ(dib.GetRow(0)[0], 254);
    EXPECT_EQ(dib.GetRow(0)[3], 255);
    EXPECT_EQ(dib.GetRow(1)[3], 255);
}

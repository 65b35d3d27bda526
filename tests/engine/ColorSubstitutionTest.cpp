/*
 * Checks the replacement of colours by other colours, by tiled images and by two-pixel patterns.
 * Pieces are short lists of grey values over a 16-entry grey ramp, so an index and a colour
 * channel read the same. Parameterised tests hold what both depths share, while separate tests pin
 * down where 8-bit and 24-bit documents differ, such as which duplicate entry wins and whether the
 * mask counts. The two list structs stand in for the engine's sources of tiles and pairs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineTestView.h"
#include "engine/ColorSubstitution.h"
#include "engine/EngineSettings.h"

namespace {
using Bytes = std::vector<uint8_t>;

Bytes Pixels(const Bytes& values, int bpp) {
    Bytes out;
    for (uint8_t v : values) out.insert(out.end(), size_t(bpp), v);
    return out;
}

Bytes Values(const Bytes& pixels, int bpp) {
    Bytes out;
    for (size_t i = 0; i < pixels.size(); i += size_t(bpp)) out.push_back(pixels[i]);
    return out;
}

// Puts v into all four bytes, Grey(2) being 0x02020202, so the engine finds v whether it reads the
// entry as an index or as colour channels.
uint32_t Grey(uint8_t v) { return uint32_t(v) * 0x01010101u; }

// Hands the engine a copy of the items on request. The copies still point to the test's own pixel
// and palette vectors, which have to outlive the call.
struct TileList : IColorTileList {
    std::vector<ColorTileItem> GetTileItems() const override { return items; }
    bool UsesIndex() const override { return useIndex; }
    std::vector<ColorTileItem> items;
    bool useIndex = false;
};

// Returns references to its own lists, so a test can replace the pairs between two calls and the
// next call sees the new ones.
struct PairLists : IColorPairLists {
    const std::vector<ColorPairEntry>& GetHorizontalPairs() const override { return horizontal; }
    const std::vector<ColorPairEntry>& GetVerticalPairs() const override { return vertical; }
    std::vector<ColorPairEntry> horizontal, vertical;
};

// Both families over a document of 16 colours, a grey ramp (index i is grey i).
class Substitution : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { GetEngineSettings() = EngineSettings(); }
    int Bpp() const { return GetParam() == 8 ? 1 : 3; }
    // Runs a one-row piece through the substitution and returns the result as values. before and
    // after are parallel lists; the count comes from before, so after must be at least as long.
    Bytes Substitute(const Bytes& values, const Bytes& mask, const std::vector<uint32_t>& before,
                     const std::vector<uint32_t>& after) {
        Bytes buffer = Pixels(values, Bpp());
        engine.SubstituteColors(buffer.data(), CSize(int(values.size()), 1), mask.data(), before.data(), after.data(),
                                int(before.size()), nullptr);
        return Values(buffer, Bpp());
    }
    // The last argument limits the palette to 16 colours. view comes before engine because
    // engine's initialiser uses it.
    EngineTestView view{8, 8, GetParam(), 16};
    CImageEditor& engine = view.Start();
};

INSTANTIATE_TEST_SUITE_P(Families, Substitution, ::testing::Values(8, 24),
                         [](const auto& info) { return info.param == 8 ? "Indexed" : "TrueColour"; });
}  // namespace

TEST_P(Substitution, AListFromAToBAndBToASwapsThem) {
    // Applying the entries one after another over the whole row would turn 1 into 2 and then back
    // into 1; matching each pixel once gives a true swap.
    EXPECT_EQ(Substitute({1, 2, 3, 2, 1}, Bytes(5, 1), {Grey(1), Grey(2)}, {Grey(2), Grey(1)}), (Bytes{2, 1, 3, 1, 2}));
}

TEST_P(Substitution, EachPixelIsReplacedOnce) {
    // a -> b followed by b -> c turns a into b, not c.
    EXPECT_EQ(Substitute({1, 2}, Bytes(2, 1), {Grey(1), Grey(2)}, {Grey(2), Grey(3)}), (Bytes{2, 3}));
}

TEST(SubstitutionTrueColour, FirstEntryWinsAndTheMaskHolds) {
    EngineTestView view(4, 1, 24);
    CImageEditor& engine = view.Start();
    Bytes buffer = Pixels({1, 1, 4}, 3);
    const Bytes mask = {1, 0, 1};
    const std::vector<uint32_t> before = {Grey(1), Grey(1)}, after = {Grey(5), Grey(6)};
    engine.SubstituteColors(buffer.data(), CSize(3, 1), mask.data(), before.data(), after.data(), 2, nullptr);
    // Pixel 0 matches both entries and takes the first, 5. Pixel 1 has the same colour but is
    // outside the mask, and 4 is not in the list.
    EXPECT_EQ(Values(buffer, 3), (Bytes{5, 1, 4}));
}

TEST(SubstitutionIndexed, LastEntryWinsAndIndicesPastTheColourCountAreIgnored) {
    EngineTestView view(4, 1, 8, 16);
    CImageEditor& engine = view.Start();
    Bytes buffer = {1, 1, 2, 3};
    const Bytes mask = {1, 0, 1, 1};
    // Entry 3 -> 20 names a colour the document does not have.
    const std::vector<uint32_t> before = {Grey(1), Grey(1), Grey(2), Grey(3)};
    // With 16 colours, 15 is the highest usable index. The target 20 is beyond it, so the pixel of
    // index 3 stays 3, while for index 1 the later entry, 6, replaces 5.
    const std::vector<uint32_t> after = {Grey(5), Grey(6), Grey(15), Grey(20)};
    engine.SubstituteColors(buffer.data(), CSize(4, 1), mask.data(), before.data(), after.data(), 4, nullptr);
    EXPECT_EQ(buffer, (Bytes{6, 6, 15, 3})) << "the mask plays no part in indexed documents";
}

TEST_P(Substitution, TilesLineUpWithTheImageWhateverThePiecePosition) {
    // A 4 x 4 tile whose pixel (x, y) is grey 4 y + x, laid over a piece at (2, 2).
    Bytes tile;
    // Three-byte pixels for the 24-bit run. The 8-bit run uses indexTile with a grey palette
    // instead, which describes the same picture.
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < Bpp(); ++k) tile.push_back(uint8_t(i));
    Bytes palette;
    for (int i = 0; i < 16; ++i) palette.insert(palette.end(), 3, uint8_t(i));
    TileList list;
    // Has the same colour as the usable item added after it, so skipping it must mean going on to
    // the next item, not giving up on the colour.
    list.items.push_back({Grey(9), nullptr, 4, 4, nullptr, 0});  // no image: skipped
    Bytes indexTile;
    for (int i = 0; i < 16; ++i) indexTile.push_back(uint8_t(i));
    if (Bpp() == 3)
        list.items.push_back({Grey(9), tile.data(), 4, 4, nullptr, 0});
    else
        list.items.push_back({Grey(9), indexTile.data(), 4, 4, palette.data(), 16});
    Bytes buffer = Pixels({9, 9, 9, 1}, Bpp());
    const Bytes mask = {1, 1, 0, 1};
    engine.SubstituteColorToImage(buffer.data(), CSize(2, 2), mask.data(), list, nullptr, CPoint(2, 2), nullptr);
    // Piece pixel (0, 0) lies at image position (2, 2) and reads tile value 4 * 2 + 2 = 10; its
    // right neighbour reads 11. The second 9 is outside the mask and 1 is not the replaced colour.
    EXPECT_EQ(Values(buffer, Bpp()), (Bytes{10, 11, 9, 1}));

    // A piece reaching left of the image still tiles from the image origin.
    buffer = Pixels({9}, Bpp());
    const Bytes one = {1};
    // Position (-1, -3) wraps to tile cell (3, 1), value 4 * 1 + 3 = 7. The remainder in C++ keeps
    // the negative sign, so a bare % 4 would point before the tile.
    engine.SubstituteColorToImage(buffer.data(), CSize(1, 1), one.data(), list, nullptr, CPoint(-1, -3), nullptr);
    EXPECT_EQ(Values(buffer, Bpp())[0], 7);
}

TEST(SubstitutionIndexed, UseIndexTakesTileIndicesOrZero) {
    EngineTestView view(4, 1, 8, 16);
    CImageEditor& engine = view.Start();
    const Bytes indices = {3, 12, 250, 4};  // 250 is past the colour count
    const Bytes colours(12, 200);
    TileList list;
    list.useIndex = true;
    // A black palette tells the two ways apart: going by colour would give 0 for the whole tile,
    // so the 3 and 12 in the result must be the tile's own indices.
    Bytes palette(256 * 3, 0);
    list.items.push_back({Grey(1), indices.data(), 4, 1, palette.data(), 256});
    list.items.push_back({Grey(2), colours.data(), 4, 1, nullptr, 0});
    Bytes buffer = {1, 1, 1, 2};
    const Bytes mask = {0, 1, 1, 1};
    engine.SubstituteColorToImage(buffer.data(), CSize(4, 1), mask.data(), list, nullptr, CPoint(), nullptr);
    // 250 is not below the 16 colours and becomes 0. The last pixel matches the tile that has no
    // palette, so there is no index to take.
    EXPECT_EQ(buffer, (Bytes{3, 12, 0, 0})) << "masked or not; no palette gives 0";
}

TEST(SubstitutionIndexed, TileColoursGoToTheNearestEntries) {
    EngineTestView view(3, 1, 8, 16);
    CImageEditor& engine = view.Start();
    const Bytes colours = {7, 7, 7, 14, 14, 14, 250, 250, 250};
    TileList list;
    list.items.push_back({Grey(1), colours.data(), 3, 1, nullptr, 0});
    Bytes buffer = {1, 1, 1};
    const Bytes mask = {1, 0, 1};
    engine.SubstituteColorToImage(buffer.data(), CSize(3, 1), mask.data(), list, nullptr, CPoint(), nullptr);
    // Without useIndex the mask holds, so the middle pixel stays 1. Grey 250 is beyond the ramp
    // and goes to its brightest entry, 15.
    EXPECT_EQ(buffer, (Bytes{7, 1, 15}));
}

TEST_P(Substitution, PairsAreTestedAgainstTheUnchangedPiece) {
    PairLists pairs;
    // The four fields are the two colours to find, then the two that replace them.
    pairs.horizontal.push_back({Grey(1), Grey(2), Grey(3), Grey(4)});
    Bytes buffer = Pixels({1, 2, 2}, Bpp());
    const Bytes mask(3, 1);
    engine.SubstituteTwoToTwo(buffer.data(), CSize(3, 1), mask.data(), pairs, nullptr);
    EXPECT_EQ(Values(buffer, Bpp()), (Bytes{3, 4, 2}));

    // (2, 2) matches only when the second pixel is read from the copy.
    pairs.horizontal = {{Grey(1), Grey(2), Grey(5), Grey(6)}, {Grey(2), Grey(2), Grey(7), Grey(8)}};
    buffer = Pixels({1, 2, 2}, Bpp());
    engine.SubstituteTwoToTwo(buffer.data(), CSize(3, 1), mask.data(), pairs, nullptr);
    // At position 0 the pair (1, 2) writes 5 6. Position 1 still reads 2 2 from the copy and
    // writes 7 8, so the 6 is overwritten by the later match.
    EXPECT_EQ(Values(buffer, Bpp()), (Bytes{5, 7, 8}));
}

TEST_P(Substitution, VerticalPairsComeAfterHorizontalOnesAndNeedBothMasked) {
    PairLists pairs;
    pairs.horizontal.push_back({Grey(1), Grey(2), Grey(3), Grey(4)});
    pairs.vertical.push_back({Grey(1), Grey(5), Grey(9), Grey(10)});
    // 1 2
    // 5 5   with the lower right cell outside the mask
    Bytes buffer = Pixels({1, 2, 5, 5}, Bpp());
    const Bytes mask = {1, 1, 1, 0};
    engine.SubstituteTwoToTwo(buffer.data(), CSize(2, 2), mask.data(), pairs, nullptr);
    // The horizontal pair turns the top row into 3 4. The vertical pair still finds the original 1
    // above 5 and writes 9 over the 3 and 10 below it.
    EXPECT_EQ(Values(buffer, Bpp()), (Bytes{9, 4, 10, 5}));
}

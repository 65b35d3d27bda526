/*
 * Paints outlines, drop shadows and cutouts around a selection on a small layer and compares the
 * resulting greys with drawn pictures. Tests of the parameterised fixture run with 8 and with 24
 * bits per pixel: SetUp blackens the layer, Select installs a mask, one or more engine calls
 * paint, and Picture or At reads the pixels back. One expected picture serves both formats,
 * because on the grey ramp a palette index equals its grey value. Engine settings are shared by
 * the process, so SetUp resets them first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "EngineTestView.h"
#include "engine/EngineSettings.h"

namespace {
using Bytes = std::vector<uint8_t>;
using Art = std::vector<std::string>;

// The multiplication copies v into all four bytes: 9 becomes 0x09090909. The three colour bytes
// and the top byte, which holds the palette index on indexed layers, then agree, so one value
// suits both formats.
uint32_t Grey(uint8_t v) { return uint32_t(v) * 0x01010101u; }

// Edge effects on the edit layer of a 7 x 5 document whose indexed palette
// is a grey ramp; art marks selected cells with 's'.
class EdgeEffects : public ::testing::TestWithParam<int> {
protected:
    // The view and its engine are fixture members and so already exist when this runs; the reset
    // applies to the effect calls that follow.
    void SetUp() override {
        GetEngineSettings() = EngineSettings();
        Fill(0);
    }
    // Bytes per pixel, used both as the stride when reading pixels and as the last argument of the
    // selection's Create.
    int Bpp() const { return GetParam() == 8 ? 1 : 3; }
    CLayer& Layer() { return view.Layer(0); }
    void Fill(uint8_t grey) { std::memset(Layer().GetPixels(), grey, Layer().GetPixelBytes()); }
    // The art needs exactly one character per cell of rect, whose right and bottom are exclusive:
    // (2, 1, 5, 4) takes three rows of three. Cells outside the layer are allowed.
    void Select(const CRect& rect, const Art& art) {
        Bytes mask;
        for (const std::string& row : art)
            for (char c : row) mask.push_back(c == 's');
        // A failed ASSERT leaves just this helper, so the selection stays unset and the calling
        // test still runs on.
        ASSERT_EQ(mask.size(), size_t(rect.Width() * rect.Height()));
        Layer().GetSelection().Create(rect, mask.data(), Bpp());
    }
    // The layer's greys as rows: '.' for 0, '#' for 255, '9' for 9, '?' for
    // anything else.
    Art Picture() {
        Art art;
        for (int y = 0; y < Layer().GetHeight(); ++y) {
            std::string row;
            for (int x = 0; x < Layer().GetWidth(); ++x) {
                // Rows are packed without padding, and the first byte of a pixel is enough because
                // the painted colours are greys. With three bytes per pixel, (1, 1) lies at (1 x 7
                // + 1) x 3 = 24.
                const uint8_t v = Layer().GetPixels()[(size_t(y) * Layer().GetWidth() + x) * Bpp()];
                row += v == 0 ? '.' : v == 255 ? '#' : v == 9 ? '9' : '?';
            }
            art.push_back(row);
        }
        return art;
    }
    uint8_t At(int x, int y) { return Layer().GetPixels()[(size_t(y) * Layer().GetWidth() + x) * Bpp()]; }

    // Declared before engine, whose initialiser calls Start on it; members are initialised in
    // declaration order.
    EngineTestView view{7, 5, GetParam()};
    CImageEditor& engine = view.Start();
};

INSTANTIATE_TEST_SUITE_P(Families, EdgeEffects, ::testing::Values(8, 24),
                         [](const auto& info) { return info.param == 8 ? "Indexed" : "TrueColour"; });
}  // namespace

TEST_P(EdgeEffects, OutsideEdgeOfWidthOneIsTheFourNeighbourRing) {
    Select(CRect(2, 1, 5, 4), {"sss", "sss", "sss"});
    for (int opacity : {100, 99}) {
        // Clears the ring of the previous pass, so the 99 % edge blends with black again.
        Fill(0);
        engine.EdgeOutside(Layer(), Grey(255), 1, 0, opacity, nullptr);
        if (opacity == 99) {
            // Translucent: 255 x 0.99 cut toward zero; only the ring changes.
            EXPECT_EQ(At(2, 0), 252);
            EXPECT_EQ(At(1, 0), 0);
            continue;
        }
        EXPECT_EQ(Picture(), (Art{"..###..",  //
                                  ".#...#.",  //
                                  ".#...#.",  //
                                  ".#...#.",  //
                                  "..###.."}));
    }
}

TEST_P(EdgeEffects, OutsideEdgeStopsAtTheLayerBorder) {
    // The selection reaches past the top-left corner of the layer.
    Select(CRect(-2, -2, 2, 2), {"ssss", "ssss", "ssss", "ssss"});
    // On the layer the selection covers (0, 0) to (1, 1). A width of 2 extends it to columns and
    // rows 2 and 3, corner (3, 3) included, while the parts above and to the left are clipped.
    engine.EdgeOutside(Layer(), Grey(255), 2, 1, 100, nullptr);
    EXPECT_EQ(Picture(), (Art{"..##...",  //
                              "..##...",  //
                              "####...",  //
                              "####...",  //
                              "......."}));
}

TEST_P(EdgeEffects, InsideEdgeOfAOnePixelColumnPaintsTheColumn) {
    Select(CRect(3, 0, 4, 5), {"s", "s", "s", "s", "s"});
    engine.EdgeInside(Layer(), Grey(255), 1, 0, 100, nullptr);
    EXPECT_EQ(Picture(), (Art{"...#...",  //
                              "...#...",  //
                              "...#...",  //
                              "...#...",  //
                              "...#..."}));
}

TEST_P(EdgeEffects, InsideEdgeIsWidthPixelsThickAndZeroPaintsNothing) {
    // With the whole layer selected, the layer's border acts as the selection's edge. Width 2
    // leaves 7 - 4 = 3 columns and 5 - 4 = 1 row unpainted in the middle.
    Select(CRect(0, 0, 7, 5), {"sssssss", "sssssss", "sssssss", "sssssss", "sssssss"});
    // Width 0 is tried first, while the layer is still black, so a single stray pixel would show.
    engine.EdgeInside(Layer(), Grey(255), 0, 1, 100, nullptr);
    EXPECT_EQ(Picture(), Art(5, "......."));
    engine.EdgeInside(Layer(), Grey(255), 2, 1, 100, nullptr);
    EXPECT_EQ(Picture(), (Art{"#######",  //
                              "#######",  //
                              "##...##",  //
                              "#######",  //
                              "#######"}));
}

TEST_P(EdgeEffects, HardShadowFallsWhereTheMovedSelectionIsOutsideIt) {
    Select(CRect(1, 1, 3, 3), {"ss", "ss"});
    engine.Shadow(Layer(), Grey(255), 0, 100, 0, 0, nullptr, CRect(), nullptr);
    EXPECT_EQ(Picture(), Art(5, ".......")) << "offsets (0, 0) leave no shadow";
    // Moving the selection by (2, 1) puts it on columns 3 and 4, rows 2 and 3, clear of the
    // original. Without a coverage map the shadow has hard edges, although the third argument is 1
    // here.
    engine.Shadow(Layer(), Grey(255), 1, 100, 2, 1, nullptr, CRect(), nullptr);
    EXPECT_EQ(Picture(), (Art{".......",  //
                              ".......",  //
                              "...##..",  //
                              "...##..",  //
                              "......."}));
}

TEST_P(EdgeEffects, HalfOpaqueShadowGives127) {
    Fill(255);
    Select(CRect(1, 1, 3, 3), {"ss", "ss"});
    // The moved square covers (2, 2) to (3, 3). At (3, 3) the blend of 255 and 0 is 127.5, cut to
    // 127; (2, 2) is still selected, and (3, 1) lies above the moved square.
    engine.Shadow(Layer(), Grey(0), 0, 50, 1, 1, nullptr, CRect(), nullptr);
    EXPECT_EQ(At(3, 3), 127);
    EXPECT_EQ(At(2, 2), 255) << "selected pixels get no shadow";
    EXPECT_EQ(At(3, 1), 255);
}

TEST_P(EdgeEffects, BlurredShadowReadsTheCoverageMap) {
    Fill(255);
    Select(CRect(1, 1, 2, 2), {"s"});
    const Bytes map = {255, 255, 0, 255};  // over (1, 1) - (5, 2)
    // The map is read at layer coordinates relative to its rectangle, and the offset (1, 0) does
    // not shift it: (3, 1) reads map[3 - 1] = 0 and keeps its 255.
    engine.Shadow(Layer(), Grey(0), 4, 50, 1, 0, map.data(), CRect(1, 1, 5, 2), nullptr);
    EXPECT_EQ(At(1, 1), 255) << "selected";
    EXPECT_EQ(At(2, 1), 127);
    EXPECT_EQ(At(3, 1), 255) << "not covered";
    EXPECT_EQ(At(4, 1), 127);
    EXPECT_EQ(At(5, 1), 255) << "outside the map";
}

TEST_P(EdgeEffects, CutoutDarkensTheInnerBandOnTheOffsetSide) {
    Fill(255);
    Select(CRect(1, 0, 6, 5), {"sssss", "sssss", "sssss", "sssss", "sssss"});
    // The moved selection starts at (3, 2), so selected pixels with x below 3 or y below 2 turn
    // dark. Columns 0 and 6 are not selected and stay white.
    engine.Cutout(Layer(), Grey(0), Grey(9), false, 0, 100, 2, 2, nullptr, CRect(), nullptr);
    EXPECT_EQ(Picture(), (Art{"#.....#",  //
                              "#.....#",  //
                              "#..####",  //
                              "#..####",  //
                              "#..####"}));
}

TEST_P(EdgeEffects, CutoutAtOpacityZeroOnlyFills) {
    Select(CRect(2, 1, 4, 3), {"ss", "s."});
    // The flag true asks for the fill with 9. The unselected cell (3, 2) stays black, which shows
    // that the fill follows the mask and not its rectangle.
    engine.Cutout(Layer(), Grey(255), Grey(9), true, 0, 0, 1, 1, nullptr, CRect(), nullptr);
    EXPECT_EQ(Picture(), (Art{".......",  //
                              "..99...",  //
                              "..9....",  //
                              ".......",  //
                              "......."}));
}

TEST_P(EdgeEffects, CutoutShadowGoesOverTheFill) {
    Select(CRect(2, 1, 4, 3), {"ss", "ss"});
    // The selection moved by (1, 0) still covers column 3, which keeps the fill 9; column 2 is
    // uncovered and takes the shadow's 255 over the fill.
    engine.Cutout(Layer(), Grey(255), Grey(9), true, 0, 100, 1, 0, nullptr, CRect(), nullptr);
    EXPECT_EQ(Picture(), (Art{".......",  //
                              "..#9...",  //
                              "..#9...",  //
                              ".......",  //
                              "......."}));
}

TEST(EdgeEffectsIndexed, OpaqueEdgeWritesTheExactIndex) {
    EngineTestView view(4, 3, 8);
    std::memset(view.data.GetCurrentPalette()->GetColor(7), 5, 3);  // entry 7 duplicates entry 5
    // The entry was written directly, so the colour table is rebuilt before the engine starts.
    view.data.GetCurrentPalette()->RebuildColorTable();
    view.Start();
    CLayer& layer = view.Layer(0);
    std::memset(layer.GetPixels(), 0, layer.GetPixelBytes());
    const Bytes mask = {1};
    layer.GetSelection().Create(CRect(1, 1, 2, 2), mask.data(), 1);
    // The top byte names index 7 and the lower three give grey 5. Entries 5 and 7 have the same
    // colour, so getting 7 shows that the index comes from the top byte and not from a colour
    // search.
    view.engine->EdgeOutside(layer, 0x07050505, 1, 0, 100, nullptr);
    // Pixels 1 and 4 are (1, 0) and (0, 1) in a layer four wide, the upper and left neighbours of
    // the selected pixel.
    EXPECT_EQ(layer.GetPixels()[1], 7);
    EXPECT_EQ(layer.GetPixels()[4], 7);
}

TEST_P(EdgeEffects, NoSelectionChangesNothing) {
    engine.EdgeOutside(Layer(), Grey(255), 1, 0, 100, nullptr);
    engine.Cutout(Layer(), Grey(255), Grey(9), true, 0, 100, 1, 1, nullptr, CRect(), nullptr);
    // This selection lies wholly outside the 7 x 5 layer. The shadow offset of -9 below would
    // bring it to (1, 1) - (3, 3), inside the layer, and still nothing may be painted.
    Select(CRect(10, 10, 12, 12), {"ss", "ss"});
    engine.EdgeInside(Layer(), Grey(255), 1, 0, 100, nullptr);
    engine.Shadow(Layer(), Grey(255), 0, 100, -9, -9, nullptr, CRect(), nullptr);
    EXPECT_EQ(Picture(), Art(5, "......."));
}

/*
 * Checks how the image editor stores bitmaps and builds masks: storing with and without dithering,
 * selecting by colour, finding holes, comparing layers and filtering a selection. A test prepares
 * pixels, palette and colours through an EngineTestView, calls Start() for the CImageEditor, and
 * compares the results with bytes worked out by hand. The masks hold one byte per pixel, row after
 * row without padding. The engine settings are one global object that some tests change, so the
 * fixture resets them before each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "EngineTestView.h"
#include "core/CColorPrecision.h"
#include "engine/CDibSection24Bit.h"
#include "engine/EngineSettings.h"

namespace {
using Bytes = std::vector<uint8_t>;
using Art = std::vector<std::string>;

class Masks : public ::testing::Test {
protected:
    void SetUp() override { GetEngineSettings() = EngineSettings(); }

    // '.' is 0, a digit its value; true colour pixels are greys of it.
    static void Load(EngineTestView& view, const Art& art, int layer = 0) {
        // The art is indexed by the layer's own size without a check, so it needs at least as many
        // rows and columns as the layer. Pixels are addressed as y * width + x, with no padding at
        // the row ends.
        CLayer& l = view.Layer(layer);
        const int bpp = l.GetBytesPerPixel();
        for (int y = 0; y < l.GetHeight(); ++y)
            for (int x = 0; x < l.GetWidth(); ++x)
                std::memset(l.GetPixels() + (size_t(y) * l.GetWidth() + x) * bpp,
                            art[y][x] == '.' ? 0 : art[y][x] - '0', size_t(bpp));
    }
    // Cuts the mask into rows of the given width, so the size has to be a multiple of it or the
    // last row reads past the end. A nonzero byte becomes '1', and an empty mask gives an empty
    // picture.
    static Art ToArt(const Bytes& mask, int width) {
        Art art;
        for (size_t i = 0; i < mask.size(); i += size_t(width)) {
            std::string row;
            for (int x = 0; x < width; ++x) row += mask[i + size_t(x)] ? '1' : '.';
            art.push_back(row);
        }
        return art;
    }
    // A failed assertion here only leaves this helper, not the calling test. Only the w * 3 pixel
    // bytes of a row are written, not padding that may follow them.
    static void Grey(CDibSection24Bit& dib, int w, int h, uint8_t value) {
        ASSERT_TRUE(dib.Create(w, h));
        for (int y = 0; y < h; ++y) std::memset(dib.GetRow(y), value, size_t(w) * 3);
    }
    // Copies one byte per pixel, so it suits 8-bit sections only.
    static Bytes Row(const CDibSection& dib, int y) { return Bytes(dib.GetRow(y), dib.GetRow(y) + dib.GetWidth()); }
};
}  // namespace

TEST_F(Masks, DitheredStoreDibOfAHalfwayColour) {
    // Palette 0 black, 1 grey 100; grey 50 lies halfway: level 8.
    EngineTestView view(8, 4, 8, 2);
    std::memset(view.data.GetCurrentPalette()->GetColor(1), 100, 3);
    // The grey was written straight into the palette bytes, so the colour table is rebuilt before
    // the engine starts.
    view.data.GetCurrentPalette()->RebuildColorTable();
    CImageEditor& engine = view.Start();
    CDibSection24Bit source;
    Grey(source, 8, 4, 50);

    CDibSection plain;
    engine.StoreDib(plain, source, CPoint(), nullptr);
    ASSERT_EQ(plain.GetBits(), 8);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(Row(plain, y), Bytes(8, 0)) << "the first choice, lowest index of the tie";
    // Reads the stored bitmap's own colour table: index 1 must carry the changed grey, or the
    // indices would show other colours.
    RGBQUAD entry{};
    plain.GetColorTable(1, 1, &entry);
    EXPECT_EQ(entry.rgbBlue, 100);

    // Both calls below read this global, and it stays on for the exact colour at the end.
    GetEngineSettings().enableDithering = true;
    CDibSection dithered, shifted;
    engine.StoreDib(dithered, source, CPoint(), nullptr);
    engine.StoreDib(shifted, source, CPoint(1, 0), nullptr);
    // Thresholds of 8 and more take the second choice.
    const std::vector<Bytes> expected = {
        {0, 1, 0, 1, 0, 1, 0, 1}, {1, 0, 1, 0, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 1, 0, 1}, {1, 0, 1, 0, 1, 0, 1, 0}};
    int second = 0;
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(Row(dithered, y), expected[y]) << y;
        // The indices are 0 or 1, so their sum counts the pixels that took the second choice: 8 of
        // the 16 in the left 4 x 4 block, as level 8 demands.
        for (int x = 0; x < 4; ++x) second += dithered.GetRow(y)[x];
        // Moving the phase one column right makes column x show what column x + 1 showed. The
        // first value can wrap to the end because the pattern repeats every 2 columns and the row
        // is 8 wide.
        Bytes moved(expected[y].begin() + 1, expected[y].end());
        moved.push_back(expected[y][0]);
        EXPECT_EQ(Row(shifted, y), moved) << "phase (1, 0) shifts by a column, row " << y;
    }
    EXPECT_EQ(second, 8);

    CDibSection24Bit exact;
    Grey(exact, 8, 4, 100);
    CDibSection kept;
    // Grey 100 is palette entry 1 itself, so there is no second colour to mix in, and neither
    // dithering nor the phase (3, 1) may change the index.
    engine.StoreDib(kept, exact, CPoint(3, 1), nullptr);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(Row(kept, y), Bytes(8, 1)) << "an exact colour keeps its index";
}

TEST_F(Masks, TrueColourStoreDibKeepsTheColourPrecision) {
    EngineTestView view(2, 2, 24);
    // The precision belongs to the document, not to the source bitmap, which is stored unrounded
    // below.
    view.data.GetColorPrecision().SetMode(CColorPrecision::k333);
    CImageEditor& engine = view.Start();
    CDibSection24Bit source;
    ASSERT_TRUE(source.Create(2, 2));
    const uint8_t color[3] = {33, 77, 201};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) std::memcpy(source.GetRow(y) + 3 * x, color, 3);
    CDibSection stored;
    engine.StoreDib(stored, source, CPoint(5, 5), nullptr);
    ASSERT_EQ(stored.GetBits(), 24);
    uint8_t expected[3] = {33, 77, 201};
    view.data.GetColorPrecision().QuantizeRgb(expected);
    // Guards the test itself: if the rounding left this colour alone, the next check would pass
    // even when StoreDib did no rounding.
    ASSERT_NE(Bytes(expected, expected + 3), Bytes(color, color + 3));
    // Bytes 3 to 5 of row 1 are pixel (1, 1).
    EXPECT_EQ(Bytes(stored.GetRow(1) + 3, stored.GetRow(1) + 6), Bytes(expected, expected + 3));
}

TEST_F(Masks, SelectByColorTakesTheEditLayersColours) {
    for (int depth : {8, 24}) {
        EngineTestView view(4, 3, depth);
        Load(view, {"5...", "....", "...."});
        CImageEditor& engine = view.Start();
        const size_t bpp = size_t(engine.GetBytesPerPixel());
        // The tested buffer is 9 except at (2, 1) and (3, 2). It differs from the edit layer on
        // purpose, to show which of the two gives the wanted colour and which is searched.
        Bytes tested(12 * bpp, 9);
        std::memset(&tested[(1 * 4 + 2) * bpp], 5, bpp);
        std::memset(&tested[(2 * 4 + 3) * bpp], 5, bpp);
        CImageSelector& selector = engine.GetShapeSelector();

        // The image is 4 x 3, so x = -1 and x = 4 both fall just outside it.
        selector.AddPoint(-1, 0);
        selector.AddPoint(4, 2);
        // Starts non-empty so that the check below proves that a call finding nothing clears it.
        CRect rect(1, 1, 2, 2);
        EXPECT_TRUE(engine.SelectByColor(tested.data(), rect).empty()) << "every point outside";
        EXPECT_TRUE(rect.IsRectEmpty());

        selector.AddPoint(0, 0);  // the edit layer has 5 there, the tested buffer 9
        // The mask covers just the bounds of the hits. These are (2, 1) and (3, 2), so the
        // rectangle is 2 x 2 with exclusive right and bottom edges, and the hits lie on its
        // diagonal.
        const Bytes mask = engine.SelectByColor(tested.data(), rect);
        EXPECT_EQ(rect, CRect(2, 1, 4, 3)) << depth;
        EXPECT_EQ(mask, (Bytes{1, 0, 0, 1})) << depth;

        selector.AddPoint(1, 1);  // the back colour 0 of the edit layer: nowhere in the tested buffer
        EXPECT_EQ(engine.SelectByColor(tested.data(), rect), (Bytes{1, 0, 0, 1}));
        // Points add up in the selector, so 5 and 0 are both wanted by now. Searching the edit
        // layer itself, which holds nothing else, selects all 12 pixels.
        const Bytes all = engine.SelectByColor(view.Layer(0).GetPixels(), rect);
        EXPECT_EQ(rect, CRect(0, 0, 4, 3));
        EXPECT_EQ(ToArt(all, rect.Width()), (Art{"1111", "1111", "1111"}));
    }
}

TEST_F(Masks, BackColourLayerDifferenceAndHoles) {
    for (int depth : {8, 24}) {
        EngineTestView view(7, 5, depth);
        Load(view, {".......", ".1.111.", ".......", "......1", "1......"});
        CImageEditor& engine = view.Start();
        // Index and colour are both set so that the same art counts as drawn at 8 and at 24 bits.
        view.data.GetDrawColor().m_index = 1;
        view.data.GetDrawColor().m_color = RGBTRIPLE{1, 1, 1};
        EXPECT_EQ(ToArt(engine.MaskNonBackColor(), 7), (Art{".......", ".1.111.", ".......", "......1", "1......"}));
        // A lone dot and both ends of a line; not its middle, and not the
        // dots whose outside neighbours count as drawn.
        EXPECT_EQ(ToArt(engine.MaskHoles(), 7), (Art{".......", ".1.1.1.", ".......", ".......", "......."})) << depth;
        EXPECT_TRUE(engine.MaskLayerDifference(false, 0, 1).empty()) << "a layer index out of range";
    }
}

TEST_F(Masks, LayerDifferenceByColourOrIndex) {
    // The palette entry is changed after the pixels are loaded, so the layers keep indices 3 and 4
    // in column 0 while both show one colour. Comparing by colour finds no difference there,
    // comparing by index does.
    EngineTestView view(3, 1, 8);
    view.Page().AddLayer(0);
    Load(view, {"347"}, 0);
    Load(view, {"447"}, 1);
    std::memcpy(view.data.GetCurrentPalette()->GetColor(4), view.data.GetCurrentPalette()->GetColor(3), 3);
    view.data.GetCurrentPalette()->RebuildColorTable();
    CImageEditor& engine = view.Start();
    EXPECT_EQ(engine.MaskLayerDifference(false, 0, 1), (Bytes{0, 0, 0})) << "3 and 4 share a colour";
    EXPECT_EQ(engine.MaskLayerDifference(true, 0, 1), (Bytes{1, 0, 0}));

    EngineTestView colors(3, 1, 24);
    colors.Page().AddLayer(0);
    Load(colors, {"347"}, 0);
    Load(colors, {"447"}, 1);
    // Byte 8 is 2 * 3 + 2. Blue and green still match, so one differing channel must be enough,
    // and asking for indices makes no difference in true colour.
    colors.Layer(1).GetPixels()[8] = 8;  // red of the last pixel
    EXPECT_EQ(colors.Start().MaskLayerDifference(true, 0, 1), (Bytes{1, 0, 1}));
}

TEST_F(Masks, SelectionFilterByItsSetting) {
    struct Case {
        uint8_t filter;
        bool chip;
        Bytes kept;
    };
    // Indices 0 (back), 5 (draw), 16, 7.
    const Case cases[] = {
        {0, false, {1, 1, 1, 1}}, {1, false, {0, 1, 1, 1}}, {2, false, {1, 0, 0, 0}}, {3, false, {1, 0, 1, 1}},
        {4, false, {0, 1, 0, 0}}, {1, true, {0, 1, 0, 1}},  {2, true, {1, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        EngineTestView view(4, 1, 8);
        const uint8_t pixels[4] = {0, 5, 16, 7};
        std::memcpy(view.Layer(0).GetPixels(), pixels, 4);
        view.data.SetChipMode(c.chip);
        view.data.GetBackColor().m_index = c.chip ? 7 : 0;  // chip mode ignores the back index
        view.data.GetDrawColor().m_index = 5;
        CImageEditor& engine = view.Start();
        GetEngineSettings().selectFilter = c.filter;
        // The selector's bounds start left of the image: cell 0 of the mask stays.
        CImageSelector selector;
        // Only the bounds matter here. Mask cell i stands for image column i - 1, so cell 0 has no
        // pixel to test, and reading one for it would shift the other results.
        selector.SetFromMask(nullptr, CRect(-1, 0, 4, 1));
        Bytes mask(5, 1);
        engine.FilterSelection(mask.data(), 5, 1, selector);
        const Bytes expected{1, c.kept[0], c.kept[1], c.kept[2], c.kept[3]};
        EXPECT_EQ(mask, expected) << int(c.filter) << " chip " << c.chip;
    }
    EngineTestView colors(2, 1, 24);
    // Only the first byte of pixel 0 is nonzero. That must be enough to tell it from the black
    // back colour, while pixel 1 is dropped.
    colors.Layer(0).GetPixels()[0] = 1;
    CImageEditor& engine = colors.Start();
    GetEngineSettings().selectFilter = 1;
    CImageSelector selector;
    selector.SetFromMask(nullptr, CRect(0, 0, 2, 1));
    Bytes mask(2, 1);
    engine.FilterSelection(mask.data(), 2, 1, selector);
    EXPECT_EQ(mask, (Bytes{1, 0})) << "true colour compares all three bytes";
}

TEST_F(Masks, BlurColourTableFollowsTheSearch) {
    // A 16-colour document: the table is padded with its last colour, and
    // the pens' index map sends every entry to an index below 16.
    EngineTestView view(2, 2, 8, 16);
    auto& engine = static_cast<CImageEditor8Bit&>(view.Start());
    // The work bitmap has to exist first, because PrepareBlurColorTable() writes into its colour
    // table.
    ASSERT_TRUE(engine.GetWorkDib(0).CreateEx(2, 2, 8));
    engine.PrepareBlurColorTable();
    RGBQUAD table[256];
    ASSERT_EQ(engine.GetWorkDib(0).GetColorTable(0, 256, table), 256);
    EXPECT_EQ(table[15].rgbRed, 15);
    EXPECT_EQ(table[200].rgbRed, 15);
}

// Colour reduction over small hand-worked documents: the palettes built, the
// indices every pixel ends with, and the refusals.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../support/RecordingHost.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "effects/CReduceColor.h"

namespace {

using Bgr = std::array<uint8_t, 3>;

// Equal channels read the same in blue-green-red or red-green-blue order, so a grey never depends
// on byte order.
Bgr Grey(uint8_t v) { return {v, v, v}; }

class ReduceColor : public ::testing::Test {
protected:
    // The back colour is reset to 0 at the document's depth, so a test that needs another one must
    // set it after this call.
    void Make(int width, int height, int depth = 24, int count = 256) {
        data.Create(width, height, depth, count, 0, true);
        data.GetBackColor().SetColor(depth, 0);
    }
    // Copies the cells as raw bytes in one run, so the layer must be 24-bit and hold at least as
    // many cells as are given; nothing here checks either.
    void Fill(int page, const std::vector<Bgr>& cells) {
        std::memcpy(data.GetPage(page)->GetLayer(0)->GetPixels(), cells.data(), cells.size() * 3);
    }
    // Takes one byte a cell, which covers the layer only once it has been reduced to 8 bits. On a
    // 24-bit layer the same range would end after a third of the bytes.
    std::vector<uint8_t> Indices(int page = 0) {
        const CLayer& layer = *data.GetPage(page)->GetLayer(0);
        return {layer.GetPixels(), layer.GetPixels() + layer.GetWidth() * layer.GetHeight()};
    }
    // Returns a copy in blue, green, red order, so the value stays good when the palette is
    // changed afterwards.
    Bgr Entry(int palette, int index) {
        const uint8_t* c = data.GetPalette(palette)->GetColor(index);
        return {c[0], c[1], c[2]};
    }
    // A registered palette file holding the colours.
    static ReducePaletteReader Reader(std::vector<Bgr> colors) {
        // The colours are captured by value because the reader runs later, inside Execute, when
        // the argument of the factory is gone. The path is ignored, and each call appends one new
        // palette whose ownership passes to the caller's list.
        return [colors](const std::string&, std::vector<std::unique_ptr<CRuvo2Palette>>& palettes) {
            auto palette = std::make_unique<CRuvo2Palette>();
            palette->Init(int(colors.size()), 0, false);
            std::memcpy(palette->GetColors(), colors.data(), colors.size() * 3);
            palettes.push_back(std::move(palette));
            return true;
        };
    }
    // Mode 0 keeps the document's palette, 1 builds one by median cut and 2 takes the one the
    // reader delivers. Dither 0 is plain nearest colour, 1 the repeating pattern and 2 error
    // diffusion. Luminance sorting goes with mode 1 alone, so the tests of that mode can name
    // exact entries.
    static CReduceColor::Params Params(int count, uint8_t mode, uint8_t dither = 0, bool protect = false) {
        CReduceColor::Params p;
        p.count = count;
        p.paletteMode = mode;
        p.sortByLuminance = mode == 1;
        p.ditherKind = dither;
        p.protectBackground = protect;
        p.palettePath = "test.pal";
        return p;
    }

    // Collects the message boxes that the refusal test reads back. Being declared before the
    // document, it is constructed first and destroyed last.
    RecordingHost host;
    CRuvo2Data data;
};

// Four entries are asked for but the row has only three colours, so each must survive unchanged.
// Pure red counts as darker than grey 100, which gives the order red, 100, 255.
TEST_F(ReduceColor, MedianCutKeepsFewColoursExactlySortedByLuminance) {
    Make(4, 1);
    const Bgr red{0, 0, 255};
    Fill(0, {Grey(255), red, Grey(100), Grey(255)});
    ASSERT_TRUE(CReduceColor(Params(4, 1)).Execute(data));
    EXPECT_EQ(data.GetBitDepth(), 8);
    EXPECT_EQ(data.GetColorCount(), 4);
    EXPECT_EQ(data.GetPalette(0)->GetColorCount(), 4);
    EXPECT_EQ(Entry(0, 0), red);
    EXPECT_EQ(Entry(0, 1), Grey(100));
    EXPECT_EQ(Entry(0, 2), Grey(255));
    // The entry left unfilled is black and stays behind the sorted ones; sorted in with them it
    // would come first and shift every index.
    EXPECT_EQ(Entry(0, 3), Grey(0));
    EXPECT_EQ(Indices(), (std::vector<uint8_t>{2, 0, 1, 2}));
}

// With a count of 2 the background uses up entry 0, which leaves a single entry for the other
// cells 255, 10 and 255.
TEST_F(ReduceColor, ProtectedBackgroundTakesEntryZeroAndNothingElseDoes) {
    Make(4, 1);
    // The low byte is blue: 0x203040 is red 0x20, green 0x30, blue 0x40, the same colour as the
    // byte triple below.
    data.GetBackColor().SetColor(24, 0x203040);
    const Bgr back{0x40, 0x30, 0x20};
    Fill(0, {back, Grey(255), Grey(10), Grey(255)});
    ASSERT_TRUE(CReduceColor(Params(2, 1, 0, true)).Execute(data));
    // An average of the three remaining cells would be 173, so this also tells a median from a
    // mean.
    EXPECT_EQ(Entry(0, 0), back);
    EXPECT_EQ(Entry(0, 1), Grey(255)) << "one colour made: the median of white and the dark grey";
    // The dark grey is nearer the background, but entry 0 is never chosen.
    EXPECT_EQ(Indices(), (std::vector<uint8_t>{0, 1, 1, 1}));
    // After the change to 8 bits both document colours have to be indices into the new palette,
    // and the back colour's must be the entry kept for it.
    EXPECT_EQ(data.GetBackColor().m_index, 0);
    EXPECT_EQ(data.GetDrawColor().m_index, 0);
}

// After the cut to four entries the greys are 0, 16, 16, 48. Cell 2 keeps its index although entry
// 1 has the same colour, and cell 15, grey 240, falls outside the cut and moves to the nearest
// grey left, 48 at index 3.
TEST_F(ReduceColor, KeepingThePaletteCutsItAndKeepsOwnIndicesOfEqualColours) {
    Make(4, 1, 8, 16);
    CRuvo2Palette& palette = *data.GetPalette(0);
    for (int i = 0; i < 16; ++i) std::memset(palette.GetColor(i), i * 16, 3);
    std::memset(palette.GetColor(2), 16, 3);  // the same colour as entry 1
    // The loop writes straight into the entries' bytes, so the table derived from them is rebuilt
    // before the reduction runs.
    palette.RebuildColorTable();
    // A second palette that no cell needs shows that the cut reaches every palette of the
    // document, not just the first.
    data.InsertNewPalette(1);
    const uint8_t cells[] = {2, 3, 15, 0};
    std::memcpy(data.GetPage(0)->GetLayer(0)->GetPixels(), cells, 4);
    ASSERT_TRUE(CReduceColor(Params(4, 0)).Execute(data));
    EXPECT_EQ(Indices(), (std::vector<uint8_t>{2, 3, 3, 0}));
    ASSERT_EQ(data.GetPaletteCount(), 2);
    for (int p = 0; p < 2; ++p) EXPECT_EQ(data.GetPalette(p)->GetColorCount(), 4);
    EXPECT_EQ(Entry(0, 3), Grey(48));
}

// Transparent cells keep their own index when an earlier entry has the back
// colour too; the back index stays with them, so the earlier entry's cells
// stay opaque.
TEST_F(ReduceColor, KeepingThePaletteLeavesTheBackIndexOnItsOwnCells) {
    Make(4, 1, 8, 16);
    CRuvo2Palette& palette = *data.GetPalette(0);
    for (int i = 0; i < 16; ++i) std::memset(palette.GetColor(i), i * 16, 3);
    std::memset(palette.GetColor(3), 16, 3);  // the back colour, equal to entry 1
    palette.RebuildColorTable();
    // The index is set directly because the colour alone is ambiguous: entries 1 and 3 are both
    // grey 16.
    data.GetBackColor().m_index = 3;
    const uint8_t cells[] = {3, 1, 3, 2};
    std::memcpy(data.GetPage(0)->GetLayer(0)->GetPixels(), cells, 4);
    // A count of 4 keeps entries 0 to 3, so every index used here survives and none has a reason
    // to change.
    ASSERT_TRUE(CReduceColor(Params(4, 0)).Execute(data));
    EXPECT_EQ(Indices(), (std::vector<uint8_t>{3, 1, 3, 2}));
    EXPECT_EQ(data.GetBackColor().m_index, 3);
}

// Grey 128 between black and white: white where the threshold is above 7.
TEST_F(ReduceColor, PatternRepeatsEveryFourCellsAnchoredToTheImage) {
    // The values 1 to 16 occur once each, and the nine from 8 upwards give white. Cell (0, 0) has
    // 1 and stays black, while (1, 0) has 9 and turns white, which is index 1 of the loaded
    // palette.
    constexpr int kThreshold[4][4] = {{1, 9, 3, 11}, {13, 5, 15, 7}, {4, 12, 2, 10}, {16, 8, 14, 6}};
    Make(8, 8);
    Fill(0, std::vector<Bgr>(64, Grey(128)));
    CImageSelection& selection = data.GetPage(0)->GetLayer(0)->GetSelection();
    // The right and bottom edges are exclusive, so this is a 4 by 4 area: 16 mask bytes and 48
    // bytes of floating colour.
    selection.Create(CRect(1, 2, 5, 6), nullptr, 3);
    std::memset(selection.GetMask(), 1, 16);
    std::memset(selection.GetFloatingPixels(), 128, 48);
    // The selection reference taken above is read again after this call, so the reduction has to
    // convert the pixels within the same layer and selection objects.
    ASSERT_TRUE(CReduceColor(Params(2, 2, 1), Reader({Grey(0), Grey(255)})).Execute(data));
    const std::vector<uint8_t> out = Indices();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(out[size_t(y * 8 + x)], kThreshold[y % 4][x % 4] > 7) << x << "," << y;
    // Floating cell (0, 0) lies at image cell (1, 2), where the threshold is 12, so it must be
    // white. A pattern started at the selection's own corner would use 1 there and give black.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(selection.GetFloatingPixels()[y * 4 + x], kThreshold[(y + 2) % 4][(x + 1) % 4] > 7);
}

// Grey 250 lies beyond the brightest entry, 200, so there is no pair of colours to mix. The 2 by 2
// image meets the thresholds 1, 9, 13 and 5, and none of them may pull a cell down to black.
TEST_F(ReduceColor, PatternNearTheTopOfTheRangeStaysOnTheNearestColour) {
    Make(2, 2);
    Fill(0, std::vector<Bgr>(4, Grey(250)));
    ASSERT_TRUE(CReduceColor(Params(2, 2, 1), Reader({Grey(0), Grey(200)})).Execute(data));
    EXPECT_EQ(Indices(), (std::vector<uint8_t>{1, 1, 1, 1}));
}

// In the first case grey 100 goes to black and its shortfall lifts the next cell to white; that
// overshoot then brings the third back to black. In the second every cell has its exact colour in
// the palette, so there is no error to pass on and any index other than the cell's own means a
// leak.
TEST_F(ReduceColor, ErrorDiffusionPassesOnOnlyThePixelsOwnError) {
    struct Case {
        std::vector<Bgr> cells;
        std::vector<Bgr> palette;
        std::vector<uint8_t> expected;
    };
    const Bgr red{0, 0, 255}, blue{255, 0, 0};
    const Case cases[] = {
        {{Grey(100), Grey(100), Grey(100), Grey(100)}, {Grey(0), Grey(255)}, {0, 1, 0, 1}},
        {{red, Grey(255), blue, Grey(0)}, {Grey(0), Grey(255), red, blue}, {2, 1, 3, 0}},
    };
    for (const Case& c : cases) {
        // The document is created afresh for each case because the reduction before it left 8-bit
        // pixels, while Fill needs 24-bit ones.
        Make(4, 1);
        Fill(0, c.cells);
        ASSERT_TRUE(CReduceColor(Params(int(c.palette.size()), 2, 2), Reader(c.palette)).Execute(data));
        EXPECT_EQ(Indices(), c.expected);
    }
}

// Three entries a page are the back colour and the page's two greys: 0, 10, 20 on the first and 0,
// 200, 250 on the second.
TEST_F(ReduceColor, PalettesPerPageLinkEachPageAndASinglePaletteClearsTheFlag) {
    Make(2, 1);
    data.InsertNewPage(1, 2, 1);
    Fill(0, {Grey(10), Grey(20)});
    Fill(1, {Grey(200), Grey(250)});
    // Each palette starts with the back colour so one back index serves all pages.
    CReduceColor::Params perPage = Params(3, 1);
    perPage.palettePerPage = true;
    ASSERT_TRUE(CReduceColor(perPage).Execute(data));
    ASSERT_EQ(data.GetPaletteCount(), 2);
    EXPECT_TRUE(data.GetPerPagePalettes());
    for (int j = 0; j < 2; ++j) EXPECT_EQ(data.GetPagePaletteIndex(j), j);
    EXPECT_EQ(data.GetBackColor().m_index, 0);
    EXPECT_EQ(Entry(0, 0), Grey(0));
    EXPECT_EQ(Entry(0, 2), Grey(20));
    EXPECT_EQ(Entry(1, 1), Grey(200));

    // Back to many colours, then one palette for both pages.
    data.GetPalette(0)->SetColorCount(16, Entry(0, 0).data());
    // The array returned by Entry is a temporary that lives until the end of the statement, so the
    // pointer is good for this call only.
    data.GetPalette(1)->SetColorCount(16, Entry(1, 0).data());
    // The document's own colour count has to be raised along with the two palettes'.
    data.SetColorCount(16);
    // Both pages now hold the indices 1 and 2, with different meanings. Each must be read through
    // its own page's palette, so that 10, 20, 200 and 250 become entries 1 to 4 of the shared one,
    // after the black back colour.
    ASSERT_TRUE(CReduceColor(Params(5, 1)).Execute(data));
    EXPECT_EQ(data.GetPaletteCount(), 1);
    EXPECT_FALSE(data.GetPerPagePalettes());
    EXPECT_EQ(Indices(0), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(Indices(1), (std::vector<uint8_t>{3, 4}));
}

// Cells showing the back colour on every layer of a page must stay the only
// see-through ones however many palettes the pages end up on.
TEST_F(ReduceColor, EachPageKeepsItsTransparentCellsWhenPagesHaveTheirOwnPalettes) {
    using Layers = std::array<std::array<uint8_t, 4>, 2>;
    // A cell value is found as pages[page][layer][cell], with the four cells of a 2 by 2 layer in
    // row order.
    struct Case {
        const char* name;
        int depth;
        bool perPageOutput;
        uint8_t mode;
        std::array<Layers, 2> pages;  // grey levels for 24 bits, indices otherwise
    };
    // In all cases the see-through cells are cell 0 on the first page and cells 0 and 2 on the
    // second. Other cells, such as the first page's cell 3, show the back colour on one layer only
    // and must stay opaque.
    const Case cases[] = {
        {"true colour to a palette each",
         24,
         true,
         1,
         {Layers{{{128, 0, 10, 128}, {128, 128, 128, 20}}}, Layers{{{128, 250, 128, 240}, {128, 128, 128, 128}}}}},
        {"own palettes to one cut",
         8,
         false,
         1,
         {Layers{{{0, 3, 5, 0}, {0, 0, 9, 12}}}, Layers{{{0, 2, 0, 7}, {0, 0, 0, 14}}}}},
        {"own palettes to one loaded each",
         8,
         true,
         2,
         {Layers{{{0, 3, 5, 0}, {0, 0, 9, 12}}}, Layers{{{0, 2, 0, 7}, {0, 0, 0, 14}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hides the fixture's document, so no palette, page or flag carries over from one case to
        // the next.
        CRuvo2Data data;
        data.Create(2, 2, c.depth, 16, 0, true);
        data.GetBackColor().SetColor(c.depth, 0);
        data.InsertNewPage(1, 2, 2);
        if (c.depth == 24) {
            // Matches grey 128 in the table of the true colour case.
            data.GetBackColor().SetColor(24, 0x808080);
        } else {
            // Index 0 is black on the first page's palette and white on the second's.
            data.InsertNewPalette(1);
            for (int i = 0; i < 16; ++i) {
                std::memcpy(data.GetPalette(0)->GetColor(i), Grey(uint8_t(i * 16)).data(), 3);
                std::memcpy(data.GetPalette(1)->GetColor(i), Grey(uint8_t(255 - i * 16)).data(), 3);
            }
            for (int j = 0; j < 2; ++j) {
                data.GetPalette(j)->RebuildColorTable();
                data.GetPage(j)->GetPaletteLink().Set(data.GetPalette(j)->GetNumber(), j);
            }
            data.SetPerPagePalettes(true);
        }
        for (int p = 0; p < 2; ++p) {
            CPage& page = *data.GetPage(p);
            // The page starts with one layer; the second must exist before the loop below asks for
            // it.
            ASSERT_TRUE(page.AddLayer(1));
            for (int l = 0; l < 2; ++l)
                for (int i = 0; i < 4; ++i) {
                    uint8_t* cell = page.GetLayer(l)->GetPixels() + i * page.GetLayer(l)->GetBytesPerPixel();
                    std::memset(cell, c.pages[size_t(p)][size_t(l)][size_t(i)],
                                size_t(page.GetLayer(l)->GetBytesPerPixel()));
                }
        }
        // A cell is see-through when every layer there holds the back colour.
        const auto transparent = [&](int p) {
            const CPage& page = *data.GetPage(p);
            const int bpp = page.GetLayer(0)->GetBytesPerPixel();
            const RGBTRIPLE back = data.GetBackColor().m_color;
            const uint8_t backBgr[3] = {back.rgbtBlue, back.rgbtGreen, back.rgbtRed};
            std::vector<bool> cells(4, true);
            for (int l = 0; l < page.GetLayerCount(); ++l)
                for (size_t i = 0; i < 4; ++i) {
                    const uint8_t* cell = page.GetLayer(l)->GetPixels() + i * size_t(bpp);
                    // The document is read at the time of the call, so one lambda serves both
                    // sides of the reduction: three colour bytes are compared while cells are true
                    // colour, one index once they are 8-bit.
                    if (bpp == 1 ? *cell != data.GetBackColor().m_index : std::memcmp(cell, backBgr, 3) != 0)
                        cells[i] = false;
                }
            return cells;
        };
        // Taken before Execute, which overwrites both the pixels and the back index they are
        // compared with.
        const std::vector<bool> before[2] = {transparent(0), transparent(1)};
        CReduceColor::Params params = Params(4, c.mode);
        params.palettePerPage = c.perPageOutput;
        // The document has a single back index for all pages, even where the pages' back colours
        // differ. The checks below hold only if the back cells of both pages end on that index and
        // every opaque cell keeps at least one layer off it.
        ASSERT_TRUE(CReduceColor(params, Reader({Grey(0), Grey(100), Grey(200), Grey(255)})).Execute(data));
        ASSERT_EQ(data.GetBitDepth(), 8);
        EXPECT_EQ(data.GetPerPagePalettes(), c.perPageOutput);
        EXPECT_EQ(transparent(0), before[0]);
        EXPECT_EQ(transparent(1), before[1]);
    }
}

// The selection begins one cell left of the layer: its first cell is at x = -1 and its second
// covers layer cell 0. Floating 250 and 5 become 1 and 0, whether or not there is a layer cell
// beneath.
TEST_F(ReduceColor, FloatingPixelsOutsideAndInsideTheLayerAreReducedApart) {
    Make(2, 1);
    Fill(0, {Grey(30), Grey(220)});
    CImageSelection& selection = data.GetPage(0)->GetLayer(0)->GetSelection();
    selection.Create(CRect(-1, 0, 1, 1), nullptr, 3);
    std::memset(selection.GetMask(), 1, 2);
    const Bgr floating[2] = {Grey(250), Grey(5)}, under[2] = {Grey(0), Grey(240)};
    std::memcpy(selection.GetFloatingPixels(), floating, 6);
    std::memcpy(selection.GetUnderPixels(), under, 6);
    ASSERT_TRUE(CReduceColor(Params(2, 2), Reader({Grey(0), Grey(255)})).Execute(data));
    EXPECT_EQ(selection.GetBytesPerPixel(), 1);
    EXPECT_EQ(selection.GetFloatingPixels()[0], 1);
    EXPECT_EQ(selection.GetFloatingPixels()[1], 0);
    // Only the second under pixel is checked, as the first has no layer cell below it. Its 240
    // becomes white although the layer's own cell there, 30, becomes black.
    EXPECT_EQ(selection.GetUnderPixels()[1], 1);
    EXPECT_EQ(Indices(), (std::vector<uint8_t>{0, 1}));
}

TEST_F(ReduceColor, RefusalsChangeNothing) {
    Make(2, 1);
    Fill(0, {Grey(30), Grey(220)});
    // 1 is just below the smallest count used by the other tests, and 257 is one more than a byte
    // can index.
    for (int count : {1, 257}) EXPECT_FALSE(CReduceColor(Params(count, 1)).Execute(data));
    data.SetChipMode(true);
    // The count of 16 is a valid one, so chip mode is the only reason left to refuse.
    EXPECT_FALSE(CReduceColor(Params(16, 1)).Execute(data));
    data.SetChipMode(false);
    // Stops the test here if a box is missing, since the lines below index the list without a
    // check.
    ASSERT_EQ(host.boxes.size(), 3u);
    EXPECT_EQ(host.boxes[0].text, "色数指定が異常です。");
    EXPECT_EQ(host.boxes[1].text, "色数指定が異常です。");
    EXPECT_EQ(host.boxes[2].text, "チップモードの場合は実行できません。");

    // An unreadable registered palette stops before anything changes. No
    // palette chosen (an empty list) is the reader's to refuse, with its own
    // message.
    std::vector<std::string> asked;
    // Records each path it is asked for, which shows that the refusal came from the reader and not
    // from an earlier check.
    const ReducePaletteReader unreadable = [&asked](const std::string& path, auto&) {
        asked.push_back(path);
        return false;
    };
    EXPECT_FALSE(CReduceColor(Params(2, 2), unreadable).Execute(data));
    CReduceColor::Params none = Params(2, 2);
    none.palettePath.clear();
    EXPECT_FALSE(CReduceColor(none, unreadable).Execute(data));
    EXPECT_EQ(asked, std::vector<std::string>({"test.pal", ""}));
    // Without any reader, a loaded palette cannot be had either, and the reduction refuses as
    // well.
    EXPECT_FALSE(CReduceColor(Params(2, 2)).Execute(data));
    // Checked once after all the refusals, so a change made by any of them would show here.
    EXPECT_EQ(data.GetBitDepth(), 24);
    EXPECT_EQ(data.GetPage(0)->GetLayer(0)->GetPixels()[0], 30);
}

}  // namespace

/*
 * Checks which pixels PutPixels writes to the edit layer, and with what value, as its flags bring
 * in tones, selection masks, byte masks, masked colours, background filtering and effects. A test
 * prepares the view, calls Start() and sends rectangles through Put, which fills in the engine's
 * edit pixels and a source point of (0, 0). Results are read straight from the layer, as text for
 * indices or as packed numbers for colours. Effects are chosen by setting the engine's fields
 * directly, and m_effectTableDirty is set along with them so that the table follows. The settings
 * are global, so they are reset around each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "EngineTestView.h"
#include "engine/EngineSettings.h"
#include "engine/IScreenTone.h"

namespace {
// One screen tone: pattern 0 of 16 x 16 cells.
struct TestTone : IScreenTone {
    // The array has no initial values of its own; after this no cell is set.
    TestTone() { cells.fill(0); }
    // The pattern number is ignored, so any tone the engine asks for gets the same 256 cells.
    const uint8_t* GetPattern(int) const override { return cells.data(); }
    uint8_t GetPatternKind(int) const override { return kind; }
    uint8_t GetCurrentTone() const override { return 0; }
    bool IsInverted() const override { return inverted; }
    bool UseInRange() const override { return useInRange; }
    CPoint GetOffset() const override { return offset; }
    bool IsTwoColor() const override { return twoColor; }
    // Takes the row before the column, the reverse of a point's x and y.
    void Set(int row, int column) { cells[size_t(row) * 16 + size_t(column)] = 1; }

    std::array<uint8_t, 256> cells;
    // The kind is not derived from the cells, so a test that changes one to a uniform pattern must
    // set the other to match.
    uint8_t kind = kKindMixed;
    bool inverted = false, useInRange = false, twoColor = false;
    CPoint offset;
};

class PixelTransfer : public ::testing::Test {
protected:
    void SetUp() override { GetEngineSettings() = EngineSettings(); }
    // Resetting afterwards as well keeps changed settings from reaching tests outside this
    // fixture.
    void TearDown() override { GetEngineSettings() = EngineSettings(); }

    // Indices of a row of an indexed layer as digits and letters.
    static std::string Row(const CLayer& layer, int y) {
        std::string text;
        for (int x = 0; x < layer.GetWidth(); ++x) {
            const int v = layer.GetPixels()[y * layer.GetWidth() + x];
            // Values from 10 up become letters: 10 is 'a', 16 is 'g', 17 is 'h' and 32 is 'w'. The
            // layer must have one byte per pixel.
            text += char(v < 10 ? '0' + v : 'a' + v - 10);
        }
        return text;
    }
    static void Fill(CLayer& layer, uint8_t value) { std::memset(layer.GetPixels(), value, layer.GetPixelBytes()); }
    static uint32_t Pixel24(const CLayer& layer, int x, int y) {
        const uint8_t* p = layer.GetPixels() + (size_t(y) * size_t(layer.GetWidth()) + size_t(x)) * 3;
        // The first byte in memory becomes the lowest, so (0x00, 0x04, 0x00) reads as 0x000400.
        // Set24 is the inverse.
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }
    static void Set24(CLayer& layer, int x, int y, uint32_t c) {
        uint8_t* p = layer.GetPixels() + (size_t(y) * size_t(layer.GetWidth()) + size_t(x)) * 3;
        p[0] = uint8_t(c);
        p[1] = uint8_t(c >> 8);
        p[2] = uint8_t(c >> 16);
    }
    // Lets a test pass a temporary rectangle when it does not need the clipped result. Inside, the
    // named parameter is an lvalue, so the call goes to the overload below and not back to this
    // one.
    static void Put(CImageEditor& engine, CRect&& rect, uint16_t flags, const uint8_t* source = nullptr,
                    int sourceWidth = 0, const uint8_t* mask = nullptr, CRect maskRect = CRect()) {
        Put(engine, rect, flags, source, sourceWidth, mask, maskRect);
    }
    static void Put(CImageEditor& engine, CRect& rect, uint16_t flags, const uint8_t* source = nullptr,
                    int sourceWidth = 0, const uint8_t* mask = nullptr, CRect maskRect = CRect()) {
        // PutPixels changes the rectangle it is given, which is why this overload takes a
        // reference and hands the clipped one back.
        engine.PutPixels(engine.GetEditPixels(), rect, source, sourceWidth, CPoint(), mask, maskRect, flags, nullptr);
    }
};
}  // namespace

TEST_F(PixelTransfer, NothingLeftAfterAClipWritesQuantisesAndRedrawsNothing) {
    EngineTestView view(4, 2, 16);
    view.data.GetColorPrecision().SetMode(CColorPrecision::k565);
    CImageEditor& engine = view.Start();
    Set24(view.Layer(0), 0, 0, 0x070707);  // not a 5:6:5 colour
    // Dropped so that the final check sees only redraws caused by the transfers below.
    view.blits.clear();
    CRect outside(10, 10, 12, 12);
    Put(engine, outside, 0x0001);
    EXPECT_TRUE(outside.IsRectEmpty());
    engine.GetEditSelection()->Create(CRect(3, 1, 4, 2), nullptr, 3);  // a mask of zeros, away from the rectangle
    CRect rect(-1, 0, 2, 1);
    // The rectangle survives the image clip but does not meet the selection, so nothing is left to
    // write. Quantising would have turned 0x070707 into 0x000400.
    Put(engine, rect, 0x0021);
    EXPECT_EQ(rect, CRect(0, 0, 2, 1));  // the image clip is handed back
    EXPECT_EQ(Pixel24(view.Layer(0), 0, 0), 0x070707u);
    EXPECT_TRUE(view.blits.empty());
}

TEST_F(PixelTransfer, ToneMasksByItsOffsetsAndTwoColourToneIgnoresThem) {
    EngineTestView view(4, 1, 8);
    TestTone tone;
    view.values.screenTone = &tone;
    CImageEditor& engine = view.Start();
    view.paletteEditor->SetDrawIndex(1);
    view.paletteEditor->SetBackIndex(2);
    CLayer& layer = view.Layer(0);

    // Offsets (3, 5): pixel (0, 0) reads row 5, column 3; pixel (2, 0) column 5.
    tone.offset = CPoint(3, 5);
    tone.Set(5, 3);
    tone.Set(5, 5);
    Fill(layer, 0);
    // Pixels 0 and 2 read the set cells at columns 3 and 5 of row 5 and take draw index 1; the
    // others keep 0.
    Put(engine, CRect(0, 0, 4, 1), 0x0002);
    EXPECT_EQ(Row(layer, 0), "1010");
    // Two colours: draw colour where the cell (without offsets) is set, else back colour.
    tone.twoColor = true;
    tone.cells.fill(0);
    tone.Set(0, 1);
    Fill(layer, 0);
    // Only pixel 1 meets the set cell (0, 1) and gets draw index 1, the rest back index 2. With
    // the offsets still applied, the row would read row 5, which is empty, and come out as 2222.
    Put(engine, CRect(0, 0, 4, 1), 0x0002);
    EXPECT_EQ(Row(layer, 0), "2122");
    // ... swapped with 0x0100.
    Put(engine, CRect(0, 0, 4, 1), 0x0102);
    EXPECT_EQ(Row(layer, 0), "1211");
    // With a source the two-colour tone only masks it, as an ordinary tone.
    tone.offset = CPoint();
    const uint8_t source[4] = {7, 7, 7, 7};
    Fill(layer, 0);
    // Only pixel 1 passes the tone and takes the source's 7; the others keep 0 and do not get the
    // back colour.
    Put(engine, CRect(0, 0, 4, 1), 0x0002, source, 4);
    EXPECT_EQ(Row(layer, 0), "0700");
    // A range transfer uses the tone only with "選択範囲で使用".
    Fill(layer, 0);
    // 0x0012 is the tone flag 0x0002 with the range flag 0x0010.
    Put(engine, CRect(0, 0, 4, 1), 0x0012, source, 4);
    EXPECT_EQ(Row(layer, 0), "7777");
    tone.useInRange = true;
    Fill(layer, 0);
    Put(engine, CRect(0, 0, 4, 1), 0x0012, source, 4);
    EXPECT_EQ(Row(layer, 0), "0700");
}

TEST_F(PixelTransfer, PatternsThatPassEveryCellOrNone) {
    EngineTestView view(2, 1, 24);
    view.data.GetColorPrecision().SetMode(CColorPrecision::k565);
    TestTone tone;
    // Kind and cells are changed together, so the kind stays true to the pattern.
    tone.kind = IScreenTone::kKindEveryCellSet;
    tone.cells.fill(1);
    view.values.screenTone = &tone;
    CImageEditor& engine = view.Start();
    view.data.GetDrawColor().m_color = RGBTRIPLE{0xFF, 0xFF, 0xFF};
    CLayer& layer = view.Layer(0);
    Put(engine, CRect(0, 0, 1, 1), 0x0002);
    EXPECT_EQ(Pixel24(layer, 0, 0), 0xFFFFFFu);
    // Inverted: no pixel passes, yet the rectangle is quantised and redrawn.
    tone.inverted = true;
    Set24(layer, 1, 0, 0x070707);
    // The check below compares the whole list, so the rectangle from the first transfer must go.
    view.navigatorRects.clear();
    // Adds 0x0001, which brings in the quantising that the first transfer did without.
    Put(engine, CRect(1, 0, 2, 1), 0x0003);
    EXPECT_EQ(Pixel24(layer, 1, 0), 0x000400u);  // 7 in five bits is 0, in six bits 4
    EXPECT_EQ(view.navigatorRects, std::vector<CRect>{CRect(1, 0, 2, 1)});
}

TEST_F(PixelTransfer, SelectionMaskAndByteMaskLeaveCellsOut) {
    EngineTestView view(4, 2, 8);
    CImageEditor& engine = view.Start();
    view.paletteEditor->SetDrawIndex(5);
    CLayer& layer = view.Layer(0);
    const uint8_t selected[4] = {1, 1, 0, 1};
    // The selection covers row 0 only, and its mask leaves out column 2.
    engine.GetEditSelection()->Create(CRect(0, 0, 4, 1), selected, 1);
    Put(engine, CRect(0, 0, 4, 2), 0x0020);
    EXPECT_EQ(Row(layer, 0), "5505");
    EXPECT_EQ(Row(layer, 1), "0000");  // outside the selection rectangle
    // 0x0040 follows "EnableSelMaskAtDrawTool", even with 0x0020.
    GetEngineSettings().enableSelMaskAtDrawTool = false;
    Fill(layer, 0);
    // 0x0060 carries both selection flags. With the setting off the mask is dropped, so column 2
    // is written too.
    Put(engine, CRect(0, 0, 4, 2), 0x0060);
    EXPECT_EQ(Row(layer, 0), "5555");
    const uint8_t mask[4] = {0, 1, 1, 0};
    Fill(layer, 0);
    // The mask is placed by its own rectangle, not by the target's corner: pixel 1 reads mask[1]
    // and pixel 2 mask[2], both set. Counted from the target's corner they would read 0 and 1,
    // giving 0050.
    Put(engine, CRect(1, 1, 3, 2), 0x0000, nullptr, 0, mask, CRect(0, 1, 4, 2));
    EXPECT_EQ(Row(layer, 1), "0550");
}

TEST_F(PixelTransfer, MaskedColoursAndBackgroundSourcePixelsNeverChange) {
    EngineTestView view(4, 1, 8);
    CImageEditor& engine = view.Start();
    CLayer& layer = view.Layer(0);
    // Index 3 is protected by what the layer already holds: pixels 0 and 2 contain 3 and stay,
    // while the others take the source's 9.
    view.data.GetPalette(0)->GetMask()[3] = 1;
    GetEngineSettings().enableColorMask = true;
    const uint8_t existing[4] = {3, 2, 3, 1};
    std::memcpy(layer.GetPixels(), existing, 4);
    const uint8_t source[4] = {9, 9, 9, 9};
    Put(engine, CRect(0, 0, 4, 1), 0x0004, source, 4);
    EXPECT_EQ(Row(layer, 0), "3939");
    // Chip mode: the source's indices 0, 16, 32 ... are background.
    GetEngineSettings().filterOutSelectionBGColor = true;
    view.data.SetChipMode(true);
    const uint8_t chips[4] = {0, 16, 17, 32};
    Fill(layer, 1);
    // Only 17 has a nonzero low nibble, so it alone replaces the 1 beneath it and shows as 'h'.
    Put(engine, CRect(0, 0, 4, 1), 0x0080, chips, 4);
    EXPECT_EQ(Row(layer, 0), std::string("11") + char('a' + 7) + "1");
    // Otherwise the back colour's index.
    view.data.SetChipMode(false);
    view.paletteEditor->SetBackIndex(17);
    Fill(layer, 1);
    // Now 17 is the single background index. 0, 16 and 32 are written, and pixel 2 keeps its 1.
    Put(engine, CRect(0, 0, 4, 1), 0x0080, chips, 4);
    EXPECT_EQ(Row(layer, 0), std::string("0") + char('a' + 6) + "1" + char('a' + 22));
}

TEST_F(PixelTransfer, TrueColourReplaceRuleAndOneDimensionalEffectsWithASource) {
    EngineTestView view(4, 1, 24);
    CImageEditor& engine = view.Start();
    CLayer& layer = view.Layer(0);
    view.data.GetDrawColor().m_color = RGBTRIPLE{0, 0, 0};
    view.data.GetBackColor().m_color = RGBTRIPLE{255, 255, 255};
    const uint32_t start[4] = {0xFFFFFF, 0x000000, 0x808080, 0xFFFFFF};
    // Each transfer changes the row, so it is put back before the next one.
    auto reset = [&] {
        for (int x = 0; x < 4; ++x) Set24(layer, x, 0, start[x]);
    };
    engine.m_penEffect = 6;
    engine.m_effectTableDirty = true;
    reset();
    Put(engine, CRect(0, 0, 4, 1), 0x0008);  // only white turns black
    EXPECT_EQ(Pixel24(layer, 0, 0), 0u);
    EXPECT_EQ(Pixel24(layer, 2, 0), 0x808080u);
    EXPECT_EQ(Pixel24(layer, 3, 0), 0u);
    reset();
    // Pixel 0 was white and pixel 1 black, and both must end white; the grey matches neither
    // colour and stays.
    Put(engine, CRect(0, 0, 4, 1), 0x0108);  // swapped: only black turns white
    EXPECT_EQ(Pixel24(layer, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(Pixel24(layer, 1, 0), 0xFFFFFFu);
    EXPECT_EQ(Pixel24(layer, 2, 0), 0x808080u);

    // Lightening with a source changes the existing pixels under its shape.
    engine.m_penEffect = 2;
    // 30 percent of 255 is 76 once cut, the step that the grey pixel moves by here and in the last
    // transfer.
    engine.m_effectAmount = 30;
    engine.m_effectTableDirty = true;
    reset();
    const uint8_t source[12] = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3};
    const uint8_t shape[4] = {0, 0, 1, 0};
    // The source's own colours (1, 2, 3) are not written. The shape passes pixel 2 alone, so the
    // black pixel 1 stays black.
    Put(engine, CRect(0, 0, 4, 1), 0x0008, source, 4, shape, CRect(0, 0, 4, 1));
    EXPECT_EQ(Pixel24(layer, 2, 0), 0xCCCCCCu);  // 128 + 76
    EXPECT_EQ(Pixel24(layer, 1, 0), 0u);
    // The range effect wins over the pen effect.
    engine.m_rangeEffect = 3;
    engine.m_penEffect = 3;
    engine.m_effectTableDirty = true;
    reset();
    // The amount is still 30, so the grey goes from 128 to 52, which is 0x34.
    Put(engine, CRect(2, 0, 3, 1), 0x0018);
    EXPECT_EQ(Pixel24(layer, 2, 0), 0x343434u);  // 128 - 76
}

TEST_F(PixelTransfer, IndexedEffectsThroughTheTable) {
    // Even at 4 bits a layer keeps one index per byte, which Row relies on.
    EngineTestView view(4, 4, 4, 16);
    CImageEditor& engine = view.Start();
    CLayer& layer = view.Layer(0);
    // Stepping a source writes the source's indices stepped, wrapping at 16.
    engine.m_penEffect = 4;
    engine.m_indexStep = 1;
    engine.m_effectTableDirty = true;
    const uint8_t source[4] = {15, 3, 0, 9};
    // 15 steps to 0 by wrapping, 3 to 4, 0 to 1 and 9 to 10, shown as 'a'.
    Put(engine, CRect(0, 0, 4, 1), 0x0008, source, 4);
    EXPECT_EQ(Row(layer, 0), "041a");
    // Without a source the existing indices step.
    Put(engine, CRect(0, 0, 4, 1), 0x0008);
    EXPECT_EQ(Row(layer, 0), "152b");
    // Replacing turns only the back index into the draw index.
    view.paletteEditor->SetBackIndex(2);
    view.paletteEditor->SetDrawIndex(7);
    engine.m_penEffect = 6;
    engine.m_effectTableDirty = true;
    // The row holds 1, 5, 2, 11 at this point, so only the third pixel matches the back index 2
    // and becomes 7.
    Put(engine, CRect(0, 0, 4, 1), 0x0008);
    EXPECT_EQ(Row(layer, 0), "157b");
}

TEST_F(PixelTransfer, DitheredLevelsFollowTheBayerMatrix) {
    GetEngineSettings().enableDithering = true;
    EngineTestView view(4, 4, 8, 4);
    CRuvo2Palette& palette = *view.data.GetPalette(0);
    const uint8_t greys[4] = {0, 100, 200, 255};
    for (int i = 0; i < 4; ++i) std::fill_n(palette.GetColor(i), 3, greys[i]);
    // The colours were written directly into the entries, so the table made from them has to be
    // rebuilt.
    palette.RebuildColorTable();
    CImageEditor& engine = view.Start();
    // 0 + 51: first choice 1, second 0, level 9: cells whose threshold is below 9.
    engine.m_penEffect = 2;
    engine.m_effectAmount = 20;
    // The amount of 20 percent gives 51, which lies between the greys 0 and 100 and so needs both
    // entries.
    engine.m_effectTableDirty = true;
    Put(engine, CRect(0, 0, 4, 4), 0x0008);
    CLayer& layer = view.Layer(0);
    // Over the four rows nine of the sixteen cells are 1, which matches level 9 and averages about
    // 56 for the wanted 51.
    EXPECT_EQ(Row(layer, 0), "1110");
    EXPECT_EQ(Row(layer, 1), "0101");
    EXPECT_EQ(Row(layer, 2), "1010");
    EXPECT_EQ(Row(layer, 3), "0101");
}

TEST_F(PixelTransfer, SixteenColourEffectsStayBelowSixteen) {
    EngineTestView view(16, 16, 4, 16);
    CRuvo2Palette& palette = *view.data.GetPalette(0);
    const uint8_t black[3] = {};
    palette.SetColorCount(256, black);
    // Entries from 16 up hold exact greys that would often be nearer than the first sixteen, which
    // are 17 apart. A search through the whole palette would therefore return indices a 16-colour
    // page cannot hold.
    for (int i = 0; i < 256; ++i) std::fill_n(palette.GetColor(i), 3, uint8_t(i < 16 ? i * 17 : i));
    palette.RebuildColorTable();
    CImageEditor& engine = view.Start();
    CLayer& layer = view.Layer(0);
    std::vector<uint8_t> pens(256);
    // Column and row run through all 256 pairs of an existing index and a pen index.
    for (int i = 0; i < 256; ++i) {
        layer.GetPixels()[i] = uint8_t(i % 16);
        pens[size_t(i)] = uint8_t(i / 16);
    }
    engine.m_penEffect = 1;
    engine.m_effectOpacity = 40;
    engine.m_effectTableDirty = true;
    Put(engine, CRect(0, 0, 16, 16), 0x0008, pens.data(), 16);
    for (int i = 0; i < 256; ++i) ASSERT_LT(layer.GetPixels()[i], 16) << i;
    // Pen 15 (255) over 0 at 40 %: 102, nearest 102 = 6 x 17.
    EXPECT_EQ(layer.GetPixels()[15 * 16 + 0], 6);
}

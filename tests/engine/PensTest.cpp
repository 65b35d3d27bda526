/*
 * Runs the pen, spray, blur and smudge tools on tiny images and compares single pixels, for the
 * most part in both an 8-bit and a 24-bit document. Start fills the layer and starts the engine,
 * Colors and SetPenShape choose what to draw with, and one call per dot changes the layer. Effects
 * and blur read a backup of the layer, so a test that changes pixels after Start refreshes it with
 * PrepareBackup. Blur and smudge also need work bitmaps of the pen's size, made by MakeWorkDibs.
 * Pen shape and settings are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "EngineTestView.h"
#include "core/CColorPrecision.h"
#include "engine/EngineSettings.h"
#include "engine/IScreenTone.h"

namespace {
using Bytes = std::vector<uint8_t>;

// A 16 x 16 tone whose cell (x, y) is pattern[y * 16 + x], returned for any tone number. As set up
// here no cell is set, so nothing passes until a test sets some or changes the kind.
struct FakeTone : IScreenTone {
    uint8_t pattern[256] = {};
    uint8_t kind = kKindMixed;
    bool inverted = false;
    bool twoColor = false;
    CPoint offset;
    const uint8_t* GetPattern(int) const override { return pattern; }
    uint8_t GetPatternKind(int) const override { return kind; }
    uint8_t GetCurrentTone() const override { return 0; }
    bool IsInverted() const override { return inverted; }
    bool UseInRange() const override { return false; }
    CPoint GetOffset() const override { return offset; }
    bool IsTwoColor() const override { return twoColor; }
};

class Pens : public ::testing::Test {
protected:
    void SetUp() override {
        GetEngineSettings() = EngineSettings();
        // Comes after the reset because the pen mask is part of the settings that were just
        // replaced.
        CImageEditor::SetPenShape(1, 1);
    }

    // A document whose every pixel (every byte of it) is the value; indexed
    // documents have the grey ramp, so index v is the colour (v, v, v).
    static CImageEditor& Start(EngineTestView& view, uint8_t value = 0) {
        CLayer& layer = view.Layer(0);
        // Filling comes before the engine starts, so the backup taken at the start already holds
        // these pixels.
        std::memset(layer.GetPixels(), value, layer.GetPixelBytes());
        return view.Start();
    }
    // The first byte of a pixel (its index, or its blue).
    static uint8_t At(EngineTestView& view, int x, int y) {
        const CLayer& layer = view.Layer(0);
        // Layer rows follow each other without padding. In a 24-bit layer 4 pixels wide, pixel (2,
        // 1) starts at byte (1 * 4 + 2) * 3 = 18.
        return layer.GetPixels()[(size_t(y) * size_t(layer.GetWidth()) + size_t(x)) * layer.GetBytesPerPixel()];
    }
    static void Put(EngineTestView& view, int x, int y, uint8_t value) {
        CLayer& layer = view.Layer(0);
        const int bpp = layer.GetBytesPerPixel();
        // Gives each byte of the pixel the same value, which makes it grey in true colour and a
        // plain index in an indexed document.
        std::memset(layer.GetPixels() + (size_t(y) * size_t(layer.GetWidth()) + size_t(x)) * bpp, value, bpp);
    }
    // Sets both colours: indices for indexed documents, greys for true colour.
    static void Colors(EngineTestView& view, uint8_t draw, uint8_t back) {
        view.data.GetDrawColor().m_index = draw;
        view.data.GetDrawColor().m_color = RGBTRIPLE{draw, draw, draw};
        view.data.GetBackColor().m_index = back;
        view.data.GetBackColor().m_color = RGBTRIPLE{back, back, back};
    }
    // The pixels that are not 0, as (x, y) pairs.
    static std::vector<CPoint> Drawn(EngineTestView& view) {
        std::vector<CPoint> points;
        // Scans row by row, so expected lists must be in that order too. A pixel drawn with 0 does
        // not show up.
        for (int y = 0; y < view.Layer(0).GetHeight(); ++y)
            for (int x = 0; x < view.Layer(0).GetWidth(); ++x)
                if (At(view, x, y)) points.push_back(CPoint(x, y));
        return points;
    }
    // The work DIBs the blur tool makes at pen size.
    static void MakeWorkDibs(CImageEditor& engine, int size) {
        const bool indexed = engine.GetBytesPerPixel() == 1;
        // The 24-bit bitmap is needed at either depth; the others serve indexed documents only.
        ASSERT_TRUE(engine.GetWorkDib(1).CreateEx(size, size, 24));
        if (!indexed) return;
        ASSERT_TRUE(engine.GetWorkDib(0).CreateEx(size, size, 8));
        // Looks at the setting as it is now, so dithering has to be switched on before this helper
        // is called.
        if (GetEngineSettings().enableDithering) {
            ASSERT_TRUE(engine.GetWorkDib(2).CreateEx(size, size, 24));
            ASSERT_TRUE(engine.GetWorkDib(3).CreateEx(size, size, 8));
        }
        // The cast holds because one byte per pixel was checked above. The colour table is derived
        // from the palette, so palette changes must be finished by now.
        static_cast<CImageEditor8Bit&>(engine).PrepareBlurColorTable();
    }
};
}  // namespace

TEST_F(Pens, PenSquareIsCentredAndClippedWithItsMaskOffsets) {
    for (int depth : {8, 24}) {
        EngineTestView view(16, 16, depth);
        CImageEditor& engine = Start(view);
        Colors(view, 9, 0);
        CImageEditor::SetPenShape(4, 1);
        engine.PenDot(10, 10, false);
        std::vector<CPoint> expected;
        // The square starts at 10 - 4 / 2 = 8 and ends at 11, so an even pen reaches one pixel
        // further to the left and top.
        for (int y = 8; y <= 11; ++y)
            for (int x = 8; x <= 11; ++x) expected.push_back(CPoint(x, y));
        EXPECT_EQ(Drawn(view), expected) << depth;
    }
    for (int depth : {8, 24}) {
        EngineTestView view(8, 8, depth);
        CImageEditor& engine = Start(view);
        Colors(view, 9, 0);
        // Pen 5 at (0, 0) reaches from cell (2, 2) of its mask: of the cells
        // (0, 0), (2, 2), (4, 3) only the last two land in the image.
        CImageEditor::SetPenShape(5, 1);
        std::vector<uint8_t>& mask = GetEngineSettings().penMask;
        // SetPenShape has sized the mask to 5 x 5, so it has to run before single cells are set by
        // hand.
        std::fill(mask.begin(), mask.end(), uint8_t(0));
        mask[0] = mask[2 * 5 + 2] = mask[3 * 5 + 4] = 1;
        engine.PenDot(0, 0, false);
        EXPECT_EQ(Drawn(view), (std::vector<CPoint>{{0, 0}, {2, 1}})) << depth;
    }
}

TEST_F(Pens, SwapDrawsTheBackColourAndNothingOutsideTheImage) {
    for (int depth : {8, 24}) {
        EngineTestView view(4, 4, depth);
        CImageEditor& engine = Start(view);
        Colors(view, 9, 5);
        CImageEditor::SetPenShape(3, 1);
        // A pen of 3 at (0, 3) covers columns -1 to 1 and rows 2 to 4. The image keeps columns 0
        // to 1 and rows 2 to 3, which is 4 pixels.
        engine.PenDot(0, 3, true);
        EXPECT_EQ(At(view, 0, 3), 5) << depth;
        EXPECT_EQ(At(view, 1, 2), 5);
        EXPECT_EQ(Drawn(view).size(), 4u);
        // Both squares lie wholly outside, so clipping leaves nothing to draw and the count stays
        // at 4.
        engine.PenDot(-5, -5, false);
        engine.PenDot(40, 1, false);
        EXPECT_EQ(Drawn(view).size(), 4u);
    }
}

TEST_F(Pens, ToneAsMaskWithOffsetsOrAsTwoColours) {
    for (int depth : {8, 24}) {
        EngineTestView view(16, 16, depth);
        FakeTone tone;
        tone.pattern[5 * 16 + 3] = 1;  // only row 5, column 3 passes
        tone.offset = CPoint(3, 5);
        view.values.screenTone = &tone;
        CImageEditor& engine = Start(view);
        Colors(view, 9, 4);
        // Pen 16 at (8, 8) covers the whole image, so any other pixel that passed the tone would
        // show.
        CImageEditor::SetPenShape(16, 1);
        engine.PenDot(8, 8, false);
        // (0, 0) reads row 5, column 3 through the offsets; so do all
        // pixels 16 apart, and no other.
        EXPECT_EQ(Drawn(view), (std::vector<CPoint>{{0, 0}})) << depth;

        // Clears the first dot and takes the empty layer as the new backup, so the second dot
        // starts afresh.
        std::memset(view.Layer(0).GetPixels(), 0, view.Layer(0).GetPixelBytes());
        engine.PrepareBackup(true);
        // Set cells now give the drawing colour and the others the background colour, so no pixel
        // is left out. Cell (3, 5) also applies at its plain position.
        tone.twoColor = true;
        tone.pattern[0] = 1;  // the two-colour tone reads row 0, column 0 without offsets
        engine.PenDot(8, 8, false);
        EXPECT_EQ(At(view, 0, 0), 9) << depth;
        EXPECT_EQ(At(view, 3, 5), 9);
        EXPECT_EQ(At(view, 1, 0), 4);
        EXPECT_EQ(At(view, 15, 15), 4);
    }
}

TEST_F(Pens, TonesThatLetEverythingOrNothingThrough) {
    EngineTestView view(4, 4, 24);
    view.data.GetColorPrecision().SetMode(CColorPrecision::k333);
    FakeTone tone;
    view.values.screenTone = &tone;
    CImageEditor& engine = Start(view, 1);
    Colors(view, 200, 0);
    CImageEditor::SetPenShape(2, 1);

    // The pattern is all zero in both halves of this test, so the kind alone decides the result.
    tone.kind = IScreenTone::kKindNoCellSet;  // nothing passes, yet the square is quantised
    engine.PenDot(1, 1, false);
    uint8_t quantised[3] = {1, 1, 1};
    view.data.GetColorPrecision().QuantizeRgb(quantised);
    // Quantising has to change the value 1; otherwise the next check would pass even if the square
    // were left alone.
    ASSERT_NE(quantised[0], 1);
    EXPECT_EQ(At(view, 0, 0), quantised[0]);
    EXPECT_EQ(At(view, 2, 2), 1) << "outside the pen square";

    tone.kind = IScreenTone::kKindEveryCellSet;  // no tone test at all
    // This time the square takes the drawing colour, itself quantised from 200, although no cell
    // of the pattern is set.
    engine.PenDot(1, 1, false);
    uint8_t drawn[3] = {200, 200, 200};
    view.data.GetColorPrecision().QuantizeRgb(drawn);
    EXPECT_EQ(At(view, 0, 0), drawn[0]);
    EXPECT_EQ(At(view, 1, 1), drawn[0]);
}

TEST_F(Pens, EffectsReadTheBackupSoAStrokeAppliesThemOnce) {
    for (int depth : {8, 24}) {
        EngineTestView view(4, 4, depth);
        CImageEditor& engine = Start(view, 100);
        Colors(view, 9, 0);
        engine.m_penEffect = 2;  // lighten by 30 %: 76
        engine.m_effectAmount = 30;
        // The effect fields are set directly, so the table computed from them has to be marked as
        // out of date.
        engine.m_effectTableDirty = true;
        CImageEditor::SetPenShape(2, 1);
        engine.PenDot(1, 1, false);
        engine.PenDot(1, 1, false);
        // The squares overlap, so pixel (1, 1) is hit three times. It still ends at 100 + 76 =
        // 176, because each dot starts from the backup's 100 and not from the lightened layer.
        engine.PenDot(2, 1, false);
        EXPECT_EQ(At(view, 1, 1), 176) << depth;
        EXPECT_EQ(At(view, 2, 1), 176) << depth;
        EXPECT_EQ(At(view, 3, 3), 100) << depth;
    }
}

TEST_F(Pens, TrueColourReplaceTouchesOnlyTheKeyColour) {
    EngineTestView view(4, 1, 24);
    CImageEditor& engine = Start(view);
    Put(view, 0, 0, 255);
    Put(view, 2, 0, 255);
    Put(view, 3, 0, 90);
    // The pixels were put in after the start, so the backup is renewed to hold 255, 0, 255, 90.
    engine.PrepareBackup(true);
    Colors(view, 0, 255);
    engine.m_penEffect = 6;
    engine.m_effectTableDirty = true;
    CImageEditor::SetPenShape(4, 1);
    // The pen spans the whole row. The white background colour is replaced by black, while 90
    // matches neither colour and stays.
    engine.PenDot(2, 0, false);
    EXPECT_EQ(Bytes({At(view, 0, 0), At(view, 1, 0), At(view, 2, 0), At(view, 3, 0)}), Bytes({0, 0, 0, 90}));

    engine.PrepareBackup(true);
    engine.PenDot(2, 0, true);  // white over black only
    EXPECT_EQ(Bytes({At(view, 0, 0), At(view, 1, 0), At(view, 2, 0), At(view, 3, 0)}), Bytes({255, 255, 255, 90}));
}

TEST_F(Pens, SelectionAndColourMaskLeavePixelsOut) {
    EngineTestView view(6, 6, 8);
    // The selection covers (1, 1) to (3, 3) with a hole in the middle, at (2, 2).
    view.Layer(0).GetSelection().Create(CRect(1, 1, 4, 4), Bytes{1, 1, 1, 1, 0, 1, 1, 1, 1}.data(), 1);
    CImageEditor& engine = Start(view);
    Put(view, 3, 3, 3);
    engine.PrepareBackup(true);
    Colors(view, 9, 0);
    // Protects index 3, which so far only pixel (3, 3) has.
    view.data.GetCurrentPalette()->GetMask()[3] = 1;
    GetEngineSettings().enableColorMask = true;
    CImageEditor::SetPenShape(6, 1);
    engine.PenDot(3, 3, false);
    std::vector<CPoint> expected;
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 4; ++x)
            if (!(x == 2 && y == 2)) expected.push_back(CPoint(x, y));
    EXPECT_EQ(Drawn(view), expected);
    EXPECT_EQ(At(view, 3, 3), 3) << "the masked colour stays";

    engine.SetPixel(2, 2);  // inside the selection rectangle, mask byte 0
    engine.SetPixel(0, 0);  // outside it
    EXPECT_EQ(At(view, 2, 2), 0);
    EXPECT_EQ(At(view, 0, 0), 0);
    engine.SetPixel(3, 3);  // the colour mask protects it
    EXPECT_EQ(At(view, 3, 3), 3);

    // With the selection mask switched off for drawing, the hole at (2, 2) can be painted.
    GetEngineSettings().enableSelMaskAtDrawTool = false;
    engine.SetPixel(2, 2);
    EXPECT_EQ(At(view, 2, 2), 9);
}

TEST_F(Pens, SetPixelReadsTheToneWithoutOffsetsAndQuantises) {
    EngineTestView view(4, 4, 24);
    view.data.GetColorPrecision().SetMode(CColorPrecision::k333);
    FakeTone tone;
    // Lets pixel (2, 1) through when read directly. With the offset it would read row 6, column 7,
    // which is clear, and nothing would be drawn.
    tone.pattern[1 * 16 + 2] = 1;
    tone.offset = CPoint(5, 5);
    view.values.screenTone = &tone;
    CImageEditor& engine = Start(view);
    Colors(view, 201, 0);
    engine.SetPixel(1, 1);
    engine.SetPixel(2, 1);
    uint8_t drawn[3] = {201, 201, 201};
    view.data.GetColorPrecision().QuantizeRgb(drawn);
    EXPECT_EQ(Drawn(view), (std::vector<CPoint>{{2, 1}}));
    EXPECT_EQ(At(view, 2, 1), drawn[0]);
}

TEST_F(Pens, SprayPaintsByItsProbability) {
    for (int depth : {8, 24}) {
        EngineTestView view(8, 8, depth);
        CImageEditor& engine = Start(view);
        Colors(view, 9, 0);
        CImageEditor::InitSprayTable();
        const std::vector<uint16_t>& table = GetEngineSettings().sprayTable;
        ASSERT_EQ(table.size(), 30000u);
        // Table values stay below 10000, so the highest probability beats each of them and a
        // probability of 0 beats none, not even a value of 0.
        EXPECT_LT(*std::max_element(table.begin(), table.end()), 10000);
        CImageEditor::SetPenShape(8, 1);
        GetEngineSettings().sprayProbability = 0;
        engine.SprayDot(4, 4, false);
        EXPECT_TRUE(Drawn(view).empty()) << depth;
        GetEngineSettings().sprayProbability = 10000;
        engine.SprayDot(4, 4, false);
        // Pen 8 at (4, 4) fits the 8 x 8 image exactly, so full probability paints all 64 pixels.
        EXPECT_EQ(Drawn(view).size(), 64u) << depth;
    }
}

TEST_F(Pens, BlurAveragesTheBackupByStrength) {
    struct Case {
        int depth, strength, x;
        uint8_t expected;
    };
    // The pixel 10 between left 20, right 30, above 40, below 50; at the left
    // edge the missing neighbour counts as the pixel itself.
    const Case cases[] = {
        {24, 100, 2, 30}, {24, 1, 2, 10}, {8, 100, 2, 30}, {8, 1, 2, 10}, {24, 100, 0, 28}, {8, 100, 0, 28},
    };
    for (const Case& c : cases) {
        EngineTestView view(5, 5, c.depth);
        CImageEditor& engine = Start(view);
        Put(view, c.x, 2, 10);
        if (c.x > 0) Put(view, c.x - 1, 2, 20);
        Put(view, c.x + 1, 2, 30);
        Put(view, c.x, 1, 40);
        Put(view, c.x, 3, 50);
        engine.PrepareBackup(true);
        GetEngineSettings().blurStrength = uint8_t(c.strength);
        CImageEditor::SetPenShape(1, 1);
        // The work bitmaps have to match the pen, here a single pixel.
        MakeWorkDibs(engine, 1);
        engine.BlurDot(c.x, 2);
        EXPECT_EQ(At(view, c.x, 2), c.expected) << c.depth << " " << c.strength << " " << c.x;
        engine.BlurDot(c.x, 2);
        EXPECT_EQ(At(view, c.x, 2), c.expected) << "the backup is read, not the blurred layer";
    }
}

TEST_F(Pens, SmudgeCarriesSixtyFortyAlongTheStroke) {
    for (int depth : {8, 24}) {
        // The 60 and 40 percent shares are rounded down separately: 255 gives 153 + 102 and 10
        // gives 6 + 4, both unchanged, but 3 gives 1 + 1 = 2.
        for (auto [under, expected] : {std::pair{255, 255}, {10, 10}, {3, 2}}) {
            EngineTestView view(3, 3, depth);
            CImageEditor& engine = Start(view, uint8_t(under));
            CImageEditor::SetPenShape(1, 1);
            MakeWorkDibs(engine, 1);
            // Picks up the colour under the pen, so it has to come before the first ScrapeDot of a
            // stroke.
            engine.BeginScrape(1, 1);
            engine.ScrapeDot(1, 1);
            EXPECT_EQ(At(view, 1, 1), expected) << depth << " over " << under;
            EXPECT_EQ(At(view, 0, 1), under);
        }
    }
    // The carried colour moves on: 200 picked up, dragged over 0 gives
    // 0 + 80, and the next dot over 0 carries 32.
    EngineTestView view(3, 1, 24);
    CImageEditor& engine = Start(view);
    Put(view, 0, 0, 200);
    CImageEditor::SetPenShape(1, 1);
    MakeWorkDibs(engine, 1);
    engine.BeginScrape(0, 0);
    engine.ScrapeDot(1, 0);
    // Carries the mixed 80 left by the previous dot, not the original 200: 40 percent of 80 is 32.
    engine.ScrapeDot(2, 0);
    EXPECT_EQ(At(view, 1, 0), 80);
    EXPECT_EQ(At(view, 2, 0), 32);
}

TEST_F(Pens, BlurAndSmudgeHonourTheColourMaskAndNeedTheirWorkDibs) {
    EngineTestView view(3, 1, 8);
    CImageEditor& engine = Start(view);
    Put(view, 0, 0, 3);
    Put(view, 1, 0, 90);
    Put(view, 2, 0, 3);
    engine.PrepareBackup(true);
    CImageEditor::SetPenShape(3, 1);
    engine.BlurDot(1, 0);  // no work DIBs yet: nothing happens
    EXPECT_EQ(At(view, 1, 0), 90);
    view.data.GetCurrentPalette()->GetMask()[3] = 1;
    GetEngineSettings().enableColorMask = true;
    // The pen is 3 wide now, so the bitmaps must be too.
    MakeWorkDibs(engine, 3);
    engine.BlurDot(1, 0);
    EXPECT_EQ(At(view, 0, 0), 3);
    EXPECT_EQ(At(view, 2, 0), 3);
    // The protected neighbours are not written but still count in the average. The image has one
    // row, so the missing pixels above and below count as the middle one: 276 / 5 = 55.
    EXPECT_EQ(At(view, 1, 0), (90 + 90 + 90 + 3 + 3) / 5);
    engine.BeginScrape(0, 0);
    // Smudging passes over the protected pixels as well and must leave them as they are.
    engine.ScrapeDot(1, 0);
    EXPECT_EQ(At(view, 0, 0), 3);
    EXPECT_EQ(At(view, 2, 0), 3);
}

TEST_F(Pens, DitheredSmudgeMixesTheTwoNearestIndices) {
    // Palette 0 black, 1 grey 100, 2 grey 125: 125 picked up and smudged
    // over black carries 50, halfway between 0 (the first choice, lowest
    // index of the tie) and 100, so half of the 4 x 4 block takes index 1
    // where the threshold at its image position is 8 or more.
    EngineTestView view(8, 4, 8, 3);
    CRuvo2Palette* palette = view.data.GetCurrentPalette();
    std::memset(palette->GetColor(1), 100, 3);
    std::memset(palette->GetColor(2), 125, 3);
    // The bytes were written straight into the palette, so its packed colour table has to be
    // brought up to date before the engine uses it.
    palette->RebuildColorTable();
    GetEngineSettings().enableDithering = true;
    CImageEditor& engine = Start(view);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) Put(view, x, y, 2);
    CImageEditor::SetPenShape(4, 1);
    MakeWorkDibs(engine, 4);
    // Pen 4 at (2, 2) picks up the left 4 x 4 block, and the dot at (6, 2) lands exactly on the
    // black right block.
    engine.BeginScrape(2, 2);
    engine.ScrapeDot(6, 2);
    int ones = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) ones += At(view, x, y);
    EXPECT_EQ(ones, 8);
    EXPECT_EQ(Bytes({At(view, 4, 0), At(view, 5, 0), At(view, 6, 0), At(view, 7, 0)}), Bytes({0, 1, 0, 1}));
    EXPECT_EQ(Bytes({At(view, 4, 1), At(view, 5, 1), At(view, 6, 1), At(view, 7, 1)}), Bytes({1, 0, 1, 0}));

    GetEngineSettings().enableDithering = false;
    // The first smudge left ones in the right block; it must be black again for the same mix of
    // 50.
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) Put(view, x, y, 0);
    MakeWorkDibs(engine, 4);
    // Picks up 125 once more, because the first stroke left its own mixture in the work bitmaps.
    engine.BeginScrape(2, 2);
    engine.ScrapeDot(6, 2);
    // This pixel was 1 with dithering. Now the tie between black and grey 100 simply goes to index
    // 0.
    EXPECT_EQ(At(view, 5, 0), 0) << "without dithering the first choice only";
}

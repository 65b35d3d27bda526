// The palette colour effects: their per-colour transforms, the luminance and
// gradation effects, the preview protocol and undo.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../undo/UndoTestView.h"
#include "core/CColorCompData.h"
#include "core/CColorSelection.h"
#include "core/ColorSpace.h"
#include "palette/CUndoRedoColorEffect.h"
#include "palette/CUndoRedoColorRemoveUnusedColor.h"
#include "palette/CUndoRedoColorSort.h"

namespace {

// Arguments come in the stored order, blue first, so Bgr(0, 0, 255) is pure red.
std::vector<uint8_t> Bgr(uint8_t b, uint8_t g, uint8_t r) { return {b, g, r}; }

// The colour is taken by value: the effect rewrites the copy in place and the caller's colour
// stays as it was.
std::vector<uint8_t> Transformed(const CUndoRedoColorEffect& effect, std::vector<uint8_t> bgr) {
    effect.TransformColor(bgr.data());
    return bgr;
}

TEST(ColorEffectTransforms, FormulasOfThePerColourEffects) {
    // Every channel is inverted where it is: red becomes cyan, never yellow.
    EXPECT_EQ(Transformed(CUndoRedoColorEffectNega(), Bgr(0, 0, 255)), Bgr(255, 255, 0));
    // Per channel 255 - 100 = 155, 255 - 10 = 245 and 255 - 250 = 5.
    EXPECT_EQ(Transformed(CUndoRedoColorEffectNega(), Bgr(100, 10, 250)), Bgr(155, 245, 5));
    // Blue adds about 11 percent to the grey, so 255 gives 28. A colour that is already grey must
    // keep its value.
    EXPECT_EQ(Transformed(CUndoRedoColorEffectGrayScale(), Bgr(255, 0, 0)), Bgr(28, 28, 28));
    EXPECT_EQ(Transformed(CUndoRedoColorEffectGrayScale(), Bgr(100, 100, 100)), Bgr(100, 100, 100));
    // The argument picks the pair to exchange: 0 blue and red, 1 green and red, 2 blue and green.
    EXPECT_EQ(Transformed(CUndoRedoColorEffectSwapColorElement(0), Bgr(1, 2, 3)), Bgr(3, 2, 1));
    EXPECT_EQ(Transformed(CUndoRedoColorEffectSwapColorElement(1), Bgr(1, 2, 3)), Bgr(1, 3, 2));
    EXPECT_EQ(Transformed(CUndoRedoColorEffectSwapColorElement(2), Bgr(1, 2, 3)), Bgr(2, 1, 3));
    // The offsets come as red, green, blue, against the stored order. Red 200 + 100 and blue 250 +
    // 7 are clamped to 255, green 20 - 50 to 0.
    EXPECT_EQ(Transformed(CUndoRedoColorEffectRGBOffset(100, -50, 7), Bgr(250, 20, 200)), Bgr(255, 0, 255));
}

TEST(ColorEffectTransforms, HueEffectsWrapTheHueAndKeepGreysGrey) {
    uint8_t source[3];
    HlsToBgr(source, 350, 120, 200);
    uint16_t hls[3];
    // The hue is measured again from the bytes, since rounding to 8 bits may have shifted it from
    // 350. The expected colour has to start from the same values that the effect reads.
    RgbToHls(hls, source[2], source[1], source[0]);
    std::vector<uint8_t> expected(3);
    HlsToBgr(expected.data(), uint16_t((hls[0] + 20) % 360), uint8_t(hls[1]), uint8_t(hls[2]));
    // From 340 upwards an offset of 20 reaches 360 or more, so the wrap is really exercised: 350
    // would become 10.
    ASSERT_GE(hls[0], 340);
    EXPECT_EQ(Transformed(CUndoRedoColorEffectHLSOffset(20, 0, 0), {source, source + 3}), expected);

    for (const auto& grey : {Bgr(0, 0, 0), Bgr(77, 77, 77), Bgr(255, 255, 255)}) {
        // A grey has no hue to turn, and even a saturation offset of 255 must not give it a
        // colour.
        const std::vector<uint8_t> out = Transformed(CUndoRedoColorEffectHLSOffset(123, 0, 255), grey);
        EXPECT_TRUE(out[0] == out[1] && out[1] == out[2]) << int(grey[0]);
        const std::vector<uint8_t> single = Transformed(CUndoRedoColorEffectSimple(200), grey);
        EXPECT_TRUE(single[0] == single[1] && single[1] == single[2]) << int(grey[0]);
    }
    RgbToHls(hls, source[2], source[1], source[0]);
    HlsToBgr(expected.data(), 200, uint8_t(hls[1]), uint8_t(hls[2]));
    // This effect replaces the hue with 200 and keeps the lightness and saturation of the source.
    EXPECT_EQ(Transformed(CUndoRedoColorEffectSimple(200), {source, source + 3}), expected);
}

// The contrast moves both ends of the range outwards by its value, and a negative one moves them
// inwards. In the second case the ends 10 and 201 become 265 and -54; they have crossed, so every
// entry takes the middle, (10 + 201) / 2 = 105 in whole numbers.
TEST(ColorEffectTransforms, StretchLuminanceCases) {
    struct Case {
        std::vector<int> e;
        int contrast;
        std::vector<int> y;
    };
    const Case cases[] = {
        {{300, 150, 20}, 0, {255, 150, 20}},      // brightness only: clamped
        {{10, 100, 201}, -255, {105, 105, 105}},  // collapsed range: (lo + hi) / 2
        {{-40, -40}, -3, {0, 0}},                 // collapsed and clamped
        {{50, 50, 50}, 30, {50, 50, 50}},         // flat set: keeps clamp(e), no division by zero
        {{0, 100}, 10, {0, 110}},                 // stretched to [-10, 110], clamped
    };
    for (const Case& c : cases) {
        std::vector<int> y(c.e.size());
        StretchLuminance(c.e.data(), int(c.e.size()), c.contrast, y.data());
        EXPECT_EQ(y, c.y) << c.e[0] << " contrast " << c.contrast;
    }
}

// An 8-bit document of 16 colours whose entry i has colour (i*10, i*5, 255 - i*10) and comment "c<i>".
class ColorEffects : public ::testing::Test {
public:
    ColorEffects() : view(8, 8, 8) {}
    void SetUp() override {
        const uint8_t black[3] = {};
        Palette().SetColorCount(16, black);
        for (int i = 0; i < 16; ++i) {
            uint8_t* c = Palette().GetColor(i);
            c[0] = uint8_t(i * 10);
            c[1] = uint8_t(i * 5);
            c[2] = uint8_t(255 - i * 10);
            Palette().SetComment(i, "c" + std::to_string(i));
            // A different alpha for each entry makes a misplaced or unrestored one show up in
            // Tables.
            Palette().GetAlpha()[i] = uint8_t(100 + i);
        }
        // The entries were written straight through GetColor, which cannot update the packed
        // colour table, so it is rebuilt here.
        Palette().RebuildColorTable();
        CUndoRedoCommand::LastError().clear();
    }
    CRuvo2Palette& Palette() { return *view.data.GetCurrentPalette(); }
    // Packs the palette's tables into one block of bytes, so that a single comparison tells
    // whether an undo was exact.
    std::vector<uint8_t> Tables() {
        std::vector<uint8_t> block;
        PackColorTables(Palette(), block);
        return block;
    }
    std::vector<uint8_t> Color(int i) { return {Palette().GetColor(i), Palette().GetColor(i) + 3}; }
    // Replaces the whole selection rather than adding to it, so a test can call it repeatedly. A
    // failed assertion in here leaves this helper alone; the calling test runs on.
    void Select(std::initializer_list<int> entries) {
        auto flags = std::make_unique<CColorSelection::Flags>();
        flags->fill(0);
        for (int i : entries) (*flags)[size_t(i)] = 1;
        ASSERT_TRUE(Palette().GetColorSelection()->SetFlags(std::move(flags)));
    }
    bool Run(std::unique_ptr<CUndoRedoCommand> command) { return view.undoList.Execute(std::move(command), false); }
    int Rows() const { return view.undoList.GetUndoCount(); }

    UndoTestView view;
};

TEST_F(ColorEffects, EffectChangesOnlyTheSelectionAndUndoRestoresEveryAttribute) {
    // Entry 6 lies between the two selected entries, so it would show an effect that treated the
    // selection as a span from 3 to 7.
    Select({3, 7});
    const std::vector<uint8_t> before = Tables();
    const std::vector<uint8_t> six = Color(6);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorEffectDelete>(&view)));
    EXPECT_EQ(Color(3), Bgr(0, 0, 0));
    EXPECT_EQ(Palette().GetComment(7), "");
    EXPECT_EQ(Color(6), six);
    EXPECT_EQ(Palette().GetComment(6), "c6");
    EXPECT_EQ(Rows(), 1);
    view.undoList.Undo();
    EXPECT_EQ(Tables(), before);
    view.undoList.Redo();
    EXPECT_EQ(Color(7), Bgr(0, 0, 0));
    view.undoList.Undo();
    EXPECT_EQ(Tables(), before);
}

TEST_F(ColorEffects, NegativeOverTheWholePaletteAndBackExactly) {
    const std::vector<uint8_t> before = Tables();
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorEffectNega>(&view)));
    EXPECT_EQ(Color(0), Bgr(255, 255, 0));
    // Entry 15 is (150, 75, 105), which inverts to (105, 180, 150).
    EXPECT_EQ(Color(15), Bgr(105, 180, 150));
    view.undoList.Undo();
    EXPECT_EQ(Tables(), before);
}

// The weight follows the place within the selection, not the entry number. Entry 5 is the second
// of three targets and gets one half, not 3/7. For blue that is (20 + 90) / 2 = 55; for green
// 27.5, which the added 0.5 rounds to 28.
TEST_F(ColorEffects, GradationGivesTheMiddleTargetTheMidpoint) {
    Select({2, 5, 9});
    const std::vector<uint8_t> a = Color(2), b = Color(9);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorEffectGradation>(&view)));
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Color(5)[size_t(c)], int(a[size_t(c)] * 0.5 + b[size_t(c)] * 0.5 + 0.5));
    EXPECT_EQ(Color(2), a);
    EXPECT_EQ(Color(9), b);
}

// Five neighbours in one row make a rectangle of height 1, which is accepted because its width is
// at least 3. The weight k / 4 runs from 0 at entry 1 to 1 at entry 5, so both end colours stay.
TEST_F(ColorEffects, SquareGradationOfOneRowIsHorizontal) {
    Select({1, 2, 3, 4, 5});
    const std::vector<uint8_t> a = Color(1), b = Color(5);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorEffectSquareGradation>(&view)));
    for (int k = 0; k < 5; ++k)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(Color(1 + k)[size_t(c)], int(a[size_t(c)] * (1 - k / 4.0) + b[size_t(c)] * (k / 4.0) + 0.5));
}

TEST_F(ColorEffects, GradationRefusalsLeaveThePalette) {
    const std::vector<uint8_t> before = Tables();
    struct Case {
        std::initializer_list<int> selection;
        bool square;
        const char* message;
    };
    // A row of the palette has 16 entries. Entry 20 is in the second row, so the second selection
    // is no rectangle. Entries 17 and 18 lie right below 1 and 2 and give a square of two by two,
    // where neither side reaches 3.
    const Case cases[] = {
        {{4}, false, "処理対象の色が少なすぎます。\n2色以上を選択してから実行してください。"},
        {{1, 2, 3, 20}, true, "長方形領域になるように色を選択してください。"},
        {{1, 2, 17, 18}, true, "縦横のどちらかの長さが 3 以上になるように長方形で選択してください。"},
    };
    for (const Case& c : cases) {
        Select(c.selection);
        std::unique_ptr<CUndoRedoCommand> command;
        if (c.square)
            command = std::make_unique<CUndoRedoColorEffectSquareGradation>(&view);
        else
            command = std::make_unique<CUndoRedoColorEffectGradation>(&view);
        EXPECT_FALSE(Run(std::move(command)));
        // LastError is compared in every round with a different text, so a message left over from
        // the previous case would not pass.
        EXPECT_EQ(CUndoRedoCommand::LastError(), c.message);
        EXPECT_EQ(Tables(), before);
    }
    EXPECT_EQ(Rows(), 0);
}

TEST_F(ColorEffects, AutoContrastStretchesAndLeavesAFlatSet) {
    // Greys from 50 to 200, so there is room to stretch at both ends.
    for (int i = 0; i < 16; ++i) std::memset(Palette().GetColor(i), 50 + i * 10, 3);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorEffectAutoContrast>(&view)));
    uint16_t ycc[3];
    int lo = 255, hi = 0;
    for (int i = 0; i < 16; ++i) {
        // The conversion takes red, green, blue while the entry is stored blue first, hence the
        // indices 2, 1, 0. Element 0 of the result is the luminance.
        RgbToYCbCr(ycc, Palette().GetColor(i)[2], Palette().GetColor(i)[1], Palette().GetColor(i)[0]);
        lo = std::min<int>(lo, ycc[0]);
        hi = std::max<int>(hi, ycc[0]);
    }
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 255);

    // With one entry the lowest and highest luminance coincide. The command still succeeds, but
    // has no range to stretch and must not divide by its zero width.
    Select({4});
    const std::vector<uint8_t> before = Tables();
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorEffectAutoContrast>(&view)));
    EXPECT_EQ(Tables(), before) << "one brightness cannot be stretched";
}

// A dialog that previews the given values, then ends with OK or Cancel.
struct ScriptedDialogs : IColorEffectDialogs {
    std::vector<int> values;
    bool ok = true;
    std::vector<uint8_t> seen;  // the palette while the dialog showed its preview
    // Borrowed from the test and read inside Run, so it must be set before a command opens the
    // dialog.
    CRuvo2Palette* palette = nullptr;
    // Stands in for the user: applies the values as a live preview, records the palette while it
    // shows, then ends. Cancel must call StopPreview, which brings back the old colours. On OK the
    // preview stays, and the command goes on from there to record its undo step.
    bool Run(Kind, CPreviewCommand& effect, bool) override {
        CValueSliderParams params;
        params.values = values;
        RefreshPreview(&effect, params);
        PackColorTables(*palette, seen);
        if (!ok) StopPreview(&effect);
        return ok;
    }
};

TEST_F(ColorEffects, DialogPreviewsLiveCancelRestoresOkRecordsOneRow) {
    ScriptedDialogs dialogs;
    dialogs.palette = &Palette();
    dialogs.values = {0, 0, 50};
    // The setter returns the previous handler. It is put back at the end, because this one is a
    // local object and must not stay registered after the test.
    IColorEffectDialogs* old = SetColorEffectDialogs(&dialogs);
    const std::vector<uint8_t> before = Tables();

    dialogs.ok = false;
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoColorEffectRGBOffset>(0, 0, 0, &view)));
    EXPECT_NE(dialogs.seen, before) << "the preview showed on the palette";
    EXPECT_EQ(Tables(), before);
    EXPECT_EQ(Rows(), 0);

    dialogs.ok = true;
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorEffectRGBOffset>(0, 0, 0, &view)));
    EXPECT_EQ(Rows(), 1);
    // Entry 1 was (10, 5, 245) and blue gains 50. The command was built with zero offsets, so the
    // 50 can come from the dialog alone.
    EXPECT_EQ(Color(1), Bgr(60, 5, 245));
    view.undoList.Undo();
    EXPECT_EQ(Tables(), before);
    SetColorEffectDialogs(old);
}

}  // namespace

namespace {

// Sorting: palettes reordered, pixels renumbered, undo exact.
TEST_F(ColorEffects, SortReversesAndUndoRedoAreExact) {
    uint8_t* pixels = view.Layer(0).GetPixels();
    // Each index from 0 to 15 occurs in the layer, so the renumbering touches every entry in use.
    for (int i = 0; i < 64; ++i) pixels[i] = uint8_t(i % 16);
    const std::vector<uint8_t> before = Tables();
    const std::vector<uint8_t> beforePixels = view.Pixels(0);
    const std::vector<uint8_t> first = Color(0);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorSort>(4, &view)));
    EXPECT_EQ(Color(15), first);
    // On this palette the sort reverses the order: the colour of entry 0 moves to 15, and a pixel
    // that held 0 must now hold 15 to look the same.
    EXPECT_EQ(view.Pixels(0)[0], 15) << "the pixel keeps its colour";
    view.undoList.Undo();
    EXPECT_EQ(Tables(), before);
    EXPECT_EQ(view.Pixels(0), beforePixels);
    view.undoList.Redo();
    EXPECT_EQ(Color(15), first);
}

// The sorted colours go back into the selected places 2, 5 and 9. Reversing three of them
// exchanges the outer two and leaves the middle one, while entry 3, which lies between them, is
// not touched.
TEST_F(ColorEffects, SortOfASelectionPermutesOnlyItsEntries) {
    Select({2, 5, 9});
    const std::vector<uint8_t> c2 = Color(2), c5 = Color(5), c9 = Color(9), c3 = Color(3);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorSort>(4, &view)));
    EXPECT_EQ(Color(2), c9);
    EXPECT_EQ(Color(5), c5);
    EXPECT_EQ(Color(9), c2);
    EXPECT_EQ(Color(3), c3);
}

TEST_F(ColorEffects, HueSortPutsGreysLast) {
    // Entry 0 becomes the one grey of the palette, so finding it at 15 shows that it passed all
    // the coloured entries.
    std::memset(Palette().GetColor(0), 128, 3);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorSort>(2, &view)));
    EXPECT_EQ(Color(15), Bgr(128, 128, 128));
}

}  // namespace

namespace {

// The table maps an old index to its new one. Packed plainly, the used entries 0, 3, 16, 20, 21
// become 0 to 4, so 20 goes to 3. With rows kept, the second row packs from its own start: 16
// stays and 20 becomes 17.
TEST(RemoveUnusedColor, PackTableKeepsChipRows) {
    uint8_t used[256] = {};
    for (int i : {0, 3, 16, 20, 21}) used[i] = 1;
    const auto plain = CUndoRedoColorRemoveUnusedColor::BuildPackTable(used, 32, false);
    EXPECT_EQ(plain[3], 1);
    EXPECT_EQ(plain[20], 3);
    const auto rows = CUndoRedoColorRemoveUnusedColor::BuildPackTable(used, 32, true);
    EXPECT_EQ(rows[3], 1);
    EXPECT_EQ(rows[20], 17) << "never crosses into another row";
}

TEST_F(ColorEffects, RemoveUnusedPacksThePixelsAndUndoIsExact) {
    // The draw and back colours' entries count as used: put them on used ones.
    view.paletteEditor->SetDrawIndex(9);
    view.paletteEditor->SetBackIndex(5);
    uint8_t* pixels = view.Layer(0).GetPixels();
    // Two entries are in use, 5 and 9. Packing keeps their order, so 5 becomes 0 and 9 becomes 1;
    // pixel 0 changes from 9 to 1 and pixel 1 from 5 to 0. The entries behind them are cleared to
    // black.
    for (int i = 0; i < 64; ++i) pixels[i] = uint8_t(i % 2 ? 5 : 9);
    const std::vector<uint8_t> before = Tables();
    const std::vector<uint8_t> beforePixels = view.Pixels(0);
    const std::vector<uint8_t> c5 = Color(5), c9 = Color(9);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorRemoveUnusedColor>(false, &view)));
    EXPECT_EQ(Color(0), c5);
    EXPECT_EQ(Color(1), c9);
    EXPECT_EQ(Color(2), Bgr(0, 0, 0));
    EXPECT_EQ(view.Pixels(0)[0], 1);
    EXPECT_EQ(view.Pixels(0)[1], 0);
    view.undoList.Undo();
    EXPECT_EQ(Tables(), before);
    EXPECT_EQ(view.Pixels(0), beforePixels);

    // Now all 16 entries occur in the layer, so there is nothing to remove and the command refuses
    // with a message.
    for (int i = 0; i < 64; ++i) pixels[i] = uint8_t(i % 16);
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoColorRemoveUnusedColor>(false, &view)));
    EXPECT_EQ(CUndoRedoCommand::LastError(), "未使用色はありません。");
}

}  // namespace

// The colour-depth commands: counts, depths, reductions through a scripted
// reducer, and undo giving pixels, palettes, links and chip maps back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "RecordingHost.h"
#include "UndoTestView.h"
#include "undo/CUndoRedoBit.h"

namespace {

// Copies the entries out, three bytes each, so a test can compare them after a command has changed
// the palette. The entry count shows in the length: 14 colours give 42 bytes. The index must name
// an existing palette, since the pointer is used unchecked.
std::vector<uint8_t> PaletteColors(const CRuvo2Data& data, int index) {
    const CRuvo2Palette& p = *data.GetPalette(index);
    return {p.GetColors(), p.GetColors() + 3 * p.GetColorCount()};
}

// Works on bytes, not pixels, so it suits each depth: in a 24-bit view pixel 1 starts at byte 3
// and gets blue 3 * 37 = 111. As 37 is odd, the first 256 bytes all differ, and a misplaced cell
// shows up in a comparison.
void FillIndices(UndoTestView& view) {
    CLayer& layer = view.Layer(0);
    for (size_t i = 0; i < layer.GetPixelBytes(); ++i) layer.GetPixels()[i] = uint8_t(i * 37 % 256);
}

// Maps every pixel to (blue byte % count), palette entry i grey i * 8.
struct ScriptedReducer : IColorReducer {
    // Works in two passes. The indices of each layer are taken first, because the change of depth
    // alters the layers' pixel size; then they are written back in the same page and layer order,
    // which is what pairs them up again. The count must not be 0, as it is used as a divisor.
    bool Reduce(IUndoRedoView& view, int count) override {
        ++calls;
        // A cancelled call is counted too, and leaves before any data is touched, so the command
        // has nothing to put back.
        if (cancel) return false;
        CRuvo2Data& data = view.GetData();
        std::vector<std::vector<uint8_t>> indices;
        for (int p = 0; p < data.GetPageCount(); ++p)
            for (int l = 0; l < data.GetPage(p)->GetLayerCount(); ++l) {
                const CLayer& layer = *data.GetPage(p)->GetLayer(l);
                const int bpp = layer.GetBytesPerPixel();
                std::vector<uint8_t> mapped(layer.GetPixelBytes() / size_t(bpp));
                // Byte i * bpp is the first byte of pixel i, its blue one in true colour. Blue 111
                // with a count of 16 gives index 15.
                for (size_t i = 0; i < mapped.size(); ++i) mapped[i] = uint8_t(layer.GetPixels()[i * bpp] % count);
                indices.push_back(std::move(mapped));
            }
        data.SetColorCount(count);
        // Picks the smallest depth that holds the count: 2 gives 1 bit, 16 gives 4, 17 gives 8.
        // Pixels still take one byte each at these depths, which the copy below relies on.
        data.ChangeBitDepth(count <= 2 ? 1 : count <= 16 ? 4 : 8);
        size_t next = 0;
        for (int p = 0; p < data.GetPageCount(); ++p)
            for (int l = 0; l < data.GetPage(p)->GetLayerCount(); ++l) {
                CLayer& layer = *data.GetPage(p)->GetLayer(l);
                std::copy(indices[next].begin(), indices[next].end(), layer.GetPixels());
                ++next;
            }
        for (int i = 0; i < data.GetPaletteCount(); ++i) {
            CRuvo2Palette& palette = *data.GetPalette(i);
            const uint8_t black[3] = {0, 0, 0};
            palette.SetColorCount(count, black);
            for (int c = 0; c < count; ++c) std::fill(palette.GetColor(c), palette.GetColor(c) + 3, uint8_t(c * 8));
            palette.RebuildColorTable();
        }
        data.GetBackColor().m_index = 3;
        return true;
    }
    int calls = 0;
    bool cancel = false;
};

class ColorDepth : public ::testing::Test {
protected:
    // The setter is handed the address of a reducer local to the test body, which is gone by now.
    // Clearing it keeps the next test from calling into a dead object.
    void TearDown() override { SetColorReducer(nullptr); }
    RecordingHost host;
};

TEST_F(ColorDepth, MoreSlotsFillNewEntriesAndUndoGivesTheCountBack) {
    UndoTestView view(4, 4, 4, 14);
    FillIndices(view);
    // Brings the indices below the 14 colours the view has: byte 1 goes from 37 to 9. The added
    // slots 14 and 15 are then used by no pixel, so the pixels must come through unchanged.
    for (size_t i = 0; i < view.Layer(0).GetPixelBytes(); ++i) view.Layer(0).GetPixels()[i] %= 14;
    const std::vector<uint8_t> pixels = view.Pixels(0);
    const std::vector<uint8_t> colors = PaletteColors(view.data, 0);
    ASSERT_TRUE(view.undoList.Execute(std::make_unique<CUndoRedoBitIncreaseIndexToIndex>(16, &view), true));
    EXPECT_EQ(view.data.GetColorCount(), 16);
    EXPECT_EQ(view.data.GetBitDepth(), 4);
    EXPECT_EQ(view.data.GetPalette(0)->GetColorCount(), 16);
    EXPECT_EQ(view.Pixels(0), pixels);
    EXPECT_EQ(view.undoList.GetUndoCommand()->GetName(), "増色");
    view.undoList.Undo();
    EXPECT_EQ(view.data.GetColorCount(), 14);
    // Compares the length as well as the bytes, so a palette left at 16 entries would fail here
    // even if its first 14 were right.
    EXPECT_EQ(PaletteColors(view.data, 0), colors);
    view.undoList.Redo();
    EXPECT_EQ(view.data.GetColorCount(), 16);
    // Not more: refused silently.
    EXPECT_FALSE(view.undoList.Execute(std::make_unique<CUndoRedoBitIncreaseIndexToIndex>(16, &view), true));
    // Checks the silence: a refusal with a message would have left a box in the host.
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(ColorDepth, IndexedToSixteenBitsQuantisesAndUndoRestoresIndicesAndDepth) {
    UndoTestView view(4, 4, 8);
    FillIndices(view);
    // A value that both precisions alter, and differently. With grey 135 in this entry, 5 bits
    // keep 128 and repeat the top three bits below, 128 + 4 = 132; 6 bits keep 132 and repeat the
    // top two, 132 + 2 = 134.
    view.Layer(0).GetPixels()[0] = 135;
    const std::vector<uint8_t> indices = view.Pixels(0);
    ASSERT_TRUE(view.undoList.Execute(std::make_unique<CUndoRedoBitIncreaseIndexToRgb>(16, &view), true));
    EXPECT_EQ(view.data.GetBitDepth(), 16);
    EXPECT_EQ(view.data.GetColorPrecision().GetMode(), CColorPrecision::k565);
    // Sixteen-bit images are still held as three bytes per pixel; only the values are limited to
    // the precision.
    ASSERT_EQ(view.Layer(0).GetBytesPerPixel(), 3);
    const uint8_t* first = view.Layer(0).GetPixels();
    EXPECT_EQ(first[0], 132);  // blue, 5 bits
    EXPECT_EQ(first[1], 134);  // green, 6 bits
    EXPECT_EQ(first[2], 132);
    EXPECT_EQ(view.engine->GetBytesPerPixel(), 3) << "the view got an engine for the new depth";
    view.undoList.Undo();
    EXPECT_EQ(view.data.GetBitDepth(), 8);
    EXPECT_EQ(view.Pixels(0), indices);
    EXPECT_EQ(view.engine->GetBytesPerPixel(), 1);
}

// Every page shares the one back index: cells of it on a page drawn with
// another palette take the back colour, so they stay transparent in true colour.
TEST_F(ColorDepth, IndexedToRgbGivesBackCellsOfEveryPageTheBackColour) {
    UndoTestView view(4, 4, 8);
    view.data.InsertNewPalette(1);
    view.data.InsertNewPage(1, 4, 4);
    view.data.SetPerPagePalettes(true);
    for (int p = 0; p < 2; ++p) {
        CRuvo2Palette& palette = *view.data.GetPalette(p);
        // Entry i is grey i in the first palette and grey i + 50 in the second, so a result tells
        // which palette it was looked up in: index 9 would be 9 or 59, index 7 would be 7 or 57.
        for (int i = 0; i < 256; ++i) std::memset(palette.GetColor(i), (i + 50 * p) & 255, 3);
        palette.RebuildColorTable();
        // Ties each page to its own palette. The link takes the palette's number, not its index
        // alone.
        view.data.GetPage(p)->GetPaletteLink().Set(palette.GetNumber(), p);
        std::fill_n(view.data.GetPage(p)->GetLayer(0)->GetPixels(), 16, uint8_t(9));
        view.data.GetPage(p)->GetLayer(0)->GetPixels()[1] = 7;
    }
    view.paletteEditor->SetBackIndex(9);
    ASSERT_TRUE(view.undoList.Execute(std::make_unique<CUndoRedoBitIncreaseIndexToRgb>(24, &view), true));
    const uint8_t* other = view.data.GetPage(1)->GetLayer(0)->GetPixels();
    EXPECT_EQ(other[0], 9) << "the back colour, as on the current palette's page";
    // Byte 3 is the blue byte of pixel 1, which held index 7: 7 + 50 = 57 from the page's own
    // palette.
    EXPECT_EQ(other[3], 57) << "its other cells keep their own palette's colour";
    EXPECT_EQ(view.data.GetPage(0)->GetLayer(0)->GetPixels()[0], 9);
    view.undoList.Undo();
    EXPECT_EQ(view.data.GetPage(1)->GetLayer(0)->GetPixels()[0], 9);
    EXPECT_EQ(view.data.GetPage(1)->GetLayer(0)->GetPixels()[1], 7);
}

TEST_F(ColorDepth, TrueColourToFifteenBitsAndUndoGiveTheExactPixels) {
    UndoTestView view(4, 4, 24);
    FillIndices(view);
    const std::vector<uint8_t> pixels = view.Pixels(0);
    ASSERT_TRUE(view.undoList.Execute(std::make_unique<CUndoRedoBitDecreaseRgbToRgb>(15, &view), true));
    EXPECT_EQ(view.data.GetBitDepth(), 15);
    EXPECT_NE(view.Pixels(0), pixels);
    // Five bits widened to eight repeat their top three bits at the bottom, so the low and high
    // three bits must agree. In 132, binary 10000100, both are 100.
    for (uint8_t v : view.Pixels(0)) EXPECT_EQ(v & 7, (v >> 5) & 7) << int(v);
    view.undoList.Undo();
    EXPECT_EQ(view.data.GetBitDepth(), 24);
    EXPECT_EQ(view.Pixels(0), pixels);
    // The undo has put the image back at 24 bits, so an increase to 24 is no increase and must be
    // refused.
    ASSERT_TRUE(view.undoList.Execute(std::make_unique<CUndoRedoBitIncreaseRgbToRgb>(24, &view), false) == false);
}

TEST_F(ColorDepth, ReductionsNeedAReducerAndUndoGivesPixelsPalettesAndLinksBack) {
    UndoTestView view(4, 4, 24);
    FillIndices(view);
    view.data.SetPerPagePalettes(true);
    // Gives the page a real link before the reduction, so the undo has something definite to bring
    // back.
    view.Page().GetPaletteLink().Set(view.data.GetPalette(0)->GetNumber(), 0);
    const std::vector<uint8_t> pixels = view.Pixels(0);
    const std::vector<uint8_t> colors = PaletteColors(view.data, 0);
    // No reducer is set yet, so the command has to fail by itself. The cancelled run below must
    // fail as well and leave the depth at 24.
    EXPECT_FALSE(view.undoList.Execute(std::make_unique<CUndoRedoBitDecreaseRgbToIndex>(16, &view), true));

    ScriptedReducer reducer;
    SetColorReducer(&reducer);
    reducer.cancel = true;
    EXPECT_FALSE(view.undoList.Execute(std::make_unique<CUndoRedoBitDecreaseRgbToIndex>(16, &view), true));
    EXPECT_EQ(view.data.GetBitDepth(), 24);
    reducer.cancel = false;
    ASSERT_TRUE(view.undoList.Execute(std::make_unique<CUndoRedoBitDecreaseRgbToIndex>(16, &view), true));
    EXPECT_EQ(view.data.GetBitDepth(), 4);
    EXPECT_EQ(view.data.GetColorCount(), 16);
    EXPECT_EQ(view.Layer(0).GetPixels()[1], uint8_t(3 * 37 % 16)) << "pixel 1 from its blue byte";
    const std::vector<uint8_t> reduced = view.Pixels(0);
    // Breaks the link by hand after the command has run. The check after the undo can then pass
    // only if the undo itself writes the link back.
    view.Page().GetPaletteLink().Set(-1, -1);

    view.undoList.Undo();
    EXPECT_EQ(view.data.GetBitDepth(), 24);
    EXPECT_EQ(view.Pixels(0), pixels);
    EXPECT_EQ(PaletteColors(view.data, 0), colors);
    EXPECT_EQ(view.Page().GetPaletteLink().GetNumber(), view.data.GetPalette(0)->GetNumber());
    view.undoList.Redo();
    EXPECT_EQ(view.data.GetBitDepth(), 4);
    EXPECT_EQ(view.Pixels(0), reduced);
    // The two calls are the cancelled run and the successful one; a redo that reduced again would
    // make it three.
    EXPECT_EQ(reducer.calls, 2) << "the redo swaps, it does not reduce again";
}

TEST_F(ColorDepth, CountOnlyDecreaseUndoBringsChipModeAndEveryMapBack) {
    UndoTestView view(16, 8, 8);
    view.data.SetChipSize(8, 8);
    ASSERT_TRUE(view.undoList.Execute(std::make_unique<CUndoRedoImageTipEnable>(true, &view), true));
    // The 16 x 8 page has two chips of 8 x 8. Only the second gets a number; the first keeps 255,
    // so the undo is checked on a chip that was set and on one that was not.
    view.Page().GetChipMap()[1] = 5;
    auto command = std::make_unique<CUndoRedoBitDecreaseIndexToIndexCountOnly>(16, &view);
    // Run and undone directly, without the undo list, so what comes back is the command's own
    // work.
    ASSERT_TRUE(command->Execute());
    EXPECT_FALSE(view.data.IsChipMode());
    EXPECT_EQ(view.data.GetColorCount(), 16);
    command->Undo();
    EXPECT_EQ(view.data.GetColorCount(), 256);
    ASSERT_TRUE(view.data.IsChipMode());
    ASSERT_TRUE(view.Page().HasChipMap());
    EXPECT_EQ(view.Page().GetChipMap()[0], 255);
    EXPECT_EQ(view.Page().GetChipMap()[1], 5);
}

// Leaving chip mode on the way, the row-start cells, transparent until then,
// end on the back index (or in the back colour), so they stay transparent.
TEST_F(ColorDepth, LeavingChipModeKeepsTheRowStartsTransparent) {
    // Holds a factory, not a command, because each command is bound to a view, and every case
    // makes its own view and puts it in chip mode first.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CUndoRedoCommand>(UndoTestView&)> make;
    };
    const Case cases[] = {
        {"count only", [](UndoTestView& v) { return std::make_unique<CUndoRedoBitDecreaseIndexToIndexCountOnly>(64, &v); }},
        {"to 24 bits", [](UndoTestView& v) { return std::make_unique<CUndoRedoBitIncreaseIndexToRgb>(24, &v); }},
    };
    constexpr uint8_t kBack = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UndoTestView view(8, 2, 8);
        view.data.SetChipSize(8, 8);
        ASSERT_TRUE(view.undoList.Execute(std::make_unique<CUndoRedoImageTipEnable>(true, &view), true));
        view.data.GetBackColor().m_index = kBack;
        // Seven cells are multiples of 16, the row starts, and one is the back index itself. The
        // others, such as 17 and 63, must not turn into background. All lie below 64, so they
        // remain valid indices in the count-only case.
        const uint8_t cells[16] = {0, 16, 32, 48, 1, 17, kBack, 63, 0, 2, 16, 3, 4, 32, 6, 7};
        std::memcpy(view.Layer(0).GetPixels(), cells, 16);
        uint8_t backColor[3];
        // Kept before the command runs, since the true-colour case has to compare with the colour
        // the entry had while the image was indexed.
        std::memcpy(backColor, view.data.GetPalette(0)->GetColor(kBack), 3);
        ASSERT_TRUE(view.undoList.Execute(c.make(view), true));
        ASSERT_FALSE(view.data.IsChipMode());
        const int bpp = view.Layer(0).GetBytesPerPixel();
        for (int i = 0; i < 16; ++i) {
            const uint8_t* cell = view.Layer(0).GetPixels() + i * bpp;
            const bool back = bpp == 1 ? *cell == view.data.GetBackColor().m_index : std::memcmp(cell, backColor, 3) == 0;
            // Tests both directions: 16 and 32 must end as background, while 1 and 17 must not.
            EXPECT_EQ(back, cells[i] % 16 == 0 || cells[i] == kBack) << i;
        }
        view.undoList.Undo();
        EXPECT_TRUE(view.data.IsChipMode());
        EXPECT_EQ(view.Pixels(0), std::vector<uint8_t>(cells, cells + 16));
        view.undoList.Redo();
        EXPECT_FALSE(view.data.IsChipMode());
        // Cell 1 held 16, a row start, so the redo must bring it to the back index again. With
        // three bytes per pixel a single byte could not be compared with an index.
        if (bpp == 1) {
            EXPECT_EQ(view.Layer(0).GetPixels()[1], view.data.GetBackColor().m_index);
        }
    }
}

}  // namespace

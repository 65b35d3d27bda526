/*
 * Checks how an image editor is created for a view, how it attaches to the page, layer and
 * palette, and how its drawing and copying primitives change pixels. A test builds an
 * EngineTestView, adjusts its data or the global settings, and then calls Start or the factory to
 * get an engine. Page structure is mostly set up before Start, because the engine attaches to what
 * is current at that moment. Results are read straight from the layer's pixels or from plain
 * buffers, where an indexed pixel takes one byte and a true colour pixel three.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "EngineTestView.h"
#include "engine/CImageEditor24BitTo32Bit.h"
#include "engine/CImageEditor8BitTo32Bit.h"
#include "engine/COnionskin.h"
#include "engine/CSelectedLayerIterator.h"
#include "engine/EngineSettings.h"

namespace {
// The settings are one global object, so they are put back to their defaults on both sides of a
// test; otherwise a changed corner radius or view depth would leak into the next one.
class EngineFrame : public ::testing::Test {
protected:
    void SetUp() override { GetEngineSettings() = EngineSettings(); }
    void TearDown() override { GetEngineSettings() = EngineSettings(); }
};

// Rows of the edit layer of an indexed view: '#' for the draw index 1,
// '.' for anything else.
std::string Picture(CLayer& layer) {
    std::string text;
    for (int y = 0; y < layer.GetHeight(); ++y) {
        // Indexes by width alone: the layer holds one byte per pixel and its rows have no padding.
        for (int x = 0; x < layer.GetWidth(); ++x) text += layer.GetPixels()[y * layer.GetWidth() + x] == 1 ? '#' : '.';
        text += '\n';
    }
    return text;
}

// Sets bytes, not pixels, so on an indexed layer the value is the palette index of the whole
// layer.
void Fill(CLayer& layer, uint8_t value) { std::memset(layer.GetPixels(), value, layer.GetPixelBytes()); }
}  // namespace

TEST_F(EngineFrame, FactoryChoosesTheFamilyByDepthAndScreenDepth) {
    struct Case {
        int depth;
        bool view32;
        int screenBits, imageBits;
    };
    // Image bits depend on the depth alone: up to 8 gives 8, while 15, 16 and 24 share 24. Screen
    // bits depend on the setting alone.
    for (const Case c : {Case{1, false, 24, 8},
                         {4, true, 32, 8},
                         {8, false, 24, 8},
                         {8, true, 32, 8},
                         {15, false, 24, 24},
                         {16, true, 32, 24},
                         {24, false, 24, 24},
                         {24, true, 32, 24}}) {
        GetEngineSettings().view32Bit = c.view32;
        EngineTestView view(4, 4, c.depth, c.depth == 1 ? 2 : 16);
        std::unique_ptr<CImageEditor> engine = CImageEditor::CreateImageEditor(view.data, &view);
        ASSERT_TRUE(engine) << c.depth;
        EXPECT_EQ(engine->GetScreenBitsPerPixel(), c.screenBits) << c.depth;
        EXPECT_EQ(engine->GetImageBitsPerPixel(), c.imageBits) << c.depth;
    }
    GetEngineSettings().view32Bit = true;
    EngineTestView sixteen(4, 4, 16);
    // The temporary owner lives until the end of the full expression, so the raw pointer is still
    // valid inside the cast.
    EXPECT_TRUE(dynamic_cast<CImageEditor24BitTo32Bit*>(CImageEditor::CreateImageEditor(sixteen.data, &sixteen).get()));
    EngineTestView eight(4, 4, 8);
    EXPECT_TRUE(dynamic_cast<CImageEditor8BitTo32Bit*>(CImageEditor::CreateImageEditor(eight.data, &eight).get()));

    EngineTestView unsupported(4, 4, 8);
    CRuvo2Data empty;  // no supported depth
    EXPECT_FALSE(CImageEditor::CreateImageEditor(empty, &unsupported));
}

TEST_F(EngineFrame, InitialZoomComesFromTheZoomSettingsAndMustBeInTheTable) {
    struct Case {
        int mode, fixed, last, expected;
    };
    // Mode 0 takes the fixed zoom, mode 1 the last one and mode 2 gives 1. The last two cases ask
    // for 5 and -1, which the table lacks, and fall back to 1.
    for (const Case c : {Case{0, 4, 8, 4}, {1, 4, 8, 8}, {2, 4, 8, 1}, {0, 5, 8, 1}, {1, 4, -1, 1}}) {
        ZoomSettings& z = GetEngineSettings().zoom;
        z.initZoomMode = c.mode;
        z.initZoomFixed = c.fixed;
        z.initZoomLast = c.last;
        EngineTestView view(4, 4, 8);
        EXPECT_EQ(CImageEditor::CreateImageEditor(view.data, &view)->GetZoom(), c.expected) << c.mode;
    }
}

TEST_F(EngineFrame, BindingFollowsTheCurrentPageLayerAndPalette) {
    EngineTestView view(6, 5, 8);
    // The second page is 9 x 7 against 6 x 5, so an engine attached to the wrong page is caught by
    // the size checks.
    view.data.InsertNewPage(1, 9, 7);
    view.Page(1).AddLayer(0);
    view.data.GetPages().SetCurrentIndex(1);
    view.Page(1).GetLayers().SetCurrentIndex(1);
    CImageEditor& engine = view.Start();
    EXPECT_EQ(engine.GetPage(), &view.Page(1));
    EXPECT_EQ(engine.GetEditLayer(), &view.Layer(1, 1));
    EXPECT_EQ(engine.GetEditPixels(), view.Layer(1, 1).GetPixels());
    EXPECT_EQ(engine.GetEditSelection(), &view.Layer(1, 1).GetSelection());
    EXPECT_EQ(engine.GetPalette(), view.data.GetPalette(0));
    EXPECT_EQ(engine.GetPaletteEditor(), view.paletteEditor.get());
    EXPECT_EQ(engine.GetImageSize(), CSize(9, 7));
    EXPECT_EQ(engine.GetBackupSize(), CSize(9, 7));
    EXPECT_TRUE(engine.IsOutlineTimerRunning());
    EXPECT_EQ(view.timers.at(CImageEditor::kTimerOutline), 500u);
}

TEST_F(EngineFrame, BackupFollowsThePageSize) {
    EngineTestView view(6, 5, 8);
    CImageEditor& engine = view.Start();
    Fill(view.Layer(0), 7);
    engine.PrepareBackup(true);
    const uint8_t* kept = engine.GetBackupBuffer();
    // With false the existing buffer is kept, which the unchanged pointer shows.
    engine.PrepareBackup(false);
    EXPECT_EQ(engine.GetBackupBuffer(), kept);
    // Index 29 is the last pixel of the 6 x 5 layer, so the copy reached its end.
    EXPECT_EQ(kept[29], 7);

    // Index 8 is column 2 of row 1 in a layer 6 wide, inside the 2 x 2 area restored below.
    view.Layer(0).GetPixels()[8] = 3;
    engine.RestoreFromBackup(1, 1, 2, 2);
    EXPECT_EQ(view.Layer(0).GetPixels()[8], 7);
    view.Layer(0).GetPixels()[8] = 3;
    // The opposite direction: the changed layer pixel goes into the backup.
    engine.SaveToBackup(2, 1, 1, 1);
    EXPECT_EQ(engine.GetBackupBuffer()[8], 3);

    view.Page().Resize(12, 10, true);
    // The engine is attached again after the resize and before the backup is prepared, so that the
    // backup takes the new size.
    engine.BindCurrentLayer();
    engine.PrepareBackup(true);
    EXPECT_EQ(engine.GetBackupSize(), CSize(12, 10));
    // Index 119 is the last of 12 x 10 pixels and lies outside the old 6 x 5 picture.
    EXPECT_EQ(engine.GetBackupBuffer()[119], 0);
}

TEST_F(EngineFrame, FilledShapes) {
    EngineTestView view(8, 6, 8);
    view.data.GetDrawColor().m_index = 1;
    CImageEditor& engine = view.Start();

    // Corners may come in any order and both are included: columns 2 to 5 and rows 1 to 4 make 16
    // pixels.
    engine.PutFillRect(5, 4, 2, 1, 0);
    const std::string swapped = Picture(view.Layer(0));
    Fill(view.Layer(0), 0);
    engine.PutFillRect(2, 1, 5, 4, 0);
    EXPECT_EQ(Picture(view.Layer(0)), swapped);
    EXPECT_EQ(std::count(swapped.begin(), swapped.end(), '#'), 16);

    Fill(view.Layer(0), 0);
    CRect changed;
    CImageEditor::FillEllipse(engine, 0, 0, 4, 4, 0, &changed);
    EXPECT_EQ(Picture(view.Layer(0)), ".###....\n#####...\n#####...\n#####...\n.###....\n........\n");
    // The shape's corners are inclusive but the reported rectangle is exclusive, so a corner at 4
    // gives an edge at 5.
    EXPECT_EQ(changed, CRect(0, 0, 5, 5));

    Fill(view.Layer(0), 0);
    // A radius of 2 takes one pixel off each corner, and the radius of 1 further down takes none.
    GetEngineSettings().cornerRadius = 2;
    CImageEditor::FillRoundRect(engine, 7, 5, 0, 0, 0, nullptr);
    EXPECT_EQ(Picture(view.Layer(0)), ".######.\n########\n########\n########\n########\n.######.\n");
    Fill(view.Layer(0), 0);
    GetEngineSettings().cornerRadius = 1;
    CImageEditor::FillRoundRect(engine, 0, 0, 7, 5, 0, nullptr);
    EXPECT_EQ(Picture(view.Layer(0)), "########\n########\n########\n########\n########\n########\n");
}

TEST_F(EngineFrame, FillsKeepToTheSelectionWhenTheSettingSaysSo) {
    EngineTestView view(8, 6, 8);
    view.data.GetDrawColor().m_index = 1;
    view.data.GetBackColor().m_index = 2;
    CImageEditor& engine = view.Start();
    // The mask belongs to the 2 x 2 selection at (1, 1) and selects only its diagonal, pixels (1,
    // 1) and (2, 2). The fill covers the whole layer, but just those two change.
    std::vector<uint8_t> mask = {1, 0, 0, 1};
    view.Layer(0).GetSelection().Create(CRect(1, 1, 3, 3), mask.data(), 1);
    engine.PutFillRect(0, 0, 7, 5, 0);
    EXPECT_EQ(Picture(view.Layer(0)), "........\n.#......\n..#.....\n........\n........\n........\n");

    // With the setting off the selection no longer limits drawing, so pixels outside it can be
    // written.
    GetEngineSettings().enableSelMaskAtDrawTool = false;
    const CRect maskRect(6, 4, 8, 6);
    // Row by row over the rectangle at (6, 4), the set bytes fall on (7, 4) and (6, 5).
    const uint8_t shape[] = {0, 1, 1, 0};
    engine.PutBuffer(shape, maskRect, 0, nullptr, 1);  // extra 1: the back colour
    EXPECT_EQ(view.Layer(0).GetPixels()[4 * 8 + 7], 2);
    EXPECT_EQ(view.Layer(0).GetPixels()[5 * 8 + 6], 2);
    EXPECT_EQ(view.Layer(0).GetPixels()[4 * 8 + 6], 0);
}

TEST_F(EngineFrame, TrueColourTransfersAreBroughtToTheColourPrecision) {
    EngineTestView view(4, 2, 16);
    view.data.GetDrawColor().m_color = RGBTRIPLE{0x0F, 0x0F, 0x0F};
    CImageEditor& engine = view.Start();
    engine.PutFillRect(0, 0, 0, 0, 0);
    const uint8_t* p = view.Layer(0).GetPixels();
    uint8_t expected[3] = {0x0F, 0x0F, 0x0F};
    view.data.GetColorPrecision().QuantizeRgb(expected);
    EXPECT_EQ(std::memcmp(p, expected, 3), 0);
    // Makes sure the chosen colour really is altered by the precision; otherwise the comparison
    // above would pass without any rounding.
    EXPECT_NE(expected[0], 0x0F);
}

TEST_F(EngineFrame, TakeOverFromMovesSettingsZoomScrollAndOnionSkin) {
    EngineTestView view(300, 300, 8);
    view.clientSize = {100, 100};
    CImageEditor& old = view.Start();
    old.m_penEffect = 2;
    old.m_rangeEffect = 6;
    old.m_effectOpacity = 40;
    old.m_effectAmount = 9;
    old.m_indexStep = 3;
    // At zoom 2 a client of 100 shows 50 of the 300 image pixels, which leaves room for the scroll
    // position 40, 30.
    old.SetZoom(2, nullptr, false, false, false, false);
    old.UpdateScrollBars();
    old.ScrollTo(40, 30, false, false);
    old.SetGridDisplay(false);
    const COnionskin* onion = old.GetOnionskin();

    // The depth has to change before the factory is called, as it picks the editor from the data.
    view.data.ChangeBitDepth(24);
    std::unique_ptr<CImageEditor> replacement = CImageEditor::CreateImageEditor(view.data, &view);
    replacement->TakeOverFrom(old);
    EXPECT_EQ(replacement->m_penEffect, 2);
    EXPECT_EQ(replacement->m_rangeEffect, 6);
    EXPECT_EQ(replacement->m_effectOpacity, 40);
    EXPECT_EQ(replacement->m_effectAmount, 9);
    EXPECT_EQ(replacement->m_indexStep, 3);
    EXPECT_TRUE(replacement->m_effectTableDirty);
    EXPECT_EQ(replacement->GetZoom(), 2);
    EXPECT_EQ(replacement->GetHScroll().position, 40);
    EXPECT_EQ(replacement->GetVScroll().position, 30);
    EXPECT_EQ(replacement->GetOnionskin(), onion);
    // The onion skin is handed over, not shared: the same object is now in the new editor and the
    // old one holds null.
    EXPECT_EQ(old.GetOnionskin(), nullptr);
    EXPECT_TRUE(replacement->GetGridDisplay());  // not taken over
    EXPECT_EQ(replacement->GetImageBitsPerPixel(), 24);
    EXPECT_EQ(replacement->GetBackupSize(), CSize(300, 300));
}

TEST_F(EngineFrame, InitBackColorPicksTheNearestEntryOrBlack) {
    EngineTestView indexed(3, 2, 8);
    indexed.Start();
    CInitBGColorInfo colour;
    // The nearest entry goes by squared distance: grey 11 scores 1 + 1 + 1 = 3 and grey 10 scores
    // 4. A plain sum of differences would favour grey 10, with 2 against 3.
    colour.m_color = RGBTRIPLE{12, 10, 10};  // nearest grey is 11
    indexed.engine->InitBackColor(colour);
    EXPECT_EQ(indexed.data.GetBackColor().m_index, 11);
    EXPECT_EQ(std::count(indexed.Layer(0).GetPixels(), indexed.Layer(0).GetPixels() + 6, 11), 6);
    CInitBGColorInfo index;
    index.m_kind = CInitBGColorInfo::kFillIndex;
    index.m_index = 200;
    indexed.engine->InitBackColor(index);
    EXPECT_EQ(indexed.Layer(0).GetPixels()[5], 200);

    EngineTestView trueColour(3, 2, 24);
    trueColour.Start();
    std::memset(trueColour.Layer(0).GetPixels(), 0x77, 18);
    // A true colour image has no palette entry to take, so a fill by index gives black. The layer
    // is set to 0x77 first so that the zeros must come from the fill.
    CInitBGColorInfo black;
    black.m_kind = CInitBGColorInfo::kFillIndex;
    trueColour.engine->InitBackColor(black);
    EXPECT_EQ(trueColour.data.GetBackColor().m_color, RGBTRIPLE{});
    EXPECT_EQ(std::count(trueColour.Layer(0).GetPixels(), trueColour.Layer(0).GetPixels() + 18, 0), 18);
    colour.m_color = RGBTRIPLE{1, 2, 3};
    trueColour.engine->InitBackColor(colour);
    // Byte 17 is the last byte of the last pixel. It is red, since a triple is stored blue, green,
    // red.
    EXPECT_EQ(trueColour.Layer(0).GetPixels()[17], 3);
}

TEST_F(EngineFrame, BufferToDibUsesThePagesOwnPaletteAndTopDownRows) {
    EngineTestView view(3, 2, 8);
    CImageEditor& engine = view.Start();
    ASSERT_TRUE(view.data.InsertNewPalette(1));
    CRuvo2Palette& own = *view.data.GetPalette(1);
    own.Init(4, own.GetNumber(), true);
    // Marks the four entries with red values 100 to 103, which tells this palette apart from the
    // grey one.
    for (int i = 0; i < 4; ++i) own.GetColor(i)[2] = uint8_t(100 + i);
    view.data.SetPerPagePalettes(true);
    // The page is linked by the palette's number; the per-page switch above has to be on as well.
    view.Page().GetPaletteLink().Set(own.GetNumber(), 1);
    const uint8_t buffer[] = {1, 2, 3, 4, 5, 6};

    CDibSection dib;
    engine.BufferToDib(dib, buffer, CSize(3, 2), nullptr, &view.Page());
    ASSERT_EQ(dib.GetBits(), 8);
    RGBQUAD table[6];
    dib.GetColorTable(0, 6, table);
    EXPECT_EQ(table[3].rgbRed, 103);
    EXPECT_EQ(table[4].rgbRed, 0);  // the current palette's grey 4 is not copied
    EXPECT_EQ(dib.GetRow(0)[0], 1);
    EXPECT_EQ(dib.GetRow(1)[2], 6);

    // One row of two pixels, starting at buffer index 1 * 3 + 1 = 4, where the value is 5. The
    // bitmap filled before is reused and takes the new size.
    const CRect part(1, 1, 3, 2);
    // Without a page the current palette is used, so entry 4 is now grey 4.
    engine.BufferToDib(dib, buffer, CSize(3, 2), &part, nullptr);
    EXPECT_EQ(dib.GetWidth(), 2);
    EXPECT_EQ(dib.GetRow(0)[0], 5);
    dib.GetColorTable(0, 6, table);
    EXPECT_EQ(table[4].rgbRed, 4);
}

TEST_F(EngineFrame, ClearSelectionSlackZeroesOnlyWhatLiesOutsideTheLayer) {
    EngineTestView view(4, 4, 8);
    CImageEditor& engine = view.Start();
    CImageSelection& s = view.Layer(0).GetSelection();
    const CRect rect(-1, 2, 3, 6);  // 4 x 4, reaching left and below
    s.Create(rect, nullptr, 1);
    std::fill(s.GetUnderPixels(), s.GetUnderPixels() + 16, uint8_t(9));
    std::fill(s.GetFloatingPixels(), s.GetFloatingPixels() + 16, uint8_t(9));
    engine.ClearSelectionSlack(s, view.Layer(0), false);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Only the left and bottom edges need testing: the rectangle ends at column 3 of 4 and
            // starts at row 2. Column 0 of the selection is x = -1, and its rows 2 and 3 are y = 4
            // and 5.
            const bool inside = x + rect.left >= 0 && y + rect.top < 4;
            EXPECT_EQ(s.GetUnderPixels()[y * 4 + x], inside ? 9 : 0) << x << "," << y;
            EXPECT_EQ(s.GetFloatingPixels()[y * 4 + x], 9);
        }
    // With true the floating pixels are cleared too, but the other way round: those over the layer
    // become 0 and those beyond it stay. Index 1 is x = 0, y = 2, and index 13 is x = 0, y = 5.
    engine.ClearSelectionSlack(s, view.Layer(0), true);
    EXPECT_EQ(s.GetFloatingPixels()[1], 0);   // inside the layer
    EXPECT_EQ(s.GetFloatingPixels()[0], 9);   // left of it
    EXPECT_EQ(s.GetFloatingPixels()[13], 9);  // below it
}

TEST_F(EngineFrame, KeyedCopiesSkipTheBackgroundAndChipModeIndices) {
    EngineTestView view(4, 4, 8);
    CImageEditor& engine = view.Start();
    view.data.GetBackColor().m_index = 5;
    const uint8_t source[] = {5, 16, 17, 0, 32, 33};
    uint8_t target[6];
    std::fill(target, target + 6, uint8_t(99));
    // Outside chip mode only the background index 5 is left out, so the first target byte keeps
    // its 99.
    engine.CopyRectKeyedReplace(target, 6, 0, 0, 6, 1, source, 6, 0, 0, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(target, target + 6), (std::vector<uint8_t>{99, 16, 17, 0, 32, 33}));

    view.data.SetChipMode(true);
    const uint32_t key = 17;
    std::fill(target, target + 6, uint8_t(99));
    // In chip mode the multiples of 16 are left out: 16, 0 and 32 keep 99. The background 5 is
    // copied here, and so is 17, the key passed in.
    engine.CopyRectKeyedReplace(target, 6, 0, 0, 6, 1, source, 6, 0, 0, &key);
    EXPECT_EQ(std::vector<uint8_t>(target, target + 6), (std::vector<uint8_t>{5, 99, 17, 99, 99, 33}));

    EngineTestView colour(2, 1, 24);
    CImageEditor& trueColour = colour.Start();
    const uint8_t pixels[] = {1, 2, 3, 4, 5, 6};
    uint8_t out[6] = {};
    const uint8_t none[] = {0, 0};
    // An empty mask copies nothing, whatever the colours are.
    trueColour.CopyRectKeyed(out, 2, 0, 0, 2, 1, pixels, 2, 0, 0, none, 2, 0, 0);
    EXPECT_EQ(std::count(out, out + 6, 0), 6);
    const uint8_t all[] = {1, 1};
    colour.data.GetBackColor().m_color = RGBTRIPLE{4, 5, 6};
    // Mask and key work together: the mask now admits both pixels, but the second equals the back
    // colour and is still skipped.
    trueColour.CopyRectKeyed(out, 2, 0, 0, 2, 1, pixels, 2, 0, 0, all, 2, 0, 0);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{1, 2, 3, 0, 0, 0}));
}

TEST_F(EngineFrame, MaskedFillAndCopyHonourInvert) {
    EngineTestView view(4, 1, 8);
    CImageEditor& engine = view.Start();
    uint8_t buffer[4] = {};
    const uint8_t mask[] = {1, 0, 0, 1};
    // Inverted, the fill lands where the mask is 0, on the two middle pixels.
    engine.FillRectMasked(buffer, 4, 0, 0, 4, 1, 7, mask, true);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t>{0, 7, 7, 0}));
    const uint8_t source[] = {1, 2, 3, 4};
    // Not inverted, the copy lands where the mask is 1. The middle pixels keep the 7 from the
    // fill, since the buffer is carried over.
    engine.CopyRectMasked(buffer, 4, 0, 0, 4, 1, source, 4, 0, 0, mask, 4, 0, 0, false);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t>{1, 7, 7, 4}));
}

TEST_F(EngineFrame, NeedsMaskPassOnlyWhenStampingWithMasksChangesSomething) {
    EngineTestView view(4, 4, 8);
    CImageEditor& engine = view.Start();
    EXPECT_FALSE(engine.NeedsMaskPass());
    engine.m_rangeEffect = 1;
    EXPECT_TRUE(engine.NeedsMaskPass());
    // Put back to 0 so that the setting below has to ask for the mask pass on its own.
    engine.m_rangeEffect = 0;
    GetEngineSettings().filterOutSelectionBGColor = true;
    EXPECT_TRUE(engine.NeedsMaskPass());
}

TEST_F(EngineFrame, TargetLayersAreTheEditLayerAndTheSelectedOnes) {
    EngineTestView view(4, 4, 8);
    // Makes four layers, 0 to 3. Layer 2 is the edit layer and is not selected, layer 0 is
    // selected and locked, and layer 3 is selected and hidden.
    for (int i = 0; i < 3; ++i) view.Page().AddLayer(0);
    view.Page().GetLayers().SetCurrentIndex(2);
    view.Layer(0).SetSelected(true);
    view.Layer(0).SetLock(true);
    view.Layer(3).SetSelected(true);
    view.Layer(3).SetVisible(false);
    CImageEditor& engine = view.Start();
    // The list runs by layer index, not with the edit layer first. Locked and hidden layers stay
    // in it and are only counted apart.
    EXPECT_EQ(engine.GetTargetLayers(), (std::vector<unsigned>{0, 2, 3}));
    EXPECT_EQ(engine.GetLockedTargetCount(), 1);
    EXPECT_EQ(engine.GetVisibleTargetCount(), 2);

    CSelectedLayerIterator it(engine);
    EXPECT_EQ(it.GetCount(), 3);
    std::vector<CLayer*> walked;
    while (it.HasNext()) walked.push_back(it.Next());
    EXPECT_EQ(walked, (std::vector<CLayer*>{&view.Layer(0), &view.Layer(2), &view.Layer(3)}));
    // After the walk has run out, Reset starts it again at the lowest target.
    it.Reset();
    EXPECT_EQ(it.Next(), &view.Layer(0));
}

/*
 * Drives the palette editor on small documents built by EngineTestView and checks colour lookup,
 * the drawing and background colours, palette entries and files, and what gets repainted. A test
 * sets up pixels and palettes through view.data, calls the editor, then reads back the data or the
 * calls that RecordingPanel logged. The panel stands in for the palette window: it supplies the
 * grid bitmap the editor draws into and is attached through view.services, ahead of Start where
 * the engine is started. Colour bytes run blue, green, red in memory. Settings are global to the
 * process, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "EngineTestView.h"
#include "engine/CDibSection24Bit.h"
#include "engine/CPaletteIndexColorUpdate.h"
#include "engine/EngineSettings.h"
#include "engine/IPalettePanel.h"

namespace {
using Bytes = std::vector<uint8_t>;

// RGB with channels in red, green, blue order, at the precision's levels.
struct RgbModel : IColorModel {
    int GetModeId() const override { return 0; }
    bool UsesPrecision() const override { return true; }
    void RgbToChannels(const uint8_t* bgr, uint16_t* c) const override {
        // The bytes (1, 2, 3) become the channels 3, 2, 1. ChannelsToRgb must undo exactly this
        // order, and its narrowing to a byte loses nothing while channels stay within
        // GetChannelMax, 255.
        c[0] = bgr[2];
        c[1] = bgr[1];
        c[2] = bgr[0];
    }
    void ChannelsToRgb(const uint16_t* c, uint8_t* bgr) const override {
        bgr[0] = uint8_t(c[2]);
        bgr[1] = uint8_t(c[1]);
        bgr[2] = uint8_t(c[0]);
    }
    uint16_t GetChannelMax(int) const override { return 255; }
};

// Logs what the editor asks of its panel instead of showing it. The editor pointer is not owned;
// it tells which editor the panel belongs to, and a test can clear it to detach the panel.
struct RecordingPanel : IPalettePanel {
    // 16 cells of 10 pixels a side need 160 pixels, and one more closes the last grid line, giving
    // 161.
    explicit RecordingPanel(CPaletteEditor* editor) : editor(editor) { grid.Create(16 * 10 + 1, 16 * 10 + 1); }

    CPaletteEditor* GetPaletteEditor() override { return editor; }
    CDibSection& GetGridDib() override { return grid; }
    CSize GetCellSize() override { return {10, 10}; }
    RGBTRIPLE GetGridColor() override { return {128, 128, 128}; }
    bool ReservesAlphaStrips() override { return false; }
    bool IsAlternateSelectionState() override { return false; }
    // Rounds the colour count up to whole rows of 16: 24 colours take (24 + 15) / 16 = 2 rows, so
    // the area is 21 pixels high.
    CRect GetCellArea(int count) override { return {0, 0, 161, 10 * ((count + 15) / 16) + 1}; }
    void CopyToScreen() override { ++wholeCopies; }
    void CopyCellToScreen(int index) override { cellCopies.push_back(index); }
    void CopyCellsToScreen(int first, int count) override { runCopies.push_back({first, count}); }
    void CopyCellBlockToScreen(const CRect& cells) override { blockCopies.push_back(cells); }
    void DrawSelectionFrame(const CSelectionFrameList&, const CImageLine*, bool, uint8_t) override {}
    const CImageLine& GetSelectionFrameStyle(bool) override { return line; }
    void SetGridTimer(bool) override {}
    // RGBTRIPLE lists blue first, so this marker is pure red and the background marker below is
    // pure blue.
    RGBTRIPLE GetDrawMarkerColor() override { return {0, 0, 255}; }
    RGBTRIPLE GetBackMarkerColor() override { return {255, 0, 0}; }
    const IColorModel& GetColorModel() override { return model; }
    bool ShowsColorControls() override { return true; }
    bool ShowsCommentField() override { return false; }
    bool IsHexadecimal() override { return false; }
    void SetChannelControls(const uint16_t* c) override { channels.assign(c, c + 3); }
    void ReadColorBarChannels(uint16_t* c) override {
        for (int i = 0; i < 3; ++i) c[i] = bars[i];
    }
    void SetAlphaControl(uint8_t) override {}
    void SetCommentField(const std::string&) override {}
    // With two steps a gradient consists of just the two ends of a channel's range, which keeps
    // the expected colours easy to state.
    int GetColorBarSteps(int) override { return 2; }
    void SetColorBarGradient(int bar, const std::vector<RGBTRIPLE>& colors) override { gradients[bar] = colors; }
    void SetColorControlRanges(const uint16_t*, bool) override {}
    void SetSwatchEditedIsDraw(bool) override {}
    void SetSwatchColors(const RGBTRIPLE& d, const RGBTRIPLE& b) override {
        swatchDraw = d;
        swatchBack = b;
    }
    void NotifyDrawColorChanged() override { ++drawColorNotes; }
    void NotifyPaletteChanged() override {}
    void UpdateToolBars() override {}

    // Counts copy requests, not cells: a run or a block adds one, however many cells it covers.
    int Repaints() const { return wholeCopies + int(cellCopies.size() + runCopies.size() + blockCopies.size()); }

    CPaletteEditor* editor;
    CDibSection24Bit grid;
    RgbModel model;
    CImageLine line{RGBTRIPLE{}, RGBTRIPLE{}, 0};
    uint16_t bars[3] = {0, 0, 0};
    std::vector<uint16_t> channels;
    std::map<int, std::vector<RGBTRIPLE>> gradients;
    RGBTRIPLE swatchDraw, swatchBack;
    int wholeCopies = 0;
    std::vector<int> cellCopies;
    std::vector<std::pair<int, int>> runCopies;
    std::vector<CRect> blockCopies;
    int drawColorNotes = 0;
};

// Steps three bytes a pixel, so it suits the 24-bit grid only.
RGBTRIPLE GridPixel(const CDibSection& dib, int x, int y) {
    const uint8_t* p = dib.GetRow(y) + x * 3;
    return {p[0], p[1], p[2]};
}

class PaletteEditor : public ::testing::Test {
protected:
    // Reset before each test, so that a setting left behind by another test cannot change the
    // result.
    void SetUp() override { GetEngineSettings() = EngineSettings(); }
    // useBackColorOnDelete is switched on by one of the tests; putting the defaults back keeps it
    // from leaking into others.
    void TearDown() override { GetPaletteEditorSettings() = PaletteEditorSettings(); }
};
}  // namespace

TEST_F(PaletteEditor, NearestColourTiesGoToTheLowerIndex) {
    EngineTestView view(2, 2, 8);
    CRuvo2Palette& palette = *view.data.GetPalette(0);
    // White is far from the colours searched for below, so only the entries set by hand can win.
    for (int i = 0; i < 256; ++i) std::memset(palette.GetColor(i), 255, 3);
    const uint8_t red10[] = {0, 0, 10}, green10[] = {0, 10, 0};
    std::memcpy(palette.GetColor(7), red10, 3);
    std::memcpy(palette.GetColor(3), green10, 3);
    // The squared distance to both red10 and green10 is 25 + 25 = 50, a tie that entry 3 takes
    // over entry 7.
    const uint8_t between[] = {0, 5, 5};
    EXPECT_EQ(view.paletteEditor->FindNearestColor(between), 3);
    // Entries 3 and 7 now hold the same colour, so both match at distance 0 and the lower one is
    // returned.
    std::memcpy(palette.GetColor(3), red10, 3);
    EXPECT_EQ(view.paletteEditor->FindNearestColor(red10), 3);
    const uint8_t nearRed[] = {0, 1, 10};
    // Entry 3 turns green again. From nearRed it is 81 + 100 = 181 away while entry 7 is 1 away,
    // so a low index alone does not win. It also leaves entry 7 as the sole exact match for red10.
    std::memcpy(palette.GetColor(3), green10, 3);
    EXPECT_EQ(view.paletteEditor->FindNearestColor(nearRed), 7);

    EXPECT_EQ(view.paletteEditor->FindExactColor(red10), 7);
    const uint8_t absent[] = {1, 2, 3};
    EXPECT_EQ(view.paletteEditor->FindExactColor(absent), -1);
}

TEST_F(PaletteEditor, ColoursOfIndexedAndTrueColourDocuments) {
    EngineTestView indexed(2, 2, 8);
    indexed.data.GetDrawColor().m_index = 40;
    indexed.data.GetBackColor().m_index = 255;
    uint8_t bgr[3];
    // An indexed document takes the colour from its palette. The default palette is a grey ramp,
    // so index 40 reads as (40, 40, 40), while the pixel value is the index itself.
    indexed.paletteEditor->GetDrawColor(bgr);
    EXPECT_EQ(bgr[1], 40);
    EXPECT_EQ(indexed.paletteEditor->GetDrawPixel(), 40u);
    indexed.paletteEditor->GetEraseColor(bgr);
    EXPECT_EQ(Bytes(bgr, bgr + 3), (Bytes{0, 0, 0}));  // not the white background
    GetPaletteEditorSettings().useBackColorOnDelete = true;
    indexed.paletteEditor->GetEraseColor(bgr);
    EXPECT_EQ(Bytes(bgr, bgr + 3), (Bytes{255, 255, 255}));

    EngineTestView trueColour(2, 2, 16);
    const uint8_t odd[] = {0x0F, 0x0E, 0x0D};
    // A 16-bit document stores the colour at its own precision, so the bytes read back are the
    // quantised ones, not those passed in.
    EXPECT_TRUE(trueColour.paletteEditor->SetDrawRGB(odd, false));
    uint8_t expected[3] = {0x0F, 0x0E, 0x0D};
    trueColour.data.GetColorPrecision().QuantizeRgb(expected);
    trueColour.paletteEditor->GetDrawColor(bgr);
    EXPECT_EQ(Bytes(bgr, bgr + 3), Bytes(expected, expected + 3));
    // A true colour pixel value is packed with blue in the lowest byte, then green, then red.
    EXPECT_EQ(trueColour.paletteEditor->GetDrawPixel(),
              uint32_t(expected[0]) | uint32_t(expected[1]) << 8 | uint32_t(expected[2]) << 16);
    // Passing the colour that is already stored reports no change.
    EXPECT_FALSE(trueColour.paletteEditor->SetDrawRGB(expected, false));
}

TEST_F(PaletteEditor, SwappingTwiceRestoresBothRecords) {
    EngineTestView view(2, 2, 24);
    view.Start();
    CDrawBackColorInfo& draw = view.data.GetDrawColor();
    draw.m_color = {1, 2, 3};
    // The model and the channel values belong to the record as much as the colour does. Swapping
    // only m_color would lose them, and IsDifferent would show it.
    draw.m_colorModel = CDrawBackColorInfo::kModelHsv;
    draw.m_channels[0] = 300;
    view.data.GetBackColor().m_color = {9, 9, 9};
    const CDrawBackColorInfo drawBefore = draw, backBefore = view.data.GetBackColor();
    // After one swap the background must hold the complete old drawing record; the second swap
    // must bring both back.
    view.paletteEditor->SwapColors();
    EXPECT_FALSE(view.data.GetBackColor().IsDifferent(drawBefore));
    view.paletteEditor->SwapColors();
    EXPECT_FALSE(view.data.GetDrawColor().IsDifferent(drawBefore));
    EXPECT_FALSE(view.data.GetBackColor().IsDifferent(backBefore));
}

TEST_F(PaletteEditor, SettingTheSameIndexRepaintsNothing) {
    EngineTestView view(2, 2, 8);
    RecordingPanel panel(view.paletteEditor.get());
    view.services.palettePanel = &panel;
    view.Start();
    view.data.GetDrawColor().m_index = 5;
    // The index is already 5, so the call returns false and neither redraws a cell nor sends a
    // notification.
    EXPECT_FALSE(view.paletteEditor->SetDrawIndex(5));
    EXPECT_EQ(panel.Repaints(), 0);
    EXPECT_EQ(panel.drawColorNotes, 0);

    EXPECT_TRUE(view.paletteEditor->SetDrawIndex(20));
    // The order of the copies is fixed: the old drawing cell loses its marker, the background cell
    // is redrawn, and the new drawing cell comes last.
    EXPECT_EQ(panel.cellCopies, (std::vector<int>{5, int(view.data.GetBackColor().m_index), 20}));
    EXPECT_EQ(panel.drawColorNotes, 1);
    // The draw marker frames cell 20 (column 4, row 1); cell 5 is plain again.
    EXPECT_EQ(GridPixel(panel.grid, 40, 10), (RGBTRIPLE{0, 0, 255}));
    // One pixel further in along the diagonal is still marker colour, so the frame is more than a
    // single pixel thick there.
    EXPECT_EQ(GridPixel(panel.grid, 41, 11), (RGBTRIPLE{0, 0, 255}));
    EXPECT_EQ(GridPixel(panel.grid, 52, 2), (RGBTRIPLE{5, 5, 5}));

    // A panel attached to another view's editor is left alone.
    panel.editor = nullptr;
    // The index still changes and the call still returns true; only the panel hears nothing, so
    // its count stays at 1.
    EXPECT_TRUE(view.paletteEditor->SetDrawIndex(21));
    EXPECT_EQ(panel.drawColorNotes, 1);
}

TEST_F(PaletteEditor, SetColorIndexIgnoresEntriesPastTheColourCount) {
    EngineTestView view(2, 2, 4, 16);
    view.Start();
    // With 16 colours the last valid index is 15. Index 16 is dropped rather than clamped, so the
    // background stays at 0.
    view.paletteEditor->SetColorIndex(false, 16);
    EXPECT_EQ(view.data.GetBackColor().m_index, 0);
    view.paletteEditor->SetColorIndex(false, 15);
    EXPECT_EQ(view.data.GetBackColor().m_index, 15);
    // Setting the background index also makes the background the colour being edited.
    EXPECT_FALSE(view.paletteEditor->IsEditingDrawColor());

    EngineTestView other(2, 2, 8);
    other.data.GetDrawColor().m_index = 200;
    other.data.GetBackColor().m_index = 3;
    // Each index is checked on its own: the drawing index is refused and keeps its value, while
    // the background index 3 is still taken over.
    view.paletteEditor->AdoptIndicesFrom(other);
    EXPECT_EQ(view.data.GetDrawColor().m_index, 0);  // 200 does not fit 16 colours
    EXPECT_EQ(view.data.GetBackColor().m_index, 3);
}

TEST_F(PaletteEditor, ChangingTheBackgroundRebuildsEveryPagesComposites) {
    EngineTestView view(2, 1, 24);
    view.data.GetBackColor().m_color = {255, 255, 255};
    // Pixels of the upper layer in the background colour are see-through. With white as background
    // the red pixel shows and the white one lets (2, 2, 2) through from below.
    const uint8_t top[] = {0, 0, 255, 255, 255, 255}, bottom[] = {1, 1, 1, 2, 2, 2};
    view.data.InsertNewPage(1, 2, 1);
    for (int page = 0; page < 2; ++page) {
        view.Page(page).AddLayer(0);
        std::memcpy(view.Layer(0, page).GetPixels(), top, 6);
        std::memcpy(view.Layer(1, page).GetPixels(), bottom, 6);
    }
    // The first page has to be current when the engine starts, because the display image is
    // compared with that page's at the end.
    view.data.GetPages().SetCurrentIndex(0);
    view.Start();
    auto shown = [&](int page) {
        const uint8_t* image = view.Page(page).GetDisplayImage();
        return Bytes(image, image + 6);
    };
    ASSERT_EQ(shown(0), (Bytes{0, 0, 255, 2, 2, 2}));
    ASSERT_EQ(shown(1), (Bytes{0, 0, 255, 2, 2, 2}));

    const uint8_t red[] = {0, 0, 255};
    // Red is now the see-through colour, so the roles swap: the first pixel shows (1, 1, 1) from
    // below and the white one becomes opaque. Page 1 must change too, although it is not current.
    EXPECT_TRUE(view.paletteEditor->SetBackRGB(red, true));
    EXPECT_EQ(shown(0), (Bytes{1, 1, 1, 255, 255, 255}));
    EXPECT_EQ(shown(1), (Bytes{1, 1, 1, 255, 255, 255}));
    // The engine has to show the current page's image as it stands after the rebuild, not one from
    // before or from the page rebuilt last.
    EXPECT_EQ(view.engine->GetDisplayImage(), view.Page(0).GetDisplayImage());
    // Two pages are rebuilt, yet just one thumbnail request is recorded.
    EXPECT_EQ(view.pageThumbnailScopes, std::vector<int>{2});
}

TEST_F(PaletteEditor, EntriesAreWrittenInTheColourPrecision) {
    EngineTestView view(2, 2, 8);
    view.data.GetColorPrecision().SetMode(CColorPrecision::k565);
    // Holds the bytes of two colours only. Entry 256 must be skipped before its source bytes are
    // read, or the read would run past this array.
    const uint8_t colours[] = {0x13, 0x17, 0x1B, 0xFF, 0xFF, 0xFF};
    view.paletteEditor->SetEntries(254, 3, colours);  // the third lies past the palette
    uint8_t expected[3] = {0x13, 0x17, 0x1B};
    view.data.GetColorPrecision().QuantizeRgb(expected);
    uint8_t read[6];
    view.paletteEditor->GetEntries(254, 2, read);
    EXPECT_EQ(Bytes(read, read + 3), Bytes(expected, expected + 3));
    // The palette keeps its colours as bytes and as packed values; a write has to update both with
    // the same quantised colour.
    EXPECT_EQ(view.data.GetPalette(0)->GetColorTable()[254],
              uint32_t(expected[0]) | uint32_t(expected[1]) << 8 | uint32_t(expected[2]) << 16);
}

TEST_F(PaletteEditor, PaletteFilesFillPaletteZeroAndAddTheRest) {
    EngineTestView view(2, 2, 4, 16);
    for (int n = 0; n < 2; ++n) {
        auto palette = std::make_unique<CRuvo2Palette>();
        palette->Init(32, n, true);
        // Red encodes where an entry came from: entry 15 of palette 1 holds 10 + 15 = 25.
        for (int i = 0; i < 32; ++i) palette->GetColor(i)[2] = uint8_t(10 * n + i);
        palette->SetComment(3, "comment " + std::to_string(n));
        view.paletteFile.push_back(std::move(palette));
    }
    // The first palette read overwrites palette 0 and the second is appended, which makes two.
    // Both lose their entries from 16 up, since the document has 16 colours.
    EXPECT_TRUE(view.paletteEditor->ApplyRGBModePalette());
    ASSERT_EQ(view.data.GetPaletteCount(), 2);
    EXPECT_EQ(view.data.GetPalette(0)->GetColor(15)[2], 15);
    EXPECT_EQ(view.data.GetPalette(1)->GetColor(15)[2], 25);
    EXPECT_EQ(view.data.GetPalette(1)->GetComment(3), "comment 1");
    EXPECT_EQ(view.data.GetPalette(1)->GetColorCount(), 16);

    // With no palette to be read, applying a file reports failure.
    view.paletteFile.clear();
    EXPECT_FALSE(view.paletteEditor->ApplyPaletteFile("missing.pal"));
}

TEST_F(PaletteEditor, BatchRepaintsItsBlockOrTheWholeGrid) {
    struct Case {
        int colours;
        bool whole;
    };
    // The block tested below spans 4 x 3 = 12 cells. That is exactly half of 24 colours and is
    // copied as a block; with 23 colours it is more than half, and the whole grid is copied
    // instead.
    for (const Case c : {Case{256, false}, {24, false}, {23, true}}) {
        EngineTestView view(2, 2, 8, c.colours);
        RecordingPanel panel(view.paletteEditor.get());
        view.services.palettePanel = &panel;
        {
            CPaletteIndexColorUpdate batch(&panel, true);
            for (uint8_t index : {17, 18, 33, 34, 35}) batch.Add(index);
            // The entries lie in columns 1 to 3 and rows 1 to 2. The block starts one cell further
            // left and up, and its right and bottom edges are exclusive.
            EXPECT_EQ(batch.GetBlock(), CRect(0, 0, 4, 3));
            EXPECT_EQ(panel.Repaints(), 0);
        }
        // Leaving the inner scope destroys the batch, and that is when it repaints.
        EXPECT_EQ(panel.wholeCopies, c.whole ? 1 : 0) << c.colours;
        EXPECT_EQ(panel.blockCopies.size(), c.whole ? 0u : 1u) << c.colours;
    }

    EngineTestView view(2, 2, 8);
    RecordingPanel panel(view.paletteEditor.get());
    view.services.palettePanel = &panel;
    {
        CPaletteIndexColorUpdate batch(&panel, true);
        batch.Add(2);
        // Two entries far apart are copied cell by cell, not as the block that spans them.
        batch.Add(40);
    }
    EXPECT_EQ(panel.cellCopies, (std::vector<int>{2, 40}));
}

TEST_F(PaletteEditor, ColourControlsFollowTheEditedColour) {
    EngineTestView view(2, 2, 24);
    RecordingPanel panel(view.paletteEditor.get());
    view.services.palettePanel = &panel;
    view.Start();
    view.data.GetBackColor().m_color = {10, 20, 30};
    view.paletteEditor->SetEditedIsDraw(false);
    view.paletteEditor->UpdateColorControls();
    EXPECT_EQ(panel.channels, (std::vector<uint16_t>{30, 20, 10}));
    EXPECT_EQ(panel.swatchBack, (RGBTRIPLE{10, 20, 30}));

    panel.bars[0] = 200;
    panel.bars[1] = 100;
    panel.bars[2] = 50;
    // Drops the gradients already received, so that those found later come from ApplyColorControls
    // alone.
    panel.gradients.clear();
    // The bars read red 200, green 100, blue 50, which is stored blue first as (50, 100, 200) in
    // the background, the colour being edited.
    view.paletteEditor->ApplyColorControls(0);
    EXPECT_EQ(view.data.GetBackColor().m_color, (RGBTRIPLE{50, 100, 200}));
    // Asks with count because operator[] would insert an empty gradient for the missing bar.
    EXPECT_EQ(panel.gradients.count(0), 0u);  // the moved bar keeps its gradient
    ASSERT_EQ(panel.gradients[1].size(), 2u);
    // The upper end of the green bar: green at its maximum of 255, blue and red as they are in the
    // edited colour.
    EXPECT_EQ(panel.gradients[1][1], (RGBTRIPLE{50, 255, 200}));
}

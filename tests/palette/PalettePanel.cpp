// The palette panel's logic on a test view: attach and detach, settings and
// band order, the colour editors' undo steps, the colour box and the search.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "../undo/UndoTestView.h"
#include "TestFiles.h"
#include "core/CColorIndexRange.h"
#include "core/CIniFile.h"
#include "core/CommandState.h"
#include "engine/CDibSection24Bit.h"
#include "engine/CDibSection8Bit.h"
#include "engine/EditorServices.h"
#include "engine/EngineSettings.h"
#include "palette/CPaletteDBColorWnd.h"
#include "palette/CPalettePanel.h"
#include "palette/CUndoRedoPaletteEdit.h"
#include "palette/PaletteColorSearch.h"
#include "palette/PanelColorCommands.h"
#include "platform/Clipboard.h"
#include "platform/StandardClipboardFormats.h"

namespace {

// Settings files go to a fresh folder while the test runs.
struct TempSettingsFolder {
    // The member dir is built before this body runs, so its path exists when it becomes the
    // settings root. The subfolders are made up front because the tests write settings such as
    // FloatWnd\Palette\Palette.ini straight away.
    TempSettingsFolder() {
        CIniFile::SetRootFolder(dir.Path().string());
        std::filesystem::create_directories(dir.Path() / "FloatWnd" / "Palette");
        std::filesystem::create_directories(dir.Path() / "Dialog");
    }
    // The body of a destructor runs before the members are destroyed, so the root is reset to the
    // empty value while dir still exists. Settings code therefore never keeps a root that belongs
    // to a finished test.
    ~TempSettingsFolder() { CIniFile::SetRootFolder({}); }
    TempDir dir;
};

// The panel's window as plain values.
struct FakeWindow : IPalettePanelWindow, IPaletteGridTarget, IColorBoxWindow {
    // The bitmap holds a 16 by 16 grid of 14 x 11 cells plus one closing pixel each way, 225 x
    // 177. It has to agree with GetCellSize and with GetCellArea(256).
    FakeWindow() { dib.Create(16 * 14 + 1, 16 * 11 + 1); }
    // ---- IPaletteGridTarget ----
    CDibSection& GetGridDib() override { return dib; }
    CSize GetCellSize() override { return {14, 11}; }
    RGBTRIPLE GetGridColor() override { return {}; }
    bool ReservesAlphaStrips() override { return false; }
    bool IsAlternateSelectionState() override { return false; }
    // The count is rounded up to full rows of 16. 17 colours need (17 + 15) / 16 = 2 rows and a
    // height of 23, while 256 colours need 16 rows and 177, the height of the bitmap.
    CRect GetCellArea(int count) override { return {0, 0, 16 * 14 + 1, (count + 15) / 16 * 11 + 1}; }
    void CopyToScreen() override {}
    void CopyCellToScreen(int) override {}
    void CopyCellsToScreen(int, int) override {}
    void CopyCellBlockToScreen(const CRect&) override {}
    void DrawSelectionFrame(const CSelectionFrameList&, const CImageLine*, bool, uint8_t) override {}
    const CImageLine& GetSelectionFrameStyle(bool) override { return line; }
    void SetGridTimer(bool) override {}
    // ---- IPalettePanelWindow ----
    IPaletteGridTarget& GetGridTarget() override { return *this; }
    void SetCaption(const std::string& text) override { caption = text; }
    void FillPaletteTabs(const std::vector<std::string>& names, int) override { tabs = names; }
    void FillPaletteCombos() override {}
    void AttachGrid(IUndoRedoView*) override {}
    void RefreshGrid() override {}
    void Relayout() override { ++relayouts; }
    void EnableColorControls(bool enable) override { enabled = enable; }
    void SetColorModeControls(int, const std::string&) override {}
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void StartCommentTimer() override { timerRunning = true, ++timerStarts; }
    void StopCommentTimer() override { timerRunning = false; }
    void UpdateToolBars(int) override {}
    // Bars and fields are set together, as when the panel shows a new colour. Only three channels
    // are passed, so the alpha in slot 3 keeps its value and is set through SetAlphaControl.
    void SetChannelControls(const uint16_t* channels) override {
        for (int i = 0; i < 3; ++i) bars[i] = fields[i] = channels[i];
    }
    // The values come from the bars and not from the fields. After Drag the two differ until the
    // panel writes them back, and the dragged value is the one the panel must see.
    void ReadColorBarChannels(uint16_t* channels) override {
        for (int i = 0; i < 3; ++i) channels[i] = uint16_t(bars[i]);
    }
    void SetAlphaControl(uint8_t alpha) override { bars[3] = fields[3] = alpha; }
    void SetCommentField(const std::string& text) override { comment = text; }
    int GetColorBarSteps(int) override { return 8; }
    void SetColorBarGradient(int, const std::vector<RGBTRIPLE>&) override {}
    // Only the three colour channels get a new maximum. Slot 3 stays at the initial 255.
    void SetColorControlRanges(const uint16_t* maxima, bool) override {
        for (int i = 0; i < 3; ++i) maximum[i] = maxima[i];
    }
    void SetSwatchEditedIsDraw(bool) override {}
    void SetSwatchColors(const RGBTRIPLE&, const RGBTRIPLE&) override {}
    void SetBarValue(int bar, int value) override { bars[bar] = fields[bar] = value; }
    int GetBarValue(int bar) override { return bars[bar]; }
    int GetBarMaximum(int bar) override { return maximum[bar]; }
    int GetFieldValue(int bar) override { return fields[bar]; }
    // ---- IColorBoxWindow ----
    void SetCapture(bool on) override { captured = on; }
    void SetDragCursor(int id) override { cursor = id; }
    int HitTestGridCell(CPoint p) override { return p.x >= 100 ? p.x - 100 : -1; }
    void ToggleColorInfo() override { ++toggles; }
    void Repaint() override {}

    // The user drags a bar: the bar moves, then the panel hears of it.
    void Drag(CPalettePanel& panel, int bar, int value, bool shift = false) {
        // The bar must move first, because OnChange gets only the bar number and the shift state
        // and has to ask the window for the value. The field is left alone on purpose: updating it
        // is up to the panel.
        bars[bar] = value;
        panel.OnChange(bar, shift);
    }

    CDibSection24Bit dib;
    CImageLine line{RGBTRIPLE{}, RGBTRIPLE{}, 3};
    std::string caption, comment;
    std::vector<std::string> tabs, messages;
    int relayouts = 0, timerStarts = 0, toggles = 0, cursor = 0;
    bool enabled = false, timerRunning = false, captured = false;
    int bars[4] = {}, fields[4] = {}, maximum[4] = {255, 255, 255, 255};
};

// Wires one view, one fake window and one panel together the way the editor does, through the
// services pointer in the view's context. The order of the members matters: settings comes first,
// so the settings root is already redirected when the view and the panel are built and is reset
// after they are gone, and window precedes the panel that holds on to it. The panel starts
// detached, so a test that needs the view calls AttachView itself.
class PalettePanelTest : public ::testing::Test {
public:
    explicit PalettePanelTest(int bits = 8) : view(8, 8, bits) {
        services.palettePanel = &panel;
        view.context.services = &services;
    }
    // Looks the palette up on each call, so it follows a change of the current palette. In the
    // test view, entry n is the grey with all channels n, which is why tests expect an undone
    // entry 10 to read 10 again.
    CRuvo2Palette& Palette() { return *view.data.GetCurrentPalette(); }
    int Rows() const { return view.undoList.GetUndoCount(); }

    TempSettingsFolder settings;
    UndoTestView view;
    FakeWindow window;
    CPalettePanel panel{window};
    EditorServices services;
};

// The same setup on a 24-bit image, where the draw colour is a colour value and not a palette
// index.
class TrueColourPanel : public PalettePanelTest {
public:
    TrueColourPanel() : PalettePanelTest(24) {}
};

TEST_F(PalettePanelTest, FirstStartDefaultsAndBandOrder) {
    panel.ExchangeSettings(false);
    const PalettePanelSettings& s = panel.Settings();
    EXPECT_TRUE(s.fullMenu);
    EXPECT_FALSE(s.visiblePaletteSelectTab);
    EXPECT_FALSE(s.visibleColorSpaceTab);
    EXPECT_FALSE(s.visibleColorComment);
    EXPECT_TRUE(s.fixedToolBar);
    EXPECT_EQ(std::count(s.visibleToolBar.begin(), s.visibleToolBar.end(), true), 1);
    EXPECT_TRUE(s.visibleToolBar[1]) << "only the edit tool bar";

    // Band 108 is missing from this stored order and is put in just before the closing 104. The
    // shorter list below comes back unchanged, so an order is not completed merely because bands
    // are absent.
    EXPECT_EQ(ParseBandOrder("100, 101, 102, 106, 107, 103, 105, 104"),
              (std::vector<int>{100, 101, 102, 106, 107, 103, 105, 108, 104}));
    EXPECT_EQ(ParseBandOrder("103, 104, 100"), (std::vector<int>{103, 104, 100}));
    EXPECT_EQ(FormatBandOrder({103, 104}), "103, 104");
    std::vector<int> bands(kPaletteBandOrder.begin(), kPaletteBandOrder.end());
    // The listed bands move to the front in the listed order, here 104 and then 103. The bands
    // that were not named follow in the order they had before, so none is lost.
    ApplyBandOrder(bands, {104, 999, 103});
    EXPECT_EQ(bands, (std::vector<int>{104, 103, 100, 101, 102, 106, 107, 105, 108})) << "unknown ids are skipped";
}

TEST_F(PalettePanelTest, StoredColourModeOutsideTheTableReadsAsRgb) {
    // The value must be on disk before ExchangeSettings(false), which reads the settings. A bad
    // stored value falls back to mode 0 silently, whereas SetColorMode with a bad mode returns
    // false, shows one message and keeps the current mode.
    CIniFile("FloatWnd\\Palette\\Palette.ini").WriteInt("General", "ColorMode", 9);
    panel.ExchangeSettings(false);
    EXPECT_EQ(panel.Settings().colorMode, 0);
    EXPECT_TRUE(window.messages.empty());
    EXPECT_FALSE(panel.SetColorMode(6, false)) << "a command asking for it is still refused";
    EXPECT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(panel.GetColorMode(), 0);
}

TEST_F(PalettePanelTest, DetachedAndAttachedStates) {
    panel.DetachView();
    EXPECT_EQ(window.caption, "カラーパレット");
    EXPECT_EQ(window.tabs, std::vector<std::string>{"RUVO2"});
    EXPECT_FALSE(window.enabled);
    EXPECT_EQ(panel.FormatColorIndex("#%i", 255), "#255");
    // The flag changes the output and not the caller's format: the same "#%i" gives 255 in decimal
    // and ff in hexadecimal, in lower case.
    panel.Settings().rgbiHex = true;
    EXPECT_EQ(panel.FormatColorIndex("#%i", 255), "#ff");

    // Taken after the detach, which may have laid the panel out itself. Only the difference from
    // here on tells whether attaching caused a new layout.
    const int before = window.relayouts;
    panel.AttachView(&view);
    EXPECT_TRUE(window.enabled);
    EXPECT_EQ(window.relayouts, before) << "256 colours, no alpha: the layout of the detached panel";
    EXPECT_EQ(window.tabs.size(), 1u);
    EXPECT_NE(window.caption.find("カラーパレット - "), std::string::npos);
    // The alpha mode changes behind the panel's back, and attaching the same view again is what
    // makes it notice. That adds the alpha row and so exactly one relayout; the third attach finds
    // nothing new.
    view.data.SetAlphaMode(1);
    panel.AttachView(&view);
    EXPECT_EQ(window.relayouts, before + 1);
    EXPECT_TRUE(panel.HasAlphaRow());
    panel.AttachView(&view);
    EXPECT_EQ(window.relayouts, before + 1) << "same count and alpha mode: no relayout";
}

TEST_F(PalettePanelTest, RedBarDragRecordsOneChangeAtTheRelease) {
    panel.AttachView(&view);
    // The controls are filled by UpdateColorControls, so it has to follow the change of index and
    // precede the drag. Without it the bars would not show entry 10.
    view.paletteEditor->SetDrawIndex(10);
    view.paletteEditor->UpdateColorControls();
    ASSERT_EQ(window.bars[0], 10);
    // A drag is begin, any number of changes, then end. Entries are stored blue, green, red, so
    // bar 0 (red) is byte 2. The three values 50, 120 and 200 all reach the palette, yet the undo
    // list gets its single command at the end, and undoing it goes from 200 straight back to 10.
    panel.OnBeginTrack(0);
    for (int value : {50, 120, 200}) window.Drag(panel, 0, value);
    EXPECT_EQ(Palette().GetColor(10)[2], 200) << "the entry changes live";
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(view.undoList.IsInterim()) << "a backup waits for the step";
    panel.OnEndTrack(0, false, true);
    EXPECT_FALSE(view.undoList.IsInterim());
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(view.undoList.GetUndoCommand()->GetName(), "色の変更");
    view.undoList.Undo();
    EXPECT_EQ(Palette().GetColor(10)[2], 10);
    EXPECT_EQ(Palette().GetColor(10)[1], 10);
}

// The position navigator repaints the whole image at every step of the drag.
TEST_F(PalettePanelTest, BarDragRepaintsTheNavigatorLive) {
    // Collects only the pixel events, since a colour change may publish other kinds that are of no
    // interest here.
    struct PixelRects : IChangeSubscriber {
        void OnChange(const ChangeEvent& event) override {
            if (event.kind == ChangeKind::pixels) rects.push_back(event.rect);
        }
        std::vector<CRect> rects;
    } pixels;
    panel.AttachView(&view);
    view.paletteEditor->SetDrawIndex(10);
    view.paletteEditor->UpdateColorControls();
    panel.OnBeginTrack(0);
    // Subscribing after OnBeginTrack keeps events from the setup out of the list. Being declared
    // after pixels, the subscription is also destroyed before the subscriber it points to.
    CChangeSubscription subscription(&pixels);
    for (int value : {50, 120}) window.Drag(panel, 0, value);
    // Two bar moves give two rectangles, each covering the whole 8 x 8 image. The check comes
    // before OnEndTrack, so whatever the release publishes is not counted.
    EXPECT_EQ(pixels.rects, (std::vector<CRect>{CRect(0, 0, 8, 8), CRect(0, 0, 8, 8)}));
    panel.OnEndTrack(0, false, true);
}

TEST_F(PalettePanelTest, ShiftMovesTheOtherChannelsClamped) {
    panel.AttachView(&view);
    view.paletteEditor->SetDrawIndex(240);
    view.paletteEditor->UpdateColorControls();
    // This must come after UpdateColorControls, which would write 240 over it. Bar and field are
    // both set, so the panel finds 100 whichever of them it reads.
    window.bars[2] = window.fields[2] = 100;  // blue lower than the others
    panel.OnBeginTrack(1);
    // With shift held the other two channels move by the same amount as the dragged one. Green
    // climbs 15 in all, 240 to 245 to 255, so blue goes from 100 to 115 and red from 240 to 255,
    // the maximum of its bar.
    window.Drag(panel, 1, 245, true);
    window.Drag(panel, 1, 255, true);
    EXPECT_EQ(window.bars[0], 255) << "240 + 20 clamped";
    EXPECT_EQ(window.bars[2], 115);
    EXPECT_EQ(Palette().GetColor(240)[0], 115);
    panel.OnEndTrack(1, false, true);
    EXPECT_EQ(Rows(), 1);
}

TEST_F(PalettePanelTest, CommentIsOneStepAfterTheTimerAndAlphaRecordsNothing) {
    view.data.SetAlphaMode(1);
    panel.AttachView(&view);
    // Each edit starts the timer again and only replaces the pending text, so fast typing does not
    // fill the undo list. The fake merely notes the timer, which is why the test calls
    // OnCommentTimer itself; by then "12" is the text that is stored.
    panel.OnCommentEdited("1");
    panel.OnCommentEdited("12");
    EXPECT_EQ(window.timerStarts, 2);
    EXPECT_EQ(Rows(), 0);
    panel.OnCommentTimer();
    EXPECT_FALSE(window.timerRunning);
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(view.undoList.GetUndoCommand()->GetName(), "色のコメント変更");
    EXPECT_EQ(Palette().GetComment(view.paletteEditor->GetDrawIndex()), "12");
    // A detach before the timer fires drops the pending comment.
    panel.OnCommentEdited("123");
    // Detaching stops the timer and forgets the text. A timer message that still arrives
    // afterwards must change nothing, or "123" would be written to a view the panel has left.
    panel.DetachView();
    EXPECT_FALSE(window.timerRunning);
    panel.OnCommentTimer();
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Palette().GetComment(view.paletteEditor->GetDrawIndex()), "12");
    panel.AttachView(&view);

    // Alpha can be changed by a drag or by typing, and neither is recorded. The count stays at the
    // one step left by the comment.
    panel.OnBeginTrack(3);
    window.Drag(panel, 3, 40);
    panel.OnEndTrack(3, false, true);
    panel.OnValueFieldChanged(3, 60);
    EXPECT_EQ(Palette().GetAlpha()[view.paletteEditor->GetDrawIndex()], 60);
    EXPECT_EQ(Rows(), 1);
}

TEST_F(PalettePanelTest, TypedValueIsOneStep) {
    panel.AttachView(&view);
    view.paletteEditor->SetDrawIndex(3);
    view.paletteEditor->UpdateColorControls();
    // Typing has no begin and end of its own, so this one call must change the entry, record the
    // step and close it. Bar 2 is blue, byte 0 of the entry.
    panel.OnValueFieldChanged(2, 77);
    EXPECT_EQ(Palette().GetColor(3)[0], 77);
    ASSERT_EQ(Rows(), 1);
    EXPECT_FALSE(view.undoList.IsInterim()) << "nothing is left under way for a backup to wait on";
    view.undoList.Undo();
    EXPECT_EQ(Palette().GetColor(3)[0], 3);
}

TEST_F(PalettePanelTest, FocusCycle) {
    panel.AttachView(&view);
    // The cycle runs from the panel (-1) through the channels 0 to 2, alpha 3 and comment 4, and
    // back to -1. A row that is not shown is skipped, so the successor of 2 is -1, 4 or 3
    // depending on the rows in use. Both conditions are looked up at the call, without attaching
    // again.
    EXPECT_EQ(panel.NextFocus(-1), 0);
    EXPECT_EQ(panel.NextFocus(2), -1) << "blue is last: the panel itself";
    panel.Settings().visibleColorComment = true;
    EXPECT_EQ(panel.NextFocus(2), 4);
    view.data.SetAlphaMode(1);
    EXPECT_EQ(panel.NextFocus(2), 3);
    EXPECT_EQ(panel.NextFocus(3), 4);
    EXPECT_EQ(panel.NextFocus(4), -1);
}

// On a 24-bit image the bars edit the draw colour held by the view's data. No palette entry is
// involved, and the drag leaves the undo list empty.
TEST_F(TrueColourPanel, BarsChangeTheDrawColourWithoutAStep) {
    panel.AttachView(&view);
    panel.OnBeginTrack(0);
    window.Drag(panel, 0, 30);
    panel.OnEndTrack(0, false, true);
    EXPECT_EQ(view.data.GetDrawColor().m_color.rgbtRed, 30);
    EXPECT_EQ(Rows(), 0);
}

// ---- Colour box ----

TEST_F(PalettePanelTest, BoxAreasAndContrastColours) {
    CPaletteDBColorWnd box(panel, window);
    box.Create(46, 55);
    // Draw and back areas are both 32 x 38, the back one shifted by 14 and 17 to end at the corner
    // of the 46 x 55 box. They overlap, and the point (20, 20) lies in both: the draw side wins.
    // The two free corners are swap at the bottom left and status at the top right.
    EXPECT_EQ(box.GetDrawRect(), CRect(0, 0, 32, 38));
    EXPECT_EQ(box.GetBackRect(), CRect(14, 17, 46, 55));
    EXPECT_EQ(box.HitTest(CPoint(1, 50)), CPaletteDBColorWnd::kSwap);
    EXPECT_EQ(box.HitTest(CPoint(40, 2)), CPaletteDBColorWnd::kStatus);
    EXPECT_EQ(box.HitTest(CPoint(20, 20)), CPaletteDBColorWnd::kDraw);
    EXPECT_EQ(box.HitTest(CPoint(40, 50)), CPaletteDBColorWnd::kBack);
    // The variables are named after the input, not the result. A plain inversion would do for
    // black and white but would leave a mid grey almost unchanged; the values checked here are 127
    // for a channel of 255 and 128 for a channel of 0.
    const RGBTRIPLE white = CPaletteDBColorWnd::ContrastColor(RGBTRIPLE{255, 255, 255});
    const RGBTRIPLE black = CPaletteDBColorWnd::ContrastColor(RGBTRIPLE{0, 0, 0});
    EXPECT_EQ(white.rgbtRed, 127);
    EXPECT_EQ(white.rgbtBlue, 127);
    EXPECT_EQ(black.rgbtGreen, 128);
    box.OnLButtonDown(CPoint(40, 2));
    EXPECT_EQ(window.toggles, 1) << "the status area works detached too";
    box.OnLButtonDown(CPoint(40, 50));
    EXPECT_FALSE(box.HasCapture()) << "indexed: a click only picks the edited side";
}

TEST_F(TrueColourPanel, BoxDragStoresTheColourInOneStep) {
    panel.AttachView(&view);
    CPaletteDBColorWnd box(panel, window);
    box.Create(46, 55);
    // A copy of the three bytes is needed, because GetColor points into the palette and the
    // comparison below would otherwise compare the entry with itself.
    const std::vector<uint8_t> six(Palette().GetColor(6), Palette().GetColor(6) + 3);
    box.OnLButtonDown(CPoint(10, 10));
    ASSERT_TRUE(box.HasCapture());
    // The press was at x = 10, so x = 22 is still a click and x = 23 starts the drag. Both lie
    // left of 100, where the fake grid has no cell, hence the first cursor.
    box.OnMouseMove(CPoint(22, 10));
    EXPECT_FALSE(box.IsDragging()) << "12 px";
    box.OnMouseMove(CPoint(23, 10));
    EXPECT_TRUE(box.IsDragging()) << "13 px";
    EXPECT_EQ(window.cursor, CPaletteDBColorWnd::kCursorNoCell);
    box.OnMouseMove(CPoint(105, 10));
    EXPECT_EQ(window.cursor, CPaletteDBColorWnd::kCursorOnCell);
    // The drag passes over cell 6 and returns to cell 5. Only the cell under the pointer at the
    // release may keep the colour, so cell 6 must end with the bytes saved above and the whole
    // drag must count as one step.
    box.OnMouseMove(CPoint(106, 10));
    box.OnMouseMove(CPoint(105, 10));
    EXPECT_EQ(Palette().GetColor(5)[0], 255) << "the draw colour, white";
    EXPECT_TRUE(view.undoList.IsInterim()) << "a backup waits for the step";
    box.OnLButtonUp(CPoint(105, 10));
    EXPECT_FALSE(view.undoList.IsInterim());
    EXPECT_EQ(std::vector<uint8_t>(Palette().GetColor(6), Palette().GetColor(6) + 3), six);
    ASSERT_EQ(Rows(), 1);
    view.undoList.Undo();
    EXPECT_EQ(Palette().GetColor(5)[0], 5);

    // The second drag starts after the undo, so the list is empty again. Cancelling over cell 7
    // has to put the entry back, drop the waiting backup and release the mouse, all without
    // leaving a step.
    box.OnLButtonDown(CPoint(10, 10));
    box.OnMouseMove(CPoint(30, 10));
    box.OnMouseMove(CPoint(107, 10));
    box.OnRButtonDown();
    EXPECT_FALSE(view.undoList.IsInterim());
    EXPECT_EQ(Palette().GetColor(7)[0], 7) << "a right click restores";
    EXPECT_FALSE(box.HasCapture());
    EXPECT_EQ(Rows(), 0);
}

// ---- Search and combo ----

TEST(PaletteColorSearch, NearestLowestIndexAndSettings) {
    uint8_t table[8 * 3] = {};
    for (int i = 0; i < 8; ++i) table[i * 3] = table[i * 3 + 1] = table[i * 3 + 2] = uint8_t(i * 30);
    // Entry 7 becomes a second copy of entry 3, grey 90. An exact match then exists twice and the
    // search must return the lower index, 3.
    std::memcpy(table + 7 * 3, table + 3 * 3, 3);
    EXPECT_EQ(SearchNearestColor(table, 8, CRgb{90, 90, 90}), 3);
    EXPECT_EQ(SearchNearestColor(table, 8, CRgb{45, 45, 45}), 1) << "between 1 and 2: the lower";
    // Entry 6, grey 180, would be nearest to 200, but with a count of 2 only the greys 0 and 30
    // may be looked at, which gives 1.
    EXPECT_EQ(SearchNearestColor(table, 2, CRgb{200, 200, 200}), 1) << "only the colour count";

    // This test has no fixture, so the folder must be set up here before the first Exchange.
    // Exchange(true) writes and Exchange(false) reads, and loading into a second object proves
    // that the values came from the file.
    TempSettingsFolder folder;
    PaletteColorSearchSettings saved;
    saved.target = CRgb{1, 2, 3};
    saved.mode = 2;
    saved.Exchange(true);
    PaletteColorSearchSettings loaded;
    loaded.Exchange(false);
    EXPECT_TRUE(loaded.target.IsEqual(CRgb{1, 2, 3}));
    EXPECT_EQ(loaded.mode, 2);
}

TEST_F(PalettePanelTest, ComboItemsAndCellDib) {
    view.data.InsertNewPalette(1);
    view.data.InsertNewPalette(2);
    view.data.GetPalettes().SetCurrentIndex(2);
    // The flag adds an "unspecified" entry in front, so three palettes give four texts and palette
    // 2 is selected as item 3. Without data the list is empty even though the flag is set.
    const PaletteComboItems items = BuildPaletteComboItems(&view.data, true);
    EXPECT_EQ(items.texts.size(), 4u);
    EXPECT_EQ(items.texts[0], "未指定");
    EXPECT_EQ(items.selected, 3);
    EXPECT_TRUE(BuildPaletteComboItems(nullptr, true).texts.empty());
    CDibSection8Bit dib;
    // Each pixel holds its own cell number, 16 to a row: row 3, column 2 is 3 * 16 + 2 = 50.
    ASSERT_TRUE(BuildCellDib(dib));
    EXPECT_EQ(dib.GetRow(0)[5], 5);
    EXPECT_EQ(dib.GetRow(3)[2], 50);
}

}  // namespace

namespace {

TEST(PalettePanelLayout, ColourRowsFollowTheAlphaAndCommentRows) {
    const PalettePanelMetrics m = PalettePanelMetrics::ForDpi(96);
    EXPECT_EQ(m.boxWidth, 46);
    EXPECT_EQ(m.boxHeight, 55);
    const ColorInfoLayout plain = LayoutColorInfo(m, 230, false, 20, false, false);
    // The box sits at the right edge with one pixel to spare, from 183 to 229 for a width of 230.
    // Rows that are not shown get empty rectangles, so callers can test for that instead of
    // repeating the flags.
    EXPECT_EQ(plain.box, CRect(230 - 1 - 46, 0, 230 - 1, 55));
    EXPECT_EQ(plain.bandHeight, 56) << "three rows (56) against the box height + 1";
    EXPECT_TRUE(plain.bars[3].IsRectEmpty());
    EXPECT_TRUE(plain.comment.IsRectEmpty());
    EXPECT_EQ(plain.bars[1].top, m.rowHeight + m.rowGap);
    EXPECT_EQ(plain.bars[0].left, m.labelWidth + m.valueWidth + 2);

    const ColorInfoLayout full = LayoutColorInfo(m, 230, false, 20, true, true);
    // With alpha and comment there are five rows with four gaps between them, more than the box
    // needs, so the rows decide the height.
    EXPECT_EQ(full.bandHeight, 4 * m.rowGap + 5 * m.rowHeight);
    EXPECT_EQ(full.comment.top, 4 * (m.rowHeight + m.rowGap)) << "below the alpha row";
    EXPECT_FALSE(full.bars[3].IsRectEmpty());

    const ColorInfoLayout tabs = LayoutColorInfo(m, 230, true, 20, false, false);
    // The tabs take what remains beside the box: 230 - 1 - 2 - 46 = 181. The box then starts at
    // 183, the same place as without tabs.
    EXPECT_EQ(tabs.modeTabs.Width(), 230 - 1 - 2 - 46);
    EXPECT_EQ(tabs.box.left, tabs.modeTabs.Width() + 2);
    EXPECT_EQ(tabs.captions[0].left, m.borderX);
}

}  // namespace

namespace {

TEST(PalettePanelCommands, DrawColourStepsWrapAsTheGridDoes) {
    struct Case {
        int id, index, count, expected;
    };
    // The grid has 16 columns, and with 40 colours its last row ends at 39. Up from 3 wraps within
    // the column to 35, but up from 10 gives 26, because 42 does not exist; down from 30 gives 14
    // for the same reason. With 16 colours there is a single row, so up and down leave the index
    // alone.
    const Case cases[] = {{34024, 15, 16, 0},    {34024, 3, 16, 4},    {34025, 0, 16, 15},  {34036, 3, 40, 35},
                          {34036, 10, 40, 26},   {34036, 20, 40, 4},   {34037, 30, 40, 14}, {34037, 3, 40, 19},
                          {34037, 250, 256, 10}, {34036, 5, 256, 245}, {34036, 3, 16, 3},   {34037, 3, 16, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(CPalettePanel::StepDrawIndex(c.id, c.index, c.count), c.expected) << c.id << " " << c.index;
}

TEST_F(PalettePanelTest, PaletteListCommandsRunThroughTheUndoManager) {
    panel.AttachView(&view);
    // The list commands, including the one that only changes the current palette, each record a
    // step, which makes three. One undo therefore takes back just the last addition, from 3
    // palettes to 2.
    ASSERT_TRUE(panel.RunPanelCommand(33289));
    EXPECT_EQ(view.data.GetPaletteCount(), 2);
    ASSERT_TRUE(panel.RunPanelCommand(33439));
    EXPECT_EQ(view.data.GetCurrentPaletteIndex(), 0);
    ASSERT_TRUE(panel.RunPanelCommand(32830));
    EXPECT_EQ(view.data.GetPaletteCount(), 3);
    EXPECT_EQ(Rows(), 3);
    view.undoList.Undo();
    EXPECT_EQ(view.data.GetPaletteCount(), 2);
    ASSERT_TRUE(panel.RunPanelCommand(34025));
    EXPECT_EQ(view.paletteEditor->GetDrawIndex(), 0) << "from 1 back to 0";
    // An id the panel does not know returns false, which tells the caller that it was not handled
    // here.
    EXPECT_FALSE(panel.RunPanelCommand(12345));
}

TEST_F(PalettePanelTest, DrawColourCopiesAsTextAlwaysDecimal) {
    panel.AttachView(&view);
    panel.Settings().rgbiHex = true;
    uint8_t* color = Palette().GetColor(view.paletteEditor->GetDrawIndex());
    // Written through the pointer into the palette, in the stored order blue, green, red. The
    // texts list red first: 10, 171, 255, or 0A, AB, FF in hexadecimal.
    color[0] = 255, color[1] = 171, color[2] = 10;
    const std::pair<int, std::string> cases[] = {
        {33740, "10, 171, 255"}, {33739, "#0AABFF"}, {33738, "RGB(10, 171, 255)"}};
    for (const auto& [id, text] : cases) {
        ASSERT_TRUE(RunPanelColorCommand(panel, id).handled);
        // The command opens the clipboard by itself, so the test may open it only after the
        // command and must close it before the next one. The bytes are compared in full, so a
        // terminating zero in the data would fail the check.
        ASSERT_TRUE(Clipboard().Open());
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(Clipboard().GetData(kClipboardTextName, bytes));
        Clipboard().Close();
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
    }
    EXPECT_EQ(Rows(), 0);
    // Holding the clipboard open makes the command's own attempt fail. The list then contains
    // exactly one message, which also shows that the three copies before it reported nothing.
    ASSERT_TRUE(Clipboard().Open());
    RunPanelColorCommand(panel, 33740);
    Clipboard().Close();
    EXPECT_EQ(window.messages, std::vector<std::string>{"クリップボードのオープンに失敗しました。"});
}

TEST_F(PalettePanelTest, MaskCommandsRecordNothingAndNeedAnIndexedImage) {
    CDummyCmdUI ui(33016);
    UpdatePanelColorCommand(panel, ui);
    EXPECT_FALSE(ui.m_enabled) << "detached";
    panel.AttachView(&view);
    // One marked entry is enough to see the inversion: entry 4 goes from 1 to 0 while the unmarked
    // entry 5 goes to 1. The second command then clears entry 5.
    Palette().GetMask()[4] = 1;
    ASSERT_TRUE(RunPanelColorCommand(panel, 33016).handled);
    EXPECT_EQ(Palette().GetMask()[4], 0);
    EXPECT_EQ(Palette().GetMask()[5], 1);
    RunPanelColorCommand(panel, 33012);
    EXPECT_EQ(Palette().GetMask()[5], 0);
    EXPECT_EQ(Rows(), 0);
    // This setting belongs to the whole program and not to the view, so its old value is kept and
    // put back at the end. Otherwise the toggle would carry over into later tests.
    const bool before = GetEngineSettings().enableColorMask;
    RunPanelColorCommand(panel, 32977);
    CDummyCmdUI toggle(32977);
    UpdatePanelColorCommand(panel, toggle);
    EXPECT_EQ(toggle.m_checked, !before);
    GetEngineSettings().enableColorMask = before;
}

TEST_F(PalettePanelTest, PrecisionCommandIsOneStepAndChecksTheMode) {
    panel.AttachView(&view);
    ASSERT_TRUE(RunPanelColorCommand(panel, 33642).handled);
    EXPECT_EQ(view.data.GetColorPrecision().GetMode(), 1);
    EXPECT_EQ(Rows(), 1);
    // The update is asked for while mode 1 is still set, as the check mark follows the current
    // mode. The next command changes the mode again.
    CDummyCmdUI ui(33642);
    UpdatePanelColorCommand(panel, ui);
    EXPECT_TRUE(ui.m_enabled);
    EXPECT_TRUE(ui.m_checked);
    RunPanelColorCommand(panel, 34112);
    EXPECT_EQ(view.data.GetColorPrecision().GetMode(), 5) << "3:3:3 is code 5";
}

TEST_F(PalettePanelTest, ColourRangeCommands) {
    panel.AttachView(&view);
    // A new update object is used for each question, so the enabled state of an earlier id cannot
    // leak into the next answer.
    auto enabled = [this](int id) {
        CDummyCmdUI ui(id);
        UpdatePanelColorCommand(panel, ui);
        return ui.m_enabled;
    };
    EXPECT_FALSE(enabled(33865)) << "ranges off";
    CBaseDataPtrArray& ranges = view.data.GetColorIndexRanges();
    ASSERT_TRUE(RunPanelColorCommand(panel, 33859).rangesChanged);
    EXPECT_TRUE(view.data.GetUseColorIndexRanges());
    ASSERT_EQ(ranges.GetSize(), 1) << "turning ranges on adds one when there is none";
    EXPECT_TRUE(AreColorRangesUsable(panel));
    // There is one range, at index 0, so the step to the previous one is disabled. Adding a second
    // makes it current at index 1, and now the step to the next one is disabled: unlike the draw
    // colour, the ranges do not wrap.
    EXPECT_FALSE(enabled(33867));
    RunPanelColorCommand(panel, 33865);
    ASSERT_EQ(ranges.GetSize(), 2);
    EXPECT_EQ(ranges.GetCurrentIndex(), 1);
    EXPECT_FALSE(enabled(33868));
    RunPanelColorCommand(panel, 33867);
    EXPECT_EQ(ranges.GetCurrentIndex(), 0);
    // The current range is index 0 here. The pointer serves only until the command that removes
    // the current range; it must not be used after that.
    CColorIndexRange* range = view.data.GetCurrentColorIndexRange();
    RunPanelColorCommand(panel, 33862);
    // A mark of 1 is the cleared state. Inverting turns it into 0, and clearing brings back 1 and
    // not 0.
    EXPECT_EQ(range->GetMarks()[7], 0) << "inverted";
    RunPanelColorCommand(panel, 33863);
    EXPECT_EQ(range->GetMarks()[7], 1) << "cleared";
    EXPECT_FALSE(enabled(33864)) << "no colour selection";
    RunPanelColorCommand(panel, 33866);
    EXPECT_EQ(ranges.GetSize(), 1);
    RunPanelColorCommand(panel, 33859);
    EXPECT_FALSE(AreColorRangesUsable(panel));
    EXPECT_EQ(Rows(), 0) << "range commands are not recorded";
    EXPECT_FALSE(RunPanelColorCommand(panel, 12345).handled);
}

TEST_F(PalettePanelTest, ColourChangesMarkTheEffectTableDirty) {
    panel.AttachView(&view);
    CImageEditor& engine = *view.GetImageEditor();
    // Nothing in this test rebuilds the table, so the flag has to be reset by hand before each
    // case or an earlier case would decide the later one.
    engine.m_effectTableDirty = false;
    panel.NotifyDrawColorChanged();
    EXPECT_FALSE(engine.m_effectTableDirty) << "no colour-dependent effect";
    engine.m_penEffect = 6;
    panel.NotifyDrawColorChanged();
    EXPECT_TRUE(engine.m_effectTableDirty);
    engine.m_penEffect = 0;
    engine.m_effectTableDirty = false;
    // A change of the palette colours marks the table even with effect 0, whereas a change of the
    // draw colour does so only for an effect that depends on it.
    panel.NotifyColorsChanged(true, false, false);
    EXPECT_TRUE(engine.m_effectTableDirty);
}

// An update that also keeps the item's text and whether it was removed.
struct MenuItemUI : CDummyCmdUI {
    explicit MenuItemUI(int id) : CDummyCmdUI(id) {}
    void SetText(const std::string& text) override { m_text = text; }
    void RemoveItem() override { m_removed = true; }
    std::string m_text;
    bool m_removed = false;
};

TEST_F(PalettePanelTest, DrawIsBackToggleRemembersTheDrawColourPerView) {
    panel.AttachView(&view);
    CPaletteEditor& editor = *view.paletteEditor;
    editor.SetColorIndex(true, 5);
    editor.SetColorIndex(false, 2);
    // Asks for the menu state afresh each time, because the check mark shows whether a draw colour
    // is being remembered and changes with each toggle.
    auto checked = [this] {
        CDummyCmdUI ui(33729);
        EXPECT_TRUE(panel.UpdatePanelCommand(ui));
        EXPECT_TRUE(ui.m_enabled);
        return ui.m_checked;
    };
    EXPECT_FALSE(checked());
    ASSERT_TRUE(panel.RunPanelCommand(33729));
    EXPECT_EQ(editor.GetDrawIndex(), 2) << "the draw colour takes the back colour";
    EXPECT_TRUE(checked());
    ASSERT_TRUE(panel.RunPanelCommand(33729));
    EXPECT_EQ(editor.GetDrawIndex(), 5) << "and gets its own back";
    EXPECT_FALSE(checked());
    // Draw and back are now both 2 and the remembered 5 has been used up. A toggle that stored 2
    // here would show a check mark with nothing to switch.
    editor.SetColorIndex(true, 2);
    ASSERT_TRUE(panel.RunPanelCommand(33729));
    EXPECT_EQ(editor.GetDrawIndex(), 2) << "equal colours and nothing remembered: nothing happens";
    EXPECT_EQ(Rows(), 0);
    // Colour 7 is put aside by this toggle. The panel then forgets the view and attaches it again,
    // and the next toggle must still find 7.
    editor.SetColorIndex(true, 7);
    ASSERT_TRUE(panel.RunPanelCommand(33729));
    // The view keeps it (and takes it when it closes), not the panel.
    panel.ForgetView(&view);
    panel.AttachView(&view);
    ASSERT_TRUE(panel.RunPanelCommand(33729));
    EXPECT_EQ(editor.GetDrawIndex(), 7);
}

TEST_F(PalettePanelTest, SharedDrawAndBackColoursFollowTheViewAttachedBefore) {
    UndoTestView other(8, 8, 8, 16);
    other.context.services = &services;
    panel.AttachView(&view);
    view.paletteEditor->SetColorIndex(true, 9);
    view.paletteEditor->SetColorIndex(false, 20);
    // Kept for the comparison at the end, where the other view must still have its own back
    // colour.
    const uint8_t otherBack = other.paletteEditor->GetBackIndex();
    panel.AttachView(&other);
    EXPECT_NE(other.paletteEditor->GetDrawIndex(), 9) << "not shared by default";

    // Sharing is switched on while the other view is attached, so that view is the source at the
    // next attach.
    ASSERT_TRUE(panel.RunPanelCommand(33576));
    CDummyCmdUI ui(33576);
    ASSERT_TRUE(panel.UpdatePanelCommand(ui));
    EXPECT_TRUE(ui.m_checked);
    panel.AttachView(&view);
    EXPECT_EQ(view.paletteEditor->GetDrawIndex(), 1) << "the view takes the other's colours";
    // Set again because the attach has just replaced both colours with those of the other view.
    view.paletteEditor->SetColorIndex(true, 9);
    view.paletteEditor->SetColorIndex(false, 20);
    // Each index is checked on its own against the 16 colours of the other view: 9 fits and is
    // taken, 20 does not and is dropped.
    panel.AttachView(&other);
    EXPECT_EQ(other.paletteEditor->GetDrawIndex(), 9);
    EXPECT_EQ(other.paletteEditor->GetBackIndex(), otherBack) << "20 is past the other's 16 colours";
    // A detach breaks the chain, as there is no view attached before the next one. The 3 set in
    // between must survive.
    panel.DetachView();
    view.paletteEditor->SetColorIndex(true, 3);
    panel.AttachView(&view);
    EXPECT_EQ(view.paletteEditor->GetDrawIndex(), 3) << "nothing is taken over across a detach";
}

TEST_F(PalettePanelTest, PaletteListItemsNewPaletteAndSharedAddPlace) {
    panel.AttachView(&view);
    ASSERT_TRUE(panel.RunPanelCommand(33073));
    EXPECT_EQ(Rows(), 1) << "new palette";
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(panel.RunPanelCommand(33270));
    view.data.GetPalette(1)->SetName("sky");
    ASSERT_EQ(view.data.GetPaletteCount(), 3);
    EXPECT_EQ(panel.GetShownPaletteItems(), 3);
    // The list items have consecutive ids, so 33274 is the second palette and 33276 would be the
    // fourth. The label counts from 1 and gives the number as the access key; an item beyond the
    // last palette is removed from the menu.
    MenuItemUI second(33274);
    ASSERT_TRUE(panel.UpdatePanelCommand(second));
    EXPECT_EQ(second.m_text, "&2 sky");
    EXPECT_TRUE(second.m_enabled);
    MenuItemUI fourth(33276);
    ASSERT_TRUE(panel.UpdatePanelCommand(fourth));
    EXPECT_TRUE(fourth.m_removed);
    ASSERT_TRUE(panel.RunPanelCommand(33274));
    EXPECT_EQ(view.data.GetCurrentPaletteIndex(), 1);
    MenuItemUI checked(33274);
    ASSERT_TRUE(panel.UpdatePanelCommand(checked));
    EXPECT_TRUE(checked.m_checked);

    // Choosing a place only sets where later additions go and marks its item as the default. The
    // addition below then lands at the front, so the current index is 0.
    ASSERT_TRUE(panel.RunPanelCommand(33435));
    EXPECT_EQ(PaletteAddPlace(), 0) << "the place the main menu's add uses too";
    CDummyCmdUI first(33267);
    ASSERT_TRUE(panel.UpdatePanelCommand(first));
    EXPECT_TRUE(first.m_default);
    ASSERT_TRUE(panel.RunPanelCommand(33289));
    EXPECT_EQ(view.data.GetCurrentPaletteIndex(), 0);
    // The place lives outside the fixture and would otherwise stay at 0 for the tests that follow.
    PaletteAddPlace() = 3;

    panel.DetachView();
    // Without a view the first item stays as a disabled placeholder with a general text, so the
    // menu does not end up empty.
    MenuItemUI detached(33273);
    ASSERT_TRUE(panel.UpdatePanelCommand(detached));
    EXPECT_EQ(detached.m_text, "指定のパレットを表示");
    EXPECT_FALSE(detached.m_enabled);
    EXPECT_FALSE(detached.m_removed);
}

TEST_F(PalettePanelTest, RangeChosenInTheComboBecomesCurrent) {
    panel.AttachView(&view);
    // The result tells whether the current range really changed. It is false in three cases:
    // ranges are off, the range is already current, or the index is out of bounds, as 2 is with
    // two ranges.
    EXPECT_FALSE(SelectCurrentColorRange(panel, 0)) << "ranges not in use";
    ASSERT_TRUE(RunPanelColorCommand(panel, 33859).handled);
    ASSERT_TRUE(RunPanelColorCommand(panel, 33865).handled);
    CBaseDataPtrArray& ranges = view.data.GetColorIndexRanges();
    ASSERT_EQ(ranges.GetSize(), 2);
    ASSERT_EQ(ranges.GetCurrentIndex(), 1);
    EXPECT_TRUE(SelectCurrentColorRange(panel, 0));
    EXPECT_EQ(ranges.GetCurrentIndex(), 0);
    EXPECT_FALSE(SelectCurrentColorRange(panel, 0)) << "already current";
    EXPECT_FALSE(SelectCurrentColorRange(panel, 2));
}

}  // namespace

// The secondary image pane through a scripted window: centring and scroll
// bars, aligned scrolling, the 1:1 toggle, the wheel, the lost capture, the
// temporary hand and the auto-scroll timer; a document page in the pane.
#include <gtest/gtest.h>

#include "ViewHarness.h"
#include "core/CRuvo2Palette.h"
#include "view/CRuvo2ImageWnd.h"

#include <set>
#include <string>
#include <vector>

#include "engine/CGridInfo.h"
#include "engine/EngineSettings.h"
#include "view/CGeneralImageToolPalm.h"
#include "view/CGeneralImageToolRoupe.h"
#include "view/CGeneralImageWnd.h"
#include "view/ImageToolSettings.h"
#include "view/MouseKeys.h"
#include "view/ViewMessages.h"

namespace {

// A window whose client area shrinks by a bar's width when the bar shows,
// laying the pane out again at once as a real window does.
class ScriptedWindow : public IGeneralImageWindow {
public:
    static constexpr int kBar = 10;
    CGeneralImageWnd* pane = nullptr;
    CSize size{100, 80};
    bool bars[2] = {false, false};
    bool captured = false;
    std::set<unsigned> timers;
    CPoint cursor;
    int invalidated = 0;

    CSize GetClientSize() override {
        // Each bar takes space across its own direction: the vertical one narrows the width, the
        // horizontal one lowers the height. With both showing, the 100 x 80 window leaves 90 x 70,
        // the size most expectations below rest on.
        return CSize(size.cx - (bars[SB_VERT] ? kBar : 0), size.cy - (bars[SB_HORZ] ? kBar : 0));
    }
    void SetTimer(unsigned id, unsigned) override { timers.insert(id); }
    void KillTimer(unsigned id) override { timers.erase(id); }
    // Returns the point the test last stored. The auto-scroll timer and the wheel zoom work from
    // this position, so a test can move the cursor without sending a mouse event.
    CPoint GetCursorClientPos() override { return cursor; }
    void TrackMouseLeave() override {}
    void ShowToolCursor(int) override {}
    void Invalidate() override { ++invalidated; }
    void SetCapture() override { captured = true; }
    void ReleaseCapture() override { captured = false; }
    bool HasCapture() const override { return captured; }
    bool HasScrollBar(int bar) const override { return bars[bar]; }
    void ShowScrollBar(int bar, bool show) override {
        // The new state has to be stored before OnSize runs, because the nested layout asks
        // GetClientSize and must already see the space the bar takes or frees. The pane is
        // therefore re-entered while its own call to ShowScrollBar is still on the stack.
        bars[bar] = show;
        pane->OnSize();
    }
    void SetScrollInfo(int, int, int, int, int, bool) override {}
    void SetScrollPos(int, int, bool) override {}
    bool GetScrollTrackPos(int, int&) override { return false; }
    int GetVScrollBarWidth() const override { return kBar; }
    int GetHScrollBarHeight() const override { return kBar; }
    void RecalcFrame() override {}
};

// Keeps in plain fields the state that the base class reads and writes through virtual calls, so a
// test can set the image size or zoom directly and look at what was saved.
class TestPane : public CGeneralImageWnd {
public:
    CSize image{40, 30};
    int zoom = 1;
    int savedZoom = 1;
    CPoint savedScroll;
    ScrollBarState h, v;

    void SetZoomFactor(int level) override { zoom = level; }
    int GetZoomFactor() const override { return zoom; }
    void SaveZoomState(int level, CPoint scroll) override { savedZoom = level, savedScroll = scroll; }
    // Reports a saved state even if nothing was saved yet; the defaults are then level 1 and
    // scroll (0, 0).
    bool GetSavedZoomState(int& level, CPoint& scroll) const override {
        level = savedZoom, scroll = savedScroll;
        return true;
    }
    ScrollBarState& HScroll() override { return h; }
    ScrollBarState& VScroll() override { return v; }
    CSize GetImageSize() const override { return image; }
    bool HasImage() const override { return true; }
    // A 24-bit buffer means three bytes a pixel, which the drawing test relies on when it computes
    // pixel addresses.
    void RebuildBackBuffer() override { CreateBackBuffer(24); }
};

// Records the mouse operations it receives.
class RecordingTool : public CGeneralImageTool {
public:
    using CGeneralImageTool::CGeneralImageTool;
    // Belongs to the test and has to be set before the first event, since the handlers dereference
    // it directly.
    std::vector<std::string>* log = nullptr;
    void OnLButtonDown(uint16_t, CPoint) override { log->push_back("ldown"); }
    void OnLButtonUp(uint16_t, CPoint) override { log->push_back("lup"); }
    void OnRButtonUp(uint16_t, CPoint) override { log->push_back("rup"); }
    void OnMouseMove(uint16_t, CPoint) override { log->push_back("move"); }
};

class GeneralImageWndTest : public ::testing::Test {
protected:
    // The tool settings, zoom settings and held keys are shared by the whole process, so a value
    // left by an earlier test would change wheel and drag behaviour here. The window gets its pane
    // before the pane gets its window, because ShowScrollBar calls back through that pointer.
    void SetUp() override {
        GetImageToolSettings() = ImageToolSettings();
        GetEngineSettings().zoom = ZoomSettings();
        MouseKeys().ReleaseAllKeys();
        window.pane = &pane;
        pane.SetWindow(&window);
    }
    // Writes the zoom straight into the pane, past the zoom functions, and then uses OnSize to
    // bring bars, scroll range and back buffer into line with it. Calling it again also yields a
    // fresh buffer without earlier drawing.
    void Layout(CSize image, int zoom) {
        pane.image = image;
        pane.zoom = zoom;
        pane.OnSize();
    }
    CPoint Scroll() { return pane.GetScrollPosition(); }
    // Moves the scripted cursor along with the event, so code that asks the window for the
    // position and code that uses the event's point agree.
    void Mouse(MouseAction action, MouseButton button, CPoint point, uint16_t flags = 0) {
        window.cursor = point;
        pane.OnMouse(action, button, flags, point);
    }

    // Declared before the pane so that it is destroyed after it: the pane holds a pointer to this
    // window until its own end.
    ScriptedWindow window;
    TestPane pane;
};

TEST_F(GeneralImageWndTest, ASmallerImageIsCentredWithoutBars) {
    Layout(CSize(40, 30), 1);
    // A negative scroll position is the centring margin: (100 - 40) / 2 = 30 and (80 - 30) / 2 =
    // 25.
    EXPECT_EQ(Scroll(), CPoint(-30, -25));
    EXPECT_FALSE(window.bars[SB_HORZ] || window.bars[SB_VERT]);
    // Client coordinates include the margin, buffer coordinates do not, so the same image
    // rectangle moves by (30, 25) in one and stays at the origin in the other.
    CRect client(0, 0, 40, 30), buffer(0, 0, 40, 30);
    pane.ImageRectToClient(client);
    pane.ImageRectToBuffer(buffer);
    EXPECT_EQ(client, CRect(30, 25, 70, 55));
    EXPECT_EQ(buffer, CRect(0, 0, 40, 30));
    EXPECT_EQ(pane.GetImageClientRect(), CRect(30, 25, 70, 55));
    EXPECT_EQ(pane.ClientToImage(CPoint(30, 25), true), CPoint(0, 0));
    // A hidden bar keeps its position: the scroll reports no move.
    EXPECT_FALSE(pane.ScrollToImagePos(5, 5, false, false));
    EXPECT_EQ(Scroll(), CPoint(-30, -25));
}

TEST_F(GeneralImageWndTest, ALargerImageGetsBarsAndScrollsAlignedAndClamped) {
    Layout(CSize(1000, 1000), -3);
    // At -3 one screen pixel stands for three image pixels. The 1000 pixel image needs more than
    // 330 screen pixels each way, so both bars show and the client area drops to 90 x 70.
    ASSERT_TRUE(window.bars[SB_HORZ] && window.bars[SB_VERT]);
    EXPECT_EQ(pane.GetClientSize(), CSize(90, 70));
    EXPECT_TRUE(pane.ScrollToImagePos(7, 0, false, false));
    // Positions count image pixels and are aligned to the reduction step: 7 goes down to 6, a
    // multiple of 3.
    EXPECT_EQ(Scroll().x, 6);
    EXPECT_TRUE(pane.ScrollToImagePos(100000, 100000, false, false));
    EXPECT_EQ(Scroll(), CPoint(pane.HScroll().maximum, pane.VScroll().maximum));
    // The largest position must itself be a multiple of 3, or clamping to it would break the
    // alignment.
    EXPECT_EQ(pane.HScroll().maximum % 3, 0);
    // The back buffer never exceeds the client area plus 32.
    EXPECT_EQ(pane.GetBackBuffer().GetWidth(), 90 + 32);
    EXPECT_EQ(pane.GetBackBuffer().GetHeight(), 70 + 32);
}

// The toggle back also where 1:1 needs no bars: the bars the zoom brings back
// are laid out inside the zoom, and the saved place is reached all the same.
TEST_F(GeneralImageWndTest, TheActualSizeToggleReturnsToLevelAndScroll) {
    // The larger image needs bars at both levels. The smaller is 160 x 120 at level 4 but fits at
    // 1:1, so its bars vanish with the first toggle and have to return with the second.
    for (const CSize image : {CSize(400, 400), CSize(40, 30)}) {
        SCOPED_TRACE(image.cx);
        Layout(image, 4);
        ASSERT_TRUE(window.bars[SB_HORZ] && window.bars[SB_VERT]);
        // Within range even for the small image: at level 4 a 90 x 70 client shows about 22 x 17
        // of its 40 x 30 pixels, leaving room to scroll to (12, 9).
        pane.ScrollToImagePos(12, 9, false, false);
        ASSERT_EQ(Scroll(), CPoint(12, 9));
        // The first call stores level and scroll through SaveZoomState and goes to 1:1; the
        // second, made at 1:1, reads them back.
        pane.ToggleActualSize();
        EXPECT_EQ(pane.zoom, 1);
        pane.ToggleActualSize();
        EXPECT_EQ(pane.zoom, 4);
        EXPECT_EQ(Scroll(), CPoint(12, 9));
        // A later layout does not move the place again.
        pane.ScrollToImagePos(2, 3, false, false);
        pane.OnSize();
        EXPECT_EQ(Scroll(), CPoint(2, 3));
    }
    // At 1:1 with a saved 1:1 nothing happens.
    pane.zoom = 1;
    pane.savedZoom = 1;
    pane.ToggleActualSize();
    EXPECT_EQ(pane.zoom, 1);
}

TEST_F(GeneralImageWndTest, CtrlWheelZoomsAboutTheCursorAndIgnoresHalfNotches) {
    Layout(CSize(400, 400), 1);
    GetImageToolSettings().ctrlWheelMode = 1;
    pane.ScrollToImagePos(100, 100, false, false);
    window.cursor = CPoint(40, 30);
    // At 1:1 this is the cursor plus the scroll, (140, 130). At level 2 the cursor lies 20 x 15
    // image pixels from the corner, so the scroll has to become (120, 115) to keep that point in
    // place.
    const CPoint under = pane.ClientToImage(window.cursor, true);
    // One wheel notch is a delta of 120, so 60 changes nothing and returns false. The point
    // argument is left at the origin in these calls; the zoom is held at the window's cursor
    // instead.
    EXPECT_FALSE(pane.OnMouseWheel(MK_CONTROL, 60, CPoint()));
    EXPECT_EQ(pane.zoom, 1);
    EXPECT_TRUE(pane.OnMouseWheel(MK_CONTROL, 120, CPoint()));
    EXPECT_EQ(pane.zoom, 2);
    EXPECT_EQ(pane.ClientToImage(window.cursor, true), under);
    EXPECT_TRUE(pane.OnMouseWheel(MK_CONTROL, -120, CPoint()));
    EXPECT_EQ(pane.zoom, 1);
}

TEST_F(GeneralImageWndTest, WheelScrollsVerticallyEvenWithShiftWhenOnlyThatBarShows) {
    // 50 pixels fit the width even with the vertical bar showing, and 400 do not fit the height,
    // so only the vertical bar appears.
    Layout(CSize(50, 400), 1);
    ASSERT_TRUE(pane.VScroll().visible && !pane.HScroll().visible);
    pane.ScrollToImagePos(0, 100, false, false);
    // A positive delta scrolls up, here from 100 to 90. The call returns false although the pane
    // moved, so the result must not be read as a sign that scrolling happened.
    EXPECT_FALSE(pane.OnMouseWheel(MK_SHIFT, 120, CPoint()));
    EXPECT_EQ(Scroll().y, 90);
}

TEST_F(GeneralImageWndTest, LosingTheCaptureDeliversLeftThenRightUp) {
    std::vector<std::string> log;
    auto tool = std::make_unique<RecordingTool>(&pane);
    // Set while the test still owns the tool; after the move into SetTool the local pointer is
    // null.
    tool->log = &log;
    pane.SetTool(std::move(tool));
    // No button was pressed before, yet both releases are delivered, left first. A tool must
    // therefore accept a release without a matching press.
    pane.OnCaptureChanged();
    EXPECT_EQ(log, (std::vector<std::string>{"lup", "rup"}));
}

TEST_F(GeneralImageWndTest, AMiddleDragRunsATemporaryHandThatCancelsBack) {
    Layout(CSize(400, 400), 1);
    pane.ScrollToImagePos(100, 100, false, false);
    std::vector<std::string> log;
    auto tool = std::make_unique<RecordingTool>(&pane);
    tool->log = &log;
    // Kept as a raw pointer before ownership passes to the pane, to show later that the very same
    // tool object comes back and not a new one of its kind.
    CGeneralImageTool* previous = tool.get();
    pane.SetTool(std::move(tool));

    Mouse(MouseAction::down, MouseButton::middle, CPoint(50, 40));
    ASSERT_NE(dynamic_cast<CGeneralImageToolPalm*>(pane.GetTool()), nullptr);
    EXPECT_TRUE(window.captured);
    Mouse(MouseAction::move, MouseButton::none, CPoint(30, 20));
    // The cursor went from (50, 40) to (30, 20), so the scroll grows by 20 each way, from (100,
    // 100) to (120, 120).
    EXPECT_EQ(Scroll(), CPoint(120, 120)) << "the grabbed point stays under the cursor";
    // Pressing another button during the drag cancels it: the scroll returns to where the drag
    // began, the wrapped tool is reinstated and the capture is released.
    Mouse(MouseAction::down, MouseButton::right, CPoint(30, 20));
    EXPECT_EQ(Scroll(), CPoint(100, 100));
    EXPECT_EQ(pane.GetTool(), previous);
    EXPECT_FALSE(window.captured);

    // A completed drag keeps its scroll and gives the tool back too.
    Mouse(MouseAction::down, MouseButton::middle, CPoint(50, 40));
    Mouse(MouseAction::move, MouseButton::none, CPoint(60, 45));
    Mouse(MouseAction::up, MouseButton::middle, CPoint(60, 45));
    // Moving by (10, 5) to the right and down lowers the scroll from (100, 100) to (90, 95).
    EXPECT_EQ(Scroll(), CPoint(90, 95));
    EXPECT_EQ(pane.GetTool(), previous);
    EXPECT_TRUE(log.empty()) << "the wrapped tool heard nothing of the gesture";
}

TEST_F(GeneralImageWndTest, TheScrollKeyTurnsALeftDragIntoTheHand) {
    Layout(CSize(400, 400), 1);
    MouseKeys().OnKey(VK_SPACE, true);
    Mouse(MouseAction::down, MouseButton::left, CPoint(50, 40));
    // The key only matters at the moment of the press. Once the drag runs, the hand stays until
    // the button goes up, even with the key already released.
    MouseKeys().ReleaseAllKeys();
    EXPECT_NE(dynamic_cast<CGeneralImageToolPalm*>(pane.GetTool()), nullptr);
    Mouse(MouseAction::up, MouseButton::left, CPoint(50, 40));
    EXPECT_EQ(dynamic_cast<CGeneralImageToolPalm*>(pane.GetTool()), nullptr);
}

TEST_F(GeneralImageWndTest, AutoScrollRunsPastAnEdgeAndStopsWithoutCapture) {
    Layout(CSize(400, 400), 1);
    pane.SetTool(std::make_unique<CGeneralImageToolPalm>(&pane, nullptr));
    // The press takes the capture, without which the timer would stop at its first tick.
    Mouse(MouseAction::down, MouseButton::left, CPoint(50, 40));
    window.cursor = CPoint(120, 40);  // right of the client area
    // A second tool on the same pane is enough to start the scrolling, because the timer and the
    // running state belong to the pane and not to the tool.
    CGeneralImageTool probe(&pane);
    EXPECT_TRUE(probe.StartAutoScroll());
    EXPECT_TRUE(window.timers.count(CGeneralImageWnd::kAutoScrollTimer));
    pane.OnTimer(CGeneralImageWnd::kAutoScrollTimer);
    // The speed grows with the distance past the edge: the client is 90 wide, so 120 gives 31, and
    // 31 * 0.25 + 1 = 8.75 is cut to 8 pixels for one tick.
    EXPECT_EQ(Scroll().x, int((120 - 90 + 1) * 0.25f + 1));
    // Cleared directly, with no capture-changed message, so the tick itself has to notice the
    // loss, stop and kill its timer.
    window.captured = false;
    pane.OnTimer(CGeneralImageWnd::kAutoScrollTimer);
    EXPECT_FALSE(pane.IsAutoScrollRunning());
    EXPECT_TRUE(window.timers.empty());
}

TEST_F(GeneralImageWndTest, TheLoupeStepsCentredOnTheClick) {
    Layout(CSize(400, 400), 1);
    pane.SetTool(std::make_unique<CGeneralImageToolRoupe>(&pane));
    Mouse(MouseAction::down, MouseButton::left, CPoint(60, 30));
    // The client is 90 x 70 with its centre at (45, 35), which is 22 x 17 image pixels from the
    // corner at level 2. The scroll must thus be (38, 13) to bring (60, 30) there.
    EXPECT_EQ(pane.zoom, 2);
    // The clicked image point (60, 30) is now at the client centre.
    EXPECT_EQ(pane.ClientToImage(CPoint(pane.GetClientSize().cx / 2, pane.GetClientSize().cy / 2), true),
              CPoint(60, 30));
    Mouse(MouseAction::down, MouseButton::right, CPoint(10, 10));
    EXPECT_EQ(pane.zoom, 1);
    // 32 is the highest level, so a step up leaves it unchanged.
    pane.zoom = 32;
    pane.StepZoom(1, nullptr, false, false);
    EXPECT_EQ(pane.zoom, 32);
}

TEST_F(GeneralImageWndTest, ImagesAndGridsAreDrawnIntoTheBackBuffer) {
    Layout(CSize(40, 30), 2);
    ASSERT_EQ(pane.GetBackBuffer().GetBits(), 24);
    auto at = [&](int x, int y) {
        const uint8_t* p = pane.GetBackBuffer().GetRow(y) + 3 * x;
        return RGBTRIPLE{p[0], p[1], p[2]};
    };
    std::vector<uint8_t> pixels(40 * 30 * 3, 0);
    // Marks image pixel (3, 2). At level 2 it covers buffer columns 6 and 7 in rows 4 and 5, and
    // the samples below test two opposite corners of that block and one pixel just beside it.
    pixels[(2 * 40 + 3) * 3 + 0] = 1, pixels[(2 * 40 + 3) * 3 + 1] = 2, pixels[(2 * 40 + 3) * 3 + 2] = 3;
    const RGBTRIPLE mark{9, 9, 9};
    pane.BlitImageToBackBuffer(pixels.data(), 40, true, mark, CPoint(10, 5));
    EXPECT_EQ(at(6, 4), (RGBTRIPLE{1, 2, 3}));
    EXPECT_EQ(at(7, 5), (RGBTRIPLE{1, 2, 3}));
    EXPECT_EQ(at(8, 4), (RGBTRIPLE{0, 0, 0}));
    // The marked point (10, 5) begins at buffer (20, 10). This sample lies far down column 10 and
    // the next far along row 5, so the mark runs as a cross through the point.
    EXPECT_EQ(at(20, 50), mark);
    EXPECT_EQ(at(70, 10), mark);

    const RGBTRIPLE gridColor = GetEngineSettings().grids[0].Line.GetColor0();
    pane.DrawPixelGrid(0, 0, 40, 30);
    // Lines take the first buffer column and row of each image pixel. (2, 1) is hit by a vertical
    // line and (5, 2) by a horizontal one, while (7, 5) is odd both ways and keeps the image
    // colour.
    EXPECT_EQ(at(2, 1), gridColor);
    EXPECT_EQ(at(5, 2), gridColor);
    EXPECT_EQ(at(7, 5), (RGBTRIPLE{1, 2, 3})) << "inside a pixel nothing changes";

    const RGBTRIPLE red{0, 0, 255};
    CGridInfo grid(4, 4, true, 1, false, CImageLine(red, red, 0));
    // Lays out again so that red found afterwards can only come from the line grid. With a spacing
    // of 4 at level 2, image column 4 falls on buffer column 8 and image row 8 on buffer row 16.
    Layout(CSize(40, 30), 2);
    pane.DrawLineGrid(0, 0, 40, 30, grid);
    EXPECT_EQ(at(8, 3), red) << "column 4";
    EXPECT_EQ(at(3, 16), red) << "row 8";
    EXPECT_NE(at(3, 3), red);
    // A limit of 3 lies above the current level 2, so the grid is skipped altogether.
    grid.Limit = 3;
    Layout(CSize(40, 30), 2);
    pane.DrawLineGrid(0, 0, 40, 30, grid);
    EXPECT_NE(at(8, 3), red) << "below the grid's smallest zoom";

    // The quarter grid: each line steps two columns a row, drawn along pixel borders.
    CGridInfo quarter(4, 4, true, 1, false, CImageLine(red, red, 0));
    Layout(CSize(40, 30), 2);
    pane.DrawQuarterGrid(0, 0, 40, 30, quarter);
    int marked = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) marked += at(x, y) == red;
    // The bounds are loose on purpose of shape: over 100 pixels shows that lines cross the 80 x 60
    // area, under half of its 4800 shows that they do not fill it.
    EXPECT_GT(marked, 100);
    EXPECT_LT(marked, 80 * 60 / 2);
    Layout(CSize(40, 30), -2);
    pane.DrawQuarterGrid(0, 0, 40, 30, quarter);
    EXPECT_NE(at(2, 2), red) << "nothing at reductions";
}

class Ruvo2ImageWndTest : public ViewTest {};

TEST_F(Ruvo2ImageWndTest, ShowsThePageAtItsOwnZoomThroughTheViewsEngine) {
    HarnessView& v = Open("a", 64, 64, 8);
    uint8_t* color = v.Data().GetCurrentPalette()->GetColor(5);
    color[0] = 10, color[1] = 20, color[2] = 30;
    // The entry's bytes were changed in place, so the table derived from the palette has to be
    // rebuilt before anything is drawn through it.
    v.Data().GetCurrentPalette()->RebuildColorTable();
    // Sets the page pixel at column 2, row 3 to the colour just defined; the page is 64 pixels
    // wide.
    v.Layer().GetPixels()[3 * 64 + 2] = 5;

    ScriptedWindow window;
    CRuvo2ImageWnd pane;
    window.pane = &pane;
    pane.SetWindow(&window);
    EXPECT_FALSE(pane.HasImage());
    pane.AttachView(&v.view);
    pane.SetZoom(2, nullptr, false, false, false, false);
    pane.Rebuild();
    ASSERT_TRUE(pane.HasImage());
    EXPECT_EQ(pane.GetImageSize(), CSize(64, 64));
    EXPECT_TRUE(window.bars[SB_HORZ] && window.bars[SB_VERT]) << "128 zoomed pixels do not fit";
    CPoint at(2, 3);
    pane.ImagePointToBuffer(at);
    EXPECT_EQ(at, CPoint(4, 6));
    // Level 2 turns the pixel into a 2 x 2 block at (4, 6). Reading (5, 7) takes its far corner,
    // away from the first row and column where a pixel grid would be drawn.
    const uint8_t* pixel = pane.GetBackBuffer().GetRow(at.y + 1) + 3 * (at.x + 1);
    EXPECT_EQ(pixel[0], 10);
    EXPECT_EQ(pixel[1], 20);
    EXPECT_EQ(pixel[2], 30);
    pane.SetPageIndex(3);
    EXPECT_EQ(pane.GetImageSize(), CSize()) << "no such page";
}

}  // namespace

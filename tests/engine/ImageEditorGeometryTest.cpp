/*
 * Checks the arithmetic between image pixels and client pixels: redraw areas, scrolling, zoom,
 * window fitting and clipping. The engine under test records its rendering calls, while the test
 * view records blits, navigator updates, status texts and frame moves. A test gets its engine from
 * Start, which sets the zoom and empties most of those records, then makes a call and compares
 * what was noted. A positive zoom enlarges each image pixel, and a negative one shows a block of
 * pixels as one. Rectangles exclude their right and bottom edges.
 */
#include <gtest/gtest.h>

#include "EngineTestView.h"
#include "engine/EngineSettings.h"

namespace {
using Engine = RecordingEngine<CImageEditor8Bit>;
using Call = Engine::Call;

// The reset matters here even for tests that leave the settings alone, because SetZoom stores the
// last zoom in them.
class Geometry : public ::testing::Test {
protected:
    void SetUp() override { GetEngineSettings() = EngineSettings(); }
    void TearDown() override { GetEngineSettings() = EngineSettings(); }

    // A view whose engine records its rendering; the scroll bars are set
    // up as the window's size handler would, until they settle.
    Engine& Start(EngineTestView& view, int zoom) {
        view.Start(std::make_unique<Engine>(&view));
        // The cast holds because the line above has just put an Engine into the view.
        Engine& engine = static_cast<Engine&>(*view.engine);
        engine.SetZoom(zoom, nullptr, false, false, false, false);
        for (int i = 0; i < 3; ++i) engine.UpdateScrollBars();
        // Setting up draws as well, so the records are emptied to let a test count its own calls.
        // Title updates and frame moves are not reset; tests compare those with earlier values.
        engine.calls.clear();
        view.blits.clear();
        view.navigatorRects.clear();
        view.validations = 0;
        return engine;
    }
};
}  // namespace

TEST_F(Geometry, ReducedRedrawStartsAtTheBlockCorner) {
    EngineTestView view(64, 64, 8);
    Engine& engine = Start(view, -4);
    // At zoom -4 a block is 4 x 4 pixels. The start (5, 6) goes down to (4, 4), while the far edge
    // stays at 5 + 1 and 6 + 1.
    engine.RedrawImageRect(5, 6, 1, 1, true, true, true, false, false);
    ASSERT_EQ(engine.Named("render").size(), 1u);
    EXPECT_EQ(engine.Named("render")[0].rect, CRect(4, 4, 6, 7));
    EXPECT_EQ(view.navigatorRects, std::vector<CRect>{CRect(4, 4, 6, 7)});
    ASSERT_EQ(view.blits.size(), 1u);
    EXPECT_EQ(view.validations, 0);
}

TEST_F(Geometry, RedrawOutsideTheImageOrTheViewDrawsNothing) {
    EngineTestView view(400, 400, 8);
    Engine& engine = Start(view, 4);  // shows about 50 x 38 pixels from the top-left
    // Ends at -5, before the image begins, so not even the navigator is told.
    engine.RedrawImageRect(-10, -10, 5, 5, true, true, true, false, false);
    EXPECT_TRUE(engine.calls.empty());
    engine.RedrawImageRect(300, 300, 4, 4, true, true, true, false, false);
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_EQ(view.navigatorRects, std::vector<CRect>{CRect(300, 300, 304, 304)});  // the navigator still follows
}

TEST_F(Geometry, GridsFollowTheMasterSwitchAndTheMainGridRule) {
    EngineTestView view(64, 64, 8);
    Engine& engine = Start(view, 8);  // the main grid's limit is 8
    ASSERT_TRUE(engine.IsMainGridShown());
    engine.RedrawImageRect(0, 0, 2, 2, false, false, true, false, false);
    EXPECT_EQ(engine.Named("main grid").size(), 1u);
    EXPECT_EQ(engine.Named("grid").size(), 2u);
    EXPECT_EQ(engine.Named("quarter").size(), 1u);
    engine.calls.clear();
    // The grid flag counts only while the main grid is shown. At zoom 8 false suppresses the
    // grids, but at zoom 2 below they are drawn in spite of it.
    engine.RedrawImageRect(0, 0, 2, 2, false, false, false, false, false);  // main grid shown, grids off
    EXPECT_TRUE(engine.Named("grid").empty());

    Engine& small = Start(view, 2);
    ASSERT_FALSE(small.IsMainGridShown());
    small.RedrawImageRect(0, 0, 2, 2, false, false, false, false, false);
    EXPECT_TRUE(small.Named("main grid").empty());
    EXPECT_EQ(small.Named("grid").size(), 2u);
    small.calls.clear();
    // The master switch outranks the flag, which is true in the next call.
    GetEngineSettings().gridMaster = false;
    small.RedrawImageRect(0, 0, 2, 2, false, false, true, false, false);
    EXPECT_TRUE(small.Named("grid").empty());
}

TEST_F(Geometry, WholeRedrawFillsTheMarginAndRespectsTheRedrawStack) {
    EngineTestView view(50, 40, 8);
    Engine& engine = Start(view, 2);  // 100 x 80 centred in 200 x 150
    // While false is on top of the stack, a whole redraw neither renders nor blits.
    engine.PushRedraw(false);
    engine.RedrawImage();
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_TRUE(view.blits.empty());
    engine.PopRedraw();
    engine.RedrawImage();
    const CRect client = engine.ImageRectToClient(0, 0, 50, 40);
    // Across, (200 - 100) / 2 = 50. Down, half of 150 - 80 is 35, and the image starts at 34, a
    // whole multiple of the zoom.
    EXPECT_EQ(client, CRect(50, 34, 150, 114));
    const std::vector<Call> margins = engine.Named("margin");
    // Right, bottom, top and left strips. They do not overlap, and with the image they cover the
    // 200 x 150 client exactly, so no pixel is painted twice or left out.
    EXPECT_EQ(margins, (std::vector<Call>{{"margin", {150, 34, 200, 114}},
                                          {"margin", {50, 114, 200, 150}},
                                          {"margin", {0, 0, 200, 34}},
                                          {"margin", {0, 34, 50, 150}}}));
    EXPECT_EQ(engine.calls.front(), (Call{"render", {0, 0, 50, 40}}));
    // A whole redraw validates the window once, whereas a partial one leaves that alone.
    EXPECT_EQ(view.validations, 1);
}

TEST_F(Geometry, ConversionsAtReducedAndEnlargedZooms) {
    EngineTestView view(600, 600, 8);
    Engine& engine = Start(view, -3);
    engine.ScrollTo(0, 0, false, false);
    // Four pixels at 1/3 touch two blocks, so the size is rounded up.
    EXPECT_EQ(engine.ImageRectToClient(0, 0, 4, 4), CRect(0, 0, 2, 2));
    EXPECT_EQ(engine.ClientToImage(CPoint(5, 7), -3, false), CPoint(15, 21));

    Engine& enlarged = Start(view, 3);
    // 200 / 3 is 66 whole pixels and a part of another, hence 66 here and 67 when rounded up; 150
    // / 3 is exactly 50 either way.
    EXPECT_EQ(enlarged.GetVisibleSize(), CSize(66, 50));
    EXPECT_EQ(enlarged.GetVisibleSizeRoundedUp(), CSize(67, 50));
    enlarged.ScrollTo(10, 20, false, false);
    // The scroll position is added after dividing: 10 + 7 / 3 = 12 and 20 + 8 / 3 = 22.
    EXPECT_EQ(enlarged.ClientToImage(CPoint(7, 8), 3, true), CPoint(12, 22));
    // Relative to the scroll position, x is (11 - 10) * 3 = 3 and the width 2 * 3 = 6.
    EXPECT_EQ(enlarged.ImageRectToClient(11, 20, 2, 1), CRect(3, 0, 9, 3));
}

TEST_F(Geometry, ScrollingSnapsToReducedBlocksAndStaysInRange) {
    EngineTestView view(2000, 2000, 8);
    struct Case {
        int zoom, from, to, expected;
        bool moved;
    };
    // At -4 the target 7 snaps down to 4. From 4, a target of 5 snaps to 4 again and counts as no
    // move. At zoom 2 the 200 wide client shows 100 pixels, so the limit is 2000 - 100 = 1900.
    for (const Case c : {Case{-4, 0, 7, 4, true},
                         {-4, 8, -3, 0, true},
                         {-4, 4, 5, 4, false},
                         {2, 0, 7, 7, true},
                         {2, 0, 5000, 1900, true},
                         {1, 0, -20, 0, false}}) {
        Engine& engine = Start(view, c.zoom);
        engine.ScrollTo(c.from, 0, false, false);
        view.blits.clear();
        EXPECT_EQ(engine.ScrollTo(c.to, 0, true, false), c.moved) << c.zoom << ": " << c.to;
        EXPECT_EQ(engine.GetHScroll().position, c.expected) << c.zoom << ": " << c.to;
        // A scroll that ends where it began must not blit.
        EXPECT_EQ(view.blits.size(), c.moved ? 1u : 0u);
    }
    Engine& engine = Start(view, 1);
    EXPECT_TRUE(engine.ScrollTo(30, 40, false, true));
    // The last argument makes the values offsets: 30 - 10 = 20 and 40 + 5 = 45.
    EXPECT_TRUE(engine.ScrollTo(-10, 5, false, true));
    EXPECT_EQ(CPoint(engine.GetHScroll().position, engine.GetVScroll().position), CPoint(20, 45));
}

TEST_F(Geometry, ZoomChangesRefitAndRedrawUnlessSkipped) {
    EngineTestView view(64, 64, 8);
    Engine& engine = Start(view, 2);
    const int titles = view.titleUpdates;
    const int moves = view.frameMoves;
    // The fourth argument skips the work when the zoom stays the same. With false, as in the next
    // call, the title, frame and picture are brought up to date even at an equal zoom.
    engine.SetZoom(2, nullptr, false, true, true, false);
    EXPECT_EQ(view.titleUpdates, titles);
    EXPECT_TRUE(engine.calls.empty());
    engine.SetZoom(2, nullptr, false, false, true, false);
    EXPECT_EQ(view.titleUpdates, titles + 1);
    EXPECT_EQ(view.frameMoves, moves + 1);
    EXPECT_FALSE(engine.Named("render").empty());
    // 128 is 64 image pixels at zoom 2; the other terms are what the frame adds around the image.
    EXPECT_EQ(view.frameRect, CRect(0, 0, 4 + 8 + 128, 30 + 34 + 128));

    engine.SetZoom(6, nullptr, false, false, false, false);
    EXPECT_EQ(GetEngineSettings().zoom.initZoomLast, 6);
    EXPECT_EQ(view.zoomIndex, 14);

    GetEngineSettings().zoom.autoWindowSize = false;
    engine.SetZoom(8, nullptr, false, false, false, false);
    // The two moves came from the calls at zoom 2 and 6. With automatic sizing off, zoom 8 adds
    // none.
    EXPECT_EQ(view.frameMoves, moves + 2);  // not refitted
}

TEST_F(Geometry, FittedFrameKeepsToTheWorkAreaAndGrowsForScrollBars) {
    EngineTestView view(600, 100, 8);
    view.mdiClient = CRect(0, 0, 500, 800);
    Engine& engine = Start(view, 1);
    engine.FitWindowToImage(true, false, nullptr);
    // 600 wide does not fit: cut at 500, and a horizontal bar is added below.
    EXPECT_EQ(view.frameRect, CRect(0, 0, 500, 30 + 34 + 100 + 17));

    GetEngineSettings().zoom.clipFloatWndOnAutoWndSize = true;
    view.mdiClient = CRect(0, 0, 2000, 800);
    view.frameRect = CRect(0, 0, 100, 100);
    // The frame stops at the panel that begins at 300. The one at 50 starts inside the frame's
    // present width of 100 and does not cut it.
    view.panels = {CRect(300, 0, 400, 200), CRect(50, 0, 60, 10)};
    engine.FitWindowToImage(false, false, nullptr);
    EXPECT_EQ(view.frameRect.right, 300);
    engine.FitWindowToImage(true, false, nullptr);  // forced: panels do not count
    // The full width again: 600 for the image and 12 for the frame.
    EXPECT_EQ(view.frameRect.right, 612);

    const CRect anchor(40, 50, 300, 400);
    // An anchor fixes the top left corner and also limits the size, so the right edge stays at
    // 300.
    engine.FitWindowToImage(true, false, &anchor);
    EXPECT_EQ(view.frameRect.TopLeft(), CPoint(40, 50));
    EXPECT_EQ(view.frameRect.right, 300);
}

TEST_F(Geometry, ZoomToRectPicksTheLargestZoomThatFitsButNeverTheLast) {
    EngineTestView view(64, 64, 8);
    view.clientSize = {1000, 1000};
    Engine& engine = Start(view, 1);
    engine.ZoomToRect(CRect(10, 10, 11, 11));
    EXPECT_EQ(engine.GetZoom(), 24);
    // 60 * 16 = 960 still fits into 1000, while 60 * 17 would be 1020.
    engine.ZoomToRect(CRect(0, 0, 60, 30));
    EXPECT_EQ(engine.GetZoom(), 16);
    // Even at 1/32 the width is 2000 and does not fit, so the smallest zoom is used.
    engine.ZoomToRect(CRect(0, 0, 64000, 10));
    EXPECT_EQ(engine.GetZoom(), -32);

    EXPECT_EQ(engine.StepZoom(1, nullptr, false, false), 0);
    EXPECT_EQ(engine.GetZoom(), -24);
    EXPECT_EQ(engine.StepZoom(-5, nullptr, false, false), 1);   // before the table: nothing, the index
    EXPECT_EQ(engine.StepZoom(40, nullptr, false, false), 21);  // past it: the table length
    // Steps that leave the table do not change the zoom.
    EXPECT_EQ(engine.GetZoom(), -24);
}

TEST_F(Geometry, CursorPositionShowsTheEditUnitCell) {
    EngineTestView view(64, 64, 8);
    view.clientSize = {64, 64};
    Engine& engine = Start(view, 1);
    engine.UpdateCursorPosition(CPoint(17, 3), false);
    // The number is the cell counted row by row. With cells of 16 the image has 4 columns, so (17,
    // 3) is cell 1 and (17, 35) is 2 * 4 + 1 = 9.
    EXPECT_EQ(view.statusTexts.back(), "17, 3 (1)");
    engine.UpdateCursorPosition(CPoint(17, 35), false);
    EXPECT_EQ(view.statusTexts.back(), "17, 35 (9)");
    const size_t shown = view.statusTexts.size();
    engine.UpdateCursorPosition(CPoint(17, 35), false);
    // The same position again adds no status text.
    EXPECT_EQ(view.statusTexts.size(), shown);
    engine.UpdateCursorPosition(CPoint(70, 3), false);
    // Outside the image there is no cell, so only the coordinates are shown.
    EXPECT_EQ(view.statusTexts.back(), "70, 3");
    EXPECT_EQ(engine.GetCursorImagePos(), CPoint(70, 3));
}

TEST_F(Geometry, FillClipRectByClippingMode) {
    EngineTestView view(100, 60, 8);
    Engine& engine = Start(view, 1);
    EngineSettings& s = GetEngineSettings();
    struct Case {
        int mode;
        CPoint point;
        CRect expected;
    };
    s.grids[EngineSettings::kGridLarge].CXInt = 7;
    s.grids[EngineSettings::kGridLarge].CYInt = 7;
    s.grids[EngineSettings::kGridLarge].Devide = true;  // 100 / 7 and 60 / 7 do not divide: no cells
    // Each mode yields the cell holding the point: (20, 35) gives 16 to 32 across with cells of
    // 16, and 16 to 24 with cells of 8. In mode 3 the cell is cut at the image edge.
    for (const Case c : {Case{0, {20, 35}, {0, 0, 100, 60}},
                         {1, {20, 35}, {16, 32, 32, 48}},
                         {2, {20, 35}, {16, 32, 24, 40}},
                         {3, {99, 59}, {96, 48, 100, 60}},
                         {4, {20, 35}, {0, 0, 100, 60}}}) {
        s.fillClipping = uint8_t(c.mode);
        EXPECT_EQ(engine.GetFillClipRect(c.point), c.expected) << c.mode;
    }
    view.values.editUnit = {0, 16};  // a unit without cells keeps the base rectangle
    s.fillClipping = 1;
    EXPECT_EQ(engine.GetFillClipRect({20, 35}), CRect(0, 0, 100, 60));

    // A selection replaces the image as the base rectangle, cut to the image: 120 x 70 becomes 100
    // x 60.
    view.Layer(0).GetSelection().Create(CRect(90, 50, 120, 70), nullptr, 1);
    s.fillClipping = 0;
    EXPECT_EQ(engine.GetFillClipRect({95, 55}), CRect(90, 50, 100, 60));
    view.Layer(0).GetSelection().Create(CRect(200, 200, 210, 210), nullptr, 1);
    // A selection wholly outside leaves nothing to fill; it does not fall back to the whole image.
    EXPECT_TRUE(engine.GetFillClipRect({95, 55}).IsRectEmpty());
}

TEST_F(Geometry, ClippingFamily) {
    EngineTestView view(10, 8, 8);
    Engine& engine = Start(view, 1);
    int x = -3, y = 6, w = 5, h = 5, ox = 1, oy = 0;
    // Cutting 3 columns on the left moves the source offset along, from 1 to 4. The cut at the
    // bottom only shortens the height, so oy stays 0.
    EXPECT_TRUE(engine.ClipPenRect(x, y, w, h, ox, oy));
    EXPECT_EQ(CRect(x, y, x + w, y + h), CRect(0, 6, 2, 8));
    EXPECT_EQ(ox, 4);
    EXPECT_EQ(oy, 0);
    CRect rect(8, -2, 20, 3);
    EXPECT_TRUE(engine.ClipRectToImage(rect));
    EXPECT_EQ(rect, CRect(8, 0, 10, 3));
    // Starts at the image's width of 10, which is already outside because right edges are
    // exclusive.
    rect = CRect(10, 0, 12, 3);
    EXPECT_FALSE(engine.ClipRectToImage(rect));

    view.Layer(0).GetSelection().Create(CRect(2, 2, 4, 4), nullptr, 1);
    // With a selection the draw area is the selection, so only the shared pixel (2, 2) remains.
    rect = CRect(0, 0, 3, 3);
    EXPECT_TRUE(engine.ClipRectToDrawArea(rect));
    EXPECT_EQ(rect, CRect(2, 2, 3, 3));
    rect = CRect(5, 5, 6, 6);
    EXPECT_FALSE(engine.ClipRectToDrawArea(rect));
    // On failure the rectangle is set to null and the caller's values are lost.
    EXPECT_TRUE(rect.IsRectNull());
}

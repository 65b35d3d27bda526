// The capture destination pane without its window: the canvas, the onion
// frames and the composing of parts, the nudges, the settings file and the
// take-in source marks of the editing views, and the player's capture source
// bringing the editor to a frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "../view/ViewHarness.h"
#include "CaptureCommandHost.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCaptureFrameDestImageWnd.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/CCaptureSourceMarker.h"
#include "capture/CFrameSourceCapture.h"
#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "engine/CImageEditor.h"

namespace {

// Stands in for the pane's real window with fixed answers: a 400 x 300 client area, no scroll bars
// and no mouse capture. The calls that would act on a window do nothing, so a test sees the pane's
// own state and buffers without a message loop.
class PaneWindow : public IGeneralImageWindow {
public:
    CGeneralImageWnd* pane = nullptr;
    CSize GetClientSize() override { return CSize(400, 300); }
    void SetTimer(unsigned, unsigned) override {}
    void KillTimer(unsigned) override {}
    CPoint GetCursorClientPos() override { return CPoint(); }
    void TrackMouseLeave() override {}
    void ShowToolCursor(int) override {}
    void Invalidate() override {}
    void SetCapture() override {}
    void ReleaseCapture() override {}
    bool HasCapture() const override { return false; }
    bool HasScrollBar(int) const override { return false; }
    void ShowScrollBar(int, bool) override {}
    void SetScrollInfo(int, int, int, int, int, bool) override {}
    void SetScrollPos(int, int, bool) override {}
    bool GetScrollTrackPos(int, int&) override { return false; }
    int GetVScrollBarWidth() const override { return 0; }
    int GetHScrollBarHeight() const override { return 0; }
    void RecalcFrame() override {}
};

// Colours as 0xRRGGBB, the form At() returns. The frame buffer itself holds blue first, so red is
// stored as the bytes 0, 0, 255.
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// Wires a pane to its own capture data and the stub window. A test builds a pattern with AddFrame
// and AddPart, calls Show to bring bounds and picture up to date, and reads the result with At.
class CaptureDestTest : public ViewTest {
public:
    void SetUp() override {
        ViewTest::SetUp();
        std::filesystem::create_directories(dir.Path() / "ini" / "FloatWnd");
        capture.data = &data;
        window.pane = &pane;
        pane.SetWindow(&window);
        pane.SetCaptureData(&data);
        pane.SetReady(true);
    }
    void TearDown() override {
        // Detached before the base class tears down, so the pane holds no window pointer from here
        // on.
        pane.SetWindow(nullptr);
        ViewTest::TearDown();
    }
    // 32 x 8 true-colour source: red on the left half, blue on the right.
    HarnessView& Source(const std::string& name = "src.png") {
        HarnessView& v = Open(name, 32, 8, 24);
        // A row is 32 * 3 = 96 bytes, already a multiple of four, so one pointer can run through
        // all eight rows with no padding to skip.
        uint8_t* p = v.Layer(0).GetPixels();
        // Bytes are blue, green, red: column 15 gets 0, 0, 255 (red) and column 16 gets 255, 0, 0
        // (blue).
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 32; ++x, p += 3) p[0] = x < 16 ? 0 : 255, p[1] = 0, p[2] = x < 16 ? 255 : 0;
        return v;
    }
    // Creates and selects a pattern at the first call and returns the current one afterwards. A
    // test that adds no frame therefore runs without any pattern.
    CCapturePattern& Pattern() {
        if (data.GetPatternCount() == 0) data.SelectPattern(data.AddPattern(), false);
        return *data.GetCurrentPattern();
    }
    // The new frame is handed to the pattern by raw pointer and not deleted here. Bounds are not
    // updated, so call Show or UpdateAllBounds once the parts are placed.
    CCaptureFrame& AddFrame(int x = 0, int y = 0) {
        auto* frame = new CCaptureFrame;
        Pattern().AppendFrame(frame);
        frame->m_x = CFrameInt(x);
        frame->m_y = CFrameInt(y);
        return *frame;
    }
    // Links the part to the first page and layer of the view by number and index. The source is in
    // page pixels; dest is added to the frame's position, so a frame at (10, 20) with dest (1, 2)
    // puts the part at (11, 22).
    CCapturePart& AddPart(CCaptureFrame& frame, HarnessView& v, const CRect& source, CPoint dest) {
        auto* part = new CCapturePart;
        frame.AppendPart(part);
        part->m_view = &v.view;
        part->m_visibleLayer = 0;
        part->m_transparent = 0;
        part->m_pageLink.Set(v.Data().GetPage(0)->GetNumber(), 0);
        part->m_layerLink.Set(v.Layer(0).GetNumber(), 0);
        part->m_srcRect = source;
        part->m_dest = dest;
        return *part;
    }
    void Show() {
        // Bounds come first because a canvas that is not fixed is sized from them. RenderFrames
        // alone is enough when a change leaves the canvas as it is.
        data.UpdateAllBounds();
        pane.Refresh();
    }
    // A frame-buffer pixel at a destination point as 0xRRGGBB.
    uint32_t At(int x, int y) {
        // Moves the point from frame to buffer coordinates: on the canvas starting at (-64, -64),
        // point (10, 0) is read at (74, 64). There is no range check, so the point must lie on the
        // canvas and the buffer must not be empty.
        const CPoint p = CPoint(x, y) + pane.GetCanvasOrigin();
        const CSize size = pane.GetFrameBufferSize();
        const uint8_t* b = pane.GetFrameBuffer().data() + (size_t(p.y) * size_t(size.cx) + size_t(p.x)) * 3;
        return uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0];
    }

    // The order of these members matters: they are destroyed in reverse, so the pane goes before
    // the window and the data it points to.
    CCaptureData data;
    CommandHost capture;
    PaneWindow window;
    CCaptureFrameDestImageWnd pane;
};

TEST_F(CaptureDestTest, CanvasFollowsThePatternOrTheFixedScreen) {
    // Without a pattern the canvas is still one pixel, not an empty rectangle.
    EXPECT_EQ(pane.GetCanvasRect(), CRect(0, 0, 1, 1));
    HarnessView& v = Source();
    CCaptureFrame& frame = AddFrame(10, 0);
    AddPart(frame, v, CRect(0, 0, 4, 4), CPoint(0, 0));
    frame.m_use = 0;
    Show();
    // No used frame: 128 x 128 round the origin, and the current frame is
    // still drawn although it does not widen the canvas.
    EXPECT_EQ(pane.GetCanvasRect(), CRect(-64, -64, 64, 64));
    EXPECT_EQ(At(10, 0), kRed);
    EXPECT_EQ(At(9, 0), kWhite);
    // The merged image of a page with one visible layer is that layer.
    frame.GetPart(0)->m_visibleLayer = 1;
    pane.RenderFrames(false);
    EXPECT_EQ(At(10, 0), kRed);

    frame.m_use = 1;
    // The parts now cover (10, 0, 14, 4) and (-300, 0, -296, 4). Their union (-300, 0, 14, 4)
    // widened by 64 on each side gives the canvas (-364, -64, 78, 68).
    AddPart(AddFrame(-300, 0), v, CRect(16, 0, 20, 4), CPoint(0, 0));
    Show();
    EXPECT_EQ(pane.GetCanvasRect(), CRect(-364, -64, 78, 68));

    pane.GetSettings().fixedCanvas = true;
    Show();
    EXPECT_EQ(pane.GetCanvasRect(), CRect(0, 0, 256, 256));
    EXPECT_EQ(pane.GetCanvasOrigin(), CPoint(0, 0));
    EXPECT_EQ(At(10, 0), kRed);
    // The frame at -300 lies outside: nothing of it reaches the buffer.
    Pattern().SelectFrame(1, false);
    pane.RenderFrames(false);
    // Row 1 crosses the height of the four-pixel part, so a draw that failed to clip at the left
    // edge could leave blue somewhere along it.
    for (int x = 0; x < 256; ++x) ASSERT_NE(At(x, 1), kBlue) << x;
}

TEST_F(CaptureDestTest, QuarterTurnedPartsExchangeWidthAndHeight) {
    HarnessView& v = Source();
    CCaptureFrame& frame = AddFrame(10, 20);
    CCapturePart& part = AddPart(frame, v, CRect(0, 0, 8, 4), CPoint(1, 2));
    Show();
    // A zero origin gives the rectangle in frame coordinates, independent of where the canvas
    // begins.
    const CPoint origin(0, 0);
    EXPECT_EQ(pane.GetPartRect(part, frame, &origin), CRect(11, 22, 19, 26));
    // Either quarter turn makes the 8 x 4 part 4 wide and 8 high while its top-left corner stays
    // at (11, 22), hence right 15 and bottom 30.
    for (uint8_t code : {CCapturePart::kLeft90, CCapturePart::kRight270}) {
        part.m_rotate = code;
        EXPECT_EQ(pane.GetPartRect(part, frame, &origin), CRect(11, 22, 15, 30)) << int(code);
    }
    part.m_rotate = CCapturePart::kLeft180;
    EXPECT_EQ(pane.GetPartRect(part, frame, &origin), CRect(11, 22, 19, 26));
}

TEST_F(CaptureDestTest, CentreLinesRunAlongTheFixedScreensLeftAndTopEdges) {
    pane.GetSettings().fixedCanvas = true;
    Show();
    pane.Redraw(false, true);
    const CDibSection& buffer = pane.GetBackBuffer();
    ASSERT_TRUE(buffer.IsCreated());
    // Reads through the buffer's own row address and pixel size, which need not match the three
    // packed bytes of the frame buffer.
    auto pixel = [&](int x, int y) {
        const uint8_t* p = buffer.GetRow(y) + size_t(x) * size_t(buffer.GetBytesPerPixel());
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    };
    // Column 0 carries the vertical line and row 0 the horizontal one, each sampled 100 pixels
    // from their crossing. The point (100, 100) touches neither and shows the background.
    EXPECT_EQ(pixel(0, 100), kRed);
    EXPECT_EQ(pixel(100, 0), kRed);
    EXPECT_EQ(pixel(100, 100), kWhite);
}

TEST(CaptureDestOnion, OrderOfFramesUnderAndOverTheCurrentOne) {
    // Writes the calls down as text in drawing order, with "o" marking an onion frame, so one
    // string checks which frames are drawn, in what order and in which role.
    auto order = [](int n, int c, bool p2, bool p1, bool n1) {
        std::string text;
        CCaptureFrameDestBaseImageWnd::OnionOrder(
            n, c, p2, p1, n1, [&](int i, bool onion) { text += std::to_string(i) + (onion ? "o " : " "); });
        return text;
    };
    // A lone frame would be its own neighbour, so no onion copy of it is drawn even with every
    // switch on.
    EXPECT_EQ(order(1, 0, true, true, true), "0 ");
    // Neighbours wrap round: of two frames, frame 1 comes both before and after frame 0 and is
    // drawn under it and again over it.
    EXPECT_EQ(order(2, 0, false, true, true), "1o 0 1o ");
    // Two and one before frame 0 of five are frames 3 and 4, the farther one lowest; the next
    // frame goes on top.
    EXPECT_EQ(order(5, 0, true, true, true), "3o 4o 0 1o ");
    EXPECT_EQ(order(5, 4, false, false, true), "4 0o ");
    EXPECT_EQ(order(0, 0, true, true, true), "");
    // Both flags have to be set for the reduction to 40 percent. The result is a whole number, so
    // an Alpha of 1 drops to 0 and the part vanishes.
    EXPECT_EQ(CCaptureFrameDestBaseImageWnd::PartOpacity(100, true, true), 40);
    EXPECT_EQ(CCaptureFrameDestBaseImageWnd::PartOpacity(1, true, true), 0);
    EXPECT_EQ(CCaptureFrameDestBaseImageWnd::PartOpacity(100, false, true), 100);
    EXPECT_EQ(CCaptureFrameDestBaseImageWnd::PartOpacity(100, true, false), 100);
}

TEST_F(CaptureDestTest, OnionFramesAreFaintAndTheFirstPartLiesOnTop) {
    HarnessView& v = Source();
    CCaptureFrame& first = AddFrame(0, 0);
    // Red covers columns 0 to 3 and the blue part below covers 2 to 5. They overlap at 2 and 3,
    // where the order of the parts decides.
    AddPart(first, v, CRect(0, 0, 4, 4), CPoint(0, 0));
    AddPart(first, v, CRect(16, 0, 20, 4), CPoint(2, 0));
    CCaptureFrame& second = AddFrame(0, 10);
    AddPart(second, v, CRect(16, 0, 20, 4), CPoint(0, 0)).m_alpha = 100;
    AddPart(second, v, CRect(0, 0, 4, 4), CPoint(10, 0)).m_alpha = 1;
    Pattern().SelectFrame(0, false);
    // This switch is on by default, and with two frames it would bring in frame 1 as the one
    // before frame 0.
    pane.GetSettings().visiblePrev1Frame = false;
    Show();
    EXPECT_EQ(At(3, 0), kRed);  // the first part over the second
    EXPECT_EQ(At(5, 0), kBlue);
    EXPECT_EQ(At(0, 10), kWhite);  // one frame shown: only itself

    pane.GetSettings().visiblePrev1Frame = true;
    pane.GetSettings().onionskin = true;
    pane.RenderFrames(false);
    // The onion part of Alpha 100 reaches the engine as 40, Alpha 1 as 0.
    std::vector<uint8_t> expected(3, 0xFF);
    CPoint at;
    const uint8_t blue[3] = {255, 0, 0};
    // The engine blends one blue pixel onto white at 40 here, so the expected value follows its
    // own rounding instead of a number written down by hand.
    v.Engine().CompositePart(expected.data(), CSize(1, 1), nullptr, at, blue, 1, 1, 1, 0, 0, 0, 40, false, nullptr,
                             data.GetCoordinateSystem());
    EXPECT_EQ(At(0, 10), uint32_t(expected[2]) << 16 | uint32_t(expected[1]) << 8 | expected[0]);
    // Guards against a blend that does nothing: the comparison above would pass with that too.
    EXPECT_NE(At(0, 10), kWhite);
    EXPECT_EQ(At(10, 10), kWhite);
    // Without the faint switch the onion frame keeps its Alpha.
    pane.GetSettings().onionskin = false;
    pane.RenderFrames(false);
    EXPECT_EQ(At(0, 10), kBlue);
}

TEST_F(CaptureDestTest, NudgesAreOneStepBoundedForPartsAndKeepRelativeFrames) {
    HarnessView& v = Source();
    CCaptureFrame& first = AddFrame(100, 0);
    CCaptureFrame& second = AddFrame(5, 0);
    // The stored value now counts from the frame before, so 5 places this frame at 100 + 5 = 105.
    second.m_x.SetRelative(true);
    // The x of 8000 is already at the limit for a nudge, so a step to the right must leave it
    // alone while y can still move.
    CCapturePart& part = AddPart(second, v, CRect(0, 0, 4, 4), CPoint(8000, 3));
    AddPart(first, v, CRect(0, 0, 4, 4), CPoint(0, 0));
    Pattern().SelectFrame(1, false);
    Show();

    // The active list decides what Nudge moves: here the part of the selected frame, further down
    // the frame itself.
    capture.list = CaptureListKind::part;
    pane.Nudge(1, 0);
    EXPECT_EQ(part.m_dest, CPoint(8000, 3));
    pane.Nudge(0, -1);
    EXPECT_EQ(part.m_dest, CPoint(8000, 2));
    EXPECT_EQ(data.GetCommandList().GetUndoMenuText().find("パーツ 先X,Y座標変更") != std::string::npos, true);

    capture.list = CaptureListKind::frame;
    pane.Nudge(1, 0);
    // The step goes into the offset, 5 to 6, and the frame stays relative. Its resolved place
    // becomes 100 + 6 = 106.
    EXPECT_TRUE(second.m_x.IsRelative());
    EXPECT_EQ(second.m_x.GetValue(), 6);
    EXPECT_EQ(second.GetDestPos(), CPoint(106, 0));
    // Counted before Undo runs: one step for the part's y and one for the frame's x.
    const size_t steps = data.GetCommandList().GetUndoCount();
    ASSERT_TRUE(data.GetCommandList().Undo());
    EXPECT_EQ(second.m_x.GetValue(), 5);
    EXPECT_EQ(steps, 2u);  // the nudge at the limit made none
}

TEST_F(CaptureDestTest, SettingsDefaultsAndTheFixedScreenRectIsNormalised) {
    CCaptureFrameDestImageWnd fresh;
    // False as the last argument loads. No settings file has been written yet, so the defaults
    // come back.
    fresh.ExchangeSettings("FloatWnd\\CaptureFrameDest.ini", false);
    const CCaptureFrameDestBaseImageWnd::Settings& s = fresh.GetSettings();
    EXPECT_EQ(s.bgColor, 0xFFFFFFu);
    // Settings hold colours as 0xBBGGRR: 0x0000FF is red and 0x00FFFF yellow, unlike the 0xRRGGBB
    // constants used for pixels.
    EXPECT_EQ(s.centerline, 0x0000FFu);
    EXPECT_EQ(s.boundBoxColor, 0x00FFFFu);
    EXPECT_TRUE(s.visiblePrev1Frame);
    EXPECT_FALSE(s.visiblePrev2Frame || s.visibleNext1Frame || s.fixedCanvas || s.onionskin);

    const CIniFile ini("FloatWnd\\CaptureFrameDest.ini");
    // The text is left, top, right, bottom. Swapped edges are sorted, so 10 and -5 become left -5
    // and right 10. Values are held to -8000..8000, and a height of zero becomes 1. With three or
    // five numbers the whole text is dropped for the default 256 x 256.
    const struct {
        const char* text;
        CRect expected;
    } cases[] = {
        {"10,20,-5,4", CRect(-5, 4, 10, 20)},
        {"-99999,0,99999,0", CRect(-8000, 0, 8000, 1)},
        {"1,2,3", CRect(0, 0, 256, 256)},
        {"1,2,3,4,5", CRect(0, 0, 256, 256)},
    };
    for (const auto& c : cases) {
        ini.WriteString("General", "FixedCanvasRect", c.text);
        // A fresh pane for each text, so a rejected one cannot pass on the rectangle loaded before
        // it.
        CCaptureFrameDestImageWnd loaded;
        loaded.ExchangeSettings("FloatWnd\\CaptureFrameDest.ini", false);
        EXPECT_EQ(loaded.GetSettings().fixedCanvasRect, c.expected) << c.text;
    }
}

TEST_F(CaptureDestTest, AFrameTooLargeForABufferShowsTheBackground) {
    pane.GetSettings().fixedCanvas = true;
    // 16000 x 16000 pixels at three bytes each would take 768,000,000 bytes. The pane then keeps
    // no frame buffer, so At must not be called here.
    pane.GetSettings().fixedCanvasRect = CRect(-8000, -8000, 8000, 8000);
    Show();
    EXPECT_TRUE(pane.GetFrameBuffer().empty());
    pane.Redraw(false, true);
    const uint8_t* p = pane.GetBackBuffer().GetRow(5);
    // The sum reaches 765 just when all three bytes are 255, whatever their order.
    EXPECT_EQ(p[0] + p[1] + p[2], 3 * 255);
}

class SourceMarkTest : public CaptureDestTest {
public:
    // Updates the view's outline and returns its points as a set, so that a test can look up
    // single pixels without depending on the order they were generated in.
    std::set<std::pair<int, int>> Marked(HarnessView& v) {
        CCaptureOutline& outline = v.Engine().GetCaptureOutline();
        marker.Update(v.Data(), outline, false);
        std::set<std::pair<int, int>> points;
        for (const CPoint& p : outline.selector.GetPoints()) points.insert({p.x, p.y});
        return points;
    }
    CCaptureSourceMarker marker;
};

TEST_F(SourceMarkTest, OnlyTheCurrentFramesPartsOnTheEditPageAreOutlinedInsideIt) {
    HarnessView& v = Source();
    ASSERT_TRUE(v.Data().InsertNewPage(1, 32, 8));
    CCaptureFrame& frame = AddFrame();
    // On the 32 x 8 page this leaves columns 28 to 31 and rows 6 to 7, the range checked for every
    // point below.
    AddPart(frame, v, CRect(28, 6, 40, 12), CPoint());  // reaches past the page
    AddPart(frame, v, CRect(40, 0, 50, 4), CPoint());   // wholly outside
    CCapturePart& onPage2 = AddPart(frame, v, CRect(1, 1, 3, 3), CPoint());
    onPage2.m_pageLink.Set(v.Data().GetPage(1)->GetNumber(), 1);
    AddPart(AddFrame(), v, CRect(10, 2, 12, 4), CPoint());  // not the current frame
    Pattern().SelectFrame(0, false);
    marker.SetEnabled(true);

    const auto points = Marked(v);
    ASSERT_FALSE(points.empty());
    for (const auto& [x, y] : points) {
        EXPECT_TRUE(x >= 28 && x <= 31 && y >= 6 && y <= 7) << x << "," << y;
    }
    EXPECT_TRUE(points.count({28, 6}) && points.count({31, 7}));

    // Page 2 as the edit page: its part is outlined at the next drawing.
    v.Data().GetPages().SetCurrentIndex(1);
    const auto second = Marked(v);
    EXPECT_TRUE(second.count({1, 1}) && second.count({2, 2}));
    EXPECT_FALSE(second.count({28, 6}));

    // Switching off: the marks go and their area is reported for a redraw.
    marker.SetEnabled(false);
    // The update that clears the outline must still return the area of the old marks, or they
    // would stay on screen until something else redraws it.
    const CRect changed = marker.Update(v.Data(), v.Engine().GetCaptureOutline(), true);
    EXPECT_EQ(v.Engine().GetCaptureOutline().selector.GetPointCount(), 0u);
    EXPECT_TRUE(changed.PtInRect(CPoint(1, 1)) && changed.PtInRect(CPoint(2, 2)));
}

TEST_F(CaptureDestTest, ReflectingAFrameKeepsThePatternInPlaceOrCentresThePart) {
    // Large enough that the view can scroll to the positions used below.
    HarnessView& v = Open("big.png", 400, 400, 24);
    ASSERT_TRUE(v.Data().InsertNewPage(1, 400, 400));
    CCaptureFrame& a = AddFrame();
    AddPart(a, v, CRect(50, 50, 60, 60), CPoint());
    CCaptureFrame& b = AddFrame();
    CCapturePart& partB = AddPart(b, v, CRect(100, 120, 110, 130), CPoint());
    data.UpdateAllBounds();
    CFrameSourceCapture source;
    source.SetCurrentFrame(1);
    CImageEditor& engine = *v.view.GetImageEditor();
    const CSize visible = engine.GetVisibleSize();
    const auto scroll = [&engine] { return CPoint(engine.GetHScroll().position, engine.GetVScroll().position); };

    // The pattern seen through the previous part (at 50, 50) is in sight: the
    // new part's source comes to the place it had on screen.
    engine.ScrollTo(40, 45, true, false);
    source.ReflectToEditor(0);
    EXPECT_EQ(scroll(), CPoint(100 - (50 - 40), 120 - (50 - 45)));
    // Out of sight: the part is centred.
    engine.ScrollTo(200, 200, true, false);
    source.ReflectToEditor(0);
    // Half of the free space goes before the part: for a view 100 wide, 100 - (100 - 10) / 2 = 55.
    // In a view wide enough to make this negative the scroll stops at 0, hence the std::max below.
    const CPoint centred(100 - (100 + visible.cx - 110) / 2, 120 - (120 + visible.cy - 130) / 2);
    EXPECT_EQ(scroll(), CPoint(std::max(0, centred.x), std::max(0, centred.y)));

    // A part on another page: without the application's hook nothing moves;
    // with it the page becomes the edit page and the part is followed.
    partB.m_pageLink.Set(v.Data().GetPage(1)->GetNumber(), 1);
    engine.ScrollTo(40, 45, true, false);
    source.ReflectToEditor(0);
    EXPECT_EQ(scroll(), CPoint(40, 45));
    std::vector<int> pages;
    // The hook belongs to the class, not to this object. It records the requested page and
    // switches to it, standing in for the application.
    CFrameSourceCapture::SetShowEditPage([&pages](CRuvo2View& view, int page) {
        pages.push_back(page);
        view.GetData().GetPages().SetCurrentIndex(page);
    });
    source.ReflectToEditor(0);
    // Must be cleared before the test ends: the hook is shared and refers to the local vector of
    // pages.
    CFrameSourceCapture::SetShowEditPage({});
    EXPECT_EQ(pages, std::vector<int>{1});
    EXPECT_EQ(v.Data().GetCurrentPageIndex(), 1);
    // The same (90, 115) as within one page: the place on screen is kept across the page change
    // too.
    EXPECT_EQ(scroll(), CPoint(90, 115));
}

}  // namespace

// The animation player without its window: the step rules of frame sources,
// the interval rule, scripted ticks through every play order, the
// after-display modes, the canvas functions and the display-state chunks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "capture/CAnimationPlayer.h"
#include "capture/CAnimationPlayerImageWnd.h"
#include "capture/PlayerCanvas.h"
#include "core/CFileOperator.h"
#include "core/CFileOperatorChunk.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "platform/CFile.h"
#include "view/CFrameSource.h"
#include "view/IGeneralImageWindow.h"

namespace {

// The defaults give a used 100 ms frame that paints one pixel and stays on the canvas, so a test
// sets just the fields it is about. The rectangle's right and bottom edges are exclusive.
struct ScriptFrame {
    int delayMs = 100;
    bool used = true;
    uint8_t disposal = kDisposalLeave;
    CRect rect{0, 0, 1, 1};  // filled with the frame's grey level (index + 1) x 10
};

// A source whose frames fill a rectangle each; it records what it drew.
class ScriptSource : public CFrameSource {
public:
    explicit ScriptSource(std::vector<ScriptFrame> frames, CSize canvas = CSize(4, 4))
        : m_frames(std::move(frames)), m_canvas(canvas) {}
    FrameSourceKind GetKind() const override { return FrameSourceKind::page; }
    int GetFrameCount() const override { return int(m_frames.size()); }
    CSize GetCanvasSize() const override { return m_canvas; }
    int GetFrameDelayMs() const override { return Frame().delayMs; }
    // Raw delays count six units to the millisecond, so 50 ms becomes 300, the value the page
    // conversion test expects.
    int GetFrameDelay() const override { return Frame().delayMs * 6; }
    uint8_t GetFrameDisposal() const override { return Frame().disposal; }
    bool IsFrameUsed() const override { return Frame().used; }
    uint8_t GetPlayOrder() const override { return order; }
    void SetPlayOrder(uint8_t value) override { order = value; }
    // Logs the frame index, then fills the frame's rectangle in tightly packed rows of three bytes
    // a pixel. Nothing is clipped, so the rectangle has to lie inside size and canvas has to be a
    // real buffer.
    void DrawFrame(uint8_t* canvas, CSize size, uint8_t*) override {
        drawn.push_back(GetCurrentFrame());
        const CRect& r = Frame().rect;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                std::memset(canvas + (size_t(y) * size_t(size.cx) + size_t(x)) * 3, Grey(GetCurrentFrame()), 3);
    }
    void ReflectToEditor(int) override {}
    // Each index gets its own grey, so a pixel tells which frame painted it: frame 0 gives 10,
    // frame 2 gives 30. From index 25 on the value would wrap round in a byte.
    static uint8_t Grey(int index) { return uint8_t((index + 1) * 10); }
    // Takes the frames away while the source may still be bound. Afterwards the per-frame getters
    // throw, because Frame() looks up with at(), so a player that asks for a frame without
    // checking the count fails the test.
    void Empty() {
        m_frames.clear();
        m_canvas = CSize();
    }

    uint8_t order = kPlayRepeat;
    std::vector<int> drawn;

private:
    const ScriptFrame& Frame() const { return m_frames.at(size_t(GetCurrentFrame())); }
    std::vector<ScriptFrame> m_frames;
    CSize m_canvas;
};

std::vector<ScriptFrame> Frames(int count) { return std::vector<ScriptFrame>(size_t(count)); }

// Image and player wired together without a real window. The image is declared first because the
// player's constructor receives it, and members are built in declaration order.
struct Player {
    CAnimationPlayerImageWnd image;
    CAnimationPlayer player{image, nullptr, nullptr};
    void Bind(CFrameSource& source) { image.SetSource(&source); }
    // Drives playback by hand in place of a timer. It ends early once the player stops, so count
    // is an upper bound and a play order that never ends cannot hang a test.
    void Ticks(int count) {
        for (int i = 0; i < count && player.IsPlaying(); ++i) player.OnTick();
    }
    // Reads the first of the pixel's three bytes, which is enough because the script frames are
    // grey. A canvas has to exist.
    uint8_t Pixel(int x, int y) const {
        return image.GetCanvas()[(size_t(y) * size_t(image.GetCanvasSize().cx) + size_t(x)) * 3];
    }
};

TEST(FrameSourceStep, FailedStepsAndWrapsFollowTheRules) {
    std::vector<ScriptFrame> frames = Frames(5);
    frames[3].used = frames[4].used = false;
    ScriptSource source(frames);
    // From frame 2 without wrapping, the step looks at 3 and 4, finds both unused and fails.
    source.SetCurrentFrame(2);
    EXPECT_FALSE(source.Step(true, false));
    EXPECT_EQ(source.GetCurrentFrame(), 4);  // left on the last index examined

    std::vector<ScriptFrame> single = Frames(3);
    single[0].used = single[2].used = false;
    ScriptSource one(single);
    one.SetCurrentFrame(1);
    // With wrapping, the search passes 2 and 0 and arrives back at 1. Landing on the starting
    // frame counts as success when it is used.
    EXPECT_TRUE(one.Step(true, true));
    EXPECT_EQ(one.GetCurrentFrame(), 1);

    std::vector<ScriptFrame> none = Frames(3);
    for (ScriptFrame& frame : none) frame.used = false;
    ScriptSource unused(none);
    EXPECT_FALSE(unused.Step(true, true));
    unused.SetCurrentFrame(2);
    // With no used frame the backward search fails too, and the index has to end at 0 rather than
    // stay at 2.
    EXPECT_FALSE(unused.GoToLastUsedFrame());
    EXPECT_EQ(unused.GetCurrentFrame(), 0);

    ScriptSource empty({});
    empty.SetCurrentFrame(3);
    EXPECT_FALSE(empty.Step(false, true));
    EXPECT_EQ(empty.GetCurrentFrame(), 0);
}

TEST(AnimationPlayerTiming, IntervalsFollowSpeedAndGifEmulation) {
    // Delay in milliseconds, then the interval expected under GIF emulation, at speed 100 and at
    // speed 200. Speed is a percentage and fractions are dropped: 65 ms at 200 gives 32. Under
    // emulation 59 becomes 100, while 65 becomes 60.
    struct Case {
        int delay;
        unsigned gif, speed100, speed200;
    };
    const Case cases[] = {{0, 100, 0, 0},   {50, 100, 50, 25}, {59, 100, 59, 29},
                          {60, 60, 60, 30}, {65, 60, 65, 32},  {200, 200, 200, 100}};
    Player p;
    for (const Case& c : cases) {
        std::vector<ScriptFrame> frames = Frames(1);
        frames[0].delayMs = c.delay;
        ScriptSource source(frames);
        // From the second case on, the speed is still 200 from the round before, so this also
        // checks that emulation ignores the speed: a delay of 200 has to stay 200, not 100.
        p.player.SetIeGifEmulation(true);
        EXPECT_EQ(p.player.GetInterval(source), c.gif) << c.delay;
        p.player.SetIeGifEmulation(false);
        p.player.SetSpeed(100);
        EXPECT_EQ(p.player.GetInterval(source), c.speed100) << c.delay;
        p.player.SetSpeed(200);
        EXPECT_EQ(p.player.GetInterval(source), c.speed200) << c.delay;
    }
    // A raw delay of 1000 sixtieths of ten milliseconds is 166 ms.
    CRuvo2Data data;
    ASSERT_TRUE(data.Create(2, 2, 24, 256, 0, true, nullptr));
    data.GetPage(0)->GetFrame().SetDelayRaw(1000);
    EXPECT_EQ(data.GetPage(0)->GetFrame().GetDelay(2), 166);
}

TEST(AnimationPlayerTiming, SpeedRangeIsCheckedAndClamped) {
    Player p;
    // A range needs a minimum below its maximum, a minimum above 0 and a maximum below 1001; each
    // refused call breaks one of these.
    EXPECT_FALSE(p.player.SetSpeedRange(100, 100));
    EXPECT_FALSE(p.player.SetSpeedRange(0, 50));
    EXPECT_FALSE(p.player.SetSpeedRange(10, 1001));
    EXPECT_TRUE(p.player.SetSpeedRange(150, 400));
    // Accepting a range also pulls the current speed into it, and a later SetSpeed(0) is raised to
    // the minimum instead of being refused.
    EXPECT_EQ(p.player.GetSpeed(), 150);
    p.player.SetSpeed(0);
    EXPECT_EQ(p.player.GetSpeed(), 150);
    // A stored range of 0..0 and a speed of 0 never reach the interval.
    p.player.ApplyLoadedSettings(9, 0, 0, 0);
    EXPECT_EQ(p.player.GetSpeedRange().GetMinimum(), 1);
    EXPECT_EQ(p.player.GetSpeedRange().GetMaximum(), 1);
    EXPECT_EQ(p.player.GetSpeed(), 1);
    EXPECT_EQ(p.player.GetSourceKind(), 9) << "an unknown kind is kept: no source";
    // The arguments are kind, speed, minimum and maximum. The maximum of 20 lies below the minimum
    // of 700 and is raised to it, then the speed of 5000 is cut to 700. Unlike SetSpeedRange,
    // loading accepts a range of one value.
    p.player.ApplyLoadedSettings(0, 5000, 700, 20);
    EXPECT_EQ(p.player.GetSpeedRange().GetMinimum(), 700);
    EXPECT_EQ(p.player.GetSpeedRange().GetMaximum(), 700);
    EXPECT_EQ(p.player.GetSpeed(), 700);
    // A huge raw delay from a file does not wrap round.
    std::vector<ScriptFrame> frames = Frames(1);
    frames[0].delayMs = 400000000;
    ScriptSource slow(frames);
    p.player.ApplyLoadedSettings(0, 1, 1, 300);
    // At speed 1 the interval would be 400000000 x 100 = 40000000000 ms, more than 32 bits hold,
    // so it has to stop at the largest value.
    EXPECT_EQ(p.player.GetInterval(slow), UINT32_MAX);
}

TEST(AnimationPlayerPlayback, OrderOneSkipsUnusedFramesAndComesBack) {
    std::vector<ScriptFrame> frames = Frames(3);
    frames[1].used = false;
    ScriptSource source(frames);
    source.order = kPlayFirstToLastToFirst;
    Player p;
    p.Bind(source);
    // Drops whatever binding drew, so the log holds playback alone.
    source.drawn.clear();
    p.player.Play();
    p.Ticks(10);
    // Frame 1 is skipped in both directions, and the return to frame 0 ends playback well before
    // the ten ticks are used up.
    EXPECT_EQ(source.drawn, (std::vector<int>{0, 2, 0}));
    EXPECT_FALSE(p.player.IsPlaying());
}

TEST(AnimationPlayerPlayback, OrderZeroRunsThroughAndRestoresTheStartFrame) {
    ScriptSource source(Frames(5));
    source.order = kPlayFirstToLast;
    Player p;
    p.player.restoreOnStop = true;
    p.Bind(source);
    source.SetCurrentFrame(2);
    source.drawn.clear();
    p.player.Play();
    p.Ticks(10);
    // Play starts at 0 although frame 2 was current. The final 2 is the start frame being drawn
    // again when playback stops, because restoreOnStop is set.
    EXPECT_EQ(source.drawn, (std::vector<int>{0, 1, 2, 3, 4, 2}));
    EXPECT_EQ(source.GetCurrentFrame(), 2);
}

TEST(AnimationPlayerPlayback, RepeatStartsWithoutRedrawingAndLoops) {
    ScriptSource source(Frames(5));
    Player p;
    p.Bind(source);
    source.SetCurrentFrame(3);
    source.drawn.clear();
    p.player.Play();
    // Repeat carries on from the current frame, which is already showing, so the first drawing
    // comes with the first tick: 4, then the wrap to 0.
    EXPECT_TRUE(source.drawn.empty());
    p.Ticks(3);
    EXPECT_EQ(source.drawn, (std::vector<int>{4, 0, 1}));
    // Turning round during playback draws nothing by itself; the next ticks go from 1 to 0 and
    // wrap to 4.
    p.player.ReversePlay();
    p.Ticks(2);
    EXPECT_EQ(source.drawn, (std::vector<int>{4, 0, 1, 0, 4}));
    p.player.Stop(true);
    EXPECT_FALSE(p.player.IsPlaying());
}

TEST(AnimationPlayerPlayback, DisposalThreeBringsBackThePictureBeforeTheFrame) {
    std::vector<ScriptFrame> frames = Frames(3);
    frames[0].rect = CRect(0, 0, 4, 4);
    frames[1].rect = CRect(0, 0, 1, 1);
    frames[1].disposal = kDisposalPrevious;
    // This rectangle stays clear of (0,0), so the grey found there after the second tick can only
    // come from the restored picture: 10 at first, 20 while frame 1 shows, then 10 again.
    frames[2].rect = CRect(3, 3, 4, 4);
    ScriptSource source(frames);
    source.order = kPlayFirstToLast;
    Player p;
    p.Bind(source);
    p.player.Play();
    EXPECT_EQ(p.Pixel(0, 0), ScriptSource::Grey(0));
    p.player.OnTick();
    EXPECT_EQ(p.Pixel(0, 0), ScriptSource::Grey(1));
    p.player.OnTick();
    EXPECT_EQ(p.Pixel(0, 0), ScriptSource::Grey(0));  // frame 1 is gone again
    EXPECT_EQ(p.Pixel(3, 3), ScriptSource::Grey(2));
}

TEST(AnimationPlayerPlayback, StepsWrapAndEmptySourcesDropTheCanvas) {
    ScriptSource source(Frames(3));
    Player p;
    p.Bind(source);
    p.player.PreviousFrame();
    EXPECT_EQ(source.GetCurrentFrame(), 2);
    p.player.NextFrame();
    EXPECT_EQ(source.GetCurrentFrame(), 0);
    p.player.GoToFrame(1, false);
    EXPECT_EQ(source.GetCurrentFrame(), 1);
    p.player.Rewind();
    EXPECT_EQ(source.GetCurrentFrame(), 0);

    // The pattern lost its frames: play drops the stale canvas.
    ASSERT_NE(p.image.GetCanvas(), nullptr);
    // The source stays bound while its frames vanish, so Play has to notice the empty source by
    // itself.
    source.Empty();
    p.player.Play();
    EXPECT_FALSE(p.player.IsPlaying());
    EXPECT_EQ(p.image.GetCanvas(), nullptr);
}

// Records the cursor the window's tool asks for.
class CursorWindow : public IGeneralImageWindow {
public:
    // Starts at a value neither check expects, so a window that was never asked for a cursor
    // cannot pass for one showing the arrow, -1.
    int cursor = -2;
    CSize GetClientSize() override { return CSize(100, 100); }
    void SetTimer(unsigned, unsigned) override {}
    void KillTimer(unsigned) override {}
    CPoint GetCursorClientPos() override { return CPoint(); }
    void TrackMouseLeave() override {}
    void ShowToolCursor(int index) override { cursor = index; }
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

// The step tool shows its own cursor of the tool set; with no source bound
// the placeholder shows the arrow.
TEST(AnimationPlayerTools, StepToolAndPlaceholderShowTheirCursors) {
    ScriptSource source(Frames(2));
    Player p;
    CursorWindow window;
    p.image.SetWindow(&window);
    p.Bind(source);
    ASSERT_EQ(p.image.GetToolId(), CAnimationPlayerImageWnd::kToolStep);
    p.image.OnSetCursor();
    EXPECT_EQ(window.cursor, 54);
    p.image.ClearSource();
    ASSERT_EQ(p.image.GetToolId(), CAnimationPlayerImageWnd::kToolPlaceholder);
    p.image.OnSetCursor();
    EXPECT_EQ(window.cursor, -1);
    // The window is declared after the player and is destroyed first, so it is detached here to
    // leave the image no dangling pointer.
    p.image.SetWindow(nullptr);
}

TEST(AnimationPlayerPages, FramesToPagesKeepsUsedFramesOnly) {
    std::vector<ScriptFrame> frames = Frames(3);
    frames[1].used = false;
    frames[2].delayMs = 50;
    ScriptSource source(frames, CSize(3, 2));
    Player p;
    p.Bind(source);
    std::string error;
    // The colour keeps red in its low byte while pixels are stored blue, green, red, so 0x0000FF
    // shows up as 0, 0, 255. Frame 2 paints just the first pixel, which leaves bytes 3 to 5 to the
    // background.
    std::unique_ptr<CRuvo2Data> data = p.player.MakePagesFromFrames(0x0000FF, &error);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetBitDepth(), 24);
    ASSERT_EQ(data->GetPageCount(), 2);
    const uint8_t* second = data->GetPage(1)->GetEditLayer()->GetPixels();
    EXPECT_EQ(second[0], ScriptSource::Grey(2));
    EXPECT_EQ(second[3], 0);    // background blue
    EXPECT_EQ(second[5], 255);  // background red
    // The second page comes from frame 2, as frame 1 is unused, and carries its 50 ms over as 300
    // raw units.
    EXPECT_EQ(data->GetPage(1)->GetFrame().GetDelayRaw(), 300);
    EXPECT_EQ(source.GetCurrentFrame(), 0);

    // 40000 x 40000 x 3 is 4800000000 bytes, too many for 32 bits. Binding has to leave no canvas,
    // and the conversion has to fail with a message.
    ScriptSource huge(Frames(1), CSize(40000, 40000));
    p.Bind(huge);
    EXPECT_EQ(p.image.GetCanvas(), nullptr);
    EXPECT_FALSE(p.player.MakePagesFromFrames(0, &error));
    EXPECT_FALSE(error.empty());
}

TEST(PlayerCanvas, DiamondTileMovesWholeQuadrantsOnly) {
    const CSize size(5, 3);
    std::vector<uint8_t> picture(size_t(5 * 3 * 3)), mask(15, 0), tile(picture.size());
    // Pixel i holds i + 1, so each copy can be traced: (0,0) takes pixel 7, value 8, and (2,0)
    // takes pixel 5, value 6.
    for (size_t i = 0; i < 15; ++i) std::memset(&picture[i * 3], int(i + 1), 3);
    std::fill(mask.begin(), mask.end(), uint8_t(1));
    mask[0] = 0;  // (0,0) is empty: takes (2,1)
    mask[2] = 0;  // (2,0) empty: takes (0,1)
    // Half of 5 is 2, so the quadrants span columns 0 to 3 and the odd last column keeps its own
    // value.
    mask[4] = 0;  // (4,0) lies in the fifth column: no copy
    BuildDiamondTile(tile.data(), picture.data(), mask.data(), size);
    EXPECT_EQ(tile[0], picture[(1 * 5 + 2) * 3]);
    EXPECT_EQ(tile[2 * 3], picture[(1 * 5 + 0) * 3]);
    EXPECT_EQ(tile[4 * 3], picture[4 * 3]);
    // Without any transparent drawing the tile is the canvas.
    std::fill(mask.begin(), mask.end(), uint8_t(0));
    BuildDiamondTile(tile.data(), picture.data(), mask.data(), size);
    EXPECT_EQ(tile, picture);
}

TEST(PlayerCanvas, TilesStartAtTheScrolledColumnAndScale) {
    std::vector<uint8_t> tile(16 * 16 * 3);
    // The first byte of each tile pixel holds its column, so a rendered byte names the column it
    // came from. The buffer has four bytes a pixel, so buffer[4 * n] is screen column n.
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y) tile[size_t(y * 16 + x) * 3] = uint8_t(x);
    std::vector<uint8_t> buffer(8 * 2 * 4);
    RenderTiles(buffer.data(), CSize(8, 2), 8 * 4, 4, tile.data(), CSize(16, 16), CPoint(20, 0), 1);
    // Scrolling by 20 over a tile 16 wide starts at column 20 - 16 = 4.
    EXPECT_EQ(buffer[0], 4);
    RenderTiles(buffer.data(), CSize(8, 2), 8 * 4, 4, tile.data(), CSize(16, 16), CPoint(15, 0), 2);
    // The scroll position counts image pixels, not screen pixels: at zoom 2 column 15 fills two
    // screen pixels before the wrap.
    EXPECT_EQ(buffer[0], 15);
    EXPECT_EQ(buffer[4], 15);
    EXPECT_EQ(buffer[8], 0);  // wraps to the tile's first column
    RenderTiles(buffer.data(), CSize(8, 2), 8 * 4, 4, tile.data(), CSize(16, 16), CPoint(0, 0), -4);
    // Zoom -4 takes every fourth column, so screen pixel 1 shows column 4 and screen pixel 4
    // reaches column 16, which wraps to 0.
    EXPECT_EQ(buffer[4], 4);
    EXPECT_EQ(buffer[16], 0);

    // Tile counts multiply the scrollable size.
    ScriptSource source(Frames(1), CSize(16, 16));
    Player p;
    p.image.SetTileCounts(4, 4);
    p.image.SetTiles(true);
    p.Bind(source);
    EXPECT_EQ(p.image.GetImageSize(), CSize(64, 64));
}

TEST(PlayerCanvas, EmptyCanvasComposesNothing) {
    ScriptSource source(Frames(1), CSize(0, 0));
    Player p;
    p.Bind(source);
    p.image.RenderFrame(true);
    EXPECT_EQ(p.image.GetCanvas(), nullptr);
    // A frame exists, but DrawFrame would write its pixel without looking at the size, so it must
    // not be called for an empty canvas.
    EXPECT_TRUE(source.drawn.empty());
    // One row more than 32768 x 32768, just over 2^30 pixels: the size has to come back as 0
    // instead of a wrapped number.
    EXPECT_EQ(PlayerCanvasBytes(CSize(32768, 32769)), 0u);
}

TEST(FrameSourceViewStateChunks, MatchTheStoredForm) {
    FrameSourceViewState state;
    state.zoom = -4;
    state.hScroll.position = 10;
    state.vScroll.position = 20;
    state.savedZoom = 8;
    state.savedPosition = CPoint(1, 2);
    CMemFile file;
    {
        CFileOperatorChunk writer(&file);
        ASSERT_TRUE(WriteFrameSourceViewState(writer, state));
    }
    // Each chunk is a two-byte id, a four-byte payload length and the payload, low byte first.
    // 1000 is 0x03E8, stored as E8 03, and -4 is stored as FC FF FF FF. Both scroll positions
    // share one chunk, horizontal first.
    const std::vector<uint8_t> expected = {
        0xE8, 0x03, 4, 0, 0, 0, 0xFC, 0xFF, 0xFF, 0xFF,                // 1000: zoom
        0xE9, 0x03, 8, 0, 0, 0, 10,   0,    0,    0,    20, 0, 0, 0,   // 1001: scroll
        0xEA, 0x03, 4, 0, 0, 0, 8,    0,    0,    0,                   // 1002: saved zoom
        0xEB, 0x03, 8, 0, 0, 0, 1,    0,    0,    0,    2,  0, 0, 0};  // 1003: saved position
    EXPECT_EQ(file.Data(), expected);

    // Writing left the position at the end of the file; the reader has to start at the first chunk
    // and is told how many bytes belong to the state, here 48.
    file.SeekToBegin();
    FrameSourceViewState read;
    CFileOperator reader(&file);
    ASSERT_TRUE(ReadFrameSourceViewState(reader, uint32_t(expected.size()), read));
    EXPECT_EQ(read.zoom, -4);
    EXPECT_EQ(read.vScroll.position, 20);
    EXPECT_EQ(read.savedPosition, CPoint(1, 2));
}

}  // namespace

/*
 * Checks the arithmetic of zooming and scrolling against a RecordingScrollBars, which notes the
 * positions, ranges and layout recalculations it is given. A negative zoom reduces by that factor,
 * a positive one enlarges, and scroll positions count image pixels. UpdateZoomScrollBars changes
 * the two ScrollBarState objects from call to call, so the layout tests depend on the order and
 * number of calls.
 */
#include "engine/ZoomScrollBars.h"

#include <gtest/gtest.h>

#include "EngineTestView.h"

TEST(ZoomSteps, ScalingTruncatesAndAlignmentRoundsDown) {
    int x = 7, y = -7;
    ScaleByZoom(-4, x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, -1);
    x = 3, y = 5;
    ScaleByZoom(6, x, y);
    EXPECT_EQ(x, 18);
    EXPECT_EQ(y, 30);

    struct Case {
        int zoom, position, aligned;
    };
    // Alignment goes towards minus infinity, so -3 becomes -4 and not 0; at zoom 1 and 2 positions
    // come back unchanged.
    for (const Case c : {Case{-4, 7, 4}, {-4, -3, -4}, {-4, -4, -4}, {-4, 8, 8}, {-3, -1, -3}, {2, 7, 7}, {1, -3, -3}})
        EXPECT_EQ(AlignToZoomStep(c.zoom, c.position), c.aligned) << c.zoom << " " << c.position;

    EXPECT_EQ(FindZoomLevelIndex(-32), 0);
    EXPECT_EQ(FindZoomLevelIndex(1), 10);
    EXPECT_EQ(FindZoomLevelIndex(32), 20);
    EXPECT_EQ(FindZoomLevelIndex(5), -1);
}

TEST(HandleScroll, SnapsToTheReductionAndReportsOnlyChanges) {
    struct Case {
        int code, thumb, from, expected;
        bool changed;
    };
    const Case cases[] = {
        {SB_LINERIGHT, 0, 8, 12, true},
        {SB_LINELEFT, 0, 8, 4, true},
        {SB_THUMBPOSITION, 10, 4, 8, true},
        {SB_THUMBTRACK, -6, 8, -4, true},  // towards zero, then clamped to the minimum
        {SB_PAGERIGHT, 0, 8, 32, true},    // page 40 from 8 is past the maximum 32
        {SB_RIGHT, 0, 32, 32, false},
        {SB_LEFT, 0, 8, -4, true},
        {SB_ENDSCROLL, 0, 8, 8, false},
        {99, 0, 8, 8, false},
    };
    for (const Case& c : cases) {
        RecordingScrollBars bars;
        // Maximum 32, minimum -4, position, visible. A line is 4 image pixels at zoom -4, and
        // thumb 10 gives 10 / 4 = 2 whole steps, position 8.
        ScrollBarState s{32, -4, c.from, 1};
        EXPECT_EQ(HandleHScroll(bars, c.code, c.thumb, s, 40, -4, nullptr), c.changed) << c.code << " " << c.from;
        EXPECT_EQ(s.position, c.expected) << c.code << " " << c.from;
        EXPECT_EQ(bars.positions.size(), c.changed ? 1u : 0u);
    }
}

TEST(HandleScroll, ThumbUsesTheWindowsTrackPositionWhenItHasOne) {
    RecordingScrollBars bars;
    bars.trackPosition = 70000;  // beyond what a 16-bit message carries
    ScrollBarState s{100000, 0, 0, 1};
    // The last argument is the window asked for its track position; with nullptr the value from
    // the message is used.
    EXPECT_TRUE(HandleVScroll(bars, SB_THUMBTRACK, 1234, s, 10, 1, &bars));
    EXPECT_EQ(s.position, 70000);
    EXPECT_TRUE(HandleVScroll(bars, SB_THUMBTRACK, 1234, s, 10, 1, nullptr));
    EXPECT_EQ(s.position, 1234);
}

TEST(UpdateZoomScrollBars, FittingModeCentresSmallImagesAndShowsBarsWhenTheyGrow) {
    RecordingScrollBars bars;
    ScrollBarState h, v;
    // 50 x 40 at zoom 2 in a 200 x 150 client: no bars, centred.
    UpdateZoomScrollBars(bars, 2, 0, h, v, {50, 40}, {100, 75}, {200, 150});
    EXPECT_FALSE(h.visible);
    // The view spans 100 x 75 image pixels: (50 - 100) / 2 = -25 and (40 - 75) / 2 = -17,
    // truncated towards zero.
    EXPECT_EQ(h.position, -25);
    EXPECT_EQ(v.position, -17);
    EXPECT_EQ(bars.recalcs, 1);

    // At zoom 8 the image no longer fits: the horizontal bar comes first,
    // the call stops there, the next call brings the vertical one.
    UpdateZoomScrollBars(bars, 8, 0, h, v, {50, 40}, {25, 18}, {200, 150});
    EXPECT_TRUE(h.visible);
    EXPECT_FALSE(v.visible);
    UpdateZoomScrollBars(bars, 8, 0, h, v, {50, 40}, {25, 18}, {200, 150});
    EXPECT_TRUE(v.visible);
    UpdateZoomScrollBars(bars, 8, 0, h, v, {50, 40}, {25, 18}, {200, 150});
    // The last position that still fills the view: 50 - 25 and 40 - 18.
    EXPECT_EQ(h.maximum, 25);
    EXPECT_EQ(v.maximum, 22);
    EXPECT_EQ(h.position, 0);  // the centring offset is clamped into the bar
    EXPECT_EQ(bars.info[SB_HORZ].maximum, 49);
}

TEST(UpdateZoomScrollBars, BarsOnlyThereBecauseOfEachOtherGo) {
    RecordingScrollBars bars;
    // Both bars start visible. Without them the client would be 217 x 167.
    ScrollBarState h{0, 0, 0, 1}, v{0, 0, 0, 1};
    // 210 x 160 fits into 200 x 150 plus the bars' 17 pixels.
    UpdateZoomScrollBars(bars, 1, 0, h, v, {210, 160}, {200, 150}, {200, 150});
    EXPECT_FALSE(h.visible);
    EXPECT_FALSE(v.visible);
}

TEST(UpdateZoomScrollBars, CentringModeReachesHalfAPageBeyondEachSide) {
    RecordingScrollBars bars;
    ScrollBarState h, v;
    UpdateZoomScrollBars(bars, 1, 1, h, v, {100, 80}, {200, 150}, {200, 150});
    UpdateZoomScrollBars(bars, 1, 1, h, v, {100, 80}, {200, 150}, {200, 150});
    ASSERT_TRUE(h.visible && v.visible);
    UpdateZoomScrollBars(bars, 1, 1, h, v, {100, 80}, {200, 150}, {200, 150});
    // Half a view is 100 x 75, so positions run from -100 to 100 - 100 = 0 and from -75 to 80 - 75
    // = 5.
    EXPECT_EQ(h.minimum, -100);
    EXPECT_EQ(h.maximum, 0);
    EXPECT_EQ(v.minimum, -75);
    EXPECT_EQ(v.maximum, 5);
    EXPECT_EQ(bars.info[SB_HORZ].page, 100);
}

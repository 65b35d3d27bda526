// Batch-change texts, the all-delays and interpolation commands, and the
// geometry of the part source rectangle dialog.
#include <gtest/gtest.h>

#include "CaptureCommandHost.h"
#include "capture/CBatchChangeInfo.h"
#include "capture/CCaptureCommandFrames.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureFrameBatch.h"
#include "capture/CapturePartSourceRect.h"
#include "core/DelayUnit.h"

namespace {

// Checks batch-change arithmetic from a table of texts, runs the delay and interpolation builders
// on a pattern of six frames, and probes the source rectangle functions with plain coordinates.
// The frame tests share one document and its command list: a builder returns a command, Run hands
// it to the list, and one undo must bring the old values back. The rectangle functions take their
// whole state as arguments, so their tests need no fixture.
struct BatchCase {
    const char* text;
    double old;
    double expected;
};

TEST(BatchChangeInfo, AppliesEachOperator) {
    // A sign counts only as the first character: "-2" on 5 gives 3, but " -2" with its blank is a
    // plain value and gives -2. A missing number counts as 0, so "*" gives 0, while "/0" and an
    // empty text leave the old value.
    const BatchCase cases[] = {
        {"", 8, 8},    {"50%", 30, 15}, {"*1.5", 3, 4.5}, {"/0", 7, 7},     {"-2", 5, 3},  {" -2", 5, -2},
        {"+", 5, 5},   {"*", 5, 0},     {"*0.7", 10, 7},  {"29%", 100, 29}, {"12", 3, 12}, {"%", 40, 0},
        {"abc", 9, 0}, {"+5%", 10, 15}, {"/4", 10, 2.5},  {"*0.1", 10, 1},
    };
    for (const BatchCase& c : cases) {
        CBatchChangeInfo info;
        info.Parse(c.text);
        // Compared exactly, without a tolerance: 100 * 0.29 in doubles falls just under 29 and
        // would fail here.
        EXPECT_EQ(info.Apply(c.old), c.expected) << '"' << c.text << "\" on " << c.old;
    }
}

TEST(BatchChangeInfo, TruncatedResultsAreTheMeantWholeNumbers) {
    for (const char* text : {"*0.7", "70%", "/1.4285714285714286"}) {
        CBatchChangeInfo info;
        info.Parse(text);
        EXPECT_EQ(int(info.Apply(10)), 7) << text;
    }
    CBatchChangeInfo empty;
    EXPECT_EQ(empty.m_operation, CBatchChangeInfo::none);
}

class FrameBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.data = &data;
        CCapturePattern& pattern = *data.GetPattern(data.AddPattern());
        for (int f = 0; f < 6; ++f) {
            auto* frame = new CCaptureFrame;
            pattern.AppendFrame(frame);
            frame->SetDelayRaw(500);
        }
        data.SelectPattern(0, false);
    }
    CCapturePattern& Pattern() { return *data.GetPattern(0); }
    CCaptureFrame& Frame(int i) { return *Pattern().GetFrame(i); }
    bool Run(std::unique_ptr<CCaptureCommandFrameProperty> command) {
        return command && data.GetCommandList().Execute(command.release(), false);
    }

    CCaptureData data;
    CommandHost host;
};

TEST_F(FrameBatchTest, AllDelaysGoToEveryFrameInOneStepAndBecomeTheDefault) {
    Frame(2).SetDelayRaw(600);
    EXPECT_EQ(GetCommonFrameDelay(Pattern(), 1), GetDefaultDelay(1));
    Frame(2).SetDelayRaw(500);
    // One count of this unit is 60 raw, as 3 becomes 180 below, so raw 500 is 8.3 counts and reads
    // as 8.
    EXPECT_EQ(GetCommonFrameDelay(Pattern(), 1), 8);
    ASSERT_TRUE(Run(BuildDelayAllCommand(Pattern(), 3, 1)));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Frame(i).GetDelayRaw(), 180);
    EXPECT_EQ(CCaptureFrame().GetDelayRaw(), 180);
    EXPECT_EQ(data.GetCommandList().GetUndoCount(), 1u);
    ASSERT_TRUE(data.GetCommandList().Undo());
    EXPECT_EQ(Frame(5).GetDelayRaw(), 500);
    // The frame is a temporary; the call matters only for the default of new frames, which must
    // not stay at 180 for later tests.
    CCaptureFrame().SetDelayRaw(500, true);
}

TEST_F(FrameBatchTest, InterpolationFillsTheFramesBetweenAsAbsoluteValues) {
    Frame(1).m_x.SetValue(0);
    Frame(4).m_x.SetValue(10);
    Frame(2).m_x.SetRelative(true);
    Frame(2).m_x.SetValue(4);
    Frame(1).SetDelay(10, 1);
    Frame(4).SetDelay(41, 1);
    EXPECT_FALSE(BuildInterpolateCommand(Pattern(), {1, 2, true, true, true}, 1));
    // The ends may come in either order. In three steps x passes 3.3 and 6.7, cut to 3 and 6, and
    // the delay passes 20.3 and 30.7, cut to 20 and 30.
    ASSERT_TRUE(Run(BuildInterpolateCommand(Pattern(), {4, 1, true, false, true}, 1)));
    EXPECT_EQ(Frame(2).m_x.GetValue(), 3);
    EXPECT_FALSE(Frame(2).m_x.IsRelative());
    EXPECT_EQ(Frame(3).m_x.GetValue(), 6);
    EXPECT_EQ(Frame(2).GetDelay(1), 20);
    EXPECT_EQ(Frame(3).GetDelay(1), 30);
    EXPECT_EQ(data.GetCommandList().GetUndoCount(), 1u);
    ASSERT_TRUE(data.GetCommandList().Undo());
    EXPECT_TRUE(Frame(2).m_x.IsRelative());
    EXPECT_EQ(Frame(2).m_x.GetValue(), 4);
}

TEST_F(FrameBatchTest, InterpolationReadsRelativeEndsAtTheirResolvedPosition) {
    Frame(0).m_y.SetValue(5);
    for (int i = 1; i <= 3; ++i) Frame(i).m_y.SetRelative(true);
    Frame(3).m_y.SetValue(10);  // 5 + 0 + 0 + 10
    ASSERT_TRUE(Run(BuildInterpolateCommand(Pattern(), {0, 3, false, true, false}, 1)));
    EXPECT_EQ(Frame(1).m_y.GetValue(), 8);
    EXPECT_EQ(Frame(2).m_y.GetValue(), 11);
}

TEST(SourceRect, HitsHandlesShownOrHiddenAsStrips) {
    const CRect rect(100, 100, 200, 150);
    // With false the whole edge is a strip that can be grabbed; with true only the handles count,
    // and this point is 25 pixels from the one in the middle of the top edge.
    EXPECT_EQ(HitTestSourceHandles({125, 97}, rect, false), 1);
    EXPECT_EQ(HitTestSourceHandles({125, 97}, rect, true), -1);
    EXPECT_EQ(HitTestSourceHandles({150, 97}, rect, true), 1);
    EXPECT_EQ(HitTestSourceHandles({96, 96}, rect, true), 0);
    EXPECT_EQ(HitTestSourceHandles({199, 149}, rect, false), 4);
    EXPECT_EQ(HitTestSourceHandles({203, 125}, rect, false), 3);
    EXPECT_EQ(HitTestSourceHandles({150, 125}, rect, true), kSourceHandleInside);
    EXPECT_EQ(HitTestSourceHandles({300, 300}, rect, true), -1);
}

TEST(SourceRect, ResizeSnapsClampsAndKeepsTheAspect) {
    SourceRectDrag drag{3, CRect(4, 4, 12, 12), {}, {}};
    EXPECT_EQ(ResizeSourceRect(drag, drag.start, {21, 0}, {8, 8}, false, {64, 64}).right, 16);
    EXPECT_EQ(ResizeSourceRect(drag, drag.start, {99, 0}, {1, 1}, false, {64, 64}).right, 64);
    EXPECT_EQ(ResizeSourceRect(drag, drag.start, {0, 0}, {1, 1}, false, {64, 64}).right, 5);

    drag = {0, CRect(10, 20, 30, 30), {}, {}};
    // The start is 20 x 10, so a width of 30 sets the height to 15 although the pointer asks for
    // 30; the opposite corner stays put.
    const CRect kept = ResizeSourceRect(drag, drag.start, {0, 0}, {1, 1}, true, {64, 64});
    EXPECT_EQ(kept.Width(), 30);
    EXPECT_EQ(kept.Height(), 15);
    EXPECT_EQ(kept.bottom, 30);
    const CRect free = ResizeSourceRect(drag, drag.start, {0, 25}, {1, 1}, false, {64, 64});
    EXPECT_EQ(free, CRect(0, 25, 30, 30));
    drag.handle = 4;
    EXPECT_EQ(ResizeSourceRect(drag, drag.start, {50, 5}, {1, 1}, false, {64, 64}), CRect(10, 20, 50, 21));
}

TEST(SourceRect, MovesStayInsideWhereTheyFit) {
    SourceRectDrag drag{8, CRect(10, 10, 20, 20), {3, 3}, {13, 13}};
    EXPECT_EQ(MoveSourceRect(drag, {23, 33}, {1, 1}, {64, 64}), CRect(20, 30, 30, 40));
    EXPECT_EQ(MoveSourceRect(drag, {1, 80}, {1, 1}, {64, 64}), CRect(0, 54, 10, 64));
    // The distance is snapped, not the position: 22 - 13 = 9 becomes 8, and left goes from 10 to
    // 18.
    EXPECT_EQ(MoveSourceRect(drag, {22, 13}, {8, 8}, {64, 64}), CRect(18, 10, 28, 20));
    // At 50 wide the rectangle cannot fit into 40, so it is not clamped and left becomes 0 - 3.
    drag.start = CRect(10, 0, 60, 5);
    EXPECT_EQ(MoveSourceRect(drag, {0, 3}, {1, 1}, {40, 40}).left, -3);
}

TEST(SourceRect, StatusNamesTheLastPixelAndTheSize) {
    EXPECT_EQ(FormatSourceRectStatus(CRect(4, 6, 12, 9)), "座標(4, 6) → (11, 8) / サイズ[8 x 3]");
}

}  // namespace

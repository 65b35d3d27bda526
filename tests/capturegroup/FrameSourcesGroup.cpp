// The animation player's capture-group sources: the running index over
// several sequence documents and the sequence's own play order.
#include <gtest/gtest.h>

#include "capturegroup/CCaptureGroupFrame.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "capturegroup/CFrameSourceCaptureGroup.h"

namespace {

// Checks the sources that feed capture-group frames to the animation player. Frames get delays one
// millisecond apart, six raw units each, so a delay read back tells which document and frame an
// index reached.
void AddFrames(CCaptureGroupSequenceData& sequence, int count, int firstDelay) {
    for (int i = 0; i < count; ++i) {
        auto* frame = new CCaptureGroupFrame;
        frame->SetDelayRaw((firstDelay + i) * 6);
        sequence.AppendFrame(frame);
    }
}

TEST(FrameSourcesGroup, AllSequencesNumberTheirFramesInARow) {
    CCaptureGroupSequenceData first, second;
    AddFrames(first, 3, 10);
    AddFrames(second, 4, 100);
    CFrameSourceCaptureGroupAllSequenceData source;
    source.SetSequenceList([&] { return std::vector<CCaptureGroupSequenceData*>{&first, &second}; });
    EXPECT_EQ(source.GetFrameCount(), 7);
    // The first document takes indices 0 to 2, so 3 is the second one's first frame and 6 its
    // last, with 100 + 3 = 103 ms. Index 7 is accepted but reports neither a used nor a valid
    // frame.
    source.SetCurrentFrame(3);
    EXPECT_EQ(source.GetFrameDelayMs(), 100);  // frame 0 of the second document
    source.SetCurrentFrame(6);
    EXPECT_EQ(source.GetFrameDelayMs(), 103);
    source.SetCurrentFrame(7);
    EXPECT_FALSE(source.IsFrameUsed());
    EXPECT_FALSE(source.IsCurrentFrameValid());
}

// With no host installed the source falls back to an empty canvas and the global play order.
TEST(FrameSourcesGroup, WithoutAHostThereAreNoFrames) {
    CFrameSourceCaptureGroup source;
    EXPECT_EQ(source.GetFrameCount(), 0);
    EXPECT_EQ(source.GetCanvasSize(), CSize());
    EXPECT_EQ(source.GetPlayOrder(), GlobalPlayOrder());
}

}  // namespace

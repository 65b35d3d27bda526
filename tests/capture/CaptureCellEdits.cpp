// Edits typed into the cells of the frame and part lists: clamping, the
// relative flag kept or flipped, no step for an unchanged value, and each
// edit one undoable step of its named kind.
#include <gtest/gtest.h>

#include "capture/CCaptureCommand.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCaptureFrameDocuments.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureArrays.h"
#include "capture/CaptureCellEdits.h"

namespace {

// Runs cell edits against a real document holder that is installed as the capture host for the
// length of a test. Each Make function compares or clamps the typed value and returns a command,
// or null when there is nothing to do; Run moves the command into the holder, which executes it on
// the current document. The tests then read the element, the undo menu text and the change count
// to see what became of it.
class CellEdits : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = SetCaptureHost(&documents);
        CCaptureData& data = documents.GetCurrentData();
        // A new document's first pattern.
        CCapturePattern& pattern = *data.GetPattern(0);
        SelectOnly(data.GetPatterns(), 0, false);
        for (int i = 0; i < 2; ++i) {
            auto* frame = new CCaptureFrame;
            pattern.AppendFrame(frame);
            auto* part = new CCapturePart;
            part->m_srcRect = CRect(4, 5, 20, 13);
            frame->AppendPart(part);
            SelectOnly(frame->GetParts(), 0, false);
        }
        SelectOnly(pattern.GetFrames(), 0, false);
    }
    // The documents member outlives this call but not the fixture, so the earlier host has to be
    // back before the members are destroyed.
    void TearDown() override { SetCaptureHost(m_previous); }
    CCaptureFrame& Frame() { return *documents.GetCurrentData().GetPattern(0)->GetFrame(0); }
    CCapturePart& Part() { return *Frame().GetPart(0); }
    bool Run(std::unique_ptr<CCaptureCommand> command) { return documents.ExecuteCommand(std::move(command), false); }
    std::string LastStep() const { return documents.GetCurrentData().GetCommandList().GetUndoMenuText(); }

    CCaptureFrameDocuments documents;
    ICaptureHost* m_previous = nullptr;
};

TEST_F(CellEdits, FrameCoordinatesAreClampedAndKeepTheirRelativeFlag) {
    // Each stored value differs from the one before it, since typing the value already there would
    // make no command for Run.
    for (auto [typed, stored] : std::vector<std::pair<int, int>>{{9000, 8000}, {-20000, -8000}, {15, 15}}) {
        ASSERT_TRUE(Run(MakeFrameIntEdit(Frame(), 0, int(CaptureFrameColumn::x), typed, 0)));
        EXPECT_EQ(Frame().m_x.GetValue(), stored);
    }
    EXPECT_EQ(LastStep(), "元に戻す(&U) - フレーム X座標変更");
    EXPECT_EQ(MakeFrameIntEdit(Frame(), 0, int(CaptureFrameColumn::x), 15, 0), nullptr);

    // The toggle flips only the flag and keeps the number, so 15 turns into (+15) and not into an
    // offset worked out from another frame.
    ASSERT_TRUE(Run(MakeFrameRelativeToggle(Frame(), 0, int(CaptureFrameColumn::x))));
    EXPECT_EQ(Frame().m_x.Format(), "(+15)");
    ASSERT_TRUE(Run(MakeFrameIntEdit(Frame(), 0, int(CaptureFrameColumn::x), 9, 0)));
    EXPECT_EQ(Frame().m_x.Format(), "(+9)");
    ASSERT_TRUE(Run(MakeFrameRelativeToggle(Frame(), 0, int(CaptureFrameColumn::x))));
    EXPECT_EQ(Frame().m_x.Format(), "9");
    EXPECT_TRUE(documents.Undo());
    EXPECT_EQ(Frame().m_x.Format(), "(+9)");
}

TEST_F(CellEdits, UseToggleAndDelayBecomeTheirNamedSteps) {
    ASSERT_TRUE(Run(MakeFrameUseToggle(Frame(), 0)));
    EXPECT_EQ(Frame().m_use, 0);
    EXPECT_EQ(LastStep(), "元に戻す(&U) - フレーム 使用変更");
    ASSERT_TRUE(Run(MakeFrameIntEdit(Frame(), 0, int(CaptureFrameColumn::delay), 30, 0)));
    EXPECT_EQ(Frame().GetDelay(0), 30);
    // The entered delay becomes the default of new frames.
    EXPECT_EQ(CCaptureFrame().GetDelay(0), 30);
    ASSERT_TRUE(Run(MakeFrameNameEdit(Frame(), 0, "walk")));
    EXPECT_EQ(MakeFrameNameEdit(Frame(), 0, "walk"), nullptr);
    // Use, delay and name make three changes; the repeated name gave no command and is not
    // counted.
    EXPECT_EQ(documents.GetCurrentData().GetChangeCount(), 3);
}

TEST_F(CellEdits, PartValuesAreClampedToTheirRanges) {
    struct Case {
        CapturePartColumn column;
        int typed;
        int stored;
    };
    // The rows build on each other in one part. Alpha gets 40 first, so that the clamp of 150 to
    // 100 is a real change and not the value a new part already has.
    const Case cases[] = {{CapturePartColumn::width, 0, 1},         {CapturePartColumn::height, 9000, 8000},
                          {CapturePartColumn::alpha, 40, 40},       {CapturePartColumn::alpha, 150, 100},
                          {CapturePartColumn::destX, -9000, -8000}, {CapturePartColumn::sourceX, -3, 0},
                          {CapturePartColumn::sourceY, 7, 7}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Run(MakePartIntEdit(Part(), 0, int(c.column), c.typed))) << int(c.column);
        int value = 0;
        ASSERT_TRUE(ReadPartCellInt(Part(), int(c.column), value));
        EXPECT_EQ(value, c.stored) << int(c.column);
    }
    // Moving the source keeps its size.
    EXPECT_EQ(Part().m_srcRect, CRect(0, 7, 1, 8007));
    ASSERT_TRUE(Run(MakePartToggle(Part(), 0, int(CapturePartColumn::transparent))));
    EXPECT_EQ(LastStep(), "元に戻す(&U) - パーツ 透過変更");
}

TEST_F(CellEdits, ComboChoicesAlwaysMakeTheirStep) {
    const int mode = Frame().GetAfterMode();
    // Unlike a typed number, a combo choice equal to the present value still makes a command and
    // an undo step.
    ASSERT_TRUE(Run(MakeFrameAfterModeEdit(Frame(), 0, mode)));
    EXPECT_EQ(LastStep(), "元に戻す(&U) - フレーム 表示後変更");
    ASSERT_TRUE(Run(MakeFrameAfterModeEdit(Frame(), 0, 3)));
    EXPECT_EQ(Frame().GetAfterMode(), 3);
    EXPECT_EQ(CCaptureFrame().GetAfterMode(), 3);

    // A code that is not among the known rotations is stored as 0 and not refused.
    for (auto [code, stored] : std::vector<std::pair<int, int>>{{22, 22}, {99, 0}}) {
        ASSERT_TRUE(Run(MakePartOptionEdit(Part(), 0, int(CapturePartColumn::rotate), code)));
        EXPECT_EQ(Part().m_rotate, stored);
    }
    ASSERT_TRUE(Run(MakePartOptionEdit(Part(), 0, int(CapturePartColumn::blend), 2)));
    EXPECT_EQ(Part().m_bondMode, 2);
    EXPECT_EQ(LastStep(), "元に戻す(&U) - パーツ 合成方法変更");
    // Alpha is a number column without options, so the option builder returns null for it.
    EXPECT_EQ(MakePartOptionEdit(Part(), 0, int(CapturePartColumn::alpha), 2), nullptr);
}

}  // namespace

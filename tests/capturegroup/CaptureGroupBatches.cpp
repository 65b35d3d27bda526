// The capture-group batch corrections: the frame batch over every frame of a
// sequence and the page batch over the chosen parts, run as the window runs
// them; select children of a part group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaptureGroupSamples.h"
#include "capture/CCaptureCommandList.h"
#include "capturegroup/CCaptureGroupCommandFrames.h"
#include "capturegroup/CCaptureGroupCommandParts.h"
#include "capturegroup/CaptureGroupBatch.h"

namespace {

// Builds batch commands from typed change texts, runs them through a document's command list and
// compares the resulting values. An empty text leaves a value alone, a plain number sets it, and a
// text with a sign, an operator or % works on the old one. A build without any text gives no
// command; a command that changes nothing is refused by the list and leaves nothing to undo. Frame
// batches run over a sequence from a table of cases, part batches over the chosen parts of a group
// document. The last test covers selecting the parts below a group head.
CBatchChangeInfo Text(const std::string& text) {
    CBatchChangeInfo value;
    value.Parse(text);
    return value;
}

// Used both to fill the sample frames and as the snapshot compared later; rows are written in the
// order group, X, Y, raw delay.
struct FrameState {
    int group, x, y, delayRaw;
};

// Unit 1/60 s (100 raw). Frame 1 is relative and its delay is 2.5 units;
// frame 2 stands outside the dialog's range at X 9000.
std::unique_ptr<CCaptureGroupSequenceData> MakeBatchSequence() {
    auto doc = std::make_unique<CCaptureGroupSequenceData>();
    doc->SetDelayUnit(0);
    const FrameState frames[] = {{0, 0, 0, 500}, {2, 7995, -10, 250}, {0, 9000, 3, 1000}};
    for (const FrameState& state : frames) {
        auto* frame = new CCaptureGroupFrame;
        doc->AppendFrame(frame);
        frame->m_groupIndex = state.group;
        frame->m_x = CFrameInt(state.x);
        frame->m_y = CFrameInt(state.y);
        frame->SetDelayRaw(state.delayRaw);
    }
    doc->GetFrame(1)->m_x.SetRelative(true);
    return doc;
}

// One table row: the four texts as typed, the state of all three frames after the command, and how
// many frames change. The test reads changedFrames only as zero or not. The name becomes part of
// the gtest name, so it may hold only letters, digits and underscores.
struct FrameBatchCase {
    const char* name;
    const char *group, *x, *y, *delay;
    std::vector<FrameState> expected;
    size_t changedFrames;
};

class FrameBatch : public ::testing::TestWithParam<FrameBatchCase> {
protected:
    void SetUp() override { window.sequenceData = sequence.get(); }
    std::vector<FrameState> States() const {
        std::vector<FrameState> states;
        for (int f = 0; f < sequence->GetFrameCount(); ++f) {
            const CCaptureGroupFrame& frame = *sequence->GetFrame(f);
            states.push_back({frame.m_groupIndex, frame.m_x.GetValue(), frame.m_y.GetValue(), frame.GetDelayRaw()});
        }
        return states;
    }
    static void ExpectStates(const std::vector<FrameState>& actual, const std::vector<FrameState>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t f = 0; f < actual.size(); ++f) {
            EXPECT_EQ(actual[f].group, expected[f].group) << "frame " << f;
            EXPECT_EQ(actual[f].x, expected[f].x) << "frame " << f;
            EXPECT_EQ(actual[f].y, expected[f].y) << "frame " << f;
            EXPECT_EQ(actual[f].delayRaw, expected[f].delayRaw) << "frame " << f;
        }
    }

    RecordingGroupHost window;
    std::unique_ptr<CCaptureGroupSequenceData> sequence = MakeBatchSequence();
};

TEST_P(FrameBatch, ChangesOnlyTheGivenValuesInOneStep) {
    const FrameBatchCase& c = GetParam();
    const std::vector<FrameState> before = States();
    auto command = BuildFrameBatchCommand(*sequence, {Text(c.group), Text(c.x), Text(c.y), Text(c.delay)});
    ASSERT_NE(command, nullptr);
    CCaptureCommandList& commands = sequence->GetCommandList();
    // release hands the command to the list. Execute reports false when no frame changes.
    EXPECT_EQ(commands.Execute(command.release(), false), c.changedFrames > 0);
    ExpectStates(States(), c.expected);
    EXPECT_TRUE(sequence->GetFrame(1)->m_x.IsRelative()) << "the relative flag stays";
    if (c.changedFrames == 0) {
        EXPECT_FALSE(commands.CanUndo()) << "nothing recorded";
        return;
    }
    // One undo has to restore the whole earlier state; if another step were left, the change would
    // have been split.
    ASSERT_TRUE(commands.Undo());
    ExpectStates(States(), before);
    EXPECT_FALSE(commands.CanUndo()) << "one step";
}

// Some cases traced: +10 on X takes 7995 to 8005, cut to 8000. Delay +1 takes 250 raw, 2.5 units,
// to 300, a whole number of units; -6 stops 5 - 6 at 0 and turns 10 units into 4, 400 raw. 150% of
// 3 is 4.5, kept as 4. /0 skips the division, yet the field is filled in, so 9000 is still cut to
// 8000. Delay 5 is what frame 0 has already, so only two frames change.
INSTANTIATE_TEST_SUITE_P(
    Texts, FrameBatch,
    ::testing::Values(
        FrameBatchCase{
            "XAddsAndClampsAt8000", "", "+10", "", "", {{0, 10, 0, 500}, {2, 8000, -10, 250}, {0, 8000, 3, 1000}}, 3},
        // Empty fields leave X 9000 and the unaligned delay as they are.
        FrameBatchCase{"YOnlyLeavesXAndDelaysAlone",
                       "",
                       "",
                       "*2",
                       "",
                       {{0, 0, 0, 500}, {2, 7995, -20, 250}, {0, 9000, 6, 1000}},
                       2},
        FrameBatchCase{
            "DelayInWholeUnits", "", "", "", "+1", {{0, 0, 0, 600}, {2, 7995, -10, 300}, {0, 9000, 3, 1100}}, 3},
        FrameBatchCase{
            "DelayNeverBelowZero", "", "", "", "-6", {{0, 0, 0, 0}, {2, 7995, -10, 0}, {0, 9000, 3, 400}}, 3},
        FrameBatchCase{
            "GroupMinusOneStopsAtZero", "-1", "", "", "", {{0, 0, 0, 500}, {1, 7995, -10, 250}, {0, 9000, 3, 1000}}, 1},
        FrameBatchCase{"GroupSetAndClamped",
                       "70000",
                       "",
                       "",
                       "",
                       {{65535, 0, 0, 500}, {65535, 7995, -10, 250}, {65535, 9000, 3, 1000}},
                       3},
        FrameBatchCase{"PercentTruncatesTowardsZero",
                       "",
                       "",
                       "150%",
                       "",
                       {{0, 0, 0, 500}, {2, 7995, -15, 250}, {0, 9000, 4, 1000}},
                       2},
        FrameBatchCase{"SettingTheSameValueRecordsNothing",
                       "",
                       "",
                       "",
                       "5",
                       {{0, 0, 0, 500}, {2, 7995, -10, 500}, {0, 9000, 3, 500}},
                       2},
        FrameBatchCase{"DivisionByZeroKeepsTheValue",
                       "",
                       "/0",
                       "",
                       "",
                       {{0, 0, 0, 500}, {2, 7995, -10, 250}, {0, 8000, 3, 1000}},
                       1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameBatchTexts, AllEmptyBuildsNoCommand) {
    auto sequence = MakeBatchSequence();
    // No text at all is told apart from a text that changes nothing: here there is no command to
    // run.
    EXPECT_EQ(BuildFrameBatchCommand(*sequence, {}), nullptr);
}

// Group 0: pages 3, 1 (locked), 0; group 1: 2, 5; group 2: 7. Groups 0 and 1
// are selected, part 0 of group 0 is current.
class PartBatch : public ::testing::Test {
protected:
    void SetUp() override {
        window.groupData = &data;
        const std::vector<std::vector<int>> pages = {{3, 1, 0}, {2, 5}, {7}};
        for (const std::vector<int>& groupPages : pages) {
            CCaptureGroupGroup& group = *data.GetGroup(data.AddGroup());
            for (int page : groupPages) AddGroupPart(group, CPoint(0, 0), CSize(2, 2))->m_pageIndex = page;
            group.GetParts().SetCurrentIndex(0);
        }
        data.GetGroup(0)->GetPart(1)->m_lock = 1;
        data.GetGroups().SetCurrentIndex(0);
        // Adds group 1 to the selection while group 0 stays the current one; the two list modes
        // differ in which of these they follow.
        data.GetGroup(1)->SetSelected(true);
    }
    std::vector<std::vector<int>> Pages() const {
        std::vector<std::vector<int>> pages(size_t(data.GetGroupCount()));
        for (int g = 0; g < data.GetGroupCount(); ++g)
            for (int p = 0; p < data.GetGroup(g)->GetPartCount(); ++p)
                pages[size_t(g)].push_back(data.GetGroup(g)->GetPart(p)->m_pageIndex);
        return pages;
    }
    bool Run(bool groupListActive, const std::string& text) {
        // No command and a refused one both come out as false, so the test for empty text calls
        // the builder itself. The && keeps release from handing a null command to the list.
        auto command = BuildPartBatchCommand(data, groupListActive, Text(text));
        return command && data.GetCommandList().Execute(command.release(), false);
    }

    RecordingGroupHost window;
    CCaptureGroupGroupData data;
};

TEST_F(PartBatch, GroupListDoublesUnlockedPartsOfTheSelectedGroups) {
    // The group list takes the unlocked parts of groups 0 and 1, whether or not a part is
    // selected: 3 becomes 6, 2 and 5 become 4 and 10. The locked 1 and group 2 stay.
    ASSERT_TRUE(Run(true, "*2"));
    EXPECT_EQ(Pages(), (std::vector<std::vector<int>>{{6, 1, 0}, {4, 10}, {7}}));
    ASSERT_TRUE(data.GetCommandList().Undo());
    EXPECT_EQ(Pages(), (std::vector<std::vector<int>>{{3, 1, 0}, {2, 5}, {7}}));
    EXPECT_FALSE(data.GetCommandList().CanUndo());
}

TEST_F(PartBatch, PartListChangesTheSelectedPartsOfTheCurrentGroupOnly) {
    // Only part 0 is chosen in the current group; group 1 stays as it is although it is selected
    // too.
    ASSERT_TRUE(Run(false, "-5"));
    EXPECT_EQ(Pages(), (std::vector<std::vector<int>>{{0, 1, 0}, {2, 5}, {7}})) << "3 - 5 stops at 0";
    data.GetGroup(0)->GetPart(1)->SetSelected(true);
    data.GetGroup(0)->GetPart(2)->SetSelected(true);
    ASSERT_TRUE(Run(false, "40"));
    EXPECT_EQ(Pages(), (std::vector<std::vector<int>>{{40, 1, 40}, {2, 5}, {7}})) << "no upper bound; lock kept";
}

TEST_F(PartBatch, NoChangeOrNoTextRecordsNothing) {
    EXPECT_EQ(BuildPartBatchCommand(data, true, Text("")), nullptr);
    // Both texts are valid but give the values that are there already: everything times 1, and 3
    // for the part holding page 3.
    EXPECT_FALSE(Run(true, "*1"));
    EXPECT_FALSE(Run(false, "3"));
    EXPECT_FALSE(data.GetCommandList().CanUndo());
    EXPECT_TRUE(Run(true, "1e30"));
    EXPECT_EQ(data.GetGroup(1)->GetPart(0)->m_pageIndex, INT32_MAX) << "huge results stay in range";
}

TEST(SelectChildren, SelectsTheFollowingGroupedElementsOfAGroupHead) {
    CCaptureGroupGroup group;
    for (int i = 0; i < 5; ++i) AddGroupPart(group, CPoint(0, 0), CSize(1, 1));
    // Parts 1 and 2 hang on the part before them, so part 0 is the head; part 3 has no flag and
    // ends the run.
    group.GetPart(1)->SetGrouped(true);
    group.GetPart(2)->SetGrouped(true);
    CBaseDataPtrArray& parts = group.GetParts();
    parts.SetCurrentIndex(1);
    EXPECT_FALSE(CanSelectGroupChildren(&parts)) << "a child is no head";
    EXPECT_FALSE(SelectGroupChildren(parts));
    parts.SetCurrentIndex(0);
    ASSERT_TRUE(CanSelectGroupChildren(&parts));
    ASSERT_TRUE(SelectGroupChildren(parts));
    std::vector<unsigned> selected;
    parts.GetSelectedIndices(selected);
    // The head itself stays selected along with its children.
    EXPECT_EQ(selected, (std::vector<unsigned>{0, 1, 2}));
    EXPECT_FALSE(CanSelectGroupChildren(nullptr));
    parts.SetCurrentIndex(4);
    EXPECT_FALSE(CanSelectGroupChildren(&parts)) << "the last element heads nothing";
}

}  // namespace

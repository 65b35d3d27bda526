// The group, part and frame commands of capture-group documents run through
// the group data's command list: every command gives back the exact bodies
// through undo and redo, then the cases users meet (names of new and middle
// groups, pastes, locks, defaults, frames after the current one).
#include <gtest/gtest.h>

#include <functional>

#include "CaptureGroupSamples.h"
#include "RecordingHost.h"
#include "capture/CCaptureCommandList.h"
#include "capturegroup/CCaptureGroupCommandFrames.h"
#include "capturegroup/CCaptureGroupCommandGroups.h"
#include "capturegroup/CCaptureGroupCommandParts.h"
#include "capturegroup/CCaptureGroupMode.h"
#include "core/CClipboard.h"
#include "core/CFileOperatorChunk.h"
#include "core/ClipboardFormats.h"
#include "platform/CFile.h"

namespace {

// Runs edit commands against sample documents and compares serialized bodies, names and selections
// before and after. Body turns a document into bytes, so a single comparison covers what the
// document writes. The fixture points the recording window at one group document and one sequence;
// commands go through the group document's command list, frame commands included. The
// parameterized part sends a table of commands through two rounds of undo and redo, and the tests
// after it pin down single cases with worked values.
std::vector<uint8_t> Body(CCaptureBaseData& data) {
    CMemFile file;
    CFileOperatorChunk writer(&file);
    data.WriteBody(writer);
    return file.Data();
}

// Writes one character per element: '*' for the current one, '1' for selected, '0' for neither.
// The current mark wins, so a current element does not show whether it is also selected.
std::string Selection(const CBaseDataPtrArray& array) {
    std::string text;
    for (int i = 0; i < array.GetSize(); ++i)
        text += array.GetCurrentIndex() == i ? '*' : (array.GetAt(i)->IsSelected() ? '1' : '0');
    return text;
}

// Its members are public because the preparation functions of the command table are free functions
// that work on the fixture.
class GroupCommandTest : public ::testing::Test {
public:
    void SetUp() override {
        RegisterClipboardFormats();
        window.groupData = groups.get();
        window.sequenceData = sequence.get();
    }
    // Clears the error text first, so that a text found afterwards belongs to this command. The
    // command is handed over to the list and not deleted here, even when it is refused.
    bool Run(CCaptureCommand* command) {
        CaptureErrorText().clear();
        return groups->GetCommandList().Execute(command, false);
    }
    bool Undo() { return groups->GetCommandList().Undo(); }
    bool Redo() { return groups->GetCommandList().Redo(); }
    // Moving the new data in destroys the old document together with its undo list. The window's
    // pointer must follow at once, or it would point at the destroyed one.
    void Use(std::unique_ptr<CCaptureGroupGroupData> data) {
        groups = std::move(data);
        window.groupData = groups.get();
    }
    // Clears the old state before setting the new one, so the result does not depend on what a
    // former step left. A current index of -1 leaves no current element.
    static void Select(CBaseDataPtrArray& array, std::initializer_list<int> selected, int current) {
        array.ClearCurrent();
        array.DeselectAll();
        for (int i : selected) array.GetAt(i)->SetSelected(true);
        if (current >= 0) array.SetCurrentIndex(current);
    }
    // Writes elements of a document to the clipboard as the lists copy them.
    template <class Element>
    static void Copy(ClipboardFormatId id, uint32_t chunk, std::vector<const Element*> elements) {
        CClipboard clipboard;
        ASSERT_TRUE(clipboard.Open());
        clipboard.Empty();
        ASSERT_TRUE(WriteChunkStreamToClipboard(clipboard, GetClipboardFormat(id), [&](CFileOperatorChunk& w) {
            // Each element goes into a chunk of its own. Parts and frames both use chunk 2001,
            // groups 2002, so it is the clipboard format that tells parts from frames.
            for (const Element* element : elements) {
                w.BeginChunk(chunk);
                element->WriteChunks(w);
                w.EndChunk();
            }
        }));
    }
    std::string GroupNames() const {
        std::string names;
        for (int i = 0; i < groups->GetGroupCount(); ++i) names += (i ? " " : "") + groups->GetGroup(i)->m_name;
        return names;
    }
    CBaseDataPtrArray& Parts(int group = 0) { return groups->GetGroup(group)->GetParts(); }
    CCaptureGroupPart& Part(int group, int part) { return *groups->GetGroup(group)->GetPart(part); }

    RecordingHost host;
    // Declared before the documents, so it is destroyed after them.
    RecordingGroupHost window;
    std::unique_ptr<CCaptureGroupGroupData> groups = MakeSampleGroupData();
    std::unique_ptr<CCaptureGroupSequenceData> sequence = MakeSampleSequence();
};

// ---- every command: undo and redo give back the exact bodies ----

struct GroupCommandCase {
    // The name becomes part of the gtest name, so it must be unique and made of letters, digits or
    // underscores. The command is built by a function, since the table is static and a command is
    // used up by the list that runs it.
    const char* name;
    std::function<void(GroupCommandTest&)> prepare;
    std::function<CCaptureCommand*()> make;
};

// Lets gtest print the case name instead of the raw bytes of the struct.
void PrintTo(const GroupCommandCase& c, std::ostream* os) { *os << c.name; }

class GroupCommandRoundTrip : public GroupCommandTest, public ::testing::WithParamInterface<GroupCommandCase> {};

TEST_P(GroupCommandRoundTrip, UndoAndRedoGiveBackTheBodies) {
    GetParam().prepare(*this);
    // Joins both documents, so a group command that disturbed the sequence, or a frame command
    // that disturbed the groups, would also be noticed.
    const auto bodies = [&] {
        std::vector<uint8_t> bytes = Body(*groups);
        const std::vector<uint8_t> frames = Body(*sequence);
        bytes.insert(bytes.end(), frames.begin(), frames.end());
        return bytes;
    };
    const std::vector<uint8_t> before = bodies();
    ASSERT_TRUE(Run(GetParam().make())) << CaptureErrorText();
    const std::vector<uint8_t> after = bodies();
    // Without this check a command that did nothing would pass the rounds below.
    EXPECT_NE(before, after);
    // The second round undoes a command that was redone, not first executed, which catches state
    // that a redo fails to set up again.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(Undo());
        EXPECT_EQ(bodies(), before) << "undo " << round;
        ASSERT_TRUE(Redo());
        EXPECT_EQ(bodies(), after) << "redo " << round;
    }
}

// Group 1 is current, so its parts are the ones set up. Part 1 is locked and is left neither
// selected nor current, because the cut and remove cases would otherwise be refused.
void SelectSome(GroupCommandTest& t) {
    GroupCommandTest::Select(t.groups->GetGroups(), {0}, 1);
    GroupCommandTest::Select(t.Parts(1), {2}, 0);
    GroupCommandTest::Select(t.sequence->GetFrames(), {3}, 1);
}

// One element current, none selected, so that a drag has room to move.
void SelectForDrag(GroupCommandTest& t) {
    GroupCommandTest::Select(t.groups->GetGroups(), {}, 0);
    GroupCommandTest::Select(t.Parts(0), {}, 0);
}

void CopyGroups(GroupCommandTest& t) {
    SelectSome(t);
    // The copied groups come from a second document that is gone before the paste runs. This works
    // because the clipboard holds written bytes, not pointers.
    auto other = MakeSampleGroupData();
    other->GetGroup(0)->m_name = "よそ";
    GroupCommandTest::Copy<CCaptureGroupGroup>(kCfCaptureGroupGroup, 2002, {other->GetGroup(0), other->GetGroup(1)});
}

void CopyParts(GroupCommandTest& t) {
    SelectSome(t);
    auto other = MakeSampleGroupData();
    // Copies a part group, a head and its grouped child, so the paste has to deal with a joined
    // part.
    GroupCommandTest::Copy<CCaptureGroupPart>(kCfCaptureGroupPart, 2001,
                                              {other->GetGroup(1)->GetPart(0), other->GetGroup(1)->GetPart(1)});
}

void CopyFrames(GroupCommandTest& t) {
    SelectSome(t);
    auto other = MakeSampleSequence();
    GroupCommandTest::Copy<CCaptureGroupFrame>(kCfCaptureGroupFrame, 2001, {other->GetFrame(1), other->GetFrame(2)});
}

template <class Command>
std::function<CCaptureCommand*()> Make() {
    // Gives back a function that makes a new command at each call, for commands that need no
    // arguments.
    return [] { return new Command; };
}

const GroupCommandCase kCases[] = {
    {"GroupAdd", SelectSome, Make<CCaptureGroupCommandGroupAdd>()},
    {"GroupCut", SelectSome, Make<CCaptureGroupCommandGroupCut>()},
    {"GroupDrag", SelectForDrag, [] { return new CCaptureGroupCommandGroupDrag(1, 0); }},
    {"GroupMiddle", SelectSome, Make<CCaptureGroupCommandGroupMiddle>()},
    {"GroupPaste", CopyGroups, Make<CCaptureGroupCommandGroupPaste>()},
    {"GroupProperty", SelectSome,
     [] {
         auto* command = new CCaptureGroupCommandGroupProperty(0);
         auto values = std::make_unique<CCaptureGroupGroup>();
         values->m_name = "改名";
         command->AddRecord(1, std::move(values));
         // The nested command changes a part of group 0 while the outer one renames group 1, so a
         // single undo step has to give back both.
         auto parts = std::make_unique<CCaptureGroupCommandPartProperty>(9);
         auto part = std::make_unique<CCaptureGroupPart>();
         part->m_alpha = 7;
         parts->AddRecord(2, 0, std::move(part));
         command->SetSubCommand(std::move(parts));
         return command;
     }},
    {"GroupRemove", SelectSome, Make<CCaptureGroupCommandGroupRemove>()},
    {"GroupReplicate", SelectSome, Make<CCaptureGroupCommandGroupReplicate>()},
    {"PartCut", SelectSome, Make<CCaptureGroupCommandPartCut>()},
    {"PartDrag", SelectForDrag, [] { return new CCaptureGroupCommandPartDrag(1, 0); }},
    {"PartGroup", SelectSome, [] { return new CCaptureGroupCommandPartGroup(2, 1); }},
    {"PartPaste", CopyParts, Make<CCaptureGroupCommandPartPaste>()},
    {"PartProperty", SelectSome,
     [] {
         auto* command = new CCaptureGroupCommandPartProperty(0);
         auto values = std::make_unique<CCaptureGroupPart>();
         values->m_srcRect = CRect(1, 2, 3, 4);
         values->m_dest = CPoint(-5, 6);
         // Part 2 is changed and, through the nested command, joined to a part group within the
         // same step.
         command->AddRecord(2, -1, std::move(values), std::make_unique<CCaptureGroupCommandPartGroup>(2, 1));
         return command;
     }},
    {"PartPropertyOfAnotherGroup", SelectSome,
     [] {
         auto* command = new CCaptureGroupCommandPartProperty(16);
         auto values = std::make_unique<CCaptureGroupPart>();
         values->m_dest = CPoint(40, 41);
         // The first number is the part and the second the group. Group 1 is current here, so the
         // command must reach group 0 without relying on the current one.
         command->AddRecord(0, 0, std::move(values));
         return command;
     }},
    {"PartRemove", SelectSome, Make<CCaptureGroupCommandPartRemove>()},
    {"PartReplicate", SelectSome, Make<CCaptureGroupCommandPartReplicate>()},
    {"FrameAdd", SelectSome, Make<CCaptureGroupCommandFrameAdd>()},
    {"FrameCut", SelectSome, Make<CCaptureGroupCommandFrameCut>()},
    {"FrameDrag", SelectSome, [] { return new CCaptureGroupCommandFrameDrag(2, 1); }},
    {"FramePaste", CopyFrames, Make<CCaptureGroupCommandFramePaste>()},
    {"FrameProperty", SelectSome,
     [] {
         auto* command = new CCaptureGroupCommandFrameProperty(0);
         auto values = std::make_unique<CCaptureGroupFrame>();
         // The sample has two groups, so 5 names none of them; the frame must carry the number
         // through undo and redo all the same.
         values->m_groupIndex = 5;
         values->m_x = CFrameInt(-7);
         values->SetDelayRaw(4321);
         command->AddRecord(2, std::move(values));
         return command;
     }},
    {"FrameRemove", SelectSome, Make<CCaptureGroupCommandFrameRemove>()},
    {"FrameReplicate", SelectSome, Make<CCaptureGroupCommandFrameReplicate>()},
};

INSTANTIATE_TEST_SUITE_P(All, GroupCommandRoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- groups ----

TEST_F(GroupCommandTest, NewGroupsAreNamedByTheCounterAndUndoGivesTheNameBack) {
    // Starts from empty data, so that the names begin at Group00.
    Use(std::make_unique<CCaptureGroupGroupData>());
    ASSERT_TRUE(Run(new CCaptureGroupCommandGroupAdd));
    EXPECT_EQ(GroupNames(), "Group00");
    EXPECT_EQ(Selection(groups->GetGroups()), "*");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(GroupNames(), "");
    ASSERT_TRUE(Redo());
    EXPECT_EQ(GroupNames(), "Group00");
    ASSERT_TRUE(Run(new CCaptureGroupCommandGroupAdd));
    ASSERT_TRUE(Run(new CCaptureGroupCommandGroupAdd));
    // Undoing the third add takes the name counter back with it: the next group is Group02 again,
    // not Group03.
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Run(new CCaptureGroupCommandGroupAdd));
    EXPECT_EQ(GroupNames(), "Group00 Group01 Group02");
    EXPECT_EQ(Selection(groups->GetGroups()), "00*");

    // The window's "データの追加(&I)" builds the same command.
    CCaptureGroupModeGroup mode;
    auto add = mode.CreateAddCommand(33922);
    ASSERT_NE(add, nullptr);
    // The list takes the raw pointer, so the unique_ptr must give it up first.
    ASSERT_TRUE(Run(add.release()));
    EXPECT_EQ(GroupNames(), "Group00 Group01 Group02 Group03");
    EXPECT_EQ(mode.CreateAddCommand(33921), nullptr);
}

TEST_F(GroupCommandTest, MiddleGroupsGoBetweenSelectedNeighbours) {
    Use(std::make_unique<CCaptureGroupGroupData>());
    for (int g = 0; g < 5; ++g) {
        CCaptureGroupGroup& group = *groups->GetGroup(groups->AddGroup());
        group.m_name = "G" + std::to_string(g);
        // Groups with an odd number get 3 parts, the others 2. Group g places them at (g + 1, -(g
        // + 1)), so G2 lies at (3, -3) and G3 at (4, -4).
        for (int k = 0; k < 2 + g % 2; ++k) AddGroupPart(group, CPoint(g + 1, -(g + 1)), CSize(4 + k, 4));
    }
    Select(groups->GetGroups(), {2, 3, 4}, 2);
    const std::vector<uint8_t> before = Body(*groups);
    // The selected groups 2, 3 and 4 form two neighbouring pairs, so one group is put between 2
    // and 3 and one between 3 and 4. The selection stays with the original groups, which move to
    // places 2, 4 and 6.
    ASSERT_TRUE(Run(new CCaptureGroupCommandGroupMiddle));
    EXPECT_EQ(GroupNames(), "G0 G1 G2 G2+ G3 G3+ G4");
    EXPECT_EQ(Selection(groups->GetGroups()), "00*0101");
    // G2 has 2 parts, G3 has 3: two averaged parts and G3's third.
    const CCaptureGroupGroup& middle = *groups->GetGroup(3);
    ASSERT_EQ(middle.GetPartCount(), 3);
    EXPECT_EQ(middle.GetPart(0)->m_dest, CPoint(3, -3));  // (3 + 4) / 2, (-3 - 4) / 2 toward zero
    // Both groups have a second part of size 5 x 4, so the average has that size too.
    EXPECT_EQ(middle.GetPart(1)->m_srcRect, CRect(0, 0, 5, 4));
    EXPECT_EQ(middle.GetPart(2)->m_dest, CPoint(4, -4));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Body(*groups), before);
    EXPECT_EQ(Selection(groups->GetGroups()), "00*11");

    Select(groups->GetGroups(), {0, 2}, 4);  // no two neighbours: a step that changes nothing
    ASSERT_TRUE(Run(new CCaptureGroupCommandGroupMiddle));
    EXPECT_EQ(GroupNames(), "G0 G1 G2 G3 G4");
    EXPECT_EQ(groups->GetCommandList().GetUndoCount(), 1u);  // the undone step made way
    ASSERT_TRUE(Undo());
    EXPECT_EQ(GroupNames(), "G0 G1 G2 G3 G4");
}

// The pasted group keeps its name even though the document already has one like it, and it becomes
// current.
TEST_F(GroupCommandTest, PastedGroupsGoToTheStartWithoutACurrentGroup) {
    Copy<CCaptureGroupGroup>(kCfCaptureGroupGroup, 2002, {groups->GetGroup(1)});
    Select(groups->GetGroups(), {}, -1);
    ASSERT_TRUE(Run(new CCaptureGroupCommandGroupPaste));
    EXPECT_EQ(GroupNames(), "二番目 Group00 二番目");
    EXPECT_EQ(Selection(groups->GetGroups()), "*00");
    // Undo must take out the group that was pasted, not the one now current at index 2.
    Select(groups->GetGroups(), {0}, 2);  // the selection changes after the paste
    ASSERT_TRUE(Undo());
    EXPECT_EQ(GroupNames(), "Group00 二番目");
}

TEST_F(GroupCommandTest, RenamingToTheSameTextBuildsNothingButACaseChangeRenames) {
    groups->GetGroup(0)->m_name = "Walk";
    // Null means there is nothing to run, so a rename to the same text leaves no step in the undo
    // list.
    EXPECT_EQ(CCaptureGroupCommandGroupProperty::CreateRename(*groups, 0, "Walk"), nullptr);
    auto rename = CCaptureGroupCommandGroupProperty::CreateRename(*groups, 0, "walk");
    ASSERT_NE(rename, nullptr);
    ASSERT_TRUE(Run(rename.release()));
    EXPECT_EQ(groups->GetGroup(0)->m_name, "walk");
    EXPECT_EQ(groups->GetCommandList().GetUndoMenuText(), "元に戻す(&U) - グループ名変更");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(groups->GetGroup(0)->m_name, "Walk");
    // A command without records is refused with a text of its own.
    EXPECT_FALSE(Run(new CCaptureGroupCommandGroupProperty(1)));
    EXPECT_EQ(CaptureErrorText(), "変更はありません。");
}

TEST_F(GroupCommandTest, EmptyArraysRefuseWithTheirTexts) {
    Use(std::make_unique<CCaptureGroupGroupData>());
    EXPECT_FALSE(Run(new CCaptureGroupCommandGroupRemove));
    EXPECT_EQ(CaptureErrorText(), "削除するデータがありません。");
    EXPECT_FALSE(Run(new CCaptureGroupCommandGroupReplicate));
    EXPECT_EQ(CaptureErrorText(), "複製するデータがありません。");
    CCaptureGroupSequenceData empty;
    window.sequenceData = &empty;
    EXPECT_FALSE(Run(new CCaptureGroupCommandFrameRemove));
    EXPECT_EQ(CaptureErrorText(), "削除するデータがありません。");
    // Refused commands leave no undo step, the frame command included, although it works on
    // another document.
    EXPECT_FALSE(groups->GetCommandList().CanUndo());
}

// ---- parts ----

TEST_F(GroupCommandTest, LockedPartsAreNeitherDeletedNorCut) {
    Select(groups->GetGroups(), {}, 0);
    Select(Parts(), {1}, 0);  // part 1 is locked
    const std::vector<uint8_t> before = Body(*groups);
    for (CCaptureCommand* command :
         std::initializer_list<CCaptureCommand*>{new CCaptureGroupCommandPartRemove, new CCaptureGroupCommandPartCut}) {
        EXPECT_FALSE(Run(command));
        EXPECT_EQ(CaptureErrorText(), "ロックされたパーツは削除できません。");
    }
    EXPECT_EQ(Body(*groups), before);
    Select(Parts(), {2}, 0);  // the locked part is neither selected nor current
    // Deleting takes the selected part 2 and the current part 0, so 3 - 2 = 1 is left. The locked
    // part moves from index 1 to index 0.
    ASSERT_TRUE(Run(new CCaptureGroupCommandPartRemove));
    EXPECT_EQ(groups->GetGroup(0)->GetPartCount(), 1);
    EXPECT_EQ(Part(0, 0).m_lock, 1);
}

TEST_F(GroupCommandTest, PastedPartsAreLooseAndExpanded) {
    // Part 1 is joined to part 0, which is collapsed in group 0.
    Copy<CCaptureGroupPart>(kCfCaptureGroupPart, 2001, {&Part(0, 0), &Part(0, 1)});
    Select(groups->GetGroups(), {}, 1);
    Select(Parts(1), {}, 1);
    // The two parts go in at the current index 1, which gives 3 + 2 = 5 parts and pushes the old
    // part 1 to index 3. The first pasted part becomes current and the second is selected.
    ASSERT_TRUE(Run(new CCaptureGroupCommandPartPaste));
    ASSERT_EQ(groups->GetGroup(1)->GetPartCount(), 5);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_FALSE(Part(1, i).IsGrouped()) << i;
        EXPECT_TRUE(Part(1, i).IsGroupOpen()) << i;
    }
    EXPECT_EQ(Selection(Parts(1)), "0*100");
}

TEST_F(GroupCommandTest, PartsPastedIntoNewDataBringGroup00AndLeaveWithIt) {
    // Must come before Use, which destroys the document this part belongs to.
    Copy<CCaptureGroupPart>(kCfCaptureGroupPart, 2001, {&Part(0, 0)});
    Use(std::make_unique<CCaptureGroupGroupData>());
    const std::vector<uint8_t> before = Body(*groups);
    ASSERT_TRUE(Run(new CCaptureGroupCommandPartPaste));
    EXPECT_EQ(GroupNames(), "Group00");
    EXPECT_EQ(groups->GetGroup(0)->GetPartCount(), 1);
    // The paste creates the group it needs within its own step, so one undo removes part and group
    // together and gives back the body of the empty document.
    EXPECT_EQ(groups->GetCommandList().GetUndoCount(), 1u);
    const std::vector<uint8_t> after = Body(*groups);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Body(*groups), before);
    EXPECT_EQ(groups->GetGroupCount(), 0);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Body(*groups), after);
}

TEST_F(GroupCommandTest, GroupsWithoutACurrentOneHandTheFirstToPastesAndDeletes) {
    Copy<CCaptureGroupPart>(kCfCaptureGroupPart, 2001, {&Part(1, 0)});
    // With no current group the command picks group 0 and makes it current, so the paste brings it
    // from 3 parts to 4.
    Select(groups->GetGroups(), {}, -1);
    Select(Parts(0), {}, 0);
    ASSERT_TRUE(Run(new CCaptureGroupCommandPartPaste));
    EXPECT_EQ(groups->GetGroups().GetCurrentIndex(), 0);
    EXPECT_EQ(groups->GetGroup(0)->GetPartCount(), 4);
    Select(groups->GetGroups(), {}, -1);
    Select(Parts(0), {}, 0);
    // The same choice is made for deleting: the current part 0 of group 0 goes, and 3 parts
    // remain.
    ASSERT_TRUE(Run(new CCaptureGroupCommandPartRemove));
    EXPECT_EQ(groups->GetGroup(0)->GetPartCount(), 3);
}

TEST_F(GroupCommandTest, TransparencyChangesBecomeTheDefaultOnlyByTheirOwnKind) {
    // The default for new parts is shared beyond this test, so the test begins and ends by setting
    // 0 with the flag true.
    Part(0, 0).SetTransparent(0, true);
    auto run = [&](uint8_t kind, uint8_t value) {
        auto* command = new CCaptureGroupCommandPartProperty(kind);
        auto values = std::make_unique<CCaptureGroupPart>();
        // Copies the part's present values first, so that transparency is the one thing that
        // differs.
        values->CopyAttributes(Part(0, 0));
        values->m_transparent = value;
        command->AddRecord(0, 0, std::move(values));
        return Run(command);
    };
    ASSERT_TRUE(run(5, 1));
    EXPECT_EQ(Part(0, 0).m_transparent, 1);
    // A newly built part shows the present default. Kind 5 changes it along with the part, and
    // undo and redo carry it back and forth.
    EXPECT_EQ(CCaptureGroupPart().m_transparent, 1);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(CCaptureGroupPart().m_transparent, 0);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(CCaptureGroupPart().m_transparent, 1);
    // Kind 0 sets the part back to 0 but leaves the default at 1.
    ASSERT_TRUE(run(0, 0));
    EXPECT_EQ(Part(0, 0).m_transparent, 0);
    EXPECT_EQ(CCaptureGroupPart().m_transparent, 1);
    Part(0, 0).SetTransparent(0, true);
}

TEST_F(GroupCommandTest, GroupingAGroupedPartIsRefused) {
    Select(groups->GetGroups(), {}, 0);
    ASSERT_TRUE(Part(0, 1).IsGrouped());
    // The second argument asks to join with 1 and to release with 0. Part 1 is already joined, so
    // joining is refused without an undo step, while releasing it succeeds.
    EXPECT_FALSE(Run(new CCaptureGroupCommandPartGroup(1, 1)));
    EXPECT_FALSE(CaptureErrorText().empty());
    EXPECT_FALSE(groups->GetCommandList().CanUndo());
    ASSERT_TRUE(Run(new CCaptureGroupCommandPartGroup(1, 0)));
    EXPECT_FALSE(Part(0, 1).IsGrouped());
    EXPECT_EQ(groups->GetCommandList().GetUndoMenuText(), "元に戻す(&U) - パーツのグループ化を解除");
}

// With 65538 parts the last index is 65537. Cut to 16 bits it would become 65537 - 65536 = 1, so
// part 1 is checked to be unmoved. The -1 stands in the place of a group index and here reaches
// the current group 0.
TEST_F(GroupCommandTest, RecordsPastSixtyFiveThousandAddressTheirOwnPart) {
    Select(groups->GetGroups(), {}, 0);
    CCaptureGroupGroup& group = *groups->GetGroup(0);
    while (group.GetPartCount() < 65538) AddGroupPart(group, CPoint(0, 0), CSize(1, 1));
    auto* command = new CCaptureGroupCommandPartProperty(3);
    auto values = std::make_unique<CCaptureGroupPart>();
    values->m_dest = CPoint(77, 0);
    command->AddRecord(65537, -1, std::move(values));
    const CPoint first = group.GetPart(1)->m_dest;
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(group.GetPart(65537)->m_dest, CPoint(77, 0));
    EXPECT_EQ(group.GetPart(1)->m_dest, first);
}

// ---- frames ----

std::vector<int> ShownGroups(const CCaptureGroupSequenceData& sequence) {
    std::vector<int> shown;
    for (int i = 0; i < sequence.GetFrameCount(); ++i) shown.push_back(sequence.GetFrame(i)->m_groupIndex);
    return shown;
}

TEST_F(GroupCommandTest, NewFramesShowTheGroupAfterTheCurrentFramesGroup) {
    CCaptureGroupSequenceData fresh;
    window.sequenceData = &fresh;
    // The first frame of an empty sequence shows group 0, and each later one the number after the
    // current frame's. The number may pass the sample's two groups.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Run(new CCaptureGroupCommandFrameAdd));
    EXPECT_EQ(ShownGroups(fresh), (std::vector<int>{0, 1, 2}));
    Select(fresh.GetFrames(), {}, 1);
    // Frame 1 is current and shows group 1, so the new frame goes in at index 2, shows group 2 and
    // becomes current.
    ASSERT_TRUE(Run(new CCaptureGroupCommandFrameAdd));
    EXPECT_EQ(ShownGroups(fresh), (std::vector<int>{0, 1, 2, 2}));
    EXPECT_EQ(Selection(fresh.GetFrames()), "00*0");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(ShownGroups(fresh), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(fresh.GetFrames().GetCurrentIndex(), 2);  // the frame that took its place

    CCaptureGroupModeSequence mode;
    auto add = mode.CreateAddCommand(33922);
    ASSERT_TRUE(Run(add.release()));
    EXPECT_EQ(fresh.GetFrameCount(), 4);
}

TEST_F(GroupCommandTest, FramePropertiesClampAndLeaveTheDefaultsAlone) {
    // Taken before the commands run, so it holds the defaults that new frames are compared with at
    // the end.
    const CCaptureGroupFrame fresh;
    auto after = std::make_unique<CCaptureGroupFrame>();
    after->SetAfterMode(4);
    auto* command = new CCaptureGroupCommandFrameProperty(6);
    command->AddRecord(0, std::move(after));
    ASSERT_TRUE(Run(command));
    // The value 4 asked for above arrives as 3, the highest mode.
    EXPECT_EQ(sequence->GetFrame(0)->GetAfterMode(), 3);
    auto delay = std::make_unique<CCaptureGroupFrame>();
    delay->SetDelayRaw(12345);
    command = new CCaptureGroupCommandFrameProperty(5);
    command->AddRecord(1, std::move(delay));
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(sequence->GetFrame(1)->GetDelayRaw(), 12345);
    // Unlike the transparency of parts, these changes do not carry over to frames made later.
    EXPECT_EQ(CCaptureGroupFrame().GetDelayRaw(), fresh.GetDelayRaw());
    EXPECT_EQ(CCaptureGroupFrame().GetAfterMode(), fresh.GetAfterMode());

    // A record index past 65,535 reaches its own frame.
    while (sequence->GetFrameCount() < 65538) sequence->AppendFrame(new CCaptureGroupFrame);
    auto use = std::make_unique<CCaptureGroupFrame>();
    use->m_use = 0;
    command = new CCaptureGroupCommandFrameProperty(1);
    // As with parts, 65537 cut to 16 bits would be 1, so frame 1 must still be in use afterwards.
    command->AddRecord(65537, std::move(use));
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(sequence->GetFrame(65537)->m_use, 0);
    EXPECT_EQ(sequence->GetFrame(1)->m_use, 1);
}

}  // namespace

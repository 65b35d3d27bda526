// The list operations over a grouped element array: each run gives the
// order and flags asked for, and each undo gives order and flags back.
#include <gtest/gtest.h>

#include <string>

#include "core/CBaseDataPtrArray.h"
#include "platform/CCmdUI.h"
#include "undo/CSupportCustomList.h"
#include "undo/CUndoRedoCommand.h"

namespace {

// Runs list operations on a small CBaseDataPtrArray and compares order, group flags, selection
// flags and current index as one string. Build turns a text such as AB+C into elements and State
// turns them back, so a test reads as the text before, after the run and after the undo.
// ListCommand joins an operation to CUndoRedoCommand: the command supplies the array and the
// refresh callbacks, the operation does the work. Operations made of smaller steps ask the command
// for inner commands through CreateSelectCommand or CreateChangeEditCommand. The command-state
// rules are checked separately, with a probe in place of a menu item.
class Item : public CBaseData {
public:
    explicit Item(std::string name) : name(std::move(name)) {}
    std::string name;
};

// Elements named by letters; a "+" before a letter joins it to the group of
// the element before it; a "*" selects it.
class ListFixture : public ::testing::Test {
protected:
    void Build(const std::string& spec, int current) {
        for (size_t i = 0; i < spec.size(); ++i) {
            // Flags may come in either order, but a letter has to follow them; they apply to that
            // one element.
            bool grouped = false, selected = false;
            while (spec[i] == '+' || spec[i] == '*') (spec[i++] == '+' ? grouped : selected) = true;
            auto* item = new Item(std::string(1, spec[i]));
            // Appends to what the array already holds, so a second Build in one test needs
            // DeleteAll first.
            array.InsertElement(array.GetSize(), item, false, false);
            item->SetGrouped(grouped);
            item->SetSelected(selected);
        }
        array.SetCurrentIndex(current);
    }
    // Order, with flags as Build reads them.
    std::string State() const {
        std::string s;
        for (int i = 0; i < array.GetSize(); ++i) {
            const auto* item = static_cast<const Item*>(array.GetAt(i));
            // The group mark comes before the selection mark, so expected strings write +*B, never
            // *+B. The current element shows after the @ and gets no mark of its own unless its
            // flag is set.
            if (item->IsGrouped()) s += '+';
            if (item->IsSelected()) s += '*';
            s += item->name;
        }
        return s + "@" + std::to_string(array.GetCurrentIndex());
    }
    CBaseDataPtrArray array;
};

// A list command the way the panels' commands are made.
template <class Operation>
class ListCommand : public CUndoRedoCommand, public Operation {
public:
    // The arguments go to the operation in its own order. The array is kept by reference and has
    // to outlive the command.
    template <class... Args>
    ListCommand(CBaseDataPtrArray& array, Args... args) : Operation(args...), m_array(array) {}
    CBaseDataPtrArray* GetItemArray() override { return &m_array; }
    void Undo() override { Operation::UndoOperation(); }
    void Redo() override { Operation::RedoOperation(); }
    int refreshes = 0;

protected:
    CBaseDataPtrArray& m_array;
};

struct SelectCommand : ListCommand<CSupportCustomListSelect> {
    using ListCommand::ListCommand;
    // The word passed in names the element in messages, as in 指定レイヤが範囲外です。
    bool Execute() override { return ExecuteOperation("レイヤ"); }
    void RefreshItem(int) override { ++refreshes; }
};

template <class Operation>
struct GroupOfSelects : ListCommand<Operation> {
    using ListCommand<Operation>::ListCommand;
    // The this-> is needed because the base depends on the template parameter; without it the name
    // is not looked up there.
    bool Execute() override { return this->ExecuteOperation("レイヤ"); }
    void RefreshAll() override { ++this->refreshes; }
    std::unique_ptr<CUndoRedoCommand> CreateSelectCommand(int index, bool select) override {
        auto command = std::make_unique<SelectCommand>(this->m_array, index, select);
        // Inner commands stay silent, so changing many elements refreshes the list once, from the
        // outer command.
        command->SetRefresh(false);
        return command;
    }
};

struct ChangeEditCommand : ListCommand<CSupportCustomListChangeEditSingle> {
    using ListCommand::ListCommand;
    bool Execute() override { return ExecuteOperation("レイヤ"); }
    void RefreshItem(int, int) override { ++refreshes; }
    void RefreshAll(int) override { ++refreshes; }
};

struct MoveEditCommand : ListCommand<CSupportCustomListChangeEditSingleConstant> {
    using ListCommand::ListCommand;
    bool Execute() override { return ExecuteOperation(); }
    // The operation works out the target index and leaves the change itself to this inner command.
    std::unique_ptr<CUndoRedoCommand> CreateChangeEditCommand(int index, int) override {
        return std::make_unique<ChangeEditCommand>(m_array, index);
    }
};

struct HoldSelectCommand : ListCommand<CSupportCustomListChangeEditHoldSelect> {
    using ListCommand::ListCommand;
    bool Execute() override { return ExecuteOperation("レイヤ"); }
    void RefreshItem(int, int) override { ++refreshes; }
    std::unique_ptr<CUndoRedoCommand> CreateSelectCommand(int index, bool select) override {
        auto command = std::make_unique<SelectCommand>(m_array, index, select);
        command->SetRefresh(false);
        return command;
    }
    // Passes on the operation's own size, which counts the inner select command when there is one.
    int64_t GetSize(bool recompute) override { return GetOperationSize(recompute); }
};

template <class Operation>
struct PlainCommand : ListCommand<Operation> {
    using ListCommand<Operation>::ListCommand;
    bool Execute() override { return this->ExecuteOperation(); }
    void RefreshAll() override { ++this->refreshes; }
};

using ListOperations = ListFixture;

TEST_F(ListOperations, SelectRefusesTheCurrentAndTheAlreadySelected) {
    Build("A*BC", 0);
    // A is current and cannot be selected, B already is, and index 3 is one past the end.
    SelectCommand current(array, 0, true);
    EXPECT_FALSE(current.Execute());
    EXPECT_EQ(CUndoRedoCommand::LastError(), "編集レイヤの選択を設定する事は出来ません。");
    SelectCommand again(array, 1, true);
    EXPECT_FALSE(again.Execute());
    EXPECT_EQ(CUndoRedoCommand::LastError(), "既に選択されています。");
    SelectCommand outside(array, 3, true);
    EXPECT_FALSE(outside.Execute());
    EXPECT_EQ(CUndoRedoCommand::LastError(), "指定レイヤが範囲外です。");
    SelectCommand c(array, 2, true);
    ASSERT_TRUE(c.Execute());
    EXPECT_EQ(State(), "A*B*C@0");
    c.Undo();
    EXPECT_EQ(State(), "A*BC@0");
    EXPECT_EQ(array.GetSelectedCount(), 2) << "the current element counts";
}

TEST_F(ListOperations, SelectBetweenLeavesOnlyTheRange) {
    Build("*ABCDEFG*H", 5);
    const std::string before = State();
    // Covers C at 2 up to the current F at 5. A and H lose their flags and C, D and E gain them,
    // while F stays unmarked as the current one: five changes, one refresh.
    GroupOfSelects<CSupportCustomListSelectBetween> command(array, 2);
    ASSERT_TRUE(command.Execute());
    EXPECT_EQ(State(), "AB*C*D*EFGH@5");
    EXPECT_EQ(command.refreshes, 1);
    command.Undo();
    EXPECT_EQ(State(), before);
    command.Redo();
    EXPECT_EQ(State(), "AB*C*D*EFGH@5");
}

TEST_F(ListOperations, SelectAllAndUndo) {
    Build("A*BC", 2);
    GroupOfSelects<CSupportCustomListSelectAll> command(array);
    ASSERT_TRUE(command.Execute());
    EXPECT_EQ(State(), "*A*BC@2");
    command.Undo();
    EXPECT_EQ(State(), "A*BC@2");
    GroupOfSelects<CSupportCustomListSelectAll> again(array);
    // The command named again was built before this, yet it judges the list when executed, after
    // the redo has selected everything.
    command.Redo();
    EXPECT_FALSE(again.Execute());
    EXPECT_EQ(CUndoRedoCommand::LastError(), "既に全てのレイヤが選択されています。");
}

TEST_F(ListOperations, ChangeEditMakesTheOnlySelectedOneAndUndoGivesFlagsBack) {
    Build("*AB*CD", 1);
    const std::string before = State();
    ChangeEditCommand command(array, 3);
    // Moving the edit element drops the flags of A and C; the undo has to restore them and not
    // just the index.
    ASSERT_TRUE(command.Execute());
    EXPECT_EQ(State(), "ABCD@3");
    command.Undo();
    EXPECT_EQ(State(), before);
    command.Redo();
    EXPECT_EQ(State(), "ABCD@3");
    ChangeEditCommand same(array, 3);
    EXPECT_FALSE(same.Execute());
    EXPECT_EQ(CUndoRedoCommand::LastError(), "既に編集レイヤとなっています。");
}

struct MoveEditCase {
    int kind, current, expected;
};
class MoveEdit : public ListFixture, public ::testing::WithParamInterface<MoveEditCase> {};
TEST_P(MoveEdit, LandsWhereTheKindSays) {
    // Indices are A 0, B 1, C 2, D 3, E 4, F 5, with C and D in B's group. Kind 7 goes from B at 1
    // to E at 4, past the members; kind 1 goes from D at 3 to C at 2, a member.
    Build("AB+C+DEF", GetParam().current);
    MoveEditCommand command(array, GetParam().kind);
    ASSERT_TRUE(command.Execute()) << CUndoRedoCommand::LastError();
    EXPECT_EQ(array.GetCurrentIndex(), GetParam().expected);
    command.Undo();
    EXPECT_EQ(array.GetCurrentIndex(), GetParam().current);
}
INSTANTIATE_TEST_SUITE_P(Kinds, MoveEdit,
                         ::testing::Values(MoveEditCase{0, 3, 0}, MoveEditCase{1, 3, 2}, MoveEditCase{2, 3, 4},
                                           MoveEditCase{3, 0, 5}, MoveEditCase{4, 0, 5}, MoveEditCase{5, 5, 0},
                                           MoveEditCase{7, 0, 1}, MoveEditCase{7, 1, 4}, MoveEditCase{6, 4, 1},
                                           MoveEditCase{9, 5, 0}));

TEST_F(ListOperations, DraggingAHeadMovesItsMembersAndAMemberStaysInItsGroup) {
    Build("AB+C+DE", 1);
    // The first number is the distance, the second the index. B takes C and D with it past E, and
    // the current index follows B from 1 to 2.
    PlainCommand<CSupportCustomListDrag> drag(array, 1, 1);
    ASSERT_TRUE(drag.Execute());
    EXPECT_EQ(State(), "AEB+C+D@2");
    drag.Undo();
    EXPECT_EQ(State(), "AB+C+DE@1");

    array.SetCurrentIndex(2);
    // C at 2 is asked to move 5 but stops after 1, behind D.
    PlainCommand<CSupportCustomListDrag> member(array, 5, 2);
    ASSERT_TRUE(member.Execute());
    EXPECT_EQ(State(), "AB+D+CE@3") << "only as far as the end of its group";
    member.Undo();
    EXPECT_EQ(State(), "AB+C+DE@2");
    PlainCommand<CSupportCustomListDrag> none(array, 0, 2);
    EXPECT_FALSE(none.Execute());
    EXPECT_EQ(CUndoRedoCommand::LastError(), "移動量が0です。");
}

TEST_F(ListOperations, SortUpAtTheTopIsRefusedAndBottomUndoes) {
    Build("A*BC+DE", 0);
    PlainCommand<CSupportCustomListSort> up(array, 1);
    EXPECT_FALSE(up.Execute());
    EXPECT_EQ(CUndoRedoCommand::LastError(), "これ以上は移動出来ません。");
    EXPECT_EQ(State(), "A*BC+DE@0");
    // The current A and the selected B move together, in order, below C with its member and E; A
    // ends at 3.
    PlainCommand<CSupportCustomListSort> bottom(array, 3);
    ASSERT_TRUE(bottom.Execute());
    EXPECT_EQ(State(), "C+DEA*B@3");
    bottom.Undo();
    EXPECT_EQ(State(), "A*BC+DE@0");
    bottom.Redo();
    EXPECT_EQ(State(), "C+DEA*B@3");
}

TEST_F(ListOperations, ReversingKeepsTheOthersInPlace) {
    Build("AxBC", 0);
    array.GetAt(2)->SetSelected(true);
    array.GetAt(3)->SetSelected(true);
    // A, as current, counts with B and C. Their slots 0, 2 and 3 are refilled as C, B, A, and x
    // stays at 1.
    PlainCommand<CSupportCustomListSortInvert> reverse(array);
    ASSERT_TRUE(reverse.Execute());
    EXPECT_EQ(State(), "*Cx*BA@3");
    reverse.Undo();
    EXPECT_EQ(State(), "Ax*B*C@0");
}

TEST_F(ListOperations, ReversingCarriesGroupMembers) {
    Build("A+a*Bx*C+c", 0);
    // Whole groups trade places: A with a and C with c swap around B, the middle one of the three.
    // C and c fill 0 and 1, so A lands at 4.
    PlainCommand<CSupportCustomListSortInvert> reverse(array);
    ASSERT_TRUE(reverse.Execute());
    EXPECT_EQ(State(), "*C+c*BxA+a@4");
    reverse.Undo();
    EXPECT_EQ(State(), "A+a*Bx*C+c@0");
}

TEST_F(ListOperations, GroupingSwapsFlagsBack) {
    Build("A*BC", 2);
    // With -1 the selected B and the current C are grouped. Repeating it would change nothing and
    // is refused.
    PlainCommand<CSupportCustomListGroup> group(array, -1, true);
    ASSERT_TRUE(group.Execute());
    EXPECT_EQ(State(), "A+*B+C@2");
    group.Undo();
    EXPECT_EQ(State(), "A*BC@2");
    group.Redo();
    PlainCommand<CSupportCustomListGroup> again(array, -1, true);
    EXPECT_FALSE(again.Execute());
    EXPECT_EQ(CUndoRedoCommand::LastError(), "グループ化処理後の結果が変わりそうにありません（＾＾；");
    // Index 0 has no element before it whose group it could join.
    PlainCommand<CSupportCustomListGroup> first(array, 0, true);
    EXPECT_FALSE(first.Execute());
}

TEST_F(ListOperations, HoldSelectKeepsTheOldEditElementSelected) {
    // Unselected target: selected by an inner command, which the undo takes back.
    Build("AB*CD", 1);
    // D is selected by the inner command, then becomes current and loses its flag, while B gains
    // one.
    HoldSelectCommand command(array, 3);
    ASSERT_TRUE(command.Execute());
    EXPECT_EQ(State(), "A*B*CD@3");
    EXPECT_GT(command.GetSize(true), 0) << "the inner select command counts";
    command.Undo();
    EXPECT_EQ(State(), "AB*CD@1");
    command.Redo();
    EXPECT_EQ(State(), "A*B*CD@3");

    // Selected target: no inner command; the undo selects it again.
    array.DeleteAll();
    Build("AB*CD", 1);
    // C already has the flag and loses it on becoming current, so the undo has to set it again.
    HoldSelectCommand selected(array, 2);
    ASSERT_TRUE(selected.Execute());
    EXPECT_EQ(State(), "A*BCD@2");
    EXPECT_EQ(selected.GetSize(true), 0);
    selected.Undo();
    EXPECT_EQ(State(), "AB*CD@1");

    // A marker in the shared message: the empty text afterwards proves that the failing call
    // cleared it.
    CUndoRedoCommand::LastError() = "x";
    HoldSelectCommand same(array, 1);
    EXPECT_FALSE(same.Execute());
    EXPECT_EQ(CUndoRedoCommand::LastError(), "") << "fails without a message";
    HoldSelectCommand outside(array, 4);
    EXPECT_FALSE(outside.Execute());
    EXPECT_EQ(CUndoRedoCommand::LastError(), "指定レイヤが範囲外です。");
    EXPECT_EQ(State(), "AB*CD@1");
}

TEST_F(ListOperations, HoldSelectUndoGivesASelectedEditElementItsFlagBack) {
    Build("A*BC", 0);
    // The current element may carry a flag too. Clearing it blindly on undo would give A*BC
    // instead.
    array.GetAt(0)->SetSelected(true);
    HoldSelectCommand command(array, 1);
    ASSERT_TRUE(command.Execute());
    command.Undo();
    EXPECT_EQ(State(), "*A*BC@0");
}

// Records what a command-state rule set; -1 where it set nothing.
class StateProbe : public CCmdUI {
public:
    void Enable(bool on) override { enabled = on ? 1 : 0; }
    void SetCheck(int check) override { checked = check; }
    int enabled = -1, checked = -1;
};

struct StateCase {
    const char* list;
    int current;
    const char* rule;  // "edit", "sort", "invert" or "group"
    int kind;
    int enabled, checked;
};
class CommandStates : public ListFixture, public ::testing::WithParamInterface<StateCase> {};
TEST_P(CommandStates, FollowTheList) {
    const StateCase& c = GetParam();
    Build(c.list, c.current);
    StateProbe probe;
    // Made a string so that == compares text; on two char pointers it would compare addresses.
    const std::string rule = c.rule;
    if (rule == "edit")
        CSupportCustomListChangeEditSingleConstant::UpdateCmdUI(c.kind, array, probe);
    else if (rule == "sort")
        CSupportCustomListSort::UpdateCmdUI(c.kind, array, probe);
    else if (rule == "invert")
        CSupportCustomListSortInvert::UpdateCmdUI(array, probe);
    else
        CSupportCustomListGroup::UpdateCmdUI(array, probe);
    EXPECT_EQ(probe.enabled, c.enabled);
    EXPECT_EQ(probe.checked, c.checked);
}
// With AB+C at 1, edit kind 7 is disabled, as no group head follows B; with A+BC at 1 it is
// enabled, as C follows. Sort kind 3 is disabled for the lone member in A+BC, and kind 2 enabled
// for B in A+B+C, which has C below it. Edit kind 10 and sort kind 4 match no rule and leave both
// fields at -1.
INSTANTIATE_TEST_SUITE_P(Rules, CommandStates,
                         ::testing::Values(
                             // Moving the edit element.
                             StateCase{"ABC", 0, "edit", 0, 0, -1}, StateCase{"A*BC", 0, "edit", 0, 1, -1},
                             StateCase{"ABC", 0, "edit", 1, 0, -1}, StateCase{"ABC", 1, "edit", 1, 1, -1},
                             StateCase{"ABC", 2, "edit", 2, 0, -1}, StateCase{"ABC", 2, "edit", 3, 0, -1},
                             StateCase{"AB*C", 2, "edit", 3, 1, -1}, StateCase{"ABC", 0, "edit", 4, 1, -1},
                             StateCase{"A", 0, "edit", 5, 0, -1}, StateCase{"A+B+C", 1, "edit", 6, 0, -1},
                             StateCase{"A+BC", 1, "edit", 7, 1, -1}, StateCase{"AB+C", 1, "edit", 7, 0, -1},
                             StateCase{"A", 0, "edit", 10, -1, -1},
                             // Sort: siblings on the element's own level.
                             StateCase{"ABC", 0, "sort", 0, 0, -1}, StateCase{"ABC", 0, "sort", 3, 1, -1},
                             StateCase{"A+BC", 1, "sort", 3, 0, -1}, StateCase{"A+B+C", 1, "sort", 2, 1, -1},
                             StateCase{"AB+C", 2, "sort", 1, 0, -1}, StateCase{"A*BC", 0, "sort", 1, 1, -1},
                             StateCase{"ABC", 0, "sort", 4, -1, -1},
                             // Reverse order.
                             StateCase{"ABC", 1, "invert", 0, 0, -1}, StateCase{"A*BC", 2, "invert", 0, 1, -1},
                             // Group: not at the first element, checked when every selected one is grouped;
                             // disabled, it carries no mark.
                             StateCase{"ABC", 0, "group", 0, 0, 0}, StateCase{"*ABC", 2, "group", 0, 0, 0},
                             StateCase{"ABC", 1, "group", 0, 1, 0}, StateCase{"A+B+*C", 1, "group", 0, 1, 1},
                             StateCase{"A+B*C", 1, "group", 0, 1, 0}));

TEST_F(ListOperations, IndicesPastSixteenBitsAreKept) {
    // The last index is 70000; cut to 16 bits it would be 70000 - 65536 = 4464.
    for (int i = 0; i < 70001; ++i) array.InsertElement(array.GetSize(), new Item("x"), false, false);
    array.SetCurrentIndex(0);
    ChangeEditCommand command(array, 70000);
    ASSERT_TRUE(command.Execute());
    EXPECT_EQ(array.GetCurrentIndex(), 70000);
    command.Undo();
    EXPECT_EQ(array.GetCurrentIndex(), 0);
}

}  // namespace

/*
 * Checks an owning pointer array whose elements carry a selected and a grouped flag, while the
 * array holds the current index and running counts of those flags. Flag setters on an element
 * change its owner's counts, so the tests compare the array's figures with a recount from the
 * flags after inserts, removals, moves and copies. Groups have no object of their own: a grouped
 * element belongs to the nearest ungrouped element before it, or to the first element when there
 * is none. Order turns the state into a short string, and Build does the reverse.
 */
#include <gtest/gtest.h>
#include <memory>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CBaseDataPtrArray.h"

namespace {

// A minimal concrete element: a letter to recognise it by in Order's strings, and a number for the
// lookup tests.
class Item : public CBaseData {
public:
    explicit Item(char name, int number = 0) : m_name(name), m_number(number) {}
    int GetNumber() const override { return m_number; }
    CBaseData* Clone() const override { return new Item(*this); }
    char Name() const { return m_name; }
    void SetNumber(int number) { m_number = number; }

private:
    // Private, so outside code can copy an item only through Clone, which reaches this constructor
    // as a member.
    Item(const Item&) = default;
    char m_name;
    int m_number;
};

// The cast is unchecked. It holds because the arrays in these tests are filled with Items alone,
// and Clone makes Items too.
Item* At(const CBaseDataPtrArray& a, int i) { return static_cast<Item*>(a.GetAt(i)); }

// The order with the list flags: "+" before a grouped element, "*" after a
// selected one, e.g. "A +B* C".
std::string Order(const CBaseDataPtrArray& a) {
    std::string s;
    for (int i = 0; i < a.GetSize(); ++i) {
        if (i) s += ' ';
        if (At(a, i)->IsGrouped()) s += '+';
        s += At(a, i)->Name();
        if (At(a, i)->IsSelected()) s += '*';
    }
    return s;
}

// The counts recomputed from the flags, as the array must keep them.
void ExpectCountsMatchFlags(const CBaseDataPtrArray& a) {
    int selected = 0, grouped = 0, selectedGrouped = 0;
    for (int i = 0; i < a.GetSize(); ++i) {
        const CBaseData* e = a.GetAt(i);
        // The flag setters reach the counters through the owner, so an element with a stale owner
        // would let the counts drift unnoticed.
        EXPECT_EQ(e->GetOwner(), &a);
        // Being current counts on top of the selected flag, so one element can add two: "+E*" with
        // E current gives 2 selected, 1 grouped and 2 selected grouped.
        selected += e->IsSelected() + (i == a.GetCurrentIndex());
        grouped += e->IsGrouped();
        // The grouped flag works as a factor of 0 or 1, so an ungrouped element adds nothing here
        // even when it is selected and current.
        selectedGrouped += e->IsGrouped() * (e->IsSelected() + (i == a.GetCurrentIndex()));
    }
    EXPECT_EQ(a.GetSelectedCount(), selected);
    EXPECT_EQ(a.GetGroupedCount(), grouped);
    EXPECT_EQ(a.GetSelectedGroupedCount(), selectedGrouped);
}

// One operation and the whole state expected after it. The rows run on the same array, so each
// starts from what the row above left; a row added or moved changes what the later ones must
// expect.
struct Step {
    const char* what;
    std::function<void(CBaseDataPtrArray&)> op;
    const char* order;
    // A current of -1 means that no element is current. The three counts follow the rule of
    // ExpectCountsMatchFlags, with the current element added to its own flag.
    int current, selected, grouped, selectedGrouped;
};

// Sets the flags while the item has no owner, so no array counts them yet and InsertElement has
// to. It also gets round the rule that the first element cannot be grouped, which holds for the
// setter inside an array: E goes in at index 0 and stays "+E*".
Item* Flagged(char name, bool selected, bool grouped) {
    auto* item = new Item(name);
    item->SetSelected(selected);
    item->SetGrouped(grouped);
    return item;
}

// Walks one array through the table. With a true third argument InsertElement keeps the current
// element and the newcomer's selected flag; with false both go, which is why G arrives selected
// and ends as plain "G" with a current of -1.
TEST(BaseDataPtrArray, CountersStayExactThroughEveryOperation) {
    const Step steps[] = {
        {"first element with both flags becomes current",
         [](auto& a) { a.InsertElement(0, new Item('A'), true, true); }, "A", 0, 1, 0, 0},
        {"append keeps current", [](auto& a) { a.InsertElement(1, new Item('B'), true, true); }, "A B", 0, 1, 0, 0},
        {"insert before current shifts it", [](auto& a) { a.InsertElement(0, new Item('C'), true, true); }, "C A B", 1,
         1, 0, 0},
        {"insert without keep leaves none current", [](auto& a) { a.InsertElement(1, new Item('D'), false, true); },
         "C D A B", -1, 0, 0, 0},
        {"set current", [](auto& a) { a.SetCurrentIndex(2); }, "C D A B", 2, 1, 0, 0},
        {"group B", [](auto& a) { a.GetAt(3)->SetGrouped(true); }, "C D A +B", 2, 1, 1, 0},
        {"group the current element", [](auto& a) { a.GetAt(2)->SetGrouped(true); }, "C D +A +B", 2, 1, 2, 1},
        {"select a grouped element", [](auto& a) { a.GetAt(3)->SetSelected(true); }, "C D +A +B*", 2, 2, 2, 2},
        {"the first element cannot be grouped", [](auto& a) { a.GetAt(0)->SetGrouped(true); }, "C D +A +B*", 2, 2, 2,
         2},
        {"select D", [](auto& a) { a.GetAt(1)->SetSelected(true); }, "C D* +A +B*", 2, 3, 2, 2},
        {"selecting twice counts once", [](auto& a) { a.GetAt(1)->SetSelected(true); }, "C D* +A +B*", 2, 3, 2, 2},
        {"deselect all but the current", [](auto& a) { a.DeselectAll(); }, "C D +A +B", 2, 1, 2, 1},
        {"deselect all with only the current is a no-op", [](auto& a) { a.DeselectAll(); }, "C D +A +B", 2, 1, 2, 1},
        {"remove before current", [](auto& a) { a.RemoveElement(0, true); }, "D +A +B", 1, 1, 2, 1},
        {"removing the head leaves its members grouped", [](auto& a) { a.RemoveElement(0, true); }, "+A +B", 0, 1, 2,
         1},
        {"insert at the front keeps the element's flags",
         [](auto& a) { a.InsertElement(0, Flagged('E', true, true), true, true); }, "+E* +A +B", 1, 2, 3, 2},
        {"insert a grouped selected element", [](auto& a) { a.InsertElement(3, Flagged('F', true, true), true, true); },
         "+E* +A +B +F*", 1, 3, 4, 3},
        {"remove the current element: its successor becomes current", [](auto& a) { a.RemoveElement(1, true); },
         "+E* +B +F*", 1, 3, 3, 3},
        {"remove a selected grouped element", [](auto& a) { delete a.RemoveElement(2, false); }, "+E* +B", 1, 2, 2, 2},
        {"remove the current last element: the new last becomes current", [](auto& a) { a.RemoveElement(1, true); },
         "+E*", 0, 2, 1, 2},
        {"clear current", [](auto& a) { a.ClearCurrent(); }, "+E*", -1, 1, 1, 1},
        {"set current by identity", [](auto& a) { a.SetCurrentElement(a.GetAt(0)); }, "+E*", 0, 2, 1, 2},
        {"remove the only element", [](auto& a) { a.RemoveElement(0, true); }, "", -1, 0, 0, 0},
        {"first element into an empty array without keep",
         [](auto& a) { a.InsertElement(0, Flagged('G', true, false), false, true); }, "G", -1, 0, 0, 0},
        {"second element with flags", [](auto& a) { a.InsertElement(1, Flagged('H', true, true), true, false); },
         "G +H*", -1, 1, 1, 1},
        {"plain move of a member to the front drops its grouped flag", [](auto& a) { a.MoveItem(1, 0, false); }, "H* G",
         -1, 1, 0, 0},
        {"delete all", [](auto& a) { a.DeleteAll(); }, "", -1, 0, 0, 0},
    };
    CBaseDataPtrArray a;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.op(a);
        EXPECT_EQ(Order(a), step.order);
        EXPECT_EQ(a.GetCurrentIndex(), step.current);
        EXPECT_EQ(a.GetSelectedCount(), step.selected);
        EXPECT_EQ(a.GetGroupedCount(), step.grouped);
        EXPECT_EQ(a.GetSelectedGroupedCount(), step.selectedGrouped);
        // The table's figures were written by hand; the recount ties them to the flags and also
        // checks the owners.
        ExpectCountsMatchFlags(a);
    }
}

// Taking any one element out of "A +B C +D +E" (C current) leaves the
// others' flags as they were; the first left is a head whatever its flag.
TEST(BaseDataPtrArray, RemovingAnElementLeavesTheOthersGroups) {
    // Indices in order and current are those after the removal. Taking out C, the current element,
    // makes its successor D current at index 2; D and E then follow A and B without an ungrouped
    // element between them, so the first group grows to {0, 1, 2, 3}.
    const struct {
        int index;
        const char* order;
        int current;
        std::vector<int> firstGroup;
    } cases[] = {
        {0, "+B C +D +E", 1, {0}},
        {1, "A C +D +E", 1, {0}},
        {2, "A +B +D +E", 2, {0, 1, 2, 3}},
        {3, "A +B C +E", 2, {0, 1}},
        {4, "A +B C +D", 2, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        CBaseDataPtrArray a;
        // The false arguments leave no element current, so the later SetCurrentIndex alone decides
        // which one is.
        for (const char* name = "ABCDE"; *name; ++name) a.InsertElement(a.GetSize(), new Item(*name), false, false);
        // Grouping waits until all five are in, so that 1, 3 and 4 stand for B, D and E and none
        // of them is the first element, whose setter would refuse.
        for (int grouped : {1, 3, 4}) a.GetAt(grouped)->SetGrouped(true);
        a.SetCurrentIndex(2);
        a.RemoveElement(c.index, true);
        EXPECT_EQ(Order(a), c.order);
        EXPECT_EQ(a.GetCurrentIndex(), c.current);
        ExpectCountsMatchFlags(a);
        // In the first case "+B" has moved to the front with its flag still set, and must count as
        // its own head.
        EXPECT_EQ(a.GetGroupHead(0), 0);
        std::vector<int> group;
        a.GetGroupIndices(group, 0);
        EXPECT_EQ(group, c.firstGroup);
    }
}

// Index checks come before any change of ownership: a failed call leaves both the array and the
// caller's element as they were.
TEST(BaseDataPtrArray, RemovedElementIsFreeAndIndexErrorsThrow) {
    CBaseDataPtrArray a;
    a.InsertElement(0, new Item('A'), true, true);
    // With one element the valid index is 0, so 1 and -1 are the nearest wrong values on either
    // side.
    EXPECT_THROW(a.RemoveElement(1, true), std::invalid_argument);
    EXPECT_THROW(a.RemoveElement(-1, true), std::invalid_argument);
    // A refused insert leaves the element with the caller.
    auto refused = std::make_unique<Item>('X');
    // The unique_ptr keeps ownership through the call. That is right only because 3 lies beyond
    // the insert position 1 and the call throws; an accepted element would be owned twice.
    EXPECT_THROW(a.InsertElement(3, refused.get(), true, true), std::invalid_argument);
    EXPECT_THROW(a.GetGroupHead(1), std::invalid_argument);
    // A false second argument hands the element to the caller instead of destroying it, hence the
    // delete at the end of the test.
    CBaseData* removed = a.RemoveElement(0, false);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->GetOwner(), nullptr);
    // A free element's setters touch no array.
    removed->SetSelected(true);
    EXPECT_EQ(a.GetSelectedCount(), 0);
    delete removed;
}

// Covers the loading order, where an element joins the array first and gets its flags afterwards,
// so the counts grow through the setters and not through the insert.
TEST(BaseDataPtrArray, LoadedElementsAreCountedThroughTheirSetters) {
    CBaseDataPtrArray a;
    for (char c : std::string("ABC")) {
        auto* item = new Item(c);
        a.AppendLoaded(item);
        // A damaged record may claim that the first element is grouped.
        item->SetGrouped(true);
        // Only C is flagged selected. With B current the selected count is 1 + 1 = 2, and since
        // both are grouped, the selected grouped count is 2 as well.
        item->SetSelected(c == 'C');
    }
    a.SetCurrentIndex(1);
    EXPECT_EQ(Order(a), "A +B +C*");
    EXPECT_EQ(a.GetSelectedCount(), 2);
    EXPECT_EQ(a.GetGroupedCount(), 2);
    EXPECT_EQ(a.GetSelectedGroupedCount(), 2);
    ExpectCountsMatchFlags(a);
}

TEST(BaseDataPtrArray, SelectedAndTargetIndices) {
    CBaseDataPtrArray a;
    // A, the first element in, becomes current and stays so while the others are added behind it.
    for (char c : std::string("ABCD")) a.InsertElement(a.GetSize(), new Item(c), true, true);
    a.GetAt(2)->SetSelected(true);
    // A is now both selected and current, yet must be listed once. C was selected before A, but
    // the result comes in ascending index order.
    a.GetAt(0)->SetSelected(true);
    std::vector<unsigned> indices;
    a.GetSelectedIndices(indices);
    EXPECT_EQ(indices, (std::vector<unsigned>{0, 2}));
    a.ClearCurrent();
    a.SetCurrentIndex(3);
    // The vector still holds 0 and 2 from the first call; the expected three entries show that it
    // is refilled, not appended to.
    a.GetSelectedIndices(indices);
    EXPECT_EQ(indices, (std::vector<unsigned>{0, 2, 3}));

    // Scope 0 takes the current element, 1 the selected ones together with the current one, 2 all
    // elements; 7 is unknown and takes nothing.
    const std::pair<int, std::vector<unsigned>> cases[] = {{0, {3}}, {1, {0, 2, 3}}, {2, {0, 1, 2, 3}}, {7, {}}};
    for (const auto& [scope, expected] : cases) {
        std::vector<unsigned> out;
        a.GetTargetIndices(out, scope);
        EXPECT_EQ(out, expected) << "scope " << scope;
    }
    a.ClearCurrent();
    std::vector<unsigned> none;
    // With no current element, scope 0 has nothing to fall back on and gives an empty list,
    // although A and C are still selected.
    a.GetTargetIndices(none, 0);
    EXPECT_TRUE(none.empty());
}

TEST(BaseDataPtrArray, CopyFromTakesCountsCurrentAndOwnership) {
    CBaseDataPtrArray source;
    for (char c : std::string("ABC")) source.InsertElement(source.GetSize(), new Item(c), true, true);
    source.GetAt(1)->SetGrouped(true);
    source.GetAt(2)->SetSelected(true);
    source.ClearCurrent();
    source.SetCurrentIndex(1);

    CBaseDataPtrArray copy;
    // Z is there to be replaced: it must be gone from the order and from the counts after the
    // copy.
    copy.InsertElement(0, new Item('Z'), true, true);
    copy.CopyFrom(source);
    EXPECT_EQ(Order(copy), "A +B C*");
    EXPECT_EQ(copy.GetCurrentIndex(), 1);
    EXPECT_EQ(copy.GetSelectedCount(), source.GetSelectedCount());
    EXPECT_EQ(copy.GetGroupedCount(), 1);
    EXPECT_EQ(copy.GetSelectedGroupedCount(), 1);
    // The copy needs elements of its own, because GetOwner can name only one array and both arrays
    // would otherwise own the same pointers.
    for (int i = 0; i < copy.GetSize(); ++i) EXPECT_NE(copy.GetAt(i), source.GetAt(i));
    ExpectCountsMatchFlags(copy);
}

// A B +C +D E F +G H
class GroupArrayTest : public ::testing::Test {
protected:
    // Fills the array from a string in Order's format. The grouped mark is read by looking back
    // one character: in "A +B", B at position 3 finds '+' at position 2. Nothing is left current,
    // so tests that need a current element set it themselves.
    void Build(const std::string& spec) {
        a.DeleteAll();
        for (size_t i = 0; i < spec.size(); ++i) {
            if (spec[i] == ' ' || spec[i] == '+') continue;
            a.InsertElement(a.GetSize(), new Item(spec[i]), false, false);
            if (i > 0 && spec[i - 1] == '+') a.GetAt(a.GetUpperBound())->SetGrouped(true);
        }
        // Reading the array back catches a spec it cannot hold, such as one starting with '+',
        // since the setter refuses to group the first element.
        ASSERT_EQ(Order(a), spec);
    }
    CBaseDataPtrArray a;
};

// Siblings are elements on the same level: for B the next is E at 4, past its members, while C and
// D are siblings only of each other. CountChildren also answers for a member, counting the grouped
// elements that follow it, so C has 1.
TEST_F(GroupArrayTest, HeadsChildrenAndSiblings) {
    Build("A B +C +D E F +G H");
    const bool heads[] = {false, true, false, false, false, true, false, false};
    const int children[] = {0, 2, 1, 0, 0, 1, 0, 0};
    const int prev[] = {-1, 0, -1, 2, 1, 4, -1, 5};
    const int next[] = {1, 4, 3, -1, 5, 7, -1, -1};
    // A loose element such as E is its own head here, although IsGroupHead is false for it because
    // it has no members.
    const int groupHead[] = {0, 1, 1, 1, 4, 5, 5, 7};
    for (int i = 0; i < a.GetSize(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.IsGroupHead(i), heads[i]);
        EXPECT_EQ(a.CountChildren(i), children[i]);
        EXPECT_EQ(a.GetPrevSibling(i), prev[i]);
        EXPECT_EQ(a.GetNextSibling(i), next[i]);
        EXPECT_EQ(a.GetGroupHead(i), groupHead[i]);
    }
    EXPECT_EQ(a.FindGroupHead(3), 1);
    EXPECT_EQ(a.FindGroupHead(6), 5);
    // Nothing before the first element: it is its own head, never -1.
    EXPECT_EQ(a.FindGroupHead(0), 0);
    // From G the search first goes to its own head F at 5 and then to E at 4. At either end of the
    // array the element's own index comes back.
    EXPECT_EQ(a.GetPrevGroupHead(6), 4);
    EXPECT_EQ(a.GetPrevGroupHead(2), 0);
    EXPECT_EQ(a.GetPrevGroupHead(0), 0);
    EXPECT_EQ(a.GetNextGroupHead(1), 4);
    EXPECT_EQ(a.GetNextGroupHead(7), 7);
    std::vector<int> group;
    // Any member stands for its whole group: asking for D gives B, C and D.
    a.GetGroupIndices(group, 3);
    EXPECT_EQ(group, (std::vector<int>{1, 2, 3}));
    a.GetGroupIndices(group, 4);
    EXPECT_EQ(group, (std::vector<int>{4}));
}

TEST_F(GroupArrayTest, WithoutGroupsEveryElementIsItsOwnGroup) {
    Build("A B C");
    EXPECT_FALSE(a.HasGroups());
    EXPECT_EQ(a.GetGroupHead(2), 2);
    std::vector<int> group;
    a.GetGroupIndices(group, 1);
    EXPECT_EQ(group, (std::vector<int>{1}));
}

// One block move. The indices are ascending, and newIndices gives the places of the same elements,
// in the same order, after the move.
struct MoveCase {
    const char* what;
    const char* before;
    std::vector<unsigned> indices;
    int steps;  // negative: up
    const char* after;
    std::vector<unsigned> newIndices;
};

class GroupMoveTest : public GroupArrayTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(GroupMoveTest, MovesBySiblingPositions) {
    const MoveCase& c = GetParam();
    Build(c.before);
    // A copy, because the move functions overwrite the list with the new positions.
    std::vector<unsigned> indices = c.indices;
    // The functions take a positive count, so the sign picks the direction; 0 goes to
    // MoveItemsDown and means as far as possible.
    if (c.steps < 0)
        a.MoveItemsUp(indices, -c.steps, true);
    else
        a.MoveItemsDown(indices, c.steps, true);
    EXPECT_EQ(Order(a), c.after);
    EXPECT_EQ(indices, c.newIndices);
    ExpectCountsMatchFlags(a);
}

// Steps count siblings, not indices: one step down takes A past B, C and D together, from 0 to 3.
// When B and D both go up 5, B stops at 0 and D right behind it at 1. Test names use the case
// number because the descriptions hold spaces and apostrophes, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupMoveTest,
    ::testing::Values(
        MoveCase{"member down stops at the group's end", "A B +C +D +E F", {2}, 5, "A B +D +E +C F", {4}},
        MoveCase{"member up stops below the head", "A B +C +D +E F", {4}, -5, "A B +E +C +D F", {2}},
        MoveCase{"top level down jumps over a whole group", "A B +C +D E", {0}, 1, "B +C +D A E", {3}},
        MoveCase{"group head moves with its members", "A B +C D", {1}, -1, "B +C A D", {0}},
        MoveCase{"lower element never passes the upper one", "A B C D E F", {1, 3}, -5, "B D A C E F", {0, 1}},
        MoveCase{"upper element never passes the lower one", "A B C D E F", {2, 4}, 5, "A B D F C E", {4, 5}},
        MoveCase{"zero steps means without limit", "A B C D", {1}, 0, "A C D B", {3}},
        MoveCase{"an element that cannot move stays", "A B C", {0}, -2, "A B C", {0}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(GroupArrayTest, MoveItemReturnsTheNewIndexAndUndoesWithoutAdjust) {
    Build("A B +C D E");
    a.SetCurrentIndex(3);
    // Remembered by pointer, since the move shifts D from index 3 to 1.
    CBaseData* current = a.GetCurrentElement();
    a.ClearCurrent();
    // B takes its member C along. The pair ends at the target 3, so B itself lands at 2, and the
    // undo below must start from that returned index.
    const int placed = a.MoveItem(1, 3, true);
    EXPECT_EQ(placed, 2);
    EXPECT_EQ(Order(a), "A D B +C E");
    a.SetCurrentElement(current);
    EXPECT_EQ(a.GetCurrentIndex(), 1);
    ExpectCountsMatchFlags(a);

    a.ClearCurrent();
    EXPECT_EQ(a.MoveItem(placed, 1, false), 1);
    a.SetCurrentElement(current);
    EXPECT_EQ(Order(a), "A B +C D E");
    EXPECT_EQ(a.GetCurrentIndex(), 3);
}

class NumberLookupTest : public ::testing::TestWithParam<int> {};

TEST_P(NumberLookupTest, FindsElementsAfterReorderAndRemoval) {
    const int count = GetParam();
    CBaseDataPtrArray a;
    // All items share one letter, so only the numbers tell them apart.
    for (int i = 0; i < count; ++i) a.InsertElement(i, new Item('a', 100 + i), true, true);
    // Looking each number up once gives the array indices to remember, without which the reversal
    // below would test nothing stale.
    for (int i = 0; i < count; ++i) ASSERT_EQ(a.FindIndexByNumber(100 + i), i);
    // Reverse the order; every remembered index is now stale.
    for (int i = 0; i < count; ++i) a.MoveItem(count - 1, i, false);
    for (int i = 0; i < count; ++i) EXPECT_EQ(a.FindIndexByNumber(100 + i), count - 1 - i) << i;
    // Renumber one element in place: its old number must not be found there.
    At(a, 0)->SetNumber(500);
    EXPECT_EQ(a.FindIndexByNumber(100 + count - 1), -1);
    EXPECT_EQ(a.FindIndexByNumber(500), 0);
    a.RemoveElement(0, true);
    EXPECT_EQ(a.FindIndexByNumber(500), -1);
    // Number 100 was last, at count - 1, and moved down by one when the first element went.
    EXPECT_EQ(a.FindIndexByNumber(100), count - 2);
    EXPECT_EQ(a.FindIndexByNumber(-1), -1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, NumberLookupTest, ::testing::Values(19, 25));

}  // namespace

/*
 * Drives the list layout without a window through a small subclass that supplies seven items,
 * three columns and one integer cell. The row map translates visible rows to item indices; changes
 * to grouping or open state made directly on the items reach it when RebuildRowMap runs. Dragging,
 * hit testing and scrolling then work on those rows, and several update methods report through
 * their result whether anything changed or has settled.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestFiles.h"
#include "controls/CCustomListLayout.h"
#include "core/CBaseDataPtrArray.h"
#include "core/CIniFile.h"

namespace {

struct Element : CBaseData {};

// Rows: 0 A, 1 G (head), 2 g1, 3 g2, 4 B, 5 H (head), 6 h1.
class TestList : public CCustomListLayout {
public:
    // A group has no object of its own: a run of grouped items belongs to the ungrouped item
    // before it, so 2 and 3 fall under 1, and 6 under 5. The map is built last because it reflects
    // the items as they are at that moment.
    TestList() {
        for (int i = 0; i < 7; ++i) m_items.InsertElement(i, new Element, false, false);
        for (int i : {2, 3, 6}) m_items.GetAt(i)->SetGrouped(true);
        AddColumn(1, 50, "a", 0, kCellInt);
        AddColumn(2, 24, "b", 0, kNoDrag);
        AddColumn(3, 70, "c", 0, kCellText);
        RebuildRowMap();
    }
    const CBaseDataPtrArray* GetItemArray() const override { return &m_items; }
    bool HasGroups() const override { return m_items.HasGroups(); }
    bool GetIniLocation(std::string& file, std::string& section) const override {
        file = "FloatWnd\\Test.ini";
        section = "ListWnd";
        return true;
    }
    // One function serves both directions. A test can make reading fail through readable, and the
    // write counter shows whether a failed read was still followed by a write.
    bool ExchangeCellInt(bool write, int& value) override {
        if (!write) {
            if (!readable) return false;
            value = cell;
        } else {
            cell = value;
            ++writes;
        }
        return true;
    }
    // Lists the item index behind each visible row, top to bottom, which is the form the expected
    // orders are written in.
    std::vector<int> Order() const {
        std::vector<int> order;
        for (int r = 0; r < GetRowCount(); ++r) order.push_back(ItemOfRow(r));
        return order;
    }
    // Gives a y one pixel inside a row, counted from the top of the visible area; the scroll
    // position is not included.
    int RowY(int row) const { return GetHeaderOffset() + row * m_rowHeight + 1; }

    CBaseDataPtrArray m_items;
    bool readable = true;
    int cell = 7, writes = 0;
};

TEST(CustomListLayout, RowMapSkipsClosedGroupsAndGroupMovesFollowTheirRules) {
    TestList list;
    list.m_items.GetAt(5)->SetGroupOpen(false);
    list.RebuildRowMap();
    EXPECT_EQ(list.Order(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    list.m_items.GetAt(5)->SetGroupOpen(true);
    list.RebuildRowMap();

    struct Offset {
        int from, to, expected;
    };
    // A group counts as passed only when its far end is reached: from A, the head of G gives 0 and
    // its last child 1; from B upwards, child g1 gives 0 and the head -1. A child stays within its
    // group, so g1 dragged to row 6 moves by 1 and h1, alone in its group, by 0.
    for (Offset c : std::initializer_list<Offset>{{0, 1, 0},
                                                  {0, 3, 1},
                                                  {0, 4, 2},
                                                  {4, 0, -2},
                                                  {4, 1, -1},
                                                  {4, 2, 0},
                                                  {2, 3, 1},
                                                  {2, 6, 1},
                                                  {3, 0, -1},
                                                  {1, 4, 2},
                                                  {1, 5, 2},
                                                  {6, 0, 0}})
        EXPECT_EQ(list.RowMap().GetMoveOffset(c.from, c.to), c.expected) << c.from << " -> " << c.to;

    struct Move {
        std::vector<unsigned> rows;
        int steps;
        bool up;
        int moved;
        std::vector<int> order;
    };
    // Groups travel and are passed as a whole: B moving down lands behind both H and h1. With A
    // and B moving up, A is already at the top and stays, while B still passes G.
    for (const Move& c : std::vector<Move>{{{4}, 1, false, 1, {0, 1, 2, 3, 5, 6, 4}},
                                           {{2}, 0, true, 0, {0, 1, 2, 3, 4, 5, 6}},
                                           {{3}, 0, true, 1, {0, 1, 3, 2, 4, 5, 6}},
                                           {{0, 4}, 1, true, 1, {0, 4, 1, 2, 3, 5, 6}},
                                           {{0, 1}, 1, false, 1, {4, 0, 1, 2, 3, 5, 6}},
                                           {{6}, 0, false, 0, {0, 1, 2, 3, 4, 5, 6}}}) {
        // The moves change the map and not the items, so rebuilding it restores the starting order
        // for the next case.
        list.RebuildRowMap();
        auto rows = c.rows;
        auto& map = const_cast<CCustomListViewToItemArray&>(list.RowMap());
        EXPECT_EQ(c.up ? map.MoveUp(rows, c.steps) : map.MoveDown(rows, c.steps), c.moved);
        EXPECT_EQ(list.Order(), c.order);
    }
}

TEST(CustomListLayout, DragPreviewKeepsAGroupChildInsideItsGroup) {
    TestList list;
    list.m_currentItem = 3;
    list.BeginDrag(3, 3);
    // True means the preview changed. Row 0 lies outside the group, so g2 stops right behind the
    // head, one place up; asking for the same target again reports false.
    EXPECT_TRUE(list.UpdateDragTarget(0));
    EXPECT_EQ(list.GetDragOffset(), -1);
    EXPECT_EQ(list.Order(), (std::vector<int>{0, 1, 3, 2, 4, 5, 6}));
    EXPECT_FALSE(list.UpdateDragTarget(0));
    EXPECT_TRUE(list.UpdateDragTarget(3));  // back on its start row: the preview goes
    EXPECT_EQ(list.GetDragOffset(), 0);
    EXPECT_EQ(list.Order(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));

    list.m_currentItem = 0;
    // Item 0 is just the current item and is not marked as selected, yet it is moved together with
    // the selected item 4.
    list.m_items.GetAt(4)->SetSelected(true);
    list.BeginDrag(4, 4);
    EXPECT_TRUE(list.UpdateDragTarget(6));  // both top-level picks move, past group H
    EXPECT_EQ(list.GetDragOffset(), 1);
    EXPECT_EQ(list.Order(), (std::vector<int>{1, 2, 3, 0, 5, 6, 4}));
}

TEST(CustomListLayout, HitTestsAndCellRectangles) {
    TestList list;
    // Room for the 16 pixel header and all seven rows of 34, so no scrolling affects the
    // positions.
    list.SetClientSize(300, 16 + 34 * 7);
    ASSERT_TRUE(list.UpdateScrollStates());
    struct Hit {
        int x, row, column;
    };
    // Columns start after a 16 pixel margin, at 16, 66 and 90, and end at 160. On a group head
    // that margin is the open/close box, reported as -2; elsewhere it is -1. Children are indented
    // by another 16, so x = 20 misses the first column in row 2 and x = 40 hits it.
    for (Hit c : std::initializer_list<Hit>{{5, 1, -2},
                                            {15, 1, -2},
                                            {5, 0, -1},
                                            {20, 0, 0},
                                            {70, 0, 1},
                                            {100, 0, 2},
                                            {165, 0, -1},
                                            {20, 2, -1},
                                            {40, 2, 0},
                                            {5, 5, -2},
                                            {5, 6, -1}})
        EXPECT_EQ(list.ColumnFromPoint({c.x, list.RowY(c.row)}), c.column) << c.x << "," << c.row;
    EXPECT_EQ(list.ColumnFromPoint({20, 16 + 34 * 7 + 3}), -1);
    EXPECT_EQ(list.RowFromPoint({20, 16 + 34 * 2}), 2);

    CRect rect;
    ASSERT_TRUE(list.GetCellRect(rect, 2, 1));
    // Column 1 starts at 66 and the child indent moves it to 82. The rectangle is one pixel
    // smaller than the 24 x 34 cell on the right and at the bottom.
    EXPECT_EQ(rect, CRect(82, 16 + 68, 105, 16 + 68 + 33));

    list.m_headerVisible = false;
    EXPECT_EQ(list.RowFromPoint({20, 5}), 0);
    EXPECT_EQ(list.RowFromPoint({20, 34 * 2}), 2);
    ASSERT_TRUE(list.GetCellRect(rect, 0, 0));
    EXPECT_EQ(rect.top, 0);

    list.Column(1).visible = false;
    EXPECT_FALSE(list.GetCellRect(rect, 0, 1));
    // A hidden column takes no width, so column 2 now starts at 66.
    EXPECT_EQ(list.ColumnFromPoint({70, 5}), 2);
}

TEST(CustomListLayout, ScrollStatesColumnsAndVisibility) {
    TestList list;
    list.m_items.GetAt(1)->SetGroupOpen(false);
    list.RebuildRowMap();
    list.SetClientSize(120, 16 + 34 * 3);
    EXPECT_FALSE(list.UpdateScrollStates());  // the bar appears first
    EXPECT_TRUE(list.UpdateScrollStates());
    // With G closed five rows remain and three fit, so the last scroll position is 5 - 3 = 2.
    EXPECT_EQ(list.GetVScrollState().maximum, 2);

    EXPECT_TRUE(list.EnsureItemVisible(3));  // a closed group's member opens it
    EXPECT_TRUE(list.m_items.GetAt(1)->IsGroupOpen());
    EXPECT_EQ(list.GetRowCount(), 7);
    // Opening the group brings back seven rows. Scrolling goes just far enough for row 3 to be the
    // last of the three visible ones.
    EXPECT_EQ(list.GetVScrollState().position, 1);
    EXPECT_FALSE(list.EnsureItemVisible(3));

    // One wheel notch of 120 moves one row, so -240 goes from 1 to 3. The next turn is stopped at
    // 7 - 3 = 4, and half a notch moves nothing.
    EXPECT_TRUE(list.ScrollByWheel(-240));
    EXPECT_EQ(list.GetVScrollState().position, 3);
    EXPECT_TRUE(list.ScrollByWheel(-1200));
    EXPECT_EQ(list.GetVScrollState().position, 4);
    EXPECT_FALSE(list.ScrollByWheel(60));

    EXPECT_FALSE(list.ScrollToColumn(0));  // fixed
    EXPECT_TRUE(list.ScrollToColumn(2));   // 16 + 50 + 24 + 70 does not fit 120
    EXPECT_EQ(list.GetHScrollState().position, 2);
    // Column 0 stays in place and column 1 is scrolled out, so column 2 follows directly at x =
    // 66.
    EXPECT_EQ(list.ColumnFromPoint({70, list.RowY(0)}), 2);
    EXPECT_TRUE(list.ScrollToColumn(1));
    EXPECT_EQ(list.GetHScrollState().position, 1);
}

TEST(CustomListLayout, SettingsAreCheckedBeforeUse) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "FloatWnd");
    // The root folder is program-wide and has to be reset at the end. The checks in between are
    // EXPECTs, which do not leave the function on failure, so the reset is reached.
    CIniFile::SetRootFolder(dir.Path().string());
    TestList list;
    CIniFile ini("FloatWnd\\Test.ini");
    struct Height {
        const char* stored;
        int expected;
    };
    for (Height c : std::initializer_list<Height>{{"8", 16}, {"200", 100}, {"50", 50}, {"", 50}}) {
        ini.WriteString("ListWnd", "ItemHeight", c.stored);
        list.LoadItemHeight();
        EXPECT_EQ(list.m_rowHeight, c.expected) << c.stored;
    }
    // A wrong count, a non-number, an empty entry or a width outside 0 to 10000 rejects the whole
    // string, and the widths in use stay as they were. The last case is too large for an int.
    for (const char* bad : {"50,24", "50,24,70,1", "50,x,70", "50,-1,70", "50,10001,70", "50,,70", "99999999999,1,1"})
        EXPECT_FALSE(list.ParseColumnWidths(bad)) << bad;
    EXPECT_EQ(list.FormatColumnWidths(), "50,24,70");
    ini.WriteString("ListWnd", "ColumnWidth", "60,0,10000");
    list.LoadColumnWidths();
    EXPECT_EQ(list.FormatColumnWidths(), "60,0,10000");

    EXPECT_TRUE(list.SetItemHeight(300));
    // The height is limited to 100 before it is stored, so the file holds the value in use and not
    // the 300 asked for.
    EXPECT_EQ(ini.GetInt("ListWnd", "ItemHeight", 0), 100);
    ini.WriteString("ListWnd", "VisibleHeader", "0");
    list.LoadSaveSettings(false, "ListWnd", ini);
    EXPECT_FALSE(list.m_headerVisible);
    CIniFile::SetRootFolder({});
}

TEST(CustomListLayout, KeypadStepsOnlyAReadableIntegerCell) {
    // The first flag that is true decides the step, and with none set the step is 0.
    EXPECT_EQ(CCustomListLayout::KeypadStep(true, true, true), 1);
    EXPECT_EQ(CCustomListLayout::KeypadStep(false, true, true), 5);
    EXPECT_EQ(CCustomListLayout::KeypadStep(false, false, true), 10);
    EXPECT_EQ(CCustomListLayout::KeypadStep(false, false, false), 0);
    TestList list;
    // The cell is read, changed and written back: 7 + 5 = 12.
    EXPECT_TRUE(list.StepCellInt(5));
    EXPECT_EQ(list.cell, 12);
    list.readable = false;
    EXPECT_FALSE(list.StepCellInt(5));
    EXPECT_EQ(list.cell, 12);
    // Still one write, so the failed read stopped the step before anything was stored.
    EXPECT_EQ(list.writes, 1);
    list.readable = true;
    list.m_currentColumn = 2;  // a text cell
    EXPECT_FALSE(list.StepCellInt(5));
}

}  // namespace

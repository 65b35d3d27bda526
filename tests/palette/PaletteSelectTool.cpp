// The palette grid's selection tools: selecting runs, blocks and lines,
// dragging the selection in every drag mode, and the right button.
#include <gtest/gtest.h>

#include <set>

#include "KeepLookFixture.h"
#include "PaletteToolFixture.h"
#include "core/CColorSelection.h"
#include "core/ClipboardFormats.h"
#include "palette/CPaletteToolSelect.h"
#include "palette/CUndoRedoColorClipboard.h"

namespace {

// The result is empty both when the palette has no selection object and when that object holds no
// flags, so a cancelled selection compares equal to one that was never made.
std::set<int> SelectedOf(const CRuvo2Palette& palette) {
    std::set<int> selected;
    const CColorSelection* selection = palette.GetColorSelection();
    for (int i = 0; selection && selection->HasFlags() && i < 256; ++i)
        if (selection->GetFlags()[i]) selected.insert(i);
    return selected;
}

// Both ends belong to the set: Range(3, 5) is 3, 4 and 5.
std::set<int> Range(int first, int last) {
    std::set<int> entries;
    for (int i = first; i <= last; ++i) entries.insert(i);
    return entries;
}

// The popup: records where it opened and runs the chosen command.
struct FakeMenu : IColorSelectMenu {
    // The chosen command runs before this returns, so a test can check its result right after the
    // right press. With chosen at 0 the popup is only counted.
    void TrackPopup() override {
        ++shown;
        if (chosen != 0 && view) view->GetUndoRedoList().Execute(CreatePaletteClipboardCommand(chosen, view), true);
    }
    int shown = 0;
    int chosen = 0;
    IUndoRedoView* view = nullptr;
};

// Kind is the tool number given to CreateTool: 5 selects a run of consecutive entries, 6 the
// rectangle between two cells. Colors sets the palette size, for grids with missing cells.
template <int Kind, int Colors = 256>
class SelectToolTest : public PaletteToolTest {
public:
    SelectToolTest() : PaletteToolTest(8, Colors) {
        grid.CreateTool(Kind);
        menu.view = &view;
        // The menu pointer is set through a static call and would outlast the test, so the
        // previous one is kept and the destructor puts it back before the menu member is
        // destroyed.
        previousMenu = CPaletteTool::SetupColorSelectMenu(&menu);
    }
    ~SelectToolTest() override { CPaletteTool::SetupColorSelectMenu(previousMenu); }

    // The drag has to start outside the current selection, because a press inside it moves the
    // selected entries instead. A failed ASSERT here leaves only this helper, not the calling
    // test.
    void SelectRun(int first, int last) {
        Drag({Cell(first), Cell(last)});
        ASSERT_EQ(SelectedOf(Palette()), Range(first, last));
    }
    // The palette, the selection and what lies beneath it.
    EntryState Everything() {
        EntryState state = StateOf(Palette());
        // The selection is appended to the mask bytes: entries 3 to 5 add 103, 104 and 105. Sums
        // above 255 wrap, as 200 gives 44, but 256 indices still give 256 different bytes, so
        // different selections compare unequal.
        for (int i : SelectedOf(Palette())) state.mask.push_back(uint8_t(100 + i));
        // The palette must already have a selection object, so call this only once a selection has
        // been made.
        if (const CRuvo2Palette* beneath = Palette().GetColorSelection()->GetBeneathPalette()) {
            const EntryState b = StateOf(*beneath);
            state.colors.insert(state.colors.end(), b.colors.begin(), b.colors.end());
            state.comments.insert(state.comments.end(), b.comments.begin(), b.comments.end());
        }
        return state;
    }

    FakeMenu menu;
    IColorSelectMenu* previousMenu = nullptr;
};

using LineTool = SelectToolTest<5>;
using SquareTool = SelectToolTest<6>;
using SquareToolOf40 = SelectToolTest<6, 40>;

TEST_F(LineTool, AClickPicksTheDrawColourAndADragSelectsTheRunInOneCommand) {
    EXPECT_EQ(grid.GetToolKind(), 5);
    Drag({Cell(3), Cell(3)});
    EXPECT_EQ(view.paletteEditor->GetDrawIndex(), 3);
    EXPECT_EQ(Rows(), 0);

    Press(Cell(3));
    Move(Cell(10));
    Move(Cell(20));
    // The moves leave the palette's flags alone; the run is written on release, as a single
    // command.
    EXPECT_TRUE(SelectedOf(Palette()).empty());
    Release(Cell(20));
    EXPECT_EQ(Rows(), 1);
    EXPECT_TRUE(Recorded("パレットの色を新規選択"));
    EXPECT_EQ(SelectedOf(Palette()), Range(3, 20));
    EXPECT_EQ(window.timers.count(CPaletteIndexColorWnd::kSelectionTimer), 1u);
}

TEST_F(SquareTool, ADragSelectsTheBlockOfCells) {
    Drag({Cell(0x12), Cell(0x35)});
    // 0x12 is row 1, column 2 and 0x35 is row 3, column 5, so 3 rows of 4 columns give 12 entries.
    // A run between the same cells would hold 36.
    std::set<int> block;
    for (int row = 1; row <= 3; ++row)
        for (int column = 2; column <= 5; ++column) block.insert(16 * row + column);
    EXPECT_EQ(SelectedOf(Palette()), block);
    EXPECT_EQ(block.size(), 12u);
}

TEST_F(SquareToolOf40, BelowTheGridClampsToTheLastRowAndSkipsMissingEntries) {
    // The 40 entries fill rows 0 and 1 and eight cells of row 2. The release point is in column 9,
    // 20 pixels below where row 15 ends, so the block is rows 1 to 2, columns 2 to 9, without 0x28
    // and 0x29.
    Drag({Cell(0x12), CPoint(18 + 14 * 9 + 5, 13 + 11 * 16 + 20)});
    std::set<int> expected = Range(0x12, 0x19);
    for (int i = 0x22; i <= 0x27; ++i) expected.insert(i);
    EXPECT_EQ(SelectedOf(Palette()), expected);
}

TEST_F(LineTool, HeadersSelectWholeLinesAndTheCornerEverything) {
    Drag({Row(1), Row(2), Row(3)});
    EXPECT_EQ(SelectedOf(Palette()), Range(16, 63));
    Drag({Column(2), Column(3)});
    std::set<int> columns;
    for (int i = 0; i < 256; ++i)
        if (i % 16 == 2 || i % 16 == 3) columns.insert(i);
    EXPECT_EQ(SelectedOf(Palette()), columns);
    Drag({Corner()});
    EXPECT_EQ(SelectedOf(Palette()), Range(0, 255));
    EXPECT_EQ(Rows(), 3);
}

TEST_F(LineTool, MovingTheSelectionFloatsItAndBackToTheStartRecordsNothing) {
    SelectRun(3, 5);
    const EntryState before = Everything();
    const int rows = Rows();
    // The selection is carried one entry along and back, so the offset at release is 0.
    Drag({Cell(4), Cell(5), Cell(4)});
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Everything(), before);

    Press(Cell(4));
    Move(Cell(5));
    EXPECT_TRUE(grid.GetPaletteTool()->IsMovingSelection());
    EXPECT_TRUE(panel.IsAlternateSelectionState());
    Release(Cell(5));
    EXPECT_EQ(Rows(), rows + 1);
    EXPECT_TRUE(Recorded("パレットの色範囲を移動"));
    EXPECT_EQ(SelectedOf(Palette()), Range(4, 6));
    // With an offset of 1 the colours of 3 to 5 land in 4 to 6, covering the old entry 6, and the
    // vacated entry 3 becomes 0.
    EXPECT_EQ((std::vector<int>{Grey(3), Grey(4), Grey(5), Grey(6)}), (std::vector<int>{0, 3, 4, 5}));
    const EntryState moved = Everything();
    view.undoList.Undo();
    EXPECT_EQ(Everything(), before);
    view.undoList.Redo();
    EXPECT_EQ(Everything(), moved);
}

TEST_F(LineTool, CopyMixSwapAndInsertDragsUndoAndRedoExactly) {
    struct Case {
        int mode;
        const char* name;
        std::vector<int> greys;  // entries 3 to 9 after dragging 3-5 by 4
    };
    // The offset is 4, so entries 3 to 5 meet 7 to 9. Mixing averages each pair, as 3 and 7 give
    // 5. A swap leaves entry 6 alone, while an insert slides 6 to 9 down to 3 to 6.
    const Case cases[] = {
        {CPaletteTool::kDragModeCopy, "パレットの色範囲をコピー移動", {3, 4, 5, 6, 3, 4, 5}},
        {CPaletteTool::kDragModeMix, "パレットの色範囲を混ぜる", {3, 4, 5, 6, 5, 6, 7}},
        {CPaletteTool::kDragModeSwap, "パレットの色位置を交換", {7, 8, 9, 6, 3, 4, 5}},
        {CPaletteTool::kDragModeInsert, "パレットの色位置を交換", {6, 7, 8, 9, 3, 4, 5}},
    };
    SelectRun(3, 5);
    for (const Case& c : cases) {
        SetDragMode(c.mode);
        const EntryState before = Everything();
        Drag({Cell(3), Cell(5), Cell(7)});
        EXPECT_TRUE(Recorded(c.name)) << c.mode;
        std::vector<int> greys;
        for (int i = 3; i <= 9; ++i) greys.push_back(Grey(i));
        EXPECT_EQ(greys, c.greys) << c.mode;
        EXPECT_EQ(SelectedOf(Palette()), Range(7, 9)) << c.mode;
        const EntryState after = Everything();
        view.undoList.Undo();
        EXPECT_EQ(Everything(), before) << c.mode;
        view.undoList.Redo();
        EXPECT_EQ(Everything(), after) << c.mode;
        // This brings back both the colours and the selection of 3 to 5, which the next case drags
        // again.
        view.undoList.Undo();
    }
}

TEST_F(LineTool, TheRightButtonDuringAnyDragRestoresEverything) {
    SelectRun(3, 5);
    const int rows = Rows();
    for (int mode = 0; mode <= 4; ++mode) {
        SetDragMode(mode);
        const EntryState before = Everything();
        Press(Cell(4));
        Move(Cell(9));
        Move(Cell(30));
        // Without this check the comparison after the right press would also pass if the drag had
        // changed nothing.
        EXPECT_NE(Everything(), before) << mode;
        RightPress(Cell(30));
        EXPECT_FALSE(Tool().IsDragging()) << mode;
        EXPECT_EQ(Everything(), before) << mode;
    }
    // Entry 40 is outside the selection, so this drag starts a new one; cancelling it must bring
    // back 3 to 5.
    Press(Cell(40));
    Move(Cell(50));
    RightPress(Cell(50));
    EXPECT_EQ(SelectedOf(Palette()), Range(3, 5));
    EXPECT_EQ(Rows(), rows);
}

TEST_F(LineTool, RightClicksCancelOrOpenThePopupWhosePasteLandsThere) {
    RegisterClipboardFormats();
    SelectRun(3, 5);
    Drag({Cell(0), Cell(1)});
    ASSERT_EQ(SelectedOf(Palette()), Range(0, 1));
    ASSERT_TRUE(view.undoList.Execute(CreatePaletteClipboardCommand(33078, &view), true));

    menu.chosen = 33334;
    RightPress(Cell(1));
    EXPECT_EQ(menu.shown, 1);
    EXPECT_EQ(GetPalettePopupCellIndex(), 1);
    EXPECT_EQ(SelectedOf(Palette()), Range(1, 2));
    EXPECT_EQ(Grey(1), 0);
    EXPECT_EQ(Grey(2), 1);

    // Entry 40 is outside the selected 1 to 2, so the press cancels the selection and the popup
    // count stays at 1.
    menu.chosen = 0;
    RightPress(Cell(40));
    EXPECT_EQ(menu.shown, 1);
    EXPECT_TRUE(Recorded("パレットの色範囲を解除"));
    EXPECT_TRUE(SelectedOf(Palette()).empty());
}

using KeepLookSelect = KeepLookTest;

TEST_F(KeepLookSelect, SwapRemapsThePixelsOnceAndUndoPutsThemBack) {
    grid.CreateTool(5);
    Drag({Cell(0), Cell(1)});
    const std::vector<uint8_t> look = Look();
    SetDragMode(CPaletteTool::kDragModeSwap);
    // The press lands inside the selection and the offset is 2, so 0 and 1 trade places with 2 and
    // 3. A pixel of 1 becomes 3; a second remap would turn it back into 1.
    Drag({Cell(0), Cell(1), Cell(2)});
    EXPECT_TRUE(Recorded("パレットの色位置を交換（画像を維持）"));
    EXPECT_EQ((std::vector<int>{Pixel(0, 0), Pixel(0, 1), Pixel(0, 2), Pixel(0, 3)}), (std::vector<int>{2, 3, 0, 1}));
    EXPECT_EQ(Pixel(1, 1), 3);
    EXPECT_EQ(Look(), look);
    view.undoList.Undo();
    EXPECT_EQ(Pixel(0, 1), 1);
    EXPECT_EQ(Look(), look);
    view.undoList.Redo();
    EXPECT_EQ(Pixel(0, 1), 3);
    EXPECT_EQ(Look(), look);
}

}  // namespace

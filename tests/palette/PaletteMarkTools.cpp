// The palette grid's mask, index-range, eraser and used-place tools, and the
// grid window's tool switching, empty state and colour tool tip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

#include "PaletteToolFixture.h"
#include "core/CColorIndexRange.h"
#include "core/CColorSelection.h"
#include "engine/CDibSection.h"
#include "palette/CPaletteToolMarks.h"

namespace {

using PaletteMarkTools = PaletteToolTest;

// Lists the indices holding the value in ascending order, so front() and back() are the ends of a
// run.
std::vector<int> Set(const uint8_t* bytes, int count, uint8_t value) {
    std::vector<int> indices;
    for (int i = 0; i < count; ++i)
        if (bytes[i] == value) indices.push_back(i);
    return indices;
}

TEST_F(PaletteMarkTools, MaskToolSetsByCellAndTheCornerMasksAll) {
    grid.CreateTool(3);
    Tool().OnSetCursor();
    EXPECT_EQ(window.cursor, 16);
    // Coming back to cell 1 must leave it masked: this tool sets entries and does not toggle them.
    Drag({Cell(1), Cell(2), Cell(1)});
    EXPECT_EQ(Set(Palette().GetMask(), 256, 1), (std::vector<int>{1, 2}));
    // A right drag clears; a left press during it puts the mask back.
    RightPress(Cell(2));
    RightMove(Cell(1));
    EXPECT_TRUE(Set(Palette().GetMask(), 256, 1).empty());
    Press(Cell(7));
    // The press restores the mask saved when the right drag began and does not mask cell 7 itself.
    EXPECT_EQ(Set(Palette().GetMask(), 256, 1), (std::vector<int>{1, 2}));
    Release(Cell(7));
    RightRelease(Cell(7));
    Drag({Corner()});
    EXPECT_EQ(Set(Palette().GetMask(), 256, 1).size(), 256u);
    Drag({Row(1)});
    EXPECT_EQ(Rows(), 0) << "masks are not recorded";
}

TEST_F(PaletteMarkTools, NormalMaskToolInvertsWithTheRightButton) {
    grid.CreateTool(4);
    // An entry set beforehand shows later that a cancel restores the old mask and does not simply
    // clear it.
    Palette().GetMask()[9] = 1;
    RightPress(Cell(4));
    EXPECT_EQ(Palette().GetMask()[4], 1);
    RightMove(Cell(5));
    EXPECT_EQ(Palette().GetMask()[5], 1);
    // Each entry into a cell inverts it, so cell 4 goes to 1 on the press and back to 0 here.
    RightMove(Cell(4));
    EXPECT_EQ(Palette().GetMask()[4], 0);
    // A left press during the right drag restores the mask from before it.
    Press(Cell(4));
    EXPECT_EQ(Set(Palette().GetMask(), 256, 1), (std::vector<int>{9}));
    Release(Cell(4));
    RightRelease(Cell(4));
    RightPress(Corner());
    RightRelease(Corner());
    // The corner clears and does not invert: with only entry 9 set, inverting would have left 255
    // entries masked.
    EXPECT_TRUE(Set(Palette().GetMask(), 256, 1).empty());
    // Its left button still drags colours.
    SetDragMode(CPaletteTool::kDragModeCopy);
    Drag({Cell(3), Cell(8)});
    // Entry i starts out as grey i, so a 3 in entry 8 proves the copy.
    EXPECT_EQ(Grey(8), 3);
    EXPECT_EQ(Rows(), 1);
}

class IndexRangeTools : public PaletteToolTest {
public:
    IndexRangeTools() {
        view.data.AddColorIndexRange();
        // Cleared after the range is added, so a dirty flag seen later comes from the tool.
        view.engine->m_effectTableDirty = false;
    }
    uint8_t* Marks() { return view.data.GetCurrentColorIndexRange()->GetMarks(); }
};

TEST_F(IndexRangeTools, RowHeaderMarksTheRowAndTheReleaseDirtiesTheEffectTable) {
    grid.CreateTool(7);
    Press(Row(2));
    std::vector<int> row2(16);
    // Row 2 covers entries 2 * 16 = 32 to 47.
    for (int i = 0; i < 16; ++i) row2[size_t(i)] = 32 + i;
    // A new range has all its marks set and the left button clears them, so the touched entries
    // are the ones holding 0.
    EXPECT_EQ(Set(Marks(), 256, 0), row2);
    // The flag waits for the release, so the table is not marked stale while a drag can still be
    // cancelled.
    EXPECT_FALSE(view.engine->m_effectTableDirty);
    Release(Row(2));
    EXPECT_TRUE(view.engine->m_effectTableDirty);
    // A right press during a left drag restores the marks.
    Press(Cell(3));
    EXPECT_EQ(Marks()[3], 0);
    RightPress(Cell(3));
    // The cancel goes back to the start of this drag: row 2 from the drag before stays cleared and
    // cell 3 is set again.
    EXPECT_EQ(Set(Marks(), 256, 0), row2);
}

TEST_F(IndexRangeTools, LineToolRecomputesTheRunFromTheSavedMarks) {
    grid.CreateTool(8);
    // The right button sets marks, so they all start at 0 to make the run visible.
    std::fill_n(Marks(), 256, uint8_t(0));
    RightPress(Cell(20));
    RightMove(Cell(5));
    // From 20 back to 5, both ends included, is 16 marks.
    EXPECT_EQ(Set(Marks(), 256, 1).size(), 16u);
    EXPECT_EQ(Set(Marks(), 256, 1).front(), 5);
    RightMove(Cell(30));
    const std::vector<int> run = Set(Marks(), 256, 1);
    // 20 to 30 is 11 marks. Had the run not been rebuilt from the saved marks, 5 to 19 would still
    // be set and the count would be 26.
    EXPECT_EQ(run.size(), 11u);
    EXPECT_EQ(run.front(), 20);
    EXPECT_EQ(run.back(), 30);
    RightRelease(Cell(30));
    EXPECT_TRUE(view.engine->m_effectTableDirty);
}

TEST_F(PaletteMarkTools, IndexRangeToolsStartNothingWithoutARange) {
    // This fixture adds no index range, so the press has nothing to edit and must not capture the
    // mouse.
    grid.CreateTool(7);
    Press(Cell(3));
    EXPECT_FALSE(window.captured);
}

TEST_F(PaletteMarkTools, EraserErasesOnceCancelsAndRecordsOneStep) {
    for (int i = 0; i < 16; ++i) {
        // Entry 0 is black to begin with, so without a colour of its own its erasure would not
        // show.
        const uint8_t c[3] = {200, 100, 50};
        view.paletteEditor->SetEntries(i, 1, c);
    }
    const EntryState before = StateOf(Palette());
    grid.CreateTool(9);
    Press(Row(0));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(Palette().GetColor(i)[0], 0) << i;
        EXPECT_EQ(Palette().GetComment(i), "") << i;
    }
    EXPECT_EQ(Palette().GetComment(16), "c16");
    RightPress(Row(0));
    EXPECT_EQ(StateOf(Palette()), before);
    // The button is still down after the cancel; letting it go must not record a step.
    Release(Row(0));
    EXPECT_EQ(Rows(), 0);

    Drag({Row(0), Row(1)});
    EXPECT_EQ(Palette().GetColor(17)[0], 0) << "the drag moved on to row 1";
    // However many cells a drag erases, it is one step, and a single undo brings back both rows.
    EXPECT_EQ(Rows(), 1);
    EXPECT_TRUE(Recorded("色の削除"));
    view.undoList.Undo();
    EXPECT_EQ(StateOf(Palette()), before);
}

TEST_F(PaletteMarkTools, EraserCrossingACellTwiceErasesItOnce) {
    grid.CreateTool(9);
    Press(Cell(3));
    // Written after the first erase: a second erase would black it again.
    const uint8_t red[3] = {0, 0, 255};
    view.paletteEditor->SetEntries(3, 1, red);
    Move(Cell(4));
    Move(Cell(3));
    EXPECT_EQ(Palette().GetColor(3)[2], 255);
    EXPECT_EQ(Palette().GetColor(4)[0], 0);
    Release(Cell(3));
    view.undoList.Undo();
    // Undo returns to the colours from before the drag, so the red written in the middle of it is
    // gone as well.
    EXPECT_EQ(Grey(3), 3);
    EXPECT_EQ(Grey(4), 4);
}

TEST_F(PaletteMarkTools, UsedPlaceBlinksAndLeavesThePaletteAsItWas) {
    const EntryState before = StateOf(Palette());
    grid.CreateTool(10);
    Press(Cell(5));
    EXPECT_EQ(view.paletteEditor->GetDrawIndex(), 5);
    ASSERT_EQ(window.timers.count(104), 1u);
    EXPECT_EQ(window.timers[104], 160u);
    // Fixes the std::rand sequence, so that a run can be repeated.
    std::srand(7);
    bool blinked = false;
    for (int tick = 0; tick < 4; ++tick) {
        grid.OnTimer(104);
        // One differing tick is enough, since a single tick may happen to show the original
        // colour.
        blinked |= !(StateOf(Palette()) == before);
        for (int i = 0; i < 256; ++i)
            if (i != 5) {
                ASSERT_EQ(Grey(i), i);
            }
    }
    EXPECT_TRUE(blinked);
    EXPECT_TRUE(view.undoList.IsInterim()) << "the blinking colours are not the document's";
    Release(Cell(5));
    EXPECT_EQ(window.timers.count(104), 0u);
    EXPECT_EQ(StateOf(Palette()), before);
    EXPECT_FALSE(view.undoList.IsInterim());

    // A lost capture ends it the same way.
    Press(Cell(6));
    grid.OnTimer(104);
    // Both button releases go straight to the tool, and together they must stop the blinking and
    // restore the colours.
    Tool().OnLButtonUp(0, Cell(6));
    Tool().OnRButtonUp(0, Cell(6));
    EXPECT_EQ(StateOf(Palette()), before);
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(view.history.calls.empty());
}

// A colour finer than the document's precision (as a file may hold one)
// comes back exactly after the blinking.
TEST_F(PaletteMarkTools, UsedPlaceGivesBackColoursFinerThanThePrecision) {
    view.data.GetColorPrecision().SetMode(CColorPrecision::k444);
    uint8_t* fine = Palette().GetColor(9);
    // Four bits per channel cannot hold these values, so any rounding on the way back would show.
    fine[0] = 0x13, fine[1] = 0x57, fine[2] = 0x9B;
    // The bytes were written directly, so the table must be rebuilt before the state is saved for
    // comparison.
    Palette().RebuildColorTable();
    const EntryState before = StateOf(Palette());
    grid.CreateTool(10);
    Press(Cell(5));
    grid.OnTimer(104);
    Release(Cell(5));
    EXPECT_EQ(StateOf(Palette()), before);
    EXPECT_EQ(Palette().GetColorTable()[9], 0x9B5713u);
}

class TrueColorGrid : public PaletteToolTest {
public:
    // 24 bits per pixel, a document whose pixels hold colours and not palette indices.
    TrueColorGrid() : PaletteToolTest(24) {}
};

TEST_F(TrueColorGrid, UsedPlaceRefusesWithItsMessage) {
    grid.CreateTool(10);
    Press(Cell(5));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "使用場所の確認は256色以下の場合のみ使用できます。");
    EXPECT_FALSE(window.captured);
}

TEST_F(PaletteMarkTools, CreateToolKeepsTheCurrentOneAndDetachParksIt) {
    CIndexColorTool* normal = grid.GetTool();
    EXPECT_EQ(grid.GetToolKind(), 2);
    SetDragMode(CPaletteTool::kDragModeCopy);
    Press(Cell(3));
    // Asking for the kind already in use must keep the same object, as a new one would lose the
    // drag in progress.
    grid.CreateTool(2);
    EXPECT_EQ(grid.GetTool(), normal);
    EXPECT_TRUE(window.captured) << "the drag goes on";
    Release(Cell(3));

    grid.CreateTool(9);
    CIndexColorTool* eraser = grid.GetTool();
    grid.DetachEditor();
    EXPECT_EQ(grid.GetToolKind(), 1);
    EXPECT_EQ(grid.GetColorCount(), 256);
    EXPECT_TRUE(grid.GetToolTipText(Cell(3)).empty());
    // A second detach must not park the placeholder, kind 1, over the eraser that the next attach
    // has to bring back.
    grid.DetachEditor();
    grid.AttachEditor(view);
    EXPECT_EQ(grid.GetTool(), eraser);
    for (int kind = 2; kind <= 10; ++kind) {
        grid.CreateTool(kind);
        EXPECT_EQ(grid.GetToolKind(), kind);
    }
}

TEST_F(PaletteMarkTools, DetachedGridIsEmptyAndSelectionTimerFollows) {
    grid.DetachEditor();
    const CDibSection& dib = grid.GetBackBuffer();
    // Without an editor the grid keeps its full size: 16 cells of 14 by 11 dots and one more dot
    // each way, 225 by 177.
    EXPECT_EQ(dib.GetWidth(), 16 * 14 + 1);
    EXPECT_EQ(dib.GetHeight(), 16 * 11 + 1);
    EXPECT_EQ(window.timers.count(103), 0u);
}

TEST_F(PaletteMarkTools, ToolTipShowsTheNumberAndComment) {
    Palette().SetComment(12, "");
    EXPECT_EQ(grid.GetToolTipText(Cell(12)), "#12");
    Palette().SetComment(12, "sky");
    EXPECT_EQ(grid.GetToolTipText(Cell(12)), "#12 sky");
    Palette().SetComment(12, std::string(100, 'a'));
    // The text is cut at 79: four for the number and its space, then 75 of the comment.
    EXPECT_EQ(grid.GetToolTipText(Cell(12)).size(), 79u);
    Palette().SetComment(12, std::string(73, 'a') + "あい");
    // The first kana fits exactly when it counts as two, 4 + 73 + 2 = 79, and the second is
    // dropped whole.
    EXPECT_EQ(grid.GetToolTipText(Cell(12)), "#12 " + std::string(73, 'a') + "あ") << "a character is never split";
    EXPECT_TRUE(grid.GetToolTipText(Row(1)).empty());
    EXPECT_TRUE(grid.GetToolTipText(Outside()).empty());
}

TEST_F(PaletteMarkTools, AColourSelectionIsOutlinedAndAnimatedByTimer103) {
    auto flags = std::make_unique<CColorSelection::Flags>();
    (*flags)[17] = 1;
    ASSERT_TRUE(Palette().GetColorSelection()->SetFlags(std::move(flags)));
    Palette().GetColorSelection()->BuildOutline();
    // Attaching again makes the grid take in the selection made after the fixture attached it.
    grid.AttachEditor(view);
    ASSERT_EQ(window.timers.count(103), 1u);
    EXPECT_EQ(window.timers[103], 500u);
    // The top side of cell 17 walks black and white dashes of 4 dots.
    const CDibSection& dib = grid.GetBackBuffer();
    auto pixel = [&](int x, int y) {
        RGBTRIPLE c;
        // Three bytes per pixel; copying them avoids reading the row through a pointer of another
        // type.
        std::memcpy(&c, dib.GetRow(y) + 3 * x, 3);
        return c;
    };
    const CRect cell = grid.GetCellRect(17);
    std::set<int> greys;
    for (int x = cell.left; x < cell.right - 1; ++x) greys.insert(pixel(x, cell.top).rgbtRed);
    EXPECT_EQ(greys, (std::set<int>{0, 255}));
    grid.OnTimer(103);
    EXPECT_EQ(window.timers.count(103), 1u);
    grid.DetachEditor();
    EXPECT_EQ(window.timers.count(103), 0u);
}

class FourColorGrid : public PaletteToolTest {
public:
    // Eight bits per pixel but a palette of four colours.
    FourColorGrid() : PaletteToolTest(8, 4) {}
};

TEST_F(FourColorGrid, StillGetsSixteenCells) {
    EXPECT_EQ(grid.GetBackBuffer().GetWidth(), 16 * 14 + 1);
    // One full row of 16 cells is drawn, 11 + 1 = 12 dots high, while cell 5 lies past the four
    // colours and has no tip.
    EXPECT_EQ(grid.GetBackBuffer().GetHeight(), 11 + 1);
    EXPECT_TRUE(grid.GetToolTipText(Cell(5)).empty());
}

}  // namespace

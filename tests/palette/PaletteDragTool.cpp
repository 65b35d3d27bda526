// The normal palette tool's drags on the palette grid and the colour commands
// they record, on a grey ramp (entry i is grey i with comment "c<i>").
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "KeepLookFixture.h"
#include "PaletteToolFixture.h"
#include "core/CColorIndexRange.h"
#include "palette/CColorHeaderArea.h"

namespace {

using PaletteDragTool = PaletteToolTest;

TEST_F(PaletteDragTool, CopyShowsTheSourceUnderThePointerAndRecordsOneCopy) {
    SetDragMode(CPaletteTool::kDragModeCopy);
    Press(Cell(3));
    Move(Cell(10));
    EXPECT_EQ(Grey(10), 3);
    EXPECT_EQ(window.cursor, 17);
    // The preview is written into the palette itself, so moving on has to give entry 10 its colour
    // and comment back before entry 11 shows the source.
    Move(Cell(11));
    EXPECT_EQ(Grey(10), 10);
    EXPECT_EQ(Palette().GetComment(10), "c10");
    EXPECT_EQ(Grey(11), 3);
    Release(Cell(11));
    EXPECT_EQ(Rows(), 1);
    EXPECT_TRUE(Recorded("パレットの色をコピー"));
    EXPECT_EQ(Palette().GetComment(11), "c3");
    // The drawing colour follows the drop, not the cell where the press began.
    EXPECT_EQ(view.paletteEditor->GetDrawIndex(), 11);

    // Undo has to restore the whole entry, comment and alpha included, and not just its colour.
    view.undoList.Undo();
    EXPECT_EQ(Grey(11), 11);
    EXPECT_EQ(Palette().GetComment(11), "c11");
    EXPECT_EQ(Palette().GetAlpha()[11], 255 - 11);
    view.undoList.Redo();
    EXPECT_EQ(Grey(11), 3);
    EXPECT_EQ(Palette().GetComment(11), "c3");
}

TEST_F(PaletteDragTool, SwapExchangesOnlyTheEnds) {
    const EntryState before = StateOf(Palette());
    SetDragMode(CPaletteTool::kDragModeSwap);
    // Entry 10 is only passed over. It must be grey 10 again at the end, with the exchange made
    // between 3 and 11 alone.
    Drag({Cell(3), Cell(10), Cell(11)});
    EXPECT_EQ(Grey(3), 11);
    EXPECT_EQ(Grey(11), 3);
    EXPECT_EQ(Grey(10), 10);
    EXPECT_EQ(Palette().GetComment(3), "c11");
    EXPECT_TRUE(Recorded("パレットの色を交換"));
    view.undoList.Undo();
    EXPECT_EQ(StateOf(Palette()), before);
}

TEST_F(PaletteDragTool, InsertShiftsTheBlockAndLeavingTheGridRestoresEveryEntry) {
    const EntryState before = StateOf(Palette());
    SetDragMode(CPaletteTool::kDragModeInsert);
    Press(Cell(2));
    Move(Cell(5));
    // Entry 2 lands on 5 and the entries between close up by one: 3, 4, 5, 2.
    EXPECT_EQ((std::vector<int>{Grey(2), Grey(3), Grey(4), Grey(5)}), (std::vector<int>{3, 4, 5, 2}));
    // Off the grid there is no target, so the preview is withdrawn in full while the drag itself
    // stays alive. Coming back to cell 5 shows it again, and the cursor changes with each
    // crossing.
    Move(Outside());
    EXPECT_EQ(StateOf(Palette()), before);
    EXPECT_EQ(window.cursor, 18);
    Move(Cell(5));
    EXPECT_EQ(window.cursor, 17);
    Release(Cell(5));
    const EntryState after = StateOf(Palette());
    EXPECT_EQ(Palette().GetComment(5), "c2");
    ASSERT_EQ(Rows(), 1);
    EXPECT_TRUE(Recorded("パレットの色を挿入移動"));
    // The second round shows that a redo leaves the step fit to be undone again.
    for (int round = 0; round < 2; ++round) {
        view.undoList.Undo();
        EXPECT_EQ(StateOf(Palette()), before);
        view.undoList.Redo();
        EXPECT_EQ(StateOf(Palette()), after);
    }
}

TEST_F(PaletteDragTool, MixTruncatesAndChangesOnlyTheColour) {
    SetDragMode(CPaletteTool::kDragModeMix);
    const uint8_t white[3] = {255, 255, 255}, black[3] = {0, 0, 0};
    // Set directly and before the state is saved, so that the two undos below lead back to a
    // palette that already has the white and the black.
    view.paletteEditor->SetEntries(20, 1, white);
    view.paletteEditor->SetEntries(21, 1, black);
    Palette().GetMask()[11] = 1;
    const EntryState before = StateOf(Palette());

    // The mean of 10 and 11 is 10.5 and is cut to 10. Unlike a copy, a mix leaves the target's
    // comment, mask and alpha as they were.
    Drag({Cell(10), Cell(11)});
    EXPECT_EQ(Grey(11), 10);
    EXPECT_EQ(Palette().GetComment(11), "c11");
    EXPECT_EQ(Palette().GetMask()[11], 1);
    EXPECT_EQ(Palette().GetAlpha()[11], 255 - 11);
    EXPECT_TRUE(Recorded("パレットの色を混ぜる"));
    Drag({Cell(20), Cell(21)});
    // 255 and 0 give 127.5, cut to 127.
    EXPECT_EQ(Grey(21), 127);

    view.undoList.Undo();
    view.undoList.Undo();
    EXPECT_EQ(StateOf(Palette()), before);
    // Redo goes forward one step, to the first of the two mixes.
    view.undoList.Redo();
    EXPECT_EQ(Grey(11), 10);
}

TEST_F(PaletteDragTool, RightPressDuringAnyDragLeavesThePaletteAsItWas) {
    struct Case {
        int mode;
        CPoint from, over, to;
    };
    // The modes 1 to 4 are copy, swap, insert and mix, each tried on a cell, a column and a row.
    // Each drag crosses one target before it reaches another, so the cancel also has to cope with
    // an earlier preview.
    const Case cases[] = {
        {1, Cell(3), Cell(10), Cell(40)},     {2, Cell(3), Cell(10), Cell(40)},
        {3, Cell(3), Cell(10), Cell(40)},     {4, Cell(3), Cell(10), Cell(40)},
        {1, Column(3), Column(7), Column(0)}, {2, Column(3), Column(7), Column(0)},
        {3, Column(3), Column(7), Column(0)}, {4, Column(3), Column(7), Column(0)},
        {1, Row(1), Row(5), Row(2)},          {2, Row(1), Row(5), Row(2)},
        {3, Row(1), Row(5), Row(2)},          {4, Row(1), Row(5), Row(2)},
    };
    const EntryState before = StateOf(Palette());
    for (const Case& c : cases) {
        SetDragMode(c.mode);
        Press(c.from);
        Move(c.over);
        Move(c.to);
        // Without a visible change before the right press, the restored state below would prove
        // nothing.
        EXPECT_NE(StateOf(Palette()), before) << "mode " << c.mode << " at " << c.from.x << "," << c.from.y;
        RightPress(c.to);
        EXPECT_EQ(StateOf(Palette()), before) << "mode " << c.mode << " at " << c.from.x << "," << c.from.y;
        EXPECT_FALSE(window.captured);
        // The buttons still come up after a cancel, and neither release may record a step.
        RightRelease(c.to);
        Release(c.to);
        EXPECT_EQ(Rows(), 0);
    }
}

TEST_F(PaletteDragTool, ALostCaptureCommitsTheDrag) {
    SetDragMode(CPaletteTool::kDragModeCopy);
    Press(Cell(3));
    Move(Cell(9));
    // What the window does when the capture goes.
    Tool().OnLButtonUp(0, Cell(9));
    // The right button's release comes second and must not commit the drag again: one row in all.
    Tool().OnRButtonUp(0, Cell(9));
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Grey(9), 3);
    EXPECT_FALSE(window.captured);
}

TEST_F(PaletteDragTool, ClicksOnlyPickAndHeadersWithoutAModeDoNothing) {
    const EntryState before = StateOf(Palette());
    SetDragMode(CPaletteTool::kDragModeCopy);
    // Released on the cell where it began, the drag only picks the drawing colour, even in copy
    // mode.
    Drag({Cell(7), Cell(7)});
    EXPECT_EQ(view.paletteEditor->GetDrawIndex(), 7);
    SetDragMode(CPaletteTool::kDragModeNone);
    Drag({Cell(9)});
    EXPECT_EQ(view.paletteEditor->GetDrawIndex(), 9);
    // The headers and the corner have nothing to do in mode none, and unlike a cell they don't
    // pick a colour either.
    Drag({Column(3), Column(5)});
    Drag({Corner(), Cell(5)});
    RightPress(Cell(12));
    EXPECT_EQ(view.paletteEditor->GetBackIndex(), 12);
    EXPECT_EQ(StateOf(Palette()), before);
    EXPECT_EQ(Rows(), 0);
}

TEST_F(PaletteDragTool, ColumnInsertKeepsTheOtherColoursInOrder) {
    const EntryState before = StateOf(Palette());
    SetDragMode(CPaletteTool::kDragModeInsert);
    // Column 3 moves to the front and columns 0 to 2 shift right by one in each row: row 1 goes
    // from 16, 17, 18, 19 to 19, 16, 17, 18. The stop over column 1 must leave no trace.
    Drag({Column(3), Column(1), Column(0)});
    for (int row = 0; row < 16; ++row) {
        EXPECT_EQ(Grey(16 * row), 16 * row + 3);
        for (int column = 1; column <= 3; ++column) EXPECT_EQ(Grey(16 * row + column), 16 * row + column - 1);
        for (int column = 4; column < 16; ++column) EXPECT_EQ(Grey(16 * row + column), 16 * row + column);
    }
    EXPECT_EQ(Rows(), 1);
    view.undoList.Undo();
    EXPECT_EQ(StateOf(Palette()), before);
}

TEST_F(PaletteDragTool, DoubleClickRunsAColourChangeWithTheChosenColour) {
    // Stands in for the colour dialog. It notes the blue byte it was opened with, and writes its
    // colour even when it answers no, so the first double click shows that a refused choice is
    // dropped.
    struct Chooser : IPaletteColorChooser {
        bool ChooseColor(uint8_t* bgr) override {
            started = bgr[0];
            bgr[0] = 10, bgr[1] = 20, bgr[2] = 30;
            return answer;
        }
        int started = -1;
        bool answer = false;
    } chooser;
    // The chooser is a local object, so the previous one is put back before the test ends.
    IPaletteColorChooser* previous = SetPaletteColorChooser(&chooser);
    Drag({Cell(6)});
    Tool().OnLButtonDblClk(kLeftButton, Cell(6));
    EXPECT_EQ(chooser.started, 6);
    EXPECT_EQ(Rows(), 0);
    chooser.answer = true;
    Tool().OnLButtonDblClk(kLeftButton, Cell(6));
    EXPECT_EQ(Rows(), 1);
    // Colours are stored blue, green, red, so index 2 holds the 30.
    EXPECT_EQ(Palette().GetColor(6)[2], 30);
    SetPaletteColorChooser(previous);
}

class PaletteDragTool40 : public PaletteToolTest {
public:
    // With 40 colours, row 2 is short: it holds only entries 32 to 39.
    PaletteDragTool40() : PaletteToolTest(8, 40) {}
};

TEST_F(PaletteDragTool40, RowCopyOntoTheShortRowChangesOnlyItsEntries) {
    const EntryState before = StateOf(Palette());
    SetDragMode(CPaletteTool::kDragModeCopy);
    Drag({Row(0), Row(1), Row(2)});
    // Entries 32 to 39 take greys 0 to 7 and the rest of row 0 has nowhere to go. Row 1, which the
    // drag crossed, is back to its own greys.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(Grey(i), i >= 32 ? i - 32 : i) << i;
    EXPECT_TRUE(Recorded("パレットの1ラインをコピー"));
    view.undoList.Undo();
    EXPECT_EQ(StateOf(Palette()), before);
}

// ---- Keep the picture's look ----

using KeepLook = KeepLookTest;

TEST_F(KeepLook, SwapReordersEveryPaletteAndRemapsThePixels) {
    // Look() resolves each pixel to the colour it shows, so it stays equal only if palettes and
    // pixels are reordered together.
    const std::vector<uint8_t> look = Look();
    std::vector<EntryState> before;
    for (int p = 0; p < 4; ++p) before.push_back(StateOf(*view.data.GetPalette(p)));
    SetDragMode(CPaletteTool::kDragModeSwap);
    Drag({Cell(1), Cell(2)});
    EXPECT_TRUE(Recorded("パレットの色を交換（画像を維持）"));
    for (int p = 0; p < 4; ++p) {
        // In this fixture the blue byte equals the entry's index, so it tells which entry now sits
        // in the slot: 2 in slot 1 and 1 in slot 2, in all four palettes.
        EXPECT_EQ(view.data.GetPalette(p)->GetColor(1)[0], 2) << p;
        EXPECT_EQ(view.data.GetPalette(p)->GetColor(2)[0], 1) << p;
    }
    for (int page = 0; page < 2; ++page) {
        // A pixel follows its colour to the new slot: those with value 1 become 2, those with 2
        // become 1, and 3 is left alone.
        EXPECT_EQ(Pixel(page, 1), 2);
        EXPECT_EQ(Pixel(page, 2), 1);
        EXPECT_EQ(Pixel(page, 3), 3);
    }
    EXPECT_EQ(Look(), look);
    view.undoList.Undo();
    for (int p = 0; p < 4; ++p) EXPECT_EQ(StateOf(*view.data.GetPalette(p)), before[size_t(p)]) << p;
    EXPECT_EQ(Pixel(0, 1), 1);
    EXPECT_EQ(Look(), look);
}

TEST_F(KeepLook, InsertAndLineMovesKeepTheLook) {
    const std::vector<uint8_t> look = Look();
    SetDragMode(CPaletteTool::kDragModeInsert);
    // The three drags are not undone in between, so each one remaps pixels that the one before has
    // already moved.
    Drag({Cell(0), Cell(3)});
    EXPECT_EQ(Look(), look);
    Drag({Row(0), Row(2)});
    EXPECT_EQ(Look(), look);
    SetDragMode(CPaletteTool::kDragModeSwap);
    Drag({Column(0), Column(5)});
    EXPECT_EQ(Look(), look);
    EXPECT_EQ(Rows(), 3);
    for (int i = 0; i < 3; ++i) view.undoList.Undo();
    EXPECT_EQ(Pixel(0, 1), 1);
    EXPECT_EQ(Look(), look);
}

TEST_F(KeepLook, WithPerPagePalettesOnlyTheCurrentPaletteAndItsPagesChange) {
    view.data.SetPerPagePalettes(true);
    // Page 0 is tied to palette 0, the current one, and page 1 to palette 1. The swap may then
    // touch only the first pair.
    view.data.GetPage(0)->GetPaletteLink().Set(view.data.GetPalette(0)->GetNumber(), 0);
    view.data.GetPage(1)->GetPaletteLink().Set(view.data.GetPalette(1)->GetNumber(), 1);
    const EntryState other = StateOf(*view.data.GetPalette(1));
    const std::vector<uint8_t> look = Look();
    SetDragMode(CPaletteTool::kDragModeSwap);
    Drag({Cell(1), Cell(2)});
    EXPECT_EQ(Palette().GetColor(1)[0], 2);
    EXPECT_EQ(StateOf(*view.data.GetPalette(1)), other);
    EXPECT_EQ(Pixel(0, 1), 2);
    EXPECT_EQ(Pixel(1, 1), 1);
    EXPECT_EQ(Look(), look);
}

TEST_F(KeepLook, OffChangesOnlyTheCurrentPalette) {
    // With the switch off, the same drag exchanges two colours of one palette and leaves the
    // pixels, so the picture does change.
    SetKeepImageAppearance(false);
    const EntryState other = StateOf(*view.data.GetPalette(2));
    SetDragMode(CPaletteTool::kDragModeSwap);
    Drag({Cell(1), Cell(2)});
    EXPECT_TRUE(Recorded("パレットの色を交換"));
    EXPECT_EQ(StateOf(*view.data.GetPalette(2)), other);
    EXPECT_EQ(Pixel(0, 1), 1);
}

// Every grid drag that writes colours before its step is recorded holds the
// document as interim (a backup waits) until it is released or cancelled.
TEST_F(PaletteDragTool, LiveDragsHoldTheDocumentInterimUntilTheyEnd) {
    struct Case {
        const char* name;
        int tool, mode;
        CPoint from, to;
    };
    const Case cases[] = {
        {"copy", 2, CPaletteTool::kDragModeCopy, Cell(3), Cell(10)},
        {"swap", 2, CPaletteTool::kDragModeSwap, Cell(3), Cell(10)},
        {"insert", 2, CPaletteTool::kDragModeInsert, Cell(3), Cell(10)},
        {"row swap", 2, CPaletteTool::kDragModeSwap, Row(0), Row(2)},
        {"eraser", 9, 0, Cell(3), Cell(10)},
        {"selection move", 5, 0, Cell(4), Cell(9)},
        {"mask", 3, 0, Cell(3), Cell(10)},
        {"mask of rows", 3, 0, Row(0), Row(2)},
        {"range marks", 7, 0, Cell(3), Cell(10)},
        {"range marks of rows", 7, 0, Row(0), Row(2)},
        {"range line", 8, 0, Cell(3), Cell(10)},
    };
    // The range tools need a current range to write their marks into.
    view.data.AddColorIndexRange();
    view.data.GetColorIndexRanges().SetCurrentIndex(0);
    for (const Case& c : cases)
        for (const bool cancel : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (cancel ? ", cancelled" : ", released"));
            grid.CreateTool(c.tool);
            SetDragMode(0);
            // Tool 5 first needs a selection. Dragging from 3 to 6 makes one, so that the press on
            // cell 4 falls inside it and moves it.
            if (c.tool == 5) Drag({Cell(3), Cell(6)});
            SetDragMode(c.mode);
            // Masks and marks apply without a step: each case starts unmasked.
            std::fill_n(Palette().GetMask(), Palette().GetColorCount(), uint8_t(0));
            view.data.GetCurrentColorIndexRange()->ClearMarks();
            // The mask and range tools write straight away and record no undo step, so their row
            // count must stay put on release too.
            const bool stepped = c.tool != 3 && c.tool != 7 && c.tool != 8;
            const int rows = Rows();
            const EntryState before = StateOf(Palette());
            // Compares as empty when there is no current range.
            const auto marks = [&] {
                const CColorIndexRange* range = view.data.GetCurrentColorIndexRange();
                return range ? std::vector<uint8_t>(range->GetMarks(), range->GetMarks() + 256) : std::vector<uint8_t>();
            };
            const std::vector<uint8_t> marksBefore = marks();
            Press(c.from);
            Move(c.to);
            // Some tools change the palette and others only the marks, so either one counts as a
            // live write. If neither changed, the interim check would test nothing.
            ASSERT_TRUE(StateOf(Palette()) != before || marks() != marksBefore) << "written live";
            EXPECT_TRUE(view.undoList.IsInterim());
            if (cancel)
                RightPress(c.to);
            else
                Release(c.to);
            EXPECT_FALSE(view.undoList.IsInterim());
            // Only a released drag of a tool that records steps adds a row.
            EXPECT_EQ(Rows(), rows + (cancel || !stepped ? 0 : 1));
            if (cancel) {
                EXPECT_EQ(StateOf(Palette()), before);
                EXPECT_EQ(marks(), marksBefore);
            }
            // Lets both buttons up, whichever way the drag ended, before the next case starts; the
            // undo loop then clears the recorded steps.
            RightRelease(c.to);
            Release(c.to);
            while (Rows() > 0) view.undoList.Undo();
        }
}

// ---- Move tables and refusals ----

TEST(ColorMoveTables, EntryAndLineMoves) {
    // The table is read as new slot to old entry. Moving 5 to 2 gives slot 2 the old entry 5 and
    // pushes 2, 3 and 4 up by one; moving 2 to 5 pulls 3, 4 and 5 down. Slots outside the moved
    // stretch keep their own entry.
    const ColorMoveTable down = BuildMoveTable(5, 2), up = BuildMoveTable(2, 5);
    EXPECT_EQ((std::vector<int>{down[2], down[3], down[4], down[5], down[6]}), (std::vector<int>{5, 2, 3, 4, 6}));
    EXPECT_EQ((std::vector<int>{up[1], up[2], up[3], up[4], up[5]}), (std::vector<int>{1, 3, 4, 5, 2}));
    // The inverse answers the opposite question, where an old entry went: up[5] is 2, so
    // inverse[2] is 5.
    const ColorMoveTable inverse = InvertMoveTable(up);
    for (int j = 0; j < 256; ++j) EXPECT_EQ(inverse[up[j]], j);

    const CColorHeaderAreaVert columns(256, nullptr);
    // A column move repeats the same shift in each row of 16: slot 0 takes 3 and slot 16 takes 19,
    // while columns from 4 on, such as 4 and 20, stay.
    const ColorMoveTable line = BuildLineMoveTable(3, 0, columns);
    EXPECT_EQ((std::vector<int>{line[0], line[1], line[2], line[3], line[4], line[16], line[17], line[20]}),
              (std::vector<int>{3, 0, 1, 2, 4, 19, 16, 20}));
}

TEST_F(PaletteDragTool, ADropOnTheSourceRecordsNothing) {
    const CRuvo2Palette one;
    CRuvo2Palette kept;
    ASSERT_TRUE(kept.Init(1, 0, false));
    // Source and target are the same, so each command reports failure and leaves no row. No
    // message box appears either, unlike with a paste that is refused.
    EXPECT_FALSE(view.undoList.Execute(std::make_unique<CUndoRedoColorCopy>(4, 4, kept, &view), true));
    EXPECT_FALSE(view.undoList.Execute(std::make_unique<CUndoRedoColorInsert>(4, 4, &view), true));
    EXPECT_FALSE(view.undoList.Execute(std::make_unique<CUndoRedoColorLineSwap>(1, 1, true, &view), true));
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(host.boxes.empty());
}

}  // namespace

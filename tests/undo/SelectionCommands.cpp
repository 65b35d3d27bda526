// The selection commands on the real engine with two target layers: every
// undo and redo must give back the document exactly as it was before and
// after the step.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <numeric>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "UndoTestView.h"
#include "core/CClipboard.h"
#include "core/CIniFile.h"
#include "core/ClipboardFormats.h"
#include "platform/CFile.h"
#include "undo/CUndoRedoImageSelection.h"
#include "undo/CUndoRedoImageSelectionClip.h"
#include "undo/CUndoRedoImageSelectionMove.h"

namespace {

// A mask with all cells of the rectangle selected, one byte a cell; 4 x 2 gives eight ones and an
// empty rectangle an empty mask. The right and bottom must not lie before the left and top, since
// a negative size would turn into a huge unsigned one.
std::vector<uint8_t> Ones(const CRect& r) { return std::vector<uint8_t>(size_t(r.Width()) * size_t(r.Height()), 1); }

// Gives the tests a 32 x 32 image of 8 bits with two target layers of different content, so that a
// command that treats just one layer, or mixes them up, shows in the comparison.
class SelectionCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings are read from and written to a temporary folder. This has to come before the
        // reset below, so that the setting is next read from there.
        CIniFile::SetRootFolder(dir.File("ini"));
        std::filesystem::create_directories(dir.Path() / "ini" / "ImageTool");
        ResetSelectEmptyErrorSetting();
        RegisterClipboardFormats();
        CUndoRedoCommand::LastError().clear();
        // Counts up from 1 and wraps after 255, so pixel (x, y) holds (32y + x + 1) mod 256. The
        // top left pixel is 1, which the whole-image move uses to find it again.
        std::iota(view.Layer(0).GetPixels(), view.Layer(0).GetPixels() + view.Layer(0).GetPixelBytes(), uint8_t(1));
        view.AddLayer(5);
        view.Layer(1).SetSelected(true);
        // Comes after the pixels, the new layer and its selected flag were changed directly, so
        // that the engine starts from them.
        view.engine->ResetAll(false);
    }
    void TearDown() override {
        // The setting and the root folder outlive the fixture and would carry over into other
        // tests in the process.
        ResetSelectEmptyErrorSetting();
        CIniFile::SetRootFolder({});
    }

    // The document as the bytes of its native form. Comparing two of these finds a difference in
    // anything that is written there, without naming the parts.
    std::vector<uint8_t> Stream() {
        CMemFile file;
        EXPECT_TRUE(view.data.WriteNativeStream(file));
        return file.Data();
    }
    // The undo list takes the command over, so a caller cannot look at it afterwards, even when it
    // was refused.
    bool Run(std::unique_ptr<CUndoRedoCommand> command, bool showError = true) {
        return view.undoList.Execute(std::move(command), showError);
    }
    // Runs the command, then checks that undo gives the stream before and
    // redo the stream after, twice over.
    void RunAndCheckSwaps(std::unique_ptr<CUndoRedoCommand> command) {
        const std::vector<uint8_t> before = Stream();
        ASSERT_TRUE(Run(std::move(command))) << CUndoRedoCommand::LastError();
        const std::vector<uint8_t> after = Stream();
        // A command that did nothing would pass all the comparisons below, so the step must have
        // changed the stream.
        ASSERT_NE(before, after);
        // The second round catches a swap that restores the document but spoils what the command
        // keeps for the next one. The loop ends on a redo, so callers find the command applied.
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(view.undoList.Undo());
            EXPECT_EQ(Stream(), before) << "undo " << i;
            ASSERT_TRUE(view.undoList.Redo());
            EXPECT_EQ(Stream(), after) << "redo " << i;
        }
    }
    bool Select(const CRect& r) {
        return Run(
            std::make_unique<CUndoRedoImageSelectionNew>(CUndoRedoImageSelectionNew::kSelect, Ones(r), r, r, &view));
    }
    const CImageSelection& Selection(int layer) { return view.Layer(layer).GetSelection(); }

    // Members are built in this order and destroyed in reverse, so the view with its undo list
    // goes before the host and the folder.
    TempDir dir;
    RecordingHost host;
    UndoTestView view{32, 32, 8};
};

TEST_F(SelectionCommandTest, NewSelectsEveryTargetLayerAndSwapsExactly) {
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionNew>(
        CUndoRedoImageSelectionNew::kSelect, Ones(CRect(2, 3, 9, 7)), CRect(2, 3, 9, 7), CRect(2, 3, 9, 7), &view));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Selection(i).HasMask());
        EXPECT_EQ(Selection(i).GetRect(), CRect(2, 3, 9, 7));
    }
    // Still one step after two undos and two redos: redoing puts the command back and does not
    // record it again.
    EXPECT_EQ(view.undoList.GetUndoCount(), 1);
    // Without a mask the selection goes, undoably.
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionNew>(CUndoRedoImageSelectionNew::kSelect,
                                                                  std::vector<uint8_t>(), CRect(), CRect(), &view));
    EXPECT_FALSE(Selection(0).HasMask());
    EXPECT_FALSE(Selection(1).HasMask());
}

TEST_F(SelectionCommandTest, EmptyNewIsRefusedWithBothTextsOrOnlyTheStatusText) {
    const std::vector<uint8_t> before = Stream();
    // The same empty command that cleared a selection in the test above is refused here, because
    // there is no selection to remove.
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoImageSelectionNew>(CUndoRedoImageSelectionNew::kSelect,
                                                                  std::vector<uint8_t>(), CRect(), CRect(), &view)));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text,
              "指定した範囲は空です。\n\n※環境設定でこのメッセージボックスを表示しないようにできます。");
    ASSERT_FALSE(host.statusTexts.empty());
    // The status bar gets the short text, without the hint on how to turn the box off.
    EXPECT_EQ(host.statusTexts.back(), "指定した範囲は空です。");
    EXPECT_EQ(Stream(), before);
    EXPECT_EQ(view.undoList.GetUndoCount(), 0);

    // Turns the box off as a user's setting would. The value is remembered once read, so the reset
    // on the next line is needed for the file to count.
    CIniFile("ImageTool\\Select.ini").WriteBool("General", "MessageBox_SelectEmptyError", false);
    ResetSelectEmptyErrorSetting();
    host.statusTexts.clear();
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoImageSelectionAdd>(std::vector<uint8_t>(), CRect(), CRect(), &view)));
    // The one box is from the first refusal; the second reached the status bar alone.
    EXPECT_EQ(host.boxes.size(), 1u);
    ASSERT_EQ(host.statusTexts.size(), 1u);
    EXPECT_EQ(host.statusTexts[0], "指定した範囲は空です。");
}

TEST_F(SelectionCommandTest, AddInsideTheRectangleKeepsItAndTheOldUnderPixels) {
    // A ring of 6 x 6 at (4, 4) whose middle is unselected.
    const CRect ring(4, 4, 10, 10);
    std::vector<uint8_t> mask = Ones(ring);
    // Clears 2 x 2 cells of the mask, which lie at (6, 6) to (7, 7) in the image, and leaves 32 of
    // the 36 selected.
    for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 4; ++x) mask[size_t(y) * 6 + size_t(x)] = 0;
    ASSERT_TRUE(Run(
        std::make_unique<CUndoRedoImageSelectionNew>(CUndoRedoImageSelectionNew::kSelect, mask, ring, ring, &view)));
    // Mark the under pixels of the selected cells.
    for (int i = 0; i < 2; ++i) std::memset(view.Layer(i).GetSelection().GetUnderPixels(), 77, 36);
    // The added 4 x 4 cells cover the whole hole and 12 cells that were selected already; just the
    // four in the hole may be treated as new.
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionAdd>(Ones(CRect(5, 5, 9, 9)), CRect(5, 5, 9, 9),
                                                                  CRect(5, 5, 9, 9), &view));
    for (int i = 0; i < 2; ++i) {
        const CImageSelection& s = Selection(i);
        EXPECT_EQ(s.GetRect(), ring);
        // 32 cells from the ring and 4 from the hole.
        EXPECT_EQ(std::count(s.GetMask(), s.GetMask() + 36, 1), 36);
        EXPECT_EQ(s.GetUnderPixels()[0], 77);         // (4, 4) kept its under pixel
        EXPECT_EQ(s.GetUnderPixels()[2 * 6 + 2], 0);  // (6, 6) joined: back colour
    }
    // Adding outside grows the rectangle.
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionAdd>(Ones(CRect(12, 2, 14, 3)), CRect(12, 2, 14, 3),
                                                                  CRect(12, 2, 14, 3), &view));
    // The union of (4, 4, 10, 10) and (12, 2, 14, 3). The cells between them come into the
    // rectangle without having been asked for.
    EXPECT_EQ(Selection(1).GetRect(), CRect(4, 2, 14, 10));
}

TEST_F(SelectionCommandTest, TrimShrinksOrClearsAndIntersectWithADisjointMaskClears) {
    ASSERT_TRUE(Select(CRect(4, 4, 12, 8)));
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionTrim>(Ones(CRect(0, 0, 8, 32)), CRect(0, 0, 8, 32),
                                                                   CRect(0, 0, 8, 32), &view));
    // Columns 0 to 7 are taken away, so of columns 4 to 11 just 8 to 11 stay and the rectangle
    // shrinks to them.
    EXPECT_EQ(Selection(0).GetRect(), CRect(8, 4, 12, 8));
    EXPECT_EQ(Selection(1).GetRect(), CRect(8, 4, 12, 8));

    // No cell is shared, yet this is a step that can be undone and not a refusal: the result is
    // that there is no selection.
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionIntersect>(
        Ones(CRect(20, 20, 24, 24)), CRect(20, 20, 24, 24), CRect(20, 20, 24, 24), &view));
    EXPECT_FALSE(Selection(0).HasMask());
    EXPECT_FALSE(Selection(1).HasMask());
    // Nothing left to intersect.
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoImageSelectionIntersect>(Ones(CRect(0, 0, 2, 2)), CRect(0, 0, 2, 2),
                                                                        CRect(0, 0, 2, 2), &view)));
    EXPECT_EQ(host.boxes.back().text, "選択範囲が存在しません。");
}

TEST_F(SelectionCommandTest, MoveDirectionsAndTheirUndo) {
    ASSERT_TRUE(Select(CRect(10, 10, 15, 13)));
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionMove>(20, &view));
    // Direction 20 moves right by the selection's own width: 10 + 5 = 15.
    EXPECT_EQ(Selection(0).GetRect().TopLeft(), CPoint(15, 10));
    EXPECT_EQ(Selection(1).GetRect().TopLeft(), CPoint(15, 10));
    // Back to (10, 10), so that the next direction is measured from the same place.
    view.undoList.Undo();
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoImageSelectionMove>(17, &view)));
    // Direction 17 moves up by the selection's height: 10 - 3 = 7.
    EXPECT_EQ(Selection(0).GetRect().TopLeft(), CPoint(10, 7));
    view.undoList.Undo();
    EXPECT_EQ(Selection(0).GetRect().TopLeft(), CPoint(10, 10));
    EXPECT_EQ(CUndoRedoImageSelectionMove(17, &view).GetName(), "選択範囲を範囲の高さ分上へ移動");
}

TEST(SelectionMoveTarget, CentresAndSnapsTowardsMinusInfinity) {
    const CSize page(16, 16), unit(16, 16), unit2(8, 8);
    // Centred in a page 16 wide: (16 - 5) / 2 = 5, with the half dropped.
    EXPECT_EQ(SelectionMoveTarget(5, CRect(0, 3, 5, 4), page, unit, unit2).x, 5);
    // Wider than the page, so the centred position is negative: (16 - 20) / 2 = -2.
    EXPECT_EQ(SelectionMoveTarget(5, CRect(0, 3, 20, 4), page, unit, unit2).x, -2);
    // Snaps down to the first unit: -3 goes to -16, not to 0, and 20 goes to 16. Direction 12
    // below does the same with the second unit of 8, where -3 goes to -8.
    EXPECT_EQ(SelectionMoveTarget(7, CRect(-3, 20, 2, 22), page, unit, unit2), CPoint(-16, 16));
    EXPECT_EQ(SelectionMoveTarget(12, CRect(-3, 20, 2, 22), page, unit, unit2), CPoint(-8, 16));
}

TEST_F(SelectionCommandTest, MovedInPlaceRecordsNothing) {
    ASSERT_TRUE(Select(CRect(10, 10, 15, 13)));
    const size_t boxes = host.boxes.size();
    // The given point is where the selection already is, so there is no move to record. The count
    // of 1 below is the selection itself.
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoImageSelectionMoved>(CPoint(10, 10), &view), false));
    EXPECT_EQ(view.undoList.GetUndoCount(), 1);
    EXPECT_EQ(host.boxes.size(), boxes);
}

TEST_F(SelectionCommandTest, MoveOfTheWholeImageUndoesToTheUnselectedImage) {
    const std::vector<uint8_t> before = Stream();
    const CRect all(0, 0, 32, 32);
    auto selectAll =
        std::make_unique<CUndoRedoImageSelectionNew>(CUndoRedoImageSelectionNew::kSelect, Ones(all), all, all, &view);
    // Executed directly and not through the undo list, so it is no step of its own. The move
    // command takes it over below and can then undo both at once.
    ASSERT_TRUE(selectAll->Execute());
    // The selection is moved first; the command then gets the old corner (0, 0) and records a move
    // that has already happened.
    view.engine->MoveFloatingSelection(CPoint(3, 2));
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoImageSelectionMovedAll>(std::move(selectAll), CPoint(0, 0), &view)));
    EXPECT_FALSE(Selection(0).HasMask());
    EXPECT_EQ(view.Layer(0).GetPixels()[2 * 32 + 3], 1);  // the old top-left pixel, moved
    const std::vector<uint8_t> after = Stream();
    // A single undo takes back the move and the selecting, and gives the image from before either.
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(Stream(), before);
    ASSERT_TRUE(view.undoList.Redo());
    EXPECT_EQ(Stream(), after);
}

TEST_F(SelectionCommandTest, ReleaseAndRemoveSwapExactly) {
    ASSERT_TRUE(Select(CRect(3, 3, 9, 9)));
    // Moves the floating pixels off the place they were lifted from, so that releasing them
    // changes the image and the stream.
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoImageSelectionMove>(3, &view)));
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionCancel>(false, &view));
    EXPECT_FALSE(Selection(0).HasMask());
    // Takes the release back, so that the removal also starts from a floating selection.
    view.undoList.Undo();
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionRemove>(&view));
    // The floating pixels went; back colour lies where the fresh selection began.
    EXPECT_EQ(view.Layer(0).GetPixels()[5 * 32 + 4], 0);
    // Pixel (4, 5) lies in the rectangle first selected. It held 5 on this layer and 165 on layer
    // 0, so 0 is the back colour in both.
    EXPECT_EQ(view.Layer(1).GetPixels()[5 * 32 + 4], 0);
    EXPECT_EQ(CUndoRedoImageSelectionCancel(true, &view).GetName(), "効果処理をして範囲を解除");
}

TEST_F(SelectionCommandTest, CopiedMaskPastesInAnotherViewAndTheCopyIsNotRecorded) {
    CRect r(5, 6, 9, 8);
    std::vector<uint8_t> mask = Ones(r);
    // Leaves out the cell at (6, 6), so that a paste that kept just the rectangle would fail the
    // comparison of the masks.
    mask[1] = 0;
    ASSERT_TRUE(
        Run(std::make_unique<CUndoRedoImageSelectionNew>(CUndoRedoImageSelectionNew::kSelect, mask, r, r, &view)));
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoImageSelectionCopy>(&view)));
    // The copy succeeds but changes nothing in the document, so the one step is the selection.
    EXPECT_EQ(view.undoList.GetUndoCount(), 1);

    // Another document with its own size and undo list; the mask can reach it through the
    // clipboard alone.
    UndoTestView other{24, 24, 8};
    ASSERT_TRUE(other.undoList.Execute(std::make_unique<CUndoRedoImageSelectionPaste>(&other), true))
        << CUndoRedoCommand::LastError();
    const CImageSelection& pasted = other.Layer(0).GetSelection();
    ASSERT_TRUE(pasted.HasMask());
    // The selection lands at the same coordinates it was copied from.
    EXPECT_EQ(pasted.GetRect(), r);
    EXPECT_EQ(std::vector<uint8_t>(pasted.GetMask(), pasted.GetMask() + 8), mask);
    EXPECT_EQ(other.undoList.GetUndoCount(), 1);
}

TEST_F(SelectionCommandTest, ReadStaysUnavailableWithoutAFileSource) {
    EXPECT_FALSE(CUndoRedoImageSelectionRead::IsAvailable());
    // Refused without a box while no file source is set.
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoImageSelectionRead>(&view)));
    EXPECT_TRUE(host.boxes.empty());

    // Stands in for the file dialog and the reader. Choosing succeeds both times; the flag decides
    // whether reading fails with a text or gives a 2 x 2 selection at (1, 1).
    struct Source : ISelectionFileSource {
        bool ChooseFile(std::string& path) override {
            path = "x.sel";
            return true;
        }
        bool ReadFile(const std::string&, CRect& rect, std::vector<uint8_t>& mask, std::string& error) override {
            if (fail) {
                error = "ファイルのオープンに失敗しました。";
                return false;
            }
            rect = CRect(1, 1, 3, 3);
            mask = Ones(rect);
            return true;
        }
        bool fail = true;
    } source;
    // The source set before is kept and put back at the end, because this one is a local object
    // that ends with the test.
    ISelectionFileSource* previous = SetSelectionFileSource(&source);
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoImageSelectionRead>(&view)));
    ASSERT_EQ(host.boxes.size(), 1u);
    // The reader's own error text is what the user gets to see.
    EXPECT_EQ(host.boxes[0].text, "ファイルのオープンに失敗しました。");
    source.fail = false;
    EXPECT_TRUE(Run(std::make_unique<CUndoRedoImageSelectionRead>(&view)));
    EXPECT_EQ(Selection(1).GetRect(), CRect(1, 1, 3, 3));
    SetSelectionFileSource(previous);
}

}  // namespace

// The rule-based and shape selection commands on the real engine with two
// target layers, and the window rules of the shape commands against a
// direct count over each window.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "UndoTestView.h"
#include "core/CImageSelection.h"
#include "core/CIniFile.h"
#include "platform/CFile.h"
#include "undo/CUndoRedoImageSelectionMove.h"
#include "undo/CUndoRedoImageSelectionRule.h"
#include "undo/CUndoRedoImageSelectionShape.h"
#include "undo/SelectionShapes.h"

namespace {

using Art = std::vector<std::string>;

// Turns drawn rows into a mask: '1' is a selected cell and any other character an unselected one.
// The rows must have equal lengths, since the result carries no width.
std::vector<uint8_t> FromArt(const Art& art) {
    std::vector<uint8_t> mask;
    for (const std::string& row : art)
        for (char c : row) mask.push_back(c == '1');
    return mask;
}

// The way back from FromArt, so that a failed comparison prints as a picture. Any nonzero cell is
// drawn as '1', so the exact cell value is not checked by this.
Art ToArt(const uint8_t* mask, int width, int height) {
    Art art;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) row += mask[size_t(y) * size_t(width) + size_t(x)] ? '1' : '.';
        art.push_back(row);
    }
    return art;
}

// Answers the commands' dialogs with what the test has set and notes each question. An answer left
// empty stands for a cancelled dialog, which is the state at the start of a test.
struct ScriptedAsker : ISelectionOptionsAsker {
    std::optional<int> AskSelectionValue(const SelectionValueQuestion& question) override {
        // Caption, label, settings file and default are joined with bars, so that one comparison
        // checks them all.
        questions.push_back(question.caption + "|" + question.label + "|" + question.settingsFile + "|" +
                            std::to_string(question.defaultValue));
        return value;
    }
    std::optional<SelectionColorIndexRequest> AskColorIndex(const CRuvo2Palette*) override {
        questions.push_back("colour index");
        return colorIndex;
    }
    std::optional<SelectionCoordinateRequest> AskCoordinate() override {
        questions.push_back("coordinate");
        return coordinate;
    }
    // Stays set after it was used, so later questions in the same test get the same answer until
    // it is changed.
    std::optional<int> value;
    std::optional<SelectionColorIndexRequest> colorIndex;
    std::optional<SelectionCoordinateRequest> coordinate;
    std::vector<std::string> questions;
};

// Sets up two target layers, of which Paint changes just layer 0, and puts the scripted asker in
// place of the dialogs.
class SelectionRuleTest : public ::testing::Test {
protected:
    // The defaults serve the tests of this class; the derived fixtures below pass their own size
    // and depth, since the view is created here and not in SetUp.
    explicit SelectionRuleTest(int width = 32, int height = 16, int depth = 8) : view(width, height, depth) {}
    void SetUp() override {
        CIniFile::SetRootFolder(dir.File("ini"));
        std::filesystem::create_directories(dir.Path() / "ini" / "ImageTool");
        // Follows the change of the root folder, so that the remembered setting is read again from
        // the temporary one.
        ResetSelectEmptyErrorSetting();
        CUndoRedoCommand::LastError().clear();
        view.AddLayer(0);
        view.Layer(1).SetSelected(true);
        view.engine->ResetAll(false);
        previous = SetSelectionOptionsAsker(&asker);
    }
    void TearDown() override {
        // The asker is a member of the fixture and must not stay installed once that is gone.
        SetSelectionOptionsAsker(previous);
        ResetSelectEmptyErrorSetting();
        CIniFile::SetRootFolder({});
    }
    std::vector<uint8_t> Stream() {
        CMemFile file;
        EXPECT_TRUE(view.data.WriteNativeStream(file));
        return file.Data();
    }
    bool Run(std::unique_ptr<CUndoRedoCommand> command) { return view.undoList.Execute(std::move(command), true); }
    void RunAndCheckSwaps(std::unique_ptr<CUndoRedoCommand> command) {
        const std::vector<uint8_t> before = Stream();
        ASSERT_TRUE(Run(std::move(command))) << CUndoRedoCommand::LastError();
        const std::vector<uint8_t> after = Stream();
        // Rules out a command that does nothing, for which the undo and redo comparisons would
        // pass as well.
        ASSERT_NE(before, after);
        // Two rounds, so that what the command keeps after a redo is tested too. The document is
        // left with the command applied.
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(view.undoList.Undo());
            EXPECT_EQ(Stream(), before) << "undo " << i;
            ASSERT_TRUE(view.undoList.Redo());
            EXPECT_EQ(Stream(), after) << "redo " << i;
        }
    }
    // A new selection of the art at (x, y).
    void Select(int x, int y, const Art& art) {
        // The size comes from the first row and the number of rows, so art must not be empty: a
        // single "1" at (8, 8) gives (8, 8, 9, 9).
        const CRect rect(x, y, x + int(art[0].size()), y + int(art.size()));
        ASSERT_TRUE(Run(std::make_unique<CUndoRedoImageSelectionNew>(CUndoRedoImageSelectionNew::kSelect, FromArt(art),
                                                                     rect, rect, &view)));
    }
    const CImageSelection& Selection(int layer = 0) { return view.Layer(layer).GetSelection(); }
    // Draws the selection's own rectangle only, without its position, which is why tests compare
    // GetRect as well.
    Art SelectionArt(int layer = 0) {
        const CImageSelection& s = Selection(layer);
        return ToArt(s.GetMask(), s.GetRect().Width(), s.GetRect().Height());
    }
    // Writes past the undo list and the engine, so the tests call ResetAll after painting. It
    // counts one byte a pixel and checks no bounds, so it suits 8-bit views and points inside the
    // image.
    void Paint(int x, int y, uint8_t value) {
        view.Layer(0).GetPixels()[size_t(y) * size_t(view.Layer(0).GetWidth()) + size_t(x)] = value;
    }

    TempDir dir;
    RecordingHost host;
    UndoTestView view;
    ScriptedAsker asker;
    ISelectionOptionsAsker* previous = nullptr;
};

TEST_F(SelectionRuleTest, SelectAllCoversTheWholeImageOnEveryTargetLayer) {
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionSelectAll>(0, &view));
    for (int layer = 0; layer < 2; ++layer) {
        EXPECT_EQ(Selection(layer).GetRect(), CRect(0, 0, 32, 16));
        // 32 x 16 = 512 cells.
        EXPECT_EQ(std::count(Selection(layer).GetMask(), Selection(layer).GetMask() + 512, 1), 512);
    }
    EXPECT_EQ(view.undoList.GetUndoCommand()->GetName(), "全てを選択");
}

TEST_F(SelectionRuleTest, BackColourRulesAndTheirSilentRefusal) {
    // Rule 1 selects what is not back colour. The image is still blank, so it finds nothing and is
    // refused with neither a box nor an error text.
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoImageSelectionSelectAll>(1, &view)));
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_TRUE(CUndoRedoCommand::LastError().empty());
    EXPECT_EQ(view.undoList.GetUndoCount(), 0);

    Paint(3, 4, 7);
    Paint(5, 6, 7);
    view.engine->ResetAll(false);
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionSelectAll>(1, &view));
    // The rectangle runs from the first painted pixel (3, 4) to one past the last (5, 6).
    EXPECT_EQ(Selection().GetRect(), CRect(3, 4, 6, 7));
    EXPECT_EQ(SelectionArt(), (Art{"1..", "...", "..1"}));
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionSelectAll>(2, &view));
    EXPECT_EQ(Selection().GetRect(), CRect(0, 0, 32, 16));
    // Rule 2 is the opposite of rule 1: all 512 cells but the two painted ones.
    EXPECT_EQ(std::count(Selection().GetMask(), Selection().GetMask() + 512, 1), 510);
}

TEST_F(SelectionRuleTest, HolesFindLineEndsOrReportNone) {
    // An open line from x = 3 to x = 7. Its two ends are what the rule looks for, so the selection
    // below has cells 3 and 7 and not the three between.
    for (int x = 3; x < 8; ++x) Paint(x, 5, 1);
    view.engine->ResetAll(false);
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionSelectAll>(5, &view));
    EXPECT_EQ(Selection().GetRect(), CRect(3, 5, 8, 6));
    EXPECT_EQ(SelectionArt(), (Art{"1...1"}));
    EXPECT_EQ(view.undoList.GetUndoCommand()->GetName(), "線画の穴を選択");

    // A closed ring.
    for (int x = 3; x < 8; ++x) Paint(x, 5, 0);
    // A 3 x 3 ring around (11, 3). A closed line has no ends, so nothing can be found.
    for (int y = 2; y < 5; ++y)
        for (int x = 10; x < 13; ++x)
            if (x != 11 || y != 3) Paint(x, y, 1);
    view.engine->ResetAll(false);
    const std::vector<uint8_t> before = Stream();
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoImageSelectionSelectAll>(5, &view)));
    ASSERT_EQ(host.boxes.size(), 1u);
    // Unlike rule 1, this rule tells the user when it comes up empty.
    EXPECT_EQ(host.boxes[0].text, "穴は見つかりませんでした。");
    // The selection of the two line ends is part of this stream and must survive the refusal.
    EXPECT_EQ(Stream(), before);
}

TEST_F(SelectionRuleTest, DifferencesToTheLayerBelow) {
    // Both layers are alike except for this pixel, so it is the one difference to find.
    Paint(2, 2, 9);
    view.engine->ResetAll(false);
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionSelectAll>(4, &view));
    EXPECT_EQ(Selection().GetRect(), CRect(2, 2, 3, 3));
    // Indices 0 and 9 are different colours too; index 0 and a black entry
    // are not.
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoImageSelectionCancel>(false, &view)));
    // Makes palette entry 4 black, so that a pixel of index 4 differs from the layer below in its
    // index but not in its colour.
    view.data.GetPalette(0)->GetColor(4)[0] = 0;
    view.data.GetPalette(0)->GetColor(4)[1] = 0;
    view.data.GetPalette(0)->GetColor(4)[2] = 0;
    Paint(6, 6, 4);
    view.engine->ResetAll(false);
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionSelectAll>(3, &view));
    // Rule 3 goes by colour: the pixel at (6, 6) is left out although its index is 4 and not 0.
    EXPECT_EQ(Selection().GetRect(), CRect(2, 2, 3, 3));
}

TEST_F(SelectionRuleTest, InvertKeepsOnlyTheInsideAndNeedsASelection) {
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoImageSelectionInvert>(&view)));
    EXPECT_EQ(CUndoRedoCommand::LastError(), "範囲が無いので、反転出来ません。");
    // 6 x 6 cells from (-2, -2), of which just the 4 x 4 in columns and rows 0 to 3 lie inside the
    // image.
    Select(-2, -2, Art(6, std::string(6, '1')));
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionInvert>(&view));
    EXPECT_EQ(Selection(1).GetRect(), CRect(0, 0, 32, 16));
    const uint8_t* mask = Selection(1).GetMask();
    EXPECT_EQ(mask[0], 0);
    // Cell (3, 3) is the last one of the old selection inside the image; cell (4, 0), checked
    // next, is the first one to its right.
    EXPECT_EQ(mask[3 * 32 + 3], 0);
    EXPECT_EQ(mask[4], 1);
    // The 16 cells inside are taken off. Had the 20 outside been counted too, the number would be
    // smaller.
    EXPECT_EQ(std::count(mask, mask + 512, 1), 512 - 16);
    // Inverting everything removes the selection.
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoImageSelectionSelectAll>(0, &view)));
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionInvert>(&view));
    // With nothing left selected the mask itself goes, instead of a mask full of zeros staying
    // behind.
    EXPECT_FALSE(Selection().HasMask());
}

TEST_F(SelectionRuleTest, RectangleFillsTheBoundingBox) {
    Select(4, 4, {"1..", "1..", "111"});
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionRectangle>(&view));
    EXPECT_EQ(Selection().GetRect(), CRect(4, 4, 7, 7));
    // The four empty cells of the L are filled; the rectangle was the right one already.
    EXPECT_EQ(SelectionArt(), (Art{"111", "111", "111"}));
}

TEST_F(SelectionRuleTest, ColourIndexByTableOrDialog) {
    Paint(1, 1, 5);
    Paint(4, 2, 6);
    view.engine->ResetAll(false);
    // One mark for each index. With a table given, the command has its answer and must not open
    // the dialog.
    uint8_t table[256] = {};
    table[5] = 1;
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionSelectColorIndex>(table, &view));
    EXPECT_EQ(Selection().GetRect(), CRect(1, 1, 2, 2));
    EXPECT_TRUE(asker.questions.empty());

    // Cancelled, then an added index.
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoImageSelectionSelectColorIndex>(nullptr, &view)));
    SelectionColorIndexRequest request;
    // Operation 1 adds to the selection, so the pixel of index 5 chosen before has to stay.
    request.operation = 1;
    request.marks[6] = 1;
    asker.colorIndex = request;
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionSelectColorIndex>(nullptr, &view));
    // The union of (1, 1) and (4, 2): columns 1 to 4 and rows 1 to 2.
    EXPECT_EQ(Selection(1).GetRect(), CRect(1, 1, 5, 3));
    EXPECT_EQ(SelectionArt(1), (Art{"1...", "...1"}));
    // The cancelled dialog and the answered one; the call with a table asked nothing.
    EXPECT_EQ(asker.questions.size(), 2u);

    // Intersect without a selection is refused.
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoImageSelectionCancel>(false, &view)));
    // Operation 3 intersects, which needs a selection. The one there was has just been released.
    asker.colorIndex->operation = 3;
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoImageSelectionSelectColorIndex>(nullptr, &view)));
    EXPECT_EQ(CUndoRedoCommand::LastError(), "選択範囲が存在しません。");
}

TEST_F(SelectionRuleTest, CoordinatesSelectTheTypedRectangle) {
    asker.coordinate = SelectionCoordinateRequest{0, CRect(2, 3, 10, 7)};
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionSelectCoordinate>(&view));
    EXPECT_EQ(Selection(1).GetRect(), CRect(2, 3, 10, 7));
    // Operation 2 takes away: columns 2 to 5 go from 2 to 9 and leave 6 to 9.
    asker.coordinate = SelectionCoordinateRequest{2, CRect(2, 3, 6, 7)};
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionSelectCoordinate>(&view));
    EXPECT_EQ(Selection(1).GetRect(), CRect(6, 3, 10, 7));
}

class SelectionRule24Test : public SelectionRuleTest {
protected:
    // A 24-bit image has no colour indices, which is what the test below needs.
    SelectionRule24Test() : SelectionRuleTest(8, 8, 24) {}
};

TEST_F(SelectionRule24Test, ColourIndexIsRefusedBeforeAnyDialog) {
    // An answer is ready, so the refusal cannot come from a cancelled dialog; the empty list of
    // questions shows that none was opened.
    asker.colorIndex = SelectionColorIndexRequest{};
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoImageSelectionSelectColorIndex>(nullptr, &view)));
    EXPECT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(CUndoRedoCommand::LastError(), "256色以下の画像にのみ対応しています。");
    EXPECT_TRUE(asker.questions.empty());
}

class ChipStrayTest : public SelectionRuleTest {
protected:
    // 24 x 8 pixels hold three chips of 8 x 8 side by side.
    ChipStrayTest() : SelectionRuleTest(24, 8, 8) {}
};

TEST_F(ChipStrayTest, AStrayIndexIsSelectedOnlyInAChipOfAnotherPalette) {
    view.data.SetChipSize(8, 8);
    view.data.SetChipMode(true);
    // Chip palettes 2, 3 and none.
    ASSERT_TRUE(view.Page().SetChipMap(3, 1, {2, 3, CPage::kNoChip}));
    for (int chip = 0; chip < 3; ++chip) {
        // Fills the chips with 0x20, 0x30 and 0x40. In the first two the upper four bits are the
        // chip's palette number, 2 and 3.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) Paint(chip * 8 + x, y, uint8_t(0x20 + chip * 0x10));
        // The same index 0x25, of palette 2, goes into all three chips at their pixel (4, 5).
        Paint(chip * 8 + 4, 5, 0x25);
    }
    view.engine->ResetAll(false);
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionTipSelect>(&view));
    // Just the middle chip reports it, at x = 8 + 4 = 12. In the first chip 0x25 belongs to the
    // chip's own palette, and the third has no palette to differ from.
    EXPECT_EQ(Selection().GetRect(), CRect(12, 5, 13, 6));
}

// ---- Shapes ----

TEST_F(SelectionRuleTest, ExpansionGrowsByADisc) {
    Select(8, 8, {"1"});
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionExpansion>(1, &view));
    // A cell at (8, 8) grown by 1 on all sides: 8 - 1 = 7 up to 9 + 1 = 10.
    EXPECT_EQ(Selection(1).GetRect(), CRect(7, 7, 10, 10));
    EXPECT_EQ(SelectionArt(1), (Art{".1.", "111", ".1."}));

    Select(8, 8, {"1"});
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoImageSelectionExpansion>(0, &view)));  // cancelled
    // A size of 0 makes the command ask, and 2 is now the answer. The disc is then 5 x 5 cells
    // without its four corners.
    asker.value = 2;
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionExpansion>(0, &view));
    EXPECT_EQ(SelectionArt(), (Art{".111.", "11111", "11111", "11111", ".111."}));
    // The last part is the default offered by the dialog, 1, and not the 2 that was answered.
    EXPECT_EQ(asker.questions.back(), "選択範囲の拡張|大きさ(&S) : |Dialog\\SelectionExpansion.ini|1");
    // Near the border the selection reaches outside the image.
    Select(0, 0, {"1"});
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoImageSelectionExpansion>(1, &view)));
    // The rectangle is not cut at the image border: 0 - 1 = -1 in both directions.
    EXPECT_EQ(Selection().GetRect(), CRect(-1, -1, 2, 2));
}

TEST_F(SelectionRuleTest, ShrinkKeepsCellsWhoseWholeSquareIsSelected) {
    Select(4, 4, {"111", "111", "111"});
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionImpansion>(1, &view));
    // A cell stays if the 3 x 3 square around it is wholly selected, which is true of the centre
    // (5, 5) alone.
    EXPECT_EQ(Selection().GetRect(), CRect(5, 5, 6, 6));
    EXPECT_EQ(view.undoList.GetUndoCommand()->GetName(), "選択範囲の1ドット縮小");
    Select(4, 4, {".1.", "111", ".1."});
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionImpansion>(1, &view));
    // No cell of a plus has a full square around it. The selection goes, and that is a step to
    // undo, not a refusal.
    EXPECT_FALSE(Selection().HasMask());
}

TEST_F(SelectionRuleTest, BorderExtractionKeepsTheBandOrIsRefused) {
    asker.value = 1;
    Select(2, 2, Art(5, "11111"));
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionExtract>(&view));
    // A band one cell wide: the 3 x 3 cells inside go and 16 of the 25 stay.
    EXPECT_EQ(SelectionArt(1), (Art{"11111", "1...1", "1...1", "1...1", "11111"}));

    // Just two rows high, so the 3 x 3 square around any cell reaches outside. There is no inner
    // part to take out, and the command refuses.
    Select(2, 2, Art(2, "11111"));
    const std::vector<uint8_t> before = Stream();
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoImageSelectionExtract>(&view)));
    EXPECT_EQ(host.statusTexts.back(), "指定した範囲は空です。");
    EXPECT_EQ(Stream(), before);
}

TEST_F(SelectionRuleTest, BlurRemovesTheCornersOfASquare) {
    asker.value = 1;
    Select(4, 4, {"111", "111", "111"});
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionBlur>(&view));
    // A cell stays when more than half of its 3 x 3 window is selected. A corner sees 4 of 9 and
    // goes; the middle of a side sees 6 and stays.
    EXPECT_EQ(SelectionArt(1), (Art{".1.", "111", ".1."}));
    EXPECT_EQ(asker.questions.back(), "選択範囲の境界線をぼかす|半径(&R) :|Dialog\\SelectionBlur.ini|5");
}

TEST_F(SelectionRuleTest, ResizeResamplesWithTheCornersAligned) {
    Select(4, 4, {"1.", ".1"});
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionResize>(0, &view));
    EXPECT_EQ(Selection(1).GetRect(), CRect(4, 4, 7, 6));
    // Three columns over two put the samples at 0, 0.5 and 1. The middle one takes the right-hand
    // cell, empty in the first row and set in the second.
    EXPECT_EQ(SelectionArt(1), (Art{"1..", ".11"}));
    Select(4, 4, {"1"});
    RunAndCheckSwaps(std::make_unique<CUndoRedoImageSelectionResize>(1, &view));
    // One column made narrower leaves none, so the selection is removed.
    EXPECT_FALSE(Selection().HasMask());
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoImageSelectionResize>(2, &view)));
    // This command has a refusal text of its own, not the one the other shape commands share.
    EXPECT_EQ(CUndoRedoCommand::LastError(), "範囲が無いので、移動出来ません。");
}

TEST_F(SelectionRuleTest, ShapeCommandsNeedASelection) {
    // With an answer ready, a refusal below cannot be put down to a cancelled dialog.
    asker.value = 1;
    // A list of functions and not of commands, because an initializer list copies its elements and
    // a unique_ptr cannot be copied.
    for (auto make : std::vector<std::function<std::unique_ptr<CUndoRedoCommand>()>>{
             [&] { return std::make_unique<CUndoRedoImageSelectionExpansion>(1, &view); },
             [&] { return std::make_unique<CUndoRedoImageSelectionImpansion>(0, &view); },
             [&] { return std::make_unique<CUndoRedoImageSelectionExtract>(&view); },
             [&] { return std::make_unique<CUndoRedoImageSelectionBlur>(&view); },
             [&] { return std::make_unique<CUndoRedoImageSelectionRectangle>(&view); }}) {
        // Makes sure that the text checked below was set by this command and not by the one
        // before.
        CUndoRedoCommand::LastError().clear();
        EXPECT_FALSE(Run(make()));
        EXPECT_EQ(CUndoRedoCommand::LastError(), "選択範囲が存在しません。");
    }
    // Some of these would ask for a size, so an empty list shows that the selection is checked
    // before the dialog.
    EXPECT_TRUE(asker.questions.empty());
}

// The window rules against a direct count over each window.
TEST(SelectionShapes, WindowRulesMatchADirectCount) {
    // The fixed seed gives the same masks in each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        // Sizes start at 1 and n goes up to 3, so windows of up to 7 x 7 also meet masks smaller
        // than themselves.
        const int w = 1 + int(random() % 13), h = 1 + int(random() % 11), n = 1 + int(random() % 3);
        std::vector<uint8_t> mask(size_t(w * h));
        // About three cells in four are selected, which gives full windows as well as mixed ones.
        for (uint8_t& cell : mask) cell = random() % 4 != 0;
        // Cells outside the mask count as unselected, and the three functions have to follow that
        // rule at the edges.
        auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && mask[size_t(y * w + x)]; };
        const std::vector<uint8_t> eroded = MarkErodedCells(mask.data(), w, h, n);
        const std::vector<uint8_t> blurred = BlurMask(mask.data(), w, h, n);
        const std::vector<uint8_t> expanded = ExpandMask(mask.data(), w, h, n);
        const std::vector<uint8_t> disc = BuildSelectionDisc(2 * n + 1);
        const int d = 2 * n + 1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The two counts add up to d * d, since a window cell beyond the mask counts as
                // outside.
                int count = 0, outside = 0;
                for (int j = -n; j <= n; ++j)
                    for (int i = -n; i <= n; ++i) {
                        count += at(x + i, y + j);
                        outside += !at(x + i, y + j);
                    }
                // The function marks the cells that erosion takes away, not those it keeps, so one
                // unselected cell in the window is enough for a 1.
                EXPECT_EQ(eroded[size_t(y * w + x)], outside > 0 ? 1 : 0);
                // Integer division turns this into "more than half", as d * d is odd: for n = 1, 5
                // cells give 10 / 9 = 1 and 4 give 8 / 9 = 0.
                EXPECT_EQ(blurred[size_t(y * w + x)], 2 * count / (d * d) >= 1 ? 1 : 0);
            }
        // The expanded mask has a margin of n cells on each side, so its cell (x, y) is cell (x -
        // n, y - n) of the original.
        const int W = w + 2 * n;
        for (int y = 0; y < h + 2 * n; ++y)
            for (int x = 0; x < W; ++x) {
                bool covered = false;
                for (int r = 0; r < d && !covered; ++r)
                    for (int c = 0; c < d && !covered; ++c) covered = disc[size_t(r * d + c)] && at(x - c, y - r);
                EXPECT_EQ(expanded[size_t(y * W + x)], covered ? 1 : 0) << x << "," << y;
            }
    }
}

}  // namespace

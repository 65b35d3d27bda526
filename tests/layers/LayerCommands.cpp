/*
 * Runs the layer and page commands through the undo list and checks what they do to the document,
 * how they undo and redo, and which error they leave when they refuse. The fixture builds a known
 * document, Run executes a command, and Stream turns the document into bytes so that two states
 * can be compared whole. A parameterized table puts its commands through the same undo and redo
 * cycle; the separate tests cover numbering, folding of successive steps, shared selections,
 * groups and locks. Settings and the last error are global state, so SetUp resets them before each
 * test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "../undo/UndoTestView.h"
#include "core/CFileOperator.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Doc.h"
#include "layers/CUndoRedoLayerAdd.h"
#include "layers/CUndoRedoLayerChangeEdit.h"
#include "layers/CUndoRedoLayerEdit.h"
#include "layers/CUndoRedoLayerList.h"
#include "layers/LayerCommands.h"
#include "layers/LayerPanelSettings.h"

namespace {

using Factory = std::function<std::unique_ptr<CUndoRedoCommand>(IUndoRedoView*)>;

// Five 8 x 8 layers of 8 bits filled 10, 20, 30, 40, 50 from the top; the
// third is the edit layer and the fourth selected; two more pages.
class LayerCommands : public ::testing::Test {
protected:
    LayerCommands() : view(8, 8, 8) {}
    void SetUp() override {
        // Some tests switch on folding or the shared selection, and those switches would otherwise
        // still be on in the next test.
        GetLayerPanelSettings() = LayerPanelSettings();
        GetUndoSettings() = UndoSettings();
        CUndoRedoCommand::LastError().clear();
        std::fill(view.Layer(0).GetPixels(), view.Layer(0).GetPixels() + 64, uint8_t(10));
        // Layers are added at the bottom: i = 1 fills with 20, i = 4 with 50. With the first layer
        // they carry the numbers 0 to 4, so the next free number is 5.
        for (int i = 1; i < 5; ++i) view.AddLayer(uint8_t(10 * (i + 1)));
        view.Page().GetLayers().SetCurrentIndex(2);
        view.Layer(3).SetSelected(true);
        view.data.InsertNewPage(1, 8, 8);
        view.data.InsertNewPage(2, 8, 8);
        // The commands and view.Page() work on the current page, which has to be the one with the
        // five layers.
        view.data.GetPages().SetCurrentIndex(0);
        view.engine->ResetAll(false);
    }

    // The document as it would be written in the native format. Equal streams mean equal documents
    // as far as the format records them; other state needs its own checks.
    std::vector<uint8_t> Stream() {
        CMemFile file;
        // EXPECT rather than ASSERT, because an ASSERT can only be used in functions that return
        // void.
        EXPECT_TRUE(view.data.WriteNativeStream(file));
        return file.Data();
    }
    // Hands the command over to the undo list, so a caller that still needs something from it must
    // read it before. False means that it refused, with the reason in Error().
    bool Run(std::unique_ptr<CUndoRedoCommand> command) { return view.undoList.Execute(std::move(command), false); }
    void Select(int layer, const CRect& rect) {
        // One mask byte for each pixel of the rectangle, with 255 throughout, selects the
        // rectangle fully.
        std::vector<uint8_t> mask(size_t(rect.Width() * rect.Height()), 255);
        view.Layer(layer).GetSelection().Create(rect, mask.data(), 1);
    }
    // Layer numbers from top to bottom. A number stays with its layer when the index changes, so
    // the list shows where layers went.
    std::vector<int> Numbers() {
        std::vector<int> numbers;
        for (int i = 0; i < view.Page().GetLayerCount(); ++i) numbers.push_back(view.Layer(i).GetNumber());
        return numbers;
    }
    std::string Error() const { return CUndoRedoCommand::LastError(); }

public:
    // Public because the setup functions in Rows are lambdas outside the class and reach the view
    // through the fixture.
    UndoTestView view;
};

// One table entry: the name the command must report, a change to the document made beforehand, and
// a function that builds the command. The command is built late because it needs the view of the
// running test.
struct Row {
    const char* name;
    std::function<void(LayerCommands&)> setup;
    Factory make;
};

const std::vector<Row>& Rows() {
    const auto none = [](LayerCommands&) {};
    // Built on the first call and shared by the tests and the suite's size, so a new row is tested
    // without further changes.
    static const std::vector<Row> rows = {
        {"編集レイヤを変更", none,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerChangeEditSingle>(0, v); }},
        {"最上レイヤを編集レイヤにする", none,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerChangeEditSingleConstant>(0, v); }},
        {"一つ下のグループの親レイヤを編集レイヤにする", none,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerChangeEditSingleConstant>(7, v); }},
        {"編集レイヤの変更", none,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerChangeEditHoldSelect>(0, v); }},
        {"全レイヤの選択を解除", none,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerSelectCancel>(v); }},
        {"レイヤの追加", none, [](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerAdd>(1, 0, v); }},
        {"レイヤの削除", none,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerRemove>(std::nullopt, std::nullopt, v); }},
        {"レイヤの複製", none, [](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerReplicate>(v); }},
        {"選択レイヤをロック", none,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerLock>(-1, true, v); }},
        {"レイヤのロックを解除", [](LayerCommands& t) { t.view.Layer(1).SetLock(true); },
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerLock>(1, false, v); }},
        {"レイヤアイテムの色変更", none,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerItemBGColor>(0xA8A8FF, v); }},
        {"レイヤを選択", none, [](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerSelect>(0, true, v); }},
        {"レイヤ選択を解除", none,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerSelect>(3, false, v); }},
        {"全レイヤを選択", none, [](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerSelectAll>(v); }},
        {"レイヤを選択", none, [](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerSelectBetween>(0, v); }},
        {"レイヤを最上へ移動", none, [](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerSort>(0, v); }},
        {"レイヤを下へ移動", none, [](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerSort>(2, v); }},
        {"選択レイヤの上下反転", none, [](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerSortInvert>(v); }},
        {"レイヤの移動", none, [](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerDrag>(-2, 2, v); }},
        {"選択レイヤをグループ化", none,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerGroup>(-1, true, v); }},
        {"レイヤのグループ化を解除", [](LayerCommands& t) { t.view.Layer(4).SetGrouped(true); },
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerGroup>(4, false, v); }},
        {"ページを選択", none, [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPageSelect>(1, true, v); }},
        {"全ページを選択", none, [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPageSelectAll>(v); }},
        {"ページを選択", none, [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPageSelectBetween>(2, v); }},
        {"ページを最後へ移動", none, [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPageSort>(3, v); }},
        {"選択ページの上下反転", [](LayerCommands& t) { t.view.data.GetPage(2)->SetSelected(true); },
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPageSortInvert>(v); }},
        {"ページの移動", none, [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPageDrag>(1, 0, v); }},
        {"ページをグループ化", none, [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPageGroup>(2, true, v); }},
    };
    return rows;
}

class LayerCommandTable : public LayerCommands, public ::testing::WithParamInterface<size_t> {};

// A command has to change the stream, bring back the exact bytes on undo and reach the same result
// again on redo.
TEST_P(LayerCommandTable, UndoGivesTheStreamBeforeAndRedoTheOneAfter) {
    {
        const Row& row = Rows()[GetParam()];
        row.setup(*this);
        // Gives the edit layer a selection, so that commands which hand it to another layer have
        // one to hand over.
        Select(2, CRect(1, 1, 4, 4));
        std::unique_ptr<CUndoRedoCommand> command = row.make(&view);
        // The name is read now because the command is moved into the undo list below.
        EXPECT_EQ(command->GetName(), row.name);
        const std::vector<uint8_t> before = Stream();
        ASSERT_TRUE(Run(std::move(command))) << Error();
        const std::vector<uint8_t> after = Stream();
        // A command that did nothing would pass the undo comparison by itself, so a difference is
        // required first.
        EXPECT_NE(before, after);
        // The second round shows that a redo leaves the command ready for another undo.
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(view.undoList.Undo());
            EXPECT_EQ(Stream(), before) << "undo " << i;
            ASSERT_TRUE(view.undoList.Redo());
            EXPECT_EQ(Stream(), after) << "redo " << i;
        }
        EXPECT_EQ(view.undoList.GetUndoCount(), 1);
        EXPECT_GT(view.undoList.GetUndoCommand()->GetSize(true), 0);
    }
}

// The end of Range is exclusive, so the parameters run from 0 to the last row's index.
INSTANTIATE_TEST_SUITE_P(Every, LayerCommandTable, ::testing::Range(size_t(0), Rows().size()));

TEST_F(LayerCommands, AddAboveTheEditLayerKeepsItsNumberAndNameThroughUndo) {
    // The new layer takes index 2 and becomes the edit layer, while the old one moves to index 3.
    // It gets number 5, as 0 to 4 are taken.
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoLayerAdd>(1, 0, &view)));
    CPage& page = view.Page();
    ASSERT_EQ(page.GetLayerCount(), 6);
    EXPECT_EQ(page.GetEditLayerIndex(), 2);
    EXPECT_EQ(view.Layer(2).GetNumber(), 5);
    EXPECT_EQ(view.Layer(2).GetName(), "Layer005");
    EXPECT_EQ(view.Layer(3).GetPixels()[0], 30);  // the old edit layer moved down
    for (int i = 0; i < page.GetLayerCount(); ++i) EXPECT_FALSE(view.Layer(i).IsSelected()) << i;
    EXPECT_EQ(view.Layer(2).GetPixels()[0], 0);  // the back colour
    // Changed after the command ran: finding 77 again after the redo shows that the same layer
    // comes back instead of a newly made one.
    view.Layer(2).GetFrame().SetDelayRaw(77);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(page.GetLayerCount(), 5);
    // Undo also gives the number back, so adding another layer afterwards would not leave a gap.
    EXPECT_EQ(page.GetNextLayerNumber(), 5);
    EXPECT_EQ(page.GetEditLayerIndex(), 2);
    EXPECT_TRUE(view.Layer(3).IsSelected());
    ASSERT_TRUE(view.undoList.Redo());
    EXPECT_EQ(view.Layer(2).GetNumber(), 5);
    EXPECT_EQ(view.Layer(2).GetName(), "Layer005");
    EXPECT_EQ(view.Layer(2).GetFrame().GetDelayRaw(), 77);
    EXPECT_EQ(page.GetEditLayerIndex(), 2);
}

TEST_F(LayerCommands, AddInChipModeStartsFromEachChipsFirstIndex) {
    view.data.SetChipMode(true);
    // Chips of 4 x 8 split the 8 x 8 page into two, side by side. The left one gets palette 2, the
    // right one stays unassigned.
    view.data.SetChipSize(4, 8);
    view.Page().BuildChipMap(4, 8);
    view.Page().GetChipMap()[0] = 2;
    view.data.GetBackColor().SetColor(8, 7);
    // The tables have to follow the new back colour before the pixel value is read from the
    // editor.
    view.paletteEditor->RebuildColorTables();
    const uint32_t back = view.paletteEditor->GetBackPixel();
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoLayerAdd>(0, 0, &view)));
    const CLayer& layer = view.Layer(0);
    // Palette 2 starts at 2 * 16 = 32. Pixels 0 to 3 of a row belong to the left chip; 4 and 63
    // lie in the right one, which takes the back colour for want of a palette.
    EXPECT_EQ(layer.GetPixels()[0], 32);
    EXPECT_EQ(layer.GetPixels()[3], 32);
    EXPECT_EQ(layer.GetPixels()[4], back);
    EXPECT_EQ(layer.GetPixels()[63], back);
}

TEST_F(LayerCommands, AddThatCannotMakeALayerRefusesAndLeavesNothing) {
    // A page that was never initialised cannot hold a layer.
    view.data.GetPages().InsertElement(0, new CPage, false, false);
    // The command works on the current page, so the uninitialised one is made current.
    view.data.GetPages().SetCurrentIndex(0);
    const std::vector<uint8_t> before = Stream();
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoLayerAdd>(0, 0, &view)));
    EXPECT_NE(Error().find("レイヤを追加出来ませんでした"), std::string::npos);
    EXPECT_EQ(view.undoList.GetUndoCount(), 0);
    // The failed attempt must not use up a layer number.
    EXPECT_EQ(view.data.GetPage(0)->GetNextLayerNumber(), 0);
    EXPECT_EQ(Stream(), before);
}

// With optChangeEditObj on, edit layer changes in a row become one step that runs from the first
// start to the last target.
TEST_F(LayerCommands, SuccessiveEditChangesFoldIntoOneStep) {
    GetUndoSettings().optChangeEditObj = true;
    // Clears the selection first, because a change that deselects layers does not fold with the
    // next one.
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoLayerSelectCancel>(&view)));  // edit 2 alone
    const int steps = view.modifiedSteps, rows = view.history.rows.GetCount();
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoLayerChangeEditSingle>(0, &view)));
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoLayerChangeEditSingle>(4, &view)));
    // One step for the cleared selection and one for both changes together.
    EXPECT_EQ(view.undoList.GetUndoCount(), 2);
    EXPECT_EQ(view.history.rows.GetCount(), rows + 1);
    ASSERT_TRUE(view.undoList.Undo());
    // Undo skips the layer in between: from 4 straight back to 2, and redo from 2 to 4.
    EXPECT_EQ(view.Page().GetEditLayerIndex(), 2);
    ASSERT_TRUE(view.undoList.Redo());
    EXPECT_EQ(view.Page().GetEditLayerIndex(), 4);

    // Back to where the step started: no step at all.
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoLayerChangeEditSingle>(2, &view)));
    EXPECT_EQ(view.undoList.GetUndoCount(), 1);
    EXPECT_EQ(view.modifiedSteps, steps);
    EXPECT_EQ(view.history.rows.GetCount(), rows);
}

TEST_F(LayerCommands, AChangeThatDeselectedLayersKeepsItsOwnRow) {
    GetUndoSettings().optChangeEditObj = true;
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoLayerChangeEditSingle>(0, &view)));  // deselects layer 3
    // The edit layer is back at its start, yet the first step must survive: dropping it would lose
    // the selection of layer 3, which it alone can restore.
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoLayerChangeEditSingle>(2, &view)));
    EXPECT_EQ(view.undoList.GetUndoCount(), 2);
    view.undoList.Undo();
    view.undoList.Undo();
    EXPECT_TRUE(view.Layer(3).IsSelected());
}

TEST_F(LayerCommands, KindChangesFoldAndTakeTheNewerName) {
    GetUndoSettings().optChangeEditObj = true;
    // Without a selected layer nothing is deselected, which would prevent the folding.
    view.Layer(3).SetSelected(false);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoLayerChangeEditSingleConstant>(1, &view)));
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoLayerChangeEditSingleConstant>(3, &view)));
    ASSERT_EQ(view.undoList.GetUndoCount(), 1);
    // The fold ends at the bottom layer and takes that command's name, while undo still returns to
    // the edit layer before the first change.
    EXPECT_EQ(view.undoList.GetUndoCommand()->GetName(), "最下レイヤを編集レイヤにする");
    view.undoList.Undo();
    EXPECT_EQ(view.Page().GetEditLayerIndex(), 2);
}

TEST_F(LayerCommands, SharedSelectionTravelsWithTheEditLayerAndComesBack) {
    GetLayerPanelSettings().layerShareImgSel = true;
    view.Layer(3).SetSelected(false);
    Select(2, CRect(1, 2, 5, 6));
    // Layer 0 has a selection of its own, which the shared one replaces and undo has to bring
    // back.
    Select(0, CRect(0, 0, 2, 2));
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoLayerChangeEditSingle>(0, &view)));
    EXPECT_EQ(view.Layer(0).GetSelection().GetRect(), CRect(1, 2, 5, 6));
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(view.Layer(0).GetSelection().GetRect(), CRect(0, 0, 2, 2));
    EXPECT_EQ(view.Page().GetEditLayerIndex(), 2);

    // Folded: the layer passed through gets its own back.
    GetUndoSettings().optChangeEditObj = true;
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoLayerChangeEditSingle>(0, &view)));
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoLayerChangeEditSingle>(4, &view)));
    // Folding 0 and 4 undoes the passage through layer 0: it has its own 2 x 2 selection again,
    // and the shared one sits on layer 4.
    EXPECT_EQ(view.Layer(0).GetSelection().GetRect(), CRect(0, 0, 2, 2));
    EXPECT_EQ(view.Layer(4).GetSelection().GetRect(), CRect(1, 2, 5, 6));
}

TEST_F(LayerCommands, RemovingAGroupHeadMakesItsFirstMemberTheHead) {
    view.Layer(3).SetSelected(false);
    // A group is a layer without the flag followed by layers with it: 2 is the head, 3 and 4 are
    // its members.
    view.Layer(2).SetGrouped(false);
    view.Layer(3).SetGrouped(true);
    view.Layer(4).SetGrouped(true);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoLayerRemove>(std::vector<unsigned>{2}, std::nullopt, &view)));
    EXPECT_EQ(view.Page().GetLayerCount(), 4);
    // The old layer 3 has moved up to index 2. Had it kept its flag, it would have joined the
    // group of the layer above.
    EXPECT_FALSE(view.Layer(2).IsGrouped());
    EXPECT_TRUE(view.Layer(3).IsGrouped());
    EXPECT_EQ(view.Page().GetEditLayerIndex(), 2);
    ASSERT_TRUE(view.undoList.Undo());
    // Undo has to return the cleared flag as well as the removed layer.
    EXPECT_TRUE(view.Layer(3).IsGrouped());
    EXPECT_TRUE(view.Layer(4).IsGrouped());
    EXPECT_EQ(view.Layer(2).GetPixels()[0], 30);
}

TEST_F(LayerCommands, RemovingTheBottomEditLayerEditsTheNewLastLayer) {
    view.Page().GetLayers().SetCurrentIndex(4);
    // Leaves the edit layer as the one target. Four layers remain, and since index 4 is gone, the
    // edit index drops to 3.
    view.Layer(3).SetSelected(false);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoLayerRemove>(std::nullopt, std::nullopt, &view)));
    EXPECT_EQ(view.Page().GetEditLayerIndex(), 3);
}

// Each refused command must return false, leave its own error text and keep the document and the
// undo list as they were. An empty text is a refusal without a message.
TEST_F(LayerCommands, Refusals) {
    struct Case {
        Factory make;
        std::string error;
    };
    const std::vector<Case> cases = {
        {[](IUndoRedoView* v) {
             return std::make_unique<CUndoRedoLayerRemove>(std::vector<unsigned>{0, 1, 2, 3, 4}, std::nullopt, v);
         },
         "レイヤを全て消す事は出来ません。\n最低限１つのレイヤが存在している必要があります。"},
        {[](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerSort>(1, v); },  // the top layer up
         "これ以上は移動出来ません。"},
        {[](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerDrag>(0, 2, v); }, "移動量が0です。"},
        {[](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerSelect>(0, true, v); },
         "編集レイヤの選択を設定する事は出来ません。"},
        {[](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerSelect>(1, false, v); },
         "既に解除されています。"},
        {[](IUndoRedoView* v) { return std::make_unique<CUndoRedoPageSortInvert>(v); },
         "選択レイヤ（子グループを除く）が2つ以上存在していません。"},
        {[](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerGroup>(0, true, v); }, ""},
        {[](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerChangeEditSingle>(7, v); },
         "指定レイヤが範囲外です。"},
        {[](IUndoRedoView* v) { return std::make_unique<CUndoRedoLayerItemBGColor>(-1, v); }, ""},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // From the second case on, the top layer is the edit layer and no layer is selected. The
        // later cases rely on this, so their order matters.
        if (i == 1) {
            view.Layer(3).SetSelected(false);
            view.Page().GetLayers().SetCurrentIndex(0);
        }
        // Old text that a refusal must replace, even where the expected error is empty.
        CUndoRedoCommand::LastError() = "stale";
        const std::vector<uint8_t> before = Stream();
        EXPECT_FALSE(Run(cases[i].make(&view)));
        EXPECT_EQ(Error(), cases[i].error);
        EXPECT_EQ(Stream(), before);
    }
    EXPECT_EQ(view.undoList.GetUndoCount(), 0);
}

// The request breaks two rules at once, naming a locked layer and leaving no layer over. The
// message shows that the lock is checked first.
TEST_F(LayerCommands, ALockedTargetIsRefusedBeforeTheLastLayerRule) {
    view.Layer(4).SetLock(true);
    EXPECT_FALSE(
        Run(std::make_unique<CUndoRedoLayerRemove>(std::vector<unsigned>{0, 1, 2, 3, 4}, std::nullopt, &view)));
    EXPECT_EQ(Error(), "レイヤがロックされているため、削除出来ません。");
    EXPECT_EQ(view.Page().GetLayerCount(), 5);
}

TEST_F(LayerCommands, DuplicatesGoUnderTheirSourcesNumberedFromTheBottom) {
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoLayerReplicate>(&view)));
    // The sources are the edit layer 2 and the selected layer 3. Copies are numbered from the
    // bottom up, so the copy of 3 gets 5 and that of 2 gets 6, and each lies right under its
    // source.
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2, 6, 3, 5, 4}));
    EXPECT_EQ(view.Layer(3).GetPixels()[0], 30);
    EXPECT_EQ(view.Layer(5).GetPixels()[0], 40);
    EXPECT_EQ(view.Layer(3).GetName(), view.Layer(2).GetName());
    EXPECT_FALSE(view.Layer(5).IsSelected());
    EXPECT_EQ(view.Page().GetEditLayerIndex(), 2);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2, 3, 4}));
    // The numbers 5 and 6 are free again after the undo.
    EXPECT_EQ(view.Page().GetNextLayerNumber(), 5);
}

TEST_F(LayerCommands, LockOverMixedFlagsIsOneStepAndUndoesEachFlag) {
    // One of the two targets is locked beforehand, so undo has to restore each old flag; clearing
    // both would unlock layer 3.
    view.Layer(3).SetLock(true);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoLayerLock>(-1, true, &view)));
    EXPECT_EQ(view.undoList.GetUndoCount(), 1);
    EXPECT_TRUE(view.Layer(2).IsLocked());
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_FALSE(view.Layer(2).IsLocked());
    EXPECT_TRUE(view.Layer(3).IsLocked());
}

TEST_F(LayerCommands, SelectingALayerGivesItTheEditLayersSelection) {
    Select(2, CRect(2, 2, 6, 6));
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoLayerSelect>(0, true, &view)));
    EXPECT_EQ(view.Layer(0).GetSelection().GetRect(), CRect(2, 2, 6, 6));
    ASSERT_TRUE(view.undoList.Undo());
    // Layer 0 had no selection before, so undo leaves it without a mask rather than with an empty
    // rectangle.
    EXPECT_FALSE(view.Layer(0).GetSelection().HasMask());
}

// Hands out the view it is given without owning it; with no view set it returns null.
struct ActiveView : IActiveViewSource {
    IUndoRedoView* GetActiveUndoRedoView() override { return view; }
    IUndoRedoView* view = nullptr;
};

TEST_F(LayerCommands, TheEnginesPickChangesTheEditLayerOfTheActiveViewAsOneStep) {
    ActiveView active;
    active.view = &view;
    // The picker is given just an index and finds its view through this global source. The
    // previous source is put back before the local one goes out of scope, so no dangling pointer
    // remains.
    IActiveViewSource* previous = SetActiveViewSource(&active);
    CLayerPicker picker;
    picker.ChangeEditLayer(4);
    SetActiveViewSource(previous);
    EXPECT_EQ(view.Page().GetEditLayerIndex(), 4);
    ASSERT_EQ(view.undoList.GetUndoCount(), 1);
    // The name is that of the ordinary single edit layer change, so the pick can be undone like
    // one from the panel.
    EXPECT_EQ(view.undoList.GetUndoCommand()->GetName(), "編集レイヤを変更");
}

// The function returns whether the id stands for an item colour and passes the colour out through
// its argument. The value -1 is a result too, so callers must go by the return value.
TEST(LayerCommandIds, ItemColoursAreTheListsColours) {
    int32_t color = 0;
    ASSERT_TRUE(LayerItemColorOfCommand(33964, color));
    EXPECT_EQ(color, 0xA8A8FF);
    ASSERT_TRUE(LayerItemColorOfCommand(33963, color));
    EXPECT_EQ(color, -1);
    ASSERT_TRUE(LayerItemColorOfCommand(33968, color));  // chosen in the chooser
    EXPECT_EQ(color, 0);
    // This id is a layer command, as the list below shows, but not a colour.
    EXPECT_FALSE(LayerItemColorOfCommand(33030, color));
    CViewLayerCommands commands;
    for (int id :
         {33064, 33021, 33026, 33029, 33311, 33312, 33062, 33063, 33056, 34070, 33031, 33370, 33316, 33030, 33367})
        EXPECT_TRUE(commands.IsLayerCommand(id)) << id;
    EXPECT_FALSE(commands.IsLayerCommand(32771));
}

}  // namespace

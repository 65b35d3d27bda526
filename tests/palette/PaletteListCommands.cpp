/*
 * Runs the undoable palette list commands against a small document and checks what they do, undo
 * and redo. The table test takes a command from Rows(), runs it through the view's undo list and
 * compares the serialized document before and after, with and without per-page palettes. The
 * single tests that follow pin down what a byte comparison cannot explain: numbering, order,
 * selection, groups, page links and refusals. The undo settings and the last error are shared by
 * all commands, so the fixture resets both before each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "../undo/UndoTestView.h"
#include "core/CFileOperator.h"
#include "palette/CUndoRedoPaletteEdit.h"
#include "palette/CUndoRedoPaletteList.h"

namespace {

using Factory = std::function<std::unique_ptr<CUndoRedoCommand>(IUndoRedoView*)>;

// Counts the partLinks notifications and ignores other kinds, so a test can tell whether a command
// announced a change to the palette list.
struct PartLinksRecorder : IChangeSubscriber {
    void OnChange(const ChangeEvent& event) override {
        if (event.kind == ChangeKind::partLinks) ++count;
    }
    int count = 0;
};

// Three pages and three palettes coloured 1, 2, 3 (numbers 0, 1, 2); the
// second palette is the edit palette. With per-page palettes the pages are
// linked to palettes 0, 1 and 2 and the second page is the edit page.
class PaletteCommands : public ::testing::Test {
public:
    PaletteCommands() : view(8, 8, 8) {}
    void SetUp() override {
        CUndoRedoCommand::LastError().clear();
        GetUndoSettings() = UndoSettings();
        view.data.InsertNewPalette(1);
        view.data.InsertNewPalette(2);
        // A different first byte per palette makes copies and changes of order visible in the
        // serialized stream.
        for (int i = 0; i < 3; ++i) Palette(i).GetColor(0)[0] = uint8_t(i + 1);
        view.data.GetPalettes().SetCurrentIndex(1);
        view.data.InsertNewPage(1, 8, 8);
        view.data.InsertNewPage(2, 8, 8);
        view.data.GetPages().SetCurrentIndex(1);
    }
    void PerPage() {
        view.data.SetPerPagePalettes(true);
        // A link holds both a palette number and an index. They are equal here, but part ways as
        // soon as palettes are added, removed or moved.
        for (int i = 0; i < 3; ++i) view.data.GetPage(i)->GetPaletteLink().Set(Palette(i).GetNumber(), i);
    }

    CRuvo2Palette& Palette(int index) { return *view.data.GetPalette(index); }
    int Edit() const { return view.data.GetCurrentPaletteIndex(); }
    int Link(int page) const { return view.data.GetPage(page)->GetPaletteLink().GetNumber(); }
    std::vector<int> Numbers() {
        std::vector<int> numbers;
        for (int i = 0; i < view.data.GetPaletteCount(); ++i) numbers.push_back(Palette(i).GetNumber());
        return numbers;
    }
    // Serializes the whole document, so comparing two streams covers all that is saved and not
    // just the palettes.
    std::vector<uint8_t> Stream() {
        CMemFile file;
        EXPECT_TRUE(view.data.WriteNativeStream(file));
        return file.Data();
    }
    // Hands the command over to the undo list. A refused command gives false, leaves its message
    // in Error() and adds no undo step.
    bool Run(std::unique_ptr<CUndoRedoCommand> command) { return view.undoList.Execute(std::move(command), false); }
    std::string Error() const { return CUndoRedoCommand::LastError(); }

    UndoTestView view;
};

struct Row {
    const char* name;
    bool partLinks;  // the command adds, removes or reorders palettes
    std::function<void(PaletteCommands&)> setup;
    // A factory and not a finished command, because the view it needs is created anew for each
    // test.
    Factory make;
};

const std::vector<Row>& Rows() {
    const auto none = [](PaletteCommands&) {};
    // With the edit palette at index 1, this gives the command two targets, 1 and 2. Cancelling a
    // selection needs it too, since that command refuses when nothing is selected.
    const auto third = [](PaletteCommands& t) { t.Palette(2).SetSelected(true); };
    // Built on first use, so Rows().size() is right whenever the suite instantiation below asks
    // for it.
    static const std::vector<Row> rows = {
        {"パレットの追加", true, none, [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPaletteAdd>(2, v); }},
        {"パレットの複製", true, third,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPaletteReplicate>(v); }},
        {"パレットの削除", true, third, [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPaletteRemove>(v); }},
        {"パレットの新規作成", true, none, [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPaletteNew>(v); }},
        {"編集パレットを変更", false, none,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPaletteChangeEditSingle>(0, v); }},
        {"編集パレットの変更", false, none,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPaletteChangeEditHoldSelect>(2, v); }},
        {"最後のパレットを編集パレットにする", false, none,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPaletteChangeEditSingleConstant>(3, v); }},
        {"パレットを選択", false, none,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPaletteSelect>(0, true, v); }},
        {"パレット選択を解除", false, third,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPaletteSelect>(2, false, v); }},
        {"全パレットを選択", false, none,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPaletteSelectAll>(v); }},
        {"パレットを選択", false, none,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPaletteSelectBetween>(2, v); }},
        {"全パレットの選択を解除", false, third,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPaletteSelectCancel>(v); }},
        {"パレットを最初へ移動", true, none,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPaletteSort>(0, v); }},
        {"選択パレットの上下反転", true, third,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPaletteSortInvert>(v); }},
        {"パレットの移動", true, none,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPaletteDrag>(1, 1, v); }},
        {"パレットをグループ化", true, none,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPaletteGroup>(2, true, v); }},
    };
    return rows;
}

// The parameter is a row index into Rows() and a flag that turns per-page palettes on.
class PaletteCommandTable : public PaletteCommands, public ::testing::WithParamInterface<std::tuple<size_t, bool>> {};

TEST_P(PaletteCommandTable, UndoGivesTheStreamBeforeAndRedoTheOneAfter) {
    const Row& row = Rows()[std::get<0>(GetParam())];
    if (std::get<1>(GetParam())) PerPage();
    row.setup(*this);
    PartLinksRecorder links;
    // Subscribed after the document is prepared, so the setup is not counted, and declared after
    // the recorder, so it is destroyed first.
    CChangeSubscription subscription(&links);
    std::unique_ptr<CUndoRedoCommand> command = row.make(&view);
    EXPECT_EQ(command->GetName(), row.name);
    const std::vector<uint8_t> before = Stream();
    ASSERT_TRUE(Run(std::move(command))) << Error();
    const std::vector<uint8_t> after = Stream();
    // Without this check a command that did nothing would pass all the undo and redo comparisons
    // below.
    EXPECT_NE(before, after);
    EXPECT_EQ(links.count > 0, row.partLinks);
    // The second round starts from what the first redo left behind, so it catches a command that
    // uses up or overwrites its saved state when it is first undone and redone.
    for (int i = 0; i < 2; ++i) {
        // Cleared so that the next check sees the undo's own notifications and not those of the
        // run or the previous redo.
        links.count = 0;
        ASSERT_TRUE(view.undoList.Undo());
        EXPECT_EQ(Stream(), before) << "undo " << i;
        EXPECT_EQ(links.count > 0, row.partLinks);
        ASSERT_TRUE(view.undoList.Redo());
        EXPECT_EQ(Stream(), after) << "redo " << i;
    }
    EXPECT_EQ(view.undoList.GetUndoCount(), 1);
    EXPECT_GT(view.undoList.GetUndoCommand()->GetSize(true), 0);
}

// 16 rows times two palette modes give 32 cases.
INSTANTIATE_TEST_SUITE_P(Every, PaletteCommandTable,
                         ::testing::Combine(::testing::Range(size_t(0), Rows().size()), ::testing::Bool()));

TEST_F(PaletteCommands, AddAfterTheEditPaletteMakesABlackNumberedEditPalette) {
    Palette(0).SetSelected(true);
    const int counter = view.data.GetPaletteCounter();
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPaletteAdd>(2, &view)));
    EXPECT_EQ(Edit(), 2);
    EXPECT_EQ(Palette(2).GetNumber(), counter);
    EXPECT_EQ(Palette(2).GetName(), std::to_string(counter));
    EXPECT_EQ(Palette(2).GetColor(0)[0], 0);
    EXPECT_EQ(view.data.GetPalettes().GetSelectedCount(), 1);  // the edit palette alone
    EXPECT_FALSE(Palette(0).IsSelected());
    // Undo must also take the number counter back, otherwise the redone palette would get a new
    // number and name and differ from the first run.
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(view.data.GetPaletteCounter(), counter);
    EXPECT_EQ(Edit(), 1);
    EXPECT_TRUE(Palette(0).IsSelected());
    ASSERT_TRUE(view.undoList.Redo());
    EXPECT_EQ(Palette(2).GetNumber(), counter);
    EXPECT_EQ(Palette(2).GetName(), std::to_string(counter));

    view.data.GetPalettes().SetCurrentIndex(0);
    // The argument is a place relative to the edit palette, not an index: 2 put the new palette
    // behind edit palette 1, at index 2, while 1 puts it where edit palette 0 stood. Its number is
    // counter + 1 because the redo used counter again.
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPaletteAdd>(1, &view)));
    EXPECT_EQ(Edit(), 0);
    EXPECT_EQ(Palette(0).GetNumber(), counter + 1);
}

TEST_F(PaletteCommands, ReplicateInsertsUnselectedCopiesAfterTheirSources) {
    view.data.InsertNewPalette(3);  // four palettes, numbers 0 1 2 3
    view.data.GetPalettes().SetCurrentIndex(1);
    Palette(3).SetSelected(true);
    const int n = view.data.GetPaletteCounter();
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPaletteReplicate>(&view)));
    // The sources are indices 1 and 3. The copy of the last one has the lower number n, so copying
    // runs from the end, which leaves the indices of the sources still to be copied unchanged.
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, n + 1, 2, 3, n}));
    EXPECT_FALSE(Palette(2).IsSelected());
    EXPECT_FALSE(Palette(5).IsSelected());
    EXPECT_EQ(Palette(2).GetColor(0)[0], 2);
    EXPECT_EQ(view.data.GetPaletteCounter(), n + 2);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(view.data.GetPaletteCounter(), n);
}

// A duplicate whose second copy cannot be made.
class FailingReplicate : public CUndoRedoPaletteReplicate {
public:
    using CUndoRedoPaletteReplicate::CUndoRedoPaletteReplicate;

protected:
    std::unique_ptr<CRuvo2Palette> CopyPalette(const CRuvo2Palette& source) override {
        // The first call makes a real copy and the second gives null, so the command already has
        // one copy to take away when it fails.
        return ++m_calls == 2 ? nullptr : CUndoRedoPaletteReplicate::CopyPalette(source);
    }

private:
    int m_calls = 0;
};

TEST_F(PaletteCommands, AFailedCopyTakesTheCopiesMadeAwayAndRefuses) {
    // Adds a second source to the edit palette, without which the failing second call would never
    // come.
    Palette(2).SetSelected(true);
    const std::vector<uint8_t> before = Stream();
    EXPECT_FALSE(Run(std::make_unique<FailingReplicate>(&view)));
    EXPECT_EQ(Error(), "パレットを複製出来ませんでした。\nメモリが不足している可能性があります。");
    EXPECT_EQ(Stream(), before);
    EXPECT_EQ(view.undoList.GetUndoCount(), 0);
}

TEST_F(PaletteCommands, RemoveRefusesToRemoveEveryPalette) {
    // The edit palette, index 1, is a target without being selected here, so selecting 0 and 2
    // covers all three palettes.
    Palette(0).SetSelected(true);
    Palette(2).SetSelected(true);
    const std::vector<uint8_t> before = Stream();
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoPaletteRemove>(&view)));
    EXPECT_EQ(Error(), "パレットを全て消す事は出来ません。\n最低限１つのパレットが存在している必要があります。");
    EXPECT_EQ(Stream(), before);
}

TEST_F(PaletteCommands, RemoveOfAGroupHeadLeavesItsFirstChildAsHead) {
    view.data.InsertNewPalette(3);
    // The grouped flag ties a palette to the one before it, so palette 1 heads a group with 2 and
    // 3 as children and its own flag stays clear.
    Palette(2).SetGrouped(true);
    Palette(3).SetGrouped(true);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPaletteRemove>(&view)));
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 2, 3}));
    // Palette number 2 has moved up to index 1. Were its flag kept, it would join palette 0, which
    // was never part of the group.
    EXPECT_FALSE(Palette(1).IsGrouped());
    EXPECT_TRUE(Palette(2).IsGrouped());
    EXPECT_EQ(Edit(), 1);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_TRUE(Palette(2).IsGrouped());
    EXPECT_EQ(Edit(), 1);
}

TEST_F(PaletteCommands, RemoveRelinksThePagesOfRemovedPalettesToTheNewEditPalette) {
    PerPage();
    view.data.GetPalettes().SetCurrentIndex(0);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPaletteRemove>(&view)));
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Edit(), 0);
    // Page 0 lost its palette and takes number 1, now the edit palette at index 0. The other pages
    // keep their numbers although their palettes moved up by one index.
    EXPECT_EQ(Link(0), 1);
    EXPECT_EQ(Link(1), 1);
    EXPECT_EQ(Link(2), 2);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(Link(0), 0);
    EXPECT_EQ(Edit(), 0);
}

TEST_F(PaletteCommands, NewLeavesOnePaletteAndUndoBringsEveryOneBack) {
    PerPage();
    view.data.InsertNewPalette(3);
    const int n = view.data.GetPaletteCounter();
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPaletteNew>(&view)));
    // The new palette takes the next number and does not start again at 0, so it cannot be
    // confused with a removed palette that undo brings back.
    EXPECT_EQ(Numbers(), (std::vector<int>{n}));
    EXPECT_EQ(Palette(0).GetName(), std::to_string(n));
    EXPECT_EQ(Link(0), n);
    EXPECT_EQ(Link(2), n);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Edit(), 1);
    EXPECT_EQ(Link(0), 0);
    EXPECT_EQ(Link(1), 1);
    EXPECT_EQ(Link(2), 2);
    EXPECT_EQ(view.data.GetPaletteCounter(), n);
}

TEST_F(PaletteCommands, ChangingTheEditPaletteLinksTheEditPageAndNeverMerges) {
    PerPage();
    // Even with this setting on, two edit palette changes in a row must stay two undo steps.
    GetUndoSettings().optChangeEditObj = true;
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPaletteChangeEditSingle>(2, &view)));
    EXPECT_EQ(Link(1), 2);
    // The index half of the link has to follow along with the number.
    EXPECT_EQ(view.data.GetPage(1)->GetPaletteLink().GetIndex(), 2);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPaletteChangeEditSingle>(1, &view)));
    EXPECT_EQ(view.undoList.GetUndoCount(), 2);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(Link(1), 2);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(Link(1), 1);
}

TEST_F(PaletteCommands, MovesThatGoNowhereRefuseWithTheItemWord) {
    view.data.GetPalettes().SetCurrentIndex(0);
    // Here 1 stands for the first palette, as 3 stands for the last in the table above. Palette 0
    // is already the edit palette and nothing else is selected, so there is nothing to do.
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoPaletteChangeEditSingleConstant>(1, &view)));
    EXPECT_EQ(Error(), "既に編集パレットとなっています。");
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoPaletteSelectCancel>(&view)));
    EXPECT_EQ(Error(), "既に編集パレットとなっています。");
    Palette(2).SetSelected(true);
    // The same move now has work to do: the edit palette stays at 0, but the selection of palette
    // 2 is dropped.
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPaletteChangeEditSingleConstant>(1, &view)));
    EXPECT_EQ(Edit(), 0);
    EXPECT_FALSE(Palette(2).IsSelected());
}

}  // namespace

/*
 * Runs page-level undo commands against a small in-memory document and checks them mainly by
 * comparing its native stream: undo must give back the bytes from before the command, and redo the
 * bytes from after it. A fixture builds the document, and a table drives the common round trip for
 * many commands, once with shared and once with per-page palettes. Separate tests then cover what
 * the stream alone does not explain: merging, notifications, drawing, carried selections, refusals
 * and rollback. Layer panel settings, undo settings and the last error are global, so each setup
 * resets them before a command runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "EditPaletteChanges.h"
#include "../undo/UndoTestView.h"
#include "OnionOverlay.h"
#include "core/CFileOperator.h"
#include "engine/COnionskin.h"
#include "layers/CUndoRedoLayerPageConvert.h"
#include "layers/CUndoRedoPageChangeEdit.h"
#include "layers/CUndoRedoPageEdit.h"
#include "layers/CUndoRedoPageFixedPalette.h"
#include "layers/LayerPanelSettings.h"
#include "palette/IPaletteListNotify.h"

namespace {

using Factory = std::function<std::unique_ptr<CUndoRedoCommand>(IUndoRedoView*)>;

// Counts the partLinks events alone, so a test can tell that a step announced changed links. Other
// kinds of event pass without effect.
struct PartLinksRecorder : IChangeSubscriber {
    void OnChange(const ChangeEvent& event) override {
        if (event.kind == ChangeKind::partLinks) ++count;
    }
    int count = 0;
};

// Three 8 x 8 pages numbered 0, 1, 2, the first the edit page, the third
// selected; three palettes, the first the edit palette. The first page has
// three layers filled 10, 20, 30 (the third the edit layer).
class PageCommands : public ::testing::Test {
public:
    PageCommands() : view(8, 8, 8) {}
    void SetUp() override {
        // These three outlive a single test. Without the reset, a sharing option or an error text
        // left by an earlier test would change what the commands do here or what Error() returns.
        GetLayerPanelSettings() = LayerPanelSettings();
        GetUndoSettings() = UndoSettings();
        CUndoRedoCommand::LastError().clear();
        // 64 is 8 rows of 8 one-byte pixels, the whole layer.
        std::fill(view.Layer(0).GetPixels(), view.Layer(0).GetPixels() + 64, uint8_t(10));
        view.AddLayer(20);
        view.AddLayer(30);
        view.Page().GetLayers().SetCurrentIndex(2);
        view.data.InsertNewPage(1, 8, 8);
        view.data.InsertNewPage(2, 8, 8);
        // Set by hand after the inserts, so the tests start from page 0 wherever an insert leaves
        // the current index. The palette index below is set for the same reason.
        view.data.GetPages().SetCurrentIndex(0);
        view.data.GetPage(2)->SetSelected(true);
        view.data.InsertNewPalette(1);
        view.data.InsertNewPalette(2);
        view.data.GetPalettes().SetCurrentIndex(0);
        // The lines above change the data directly and not through commands, so the engine is
        // reset once the document is complete.
        view.engine->ResetAll(false);
    }
    // Ties page i to palette i. Moving the edit page to 1 must then also make palette 1 current,
    // which lets a test read the page change from the palette index.
    void PerPage() {
        view.data.SetPerPagePalettes(true);
        for (int i = 0; i < 3; ++i) view.data.GetPage(i)->GetPaletteLink().Set(i, i);
    }
    CPage& PageAt(int index) { return *view.data.GetPage(index); }
    int EditPage() const { return view.data.GetPages().GetCurrentIndex(); }
    // Serves as the fingerprint of the document: two equal results mean that nothing the native
    // format stores has changed. A failed write is recorded as a test failure but does not stop
    // the test.
    std::vector<uint8_t> Stream() {
        CMemFile file;
        EXPECT_TRUE(view.data.WriteNativeStream(file));
        return file.Data();
    }
    // Returns false when the command refuses; the reason is then in Error().
    bool Run(std::unique_ptr<CUndoRedoCommand> command) { return view.undoList.Execute(std::move(command), false); }
    std::string Error() const { return CUndoRedoCommand::LastError(); }
    // The mask holds one byte per pixel of the rectangle, all 255. CRect leaves out its right and
    // bottom edge, so (5, 1, 7, 3) is 2 x 2 and needs 4 bytes.
    void Select(CLayer& layer, const CRect& rect) {
        std::vector<uint8_t> mask(size_t(rect.Width() * rect.Height()), 255);
        layer.GetSelection().Create(rect, mask.data(), 1);
    }

    // Public because the setup lambdas in Rows() reach it from outside the class.
    UndoTestView view;
};

// One case of the table. The setup runs before the command is made, so a constructor that looks at
// the document sees it prepared. A false partLinks asks for no check; it does not demand that no
// event comes.
struct Row {
    const char* name;
    bool partLinks;  // adds, removes or reorders pages
    std::function<void(PageCommands&)> setup;
    Factory make;
};

// A function-local static is built on the first call, so the row count taken for the instantiation
// and the lookup inside the test see the same finished table, whatever the order of static
// initialisation.
const std::vector<Row>& Rows() {
    const auto none = [](PageCommands&) {};
    // Two layer groups on the edit page (0 +1, 2 +3 +4) and the second page
    // grouped with the first.
    const auto groups = [](PageCommands& t) {
        // Together with the three layers of SetUp this makes five, indices 0 to 4, which the flags
        // below split into groups of two and three.
        t.view.AddLayer(40);
        t.view.AddLayer(50);
        for (int layer : {1, 3, 4}) t.view.Layer(layer).SetGrouped(true);
        t.PageAt(1).SetGrouped(true);
    };
    static const std::vector<Row> rows = {
        {"編集ページを変更", false, none,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPageChangeEditSingle>(1, v); }},
        {"最後のページを編集ページにする", false, none,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPageChangeEditSingleConstant>(3, v); }},
        {"編集ページの変更", false, none,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPageChangeEditHoldSelect>(1, v); }},
        {"全レイヤの選択を解除", false, none,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPageSelectCancel>(v); }},
        {"ページの追加", true, none, [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPageAdd>(2, v); }},
        {"ページの削除", true, none,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPageRemove>(std::nullopt, v); }},
        {"ページの複製", true, none, [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPageReplicate>(v); }},
        {"ページの削除", true, groups,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPageRemove>(std::nullopt, v); }},
        {"ページの複製", true, groups, [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPageReplicate>(v); }},
        {"ページ内の空白レイヤを削除", true,
         [](PageCommands& t) { std::fill(t.view.Layer(1).GetPixels(), t.view.Layer(1).GetPixels() + 64, uint8_t(0)); },
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPageRemoveEmptyLayer>(v); }},
        {"ページアイテムの色変更", false, none,
         [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPageItemBGColor>(0xA8A8FF, v); }},
    };
    return rows;
}

// The parameter is a row index and whether pages have their own palettes. An index is used because
// names repeat: removal and replication stand in the table both with and without groups.
class PageCommandTable : public PageCommands, public ::testing::WithParamInterface<std::tuple<size_t, bool>> {};

TEST_P(PageCommandTable, UndoGivesTheStreamBeforeAndRedoTheOneAfter) {
    const Row& row = Rows()[std::get<0>(GetParam())];
    // Comes before the row's setup, so the setup already finds the palette mode in place.
    if (std::get<1>(GetParam())) PerPage();
    row.setup(*this);
    // Declared before the subscription that points to it. Locals are destroyed in reverse order,
    // so the recorder outlives the subscription.
    PartLinksRecorder links;
    CChangeSubscription subscription(&links);
    std::unique_ptr<CUndoRedoCommand> command = row.make(&view);
    EXPECT_EQ(command->GetName(), row.name);
    const std::vector<uint8_t> before = Stream();
    ASSERT_TRUE(Run(std::move(command))) << Error();
    const std::vector<uint8_t> after = Stream();
    // Guards the comparisons below: a command that did nothing would pass all of them.
    EXPECT_NE(before, after);
    if (row.partLinks) {
        EXPECT_GT(links.count, 0);
    }
    // The second round matters for commands that hand pages or layers over to the document and
    // take them back. State that can be restored only once would pass round 0 and fail round 1.
    for (int i = 0; i < 2; ++i) {
        // Cleared each round so that the check after undo sees the events of that undo, not those
        // left from the first run or the previous redo.
        links.count = 0;
        ASSERT_TRUE(view.undoList.Undo());
        EXPECT_EQ(Stream(), before) << "undo " << i;
        if (row.partLinks) {
            EXPECT_GT(links.count, 0);
        }
        ASSERT_TRUE(view.undoList.Redo());
        EXPECT_EQ(Stream(), after) << "redo " << i;
    }
    // Undo and redo move the same command back and forth, so there is still a single entry after
    // two rounds.
    EXPECT_EQ(view.undoList.GetUndoCount(), 1);
    EXPECT_GT(view.undoList.GetUndoCommand()->GetSize(true), 0);
}

// Eleven rows times two palette modes give 22 tests. A new row is picked up through the size of
// the table.
INSTANTIATE_TEST_SUITE_P(Every, PageCommandTable,
                         ::testing::Combine(::testing::Range(size_t(0), Rows().size()), ::testing::Bool()));

// The same two changes as in PlainEditPageChangesFold, with the same option on, but here with
// per-page palettes and a selected page. They stay two entries, so undo passes through palette 1
// before it is back at 0.
TEST_F(PageCommands, EditPageChangeSwitchesTheEditPaletteAndNeverMerges) {
    PerPage();
    GetUndoSettings().optChangeEditObj = true;
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPageChangeEditSingle>(1, &view)));
    EXPECT_EQ(view.data.GetCurrentPaletteIndex(), 1);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPageChangeEditSingle>(2, &view)));
    EXPECT_EQ(view.data.GetCurrentPaletteIndex(), 2);
    EXPECT_EQ(view.undoList.GetUndoCount(), 2);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(view.data.GetCurrentPaletteIndex(), 1);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(view.data.GetCurrentPaletteIndex(), 0);
    EXPECT_EQ(EditPage(), 0);
}

// The panel shows the page's palette after the change, its undo and its redo.
TEST_F(PageCommands, EditPageChangeTellsThePalettePanelEveryWay) {
    const std::vector<Factory> makes = {
        [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPageChangeEditSingle>(1, v); },
        [](IUndoRedoView* v) { return std::make_unique<CUndoRedoPageChangeEditHoldSelect>(1, v); },
    };
    PerPage();
    EditPaletteChanges changes;
    // The notify target is global and now points to a local object. The former one is kept so that
    // the last line can put it back.
    IPaletteListNotify* previous = SetPaletteListNotify(&changes);
    for (size_t i = 0; i < makes.size(); ++i) {
        // Exactly one notice is expected per step, so the count runs 1, 2, 3 over change, undo and
        // redo. The last undo returns to page 0, where the next command starts.
        changes.count = 0;
        ASSERT_TRUE(Run(makes[i](&view))) << Error();
        EXPECT_EQ(changes.count, 1) << i;
        ASSERT_TRUE(view.undoList.Undo());
        EXPECT_EQ(view.data.GetCurrentPaletteIndex(), 0);
        EXPECT_EQ(changes.count, 2) << i;
        ASSERT_TRUE(view.undoList.Redo());
        EXPECT_EQ(changes.count, 3) << i;
        ASSERT_TRUE(view.undoList.Undo());
    }
    SetPaletteListNotify(previous);
}

// The onion skin shows page 1 (all index 5) after the edit page: through
// palette 1 red, palette 2 green, the edit palette grey.
TEST_F(PageCommands, OnionSkinFollowsThePagesPaletteAtOnce) {
    PerPage();
    CLayer& shown = *PageAt(1).GetLayer(0);
    std::fill(shown.GetPixels(), shown.GetPixels() + shown.GetPixelBytes(), uint8_t(5));
    // The bytes run blue, green, red, so {0, 0, 255} is red.
    const uint8_t red[3] = {0, 0, 255}, green[3] = {0, 255, 0};
    std::copy(red, red + 3, view.data.GetPalette(1)->GetColor(5));
    std::copy(green, green + 3, view.data.GetPalette(2)->GetColor(5));
    // The colours were written straight into the palettes, so the tables derived from them are
    // rebuilt here, before the engine is reset and the overlay is read.
    for (int i = 0; i < 3; ++i) view.data.GetPalette(i)->RebuildColorTable();
    view.engine->ResetAll(false);
    COnionskin& onion = *view.engine->GetOnionskin();
    onion.SelectMode(COnionskin::kModePageAfter);
    const std::vector<uint8_t> throughRed = OnionOverlay(onion, {8, 8});
    // Every later comparison rests on this first overlay; an empty one would mean that the onion
    // skin shows nothing at all.
    ASSERT_FALSE(throughRed.empty());

    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPageChangeFixedPalette>(1, 2, &view))) << Error();
    // Read before RebuiltOnionOverlay() rebuilds the onion skin. In the other order a stale
    // overlay would have been refreshed already, and the test could not tell whether the command
    // had done it.
    const std::vector<uint8_t> throughGreen = OnionOverlay(onion, {8, 8});
    EXPECT_NE(throughGreen, throughRed);
    EXPECT_EQ(throughGreen, RebuiltOnionOverlay(onion, {8, 8}));
    ASSERT_TRUE(view.undoList.Undo());
    // Read without a rebuild, so the undo itself must have refreshed the overlay.
    EXPECT_EQ(OnionOverlay(onion, {8, 8}), throughRed);

    // Without per-page palettes every page shows through the edit palette.
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPageFixedPalette>(&view)));
    // PerPage() had switched them on, so running the command here has switched them off.
    ASSERT_FALSE(view.data.GetPerPagePalettes());
    const std::vector<uint8_t> throughGrey = OnionOverlay(onion, {8, 8});
    EXPECT_NE(throughGrey, throughRed);
    EXPECT_EQ(throughGrey, RebuiltOnionOverlay(onion, {8, 8}));
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(OnionOverlay(onion, {8, 8}), throughRed);
}

// With shared palettes and no page selected, the changes 0 to 1 and 1 to 2 fold into one entry. It
// keeps the first starting point: a single undo goes from page 2 to page 0, not to page 1.
TEST_F(PageCommands, PlainEditPageChangesFold) {
    GetUndoSettings().optChangeEditObj = true;
    view.data.GetPage(2)->SetSelected(false);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPageChangeEditSingle>(1, &view)));
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPageChangeEditSingle>(2, &view)));
    EXPECT_EQ(view.undoList.GetUndoCount(), 1);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(EditPage(), 0);
}

TEST_F(PageCommands, SharedSelectionLandsAtTheSamePlaceOfTheCanvas) {
    GetLayerPanelSettings().pageShareImgSel = true;
    // Page 1 starts 4 pixels further right on the canvas. The selection covers columns 5 to 7 on
    // page 0, so on page 1 it must be at 5 - 4 = 1 to 7 - 4 = 3; the rows stay 1 to 3.
    PageAt(1).GetFrame().GetDestX().SetValue(4);
    Select(*PageAt(0).GetEditLayer(), CRect(5, 1, 7, 3));
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPageChangeEditSingle>(1, &view)));
    const CImageSelection& carried = PageAt(1).GetEditLayer()->GetSelection();
    ASSERT_TRUE(carried.HasMask());
    EXPECT_EQ(carried.GetRect(), CRect(1, 1, 3, 3));

    // Only the new page has one: it goes, and undo brings it back.
    PageAt(1).GetEditLayer()->GetSelection().Clear();
    // Carrying copies the selection and leaves the one on page 0 in place. That leftover is what
    // the next change must remove, since it comes from a page without a selection.
    ASSERT_TRUE(PageAt(0).GetEditLayer()->GetSelection().HasMask());
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPageChangeEditSingle>(0, &view)));
    EXPECT_FALSE(PageAt(0).GetEditLayer()->GetSelection().HasMask());
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_TRUE(PageAt(0).GetEditLayer()->GetSelection().HasMask());
}

// A view that counts what reaches its screen: whole images and parts.
struct CountingView : UndoTestView {
    using UndoTestView::UndoTestView;
    // Counts instead of drawing. The conditional yields the member itself, so the increment
    // reaches images for a whole blit and parts for a partial one.
    void BlitScreen(const CDibSection&, const CRect&, bool whole) override { ++(whole ? images : parts); }
    int images = 0;
    int parts = 0;
};

// The carried selection lands before the image is drawn, and the image is
// drawn once; undo draws no part of the selection before the page's refresh.
TEST(PageCarry, ACarriedSelectionDrawsTheImageOnce) {
    // This test has no fixture, so it resets the global settings itself, here and again at its
    // end, to keep the sharing option from reaching other tests.
    GetLayerPanelSettings() = LayerPanelSettings();
    GetLayerPanelSettings().pageShareImgSel = true;
    CountingView view(8, 8, 8);
    view.data.InsertNewPage(1, 8, 8);
    view.data.GetPages().SetCurrentIndex(0);
    view.engine->ResetAll(false);
    std::vector<uint8_t> mask(4, 255);
    view.Page().GetEditLayer()->GetSelection().Create(CRect(2, 2, 4, 4), mask.data(), 1);
    // Clears both counters, runs one step and returns the pair of whole images and parts. Drawing
    // done during the preparation or between steps is therefore not counted.
    const auto drawn = [&](const std::function<bool()>& step) {
        view.images = view.parts = 0;
        EXPECT_TRUE(step());
        return std::pair{view.images, view.parts};
    };
    EXPECT_EQ(
        drawn([&] { return view.undoList.Execute(std::make_unique<CUndoRedoPageChangeEditSingle>(1, &view), false); }),
        std::pair(1, 0));
    EXPECT_TRUE(view.data.GetPage(1)->GetEditLayer()->GetSelection().HasMask());
    EXPECT_TRUE(view.engine->IsRedrawEnabled()) << "the hold is released";
    // Only the parts are checked; the number of whole images an undo draws is left open.
    EXPECT_EQ(drawn([&] { return view.undoList.Undo(); }).second, 0);
    EXPECT_FALSE(view.data.GetPage(1)->GetEditLayer()->GetSelection().HasMask());
    EXPECT_EQ(drawn([&] { return view.undoList.Redo(); }), std::pair(1, 0));
    EXPECT_TRUE(view.data.GetPage(1)->GetEditLayer()->GetSelection().HasMask());
    GetLayerPanelSettings() = LayerPanelSettings();
}

TEST_F(PageCommands, SharedEditLayerFollowsTheIndexWhenThePageHasIt) {
    GetLayerPanelSettings().pageShareEditLayer = true;
    // Page 1 grows to three layers so that index 2, the edit layer of page 0, exists there. Page 2
    // keeps its one layer and so stays at index 0.
    PageAt(1).AddLayer(1);
    PageAt(1).AddLayer(2);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPageChangeEditSingle>(1, &view)));
    EXPECT_EQ(PageAt(1).GetEditLayerIndex(), 2);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPageChangeEditSingle>(2, &view)));
    EXPECT_EQ(PageAt(2).GetEditLayerIndex(), 0);  // it has one layer only
    ASSERT_TRUE(view.undoList.Undo());
    ASSERT_TRUE(view.undoList.Undo());
    // Undo must also give page 1 back the edit layer it had before the visit.
    EXPECT_EQ(PageAt(1).GetEditLayerIndex(), 0);
}

TEST_F(PageCommands, SkippingUnusedPagesFailsWhenNoOtherPageIsUsed) {
    view.data.GetPage(2)->SetSelected(false);
    // With pages 1 and 2 out of use, page 0 is the only candidate left. It is the edit page
    // already, so the command refuses with the message that says so.
    PageAt(1).GetFrame().SetUse(0);
    PageAt(2).GetFrame().SetUse(0);
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoPageChangeEditSingleConstant>(9, &view)));
    EXPECT_EQ(Error(), "既に編集ページとなっています。");
}

TEST_F(PageCommands, AddAfterTheEditPageTiesTheNewPageToTheEditPalette) {
    PerPage();
    view.data.SetChipMode(true);
    view.data.GetPalettes().SetCurrentIndex(0);
    // The counter holds the number the next page will get; the checks below expect the new page to
    // have taken it.
    const int number = view.data.GetPageCounter();
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPageAdd>(2, &view)));
    EXPECT_EQ(EditPage(), 1);
    EXPECT_EQ(PageAt(1).GetNumber(), number);
    // The number is padded with zeros to three digits, so 3 would give "003Page". The fixed "00"
    // fits numbers of one digit.
    EXPECT_EQ(PageAt(1).GetName(), "00" + std::to_string(number) + "Page");
    EXPECT_EQ(PageAt(1).GetPaletteLink().GetNumber(), view.data.GetPalette(0)->GetNumber());
    ASSERT_NE(PageAt(1).GetChipMap(), nullptr);
    EXPECT_EQ(PageAt(1).GetChipMap()[0], 255);
    EXPECT_FALSE(PageAt(2).IsSelected());  // the only selected page
    ASSERT_TRUE(view.undoList.Undo());
    // The counter goes back with the page, and redo must then give the page the same number again
    // rather than a fresh one.
    EXPECT_EQ(view.data.GetPageCounter(), number);
    ASSERT_TRUE(view.undoList.Redo());
    EXPECT_EQ(PageAt(1).GetNumber(), number);
}

TEST_F(PageCommands, RemovingTheLastEditPageMakesTheNewLastOneEdit) {
    // Without an index the command takes the edit page and the selected pages. With page 2
    // deselected and made the edit page, it is the sole target; index 2 then no longer exists and
    // the edit page becomes 1.
    view.data.GetPage(2)->SetSelected(false);
    view.data.GetPages().SetCurrentIndex(2);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPageRemove>(std::nullopt, &view)));
    EXPECT_EQ(view.data.GetPageCount(), 2);
    EXPECT_EQ(EditPage(), 1);
    // Page 0 selected and page 1 the edit page are now all the pages there are, so the removal
    // must refuse.
    view.data.GetPage(0)->SetSelected(true);
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoPageRemove>(std::nullopt, &view)));
    EXPECT_EQ(Error(), "ページを全て消す事は出来ません。\n最低限１つのページが存在している必要があります。");
}

TEST_F(PageCommands, RemovingTheEditPageCarriesItsSharedSelectionToTheNewEditPage) {
    GetLayerPanelSettings().pageShareImgSel = true;
    view.data.GetPage(2)->SetSelected(false);
    view.data.GetPages().SetCurrentIndex(2);
    // The reverse of the case above: page 2 lies 4 pixels to the right, page 1 does not, so
    // columns 1 to 3 become 1 + 4 = 5 to 3 + 4 = 7 on page 1.
    PageAt(2).GetFrame().GetDestX().SetValue(4);
    Select(*PageAt(2).GetEditLayer(), CRect(1, 1, 3, 3));
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPageRemove>(std::nullopt, &view)));
    ASSERT_EQ(EditPage(), 1);
    const CImageSelection& carried = PageAt(1).GetEditLayer()->GetSelection();
    ASSERT_TRUE(carried.HasMask());
    EXPECT_EQ(carried.GetRect(), CRect(5, 1, 7, 3));  // same place of the canvas
    ASSERT_TRUE(view.undoList.Undo());
    // Undo has two things to restore: the removed page with its own selection, and page 1 without
    // the carried one.
    EXPECT_FALSE(PageAt(1).GetEditLayer()->GetSelection().HasMask());
    EXPECT_EQ(PageAt(2).GetEditLayer()->GetSelection().GetRect(), CRect(1, 1, 3, 3));
    ASSERT_TRUE(view.undoList.Redo());
    EXPECT_EQ(PageAt(1).GetEditLayer()->GetSelection().GetRect(), CRect(5, 1, 7, 3));
}

TEST_F(PageCommands, ReplicateNumbersTheCopiesFromTheLastTarget) {
    // The targets are page 0 (edit) and page 2 (selected), and each copy follows its source: 0,
    // copy, 1, 2, copy. The copy of page 2 takes number n and the copy of page 0 takes n + 1.
    const int n = view.data.GetPageCounter();
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPageReplicate>(&view)));
    ASSERT_EQ(view.data.GetPageCount(), 5);
    EXPECT_EQ(PageAt(1).GetNumber(), n + 1);
    EXPECT_EQ(PageAt(1).GetLayerCount(), 3);
    EXPECT_EQ(PageAt(4).GetNumber(), n);
    // Page 2 is selected, but its copy must not be.
    EXPECT_FALSE(PageAt(4).IsSelected());
}

class FailingPageReplicate : public CUndoRedoPageReplicate {
public:
    using CUndoRedoPageReplicate::CUndoRedoPageReplicate;

protected:
    std::unique_ptr<CPage> CopyPage(const CPage& source) override {
        // The first copy succeeds and the second yields null, so the failure comes when one copy
        // has already been made. This needs at least two targets, which SetUp provides with the
        // edit page and the selected page 2.
        return ++m_calls == 2 ? nullptr : CUndoRedoPageReplicate::CopyPage(source);
    }

private:
    int m_calls = 0;
};

TEST_F(PageCommands, AFailedPageCopyTakesTheCopiesMadeAwayAndRefuses) {
    const std::vector<uint8_t> before = Stream();
    EXPECT_FALSE(Run(std::make_unique<FailingPageReplicate>(&view)));
    EXPECT_EQ(Error(), "ページを複製出来ませんでした。\nメモリが不足している可能性があります。");
    // The first copy must be gone again, and the refused command must not enter the history.
    EXPECT_EQ(Stream(), before);
    EXPECT_EQ(view.undoList.GetUndoCount(), 0);
}

TEST_F(PageCommands, BlankLayerRemovalKeepsTopAndLockedLayers) {
    // Page 1: one blank layer of a page of blank layers stays; page 0: a
    // locked blank layer stays.
    view.data.GetPage(2)->SetSelected(false);
    // Only page 0 is a target here, and its layers are filled 10, 20 and 30. None is blank, so
    // there is nothing to remove.
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoPageRemoveEmptyLayer>(&view)));
    EXPECT_EQ(Error(), "空白レイヤがありません。");
    std::fill(view.Layer(0).GetPixels(), view.Layer(0).GetPixels() + 64, uint8_t(0));
    std::fill(view.Layer(1).GetPixels(), view.Layer(1).GetPixels() + 64, uint8_t(0));
    // Layers 0 and 1 are both blank now, but the lock keeps layer 0. Only layer 1 goes, which
    // leaves two of three.
    view.Layer(0).SetLock(true);
    PageAt(1).AddLayer(1);
    PageAt(1).SetSelected(true);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPageRemoveEmptyLayer>(&view)));
    EXPECT_EQ(PageAt(0).GetLayerCount(), 2);
    EXPECT_TRUE(view.Layer(0).IsLocked());
    EXPECT_EQ(PageAt(1).GetLayerCount(), 1);
}

}  // namespace

namespace {

// A conversion whose page insert fails on the given call.
class FailingConvert : public CUndoRedoLayerConvertToPage {
public:
    FailingConvert(IUndoRedoView* view, int failAt) : CUndoRedoLayerConvertToPage(view), m_failAt(failAt) {}

protected:
    bool InsertPage(int index, int width, int height) override {
        // Calls are counted from 1. On the chosen call the base method is not reached at all, so
        // that call adds no page.
        return ++m_calls != m_failAt && CUndoRedoLayerConvertToPage::InsertPage(index, width, height);
    }

private:
    int m_failAt;
    int m_calls = 0;
};

// One page of the layers A, B, C (top to bottom) filled 10, 20, 30.
class ConvertCommands : public PageCommands {
public:
    // Does not call the base SetUp, which would add pages and palettes; these tests start from a
    // single page. That is why the global resets are repeated here.
    void SetUp() override {
        GetLayerPanelSettings() = LayerPanelSettings();
        GetUndoSettings() = UndoSettings();
        CUndoRedoCommand::LastError().clear();
        std::fill(view.Layer(0).GetPixels(), view.Layer(0).GetPixels() + 64, uint8_t(10));
        view.AddLayer(20);
        view.AddLayer(30);
        for (int i = 0; i < 3; ++i) {
            // Each layer gets its own frame values: delay 100, 101, 102, transparency 0, 1, 0 and
            // after mode 0, 1, 2. A test can then tell which layer a page's frame came from.
            view.Layer(i).GetFrame().SetDelayRaw(100 + i);
            view.Layer(i).GetFrame().SetTransparent(uint8_t(i % 2));
            view.Layer(i).GetFrame().SetAfterMode(i);
        }
        view.engine->ResetAll(false);
    }
};

TEST_F(ConvertCommands, LayersBecomePagesFromTheBottomUpAndBack) {
    view.Layer(2).SetLock(true);  // the bottom layer may be locked
    const std::vector<uint8_t> locked = Stream();
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoLayerConvertToPage>(&view))) << Error();
    ASSERT_EQ(view.data.GetPageCount(), 3);
    // Page i comes from layer 2 - i, so page 0 holds the bottom layer with 30 and page 2 the top
    // layer with 10. The frame values checked below follow the same order.
    const uint8_t fills[] = {30, 20, 10};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(PageAt(i).GetLayerCount(), 1);
        EXPECT_EQ(PageAt(i).GetLayer(0)->GetPixels()[0], fills[i]) << i;
    }
    EXPECT_EQ(PageAt(1).GetFrame().GetDelayRaw(), 101);
    EXPECT_EQ(PageAt(1).GetFrame().GetTransparent(), 1);
    EXPECT_EQ(PageAt(2).GetFrame().GetAfterMode(), 0);
    EXPECT_EQ(PageAt(2).GetFrame().GetDelayRaw(), 100);
    const std::vector<uint8_t> after = Stream();
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(Stream(), locked);
    ASSERT_TRUE(view.undoList.Redo());
    EXPECT_EQ(Stream(), after);

    // And the pages become layers again, the last page on top.
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPageConvertToLayer>(&view))) << Error();
    // The order turns round once more: the last page, filled 10, is layer 0 again, and page 0,
    // filled 30, is the bottom layer.
    ASSERT_EQ(view.data.GetPageCount(), 1);
    ASSERT_EQ(PageAt(0).GetLayerCount(), 3);
    EXPECT_EQ(PageAt(0).GetLayer(0)->GetPixels()[0], 10);
    EXPECT_EQ(PageAt(0).GetLayer(2)->GetPixels()[0], 30);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(Stream(), after);
}

TEST_F(ConvertCommands, LockedUpperLayersAndUnequalPagesRefuse) {
    // A lock on the middle layer is enough to refuse, while the test above allows one on the
    // bottom layer.
    view.Layer(1).SetLock(true);
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoLayerConvertToPage>(&view)));
    EXPECT_EQ(Error(), "レイヤがロックされています。");

    // A second document whose pages differ by one row, 16 x 16 against 16 x 17. The error text is
    // shared by all commands, so Error() also reports the refusal from this view.
    UndoTestView pages(16, 16, 8);
    pages.data.InsertNewPage(1, 16, 17);
    EXPECT_FALSE(pages.undoList.Execute(std::make_unique<CUndoRedoPageConvertToLayer>(&pages), false));
    EXPECT_EQ(Error(), "各ページのサイズが異なるため、変換出来ません。");
}

TEST_F(ConvertCommands, AFailedPageInsertLeavesDocumentAndHistoryAsTheyWere) {
    view.AddLayer(40);
    const std::vector<uint8_t> before = Stream();
    const int counter = view.data.GetPageCounter();
    // With four layers, two page inserts succeed before the third fails, so the command has real
    // work to take back. The page counter is compared on its own as well, since the two inserts
    // may have moved it.
    EXPECT_FALSE(Run(std::make_unique<FailingConvert>(&view, 3)));
    EXPECT_EQ(Error(), "ページの追加に失敗しました。");
    EXPECT_EQ(Stream(), before);
    EXPECT_EQ(view.data.GetPageCounter(), counter);
    EXPECT_EQ(view.undoList.GetUndoCount(), 0);
}

}  // namespace

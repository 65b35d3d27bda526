/*
 * Tests the undoable change of page properties, from single fields to the combined steps of the
 * property dialogs. A test gives a command one record per page, some with inner palette or
 * grouping commands, and runs it through the undo list, which takes ownership. It then compares
 * the document, or its whole saved stream, before the change, after it, and after undo and redo.
 * The dialog tests start one stage earlier, with scratch copies of the pages from which the
 * command is built. Two tests put their own object behind a global hook and restore the former one
 * before that object goes away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EditPaletteChanges.h"
#include "../undo/UndoTestView.h"
#include "OnionOverlay.h"
#include "core/CFileOperator.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Palette.h"
#include "core/ReplaceText.h"
#include "engine/CImageEditor.h"
#include "engine/COnionskin.h"
#include "layers/CUndoRedoPageProperty.h"
#include "layers/PageProperties.h"
#include "palette/IPaletteListNotify.h"

namespace {

// An inner command that writes its runs into a shared log.
struct LoggedCommand : CUndoRedoCommand {
    // The log is held by reference, so several commands can write into one list and show their
    // order relative to each other. Passing false for ok makes Execute fail.
    LoggedCommand(std::string n, std::vector<std::string>& l, bool ok = true)
        : CUndoRedoCommand(nullptr), name(std::move(n)), log(l), succeeds(ok) {}
    bool Execute() override {
        // The run is logged before the result is returned, so a command that fails still leaves
        // its "do" line.
        log.push_back("do " + name);
        return succeeds;
    }
    void Undo() override { log.push_back("undo " + name); }
    void Redo() override { log.push_back("redo " + name); }
    std::string name;
    std::vector<std::string>& log;
    bool succeeds;
};

// Answers the question for search and replacement text at once, so the replace command runs
// without a dialog. Returning true stands for a confirmed dialog.
struct Replacer : IReplaceTextRequest {
    bool RequestReplaceText(const std::string&, std::string& s, std::string& r) override {
        s = "Page";
        r = "頁";
        return true;
    }
};

// Three pages; the first is the edit page and the third selected.
class PageProperty : public ::testing::Test {
protected:
    PageProperty() : view(8, 8, 8) {}
    void SetUp() override {
        CUndoRedoCommand::LastError().clear();
        view.data.InsertNewPage(1, 8, 8);
        view.data.InsertNewPage(2, 8, 8);
        view.data.GetPages().SetCurrentIndex(0);
        view.data.GetPage(2)->SetSelected(true);
    }
    // Writes the whole document to memory. Comparing these bytes also catches a change to some
    // saved field that a test did not think to check.
    std::vector<uint8_t> Stream() {
        CMemFile file;
        EXPECT_TRUE(view.data.WriteNativeStream(file));
        return file.Data();
    }
    bool Run(std::unique_ptr<CUndoRedoCommand> command) { return view.undoList.Execute(std::move(command), false); }
    UndoTestView view;
};

TEST_F(PageProperty, SingleFieldKindsExchangeTheirFieldAndUndo) {
    struct Case {
        // The kind picks the field that the command exchanges and also the name of its undo step;
        // no name is passed in.
        uint8_t kind;
        const char* name;
        std::function<void(CUndoRedoPageProperty::CProperty&)> fill;
    };
    const std::vector<Case> cases = {
        {1, "ページフレーム 座標変更",
         [](auto& r) {
             r.frame.GetDestX().SetValue(7);
             r.frame.GetDestY().SetValue(9);
         }},
        {2, "ページ名変更", [](auto& r) { r.name = "表紙"; }},
        {3, "ページフレーム 使用変更", [](auto& r) { r.frame.SetUse(0); }},
        {6, "ページフレーム ディレイ変更", [](auto& r) { r.frame.SetDelayRaw(777); }},
    };
    // Each case ends with a redo, so its change stays and the next case starts from there. That is
    // why the stream before the change is taken anew in each round.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto command = std::make_unique<CUndoRedoPageProperty>(c.kind, &view);
        auto record = std::make_unique<CUndoRedoPageProperty::CProperty>(1);
        c.fill(*record);
        command->AddProperty(std::move(record));
        EXPECT_EQ(command->GetName(), c.name);
        const std::vector<uint8_t> before = Stream();
        ASSERT_TRUE(Run(std::move(command))) << CUndoRedoCommand::LastError();
        const std::vector<uint8_t> after = Stream();
        // Without this check, a command that does nothing would pass the undo and redo comparisons
        // below.
        EXPECT_NE(before, after);
        ASSERT_TRUE(view.undoList.Undo());
        EXPECT_EQ(Stream(), before);
        ASSERT_TRUE(view.undoList.Redo());
        EXPECT_EQ(Stream(), after);
    }
    // A command without any records has nothing to change; it fails with a message instead of
    // leaving an empty step.
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoPageProperty>(0, &view)));
    EXPECT_EQ(CUndoRedoCommand::LastError(), "変更はありません。");
}

TEST_F(PageProperty, ThePaletteModeGoesOnFirstAndComesOffLast) {
    std::vector<std::string> log;
    auto command = std::make_unique<CUndoRedoPageProperty>(0, &view);
    command->EnsureFixedPaletteCommand(std::make_unique<LoggedCommand>("mode", log));
    // Only the first mode command is kept. The log below never shows "second mode".
    command->EnsureFixedPaletteCommand(std::make_unique<LoggedCommand>("second mode", log));
    for (int page : {0, 2}) {
        auto record = std::make_unique<CUndoRedoPageProperty::CProperty>(page);
        // The record carries the page's present name and frame, so the exchange leaves both as
        // they are and only the inner commands have an effect.
        record->name = view.data.GetPage(page)->GetName();
        record->frame = view.data.GetPage(page)->GetFrame();
        record->palette = std::make_unique<LoggedCommand>("palette " + std::to_string(page), log);
        // This inner command is made to fail, to show what one failure does to the rest of the
        // step.
        if (page == 2) record->group = std::make_unique<LoggedCommand>("group", log, false);
        command->AddProperty(std::move(record));
    }
    ASSERT_TRUE(Run(std::move(command)));
    EXPECT_EQ(view.undoList.GetUndoCount(), 1) << "one step";
    // The mode runs before any page, then the pages follow in the order they were added, each with
    // its palette before its grouping. The failed grouping does not make the whole command fail.
    EXPECT_EQ(log, (std::vector<std::string>{"do mode", "do palette 0", "do palette 2", "do group"}));
    log.clear();
    ASSERT_TRUE(view.undoList.Undo());
    // Undo takes the pages in the same forward order but leaves the mode until last, so the
    // palettes are still undone under the mode they were set in.
    EXPECT_EQ(log, (std::vector<std::string>{"undo palette 0", "undo palette 2", "undo mode"}))
        << "the failed group change was dropped";
    log.clear();
    ASSERT_TRUE(view.undoList.Redo());
    EXPECT_EQ(log, (std::vector<std::string>{"redo mode", "redo palette 0", "redo palette 2"}));
}

TEST_F(PageProperty, TheOriginCommandSwitchesTheCoordinateBaseWithThePages) {
    // Moving page 1 to X 40 gives the frame bounds an extent beyond a single page. The bounds are
    // a stored result, so they are computed again before being read.
    view.data.GetPage(1)->GetFrame().GetDestX().SetValue(40);
    view.data.ComputeFrameBounds();
    const CRect before = view.data.GetFrameBounds();
    auto command = std::make_unique<CUndoRedoPageProperty>(0, &view);
    command->EnsureOriginCommand(1);
    command->EnsureOriginCommand(0);  // kept once: the first stays
    ASSERT_TRUE(Run(std::move(command))) << CUndoRedoCommand::LastError();
    EXPECT_EQ(view.data.GetFrameCoordinateSystem().GetMode(), 1);
    EXPECT_EQ(view.data.GetPage(1)->GetFrame().GetDestX().GetValue(), 40) << "no page's X changes";
    // The switch of base moves all four edges by 4, half of the 8 x 8 page, while the stored
    // coordinates stay as they were. The size of the bounds does not change.
    EXPECT_EQ(view.data.GetFrameBounds(), CRect(before.left - 4, before.top - 4, before.right - 4, before.bottom - 4));
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(view.data.GetFrameCoordinateSystem().GetMode(), 0);
    EXPECT_EQ(view.data.GetFrameBounds(), before);

    // Asking for the current base alone changes nothing and is not kept.
    auto same = std::make_unique<CUndoRedoPageProperty>(0, &view);
    same->EnsureOriginCommand(0);
    const int steps = view.undoList.GetUndoCount();
    // The undo above has put the base back to 0, so asking for 0 adds nothing to the command and
    // it is refused like one without records.
    EXPECT_FALSE(Run(std::move(same)));
    EXPECT_EQ(view.undoList.GetUndoCount(), steps) << "no empty step";
    EXPECT_EQ(view.data.GetFrameCoordinateSystem().GetMode(), 0);
}

TEST_F(PageProperty, ReplacingPageNamesChangesTheTargetPages) {
    Replacer replacer;
    // The request hook is global. The former one is kept and put back at the end, because replacer
    // lives only as long as this test.
    IReplaceTextRequest* previous = SetReplaceTextRequest(&replacer);
    const std::string first = view.data.GetPage(0)->GetName(), second = view.data.GetPage(1)->GetName();
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPageReplaceName>(&view))) << CUndoRedoCommand::LastError();
    EXPECT_EQ(view.data.GetPage(0)->GetName(), ReplaceAllText(first, "Page", "頁"));
    // Makes sure the name really contained "Page"; otherwise the comparison above would hold even
    // if nothing had been replaced.
    EXPECT_NE(view.data.GetPage(0)->GetName(), first);
    // Page 1 is neither the edit page nor selected, so its name must stay.
    EXPECT_EQ(view.data.GetPage(1)->GetName(), second) << "not a target";
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(view.data.GetPage(0)->GetName(), first);
    SetReplaceTextRequest(previous);
}

// The dialogs' step: only pages whose scratch copy differs get a record; the
// size and the grouping of one page change with its name in one step.
TEST_F(PageProperty, DialogStepRecordsOnlyChangedPagesWithTheirInnerChanges) {
    std::vector<std::pair<int, CPageScratch>> scratches;
    for (int i = 0; i < 3; ++i) scratches.emplace_back(i, CopyPageProperties(view.data, i));
    // The choice repeats the document's present palette mode and coordinate base, so neither adds
    // a change of its own to the command.
    const CPagePropertyChoice same{view.data.GetPerPagePalettes(), view.data.GetFrameCoordinateSystem().GetMode()};
    auto untouched = BuildPagePropertyCommand(view.data, scratches, same, CSize(8000, 8000), &view);
    // All three scratches equal their pages, so no record is made, and the command is then refused
    // without an undo step.
    EXPECT_EQ(untouched->GetPropertyCount(), 0);
    EXPECT_FALSE(Run(std::move(untouched)));
    EXPECT_EQ(view.undoList.GetUndoCount(), 0);

    scratches[1].second.name = "resized";
    scratches[1].second.width = 12;
    scratches[1].second.grouped = !view.data.GetPage(1)->IsGrouped();
    // The old values can still be read here because the scratch is a copy: editing it has not
    // touched the page.
    const bool grouped = view.data.GetPage(1)->IsGrouped();
    const std::string name = view.data.GetPage(1)->GetName();
    auto command = BuildPagePropertyCommand(view.data, scratches, same, CSize(8000, 8000), &view);
    // Three scratches go in but only page 1 differs, so there is one record. The new width and
    // grouping travel with it and need no steps of their own.
    EXPECT_EQ(command->GetPropertyCount(), 1);
    ASSERT_TRUE(Run(std::move(command)));
    EXPECT_EQ(view.data.GetPage(1)->GetName(), "resized");
    EXPECT_EQ(view.data.GetPage(1)->GetWidth(), 12);
    EXPECT_NE(view.data.GetPage(1)->IsGrouped(), grouped);
    EXPECT_EQ(view.undoList.GetUndoCount(), 1);
    view.undoList.Undo();
    EXPECT_EQ(view.data.GetPage(1)->GetName(), name);
    EXPECT_EQ(view.data.GetPage(1)->GetWidth(), 8);
    EXPECT_EQ(view.data.GetPage(1)->IsGrouped(), grouped);
}

// The multiple dialog's edits reach only the fields the user changed: each
// page keeps its own name and delay while both take the new X.
TEST_F(PageProperty, MultiEditsChangeOnlyTheEditedFieldsOfEachPage) {
    view.data.GetPage(1)->SetName("one");
    view.data.GetPage(2)->SetName("two");
    view.data.GetPage(1)->GetFrame().SetDelayRaw(300);
    view.data.GetPage(2)->GetFrame().SetDelayRaw(700);
    const CPagePropertyChoice same{view.data.GetPerPagePalettes(), view.data.GetFrameCoordinateSystem().GetMode()};
    // Follows the path of the multiple dialog: copy each page, apply the same edits to each copy,
    // then build one command from the copies that differ.
    const auto build = [&](const CPageMultiEdits& edits) {
        std::vector<std::pair<int, CPageScratch>> scratches;
        for (int i : {1, 2}) {
            scratches.emplace_back(i, CopyPageProperties(view.data, i));
            ApplyPageMultiEdits(edits, scratches.back().second);
        }
        return BuildPagePropertyCommand(view.data, scratches, same, CSize(8000, 8000), &view);
    };
    // Edits with no field set leave the copies equal to their pages, so nothing is recorded.
    EXPECT_EQ(build({})->GetPropertyCount(), 0);

    CPageMultiEdits edits;
    // Only X and the relative flag of Y are set. Fields left unset must not reach the pages, which
    // is why the names and delays differ beforehand.
    edits.x = 5;
    edits.relativeY = true;
    auto command = build(edits);
    EXPECT_EQ(command->GetPropertyCount(), 2);
    ASSERT_TRUE(Run(std::move(command))) << CUndoRedoCommand::LastError();
    EXPECT_EQ(view.undoList.GetUndoCount(), 1);
    for (int i : {1, 2}) {
        EXPECT_EQ(view.data.GetPage(i)->GetFrame().GetDestX().GetValue(), 5) << i;
        EXPECT_TRUE(view.data.GetPage(i)->GetFrame().GetDestY().IsRelative()) << i;
    }
    EXPECT_EQ(view.data.GetPage(1)->GetName(), "one");
    EXPECT_EQ(view.data.GetPage(2)->GetName(), "two");
    EXPECT_EQ(view.data.GetPage(1)->GetFrame().GetDelayRaw(), 300);
    EXPECT_EQ(view.data.GetPage(2)->GetFrame().GetDelayRaw(), 700);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_NE(view.data.GetPage(2)->GetFrame().GetDestX().GetValue(), 5);
    EXPECT_FALSE(view.data.GetPage(2)->GetFrame().GetDestY().IsRelative());
}

}  // namespace

namespace {

// An inner palette change: entry 2 of the document's palette turns red.
struct TintEntryTwo : CUndoRedoCommand {
    explicit TintEntryTwo(CRuvo2Data& d) : CUndoRedoCommand(nullptr), data(d) {}
    bool Execute() override {
        Swap();
        return true;
    }
    void Undo() override { Swap(); }
    void Redo() override { Swap(); }
    // Exchanges the entry's colour with the kept one. The exchange is its own inverse, so Execute,
    // Undo and Redo can all use it, provided they alternate.
    void Swap() {
        uint8_t* c = data.GetPalette(0)->GetColor(2);
        std::swap(c[0], kept[0]);
        std::swap(c[1], kept[1]);
        std::swap(c[2], kept[2]);
        // The colour bytes were changed in place, so the table derived from them has to be
        // rebuilt.
        data.GetPalette(0)->RebuildColorTable();
    }
    CRuvo2Data& data;
    uint8_t kept[3] = {0, 0, 255};
};

}  // namespace

// The onion skin of the next used page: page 1 shows index 1, page 2 index 2.
TEST_F(PageProperty, OnionSkinFollowsUseFlagsAndPaletteChangesAtOnce) {
    for (int page = 1; page <= 2; ++page) {
        CLayer& layer = *static_cast<CLayer*>(view.data.GetPage(page)->GetLayers().GetAt(0));
        // Each page gets its own index as a fill, so the overlay tells which page it was made
        // from.
        std::fill(layer.GetPixels(), layer.GetPixels() + layer.GetPixelBytes(), uint8_t(page));
    }
    // The pixels were written directly into the layers, so the engine is reset before the onion
    // skin reads them.
    view.engine->ResetAll(false);
    COnionskin& onion = *view.engine->GetOnionskin();
    onion.SetSkipUnused(true);
    onion.SelectMode(COnionskin::kModePageAfter);
    const std::vector<uint8_t> showsPage1 = OnionOverlay(onion, {8, 8});
    ASSERT_FALSE(showsPage1.empty());

    auto unuse = std::make_unique<CUndoRedoPageProperty>(CUndoRedoPageProperty::kUse, &view);
    auto record = std::make_unique<CUndoRedoPageProperty::CProperty>(1);
    // With page 1 out of use and unused pages skipped, the next page after the edit page becomes
    // page 2.
    record->frame.SetUse(0);
    unuse->AddProperty(std::move(record));
    ASSERT_TRUE(Run(std::move(unuse)));
    const std::vector<uint8_t> showsPage2 = OnionOverlay(onion, {8, 8});
    EXPECT_NE(showsPage2, showsPage1);
    // The overlay must match one rebuilt from scratch, which shows that the command itself
    // refreshed it and left no old picture behind.
    EXPECT_EQ(showsPage2, RebuiltOnionOverlay(onion, {8, 8}));
    view.undoList.Undo();
    EXPECT_EQ(OnionOverlay(onion, {8, 8}), showsPage1);
    view.undoList.Redo();
    EXPECT_EQ(OnionOverlay(onion, {8, 8}), showsPage2);

    // The same page stays shown; only its colours change.
    auto tint = std::make_unique<CUndoRedoPageProperty>(CUndoRedoPageProperty::kAll, &view);
    auto tinted = std::make_unique<CUndoRedoPageProperty::CProperty>(2);
    tinted->name = view.data.GetPage(2)->GetName();
    tinted->frame = view.data.GetPage(2)->GetFrame();
    tinted->palette = std::make_unique<TintEntryTwo>(view.data);
    tint->AddProperty(std::move(tinted));
    ASSERT_TRUE(Run(std::move(tint)));
    const std::vector<uint8_t> red = OnionOverlay(onion, {8, 8});
    EXPECT_NE(red, showsPage2);
    // Page 2 is filled with index 2, so the new colour of that entry alone must change the
    // overlay, without any change of page.
    EXPECT_EQ(red, RebuiltOnionOverlay(onion, {8, 8}));
}

TEST_F(PageProperty, APaletteChosenInThePropertiesTellsThePalettePanel) {
    EditPaletteChanges changes;
    IPaletteListNotify* previous = SetPaletteListNotify(&changes);
    auto command = std::make_unique<CUndoRedoPageProperty>(CUndoRedoPageProperty::kAll, &view);
    auto record = std::make_unique<CUndoRedoPageProperty::CProperty>(0);
    record->name = view.data.GetPage(0)->GetName();
    record->frame = view.data.GetPage(0)->GetFrame();
    record->palette = std::make_unique<TintEntryTwo>(view.data);
    command->AddProperty(std::move(record));
    EXPECT_TRUE(Run(std::move(command)));
    // The inner palette command sends one notification when it runs and one more when it is
    // undone, so the count goes from 1 to 2.
    EXPECT_EQ(changes.count, 1);
    view.undoList.Undo();
    EXPECT_EQ(changes.count, 2);
    // The former receiver goes back before changes is destroyed, since the hook keeps only a
    // pointer.
    SetPaletteListNotify(previous);
}

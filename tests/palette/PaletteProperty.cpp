/*
 * Checks how edits of palette names, frame delays and grouping become undo commands. The single
 * and multiple dialogs are tested through their edit objects: a test changes working copies or
 * passes the common values, BuildCommand keeps just the real differences as records, and the undo
 * list runs the result. Other tests fill the property command by hand or run the replacement of
 * names, which asks a replaceable request object for its texts. A command that finds nothing to do
 * fails to run, adds no step and leaves its reason in a shared error text, so that text is cleared
 * before each test.
 */
#include <gtest/gtest.h>

#include "../undo/UndoTestView.h"
#include "core/DelayUnit.h"
#include "core/ReplaceText.h"
#include "palette/CUndoRedoPaletteProperty.h"
#include "palette/PalettePropertyEdits.h"

namespace {

// Answers the request for search and replacement text without a dialog. With answer set to false
// it acts as a cancelled dialog, although both strings are still filled in.
struct Replacer : IReplaceTextRequest {
    bool RequestReplaceText(const std::string&, std::string& s, std::string& r) override {
        s = search;
        r = replace;
        return answer;
    }
    std::string search, replace;
    bool answer = true;
};

// Three palettes named a, b, a; the first is the edit palette.
class PaletteProperty : public ::testing::Test {
public:
    PaletteProperty() : view(8, 8, 8) {}
    void SetUp() override {
        // The error text and the undo settings are shared by all tests of the program, so both are
        // reset here to keep the tests independent of their order.
        CUndoRedoCommand::LastError().clear();
        GetUndoSettings() = UndoSettings();
        view.data.InsertNewPalette(1);
        view.data.InsertNewPalette(2);
        for (int i = 0; i < 3; ++i) Palette(i).SetName(i == 1 ? "b" : "a");
        for (int i = 0; i < 3; ++i) Palette(i).GetFrame().SetDelayRaw(600);
        previous = SetReplaceTextRequest(&replacer);
    }
    // The replacer is a member of the fixture and dies with it, so the former request object must
    // be put back or a dangling pointer would stay registered.
    void TearDown() override { SetReplaceTextRequest(previous); }
    CRuvo2Palette& Palette(int index) { return *view.data.GetPalette(index); }
    // Hands the command over to the undo list, so it must not be used afterwards. False means that
    // the command did not run.
    bool Run(std::unique_ptr<CUndoRedoCommand> command) { return view.undoList.Execute(std::move(command), false); }
    int Steps() const { return view.undoList.GetUndoCount(); }

    UndoTestView view;
    Replacer replacer;
    IReplaceTextRequest* previous = nullptr;
};

TEST_F(PaletteProperty, SingleDialogEditsOfTwoPalettesAreOneCommandOfTwoRecords) {
    CPalettePropertySingleEdits edits(view.data);
    edits.GetWorkingCopy(0).SetName("first");
    // Asking for a copy is what a visit to the palette does in the dialog. It must not count as a
    // change, hence two records for three copies.
    edits.GetWorkingCopy(2);  // visited, unchanged
    edits.GetWorkingCopy(1).GetFrame().SetDelayRaw(1200);
    auto command = edits.BuildCommand(&view);
    // Count and name have to be read before the move below, which leaves command empty.
    ASSERT_EQ(command->GetPropertyCount(), 2);
    EXPECT_EQ(command->GetName(), "パレットのプロパティ変更");
    ASSERT_TRUE(Run(std::move(command)));
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Palette(0).GetName(), "first");
    EXPECT_EQ(Palette(1).GetFrame().GetDelayRaw(), 1200);
    view.undoList.Undo();
    EXPECT_EQ(Palette(0).GetName(), "a");
    EXPECT_EQ(Palette(1).GetFrame().GetDelayRaw(), 600);
    view.undoList.Redo();
    EXPECT_EQ(Palette(0).GetName(), "first");
    EXPECT_EQ(Palette(1).GetFrame().GetDelayRaw(), 1200);
}

TEST_F(PaletteProperty, VisitingWithoutChangeRecordsNothing) {
    CPalettePropertySingleEdits edits(view.data);
    for (int i = 0; i < 3; ++i) edits.GetWorkingCopy(i);
    EXPECT_FALSE(Run(edits.BuildCommand(&view)));
    EXPECT_EQ(CUndoRedoCommand::LastError(), "変更はありません。");
    EXPECT_EQ(Steps(), 0);
}

TEST_F(PaletteProperty, GroupingTravelsAsAnInnerCommandAndADroppedGroupKeepsTheName) {
    CPalettePropertySingleEdits edits(view.data);
    // Grouping is not part of the property records, yet it must be undone together with them. For
    // the first palette only the grouping is dropped; its new name still goes through.
    edits.GetWorkingCopy(1).SetGrouped(true);
    edits.GetWorkingCopy(0).SetName("x");
    edits.GetWorkingCopy(0).SetGrouped(true);  // the first palette cannot be grouped
    ASSERT_TRUE(Run(edits.BuildCommand(&view)));
    EXPECT_TRUE(Palette(1).IsGrouped());
    EXPECT_FALSE(Palette(0).IsGrouped());
    EXPECT_EQ(Palette(0).GetName(), "x");
    view.undoList.Undo();
    EXPECT_FALSE(Palette(1).IsGrouped());
    EXPECT_EQ(Palette(0).GetName(), "a");
}

TEST_F(PaletteProperty, MultiDialogShowsMixedNamesEmptyAndKeepsThemWhenLeftEmpty) {
    Palette(1).SetSelected(true);
    Palette(2).SetSelected(true);
    CPalettePropertyMultiEdits edits(view.data);
    // The targets are the edit palette and the two selected ones. Their names a, b, a differ, so
    // the common name is empty, while the delay of 600 is shared.
    EXPECT_EQ(edits.GetTargets().size(), 3u);
    EXPECT_EQ(edits.GetCommonName(), "");
    EXPECT_TRUE(edits.HasCommonDelay());
    EXPECT_FALSE(edits.IsGroupEnabled());  // the edit palette is the first
    const int32_t delay = 600;
    // An empty name means "leave the names", and a delay equal to the present one is no change, so
    // there are no records.
    EXPECT_EQ(edits.BuildCommand(&view, "", 0, &delay)->GetPropertyCount(), 0);

    // A null delay leaves the delays alone. The name differs from at least the old name in each
    // target, so all three get a record.
    auto rename = edits.BuildCommand(&view, "z", 0, nullptr);
    EXPECT_EQ(rename->GetPropertyCount(), 3);
    ASSERT_TRUE(Run(std::move(rename)));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Palette(i).GetName(), "z");
}

TEST_F(PaletteProperty, MultiDialogKeepsDifferentDelaysWhenBlank) {
    Palette(2).GetFrame().SetDelayRaw(60);
    Palette(2).SetSelected(true);
    CPalettePropertyMultiEdits edits(view.data);
    EXPECT_FALSE(edits.HasCommonDelay());
    // Both targets, 0 and 2, are already called a, so passing that name changes nothing, and the
    // null delay keeps 600 and 60 apart. Giving 300 sets both, while palette 1 is not selected and
    // stays at 600.
    EXPECT_EQ(edits.BuildCommand(&view, "a", 2, nullptr)->GetPropertyCount(), 0);
    const int32_t delay = 300;
    ASSERT_TRUE(Run(edits.BuildCommand(&view, "a", 2, &delay)));
    EXPECT_EQ(Palette(0).GetFrame().GetDelayRaw(), 300);
    EXPECT_EQ(Palette(2).GetFrame().GetDelayRaw(), 300);
    EXPECT_EQ(Palette(1).GetFrame().GetDelayRaw(), 600);
}

TEST_F(PaletteProperty, SingleFieldKindsExchangeOnlyTheirField) {
    auto name = std::make_unique<CUndoRedoPaletteProperty>(CUndoRedoPaletteProperty::kName, &view);
    auto record = std::make_unique<CUndoRedoPaletteProperty::CProperty>(1);
    record->name = "n";
    // The record also carries a delay that a name command must ignore. The delay command further
    // down does the reverse: its record has no name, and the palette keeps "n".
    record->frame.SetDelayRaw(6000);
    name->AddProperty(std::move(record));
    EXPECT_EQ(name->GetName(), "パレット名変更");
    ASSERT_TRUE(Run(std::move(name)));
    EXPECT_EQ(Palette(1).GetName(), "n");
    EXPECT_EQ(Palette(1).GetFrame().GetDelayRaw(), 600);

    auto delay = std::make_unique<CUndoRedoPaletteProperty>(CUndoRedoPaletteProperty::kDelay, &view);
    record = std::make_unique<CUndoRedoPaletteProperty::CProperty>(1);
    record->frame.SetDelayRaw(6000);
    delay->AddProperty(std::move(record));
    EXPECT_EQ(delay->GetName(), "パレットフレーム ディレイ変更");
    ASSERT_TRUE(Run(std::move(delay)));
    EXPECT_EQ(Palette(1).GetName(), "n");
    EXPECT_EQ(Palette(1).GetFrame().GetDelayRaw(), 6000);
    view.undoList.Undo();
    EXPECT_EQ(Palette(1).GetFrame().GetDelayRaw(), 600);
}

TEST_F(PaletteProperty, ReplacingNamesScansOnAfterEachReplacement) {
    Palette(0).SetName("abab");
    Palette(2).SetName("xabx");
    Palette(2).SetSelected(true);
    // The replacement contains the search text, so scanning inside it would never end. Going on
    // behind each insertion, "abab" has two matches and becomes "abababab".
    replacer.search = "ab";
    replacer.replace = "abab";
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoPaletteReplaceName>(&view)));
    EXPECT_EQ(Palette(0).GetName(), "abababab");
    EXPECT_EQ(Palette(1).GetName(), "b");  // not a target
    EXPECT_EQ(Palette(2).GetName(), "xababx");
    view.undoList.Undo();
    EXPECT_EQ(Palette(0).GetName(), "abab");

    replacer.search = "q";
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoPaletteReplaceName>(&view)));
    EXPECT_EQ(CUndoRedoCommand::LastError(), "名前は変更されませんでした。");
    // A cancelled request also fails, but with an empty error text, so the caller can tell it from
    // a search without a match and stay silent.
    replacer.answer = false;
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoPaletteReplaceName>(&view)));
    EXPECT_EQ(CUndoRedoCommand::LastError(), "");
}

}  // namespace

/*
 * Checks the rules behind the palette list, with no window involved: cell edits, clicks, stepping
 * and list commands go to the rules object, which changes the document through the attached view.
 * Changes are judged by the document's state and by the number of undo steps.
 */
#include <gtest/gtest.h>

#include "../undo/UndoTestView.h"
#include "core/CommandState.h"
#include "palette/CPaletteListRules.h"

namespace {

// Three palettes a, b, c; the first is the edit palette.
class PaletteListRules : public ::testing::Test {
public:
    PaletteListRules() : view(8, 8, 8) {}
    void SetUp() override {
        GetUndoSettings() = UndoSettings();
        view.data.InsertNewPalette(1);
        view.data.InsertNewPalette(2);
        for (int i = 0; i < 3; ++i) Palette(i).SetName(std::string(1, char('a' + i)));
        view.data.GetPalettes().SetCurrentIndex(0);
        rules.AttachView(&view);
    }
    CRuvo2Palette& Palette(int index) { return *view.data.GetPalette(index); }
    int Steps() const { return view.undoList.GetUndoCount(); }

    // Declared before the rules, so it is destroyed after them.
    UndoTestView view;
    CPaletteListRules rules;
};

TEST_F(PaletteListRules, ANameEditedToItselfRunsNothingAndANewNameIsOneStep) {
    // Palette 1 is already called b, so writing the same text must not add an undo step.
    rules.WriteName(1, "b");
    EXPECT_EQ(Steps(), 0);
    rules.WriteName(1, "背景");
    EXPECT_EQ(Palette(1).GetName(), "背景");
    ASSERT_EQ(Steps(), 1);
    EXPECT_EQ(view.undoList.GetUndoCommand()->GetName(), "パレット名変更");
    EXPECT_EQ(rules.GetCellText(1, PaletteListColumn::kName), "背景");
}

TEST_F(PaletteListRules, ARightClickMovesTheEditPaletteOnlyOntoAnUnselectedPalette) {
    Palette(1).SetSelected(true);
    // A click on a selected palette leaves the edit palette alone, so the selection stays usable
    // as a target.
    rules.OnRClickItem(1);
    EXPECT_EQ(view.data.GetCurrentPaletteIndex(), 0);
    rules.OnRClickItem(2);
    EXPECT_EQ(view.data.GetCurrentPaletteIndex(), 2);
}

TEST_F(PaletteListRules, GroupingUngroupsOnlyWhenEveryTargetIsGrouped) {
    view.data.GetPalettes().SetCurrentIndex(1);
    Palette(2).SetSelected(true);
    ASSERT_TRUE(rules.RunListCommand(CPaletteListRules::kGroup));
    EXPECT_TRUE(Palette(1).IsGrouped());
    EXPECT_TRUE(Palette(2).IsGrouped());
    CDummyCmdUI ui(CPaletteListRules::kGroup);
    ASSERT_TRUE(rules.UpdateListCommand(ui));
    EXPECT_TRUE(ui.m_checked);
    // Both targets, the edit palette and the selected one, are grouped now, so the same command
    // takes the other direction.
    ASSERT_TRUE(rules.RunListCommand(CPaletteListRules::kGroup));
    EXPECT_FALSE(Palette(1).IsGrouped());
    EXPECT_FALSE(Palette(2).IsGrouped());
}

TEST_F(PaletteListRules, UpAndDownStopAtTheEnds) {
    EXPECT_FALSE(rules.SelectPrevItem(0));
    EXPECT_TRUE(rules.SelectNextItem(0));
    EXPECT_EQ(view.data.GetCurrentPaletteIndex(), 1);
    // Index 2 is the last of three palettes, so there is no next one.
    EXPECT_FALSE(rules.SelectNextItem(2));
}

TEST_F(PaletteListRules, DetachedEverythingIsDisabledAndNothingRuns) {
    rules.DetachView();
    for (int id : {CPaletteListRules::kSelectAll, CPaletteListRules::kSelectCancel, CPaletteListRules::kGroup,
                   CPaletteListRules::kSortFirst, CPaletteListRules::kSortInvert}) {
        CDummyCmdUI ui(id);
        ASSERT_TRUE(rules.UpdateListCommand(ui)) << id;
        EXPECT_FALSE(ui.m_enabled) << id;
        // True means that the id was recognised, not that something ran; the step count below
        // shows that nothing did.
        EXPECT_TRUE(rules.RunListCommand(id));
    }
    EXPECT_EQ(rules.GetPaletteCount(), 0);
    EXPECT_EQ(Steps(), 0);
}

}  // namespace

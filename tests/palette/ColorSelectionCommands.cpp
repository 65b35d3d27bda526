// The rule-based colour selection commands on the edit palette.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "../undo/UndoTestView.h"
#include "core/CColorSelection.h"
#include "core/CColorSelectionMover.h"
#include "palette/CUndoRedoColorSelection.h"

namespace {

// 16 distinct colours (entry i is grey 10 i).
class ColorSelectionCommands : public ::testing::Test {
public:
    ColorSelectionCommands() : view(8, 8, 8) {}
    void SetUp() override {
        const uint8_t black[3] = {};
        // The count is set before the colours are written. Distinct greys mean that a duplicate
        // exists only where a test makes one.
        Palette().SetColorCount(16, black);
        for (int i = 0; i < 16; ++i) std::memset(Palette().GetColor(i), i * 10, 3);
        // The error text is shared between commands and would otherwise carry over from an earlier
        // test.
        CUndoRedoCommand::LastError().clear();
    }
    CRuvo2Palette& Palette() { return *view.data.GetCurrentPalette(); }
    CColorSelection& Selection() { return *Palette().GetColorSelection(); }
    // The undo list takes the command over; false means that it refused to run.
    bool Run(std::unique_ptr<CUndoRedoCommand> command) { return view.undoList.Execute(std::move(command), false); }
    int Selected() const {
        const CColorSelection& s = *view.data.GetCurrentPalette()->GetColorSelection();
        // A selection without flags counts as empty, whatever its count says.
        return s.HasFlags() ? s.GetCount() : 0;
    }

    UndoTestView view;
};

TEST_F(ColorSelectionCommands, InvertingAFullSelectionLeavesNoneAndIsRecorded) {
    // With nothing selected the command refuses, sets its message and leaves no undo step, which
    // is why the count below is 2 and not 3.
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoColorSelectionInvert>(&view)));
    EXPECT_EQ(CUndoRedoCommand::LastError(), "選択範囲が存在しないため、反転させる事が出来ません。");
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorSelectionSelectAll>(&view)));
    EXPECT_EQ(Selected(), 16);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorSelectionInvert>(&view)));
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(view.undoList.GetUndoCount(), 2);
    view.undoList.Undo();
    EXPECT_EQ(Selected(), 16);
    view.undoList.Redo();
    EXPECT_EQ(Selected(), 0);
}

TEST_F(ColorSelectionCommands, DuplicatesCompareAlphaOnlyInAlphaMode) {
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorSelectionSelectAll>(&view)));
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorSelectionSelectOverlapColor>(&view)));
    EXPECT_EQ(Selected(), 0) << "no duplicates clears the selection";
    // Clearing the selection is a change too, so a search that finds nothing still adds a step.
    EXPECT_EQ(view.undoList.GetUndoCount(), 2);

    // Entry 7 takes the grey of entry 3 but gets an alpha of its own. The pair matches while alpha
    // is ignored and stops matching once alpha mode is on.
    std::memset(Palette().GetColor(7), 30, 3);
    Palette().GetAlpha()[7] = 10;
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorSelectionSelectOverlapColor>(&view)));
    EXPECT_EQ(Selected(), 2);
    EXPECT_TRUE(Selection().GetFlags()[3] && Selection().GetFlags()[7]);
    view.data.SetAlphaMode(1);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorSelectionSelectOverlapColor>(&view)));
    EXPECT_EQ(Selected(), 0);
}

TEST_F(ColorSelectionCommands, VacatedEntriesShowTheEraseColourAndReplicateKeepsBoth) {
    auto& settings = GetPaletteEditorSettings();
    for (bool backOnDelete : {false, true}) {
        settings.useBackColorOnDelete = backOnDelete;
        ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorSelectionSelectSameAsDraw>(&view)));
        ASSERT_GT(Selected(), 0);
        uint8_t erase[3];
        view.paletteEditor->GetEraseColor(erase);
        // The palette beneath holds what an entry shows once its selected colour is moved away, so
        // it has to agree with the erase colour under both settings.
        EXPECT_EQ(std::memcmp(Selection().GetBeneathPalette()->GetColor(0), erase, 3), 0) << backOnDelete;
    }
    // The settings object is shared, so the switch is put back before the next part, which relies
    // on it as well.
    settings.useBackColorOnDelete = false;

    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorSelectionSelectAll>(&view)));
    auto flags = std::make_unique<CColorSelection::Flags>();
    flags->fill(0);
    (*flags)[2] = 1;
    // This replaces the full selection with entry 2 alone, so that one colour moves below.
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorSelectionNew>(std::move(flags), &view)));
    // Replicating puts the selected colour beneath as well. Without it, entry 2 would show the
    // erase colour after the move.
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorReplicate>(&view)));
    CColorSelectionMover mover(Palette());
    ASSERT_TRUE(mover.Begin());
    // Three places on from entry 2 is entry 5, whose own grey 50 gives way to 20.
    mover.Move(3);
    EXPECT_EQ(Palette().GetColor(2)[0], 20) << "the copy stays";
    EXPECT_EQ(Palette().GetColor(5)[0], 20);
}

}  // namespace

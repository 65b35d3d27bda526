/*
 * Checks how a run of colours is copied from a source palette into a destination, and how a
 * finished palette becomes a change that can be undone. The run tests use the run object alone:
 * Init supplies the destination, SetSource the quantised source, SetRun the range, and CopyRun
 * writes that range into the preview or the result. The command tests pass a prepared palette to
 * Apply, or execute the command with no dialog to choose one.
 */
#include <gtest/gtest.h>

#include "../undo/UndoTestView.h"
#include "core/CColorPrecision.h"
#include "palette/CColorCopyFromOtherPalette.h"

namespace {

using CopyRun = CColorCopyFromOtherPaletteRun;

// Entry i of a palette made by Colors(count, base) is (base + i, 0, 0) with the comment "base+i".
std::unique_ptr<CRuvo2Palette> Colors(int count, int base) {
    auto made = std::make_unique<CRuvo2Palette>();
    CRuvo2Palette& palette = *made;
    palette.Init(count, 0, false);
    for (int i = 0; i < count; ++i) {
        palette.GetColor(i)[0] = uint8_t(base + i);
        palette.SetComment(i, std::to_string(base + i));
        palette.GetAlpha()[i] = 7;
    }
    palette.RebuildColorTable();
    return made;
}

// The run goes backwards from its anchor: source entries 10, 9 and 8. Dropped at 0 they land on 0,
// 15 and 14, because the step below 0 wraps to the end of the 16 entries.
TEST(ColorCopyRun, ABackwardRunWrapsBackFromItsDropEntry) {
    CopyRun run;
    run.Init(*Colors(16, 0));
    run.SetSource(*Colors(32, 100), CColorPrecision());
    run.SetRun(10, 8);
    uint8_t marks[256] = {};
    run.CopyRun(CopyRun::kPreview, 0, CopyRun::kSource, 10, marks);
    const CRuvo2Palette& preview = run.GetPalette(CopyRun::kPreview);
    EXPECT_EQ(preview.GetColor(0)[0], 110);
    EXPECT_EQ(preview.GetColor(15)[0], 109);
    EXPECT_EQ(preview.GetColor(14)[0], 108);
    EXPECT_EQ(preview.GetComment(15), "109");
    EXPECT_EQ(preview.GetColor(1)[0], 1) << "untouched";
    EXPECT_EQ(preview.GetAlpha()[15], 7) << "only colours and comments travel";
    for (int i = 0; i < 16; ++i) EXPECT_EQ(marks[i] != 0, i == 0 || i == 14 || i == 15) << i;
}

TEST(ColorCopyRun, ARunLongerThanTheDestinationOverwritesItsOwnStart) {
    CopyRun run;
    run.Init(*Colors(4, 0));
    run.SetSource(*Colors(16, 50), CColorPrecision());
    run.SetRun(0, 5);
    run.CopyRun(CopyRun::kResult, 2, CopyRun::kSource, 0);
    const CRuvo2Palette& result = run.GetPalette(CopyRun::kResult);
    // 50..55 land on 2, 3, 0, 1, 2, 3: the last writes win.
    EXPECT_EQ(result.GetColor(0)[0], 52);
    EXPECT_EQ(result.GetColor(1)[0], 53);
    EXPECT_EQ(result.GetColor(2)[0], 54);
    EXPECT_EQ(result.GetColor(3)[0], 55);
}

TEST(ColorCopyRun, TheSourceIsQuantisedToTheEditPrecision) {
    CopyRun run;
    run.Init(*Colors(4, 0));
    // Set before the source, so that there is an anchor of 3 to be reset. A range has to be set
    // after SetSource to last.
    run.SetRun(3, 3);
    run.SetSource(*Colors(4, 0x0F), CColorPrecision(CColorPrecision::k444));
    EXPECT_EQ(run.GetRunAnchor(), 0) << "a new source starts the run again";
    EXPECT_EQ(run.GetPalette(CopyRun::kSource).GetColor(0)[0], QuantizeChannel(0x0F, 4));
}

class CopyCommand : public ::testing::Test {
public:
    CopyCommand() : view(8, 8, 8) {}
    // LastError is shared by the commands and outlives a test, so a text left by an earlier one
    // must go before a test expects it to be empty.
    void SetUp() override { CUndoRedoCommand::LastError().clear(); }
    CRuvo2Palette& Edit() { return *view.data.GetCurrentPalette(); }
    UndoTestView view;
};

TEST_F(CopyCommand, EqualColoursAddNoStepAndAChangeSwapsOnUndoAndRedo) {
    CRuvo2Palette same;
    same.CopyFrom(Edit(), true);
    auto command = std::make_unique<CUndoRedoColorCopyFromOtherPalette>(&view);
    // A palette equal to the edit palette is no change, so Apply returns false.
    EXPECT_FALSE(command->Apply(same));

    CRuvo2Palette changed;
    changed.CopyFrom(Edit(), true);
    // The cast keeps the sum modulo 256, so the new value differs from the old one whatever that
    // was.
    changed.GetColor(3)[1] = uint8_t(Edit().GetColor(3)[1] + 40);
    changed.SetComment(4, "copied");
    const uint8_t before = Edit().GetColor(3)[1];
    command = std::make_unique<CUndoRedoColorCopyFromOtherPalette>(&view);
    ASSERT_TRUE(command->Apply(changed));
    EXPECT_EQ(Edit().GetColor(3)[1], uint8_t(before + 40));
    EXPECT_EQ(Edit().GetComment(4), "copied");
    command->Undo();
    EXPECT_EQ(Edit().GetColor(3)[1], before);
    EXPECT_EQ(Edit().GetComment(4), "");
    command->Redo();
    EXPECT_EQ(Edit().GetComment(4), "copied");
}

TEST_F(CopyCommand, WithoutADialogTheCommandRefusesSilently) {
    EXPECT_FALSE(view.undoList.Execute(std::make_unique<CUndoRedoColorCopyFromOtherPalette>(&view), false));
    EXPECT_EQ(CUndoRedoCommand::LastError(), "");
    EXPECT_EQ(view.undoList.GetUndoCount(), 0);
}

}  // namespace

/*
 * Tests the map that gives each chip of a page a palette number. Edits go to a working copy, which
 * is committed or restored by rectangle and finally applied to the document as one undo step. The
 * fixture builds the page and its chip map first and loads the map from them last.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../undo/UndoTestView.h"
#include "layers/CImageTipPaletteMap.h"

namespace {

// A 20 x 12 chip-mode page (3 x 2 chips of 8 x 8) with two layers, both
// filled with entry 33 (chip palette 2).
class ImageTipPaletteMap : public ::testing::Test {
protected:
    ImageTipPaletteMap() : view(20, 12, 8) {}
    void SetUp() override {
        // Palettes have 16 entries: 33 / 16 = 2.
        view.AddLayer(33);
        std::fill(view.Layer(0).GetPixels(), view.Layer(0).GetPixels() + 240, uint8_t(33));
        view.data.SetChipMode(true);
        view.data.SetChipSize(8, 8);
        view.Page().BuildChipMap(8, 8);
        map.Reload(view.data, 0);
    }
    void Paint(int layer, int x, int y, uint8_t index) { view.Layer(layer).GetPixels()[y * 20 + x] = index; }

    UndoTestView view;
    CImageTipPaletteMap map;
};

TEST_F(ImageTipPaletteMap, AutomaticAssignmentTakesTheOnePaletteOfEveryLayer) {
    ASSERT_EQ(map.GetColumns(), 3);
    ASSERT_EQ(map.GetRows(), 2);
    // 9 / 8 = 1 and 3 / 8 = 0 give the chip, and 47 is the last entry of palette 2.
    Paint(1, 9, 3, 47);   // chip (1, 0): still palette 2
    Paint(1, 17, 9, 48);  // chip (2, 1): one pixel of palette 3 on the upper layer
    map.SetChip(0, 1, 5);
    map.AssignAutomatically(view.data);
    EXPECT_EQ(map.GetChip(0, 0), 2);
    EXPECT_EQ(map.GetChip(1, 0), 2);
    // Entries of palettes 2 and 3 meet in this chip, so no single palette fits.
    EXPECT_EQ(map.GetChip(2, 1), CImageTipPaletteMap::kUnassigned);
    EXPECT_EQ(map.GetChip(0, 1), 5) << "assigned chips stay";
    EXPECT_EQ(map.Committed(), map.Working());
}

TEST_F(ImageTipPaletteMap, StrokesCommitOrRestoreTheirRectangle) {
    map.SetChip(0, 0, 1);
    map.SetChip(1, 0, 1);
    // Commits chip (0, 0) alone, so the restore takes chip (1, 0) back to unassigned.
    map.CommitRect(0, 0, 1, 1);
    map.RestoreRect(-5, -5, 50, 50);  // clipped to the map
    EXPECT_EQ(map.GetChip(0, 0), 1);
    EXPECT_EQ(map.GetChip(1, 0), CImageTipPaletteMap::kUnassigned);
    map.CommitRect(5, 5, 2, 2);  // outside: nothing
    map.SetCurrentNumber(37);
    EXPECT_EQ(map.GetCurrentNumber(), CImageTipPaletteMap::kUnassigned);
}

TEST_F(ImageTipPaletteMap, AppliedAsOneStepAndANewUnitStartsOver) {
    EXPECT_FALSE(map.DiffersFromDocument(view.data));
    map.SetUnit(view.data, CSize(16, 16));
    // Partial chips count: 20 / 16 rounds up to 2 and 12 / 16 to 1.
    EXPECT_EQ(map.GetColumns(), 2);
    EXPECT_EQ(map.GetRows(), 1);
    EXPECT_TRUE(std::all_of(map.Working().begin(), map.Working().end(), [](uint8_t b) { return b == 255; }));
    EXPECT_TRUE(map.DiffersFromDocument(view.data)) << "the unit alone differs";

    map.Reload(view.data, 0);
    map.SetChip(2, 1, 7);
    EXPECT_TRUE(map.DiffersFromDocument(view.data));
    ASSERT_TRUE(view.undoList.Execute(map.MakeCommand(&view), false)) << CUndoRedoCommand::LastError();
    EXPECT_EQ(view.undoList.GetUndoCommand()->GetName(), "チップパレットの設定");
    // Chip (2, 1) in rows of 3 is 1 * 3 + 2 = 5.
    EXPECT_EQ(view.Page().GetChipMap()[5], 7);
    EXPECT_FALSE(map.DiffersFromDocument(view.data));
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(view.Page().GetChipMap()[5], 255);
}

}  // namespace

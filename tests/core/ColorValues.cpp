// Colour values and palette colour snapshots.
#include <gtest/gtest.h>

#include <array>

#include "RecordingHost.h"
#include "core/CColor.h"
#include "core/CColorCompData.h"
#include "core/CRuvo2Palette.h"

namespace {

TEST(ColorValue, SetFillsEveryForm) {
    CColor color;
    color.Set(RGB(255, 128, 0));
    // Red 255 keeps 5 bits (31 << 11 = 0xF800) and green 128 keeps 6 (32 << 5 = 0x0400), together
    // 0xFC00. The colorref holds red in its low byte, while the quad and CRgb start with blue.
    EXPECT_EQ(color.rgb565, 0xFC00);
    EXPECT_EQ(color.colorref, 0x000080FFu);
    EXPECT_EQ(color.rgbquad, (RGBQUAD{0, 128, 255, 0}));
    EXPECT_TRUE(color.rgb.IsEqual(CRgb{0, 128, 255}));
}

TEST(ColorValue, RgbChannelsAndComparison) {
    const CRgb rgb{0, 128, 255};
    EXPECT_EQ(rgb.ToChannels(), (std::array<uint16_t, 3>{255, 128, 0}));
    const CRgb blue{1, 128, 255};
    EXPECT_FALSE(rgb.IsEqual(blue));
    EXPECT_TRUE(rgb.IsDifferent(blue));
    EXPECT_TRUE(rgb.IsEqual(rgb));
    EXPECT_FALSE(rgb.IsDifferent(rgb));
}

// Gives entry i the value i in its first byte, so a test can tell from that byte which entry it
// sees. The writes go straight into the entries, so the colour table has to be rebuilt afterwards.
class ColorSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        palette.Init(256, 0, true);
        for (int i = 0; i < 256; ++i) palette.GetColor(i)[0] = uint8_t(i);
        palette.RebuildColorTable();
    }
    RecordingHost host;
    CRuvo2Palette palette;
};

TEST_F(ColorSnapshot, WholePaletteBlockSizeAndRestore) {
    CColorCompData snapshot;
    EXPECT_EQ(snapshot.GetMemorySize(true), 16u);
    snapshot.Store(palette);
    // 4096 for 256 colours works out at 16 per entry. The 16 that GetMemorySize(true) adds is the
    // same with or without a stored block.
    EXPECT_EQ(snapshot.GetBlockSize(), 4096);
    EXPECT_EQ(snapshot.GetMemorySize(true) - snapshot.GetMemorySize(false), 16u);
    EXPECT_GT(snapshot.GetMemorySize(false), 24u);
    const uint32_t before = palette.GetColorTable()[9];
    // Changes an entry, a comment and the colour table. Restore has to bring back all three, the
    // table without another RebuildColorTable call from here.
    palette.GetColor(9)[0] = 77;
    palette.SetComment(4, "x");
    palette.RebuildColorTable();
    ASSERT_TRUE(snapshot.Restore(palette));
    EXPECT_EQ(palette.GetColor(9)[0], 9);
    EXPECT_EQ(palette.GetColorTable()[9], before);
    EXPECT_EQ(palette.GetComment(4), "");
    EXPECT_FALSE(snapshot.Restore(palette)) << "a snapshot restores once";
}

TEST_F(ColorSnapshot, BlockOfAnotherColourCountRestoresNothing) {
    CColorCompData snapshot;
    snapshot.Store(palette);
    CRuvo2Palette smaller;
    smaller.Init(16, 0, true);
    smaller.GetColor(0)[0] = 5;
    // The block was taken from 256 colours and the target has 16, so it is refused before any
    // entry is changed.
    EXPECT_FALSE(snapshot.Restore(smaller));
    EXPECT_EQ(smaller.GetColor(0)[0], 5);
}

TEST_F(ColorSnapshot, MarkedEntriesOnly) {
    std::array<uint8_t, 256> marks{};
    marks[3] = marks[7] = 1;
    EXPECT_EQ(CountMarkedEntries(marks.data()), 2);
    CColorCompData snapshot;
    snapshot.StoreMarked(palette, marks.data());
    // Entry 5 is changed but not marked, so it must keep 200 while 3 and 7 go back.
    for (int i : {3, 5, 7}) palette.GetColor(i)[0] = 200;
    ASSERT_TRUE(snapshot.RestoreMarked(palette, marks.data()));
    EXPECT_EQ(palette.GetColor(3)[0], 3);
    EXPECT_EQ(palette.GetColor(7)[0], 7);
    EXPECT_EQ(palette.GetColor(5)[0], 200);
}

}  // namespace

#include "core/CColorSelection.h"

namespace {

TEST_F(ColorSnapshot, SelectionComesBackWithItsColoursAndAWrongBlockLeavesItEmpty) {
    auto flags = std::make_unique<CColorSelection::Flags>();
    (*flags)[2] = (*flags)[9] = 1;
    CColorSelection& selection = *palette.GetColorSelection();
    ASSERT_TRUE(selection.SetFlags(std::move(flags)));
    selection.GetBeneathPalette()->GetColor(1)[2] = 66;
    selection.GetBeneathPalette()->SetComment(0, "under");
    CColorSelectionCompData snapshot;
    snapshot.Store(selection);
    // Clearing first proves that the flags and the palette beneath, with its colours and comments,
    // come from the snapshot and not from what was still there.
    selection.Clear();
    ASSERT_TRUE(snapshot.Restore(selection));
    ASSERT_TRUE(selection.HasFlags());
    EXPECT_EQ(selection.GetCount(), 2);
    EXPECT_EQ(selection.GetFlags()[9], 1);
    EXPECT_EQ(selection.GetBeneathPalette()->GetColor(1)[2], 66);
    EXPECT_EQ(selection.GetBeneathPalette()->GetComment(0), "under");

    CColorSelection empty;
    CColorSelectionCompData none;
    none.Store(empty);
    EXPECT_FALSE(none.IsHolding());
    // Unlike a refused palette restore, a failed restore here does change its target: the
    // selection that still had flags ends up without them.
    EXPECT_FALSE(none.Restore(selection));
    EXPECT_FALSE(selection.HasFlags());
}

}  // namespace

// The single-colour commands on the edit palette, run through the view's undo list.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "../undo/UndoTestView.h"
#include "core/CColorSelection.h"
#include "core/CColorSelectionMover.h"
#include "palette/CUndoRedoColorEdit.h"
#include "platform/CFile.h"

namespace {

// An 8-bit document whose entry i is grey i with comment "c<i>".
class ColorCommands : public ::testing::Test {
public:
    ColorCommands() : view(8, 8, 8) {}
    void SetUp() override {
        for (int i = 0; i < 256; ++i) Palette().SetComment(i, "c" + std::to_string(i));
    }
    // Looked up afresh at each call, so a test sees the palette that is current after a command or
    // an undo.
    CRuvo2Palette& Palette() { return *view.data.GetCurrentPalette(); }
    // Hands the command over to the undo list. False means that the command refused, and a refused
    // command adds no row.
    bool Run(std::unique_ptr<CUndoRedoCommand> command) { return view.undoList.Execute(std::move(command), false); }
    int Rows() const { return view.undoList.GetUndoCount(); }

    UndoTestView view;
};

// The command is given a colour that the precision cannot hold and must store the quantised one.
// The check that the two differ guards the test: with a mode that kept all the bits, the later
// comparisons would prove nothing about quantising.
TEST_F(ColorCommands, ChangeStoresTheQuantisedColourAndSwapsBack) {
    view.data.GetColorPrecision().SetMode(3);
    const uint8_t wanted[3] = {0x13, 0x57, 0x9B};
    uint8_t quantised[3];
    std::memcpy(quantised, wanted, 3);
    view.data.GetColorPrecision().QuantizeRgb(quantised);
    ASSERT_NE(std::memcmp(quantised, wanted, 3), 0) << "the mode must lose bits";

    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorChange>(7, wanted, &view)));
    EXPECT_EQ(std::memcmp(Palette().GetColor(7), quantised, 3), 0);
    // The colour table holds the entry a second time, packed with byte 0 lowest: bytes 0x10, 0x20,
    // 0x30 would give 0x302010. The command has to update it together with the entry.
    EXPECT_EQ(Palette().GetColorTable()[7], quantised[0] | quantised[1] << 8 | uint32_t(quantised[2]) << 16);
    EXPECT_EQ(Rows(), 1);
    view.undoList.Undo();
    // The old grey was read back from the palette and goes through the precision too.
    uint8_t grey[3] = {7, 7, 7};
    view.data.GetColorPrecision().QuantizeRgb(grey);
    EXPECT_EQ(std::memcmp(Palette().GetColor(7), grey, 3), 0);
    view.undoList.Redo();
    EXPECT_EQ(std::memcmp(Palette().GetColor(7), quantised, 3), 0);

    // Full channels survive quantising, so undo returns this entry unchanged, while the grey 7
    // above comes back as its quantised value.
    std::memset(Palette().GetColor(8), 0xFF, 3);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorChange>(8, wanted, &view)));
    view.undoList.Undo();
    EXPECT_EQ(Palette().GetColor(8)[1], 0xFF) << "a representable colour comes back exactly";
}

TEST_F(ColorCommands, ChangedExchangesColourChannelsAndModel) {
    // The controls have written HSV channels and a new colour.
    std::memset(Palette().GetColor(5), 200, 3);
    // There are three channels per entry, so 5 * 3 = 15 is the first channel of entry 5.
    Palette().GetChannels()[15] = 123;
    Palette().GetModels()[5] = 1;
    const uint8_t oldBgr[3] = {5, 5, 5};
    const uint16_t oldChannels[3] = {9, 9, 9};
    // The palette already holds the new values, so the command is given the old ones and its first
    // run changes no colour. Undo and redo then exchange what the command keeps with what the
    // palette holds.
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorChanged>(oldBgr, oldChannels, 5, &view)));
    EXPECT_EQ(Palette().GetColor(5)[0], 200) << "the first run leaves the palette";
    view.undoList.Undo();
    EXPECT_EQ(Palette().GetColor(5)[0], 5);
    EXPECT_EQ(Palette().GetChannels()[15], 9);
    EXPECT_EQ(Palette().GetModels()[5], 1) << "the model of the controls, kept at the first run";
    EXPECT_EQ(view.paletteEditor->GetDrawIndex(), 5);
    view.undoList.Redo();
    EXPECT_EQ(Palette().GetColor(5)[0], 200);
    EXPECT_EQ(Palette().GetChannels()[15], 123);
}

// Whichever colour the controls edit, undo and redo make the entry the draw
// colour; the back colour, which keys the transparent cells, stays.
TEST_F(ColorCommands, ChangedUndoMakesTheEntryTheDrawColourWhicheverSideIsEdited) {
    for (const bool editingDraw : {true, false}) {
        SCOPED_TRACE(editingDraw ? "draw side edited" : "back side edited");
        // The draw index starts at 1, so the 9 seen after undo must come from the command.
        view.paletteEditor->SetDrawIndex(1);
        view.paletteEditor->SetBackIndex(0);
        view.paletteEditor->SetEditedIsDraw(editingDraw);
        std::memset(Palette().GetColor(9), 200, 3);
        const uint8_t oldBgr[3] = {9, 9, 9};
        const uint16_t oldChannels[3] = {};
        ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorChanged>(oldBgr, oldChannels, 9, &view)));
        view.undoList.Undo();
        EXPECT_EQ(view.paletteEditor->GetDrawIndex(), 9);
        EXPECT_EQ(view.paletteEditor->GetBackIndex(), 0);
        // Back to 1 again, or the 9 left by undo would hide a redo that does not select the entry.
        view.paletteEditor->SetDrawIndex(1);
        view.undoList.Redo();
        EXPECT_EQ(view.paletteEditor->GetDrawIndex(), 9);
        EXPECT_EQ(view.paletteEditor->GetBackIndex(), 0);
    }
}

TEST_F(ColorCommands, CommentRefusesItsOwnTextAndEntriesPastTheCount) {
    // Text equal to the present comment is no change, and 256 is one past the last entry, 255.
    // Both are refused silently: no row and an empty LastError.
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoColorComment>(4, "c4", &view)));
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoColorComment>(256, "x", &view)));
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(CUndoRedoCommand::LastError().empty());

    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorComment>(4, "sky", &view)));
    EXPECT_EQ(Palette().GetComment(4), "sky");
    view.undoList.Undo();
    EXPECT_EQ(Palette().GetComment(4), "c4");
    view.undoList.Redo();
    EXPECT_EQ(Palette().GetComment(4), "sky");
}

TEST_F(ColorCommands, EraseUndoRestoresEveryAttribute) {
    view.data.GetColorPrecision().SetMode(0);
    CRuvo2Palette before;
    ASSERT_TRUE(before.CopyFrom(Palette(), true));
    // Alpha 40 goes into the palette and the snapshot alike, as the value held before the erase.
    // The loop below then overwrites it with 255, so its return shows that undo restored it.
    Palette().GetAlpha()[9] = 40;
    before.GetAlpha()[9] = 40;
    uint8_t marks[256] = {};
    marks[9] = marks[10] = 1;
    // What the eraser tool did live.
    for (int i : {9, 10}) {
        std::memset(Palette().GetColor(i), 0, 3);
        Palette().SetComment(i, "");
        Palette().GetAlpha()[i] = 255;
    }
    // With no entry marked there is nothing to record, and the command refuses. The temporary
    // array lives until the whole expression ends, so the pointer stays valid during Run.
    EXPECT_FALSE(Run(std::make_unique<CUndoRedoColorErase>(std::array<uint8_t, 256>{}.data(), before, &view)));
    // The erase has already happened in the palette, so the command depends on the snapshot for
    // the old values and on the marks for the entries concerned.
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorErase>(marks, before, &view)));
    EXPECT_EQ(Rows(), 1);

    view.undoList.Undo();
    EXPECT_EQ(Palette().GetColor(9)[1], 9);
    EXPECT_EQ(Palette().GetComment(10), "c10");
    EXPECT_EQ(Palette().GetAlpha()[9], 40);
    // Redo blanks colour and comment again but leaves alpha at the restored 40, although the live
    // erase had set 255.
    view.undoList.Redo();
    EXPECT_EQ(Palette().GetColor(9)[1], 0);
    EXPECT_EQ(Palette().GetComment(9), "");
    EXPECT_EQ(Palette().GetAlpha()[9], 40) << "redo erases colour and comment only";
    view.undoList.Undo();
    EXPECT_EQ(Palette().GetComment(9), "c9");
}

// Inverting is logical, not bitwise: a mask of 3 counts as set and becomes 0, and a mask of 0
// becomes 1. Both commands succeed and change the palette, yet neither the undo list nor the
// history gains a row.
TEST_F(ColorCommands, MaskCommandsLeaveNoRow) {
    view.data.GetCurrentPalette()->SetColorCount(16, std::array<uint8_t, 3>{}.data());
    Palette().GetMask()[2] = 3;
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorMaskInvert>(&view)));
    EXPECT_EQ(Palette().GetMask()[2], 0);
    EXPECT_EQ(Palette().GetMask()[3], 1);
    EXPECT_EQ(Palette().GetMask()[15], 1);
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoColorMaskAllClear>(&view)));
    EXPECT_EQ(Palette().GetMask()[3], 0);
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(view.history.rows.GetCount(), 0);
}

// Entries 2 and 3 are lifted and moved by 5, onto 7 and 8. What lay there is kept in the beneath
// palette, numbered from the start of the selection: its entry 0 holds the old entry 7, its entry
// 1 the old entry 8. The stream must carry it, since the moved colours now cover those entries.
TEST_F(ColorCommands, SavedFloatingSelectionReopensWithItsBeneathComments) {
    auto flags = std::make_unique<CColorSelection::Flags>();
    flags->fill(0);
    (*flags)[2] = (*flags)[3] = 1;
    ASSERT_TRUE(Palette().GetColorSelection()->SetFlags(std::move(flags)));
    PickUpSelectedColors(Palette());
    CColorSelectionMover mover(Palette());
    ASSERT_TRUE(mover.Begin());
    mover.Move(5);

    CMemFile file;
    ASSERT_TRUE(view.data.WriteNativeStream(file));
    // A separate document reads the bytes back, so the checks below see what the stream carried
    // and nothing left in memory.
    CRuvo2Data reopened;
    CMemFile in(file.Data());
    ASSERT_TRUE(reopened.ReadNativeStream(in, false));
    const CColorSelection& selection = *reopened.GetPalette(0)->GetColorSelection();
    ASSERT_TRUE(selection.HasFlags());
    EXPECT_EQ(selection.GetFlags()[7], 1);
    EXPECT_EQ(selection.GetBeneathPalette()->GetComment(0), "c7");
    EXPECT_EQ(selection.GetBeneathPalette()->GetColor(1)[0], 8);
    EXPECT_EQ(reopened.GetPalette(0)->GetComment(7), "c2");
}

}  // namespace

// The paste commands: placement, the clipboard blocks they accept and
// refuse, the floating selection they leave, and undo and redo.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "UndoTestView.h"
#include "core/CClipboard.h"
#include "core/CIniFile.h"
#include "core/ClipboardFormats.h"
#include "engine/CDib.h"
#include "undo/CUndoRedoImagePaste.h"
#include "undo/CUndoRedoImageSelection.h"
#include "undo/ClipboardImage.h"

namespace {

// Puts a bitmap of top-down rows (an index a byte up to 8 bits, else blue,
// green, red) with a grey-ramp colour table, and optionally layer images
// and a selection mask, on the clipboard.
void PutBitmap(int w, int h, int bits, const std::vector<uint8_t>& rows) {
    CDib dib;
    // A failed ASSERT returns from this helper alone, not from the test that called it, so a test
    // goes on with whatever the clipboard then holds.
    ASSERT_TRUE(dib.Create(w, h, bits, bits <= 8 ? 256 : 0));
    if (bits <= 8) {
        std::vector<RGBQUAD> table(256);
        // Entry i is the grey (i, i, i), so an index can be told from its colour: index 200 is
        // stored as (200, 200, 200).
        for (int i = 0; i < 256; ++i) table[size_t(i)] = RGBQUAD{uint8_t(i), uint8_t(i), uint8_t(i), 0};
        dib.SetColorTable(table.data());
    }
    dib.PackRows(rows.data(), w);
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    // Emptying here drops the layer images and mask of an earlier call. The two helpers below add
    // to the clipboard without emptying it, so a test has to call PutBitmap first.
    clipboard.Empty();
    CClipboardDib target(clipboard);
    ASSERT_TRUE(dib.CopyToClipboard(target));
}

// Adds one block of images, an inner vector for each layer, beside the bitmap already on the
// clipboard. Calling PutBitmap afterwards would wipe it out.
void PutLayerImages(const std::vector<std::vector<uint8_t>>& images) {
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    std::string error;
    ASSERT_TRUE(WriteClipboardLayerImages(clipboard, images, 0, 0, error)) << error;
}

// Gives all cells of the mask the same value. Tests pass 0 because a paste without a usable mask
// selects its cells with 1, so zeros in the layer prove that this mask was taken.
void PutMask(const CRect& rect, uint8_t value) {
    CImageSelection selection;
    selection.Create(rect, nullptr, 1);
    std::memset(selection.GetMask(), value, selection.GetCellCount());
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    ASSERT_TRUE(WriteSelectionMaskToClipboard(clipboard, selection));
}

// Each test fills the clipboard with the helpers above, pastes through the view's undo list and
// then reads the layer, the undo list and what the host recorded.
class PasteTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterClipboardFormats();
        // The last error and the paste settings are shared by all tests in the process. Without
        // these resets the message or index priority left by one test would change the next.
        CUndoRedoCommand::LastError().clear();
        GetPasteSettings() = PasteSettings();
    }
    // Goes through the undo list rather than calling the command, so that a paste that succeeds
    // can be undone and one that is refused leaves the undo count alone. False means refused.
    bool Paste(UndoTestView& v, int mode, PastePlacement placement = {}) {
        return v.undoList.Execute(std::make_unique<CUndoRedoImagePaste>(mode, placement, &v), true);
    }
    // Copies the cells out so that a whole mask can be compared with a vector in one check.
    static std::vector<uint8_t> Mask(const CLayer& layer) {
        const CImageSelection& s = layer.GetSelection();
        return {s.GetMask(), s.GetMask() + s.GetCellCount()};
    }

    RecordingHost host;
};

TEST_F(PasteTest, ForeignBitmapPastesWholeSelectedAndUndoRedoSwapIt) {
    UndoTestView v(8, 8, 8);
    std::memset(v.Layer(0).GetPixels(), 3, 64);
    const std::vector<uint8_t> before = v.Pixels(0);
    PutBitmap(3, 2, 8, {10, 11, 12, 20, 21, 22});
    ASSERT_TRUE(Paste(v, CUndoRedoImagePaste::kNormal)) << CUndoRedoCommand::LastError();
    const CImageSelection& s = v.Layer(0).GetSelection();
    EXPECT_EQ(s.GetRect(), CRect(0, 0, 3, 2));
    // The clipboard holds no mask here, so all 3 x 2 = 6 cells come out selected.
    EXPECT_EQ(Mask(v.Layer(0)), std::vector<uint8_t>(6, 1));
    EXPECT_EQ(v.Layer(0).GetPixels()[0], 10);
    // Row 1, column 2 of an image 8 wide: the last pasted pixel. The check after it takes column 3
    // of row 0, just right of the paste, which must keep its old value 3.
    EXPECT_EQ(v.Layer(0).GetPixels()[8 + 2], 22);
    EXPECT_EQ(v.Layer(0).GetPixels()[3], 3);
    EXPECT_EQ(v.undoList.GetUndoCommand()->GetName(), "画像の貼り付け");

    ASSERT_TRUE(v.undoList.Undo());
    EXPECT_FALSE(v.Layer(0).GetSelection().HasMask());
    // The pixels beneath the floating paste must come back too, not just the selection go.
    EXPECT_EQ(v.Pixels(0), before);
    ASSERT_TRUE(v.undoList.Redo());
    EXPECT_EQ(v.Layer(0).GetSelection().GetRect(), CRect(0, 0, 3, 2));
    EXPECT_EQ(v.Layer(0).GetPixels()[8 + 1], 21);
}

TEST_F(PasteTest, UndoGivesThePreviousSelectionBack) {
    UndoTestView v(8, 8, 8);
    std::vector<uint8_t> mask(4, 1);
    ASSERT_TRUE(
        v.undoList.Execute(std::make_unique<CUndoRedoImageSelectionNew>(CUndoRedoImageSelectionNew::kSelect, mask,
                                                                        CRect(4, 4, 6, 6), CRect(4, 4, 6, 6), &v),
                           true));
    PutBitmap(2, 1, 8, {7, 8});
    ASSERT_TRUE(Paste(v, CUndoRedoImagePaste::kNormal));
    // The 2 x 1 bitmap replaces the 2 x 2 selection: the corner (4, 4) stays, while the bottom
    // edge goes from 6 to 5.
    EXPECT_EQ(v.Layer(0).GetSelection().GetRect(), CRect(4, 4, 6, 5)) << "placed at the selection's corner";
    EXPECT_EQ(v.Layer(0).GetPixels()[4 * 8 + 5], 8);
    ASSERT_TRUE(v.undoList.Undo());
    // One undo restores the old rectangle with its full height and takes the pasted 8 off the
    // pixel at (5, 4).
    EXPECT_EQ(v.Layer(0).GetSelection().GetRect(), CRect(4, 4, 6, 6));
    EXPECT_EQ(v.Layer(0).GetPixels()[4 * 8 + 5], 0);
}

TEST_F(PasteTest, TargetCountOtherThanLayerImagesIsRefusedUnchanged) {
    UndoTestView v(2, 2, 8);
    v.AddLayer(5);
    v.AddLayer(6);
    v.Layer(1).SetSelected(true);
    v.Layer(2).SetSelected(true);
    v.engine->ResetAll(false);
    // Checks the setup itself. Layer 0 is a target as well as the two marked above, so three
    // targets meet the two images put on the clipboard below.
    ASSERT_EQ(v.engine->GetTargetLayers().size(), 3u);
    PutBitmap(2, 2, 8, {1, 2, 3, 4});
    PutLayerImages({{1, 1, 1, 1}, {2, 2, 2, 2}});
    EXPECT_FALSE(Paste(v, CUndoRedoImagePaste::kNormal));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, kPasteLayerCountError);
    // The refusal has to come before any layer is touched; a paste into the first two targets
    // would show here.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(v.Layer(i).GetSelection().HasMask());
    EXPECT_EQ(v.Pixels(1), std::vector<uint8_t>(4, 5));
    EXPECT_EQ(v.undoList.GetUndoCount(), 0);
}

TEST_F(PasteTest, TwoLayerImagesGoOneToEachTargetLayer) {
    UndoTestView v(2, 2, 8);
    v.AddLayer(5);
    v.Layer(1).SetSelected(true);
    v.engine->ResetAll(false);
    PutBitmap(2, 2, 8, {1, 2, 3, 4});
    PutLayerImages({{8, 8, 8, 8}, {9, 9, 9, 9}});
    ASSERT_TRUE(Paste(v, CUndoRedoImagePaste::kNormal)) << CUndoRedoCommand::LastError();
    // The bitmap holds 1 to 4, so finding 8 and 9 shows that the layer images were used in its
    // place, in target order.
    EXPECT_EQ(v.Pixels(0), std::vector<uint8_t>(4, 8));
    EXPECT_EQ(v.Pixels(1), std::vector<uint8_t>(4, 9));
}

// A foreign block of one-byte images beside a 24-bit bitmap would be read
// as three bytes a pixel; such images are left out and the bitmap pastes.
TEST_F(PasteTest, LayerImagesOfAnotherFormatThanTheBitmapAreIgnored) {
    UndoTestView v(2, 2, 24);
    // Two pixels of three bytes, first red and then blue. The image put beside them has one byte a
    // pixel, 2 bytes against the 6 that this format needs.
    PutBitmap(2, 1, 24, {0, 0, 255, 255, 0, 0});
    PutLayerImages({{1, 1}});
    ASSERT_TRUE(Paste(v, CUndoRedoImagePaste::kNormal)) << CUndoRedoCommand::LastError();
    const uint8_t* p = v.Layer(0).GetPixels();
    EXPECT_EQ(std::vector<uint8_t>(p, p + 6), (std::vector<uint8_t>{0, 0, 255, 255, 0, 0}));
}

TEST_F(PasteTest, MaskOfAnotherSizeIsIgnoredAndAMatchingOneIsUsed) {
    UndoTestView v(4, 4, 8);
    PutBitmap(2, 2, 8, {1, 2, 3, 4});
    // Nine cells against the bitmap's four. Had this mask been used, zeros would appear instead of
    // the ones expected below.
    PutMask(CRect(0, 0, 3, 3), 0);
    ASSERT_TRUE(Paste(v, CUndoRedoImagePaste::kNormal));
    EXPECT_EQ(Mask(v.Layer(0)), std::vector<uint8_t>(4, 1));

    // A fresh view, because the selection left by the first paste would otherwise take part in
    // placing the second.
    UndoTestView w(4, 4, 8);
    PutBitmap(2, 2, 8, {1, 2, 3, 4});
    // Corners (1, 1) and (3, 3) give 2 x 2 cells, the size of the bitmap. The offset does not keep
    // the mask from matching.
    PutMask(CRect(1, 1, 3, 3), 0);
    ASSERT_TRUE(Paste(w, CUndoRedoImagePaste::kNormal));
    EXPECT_EQ(Mask(w.Layer(0)), std::vector<uint8_t>(4, 0));
}

TEST_F(PasteTest, ColourNumbersAtOrAboveTheCountBecomeZero) {
    UndoTestView v(4, 1, 8, 16);
    // Tests both sides of the limit: with 16 colours, 15 is the last number kept and 16 the first
    // to become 0.
    PutBitmap(4, 1, 8, {3, 15, 16, 200});
    ASSERT_TRUE(Paste(v, CUndoRedoImagePaste::kColorNumbers)) << CUndoRedoCommand::LastError();
    const uint8_t* p = v.Layer(0).GetPixels();
    EXPECT_EQ(std::vector<uint8_t>(p, p + 4), (std::vector<uint8_t>{3, 15, 0, 0}));
    EXPECT_EQ(v.undoList.GetUndoCommand()->GetName(), "画像（色番号）の貼り付け");
}

TEST_F(PasteTest, RefusalsCarryTheirMessages) {
    UndoTestView rgb(4, 4, 24);
    // The clipboard would do for colour numbers here; it is the 24-bit image being edited that
    // causes the refusal. The next pair turns the two depths round.
    PutBitmap(2, 2, 8, {1, 2, 3, 4});
    EXPECT_FALSE(Paste(rgb, CUndoRedoImagePaste::kColorNumbers));
    UndoTestView indexed(4, 4, 8);
    PutBitmap(2, 2, 24, std::vector<uint8_t>(12, 0));
    EXPECT_FALSE(Paste(indexed, CUndoRedoImagePaste::kColorNumbers));
    // One row of 8001 pixels: the width alone is enough for the refusal.
    PutBitmap(8001, 1, 8, std::vector<uint8_t>(8001, 0));
    EXPECT_FALSE(Paste(indexed, CUndoRedoImagePaste::kNormal));
    // The host gathers the boxes of both views, so their order is the order of the three pastes
    // above.
    ASSERT_EQ(host.boxes.size(), 3u);
    EXPECT_EQ(host.boxes[0].text, "編集画像が256色以下ではないため、色番号の貼り付けは出来ません。");
    EXPECT_EQ(host.boxes[1].text, "クリップボード内の画像が256色以下ではないため、色番号の貼り付けは出来ません。");
    EXPECT_EQ(host.boxes[2].text, "画像のサイズが大きすぎます。");
    EXPECT_FALSE(indexed.Layer(0).GetSelection().HasMask());
}

TEST_F(PasteTest, IntoTheSelectionWritesOnlyThePartInsideItAndUndoSwapsIt) {
    UndoTestView v(16, 16, 8);
    std::memset(v.Layer(0).GetPixels(), 2, 256);
    const std::vector<uint8_t> before = v.Pixels(0);
    ASSERT_TRUE(v.undoList.Execute(
        std::make_unique<CUndoRedoImageSelectionNew>(CUndoRedoImageSelectionNew::kSelect, std::vector<uint8_t>(100, 1),
                                                     CRect(3, 3, 13, 13), CRect(3, 3, 13, 13), &v),
        true));
    // 16 x 4 pixels of 9 against a selection of 10 x 10, so the bitmap is too wide for it and not
    // high enough to fill it.
    PutBitmap(16, 4, 8, std::vector<uint8_t>(64, 9));
    ASSERT_TRUE(v.undoList.Execute(std::make_unique<CUndoRedoImagePasteToSelection>(&v), true))
        << CUndoRedoCommand::LastError();
    const uint8_t* p = v.Layer(0).GetPixels();
    int written = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Columns 3 to 12 and rows 3 to 6 are what the bitmap and the selection share: 10 x 4
            // = 40 pixels, the count checked after the loop.
            const bool inside = x >= 3 && x < 13 && y >= 3 && y < 7;
            EXPECT_EQ(p[y * 16 + x], inside ? 9 : 2) << x << "," << y;
            written += p[y * 16 + x] == 9;
        }
    EXPECT_EQ(written, 40);
    ASSERT_TRUE(v.undoList.Undo());
    // The copy was taken before the selection was made, so this also shows that selecting left the
    // pixels as they were.
    EXPECT_EQ(v.Pixels(0), before);
    ASSERT_TRUE(v.undoList.Redo());
    // Pixel (12, 6), the bottom right corner of the written part.
    EXPECT_EQ(v.Layer(0).GetPixels()[6 * 16 + 12], 9);
}

TEST_F(PasteTest, PlacementRules) {
    UndoTestView v(32, 32, 8);
    PastePlacement at;
    at.visibleOrigin = CPoint(-4, 6);
    at.cursor = CPoint(10, 10);
    // The view is scrolled to x = -4, outside the image, so x is raised to 0 while y stays 6.
    // These commands are built just to ask for the position and are not executed.
    EXPECT_EQ(CUndoRedoImagePaste(CUndoRedoImagePaste::kNormal, at, &v).GetPastePosition(5, 3), CPoint(0, 6));
    // The 5 x 3 bitmap is centred on the cursor with halves rounded down: 10 - 2 = 8 and 10 - 1 =
    // 9.
    EXPECT_EQ(CUndoRedoImagePaste(CUndoRedoImagePaste::kAtCursor, at, &v).GetPastePosition(5, 3), CPoint(8, 9));
    at.cursor = CPoint(-1, 18);
    at.editUnit = CSize(16, 16);
    // With an edit unit of 16 the position snaps down to a multiple of it. A negative x goes to
    // -16, where plain integer division would give 0; y goes to 16.
    EXPECT_EQ(CUndoRedoImagePaste(CUndoRedoImagePaste::kAtCursor, at, &v).GetPastePosition(5, 3), CPoint(-16, 16));
}

TEST_F(PasteTest, IndexPriorityKeepsIndicesWhoseColourMatches) {
    UndoTestView v(2, 1, 8);
    CDibSection source;
    ASSERT_TRUE(source.CreateEx(2, 1, 8));
    std::vector<RGBQUAD> table(256);
    table[4] = RGBQUAD{4, 4, 4, 0};  // as the palette
    table[6] = RGBQUAD{1, 1, 1, 0};  // differs
    source.SetColorTable(0, 256, table.data());
    source.GetRow(0)[0] = 4;
    source.GetRow(0)[1] = 6;
    // Start values that neither source index has, so a pixel that was left alone can be told from
    // one that was replaced.
    uint8_t out[2] = {9, 9};
    ApplyIndexPriority(out, 2, 2, 1, source, 256, *v.data.GetPalette(0));
    EXPECT_EQ(out[0], 9) << "off by default";
    GetPasteSettings().indexPriority = true;
    ApplyIndexPriority(out, 2, 2, 1, source, 256, *v.data.GetPalette(0));
    // Source index 4 has the same colour in both tables and replaces the 9. Index 6 has another
    // colour than the palette's entry, so the second pixel stays.
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 9);
}

TEST_F(PasteTest, SettingsRoundTripThroughEditIni) {
    TempDir dir;
    CIniFile::SetRootFolder(dir.File("ini"));
    std::filesystem::create_directories(dir.Path() / "ini" / "Config");
    // False loads and true saves. Nothing has been saved yet, so the two checks below see the
    // defaults.
    ExchangePasteSettings(false);
    EXPECT_FALSE(GetPasteSettings().posNearMouse);
    EXPECT_TRUE(GetPasteSettings().posSelection);
    GetPasteSettings().indexPriority = true;
    ExchangePasteSettings(true);
    // Wipes the value in memory; without this the last check would pass even if nothing had been
    // written to the file.
    GetPasteSettings() = PasteSettings();
    ExchangePasteSettings(false);
    EXPECT_TRUE(GetPasteSettings().indexPriority);
    // The root folder is shared by the process and points into a folder that goes with this test.
    CIniFile::SetRootFolder({});
}

TEST_F(PasteTest, SingleHiddenTargetIsRefusedInTheStatusBarUnlessAllowed) {
    UndoTestView v(4, 4, 8);
    v.Layer(0).SetVisible(false);
    PutBitmap(1, 1, 8, {9});
    EXPECT_FALSE(Paste(v, CUndoRedoImagePaste::kNormal));
    // This refusal leaves the last error empty and reports through the status bar alone, unlike
    // the others in these tests, which open a box.
    EXPECT_TRUE(CUndoRedoCommand::LastError().empty()) << "no message box";
    EXPECT_TRUE(host.boxes.empty());
    ASSERT_EQ(host.statusTexts.size(), 1u);
    EXPECT_EQ(host.statusTexts[0], "【警告】 不可視レイヤは編集する事が事が出来ません。");
    EXPECT_FALSE(v.Layer(0).GetSelection().HasMask());

    PastePlacement allowed;
    // Lifts the check for this one paste; the layer is still hidden when the 9 is written.
    allowed.refuseHidden = false;
    ASSERT_TRUE(Paste(v, CUndoRedoImagePaste::kNormal, allowed));
    EXPECT_EQ(v.Layer(0).GetPixels()[0], 9);
}

}  // namespace

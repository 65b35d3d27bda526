// Paste to new layers: where the layers go, what they are named, where the
// floating selection lands, a damaged properties block, undo and redo.
#include <gtest/gtest.h>

#include <cstring>

#include "../undo/UndoTestView.h"
#include "RecordingHost.h"
#include "core/CClipboard.h"
#include "core/CFileOperatorChunk.h"
#include "core/ClipboardFormats.h"
#include "engine/CDib.h"
#include "layers/CUndoRedoImagePasteToNewLayer.h"
#include "layers/LayerPanelSettings.h"
#include "undo/ClipboardImage.h"

namespace {

// An 8-bit bitmap with a grey-ramp table; the clipboard is emptied first.
void PutBitmap(int w, int h, const std::vector<uint8_t>& rows) {
    // Builds the picture with a 256-entry table in which entry i is the grey i, so pixel values
    // and grey levels are the same number.
    CDib dib;
    ASSERT_TRUE(dib.Create(w, h, 8, 256));
    std::vector<RGBQUAD> table(256);
    for (int i = 0; i < 256; ++i) table[size_t(i)] = RGBQUAD{uint8_t(i), uint8_t(i), uint8_t(i), 0};
    dib.SetColorTable(table.data());
    // The source rows are tightly packed, w bytes each; the stride is passed along because the
    // bitmap's own rows may be padded.
    dib.PackRows(rows.data(), w);
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    clipboard.Empty();
    CClipboardDib target(clipboard);
    ASSERT_TRUE(dib.CopyToClipboard(target));
}

// Adds the layer pictures and their properties to what is already on the clipboard. It does not
// empty it, so PutBitmap, which does, has to run first.
void PutLayers(const std::vector<std::vector<uint8_t>>& images, const std::vector<std::string>& names) {
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    std::string error;
    ASSERT_TRUE(WriteClipboardLayerImages(clipboard, images, 0, 0, error)) << error;
    ASSERT_TRUE(WriteChunkStreamToClipboard(clipboard, GetClipboardFormat(kCfLayerInfo), [&](CFileOperatorChunk& w) {
        for (size_t i = 0; i < names.size(); ++i) {
            CLayer layer;
            layer.SetName(names[i]);
            // The delay and list colour come from the position, so each layer can be told apart
            // after pasting: the second one gets delay 20 and colour 1.
            layer.GetFrame().SetDelayRaw(int32_t(10 * (i + 1)));
            layer.SetListColor(int32_t(i));
            w.BeginChunk(0);
            layer.WriteInfoChunks(w);
            w.EndChunk();
        }
    }));
}

class PasteToNewLayer : public ::testing::Test {
protected:
    // Two 8 x 8 layers filled 10 and 20; the first is the edit layer.
    PasteToNewLayer() : view(8, 8, 8) {}
    void SetUp() override {
        // The formats must be registered before any test asks for their ids to write or read the
        // clipboard.
        RegisterClipboardFormats();
        GetLayerPanelSettings() = LayerPanelSettings();
        GetPasteSettings() = PasteSettings();
        CUndoRedoCommand::LastError().clear();
        std::fill(view.Layer(0).GetPixels(), view.Layer(0).GetPixels() + 64, uint8_t(10));
        view.AddLayer(20);
        // Sets the edit layer explicitly, whatever adding the second layer did to the current
        // index, and then resets the engine to match.
        view.Page().GetLayers().SetCurrentIndex(0);
        view.engine->ResetAll(false);
    }
    bool Paste(const PastePlacement& placement = {}) {
        return view.undoList.Execute(std::make_unique<CUndoRedoImagePasteToNewLayer>(placement, &view), true);
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int i = 0; i < view.Page().GetLayerCount(); ++i) names.push_back(view.Layer(i).GetName());
        return names;
    }

    RecordingHost host;
    UndoTestView view;
};

TEST_F(PasteToNewLayer, ThreeCopiedLayersGoBelowTheEditLayerNamedAndFloating) {
    GetLayerPanelSettings().layerAddPlace = 2;
    PutBitmap(2, 2, {1, 2, 3, 4});
    PutLayers({{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}}, {"top", "middle", "bottom"});
    const std::string first = view.Layer(0).GetName(), second = view.Layer(1).GetName();
    ASSERT_TRUE(Paste()) << CUndoRedoCommand::LastError();

    EXPECT_EQ(Names(), (std::vector<std::string>{first, "top", "middle", "bottom", second}));
    // Layer 2 is "middle", the second one copied, so its delay is 10 * 2 = 20. Layer 3 was copied
    // third and has list colour 2.
    EXPECT_EQ(view.Layer(2).GetFrame().GetDelayRaw(), 20);
    EXPECT_EQ(view.Layer(3).GetListColor(), 2);
    // The lowest of the pasted layers becomes the edit layer.
    EXPECT_EQ(view.Page().GetEditLayerIndex(), 3);
    for (int i = 1; i <= 3; ++i) {
        const CImageSelection& s = view.Layer(i).GetSelection();
        ASSERT_TRUE(s.HasMask());
        EXPECT_EQ(s.GetRect(), CRect(0, 0, 2, 2));
        // Index 3 of the 2 x 2 floating picture is its corner (1, 1). In the 8-wide layer the same
        // point is 1 * 8 + 1 = 9, the index read next.
        EXPECT_EQ(s.GetFloatingPixels()[3], uint8_t(i));
        EXPECT_EQ(view.Layer(i).GetPixels()[9], uint8_t(i));  // (1, 1) drawn
        EXPECT_EQ(view.Layer(i).GetPixels()[2], 0);           // back colour outside
    }

    view.undoList.Undo();
    EXPECT_EQ(Names(), (std::vector<std::string>{first, second}));
    EXPECT_EQ(view.Page().GetEditLayerIndex(), 0);

    view.undoList.Redo();
    ASSERT_EQ(Names(), (std::vector<std::string>{first, "top", "middle", "bottom", second}));
    // Redo has to bring back the floating selections and the drawn pixels too, not just the layers
    // and their names.
    for (int i = 1; i <= 3; ++i) {
        const CImageSelection& s = view.Layer(i).GetSelection();
        ASSERT_TRUE(s.HasMask());
        EXPECT_EQ(s.GetRect(), CRect(0, 0, 2, 2));
        EXPECT_EQ(s.GetFloatingPixels()[0], uint8_t(i));
        EXPECT_EQ(view.Layer(i).GetPixels()[0], uint8_t(i));
    }
    EXPECT_EQ(view.Page().GetEditLayerIndex(), 3);
}

TEST_F(PasteToNewLayer, ForeignBitmapMakesOneDefaultLayerAtTheTopLeft) {
    PutBitmap(3, 1, {7, 8, 9});
    PastePlacement placement;
    placement.visibleOrigin = CPoint(4, 4);  // the ordinary paste's start; not this one's
    ASSERT_TRUE(Paste(placement));
    ASSERT_EQ(view.Page().GetLayerCount(), 3);
    // With the default settings the new layer goes to index 0 and becomes the edit layer, which
    // pushes the former one to index 1.
    EXPECT_EQ(view.Page().GetEditLayerIndex(), 0);
    const CLayer& added = view.Layer(0);
    EXPECT_EQ(added.GetSelection().GetRect(), CRect(0, 0, 3, 1));
    // The three pasted pixels fill the start of row 0; the fourth shows the back colour, 0.
    EXPECT_EQ(std::vector<uint8_t>(added.GetPixels(), added.GetPixels() + 4), (std::vector<uint8_t>{7, 8, 9, 0}));
    EXPECT_EQ(view.Layer(1).GetPixels()[0], 10);  // the former edit layer is untouched
}

TEST_F(PasteToNewLayer, PlacementFollowsCursorUnitAndTheFormerEditSelection) {
    PutBitmap(2, 2, {1, 2, 3, 4});
    PastePlacement placement;
    placement.atCursor = true;
    placement.cursor = CPoint(7, 5);
    placement.editUnit = CSize(4, 4);
    ASSERT_TRUE(Paste(placement));
    // The 2 x 2 picture is centred on the cursor: (7 - 1, 5 - 1) gives (6, 4), and with a unit of
    // 4 the 6 drops to 4 while the 4 stays.
    EXPECT_EQ(view.Layer(0).GetSelection().GetRect(), CRect(4, 4, 6, 6));  // (6, 4) snapped down

    std::vector<uint8_t> mask(4, 1);
    // After the first paste the layer filled with 20 has index 2. It gets a selection of the same
    // 2 x 2 size and becomes the edit layer.
    view.Layer(2).GetSelection().Create(CRect(1, 2, 3, 4), mask.data(), 1);
    view.Page().GetLayers().SetCurrentIndex(2);
    view.engine->ResetAll(false);
    ASSERT_TRUE(Paste(placement));
    // The selection of the former edit layer outranks the cursor, and its corner (1, 2) is taken
    // as it is, without snapping to the unit of 4.
    EXPECT_EQ(view.Layer(0).GetSelection().GetRect(), CRect(1, 2, 3, 4));
}

TEST_F(PasteToNewLayer, PropertiesBlockLongerThanItsDataIsIgnored) {
    PutBitmap(1, 1, {5});
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    // Declares 1000 bytes of chunks but holds one short chunk.
    const uint8_t block[] = {0xE8, 0x03, 0, 0, 0, 0, 4, 0, 0, 0, 'n', 'a'};
    ASSERT_TRUE(WriteClipboardBlock(clipboard, GetClipboardFormat(kCfLayerInfo), block, sizeof(block)));
    std::vector<std::unique_ptr<CLayer>> infos;
    // The declared length is checked against the real block, and a mismatch gives no layers at
    // all, not even the one short chunk that is there.
    EXPECT_FALSE(ReadClipboardLayerInfo(clipboard, infos));
    EXPECT_TRUE(infos.empty());
    // Closed by hand because the object lives until the end of the test, while the paste below
    // needs the clipboard itself.
    clipboard.Close();

    const std::string edit = view.Layer(0).GetName();
    // A damaged properties block costs only the properties: the picture is still pasted under a
    // default name, and no message box appears.
    ASSERT_TRUE(Paste());
    EXPECT_EQ(view.Page().GetLayerCount(), 3);
    EXPECT_NE(view.Layer(0).GetName(), "na");
    EXPECT_EQ(view.Layer(1).GetName(), edit);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(PasteToNewLayer, LockedEditLayerDoesNotMatterAndEmptyClipboardRefuses) {
    // The paste draws into a layer of its own and leaves the pixels of the edit layer alone, so a
    // lock there is no reason to refuse.
    view.Layer(0).SetLock(true);
    {
        CClipboard clipboard;
        ASSERT_TRUE(clipboard.Open());
        clipboard.Empty();
    }
    // With nothing to paste the command fails and adds no layer; the same call succeeds once a
    // bitmap is there, with the lock still set.
    EXPECT_FALSE(Paste());
    EXPECT_EQ(view.Page().GetLayerCount(), 2);
    PutBitmap(1, 1, {5});
    EXPECT_TRUE(Paste());
    EXPECT_EQ(view.Page().GetLayerCount(), 3);
}

}  // namespace

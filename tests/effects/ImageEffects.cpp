/*
 * Checks the image effect commands by running them through an undo list on small documents and
 * comparing the resulting cells. Where a full restore matters, a test copies the document into a
 * DocumentState, runs the command, undoes it and compares, which covers page sizes, chip maps,
 * pixels and selections. Pixels and selections are set directly on the layers, while the commands
 * go through Run, so that they reach the undo list. When a test changes pages, layers or locks by
 * hand, it calls engine->ResetAll before the next command. Refusals are read from the message
 * boxes and status texts that RecordingHost collects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "../undo/UndoTestView.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CIniFile.h"
#include "core/CanvasLimits.h"
#include "core/ColorSpace.h"
#include "effects/ColorEffects.h"
#include "effects/GeometricEffects.h"
#include "effects/IEffectDialogs.h"
#include "view/ImageToolSettings.h"
#include "view/ViewImageCommands.h"

namespace {

std::vector<uint8_t> Bytes(const CLayer& layer) {
    return {layer.GetPixels(), layer.GetPixels() + layer.GetPixelBytes()};
}

// Every layer of every page, with its selection, and every page's size and chip map.
struct DocumentState {
    // Copies the data instead of keeping pointers, so later commands can't alter the snapshot.
    // Layers of all pages go into one flat list in page order, so pixels[0] is the bottom index of
    // the first page and its further layers follow.
    explicit DocumentState(CRuvo2Data& data) {
        for (int p = 0; p < data.GetPageCount(); ++p) {
            const CPage& page = *data.GetPage(p);
            sizes.emplace_back(page.GetWidth(), page.GetHeight());
            // A page without a chip map gives a null pointer for both ends, which makes an empty
            // vector. The size is computed only when there is a map.
            chips.emplace_back(page.GetChipMap(), page.GetChipMap()
                                                      ? page.GetChipMap() + page.GetChipColumns() * page.GetChipRows()
                                                      : page.GetChipMap());
            for (int l = 0; l < page.GetLayerCount(); ++l) {
                const CLayer& layer = *page.GetLayer(l);
                pixels.push_back(Bytes(layer));
                const CImageSelection& s = layer.GetSelection();
                rects.push_back(s.GetRect());
                masks.emplace_back(s.GetMask(), s.GetMask() + s.GetCellCount());
            }
        }
    }
    // Compares the members one by one. Lock, visibility and selected flags are not recorded, so a
    // test may change those between two snapshots and still expect equality.
    bool operator==(const DocumentState&) const = default;
    std::vector<CSize> sizes;
    std::vector<std::vector<uint8_t>> chips;
    std::vector<std::vector<uint8_t>> pixels;
    std::vector<CRect> rects;
    std::vector<std::vector<uint8_t>> masks;
};

class ImageEffects : public ::testing::Test {
protected:
    // Puts back settings that live outside the fixture, so one test's canvas limits or tool
    // settings don't reach the next. The ini root moves into the temporary folder before the
    // rotation memory setting is reset, and the effect folder is created for the test that writes
    // Rotate.ini there.
    void SetUp() override {
        CUndoRedoCommand::LastError().clear();
        GetImageToolSettings() = ImageToolSettings();
        GetScalingSettings() = ScalingSettings();
        SetCanvasLimits({});
        CIniFile::SetRootFolder(dir.File("ini"));
        std::filesystem::create_directories(dir.Path() / "ini" / "Dialog" / "Image" / "Effect");
        ResetRotationMemorySetting();
    }
    // Runs before the fixture's members are destroyed, so the ini root no longer points into the
    // temporary folder when dir goes away.
    void TearDown() override {
        CIniFile::SetRootFolder({});
        ResetRotationMemorySetting();
    }

    // Hands the command over to the undo list and returns whether it was carried out. A false
    // result covers both a refusal and a cancelled dialog.
    static bool Run(UndoTestView& view, std::unique_ptr<CUndoRedoCommand> command) {
        return view.undoList.Execute(std::move(command), true);
    }
    // Every cell of a layer from its position.
    template <class F>
    static void Paint(UndoTestView& view, int layer, F value) {
        // The callback gets x, y and the byte number within the cell. At 24 bits the bytes are
        // blue, green, red, so c == 2 is red. The result is cut to eight bits.
        CLayer& l = view.Layer(layer);
        const int bpp = l.GetBytesPerPixel();
        for (int y = 0; y < l.GetHeight(); ++y)
            for (int x = 0; x < l.GetWidth(); ++x)
                for (int c = 0; c < bpp; ++c)
                    l.GetPixels()[(size_t(y) * l.GetWidth() + x) * bpp + c] = uint8_t(value(x, y, c));
    }
    // Selects the full rectangle with a mask of ones, one byte per cell. Right and bottom are
    // exclusive: CRect(0, 0, 2, 2) selects four cells. It replaces pixels nowhere and leaves no
    // undo step.
    static void Select(UndoTestView& view, int layer, const CRect& rect) {
        std::vector<uint8_t> mask(size_t(rect.Width() * rect.Height()), 1);
        view.Layer(layer).GetSelection().Create(rect, mask.data(), view.Layer(layer).GetBytesPerPixel());
    }
    // Points at the first byte of the cell: the index at 8 bits, the blue channel at 24 bits. For
    // red, a caller reads offset 2.
    static uint8_t* At(UndoTestView& view, int layer, int x, int y) {
        CLayer& l = view.Layer(layer);
        return l.GetPixels() + (size_t(y) * l.GetWidth() + x) * l.GetBytesPerPixel();
    }

    TempDir dir;
    RecordingHost host;
};

// ---- Colour and tone ----

TEST_F(ImageEffects, IndexOffsetTableClampsWrapsAndMapsOutsideToZero) {
    uint8_t t[256];
    // Without wrapping, 15 + 1 stays at 15, the last of 16 colours. Entry 16 is outside the
    // palette and becomes 0.
    CUndoRedoImageEffectIndexOffset::BuildTable(t, 16, 1, false);
    EXPECT_EQ(t[15], 15);
    EXPECT_EQ(t[0], 1);
    EXPECT_EQ(t[16], 0);
    CUndoRedoImageEffectIndexOffset::BuildTable(t, 16, 1, true);
    EXPECT_EQ(t[15], 0);
    // A shift by a whole palette must change nothing. Index 3 gives 3 - 16 = -13, which has to
    // wrap to 3, so a plain remainder of a negative number would not do.
    CUndoRedoImageEffectIndexOffset::BuildTable(t, 16, -16, true);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(t[i], i);

    UndoTestView view(4, 4, 4, 16);
    Paint(view, 0, [](int x, int y, int) { return (x + 4 * y) % 16; });
    // The cell at (3, 3) holds 3 + 4 * 3 = 15 and wraps to 0; the one at (0, 0) goes from 0 to 1.
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectIndexOffset>(1, true, &view)));
    EXPECT_EQ(*At(view, 0, 3, 3), 0);
    EXPECT_EQ(*At(view, 0, 0, 0), 1);

    UndoTestView rgb(4, 4, 24);
    EXPECT_FALSE(Run(rgb, std::make_unique<CUndoRedoImageEffectIndexOffset>(1, true, &rgb)));
    EXPECT_EQ(host.boxes.back().text, "256色画像ではないため、処理出来ません。");
}

// The layers hold greys 50..100 and 100..150, so the common range is 50..150. With a range per
// layer, 100 would become white in the first and black in the second; with the common one it lands
// near the middle in both.
TEST_F(ImageEffects, AutoContrastSharesOneRangeOverTwoLayers) {
    UndoTestView view(2, 1, 24);
    view.AddLayer(0);
    view.Layer(1).SetSelected(true);
    view.engine->ResetAll(false);
    Paint(view, 0, [](int x, int, int) { return x == 0 ? 50 : 100; });
    Paint(view, 1, [](int x, int, int) { return x == 0 ? 100 : 150; });
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectAutoContrast>(&view)));
    uint16_t low[3], high[3];
    RgbToYCbCr(low, At(view, 0, 0, 0)[2], At(view, 0, 0, 0)[1], At(view, 0, 0, 0)[0]);
    RgbToYCbCr(high, At(view, 1, 1, 0)[2], At(view, 1, 1, 0)[1], At(view, 1, 1, 0)[0]);
    // One step of tolerance at either end allows for rounding in the conversion between RGB and
    // luma.
    EXPECT_LE(low[0], 1);
    EXPECT_GE(high[0], 254);
    // The 100 of both layers map alike: one range.
    EXPECT_TRUE(std::equal(At(view, 0, 1, 0), At(view, 0, 1, 0) + 3, At(view, 1, 0, 0)));
    EXPECT_NE(At(view, 0, 1, 0)[0], 100);
}

// A single colour has equal lowest and highest luma, so automatic contrast has no range to stretch
// and must leave it alone. Manual contrast must also keep it, which means the pivot follows the
// picture: the luma here is about 72, and a fixed pivot of 128 would move it.
TEST_F(ImageEffects, FlatAreaKeepsItsLumaUnderContrast) {
    for (bool automatic : {true, false}) {
        UndoTestView view(3, 3, 24);
        Paint(view, 0, [](int, int, int c) { return 60 + 10 * c; });
        const std::vector<uint8_t> before = view.Pixels(0);
        std::unique_ptr<CUndoRedoCommand> command;
        if (automatic)
            command = std::make_unique<CUndoRedoImageEffectAutoContrast>(&view);
        else
            command = std::make_unique<CUndoRedoImageEffectLightness>(0, 20, &view);
        ASSERT_TRUE(Run(view, std::move(command)));
        uint16_t a[3], b[3];
        RgbToYCbCr(a, before[2], before[1], before[0]);
        RgbToYCbCr(b, view.Pixels(0)[2], view.Pixels(0)[1], view.Pixels(0)[0]);
        EXPECT_EQ(a[0], b[0]) << automatic;
        EXPECT_EQ(view.Pixels(0), before) << automatic;
    }
}

TEST_F(ImageEffects, BrightnessRaisesLumaKeepingChroma) {
    UndoTestView view(2, 1, 24);
    Paint(view, 0, [](int x, int, int c) { return x == 0 ? 90 : (c == 2 ? 200 : 40); });
    // Adding 255 drives the luma of both cells to its upper limit. The grey cell has neutral
    // chroma and so becomes white, while the red one keeps its Cb and Cr; its expected bytes are
    // built from the old chroma and luma 255.
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectLightness>(255, 0, &view)));
    EXPECT_EQ(view.Pixels(0)[0], 255);
    EXPECT_EQ(view.Pixels(0)[2], 255);
    uint16_t ycc[3];
    RgbToYCbCr(ycc, 200, 40, 40);
    uint8_t expected[3];
    YCbCrToBgr(expected, 255, uint8_t(ycc[1]), uint8_t(ycc[2]));
    EXPECT_TRUE(std::equal(expected, expected + 3, At(view, 0, 1, 0)));
}

TEST_F(ImageEffects, DeleteGivesChipBaseIndicesAndFillTheDrawColour) {
    UndoTestView view(32, 16, 8);
    view.data.SetChipMode(true);
    view.data.SetChipSize(16, 16);
    view.Page().BuildChipMap(16, 16);
    // The 32 x 16 page has two chips side by side. The left one gets number 3, whose sixteen
    // colours start at 3 * 16 = 48; the right one is not set here and ends up with the back colour
    // 7.
    view.Page().GetChipMap()[0] = 3;
    view.data.GetBackColor().SetColor(8, 7);
    Paint(view, 0, [](int, int, int) { return 99; });
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectDelete>(CUndoRedoImageEffectDelete::kDelete, &view)));
    EXPECT_EQ(*At(view, 0, 5, 5), 48);
    EXPECT_EQ(*At(view, 0, 20, 5), 7);
    EXPECT_EQ(view.undoList.GetUndoCount(), 1);
    ASSERT_TRUE(
        Run(view, std::make_unique<CUndoRedoImageEffectDelete>(CUndoRedoImageEffectDelete::kFillDrawColor, &view)));
    // The draw colour's index 1 is written as it is, without adding the chip's base of 48. The
    // undos below then step back in reverse order: 1, 48, 99.
    EXPECT_EQ(*At(view, 0, 5, 5), 1);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(*At(view, 0, 5, 5), 48);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(*At(view, 0, 5, 5), 99);
}

TEST_F(ImageEffects, ChipCorrectionMovesOnlyForeignNumbers) {
    UndoTestView view(16, 16, 8);
    view.data.SetChipMode(true);
    view.data.SetChipSize(16, 16);
    view.Page().BuildChipMap(16, 16);
    // Chip number 2 owns the colours 2 * 16 = 32 to 47. The painted 35 already lies in that range
    // and must stay, while 5 lies outside and has to move.
    view.Page().GetChipMap()[0] = 2;
    Paint(view, 0, [](int x, int, int) { return x == 0 ? 35 : 5; });
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectTipRevision>(&view)));
    EXPECT_EQ(*At(view, 0, 0, 0), 35);
    // The grey ramp: colour 5 is nearest to 32 in 32..47.
    EXPECT_EQ(*At(view, 0, 1, 0), 32);
}

TEST_F(ImageEffects, MaskChangesOnlySelectedCells) {
    UndoTestView view(4, 4, 24);
    Paint(view, 0, [](int x, int, int) { return x == 0 ? 0 : 80; });
    Select(view, 0, CRect(0, 0, 2, 2));
    const std::vector<uint8_t> before = view.Pixels(0);
    // Inside the selection, cells of the background colour turn white and others turn black. The
    // checks at (2, 0) and (1, 2) sit just past the right and bottom edges, where 80 must remain.
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectMask>(&view)));
    EXPECT_EQ(At(view, 0, 0, 0)[0], 255);  // background (black) -> white
    EXPECT_EQ(At(view, 0, 1, 1)[0], 0);
    EXPECT_EQ(At(view, 0, 2, 0)[0], 80);
    EXPECT_EQ(At(view, 0, 1, 2)[0], 80);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(view.Pixels(0), before);
}

// ---- Framework ----

TEST_F(ImageEffects, OnePageEffectChangesOnlyTargetLayersAndUndoesExactly) {
    UndoTestView view(6, 4, 8);
    view.AddLayer(20);
    view.AddLayer(30);
    Paint(view, 0, [](int x, int y, int) { return x + y; });
    // The targets are the current layer 0 and the selected layer 2. Layer 1 lies between them and
    // is neither, so its bytes must stay equal to the snapshot.
    view.Layer(2).SetSelected(true);
    view.engine->ResetAll(false);
    const DocumentState before(view.data);
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectIndexOffset>(3, false, &view)));
    const DocumentState after(view.data);
    EXPECT_NE(view.Pixels(0), before.pixels[0]);
    EXPECT_EQ(view.Pixels(1), before.pixels[1]);
    // Layer 0 holds 2 + 1 = 3 here, plus the offset of 3; layer 2 holds 30 and becomes 33.
    EXPECT_EQ(*At(view, 0, 2, 1), 6);
    EXPECT_EQ(*At(view, 2, 0, 0), 33);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_TRUE(DocumentState(view.data) == before);
    // Undo must also bring the view's backup in line with the restored layer, not just the layer
    // itself.
    EXPECT_EQ(view.Backup(), before.pixels[0]);
    ASSERT_TRUE(view.undoList.Redo());
    EXPECT_TRUE(DocumentState(view.data) == after);
}

TEST_F(ImageEffects, SelectionEffectChangesOnlyTheSelection) {
    UndoTestView view(6, 6, 8);
    Paint(view, 0, [](int, int, int) { return 10; });
    Select(view, 0, CRect(1, 1, 4, 3));
    const DocumentState before(view.data);
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectIndexOffset>(5, false, &view)));
    EXPECT_EQ(*At(view, 0, 1, 1), 15);
    // The selection covers x 1..3 and y 1..2, so (3, 2) is its last cell and (4, 2) the first one
    // past it.
    EXPECT_EQ(*At(view, 0, 3, 2), 15);
    EXPECT_EQ(*At(view, 0, 4, 2), 10);
    EXPECT_EQ(*At(view, 0, 0, 0), 10);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_TRUE(DocumentState(view.data) == before);
}

TEST_F(ImageEffects, SeveralPagesChangeEveryLayerAndKeepSelections) {
    UndoTestView view(4, 4, 8);
    view.AddLayer(20);
    Paint(view, 0, [](int, int, int) { return 10; });
    Select(view, 0, CRect(0, 0, 2, 2));
    ASSERT_TRUE(view.data.InsertNewPage(1, 4, 4));
    view.data.GetPage(1)->SetSelected(true);
    view.data.GetPages().SetCurrentIndex(0);
    view.engine->ResetAll(false);
    const DocumentState before(view.data);
    // With two pages selected, the command covers whole layers: (3, 3) changes although it is
    // outside the selection, and layer 1 changes although only layer 0 has been worked on. The
    // selection itself must come through unchanged, which the comparison after the undo includes.
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectIndexOffset>(1, false, &view)));
    EXPECT_EQ(*At(view, 0, 3, 3), 11);
    EXPECT_EQ(*At(view, 1, 3, 3), 21);
    EXPECT_EQ(view.data.GetPage(1)->GetLayer(0)->GetPixels()[0], 1);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_TRUE(DocumentState(view.data) == before);
}

TEST_F(ImageEffects, LockedAndHiddenLayersAreRefused) {
    UndoTestView view(4, 4, 8);
    view.AddLayer(20);
    view.Layer(1).SetLock(true);
    ASSERT_TRUE(view.data.InsertNewPage(1, 4, 4));
    view.data.GetPage(1)->SetSelected(true);
    view.data.GetPages().SetCurrentIndex(0);
    view.engine->ResetAll(false);
    const DocumentState before(view.data);
    // With several pages, one locked layer stops the whole command, even though layer 1 is not the
    // layer being edited. No page may be changed by then.
    EXPECT_FALSE(Run(view, std::make_unique<CUndoRedoImageEffectMask>(&view)));
    EXPECT_EQ(host.boxes.back().text, "ロックされているレイヤがあります。\n処理を中止します。");

    view.data.GetPage(1)->SetSelected(false);
    // With one page left, the check concerns the target layer, and the message differs from the
    // one for several pages.
    view.Layer(0).SetLock(true);
    view.engine->ResetAll(false);
    EXPECT_FALSE(Run(view, std::make_unique<CUndoRedoImageEffectMask>(&view)));
    EXPECT_EQ(host.boxes.back().text, "レイヤがロックされています。");

    view.Layer(0).SetLock(false);
    view.Layer(0).SetVisible(false);
    view.engine->ResetAll(false);
    // A hidden layer is refused with a status text only, so the number of boxes must not grow.
    const size_t boxes = host.boxes.size();
    EXPECT_FALSE(Run(view, std::make_unique<CUndoRedoImageEffectMask>(&view)));
    EXPECT_EQ(host.boxes.size(), boxes);
    EXPECT_EQ(host.statusTexts.back(), "【警告】 不可視レイヤは編集する事が事が出来ません。");
    EXPECT_EQ(view.undoList.GetUndoCount(), 0);
    EXPECT_TRUE(DocumentState(view.data) == before);

    // Layer 0 is still hidden, so success here depends on this setting alone. SetUp restores the
    // default for the next test.
    GetImageToolSettings().noDrawToHiddenLayer = false;
    EXPECT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectMask>(&view)));
}

TEST_F(ImageEffects, RotatedSelectionUndoRestoresRectangleMaskAndPixels) {
    UndoTestView view(8, 8, 8);
    // The values 1 to 64 are all different, so a cell put back in the wrong place can't go
    // unnoticed.
    Paint(view, 0, [](int x, int y, int) { return 1 + x + 8 * y; });
    Select(view, 0, CRect(1, 1, 4, 3));
    const DocumentState before(view.data);
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectRotate>(CUndoRedoImageEffectRotate::kRight90, 0.0, false,
                                                                       CPoint(), &view)));
    const CRect turned = view.Layer(0).GetSelection().GetRect();
    // The selection was 3 wide and 2 high, so a quarter turn swaps the two.
    EXPECT_EQ(turned.Size(), CSize(2, 3));
    const DocumentState after(view.data);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_TRUE(DocumentState(view.data) == before);
    ASSERT_TRUE(view.undoList.Redo());
    EXPECT_TRUE(DocumentState(view.data) == after);
}

TEST_F(ImageEffects, PageTransformOnChipPageRestoresSizeLayersAndChipMap) {
    UndoTestView view(32, 16, 8);
    view.AddLayer(40);
    view.data.SetChipMode(true);
    view.data.SetChipSize(16, 16);
    view.Page().BuildChipMap(16, 16);
    view.Page().GetChipMap()[1] = 4;
    view.engine->ResetAll(false);
    Paint(view, 0, [](int x, int y, int) { return x + y; });
    const DocumentState before(view.data);
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectRotate>(CUndoRedoImageEffectRotate::kLeft90, 0.0, false,
                                                                       CPoint(), &view)));
    EXPECT_EQ(view.Page().GetWidth(), 16);
    EXPECT_EQ(view.Page().GetHeight(), 32);
    // Layer 1 is filled with 40 throughout, so it must still read 40 after the page has turned
    // with it. A layer left at the old size would not fit the 16 x 32 page.
    EXPECT_EQ(view.Layer(1).GetPixels()[0], 40);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_TRUE(DocumentState(view.data) == before);

    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectMirror>(0, &view)));
    // Mirror mode 0 puts the mirrored copy beside the original and doubles the width from 32 to
    // 64. Undo has to restore the chip map along with the size.
    EXPECT_EQ(view.Page().GetWidth(), 64);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_TRUE(DocumentState(view.data) == before);
}

// A dialog that previews given values a number of times, then confirms or cancels.
class ScriptedDialogs : public IEffectDialogs {
public:
    // Plays the part of a user moving the sliders. Previews use 10, 20, 30 and so on; cancelling
    // must call StopPreview, so that the last preview doesn't stay in the picture. Confirming
    // sends 40 as the final value and returns what the refresh reports.
    bool RunLightness(CPreviewCommand& command) override {
        for (int i = 0; i < previews; ++i) {
            CValueSliderParams params;
            params.values = {10 * (i + 1), 0};
            RefreshPreview(&command, params);
        }
        if (!confirm) {
            StopPreview(&command);
            return false;
        }
        CValueSliderParams params;
        params.values = {40, 0};
        return RefreshPreview(&command, params);
    }
    bool RunIndexOffset(CPreviewCommand&) override { return false; }
    bool RunShift(bool, CPoint& movement) override {
        movement = CPoint(3, 0);
        return true;
    }
    bool RunRotate(CPreviewCommand&) override { return false; }
    bool RunRotateCont(CPreviewCommand&) override { return false; }
    bool RunScaling(CPreviewCommand&, CSize) override { return false; }
    int previews = 0;
    bool confirm = true;
};

TEST_F(ImageEffects, DialogCancelLeavesAllAndOkAppliesOnce) {
    ScriptedDialogs dialogs;
    SetEffectDialogs(&dialogs);
    UndoTestView view(4, 4, 24);
    Paint(view, 0, [](int x, int, int) { return 20 * x; });
    Select(view, 0, CRect(0, 0, 2, 4));
    const DocumentState before(view.data);
    dialogs.previews = 3;
    dialogs.confirm = false;
    // Zero for both values leaves them to the dialog. Three previews are drawn before the cancel,
    // yet pixels, undo count and history must look as if the command had never run.
    EXPECT_FALSE(Run(view, std::make_unique<CUndoRedoImageEffectLightness>(0, 0, &view)));
    EXPECT_TRUE(DocumentState(view.data) == before);
    EXPECT_EQ(view.undoList.GetUndoCount(), 0);
    EXPECT_TRUE(view.history.calls.empty());

    dialogs.previews = 0;
    dialogs.confirm = true;
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectLightness>(0, 0, &view)));
    const std::vector<uint8_t> viaDialog = view.Pixels(0);
    ASSERT_TRUE(view.undoList.Undo());
    SetEffectDialogs(nullptr);
    // Without dialogs the given 40 is used directly. The bytes must equal the dialog's result, so
    // confirming applies the value once and not on top of a preview.
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectLightness>(40, 0, &view)));
    EXPECT_EQ(view.Pixels(0), viaDialog);

    // The shift dialog's movement right is stored negated.
    SetEffectDialogs(&dialogs);
    // The old selection was two columns wide and would keep the shift from reaching column 3.
    view.Layer(0).GetSelection().Clear();
    Paint(view, 0, [](int x, int, int) { return x == 0 ? 200 : 0; });
    // A zero movement asks the shift dialog, which answers 3 to the right. On a width of 4, column
    // 0 then lands on column 3; with the sign wrong it would land on column 1.
    ASSERT_TRUE(Run(
        view, std::make_unique<CUndoRedoImageEffectDotRotate>(CPoint(), CUndoRedoImageEffectDotRotate::kGiven, &view)));
    EXPECT_EQ(At(view, 0, 3, 0)[0], 200);
    SetEffectDialogs(nullptr);
}

struct OneViewSource : IActiveViewSource {
    // Installs itself as the active view source and remembers the one before, which the destructor
    // puts back. The view is not owned and must outlive this object.
    explicit OneViewSource(IUndoRedoView* v) : view(v) { previous = SetActiveViewSource(this); }
    ~OneViewSource() override { SetActiveViewSource(previous); }
    IUndoRedoView* GetActiveUndoRedoView() override { return view; }
    IUndoRedoView* view;
    IActiveViewSource* previous = nullptr;
};

TEST_F(ImageEffects, EditSelectionOnSinglePageIsSeenThroughTheActiveView) {
    UndoTestView view(4, 4, 8);
    OneViewSource source(&view);
    EXPECT_FALSE(CUndoRedoImageEffect::HasEditSelectionOnSinglePage());
    Select(view, 0, CRect(0, 0, 2, 2));
    EXPECT_TRUE(CUndoRedoImageEffect::HasEditSelectionOnSinglePage());
    ASSERT_TRUE(view.data.InsertNewPage(1, 4, 4));
    view.data.GetPage(1)->SetSelected(true);
    // The selection on page 0 still exists; the answer turns false because a second page is now
    // selected.
    EXPECT_FALSE(CUndoRedoImageEffect::HasEditSelectionOnSinglePage());
}

// ---- Geometry ----

TEST_F(ImageEffects, FlipsAndDotRotateUndoExactlyAndHoldNothing) {
    UndoTestView view(5, 4, 8);
    Paint(view, 0, [](int x, int y, int) { return 1 + x + 5 * y; });
    const DocumentState before(view.data);
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectFlipHorizontal>(&view)));
    // The top row 1..5 is reversed, so 5 comes first. The vertical flip then brings up the bottom
    // row, whose reversed first cell is 1 + 4 + 5 * 3 = 20.
    EXPECT_EQ(*At(view, 0, 0, 0), 5);
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectFlipVertical>(&view)));
    EXPECT_EQ(*At(view, 0, 0, 0), 20);
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectDotRotate>(
                              CPoint(1, 1), CUndoRedoImageEffectDotRotate::kGiven, &view)));
    EXPECT_LE(view.undoList.GetTotalSize(), 3 * 256);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(view.undoList.Undo());
    EXPECT_TRUE(DocumentState(view.data) == before);
}

TEST_F(ImageEffects, FlipOfASelectionFlipsItsShapeAndUndoesExactly) {
    UndoTestView view(6, 4, 8);
    Paint(view, 0, [](int x, int y, int) { return 1 + x + 6 * y; });
    std::vector<uint8_t> mask = {1, 1, 0, 1, 0, 0};  // 3 x 2, an L
    view.Layer(0).GetSelection().Create(CRect(1, 1, 4, 3), mask.data(), 1);
    const DocumentState before(view.data);
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectFlipHorizontal>(&view)));
    const CImageSelection& s = view.Layer(0).GetSelection();
    // Each mask row is reversed by itself: 1 1 0 becomes 0 1 1, and 1 0 0 becomes 0 0 1.
    EXPECT_EQ(std::vector<uint8_t>(s.GetMask(), s.GetMask() + 6), (std::vector<uint8_t>{0, 1, 1, 0, 0, 1}));
    EXPECT_EQ(*At(view, 0, 3, 1), 8);  // the cell at (1, 1) moved right
    EXPECT_EQ(*At(view, 0, 0, 0), 1);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_TRUE(DocumentState(view.data) == before);
}

TEST_F(ImageEffects, TransformOverTwoPagesResizesBothAndUndoes) {
    UndoTestView view(6, 4, 8);
    view.AddLayer(20);
    Paint(view, 0, [](int x, int y, int) { return 1 + x + 6 * y; });
    ASSERT_TRUE(view.data.InsertNewPage(1, 6, 4));
    view.data.GetPage(1)->SetSelected(true);
    view.data.GetPages().SetCurrentIndex(0);
    view.engine->ResetAll(false);
    const DocumentState before(view.data);
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectRotate>(CUndoRedoImageEffectRotate::kRight90, 0.0, false,
                                                                       CPoint(), &view)));
    // Both pages go from 6 x 4 to 4 x 6, although only page 0 is current.
    EXPECT_EQ(view.data.GetPage(0)->GetWidth(), 4);
    EXPECT_EQ(view.data.GetPage(1)->GetHeight(), 6);
    EXPECT_EQ(view.Layer(1).GetPixels()[0], 20);
    const DocumentState after(view.data);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_TRUE(DocumentState(view.data) == before);
    ASSERT_TRUE(view.undoList.Redo());
    EXPECT_TRUE(DocumentState(view.data) == after);
}

TEST_F(ImageEffects, HalfUpOnFiveHighSelectionShiftsTwo) {
    UndoTestView view(3, 7, 8);
    Paint(view, 0, [](int, int y, int) { return y; });
    Select(view, 0, CRect(0, 1, 3, 6));
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectDotRotate>(
                              CPoint(), CUndoRedoImageEffectDotRotate::kHalfUp, &view)));
    std::vector<int> column;
    for (int y = 0; y < 7; ++y) column.push_back(*At(view, 0, 0, y));
    // Half of 5 in whole rows is 2, so the selected rows 1..5 turn from 1 2 3 4 5 into 3 4 5 1 2.
    // Rows 0 and 6 lie outside and keep their values.
    EXPECT_EQ(column, (std::vector<int>{0, 3, 4, 5, 1, 2, 6}));
}

TEST_F(ImageEffects, DotShiftRightFillsTheLeftColumnWithBackground) {
    UndoTestView view(3, 2, 8);
    view.data.GetBackColor().SetColor(8, 9);
    Paint(view, 0, [](int x, int, int) { return 1 + x; });
    // A movement of -1 shifts to the right. Unlike the dot rotation, nothing wraps: the 3 in the
    // last column is lost and the vacated column takes the back colour 9.
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectDotShift>(CPoint(-1, 0), &view)));
    EXPECT_EQ(*At(view, 0, 0, 1), 9);
    EXPECT_EQ(*At(view, 0, 1, 1), 1);
    EXPECT_EQ(*At(view, 0, 2, 1), 2);
}

TEST_F(ImageEffects, MirrorQuartersOfASelectionAndUndo) {
    UndoTestView view(8, 8, 8);
    Paint(view, 0, [](int x, int y, int) { return 1 + x + 8 * y; });
    Select(view, 0, CRect(1, 1, 4, 3));
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectMirror>(2, &view)));
    // Mode 2 mirrors both ways, so the 3 x 2 selection grows to 6 x 4 with its top left corner
    // fixed. The old corner cell then appears in all four corners, and columns 3 and 4 meet at the
    // seam with equal values.
    EXPECT_EQ(view.Layer(0).GetSelection().GetRect(), CRect(1, 1, 7, 5));
    const int tl = *At(view, 0, 1, 1);
    EXPECT_EQ(*At(view, 0, 6, 1), tl);
    EXPECT_EQ(*At(view, 0, 1, 4), tl);
    EXPECT_EQ(*At(view, 0, 6, 4), tl);
    EXPECT_EQ(*At(view, 0, 4, 2), *At(view, 0, 3, 2));
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(view.Layer(0).GetSelection().GetRect(), CRect(1, 1, 4, 3));
}

TEST_F(ImageEffects, ResultsPastTheCanvasLimitAreRefused) {
    SetCanvasLimits({10, 10});
    UndoTestView view(6, 4, 8);
    const DocumentState before(view.data);
    // Mirroring sideways or doubling would make the page 12 wide, past the limit of 10. Mode 1 at
    // the end grows only the height, from 4 to 8, and is allowed.
    EXPECT_FALSE(Run(view, std::make_unique<CUndoRedoImageEffectMirror>(0, &view)));
    EXPECT_EQ(host.boxes.back().text, "処理後の画像サイズが大きすぎます。");
    EXPECT_FALSE(Run(view, std::make_unique<CUndoRedoImageEffectScaling>(CUndoRedoImageEffectScaling::kDouble, CSize(),
                                                                         false, &view)));
    EXPECT_EQ(host.boxes.back().text, "処理後の画像サイズが大きすぎます。");
    EXPECT_TRUE(DocumentState(view.data) == before);
    EXPECT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectMirror>(1, &view)));
}

TEST_F(ImageEffects, ConfirmForMemoryAsksOnlyForPageRotations) {
    ASSERT_TRUE(CIniFile("Dialog\\Image\\Effect\\Rotate.ini").WriteInt("General", "ConfirmForMemory", 1));
    UndoTestView view(6, 4, 8);
    // The answer No must cancel the page rotation and leave the width at 6. Once there is a
    // selection, the same command runs without asking, so the box count stays at one.
    host.Answer(IDNO);
    EXPECT_FALSE(Run(view, std::make_unique<CUndoRedoImageEffectRotate>(CUndoRedoImageEffectRotate::kLeft90, 0.0, false,
                                                                        CPoint(), &view)));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(view.Page().GetWidth(), 6);
    Select(view, 0, CRect(0, 0, 2, 2));
    EXPECT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectRotate>(CUndoRedoImageEffectRotate::kLeft90, 0.0, false,
                                                                       CPoint(), &view)));
    EXPECT_EQ(host.boxes.size(), 1u);
}

TEST_F(ImageEffects, ContinuousRotationLaysOutWhatFits) {
    // Three cells of width 10 fit into 35. With rows allowed, all 8 are placed and the fourth
    // starts the second row at (0, 10).
    EXPECT_EQ(CUndoRedoImageEffectRotateCont::Layout(CSize(10, 10), CSize(35, 100), 8, false).size(), 3u);
    const auto rows = CUndoRedoImageEffectRotateCont::Layout(CSize(10, 10), CSize(35, 100), 8, true);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[3], CPoint(0, 10));

    UndoTestView view(45, 20, 8);
    Paint(view, 0, [](int, int, int) { return 5; });
    Select(view, 0, CRect(10, 0, 20, 10));
    RotateContParams params;
    params.count = 8;
    params.step = 90;
    // From x = 10 to the page edge at 45 there is room for 35, so three of the eight requested
    // cells fit and the selection ends at 10 + 3 * 10 = 40.
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectRotateCont>(params, &view)));
    EXPECT_EQ(view.Layer(0).GetSelection().GetRect(), CRect(10, 0, 40, 10));
}

TEST_F(ImageEffects, HalvingAndDoublingFollowTheirSettings) {
    UndoTestView view(4, 2, 8);
    Paint(view, 0, [](int x, int, int) { return x < 2 ? 0 : 200; });
    ASSERT_TRUE(Run(view, std::make_unique<CUndoRedoImageEffectScaling>(CUndoRedoImageEffectScaling::kDouble, CSize(),
                                                                        false, &view)));
    EXPECT_EQ(view.Page().GetWidth(), 8);
    // In the doubled page, column 3 comes from source column 1 and column 4 from source column 2.
    // The edge must stay sharp, with no value between 0 and 200.
    EXPECT_EQ(*At(view, 0, 3, 3), 0);
    EXPECT_EQ(*At(view, 0, 4, 3), 200);
    ASSERT_TRUE(view.undoList.Undo());
    EXPECT_EQ(view.Page().GetWidth(), 4);
    // Half of a single cell is 0 in whole cells, so halving is refused, and this refusal shows no
    // box.
    UndoTestView one(1, 1, 8);
    EXPECT_FALSE(Run(
        one, std::make_unique<CUndoRedoImageEffectScaling>(CUndoRedoImageEffectScaling::kHalve, CSize(), false, &one)));
    EXPECT_TRUE(host.boxes.empty());
}

}  // namespace

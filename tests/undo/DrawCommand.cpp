// The draw command: the first run keeps the stroke's previous pixels and
// brings the backup up to date; undo and redo swap them and publish what
// changed; the stroke's layer is checked at undo time; chip correction.
#include <gtest/gtest.h>

#include "ChangeSteps.h"
#include "RecordingHost.h"
#include "UndoTestView.h"
#include "engine/EngineSettings.h"
#include "undo/CUndoRedoImageDraw.h"

namespace {

const CUndoRedoImageDraw::Options kPlain{};
const CUndoRedoImageDraw::Options kText{.text = true};

// Paints a rectangle (right and bottom exclusive) into the edit layer the way
// a tool draws live: the layer changes, the backup does not.
void Paint(UndoTestView& view, const CRect& rect, uint8_t value) {
    CLayer& layer = *view.Page().GetEditLayer();
    const int bpp = layer.GetBytesPerPixel();
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            for (int c = 0; c < bpp; ++c)
                layer.GetPixels()[(size_t(y) * size_t(layer.GetWidth()) + size_t(x)) * size_t(bpp) + size_t(c)] =
                    uint8_t(value + c);
}

class DrawCommandTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        CLayer& layer = *view.Page().GetEditLayer();
        for (size_t i = 0; i < layer.GetPixelBytes(); ++i) layer.GetPixels()[i] = uint8_t(i * 5 + 1);
        view.engine->PrepareBackup(true);
    }

    RecordingHost host;
    UndoTestView view{10, 8, GetParam()};
    CUndoRedoList& list = view.undoList;
};

TEST_P(DrawCommandTest, UndoAndRedoSwapExactlyTheStroke) {
    const std::vector<uint8_t> before = view.Pixels(0);
    ASSERT_EQ(view.Backup(), before);
    const CRect stroke(2, 2, 6, 5);
    Paint(view, stroke, 0x80);
    const std::vector<uint8_t> painted = view.Pixels(0);
    ASSERT_NE(painted, before);
    EXPECT_EQ(view.Backup(), before);  // a live stroke leaves the backup alone

    ASSERT_TRUE(list.Execute(std::make_unique<CUndoRedoImageDraw>(stroke, kPlain, &view), true));
    EXPECT_EQ(view.Backup(), painted);
    EXPECT_EQ(view.finishes, 0);  // the tool commits this one itself
    auto* draw = static_cast<CUndoRedoImageDraw*>(list.GetUndoCommand());
    EXPECT_EQ(draw->GetName(), "描画");
    EXPECT_EQ(list.GetTotalSize(), draw->GetSize(false));
    EXPECT_GT(list.GetTotalSize(), 80);

    list.Undo();
    EXPECT_EQ(view.Pixels(0), before);
    EXPECT_EQ(view.Backup(), before);
    list.Redo();
    EXPECT_EQ(view.Pixels(0), painted);
    EXPECT_EQ(view.Backup(), painted);
    list.Undo();
    EXPECT_EQ(view.Pixels(0), before);
    EXPECT_TRUE(host.boxes.empty());
}

// Opening leaves the backup to the first stroke: the engine's own drawing
// takes it before its first pixel, so undo still brings back the image as
// opened; a change saved to the backup at once needs no copy.
TEST_P(DrawCommandTest, FirstStrokeAfterOpeningUndoesExactly) {
    CImageEditor& engine = *view.engine;
    const std::vector<uint8_t> opened = view.Pixels(0);
    engine.ResetAll(false, false);
    const CRect stroke(2, 1, 7, 5);
    engine.PutFillRect(stroke.left, stroke.top, stroke.right - 1, stroke.bottom - 1, 0);
    const std::vector<uint8_t> painted = view.Pixels(0);
    ASSERT_NE(painted, opened);
    ASSERT_TRUE(list.Execute(std::make_unique<CUndoRedoImageDraw>(stroke, kPlain, &view), true));
    list.Undo();
    EXPECT_EQ(view.Pixels(0), opened);
    list.Redo();
    EXPECT_EQ(view.Pixels(0), painted);

    // A pen point drawn on hover and taken away again.
    engine.ResetAll(false, false);
    engine.SetPixel(8, 6);
    ASSERT_NE(view.Pixels(0), painted);
    engine.RestoreFromBackup(8, 6, 1, 1);
    EXPECT_EQ(view.Pixels(0), painted);

    // An effect writes and saves at once; the next stroke's undo keeps it.
    engine.ResetAll(false, false);
    Paint(view, CRect(0, 0, 3, 2), 0x11);
    engine.SaveToBackup(0, 0, 3, 2);
    const std::vector<uint8_t> effected = view.Pixels(0);
    engine.PutFillRect(1, 1, 4, 3, 0);
    ASSERT_TRUE(list.Execute(std::make_unique<CUndoRedoImageDraw>(CRect(1, 1, 5, 4), kPlain, &view), true));
    list.Undo();
    EXPECT_EQ(view.Pixels(0), effected);
    EXPECT_EQ(view.Backup(), effected);
}

TEST_P(DrawCommandTest, RunUndoAndRedoPublishLayerPixelsAndEditInOrder) {
    const CRect stroke(1, 2, 5, 4);
    Paint(view, stroke, 0x30);
    ASSERT_TRUE(list.Execute(std::make_unique<CUndoRedoImageDraw>(stroke, kPlain, &view), true));
    list.Undo();
    list.Redo();
    const auto steps = changesteps::SplitSteps(view.changes.events);
    ASSERT_EQ(steps.size(), 3u);
    for (const auto& step : steps) changesteps::ExpectDrawStep(step, &view.data, stroke);
}

TEST_P(DrawCommandTest, UndoOnAnotherEditLayerChangesNothing) {
    view.AddLayer(7);
    const CRect stroke(0, 0, 4, 4);
    Paint(view, stroke, 0x50);
    ASSERT_TRUE(list.Execute(std::make_unique<CUndoRedoImageDraw>(stroke, kPlain, &view), true));
    const std::vector<uint8_t> top = view.Pixels(0), bottom = view.Pixels(1);
    // The edit layer changed outside the undo list: the stroke's layer is no
    // longer the one the engine's backup holds.
    view.Page().GetLayers().ClearCurrent();
    view.Page().GetLayers().SetCurrentIndex(1);
    view.engine->ResetAll(false);
    list.Undo();
    EXPECT_EQ(view.Pixels(0), top);
    EXPECT_EQ(view.Pixels(1), bottom);
    EXPECT_EQ(list.GetRedoCount(), 1);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_P(DrawCommandTest, RectangleIsClippedToTheImage) {
    const std::vector<uint8_t> before = view.Pixels(0);
    Paint(view, CRect(7, 6, 10, 8), 0x40);
    ASSERT_TRUE(list.Execute(std::make_unique<CUndoRedoImageDraw>(CRect(7, 6, 30, 30), kText, &view), true));
    const auto* draw = static_cast<CUndoRedoImageDraw*>(list.GetUndoCommand());
    EXPECT_EQ(draw->GetRect(), CRect(7, 6, 10, 8));
    EXPECT_EQ(draw->GetName(), "テキストの描画");
    list.Undo();
    EXPECT_EQ(view.Pixels(0), before);
}

TEST_P(DrawCommandTest, StrokeOutsideTheSelectionLeavesNoStep) {
    GetEngineSettings().enableSelMaskAtDrawTool = true;
    view.Page().GetEditLayer()->GetSelection().Create(CRect(0, 0, 3, 3), nullptr, view.engine->GetBytesPerPixel());
    view.engine->ResetAll(false);
    EXPECT_FALSE(list.Execute(std::make_unique<CUndoRedoImageDraw>(CRect(5, 5, 8, 7), kPlain, &view), true));
    EXPECT_EQ(list.GetUndoCount(), 0);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(view.modifiedSteps, 0);
}

TEST_P(DrawCommandTest, EmptyStrokeLeavesNoStep) {
    EXPECT_FALSE(list.Execute(std::make_unique<CUndoRedoImageDraw>(CRect(4, 4, 4, 9), kPlain, &view), true));
    EXPECT_FALSE(list.Execute(std::make_unique<CUndoRedoImageDraw>(CRect(-5, -5, 0, 0), kPlain, &view), true));
    EXPECT_EQ(list.GetUndoCount(), 0);
}

TEST_P(DrawCommandTest, PixelsCoveredByUpperLayersComeBackWithNoDrawToCL) {
    // Layer 0 covers (1, 1) only; the edit layer is layer 1 below it.
    view.AddLayer(0);
    CLayer& top = view.Layer(0);
    std::fill(top.GetPixels(), top.GetPixels() + top.GetPixelBytes(), 0);
    const int bpp = top.GetBytesPerPixel();
    top.GetPixels()[(1 * 10 + 1) * bpp] = 9;
    view.Page().GetLayers().ClearCurrent();
    view.Page().GetLayers().SetCurrentIndex(1);
    view.engine->ResetAll(false);
    const std::vector<uint8_t> before = view.Pixels(1);

    Paint(view, CRect(0, 0, 3, 3), 0x60);
    const CUndoRedoImageDraw::Options keep{.keepCoveredPixels = true};
    ASSERT_TRUE(list.Execute(std::make_unique<CUndoRedoImageDraw>(CRect(0, 0, 3, 3), keep, &view), true));
    const std::vector<uint8_t> after = view.Pixels(1);
    for (int c = 0; c < bpp; ++c) {
        EXPECT_EQ(after[size_t((1 * 10 + 1) * bpp + c)], before[size_t((1 * 10 + 1) * bpp + c)]);  // covered
        EXPECT_EQ(after[size_t(c)], 0x60 + c);                                                     // not covered
    }
    EXPECT_EQ(view.Backup(), after);
}

INSTANTIATE_TEST_SUITE_P(Depths, DrawCommandTest, ::testing::Values(8, 24));

// Chip mode: every pixel of the stroke takes the nearest colour of its
// chip's sub-palette (entries n x 16 to n x 16 + 15).
class ChipCorrectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        CRuvo2Palette& palette = *view.data.GetPalette(0);
        for (int i = 0; i < 256; ++i) {
            uint8_t* c = palette.GetColor(i);
            c[0] = c[1] = c[2] = uint8_t(i);
        }
        // 0x23 is grey 0x23; in sub-palette 4 the nearest is 0x4A.
        for (int i = 0x40; i < 0x50; ++i)
            palette.GetColor(i)[0] = palette.GetColor(i)[1] = palette.GetColor(i)[2] = 200;
        palette.GetColor(0x4A)[0] = palette.GetColor(0x4A)[1] = palette.GetColor(0x4A)[2] = 0x25;
        palette.GetColor(0x4B)[0] = palette.GetColor(0x4B)[1] = palette.GetColor(0x4B)[2] = 0x21;  // as near
        palette.RebuildColorTable();
        view.data.SetChipMode(true);
        view.data.SetChipSize(4, 4);
        view.Page().BuildChipMap(4, 4);
        view.Page().GetChipMap()[0] = 4;  // chip (0, 0); chip (1, 0) has none
        view.engine->ResetAll(false);
    }

    RecordingHost host;
    UndoTestView view{8, 4, 8};
};

TEST_F(ChipCorrectionTest, StrokeTakesTheNearestSubPaletteEntryOnlyInChipsWithAPalette) {
    const std::vector<uint8_t> before = view.Pixels(0);
    Paint(view, CRect(2, 1, 6, 2), 0x23);
    ASSERT_TRUE(view.undoList.Execute(std::make_unique<CUndoRedoImageDraw>(CRect(2, 1, 6, 2), kPlain, &view), true));
    const CLayer& layer = view.Layer(0);
    EXPECT_EQ(layer.GetPixels()[1 * 8 + 2], 0x4A);  // the lower of two equal distances
    EXPECT_EQ(layer.GetPixels()[1 * 8 + 3], 0x4A);
    EXPECT_EQ(layer.GetPixels()[1 * 8 + 4], 0x23);  // chip without a palette number
    EXPECT_EQ(layer.GetPixels()[1 * 8 + 5], 0x23);
    EXPECT_EQ(view.Backup(), view.Pixels(0));
    view.undoList.Undo();
    EXPECT_EQ(view.Pixels(0), before);
}

TEST_F(ChipCorrectionTest, IndexAlreadyInTheSubPaletteStays) {
    Paint(view, CRect(0, 0, 1, 1), 0x4F);
    ASSERT_TRUE(view.undoList.Execute(std::make_unique<CUndoRedoImageDraw>(CRect(0, 0, 1, 1), kPlain, &view), true));
    EXPECT_EQ(view.Layer(0).GetPixels()[0], 0x4F);
}

}  // namespace

// The stamp record: SaveBefore clips to the draw area and keeps every target
// layer's pixels; undo and redo exchange them exactly on every target layer
// and bring the backup along; a stamp outside the image keeps nothing.
#include <gtest/gtest.h>

#include "RecordingHost.h"
#include "UndoTestView.h"
#include "undo/CUndoRedoImageStamp.h"

namespace {

class StampCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 2; ++i) {
            if (i == 1) view.AddLayer(0);
            CLayer& layer = view.Layer(i);
            for (size_t k = 0; k < layer.GetPixelBytes(); ++k) layer.GetPixels()[k] = uint8_t(k * 3 + i);
        }
        view.Layer(1).SetSelected(true);
        view.engine->ResetAll(false);
        view.engine->PrepareBackup(true);
    }
    // What the stamp tool draws: the rectangle on both target layers.
    void Stamp(const CRect& rect) {
        for (int i = 0; i < 2; ++i)
            for (int y = rect.top; y < rect.bottom; ++y)
                for (int x = rect.left; x < rect.right; ++x)
                    view.Layer(i).GetPixels()[size_t(y) * 10 + size_t(x)] = uint8_t(200 + i);
    }

    RecordingHost host;
    UndoTestView view{10, 8, 8};
};

TEST_F(StampCommandTest, UndoAndRedoExchangeEveryTargetLayer) {
    const std::vector<uint8_t> top = view.Pixels(0), bottom = view.Pixels(1);
    auto command = std::make_unique<CUndoRedoImageStamp>(CRect(-2, 3, 4, 6), &view);
    ASSERT_TRUE(command->SaveBefore());
    EXPECT_EQ(command->GetRect(), CRect(0, 3, 4, 6)) << "clipped to the image";
    Stamp(command->GetRect());
    const std::vector<uint8_t> stampedTop = view.Pixels(0), stampedBottom = view.Pixels(1);
    ASSERT_TRUE(view.undoList.Execute(std::move(command), true));
    EXPECT_EQ(view.undoList.GetUndoCommand()->GetName(), "スタンプ");
    EXPECT_GT(view.undoList.GetTotalSize(), 0);

    view.undoList.Undo();
    EXPECT_EQ(view.Pixels(0), top);
    EXPECT_EQ(view.Pixels(1), bottom);
    EXPECT_EQ(view.Backup(), top) << "the backup follows the edit layer";
    view.undoList.Redo();
    EXPECT_EQ(view.Pixels(0), stampedTop);
    EXPECT_EQ(view.Pixels(1), stampedBottom);
    EXPECT_EQ(view.Backup(), stampedTop);
    view.undoList.Undo();
    EXPECT_EQ(view.Pixels(1), bottom);
}

TEST_F(StampCommandTest, TakenBackByTheToolAndOutsideTheImage) {
    const std::vector<uint8_t> top = view.Pixels(0);
    CUndoRedoImageStamp command(CRect(5, 5, 9, 7), &view);
    ASSERT_TRUE(command.SaveBefore());
    Stamp(command.GetRect());
    command.Undo();  // the right button before the release
    EXPECT_EQ(view.Pixels(0), top);

    CUndoRedoImageStamp outside(CRect(12, 2, 20, 6), &view);
    EXPECT_FALSE(outside.SaveBefore());
}

}  // namespace

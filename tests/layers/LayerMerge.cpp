/*
 * Runs the merge command on a five-layer document and checks which layers go, which one keeps the
 * result, and that undo and redo restore the document byte for byte. A test changes the layers
 * directly, takes a stream, executes the command through the undo list and compares the outcome
 * with that stream. The number passed as kind picks the layers: 0 the edit layer and the one
 * below, 1 the shown ones, 2 the whole page, 3 the edit layer with the selected ones. Refused
 * merges must leave the stream and the undo count as they were.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../undo/UndoTestView.h"
#include "RecordingHost.h"
#include "core/CFileOperator.h"
#include "layers/CUndoRedoLayerBond.h"
#include "layers/LayerPanelSettings.h"

namespace {

// Five 8 x 8 layers of 8 bits filled 10, 20, 30, 40, 50 from the top (their
// numbers 0 to 4); the edit layer is the third. Index 0 is the background.
class LayerMerge : public ::testing::Test {
protected:
    LayerMerge() : view(8, 8, 8) {}
    void SetUp() override {
        CUndoRedoCommand::LastError().clear();
        std::fill(view.Layer(0).GetPixels(), view.Layer(0).GetPixels() + 64, uint8_t(10));
        for (int i = 1; i < 5; ++i) view.AddLayer(uint8_t(10 * (i + 1)));
        view.Page().GetLayers().SetCurrentIndex(2);
        // The fills and the edit index were set directly on the page, so the engine is brought up
        // to date with them here.
        view.engine->ResetAll(false);
    }
    std::vector<uint8_t> Stream() {
        CMemFile file;
        EXPECT_TRUE(view.data.WriteNativeStream(file));
        return file.Data();
    }
    bool Merge(int kind, bool up) {
        return view.undoList.Execute(std::make_unique<CUndoRedoLayerBond>(kind, up, &view), false);
    }
    std::vector<int> Numbers() {
        std::vector<int> numbers;
        for (int i = 0; i < view.Page().GetLayerCount(); ++i) numbers.push_back(view.Layer(i).GetNumber());
        return numbers;
    }
    // Undo gives the stream before, redo the one after, twice.
    void CheckUndoRedo(const std::vector<uint8_t>& before) {
        // Call this straight after the command, since the stream on entry counts as the redone
        // state. It ends on a redo, so the merge is in force again afterwards.
        const std::vector<uint8_t> after = Stream();
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(view.undoList.Undo());
            EXPECT_EQ(Stream(), before) << "undo " << i;
            ASSERT_TRUE(view.undoList.Redo());
            EXPECT_EQ(Stream(), after) << "redo " << i;
        }
    }

    RecordingHost host;
    UndoTestView view;
};

class LayerMergeBasis : public LayerMerge, public ::testing::WithParamInterface<bool> {};

TEST_P(LayerMergeBasis, TargetLayersOneAndThreeLeaveTwoAloneAndKeepTheResultByTheBasis) {
    const bool up = GetParam();
    {
        view.Page().GetLayers().SetCurrentIndex(3);
        view.Layer(1).SetSelected(true);
        view.Layer(1).GetPixels()[0] = 0;  // the background lets layer 3 through
        const std::vector<int> numbers = Numbers();
        const std::vector<uint8_t> before = Stream();
        ASSERT_TRUE(Merge(3, up)) << CUndoRedoCommand::LastError();
        EXPECT_EQ(view.undoList.GetUndoCommand()->GetName(), "選択レイヤを結合");
        ASSERT_EQ(view.Page().GetLayerCount(), 4);
        // Merging up leaves the result in layer 1. Merging down leaves it in layer 3, which has
        // moved to index 2 because layer 1 above it is gone.
        const int kept = up ? 1 : 2;
        EXPECT_EQ(view.Layer(kept).GetNumber(), numbers[up ? 1 : 3]);
        EXPECT_EQ(view.Page().GetEditLayerIndex(), kept);
        EXPECT_FALSE(view.Layer(kept).IsSelected());
        EXPECT_EQ(view.Layer(up ? 2 : 1).GetNumber(), numbers[2]);
        EXPECT_EQ(view.Layer(up ? 2 : 1).GetPixels()[5], 30) << "layer 2 untouched";
        // Pixel 0 of layer 1 was cleared to the background, so 40 shows from layer 3; pixel 1
        // still has the 20 of the upper layer.
        EXPECT_EQ(view.Layer(kept).GetPixels()[0], 40);
        EXPECT_EQ(view.Layer(kept).GetPixels()[1], 20);
        CheckUndoRedo(before);
    }
}

INSTANTIATE_TEST_SUITE_P(Both, LayerMergeBasis, ::testing::Bool());

TEST_F(LayerMerge, DownAllAndShownMergeTheirLayers) {
    view.Layer(2).SetGrouped(true);  // layer 1 heads a group
    std::vector<uint8_t> before = Stream();
    ASSERT_TRUE(Merge(0, false));
    EXPECT_EQ(view.undoList.GetUndoCommand()->GetName(), "下のレイヤと結合");
    EXPECT_EQ(view.Page().GetLayerCount(), 4);
    EXPECT_EQ(view.Page().GetEditLayerIndex(), 2) << "the lower layer keeps the result";
    EXPECT_EQ(view.Layer(2).GetNumber(), 3);
    EXPECT_EQ(view.Layer(2).GetPixels()[0], 30);
    CheckUndoRedo(before);

    // CheckUndoRedo left the merge done, so this undo brings the five layers back for the next
    // kind.
    ASSERT_TRUE(view.undoList.Undo());
    view.Layer(0).SetVisible(false);
    view.engine->ResetAll(false);
    before = Stream();
    ASSERT_TRUE(Merge(1, true));
    EXPECT_EQ(view.Page().GetLayerCount(), 2);
    EXPECT_EQ(view.Layer(1).GetNumber(), 1);
    EXPECT_EQ(view.Layer(0).GetNumber(), 0) << "a hidden layer is not merged";
    CheckUndoRedo(before);

    ASSERT_TRUE(view.undoList.Undo());
    before = Stream();
    // Layer 0 is still hidden here, yet one layer is left and it holds 10: kind 2 takes hidden
    // layers too.
    ASSERT_TRUE(Merge(2, true));
    EXPECT_EQ(view.Page().GetLayerCount(), 1);
    EXPECT_EQ(view.Layer(0).GetPixels()[0], 10);
    CheckUndoRedo(before);
}

struct Refusal {
    int kind;
    std::function<void(UndoTestView&)> setup;
    const char* message;
};

const std::vector<Refusal>& Refusals() {
    // Built on the first call; the suite below takes its range from the size, so a new row becomes
    // a test of its own.
    static const std::vector<Refusal> cases = {
        {2, [](UndoTestView& v) { v.Layer(3).SetLock(true); }, "処理対象レイヤがロックされています。"},
        {0, [](UndoTestView& v) { v.Layer(0).SetSelected(true); },
         "複数レイヤが選択されている場合、このコマンドは実行出来ません。\n「選択レイヤを結合」等を実行してください。"},
        {0, [](UndoTestView& v) { v.Page().GetLayers().SetCurrentIndex(4); }, "編集レイヤの下にレイヤが有りません。"},
        {3, [](UndoTestView&) {}, "選択レイヤが複数存在しないため、結合させる事が出来ません。"},
        {1,
         [](UndoTestView& v) {
             // Mode 1 shows the edit layer alone, which leaves kind 1 a single layer to merge.
             v.Page().SetVisibleMode(1);
             v.engine->ResetAll(false);
         },
         "可視レイヤが複数存在しないため、結合させる事が出来ません。"},
    };
    return cases;
}

class LayerMergeRefusal : public LayerMerge, public ::testing::WithParamInterface<size_t> {};

TEST_P(LayerMergeRefusal, ChangesNothing) {
    const Refusal& c = Refusals()[GetParam()];
    c.setup(view);
    const std::vector<uint8_t> before = Stream();
    EXPECT_FALSE(Merge(c.kind, true));
    // SetUp cleared the error text, so a match comes from this merge.
    EXPECT_EQ(CUndoRedoCommand::LastError(), c.message);
    EXPECT_EQ(Stream(), before);
    EXPECT_EQ(view.undoList.GetUndoCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Each, LayerMergeRefusal, ::testing::Range(size_t(0), Refusals().size()));

}  // namespace

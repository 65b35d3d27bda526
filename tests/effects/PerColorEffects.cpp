// The image menu's per-colour effects, which pass every selected cell through
// the palette colour effects' transform.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "../undo/UndoTestView.h"
#include "effects/ImageEffectCommands.h"
#include "effects/PerColorEffects.h"
#include "view/ViewImageCommands.h"

namespace {

// A 24-bit row of three cells: pure red, a grey, and (B 10, G 20, R 30).
class PerColorEffects : public ::testing::Test {
protected:
    PerColorEffects() : view(3, 1, 24) {
        const uint8_t cells[] = {0, 0, 255, 77, 77, 77, 10, 20, 30};
        std::copy(std::begin(cells), std::end(cells), view.Layer(0).GetPixels());
    }
    bool Run(std::unique_ptr<CUndoRedoCommand> command) { return view.undoList.Execute(std::move(command), true); }
    std::vector<uint8_t> Pixels() { return view.Pixels(0); }

    UndoTestView view;
};

TEST_F(PerColorEffects, NegativeTwiceGivesTheImageBackExactly) {
    const std::vector<uint8_t> before = Pixels();
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoImageEffectColorNega>(&view)));
    EXPECT_EQ(Pixels(), (std::vector<uint8_t>{255, 255, 0, 178, 178, 178, 245, 235, 225}));
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoImageEffectColorNega>(&view)));
    EXPECT_EQ(Pixels(), before);
    view.undoList.Undo();
    view.undoList.Undo();
    EXPECT_EQ(Pixels(), before);
}

TEST_F(PerColorEffects, GreyScaleSwapAndHlsFollowTheColourTransform) {
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoImageEffectColorGrayScale>(&view)));
    EXPECT_EQ(Pixels()[0], 76);
    EXPECT_EQ(Pixels()[2], 76);
    view.undoList.Undo();
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoImageEffectColorSwapElement>(0, &view)));
    EXPECT_EQ(Pixels(), (std::vector<uint8_t>{255, 0, 0, 77, 77, 77, 30, 20, 10}));
    view.undoList.Undo();
    ASSERT_TRUE(Run(std::make_unique<CUndoRedoImageEffectColorHLSOffset>(90, 0, 200, &view)));
    const std::vector<uint8_t> out = Pixels();
    EXPECT_TRUE(out[3] == out[4] && out[4] == out[5]) << "a grey stays grey";
    EXPECT_GT(out[1], 100) << "red has turned towards green";
}

TEST_F(PerColorEffects, MenuItemsAreRegistered) {
    RegisterImageEffectCommands();
    for (int id : {33404, 33405, 33406, 33407, 33400, 33464, 33465, 33466})
        EXPECT_TRUE(HasImageEffectCommand(id)) << id;
}

}  // namespace

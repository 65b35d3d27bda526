// The image menu's per-colour effects, which pass every selected cell through
// the palette colour effects' transform.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "../undo/UndoTestView.h"
#include "core/CRuvo2Palette.h"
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

// On an indexed document the cells go through true colour and back to the
// nearest palette colour: (R 250, G 10, B 100) finds its own negative
// (R 5, G 245, B 155), not the colour with red and blue exchanged.
TEST(PerColorEffectsIndexed, NegativeFindsThePaletteColourOfEveryChannelInverted) {
    UndoTestView view(2, 1, 8);
    CRuvo2Palette& palette = *view.data.GetPalette(0);
    const auto setBgr = [&](int index, uint8_t b, uint8_t g, uint8_t r) {
        uint8_t* c = palette.GetColor(index);
        c[0] = b, c[1] = g, c[2] = r;
    };
    setBgr(200, 100, 10, 250);
    setBgr(201, 155, 245, 5);
    setBgr(202, 5, 245, 155);
    palette.RebuildColorTable();
    view.Layer(0).GetPixels()[0] = 200;
    view.Layer(0).GetPixels()[1] = 201;
    view.engine->ResetAll(false);
    ASSERT_TRUE(view.undoList.Execute(std::make_unique<CUndoRedoImageEffectColorNega>(&view), true));
    EXPECT_EQ(view.Pixels(0), (std::vector<uint8_t>{201, 200}));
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

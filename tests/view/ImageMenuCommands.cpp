// The image menu of the view: which items are enabled and checked, and what
// the colour count items, chip mode and trimming run.
#include <gtest/gtest.h>

#include <cstring>

#include "ViewHarness.h"
#include "core/CPage.h"
#include "platform/CCmdUI.h"
#include "undo/CUndoRedoBit.h"
#include "undo/CUndoRedoCommand.h"
#include "view/ViewImageCommands.h"

namespace {

using namespace ImageCommandId;

struct StateUI : CCmdUI {
    explicit StateUI(int id) : CCmdUI(id) {}
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
    // Starts as enabled, so an item counts as disabled only if the view's update handler says so.
    bool enabled = true;
    int checked = 0;
};

constexpr int kFlipHorizontal = 33227;
constexpr int kIndexOffset = 33744;
constexpr int kPaletteToOne = 33468;
constexpr int kEdge = 33660;

struct CountingCommand : CUndoRedoCommand {
    explicit CountingCommand(IUndoRedoView* view, int* runs) : CUndoRedoCommand(view), runs(runs) {}
    // The comma expression counts the run and then returns true to report success; the counter
    // lives in the fixture.
    bool Execute() override { return ++*runs, true; }
    int* runs;
};

class ImageMenu : public ViewTest {
protected:
    // Factories are registered globally and capture the fixture, and the dialogs may point to an
    // object local to a test. Both have to go before those objects are used again; an empty
    // factory removes the registration.
    void TearDown() override {
        for (int id : {kFlipHorizontal, kIndexOffset, kPaletteToOne, kEdge}) RegisterImageEffectCommand(id, {});
        SetImageCommandDialogs(nullptr);
        ViewTest::TearDown();
    }
    // Also checks that the view answers for the id at all, since an unanswered item would
    // otherwise look enabled.
    StateUI Update(HarnessView& v, int id) {
        StateUI ui(id);
        EXPECT_TRUE(v.view.OnUpdateCommand(ui)) << id;
        return ui;
    }
    void RegisterEffects() {
        for (int id : {kFlipHorizontal, kIndexOffset, kPaletteToOne, kEdge})
            RegisterImageEffectCommand(
                id, [this](IUndoRedoView& view) { return std::make_unique<CountingCommand>(&view, &effectRuns); });
    }
    void AddPages(HarnessView& v, int count) {
        for (int i = 0; i < count; ++i) v.Data().InsertNewPage(v.Data().GetPageCount(), 64, 64);
    }
    int effectRuns = 0;
};

TEST_F(ImageMenu, EffectItemsWithoutAFactoryAreDisabledAndUnhandled) {
    HarnessView& v = Open();
    EXPECT_FALSE(v.view.HasCommand(kFlipHorizontal));
    RegisterEffects();
    EXPECT_TRUE(v.view.HasCommand(kFlipHorizontal));
    EXPECT_TRUE(Update(v, kFlipHorizontal).enabled);
    EXPECT_TRUE(v.view.OnCommand(kFlipHorizontal));
    EXPECT_EQ(effectRuns, 1);
}

TEST_F(ImageMenu, ImageRuleFollowsSelectedPagesAndLockedTargetLayers) {
    HarnessView& v = Open();
    RegisterEffects();
    v.Layer(0).SetLock(true);
    // The engine works with a collected list of target layers, so a changed lock has no effect on
    // the items until the list is collected again.
    v.Engine().CollectTargetLayers();
    EXPECT_FALSE(Update(v, kFlipHorizontal).enabled) << "one page, locked target layer";
    AddPages(v, 2);
    // With several pages selected the locked layer no longer disables the flip, whereas the edge
    // item is refused for that very number of pages.
    for (int i = 0; i < 3; ++i) v.Data().GetPage(i)->SetSelected(true);
    EXPECT_TRUE(Update(v, kFlipHorizontal).enabled) << "three pages selected";
    EXPECT_FALSE(Update(v, kEdge).enabled) << "edge needs exactly one page";
}

TEST_F(ImageMenu, TrueColourDisablesIndexedItemsAndTwentyFourBitsDoesNothing) {
    HarnessView& v = Open("rgb", 8, 8, 24);
    RegisterEffects();
    EXPECT_FALSE(Update(v, kIndexOffset).enabled);
    EXPECT_FALSE(Update(v, kPaletteToOne).enabled);
    EXPECT_FALSE(Update(v, kMaximizeColors).enabled);
    EXPECT_EQ(Update(v, kBits24).checked, 1);
    // The command is accepted, but the depth is already 24, so no undo step is made.
    EXPECT_TRUE(v.view.OnCommand(kBits24));
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 0);
    EXPECT_TRUE(Update(v, kBits15).enabled);
    EXPECT_TRUE(v.view.OnCommand(kBits15));
    EXPECT_EQ(v.Data().GetBitDepth(), 15);
    // 15-bit images still use three bytes a pixel in the engine; only the depth kept by the data
    // changes.
    EXPECT_EQ(v.Engine().GetBytesPerPixel(), 3);
    EXPECT_FALSE(Update(v, kColors16).enabled) << "the reduction waits for the colour reduction";
}

TEST_F(ImageMenu, SixteenColoursAreCheckedAndMaximisingRaisesFourteen) {
    HarnessView& v = Open();
    // 16 is the most that 4 bits can index, so the count is lowered together with the depth.
    v.Data().SetColorCount(16);
    v.Data().ChangeBitDepth(4);
    EXPECT_EQ(Update(v, kColors16).checked, 1);
    EXPECT_EQ(Update(v, kColors256).checked, 0);
    EXPECT_TRUE(Update(v, kColors256).enabled);
    EXPECT_FALSE(Update(v, kColors2).enabled) << "a decrease is a reduction";

    v.Data().SetColorCount(14);
    // 14 matches none of the fixed counts, so the check mark goes to the item that asks for a
    // number. Maximising then fills the 4 bits up to 16 without changing the depth.
    EXPECT_EQ(Update(v, kColorsAsk).checked, 1);
    ASSERT_TRUE(v.view.OnCommand(kMaximizeColors));
    EXPECT_EQ(v.Data().GetColorCount(), 16);
    EXPECT_EQ(v.Data().GetBitDepth(), 4);
    v.view.OnEditUndo();
    EXPECT_EQ(v.Data().GetColorCount(), 14);
}

TEST_F(ImageMenu, AskedColourCountRunsTheIncreaseAndCancelDoesNothing) {
    struct Asker : IImageCommandDialogs {
        std::optional<int> AskColorCount(int initial) override {
            asked = initial;
            return answer;
        }
        // Empty until the test fills it, which stands for a cancelled dialog. The command still
        // counts as handled then, but the colours stay as they are.
        std::optional<int> answer;
        int asked = 0;
    } asker;
    HarnessView& v = Open();
    v.Data().SetColorCount(16);
    v.Data().ChangeBitDepth(4);
    SetImageCommandDialogs(&asker);
    EXPECT_TRUE(v.view.OnCommand(kColorsAsk));
    // The dialog is offered the current count as its starting value.
    EXPECT_EQ(asker.asked, 16);
    EXPECT_EQ(v.Data().GetColorCount(), 16);
    // 40 colours do not fit in 4 bits, so the increase also raises the depth to 8.
    asker.answer = 40;
    v.view.OnCommand(kColorsAsk);
    EXPECT_EQ(v.Data().GetColorCount(), 40);
    EXPECT_EQ(v.Data().GetBitDepth(), 8);
}

// The first four fields are passed to ChooseDepthStep in this order: the current depth and count,
// then the target depth and count. The last is the expected step.
struct DepthCase {
    int depth, count, targetDepth, targetCount;
    DepthStep step;
};
class DepthSteps : public ::testing::TestWithParam<DepthCase> {};
TEST_P(DepthSteps, FirstMatchingRow) {
    const DepthCase& c = GetParam();
    EXPECT_EQ(ChooseDepthStep(c.depth, c.count, c.targetDepth, c.targetCount), c.step);
}
// Index depths (1, 4, 8) and RGB depths (15, 16, 24) form two groups. Crossing between them gives
// a conversion, staying inside one gives an increase or decrease, and equal values give none.
INSTANTIATE_TEST_SUITE_P(Table, DepthSteps,
                         ::testing::Values(DepthCase{4, 16, 8, 256, DepthStep::increaseIndex},
                                           DepthCase{4, 16, 1, 2, DepthStep::decreaseIndex},
                                           DepthCase{4, 16, 4, 16, DepthStep::none},
                                           DepthCase{8, 256, 16, 256, DepthStep::indexToRgb},
                                           DepthCase{24, 256, 4, 16, DepthStep::rgbToIndex},
                                           DepthCase{15, 256, 24, 256, DepthStep::increaseRgb},
                                           DepthCase{24, 256, 24, 256, DepthStep::none},
                                           DepthCase{24, 256, 15, 256, DepthStep::decreaseRgb}));

TEST(ColorCountValues, AskedValuesAndMaximising) {
    int depth = 0, count = 0;
    // A request for 1 is raised to 2 colours. 16 still fits in 4 bits, while 17 needs 8 bits and
    // keeps its exact count.
    ColorCountFromValue(1, depth, count);
    EXPECT_EQ(std::make_pair(depth, count), std::make_pair(1, 2));
    ColorCountFromValue(16, depth, count);
    EXPECT_EQ(std::make_pair(depth, count), std::make_pair(4, 16));
    ColorCountFromValue(17, depth, count);
    EXPECT_EQ(std::make_pair(depth, count), std::make_pair(8, 17));
    EXPECT_EQ(MaximizedColorCount(14), 16);
    EXPECT_EQ(MaximizedColorCount(2), 2);
    EXPECT_EQ(MaximizedColorCount(129), 256);
}

TEST_F(ImageMenu, ChipModeNeedsTwoHundredFiftySixColoursAndToggles) {
    HarnessView& v = Open("chips", 20, 12);
    EXPECT_TRUE(Update(v, kChipMode).enabled);
    EXPECT_EQ(Update(v, kChipMode).checked, 0);
    ASSERT_TRUE(v.view.OnCommand(kChipMode));
    EXPECT_TRUE(v.Data().IsChipMode());
    EXPECT_EQ(Update(v, kChipMode).checked, 1);
    // 20 pixels do not divide evenly into three columns, so the last, partly filled chip column is
    // counted as well.
    EXPECT_EQ(v.Data().GetCurrentPage()->GetChipColumns(), 3);
    v.view.OnEditUndo();
    EXPECT_FALSE(v.Data().IsChipMode());
    v.Data().SetColorCount(16);
    v.Data().ChangeBitDepth(4);
    EXPECT_FALSE(Update(v, kChipMode).enabled);
}

TEST_F(ImageMenu, TrimmingNeedsASelectionAndCropsThePage) {
    HarnessView& v = Open("trim", 16, 16);
    EXPECT_FALSE(Update(v, kTrimming).enabled);
    CImageSelection& s = v.Layer().GetSelection();
    // The rectangle is 8 wide and 6 high, the size the page must have after trimming. Creating it
    // does not suffice here: the mask cells are set to 1 to select them all, and the engine is
    // reset to pick up the change.
    s.Create(CRect(2, 3, 10, 9), nullptr, 1);
    std::memset(s.GetMask(), 1, s.GetCellCount());
    v.Engine().ResetAll(false);
    EXPECT_TRUE(Update(v, kTrimming).enabled);
    EXPECT_TRUE(Update(v, kReplicate).enabled);
    v.Layer().SetLock(true);
    v.Engine().CollectTargetLayers();
    EXPECT_FALSE(Update(v, kReplicate).enabled);
    EXPECT_FALSE(Update(v, kTrimming).enabled);
    v.Layer().SetLock(false);
    // Unlocking also needs a new collection, or the trim command below would still see the layer
    // as locked.
    v.Engine().CollectTargetLayers();
    ASSERT_TRUE(v.view.OnCommand(kTrimming));
    EXPECT_EQ(v.Data().GetCurrentPage()->GetWidth(), 8);
    EXPECT_EQ(v.Engine().GetImageSize(), CSize(8, 6));
    // Undo has to bring back the page and the engine's image size together, so both are checked.
    v.view.OnEditUndo();
    EXPECT_EQ(v.Data().GetCurrentPage()->GetWidth(), 16);
    EXPECT_EQ(v.Engine().GetImageSize(), CSize(16, 16));
}

}  // namespace

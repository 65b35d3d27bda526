/*
 * Checks which layers of a page are shown, how they are flattened and who holds the flattened
 * image. The tests fill small layers, set visibility, grouping and the current layer, and then
 * call view.Start(), which builds the composites from that state; later changes are brought in by
 * calls such as RebuildLayerComposites, UpdatePageComposite or RedrawImageRect. A single shown
 * layer needs no composite and is displayed from its own pixels. Many checks therefore compare
 * addresses, not just bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "EngineTestView.h"
#include "engine/EngineSettings.h"

namespace {
using Pixels = std::vector<uint8_t>;

class Composites : public ::testing::Test {
protected:
    void SetUp() override { GetEngineSettings() = EngineSettings(); }

    // One row of four indices per layer, top layer first; 0 is the
    // background index and lets the layers below show through.
    static void AddLayers(EngineTestView& view, const std::vector<Pixels>& rows, int page = 0) {
        CPage& p = view.Page(page);
        while (p.GetLayerCount() < int(rows.size())) p.AddLayer(0);
        // The layers are filled by index once there are enough of them, so it does not matter
        // where AddLayer puts a new one.
        for (size_t i = 0; i < rows.size(); ++i)
            std::memcpy(p.GetLayer(int(i))->GetPixels(), rows[i].data(), rows[i].size());
    }
    // Reads four bytes, which fits a 4-pixel row at 8 bits. A null image becomes an empty vector,
    // so a comparison fails instead of reading through null.
    static Pixels Row(const uint8_t* image) { return image ? Pixels(image, image + 4) : Pixels(); }
};

// Each layer reaches one column further than the one above it, so with all four visible the row
// reads 1, 2, 3, 4 and a column tells which layer it came from.
const std::vector<Pixels> kLayers = {{1, 0, 0, 0}, {2, 2, 0, 0}, {3, 3, 3, 0}, {4, 4, 4, 4}};
}  // namespace

TEST_F(Composites, ShownLayersAndDisplayImageByVisibleMode) {
    // above and below list the layers shown besides the edit layer. In mode 0 the hidden layer 2
    // drops out, so column 2 shows the 4 of layer 3. Modes 3 to 6 show layer 2 although it is
    // hidden, and mode 9 gives the same result as mode 1.
    struct Case {
        int mode, edit;
        std::vector<int> above, below;
        Pixels display;
        // A side gets a buffer when it has two layers to combine, as above in mode 4 and below in
        // mode 5; a single layer on a side gets none.
        bool aboveBuffer, belowBuffer;
    };
    // Layer 2 is hidden; layer 2 is grouped under layer 1.
    const Case cases[] = {
        {0, 1, {0}, {3}, {1, 2, 4, 4}, false, false},  {1, 1, {}, {}, {2, 2, 0, 0}, false, false},
        {2, 1, {0}, {}, {1, 2, 0, 0}, false, false},   {2, 0, {}, {}, {1, 0, 0, 0}, false, false},
        {3, 1, {}, {2}, {2, 2, 3, 0}, false, false},   {4, 2, {0, 1}, {}, {1, 2, 3, 0}, true, false},
        {5, 1, {}, {2, 3}, {2, 2, 3, 4}, false, true}, {6, 1, {}, {2}, {2, 2, 3, 0}, false, false},
        {9, 1, {}, {}, {2, 2, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        EngineTestView view(4, 1, 8);
        AddLayers(view, kLayers);
        view.Layer(2).SetVisible(false);
        view.Layer(2).SetGrouped(true);
        view.Page().SetVisibleMode(uint8_t(c.mode));
        view.Page().GetLayers().SetCurrentIndex(c.edit);
        CImageEditor& engine = view.Start();
        EXPECT_EQ(engine.GetAboveLayers(), c.above) << "mode " << c.mode;
        EXPECT_EQ(engine.GetBelowLayers(), c.below) << "mode " << c.mode;
        EXPECT_EQ(Row(engine.GetDisplayImage()), c.display) << "mode " << c.mode;
        EXPECT_EQ(engine.HasAboveBuffer(), c.aboveBuffer) << "mode " << c.mode;
        EXPECT_EQ(engine.HasBelowBuffer(), c.belowBuffer) << "mode " << c.mode;
        EXPECT_EQ(view.Page().GetDisplayImage(), engine.GetDisplayImage());
        int marked = 0;
        // The count of shown layers includes the edit layer, so its mark belongs in this sum too.
        for (int i = 0; i < 4; ++i) marked += view.Layer(i).GetCompositedMark();
        EXPECT_EQ(marked, engine.GetShownLayerCount()) << "mode " << c.mode;
        if (engine.GetShownLayerCount() == 1) {
            EXPECT_EQ(engine.GetEditComposite(), nullptr) << "mode " << c.mode;
            EXPECT_EQ(engine.GetDisplayImage(), view.Layer(c.edit).GetPixels());
        }
    }
}

TEST_F(Composites, AOneLayerPageHasNoCompositeBuffers) {
    EngineTestView view(4, 1, 8);
    view.data.InsertNewPage(1, 4, 1);
    CImageEditor& engine = view.Start();
    EXPECT_EQ(engine.GetEditComposite(), nullptr);
    EXPECT_FALSE(engine.HasAboveBuffer() || engine.HasBelowBuffer());
    EXPECT_EQ(engine.GetDisplayImage(), view.Layer(0).GetPixels());
    EXPECT_EQ(view.Page(1).GetComposite(), nullptr);
    EXPECT_EQ(view.Page(1).GetDisplayImage(), view.Layer(0, 1).GetPixels());
}

TEST_F(Composites, HiddenGroupHeadHidesItsGroupAndAnEmptyViewIsZero) {
    EngineTestView view(4, 1, 8);
    AddLayers(view, kLayers);
    view.Layer(1).SetVisible(false);
    view.Layer(2).SetGrouped(true);  // visible, but its head is hidden
    view.Page().GetLayers().SetCurrentIndex(3);
    CImageEditor& engine = view.Start();
    // Layer 2 drops out together with its head, so nothing covers columns 1 and 2 of the edit
    // layer and they show its 4.
    EXPECT_EQ(engine.GetAboveLayers(), std::vector<int>{0});
    EXPECT_EQ(Row(engine.GetDisplayImage()), (Pixels{1, 4, 4, 4}));

    // An index other than 0 tells the two possible fills apart: with no layer visible, the current
    // page's composite holds 0 and not the background index.
    view.data.GetBackColor().m_index = 9;
    for (int i = 0; i < 4; ++i) view.Layer(i).SetVisible(false);
    engine.RebuildLayerComposites();
    ASSERT_NE(engine.GetEditComposite(), nullptr);
    EXPECT_EQ(engine.GetDisplayImage(), engine.GetEditComposite());
    EXPECT_EQ(Row(engine.GetDisplayImage()), (Pixels{0, 0, 0, 0}));
}

TEST_F(Composites, OtherPagesAreFlattenedAndAnEmptyOneTakesTheBackgroundColour) {
    EngineTestView view(2, 1, 24);
    view.data.GetBackColor().m_color = RGBTRIPLE{7, 8, 9};
    view.data.InsertNewPage(1, 2, 1);
    view.Page(1).AddLayer(0);
    // The first pixel of top equals the background colour, so the 5, 5, 5 below shows through; the
    // second covers the 6, 6, 6. RGBTRIPLE stores blue, green, red, so its bytes compare directly
    // with these.
    const uint8_t top[] = {7, 8, 9, 1, 1, 1}, bottom[] = {5, 5, 5, 6, 6, 6};
    std::memcpy(view.Layer(0, 1).GetPixels(), top, 6);
    std::memcpy(view.Layer(1, 1).GetPixels(), bottom, 6);
    view.Start();
    ASSERT_NE(view.Page(1).GetComposite(), nullptr);
    EXPECT_EQ(view.Page(1).GetDisplayImage(), view.Page(1).GetComposite());
    EXPECT_EQ(Pixels(view.Page(1).GetComposite(), view.Page(1).GetComposite() + 6), (Pixels{5, 5, 5, 1, 1, 1}));

    view.Layer(0, 1).SetVisible(false);
    view.Layer(1, 1).SetVisible(false);
    view.engine->UpdatePageComposite(view.Page(1), true, false);
    EXPECT_EQ(Pixels(view.Page(1).GetComposite(), view.Page(1).GetComposite() + 6), (Pixels{7, 8, 9, 7, 8, 9}));
}

TEST_F(Composites, DrawingRecomposesOnlyTheChangedRectangle) {
    EngineTestView view(4, 1, 8);
    AddLayers(view, kLayers);
    view.Page().GetLayers().SetCurrentIndex(3);
    CImageEditor& engine = view.Start();
    ASSERT_TRUE(engine.HasAboveBuffer());
    EXPECT_EQ(Row(engine.GetDisplayImage()), (Pixels{1, 2, 3, 4}));

    view.Layer(3).GetPixels()[3] = 8;  // the edit layer
    view.Layer(2).GetPixels()[3] = 5;  // a layer above, not a target
    // The last argument decides whether the above buffer is rebuilt. With false, the earlier
    // buffer, still 0 at column 3, lets the new 8 through. With true, it takes in the 5 of layer
    // 2, which then covers the 8.
    engine.RedrawImageRect(3, 0, 1, 1, false, true, false, true, false);
    EXPECT_EQ(Row(engine.GetDisplayImage()), (Pixels{1, 2, 3, 8}));  // one target: the above buffer is kept
    engine.RedrawImageRect(3, 0, 1, 1, false, true, false, true, true);
    EXPECT_EQ(Row(engine.GetDisplayImage()), (Pixels{1, 2, 3, 5}));
}

TEST_F(Composites, HandingOverGivesTheEditCompositeToThePage) {
    EngineTestView view(4, 1, 8);
    AddLayers(view, kLayers);
    CImageEditor& engine = view.Start();
    uint8_t* composite = engine.GetEditComposite();
    ASSERT_NE(composite, nullptr);
    // The buffer moves without a copy: the page gets the same address and the engine keeps none.
    // This is what lets page 0 go on showing its image after the switch to page 1.
    engine.HandOverEditComposite();
    EXPECT_EQ(engine.GetEditComposite(), nullptr);
    EXPECT_EQ(view.Page().GetComposite(), composite);
    EXPECT_EQ(view.Page().GetDisplayImage(), composite);

    view.data.InsertNewPage(1, 4, 1);
    view.data.GetPages().SetCurrentIndex(1);
    engine.BindCurrentLayer();
    engine.RebuildLayerComposites();
    EXPECT_EQ(Row(view.Page(0).GetDisplayImage()), (Pixels{1, 2, 3, 4}));
    engine.FreeComposites();
    EXPECT_EQ(engine.GetDisplayImage(), nullptr);
}

TEST_F(Composites, APageKeepsTheCompositeItShowsWhenTheEngineGoes) {
    EngineTestView view(4, 1, 8);
    AddLayers(view, kLayers);
    view.Start();
    const uint8_t* shown = view.Page().GetDisplayImage();
    ASSERT_EQ(shown, view.engine->GetEditComposite());
    // The engine must leave its composite to the page and not free it, because the page goes on
    // displaying that address and the row is read from it below.
    view.engine.reset();
    EXPECT_EQ(view.Page().GetComposite(), shown);
    EXPECT_EQ(Row(view.Page().GetDisplayImage()), (Pixels{1, 2, 3, 4}));
}

TEST_F(Composites, AResizedOtherPageGetsAFittingComposite) {
    EngineTestView view(4, 1, 8);
    view.data.InsertNewPage(1, 2, 1);
    view.Page(1).AddLayer(0);
    view.Start();
    // Start ran while the page was 2 x 1. The last pixel is now index 4095, so UpdatePageComposite
    // has to provide a larger buffer before it composes.
    view.Page(1).Resize(64, 64, true);
    view.Layer(1, 1).GetPixels()[64 * 64 - 1] = 7;
    view.engine->UpdatePageComposite(view.Page(1), true, false);
    EXPECT_EQ(view.Page(1).GetDisplayImage()[64 * 64 - 1], 7);
}

// What another page shows, never its edit layer in place of its shown one.
TEST_F(Composites, TheShownImageOfAnotherPageIsItsVisibleLayers) {
    EngineTestView view(4, 1, 8);
    view.data.InsertNewPage(1, 4, 1);
    AddLayers(view, {{1, 1, 1, 1}, {2, 0, 2, 0}, {3, 3, 3, 3}}, 1);
    // The page's current layer is hidden, so an image taken from it would show 1s in place of
    // layer 1's pixels.
    view.Page(1).GetLayers().SetCurrentIndex(0);
    view.Layer(0, 1).SetVisible(false);
    view.Layer(2, 1).SetVisible(false);
    CImageEditor& engine = view.Start();
    EXPECT_EQ(engine.GetShownImage(view.Page(1)), view.Layer(1, 1).GetPixels()) << "the one visible layer";
    view.Layer(2, 1).SetVisible(true);
    // With two layers visible a composite is needed: the zeros of layer 1 let the 3s of layer 2
    // through.
    engine.UpdatePageComposite(view.Page(1), true, false);
    EXPECT_EQ(Row(engine.GetShownImage(view.Page(1))), (Pixels{2, 3, 2, 3})) << "the visible layers composed";
    EXPECT_EQ(engine.GetShownImage(view.Page(0)), engine.GetDisplayImage());
}

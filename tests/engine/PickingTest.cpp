/*
 * Checks how the engine picks colours and layers under a point, restores pixels covered by upper
 * layers, and remaps buffers of indices. The picking tests build a view, fill the top row of its
 * layers, choose the current layer and then call Start(), whose engine does the work. Results are
 * read from the view's data, from the layers' bytes or from the calls PickView records. Layer 0 is
 * the topmost, and the value 0 serves as background in these rows. The covering and layer tests
 * run at 8 and 24 bits, so both depths are held to the same answers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "EngineTestView.h"
#include "engine/EngineSettings.h"
#include "platform/CWaitProgressBar.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Records what picking the edit layer asks of the view.
struct PickView : EngineTestView, ILayerPicker {
    PickView(int width, int height, int bitDepth, int colorCount = 256)
        : EngineTestView(width, height, bitDepth, colorCount) {
        // The view stores a pointer to itself, so a copy of it would still report to the
        // original's lists.
        services.layerPicker = this;
    }
    void EnsureLayerVisible(int layer) override { shown.push_back(layer); }
    void ChangeEditLayer(int layer) override { changed.push_back(layer); }
    std::vector<int> shown;
    std::vector<int> changed;
};

class Picking : public ::testing::Test {
protected:
    // The engine settings are global; starting from defaults keeps one test's changes out of the
    // next.
    void SetUp() override { GetEngineSettings() = EngineSettings(); }

    // Rows of four pixels per layer, top layer first (greys in true colour).
    static void Layers(EngineTestView& view, const std::vector<Bytes>& rows) {
        CPage& page = view.Page();
        while (page.GetLayerCount() < int(rows.size())) page.AddLayer(0);
        for (size_t i = 0; i < rows.size(); ++i) {
            CLayer& layer = *page.GetLayer(int(i));
            const int bpp = layer.GetBytesPerPixel();
            // The value is repeated over all bytes of the pixel: 7 becomes index 7 at 8 bits and
            // (7, 7, 7) at 24. Only y = 0 is written, and the layer must be at least four pixels
            // wide.
            for (int x = 0; x < 4; ++x) std::memset(layer.GetPixels() + x * bpp, rows[i][size_t(x)], size_t(bpp));
        }
    }
    static Bytes Row(const CLayer& layer) {
        Bytes row;
        // The first byte is enough, because the rows written here have equal bytes in each pixel.
        for (int x = 0; x < 4; ++x) row.push_back(layer.GetPixels()[x * layer.GetBytesPerPixel()]);
        return row;
    }
};
}  // namespace

TEST_F(Picking, PickColorFromTheLayerOrTheDisplayImage) {
    EngineTestView view(4, 1, 8);
    Layers(view, {{0, 7, 0, 0}, {3, 3, 3, 3}});
    view.Page().GetLayers().SetCurrentIndex(1);
    CImageEditor& engine = view.Start();
    // With both flags set, the pick takes 3 from the edit layer into the draw colour, although
    // layer 0 holds 7 above it. With both clear, the display image gives 7 to the back colour.
    engine.PickColor(CPoint(1, 0), true, true);
    EXPECT_EQ(view.data.GetDrawColor().m_index, 3);
    engine.PickColor(CPoint(1, 0), false, false);
    EXPECT_EQ(view.data.GetBackColor().m_index, 7);
    // Columns run from 0 to 3, so x = 4 is the first one outside.
    engine.PickColor(CPoint(4, 0), true, false);
    EXPECT_EQ(view.data.GetDrawColor().m_index, 3) << "outside the image nothing changes";

    EngineTestView colors(4, 1, 24);
    uint8_t* p = colors.Layer(0).GetPixels();
    const uint8_t inPalette[3] = {9, 9, 9}, absent[3] = {1, 2, 3};
    std::memcpy(p, inPalette, 3);
    std::memcpy(p + 3, absent, 3);
    CImageEditor& trueColor = colors.Start();
    trueColor.PickColor(CPoint(0, 0), true, true);
    EXPECT_EQ(colors.data.GetDrawColor().m_index, 9) << "the grey ramp holds (9, 9, 9) at 9";
    trueColor.PickColor(CPoint(1, 0), true, true);
    const RGBTRIPLE picked = colors.data.GetDrawColor().m_color;
    EXPECT_EQ(Bytes({picked.rgbtBlue, picked.rgbtGreen, picked.rgbtRed}), Bytes({1, 2, 3}));
    // The cast makes the expected value 255; a plain -1 would not compare equal to it.
    EXPECT_EQ(colors.data.GetDrawColor().m_index, uint8_t(-1)) << "a colour the palette lacks has index -1";
}

TEST_F(Picking, CoveredPointsAndRestoringUnderTheLayersAbove) {
    for (int depth : {8, 24}) {
        EngineTestView view(4, 1, depth);
        // Layer 0 has colour at x = 1 and x = 3, so just these two pixels of layer 1 are covered.
        Layers(view, {{0, 7, 0, 5}, {1, 1, 1, 1}});
        view.Page().GetLayers().SetCurrentIndex(1);
        CImageEditor& engine = view.Start();
        EXPECT_FALSE(engine.IsCoveredByUpperLayers(CPoint(0, 0))) << depth;
        EXPECT_TRUE(engine.IsCoveredByUpperLayers(CPoint(1, 0))) << depth;
        EXPECT_FALSE(engine.IsCoveredByUpperLayers(CPoint(-1, 0)));

        std::memset(view.Layer(1).GetPixels(), 9, view.Layer(1).GetPixelBytes());  // drawn over, not committed
        // The rectangle reaches past the image and is cut to x = 0 to 2 of the only row. Pixel 1
        // goes back to 1, while pixel 3 is covered too but lies outside and keeps its 9.
        engine.RestoreCoveredPixels(CRect(-5, -5, 3, 3));
        EXPECT_EQ(Row(view.Layer(1)), (Bytes{9, 1, 9, 9})) << "only covered pixels of the rectangle: " << depth;
        engine.RestoreCoveredPixels(CRect(0, 0, 4, 1));
        EXPECT_EQ(Row(view.Layer(1)), (Bytes{9, 1, 9, 1}));
    }
    EngineTestView single(4, 1, 8);
    CImageEditor& engine = single.Start();
    EXPECT_FALSE(engine.IsCoveredByUpperLayers(CPoint(0, 0))) << "no layer above";

    // In chip mode every index of low nibble 0 is background.
    EngineTestView chips(4, 1, 8);
    // 16 is 0x10 with low nibble 0, so it covers nothing; 17 is 0x11 and covers the pixel below.
    Layers(chips, {{16, 17, 0, 0}, {1, 1, 1, 1}});
    chips.data.SetChipMode(true);
    chips.Page().GetLayers().SetCurrentIndex(1);
    CImageEditor& chipEngine = chips.Start();
    EXPECT_FALSE(chipEngine.IsCoveredByUpperLayers(CPoint(0, 0)));
    EXPECT_TRUE(chipEngine.IsCoveredByUpperLayers(CPoint(1, 0)));
}

TEST_F(Picking, EditLayerUnderTheCursor) {
    // The two lists are the exact calls expected on the picker. Finding the edit layer itself asks
    // to show it (x = 2), finding another layer asks to change to it (x = 1), and finding nothing
    // or having the cursor outside the view makes no call.
    struct Case {
        int x;
        bool inView;
        std::vector<int> shown, changed;
    };
    // Layer 0 hidden with colour everywhere; layer 1 colour at 1; the edit
    // layer 2 colour at 2; nothing at 3.
    const Case cases[] = {
        {1, true, {}, {1}}, {2, true, {2}, {}}, {3, true, {}, {}}, {0, true, {}, {}}, {1, false, {}, {}},
    };
    for (int depth : {8, 24}) {
        for (const Case& c : cases) {
            // A new view for each case starts with empty call lists.
            PickView view(4, 1, depth);
            Layers(view, {{6, 6, 6, 6}, {0, 4, 0, 0}, {0, 0, 5, 0}});
            view.Layer(0).SetVisible(false);
            view.Page().GetLayers().SetCurrentIndex(2);
            view.clientSize = CSize(4, 1);
            CImageEditor& engine = view.Start();
            view.cursorInView = c.inView;
            // PickEditLayerAtCursor takes no point, so the cursor position must be fed in first.
            engine.UpdateCursorPosition(CPoint(c.x, 0), true);
            ASSERT_EQ(engine.GetCursorImagePos(), CPoint(c.x, 0));
            engine.PickEditLayerAtCursor();
            EXPECT_EQ(view.shown, c.shown) << depth << " x " << c.x;
            EXPECT_EQ(view.changed, c.changed) << depth << " x " << c.x;
        }
    }
}

TEST_F(Picking, RemapIndicesStepsTheProgressOncePerRow) {
    EngineTestView view(4, 3, 8);
    CImageEditor& engine = view.Start();
    uint8_t map[256];
    // The identity map leaves the buffer as it was, so this first call shows the progress steps
    // alone: three rows, three steps.
    for (int i = 0; i < 256; ++i) map[i] = uint8_t(i);
    Bytes buffer = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    CWaitProgressBar progress("", 3);
    engine.RemapIndices(buffer.data(), map, 4, 4, 3, &progress);
    EXPECT_EQ(buffer, (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(progress.m_current, 3);
    map[2] = 200;
    // The progress bar is optional. buffer[1] holds 2, which the changed map turns into 200.
    engine.RemapIndices(buffer.data(), map, 4, 4, 3, nullptr);
    EXPECT_EQ(buffer[1], 200);

    EngineTestView colors(4, 1, 24);
    colors.Start().RemapIndices(buffer.data(), map, 4, 4, 1, nullptr);
    EXPECT_EQ(buffer[0], 1) << "true colour does nothing";
}

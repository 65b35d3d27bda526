// The animation player's sources bound to an editing view: layer order,
// palettes, the page canvas and origin, the automatic choice and the view's
// one slot.
#include <gtest/gtest.h>

#include <algorithm>

#include "../view/ViewHarness.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Palette.h"
#include "layers/FrameSourcesView.h"

namespace {

class ViewFrameSources : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        RegisterViewFrameSources();
    }
    void TearDown() override {
        SetFrameSourceFactory(nullptr);
        ViewTest::TearDown();
    }
    // One pixel canvas byte of the composed frame.
    static std::vector<uint8_t> Canvas(CFrameSource& source) {
        const CSize size = source.GetCanvasSize();
        std::vector<uint8_t> canvas(size_t(size.cx) * size_t(size.cy) * 3, 0);
        source.DrawFrame(canvas.data(), size, nullptr);
        return canvas;
    }
};

TEST_F(ViewFrameSources, LayersPlayFromTheLastArrayElement) {
    HarnessView& v = Open("a", 4, 4, 24);
    CPage& page = *v.Data().GetCurrentPage();
    ASSERT_TRUE(page.AddLayer(1));
    ASSERT_TRUE(page.AddLayer(2));
    for (int i = 0; i < 3; ++i) std::fill_n(page.GetLayer(i)->GetPixels(), 4 * 4 * 3, uint8_t(10 * (i + 1)));
    CFrameSource* source = v.view.GetFrameSource(false, int(FrameSourceKind::layer));
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->GetFrameCount(), 3);
    std::vector<uint8_t> shown;
    for (int frame = 0; frame < 3; ++frame) {
        source->SetCurrentFrame(frame);
        shown.push_back(Canvas(*source)[0]);
    }
    EXPECT_EQ(shown, (std::vector<uint8_t>{30, 20, 10}));
    // Reflecting frame 0 makes the last layer the edit layer, one undo step.
    source->SetCurrentFrame(0);
    source->ReflectToEditor(1);
    EXPECT_EQ(page.GetEditLayerIndex(), 2);
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 1);
    // The same kind is kept; another replaces it.
    EXPECT_EQ(v.view.GetFrameSource(true, 0), source);
    EXPECT_EQ(v.view.GetFrameSource(false, int(FrameSourceKind::palette))->GetKind(), FrameSourceKind::palette);
}

TEST_F(ViewFrameSources, PalettesAlwaysClearAndAreAllUsed) {
    HarnessView& v = Open("a", 4, 4, 8);
    ASSERT_TRUE(v.Data().InsertNewPalette(1));
    v.Data().GetPalette(1)->GetFrame().SetAfterMode(1);
    std::fill_n(v.Layer().GetPixels(), 16, uint8_t(5));
    v.Data().GetPalette(1)->GetColor(5)[0] = 77;
    // Two palettes and one page: the automatic choice is the palette kind.
    CFrameSource* source = v.view.GetFrameSource(true, 0);
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->GetKind(), FrameSourceKind::palette);
    ASSERT_EQ(source->GetFrameCount(), 2);
    for (int frame = 0; frame < 2; ++frame) {
        source->SetCurrentFrame(frame);
        EXPECT_EQ(source->GetFrameDisposal(), kDisposalBackground);
        EXPECT_TRUE(source->IsFrameUsed());
    }
    v.view.GetImageEditor()->ResetAll(false);
    EXPECT_EQ(Canvas(*source)[0], 77);
}

// Pages of two layers: a figure (index 10 + page) on the top layer, the rest
// of it transparent, over a bottom layer of index 1 + page. The page and the
// palette sources draw the merged page, the edit page included, whose
// composite the engine does not keep.
TEST_F(ViewFrameSources, PageAndPaletteSourcesDrawTheMergedPage) {
    HarnessView& v = Open("a", 4, 4, 8);
    CRuvo2Data& data = v.Data();
    ASSERT_TRUE(data.InsertNewPage(1, 4, 4));
    ASSERT_TRUE(data.InsertNewPalette(1));
    const uint8_t back = data.GetBackColor().m_index;
    for (int p = 0; p < 2; ++p) {
        for (int k = 0; k < 2; ++k)
            for (int i : {1 + p, 10 + p}) std::fill_n(data.GetPalette(k)->GetColor(i), 3, uint8_t(20 * i + 7 * k));
        CPage& page = *data.GetPage(p);
        ASSERT_TRUE(page.AddLayer(0));
        std::fill_n(page.GetLayer(0)->GetPixels(), 16, back);
        page.GetLayer(0)->GetPixels()[5] = uint8_t(10 + p);
        std::fill_n(page.GetLayer(1)->GetPixels(), 16, uint8_t(1 + p));
    }
    data.GetPages().SetCurrentIndex(0);
    v.view.GetImageEditor()->ResetAll(false);
    ASSERT_EQ(data.GetPage(0)->GetComposite(), nullptr) << "the edit page keeps none";
    // How many canvas pixels show the colour.
    auto count = [](const std::vector<uint8_t>& canvas, const uint8_t* bgr) {
        int n = 0;
        for (size_t i = 0; i + 2 < canvas.size(); i += 3) n += std::equal(bgr, bgr + 3, &canvas[i]) ? 1 : 0;
        return n;
    };
    // The frame's canvas shows the top layer's one pixel and the bottom layer's 15.
    auto expectFrame = [&](CFrameSource& source, int frame, const uint8_t* top, const uint8_t* bottom) {
        SCOPED_TRACE(frame);
        source.SetCurrentFrame(frame);
        const std::vector<uint8_t> canvas = Canvas(source);
        EXPECT_EQ(count(canvas, top), 1);
        EXPECT_EQ(count(canvas, bottom), 15);
    };
    CFrameSource* pages = v.view.GetFrameSource(false, int(FrameSourceKind::page));
    ASSERT_NE(pages, nullptr);
    for (int p = 0; p < 2; ++p)
        expectFrame(*pages, p, data.GetPalette(0)->GetColor(10 + p), data.GetPalette(0)->GetColor(1 + p));
    CFrameSource* palettes = v.view.GetFrameSource(false, int(FrameSourceKind::palette));
    ASSERT_NE(palettes, nullptr);
    for (int k = 0; k < 2; ++k)
        expectFrame(*palettes, k, data.GetPalette(k)->GetColor(10), data.GetPalette(k)->GetColor(1));
}

TEST_F(ViewFrameSources, PageCanvasFollowsTheFrameBounds) {
    HarnessView& v = Open("a", 16, 16, 24);
    ASSERT_TRUE(v.Data().InsertNewPage(1, 16, 16));
    v.Data().GetPage(0)->GetFrame().GetDestX().SetValue(-8);
    v.Data().GetPage(0)->GetFrame().GetDestY().SetValue(-8);
    CFrameSource* source = v.view.GetFrameSource(true, 0);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetKind(), FrameSourceKind::page);
    EXPECT_EQ(source->GetCanvasSize(), CSize(24, 24));
    EXPECT_EQ(source->GetCanvasOrigin(), CPoint(8, 8));
}

}  // namespace

#include <gtest/gtest.h>

#include <cstring>

#include "EngineTestView.h"
#include "ScreenTestSupport.h"
#include "engine/BlendTables.h"
#include "engine/CDibSection24Bit.h"
#include "engine/CDibSection32Bit.h"
#include "engine/CDibSection8Bit.h"
#include "engine/COnionskin.h"
#include "engine/EngineSettings.h"
#include "engine/IImageWindow.h"
#include "engine/RowBands.h"
#include "engine/VectorLevel.h"
#include "engine/ZoomScrollBars.h"

namespace {
constexpr uint32_t kSentinel = 0x5A5A5A;
// Image pixel i = y * 8 + x of the 8 x 8 fixture is named by kNames[i].
const std::string kNames = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789@#";

// The fixture's colour at (x, y), blue first; indexed pages hold index
// 1 + y * 8 + x whose palette colour is the same.
uint32_t FixtureColor(int x, int y) { return Bgr(uint8_t(10 + x), uint8_t(20 + y), 30); }

std::map<char, uint32_t> FixtureNames() {
    std::map<char, uint32_t> names;
    for (int i = 0; i < 64; ++i) names[kNames[size_t(i)]] = FixtureColor(i % 8, i / 8);
    return names;
}

void SetPaletteColor(EngineTestView& view, int index, uint32_t color) {
    uint8_t* c = view.data.GetPalette(0)->GetColor(index);
    c[0] = uint8_t(color);
    c[1] = uint8_t(color >> 8);
    c[2] = uint8_t(color >> 16);
    view.data.GetPalette(0)->RebuildColorTable();
}

// A pixel of a layer: an index, or the colour's three bytes.
void SetPixel(CLayer& layer, int x, int y, uint32_t value) {
    const int bpp = layer.GetBytesPerPixel();
    uint8_t* p = layer.GetPixels() + (size_t(y) * size_t(layer.GetWidth()) + size_t(x)) * size_t(bpp);
    for (int k = 0; k < bpp; ++k) p[k] = uint8_t(value >> (8 * k));
}

struct EngineKind {
    int depth;
    bool to32;
    const char* name;
};

class Rendering : public ::testing::TestWithParam<EngineKind> {
protected:
    void SetUp() override {
        GetEngineSettings() = EngineSettings();
        GetEngineSettings().view32Bit = GetParam().to32;
        GetOnionskinSettings() = OnionskinSettings();
    }
    void TearDown() override {
        GetEngineSettings() = EngineSettings();
        GetOnionskinSettings() = OnionskinSettings();
        RowBands::SetLeastBandBytes(0);
        VectorLevel::Reset();
    }
    bool Indexed() const { return GetParam().depth == 8; }
    // The colour the document shows for a value: an index through the palette.
    uint32_t Value(EngineTestView& view, int index, uint32_t color) {
        if (!Indexed()) return color;
        SetPaletteColor(view, index, color);
        return uint32_t(index);
    }
    // Starts the engine at the zoom, scrolled to (sx, sy), the screen filled
    // with the sentinel.
    CImageEditor& Start(EngineTestView& view, int zoom, CPoint scroll = CPoint()) {
        CImageEditor& engine = view.Start();
        engine.SetZoom(zoom, nullptr, false, false, false, false);
        for (int i = 0; i < 3; ++i) engine.UpdateScrollBars();
        if (scroll != CPoint()) {
            EXPECT_TRUE(engine.ScrollTo(scroll.x, scroll.y, false, false));
        }
        EXPECT_EQ(engine.GetScreenDib().GetBits(), GetParam().to32 ? 32 : 24);
        FillScreen(engine.GetScreenDib(), kSentinel);
        return engine;
    }
    // Three 4 x 1 layers over a white back colour.
    void FillThreeLayers(EngineTestView& view, int editLayer) {
        view.clientSize = {4, 1};
        view.data.GetBackColor().m_color = RGBTRIPLE{255, 255, 255};
        view.data.GetBackColor().m_index = 0;
        const uint32_t back = Value(view, 0, Bgr(255, 255, 255));
        const uint32_t a = Value(view, 5, Bgr(100, 50, 200));
        const uint32_t e = Value(view, 6, Bgr(1, 2, 3));
        const uint32_t black = Value(view, 7, Bgr(0, 0, 0));
        view.Page().AddLayer(0);
        view.Page().AddLayer(0);
        view.Page().GetLayers().SetCurrentIndex(editLayer);
        const uint32_t layers[3][4] = {{a, back, back, back}, {e, e, back, back}, {black, black, back, black}};
        for (int l = 0; l < 3; ++l)
            for (int x = 0; x < 4; ++x) SetPixel(view.Layer(l), x, 0, layers[l][x]);
    }
    // Page 0 holds the three layers, page 1 one layer; the screen shows them
    // unzoomed.
    CImageEditor& StartThreeLayersAndANextPage(EngineTestView& view, int editLayer) {
        FillThreeLayers(view, editLayer);
        const uint32_t a = Value(view, 5, Bgr(100, 50, 200));
        view.data.InsertNewPage(1, 4, 1);
        for (int x = 0; x < 4; ++x) SetPixel(view.Layer(0, 1), x, 0, a);
        return Start(view, 1);
    }
    static std::vector<uint32_t> ScreenRow(CImageEditor& engine) {
        std::vector<uint32_t> pixels;
        for (int x = 0; x < 4; ++x) pixels.push_back(ScreenPixel(engine.GetScreenDib(), x, 0));
        return pixels;
    }
};

// The 8 x 8 fixture page in the engine's depth.
void FillFixture(EngineTestView& view, bool indexed) {
    CLayer& layer = view.Layer(0);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int index = 1 + y * 8 + x;
            if (indexed) SetPaletteColor(view, index, FixtureColor(x, y));
            SetPixel(layer, x, y, indexed ? uint32_t(index) : FixtureColor(x, y));
        }
    }
}
}  // namespace

TEST_P(Rendering, PlainPixelsLandWhereTheZoomPutsThem) {
    struct Case {
        int zoom;
        CSize client;
        CPoint scroll;
        CRect rect;
        bool gaps;
        std::vector<std::string> picture;
    };
    const Case cases[] = {
        // Zoom 1: a 3 x 2 rectangle one pixel right of the scroll position.
        {1, {8, 8}, {0, 0}, {1, 0, 4, 2}, true, {".bcd", ".jkl"}},
        // Whole and odd runs, as scrolling renders them.
        {1, {8, 8}, {0, 0}, {0, 2, 8, 3}, false, {"", "", "qrstuvwx"}},
        {1, {8, 8}, {0, 0}, {1, 3, 8, 5}, false, {"", "", "", ".zABCDEF", ".HIJKLMN"}},
        // Zoom 2 with gaps: only each cell's bottom-right pixel.
        {2, {16, 16}, {0, 0}, {0, 0, 2, 2}, true, {"....", ".a.b", "....", ".i.j"}},
        // Scrolled: image column sx + 1 starts one cell right of the edge.
        {4, {8, 8}, {2, 1}, {3, 1, 5, 2}, false, {"....llllmmmm", "....llllmmmm", "....llllmmmm", "....llllmmmm"}},
        {3, {6, 6}, {2, 2}, {2, 2, 4, 3}, true, {"......", ".ss.tt", ".ss.tt"}},
        // Zoom 4: a 3 x 3 block at (1, 1) of the cell, or the whole cell.
        {4, {32, 32}, {0, 0}, {1, 0, 2, 1}, true, {"........", ".....bbb", ".....bbb", ".....bbb"}},
        {4, {32, 32}, {0, 0}, {0, 1, 1, 2}, false, {"", "", "", "", "iiii", "iiii", "iiii", "iiii"}},
        // Reduction: the top-left pixel of every 3 x 3 block.
        {-3, {3, 3}, {0, 0}, {0, 0, 7, 3}, false, {"adg"}},
        {-3, {3, 3}, {0, 0}, {3, 3, 8, 8}, true, {"", ".BE", ".Z2"}},
    };
    const std::map<char, uint32_t> names = FixtureNames();
    for (const Case& c : cases) {
        EngineTestView view(8, 8, GetParam().depth);
        view.clientSize = c.client;
        FillFixture(view, Indexed());
        CImageEditor& engine = Start(view, c.zoom, c.scroll);
        ASSERT_EQ(engine.GetHScroll().position, c.scroll.x);
        ASSERT_EQ(engine.GetVScroll().position, c.scroll.y);
        engine.RenderRect(c.rect.left, c.rect.top, c.rect.Width(), c.rect.Height(), c.gaps);
        EXPECT_TRUE(ScreenMatches(engine.GetScreenDib(), c.picture, names, kSentinel))
            << GetParam().name << " zoom " << c.zoom << " rect " << c.rect.left << "," << c.rect.top;
    }
}

TEST_P(Rendering, OnionSkinPagesShowInBackColourPixelsOnly) {
    EngineTestView view(2, 1, GetParam().depth);
    view.clientSize = {2, 1};
    const uint32_t white = Bgr(255, 255, 255);
    view.data.GetBackColor().m_color = RGBTRIPLE{255, 255, 255};
    view.data.GetBackColor().m_index = 0;
    const uint32_t back = Value(view, 0, white);
    // One byte away from the back colour: opaque.
    const uint32_t nearly = Value(view, 1, Bgr(255, 255, 254));
    const uint32_t before = Value(view, 5, Bgr(100, 50, 200));
    view.data.InsertNewPage(0, 2, 1);
    view.data.GetPages().SetCurrentIndex(1);
    SetPixel(view.Layer(0, 0), 0, 0, before);
    SetPixel(view.Layer(0, 0), 1, 0, before);
    SetPixel(view.Layer(0, 1), 0, 0, back);
    SetPixel(view.Layer(0, 1), 1, 0, nearly);
    CImageEditor& engine = Start(view, 1);
    engine.GetOnionskin()->SelectMode(COnionskin::kModePageBefore);
    ASSERT_TRUE(engine.GetOnionskin()->IsActive());
    FillScreen(engine.GetScreenDib(), kSentinel);
    engine.RenderRectComposited(0, 0, 2, 1, false);
    // alpha[50][255] + alpha[50][c]: 127 + (50, 25, 100).
    EXPECT_TRUE(
        ScreenMatches(engine.GetScreenDib(), {"ab"}, {{'a', Bgr(177, 152, 227)}, {'b', Bgr(255, 255, 254)}}, kSentinel))
        << GetParam().name;
}

TEST_P(Rendering, OnionSkinLayerIsBlendedOverTheBackColourPixel) {
    EngineTestView view(2, 1, GetParam().depth);
    view.clientSize = {4, 2};
    view.data.GetBackColor().m_color = RGBTRIPLE{255, 255, 255};
    view.data.GetBackColor().m_index = 0;
    const uint32_t back = Value(view, 0, Bgr(255, 255, 255));
    const uint32_t own = Value(view, 2, Bgr(1, 2, 3));
    const uint32_t above = Value(view, 5, Bgr(100, 50, 200));
    view.Page().AddLayer(0);
    view.Page().GetLayers().SetCurrentIndex(1);
    view.Page().SetVisibleMode(1);  // only the edit layer is composited
    SetPixel(view.Layer(0), 0, 0, above);
    SetPixel(view.Layer(0), 1, 0, above);
    SetPixel(view.Layer(1), 0, 0, back);
    SetPixel(view.Layer(1), 1, 0, own);
    GetOnionskinSettings().alpha = 30;
    CImageEditor& engine = Start(view, 2);
    engine.GetOnionskin()->SelectMode(COnionskin::kModeLayerAbove);
    ASSERT_TRUE(engine.GetOnionskin()->IsActive());
    FillScreen(engine.GetScreenDib(), kSentinel);
    engine.RenderRectComposited(0, 0, 2, 1, true);
    // alpha[70][255] = 178 plus alpha[30] of (100, 50, 200) = (30, 15, 60).
    EXPECT_TRUE(ScreenMatches(engine.GetScreenDib(), {"....", ".a.b"}, {{'a', Bgr(208, 193, 238)}, {'b', Bgr(1, 2, 3)}},
                              kSentinel))
        << GetParam().name;
}

TEST_P(Rendering, PaleLayersAroundTheEditLayer) {
    EngineTestView view(4, 1, GetParam().depth);
    FillThreeLayers(view, 1);
    CImageEditor& engine = Start(view, 1);
    engine.SetPaleOtherLayers(true);
    ASSERT_TRUE(engine.UsesPaleLayers());
    engine.RenderRectOverlays(0, 0, 4, 1, false);
    // Above over white at 50: 127 + (50, 25, 100); white below gives 254.
    const std::map<char, uint32_t> colors = {
        {'a', Bgr(177, 152, 227)}, {'e', Bgr(1, 2, 3)}, {'w', Bgr(254, 254, 254)}, {'k', Bgr(127, 127, 127)}};
    EXPECT_TRUE(ScreenMatches(engine.GetScreenDib(), {"aewk"}, colors, kSentinel)) << GetParam().name;

    // Without the edit layer shown, the layers below show through it.
    view.Layer(1).SetVisible(false);
    engine.RebuildLayerComposites();
    FillScreen(engine.GetScreenDib(), kSentinel);
    engine.RenderRectOverlays(0, 0, 4, 1, false);
    EXPECT_TRUE(ScreenMatches(engine.GetScreenDib(), {"akwk"}, colors, kSentinel)) << GetParam().name;
}

// The redraw renders composited while the onion skin shows something, pale
// only while the onion skin is off: switched on with nothing to show, it
// renders plain.
TEST_P(Rendering, RedrawChoosesItsRenderByTheOnionSkinsOnFlagAndWhatItShows) {
    enum Render { kPlain, kPale, kComposited };
    struct Case {
        const char* name;
        uint8_t mode;
        int editLayer;
        bool pale;
        Render expected;
    };
    const Case cases[] = {
        {"off", COnionskin::kModeNone, 1, false, kPlain},
        {"off, pale", COnionskin::kModeNone, 1, true, kPale},
        {"showing the next page", COnionskin::kModePageAfter, 1, false, kComposited},
        {"showing the next page, pale", COnionskin::kModePageAfter, 1, true, kComposited},
        {"no page before the first", COnionskin::kModePageBefore, 1, false, kPlain},
        {"no page before the first, pale", COnionskin::kModePageBefore, 1, true, kPlain},
        {"no layer above the top", COnionskin::kModeLayerAbove, 0, false, kPlain},
        {"no layer above the top, pale", COnionskin::kModeLayerAbove, 0, true, kPlain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineTestView view(4, 1, GetParam().depth);
        CImageEditor& engine = StartThreeLayersAndANextPage(view, c.editLayer);
        engine.SetPaleOtherLayers(c.pale);
        if (c.mode != COnionskin::kModeNone) engine.GetOnionskin()->SelectMode(c.mode);
        ASSERT_EQ(engine.GetOnionskin()->IsOn(), c.mode != COnionskin::kModeNone);
        ASSERT_EQ(engine.GetOnionskin()->IsActive(), c.expected == kComposited);

        auto picture = [&engine] { return ScreenRow(engine); };
        std::vector<uint32_t> renders[3];
        for (int r = kPlain; r <= kComposited; ++r) {
            FillScreen(engine.GetScreenDib(), kSentinel);
            if (r == kPlain) engine.RenderRect(0, 0, 4, 1, false);
            if (r == kPale) engine.RenderRectOverlays(0, 0, 4, 1, false);
            if (r == kComposited) engine.RenderRectComposited(0, 0, 4, 1, false);
            renders[r] = picture();
        }
        for (int r = kPlain; r <= kComposited; ++r)
            if (r != c.expected && (c.pale || r != kPale) && (c.expected == kComposited || r != kComposited)) {
                ASSERT_NE(renders[r], renders[c.expected]) << "the fixture tells render " << r << " apart";
            }
        FillScreen(engine.GetScreenDib(), kSentinel);
        engine.RedrawImage();
        EXPECT_EQ(picture(), renders[c.expected]) << GetParam().name;
        EXPECT_EQ(engine.UsesPaleLayers(), c.expected == kPale) << GetParam().name;
    }
}

// Switched off, an onion skin that showed nothing gives the pale layers back
// on the screen at once.
TEST_P(Rendering, SwitchingOffAnOnionSkinThatShowedNothingRedrawsPale) {
    EngineTestView view(4, 1, GetParam().depth);
    CImageEditor& engine = StartThreeLayersAndANextPage(view, 1);
    engine.SetPaleOtherLayers(true);
    engine.RenderRectOverlays(0, 0, 4, 1, false);
    const std::vector<uint32_t> pale = ScreenRow(engine);
    COnionskin& onion = *engine.GetOnionskin();
    onion.SelectMode(COnionskin::kModePageBefore);
    ASSERT_FALSE(onion.IsActive());
    ASSERT_NE(ScreenRow(engine), pale);
    FillScreen(engine.GetScreenDib(), kSentinel);
    onion.SelectMode(COnionskin::kModePageBefore);
    ASSERT_FALSE(onion.IsOn());
    EXPECT_EQ(ScreenRow(engine), pale) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(EveryEngine, Rendering,
                         ::testing::Values(EngineKind{8, false, "indexed"}, EngineKind{8, true, "indexed to 32"},
                                           EngineKind{24, false, "true colour"},
                                           EngineKind{24, true, "true colour to 32"}));

namespace {
struct TestWindow : IImageWindow {
    int GetZoomFactor() const override { return zoom; }
    const ScrollBarState& GetHScrollState() const override { return h; }
    const ScrollBarState& GetVScrollState() const override { return v; }
    CDibSection& GetBackBuffer() override { return *buffer; }
    int zoom = 1;
    ScrollBarState h, v;
    CDibSection* buffer = nullptr;
};
}  // namespace

TEST(RenderPageToDib, IndexedWindowsGetIndicesOrColoursOfTheChosenSource) {
    GetEngineSettings() = EngineSettings();
    EngineTestView view(2, 1, 8);
    SetPaletteColor(view, 3, Bgr(9, 8, 7));
    SetPaletteColor(view, 4, Bgr(6, 5, 4));
    view.Page().AddLayer(0);  // layer 0 above the edit layer 1
    view.Page().GetLayers().SetCurrentIndex(1);
    SetPixel(view.Layer(0), 0, 0, 4);
    SetPixel(view.Layer(1), 0, 0, 3);
    SetPixel(view.Layer(1), 1, 0, 3);
    CImageEditor& engine = view.Start();

    CDibSection8Bit indices;
    ASSERT_TRUE(indices.CreateEx(4, 2, 8));
    TestWindow window;
    window.zoom = 2;
    window.buffer = &indices;
    window.h.position = -5;  // a centred small image: no scroll
    FillScreen(indices, 0x77);
    engine.RenderPageToDib(window, 0, 0, 2, 1, -1, -1, false, true);  // the edit layer, whole cells
    EXPECT_TRUE(ScreenMatches(indices, {"3333", "3333"}, {{'3', 3}}, 0x77));
    engine.RenderPageToDib(window, 0, 0, 2, 1, -1, -1, true, true);  // the flattened page
    EXPECT_TRUE(ScreenMatches(indices, {"4433", "4433"}, {{'3', 3}, {'4', 4}}, 0x77));

    CDibSection24Bit colors;
    ASSERT_TRUE(colors.Create(4, 2));
    window.buffer = &colors;
    FillScreen(colors, kSentinel);
    engine.RenderPageToDib(window, 0, 0, 2, 1, 0, 0, false, true);  // layer 0, with cell gaps
    EXPECT_TRUE(ScreenMatches(colors, {"....", ".a.b"}, {{'a', Bgr(6, 5, 4)}, {'b', Bgr(0, 0, 0)}}, kSentinel));

    // Indices that do not exist draw nothing; neither does a 32-bit buffer here.
    FillScreen(colors, kSentinel);
    engine.RenderPageToDib(window, 0, 0, 2, 1, 5, -1, false, false);
    engine.RenderPageToDib(window, 0, 0, 2, 1, -1, 7, false, false);
    CDibSection32Bit wide;
    ASSERT_TRUE(wide.Create(4, 2));
    window.buffer = &wide;
    FillScreen(wide, kSentinel);
    engine.RenderPageToDib(window, 0, 0, 2, 1, -1, -1, false, false);
    EXPECT_TRUE(ScreenMatches(colors, {}, {}, kSentinel));
    EXPECT_TRUE(ScreenMatches(wide, {}, {}, kSentinel));
}

TEST(RenderPageToDib, ThirtyTwoBitEnginesFallBackWithoutGapsForOtherDepths) {
    GetEngineSettings() = EngineSettings();
    GetEngineSettings().view32Bit = true;
    EngineTestView view(2, 2, 24);
    SetPixel(view.Layer(0), 1, 1, Bgr(1, 2, 3));
    CImageEditor& engine = view.Start();
    TestWindow window;
    window.zoom = 2;
    window.h.position = 1;
    window.v.position = 1;
    CDibSection32Bit wide;
    ASSERT_TRUE(wide.Create(2, 2));
    window.buffer = &wide;
    FillScreen(wide, kSentinel);
    engine.RenderPageToDib(window, 1, 1, 1, 1, -1, -1, false, true);
    EXPECT_TRUE(ScreenMatches(wide, {"..", ".a"}, {{'a', Bgr(1, 2, 3)}}, kSentinel));
    CDibSection24Bit narrow;
    ASSERT_TRUE(narrow.Create(2, 2));
    window.buffer = &narrow;
    FillScreen(narrow, kSentinel);
    engine.RenderPageToDib(window, 1, 1, 1, 1, -1, -1, false, true);
    EXPECT_TRUE(ScreenMatches(narrow, {"aa", "aa"}, {{'a', Bgr(1, 2, 3)}}, kSentinel));
    GetEngineSettings() = EngineSettings();
}

TEST(BlendTables, PercentagesAreCutAfterDividingByAHundred) {
    const uint8_t* alpha = GetAlphaTable();
    auto at = [&](int i, int j) { return int(alpha[i * 256 + j]); };
    EXPECT_EQ(at(29, 100), 28);
    EXPECT_EQ(at(58, 50), 28);
    EXPECT_EQ(at(50, 255), 127);
    EXPECT_EQ(at(33, 100), 33);
    int differences = 0;
    for (int i = 0; i <= 100; ++i) {
        for (int j = 0; j < 256; ++j) {
            if (i == 100) {
                EXPECT_EQ(at(i, j), j);
            }
            if (i == 0) {
                EXPECT_EQ(at(i, j), 0);
            }
            differences += at(i, j) != i * j / 100;
        }
    }
    EXPECT_EQ(differences, 12);  // where the integer formula rounds the other way
    EXPECT_EQ(GetAddTable()[200 * 256 + 100], 255);
    EXPECT_EQ(GetAddTable()[20 * 256 + 30], 50);
    EXPECT_EQ(GetSubtractTable()[10 * 256 + 20], 0);
    EXPECT_EQ(GetSubtractTable()[30 * 256 + 20], 10);
    // A blend of white over white at 50 stays below 255.
    EXPECT_EQ(at(50, 255) + at(50, 255), 254);
}

TEST(CopyNearest, SectionsOfOtherSizesShareOnlyTheOverlapConverted) {
    CDibSection24Bit wide;
    ASSERT_TRUE(wide.Create(5, 3));
    wide.FillRect(0, 0, 5, 3, RGBTRIPLE{0, 0, 250});
    CDibSection8Bit small;
    ASSERT_TRUE(small.CreateEx(2, 2, 8, 2));
    const RGBQUAD table[2] = {{0, 0, 0, 0}, {0, 0, 255, 0}};
    small.SetColorTable(0, 2, table);
    small.CopyNearest(wide);  // not the same size: the overlap, by nearest colour
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(ScreenPixel(small, x, y), 1u);

    CDibSection32Bit tall;
    ASSERT_TRUE(tall.Create(1, 6));
    tall.CopyNearest(wide);
    EXPECT_EQ(ScreenPixel(tall, 0, 2), Bgr(0, 0, 250));
    EXPECT_EQ(ScreenPixel(tall, 0, 3), 0u);
}

TEST_P(Rendering, RectanglesPastTheImageOrTheSectionWriteOnlyInside) {
    for (int zoom : {1, 32, -24}) {
        EngineTestView view(8, 8, GetParam().depth);
        view.clientSize = {5, 3};
        FillFixture(view, Indexed());
        CImageEditor& engine = Start(view, zoom);
        const CDibSection& dib = engine.GetScreenDib();
        engine.RenderRect(-100, -100, 1000, 1000, true);
        engine.RenderRectOverlays(-3, 2, 50, 50, false);
        engine.DrawMainGrid(-100, -100, 1000, 1000);
        engine.DrawGrid(-100, -100, 1000, 1000, GetEngineSettings().grids[EngineSettings::kGridMedium]);
        engine.DrawQuarterGrid(-100, -100, 1000, 1000);
        engine.FillMargin(-50, -50, 5000, 5000);
        // The section's own pixels only: the last row and column hold something.
        EXPECT_NE(ScreenPixel(dib, dib.GetWidth() - 1, dib.GetHeight() - 1), kSentinel) << zoom;
    }
}

namespace {
// What a full redraw must show, worked out pixel by pixel: the image cell a
// screen pixel falls in (or the sampled pixel when reduced) through the
// palette, and the margin tile everywhere else.
uint32_t ExpectedScreenPixel(const CImageEditor& engine, EngineTestView& view, int column, int row) {
    const int zoom = engine.GetZoom();
    const CSize size = engine.GetImageSize();
    const CRect image = engine.ImageRectToClient(0, 0, size.cx, size.cy);
    if (image.PtInRect(CPoint(column, row))) {
        const int n = zoom < 0 ? -zoom : 1;
        const int x = zoom > 1 ? (column - image.left) / zoom : (column - image.left) * n;
        const int y = zoom > 1 ? (row - image.top) / zoom : (row - image.top) * n;
        const CLayer& layer = view.Layer(0);
        const int bpp = layer.GetBytesPerPixel();
        const uint8_t* p = layer.GetPixels() + (size_t(y) * size_t(layer.GetWidth()) + size_t(x)) * size_t(bpp);
        if (bpp == 1) p = view.data.GetPalette(0)->GetColor(*p);
        return Bgr(p[0], p[1], p[2]);
    }
    constexpr int kTile = EngineSettings::kMarginTileSize;
    int ox = engine.GetHScroll().position, oy = engine.GetVScroll().position;
    ScaleByZoom(zoom, ox, oy);
    const int c = ((column + ox) % kTile + kTile) % kTile, r = ((row + oy) % kTile + kTile) % kTile;
    const uint8_t* t = &GetEngineSettings().marginPattern[size_t(r * kTile + c) * 3];
    return Bgr(t[0], t[1], t[2]);
}
// Noise in every byte of the first layer; an indexed page's palette made of
// distinct colours.
void FillNoise(EngineTestView& view, uint32_t seed, bool indexed) {
    CLayer& layer = view.Layer(0);
    for (size_t i = 0; i < layer.GetPixelBytes(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        layer.GetPixels()[i] = uint8_t(seed >> 24);
    }
    if (indexed) {
        for (int index = 0; index < 256; ++index)
            SetPaletteColor(view, index, Bgr(uint8_t(index * 3), uint8_t(255 - index), uint8_t(index * 7)));
    }
}

// The redrawn client area against the picture worked out pixel by pixel, the
// main grid's lines in its colour when one is given; the first few wrong
// pixels are reported.
void ExpectPixelByPixelPicture(CImageEditor& engine, EngineTestView& view, CSize client, const uint32_t* grid) {
    const CDibSection& dib = engine.GetScreenDib();
    const CSize size = engine.GetImageSize();
    const CRect image = engine.ImageRectToClient(0, 0, size.cx, size.cy);
    const int zoom = engine.GetZoom();
    int wrong = 0;
    const int width = std::min(dib.GetWidth(), client.cx), height = std::min(dib.GetHeight(), client.cy);
    for (int row = 0; row < height && wrong < 5; ++row) {
        for (int column = 0; column < width && wrong < 5; ++column) {
            uint32_t expected = ExpectedScreenPixel(engine, view, column, row);
            if (grid && image.PtInRect(CPoint(column, row)) &&
                ((column - image.left) % zoom == 0 || (row - image.top) % zoom == 0))
                expected = *grid;
            const uint32_t actual = ScreenPixel(dib, column, row);
            if (actual != expected) {
                ++wrong;
                ADD_FAILURE() << "at (" << column << ", " << row << "): " << std::hex << actual << " for " << expected;
            }
        }
    }
}

// The vector levels the processor has, each forced in turn.
std::vector<VectorLevel::Level> EveryVectorLevel() {
    std::vector<VectorLevel::Level> levels;
    for (int level = VectorLevel::kScalar; level <= VectorLevel::Supported(); ++level)
        levels.push_back(VectorLevel::Level(level));
    return levels;
}

struct RedrawCase {
    int zoom;
    CSize client;
    CPoint scroll;
};
}  // namespace

// Long runs, odd widths and every zoom family on noise, so that the fast
// paths of whole rows, enlarged cells, reduction and the margin all show;
// each view whole and split into bands of rows as large views are, down to
// bands of one sampled row; at every vector level the processor has.
TEST_P(Rendering, FullRedrawOfNoiseEqualsThePixelByPixelPicture) {
    GetEngineSettings().gridMaster = false;
    CImageEditor::BuildMarginPattern(true);
    const RedrawCase cases[] = {{1, {61, 29}, {0, 0}},   {1, {40, 20}, {17, 9}},   {1, {200, 90}, {0, 0}},
                                {2, {97, 41}, {5, 3}},   {3, {130, 70}, {0, 0}},   {4, {83, 66}, {31, 19}},
                                {5, {300, 220}, {0, 0}}, {8, {130, 61}, {50, 30}}, {-2, {35, 20}, {0, 0}},
                                {-3, {100, 50}, {0, 0}}, {-2, {20, 10}, {0, 0}},   {-4, {19, 9}, {0, 0}},
                                {-3, {17, 9}, {0, 0}},   {-6, {9, 5}, {0, 0}},     {-8, {11, 7}, {0, 0}}};
    for (const VectorLevel::Level level : EveryVectorLevel()) {
        VectorLevel::Force(level);
        for (const RedrawCase& c : cases) {
            for (const bool banded : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << GetParam().name << ", " << VectorLevel::Name(level) << ", zoom " << c.zoom
                             << ", client " << c.client.cx << " x " << c.client.cy << (banded ? " in bands" : ""));
                RowBands::SetLeastBandBytes(banded ? 1 : 0);
                EngineTestView view(75, 41, GetParam().depth);
                view.clientSize = c.client;
                FillNoise(view, 99u + uint32_t(c.zoom + 16), Indexed());
                CImageEditor& engine = Start(view, c.zoom, c.scroll);
                engine.RedrawImage();
                ExpectPixelByPixelPicture(engine, view, c.client, nullptr);
            }
        }
    }
}

// The main grid over enlarged noise: each cell's top row and left column in
// the grid's colour, the rest the cell's pixel, partial cells at the edges
// included; at every vector level the processor has.
TEST_P(Rendering, FullRedrawWithTheMainGridEqualsThePixelByPixelPicture) {
    EngineSettings& s = GetEngineSettings();
    for (int g = 0; g < EngineSettings::kGridCount; ++g) s.grids[size_t(g)].Visible = false;
    CGridInfo& small = s.grids[EngineSettings::kGridSmall];
    small.Visible = true;
    small.Limit = 2;
    small.Line.SetColors({0x12, 0x34, 0x56}, {0x12, 0x34, 0x56}, 0);
    const uint32_t grid = Bgr(0x12, 0x34, 0x56);
    CImageEditor::BuildMarginPattern(true);
    const RedrawCase cases[] = {{2, {97, 41}, {5, 3}},   {3, {130, 70}, {0, 0}},  {4, {83, 66}, {31, 19}},
                                {4, {400, 200}, {0, 0}}, {5, {301, 222}, {0, 0}}, {8, {130, 61}, {50, 30}}};
    for (const VectorLevel::Level level : EveryVectorLevel()) {
        VectorLevel::Force(level);
        for (const RedrawCase& c : cases) {
            SCOPED_TRACE(::testing::Message() << GetParam().name << ", " << VectorLevel::Name(level) << ", zoom "
                                              << c.zoom << ", client " << c.client.cx << " x " << c.client.cy);
            EngineTestView view(75, 41, GetParam().depth);
            view.clientSize = c.client;
            FillNoise(view, 7u + uint32_t(c.zoom), Indexed());
            CImageEditor& engine = Start(view, c.zoom, c.scroll);
            ASSERT_TRUE(engine.IsMainGridShown());
            engine.RedrawImage();
            ExpectPixelByPixelPicture(engine, view, c.client, &grid);
        }
    }
}

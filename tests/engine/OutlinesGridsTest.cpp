/*
 * Checks what the engine draws over the image on the screen bitmap: dashed selection outlines, the
 * grids, selector points and the margin tile. Start() brings the engine to a zoom and then floods
 * the screen with a sentinel colour, so a test sees which pixels a drawing call touched and which
 * it left alone. Expected pictures are strings with one character per screen pixel, compared by
 * ScreenMatches(). Each test runs on a 24-bit and a 32-bit screen, chosen by the test parameter.
 * Rectangles passed to the drawing calls are in image pixels except for FillMargin(), which takes
 * screen pixels.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "EngineTestView.h"
#include "ScreenTestSupport.h"
#include "core/CSelectionFrameList.h"
#include "engine/EngineSettings.h"

namespace {
constexpr uint32_t kSentinel = 0x5A5A5A;

class Marks : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        GetEngineSettings() = EngineSettings();
        // The depth is set here because the engine is created later, inside the test. TearDown()
        // resets it together with the grids that tests change.
        GetEngineSettings().view32Bit = GetParam();
    }
    void TearDown() override { GetEngineSettings() = EngineSettings(); }

    // An engine at the zoom whose client shows the whole page without centring.
    CImageEditor& Start(EngineTestView& view, int zoom, CSize client) {
        // The client size has to be known before the engine starts and works out its view.
        view.clientSize = client;
        CImageEditor& engine = view.Start();
        engine.SetZoom(zoom, nullptr, false, false, false, false);
        for (int i = 0; i < 3; ++i) engine.UpdateScrollBars();
        // Comes last, so that whatever starting, zooming and scrolling painted is wiped and only
        // the test's own drawing shows.
        FillScreen(engine.GetScreenDib(), kSentinel);
        return engine;
    }
    // Lists pixels row after row, so index i is column i % width of row i / width. Reading through
    // ScreenPixel() skips row padding and gives comparable values at both depths.
    static std::vector<uint32_t> Snapshot(const CDibSection& dib) {
        std::vector<uint32_t> pixels;
        for (int row = 0; row < dib.GetHeight(); ++row)
            for (int column = 0; column < dib.GetWidth(); ++column) pixels.push_back(ScreenPixel(dib, column, row));
        return pixels;
    }
    static uint32_t Color(const RGBTRIPLE& c) { return Bgr(c.rgbtBlue, c.rgbtGreen, c.rgbtRed); }
};

// Tiles of uneven sizes that cover the rectangle.
std::vector<CRect> Tiles(const CRect& whole) {
    const int widths[] = {3, 1, 5, 2};
    const int heights[] = {2, 5, 1, 3};
    std::vector<CRect> tiles;
    int rowIndex = 0;
    for (int y = whole.top; y < whole.bottom; ++rowIndex) {
        const int h = heights[rowIndex % 4];
        // Each row of tiles starts at another width, so the vertical seams do not line up and more
        // places of a pattern get cut.
        int columnIndex = rowIndex;
        for (int x = whole.left; x < whole.right; ++columnIndex) {
            const int w = widths[columnIndex % 4];
            tiles.push_back(CRect(x, y, std::min<int>(x + w, whole.right), std::min<int>(y + h, whole.bottom)));
            x += w;
        }
        y += h;
    }
    return tiles;
}
}  // namespace

TEST_P(Marks, OneOutlinedPixelAtZoomOneIsOneDash) {
    EngineTestView view(4, 4, 8);
    CImageEditor& engine = Start(view, 1, {4, 4});
    CSelectionFrameList outline;
    // The four sides of pixel (1, 0): 8 is its top, 2 its right, 4 its bottom and 1 its left.
    for (uint8_t d : {8, 2, 4, 1}) outline.AddSegment(1, 0, d);
    const CImageLine style(RGBTRIPLE{0, 0, 0}, RGBTRIPLE{255, 255, 255}, 1);
    // The offset (1, 2) moves the outline to screen pixel (2, 2). At zoom 1 all four sides fall on
    // that pixel, and advancing the pattern for each of them would give a later step.
    engine.DrawDashedOutline(0, 0, 4, 4, false, outline, style, CPoint(1, 2));
    // The run counts once: phase 0 + 1.
    EXPECT_TRUE(
        ScreenMatches(engine.GetScreenDib(), {"", "", "..x"}, {{'x', Color(style.GetPattern()[1])}}, kSentinel));
}

TEST_P(Marks, EdgesOfAnEnlargedCellRunOnRoundItsCorners) {
    // Pattern steps of the four edges (top, right, bottom, left) of one cell
    // at zoom 4: each edge after the first starts one step back.
    const std::vector<std::string> steps = {"4123", "3..4", "2..5", "1076"};
    for (int style = 1; style <= 3; ++style) {
        EngineTestView view(4, 4, 8);
        CImageEditor& engine = Start(view, 4, {16, 16});
        CSelectionFrameList outline;
        for (uint8_t d : {8, 2, 4, 1}) outline.AddSegment(0, 0, d);
        const CImageLine line(RGBTRIPLE{0, 0, 0}, RGBTRIPLE{255, 255, 255}, style);
        engine.DrawDashedOutline(0, 0, 4, 4, true, outline, line, CPoint());
        std::map<char, uint32_t> colors;
        // Maps the digits of the picture to the eight pattern colours of this style.
        for (int k = 0; k < 8; ++k) colors[char('0' + k)] = Color(line.GetPattern()[size_t(k)]);
        EXPECT_TRUE(ScreenMatches(engine.GetScreenDib(), steps, colors, kSentinel)) << "style " << style;
    }
}

TEST_P(Marks, PartialRedrawsOfTheOutlineAndQuarterGridEqualTheFullOne) {
    // The mask encloses a hole at (2, 2), so the outline has an inner ring as well as an outer
    // one. Drawn at offset (3, 2), it covers columns 3 to 8 and rows 2 to 6 of the page.
    const uint8_t mask[6 * 5] = {
        0, 1, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0,
    };
    CSelectionFrameList outline;
    outline.Build(mask, 6, 5, true);
    ASSERT_FALSE(outline.IsEmpty());
    const CImageLine style(RGBTRIPLE{0, 0, 0}, RGBTRIPLE{255, 255, 255}, 3);
    struct Case {
        int zoom, cx, cy;
    };
    // The cells include odd sizes and a one pixel width, where halves and quarters do not come out
    // even, and zoom -2 covers the reduced view.
    for (const Case c : {Case{1, 4, 4}, Case{3, 3, 3}, Case{4, 5, 2}, Case{-2, 4, 4}, Case{2, 1, 3}}) {
        CGridInfo& quarter = GetEngineSettings().grids[EngineSettings::kGridQuarter];
        quarter.Visible = true;
        quarter.Limit = 1;
        quarter.CXInt = c.cx;
        quarter.CYInt = c.cy;
        EngineTestView view(12, 10, 8);
        const int n = c.zoom > 0 ? c.zoom : 1;
        // Enlarged views need 12 * n by 10 * n screen pixels; at zoom -2 two image pixels share
        // one, so 6 x 5 shows the whole page.
        CImageEditor& engine = Start(view, c.zoom, c.zoom > 0 ? CSize(12 * n, 10 * n) : CSize(6, 5));
        const CRect whole(0, 0, 12, 10);
        // The grid goes below the outline. A tile that drew beyond its own area would paint its
        // grid over a neighbour's finished outline, and the comparison would show it. Dash phases
        // must likewise follow from the image position, not from where the tile starts.
        auto draw = [&](const CRect& r) {
            engine.DrawQuarterGrid(r.left, r.top, r.Width(), r.Height());
            engine.DrawDashedOutline(r.left, r.top, r.Width(), r.Height(), false, outline, style, CPoint(3, 2));
        };
        draw(whole);
        const std::vector<uint32_t> full = Snapshot(engine.GetScreenDib());
        // Without this, two blank screens would count as equal.
        EXPECT_NE(full, std::vector<uint32_t>(full.size(), kSentinel));
        FillScreen(engine.GetScreenDib(), kSentinel);
        for (const CRect& tile : Tiles(whole)) draw(tile);
        const std::vector<uint32_t> parts = Snapshot(engine.GetScreenDib());
        const int width = engine.GetScreenDib().GetWidth();
        // Stops at the first differing pixel, so a wrong phase gives one message per case instead
        // of hundreds.
        for (size_t i = 0; i < full.size(); ++i) {
            if (parts[i] == full[i]) continue;
            ADD_FAILURE() << "zoom " << c.zoom << " quarter " << c.cx << "x" << c.cy << ": pixel (" << i % width << ", "
                          << i / width << ") differs: " << parts[i] << " vs " << full[i];
            break;
        }
    }
}

TEST_P(Marks, QuarterGridStepsAlongTheCellEdges) {
    CGridInfo& quarter = GetEngineSettings().grids[EngineSettings::kGridQuarter];
    quarter.Visible = true;
    quarter.Limit = 1;
    // At zoom 3 a cell of 4 x 4 is 12 screen pixels each way. The line goes down a quarter of
    // that, 3, and sideways half of it, 6, before the next step.
    quarter.CXInt = quarter.CYInt = 4;
    EngineTestView view(8, 3, 8);
    CImageEditor& engine = Start(view, 3, {24, 9});
    engine.DrawQuarterGrid(0, 0, 8, 3);
    // Three screen pixels down, six to the side, from the corners at image
    // columns 4 (both families), -4 and 12 of the top row.
    const std::vector<std::string> picture = {
        "............x...........", "............x...........", "............x...........",
        "......xxxxxxxxxxxxx.....", "......x...........x.....", "......x...........x.....",
        "xxxxxxx...........xxxxxx", "x.......................", "x.......................",
    };
    EXPECT_TRUE(ScreenMatches(engine.GetScreenDib(), picture, {{'x', Color(quarter.Line.GetColor0())}}, kSentinel));
    // Below its limit, or hidden, nothing.
    FillScreen(engine.GetScreenDib(), kSentinel);
    // The zoom is 3, so a limit of 4 is one more than it reaches.
    quarter.Limit = 4;
    engine.DrawQuarterGrid(0, 0, 8, 3);
    EXPECT_TRUE(ScreenMatches(engine.GetScreenDib(), {}, {}, kSentinel));
}

TEST_P(Marks, MainGridRunsAlongTheTopAndLeftOfEveryCell) {
    GetEngineSettings().grids[EngineSettings::kGridSmall].Limit = 2;
    EngineTestView view(4, 4, 8);
    CImageEditor& engine = Start(view, 4, {16, 16});
    // Cells (1, 1) and (2, 1) cover screen columns 4 to 11 and rows 4 to 7. The last column, 11,
    // stays empty below the top line: the right side of a cell is drawn as the left side of the
    // next one, so redrawing a part adds no line that belongs to a neighbour.
    engine.DrawMainGrid(1, 1, 2, 1);
    const uint32_t black = Color(GetEngineSettings().grids[EngineSettings::kGridSmall].Line.GetColor0());
    EXPECT_TRUE(ScreenMatches(engine.GetScreenDib(),
                              {"", "", "", "", "....xxxxxxxx", "....x...x", "....x...x", "....x...x"}, {{'x', black}},
                              kSentinel));
}

TEST_P(Marks, SpacingGridDashesStayOnTheImage) {
    CGridInfo& grid = GetEngineSettings().grids[EngineSettings::kGridMedium];
    grid.Limit = 1;
    grid.Line.SetColors(RGBTRIPLE{0, 0, 0}, RGBTRIPLE{255, 255, 255}, 3);
    EngineTestView view(40, 40, 8);
    CImageEditor& engine = Start(view, 4, {160, 160});
    // Image columns 5 to 7 become screen columns 20 to 31. Lines lie 16 image pixels apart, so
    // rows 0 and 16 of the 20 get one, at screen rows 0 and 64, and no vertical line falls into
    // the rectangle.
    engine.DrawGrid(5, 0, 3, 20, grid);
    const CDibSection& dib = engine.GetScreenDib();
    const auto& pattern = grid.Line.GetPattern();
    // Image column 5 at zoom 4 starts with pattern step 20 mod 8 = 4.
    for (int row : {0, 64})
        for (int k = 0; k < 12; ++k) EXPECT_EQ(ScreenPixel(dib, 20 + k, row), Color(pattern[size_t((4 + k) % 8)])) << k;
    EXPECT_EQ(ScreenPixel(dib, 20, 4), kSentinel);  // no line on row 1
    EXPECT_EQ(ScreenPixel(dib, 19, 0), kSentinel);  // nothing left of the rectangle
    // A divided grid whose count does not divide the image draws nothing.
    FillScreen(engine.GetScreenDib(), kSentinel);
    // With Devide set, CXInt and CYInt are the number of parts, not a distance. 40 cannot be split
    // into 3 equal parts.
    grid.Devide = true;
    grid.CXInt = grid.CYInt = 3;
    engine.DrawGrid(0, 0, 40, 40, grid);
    EXPECT_TRUE(ScreenMatches(engine.GetScreenDib(), {}, {}, kSentinel));
}

TEST_P(Marks, ReducedGridRowsAndColumns) {
    CGridInfo& grid = GetEngineSettings().grids[EngineSettings::kGridMedium];
    // Limits compare with negative zooms as well: -2 is above -8, so the grid is shown.
    grid.Limit = -8;
    grid.CXInt = grid.CYInt = 4;
    // Both colours are the same, so the picture depends on where the lines run and not on the dash
    // phase.
    grid.Line.SetColors(RGBTRIPLE{9, 9, 9}, RGBTRIPLE{9, 9, 9}, 0);
    EngineTestView view(16, 16, 8);
    CImageEditor& engine = Start(view, -2, {8, 8});
    // Widened to the block corner (2, 2) and one block more: 6 x 6 image
    // pixels, so row and column 4 run three screen pixels from block (1, 1).
    engine.DrawGrid(3, 3, 4, 4, grid);
    // Spacing 4 puts lines at image row and column 4, which is screen position 2. The next ones,
    // at 8, lie outside the widened area that ends before 8.
    EXPECT_TRUE(ScreenMatches(engine.GetScreenDib(), {"", "..x", ".xxx", "..x"}, {{'x', Bgr(9, 9, 9)}}, kSentinel));
}

TEST_P(Marks, SelectorPointsShowTheImageInverted) {
    EngineTestView view(4, 4, 24);
    uint8_t* p = view.Layer(0).GetPixels() + (1 * 4 + 2) * 3;
    p[0] = 10;
    p[1] = 20;
    p[2] = 250;
    CImageEditor& engine = Start(view, 4, {16, 16});
    engine.GetShapeSelector().AddPoint(2, 1);
    engine.GetShapeSelector().AddPoint(9, 9);  // outside: ignored
    // Drops what starting and zooming recorded, so that the last check counts only the refresh
    // asked for by this drawing.
    view.captureRefreshes.clear();
    // The point covers screen columns 8 to 11 and rows 4 to 7, but its first row and column stay
    // untouched, which is where the main grid runs. The expected bytes are the image's with some
    // bits flipped: 10 xor 112 = 122, 20 xor 128 = 148 and 250 xor 112 = 138.
    engine.DrawSelectorOutlines(0, 0, 4, 4, true);
    EXPECT_TRUE(ScreenMatches(engine.GetScreenDib(),
                              {"", "", "", "", "", ".........xxx", ".........xxx", ".........xxx"},
                              {{'x', Bgr(122, 148, 138)}}, kSentinel));
    EXPECT_EQ(view.captureRefreshes, std::vector<bool>{false});
}

TEST_P(Marks, MarginTileScrollsWithTheImage) {
    EngineSettings& s = GetEngineSettings();
    s.marginBGColor = RGBTRIPLE{1, 1, 1};
    s.marginGrilleColor = RGBTRIPLE{2, 2, 2};
    // The tile is built once from the settings and kept, so it has to be rebuilt after the colours
    // change and again below after the grille is switched off.
    CImageEditor::BuildMarginPattern(true);
    EngineTestView view(64, 64, 8);
    // The page takes 64 * 4 = 256 screen pixels in a client of 32, which leaves room for the
    // scroll step further down.
    CImageEditor& engine = Start(view, 4, {32, 32});
    engine.FillMargin(0, 0, 8, 8);
    // The grille is the two diagonals of an 8 x 8 tile, repeated every 8 pixels. The shift is how
    // far the image has scrolled to the left.
    auto grille = [&](int column, int row, int shift) {
        const int c = (column + shift) % 8, r = row % 8;
        return c == r || c == 7 - r;
    };
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            EXPECT_EQ(ScreenPixel(engine.GetScreenDib(), column, row),
                      grille(column, row, 0) ? Bgr(2, 2, 2) : Bgr(1, 1, 1));
    // One image column at zoom 4 is 4 screen pixels, hence the shift of 4 below. A tile fixed to
    // the screen would still match shift 0.
    ASSERT_TRUE(engine.ScrollTo(1, 0, false, false));
    engine.FillMargin(0, 0, 8, 8);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            EXPECT_EQ(ScreenPixel(engine.GetScreenDib(), column, row),
                      grille(column, row, 4) ? Bgr(2, 2, 2) : Bgr(1, 1, 1));
    // Column 8 is the first one right of the filled area.
    EXPECT_EQ(ScreenPixel(engine.GetScreenDib(), 8, 0), kSentinel);
    s.marginGrilleEnable = false;
    CImageEditor::BuildMarginPattern(true);
    engine.FillMargin(0, 0, 8, 8);
    EXPECT_EQ(ScreenPixel(engine.GetScreenDib(), 0, 0), Bgr(1, 1, 1));
    // With the view still scrolled by 4, column 3 of row 0 is tile column 7 and lay on a diagonal
    // before, so it shows that the grille is really gone.
    EXPECT_EQ(ScreenPixel(engine.GetScreenDib(), 3, 0), Bgr(1, 1, 1));
}

// The suffix names the screen depth in the test's name, so a failure on only one of the two is
// easy to spot.
INSTANTIATE_TEST_SUITE_P(BothScreens, Marks, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ThirtyTwoBit" : "TwentyFourBit"; });

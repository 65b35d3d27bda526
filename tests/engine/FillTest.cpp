/*
 * Runs fills, antialiased lines and pen shapes on small in-memory images and compares the layer's
 * pixels and the reported changed rectangle with expected values. Most tests load a layer, call
 * Start on the view, set colours and settings, draw through the engine and read the layer back.
 * The settings are one global object shared by the tests, so the fixture resets it before each of
 * them. Pictures written as text cover the single styles, while two randomised tests compare the
 * region scan with a breadth-first search and the edge styles with reference outlines.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "EngineTestView.h"
#include "MaskOutlineReference.h"
#include "core/CShape.h"
#include "engine/CDibSection24Bit.h"
#include "engine/EngineSettings.h"
#include "engine/IGradationRenderer.h"

namespace {
using Art = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// A view that offers a texture view and a gradation renderer to the fill.
struct FillView : EngineTestView, IFillSources {
    // Registers this object as the fill's source of textures and gradations. Both pointers start
    // as null, and a test sets just the one it needs, which may happen after Start.
    FillView(int width, int height, int bitDepth, int colorCount = 256)
        : EngineTestView(width, height, bitDepth, colorCount) {
        services.fillSources = this;
    }
    CImageEditor* GetFillTexture() override { return texture; }
    IGradationRenderer* GetGradationRenderer() override { return gradation; }
    // Not owned, like the gradation below: the test keeps the object alive for as long as the view
    // may fill with it.
    CImageEditor* texture = nullptr;
    IGradationRenderer* gradation = nullptr;
};

// A horizontal ramp: pixel x of the gradation is 10 x x (index or grey).
struct RampGradation : IGradationRenderer {
    // Decides the size the fill asks Render for: the whole image when false, the region's box when
    // true.
    bool relative = false;
    // Bits per pixel of the rendered section: 8 gives a ramp of indices, 24 a ramp of greys.
    int bits = 24;
    // One entry for each Render call, so that a test can check how often the gradation was
    // rendered as well as how large.
    std::vector<CSize> sizes;
    bool IsRelative() const override { return relative; }
    bool Render(IImageEditorHost&, CDibSection& dib, CSize size, CPoint) override {
        sizes.push_back(size);
        if (!dib.CreateEx(size.cx, size.cy, bits)) return false;
        // Each byte of a pixel gets 10 * x, which fits a byte up to x = 25. The tests render at
        // most 6 columns, so 50 is the largest value.
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) std::memset(dib.GetRow(y) + x * (bits / 8), 10 * x, size_t(bits / 8));
        return true;
    }
};

// Fixture whose helpers turn text pictures into layer pixels and back, so that expected images can
// be compared as strings.
class Fill : public ::testing::Test {
protected:
    // Tests change the global settings and do not put them back, so each one has to start from the
    // defaults.
    void SetUp() override { GetEngineSettings() = EngineSettings(); }

    // '.' is index 0, a digit its index; true colour greys of the same value.
    static void Load(EngineTestView& view, const Art& art, int layer = 0) {
        // The art needs at least as many rows and columns as the layer, because the loops follow
        // the layer's size and index the art unchecked. Setting all bytes of a pixel makes '3'
        // index 3 at 8 bits and the grey (3, 3, 3) at 24.
        CLayer& l = view.Layer(layer);
        const int bpp = l.GetBytesPerPixel();
        for (int y = 0; y < l.GetHeight(); ++y)
            for (int x = 0; x < l.GetWidth(); ++x)
                std::memset(l.GetPixels() + (size_t(y) * l.GetWidth() + x) * bpp,
                            art[y][x] == '.' ? 0 : art[y][x] - '0', size_t(bpp));
    }
    static Art Read(EngineTestView& view, int layer = 0) {
        const CLayer& l = view.Layer(layer);
        Art art(size_t(l.GetHeight()), std::string(size_t(l.GetWidth()), '.'));
        for (int y = 0; y < l.GetHeight(); ++y)
            for (int x = 0; x < l.GetWidth(); ++x) {
                // Looks at the first byte of a pixel, which is enough for greys. Values above 9
                // run on in character order after the digits: 10 reads as ':' and 20 as 'D'.
                const uint8_t v = l.GetPixels()[(size_t(y) * l.GetWidth() + x) * l.GetBytesPerPixel()];
                if (v) art[y][x] = char('0' + v);
            }
        return art;
    }
    // Sets the index and the colour to the same value, so that one expected picture serves both
    // depths.
    static void DrawColor(EngineTestView& view, uint8_t value) {
        view.data.GetDrawColor().m_index = value;
        view.data.GetDrawColor().m_color = RGBTRIPLE{value, value, value};
    }
};

// A 3 x 3 block of 1s from (1, 1) and single 1s at (5, 2), (6, 4) and (0, 5). The background
// column at x = 4 keeps (5, 2) apart from the block.
const Art kShapes = {
    "........", ".111....", ".111.1..", ".111....", "......1.", "1.......",
};
}  // namespace

TEST_F(Fill, StylesAndClipping) {
    struct Case {
        const char* name;
        uint8_t style, clipping;
        CPoint point;
        Art expected;
        // Right and bottom are exclusive, so the block is {1, 1, 4, 4}. Its outer edge lies one
        // pixel further out and reports {0, 0, 5, 5}, although the four corners of that box stay
        // unpainted.
        CRect changed;
    };
    const Case cases[] = {
        {"plain", 0, 0, {2, 2}, {"........", ".555....", ".555.1..", ".555....", "......1.", "1......."}, {1, 1, 4, 4}},
        {"plain on the background",
         0,
         0,
         {0, 0},
         {"55555555", "51115555", "51115155", "51115555", "55555515", "15555555"},
         {0, 0, 8, 6}},
        {"inner edge",
         1,
         0,
         {2, 2},
         {"........", ".555....", ".515.1..", ".555....", "......1.", "1......."},
         {1, 1, 4, 4}},
        {"outer edge",
         2,
         0,
         {2, 2},
         {".555....", "51115...", "511151..", "51115...", ".555..1.", "1......."},
         {0, 0, 5, 5}},
        {"outer edge of one pixel",
         2,
         0,
         {5, 2},
         {"........", ".111.5..", ".111515.", ".111.5..", "......1.", "1......."},
         {4, 1, 7, 4}},
        {"row", 3, 0, {2, 2}, {"........", ".111....", ".555.1..", ".111....", "......1.", "1......."}, {1, 2, 4, 3}},
        {"column",
         4,
         0,
         {2, 2},
         {"........", ".151....", ".151.1..", ".151....", "......1.", "1......."},
         {2, 1, 3, 4}},
        {"edit unit 2 x 2",
         0,
         1,
         {2, 2},
         {"........", ".111....", ".155.1..", ".155....", "......1.", "1......."},
         {2, 2, 4, 4}},
        {"diagonal neighbours stay out",
         0,
         0,
         {6, 4},
         {"........", ".111....", ".111.1..", ".111....", "......5.", "1......."},
         {6, 4, 7, 5}},
    };
    for (int depth : {8, 24}) {
        for (const Case& c : cases) {
            // Each case needs a new view, because a fill alters the layer the next case would
            // start from.
            EngineTestView view(8, 6, depth);
            // Clipping 1 confines the fill to the unit that holds the seed. With 2 x 2 units (2,
            // 2) lies in (2, 2)-(4, 4), so four of the block's nine pixels are painted.
            view.values.editUnit = CSize(2, 2);
            Load(view, kShapes);
            CImageEditor& engine = view.Start();
            DrawColor(view, 5);
            GetEngineSettings().fillStyle = c.style;
            GetEngineSettings().fillClipping = c.clipping;
            CRect changed;
            engine.FloodFill(c.point, 0, changed, false);
            EXPECT_EQ(Read(view), c.expected) << c.name << " " << depth;
            EXPECT_EQ(changed, c.changed) << c.name << " " << depth;
        }
    }
}

// The region covers the whole clip, so there is no pixel of another colour to mark its edge and
// the clip's border counts as the edge instead. The seed (1, 2) lies inside that border and keeps
// index 0.
TEST_F(Fill, InnerEdgeOfARegionFillingTheClipIsTheClipBorder) {
    EngineTestView view(4, 4, 8);
    view.Start();
    DrawColor(view, 5);
    GetEngineSettings().fillStyle = 1;
    CRect changed(0, 0, 1, 1);
    view.engine->FloodFill(CPoint(1, 2), 0, changed, false);
    EXPECT_EQ(Read(view), (Art{"5555", "5..5", "5..5", "5555"}));
    EXPECT_EQ(changed, CRect(0, 0, 4, 4));
}

TEST_F(Fill, SwapSelectionAndEffectsGoThroughThePixelTransfer) {
    EngineTestView view(8, 6, 8);
    Load(view, kShapes);
    // The mask rows are 1 0 1 and 1 1 1. Pixel (3, 1) is cut off from the seed (1, 1) on its own
    // row and is reached through row 2, while the unselected (2, 1) keeps its 1. Row 3 has the
    // same index but lies outside the rectangle.
    view.Layer(0).GetSelection().Create(CRect(1, 1, 4, 3), Bytes{1, 0, 1, 1, 1, 1}.data(), 1);
    CImageEditor& engine = view.Start();
    DrawColor(view, 5);
    view.data.GetBackColor().m_index = 7;
    CRect changed;
    // The last argument makes the fill write the back colour, 7, in place of the draw colour, 5.
    engine.FloodFill(CPoint(1, 1), 0, changed, true);
    // The region keeps to the selection's mask; the back colour is written.
    EXPECT_EQ(Read(view), (Art{"........", ".717....", ".777.1..", ".111....", "......1.", "1......."}));
    EXPECT_EQ(changed, CRect(1, 1, 4, 3));

    // The rectangle of the first fill is passed in again, so the check below shows that a fill
    // that draws nothing leaves it as it was.
    engine.FloodFill(CPoint(0, 0), 0, changed, false);  // outside the selection rectangle
    EXPECT_EQ(changed, CRect(1, 1, 4, 3));
    EXPECT_EQ(Read(view)[0], "........");
}

TEST_F(Fill, JudgeLayerDecidesTheRegion) {
    // Layer 0 above the edit layer 1 covers (2, 0); layer 2 lies below.
    struct Case {
        // Chooses the image in which the region is searched. The pixels are written to the edit
        // layer in each mode.
        uint8_t judge;
        bool editShown;
        CPoint point;
        // The edit layer's row after the fill. In the last case the judged row is 0 0 7 0 0 0, so
        // the region from (5, 0) is columns 3 to 5, and the hidden 3 at column 4 is painted over
        // because the search did not see it.
        std::string expected;
    };
    const Case cases[] = {
        {0, true, {0, 0}, "55553."},   // the edit layer alone
        {1, true, {0, 0}, "55..3."},   // the display image: 4 4 7 4 3 4
        {2, true, {0, 0}, "55..3."},   // the edit layer with the layers above keyed over it
        {2, false, {5, 0}, "...555"},  // the edit layer hidden: the layers above alone
    };
    for (const Case& c : cases) {
        EngineTestView view(6, 1, 8);
        view.Page().AddLayer(0);
        view.Page().AddLayer(0);
        Load(view, {"..7..."}, 0);
        Load(view, {"....3."}, 1);
        Load(view, {"444444"}, 2);
        view.Page().GetLayers().SetCurrentIndex(1);
        // Visibility is set before Start, so the engine starts with the layer already hidden.
        view.Layer(1).SetVisible(c.editShown);
        CImageEditor& engine = view.Start();
        DrawColor(view, 5);
        GetEngineSettings().judgeLayer = c.judge;
        CRect changed;
        engine.FloodFill(c.point, 0, changed, false);
        EXPECT_EQ(Read(view, 1)[0], c.expected) << int(c.judge) << c.editShown;
    }
    // Mode 2 with nothing below: the display image.
    EngineTestView view(6, 1, 8);
    view.Page().AddLayer(0);
    Load(view, {"..7..."}, 0);
    view.Page().GetLayers().SetCurrentIndex(1);
    CImageEditor& engine = view.Start();
    const uint8_t* image = nullptr;
    std::vector<uint8_t> copy;
    GetEngineSettings().judgeLayer = 2;
    // The result has to be the display buffer itself and not an equal copy, hence the comparison
    // of pointers and the empty vector.
    ASSERT_TRUE(engine.GetJudgeImage(image, copy));
    EXPECT_EQ(image, engine.GetDisplayImage());
    EXPECT_TRUE(copy.empty());
}

TEST_F(Fill, RegionsBeyondSixteenBitCoordinates) {
    // 40000 columns exceed 32767, the largest signed 16-bit value, so coordinates cut to that type
    // would turn negative.
    EngineTestView view(40000, 2, 8);
    CImageEditor& engine = view.Start();
    view.Layer(0).GetPixels()[39000] = 3;  // a wall cell on row 0
    // The wall was written straight into the layer after Start, so the backup is prepared anew
    // before the fill.
    engine.PrepareBackup(true);
    DrawColor(view, 5);
    CRect changed;
    // The seed is in the last column of row 1. Row 0 to the left of the wall is reached by way of
    // row 1, so 80000 - 1 pixels are painted.
    engine.FloodFill(CPoint(39999, 1), 0, changed, false);
    EXPECT_EQ(changed, CRect(0, 0, 40000, 2));
    const uint8_t* p = view.Layer(0).GetPixels();
    EXPECT_EQ(std::count(p, p + 80000, 5), 79999);
    EXPECT_EQ(p[39000], 3);
}

// The scan against a cell-by-cell breadth-first search of the same region.
TEST_F(Fill, ScanMatchesAPlainRegionSearch) {
    // The fixed seed repeats the same number sequence on each run, so the round printed by a
    // failure can be found again.
    std::mt19937 random(7);
    for (int depth : {8, 24}) {
        for (int round = 0; round < 150; ++round) {
            const int w = 5 + int(random() % 30), h = 5 + int(random() % 20);
            EngineTestView view(w, h, depth);
            CLayer& layer = view.Layer(0);
            const int bpp = layer.GetBytesPerPixel();
            for (int i = 0; i < w * h; ++i) {
                // At 24 bits the value 2 becomes (2, 9, 2), a pixel whose bytes are not all equal,
                // while 0 and 1 are greys. At 8 bits it stays 2.
                const uint8_t v = uint8_t(random() % 3);
                for (int k = 0; k < bpp; ++k) layer.GetPixels()[i * bpp + k] = k == 1 && v == 2 ? 9 : v;
            }
            const bool withSelection = round % 3 == 0;
            if (withSelection) {
                // Leaves out row 0 and the first and last columns. About one cell in five inside
                // is cleared as well, so the seed itself may be unselected.
                const CRect sel(1, 1, w - 1, h);
                Bytes mask(size_t(sel.Width() * sel.Height()));
                for (uint8_t& m : mask) m = random() % 5 != 0;
                layer.GetSelection().Create(sel, mask.data(), bpp);
            }
            CImageEditor& engine = view.Start();
            // Each side moves in by at most 2 and both sizes are at least 5, so the clip keeps at
            // least one row and column and the modulo for the seed never divides by zero.
            const CRect clip(int(random() % 3), int(random() % 3), w - int(random() % 3), h - int(random() % 3));
            const CPoint seed(clip.left + int(random() % clip.Width()), clip.top + int(random() % clip.Height()));

            // One byte for each pixel of the clip, counted from the clip's own corner and not from
            // the image's.
            Bytes mask(size_t(clip.Width() * clip.Height()), 0);
            CRect bounds;
            engine.ScanFillRegion(seed, mask.data(), clip, layer.GetPixels(), bounds, true);

            auto pixel = [&](CPoint p) {
                return Bytes(layer.GetPixels() + (p.y * w + p.x) * bpp, layer.GetPixels() + (p.y * w + p.x + 1) * bpp);
            };
            const CImageSelection& s = layer.GetSelection();
            // Without a mask each pixel counts as selected. The rectangle is tested first, because
            // outside it the mask index would be out of range.
            auto selected = [&](CPoint p) {
                if (!s.HasMask()) return true;
                return s.GetRect().PtInRect(p) &&
                       s.GetMask()[(p.y - s.GetRect().top) * s.GetRect().Width() + p.x - s.GetRect().left] != 0;
            };
            Bytes expected(mask.size(), 0);
            // Remains one pixel at the seed when the seed is unselected. The scan has to report
            // that same box together with an empty mask.
            CRect box(seed, CSize(1, 1));
            bool any = false;
            std::deque<CPoint> queue{seed};
            while (!queue.empty()) {
                const CPoint p = queue.front();
                queue.pop_front();
                // Must come before the lookup below: neighbours are queued without a check, and
                // one outside the clip has no cell in the array.
                if (!clip.PtInRect(p)) continue;
                uint8_t& m = expected[(p.y - clip.top) * clip.Width() + p.x - clip.left];
                // A pixel can be queued by several neighbours. The mark drops the repeats, which
                // is also what lets the queue run empty.
                if (m || pixel(p) != pixel(seed) || !selected(p)) continue;
                m = 1;
                box = any ? CRect(std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x + 1),
                                  std::max(box.bottom, p.y + 1))
                          : CRect(p, CSize(1, 1));
                any = true;
                for (CPoint d : {CPoint(0, -1), CPoint(0, 1), CPoint(-1, 0), CPoint(1, 0)})
                    queue.push_back(CPoint(p.x + d.x, p.y + d.y));
            }
            ASSERT_EQ(mask, expected) << depth << " round " << round;
            ASSERT_EQ(bounds, box) << depth << " round " << round;
        }
    }
}

// The edge styles against the region scan, the outline helpers as first
// written and the pixel transfer: random images of few colours in both
// engines, random selections and every clipping that needs no grid.
TEST_F(Fill, EdgeStylesMatchTheReferenceOutlines) {
    std::mt19937 random(72);
    for (int depth : {8, 24}) {
        for (int round = 0; round < 120; ++round) {
            const int w = 3 + int(random() % 30), h = 3 + int(random() % 25);
            const int colours = 2 + int(random() % 2);
            Bytes pixels(size_t(w * h * (depth / 8)));
            // Each pixel is a grey of 0, 1 or 2, so the draw colour 7 set below cannot be confused
            // with the image.
            for (size_t i = 0; i < pixels.size(); i += size_t(depth / 8))
                std::memset(&pixels[i], int(random() % size_t(colours)), size_t(depth / 8));
            Bytes selection;
            const CRect selRect(int(random() % 3), int(random() % 3), w - int(random() % 3), h - int(random() % 3));
            if (round % 3 == 0) {
                selection.resize(size_t(selRect.Width() * selRect.Height()));
                for (uint8_t& m : selection) m = random() % 6 != 0;
            }
            // The styles alternate while selections come every third round, so both edge styles
            // run with and without a selection.
            const uint8_t style = uint8_t(1 + round % 2), clipping = uint8_t(random() % 3);
            const CPoint point(int(random() % size_t(w)), int(random() % size_t(h)));

            Bytes results[2];
            CRect changes[2];
            // Pass 0 calls FloodFill and pass 1 builds the same result from its parts. Each starts
            // from a new view with the same pixels, since drawing alters the layer.
            for (int reference = 0; reference < 2; ++reference) {
                EngineTestView view(w, h, depth);
                // The two units differ in size, so taking one for the other would give another
                // clip.
                view.values.editUnit = CSize(5, 4);
                view.values.editUnit2 = CSize(11, 7);
                std::memcpy(view.Layer(0).GetPixels(), pixels.data(), pixels.size());
                if (!selection.empty()) view.Layer(0).GetSelection().Create(selRect, selection.data(), depth / 8);
                CImageEditor& engine = view.Start();
                DrawColor(view, 7);
                GetEngineSettings().fillStyle = style;
                GetEngineSettings().fillClipping = clipping;
                CRect& changed = changes[reference];
                // If the clip does not contain the point, pass 1 leaves the pixels and the
                // rectangle untouched, and FloodFill has to match that too.
                if (!reference) {
                    engine.FloodFill(point, 0, changed, false);
                } else if (const CRect clip = engine.GetFillClipRect(point); clip.PtInRect(point)) {
                    Bytes mask(size_t(clip.Width() * clip.Height()), 0);
                    CRect region;
                    engine.ScanFillRegion(point, mask.data(), clip, view.Layer(0).GetPixels(), region, true);
                    if (style == 1) {
                        ReferenceKeepMaskOutline(mask.data(), clip);
                    } else {
                        ReferenceGetMaskOuterOutline(mask.data(), clip);
                        // The outer outline lies one pixel beyond the region, so the box grows by
                        // one on each side. Cutting it back to the clip keeps it within the mask,
                        // which has no cells outside.
                        region.InflateRect(1, 1);
                        region.IntersectRect(region, clip);
                    }
                    engine.PutBuffer(mask.data(), clip, 0, &region, 0);
                    changed = region;
                }
                const CLayer& layer = view.Layer(0);
                results[reference].assign(layer.GetPixels(), layer.GetPixels() + pixels.size());
            }
            ASSERT_EQ(results[0], results[1]) << depth << " round " << round;
            ASSERT_EQ(changes[0], changes[1]) << depth << " round " << round;
        }
    }
}

TEST_F(Fill, TextureTilesFromTheImageOrigin) {
    // Declared before the view that borrows its engine, so it is destroyed after that view.
    FillView texture(2, 2, 8);
    Load(texture, {"12", "34"});
    texture.Start();
    FillView view(5, 3, 8);
    Load(view, {".....", ".....", "...9."});
    CImageEditor& engine = view.Start();
    view.texture = texture.engine.get();
    CRect changed;
    // Pixel (x, y) takes texture pixel (x % 2, y % 2): (4, 2) gets (0, 0), which is index 1. The 9
    // at (3, 2) is not in the region and stays.
    engine.FloodFill(CPoint(0, 0), 0, changed, false);
    EXPECT_EQ(Read(view), (Art{"12121", "34343", "12191"}));
    EXPECT_EQ(changed, CRect(0, 0, 5, 3));
}

TEST_F(Fill, GradationsAbsoluteRelativeAndByIndex) {
    struct Case {
        int depth, bits;
        bool relative;
        // Absolute, the ramp is 6 columns wide and the region shows its columns 3 to 5. Relative,
        // it is 3 wide and starts at the region's left edge, giving 0, 10 and 20, which read as
        // '.', ':' and 'D'.
        std::string row;
        CRect changed;
    };
    const Case cases[] = {
        {24, 24, false, "9..NXb", {3, 0, 6, 1}},  // 30, 40, 50 as characters from '0'
        {24, 24, true, "9...:D", {3, 0, 6, 1}},
        {8, 8, true, "9...:D", {3, 0, 6, 1}},
        {24, 8, true, "9..999", {}},  // an index gradation draws nothing in true colour
    };
    for (const Case& c : cases) {
        FillView view(6, 1, c.depth);
        Load(view, {"9..999"});
        RampGradation ramp;
        ramp.relative = c.relative;
        ramp.bits = c.bits;
        view.gradation = &ramp;
        CImageEditor& engine = view.Start();
        GetEngineSettings().gradationKind = 1;
        // The region: the 9s from (3, 0).
        CRect changed;
        engine.FloodFill(CPoint(4, 0), 0, changed, false);
        std::string row = Read(view)[0];
        EXPECT_EQ(row, c.row) << c.depth << " " << c.bits << " " << c.relative;
        EXPECT_EQ(changed, c.changed);
        // Ends the test here if nothing was recorded, because the next line reads element 0. The
        // case that draws nothing still renders once.
        ASSERT_EQ(ramp.sizes.size(), 1u);
        EXPECT_EQ(ramp.sizes[0], c.relative ? CSize(3, 1) : CSize(6, 1));
    }
}

TEST_F(Fill, AntialiasedLineCoverages) {
    EngineTestView view(6, 4, 24);
    CImageEditor& engine = view.Start();
    DrawColor(view, 255);
    // At column x the line's height is x / 2. At column 1 that is 0.5, so rows 0 and 1 share the
    // pixel and each gets 127, half of 255 cut to a whole number.
    engine.DrawAntialiasedLine(0, 0, 4, 2, false);
    // Columns 0, 2 and 4 get one pixel at full coverage; 1 and 3 two at half.
    const std::vector<Bytes> expected = {
        {255, 127, 0, 0, 0, 0},
        {0, 127, 255, 127, 0, 0},
        {0, 0, 0, 127, 255, 0},
        {0, 0, 0, 0, 0, 0},
    };
    for (int y = 0; y < 4; ++y) {
        Bytes row;
        for (int x = 0; x < 6; ++x) row.push_back(view.Layer(0).GetPixels()[(y * 6 + x) * 3]);
        EXPECT_EQ(row, expected[y]) << "row " << y;
    }
    // The same line drawn backwards and steep (transposed) gives the same pixels.
    EngineTestView steep(4, 6, 8);
    CImageEditor& indexed = steep.Start();
    DrawColor(steep, 255);
    // This image is 4 wide and 6 high, so the index x * 4 + y below swaps the axes back for the
    // comparison.
    indexed.DrawAntialiasedLine(2, 4, 0, 0, false);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(steep.Layer(0).GetPixels()[x * 4 + y], expected[y][x]) << x << "," << y;
}

TEST_F(Fill, AntialiasedLineEndsAndEdges) {
    EngineTestView view(5, 2, 24);
    CImageEditor& engine = view.Start();
    DrawColor(view, 200);
    view.data.GetBackColor().m_color = RGBTRIPLE{40, 40, 40};
    engine.DrawAntialiasedLine(3, 1, 3, 1, true);  // a point: the back colour, whole
    EXPECT_EQ(view.Layer(0).GetPixels()[(5 + 3) * 3], 40);

    // From above the image: (0, -1) to (4, 0) keeps its coverages at row 0.
    EngineTestView edge(5, 2, 24);
    CImageEditor& e = edge.Start();
    DrawColor(edge, 255);
    // The line's height at column x is x / 4 - 1, so row 0 gets x / 4 of 255: 63.75 is cut to 63
    // at column 1 and 191.25 to 191 at column 3. The share of row -1 is dropped.
    e.DrawAntialiasedLine(0, -1, 4, 0, false);
    Bytes row;
    for (int x = 0; x < 5; ++x) row.push_back(edge.Layer(0).GetPixels()[x * 3]);
    EXPECT_EQ(row, (Bytes{0, 63, 127, 191, 255}));

    const Bytes drawn(edge.Layer(0).GetPixels(), edge.Layer(0).GetPixels() + edge.Layer(0).GetPixelBytes());
    e.DrawAntialiasedLine(-9, -9, -3, -2, false);  // wholly outside: nothing
    EXPECT_EQ(Bytes(edge.Layer(0).GetPixels(), edge.Layer(0).GetPixels() + edge.Layer(0).GetPixelBytes()), drawn);
}

TEST_F(Fill, ShapeWithPenReportsTheClippedRectangle) {
    // Reports a box one pixel wider on each side than its two dots, so the reported rectangle can
    // reach outside the image even when the dots do not.
    struct Dots : CShape {
        void Draw(CShapePen& pen, int x1, int y1, int x2, int y2, CRect* rect) override {
            pen.Plot(x1, y1);
            pen.Plot(x2, y2);
            if (rect) *rect = CRect(x1 - 1, y1 - 1, x2 + 2, y2 + 2);
        }
    };
    // Stores the points in place of drawing them, so it accepts coordinates outside the image.
    struct Recorder : CShapePen {
        std::vector<CPoint> points;
        void Plot(int x, int y) override { points.push_back(CPoint(x, y)); }
    };
    EngineTestView view(8, 8, 8);
    CImageEditor& engine = view.Start();
    Dots shape;
    Recorder pen;
    CRect changed(6, 6, 7, 7);
    // The shape reports (-1, -1)-(5, 4), which is clipped to (0, 0)-(5, 4) and then joined with
    // the rectangle passed in, (6, 6)-(7, 7). The result is (0, 0)-(7, 7).
    engine.DrawShapeWithPen(shape, pen, 0, 0, 3, 2, false, &changed);
    EXPECT_EQ(pen.points, (std::vector<CPoint>{{0, 0}, {3, 2}}));
    EXPECT_EQ(changed, CRect(0, 0, 7, 7));
    // The shape's box lies wholly outside the 8 x 8 image, so nothing is joined to the rectangle.
    engine.DrawShapeWithPen(shape, pen, 20, 20, 30, 30, true, &changed);
    EXPECT_EQ(changed, CRect(0, 0, 7, 7));
}

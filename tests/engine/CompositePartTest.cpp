/*
 * Checks how a part is laid onto a true-colour picture, with mirroring, turning, blending,
 * opacity, transparency and clipping, and how a buffer is scaled into a bitmap for display. Parts
 * carry numbered pixels, so a value in the result tells which source pixel landed there. The
 * destination starts as an even grey, which makes untouched pixels recognisable. Indexed sources
 * are covered separately, as they need a palette to become colours.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "EngineTestView.h"
#include "core/CFrameCoordinateSystem.h"
#include "engine/CDibSection16Bit.h"
#include "engine/CDibSection24Bit.h"
#include "engine/CDibSection32Bit.h"
#include "engine/EngineSettings.h"

namespace {
using Bytes = std::vector<uint8_t>;

// A destination of 20 x 20 true-colour pixels, all grey 100.
struct Destination {
    static constexpr int kSize = 20;
    // Rows are packed without padding, three bytes per pixel in the order blue, green, red;
    // written holds one byte per pixel.
    Bytes pixels = Bytes(kSize * kSize * 3, 100);
    Bytes written = Bytes(kSize * kSize, 0);
    const uint8_t* At(int x, int y) const { return &pixels[size_t(y * kSize + x) * 3]; }
    uint8_t Blue(int x, int y) const { return At(x, y)[0]; }
    CSize Size() const { return CSize(kSize, kSize); }
};

// A true-colour part whose pixel (x, y) has blue 10 y + x + 1.
Bytes NumberedPart(int w, int h) {
    // Blue is unique while the part is at most 10 wide: a 4 x 2 part holds 1 2 3 4 / 11 12 13 14.
    // The value has to fit in one byte.
    Bytes part;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) part.insert(part.end(), {uint8_t(10 * y + x + 1), 0, 0});
    return part;
}

class CompositePart : public ::testing::Test {
protected:
    void SetUp() override { GetEngineSettings() = EngineSettings(); }
    // at is a copy that the engine may move when it turns the part; returning it lets a test see
    // the final position. w is passed twice, first as the row stride in pixels and then as the
    // width.
    CPoint Draw(Destination& d, const Bytes& part, int w, int h, CPoint at, int mirror, int turn, int blend = 0,
                int opacity = 100, bool transparent = false) {
        engine.CompositePart(d.pixels.data(), d.Size(), d.written.data(), at, part.data(), w, w, h, mirror, turn, blend,
                             opacity, transparent, nullptr, coordinates);
        return at;
    }
    EngineTestView view{8, 8, 24};
    CImageEditor& engine = view.Start();
    CFrameCoordinateSystem coordinates;
};
}  // namespace

TEST_F(CompositePart, QuarterTurnInCentreModeMovesThePosition) {
    coordinates.SetMode(CFrameCoordinateSystem::kCenter);
    Destination d;
    const CPoint at = Draw(d, NumberedPart(4, 2), 4, 2, CPoint(10, 10), 0, 10);
    // The 4 x 2 part at (10, 10) has its centre at (12, 11). Turned it is 2 x 4, and keeping that
    // centre puts its corner at (12 - 1, 11 - 2).
    EXPECT_EQ(at, CPoint(11, 9));
    // Counter-clockwise: the top row (1 2 3 4) becomes the left column, read upward.
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(d.Blue(11, 9 + v), 4 - v) << v;
        EXPECT_EQ(d.Blue(12, 9 + v), 14 - v) << v;
    }
    // These two pixels lie just right of and just below the turned 2 x 4 area, where the unturned
    // width or a fifth row would show.
    EXPECT_EQ(d.Blue(13, 9), 100);
    EXPECT_EQ(d.Blue(11, 13), 100);

    coordinates.SetMode(CFrameCoordinateSystem::kTopLeft);
    Destination e;
    // In top-left mode the corner stays where it was. Code 22 is a single counter-clockwise turn
    // like code 10, so the old top-right pixel, 4, comes first.
    EXPECT_EQ(Draw(e, NumberedPart(4, 2), 4, 2, CPoint(10, 10), 0, 22), CPoint(10, 10));
    EXPECT_EQ(e.Blue(10, 10), 4);
}

TEST_F(CompositePart, MirrorBothEqualsTwoTurnsAndTurnCodesGroup) {
    const Bytes part = NumberedPart(3, 2);
    Destination mirrored, turned, turned21, three, threeAlt, none;
    // Mirror 3 flips both ways, and codes 11 and 21 are half turns. Both bring the last pixel, 13,
    // to the top-left corner.
    Draw(mirrored, part, 3, 2, CPoint(1, 1), 3, 0);
    Draw(turned, part, 3, 2, CPoint(1, 1), 0, 11);
    Draw(turned21, part, 3, 2, CPoint(1, 1), 0, 21);
    EXPECT_EQ(mirrored.pixels, turned.pixels);
    EXPECT_EQ(turned21.pixels, turned.pixels);
    EXPECT_EQ(mirrored.Blue(1, 1), 13);

    Draw(three, part, 3, 2, CPoint(1, 1), 0, 12);
    Draw(threeAlt, part, 3, 2, CPoint(1, 1), 0, 20);
    EXPECT_EQ(three.pixels, threeAlt.pixels);
    EXPECT_EQ(three.Blue(1, 1), 11) << "three turns: the bottom-left pixel comes to the top-left";
    // Code 13 leaves the part unturned. The draws that follow reuse this destination at positions
    // far enough apart for the 3 x 2 parts not to overlap.
    Draw(none, part, 3, 2, CPoint(1, 1), 0, 13);
    EXPECT_EQ(none.Blue(1, 1), 1);
    EXPECT_EQ(none.Blue(3, 2), 13);
    // Mirror 1 swaps left and right, bringing 3 to the corner; mirror 2 further down swaps top and
    // bottom, bringing 11.
    Draw(none, part, 3, 2, CPoint(5, 5), 1, 0);
    EXPECT_EQ(none.Blue(5, 5), 3);
    Draw(none, part, 3, 2, CPoint(9, 9), 2, 0);
    EXPECT_EQ(none.Blue(9, 9), 11);
}

TEST_F(CompositePart, BlendsAndOpacityUseTheSharedTables) {
    struct Case {
        int blend, opacity;
        uint8_t under, over, expected;
    };
    // Blend 1 adds and stops at 255; blend 2 subtracts the part and stops at 0. Opacity then mixes
    // that result with what was underneath: adding 200 to 100 gives 255, and half way from 100 to
    // 255 is 177 after truncation.
    for (const Case& c : {Case{1, 100, 100, 200, 255}, Case{2, 100, 100, 200, 0}, Case{2, 100, 200, 50, 150},
                          Case{0, 50, 100, 200, 150}, Case{1, 50, 100, 200, 177}, Case{0, 0, 100, 200, 100}}) {
        Destination d;
        std::fill(d.pixels.begin(), d.pixels.end(), c.under);
        const Bytes part(3, c.over);
        Draw(d, part, 1, 1, CPoint(0, 0), 0, 0, c.blend, c.opacity);
        EXPECT_EQ(d.Blue(0, 0), c.expected) << c.blend << " at " << c.opacity;
    }
}

TEST_F(CompositePart, TransparentSkipsTheBackColourAndMarksWhatItWrites) {
    view.data.GetBackColor().m_color = RGBTRIPLE{5, 5, 5};
    Destination d;
    const Bytes part = {5, 5, 5, 200, 200, 200};
    Draw(d, part, 2, 1, CPoint(0, 0), 0, 0, 0, 50, true);
    EXPECT_EQ(d.Blue(0, 0), 100);
    // Half of 200 over 100 gives 150. The first pixel equals the back colour, so it is neither
    // drawn nor marked.
    EXPECT_EQ(d.Blue(1, 0), 150);
    EXPECT_EQ(d.written[0], 0);
    EXPECT_EQ(d.written[1], 1);

    Destination plain;
    Draw(plain, part, 2, 1, CPoint(0, 0), 0, 0, 0, 100, false);
    // Without transparency the back colour is drawn like any other colour.
    EXPECT_EQ(plain.Blue(0, 0), 5);
    EXPECT_EQ(plain.written, Bytes(plain.written.size(), 0)) << "the mask is for transparent parts only";
}

TEST_F(CompositePart, APartHalfOutsideDrawsItsVisibleHalf) {
    Destination d;
    const Bytes part = NumberedPart(4, 2);
    // Two columns fall off the left edge and the second row falls below row 19, so only source
    // pixels 3 and 4 remain. Transparent mode is on so that written records them.
    Draw(d, part, 4, 2, CPoint(-2, 19), 0, 0, 0, 100, true);
    EXPECT_EQ(d.Blue(0, 19), 3);
    EXPECT_EQ(d.Blue(1, 19), 4);
    int marked = 0;
    for (uint8_t m : d.written) marked += m;
    EXPECT_EQ(marked, 2);
}

TEST(CompositePartIndexed, SourcesShowThePaletteAndSkipBackgroundIndices) {
    EngineTestView view(8, 8, 8);
    CImageEditor& engine = view.Start();
    view.data.GetBackColor().m_index = 3;
    const CRuvo2Palette* palette = view.data.GetCurrentPalette();
    // The destination is true colour even though the document is indexed: four pixels of three
    // bytes.
    Bytes dst(4 * 3, 100), written(4, 0);
    const Bytes part = {3, 40, 3, 60};  // two rows of two, stride 2
    CPoint at(0, 0);
    engine.CompositePart(dst.data(), CSize(4, 1), written.data(), at, part.data(), 2, 2, 1, 0, 0, 0, 100, true, palette,
                         CFrameCoordinateSystem());
    EXPECT_EQ(dst[0], 100);
    EXPECT_EQ(dst[3], 40);
    // Only one row of the part is drawn. Index 3 is the back index and is skipped; index 40
    // becomes grey 40 through the palette.
    EXPECT_EQ(written, (Bytes{0, 1, 0, 0}));
}

class ScaledDrawing : public ::testing::Test {
protected:
    // pixel (x, y) of the buffer: blue x, green y, red 7.
    static Bytes Coordinates(int w, int h) {
        // Coordinates are stored in single bytes, so width and height may be at most 256 without
        // repeating.
        Bytes b;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) b.insert(b.end(), {uint8_t(x), uint8_t(y), 7});
        return b;
    }
    static uint32_t At32(const CDibSection& dib, int x, int y) {
        uint32_t v;
        // Copies the four bytes instead of casting the pointer, which avoids alignment and
        // aliasing trouble. On a little-endian machine the value reads as 0x00RRGGBB.
        std::memcpy(&v, dib.GetRow(y) + x * 4, 4);
        return v;
    }
    EngineTestView view{8, 8, 24};
    CImageEditor& engine = view.Start();
};

TEST_F(ScaledDrawing, AWideBufferIsReducedAndCentredVertically) {
    CDibSection32Bit dib;
    ASSERT_TRUE(dib.Create(100, 100));
    const Bytes buffer = Coordinates(200, 100);
    engine.DrawBufferScaled(dib, CRect(0, 0, 100, 100), buffer.data(), 200, 200, 100, nullptr);
    // Fitting 200 x 100 into 100 x 100 halves it to 100 x 50, leaving 25 rows above and below. The
    // picture fills rows 25 to 74, and the rows around it stay 0.
    EXPECT_EQ(At32(dib, 0, 24), 0u);
    EXPECT_EQ(At32(dib, 0, 25), 0x070000u);
    EXPECT_EQ(At32(dib, 99, 74), 0x0762C6u) << "column 198, row 98";
    EXPECT_EQ(At32(dib, 50, 75), 0u);
}

TEST_F(ScaledDrawing, ASmallBufferKeepsItsSize) {
    CDibSection32Bit dib;
    ASSERT_TRUE(dib.Create(100, 100));
    const Bytes buffer = Coordinates(50, 50);
    engine.DrawBufferScaled(dib, CRect(0, 0, 100, 100), buffer.data(), 50, 50, 50, nullptr);
    // A buffer smaller than the target is centred but not enlarged: (100 - 50) / 2 = 25, so it
    // covers 25 to 74 both ways and its last pixel is (49, 49), or 0x31 twice.
    EXPECT_EQ(At32(dib, 24, 25), 0u);
    EXPECT_EQ(At32(dib, 25, 25), 0x070000u);
    EXPECT_EQ(At32(dib, 74, 74), 0x073131u);
    EXPECT_EQ(At32(dib, 75, 74), 0u);
}

TEST_F(ScaledDrawing, SixteenBitsPackAndOtherDepthsAreLeftAlone) {
    const Bytes buffer = {0xFF, 0x80, 0x10};  // blue, green, red
    CDibSection16Bit dib16;
    ASSERT_TRUE(dib16.Create(1, 1));
    engine.DrawBufferScaled(dib16, CRect(0, 0, 1, 1), buffer.data(), 1, 1, 1, nullptr);
    uint16_t v;
    std::memcpy(&v, dib16.GetRow(0), 2);
    // Five bits of red on top, six of green, five of blue: 2, 32 and 31 pack to 0x141F. Red is the
    // last byte in the buffer but the highest in the word.
    EXPECT_EQ(v, uint16_t((0x10 >> 3) << 11 | (0x80 >> 2) << 5 | (0xFF >> 3)));

    CDibSection24Bit dib24;
    ASSERT_TRUE(dib24.Create(1, 1));
    engine.DrawBufferScaled(dib24, CRect(0, 0, 1, 1), buffer.data(), 1, 1, 1, nullptr);
    EXPECT_EQ(dib24.GetRow(0)[0], 0);
    // Nothing is compared here; the call only has to return when there is no buffer to read.
    engine.DrawBufferScaled(dib16, CRect(0, 0, 1, 1), nullptr, 1, 1, 1, nullptr);
}

TEST(ScaledDrawingIndexed, IndicesDrawThePaletteColours) {
    EngineTestView view(8, 8, 8);
    CImageEditor& engine = view.Start();
    CDibSection32Bit dib;
    ASSERT_TRUE(dib.Create(2, 1));
    const Bytes buffer = {9, 200};
    engine.DrawBufferScaled(dib, CRect(0, 0, 2, 1), buffer.data(), 2, 2, 1, view.data.GetCurrentPalette());
    uint32_t v[2];
    // Reads both pixels of the row at once, eight bytes. The buffer fits the target exactly, so no
    // scaling or centring affects them.
    std::memcpy(v, dib.GetRow(0), 8);
    EXPECT_EQ(v[0], 0x090909u);
    EXPECT_EQ(v[1], 0xC8C8C8u);
}

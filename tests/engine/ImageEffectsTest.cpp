/*
 * Runs the engine's convolution, mosaic, bevel, dot-edge and anti-aliasing effects on tiny pieces
 * whose results can be worked out by hand. A fixture test writes one value per pixel, Pixels
 * widens it to the engine's pixel size, the effect changes the buffer in place, and Values narrows
 * it again, so one expected list serves both indices and 24-bit greys. The piece is a packed
 * buffer of its own size, separate from the view that starts the engine. The last test adds
 * scaling and rotation and compares hashes of larger random pieces with recorded ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "EngineTestView.h"
#include "engine/BufferTransforms.h"
#include "engine/EngineSettings.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Copies each value into bpp equal bytes, so v becomes index v at one byte per pixel and the grey
// (v, v, v) at three. Rows get no padding.
Bytes Pixels(const Bytes& values, int bpp) {
    Bytes out;
    for (uint8_t v : values) out.insert(out.end(), size_t(bpp), v);
    return out;
}

Bytes Values(const Bytes& pixels, int bpp) {
    Bytes out;
    for (size_t i = 0; i < pixels.size(); i += size_t(bpp)) out.push_back(pixels[i]);
    return out;
}

// A grey as a colour argument: the grey's bytes and, for the grey ramp
// palette of the test view, its index.
uint32_t Grey(uint8_t v) { return uint32_t(v) * 0x01010101u; }

class Effects : public ::testing::TestWithParam<int> {
protected:
    // The settings are global and outlive a test; WorkImageEffects, for one, switches dithering
    // on. GoogleTest calls SetUp after the constructor, so view and engine already exist at this
    // point.
    void SetUp() override { GetEngineSettings() = EngineSettings(); }
    int Bpp() const { return GetParam() == 8 ? 1 : 3; }
    // Has to stay declared before engine, because members are initialised in this order and engine
    // refers to what view.Start() returns.
    EngineTestView view{16, 16, GetParam()};
    CImageEditor& engine = view.Start();
};

INSTANTIATE_TEST_SUITE_P(Families, Effects, ::testing::Values(8, 24),
                         [](const auto& info) { return info.param == 8 ? "Indexed" : "TrueColour"; });

const int32_t kIdentity[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
}  // namespace

TEST_P(Effects, IdentityConvolutionKeepsThePieceAndRefusesADivisorOfZero) {
    Bytes values(20);
    for (size_t i = 0; i < values.size(); ++i) values[i] = uint8_t(i * 12);
    Bytes mask(20, 1);
    mask[7] = 0;
    Bytes buffer = Pixels(values, Bpp());
    ASSERT_TRUE(CImageEditor::ApplyConvolutionFilter(engine, buffer.data(), CSize(5, 4), mask.data(), kIdentity,
                                                     CSize(3, 3), 1, 0, nullptr, CPoint(), nullptr));
    for (size_t i = 0; i < values.size(); ++i)
        if (mask[i]) {
            EXPECT_EQ(Values(buffer, Bpp())[i], values[i]) << i;
        }

    // Taken after the successful call, so it includes whatever now stands at the unmasked pixel 7;
    // the refused calls must not change a byte.
    const Bytes before = buffer;
    EXPECT_FALSE(CImageEditor::ApplyConvolutionFilter(engine, buffer.data(), CSize(5, 4), mask.data(), kIdentity,
                                                      CSize(3, 3), 0, 0, nullptr, CPoint(), nullptr));
    // A 2 x 4 kernel takes 8 weights, which the 9 of kIdentity cover, and the divisor is a valid
    // 1, so the even size is the reason left to refuse.
    EXPECT_FALSE(CImageEditor::ApplyConvolutionFilter(engine, buffer.data(), CSize(5, 4), mask.data(), kIdentity,
                                                      CSize(2, 4), 1, 0, nullptr, CPoint(), nullptr))
        << "even kernels sample past their weights";
    EXPECT_EQ(buffer, before);
}

TEST_P(Effects, BlurOfAUniformPieceStaysUniformAtTheBorders) {
    // The box is larger than the 4 x 3 piece, so every pixel has samples beyond the border. 25
    // samples of 77 make 1925, and 1925 / 25 = 77. If outside samples counted as 0, a corner pixel
    // would have 9 inside samples and get 693 / 25 = 27.
    const int32_t box[25] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    Bytes buffer = Pixels(Bytes(12, 77), Bpp()), mask(12, 1);
    mask[5] = 0;
    ASSERT_TRUE(CImageEditor::ApplyConvolutionFilter(engine, buffer.data(), CSize(4, 3), mask.data(), box, CSize(5, 5),
                                                     25, 0, nullptr, CPoint(), nullptr));
    const Bytes out = Values(buffer, Bpp());
    for (size_t i = 0; i < out.size(); ++i)
        if (mask[i]) {
            EXPECT_EQ(out[i], 77) << i;
        }
}

TEST_P(Effects, ConvolutionDividesTowardZeroThenAddsAndClamps) {
    struct Case {
        int32_t centre;
        int divisor, addend;
        uint8_t expected;
    };
    // Pixel value 1: sums -7 / 2 = -3 (not -4), plus 10.
    for (const Case& c : {Case{-7, 2, 10, 7}, Case{-100, 1, 0, 0}, Case{300, 1, 0, 255}, Case{5, -1, 9, 4}}) {
        const int32_t kernel[1] = {c.centre};
        Bytes buffer = Pixels({1}, Bpp()), mask(1, 1);
        // Adding before dividing would give (-7 + 10) / 2 = 1 in the first case instead of 7. The
        // sums -100 and 300 leave the range of a byte and are clamped to 0 and 255. The last case
        // shows that a negative divisor is accepted: 5 / -1 + 9 = 4.
        ASSERT_TRUE(CImageEditor::ApplyConvolutionFilter(engine, buffer.data(), CSize(1, 1), mask.data(), kernel,
                                                         CSize(1, 1), c.divisor, c.addend, nullptr, CPoint(), nullptr));
        EXPECT_EQ(Values(buffer, Bpp())[0], c.expected) << c.centre << " / " << c.divisor << " + " << c.addend;
    }
}

TEST(Convolution, WholeSpanRunsAgreeWithThePixelByPixelPath) {
    // Weights scaled by 2^20 with the divisor scaled alike give the same
    // quotients, but their sums no longer fit 32 bits, which takes the
    // pixel-by-pixel path.
    EngineTestView view(24, 17, 24);
    CImageEditor& engine = view.Start();
    const CSize size(24, 17);
    std::mt19937 random(5);
    Bytes image(size_t(size.cx * size.cy * 3));
    for (uint8_t& b : image) b = uint8_t(random());
    int32_t small[35], large[35];
    for (int i = 0; i < 35; ++i) {
        small[i] = int32_t(random() % 11) - 5;
        // Multiplied, not shifted, as small[i] can be negative. The largest weight, 5 x 2^20,
        // times a byte of 255 is 1336934400 and still fits 32 bits; it is the sum over 35 weights
        // that can outgrow them.
        large[i] = small[i] * (1 << 20);
    }
    // The whole piece, and one with a hole and a ragged right edge.
    Bytes ragged(size_t(size.cx * size.cy), 1);
    // Row y keeps columns up to 18 + y % 5, so row 0 ends at 18 and row 4 at 22, and the masked
    // runs differ in length between rows.
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            if ((x >= 9 && x < 12 && y >= 6 && y < 8) || x > 18 + y % 5) ragged[size_t(y * size.cx + x)] = 0;
    for (const Bytes& mask : {Bytes(size_t(size.cx * size.cy), 1), ragged}) {
        Bytes fast = image, slow = image;
        ASSERT_TRUE(CImageEditor::ApplyConvolutionFilter(engine, fast.data(), size, mask.data(), small, CSize(7, 5), 3,
                                                         40, nullptr, CPoint(), nullptr));
        // The addend stays 40 because it is added after the division, where s x 2^20 / (3 x 2^20)
        // is already back to s / 3.
        ASSERT_TRUE(CImageEditor::ApplyConvolutionFilter(engine, slow.data(), size, mask.data(), large, CSize(7, 5),
                                                         3 << 20, 40, nullptr, CPoint(), nullptr));
        EXPECT_EQ(fast, slow);
        // Two paths that both did nothing would agree as well.
        EXPECT_NE(fast, image);
    }
}

TEST_P(Effects, MosaicAveragesTheMaskedPixelsOfEachCell) {
    // 5 x 2 in 2 x 2 cells: the last column is a cell cut to one pixel wide.
    Bytes buffer = Pixels({10, 20, 30, 40, 50,  //
                           30, 60, 99, 41, 70},
                          Bpp());
    // In the first cell the 60 is unmasked and stays out of the average. The last cell gives (50 +
    // 70) / 2 = 60, divided by its own two pixels and not by the four of a full cell.
    const Bytes mask = {1, 1, 0, 0, 1,  //
                        1, 0, 0, 0, 1};
    engine.Mosaic(buffer.data(), CSize(5, 2), mask.data(), 2, 2, nullptr, CPoint(), nullptr);
    // (10 + 20 + 30) / 3 = 20; the middle cell has no masked pixel; the
    // unmasked pixels come back black.
    EXPECT_EQ(Values(buffer, Bpp()), (Bytes{20, 20, 0, 0, 60,  //
                                            20, 0, 0, 0, 60}));
}

TEST_P(Effects, BevelSidesFollowTheCornerRulesAndUntouchedSidesStay) {
    // 5 x 4 with a bevel of 3: the top band wins over the bottom band.
    Bytes buffer = Pixels(Bytes(20, 50), Bpp());
    // Of the four strengths after the width, the first is for the top side and the second for the
    // bottom. Here 100 takes 50 to 255, and a side with strength 0 keeps its pixels. The top band
    // loses a pixel at both ends per row: 5, 3, then 1.
    engine.RectButton(buffer.data(), CSize(5, 4), 3, 100, 0, 0, 0, CPoint(), nullptr);
    EXPECT_EQ(Values(buffer, Bpp()), (Bytes{255, 255, 255, 255, 255,  //
                                            50,  255, 255, 255, 50,   //
                                            50,  50,  255, 50,  50,   //
                                            50,  50,  50,  50,  50}));
    // Works on the result of the first call. The centre of row 2 is within 3 rows of the bottom
    // too, but it belongs to the top band and stays 255. In the last row the bottom band takes the
    // right corner, while the left corner keeps its 50.
    engine.RectButton(buffer.data(), CSize(5, 4), 3, 0, -100, 0, 0, CPoint(), nullptr);
    EXPECT_EQ(Values(buffer, Bpp()), (Bytes{255, 255, 255, 255, 255,  //
                                            50,  255, 255, 255, 50,   //
                                            50,  50,  255, 50,  50,   //
                                            50,  0,   0,   0,   0}));
}

TEST_P(Effects, DotEdgeRingsTheTargetAreaWithThePen) {
    // A 3 x 3 target block in a 5 x 5 piece; width 1 round is a plus sign,
    // so the diagonal corners stay.
    Bytes values(25, 0);
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 4; ++x) values[size_t(y * 5 + x)] = 1;
    Bytes buffer = Pixels(values, Bpp());
    const Bytes mask(25, 1);
    // Grey(1) is the target colour and Grey(9) the edge colour, followed by width, pen shape and
    // opacity in per cent. The painted pixels lie outside the block: (0, 1) has the target pixel
    // (1, 1) beside it, while (0, 0) touches it just diagonally.
    engine.DotEdge(buffer.data(), CSize(5, 5), mask.data(), Grey(1), Grey(9), 1, 0, 100, nullptr, CPoint(), nullptr);
    EXPECT_EQ(Values(buffer, Bpp()), (Bytes{0, 9, 9, 9, 0,  //
                                            9, 1, 1, 1, 9,  //
                                            9, 1, 1, 1, 9,  //
                                            9, 1, 1, 1, 9,  //
                                            0, 9, 9, 9, 0}));
}

TEST_P(Effects, DotEdgeNeedsAMaskedNeighbourOfAnotherColour) {
    Bytes buffer = Pixels({0, 0, 0, 0, 1, 0, 0, 0, 0}, Bpp());
    const Bytes onlyCentre = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    // The neighbours do differ in colour from the centre, but they are unmasked, so even a pen of
    // width 2 has nothing to paint.
    engine.DotEdge(buffer.data(), CSize(3, 3), onlyCentre.data(), Grey(1), Grey(9), 2, 1, 100, nullptr, CPoint(),
                   nullptr);
    EXPECT_EQ(Values(buffer, Bpp()), (Bytes{0, 0, 0, 0, 1, 0, 0, 0, 0}));
    Bytes single = Pixels({1}, Bpp());
    const Bytes one = {1};
    engine.DotEdge(single.data(), CSize(1, 1), one.data(), Grey(1), Grey(9), 2, 1, 100, nullptr, CPoint(), nullptr);
    EXPECT_EQ(Values(single, Bpp()), Bytes{1});
}

TEST_P(Effects, TranslucentDotEdgeBlendsTowardTheEdgeColour) {
    Bytes buffer = Pixels({0, 1}, Bpp());
    const Bytes mask = {1, 1};
    // On the grey ramp, grey 127 is index 127, so one expectation fits both depths.
    engine.DotEdge(buffer.data(), CSize(2, 1), mask.data(), Grey(1), Grey(255), 1, 0, 50, nullptr, CPoint(), nullptr);
    EXPECT_EQ(Values(buffer, Bpp()), (Bytes{127, 1})) << "255 x 0.5 cut toward zero";
}

TEST(DotEdge, OpaqueIndexedEdgeWritesTheExactIndex) {
    EngineTestView view(2, 1, 8);
    std::memset(view.data.GetCurrentPalette()->GetColor(7), 5, 3);  // entry 7 duplicates entry 5
    view.data.GetCurrentPalette()->RebuildColorTable();
    CImageEditor& engine = view.Start();
    Bytes buffer = {0, 1};
    const Bytes mask = {1, 1};
    // The top byte of the colour argument is the index 7, the lower three are the grey 5. A search
    // by colour could just as well settle on entry 5, which has the same bytes, so a 7 in the
    // result shows that the index itself was written.
    engine.DotEdge(buffer.data(), CSize(2, 1), mask.data(), Grey(1), 0x07050505, 1, 0, 100, nullptr, CPoint(), nullptr);
    EXPECT_EQ(buffer, (Bytes{7, 1}));
}

struct AntialiasCase {
    const char* name;
    int width;
    int lineRun;  // line pixels in the row below, from column 0
    int strength;
    Bytes row;  // the line pixel's row afterwards
};

// The line pixel is at column 0, so the line row runs on past it by n = lineRun - 1 pixels. The
// k-th pixel beside it gets 255 x (n - k) / n, cut to a whole number: 170, 85, 0 for n = 3, then
// 127, 0 for n = 2, and just 0 for n = 1. A run that reaches the right edge of the piece, as with
// width 4 and lineRun 4, gives no fade.
TEST_P(Effects, AntialiasFadesTheStepBesideALineRow) {
    // Line colour 255 at (0, 1); the open row 0 is empty; row 2 is the line row.
    const std::vector<AntialiasCase> cases = {
        {"three beyond", 8, 4, 100, {255, 170, 85, 0, 0, 0, 0, 0}},
        {"two beyond", 8, 3, 100, {255, 127, 0, 0, 0, 0, 0, 0}},
        {"one beyond", 8, 2, 100, {255, 0, 0, 0, 0, 0, 0, 0}},
        {"to the edge", 4, 4, 100, {255, 0, 0, 0}},
        {"strength 0", 8, 4, 0, {255, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const AntialiasCase& c : cases) {
        Bytes values(size_t(c.width) * 3, 0);
        values[size_t(c.width)] = 255;
        for (int x = 0; x < c.lineRun; ++x) values[size_t(2 * c.width + x)] = 255;
        Bytes buffer = Pixels(values, Bpp());
        const Bytes mask(values.size(), 1);
        engine.Antialias(buffer.data(), CSize(c.width, 3), mask.data(), Grey(255), c.strength, nullptr, CPoint(),
                         nullptr);
        const Bytes out = Values(buffer, Bpp());
        EXPECT_EQ(Bytes(out.begin() + c.width, out.begin() + 2 * c.width), c.row) << c.name;
        EXPECT_EQ(Bytes(out.begin(), out.begin() + c.width), Bytes(size_t(c.width), 0)) << c.name;
        EXPECT_EQ(Bytes(out.begin() + 2 * c.width, out.end()), Bytes(values.begin() + 2 * c.width, values.end()))
            << c.name;
    }
}

TEST_P(Effects, AntialiasFadesAlongColumnsToo) {
    // The same step turned: line pixel (1, 0), line column 2 going down.
    const int h = 8;
    Bytes values(size_t(3 * h), 0);
    values[1] = 255;
    for (int y = 0; y < 4; ++y) values[size_t(y * 3 + 2)] = 255;
    Bytes buffer = Pixels(values, Bpp());
    const Bytes mask(values.size(), 1);
    engine.Antialias(buffer.data(), CSize(3, h), mask.data(), Grey(255), 100, nullptr, CPoint(), nullptr);
    const Bytes out = Values(buffer, Bpp());
    Bytes column;
    for (int y = 0; y < h; ++y) column.push_back(out[size_t(y * 3 + 1)]);
    EXPECT_EQ(column, (Bytes{255, 170, 85, 0, 0, 0, 0, 0}));
}

// The effects that pass through the true-colour work image, on seeded random
// pieces whose rows need padding, in both engines with a coarse colour
// precision or dithering over a short palette, each result's FNV-1a hash
// against the value the code gave before its work images were made without
// clearing: they must never see a byte they did not write.
TEST(WorkImageEffects, KeepTheirPixels) {
    auto hash = [](const Bytes& bytes) {
        uint64_t h = 14695981039346656037ull;
        for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
        return h;
    };
    // A row takes 37 bytes at 8 bits and 111 at 24, neither a multiple of 4, so an image with rows
    // aligned to 4 bytes has padding at their ends.
    const CSize size(37, 23);
    const size_t cells = size_t(size.cx * size.cy);
    std::vector<uint64_t> got, inputs;
    for (int depth : {8, 24}) {
        GetEngineSettings() = EngineSettings();
        GetEngineSettings().enableDithering = true;
        EngineTestView view(64, 64, depth, 16);
        view.data.GetColorPrecision().SetMode(CColorPrecision::k444);
        CImageEditor& engine = view.Start();
        const int bpp = depth / 8;
        // The C++ standard fixes this generator's sequence, and the recorded hashes depend on it.
        // The draws feed the image, the mask and the kernel in that order, so adding, dropping or
        // moving one changes the later inputs and with them the hashes.
        std::mt19937 random(72);
        Bytes image(cells * size_t(bpp));
        for (size_t i = 0; i < image.size(); i += size_t(bpp)) {
            // True colour: greys the line and edge colours meet, and noise.
            const uint8_t v = uint8_t(random() % 16);
            // At 8 bits the && skips the draw, so the two depths use up the sequence differently.
            const bool noise = depth == 24 && random() % 2;
            for (int c = 0; c < bpp; ++c) image[i + size_t(c)] = noise ? uint8_t(random()) : v;
        }
        inputs.push_back(hash(image));
        Bytes ragged(cells);
        for (uint8_t& m : ragged) m = random() % 4 != 0;
        int32_t kernel[49];
        for (int32_t& k : kernel) k = int32_t(random() % 9) - 2;

        // A null mask stands for the whole piece. The casts give both entries one type, which the
        // loop needs to deduce its list.
        for (const Bytes* mask : {static_cast<const Bytes*>(nullptr), static_cast<const Bytes*>(&ragged)}) {
            Bytes out = image;
            ASSERT_TRUE(CImageEditor::ApplyConvolutionFilter(engine, out.data(), size, mask ? mask->data() : nullptr,
                                                             kernel, CSize(7, 5), 9, 3, nullptr, CPoint(3, 1),
                                                             nullptr));
            got.push_back(hash(out));
        }
        // Starting from a fresh copy of image keeps this hash independent of the effects before
        // it.
        Bytes out = image;
        engine.Mosaic(out.data(), size, ragged.data(), 3, 4, nullptr, CPoint(1, 2), nullptr);
        got.push_back(hash(out));
        out = image;
        engine.RectButton(out.data(), size, 4, 40, -60, 25, -10, CPoint(), nullptr);
        got.push_back(hash(out));
        out = image;
        engine.DotEdge(out.data(), size, ragged.data(), Grey(3), Grey(12), 2, 0, 50, nullptr, CPoint(), nullptr);
        got.push_back(hash(out));
        out = image;
        engine.Antialias(out.data(), size, ragged.data(), Grey(5), 70, nullptr, CPoint(), nullptr);
        got.push_back(hash(out));
        Bytes buffer, mask;
        ASSERT_TRUE(ScaleImageBuffer(engine, image.data(), size, ragged.data(), buffer, CSize(29, 31), mask, nullptr,
                                     CPoint(), nullptr));
        // The shift binds tighter than ^, so it applies to the mask's hash alone. Without it, a
        // buffer and a mask with the same bytes would cancel out to 0.
        got.push_back(hash(buffer) ^ hash(mask) << 1);
        ASSERT_TRUE(RotateImageBuffer(engine, 0.6, image.data(), size, ragged.data(), buffer, CSize(41, 40), mask,
                                      nullptr, CPoint(), nullptr));
        got.push_back(hash(buffer) ^ hash(mask) << 1);
    }
    // The order is that of the push_back calls, eight per depth. A mismatch at index 11, say, is
    // entry 11 - 8 = 3 of the true-colour half, the bevel.
    const std::vector<uint64_t> expected = {
        // Indexed: convolution whole and masked, mosaic, bevel, dot edge,
        // anti-aliasing, scaling, rotation.
        0x449ea4818f0ae247ull, 0x345b9b78a0f5ffa5ull, 0x7fcfbba6779b989aull, 0xc28e9c82d6ee119bull,
        0x416ef71d65519a7full, 0x1aad5f1a340d6c69ull, 0x4cb37fecbbd42642ull, 0x61010184dab9e322ull,
        // True colour, the same.
        0x1a310705545c28daull, 0x7a02ba883aa38d3cull, 0xacd3726654b47f28ull, 0xc275f19a30fb6f32ull,
        0x56e528df18300a1cull, 0xa5f7301e24c76e8full, 0x64f5c980bfcf4f98ull, 0x6d5a98888ae45a94ull};
    EXPECT_EQ(got, expected);
    for (uint64_t h : inputs) EXPECT_EQ(std::count(got.begin(), got.end(), h), 0) << "an effect changed nothing";
}

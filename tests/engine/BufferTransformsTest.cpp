/*
 * Checks rotation, scaling, flipping, shifting and masking of pixel buffers against small results
 * worked out by hand. Tests of the Transforms fixture run once on an 8-bit and once on a 24-bit
 * document; their inputs are widened to the pixel size with Pixels and mostly read back with
 * Values, so one expected list serves both depths. Masks hold one byte per pixel at either depth.
 * The engine settings are shared state, so the fixture puts them back to defaults before a test
 * body runs. The mask-image tests at the end build their own views, because their expectations
 * differ by depth.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "EngineTestView.h"
#include "engine/BufferTransforms.h"
#include "engine/EngineSettings.h"
#include "platform/CWaitProgressBar.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Pixels given as one value each: an index, or a grey of that value.
Bytes Pixels(const Bytes& values, int bpp) {
    // Repeats a value once per byte of the pixel: with bpp 3, {1, 2} becomes 1 1 1 2 2 2; with bpp
    // 1 the list comes back unchanged.
    Bytes out;
    for (uint8_t v : values) out.insert(out.end(), size_t(bpp), v);
    return out;
}

// Reads the first byte of each pixel, which can stand for the whole pixel because Pixels gave its
// bytes the same value. The buffer length has to be a multiple of bpp.
Bytes Values(const Bytes& pixels, int bpp) {
    Bytes out;
    for (size_t i = 0; i < pixels.size(); i += size_t(bpp)) out.push_back(pixels[i]);
    return out;
}

// One engine of each family over a small document whose indexed palette is
// a grey ramp (index i is grey i), so values read the same in both.
class Transforms : public ::testing::TestWithParam<int> {
protected:
    // Runs after the members below are built, so view.Start() has already been called when the
    // settings return to their defaults.
    void SetUp() override { GetEngineSettings() = EngineSettings(); }
    int Bpp() const { return GetParam() == 8 ? 1 : 3; }
    // Must stay declared before engine: members are initialised in declaration order, and engine's
    // initialiser calls view.Start().
    EngineTestView view{16, 16, GetParam()};
    CImageEditor& engine = view.Start();
};

// The parameter is the bit depth. The lambda turns it into the test name suffix, which googletest
// limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Families, Transforms, ::testing::Values(8, 24),
                         [](const auto& info) { return info.param == 8 ? "Indexed" : "TrueColour"; });
}  // namespace

TEST_P(Transforms, QuarterTurnMovesTheTopRowToTheLeftColumnAndFourTurnsRestore) {
    const CSize size(3, 3);
    const Bytes start = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    Bytes buffer = Pixels(start, Bpp()), mask(9, 1), turned, turnedMask;
    engine.Rotate(90, buffer.data(), size, mask.data(), turned, size, turnedMask, nullptr);
    // The rows 1 2 3 / 4 5 6 / 7 8 9 become 3 6 9 / 2 5 8 / 1 4 7. The old top row now reads
    // upward in the left column, so a positive angle turns counter-clockwise.
    EXPECT_EQ(Values(turned, Bpp()), (Bytes{3, 6, 9, 2, 5, 8, 1, 4, 7}));
    EXPECT_EQ(turnedMask, Bytes(9, 1));
    // Starts again from the unturned buffer, since the call above wrote only to turned. Copying
    // both outputs back makes each pass turn the previous result; the square size lets the same
    // dimensions serve throughout.
    for (int i = 0; i < 4; ++i) {
        engine.Rotate(90, buffer.data(), size, mask.data(), turned, size, turnedMask, nullptr);
        buffer = turned;
        mask = turnedMask;
    }
    EXPECT_EQ(Values(buffer, Bpp()), start);
    EXPECT_EQ(mask, Bytes(9, 1));
}

TEST_P(Transforms, RotationTruncatesTowardZeroSoTheFirstColumnRepeats) {
    // Angle 0 into a wider destination: columns read sx = j - 0.5, and -0.5
    // still counts as column 0.
    const Bytes row = {10, 20, 30};
    Bytes buffer = Pixels(row, Bpp()), mask(3, 1), out, outMask;
    engine.Rotate(-360, buffer.data(), CSize(3, 1), mask.data(), out, CSize(4, 1), outMask, nullptr);
    // The four columns read -0.5, 0.5, 1.5 and 2.5, which truncate to 0, 0, 1 and 2. Rounding down
    // instead would send the first to -1, outside the row.
    EXPECT_EQ(Values(out, Bpp()), (Bytes{10, 10, 20, 30}));
    EXPECT_EQ(outMask, Bytes(4, 1));
}

TEST_P(Transforms, RotationCopiesMaskBytesAndLeavesUnreachedCellsOut) {
    // 45 degrees of a 2 x 2 piece into 4 x 4: corners get no source pixel.
    const Bytes values = {1, 2, 3, 4};
    // Value 2 is the only pixel with mask byte 0, so finding it under a set output mask byte would
    // mean that pixel and mask had come from different places.
    Bytes buffer = Pixels(values, Bpp()), mask = {1, 0, 1, 1}, out, outMask;
    engine.Rotate(45, buffer.data(), CSize(2, 2), mask.data(), out, CSize(4, 4), outMask, nullptr);
    // Fatal on purpose, because the lines below index up to element 15.
    ASSERT_EQ(outMask.size(), 16u);
    EXPECT_EQ(outMask[0], 0);
    EXPECT_EQ(outMask[15], 0);
    int copied = 0;
    for (size_t i = 0; i < 16; ++i) {
        if (!outMask[i]) continue;
        ++copied;
        EXPECT_NE(out[i * size_t(Bpp())], 2) << "the unmasked source pixel's mask byte 0 came with it";
    }
    // Without this the loop could pass by skipping all 16 cells.
    EXPECT_GT(copied, 0);
}

TEST_P(Transforms, NonFiniteAngleGivesAnEmptyPiece) {
    Bytes buffer = Pixels({1, 2, 3, 4}, Bpp()), mask(4, 1), out, outMask;
    for (double angle : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        engine.Rotate(angle, buffer.data(), CSize(2, 2), mask.data(), out, CSize(2, 2), outMask, nullptr);
        // Rotate answers a bad angle with a mask of the destination's size, four zeros. That
        // leaves outMask filled, so the emptiness checked below shows that RotateImageBuffer
        // clears its outputs when it returns false.
        EXPECT_EQ(outMask, Bytes(4, 0));
        EXPECT_FALSE(RotateImageBuffer(engine, angle, buffer.data(), CSize(2, 2), mask.data(), out, CSize(2, 2),
                                       outMask, nullptr, CPoint(), nullptr));
        EXPECT_TRUE(out.empty() && outMask.empty());
    }
}

TEST_P(Transforms, InterpolatedRightAngleMatchesTheNearestOne) {
    const CSize size(4, 3);
    Bytes values(12);
    // Values 40 to 51 are all different, so a pixel landing in the wrong cell shows up. The piece
    // is not square, which also catches swapped width and height.
    std::iota(values.begin(), values.end(), uint8_t(40));
    Bytes buffer = Pixels(values, Bpp()), mask(12, 1), nearest, nearestMask, smooth, smoothMask;
    engine.Rotate(270, buffer.data(), size, mask.data(), nearest, CSize(3, 4), nearestMask, nullptr);
    ASSERT_TRUE(RotateImageBuffer(engine, 270, buffer.data(), size, mask.data(), smooth, CSize(3, 4), smoothMask,
                                  nullptr, CPoint(), nullptr));
    // The nearest-pixel result is the reference. At a right angle the samples fall on whole source
    // pixels, so interpolation has nothing to mix and the bytes must agree exactly.
    EXPECT_EQ(smooth, nearest);
    EXPECT_EQ(smoothMask, nearestMask);
}

TEST_P(Transforms, InterpolationNeverBlendsWithUnmaskedNeighbours) {
    // A piece of grey 100 beside an unmasked white column keeps exactly 100.
    const CSize size(6, 6);
    Bytes values(36, 100), mask(36, 1);
    for (int y = 0; y < 6; ++y) {
        // White is far enough from 100 for a leak to show: an even mix of the two would give about
        // 177.
        values[size_t(y) * 6 + 5] = 255;
        mask[size_t(y) * 6 + 5] = 0;
    }
    Bytes buffer = Pixels(values, Bpp()), out, outMask;
    ASSERT_TRUE(RotateImageBuffer(engine, 30, buffer.data(), size, mask.data(), out, CSize(8, 8), outMask, nullptr,
                                  CPoint(), nullptr));
    int kept = 0;
    for (size_t i = 0; i < outMask.size(); ++i) {
        if (!outMask[i]) continue;
        ++kept;
        EXPECT_EQ(out[i * size_t(Bpp())], 100) << i;
    }
    // The piece has 30 masked pixels (36 less the column of 6), so more than 20 should survive the
    // turn. This also keeps the loop from passing on an empty result.
    EXPECT_GT(kept, 20);
}

TEST_P(Transforms, ScalingToAThirdDropsAOnePixelLine) {
    // The piece is only the line: each destination column sees a third of
    // its span masked, less than half.
    const CSize size(9, 3);
    Bytes mask(27, 0);
    // Only source column 4 is masked. Destination column 1 covers source columns 3 to 5 and sees
    // one masked pixel in three; columns 0 and 2 see none.
    for (int y = 0; y < 3; ++y) mask[size_t(y) * 9 + 4] = 1;
    Bytes buffer = Pixels(Bytes(27, 200), Bpp()), out, outMask;
    CWaitProgressBar progress("", 6);
    ASSERT_TRUE(ScaleImageBuffer(engine, buffer.data(), size, mask.data(), out, CSize(3, 3), outMask, &progress,
                                 CPoint(), nullptr));
    // An empty mask is a valid outcome here: the call still returned true, unlike a refused size.
    EXPECT_EQ(outMask, Bytes(9, 0));
    EXPECT_EQ(progress.m_current, 3 + 3) << "a step per row of each pass";
}

// One scaling of a single-row piece: row is the fully masked source and width the destination
// width to which expected belongs.
struct ScaleCase {
    const char* name;
    Bytes row;
    int width;
    Bytes expected;
};

TEST_P(Transforms, ScalingAveragesWhenReducingAndInterpolatesWhenEnlarging) {
    // Reducing takes the mean of the source pixels covered: (10 + 20 + 60) / 3 = 30. Enlarging 0
    // 90 to three pixels puts the middle one halfway, at 45, while the ends keep their values. An
    // unchanged width must return the row as it was.
    const std::vector<ScaleCase> cases = {
        {"thirds", {0, 0, 0, 30, 30, 30, 90, 90, 90}, 3, {0, 30, 90}},
        {"to one pixel", {10, 20, 60}, 1, {30}},
        {"two to three", {0, 90}, 3, {0, 45, 90}},
        {"same width", {7, 8}, 2, {7, 8}},
    };
    for (const ScaleCase& c : cases) {
        // Height 1 on both sides keeps the vertical direction out of the result.
        const CSize size(int(c.row.size()), 1);
        Bytes buffer = Pixels(c.row, Bpp()), mask(c.row.size(), 1), out, outMask;
        ASSERT_TRUE(ScaleImageBuffer(engine, buffer.data(), size, mask.data(), out, CSize(c.width, 1), outMask, nullptr,
                                     CPoint(), nullptr))
            << c.name;
        EXPECT_EQ(Values(out, Bpp()), c.expected) << c.name;
        EXPECT_EQ(outMask, Bytes(size_t(c.width), 1)) << c.name;
    }
}

TEST_P(Transforms, ScalingVerticallyWorksAlongColumns) {
    // Two rows 0 and 90, two columns: enlarged to three rows.
    Bytes buffer = Pixels({0, 0, 90, 90}, Bpp()), mask(4, 1), out, outMask;
    ASSERT_TRUE(ScaleImageBuffer(engine, buffer.data(), CSize(2, 2), mask.data(), out, CSize(2, 3), outMask, nullptr,
                                 CPoint(), nullptr));
    // The new middle row lies halfway between 0 and 90. The width stays at 2, so both columns
    // carry the same values.
    EXPECT_EQ(Values(out, Bpp()), (Bytes{0, 0, 45, 45, 90, 90}));
}

TEST_P(Transforms, ScalingRefusesEmptySizes) {
    Bytes buffer = Pixels({1}, Bpp()), mask(1, 1), out, outMask;
    // One zero dimension is enough for a refusal, even though the height of 5 is usable.
    EXPECT_FALSE(ScaleImageBuffer(engine, buffer.data(), CSize(1, 1), mask.data(), out, CSize(0, 5), outMask, nullptr,
                                  CPoint(), nullptr));
    EXPECT_TRUE(out.empty());
}

TEST_P(Transforms, NearestResampleRepeatsAndPicks) {
    Bytes buffer = Pixels({1, 2, 3, 4}, Bpp()), mask = {1, 0, 1, 1}, out, outMask;
    engine.ResampleNearest(buffer.data(), CSize(2, 2), mask.data(), out, CSize(4, 2), outMask, nullptr);
    EXPECT_EQ(Values(out, Bpp()), (Bytes{1, 1, 2, 2, 3, 3, 4, 4}));
    // Mask bytes are repeated along with their pixels: source pixel 2 has mask 0, so both of its
    // copies do too.
    EXPECT_EQ(outMask, (Bytes{1, 1, 0, 0, 1, 1, 1, 1}));
    engine.ResampleNearest(buffer.data(), CSize(2, 2), mask.data(), out, CSize(1, 1), outMask, nullptr);
    // Reducing to one pixel picks the top-left value instead of averaging. The vectors still held
    // eight pixels from the call before, so this also checks that the output shrinks.
    EXPECT_EQ(Values(out, Bpp()), Bytes{1});
}

TEST_P(Transforms, FlipsMirrorBufferAndMask) {
    Bytes buffer = Pixels({1, 2, 3, 4, 5, 6}, Bpp()), mask = {1, 0, 0, 0, 0, 1};
    // Both flips work in place on buffer and mask together.
    engine.FlipHorizontal(buffer.data(), CSize(3, 2), mask.data());
    EXPECT_EQ(Values(buffer, Bpp()), (Bytes{3, 2, 1, 6, 5, 4}));
    EXPECT_EQ(mask, (Bytes{0, 0, 1, 1, 0, 0}));
    engine.FlipVertical(buffer.data(), CSize(3, 2), mask.data());
    // The vertical flip starts from the already mirrored rows 3 2 1 / 6 5 4, so the two flips add
    // up to a half turn.
    EXPECT_EQ(Values(buffer, Bpp()), (Bytes{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(mask, (Bytes{1, 0, 0, 0, 0, 1}));
}

TEST_P(Transforms, DotShiftFillsTheVacatedColumnWithTheBackColour) {
    // The index serves the 8-bit run and the colour the 24-bit run; both are 9 so that one
    // expected list fits.
    view.data.GetBackColor().m_index = 9;
    view.data.GetBackColor().m_color = RGBTRIPLE{9, 9, 9};
    Bytes buffer = Pixels({1, 2, 3, 4, 5, 6}, Bpp()), mask(6, 1);
    engine.DotShift(buffer.data(), CSize(3, 2), mask.data(), CPoint(1, 0));
    // An offset of (1, 0) makes each pixel read its right neighbour, so the content moves left and
    // the last column has nothing to read.
    EXPECT_EQ(Values(buffer, Bpp()), (Bytes{2, 3, 9, 5, 6, 9}));

    // An unmasked source counts as outside; unmasked pixels stay.
    buffer = Pixels({1, 2, 3, 4, 5, 6}, Bpp());
    mask = {1, 0, 1, 1, 1, 1};
    engine.DotShift(buffer.data(), CSize(3, 2), mask.data(), CPoint(1, 1));
    // Pixel (0, 0) reads (1, 1) and gets 5, and the unmasked 2 stays. The others would read beyond
    // the right or bottom edge and take 9.
    EXPECT_EQ(Values(buffer, Bpp()), (Bytes{5, 2, 9, 9, 9, 9}));
}

TEST_P(Transforms, DotRotateCyclesTheMaskedPixelsOfEachRowAndColumn) {
    Bytes buffer = Pixels({1, 2, 3, 4}, Bpp()), mask = {1, 0, 1, 1};
    engine.DotRotate(buffer.data(), CSize(4, 1), mask.data(), CPoint(1, 0));
    // The masked values 1, 3, 4 form the cycle, and a step of 1 gives each masked pixel the next
    // one: 3, 4, 1. The unmasked 2 is stepped over.
    EXPECT_EQ(Values(buffer, Bpp()), (Bytes{3, 2, 4, 1}));
    engine.DotRotate(buffer.data(), CSize(4, 1), mask.data(), CPoint(-1, 0));
    EXPECT_EQ(Values(buffer, Bpp()), (Bytes{1, 2, 3, 4}));
    // Far steps wrap as often as they need to.
    engine.DotRotate(buffer.data(), CSize(4, 1), mask.data(), CPoint(3000001, 0));
    EXPECT_EQ(Values(buffer, Bpp()), (Bytes{3, 2, 4, 1}));

    // A single masked pixel in its row never moves; columns rotate with dy.
    buffer = Pixels({1, 2, 3, 4, 5, 6}, Bpp());
    mask = {0, 1, 0, 0, 1, 0};
    engine.DotRotate(buffer.data(), CSize(3, 2), mask.data(), CPoint(5, 1));
    // Each row has one masked pixel, so dx = 5 changes nothing; dy = 1 exchanges the 2 and the 5
    // in column 1.
    EXPECT_EQ(Values(buffer, Bpp()), (Bytes{1, 5, 3, 4, 2, 6}));
}

TEST(MaskImage, IndexedTakesTheNearestEntriesToWhiteAndBlack) {
    // Greys 0, 1, 2, 3: no pure white in the palette.
    EngineTestView view(4, 1, 8, 4);
    CImageEditor& engine = view.Start();
    view.data.GetBackColor().m_index = 2;
    Bytes buffer = {2, 1, 2, 0};
    engine.MakeMaskImage(buffer.data(), CSize(4, 1));
    // Pixels equal to the back index 2 become 3, the entry nearest to white; the others become 0,
    // the entry nearest to black.
    EXPECT_EQ(buffer, (Bytes{3, 0, 3, 0}));
}

TEST(MaskImage, TrueColourGivesWhiteForTheBackColour) {
    EngineTestView view(3, 1, 24);
    CImageEditor& engine = view.Start();
    view.data.GetBackColor().m_color = RGBTRIPLE{1, 2, 3};
    // The middle pixel has the back colour's bytes in reverse order and must turn black, so the
    // channels are compared position by position.
    Bytes buffer = {1, 2, 3, 3, 2, 1, 1, 2, 3};
    engine.MakeMaskImage(buffer.data(), CSize(3, 1));
    EXPECT_EQ(buffer, (Bytes{255, 255, 255, 0, 0, 0, 255, 255, 255}));
}

/*
 * Checks routines that work on raw pixel and mask buffers: block copies, resampling, mask cropping
 * and outlines, and a blur from mask to alpha. Most inputs are small enough to work out by hand,
 * and filler bytes such as 0xAA or 0xEE show whether padding or surroundings were touched. The
 * outline functions are also compared with reference versions on random masks. Where a routine
 * replaces or allocates a buffer, the test frees what it gets back; the blur tests keep a
 * RecordingHost alive to collect the status texts and progress.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "MaskOutlineReference.h"
#include "RecordingHost.h"
#include "core/BufferFunctions.h"

namespace {

using Bytes = std::vector<uint8_t>;

void ExpectRect(const RECT& r, int l, int t, int rr, int b) {
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rr);
    EXPECT_EQ(r.bottom, b);
}

TEST(CopyBlock, CopiesARectangleBetweenPitches) {
    Bytes src(6 * 4);
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i);
    Bytes dst(5 * 3, 0xAA);
    // The arguments are destination, pitch, x, y, width and height, then source, pitch, x, y.
    // Source (2, 1) at pitch 6 is byte 8, and the next row starts at 14.
    CopyBlock(dst.data(), 5, 1, 1, 3, 2, src.data(), 6, 2, 1);
    const Bytes expected = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA,  //
                            0xAA, 8,    9,    10,   0xAA,  //
                            0xAA, 14,   15,   16,   0xAA};
    EXPECT_EQ(dst, expected);
}

TEST(CopyBlock, NegativePitchWalksBottomUpRows) {
    // A bottom-up buffer: the top row is stored last.
    const Bytes src = {20, 21, 22, 10, 11, 12};
    Bytes dst(6, 0);
    // The pointer names the top row, stored at offset 3, and the pitch of -3 leads from there back
    // to the row below it at offset 0.
    CopyBlock(dst.data(), 3, 0, 0, 3, 2, src.data() + 3, -3, 0, 0);
    EXPECT_EQ(dst, (Bytes{10, 11, 12, 20, 21, 22}));
}

TEST(CopyBlock, ToEmptyWritesOnlyZeroBytes) {
    const Bytes src = {1, 2, 3, 4};
    Bytes dst = {9, 0, 0, 0,  //
                 0, 0, 0, 7};
    // The 2 x 2 block covers the last two columns. Its 4 meets the 7 already there and is dropped,
    // while 1, 2 and 3 fall on zeros.
    CopyBlockToEmpty(dst.data(), 4, 2, 0, 2, 2, src.data(), 2);
    EXPECT_EQ(dst, (Bytes{9, 0, 1, 2, 0, 0, 3, 7}));

    Bytes zero = {5, 5, 5};
    ZeroBytes(zero.data(), 2);
    EXPECT_EQ(zero, (Bytes{0, 0, 5}));
}

TEST(Resample, NearestRoundsHalfUpAndKeepsTheCorners) {
    // Source 3 x 2 with a padded pitch of 4.
    const Bytes src = {1, 2, 3, 99,  //
                       4, 5, 6, 99};
    Bytes dst(5 * 3, 0xEE);
    // Five columns over three give a step of (3 - 1) / (5 - 1) = 0.5. The 99 in the padding must
    // not appear.
    ResampleNearest(dst.data(), 5, 3, src.data(), 4, 0, 0, 3, 2);
    // Columns 0, 0.5, 1, 1.5, 2 -> 0, 1, 1, 2, 2; rows 0, 0.5, 1 -> 0, 1, 1.
    EXPECT_EQ(dst, (Bytes{1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 4, 5, 5, 6, 6}));

    Bytes one(1, 0xEE);
    // A single output pixel has no second corner to reach, so it takes the source's first one.
    ResampleNearest(one.data(), 1, 1, src.data(), 4, 0, 0, 3, 2);
    EXPECT_EQ(one[0], 1);

    Bytes shrunk(2 * 1, 0xEE);
    ResampleNearest(shrunk.data(), 2, 1, src.data(), 4, 0, 0, 3, 2);
    EXPECT_EQ(shrunk, (Bytes{1, 3}));
}

// Builds a 24-bit image whose three channels hold v, v + 1 and 255 - v.
Bytes Image24(const std::vector<int>& values, int width, int pitch) {
    const int height = static_cast<int>(values.size()) / width;
    Bytes image(static_cast<size_t>(pitch) * height, 0xEE);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int v = values[static_cast<size_t>(y * width + x)];
            uint8_t* p = &image[static_cast<size_t>(y * pitch + x * 3)];
            p[0] = static_cast<uint8_t>(v);
            p[1] = static_cast<uint8_t>(v + 1);
            p[2] = static_cast<uint8_t>(255 - v);
        }
    }
    return image;
}

TEST(Resample, AreaAverageOfWholeBlocks) {
    const Bytes src = Image24({10, 20, 30, 40,  //
                               50, 60, 70, 80},
                              4, 12);
    Bytes dst(8, 0xEE);
    // The destination pitch of 8 leaves two bytes after the 6 used ones, which must keep their
    // 0xEE.
    ResampleAreaAverage24(dst.data(), 2, 1, 8, src.data(), 4, 2, 12);
    // (10 + 20 + 50 + 60) / 4 = 35 and (30 + 40 + 70 + 80) / 4 = 55.
    EXPECT_EQ(dst, (Bytes{35, 36, 220, 55, 56, 200, 0xEE, 0xEE}));
}

TEST(Resample, AreaAverageWeighsPartlyCoveredColumns) {
    // Three columns into two: spans [0, 1.5) and [1.5, 3).
    const Bytes src = Image24({30, 60, 90}, 3, 9);
    Bytes dst(6, 0xEE);
    ResampleAreaAverage24(dst.data(), 2, 1, 6, src.data(), 3, 1, 9);
    // (30 + 0.5 * 60) / 1.5 = 40 and (0.5 * 60 + 90) / 1.5 = 80.
    EXPECT_EQ(dst[0], 40);
    EXPECT_EQ(dst[3], 80);
    EXPECT_EQ(dst[2], 255 - 40);
    EXPECT_EQ(dst[5], 255 - 80);
}

TEST(Resample, AreaAverageKeepsAnEnlargedPixel) {
    const Bytes src = Image24({200}, 1, 3);
    Bytes dst(2 * 6, 0);
    ResampleAreaAverage24(dst.data(), 2, 2, 6, src.data(), 1, 1, 3);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dst[static_cast<size_t>(i * 3)], 200);
        EXPECT_EQ(dst[static_cast<size_t>(i * 3 + 1)], 201);
        EXPECT_EQ(dst[static_cast<size_t>(i * 3 + 2)], 55);
    }
}

TEST(Resample, AreaAverageOfAUniformImageIsUniform) {
    // Any reduction of a flat image gives its colour back, less at most the one
    // level that truncating the float sums may cost.
    const Bytes src = Image24(std::vector<int>(37 * 23, 255), 37, 37 * 3);
    for (int dw : {1, 5, 10, 36}) {
        for (int dh : {1, 7, 22}) {
            Bytes dst(static_cast<size_t>(dw) * 3 * dh, 0);
            ResampleAreaAverage24(dst.data(), dw, dh, dw * 3, src.data(), 37, 23, 37 * 3);
            // Steps of 3 fit because these rows have no padding. The third channel is 255 - 255 =
            // 0, and a sum of zeros loses nothing to truncation, so it is compared exactly.
            for (size_t i = 0; i < dst.size(); i += 3) {
                ASSERT_GE(dst[i], 254) << dw << "x" << dh;
                ASSERT_EQ(dst[i + 2], 0) << dw << "x" << dh;
            }
        }
    }
}

TEST(MaskShapes, ShrinkMaskToBoundsCropsAndMoves) {
    // Allocated with new[] because the function may put another buffer in its place; the test then
    // deletes only the pointer it gets back.
    auto* mask = new uint8_t[5 * 4]{0, 0, 0, 0, 0,  //
                                    0, 1, 0, 2, 0,  //
                                    0, 0, 0, 1, 0,  //
                                    0, 0, 0, 0, 2};
    RECT rect{10, 20, 15, 24};
    ShrinkMaskToBounds(&mask, &rect, false);
    // Only bytes equal to 1 set the bounds: columns 1 to 3 and rows 1 to 2. The 2 in the last
    // corner would otherwise stretch them to 15 and 24, but the 2 inside the bounds is copied
    // along.
    ExpectRect(rect, 11, 21, 14, 23);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(Bytes(mask, mask + 6), (Bytes{1, 0, 2, 0, 0, 1}));
    delete[] mask;
}

TEST(MaskShapes, ShrinkMaskToBoundsKeepingTheBuffer) {
    auto* mask = new uint8_t[3 * 3]{0, 0, 0, 0, 1, 0, 0, 0, 0};
    uint8_t* const original = mask;
    RECT rect{0, 0, 3, 3};
    ShrinkMaskToBounds(&mask, &rect, true);
    EXPECT_EQ(mask, original);
    ExpectRect(rect, 1, 1, 2, 2);
    // With true only the rectangle shrinks. The bytes keep their old 3-wide layout, so the centre
    // is still at index 4 and the new rectangle's width is not the buffer's pitch.
    EXPECT_EQ(mask[4], 1);
    delete[] mask;
}

TEST(MaskShapes, ShrinkMaskToBoundsWithNothingSetOrAlreadyTight) {
    // A lone 2 does not count as set, so the mask is empty: the buffer is given up, the pointer
    // nulled and the rectangle zeroed.
    auto* mask = new uint8_t[4]{0, 2, 0, 0};
    RECT rect{3, 3, 5, 5};
    ShrinkMaskToBounds(&mask, &rect, false);
    EXPECT_EQ(mask, nullptr);
    ExpectRect(rect, 0, 0, 0, 0);

    auto* kept = new uint8_t[4]{0, 0, 0, 0};
    rect = RECT{3, 3, 5, 5};
    // An empty mask kept with true still belongs to the caller, who must delete it.
    ShrinkMaskToBounds(&kept, &rect, true);
    EXPECT_NE(kept, nullptr);
    ExpectRect(rect, 0, 0, 0, 0);
    delete[] kept;

    auto* tight = new uint8_t[4]{1, 0, 0, 1};
    uint8_t* const original = tight;
    rect = RECT{-2, 7, 0, 9};
    ShrinkMaskToBounds(&tight, &rect, false);
    // Bounds that already fit cause no new allocation, so the pointer stays the same.
    EXPECT_EQ(tight, original);
    ExpectRect(rect, -2, 7, 0, 9);
    delete[] tight;
}

TEST(MaskShapes, KeepMaskOutlineLeavesTheRing) {
    // Filled with 3: unlike the cropping, this function takes bytes other than 1 as set.
    Bytes mask(5 * 5, 3);
    KeepMaskOutline(mask.data(), RECT{0, 0, 5, 5});
    // Every interior byte goes: marks are made before anything is cleared.
    const Bytes expected = {3, 3, 3, 3, 3,  //
                            3, 0, 0, 0, 3,  //
                            3, 0, 0, 0, 3,  //
                            3, 0, 0, 0, 3,  //
                            3, 3, 3, 3, 3};
    EXPECT_EQ(mask, expected);

    Bytes plus = {0, 0, 0, 0, 0,  //
                  0, 0, 1, 0, 0,  //
                  0, 1, 1, 1, 0,  //
                  0, 0, 1, 0, 0,  //
                  0, 0, 0, 0, 0};
    // The centre has four set neighbours and goes, although its diagonals are empty; each arm
    // touches an empty neighbour and stays.
    Bytes centreGone = plus;
    centreGone[12] = 0;
    // The rectangle only gives the size, 5 x 5; the buffer starts at its first byte whatever the
    // left and top are.
    KeepMaskOutline(plus.data(), RECT{4, 4, 9, 9});
    EXPECT_EQ(plus, centreGone);
}

TEST(MaskShapes, OuterOutlineIsTheRingOutside) {
    Bytes mask = {0, 0, 0, 0,  //
                  0, 1, 0, 0,  //
                  0, 0, 0, 0,  //
                  2, 0, 0, 1};
    GetMaskOuterOutline(mask.data(), RECT{0, 0, 4, 4});
    const Bytes expected = {0, 1, 0, 0,  //
                            1, 0, 1, 0,  //
                            0, 1, 0, 1,  //
                            0, 0, 1, 0};
    // The 1 at (1, 1) turns into its four direct neighbours and vanishes. The 2 is cleared as well
    // but gives its neighbours nothing, while the corner 1 marks the two that lie inside the mask.
    EXPECT_EQ(mask, expected);
}

// Random masks of every shape from a single byte to wide and tall strips,
// sparse to dense, with bytes other than 0 and 1 (which the outer ring treats
// as neither inside nor empty).
TEST(MaskShapes, OutlinesMatchTheReferenceOnRandomMasks) {
    // A fixed seed gives the same masks on each run, so a failure can be repeated from the sizes,
    // density and round it prints.
    std::mt19937 random(72);
    const int sizes[][2] = {{1, 1}, {1, 7}, {7, 1}, {2, 2}, {3, 3}, {2, 9}, {9, 2}, {17, 13}, {40, 3}, {64, 64}};
    for (const auto& size : sizes) {
        for (int density : {10, 50, 90, 100}) {
            for (int round = 0; round < 6; ++round) {
                const int w = size[0], h = size[1];
                Bytes mask(static_cast<size_t>(w * h));
                for (uint8_t& m : mask) {
                    const int r = static_cast<int>(random() % 100);
                    // Rounds 2 and 5 turn set bytes whose r is a multiple of 7 into 2, 3 or 4: r =
                    // 7 gives 2 + 1 = 3. At density 100 no byte is empty, as r is at most 99.
                    m = r >= density ? 0 : round % 3 == 2 && r % 7 == 0 ? static_cast<uint8_t>(2 + r % 3) : 1;
                }
                const RECT rect{-3 + round, 5, -3 + round + w, 5 + h};
                for (int outer = 0; outer < 2; ++outer) {
                    // Both versions work in place, so each needs its own copy of the mask.
                    Bytes got = mask, expected = mask;
                    (outer ? GetMaskOuterOutline : KeepMaskOutline)(got.data(), rect);
                    (outer ? ReferenceGetMaskOuterOutline : ReferenceKeepMaskOutline)(expected.data(), rect);
                    ASSERT_EQ(got, expected) << (outer ? "outer " : "inner ") << w << "x" << h << " density " << density
                                             << " round " << round;
                }
            }
        }
    }
}

TEST(Blur, SinglePixelGivesAPatchOfOneNinth) {
    RecordingHost host;
    Bytes mask(5 * 5, 0);
    mask[2 * 5 + 2] = 1;
    uint8_t* out = nullptr;
    SIZE size{};
    POINT offset{};
    // The result grows to 5 + 3 - 1 = 7 on each side, and the function allocates it for the caller
    // to delete.
    ASSERT_TRUE(BlurMaskToAlpha(&out, &size, &offset, mask.data(), SIZE{5, 5}, 3));
    EXPECT_EQ(size.cx, 7);
    EXPECT_EQ(size.cy, 7);
    EXPECT_EQ(offset.x, 1);
    EXPECT_EQ(offset.y, 1);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            // Output positions 2 to 4 are the ends of the 3-wide windows that contain column 2.
            // Taking the offset 1 from the patch's centre 3 leads back to the source pixel at 2.
            const bool inPatch = x >= 2 && x <= 4 && y >= 2 && y <= 4;
            // One set pixel out of nine gives 255 / 9 = 28.3, cut to 28.
            EXPECT_EQ(out[y * 7 + x], inPatch ? 28 : 0) << x << "," << y;
        }
    }
    delete[] out;
    ASSERT_FALSE(host.statusTexts.empty());
    EXPECT_EQ(host.statusTexts.front(), "ぼかし中です。");
    EXPECT_EQ(host.statusTexts.back(), "");
    EXPECT_EQ(host.lastProgress, 100);
    EXPECT_EQ(host.progressEnds, 1);
}

TEST(Blur, FullMaskAndEdges) {
    RecordingHost host;
    // Bytes of 9 count like 1: coverage depends on how many are set, not on their values.
    const Bytes mask(2 * 2, 9);
    uint8_t* out = nullptr;
    SIZE size{};
    POINT offset{};
    ASSERT_TRUE(BlurMaskToAlpha(&out, &size, &offset, mask.data(), SIZE{2, 2}, 2));
    EXPECT_EQ(size.cx, 3);
    EXPECT_EQ(offset.x, 0);
    // Counts of the 2 x 2 squares ending at each position: 1 2 1 / 2 4 2 / 1 2 1.
    const Bytes expected = {63, 127, 63, 127, 255, 127, 63, 127, 63};
    EXPECT_EQ(Bytes(out, out + 9), expected);
    delete[] out;
}

TEST(Blur, StepOfOneDoesNothing) {
    RecordingHost host;
    const Bytes mask(4, 1);
    uint8_t* out = nullptr;
    SIZE size{};
    POINT offset{};
    EXPECT_FALSE(BlurMaskToAlpha(&out, &size, &offset, mask.data(), SIZE{2, 2}, 1));
    EXPECT_FALSE(BlurMaskToAlpha(&out, &size, &offset, mask.data(), SIZE{2, 2}, 0));
    // A refused blur allocates nothing, so there is no buffer to delete here.
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(host.statusTexts.empty());
}

}  // namespace

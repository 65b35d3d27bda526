/*
 * Checks the colour conversions against fixed tables, then sweeps a grid of colours through four
 * models and back. The Convert overloads call a conversion through its raw output pointer and
 * return plain ints, so a table row can be compared with EXPECT_EQ and its input printed as
 * numbers. Functions that end in BGR write blue first, while those that start from RGB take red
 * first, so expected values for a way there and back appear in reversed order. The tables pin the
 * results of the integer arithmetic, including its lost fractions, and the sweep limits how far
 * those losses add up.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>

#include "core/ColorSpace.h"

namespace {

using Bgr = std::array<int, 3>;
using Triple = std::array<int, 3>;

// The input is in the channel order of the conversion, the output in blue, green, red order: hue 0
// at full saturation and value gives {0, 0, 255}, which is red.
struct ToBgrCase {
    Triple in;
    Bgr out;
};
struct FromRgbCase {
    Triple rgb;
    Triple out;
};

using ToBgrFn = void (*)(uint8_t*, uint8_t, uint8_t, uint8_t);

// The overload is picked by the function's own signature. This one keeps the first channel at 16
// bits because a hue runs up to 359; cut to a byte, 359 would become 103.
Bgr Convert(void (*fn)(uint8_t*, uint16_t, uint8_t, uint8_t), const Triple& in) {
    // The fill makes a channel that the conversion leaves unwritten show up as 238.
    uint8_t bgr[3] = {0xEE, 0xEE, 0xEE};
    fn(bgr, static_cast<uint16_t>(in[0]), static_cast<uint8_t>(in[1]), static_cast<uint8_t>(in[2]));
    return {bgr[0], bgr[1], bgr[2]};
}

Bgr Convert(ToBgrFn fn, const Triple& in) {
    uint8_t bgr[3] = {0xEE, 0xEE, 0xEE};
    fn(bgr, static_cast<uint8_t>(in[0]), static_cast<uint8_t>(in[1]), static_cast<uint8_t>(in[2]));
    return {bgr[0], bgr[1], bgr[2]};
}

Triple Convert(void (*fn)(uint16_t*, uint8_t, uint8_t, uint8_t), const Triple& rgb) {
    uint16_t out[3] = {0xEEEE, 0xEEEE, 0xEEEE};
    fn(out, static_cast<uint8_t>(rgb[0]), static_cast<uint8_t>(rgb[1]), static_cast<uint8_t>(rgb[2]));
    return {out[0], out[1], out[2]};
}

TEST(ColorSpace, SwapRedBlue) {
    EXPECT_EQ(SwapRedBlue(0x00112233u), 0x00332211u);
    // The top byte is dropped, not carried over, so swapping twice gives back the input only if
    // its top byte was zero.
    EXPECT_EQ(SwapRedBlue(0xFF112233u), 0x00332211u);
    EXPECT_EQ(SwapRedBlue(SwapRedBlue(0x00ABCDEFu)), 0x00ABCDEFu);
}

// Expected values follow the integer steps of the conversions, e.g. hue 30,
// saturation 128, value 200: sector 0, F 180, p = 127 * 200 / 255 = 99,
// t = (255 - 180 * 128 / 360) * 200 / 255 = 149.
TEST(ColorSpace, HsvToBgrTable) {
    // Hue 59 shows the lost fraction just before a sector ends: F is 354, (360 - 354) * 255 / 360
    // = 4, so green is 251 and not yet 255.
    const ToBgrCase cases[] = {
        {{0, 255, 255}, {0, 0, 255}},     {{120, 255, 255}, {0, 255, 0}}, {{240, 255, 255}, {255, 0, 0}},
        {{30, 128, 200}, {99, 149, 200}}, {{359, 255, 255}, {5, 0, 255}}, {{200, 100, 50}, {50, 43, 30}},
        {{300, 255, 128}, {128, 0, 128}}, {{0, 0, 77}, {77, 77, 77}},     {{59, 255, 255}, {0, 251, 255}},
        {{60, 1, 255}, {254, 255, 255}},
    };
    for (const ToBgrCase& c : cases)
        EXPECT_EQ(Convert(HsvToBgr, c.in), c.out) << c.in[0] << "," << c.in[1] << "," << c.in[2];
}

TEST(ColorSpace, RgbToHsvTable) {
    // In {255, 0, 1} the hue is slightly negative, 60 * -1 / 255, and is expected as 0, not
    // wrapped to 359. Blue as the maximum starts from 240: {1, 2, 3} gives 240 - 60 * 1 / 2 = 210,
    // with saturation 2 * 255 / 3 = 170.
    const FromRgbCase cases[] = {
        {{200, 149, 99}, {30, 128, 200}}, {{255, 0, 0}, {0, 255, 255}}, {{0, 255, 0}, {120, 255, 255}},
        {{0, 0, 255}, {240, 255, 255}},   {{80, 80, 80}, {0, 0, 80}},   {{10, 200, 100}, {148, 242, 200}},
        {{255, 0, 1}, {0, 255, 255}},     {{1, 2, 3}, {210, 170, 3}},   {{255, 254, 253}, {30, 2, 255}},
        {{0, 0, 1}, {240, 255, 1}},       {{0, 0, 0}, {0, 0, 0}},
    };
    for (const FromRgbCase& c : cases)
        EXPECT_EQ(Convert(RgbToHsv, c.rgb), c.out) << c.rgb[0] << "," << c.rgb[1] << "," << c.rgb[2];
}

// HLS: lightness 128, saturation 255 gives m2 = 255 and m1 = 1, so the channel
// at 0 degrees (green of hue 0) is 1, not 0.
TEST(ColorSpace, HlsToBgrTable) {
    // Hue 240, lightness 200, saturation 100: m2 = 200 + 100 - 200 * 100 / 255 = 222 and m1 = 2 *
    // 200 - 222 = 178, so blue gets m2 and the others m1.
    const ToBgrCase cases[] = {
        {{0, 128, 255}, {1, 1, 255}},    {{120, 64, 255}, {0, 128, 0}},      {{240, 200, 100}, {222, 178, 178}},
        {{30, 100, 50}, {81, 100, 119}}, {{359, 255, 255}, {255, 255, 255}}, {{200, 0, 255}, {0, 0, 0}},
        {{0, 77, 0}, {77, 77, 77}},      {{60, 127, 255}, {0, 254, 254}},    {{180, 128, 1}, {129, 129, 127}},
    };
    for (const ToBgrCase& c : cases)
        EXPECT_EQ(Convert(HlsToBgr, c.in), c.out) << c.in[0] << "," << c.in[1] << "," << c.in[2];
}

TEST(ColorSpace, RgbToHlsTable) {
    // {200, 149, 99} has hue 60 * 50 / 101 = 29 here but 30 in the HSV table, so the two hue
    // results are not interchangeable. {0, 0, 1} has lightness 1 / 2 = 0 yet full saturation,
    // because saturation comes from the undivided sum of maximum and minimum.
    const FromRgbCase cases[] = {
        {{255, 0, 0}, {0, 127, 255}},   {{200, 149, 99}, {29, 149, 122}},  {{10, 200, 100}, {148, 105, 230}},
        {{80, 80, 80}, {0, 80, 0}},     {{255, 255, 254}, {60, 254, 255}}, {{0, 0, 1}, {240, 0, 255}},
        {{1, 0, 0}, {0, 0, 255}},       {{255, 0, 1}, {0, 127, 255}},      {{128, 0, 255}, {270, 127, 255}},
        {{255, 255, 255}, {0, 255, 0}},
    };
    for (const FromRgbCase& c : cases)
        EXPECT_EQ(Convert(RgbToHls, c.rgb), c.out) << c.rgb[0] << "," << c.rgb[1] << "," << c.rgb[2];
}

TEST(ColorSpace, FullRangeYCbCrTables) {
    // With all three channels 0, red and blue fall below zero and clamp to 0, while green gains
    // from both chroma terms: about 44 + 91 = 135.
    const ToBgrCase toBgr[] = {
        {{128, 128, 128}, {128, 128, 128}}, {{0, 0, 0}, {0, 135, 0}},        {{255, 255, 255}, {255, 120, 255}},
        {{76, 85, 255}, {0, 0, 254}},       {{100, 200, 50}, {227, 130, 0}}, {{235, 16, 240}, {36, 193, 255}},
    };
    for (const ToBgrCase& c : toBgr)
        EXPECT_EQ(Convert(YCbCrToBgr, c.in), c.out) << c.in[0] << "," << c.in[1] << "," << c.in[2];

    // Fractions are dropped, not rounded: the luma of pure green is 0.587 * 255 = 149.7 and is
    // expected as 149.
    const FromRgbCase fromRgb[] = {
        {{255, 0, 0}, {76, 84, 255}},       {{0, 255, 0}, {149, 43, 21}}, {{0, 0, 255}, {29, 255, 107}},
        {{255, 255, 255}, {255, 128, 128}}, {{0, 0, 0}, {0, 128, 128}},   {{12, 34, 56}, {29, 142, 115}},
    };
    for (const FromRgbCase& c : fromRgb)
        EXPECT_EQ(Convert(RgbToYCbCr, c.rgb), c.out) << c.rgb[0] << "," << c.rgb[1] << "," << c.rgb[2];
}

TEST(ColorSpace, VideoRangeYccTables) {
    // White stays one level short: luma 235 lies 219 above black, and 219 * 1.164 = 254.9 is cut
    // to 254.
    const ToBgrCase toBgr[] = {
        {{235, 240, 128}, {255, 211, 254}},  // blue clamps to 255 rather than wrapping
        {{240, 128, 128}, {0, 0, 0}},        // above 235: black
        {{15, 128, 128}, {0, 0, 0}},         // below 16: black
        {{16, 128, 128}, {0, 0, 0}},        {{235, 128, 128}, {254, 254, 254}},
        {{100, 50, 200}, {0, 69, 212}},     {{81, 90, 240}, {0, 0, 254}},
    };
    for (const ToBgrCase& c : toBgr)
        EXPECT_EQ(Convert(YccToBgr, c.in), c.out) << c.in[0] << "," << c.in[1] << "," << c.in[2];

    const FromRgbCase fromRgb[] = {
        {{255, 0, 0}, {81, 90, 239}},       {{0, 255, 0}, {144, 53, 34}}, {{0, 0, 255}, {40, 239, 109}},
        {{255, 255, 255}, {235, 128, 128}}, {{0, 0, 0}, {16, 128, 128}},  {{12, 34, 56}, {41, 140, 116}},
    };
    for (const FromRgbCase& c : fromRgb)
        EXPECT_EQ(Convert(RgbToYcc, c.rgb), c.out) << c.rgb[0] << "," << c.rgb[1] << "," << c.rgb[2];
}

TEST(ColorSpace, YmcInvertsEachByte) {
    // The first channel is the inverse of blue and the last that of red: 255 - 10 = 245 lands in
    // the blue byte.
    EXPECT_EQ(Convert(YmcToBgr, Triple{10, 20, 30}), (Bgr{245, 235, 225}));
    EXPECT_EQ(Convert(RgbToYmc, Triple{30, 20, 10}), (Triple{245, 235, 225}));
    EXPECT_EQ(Convert(RgbToYmc, Triple{0, 255, 0}), (Triple{255, 0, 255}));
}

// The colour models convert back and forth; over a grid of colours the
// integer steps may lose a few levels but never more.
TEST(ColorSpace, RoundTripsStayClose) {
    struct Pair {
        const char* name;
        void (*from)(uint16_t*, uint8_t, uint8_t, uint8_t);
        int bound;
    };
    // The largest error of any channel for each model; the index is shared with bgr and follows
    // the order HSV, HLS, YCbCr, YCC.
    int worst[4] = {0, 0, 0, 0};
    // Steps of 5 meet both 0 and 255, which gives 52 levels per channel and 140608 colours.
    for (int r = 0; r < 256; r += 5) {
        for (int g = 0; g < 256; g += 5) {
            for (int b = 0; b < 256; b += 5) {
                uint16_t ch[3];
                uint8_t bgr[4][3];
                RgbToHsv(ch, r, g, b);
                HsvToBgr(bgr[0], ch[0], ch[1], ch[2]);
                RgbToHls(ch, r, g, b);
                HlsToBgr(bgr[1], ch[0], ch[1], ch[2]);
                RgbToYCbCr(ch, r, g, b);
                YCbCrToBgr(bgr[2], ch[0], ch[1], ch[2]);
                RgbToYcc(ch, r, g, b);
                YccToBgr(bgr[3], ch[0], ch[1], ch[2]);
                for (int k = 0; k < 4; ++k) {
                    worst[k] =
                        std::max({worst[k], std::abs(bgr[k][0] - b), std::abs(bgr[k][1] - g), std::abs(bgr[k][2] - r)});
                }
            }
        }
    }
    EXPECT_LE(worst[0], 4) << "HSV";
    EXPECT_LE(worst[1], 6) << "HLS";
    EXPECT_LE(worst[2], 3) << "YCbCr";
    EXPECT_LE(worst[3], 4) << "YCC";
}

TEST(ColorSpace, PrimariesRoundTripExactlyThroughHsv) {
    // These colours have channels of 0 or 255 only, so their hues are exact multiples of 60 and no
    // fraction is lost on the way back.
    const Triple primaries[] = {{255, 0, 0}, {255, 255, 0}, {0, 255, 0}, {0, 255, 255}, {0, 0, 255}, {255, 0, 255}};
    for (const Triple& rgb : primaries) {
        const Triple hsv = Convert(RgbToHsv, rgb);
        EXPECT_EQ(hsv[0] % 60, 0);
        EXPECT_EQ(Convert(HsvToBgr, hsv), (Bgr{rgb[2], rgb[1], rgb[0]}));
    }
}

}  // namespace

/*
 * Checks how colours are reduced to fewer bits per channel, how reduced values relate to level
 * numbers, and how levels are printed. Reduction keeps the top bits of a byte and, except in mode
 * 4, fills the low bits from them, so the brightest level comes out as 255. A table pins single
 * values, a full sweep of 256 inputs ties reduction to its inverse through levels, and later tests
 * repeat the same arithmetic on arrays, image rectangles and text. Most calls work in place, so
 * inputs are rebuilt before reuse.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "core/CColorPrecision.h"
#include "platform/Bitmap.h"

namespace {

struct QuantizeCase {
    uint8_t mode;
    // The same byte goes into all three channels, so a differing result comes from the channel and
    // not from the input.
    uint8_t value;
    // Reduced value as blue, green and red (mode 1 treats green differently).
    std::array<int, 3> bgr;
};

class QuantizeTable : public testing::TestWithParam<QuantizeCase> {};

TEST_P(QuantizeTable, ReducesEachChannel) {
    const QuantizeCase& c = GetParam();
    uint8_t bgr[3] = {c.value, c.value, c.value};
    CColorPrecision(c.mode).QuantizeRgb(bgr);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::array<int, 3>{bgr[0], bgr[1], bgr[2]}), c.bgr);
}

// Two rows traced: in mode 1, 0x43 gives 0x40 | 0x02 = 0x42 for red and blue but 0x40 | 0x01 =
// 0x41 for green. In mode 5, 0x60 has t = 3 and gives 0x60 | 0x0C | 0x01 = 0x6D.
INSTANTIATE_TEST_SUITE_P(SixModes, QuantizeTable,
                         testing::Values(
                             // 8:8:8 and unknown modes change nothing.
                             QuantizeCase{0, 0x80, {0x80, 0x80, 0x80}}, QuantizeCase{0, 0x07, {0x07, 0x07, 0x07}},
                             QuantizeCase{9, 0x87, {0x87, 0x87, 0x87}},
                             // 5:6:5: red and blue (v & F8) | v >> 5, green (v & FC) | v >> 6.
                             QuantizeCase{1, 0x80, {0x84, 0x82, 0x84}}, QuantizeCase{1, 0xFF, {0xFF, 0xFF, 0xFF}},
                             QuantizeCase{1, 0x07, {0x00, 0x04, 0x00}}, QuantizeCase{1, 0x43, {0x42, 0x41, 0x42}},
                             // 5:5:5 with fill.
                             QuantizeCase{2, 0x80, {0x84, 0x84, 0x84}}, QuantizeCase{2, 0xFF, {0xFF, 0xFF, 0xFF}},
                             QuantizeCase{2, 0x00, {0x00, 0x00, 0x00}}, QuantizeCase{2, 0x07, {0x00, 0x00, 0x00}},
                             QuantizeCase{2, 0x08, {0x08, 0x08, 0x08}}, QuantizeCase{2, 0xF7, {0xF7, 0xF7, 0xF7}},
                             // 4:4:4: (v >> 4) * 17.
                             QuantizeCase{3, 0x7F, {0x77, 0x77, 0x77}}, QuantizeCase{3, 0xFF, {0xFF, 0xFF, 0xFF}},
                             QuantizeCase{3, 0x1F, {0x11, 0x11, 0x11}},
                             // 5:5:5 without fill: v & F8.
                             QuantizeCase{4, 0x87, {0x80, 0x80, 0x80}}, QuantizeCase{4, 0xFF, {0xF8, 0xF8, 0xF8}},
                             QuantizeCase{4, 0x80, {0x80, 0x80, 0x80}},
                             // 3:3:3: t = v >> 5, (t << 5) | (t << 2) | (t >> 1).
                             QuantizeCase{5, 0xFF, {0xFF, 0xFF, 0xFF}}, QuantizeCase{5, 0x20, {0x24, 0x24, 0x24}},
                             QuantizeCase{5, 0x80, {0x92, 0x92, 0x92}}, QuantizeCase{5, 0x1F, {0x00, 0x00, 0x00}},
                             QuantizeCase{5, 0x60, {0x6D, 0x6D, 0x6D}}));

TEST(ColorPrecision, Mode1ReducesAColour) {
    uint8_t bgr[3] = {0x12, 0x34, 0x56};
    CColorPrecision(1).QuantizeRgb(bgr);
    EXPECT_EQ(bgr[0], 0x10);
    // Green has six bits and keeps 0x34; with five it would become 0x30 | 0x01 = 0x31.
    EXPECT_EQ(bgr[1], 0x34);
    EXPECT_EQ(bgr[2], 0x52);
}

// Every mode maps 0..255 onto exactly 2^bits values, each of which is kept
// by a second reduction and equals the expansion of its own level.
TEST(ColorPrecision, ReductionIsIdempotentAndMatchesLevels) {
    for (uint8_t mode = 0; mode < CColorPrecision::kModeCount; ++mode) {
        const CColorPrecision precision(mode);
        int bits[3];
        // The call returns red, green, blue; storing them backwards lets bits and the blue-first
        // bytes share one index.
        precision.GetChannelBits(bits[2], bits[1], bits[0]);
        for (int channel = 0; channel < 3; ++channel) {
            std::set<int> outputs;
            for (int v = 0; v < 256; ++v) {
                uint8_t bgr[3] = {0, 0, 0};
                bgr[channel] = static_cast<uint8_t>(v);
                precision.QuantizeRgb(bgr);
                const uint8_t reduced = bgr[channel];
                outputs.insert(reduced);
                // The single-channel function must agree with the whole-colour one for the same
                // bit code.
                EXPECT_EQ(QuantizeChannel(static_cast<uint8_t>(v), bits[channel]), reduced);
                uint8_t again[3] = {bgr[0], bgr[1], bgr[2]};
                precision.QuantizeRgb(again);
                EXPECT_EQ(again[channel], reduced) << int(mode) << " " << v;
                precision.ToLevels(bgr);
                // Left out for the code without fill, because expansion fills the low bits
                // regardless: level 16 becomes 132, while mode 4 reduces 0x80 to 128.
                if (bits[channel] != kChannelBits5NoFill) {
                    EXPECT_EQ(ExpandChannel(bgr[channel], bits[channel]), reduced) << int(mode) << " " << v;
                }
            }
            // The bit code is turned into a count first, since the code without fill is not itself
            // the number of bits.
            EXPECT_EQ(outputs.size(), size_t{1} << ChannelBitCount(bits[channel])) << int(mode);
        }
    }
}

TEST(ColorPrecision, TextsBitsAndMaxLevels) {
    // Modes 2 and 4 share text and highest levels; they differ in whether the low bits are filled.
    const char* texts[] = {"8:8:8", "5:6:5", "5:5:5", "4:4:4", "5:5:5", "3:3:3"};
    const std::array<uint16_t, 3> levels[] = {{255, 255, 255}, {31, 63, 31}, {31, 31, 31},
                                              {15, 15, 15},    {31, 31, 31}, {7, 7, 7}};
    for (uint8_t mode = 0; mode < CColorPrecision::kModeCount; ++mode) {
        EXPECT_EQ(CColorPrecision(mode).GetText(), texts[mode]);
        EXPECT_EQ(CColorPrecision(mode).GetMaxLevels(), levels[mode]);
    }
    // An unknown mode has no text but takes the 8-bit limits, matching its reduction, which
    // changes nothing.
    EXPECT_EQ(CColorPrecision(9).GetText(), "");
    EXPECT_EQ(CColorPrecision(9).GetMaxLevels(), levels[0]);

    int r, g, b;
    CColorPrecision(4).GetChannelBits(r, g, b);
    EXPECT_EQ(r, kChannelBits5NoFill);
    EXPECT_EQ(ChannelBitCount(r), 5);
    CColorPrecision(1).GetChannelBits(r, g, b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{5, 6, 5}));
}

TEST(ColorPrecision, ExpandChannelRules) {
    EXPECT_EQ(ExpandChannel(31, 5), 255);
    // Five bits: (16 << 3) | (16 >> 2) = 128 + 4 = 132.
    EXPECT_EQ(ExpandChannel(16, 5), 132);
    EXPECT_EQ(ExpandChannel(16, kChannelBits5NoFill), 132);
    // Three bits repeat further down the byte: 128 + 16 + 2 = 146.
    EXPECT_EQ(ExpandChannel(4, 3), 146);
    EXPECT_EQ(ExpandChannel(63, 6), 255);
    EXPECT_EQ(ExpandChannel(32, 6), 130);
    // Four bits multiply by 17, which repeats the digit: 9 becomes 0x99.
    EXPECT_EQ(ExpandChannel(9, 4), 0x99);
    EXPECT_EQ(ExpandChannel(200, 8), 200);
    EXPECT_EQ(ExpandChannel16(7, 3), 255);
    // A level above the highest is taken as the highest.
    EXPECT_EQ(ExpandChannel16(40, 5), 255);
    EXPECT_EQ(ExpandChannel16(300, 8), 255);
}

TEST(ColorPrecision, LevelsOfSixteenBitChannels) {
    const CColorPrecision precision(1);
    uint16_t rgb[3] = {255, 255, 128};
    // Replaces the values by level numbers: 255 >> 3 = 31, 255 >> 2 = 63 for the six-bit green in
    // the middle, and 128 >> 3 = 16.
    precision.ToLevels16(rgb);
    EXPECT_EQ(rgb[0], 31);
    EXPECT_EQ(rgb[1], 63);
    EXPECT_EQ(rgb[2], 16);

    uint16_t levels[6] = {31, 63, 16, 0, 32, 1};
    // The count is in colours, not values, so 2 covers all six entries. The second triple expands
    // 32 in green to 130 and 1 in blue to 8.
    precision.ExpandLevelArray(levels, 2);
    const uint16_t expected[6] = {255, 255, 132, 0, 130, 8};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(levels[i], expected[i]) << i;

    uint16_t same[3] = {200, 100, 7};
    CColorPrecision(0).ExpandLevelArray(same, 1);
    EXPECT_EQ(same[0], 200);
    EXPECT_EQ(same[2], 7);
}

TEST(ColorPrecision, ArraysAndRectangles) {
    const CColorPrecision precision(2);
    uint8_t colors[6] = {0x80, 0x07, 0xFF, 0x47, 0x00, 0x81};
    // Also counted in colours: two of them take up the six bytes.
    precision.QuantizeRgbArray(colors, 2);
    const uint8_t expected[6] = {0x84, 0x00, 0xFF, 0x42, 0x00, 0x84};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(colors[i], expected[i]) << i;

    // The fourth byte is not a colour channel, so 0x77 and 0x99 have to survive.
    RGBQUAD quads[2] = {{0x80, 0x81, 0x82, 0x77}, {0x07, 0x08, 0x09, 0x99}};
    precision.QuantizeRgbQuadArray(quads, 2);
    EXPECT_EQ(quads[0], (RGBQUAD{0x84, 0x84, 0x84, 0x77}));
    EXPECT_EQ(quads[1], (RGBQUAD{0x00, 0x08, 0x08, 0x99}));

    // A 4 x 3 image of 0x80; only the 2 x 2 rectangle at (1, 1) changes.
    uint8_t image[4 * 3 * 3];
    std::fill(std::begin(image), std::end(image), uint8_t{0x80});
    // Arguments after the image are its width, then left, top, width and height of the rectangle.
    // The image height is not passed, so the caller must keep the rectangle's rows inside the
    // buffer.
    precision.QuantizeImageRect(image, 4, 1, 1, 2, 2);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // No lower limit on rows is needed here, as the rectangle reaches the last row.
            const bool inside = x >= 1 && x <= 2 && y >= 1;
            for (int c = 0; c < 3; ++c) EXPECT_EQ(image[(y * 4 + x) * 3 + c], inside ? 0x84 : 0x80) << x << "," << y;
        }
    }
    // A rectangle reaching past the row end does not spill into the next row.
    std::fill(std::begin(image), std::end(image), uint8_t{0x80});
    // From x = 3 just one pixel is left in the row. It starts at byte 9, and byte 12 already
    // belongs to the next row.
    precision.QuantizeImageRect(image, 4, 3, 0, 5, 1);
    EXPECT_EQ(image[3 * 3], 0x84);
    EXPECT_EQ(image[4 * 3], 0x80);

    uint8_t untouched[3] = {0x81, 0x82, 0x83};
    CColorPrecision(0).QuantizeImageRect(untouched, 1, 0, 0, 1, 1);
    EXPECT_EQ(untouched[0], 0x81);
}

TEST(ColorPrecision, FormatColorText) {
    const CColorPrecision precision(2);
    uint8_t white[3] = {255, 255, 255};
    // The last argument chooses hexadecimal digits. The colour itself is converted to levels on
    // the way, so a second call needs a fresh copy.
    EXPECT_EQ(FormatColorText(precision, "R: %r G: %g B: %b", white, false), "R: 31 G: 31 B: 31");
    EXPECT_EQ(white[0], 31);  // the colour now holds its levels

    uint8_t white2[3] = {255, 255, 255};
    EXPECT_EQ(FormatColorText(precision, "R: %r G: %g B: %b", white2, true), "R: 1f G: 1f B: 1f");

    uint8_t color[3] = {0x10, 0x80, 0xFF};  // blue, green, red
    // Red 0xFF is level 31, green 0x80 >> 2 = 32 and blue 0x10 >> 3 = 2. Percent signs that do not
    // introduce a channel are copied unchanged, doubled ones included.
    EXPECT_EQ(FormatColorText(CColorPrecision(1), "赤%r 緑%g 青%b %b%% %x 100%", color, false),
              "赤31 緑32 青2 2%% %x 100%");

    uint8_t full[3] = {1, 2, 3};
    EXPECT_EQ(FormatColorText(CColorPrecision(0), "%r,%g,%b", full, true), "3,2,1");
}

}  // namespace

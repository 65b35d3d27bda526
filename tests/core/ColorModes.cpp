/*
 * Checks the colour models that turn a blue, green, red colour into three channels and back, and
 * the gradients built from them. A table drives both directions for the six model ids; the
 * remaining tests cover values outside a model's range, ids and channel limits, and the effect of
 * a colour precision. Models 0 and 3 express their channels in levels of the precision, while the
 * others keep their own ranges and have gradient colours reduced after conversion.
 */
#include <gtest/gtest.h>

#include "core/CColorMode.h"
#include "core/CColorPrecision.h"

namespace {

struct RoundTrip {
    int id;
    CRgb color;  // blue, green, red
    ColorChannels channels;
    // Kept apart from color because whole-number channels lose a little, so the way back may end
    // one step lower.
    CRgb back;
};

class ColorModes : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(ColorModes, ConvertsBothWays) {
    const RoundTrip& c = GetParam();
    const auto mode = CColorMode::Create(c.id);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->RgbToChannels(c.color), c.channels);
    // Starts from the table's channels, not from the result above, so an error in one direction
    // does not hide in the other.
    const CRgb back = mode->ChannelsToRgb(c.channels);
    EXPECT_TRUE(back.IsEqual(c.back)) << int(back.red) << "," << int(back.green) << "," << int(back.blue);
}

// For blue 32, green 64, red 128, model 1 gives hue 60 * 32 / 96 = 20, saturation 96 * 255 / 128 =
// 191 and value 128. Model 2 halves 255 to 127 for pure red, which is why 254 comes back.
INSTANTIATE_TEST_SUITE_P(Table, ColorModes,
                         ::testing::Values(RoundTrip{1, {0, 0, 255}, {0, 255, 255}, {0, 0, 255}},
                                           RoundTrip{2, {0, 0, 255}, {0, 127, 255}, {0, 0, 254}},
                                           RoundTrip{1, {32, 64, 128}, {20, 191, 128}, {32, 64, 128}},
                                           RoundTrip{2, {32, 64, 128}, {20, 80, 153}, {32, 64, 128}},
                                           RoundTrip{1, {200, 200, 200}, {0, 0, 200}, {200, 200, 200}},
                                           RoundTrip{5, {255, 255, 255}, {235, 128, 128}, {254, 254, 254}},
                                           RoundTrip{4, {0, 0, 255}, {76, 84, 255}, {0, 0, 254}},
                                           RoundTrip{3, {30, 20, 10}, {225, 235, 245}, {30, 20, 10}},
                                           RoundTrip{0, {30, 20, 10}, {10, 20, 30}, {30, 20, 10}}));

TEST(ColorModeTest, StudioRangeOutsideLumaIsBlack) {
    const CColorModeYCC ycc;
    EXPECT_TRUE(ycc.ChannelsToRgb({236, 10, 240}).IsEqual(CRgb{}));
    // Neutral chroma here, so the luma of 15, just below the range, decides alone.
    EXPECT_TRUE(ycc.ChannelsToRgb({15, 128, 128}).IsEqual(CRgb{}));
}

TEST(ColorModeTest, GreyKeepsEveryHue) {
    const CColorModeHLS hls;
    // The third channel, saturation, is zero, so lightness 200 alone sets the colour.
    for (uint16_t hue : {0, 120, 359}) EXPECT_TRUE(hls.ChannelsToRgb({hue, 200, 0}).IsEqual(CRgb{200, 200, 200}));
}

TEST(ColorModeTest, IdsNamesAndMaxima) {
    const CColorPrecision p565(CColorPrecision::k565);
    const char* names[] = {"RGB", "HSV", "HLS", "YMC", "YUV", "YCC"};
    const ColorChannels maxima[] = {{31, 63, 31}, {359, 255, 255}, {359, 255, 255},
                                    {31, 63, 31}, {255, 255, 255}, {255, 255, 255}};
    for (int id = 0; id < 6; ++id) {
        auto mode = CColorMode::Create(id);
        EXPECT_EQ(mode->GetModeId(), id);
        EXPECT_STREQ(mode->GetChannelNames(), names[id]);
        // Without a precision hue reaches 359 and the other models start at 255.
        EXPECT_EQ(mode->GetChannelMax()[0], (id == 1 || id == 2) ? 359 : 255);
        mode->SetPrecision(&p565);
        EXPECT_EQ(mode->GetChannelMax(), maxima[id]) << id;
        EXPECT_EQ(mode->UsesPrecision(), id == 0 || id == 3);
    }
    EXPECT_FALSE(CColorMode::Create(6));
    EXPECT_FALSE(CColorMode::Create(-1));
    // The plain base has an id that Create refuses, no channel range, and turns any input here
    // into black.
    const CColorMode base;
    EXPECT_EQ(base.GetModeId(), -1);
    EXPECT_EQ(base.GetChannelMax(), (ColorChannels{0, 0, 0}));
    EXPECT_TRUE(base.ChannelsToRgb({100, 100, 100}).IsEqual(CRgb{}));
}

TEST(ColorModeTest, LevelsFollowThePrecision) {
    const CColorPrecision p565(CColorPrecision::k565);
    CColorModeRGB rgb;
    rgb.SetPrecision(&p565);
    CRgb color{255, 130, 7};
    // Levels are listed red first: 7 >> 3 = 0, 130 >> 2 = 32 and 255 >> 3 = 31.
    EXPECT_EQ(ColorToLevels(rgb, color), (ColorChannels{0, 32, 31}));
    EXPECT_TRUE(LevelsToColor(rgb, {31, 63, 0}).IsEqual(CRgb{0, 255, 255}));
    // The gradient of red in levels 0..31 holds only colours of the precision.
    const auto ramp = BuildChannelGradient(rgb, {0, 0, 0}, 0, 32);
    // 32 samples over levels 0 to 31 show each level once; level 1 expands to 8, and red sits in
    // the third byte.
    ASSERT_EQ(ramp.size(), 32u);
    EXPECT_EQ(ramp.front(), 0u);
    EXPECT_EQ(ramp.back(), 0xFF0000u);
    EXPECT_EQ(ramp[1], 0x080000u);
    // A model without levels is quantised after converting.
    CColorModeHSV hsv;
    hsv.SetPrecision(&p565);
    for (uint32_t c : BuildChannelGradient(hsv, {0, 255, 255}, 0, 50)) {
        CRgb q{uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)};
        CRgb again = q;
        // Reducing again must change nothing. The call treats blue, green and red as three
        // adjacent bytes starting at blue.
        p565.QuantizeRgb(&again.blue);
        EXPECT_TRUE(again.IsEqual(q));
    }
}

TEST(ColorModeTest, GradientOfOneSampleShowsTheMaximum) {
    // A single sample has no span to spread over, so it takes the maximum; longer ramps run from 0
    // to the maximum inclusive.
    EXPECT_EQ(GradientSample(0, 1, 255), 255);
    EXPECT_EQ(GradientSample(0, 250, 255), 0);
    EXPECT_EQ(GradientSample(249, 250, 255), 255);
    const CColorModeRGB rgb;
    EXPECT_EQ(BuildChannelGradient(rgb, {0, 0, 0}, 1, 1), (std::vector<uint32_t>{0x00FF00u}));
    EXPECT_TRUE(BuildChannelGradient(rgb, {0, 0, 0}, 1, 0).empty());
}

}  // namespace

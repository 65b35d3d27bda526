/*
 * Converts single pixels between RGB and the HSV, HLS, YCbCr and YMC models with plain functions
 * that share no state. The functions ending in ToBgr work out three channels, most of them passing
 * through StoreBgr, which fixes the byte order. The opposite direction takes red, green and blue
 * and fills three 16-bit values. HSV and HLS use truncating integer arithmetic and the two YCbCr
 * forms use doubles that are then truncated, so a round trip can be off by a little.
 */
#include "core/ColorSpace.h"

#include <algorithm>

#include "core/NumericFunctions.h"

namespace {

// The casts keep just the low eight bits, so callers must bring the channels into 0..255 first, by
// their formulas or through ToByteRange.
void StoreBgr(uint8_t* bgr, int red, int green, int blue) {
    bgr[0] = static_cast<uint8_t>(blue);
    bgr[1] = static_cast<uint8_t>(green);
    bgr[2] = static_cast<uint8_t>(red);
}

// Truncated towards zero, then limited to a byte.
int ToByteRange(double value) {
    int v = static_cast<int>(value);
    ClampInt(&v, 0, 255);
    return v;
}

// Gives one channel of an HLS colour: a rise from m1 to m2 over 0..60 degrees, m2 up to 180, a
// fall back to m1 by 240, then m1. One wrap is enough because a hue of 0..359 shifted by 120 stays
// within -120..479. With m1 0, m2 255 and hue 30 the result is 255 * 30 / 60 = 127.
int HlsChannel(int m1, int m2, int hue) {
    if (hue < 0) {
        hue += 360;
    } else if (hue >= 360) {
        hue -= 360;
    }
    if (hue < 60) return m1 + (m2 - m1) * hue / 60;
    if (hue < 180) return m2;
    if (hue < 240) return m1 + (m2 - m1) * (240 - hue) / 60;
    return m1;
}

}  // namespace

// 0x11223344 becomes 0x00443322.
uint32_t SwapRedBlue(uint32_t color) { return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF); }

void HsvToBgr(uint8_t* bgr, uint16_t hue, uint8_t saturation, uint8_t value) {
    const int s = saturation;
    const int v = value;
    // The formulas below would also give v for all three channels at zero saturation, so the hue
    // plays no part in a grey.
    if (s == 0) {
        StoreBgr(bgr, v, v, v);
        return;
    }
    // Scaling by 6 keeps the position inside a 60-degree sector as an integer fraction f / 360.
    // Hue 90 gives e 540, sector 1 and f 180; with s and v at 255, p is 0 and q is 255 - 127 =
    // 128, so the colour is red 128, green 255, blue 0.
    const int e = 6 * hue;
    const int sector = e / 360;
    const int f = e - 360 * sector;
    const int p = (255 - s) * v / 255;
    const int q = (255 - f * s / 360) * v / 255;
    const int t = (255 - (360 - f) * s / 360) * v / 255;
    switch (sector) {
    case 0: StoreBgr(bgr, v, t, p); break;
    case 1: StoreBgr(bgr, q, v, p); break;
    case 2: StoreBgr(bgr, p, v, t); break;
    case 3: StoreBgr(bgr, p, q, v); break;
    case 4: StoreBgr(bgr, t, p, v); break;
    default: StoreBgr(bgr, v, p, q); break;
    }
}

void RgbToHsv(uint16_t* hsv, uint8_t red, uint8_t green, uint8_t blue) {
    const int r = red, g = green, b = blue;
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    int hue = 0;
    int saturation = 0;
    // Greys skip this block and keep hue and saturation 0, which also avoids dividing by zero for
    // black.
    if (max != min) {
        saturation = (max - min) * 255 / max;
        if (saturation != 0) {
            const int d = max - min;
            // Red is tested first, so a tie of red and green counts as red: yellow gives 60 - 0 =
            // 60.
            if (r == max) {
                // Each quotient is truncated on its own, unlike in RgbToHls. Red 10, green 4, blue
                // 3 gives 34 - 25 = 9 here and 60 / 7 = 8 there, so merging the divisions would
                // change hues.
                hue = 60 * g / d - 60 * b / d;
            } else if (g == max) {
                hue = 60 * b / d - 60 * r / d + 120;
            } else {
                hue = 60 * r / d - 60 * g / d + 240;
            }
            if (hue < 0) hue += 360;
        }
    }
    hsv[0] = static_cast<uint16_t>(hue);
    hsv[1] = static_cast<uint16_t>(saturation);
    hsv[2] = static_cast<uint16_t>(max);
}

void HlsToBgr(uint8_t* bgr, uint16_t hue, uint8_t lightness, uint8_t saturation) {
    const int l = lightness;
    const int s = saturation;
    if (s == 0) {
        StoreBgr(bgr, l, l, l);
        return;
    }
    // m2 is the highest channel and m1 its mirror image around the lightness. Lightness 100 with
    // saturation 51 gives m2 = 100 * 306 / 255 = 120 and m1 = 80. Both stay within 0..255 in
    // either branch, so no clamping is needed.
    const int m2 = l < 128 ? l * (255 + s) / 255 : l + s - l * s / 255;
    const int m1 = 2 * l - m2;
    const int h = hue;
    // Red reads the curve 120 degrees ahead and blue 120 degrees behind: at hue 0 red gets m2
    // while green and blue get m1.
    StoreBgr(bgr, HlsChannel(m1, m2, h + 120), HlsChannel(m1, m2, h), HlsChannel(m1, m2, h - 120));
}

void RgbToHls(uint16_t* hls, uint8_t red, uint8_t green, uint8_t blue) {
    const int r = red, g = green, b = blue;
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    const int sum = max + min;
    int hue = 0;
    int saturation = 0;
    if (max != min) {
        const int d = max - min;
        // The divisor is the largest spread possible at this lightness, which keeps the result at
        // 255 or below. It cannot be 0 because max and min differ. For 200, 100, 50 the sum is 250
        // and the saturation 150 * 255 / 250 = 153.
        saturation = sum < 256 ? d * 255 / sum : d * 255 / (510 - sum);
        if (r == max) {
            hue = (g - b) * 60 / d;
        } else if (g == max) {
            hue = (b - r) * 60 / d + 120;
        } else {
            hue = (r - g) * 60 / d + 240;
        }
        if (hue < 0) {
            hue += 360;
        } else if (hue >= 360) {
            hue -= 360;
        }
    }
    hls[0] = static_cast<uint16_t>(hue);
    hls[1] = static_cast<uint16_t>(sum >> 1);
    hls[2] = static_cast<uint16_t>(saturation);
}

void YCbCrToBgr(uint8_t* bgr, uint8_t y, uint8_t cb, uint8_t cr) {
    const int d = cb - 128;
    const int f = cr - 128;
    const double luma = y;
    // Strong chroma can leave the byte range, so each channel is clamped: y 255 with cr 255 gives
    // a red of about 433, stored as 255.
    StoreBgr(bgr, ToByteRange(luma + 1.402 * f), ToByteRange(luma - 0.344 * d - 0.714 * f),
             ToByteRange(luma + 1.772 * d));
}

void RgbToYCbCr(uint16_t* ycbcr, uint8_t red, uint8_t green, uint8_t blue) {
    const double r = red, g = green, b = blue;
    ycbcr[0] = static_cast<uint16_t>(ToByteRange(0.299 * r + 0.587 * g + 0.114 * b));
    // The chroma weights add up to zero, so greys sit around the centre of 128. Pure blue reaches
    // 127.5 + 128 = 255.5, which truncates to 255.
    ycbcr[1] = static_cast<uint16_t>(ToByteRange(-0.169 * r - 0.331 * g + 0.5 * b + 128));
    ycbcr[2] = static_cast<uint16_t>(ToByteRange(0.5 * r - 0.419 * g - 0.081 * b + 128));
}

void YccToBgr(uint8_t* bgr, uint8_t y, uint8_t cb, uint8_t cr) {
    if (y < 16 || y > 235) {
        StoreBgr(bgr, 0, 0, 0);
        return;
    }
    // Stretches 16..235 to nearly the full range; 235 with neutral chroma gives 254.9, stored as
    // 254.
    const double e = 1.164 * (y - 16);
    const int d = cb - 128;
    const int f = cr - 128;
    StoreBgr(bgr, ToByteRange(e + 1.596 * f), ToByteRange(e - 0.391 * d - 0.813 * f), ToByteRange(e + 2.018 * d));
}

void RgbToYcc(uint16_t* ycc, uint8_t red, uint8_t green, uint8_t blue) {
    const double r = red, g = green, b = blue;
    // No clamp is needed: the weights and offsets keep luma within 16..235 and chroma within
    // 16..239, so YccToBgr never takes its black branch for these results.
    ycc[0] = static_cast<uint16_t>(static_cast<int>(0.257 * r + 0.504 * g + 0.098 * b + 16));
    ycc[1] = static_cast<uint16_t>(static_cast<int>(-0.148 * r - 0.291 * g + 0.439 * b + 128));
    ycc[2] = static_cast<uint16_t>(static_cast<int>(0.439 * r - 0.368 * g - 0.071 * b + 128));
}

void YmcToBgr(uint8_t* bgr, uint8_t yellow, uint8_t magenta, uint8_t cyan) {
    // Each ink is the complement of one light: yellow of blue, magenta of green, cyan of red.
    bgr[0] = static_cast<uint8_t>(255 - yellow);
    bgr[1] = static_cast<uint8_t>(255 - magenta);
    bgr[2] = static_cast<uint8_t>(255 - cyan);
}

void RgbToYmc(uint16_t* ymc, uint8_t red, uint8_t green, uint8_t blue) {
    ymc[0] = static_cast<uint16_t>(255 - blue);
    ymc[1] = static_cast<uint16_t>(255 - green);
    ymc[2] = static_cast<uint16_t>(255 - red);
}

#pragma once
// Colour-space conversions behind the colour models and colour effects.
// Triples are written blue, green, red (the byte order of a pixel); records
// are three 16-bit values in the order the function names them (HSV: hue
// 0..359, saturation, value; HLS: hue, lightness, saturation; YCbCr: Y, Cb,
// Cr; YMC: yellow, magenta, cyan). The integer steps truncate exactly as the
// colour models expect, so a channel value maps to the same colour every time.
#include <cstdint>

// Exchanges bytes 0 and 2; byte 1 is kept and byte 3 cleared.
uint32_t SwapRedBlue(uint32_t color);

void HsvToBgr(uint8_t* bgr, uint16_t hue, uint8_t saturation, uint8_t value);
void RgbToHsv(uint16_t* hsv, uint8_t red, uint8_t green, uint8_t blue);

void HlsToBgr(uint8_t* bgr, uint16_t hue, uint8_t lightness, uint8_t saturation);
void RgbToHls(uint16_t* hls, uint8_t red, uint8_t green, uint8_t blue);

// Full-range YCbCr.
void YCbCrToBgr(uint8_t* bgr, uint8_t y, uint8_t cb, uint8_t cr);
void RgbToYCbCr(uint16_t* ycbcr, uint8_t red, uint8_t green, uint8_t blue);

// Video-range YCbCr; a Y outside 16..235 converts to black.
void YccToBgr(uint8_t* bgr, uint8_t y, uint8_t cb, uint8_t cr);
void RgbToYcc(uint16_t* ycc, uint8_t red, uint8_t green, uint8_t blue);

void YmcToBgr(uint8_t* bgr, uint8_t yellow, uint8_t magenta, uint8_t cyan);
void RgbToYmc(uint16_t* ymc, uint8_t red, uint8_t green, uint8_t blue);

#pragma once
// Bounds of the values capture documents read from outside: destination and
// source coordinates within "WidthLimit" and "HeightLimit" of
// "Config\General.ini" (8000 each unless the application sets the values it
// read), frame positions within -8000 to 8000, and sums that saturate.
#include <cstdint>

struct CaptureCoordinateLimits {
    int width = 8000;
    int height = 8000;
};
const CaptureCoordinateLimits& GetCaptureCoordinateLimits();
// Values below 1 keep the default.
void SetCaptureCoordinateLimits(const CaptureCoordinateLimits& limits);

constexpr int kCaptureFramePositionLimit = 8000;

int ClampCaptureX(int64_t x);
int ClampCaptureY(int64_t y);
int ClampRange(int64_t value, int minimum, int maximum);
int32_t SaturatingAdd(int32_t a, int64_t b);
// 1 for any non-zero byte.
inline uint8_t ToFlag(uint8_t value) { return value != 0 ? 1 : 0; }

#include "capture/CaptureLimits.h"

#include <cstdint>
#include <limits>

namespace {
CaptureCoordinateLimits g_limits;
}

const CaptureCoordinateLimits& GetCaptureCoordinateLimits() { return g_limits; }

void SetCaptureCoordinateLimits(const CaptureCoordinateLimits& limits) {
    g_limits = CaptureCoordinateLimits();
    if (limits.width >= 1) g_limits.width = limits.width;
    if (limits.height >= 1) g_limits.height = limits.height;
}

int ClampRange(int64_t value, int minimum, int maximum) {
    return value < minimum ? minimum : value > maximum ? maximum : int(value);
}

int ClampCaptureX(int64_t x) { return ClampRange(x, -g_limits.width, g_limits.width); }

int ClampCaptureY(int64_t y) { return ClampRange(y, -g_limits.height, g_limits.height); }

int32_t SaturatingAdd(int32_t a, int64_t b) {
    return ClampRange(int64_t(a) + b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

/*
 * Keeps coordinates and sums in range by calculating in 64 bits and narrowing to int only after
 * the bounds have been checked. The canvas limits are asked for on each call, so clamping follows
 * the limits in force at that moment.
 */
#include "capture/CaptureLimits.h"

#include <cstdint>
#include <limits>

#include "core/CFrameInt.h"
#include "core/CanvasLimits.h"

namespace {
constexpr int kMaxResolved = 1 << 28;
}  // namespace

int ClampRange(int64_t value, int minimum, int maximum) {
    return value < minimum ? minimum : value > maximum ? maximum : int(value);
}

int ClampCaptureX(int64_t x) { return ClampRange(x, -GetCanvasLimits().width, GetCanvasLimits().width); }

int ClampCaptureY(int64_t y) { return ClampRange(y, -GetCanvasLimits().height, GetCanvasLimits().height); }

CPoint ClampCapturePoint(int64_t x, int64_t y) { return CPoint(ClampCaptureX(x), ClampCaptureY(y)); }

CRect ClampCaptureRect(const RECT& rect) {
    return CRect(ClampCaptureX(rect.left), ClampCaptureY(rect.top), ClampCaptureX(rect.right),
                 ClampCaptureY(rect.bottom));
}

int32_t ResolveFramePosition(CFrameInt& value, int32_t previous) {
    if (!value.IsRelative()) return value.GetValue();
    // Widened before adding, so the sum cannot wrap before it is clamped; previous 100 with a
    // relative -30 gives 70.
    const int32_t resolved = ClampRange(int64_t(previous) + value.GetValue(), -kMaxResolved, kMaxResolved);
    value.SetResolved(resolved);
    return resolved;
}

int32_t SaturatingAdd(int32_t a, int64_t b) {
    return ClampRange(int64_t(a) + b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

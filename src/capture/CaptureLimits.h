#pragma once
// Bounds of the values capture documents read from outside: destination and
// source coordinates within the canvas limits in force, frame positions
// within -8000 to 8000, and sums that saturate.
#include <cstdint>

#include "platform/Geometry.h"

class CFrameInt;

constexpr int kCaptureFramePositionLimit = 8000;

int ClampCaptureX(int64_t x);
int ClampCaptureY(int64_t y);
int ClampRange(int64_t value, int minimum, int maximum);
// Each coordinate clamped as ClampCaptureX and ClampCaptureY do.
CPoint ClampCapturePoint(int64_t x, int64_t y);
CRect ClampCaptureRect(const RECT& rect);
// A frame position relative to the previous frame's becomes absolute (and is
// stored resolved in value), kept within 2^28 either way so that long
// relative chains and rectangles offset by it cannot overflow; an absolute
// position is returned as it is.
int32_t ResolveFramePosition(CFrameInt& value, int32_t previous);
int32_t SaturatingAdd(int32_t a, int64_t b);
// 1 for any non-zero byte.
inline uint8_t ToFlag(uint8_t value) { return value != 0 ? 1 : 0; }

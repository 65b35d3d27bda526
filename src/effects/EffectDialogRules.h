#pragma once
// The arithmetic of the effect option dialogs, apart from their widgets:
// scaling factors and aspect ratio, the rotation dial, the continuous
// rotation's angles, the colour-number shift's marks and the custom filter's
// stored matrix.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Geometry.h"

// Scale modes of the scaling dialog: times, one n-th, percent.
enum ScaleMode : int { kScaleTimes = 0, kScaleOneNth, kScalePercent };

// The new size for a factor (modes 0 and 1) or a percentage (mode 2), each
// side clamped to 1..limit. A factor of 0 in mode 1 keeps the current size.
CSize ScaleSizeByFactor(CSize current, int mode, double factor, int percent, CSize limits);
// Keeping the aspect ratio of current: the other side for a new one, at least 1.
int AspectHeightForWidth(CSize current, int width);
int AspectWidthForHeight(CSize current, int height);

// The rotation dialog's direction: 0 left, 1 right. The dial shows the whole
// degrees of the angle for the left and 360 minus them for the right; 0 stays 0.
int RotateDialFromAngle(double angle, int way);
double RotateAngleFromDial(int dial, int way);

// The continuous rotation's four values for an angle mode: 0 start, count
// and end give the step; 1 start, step and count give the end; 2 and 3 one
// turn anticlockwise or clockwise in count steps from the start.
struct RotateContAngles {
    double start = 0, step = 0, end = 0;
    int count = 1;
};
void RecomputeRotateCont(int mode, RotateContAngles& angles);

// The colour number a source becomes: wrapped into 0..count-1 with loop,
// else clamped to it.
int IndexOffsetTarget(int source, int offset, bool loop, int count);

// The custom filter's ranges (the divisor's upper end is kept as it always was).
constexpr int kFilterDivisorMin = -65536, kFilterDivisorMax = 65565;
constexpr int kFilterAddendMin = -65536, kFilterAddendMax = 65535;
// "Matrix": 49 numbers joined by ","; any other count of pieces leaves the
// weights as they are (false). Each piece reads as far as it is a number and
// is clamped to the 32-bit range.
bool ParseFilterMatrix(const std::string& text, std::array<int32_t, 49>& weights);
std::string FormatFilterMatrix(const std::array<int32_t, 49>& weights);
// A weight typed into one of the 49 boxes: unparsable text gives 0.
int32_t ParseFilterWeight(const std::string& text);

// Moves the selected rows of a list one place up (or down), taking them from
// the top (or the bottom): a row stays when it is the first (last) or its
// neighbour on that side is a selected row that stayed. swap(a, b) exchanges
// two rows; selected ends marking the rows' new places.
void MoveSelectedRows(std::vector<bool>& selected, bool up, const std::function<void(size_t, size_t)>& swap);

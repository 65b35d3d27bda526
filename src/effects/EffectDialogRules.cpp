/*
 * Does plain arithmetic on the values it is handed and keeps no state between calls. Sizes worked
 * out in floating point pass through RoundAway, and integer paths widen to 64 bits, so both can be
 * clamped before they shrink back to int. The matrix text written by FormatFilterMatrix is in the
 * form ParseFilterMatrix accepts, which reads its pieces through ParseFilterWeight.
 */
#include "effects/EffectDialogRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The clamp comes before the cast because
// converting a double outside int's range is undefined.
int RoundAway(double value) {
    const double limit = double(std::numeric_limits<int>::max());
    return int(std::clamp(std::round(value), -limit, limit));
}

}  // namespace

CSize ScaleSizeByFactor(CSize current, int mode, double factor, int percent, CSize limits) {
    int64_t width = current.cx, height = current.cy;
    if (mode == kScaleTimes) {
        width = RoundAway(current.cx * factor);
        height = RoundAway(current.cy * factor);
    } else if (mode == kScaleOneNth) {
        if (factor != 0) {
            width = RoundAway(current.cx / factor);
            height = RoundAway(current.cy / factor);
        }
    } else {
        // The division truncates, unlike the rounding of the other modes: a side of 5 at 50
        // percent gives 2, while 5 times 0.5 gives 3.
        width = int64_t(current.cx) * percent / 100;
        height = int64_t(current.cy) * percent / 100;
    }
    // A limit below 1 is raised to 1, since std::clamp needs its upper bound to be no lower than
    // its lower one.
    return CSize(int(std::clamp<int64_t>(width, 1, std::max(1, limits.cx))),
                 int(std::clamp<int64_t>(height, 1, std::max(1, limits.cy))));
}

int AspectHeightForWidth(CSize current, int width) {
    if (current.cx <= 0 || current.cy <= 0) return std::max(1, width);
    return std::max(1, RoundAway(width / (double(current.cx) / current.cy)));
}

int AspectWidthForHeight(CSize current, int height) {
    if (current.cx <= 0 || current.cy <= 0) return std::max(1, height);
    return std::max(1, RoundAway(double(current.cx) / current.cy * height));
}

int RotateDialFromAngle(double angle, int way) {
    const int whole = int(angle);
    // The fraction is dropped before the test, so 0.5 shows as 0 and not 360; 90.7 to the right
    // shows as 270.
    return way == 1 && whole != 0 ? 360 - whole : whole;
}

double RotateAngleFromDial(int dial, int way) { return way == 1 && dial != 0 ? 360 - dial : dial; }

void RecomputeRotateCont(int mode, RotateContAngles& a) {
    const int n = std::max(1, a.count);
    switch (mode) {
    // Both ends are among the n angles, so there are n - 1 gaps: 0 to 90 in 4 angles gives a step
    // of 30. One angle has no gap to divide by.
    case 0: a.step = n == 1 ? 0 : (a.end - a.start) / (n - 1); return;
    case 1: break;
    case 2: a.step = (a.start + 360) / n; break;
    case 3: a.step = (a.start - 360) / n; break;
    default: return;
    }
    a.end = (n - 1) * a.step + a.start;
}

int IndexOffsetTarget(int source, int offset, bool loop, int count) {
    if (count <= 0) return 0;
    const int64_t target = int64_t(source) + offset;
    // The remainder takes the dividend's sign, so with 8 colours -1 stays -1; adding 8 and
    // reducing again gives 7.
    if (loop) return int(((target % count) + count) % count);
    return int(std::clamp<int64_t>(target, 0, count - 1));
}

int32_t ParseFilterWeight(const std::string& text) {
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return int32_t(
        std::clamp<long long>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool ParseFilterMatrix(const std::string& text, std::array<int32_t, 49>& weights) {
    // Checked before anything is written, so refused text leaves the weights whole. 48 commas make
    // 49 pieces, and an empty piece reads as 0.
    if (text.empty() || std::count(text.begin(), text.end(), ',') != 48) return false;
    size_t start = 0;
    for (int32_t& weight : weights) {
        const size_t end = std::min(text.find(',', start), text.size());
        weight = ParseFilterWeight(text.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

std::string FormatFilterMatrix(const std::array<int32_t, 49>& weights) {
    std::string text;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(weights[i]);
    }
    return text;
}

void MoveSelectedRows(std::vector<bool>& selected, bool up, const std::function<void(size_t, size_t)>& swap) {
    const size_t count = selected.size();
    std::vector<bool> stayed(count, false);
    for (size_t k = 0; k < count; ++k) {
        // Rows are visited from the end they move towards, so each frees its place for the next:
        // with rows 1 and 2 selected, moving up takes 1 to 0 and then 2 to 1.
        const size_t row = up ? k : count - 1 - k;
        if (!selected[row]) continue;
        const bool atEnd = up ? row == 0 : row + 1 == count;
        const size_t next = up ? row - 1 : row + 1;
        // Without the stayed mark a blocked group would swap within itself. With rows 0, 1 and 3
        // selected, moving up leaves 0 and 1 in place and takes 3 to 2. At row 0 next has wrapped
        // round, so atEnd must be tested first.
        if (atEnd || (selected[next] && stayed[next])) {
            stayed[row] = true;
            continue;
        }
        swap(row, next);
        selected[row] = false;
        selected[next] = true;
    }
}

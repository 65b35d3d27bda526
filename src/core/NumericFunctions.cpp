/*
 * Stateless arithmetic on ints, doubles, points and rectangles; results come back by value or
 * through the pointer passed in, which is not checked for null. Several functions widen to 64 bits
 * before they add or subtract, since coordinates may lie anywhere in the int range. FitSizeInRect
 * only works out a size and leaves the placing to CenterSizeInRect.
 */
#include "core/NumericFunctions.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {

// Truncation towards zero that cannot overflow: NaN gives 0, values beyond
// the int range saturate.
int TruncToInt(double value) {
    if (std::isnan(value)) return 0;
    // The limits are tested before the cast, because casting a double outside the int range is
    // undefined.
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

int ClampInt(int* value, int minimum, int maximum) {
    const int before = *value;
    if (*value < minimum) *value = minimum;
    // The upper limit is applied last, so it wins if minimum exceeds maximum.
    if (*value > maximum) *value = maximum;
    return before;
}

double ClampDouble(double* value, double minimum, double maximum) {
    const double before = *value;
    // Both comparisons are false for NaN, which therefore passes through unchanged.
    if (*value < minimum) *value = minimum;
    if (*value > maximum) *value = maximum;
    return before;
}

void OrderPair(int& first, int& second) {
    if (second < first) std::swap(first, second);
}

void SwapByte(uint8_t& a, uint8_t& b) { std::swap(a, b); }

// Flooring comes first because the cast truncates towards zero: -2.5 must give -3, not -2.
int FloorToInt(double value) { return TruncToInt(std::floor(value)); }

int WrapIndex(int value, int count) {
    if (count <= 0) return 0;
    // The remainder of a negative value is zero or negative: -7 with count 5 gives 5 - 2 = 3. For
    // -5 it gives 5 itself, which the next test brings to 0, so the order of the two matters.
    if (value < 0) value = count + value % count;
    if (value >= count) value %= count;
    return value;
}

void WrapIndexInPlace(int* value, int count) { *value = WrapIndex(*value, count); }

int WrapInclusive(int value, int maximum) {
    if (maximum < 0) return 0;
    // Counted in 64 bits because maximum + 1 would overflow for INT_MAX. With 359, -1 becomes 359
    // and 360 becomes 0.
    const int64_t count = int64_t{maximum} + 1;
    int64_t wrapped = value;
    if (wrapped < 0) wrapped = count + wrapped % count;
    if (wrapped >= count) wrapped %= count;
    return static_cast<int>(wrapped);
}

void SnapPointDown(POINT* point, SIZE unit) {
    auto snap = [](int32_t v, int32_t u) {
        if (u <= 0) return v;
        const int64_t r = v % u;
        // A negative remainder needs one more unit to go down: -7 with unit 5 has remainder -2 and
        // gives -7 + 2 - 5 = -10, while 7 gives 5.
        return static_cast<int32_t>(r < 0 ? int64_t{v} - r - u : int64_t{v} - r);
    };
    point->x = snap(point->x, unit.cx);
    point->y = snap(point->y, unit.cy);
}

double PowerInt(double x, int n) {
    double result = 1.0;
    for (int i = 0; i < n; ++i) result *= x;
    return result;
}

int BinomialCoefficient(int n, int k) {
    if (k <= 0) return 1;
    // C(n, i + 1) = C(n, i) (n - i) / (i + 1) divides exactly at every step, so
    // the result matches the quotient of the two products wherever those fit.
    int64_t result = 1;
    // For 5 over 2 the result runs 1, 5, 10.
    for (int i = 0; i < k; ++i) {
        result = result * (int64_t{n} - i) / (i + 1);
        // A zero factor comes up when i reaches n, so 3 over 5 stops at i = 3 with 0.
        if (result == 0) return 0;
        if (result > INT_MAX) return INT_MAX;
        if (result < INT_MIN) return INT_MIN;
    }
    return static_cast<int>(result);
}

double GetPi() { return 4.0 * std::atan(1.0); }

float GetAngleDegrees(POINT from, POINT to) {
    // The y difference is turned round because screen y grows downwards: a target straight above
    // gives a positive dy and 90 degrees.
    const double dy = static_cast<double>(from.y) - to.y;
    const double dx = static_cast<double>(to.x) - from.x;
    float angle = static_cast<float>(std::atan2(dy, dx) / 3.1415926535 * 180);
    // atan2 gives negative angles for the lower half: straight down arrives as -90 and leaves as
    // 270.
    if (angle < 0) angle += 360;
    return angle;
}

float GetPointDistance(POINT a, POINT b) {
    // Squares need the wider type: a difference of 46341 already squares beyond int.
    const int64_t dx = int64_t{a.x} - b.x;
    const int64_t dy = int64_t{a.y} - b.y;
    return static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

namespace {

template <class T>
void NormalizeDegreesT(T* angle) {
    T a = *angle;
    // Adds the whole turns back and one more: for -450 the quotient truncates to -1, giving 360 +
    // 360 - 450 = 270.
    if (a < 0) a = (T(360) - T(360) * std::trunc(a / T(360))) + a;
    // An exact negative multiple of a whole turn arrives here as 360.
    if (a >= T(360)) a = a - T(360) * std::trunc(a / T(360));
    *angle = a;
}

}  // namespace

void NormalizeDegrees(double* angle) { NormalizeDegreesT(angle); }

void NormalizeDegreesFloat(float* angle) { NormalizeDegreesT(angle); }

void MakeRect(RECT* out, int x, int y, int width, int height) {
    out->left = x;
    out->top = y;
    out->right = x + width;
    out->bottom = y + height;
}

void CenterSizeInRect(RECT* out, const RECT& box, SIZE size) {
    // Half the spare room goes to the left, truncated: width 5 in a box from 0 to 10 lies at 2 to
    // 7. A size larger than the box sticks out on both sides.
    out->left = static_cast<int32_t>((int64_t{box.left} + box.right - size.cx) / 2);
    out->top = static_cast<int32_t>((int64_t{box.top} + box.bottom - size.cy) / 2);
    out->right = out->left + size.cx;
    out->bottom = out->top + size.cy;
}

void FitSizeInRect(RECT* out, const RECT& box, SIZE size, bool alwaysScale) {
    const int bw = box.right - box.left;
    const int bh = box.bottom - box.top;
    if (alwaysScale || size.cx > bw || size.cy > bh) {
        const float ratio = static_cast<float>(size.cx) / static_cast<float>(size.cy);
        const float boxRatio = static_cast<float>(bw) / static_cast<float>(bh);
        int w = bw;
        int h = bh;
        // The relatively wider side fills the box and the other follows: 200 x 100 in 50 x 50 has
        // ratio 2 against 1 and becomes 50 x 25.
        if (ratio > boxRatio) {
            h = TruncToInt(static_cast<float>(bw) / ratio);
        } else if (ratio < boxRatio) {
            w = TruncToInt(static_cast<float>(bh) * ratio);
        }
        // A very thin shape could truncate to 0, as 1000 x 1 does in 50 x 50, so at least one
        // pixel is kept.
        size.cx = std::max(w, 1);
        size.cy = std::max(h, 1);
    }
    CenterSizeInRect(out, box, size);
}

void GetDifferenceRect(RECT* out, const uint8_t* a, const uint8_t* b, int width, int height) {
    // Starts inside out, so that the first differing row sets every side.
    CRect bounds(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = 0; y < height; ++y) {
        const uint8_t* rowA = a + static_cast<size_t>(y) * width;
        const uint8_t* rowB = b + static_cast<size_t>(y) * width;
        int first = 0;
        while (first < width && rowA[first] == rowB[first]) ++first;
        // Equal rows leave here; past this point the scan from the right must stop at first at the
        // latest, so it needs no bound of its own.
        if (first == width) continue;
        int last = width - 1;
        while (rowA[last] == rowB[last]) --last;
        bounds.left = std::min(bounds.left, first);
        // Right and bottom are exclusive, hence the + 1.
        bounds.right = std::max(bounds.right, last + 1);
        bounds.top = std::min(bounds.top, y);
        bounds.bottom = y + 1;
    }
    // Still inside out means that no row differed.
    if (bounds.right < bounds.left) bounds.SetRectEmpty();
    *out = bounds;
}

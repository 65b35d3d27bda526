#pragma once
// Ordered dithering of indexed images between two palette colours: the 4 x 4
// Bayer matrix read at (x mod 4, y mod 4) of the image position, and the level
// (0..16) that says how often the first choice is taken. Shared by the effect
// tables, the pens and the storing of true-colour bitmaps.
#include <cmath>
#include <cstdint>

namespace OrderedDither {

inline constexpr uint8_t kThreshold[4][4] = {
    {0, 8, 2, 10},
    {12, 4, 14, 6},
    {3, 11, 1, 9},
    {15, 7, 13, 5},
};

// The cell of (x, y) takes the first choice at this level: its threshold is
// below the level. Level 16 always takes the first choice, level 0 never.
inline bool TakesFirst(int level, int x, int y) { return kThreshold[y & 3][x & 3] < level; }

inline uint8_t Pick(uint8_t first, uint8_t second, int level, int x, int y) {
    return TakesFirst(level, x, y) ? first : second;
}

// The colour mirrored about the exact one from the first choice, per channel
// 2 x exact - first, limited to 0..255: where the second choice is looked for.
inline void Mirror(const uint8_t* exact, const uint8_t* first, uint8_t* mirrored) {
    for (int c = 0; c < 3; ++c) {
        const int v = 2 * int(exact[c]) - int(first[c]);
        mirrored[c] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
    }
}

// Distances in double precision, kept as floats.
inline float Distance(const uint8_t* a, const uint8_t* b) {
    int sum = 0;
    for (int c = 0; c < 3; ++c) {
        const int d = int(a[c]) - int(b[c]);
        sum += d * d;
    }
    return float(std::sqrt(double(sum)));
}

// 16 for an exact hit, 8 halfway between the two choices, in single precision.
inline uint8_t Level(const uint8_t* exact, const uint8_t* first, const uint8_t* second) {
    const float d1 = Distance(exact, first);
    const float d2 = Distance(exact, second);
    const float sum = d1 + d2;
    if (sum == 0.0f) return 16;
    return uint8_t(16 - int(d1 * 16.0f / sum));
}

}  // namespace OrderedDither

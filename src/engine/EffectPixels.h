#pragma once
// Small pieces shared by the image effects and the selection edge effects:
// the pen laid around edge pixels and the blend toward a colour.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/CImageEditor.h"

// The pen of an edge of the given width: a (2 width + 1)-square mask of the
// shape. The shared pen mask stops at 255 cells a side, so wider edges are
// laid with that pen (a width of 127).
struct EdgePen {
    EdgePen(int width, int shape)
        : mask(CImageEditor::BuildPenMask(2 * std::clamp(width, 0, 255) + 1, shape)),
          side(int(std::lround(std::sqrt(double(mask.size()))))),
          radius(side / 2) {}
    bool Covers(int column, int row) const { return mask[size_t(row) * size_t(side) + size_t(column)] != 0; }

    std::vector<uint8_t> mask;
    int side;
    int radius;
};

// c' = f (colour - c) + c, cut toward zero; f in single precision.
inline uint8_t BlendToward(uint8_t c, uint8_t colour, float f) {
    return uint8_t(int(f * float(int(colour) - int(c)) + float(c)));
}

inline void BlendPixelToward(uint8_t* bgr, uint32_t colour, float f) {
    for (int k = 0; k < 3; ++k) bgr[k] = BlendToward(bgr[k], uint8_t(colour >> (8 * k)), f);
}

// An opacity or strength from a dialog as a fraction 0..1.
inline float OpacityFraction(int percent) { return float(std::clamp(percent, 0, 100)) / 100.0f; }

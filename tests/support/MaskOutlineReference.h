#pragma once
// The mask outline helpers as they were written first, with a list of inner
// cells and a whole copy of the mask: the reference the row-by-row versions
// in core must match, mask for mask.
#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

inline void ReferenceKeepMaskOutline(uint8_t* mask, const RECT& rect) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    std::vector<size_t> inner;
    for (int y = 1; y < height - 1; ++y) {
        for (int x = 1; x < width - 1; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            if (mask[i] && mask[i - 1] && mask[i + 1] && mask[i - width] && mask[i + width]) inner.push_back(i);
        }
    }
    for (size_t i : inner) mask[i] = 0;
}

inline void ReferenceGetMaskOuterOutline(uint8_t* mask, const RECT& rect) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return;
    const std::vector<uint8_t> shape(mask, mask + static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            const bool touches = (x > 0 && shape[i - 1] == 1) || (x < width - 1 && shape[i + 1] == 1) ||
                                 (y > 0 && shape[i - width] == 1) || (y < height - 1 && shape[i + width] == 1);
            mask[i] = shape[i] == 0 && touches ? 1 : 0;
        }
    }
}

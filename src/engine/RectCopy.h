#pragma once
// Row loops of the rectangle primitives, for one or three bytes a pixel. A
// buffer's width may be negative to walk its rows upward (a bottom-up DIB
// addressed from its top row). Nothing is clipped.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace RectCopy {

template <int Bpp>
inline uint8_t* At(uint8_t* buffer, int width, int x, int y) {
    return buffer + (ptrdiff_t(y) * width + x) * Bpp;
}
template <int Bpp>
inline const uint8_t* At(const uint8_t* buffer, int width, int x, int y) {
    return buffer + (ptrdiff_t(y) * width + x) * Bpp;
}
inline const uint8_t* MaskAt(const uint8_t* mask, int width, int x, int y) {
    return mask + ptrdiff_t(y) * width + x;
}

template <int Bpp>
void Copy(uint8_t* dst, int dstWidth, int x, int y, int w, int h, const uint8_t* src, int srcWidth, int sx, int sy) {
    if (w <= 0) return;
    for (int row = 0; row < h; ++row)
        std::memcpy(At<Bpp>(dst, dstWidth, x, y + row), At<Bpp>(src, srcWidth, sx, sy + row), size_t(w) * Bpp);
}

// Writes the source pixel wherever take(source pixel, mask byte or 1) holds.
template <int Bpp, class Take>
void CopyIf(uint8_t* dst, int dstWidth, int x, int y, int w, int h, const uint8_t* src, int srcWidth, int sx,
            int sy, const uint8_t* mask, int maskWidth, int mx, int my, Take take) {
    for (int row = 0; row < h; ++row) {
        uint8_t* d = At<Bpp>(dst, dstWidth, x, y + row);
        const uint8_t* s = At<Bpp>(src, srcWidth, sx, sy + row);
        const uint8_t* m = mask ? MaskAt(mask, maskWidth, mx, my + row) : nullptr;
        for (int col = 0; col < w; ++col, d += Bpp, s += Bpp)
            if (take(s, m ? m[col] : uint8_t(1))) std::memcpy(d, s, Bpp);
    }
}

template <int Bpp>
void Fill(uint8_t* buffer, int width, int x, int y, int w, int h, uint32_t value, const uint8_t* mask, bool invert) {
    const uint8_t pixel[3] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16)};
    for (int row = 0; row < h; ++row) {
        uint8_t* d = At<Bpp>(buffer, width, x, y + row);
        const uint8_t* m = mask ? mask + ptrdiff_t(row) * w : nullptr;
        for (int col = 0; col < w; ++col, d += Bpp)
            if (!m || (m[col] != 0) != invert) std::memcpy(d, pixel, Bpp);
    }
}

}  // namespace RectCopy

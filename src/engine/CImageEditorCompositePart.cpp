// Drawing pieces of a document outside the editing view: a part composited
// into a true-colour buffer (capture and animation frames), and a buffer
// drawn reduced into a 16- or 32-bit section (thumbnails).
#include <algorithm>
#include <cstring>

#include "core/CFrameCoordinateSystem.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/NumericFunctions.h"
#include "engine/BlendTables.h"
#include "engine/CImageEditor24Bit.h"
#include "engine/CImageEditor8Bit.h"
#include "engine/PartOrientation.h"

namespace {
// d from s by the blend and opacity (1..100) through the shared tables.
struct Blender {
    Blender(int blend, int opacity)
        : table(blend == 1   ? GetAddTable()
                : blend == 2 ? GetSubtractTable()
                             : nullptr),
          opaque(opacity >= 100),
          over(GetAlphaTable() + size_t(std::min(opacity, 100)) * 256),
          under(GetAlphaTable() + size_t(100 - std::min(opacity, 100)) * 256) {}
    void operator()(uint8_t* d, const uint8_t* s) const {
        for (int c = 0; c < 3; ++c) {
            const uint8_t value = table ? table[size_t(d[c]) * 256 + s[c]] : s[c];
            d[c] = opaque ? value : uint8_t(over[value] + under[d[c]]);
        }
    }
    const uint8_t* table;
    bool opaque;
    const uint8_t* over;
    const uint8_t* under;
};

// Source colour of a pixel, and whether it counts as background.
template <class Source>
void Composite(uint8_t* dst, CSize dstSize, uint8_t* written, CPoint& position, int srcWidth, int srcHeight, int mirror,
               int turn, int blend, int opacity, bool transparent, const CFrameCoordinateSystem& coordinates,
               Source source) {
    if (opacity <= 0 || !dst) return;
    const Blender put(blend, opacity);
    ForEachPartPixel(dstSize, position, srcWidth, srcHeight, mirror, turn, coordinates,
                     [&](int x, int y, int sx, int sy) {
                         uint8_t s[3];
                         if (!source(sx, sy, s, transparent)) return;
                         const size_t cell = size_t(y) * size_t(dstSize.cx) + size_t(x);
                         put(dst + cell * 3, s);
                         if (transparent && written) written[cell] = 1;
                     });
}

// The reduced buffer placed in the box: calls put(x, y, column, row) for
// every bitmap pixel drawn.
template <class Put>
void DrawScaled(const CDibSection& dib, const CRect& box, int width, int height, Put put) {
    if (width <= 0 || height <= 0) return;
    CRect placed;
    FitSizeInRect(&placed, box, CSize(width, height), false);
    CRect drawn = placed;
    if (!drawn.IntersectRect(drawn, CRect(0, 0, dib.GetWidth(), dib.GetHeight()))) return;
    // The sums start at the first drawn row and column, clipped or not.
    const float stepY = float(height) / float(placed.Height()), stepX = float(width) / float(placed.Width());
    float sy = 0;
    for (int y = drawn.top; y < drawn.bottom; ++y, sy += stepY) {
        const int row = std::min(int(sy), height - 1);
        float sx = 0;
        for (int x = drawn.left; x < drawn.right; ++x, sx += stepX) put(x, y, std::min(int(sx), width - 1), row);
    }
}

void WritePixel(CDibSection& dib, int x, int y, uint32_t rgb) {
    uint8_t* row = dib.GetRow(y);
    const uint8_t b = uint8_t(rgb), g = uint8_t(rgb >> 8), r = uint8_t(rgb >> 16);
    if (dib.GetBits() == 16) {
        const uint16_t value = uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
        std::memcpy(row + ptrdiff_t(x) * 2, &value, 2);
    } else {
        const uint32_t value = rgb & 0x00FFFFFF;
        std::memcpy(row + ptrdiff_t(x) * 4, &value, 4);
    }
}

bool DrawsInto(const CDibSection& dib) { return dib.IsCreated() && (dib.GetBits() == 16 || dib.GetBits() == 32); }
}  // namespace

void CImageEditor24Bit::CompositePart(uint8_t* dst, CSize dstSize, uint8_t* written, CPoint& position,
                                      const uint8_t* src, int srcStride, int srcWidth, int srcHeight, int mirror,
                                      int turn, int blend, int opacity, bool transparent, const CRuvo2Palette*,
                                      const CFrameCoordinateSystem& coordinates) {
    if (!src) return;
    const RGBTRIPLE back = GetData().GetBackColor().m_color;
    Composite(dst, dstSize, written, position, srcWidth, srcHeight, mirror, turn, blend, opacity, transparent,
              coordinates, [&](int x, int y, uint8_t* s, bool skipBack) {
                  const uint8_t* p = src + (size_t(y) * size_t(srcStride) + size_t(x)) * 3;
                  if (skipBack && p[0] == back.rgbtBlue && p[1] == back.rgbtGreen && p[2] == back.rgbtRed) return false;
                  std::memcpy(s, p, 3);
                  return true;
              });
}

void CImageEditor8Bit::CompositePart(uint8_t* dst, CSize dstSize, uint8_t* written, CPoint& position,
                                     const uint8_t* src, int srcStride, int srcWidth, int srcHeight, int mirror,
                                     int turn, int blend, int opacity, bool transparent, const CRuvo2Palette* palette,
                                     const CFrameCoordinateSystem& coordinates) {
    if (!src || !palette || !palette->HasTables()) return;
    const uint8_t* background = GetBackgroundIndexTable();
    const int colors = palette->GetColorCount();
    Composite(dst, dstSize, written, position, srcWidth, srcHeight, mirror, turn, blend, opacity, transparent,
              coordinates, [&](int x, int y, uint8_t* s, bool skipBack) {
                  const uint8_t index = src[size_t(y) * size_t(srcStride) + size_t(x)];
                  if (skipBack && background[index] == 0) return false;
                  if (index < colors)
                      std::memcpy(s, palette->GetColor(index), 3);
                  else
                      std::memset(s, 0, 3);
                  return true;
              });
}

void CImageEditor24Bit::DrawBufferScaled(CDibSection& dib, const CRect& rect, const uint8_t* buffer, int width,
                                         int pitch, int height, const CRuvo2Palette*) {
    if (!buffer || !DrawsInto(dib)) return;
    DrawScaled(dib, rect, width, height, [&](int x, int y, int column, int row) {
        const uint8_t* p = buffer + (size_t(row) * size_t(pitch) + size_t(column)) * 3;
        WritePixel(dib, x, y, uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16);
    });
}

void CImageEditor8Bit::DrawBufferScaled(CDibSection& dib, const CRect& rect, const uint8_t* buffer, int width,
                                        int pitch, int height, const CRuvo2Palette* palette) {
    if (!buffer || !DrawsInto(dib) || !palette || !palette->HasTables()) return;
    const uint32_t* values = palette->GetColorTable();
    const int colors = palette->GetColorCount();
    DrawScaled(dib, rect, width, height, [&](int x, int y, int column, int row) {
        const uint8_t index = buffer[size_t(row) * size_t(pitch) + size_t(column)];
        WritePixel(dib, x, y, index < colors ? values[index] : 0);
    });
}

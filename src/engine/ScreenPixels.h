#pragma once
// Pixel formats the engine renders into (24-bit and 32-bit screen bitmaps,
// 8-bit index copies) and the one zoom geometry of the rendering: where the
// pixels of an image rectangle land at zoom 1, enlarged n x n (optionally
// leaving the cells' left column and top row free for the main grid) or
// reduced to one sampled pixel per n x n block. Rows of a section are
// addressed from the top; nothing is written outside the section.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/CDibSection.h"
#include "platform/Geometry.h"

namespace ScreenPixels {

// Screen colours travel as 0x00RRGGBB in both true-colour formats.
inline uint32_t Pack(uint8_t b, uint8_t g, uint8_t r) { return uint32_t(b) | uint32_t(g) << 8 | uint32_t(r) << 16; }

// Three bytes blue, green, red, as stored.
struct Format24 {
    using Pixel = uint32_t;
    static constexpr int kBytes = 3;
    static Pixel FromBgr(const uint8_t* c) { return Pack(c[0], c[1], c[2]); }
    static Pixel FromBgr(uint8_t b, uint8_t g, uint8_t r) { return Pack(b, g, r); }
    static void Put(uint8_t* p, Pixel v) {
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
        p[2] = uint8_t(v >> 16);
    }
    // One store of four bytes; the fourth lands on the next pixel, which the
    // caller writes afterwards.
    static void PutWide(uint8_t* p, Pixel v) { std::memcpy(p, &v, 4); }
};

// 0x00RRGGBB.
struct Format32 {
    using Pixel = uint32_t;
    static constexpr int kBytes = 4;
    static Pixel FromBgr(const uint8_t* c) { return Pack(c[0], c[1], c[2]); }
    static Pixel FromBgr(uint8_t b, uint8_t g, uint8_t r) { return Pack(b, g, r); }
    static void Put(uint8_t* p, Pixel v) { std::memcpy(p, &v, 4); }
    static void PutWide(uint8_t* p, Pixel v) { Put(p, v); }
};

// Palette indices copied as they are.
struct Format8 {
    using Pixel = uint8_t;
    static constexpr int kBytes = 1;
    static void Put(uint8_t* p, Pixel v) { *p = v; }
    static void PutWide(uint8_t* p, Pixel v) { *p = v; }
};

// Where image pixels go on a section: the zoom (1, n, or -n) and the first
// visible image column and row.
struct Placement {
    int zoom = 1;
    int sx = 0;
    int sy = 0;
};

// A run of count pixels of one value.
template <class Format>
inline uint8_t* PutRun(uint8_t* d, int count, typename Format::Pixel v) {
    for (int k = 1; k < count; ++k, d += Format::kBytes) Format::PutWide(d, v);
    if (count > 0) {
        Format::Put(d, v);
        d += Format::kBytes;
    }
    return d;
}

// The part of the rectangle that lands on the section at zoom 1.
inline bool ClipAtZoomOne(const CDibSection& dib, const Placement& at, int& x0, int& y0, int& x1, int& y1) {
    x0 = std::max(x0, at.sx);
    y0 = std::max(y0, at.sy);
    x1 = std::min(x1, at.sx + dib.GetWidth());
    y1 = std::min(y1, at.sy + dib.GetHeight());
    return x0 < x1 && y0 < y1;
}

// Zoom 1 with a converter of whole runs: convert(Y, X, count, destination).
template <class Format, class Convert>
void RenderRuns(CDibSection& dib, const Placement& at, int x, int y, int w, int h, Convert convert) {
    int x0 = x, y0 = y, x1 = x + w, y1 = y + h;
    if (!ClipAtZoomOne(dib, at, x0, y0, x1, y1)) return;
    for (int Y = y0; Y < y1; ++Y)
        convert(Y, x0, x1 - x0, dib.GetRow(Y - at.sy) + ptrdiff_t(x0 - at.sx) * Format::kBytes);
}

// The image columns and rows whose cells land whole on the section when
// enlarged n x n: a cell starts at n (X - sx) >= 0 and ends inside.
inline CRect WholeCells(const CDibSection& dib, const Placement& at, int x, int y, int w, int h) {
    const int n = at.zoom;
    return CRect(std::max(x, at.sx), std::max(y, at.sy), std::min(x + w, at.sx + dib.GetWidth() / n),
                 std::min(y + h, at.sy + dib.GetHeight() / n));
}

// Cells of n x n screen pixels, N the zoom when known at compile time (0:
// use n); a row functor with Fill(X, count, values) converts a run at once.
// Each row of cells is worked out once into a small buffer and then
// written to its n (or, with gaps, n - 1) screen rows. With a grid colour
// the gaps are painted in it: the cells' top row whole, then one row of
// cells that the rest copy.
template <class Format, int N, class Rows>
void RenderEnlarged(CDibSection& dib, const Placement& at, int zoom, int x, int y, int w, int h, bool gaps,
                    const typename Format::Pixel* grid, Rows& rows) {
    using Pixel = typename Format::Pixel;
    constexpr int B = Format::kBytes;
    constexpr int kChunk = 256;
    const int n = N ? N : zoom;
    const CRect whole = WholeCells(dib, at, x, y, w, h);
    const int x0 = whole.left, x1 = whole.right, y0 = whole.top, y1 = whole.bottom;
    if (x0 >= x1) return;
    if (!gaps) grid = nullptr;
    const int g = gaps && !grid ? 1 : 0;
    Pixel values[kChunk];
    for (int Y = y0; Y < y1; ++Y) {
        auto row = rows(Y);
        const int top = n * (Y - at.sy) + g;
        for (int X0 = x0; X0 < x1; X0 += kChunk) {
            const int cells = std::min(kChunk, x1 - X0);
            if constexpr (requires { row.Fill(X0, cells, values); })
                row.Fill(X0, cells, values);
            else
                for (int i = 0; i < cells; ++i) values[i] = row(X0 + i);
            const ptrdiff_t offset = ptrdiff_t(n * (X0 - at.sx) + g) * B;
            if (grid) {
                const size_t bytes = size_t(cells) * size_t(n) * B;
                PutRun<Format>(dib.GetRow(top) + offset, cells * n, *grid);
                uint8_t* first = dib.GetRow(top + 1) + offset;
                uint8_t* d = first;
                // Wide stores spill into the next pixel, written after
                // them; the run's last pixel is written exactly.
                for (int i = 0; i < cells; ++i) {
                    Format::PutWide(d, *grid);
                    d += B;
                    for (int k = 1; k < n - 1; ++k, d += B) Format::PutWide(d, values[i]);
                    if (i + 1 < cells)
                        Format::PutWide(d, values[i]);
                    else
                        Format::Put(d, values[i]);
                    d += B;
                }
                for (int k = 2; k < n; ++k) std::memcpy(dib.GetRow(top + k) + offset, first, bytes);
                continue;
            }
            if (gaps) {
                // n - 1 pixels a cell after its left column; the last one
                // is written exactly, since the next cell's gap follows it.
                for (int k = 0; k < n - 1; ++k) {
                    uint8_t* cell = dib.GetRow(top + k) + offset;
                    for (int i = 0; i < cells; ++i, cell += n * B) {
                        uint8_t* d = cell;
                        for (int j = 0; j < n - 2; ++j, d += B) Format::PutWide(d, values[i]);
                        Format::Put(d, values[i]);
                    }
                }
                continue;
            }
            // Whole cells: a wide store may spill into the next pixel, which
            // is written after it, except past the end of the row.
            uint8_t* first = dib.GetRow(top) + offset;
            uint8_t* d = first;
            for (int i = 0; i < cells - 1; ++i)
                for (int k = 0; k < n; ++k, d += B) Format::PutWide(d, values[i]);
            for (int k = 0; k < n - 1; ++k, d += B) Format::PutWide(d, values[cells - 1]);
            if (X0 + cells == x1)
                Format::Put(d, values[cells - 1]);
            else
                Format::PutWide(d, values[cells - 1]);
            for (int k = 1; k < n; ++k) std::memcpy(dib.GetRow(top + k) + offset, first, size_t(cells) * size_t(n) * B);
        }
    }
}

// Reduced to 1/n (zoom -n) with a converter of whole runs of samples:
// convert(Y, X0, n, count, destination) samples image row Y at columns X0,
// X0 + n, ... count times.
template <class Format, class Convert>
void RenderReducedRuns(CDibSection& dib, const Placement& at, int x, int y, int w, int h, Convert convert) {
    const int n = -at.zoom;
    const int dw = dib.GetWidth(), dh = dib.GetHeight();
    // The first sampled column at or right of the scroll position, and how
    // many sampled columns land on the section.
    int X0 = x;
    if (X0 < at.sx) X0 += (at.sx - X0 + n - 1) / n * n;
    if (X0 >= x + w) return;
    const int column0 = (X0 - at.sx) / n;
    const int count = std::min((x + w - X0 + n - 1) / n, dw - column0);
    if (count <= 0) return;
    for (int Y = y; Y < y + h; Y += n) {
        if (Y < at.sy) continue;
        const int row = (Y - at.sy) / n;
        if (row >= dh) break;
        convert(Y, X0, n, count, dib.GetRow(row) + ptrdiff_t(column0) * Format::kBytes);
    }
}

// Renders the image rectangle (x, y, w, h): rows(Y) gives a functor whose
// (X) is the pixel of image column X. In reduction only the columns x, x + n,
// ... and rows y, y + n, ... are visited. Enlarged with gaps and a grid
// colour, the gaps of whole cells are painted in it.
template <class Format, class Rows>
void Render(CDibSection& dib, const Placement& at, int x, int y, int w, int h, bool gaps, Rows rows,
            const typename Format::Pixel* grid = nullptr) {
    constexpr int B = Format::kBytes;
    const int dw = dib.GetWidth(), dh = dib.GetHeight();
    if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) return;
    if (at.zoom >= -1 && at.zoom <= 1) {
        RenderRuns<Format>(dib, at, x, y, w, h, [&](int Y, int X0, int count, uint8_t* d) {
            auto row = rows(Y);
            for (int X = X0; X < X0 + count - 1; ++X, d += B) Format::PutWide(d, row(X));
            Format::Put(d, row(X0 + count - 1));
        });
        return;
    }
    if (at.zoom > 1) {
        switch (at.zoom) {
        case 2: RenderEnlarged<Format, 2>(dib, at, at.zoom, x, y, w, h, gaps, grid, rows); break;
        case 3: RenderEnlarged<Format, 3>(dib, at, at.zoom, x, y, w, h, gaps, grid, rows); break;
        case 4: RenderEnlarged<Format, 4>(dib, at, at.zoom, x, y, w, h, gaps, grid, rows); break;
        case 6: RenderEnlarged<Format, 6>(dib, at, at.zoom, x, y, w, h, gaps, grid, rows); break;
        case 8: RenderEnlarged<Format, 8>(dib, at, at.zoom, x, y, w, h, gaps, grid, rows); break;
        default: RenderEnlarged<Format, 0>(dib, at, at.zoom, x, y, w, h, gaps, grid, rows); break;
        }
        return;
    }
    RenderReducedRuns<Format>(dib, at, x, y, w, h, [&](int Y, int X0, int n, int count, uint8_t* d) {
        auto source = rows(Y);
        int X = X0;
        for (int k = 0; k < count - 1; ++k, X += n, d += B) Format::PutWide(d, source(X));
        Format::Put(d, source(X));
    });
}

}  // namespace ScreenPixels

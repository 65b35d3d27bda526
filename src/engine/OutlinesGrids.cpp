// The marks drawn over the rendered image: the dashed outline of the edit
// layer's selection, the selector outlines, the main grid, the spacing grids,
// the quarter-view grid, and the margin around the image. Each writes the
// screen bitmap in its own format (24 or 32 bits) and never outside the
// section; a partial redraw puts every mark where the full redraw puts it.
#include <algorithm>
#include <cstring>

#include "core/CImageSelector.h"
#include "core/CSelectionFrameList.h"
#include "engine/CGridInfo.h"
#include "engine/CImageEditor.h"
#include "engine/CImageLine.h"
#include "engine/EngineSettings.h"
#include "engine/IImageEditorHost.h"
#include "engine/QuarterGrid.h"
#include "engine/ScreenPixels.h"

using namespace ScreenPixels;

namespace {

// Clipped writes into a section, columns and rows counted from its top-left.
template <class F>
class Canvas {
public:
    using Pixel = typename F::Pixel;
    explicit Canvas(CDibSection& dib) : m_dib(dib), m_width(dib.GetWidth()), m_height(dib.GetHeight()) {}

    void Put(int column, int row, Pixel v) {
        if (column >= 0 && column < m_width && row >= 0 && row < m_height)
            F::Put(m_dib.GetRow(row) + ptrdiff_t(column) * F::kBytes, v);
    }
    // count pixels from (column, row) to the right, pixel k in pattern[(phase + k) mod 8].
    void HLine(int column, int row, int count, const Pixel* pattern, int phase) {
        if (row < 0 || row >= m_height) return;
        const int k0 = std::max(0, -column), k1 = std::min(count, m_width - column);
        uint8_t* d = m_dib.GetRow(row) + ptrdiff_t(column + k0) * F::kBytes;
        for (int k = k0; k < k1; ++k, d += F::kBytes) F::Put(d, pattern[(phase + k) & 7]);
    }
    // count pixels of one value from (column, row) to the right.
    void HRun(int column, int row, int count, Pixel v) {
        if (row < 0 || row >= m_height) return;
        const int k0 = std::max(0, -column), k1 = std::min(count, m_width - column);
        if (k0 >= k1) return;
        PutRun<F>(m_dib.GetRow(row) + ptrdiff_t(column + k0) * F::kBytes, k1 - k0, v);
    }
    // count pixels from (column, row) downward.
    void VLine(int column, int row, int count, const Pixel* pattern, int phase) {
        if (column < 0 || column >= m_width) return;
        const int k0 = std::max(0, -row), k1 = std::min(count, m_height - row);
        for (int k = k0; k < k1; ++k)
            F::Put(m_dib.GetRow(row + k) + ptrdiff_t(column) * F::kBytes, pattern[(phase + k) & 7]);
    }
    // count pixels of a row, step columns apart from column.
    void PutEvery(int column, int row, int step, int count, Pixel v) {
        if (row < 0 || row >= m_height || step <= 0) return;
        int k0 = column < 0 ? (-column + step - 1) / step : 0;
        const int k1 = std::min(count, column >= m_width ? 0 : (m_width - 1 - column) / step + 1);
        uint8_t* d = m_dib.GetRow(row) + ptrdiff_t(column + k0 * step) * F::kBytes;
        for (; k0 < k1; ++k0, d += ptrdiff_t(step) * F::kBytes) F::Put(d, v);
    }
    // The part of [c0, c1) x [r0, r1) inside both the section and the box.
    void Fill(int c0, int r0, int c1, int r1, const CRect& box, Pixel v) {
        c0 = std::max({c0, int(box.left), 0});
        r0 = std::max({r0, int(box.top), 0});
        c1 = std::min({c1, int(box.right), m_width});
        r1 = std::min({r1, int(box.bottom), m_height});
        for (int r = r0; r < r1; ++r) {
            uint8_t* d = m_dib.GetRow(r) + ptrdiff_t(c0) * F::kBytes;
            for (int c = c0; c < c1; ++c, d += F::kBytes) F::Put(d, v);
        }
    }

private:
    CDibSection& m_dib;
    int m_width;
    int m_height;
};

template <class F>
void MakePattern(const std::array<RGBTRIPLE, 8>& colors, typename F::Pixel* pattern) {
    for (int i = 0; i < 8; ++i)
        pattern[i] = F::FromBgr(colors[size_t(i)].rgbtBlue, colors[size_t(i)].rgbtGreen, colors[size_t(i)].rgbtRed);
}

template <class F>
typename F::Pixel Solid(const RGBTRIPLE& c) {
    return F::FromBgr(c.rgbtBlue, c.rgbtGreen, c.rgbtRed);
}

template <class Fn>
void ForScreenFormat(CDibSection& dib, Fn fn) {
    if (dib.GetBits() == 32)
        fn(Format32{});
    else if (dib.GetBits() == 24)
        fn(Format24{});
}

bool Contains(int x, int y, int w, int h, int X, int Y) { return X >= x && X < x + w && Y >= y && Y < y + h; }

// The first value at or above from that is congruent to residue modulo m.
int FirstFrom(int from, int residue, int m) {
    const int r = ((residue - from) % m + m) % m;
    return from + r;
}

int PositiveMod(int value, int m) { return ((value % m) + m) % m; }

}  // namespace

void CImageEditor::DrawDashedOutline(int x, int y, int w, int h, bool /*mainGridShown*/,
                                     const CSelectionFrameList& outline, const CImageLine& style, CPoint origin) {
    const std::vector<CSelectionFrame>& segments = outline.GetSegments();
    const int zoom = m_zoom, sx = m_hScroll.position, sy = m_vScroll.position;
    ForScreenFormat(m_screenDib, [&](auto format) {
        using F = decltype(format);
        Canvas<F> canvas(m_screenDib);
        typename F::Pixel colors[8];
        MakePattern<F>(style.GetPattern(), colors);
        uint8_t phase = m_dashPhase;
        if (zoom <= 1) {
            // One screen pixel per cell (or block): a run of segments there counts once.
            const int n = zoom < 0 ? -zoom : 1;
            for (size_t i = 0; i < segments.size(); ++i) {
                const CSelectionFrame& s = segments[i];
                if (i + 1 < segments.size() && segments[i + 1].x / n == s.x / n && segments[i + 1].y / n == s.y / n)
                    continue;
                ++phase;
                const int X = s.x + origin.x, Y = s.y + origin.y;
                if (Contains(x, y, w, h, X, Y)) canvas.Put((X - sx) / n, (Y - sy) / n, colors[phase & 7]);
            }
            return;
        }
        const int n = zoom;
        for (size_t i = 0; i < segments.size(); ++i) {
            const CSelectionFrame& s = segments[i];
            // A second edge of the same cell starts on the corner the first ended on.
            if (i > 0 && segments[i - 1].x == s.x && segments[i - 1].y == s.y) --phase;
            const int X = s.x + origin.x, Y = s.y + origin.y;
            if (!Contains(x, y, w, h, X, Y)) {
                phase = uint8_t(phase + n);
                continue;
            }
            const int left = n * (X - sx), top = n * (Y - sy);
            for (int k = 0; k < n; ++k, ++phase) {
                const typename F::Pixel c = colors[phase & 7];
                switch (s.direction) {
                case CSelectionFrame::kLeft: canvas.Put(left, top + n - 1 - k, c); break;
                case CSelectionFrame::kRight: canvas.Put(left + n - 1, top + k, c); break;
                case CSelectionFrame::kBottom: canvas.Put(left + n - 1 - k, top + n - 1, c); break;
                case CSelectionFrame::kTop: canvas.Put(left + k, top, c); break;
                default: break;
                }
            }
        }
    });
}

void CImageEditor::DrawSelectorOutline(int x, int y, int w, int h, bool mainGridShown, const CImageSelector& selector) {
    const int zoom = m_zoom, sx = m_hScroll.position, sy = m_vScroll.position;
    ForScreenFormat(m_screenDib, [&](auto format) {
        using F = decltype(format);
        Canvas<F> canvas(m_screenDib);
        const CRect everywhere(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
        for (const CPoint& point : selector.GetPoints()) {
            if (!Contains(x, y, w, h, point.x, point.y) ||
                !Contains(0, 0, m_imageSize.cx, m_imageSize.cy, point.x, point.y))
                continue;
            uint8_t c[3];
            GetDisplayColor(point, c);
            // Blue and red exchanged and every byte moved by half its range.
            const typename F::Pixel v = F::FromBgr(uint8_t(c[2] + 128), uint8_t(c[1] + 128), uint8_t(c[0] + 128));
            if (zoom <= 1) {
                const int n = zoom < 0 ? -zoom : 1;
                canvas.Put((point.x - sx) / n, (point.y - sy) / n, v);
                continue;
            }
            const int g = mainGridShown ? 1 : 0;
            const int left = zoom * (point.x - sx), top = zoom * (point.y - sy);
            canvas.Fill(left + g, top + g, left + zoom, top + zoom, everywhere, v);
        }
    });
}

void CImageEditor::DrawSelectorOutlines(int x, int y, int w, int h, bool mainGridShown) {
    if (m_shapeSelector.GetPointCount() > 0) DrawSelectorOutline(x, y, w, h, mainGridShown, m_shapeSelector);
    m_view->RefreshCaptureOutline(m_captureOutline, false);
    if (m_captureOutline.selector.GetPointCount() > 0)
        DrawSelectorOutline(x, y, w, h, mainGridShown, m_captureOutline.selector);
}

void CImageEditor::DrawMainGrid(int x, int y, int w, int h) {
    const CGridInfo& grid = GetEngineSettings().grids[EngineSettings::kGridSmall];
    // Cells exist only when enlarged or at zoom 1.
    if (!grid.Visible || m_zoom < grid.Limit || m_zoom < 1 || !ClipXYWHToImage(x, y, w, h)) return;
    const int n = m_zoom, sx = m_hScroll.position, sy = m_vScroll.position;
    ForScreenFormat(m_screenDib, [&](auto format) {
        using F = decltype(format);
        Canvas<F> canvas(m_screenDib);
        const typename F::Pixel solid[1] = {Solid<F>(grid.Line.GetColor0())};
        // Row by row: the cells' top rows whole, the other rows at every
        // cell's left column.
        const int left = n * (x - sx), top = n * (y - sy);
        for (int row = 0; row < h * n; ++row) {
            if (row % n == 0)
                canvas.HRun(left, top + row, w * n, solid[0]);
            else
                canvas.PutEvery(left, top + row, n, w, solid[0]);
        }
    });
}

void CImageEditor::DrawGrid(int x, int y, int w, int h, const CGridInfo& grid) {
    if (!grid.Visible || m_zoom < grid.Limit) return;
    const CSize spacing = grid.GetSpacing(m_imageSize.cx, m_imageSize.cy);
    const int cx = spacing.cx, cy = spacing.cy;
    const int sx = m_hScroll.position, sy = m_vScroll.position;
    ForScreenFormat(m_screenDib, [&](auto format) {
        using F = decltype(format);
        Canvas<F> canvas(m_screenDib);
        typename F::Pixel colors[8];
        MakePattern<F>(grid.Line.GetPattern(), colors);
        if (m_zoom >= 1) {
            const int n = m_zoom;
            if (!ClipXYWHToImage(x, y, w, h)) return;
            if (cy > 0)
                for (int Y = FirstFrom(y, 0, cy); Y < y + h; Y += cy)
                    canvas.HLine(n * (x - sx), n * (Y - sy), w * n, colors, n * x);
            if (cx > 0)
                for (int X = FirstFrom(x, 0, cx); X < x + w; X += cx)
                    canvas.VLine(n * (X - sx), n * (y - sy), h * n, colors, n * y);
            return;
        }
        const int n = -m_zoom;
        int x2 = x - PositiveMod(x, n), y2 = y - PositiveMod(y, n), w2 = w + n, h2 = h + n;
        if (!ClipXYWHToImage(x2, y2, w2, h2)) return;
        if (cy > 0)
            for (int Y = FirstFrom(y2, 0, cy); Y < y2 + h2; Y += cy)
                canvas.HLine((x2 - sx) / n, (Y - sy) / n, w2 / n, colors, x2 / n);
        if (cx > 0)
            for (int X = FirstFrom(x2, 0, cx); X < x2 + w2; X += cx)
                canvas.VLine((X - sx) / n, (y2 - sy) / n, h2 / n, colors, y2 / n);
    });
}

// The quarter-view grid: staircases along the cell edges that descend one row
// every two columns, walked from the image's top row. Family A walks right
// (from an even corner: down, then right; from an odd one: right), family B
// left (from an even corner: down, then left starting on the corner's own
// column; from an odd one: left). A starts at the corners (u, 0) with
// u = CXInt mod 2 CXInt, B at those with u = CXInt mod 2 CYInt. Every piece
// is computed from the line's own start, so any rectangle gets exactly the
// pixels the whole image has there.
void CImageEditor::DrawQuarterGrid(int x, int y, int w, int h) {
    if (!ClipXYWHToImage(x, y, w, h)) return;
    DrawQuarterGridOnDib(m_screenDib, m_zoom, CPoint(m_hScroll.position, m_vScroll.position),
                         GetEngineSettings().grids[EngineSettings::kGridQuarter], x, y, w, h);
}

void DrawQuarterGridOnDib(CDibSection& dib, int zoom, CPoint scroll, const CGridInfo& grid, int x, int y, int w,
                          int h) {
    if (!grid.Visible || zoom < grid.Limit || zoom < 1 || w <= 0 || h <= 0) return;
    const int cx = grid.CXInt, cy = grid.CYInt;
    if (cx <= 0 || cy <= 0) return;
    const int n = zoom, sx = scroll.x, sy = scroll.y;
    const CRect box(n * (x - sx), n * (y - sy), n * (x + w - sx), n * (y + h - sy));
    const int odd = cx & 1;
    ForScreenFormat(dib, [&](auto format) {
        using F = decltype(format);
        Canvas<F> canvas(dib);
        const typename F::Pixel c = Solid<F>(grid.Line.GetColor0());
        auto vertical = [&](int e, int k) {
            const int column = n * (e - sx);
            canvas.Fill(column, n * (k - sy), column + 1, n * (k + 1 - sy), box, c);
        };
        auto horizontal = [&](int from, int to, int row) { canvas.Fill(from, row, to, row + 1, box, c); };
        // The even corner each line of a family reaches on row k, and its step.
        const int periodA = 2 * cx, periodB = 2 * cy;
        for (int k = std::max(0, y - 1); k < y + h; ++k) {
            const int row = n * (k + 1 - sy);
            for (int e = FirstFrom(x - 1, cx + odd + 2 * k, periodA); e < x + w; e += periodA) {
                vertical(e, k);
                horizontal(n * (e - sx), n * (e - sx) + 2 * n, row);
            }
            for (int e = FirstFrom(x, cx - odd - 2 * k, periodB); e <= x + w + 1; e += periodB) {
                vertical(e, k);
                horizontal(n * (e - sx) - 2 * n + 1, n * (e - sx) + 1, row);
            }
        }
        // An odd start first steps sideways along the top row.
        if (odd && y == 0) {
            const int row = n * (0 - sy);
            for (int u = FirstFrom(x, cx, periodA); u < x + w; u += periodA)
                horizontal(n * (u - sx), n * (u - sx) + n, row);
            for (int u = FirstFrom(x, cx, periodB); u <= x + w; u += periodB)
                horizontal(n * (u - sx) - n + 1, n * (u - sx) + 1, row);
        }
    });
}

void CImageEditor::FillMargin(int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_screenDib.GetWidth());
    bottom = std::min(bottom, m_screenDib.GetHeight());
    if (left >= right || top >= bottom) return;
    int ox = m_hScroll.position, oy = m_vScroll.position;
    ImageToScreenSize(ox, oy);
    constexpr int kTile = EngineSettings::kMarginTileSize;
    static_assert((kTile & (kTile - 1)) == 0, "the tile index wraps by a mask");
    BuildMarginPattern(false);
    const std::vector<uint8_t>& tile = GetEngineSettings().marginPattern;
    const uint32_t* tile32 = m_screenDib.GetBits() == 32 ? GetMarginPattern32() : nullptr;
    const size_t bytes = size_t(right - left) * size_t(m_screenDib.GetBytesPerPixel());
    ForScreenFormat(m_screenDib, [&](auto format) {
        using F = decltype(format);
        typename F::Pixel row[kTile];
        // The tile repeats every kTile rows, so only the first kTile rows are
        // worked out pixel by pixel; the rest copy the row kTile above them.
        for (int Y = top; Y < std::min(bottom, top + kTile); ++Y) {
            const int r = PositiveMod(Y + oy, kTile);
            for (int c = 0; c < kTile; ++c) {
                if constexpr (F::kBytes == 4)
                    row[c] = tile32[r * kTile + c];
                else
                    row[c] = F::FromBgr(&tile[size_t(r * kTile + c) * 3]);
            }
            uint8_t* first = m_screenDib.GetRow(Y) + ptrdiff_t(left) * F::kBytes;
            uint8_t* d = first;
            const int own = std::min(right - left, kTile);
            int c = PositiveMod(left + ox, kTile);
            for (int X = 0; X < own - 1; ++X, d += F::kBytes, c = (c + 1) & (kTile - 1)) F::PutWide(d, row[c]);
            F::Put(d, row[c]);
            // The row repeats every kTile pixels: doubling copies of its start.
            for (size_t done = size_t(own) * F::kBytes; done < bytes;) {
                const size_t part = std::min(done, bytes - done);
                std::memcpy(first + done, first, part);
                done += part;
            }
        }
        for (int Y = top + kTile; Y < bottom; ++Y)
            std::memcpy(m_screenDib.GetRow(Y) + ptrdiff_t(left) * F::kBytes,
                        m_screenDib.GetRow(Y - kTile) + ptrdiff_t(left) * F::kBytes, bytes);
    });
}

const uint32_t* CImageEditor::GetMarginPattern32() {
    EngineSettings& s = GetEngineSettings();
    BuildMarginPattern(false);
    if (s.marginPattern32.empty()) {
        const size_t cells = size_t(EngineSettings::kMarginTileSize) * EngineSettings::kMarginTileSize;
        s.marginPattern32.resize(cells);
        for (size_t i = 0; i < cells; ++i) s.marginPattern32[i] = Format32::FromBgr(&s.marginPattern[i * 3]);
    }
    return s.marginPattern32.data();
}

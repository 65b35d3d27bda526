// The pixel effects on a buffer and its mask: mosaic, button bevel and
// convolution compute in a true-colour work image for every engine; dot edge
// and anti-aliasing have an indexed and a true-colour body.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/CRuvo2Data.h"
#include "core/ColorSpace.h"
#include "engine/CDibSection24Bit.h"
#include "engine/CImageEditor24Bit.h"
#include "engine/CImageEditor8Bit.h"
#include "engine/EffectPixels.h"
#include "engine/WorkImage.h"
#include "platform/CWaitProgressBar.h"

namespace {
bool IsEmpty(CSize size) { return size.cx <= 0 || size.cy <= 0; }

// Both sides are widened before the product, so a large image cannot overflow int arithmetic.
size_t Cells(CSize size) { return size_t(size.cx) * size_t(size.cy); }

// Three bytes a pixel, blue first. The caller keeps x and y inside the image, as nothing is
// checked here.
uint8_t* PixelAt(CDibSection& dib, int x, int y) { return dib.GetRow(y) + ptrdiff_t(x) * 3; }

// The colour's lowest byte is compared with the first byte of the pixel, and its top byte is
// ignored: 0x05112233 matches the bytes 33 22 11. The indexed engine reads a palette index from
// that top byte.
bool SameColor(const uint8_t* pixel, uint32_t colour) {
    return pixel[0] == uint8_t(colour) && pixel[1] == uint8_t(colour >> 8) && pixel[2] == uint8_t(colour >> 16);
}

// ---- Convolution ----

struct Tap {
    // Offsets from the centre pixel, so they run from -rx to rx and from -ry to ry.
    int u, v;
    int32_t weight;
};

struct Kernel {
    std::vector<Tap> taps;  // the non-zero weights
    int rx, ry;             // half width and height
    int divisor, addend;
    bool fitsInt32;  // no sum can leave the int32 range

    // The division truncates toward zero before the addend goes on: a sum of -7 with divisor 2 and
    // addend 10 gives -3 + 10 = 7. FinishRun must round the same way, or the two paths would leave
    // visible seams where they meet. The divisor must not be 0.
    uint8_t Finish(int64_t sum) const { return uint8_t(std::clamp<int64_t>(sum / divisor + addend, 0, 255)); }
};

// The weights are read row by row, size.cx to a row. In a 3 x 3 kernel, index 5 becomes the tap u
// = 1, v = 0, since (0 + 1) * 3 + (1 + 1) = 5. Both sides must be odd so that the centre falls on
// a weight.
Kernel MakeKernel(const int32_t* weights, CSize size, int divisor, int addend) {
    Kernel k{{}, size.cx / 2, size.cy / 2, divisor, addend, true};
    int64_t reach = 0;
    for (int v = -k.ry; v <= k.ry; ++v)
        for (int u = -k.rx; u <= k.rx; ++u) {
            const int32_t w = weights[size_t(v + k.ry) * size_t(size.cx) + size_t(u + k.rx)];
            // A zero weight adds nothing to a sum, so dropping it saves a whole pass over the row.
            // rx and ry keep the full kernel size all the same.
            if (w == 0) continue;
            k.taps.push_back({u, v, w});
            // Adds up the largest magnitude each tap can contribute, so it bounds every partial
            // sum as well as the final one. Nine weights of 1 reach 2295. The weight is widened
            // before it is negated, because the lowest int32 has no positive counterpart.
            reach += (w < 0 ? -int64_t(w) : int64_t(w)) * 255;
        }
    // This holds while the absolute weights add up to at most 8421504, as 8421504 * 255 =
    // 2147483520. Beyond that ConvolveRows stays with the 64-bit sums of ConvolvePixel.
    k.fitsInt32 = reach <= INT32_MAX;
    return k;
}

// One pixel with the border rule: a sample outside the buffer or the mask is
// the centre pixel.
void ConvolvePixel(const Kernel& k, const std::vector<const uint8_t*>& rows, const uint8_t* mask, CSize size, int x,
                   int y, uint8_t* out) {
    // 64-bit sums make this path valid for any weights, including kernels that fail fitsInt32.
    int64_t sum[3] = {0, 0, 0};
    const uint8_t* centre = rows[size_t(y)] + ptrdiff_t(x) * 3;
    for (const Tap& t : k.taps) {
        const int sx = x + t.u, sy = y + t.v;
        // The bounds are tested before the mask, since the mask index is only meaningful inside
        // the buffer. A null mask counts every pixel as masked.
        const bool inside = sx >= 0 && sx < size.cx && sy >= 0 && sy < size.cy &&
                            (!mask || mask[size_t(sy) * size_t(size.cx) + size_t(sx)] != 0);
        // Using the centre instead of leaving the tap out keeps the total weight the same
        // everywhere. A 3 x 3 box at the top left corner takes the centre for 5 of its 9 samples,
        // so a flat area does not darken at the border.
        const uint8_t* p = inside ? rows[size_t(sy)] + ptrdiff_t(sx) * 3 : centre;
        for (int c = 0; c < 3; ++c) sum[c] += int64_t(p[c]) * t.weight;
    }
    for (int c = 0; c < 3; ++c) out[c] = k.Finish(sum[c]);
}

// sums[i] += w * src[i]; built for AVX2 too, where the loop runs eight wide.
__attribute__((target_clones("avx2", "default"))) void AccumulateTap(int32_t* __restrict sums,
                                                                     const uint8_t* __restrict src, size_t n,
                                                                     int32_t w) {
    // The product and the sum are plain int32, and signed overflow would be undefined, so this may
    // run only for a kernel with fitsInt32 set.
    for (size_t i = 0; i < n; ++i) sums[i] += w * int32_t(src[i]);
}

// out[i] = clamp(sums[i] / divisor + addend). The quotient of two 32-bit
// integers in double precision is never rounded across an integer, so its
// truncation is the integer quotient toward zero.
__attribute__((target_clones("avx2", "default"))) void FinishRun(const int32_t* __restrict sums,
                                                                 uint8_t* __restrict out, size_t n, int divisor,
                                                                 int addend) {
    const double d = double(divisor);
    for (size_t i = 0; i < n; ++i) {
        const double q = std::trunc(double(sums[i]) / d) + double(addend);
        // The clamp is done while the value is still a double, because converting one outside the
        // range of a byte is undefined. After it the result equals that of Kernel::Finish.
        out[i] = uint8_t(q < 0.0 ? 0.0 : q > 255.0 ? 255.0 : q);
    }
}

// The pixels [from, to) of row y whose windows lie wholly inside a fully
// masked buffer, a tap at a time over the run so that the loops vectorise.
void ConvolveRun(const Kernel& k, const std::vector<const uint8_t*>& rows, int y, int from, int to,
                 std::vector<int32_t>& sums, uint8_t* out) {
    // Counts bytes, not pixels. The three channels are interleaved, so moving the source by t.u
    // pixels moves it by 3 * t.u bytes and each channel still meets its own kind.
    const size_t n = size_t(to - from) * 3;
    // The vector holds a full row and is reused for every run, so the part this run needs has to
    // be cleared first.
    std::fill(sums.begin(), sums.begin() + ptrdiff_t(n), 0);
    for (const Tap& t : k.taps)
        AccumulateTap(sums.data(), rows[size_t(y + t.v)] + ptrdiff_t(from + t.u) * 3, n, t.weight);
    FinishRun(sums.data(), out + ptrdiff_t(from) * 3, n, k.divisor, k.addend);
}

// Which pixels of a row have their whole kernel window inside the buffer and
// the mask; rows are asked for in order, top to bottom.
class FullWindows {
public:
    // Loads the rows 0 to ry - 1, one short of the first window's lower half; Row(0) then adds row
    // ry itself. The mask is borrowed and must outlive the object.
    FullWindows(const uint8_t* mask, CSize size, int rx, int ry)
        : m_mask(mask), m_size(size), m_rx(rx), m_ry(ry), m_columns(size_t(size.cx), 0), m_full(size_t(size.cx), 0) {
        for (int y = 0; y < ry && y < size.cy; ++y) AddRow(y, 1);
    }
    // Call it exactly once for each row, starting at 0, because every call moves the column counts
    // down by one row. With ry = 1, Row(2) adds row 3 and drops row 0. The returned vector is
    // overwritten by the next call.
    const std::vector<uint8_t>& Row(int y) {
        if (y + m_ry < m_size.cy) AddRow(y + m_ry, 1);
        if (y - m_ry - 1 >= 0) AddRow(y - m_ry - 1, -1);
        std::fill(m_full.begin(), m_full.end(), uint8_t(0));
        const int kh = 2 * m_ry + 1, kw = 2 * m_rx + 1, w = m_size.cx;
        // Leaves only after the counts have been moved, so later rows still find them right. Near
        // the top and bottom, or in a buffer narrower than the kernel, no window fits and the
        // flags stay 0.
        if (y < m_ry || y + m_ry >= m_size.cy || w < kw) return m_full;
        // A sliding count of full columns over the window's width.
        int count = 0;
        for (int x = 0; x < w; ++x) {
            count += m_columns[size_t(x)] == kh;
            if (x >= kw) count -= m_columns[size_t(x - kw)] == kh;
            // The window that ends at column x is centred rx columns back. With kw = 3, column 2
            // closes the window 0 to 2 and decides pixel 1; at column 3, column 0 has left the
            // count.
            if (x >= kw - 1) m_full[size_t(x - m_rx)] = count == kw;
        }
        return m_full;
    }

private:
    // A sign of 1 lets a row enter the window and -1 takes it out again, so a row must leave with
    // the same mask it entered with.
    void AddRow(int y, int sign) {
        for (int x = 0; x < m_size.cx; ++x)
            m_columns[size_t(x)] += sign * (!m_mask || m_mask[size_t(y) * size_t(m_size.cx) + size_t(x)] != 0);
    }

    const uint8_t* m_mask;
    CSize m_size;
    int m_rx, m_ry;
    // A column is full when its count equals the window height, 2 * ry + 1.
    std::vector<int> m_columns;  // masked rows of the window in each column
    std::vector<uint8_t> m_full;
};

// ---- Dot edge ----

// Lays the edge pen around every masked pixel of the target that touches a
// masked non-target pixel; isTarget reads the buffer, paint writes a pixel.
template <class IsTarget, class Paint>
void LayDotEdges(CSize size, const uint8_t* mask, const EdgePen& pen, IsTarget isTarget, Paint paint,
                 CWaitProgressBar* progress) {
    const int w = size.cx, h = size.cy;
    // Marks the pixels already painted. They are not painted twice, which would blend a
    // translucent edge twice, and they never act as target pixels themselves, so the edge cannot
    // grow from its own paint when both colours are equal.
    std::vector<uint8_t> changed(Cells(size), 0);
    auto index = [w](int x, int y) { return size_t(y) * size_t(w) + size_t(x); };
    auto masked = [&](int x, int y) { return x >= 0 && x < w && y >= 0 && y < h && mask[index(x, y)] != 0; };
    // A neighbour outside the image or the mask does not open the target, so no edge is laid
    // merely because the shape meets the border.
    auto opens = [&](int x, int y) { return masked(x, y) && !isTarget(x, y); };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!masked(x, y) || changed[index(x, y)] || !isTarget(x, y)) continue;
            // Only the four direct neighbours count. A target pixel that touches the other colour
            // just at a corner starts no pen stroke.
            if (!opens(x - 1, y) && !opens(x + 1, y) && !opens(x, y - 1) && !opens(x, y + 1)) continue;
            for (int row = 0; row < pen.side; ++row)
                for (int column = 0; column < pen.side; ++column) {
                    // Shifts the pen's square so that its cell (radius, radius) lies on the target
                    // pixel.
                    const int px = x + column - pen.radius, py = y + row - pen.radius;
                    // The pen keeps clear of target pixels, so the line itself is never covered
                    // and the edge grows outward only.
                    if (!pen.Covers(column, row) || !masked(px, py) || changed[index(px, py)] || isTarget(px, py))
                        continue;
                    paint(px, py);
                    changed[index(px, py)] = 1;
                }
        }
        if (progress) progress->Step();
    }
}

// ---- Anti-aliasing ----

struct Step {
    int dx, dy;
};

// Walks the run from p along `along` while the line row (p + line) goes on
// in the line colour and the open row (p + open) stays open; how many pixels
// of p's own row to blend, 0 when the run ends badly or at the limit.
template <class Masked, class IsLine>
int MeasureStep(Masked masked, IsLine isLine, int x, int y, Step along, Step open, Step line, int limit) {
    // The limit is the number of pixels from p to the image edge, p included, so q stays inside
    // the image. It has to, because the callers' masked and isLine index their arrays without a
    // bounds check.
    for (int i = 0; i < limit - 1; ++i) {
        const int qx = x + (i + 1) * along.dx, qy = y + (i + 1) * along.dy;
        // A place with any of its three pixels outside the mask is passed over: it neither ends
        // the run nor spoils it.
        if (!masked(qx, qy) || !masked(qx + open.dx, qy + open.dy) || !masked(qx + line.dx, qy + line.dy)) continue;
        // The line goes on in p's own row, so p is not the end of a step. This is what makes
        // pixels in the middle of a straight run yield 0 at once.
        if (isLine(qx, qy)) return 0;
        // The line row ends here, and the run stops one pixel short of its last line pixel. If the
        // first gap is 5 pixels from p, i is 4 and 3 pixels are blended; a gap at 1 or 2 gives 0.
        if (!isLine(qx + line.dx, qy + line.dy)) return std::max(i - 1, 0);
        // A line pixel on the open side means that the place is enclosed between two lines and not
        // the outside of a step.
        if (isLine(qx + open.dx, qy + open.dy)) return 0;
    }
    return 0;
}

// Blends n pixels after p along `along` toward the line colour, fading.
template <class Blend>
void BlendRun(Blend blend, int x, int y, Step along, int n, int strength) {
    for (int t = 1; t <= n; ++t) {
        // Dividing by n + 1 keeps both ends off the extremes. With n = 3 and strength 100 the
        // factors are 0.75, 0.5 and 0.25; at strength 50 they are halved.
        const double factor = (1.0 - double(t) / double(n + 1)) * double(strength) / 100.0;
        blend(x + t * along.dx, y + t * along.dy, factor);
    }
}

// Each line pixel with an open side is tried as the end of a step, in both directions along that
// side. The pixel itself is not blended, only those beyond it in its row or column.
template <class Masked, class IsLine, class Blend>
void SmoothSteps(CSize size, Masked masked, IsLine isLine, Blend blend, int strength, CWaitProgressBar* progress) {
    const int w = size.cx, h = size.cy;
    // The second direction is measured after the first has been blended. That is harmless as long
    // as isLine reads an image the blends do not touch, and both callers see to that.
    auto runs = [&](int x, int y, Step a, Step b, int limitA, int limitB, Step open, Step line) {
        BlendRun(blend, x, y, a, MeasureStep(masked, isLine, x, y, a, open, line, limitA), strength);
        BlendRun(blend, x, y, b, MeasureStep(masked, isLine, x, y, b, open, line, limitB), strength);
    };
    const Step right{1, 0}, left{-1, 0}, up{0, -1}, down{0, 1};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!masked(x, y) || !isLine(x, y)) continue;
            // Besides the mask these test the image bounds, so the rows and columns that
            // MeasureStep reads beside the run exist.
            const bool above = y >= 1 && masked(x, y - 1), below = y + 1 < h && masked(x, y + 1);
            const bool before = x >= 1 && masked(x - 1, y), after = x + 1 < w && masked(x + 1, y);
            // The row above is open, so the line is expected to go on in the row below. The limits
            // w - x and x + 1 count the pixels to the right and left edges, this one included.
            if (above && !isLine(x, y - 1) && below) runs(x, y, right, left, w - x, x + 1, up, down);
            if (below && !isLine(x, y + 1) && above) runs(x, y, right, left, w - x, x + 1, down, up);
            if (before && !isLine(x - 1, y) && after) runs(x, y, up, down, y + 1, h - y, left, right);
            if (after && !isLine(x + 1, y) && before) runs(x, y, up, down, y + 1, h - y, right, left);
        }
        if (progress) progress->Step();
    }
}

uint8_t BlendDouble(uint8_t c, uint8_t line, double factor) {
    // Truncates the blended value: 100 toward 200 by 0.75 gives 175. With a factor from 0 to 1 the
    // result lies between the two colours and fits a byte.
    return uint8_t(int(double(int(line) - int(c)) * factor + double(c)));
}
}  // namespace

void CImageEditor::Mosaic(uint8_t* buffer, CSize size, const uint8_t* mask, int cellWidth, int cellHeight,
                          CWaitProgressBar* progress, CPoint phase, const CPage* page) {
    if (IsEmpty(size) || !mask || cellWidth <= 0 || cellHeight <= 0) return;
    CDibSection24Bit work, out;
    MakeWorkImage(*this, work, buffer, size, nullptr, page);
    if (!work.IsCreated() || !out.Create(size.cx, size.cy)) return;
    const int w = size.cx, h = size.cy;
    // Advancing by what is left of the image, not by the bare cell height, stops top from
    // overflowing when the cell is huge. A height of 10 with cells of 4 gives bands of 4, 4 and 2
    // rows.
    for (int top = 0; top < h; top += std::min(cellHeight, h - top)) {
        const int bottom = top + std::min(cellHeight, h - top);
        for (int left = 0; left < w; left += std::min(cellWidth, w - left)) {
            const int right = left + std::min(cellWidth, w - left);
            uint64_t sum[3] = {0, 0, 0}, count = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x) {
                    // Only masked pixels enter the average, so colours outside the mask do not
                    // bleed into a cell that straddles its edge.
                    if (!mask[size_t(y) * size_t(w) + size_t(x)]) continue;
                    const uint8_t* p = PixelAt(work, x, y);
                    for (int c = 0; c < 3; ++c) sum[c] += p[c];
                    ++count;
                }
            // A cell with no masked pixel has no average, and going on would divide by zero.
            if (count == 0) continue;
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x)
                    if (mask[size_t(y) * size_t(w) + size_t(x)])
                        for (int c = 0; c < 3; ++c) PixelAt(out, x, y)[c] = uint8_t(sum[c] / count);
        }
        // The bands' heights add up to the image height, so the bar advances by the same total
        // whatever the cell size.
        if (progress) progress->Step(bottom - top);
    }
    PutWorkImage(*this, out, phase, page, buffer, w, CPoint(), nullptr);
}

void CImageEditor::RectButton(uint8_t* buffer, CSize size, int bevelWidth, int top, int bottom, int left, int right,
                              CPoint phase, const CPage* page) {
    if (IsEmpty(size) || bevelWidth <= 0) return;
    enum Side { kNone, kTop, kBottom, kLeft, kRight };
    const int n = bevelWidth, w = size.cx, h = size.cy;
    // Corners are split along their diagonals. With a bevel of 4, pixel (2, 1) belongs to the top
    // and (1, 2) to the left. The rows are tested first, so where a wide bevel makes the bands
    // overlap, top wins over bottom.
    auto sideOf = [n, w, h](int x, int y) {
        if (y < n) {
            if (x < n) return x >= y ? kTop : kLeft;
            if (x >= w - n) return w - x > y ? kTop : kRight;
            return kTop;
        }
        if (y >= h - n) {
            if (x < n) return x >= h - y ? kBottom : kLeft;
            if (x >= w - n) return w - x >= h - y ? kBottom : kRight;
            return kBottom;
        }
        return x < n ? kLeft : x >= w - n ? kRight : kNone;
    };
    // The percentages are signed bytes.
    int delta[5] = {0};
    const int percent[5] = {0, top, bottom, left, right};
    // Turns a percentage into a shift on the scale of 255, truncated: 50 becomes 127 and -50
    // becomes -127. Slot 0 belongs to kNone and stays 0.
    for (int s = 1; s < 5; ++s) delta[s] = std::clamp(percent[s], -128, 127) * 255 / 100;

    CDibSection24Bit work;
    MakeWorkImage(*this, work, buffer, size, nullptr, page);
    if (!work.IsCreated()) return;
    std::vector<uint8_t> changed(Cells(size), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int d = delta[sideOf(x, y)];
            // Covers both the middle of the button and a side set to 0 percent. Such pixels skip
            // the colour conversion and stay out of the changed map.
            if (d == 0) continue;
            uint8_t* p = PixelAt(work, x, y);
            uint16_t hls[3];
            RgbToHls(hls, p[2], p[1], p[0]);
            // Only the middle value takes the shift, clamped to a byte; the other two go back as
            // they were read. The work image stores blue first, hence p[2], p[1], p[0] in the call
            // before.
            HlsToBgr(p, hls[0], uint8_t(std::clamp(int(hls[1]) + d, 0, 255)), uint8_t(hls[2]));
            changed[size_t(y) * size_t(w) + size_t(x)] = 1;
        }
    PutWorkImage(*this, work, phase, page, buffer, w, CPoint(), changed.data());
}

namespace {
// Convolves the rows (top to bottom, 3 bytes a pixel, rows[y] for every y)
// into themselves. Output rows wait in a ring until no later row samples
// their source row, then replace it; unmasked pixels come out black.
void ConvolveRows(const Kernel& kernel, const std::vector<uint8_t*>& rows, CSize size, const uint8_t* mask,
                  CWaitProgressBar* progress) {
    const int w = size.cx, h = size.cy;
    // These are the same rows seen as read-only, not copies. They hold source pixels only until
    // flush overwrites them.
    const std::vector<const uint8_t*> sources(rows.begin(), rows.end());
    std::vector<int32_t> sums(size_t(w) * 3);
    FullWindows windows(mask, size, kernel.rx, kernel.ry);
    const size_t rowBytes = size_t(w) * 3;
    // Row y - ry - 1 is the newest row that row y no longer samples, so ry + 1 finished rows have
    // to wait. With ry = 1, row 0 is written back when row 2 begins.
    const int ringRows = kernel.ry + 1;
    std::vector<uint8_t> ring(rowBytes * size_t(ringRows));
    auto ringRow = [&](int y) { return &ring[size_t(y % ringRows) * rowBytes]; };
    auto flush = [&](int y) { std::memcpy(rows[size_t(y)], ringRow(y), rowBytes); };
    for (int y = 0; y < h; ++y) {
        // This must come before the memset below, since row y takes over the very slot that row y
        // - ringRows is leaving.
        if (y - ringRows >= 0) flush(y - ringRows);
        uint8_t* dst = ringRow(y);
        std::memset(dst, 0, rowBytes);
        // Where every sample is a real pixel the taps run over whole spans.
        const std::vector<uint8_t>& full = windows.Row(y);
        for (int x = 0; x < w;) {
            // A kernel whose sums may pass int32 takes the pixel-by-pixel path even where its
            // window is full.
            if (kernel.fitsInt32 && full[size_t(x)]) {
                const int from = x;
                while (x < w && full[size_t(x)]) ++x;
                ConvolveRun(kernel, sources, y, from, x, sums, dst);
                continue;
            }
            if (!mask || mask[size_t(y) * size_t(w) + size_t(x)])
                ConvolvePixel(kernel, sources, mask, size, x, y, dst + ptrdiff_t(x) * 3);
            ++x;
        }
        if (progress) progress->Step();
    }
    // The last rows are still in the ring when the loop ends. An image with fewer rows than the
    // ring starts at 0.
    for (int y = std::max(0, h - ringRows); y < h; ++y) flush(y);
}
}  // namespace

bool CImageEditor::ApplyConvolutionFilter(CImageEditor& engine, uint8_t* buffer, CSize size, const uint8_t* mask,
                                          const int32_t* weights, CSize kernelSize, int divisor, int addend,
                                          CWaitProgressBar* progress, CPoint phase, const CPage* page) {
    auto validSide = [](int n) { return n >= 1 && n <= 7 && n % 2 == 1; };
    // An even side would have no centre weight. These tests come before the one for an empty size,
    // so bad arguments fail even on an empty buffer, which otherwise counts as success.
    if (divisor == 0 || !weights || !validSide(kernelSize.cx) || !validSide(kernelSize.cy)) return false;
    if (IsEmpty(size)) return true;
    const Kernel kernel = MakeKernel(weights, kernelSize, divisor, addend);
    const int w = size.cx, h = size.cy;
    std::vector<uint8_t*> rows(static_cast<size_t>(h));
    // A true-colour buffer already is the work image, which the engine stores
    // by its colour precision alone: convolve it where it lies.
    if (engine.GetBytesPerPixel() == 3) {
        // The buffer's rows are packed, top row first and without padding.
        for (int y = 0; y < h; ++y) rows[size_t(y)] = buffer + size_t(y) * size_t(w) * 3;
        ConvolveRows(kernel, rows, size, mask, progress);
        engine.GetData().GetColorPrecision().QuantizeImageRect(buffer, w, 0, 0, w, h);
        return true;
    }
    CDibSection24Bit work;
    MakeWorkImage(engine, work, buffer, size, nullptr, page);
    if (!work.IsCreated()) return false;
    // Asking for each row by number gives ConvolveRows its top-to-bottom order however the image
    // lies in memory.
    for (int y = 0; y < h; ++y) rows[size_t(y)] = work.GetRow(y);
    ConvolveRows(kernel, rows, size, mask, progress);
    PutWorkImage(engine, work, phase, page, buffer, w, CPoint(), nullptr);
    return true;
}

void CImageEditor24Bit::DotEdge(uint8_t* buffer, CSize size, const uint8_t* mask, uint32_t target, uint32_t edge,
                                int width, int shape, int opacity, CWaitProgressBar* progress, CPoint, const CPage*) {
    if (IsEmpty(size) || !mask) return;
    const float f = OpacityFraction(opacity);
    auto at = [buffer, size](int x, int y) { return buffer + (size_t(y) * size_t(size.cx) + size_t(x)) * 3; };
    LayDotEdges(
        size, mask, EdgePen(width, shape), [&](int x, int y) { return SameColor(at(x, y), target); },
        [&](int x, int y) { BlendPixelToward(at(x, y), edge, f); }, progress);
    // Runs after the whole pass, because it may change colours that isTarget still has to compare
    // exactly.
    GetData().GetColorPrecision().QuantizeImageRect(buffer, size.cx, 0, 0, size.cx, size.cy);
}

void CImageEditor8Bit::DotEdge(uint8_t* buffer, CSize size, const uint8_t* mask, uint32_t target, uint32_t edge,
                               int width, int shape, int opacity, CWaitProgressBar* progress, CPoint phase,
                               const CPage* page) {
    if (IsEmpty(size) || !mask) return;
    // For this engine the palette index travels in the top byte of a colour.
    const uint8_t targetIndex = uint8_t(target >> 24), edgeIndex = uint8_t(edge >> 24);
    auto index = [size](int x, int y) { return size_t(y) * size_t(size.cx) + size_t(x); };
    auto isTarget = [&](int x, int y) { return buffer[index(x, y)] == targetIndex; };
    const EdgePen pen(width, shape);
    if (opacity >= 100) {
        // Exact indices, even where another entry has the same colour.
        LayDotEdges(
            size, mask, pen, isTarget, [&](int x, int y) { buffer[index(x, y)] = edgeIndex; }, progress);
        return;
    }
    CDibSection24Bit work;
    // The translucent edge is mixed in true colour while isTarget goes on reading the indices in
    // the buffer, which do not change until PutWorkImage.
    MakeWorkImage(*this, work, buffer, size, nullptr, page);
    if (!work.IsCreated()) return;
    const float f = OpacityFraction(opacity);
    // Names the blended pixels for PutWorkImage, so that the others need not be matched to the
    // palette again.
    std::vector<uint8_t> changed(Cells(size), 0);
    LayDotEdges(
        size, mask, pen, isTarget,
        [&](int x, int y) {
            BlendPixelToward(PixelAt(work, x, y), edge, f);
            changed[index(x, y)] = 1;
        },
        progress);
    PutWorkImage(*this, work, phase, page, buffer, size.cx, CPoint(), changed.data());
}

void CImageEditor24Bit::Antialias(uint8_t* buffer, CSize size, const uint8_t* mask, uint32_t line, int strength,
                                  CWaitProgressBar* progress, CPoint, const CPage*) {
    if (IsEmpty(size) || !mask) return;
    // Keeps every factor within 0 to 1, which BlendDouble relies on to stay inside a byte.
    strength = std::clamp(strength, 0, 100);
    // The tests read the image as it was; the blends accumulate in the buffer.
    const std::vector<uint8_t> copy(buffer, buffer + Cells(size) * 3);
    auto index = [size](int x, int y) { return size_t(y) * size_t(size.cx) + size_t(x); };
    auto masked = [&](int x, int y) { return mask[index(x, y)] != 0; };
    auto isLine = [&](int x, int y) { return SameColor(&copy[index(x, y) * 3], line); };
    auto blend = [&](int x, int y, double factor) {
        uint8_t* p = buffer + index(x, y) * 3;
        // Byte c of the line colour belongs to byte c of the pixel, the same order SameColor uses.
        for (int c = 0; c < 3; ++c) p[c] = BlendDouble(p[c], uint8_t(line >> (8 * c)), factor);
    };
    SmoothSteps(size, masked, isLine, blend, strength, progress);
    GetData().GetColorPrecision().QuantizeImageRect(buffer, size.cx, 0, 0, size.cx, size.cy);
}

void CImageEditor8Bit::Antialias(uint8_t* buffer, CSize size, const uint8_t* mask, uint32_t line, int strength,
                                 CWaitProgressBar* progress, CPoint phase, const CPage* page) {
    if (IsEmpty(size) || !mask) return;
    strength = std::clamp(strength, 0, 100);
    CDibSection24Bit work;
    MakeWorkImage(*this, work, buffer, size, nullptr, page);
    if (!work.IsCreated()) return;
    const uint8_t lineIndex = uint8_t(line >> 24);
    std::vector<uint8_t> changed(Cells(size), 0);
    auto index = [size](int x, int y) { return size_t(y) * size_t(size.cx) + size_t(x); };
    auto masked = [&](int x, int y) { return mask[index(x, y)] != 0; };
    // Compares indices, so another palette entry of the same colour is not part of the line. The
    // buffer also serves as the untouched original here, since the blends go to the work image.
    auto isLine = [&](int x, int y) { return buffer[index(x, y)] == lineIndex; };
    auto blend = [&](int x, int y, double factor) {
        uint8_t* p = PixelAt(work, x, y);
        for (int c = 0; c < 3; ++c) p[c] = BlendDouble(p[c], uint8_t(line >> (8 * c)), factor);
        changed[index(x, y)] = 1;
    };
    SmoothSteps(size, masked, isLine, blend, strength, progress);
    PutWorkImage(*this, work, phase, page, buffer, size.cx, CPoint(), changed.data());
}

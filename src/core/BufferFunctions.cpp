/*
 * Copies, resamples and reshapes images and masks in caller-supplied byte buffers, with RowAt
 * turning a row number and pitch into an address. The two resamplers first work out which source
 * columns each destination column needs, then reuse that for every row. The mask operations scan
 * row by row, and the outlines and the blur carry small rolling buffers instead of a copy of the
 * whole mask. Sizes of zero or less are handled before any division or allocation that depends on
 * them.
 */
#include "core/BufferFunctions.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/CWaitProgressBar.h"

namespace {

// The row number is widened before the multiplication, so a large offset does not overflow int; a
// negative pitch steps backwards from base.
uint8_t* RowAt(uint8_t* base, int pitch, int y) { return base + static_cast<ptrdiff_t>(y) * pitch; }

const uint8_t* RowAt(const uint8_t* base, int pitch, int y) { return base + static_cast<ptrdiff_t>(y) * pitch; }

// Nearest source position i (count - 1) / (dstCount - 1), rounded half up.
int NearestSource(int i, int dstCount, int srcCount) {
    // A single destination pixel takes source 0; going on would divide by zero.
    if (dstCount < 2) return 0;
    // Both ends map exactly onto each other. For 3 source and 5 destination pixels the positions
    // 0, 0.5, 1, 1.5, 2 give the sources 0, 1, 1, 2, 2.
    const double position = static_cast<double>(i) * (srcCount - 1) / (dstCount - 1);
    return std::min(static_cast<int>(position + 0.5), srcCount - 1);
}

// The source columns (or rows) one destination column covers, with weights.
struct CoveredSpan {
    int first = 0;
    std::vector<float> weights;
};

// Destination pixel i covers the source range from c to e. With 5 source and 2 destination pixels
// the scale is 2.5: pixel 0 gets sources 0 to 2 weighted 1, 1, 0.5, and pixel 1 gets sources 2 to
// 4 weighted 0.5, 1, 1.
std::vector<CoveredSpan> BuildSpans(int dstCount, int srcCount) {
    std::vector<CoveredSpan> spans(static_cast<size_t>(dstCount));
    const float scale = static_cast<float>(srcCount) / static_cast<float>(dstCount);
    for (int i = 0; i < dstCount; ++i) {
        const float c = static_cast<float>(i) * static_cast<float>(srcCount) / static_cast<float>(dstCount);
        const float e = c + scale;
        CoveredSpan& span = spans[static_cast<size_t>(i)];
        span.first = std::min(static_cast<int>(c), srcCount - 1);
        if (scale < 1.0f) {
            // Enlarging: the weights below would exceed the divisor.
            span.weights.push_back(1.0f);
            continue;
        }
        // When e falls on a whole number, source e is still listed but with weight 0; for the last
        // pixel e reaches srcCount, so the limit keeps the index inside the source.
        const int last = std::min(static_cast<int>(e), srcCount - 1);
        for (int j = span.first; j <= last; ++j) {
            float weight = 1.0f;
            if (j == static_cast<int>(c)) {
                weight = 1.0f - (c - static_cast<float>(j));
            } else if (j == static_cast<int>(e)) {
                weight = 1.0f - (static_cast<float>(j + 1) - e);
            }
            span.weights.push_back(weight);
        }
    }
    return spans;
}

// Matches the sum of the weights BuildSpans gives one pixel: the scale when reducing, 1 for the
// single weight when enlarging.
float AxisDivisor(int dstCount, int srcCount) {
    const float scale = static_cast<float>(srcCount) / static_cast<float>(dstCount);
    return scale < 1.0f ? 1.0f : scale;
}

}  // namespace

void CopyBlock(uint8_t* dst, int dstPitch, int dstX, int dstY, int bytesPerRow, int rows, const uint8_t* src,
               int srcPitch, int srcX, int srcY) {
    // A negative count would become a huge size_t in the memmove below.
    if (bytesPerRow <= 0) return;
    for (int r = 0; r < rows; ++r) {
        std::memmove(RowAt(dst, dstPitch, dstY + r) + dstX, RowAt(src, srcPitch, srcY + r) + srcX,
                     static_cast<size_t>(bytesPerRow));
    }
}

void CopyBlockToEmpty(uint8_t* dst, int dstPitch, int dstX, int dstY, int bytesPerRow, int rows, const uint8_t* src,
                      int srcPitch) {
    for (int r = 0; r < rows; ++r) {
        uint8_t* d = RowAt(dst, dstPitch, dstY + r) + dstX;
        const uint8_t* s = RowAt(src, srcPitch, r);
        for (int i = 0; i < bytesPerRow; ++i) {
            // A source byte of 0 leaves the destination byte empty, so a later call can still fill
            // it.
            if (d[i] == 0) d[i] = s[i];
        }
    }
}

void ZeroBytes(void* buffer, size_t length) {
    // A zero length returns without touching the pointer, which may then be null.
    if (length) std::memset(buffer, 0, length);
}

void ResampleNearest(uint8_t* dst, int dstWidth, int dstHeight, const uint8_t* src, int srcPitch, int, int,
                     int srcWidth, int srcHeight) {
    if (dstWidth <= 0 || dstHeight <= 0) return;
    // With no source pixels there is nothing to sample, so the destination is cleared rather than
    // left as it was.
    if (srcWidth <= 0 || srcHeight <= 0) {
        std::memset(dst, 0, static_cast<size_t>(dstWidth) * static_cast<size_t>(dstHeight));
        return;
    }
    // The column mapping is the same for every row, so it is worked out once.
    std::vector<int> columns(static_cast<size_t>(dstWidth));
    for (int j = 0; j < dstWidth; ++j) columns[static_cast<size_t>(j)] = NearestSource(j, dstWidth, srcWidth);
    for (int i = 0; i < dstHeight; ++i) {
        const uint8_t* row = RowAt(src, srcPitch, NearestSource(i, dstHeight, srcHeight));
        for (int j = 0; j < dstWidth; ++j) *dst++ = row[columns[static_cast<size_t>(j)]];
    }
}

void ResampleAreaAverage24(uint8_t* dst, int dstWidth, int dstHeight, int dstPitch, const uint8_t* src, int srcWidth,
                           int srcHeight, int srcPitch) {
    if (dstWidth <= 0 || dstHeight <= 0) return;
    if (srcWidth <= 0 || srcHeight <= 0) {
        // Clears three bytes a pixel and leaves any padding at the row ends alone.
        for (int y = 0; y < dstHeight; ++y) std::memset(RowAt(dst, dstPitch, y), 0, static_cast<size_t>(dstWidth) * 3);
        return;
    }
    const std::vector<CoveredSpan> columns = BuildSpans(dstWidth, srcWidth);
    const std::vector<CoveredSpan> rows = BuildSpans(dstHeight, srcHeight);
    // The weights of a pixel's rectangle add up to the product of the two axis sums, so dividing
    // by it gives the average.
    const float divisor = AxisDivisor(dstWidth, srcWidth) * AxisDivisor(dstHeight, srcHeight);
    for (int y = 0; y < dstHeight; ++y) {
        const CoveredSpan& rowSpan = rows[static_cast<size_t>(y)];
        uint8_t* out = RowAt(dst, dstPitch, y);
        for (int x = 0; x < dstWidth; ++x) {
            const CoveredSpan& columnSpan = columns[static_cast<size_t>(x)];
            float sum[3] = {0, 0, 0};
            for (size_t v = 0; v < rowSpan.weights.size(); ++v) {
                const float wy = rowSpan.weights[v];
                const uint8_t* in = RowAt(src, srcPitch, rowSpan.first + static_cast<int>(v)) + columnSpan.first * 3;
                for (size_t u = 0; u < columnSpan.weights.size(); ++u, in += 3) {
                    const float wx = columnSpan.weights[u];
                    for (int c = 0; c < 3; ++c) sum[c] += static_cast<float>(in[c]) * wx * wy;
                }
            }
            // The average is truncated, not rounded; the clamp catches float error at the ends of
            // the range.
            for (int c = 0; c < 3; ++c)
                *out++ = static_cast<uint8_t>(std::clamp(static_cast<int>(sum[c] / divisor), 0, 255));
        }
    }
}

void ShrinkMaskToBounds(uint8_t** mask, RECT* rect, bool keepBuffer) {
    const CRect area(*rect);
    const int width = std::max(area.Width(), 0);
    const int height = std::max(area.Height(), 0);
    // Starts inside out, so the first byte found sets every side and a mask without one leaves
    // right at 0, not above left.
    CRect box(width, height, 0, 0);
    if (*mask) {
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = *mask + static_cast<size_t>(y) * width;
            for (int x = 0; x < width; ++x) {
                // Only the value 1 counts; other nonzero bytes do not widen the box and may be
                // cropped away.
                if (row[x] != 1) continue;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x + 1);
                box.top = std::min(box.top, y);
                // Rows are visited in ascending order, so the latest hit is the lowest and needs
                // no max.
                box.bottom = y + 1;
            }
        }
    }
    // A null mask ends up here too, as its box was never touched.
    if (box.right <= box.left) {
        if (!keepBuffer) {
            delete[] * mask;
            *mask = nullptr;
        }
        *rect = CRect();
        return;
    }
    // The box is relative to the mask and is moved to the rectangle's coordinates. For a rectangle
    // (10, 20, 14, 23) with ones at (1, 1) and (2, 1), the box (1, 1, 3, 2) becomes (11, 21, 13,
    // 22), and the new buffer is 2 x 1.
    const CRect moved(box.left + area.left, box.top + area.top, box.right + area.left, box.bottom + area.top);
    if (moved == area) return;
    // With keepBuffer the bytes stay laid out in the old width, so the caller must go on using the
    // old rectangle to address them.
    if (!keepBuffer) {
        auto* cropped = new uint8_t[static_cast<size_t>(box.Width()) * static_cast<size_t>(box.Height())];
        CopyBlock(cropped, box.Width(), 0, 0, box.Width(), box.Height(), *mask, width, box.left, box.top);
        delete[] * mask;
        *mask = cropped;
    }
    *rect = moved;
}

// Both outlines read each byte's four neighbours as they were before any
// change; the rows above and at the current one are kept as they were in two
// rolling rows, the row below is not written yet.
void KeepMaskOutline(uint8_t* mask, const RECT& rect) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // Below three pixels either way every byte lies on the border, so nothing can be cleared.
    if (width < 3 || height < 3) return;
    const size_t w = static_cast<size_t>(width);
    std::vector<uint8_t> above(mask, mask + w), current(w);
    for (int y = 1; y < height - 1; ++y) {
        uint8_t* row = mask + static_cast<size_t>(y) * w;
        const uint8_t* below = row + w;
        // Saved before the loop clears bytes in the row; otherwise a cleared left neighbour would
        // spare the byte after it.
        std::memcpy(current.data(), row, w);
        for (size_t x = 1; x < w - 1; ++x) {
            if (current[x] && current[x - 1] && current[x + 1] && above[x] && below[x]) row[x] = 0;
        }
        // The saved row becomes the one above for the next pass, and the other buffer is
        // overwritten there.
        above.swap(current);
    }
}

void GetMaskOuterOutline(uint8_t* mask, const RECT& rect) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return;
    const size_t w = static_cast<size_t>(width);
    std::vector<uint8_t> above(w, 0), current(w);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = mask + static_cast<size_t>(y) * w;
        // The last row has no row below; null keeps the test from reading past the mask.
        const uint8_t* below = y < height - 1 ? row + w : nullptr;
        std::memcpy(current.data(), row, w);
        for (size_t x = 0; x < w; ++x) {
            const bool touches = (x > 0 && current[x - 1] == 1) || (x < w - 1 && current[x + 1] == 1) ||
                                 (y > 0 && above[x] == 1) || (below && below[x] == 1);
            // A row 0 0 1 1 0 with empty rows around it becomes 0 1 0 0 1. Bytes other than 0 and
            // 1 neither start a ring nor survive.
            row[x] = current[x] == 0 && touches ? 1 : 0;
        }
        above.swap(current);
    }
}

// Slides a step x step square over the mask using running sums, so the work per output byte does
// not grow with step. A single set byte with step 3 gives a 3 x 3 output in which each square
// holds one of 9 bytes: 1 * 255 / 9 = 28.
bool BlurMaskToAlpha(uint8_t** out, SIZE* outSize, POINT* outOffset, const uint8_t* mask, SIZE maskSize, int step) {
    if (step <= 1) return false;
    const int64_t width = std::max(maskSize.cx, 0);
    const int64_t height = std::max(maskSize.cy, 0);
    const int64_t outWidth = width + step - 1;
    const int64_t outHeight = height + step - 1;
    // The sizes are held in 64 bits so that this test sees the true values; on failure the output
    // arguments stay untouched.
    if (outWidth > INT32_MAX || outHeight > INT32_MAX || outWidth * outHeight > INT32_MAX) return false;
    auto* alpha = new (std::nothrow) uint8_t[static_cast<size_t>(outWidth * outHeight)]();
    if (!alpha) return false;

    const int64_t area = int64_t{step} * step;
    // Count of set bytes of mask row y within [x - step + 1, x] for every x.
    std::vector<int> rowCount(static_cast<size_t>(outWidth));
    auto countRow = [&](int64_t y) {
        const uint8_t* row = mask + y * width;
        int run = 0;
        for (int64_t x = 0; x < outWidth; ++x) {
            if (x < width && row[x]) ++run;
            // Drops the byte that has just left the span on the left; x runs past the mask's
            // width, so both ends are checked.
            if (x - step >= 0 && x - step < width && row[x - step]) --run;
            rowCount[static_cast<size_t>(x)] = run;
        }
    };
    // Holds, for each output column, the set bytes in the last step rows, kept up by adding the
    // row that enters and subtracting the one that leaves.
    std::vector<int64_t> window(static_cast<size_t>(outWidth), 0);
    CWaitProgressBar progress("ぼかし中です。", static_cast<int>(outHeight));
    for (int64_t y = 0; y < outHeight; ++y) {
        if (y < height) {
            countRow(y);
            for (int64_t x = 0; x < outWidth; ++x) window[static_cast<size_t>(x)] += rowCount[static_cast<size_t>(x)];
        }
        if (y - step >= 0 && y - step < height) {
            // The leaving row is counted again from the mask instead of being stored, so the mask
            // must stay unchanged during the blur.
            countRow(y - step);
            for (int64_t x = 0; x < outWidth; ++x) window[static_cast<size_t>(x)] -= rowCount[static_cast<size_t>(x)];
        }
        uint8_t* target = alpha + y * outWidth;
        for (int64_t x = 0; x < outWidth; ++x)
            target[x] = static_cast<uint8_t>(window[static_cast<size_t>(x)] * 255 / area);
        progress.Step();
    }
    *out = alpha;
    outSize->cx = static_cast<int32_t>(outWidth);
    outSize->cy = static_cast<int32_t>(outHeight);
    // Half of the added step - 1 pixels, rounded down: step 4 adds 3 and gives an offset of 1.
    outOffset->x = (step - 1) / 2;
    outOffset->y = (step - 1) / 2;
    return true;
}

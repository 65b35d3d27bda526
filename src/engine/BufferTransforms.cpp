/*
 * Flips, rotates and scales pixel buffers together with their one-byte-per-pixel masks. The flips
 * work in place on raw bytes. Rotation goes through the destination pixels and asks an initialised
 * RotationMapping for the source point of each; the nearest variants copy the engine's pixels
 * directly. RotateImageBuffer and ScaleImageBuffer instead convert to a 24-bit work image,
 * resample there and store the result back in the engine's format. When these two fail, they
 * return false and leave both the output buffer and the mask empty.
 */
#include "engine/BufferTransforms.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/NumericFunctions.h"
#include "engine/CDibSection24Bit.h"
#include "engine/CImageEditor.h"
#include "engine/WorkImage.h"
#include "platform/CWaitProgressBar.h"

namespace {
bool IsEmpty(CSize size) { return size.cx <= 0 || size.cy <= 0; }

size_t Cells(CSize size) { return size_t(size.cx) * size_t(size.cy); }

// Mirrors each row through a copy, since writing in place would overwrite pixels still to be read.
// The stride counts pixels, not bytes, and pixels beyond size.cx are left alone.
template <int Bpp>
void FlipRows(uint8_t* buffer, int stride, CSize size) {
    std::vector<uint8_t> row(size_t(size.cx) * Bpp);
    for (int y = 0; y < size.cy; ++y) {
        uint8_t* p = buffer + ptrdiff_t(y) * stride * Bpp;
        std::memcpy(row.data(), p, row.size());
        for (int x = 0; x < size.cx; ++x) std::memcpy(p + ptrdiff_t(x) * Bpp, &row[size_t(size.cx - 1 - x) * Bpp], Bpp);
    }
}

// Swaps rows from the outside inwards. With 5 rows, 0 and 4 then 1 and 3 change places, and row 2
// stays.
template <int Bpp>
void FlipColumns(uint8_t* buffer, int stride, CSize size) {
    const size_t bytes = size_t(size.cx) * Bpp;
    std::vector<uint8_t> row(bytes);
    for (int top = 0, bottom = size.cy - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = buffer + ptrdiff_t(top) * stride * Bpp;
        uint8_t* b = buffer + ptrdiff_t(bottom) * stride * Bpp;
        std::memcpy(row.data(), a, bytes);
        std::memcpy(a, b, bytes);
        std::memcpy(b, row.data(), bytes);
    }
}

// Destination pixels without a source point are skipped, so buffer and mask keep what the caller
// put there and must be filled beforehand. Both images are taken as packed, with a row length
// equal to their width.
template <int Bpp>
void RotateNearestT(const RotationMapping& mapping, const uint8_t* source, CSize sourceSize, const uint8_t* sourceMask,
                    uint8_t* buffer, CSize size, uint8_t* mask, CWaitProgressBar* progress) {
    for (int i = 0; i < size.cy; ++i) {
        for (int j = 0; j < size.cx; ++j) {
            double sx, sy;
            int x, y;
            if (!mapping.Map(j, i, sx, sy, x, y)) continue;
            const size_t from = size_t(y) * size_t(sourceSize.cx) + size_t(x);
            const size_t to = size_t(i) * size_t(size.cx) + size_t(j);
            std::memcpy(buffer + to * Bpp, source + from * Bpp, Bpp);
            mask[to] = sourceMask[from];
        }
        if (progress) progress->Step();
    }
}

// One line of a resize pass: count elements step bytes apart, with a mask.
struct Line {
    const uint8_t* pixels;
    ptrdiff_t pixelStep;
    const uint8_t* mask;
    ptrdiff_t maskStep;
    int count;
    const uint8_t* Pixel(int k) const { return pixels + ptrdiff_t(k) * pixelStep; }
    bool Masked(int k) const { return mask[ptrdiff_t(k) * maskStep] != 0; }
};

// Element n of the line resized to wd elements, into pixel and mask byte;
// pixels that end up outside the mask are left as they are.
void ResampleElement(const Line& in, int wd, int n, uint8_t* pixel, uint8_t* mask) {
    const int ws = in.count;
    // The 64-bit product keeps n * ws from overflowing before the division.
    const int j0 = int(int64_t(n) * ws / wd);
    if (ws == wd) {
        *mask = in.mask[ptrdiff_t(n) * in.maskStep];
        std::memcpy(pixel, in.Pixel(n), 3);
    } else if (ws < wd) {
        *mask = in.mask[ptrdiff_t(j0) * in.maskStep];
        if (*mask == 0) return;
        // Enlarging maps the first element to the first and the last to the last; wd is greater
        // than ws here, so wd - 1 is not zero. For 3 elements made 5, n = 1 gives t = 0.5, and
        // bytes 100 and 200 blend to 150. If the next element is past the end or outside the mask,
        // the pixel is copied without blending.
        const double t = double(ws - 1) * double(n) / double(wd - 1);
        const int e = int(t);
        const uint8_t* p = in.Pixel(e);
        if (e + 1 < ws && in.Masked(e + 1)) {
            const uint8_t* q = in.Pixel(e + 1);
            for (int c = 0; c < 3; ++c) pixel[c] = uint8_t(int(double(p[c]) + double(q[c] - p[c]) * (t - double(e))));
        } else {
            std::memcpy(pixel, p, 3);
        }
    } else {
        // Shrinking averages the stretch of source elements that one result element covers. For 5
        // elements made 2, d is 2.5: element 0 takes 0 and 1 whole and half of 2, and element 1
        // takes the other half of 2 and 3 and 4 whole.
        const double d = double(ws) / double(wd);
        const double start = double(n) * d, end = start + d;
        double weight = 0, sum[3] = {0, 0, 0};
        auto add = [&](int k, double w) {
            // The last result element ends at ws, so index ws can be asked for and must not be
            // read. Elements outside the mask add neither colour nor weight, which keeps their
            // colours out of the average.
            if (k >= ws || !in.Masked(k)) return;
            weight += w;
            for (int c = 0; c < 3; ++c) sum[c] += double(in.Pixel(k)[c]) * w;
        };
        add(j0, 1.0 - (start - std::floor(start)));
        const int last = int(end);
        for (int k = j0 + 1; k < last; ++k) add(k, 1.0);
        if (last > j0) add(last, end - double(last));
        // The result is inside the mask when at least half of its stretch was. With d = 2.5, a
        // masked weight of 1.5 gives 0.6 and is kept, while 1.0 gives 0.4 and is dropped. Dividing
        // by the weight rather than by d keeps partly covered elements from turning darker, and
        // the test rules out a zero weight.
        if (weight / d >= 0.5) {
            *mask = 1;
            for (int c = 0; c < 3; ++c) pixel[c] = uint8_t(int(sum[c] / weight));
        } else {
            *mask = 0;
        }
    }
}
}  // namespace

void FlipHorizontal24(uint8_t* buffer, int stride, CSize size) { FlipRows<3>(buffer, stride, size); }
void FlipHorizontal8(uint8_t* buffer, int stride, CSize size) { FlipRows<1>(buffer, stride, size); }
void FlipVertical24(uint8_t* buffer, int stride, CSize size) { FlipColumns<3>(buffer, stride, size); }
void FlipVertical8(uint8_t* buffer, int stride, CSize size) { FlipColumns<1>(buffer, stride, size); }

bool RotationMapping::Init(double angle, CSize source, CSize destination) {
    // An angle that is not finite is refused before any member is changed.
    if (!std::isfinite(angle)) return false;
    NormalizeDegrees(&angle);
    // Right angles get exact values, because std::cos and std::sin leave tiny errors there. Map
    // truncates its results, so a coordinate just below a whole number would read the neighbouring
    // pixel.
    if (angle == 0.0) {
        m_sin = 0, m_cos = 1;
    } else if (angle == 90.0) {
        m_sin = -1, m_cos = 0;
    } else if (angle == 180.0) {
        m_sin = 0, m_cos = -1;
    } else if (angle == 270.0) {
        m_sin = 1, m_cos = 0;
    } else {
        // This is the negated angle in radians, 4 * atan(1) being pi. It agrees with the fixed
        // cases above: 90 degrees gives a sine of -1.
        const double v = 4.0 * std::atan(1.0) * -angle / 180.0;
        m_sin = std::sin(v);
        m_cos = std::cos(v);
    }
    // Centres are measured between pixel indices, so a width of 5 has its centre at 2 and a width
    // of 4 at 1.5. The middle of the destination thus falls on the middle of the source.
    m_cxD = double(destination.cx - 1) * 0.5;
    m_cyD = double(destination.cy - 1) * 0.5;
    m_cxS = double(source.cx - 1) * 0.5;
    m_cyS = double(source.cy - 1) * 0.5;
    m_source = source;
    return true;
}

// Turns a destination pixel back into its source point, so that the result has no holes. For 90
// degrees from 3 x 2 to 2 x 3, pixel (0, 0) has u = -0.5 and v = -1, giving sx = 2 and sy = 0: the
// source's top right corner lands at the top left. On false, x and y are not set.
bool RotationMapping::Map(int j, int i, double& sx, double& sy, int& x, int& y) const {
    const double u = double(j) - m_cxD, v = double(i) - m_cyD;
    sx = u * m_cos + v * m_sin + m_cxS;
    sy = v * m_cos - u * m_sin + m_cyS;
    // Truncation toward zero: (-1, 0) still reads column or row 0.
    if (!(sx > -1.0 && sx < double(m_source.cx) && sy > -1.0 && sy < double(m_source.cy))) return false;
    x = int(sx);
    y = int(sy);
    return true;
}

void RotateNearest24(const RotationMapping& mapping, const uint8_t* source, CSize sourceSize, const uint8_t* sourceMask,
                     uint8_t* buffer, CSize size, uint8_t* mask, CWaitProgressBar* progress) {
    RotateNearestT<3>(mapping, source, sourceSize, sourceMask, buffer, size, mask, progress);
}

void RotateNearest8(const RotationMapping& mapping, const uint8_t* source, CSize sourceSize, const uint8_t* sourceMask,
                    uint8_t* buffer, CSize size, uint8_t* mask, CWaitProgressBar* progress) {
    RotateNearestT<1>(mapping, source, sourceSize, sourceMask, buffer, size, mask, progress);
}

void RotateBitmapInterpolated(const RotationMapping& mapping, const CDibSection& source, const uint8_t* sourceMask,
                              CDibSection& destination, CSize size, std::vector<uint8_t>& mask,
                              CWaitProgressBar* progress) {
    // The mask gets its full size before the bitmap is created and starts at zero, so pixels
    // without a source point count as outside.
    mask.assign(Cells(size), 0);
    if (!destination.CreateEx(size.cx, size.cy, 24)) return;
    const int ws = source.GetWidth(), hs = source.GetHeight();
    auto at = [&](int x, int y) { return source.GetRow(y) + ptrdiff_t(x) * 3; };
    auto masked = [&](int x, int y) { return sourceMask[size_t(y) * size_t(ws) + size_t(x)] != 0; };
    for (int i = 0; i < size.cy; ++i) {
        uint8_t* row = destination.GetRow(i);
        for (int j = 0; j < size.cx; ++j) {
            double sx, sy;
            int x, y;
            if (!mapping.Map(j, i, sx, sy, x, y)) continue;
            const uint8_t m = sourceMask[size_t(y) * size_t(ws) + size_t(x)];
            mask[size_t(i) * size_t(size.cx) + size_t(j)] = m;
            if (m == 0) continue;
            // Between -1 and 0 the truncated index is 0 and the fraction would be negative; taking
            // it as 0 uses the edge pixel instead of extrapolating beyond it.
            const double fx = std::max(0.0, sx - double(x)), fy = std::max(0.0, sy - double(y));
            // A neighbour beyond the image or outside the mask is replaced by the pixel itself, so
            // its colour does not bleed into the edge.
            const bool right = x + 1 < ws && masked(x + 1, y);
            const bool down = y + 1 < hs && masked(x, y + 1);
            const uint8_t* p = at(x, y);
            const uint8_t* r = right ? at(x + 1, y) : p;
            const uint8_t* d = down ? at(x, y + 1) : p;
            const uint8_t* q = right && down ? at(x + 1, y + 1) : p;
            // Blends across first, then down. With p = 100, r = 200, d = 50, q = 150 and both
            // fractions 0.5, top is 150, bottom is 100 and the byte becomes 125.
            for (int c = 0; c < 3; ++c) {
                const double top = double(r[c] - p[c]) * fx + double(p[c]);
                const double bottom = double(q[c] - d[c]) * fx + double(d[c]);
                row[j * 3 + c] = uint8_t(int((bottom - top) * fy + top));
            }
        }
        if (progress) progress->Step();
    }
}

namespace {
// The work image back in the engine's format as a new buffer of its size.
bool StoreAsBuffer(CImageEditor& engine, const CDibSection& work, CPoint phase, const CPage* page,
                   std::vector<uint8_t>& buffer) {
    const CSize size(work.GetWidth(), work.GetHeight());
    // The size follows the engine's bytes per pixel, not the 3 bytes of the work image.
    buffer.assign(Cells(size) * size_t(engine.GetBytesPerPixel()), 0);
    if (PutWorkImage(engine, work, phase, page, buffer.data(), size.cx, CPoint(), nullptr)) return true;
    buffer.clear();
    return false;
}
}  // namespace

// Interpolation needs separate colour bytes, so the source is first converted to 24 bits whatever
// the engine's format. The source mask holds one byte per source pixel in rows of sourceSize.cx.
bool RotateImageBuffer(CImageEditor& engine, double angle, const uint8_t* source, CSize sourceSize,
                       const uint8_t* sourceMask, std::vector<uint8_t>& buffer, CSize size, std::vector<uint8_t>& mask,
                       CWaitProgressBar* progress, CPoint phase, const CPage* page) {
    buffer.clear();
    mask.clear();
    RotationMapping mapping;
    if (IsEmpty(sourceSize) || IsEmpty(size) || !mapping.Init(angle, sourceSize, size)) return false;
    CDibSection24Bit work;
    MakeWorkImage(engine, work, source, sourceSize, nullptr, page);
    if (!work.IsCreated()) return false;
    CDibSection24Bit rotated;
    RotateBitmapInterpolated(mapping, work, sourceMask, rotated, size, mask, progress);
    if (StoreAsBuffer(engine, rotated, phase, page, buffer)) return true;
    // The rotation has already filled the mask, so it is emptied again to match the cleared
    // buffer.
    mask.clear();
    return false;
}

// Scales in two passes, widths first and heights second, with an intermediate image of the new
// width and the old height: 4 x 3 to 8 x 6 goes through 8 x 3. The intermediate mask carries the
// result of the first pass into the second.
bool ScaleImageBuffer(CImageEditor& engine, const uint8_t* source, CSize sourceSize, const uint8_t* sourceMask,
                      std::vector<uint8_t>& buffer, CSize size, std::vector<uint8_t>& mask, CWaitProgressBar* progress,
                      CPoint phase, const CPage* page) {
    buffer.clear();
    mask.clear();
    if (IsEmpty(sourceSize) || IsEmpty(size)) return false;
    CDibSection24Bit work, middle, result;
    MakeWorkImage(engine, work, source, sourceSize, nullptr, page);
    if (!work.IsCreated() || !middle.Create(size.cx, sourceSize.cy) || !result.Create(size.cx, size.cy)) return false;

    // Pass 1: every row from the source width to the destination width.
    std::vector<uint8_t> middleMask(size_t(size.cx) * size_t(sourceSize.cy), 0);
    for (int y = 0; y < sourceSize.cy; ++y) {
        const Line in{work.GetRow(y), 3, sourceMask + size_t(y) * size_t(sourceSize.cx), 1, sourceSize.cx};
        uint8_t* out = middle.GetRow(y);
        uint8_t* outMask = &middleMask[size_t(y) * size_t(size.cx)];
        for (int n = 0; n < size.cx; ++n) ResampleElement(in, size.cx, n, out + ptrdiff_t(n) * 3, outMask + n);
        if (progress && sourceSize.cx != size.cx) progress->Step();
    }
    // A pass that only copies reports its steps at once, so the progress total is the source
    // height plus the destination height in either case.
    if (progress && sourceSize.cx == size.cx) progress->Step(sourceSize.cy);

    // Pass 2: every column from the source height to the destination height,
    // a destination row at a time.
    mask.assign(Cells(size), 0);
    // The bitmap rows lie bottom-up in memory, so going down a column from row 0 means stepping
    // back by one stride. The mask is packed from the top down and steps forward by size.cx.
    const ptrdiff_t up = -ptrdiff_t(middle.GetStride());
    for (int n = 0; n < size.cy; ++n) {
        uint8_t* out = result.GetRow(n);
        for (int x = 0; x < size.cx; ++x) {
            const Line in{middle.GetRow(0) + ptrdiff_t(x) * 3, up, &middleMask[size_t(x)], size.cx, sourceSize.cy};
            ResampleElement(in, size.cy, n, out + ptrdiff_t(x) * 3, &mask[size_t(n) * size_t(size.cx) + size_t(x)]);
        }
        if (progress && sourceSize.cy != size.cy) progress->Step();
    }
    if (progress && sourceSize.cy == size.cy) progress->Step(size.cy);

    if (StoreAsBuffer(engine, result, phase, page, buffer)) return true;
    mask.clear();
    return false;
}

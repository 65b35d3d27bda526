/*
 * Copies rectangles of pixels between buffers, plainly, through a mask or past a key value, fills
 * them, and packs them into compressed blocks and back. ClipTo trims a rectangle against the
 * buffers first; the copies then use its coordinates without a bounds check. The masked and keyed
 * copies hand a small test to one shared row loop, instantiated for one or three bytes a pixel.
 * Compressing and expanding go through a temporary buffer without gaps between rows.
 */
#include "engine/PixelCopy.h"

#include <vector>

#include "core/CCompData.h"
#include "core/CLayer.h"

PixelView LayerPixels(CLayer& layer) {
    return PixelView::Packed(layer.GetPixels(), layer.GetWidth(), layer.GetHeight(), layer.GetBytesPerPixel());
}

ConstPixelView LayerPixels(const CLayer& layer) {
    return ConstPixelView::Packed(layer.GetPixels(), layer.GetWidth(), layer.GetHeight(), layer.GetBytesPerPixel());
}

bool PixelClip::ClipTo(CSize targetSize, CSize sourceSize, const CSize* maskSize) {
    // Each bound is the target rectangle as the other buffer sees it.
    CRect bounds(0, 0, targetSize.cx, targetSize.cy);
    CRect source(0, 0, sourceSize.cx, sourceSize.cy);
    // Puts the source buffer into target coordinates: a target at left -3 that reads from source x
    // 0 gives a source rectangle starting at -3.
    source.OffsetRect(target.left - this->source.x, target.top - this->source.y);
    CRect clipped;
    if (!clipped.IntersectRect(target, bounds) || !clipped.IntersectRect(clipped, source)) return false;
    if (maskSize) {
        CRect inMask(0, 0, maskSize->cx, maskSize->cy);
        inMask.OffsetRect(target.left - mask.x, target.top - mask.y);
        if (!clipped.IntersectRect(clipped, inMask)) return false;
    }
    // The origins move by what was cut at the left and top: with 3 columns gone, source x 0
    // becomes 3. The shift must be taken before target is overwritten; the early returns above
    // leave the clip unchanged.
    const int dx = clipped.left - target.left, dy = clipped.top - target.top;
    this->source.x += dx;
    this->source.y += dy;
    mask.x += dx;
    mask.y += dy;
    target = clipped;
    return true;
}

void CopyPixels(PixelView target, ConstPixelView source, const PixelClip& clip) {
    const size_t rowBytes = size_t(clip.target.Width()) * size_t(target.bytesPerPixel);
    // Rows go through memcpy, so a source row must not overlap its target row.
    if (clip.target.IsRectEmpty()) return;
    for (int row = 0; row < clip.target.Height(); ++row)
        std::memcpy(target.At(clip.target.left, clip.target.top + row), source.At(clip.source.x, clip.source.y + row),
                    rowBytes);
}

void CopyPixelsMasked(PixelView target, ConstPixelView source, ConstPixelView mask, const PixelClip& clip,
                      bool invert) {
    // A mask view without data counts as 1 for each pixel, so everything is copied, or nothing
    // with invert.
    auto take = [invert](const uint8_t*, uint8_t m) { return (m != 0) != invert; };
    if (target.bytesPerPixel == 1)
        PixelCopy::CopyIf<1>(target, source, mask, clip, take);
    else
        PixelCopy::CopyIf<3>(target, source, mask, clip, take);
}

void CopyPixelsKeyed(PixelView target, ConstPixelView source, ConstPixelView mask, const PixelClip& clip,
                     PixelKey key) {
    if (target.bytesPerPixel == 1) {
        // In chip mode the key's value is not consulted: index 0x30 is left out and 0x31 is
        // copied.
        const uint8_t index = uint8_t(key.value);
        if (key.chipMode)
            PixelCopy::CopyIf<1>(target, source, mask, clip,
                                 [](const uint8_t* s, uint8_t m) { return m != 0 && (*s & 0x0F) != 0; });
        else
            PixelCopy::CopyIf<1>(target, source, mask, clip,
                                 [index](const uint8_t* s, uint8_t m) { return m != 0 && *s != index; });
        return;
    }
    // Low byte first, as the pixels are stored: 0x112233 leaves out the bytes 33 22 11. A pixel
    // that differs in one byte is copied.
    const uint8_t k[3] = {uint8_t(key.value), uint8_t(key.value >> 8), uint8_t(key.value >> 16)};
    PixelCopy::CopyIf<3>(target, source, mask, clip, [&k](const uint8_t* s, uint8_t m) {
        return m != 0 && !(s[0] == k[0] && s[1] == k[1] && s[2] == k[2]);
    });
}

namespace {

template <int Bpp>
void FillRows(PixelView target, const CRect& rect, const uint8_t* pixel, const uint8_t* mask, bool invert) {
    const int w = rect.Width();
    for (int row = 0; row < rect.Height(); ++row) {
        uint8_t* d = target.At(rect.left, rect.top + row);
        const uint8_t* m = mask ? mask + ptrdiff_t(row) * w : nullptr;
        if (Bpp == 1 && !m) {
            // A negative width would turn into a huge size_t, hence the test.
            if (w > 0) std::memset(d, pixel[0], size_t(w));
            continue;
        }
        for (int col = 0; col < w; ++col, d += Bpp)
            if (!m || (m[col] != 0) != invert) std::memcpy(d, pixel, Bpp);
    }
}

}  // namespace

void FillPixels(PixelView target, const CRect& rect, uint32_t value, const uint8_t* mask, bool invert) {
    const uint8_t pixel[3] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16)};
    if (target.bytesPerPixel == 1)
        FillRows<1>(target, rect, pixel, mask, invert);
    else
        FillRows<3>(target, rect, pixel, mask, invert);
}

bool CompressPixels(CCompData& block, ConstPixelView source, const CRect& rect) {
    const int bpp = source.bytesPerPixel;
    std::vector<uint8_t> bytes(size_t(rect.Width()) * size_t(rect.Height()) * size_t(bpp));
    const PixelView packed = PixelView::Packed(bytes.data(), rect.Width(), rect.Height(), bpp);
    // The rectangle is not clipped here, so it must lie inside the source.
    CopyPixels(packed, source, {packed.Bounds(), rect.TopLeft(), {}});
    return block.Compress(bytes.data(), bytes.size());
}

bool ExpandPixels(CCompData& block, PixelView target, const CRect& rect) {
    const int bpp = target.bytesPerPixel;
    const size_t size = size_t(rect.Width()) * size_t(rect.Height()) * size_t(bpp);
    std::vector<uint8_t> bytes;
    // The stored size is compared before inflating, and the target is written only once all three
    // tests have passed.
    if (rect.IsRectEmpty() || size_t(block.GetUncompressedSize()) != size || !block.Decompress(bytes)) return false;
    CopyPixels(target, ConstPixelView::Packed(bytes.data(), rect.Width(), rect.Height(), bpp),
               {rect, CPoint(0, 0), {}});
    return true;
}

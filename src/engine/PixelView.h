#pragma once
// A non-owning view of pixels, and the clip of a copy between two views. New
// pixel operations take views instead of runs of pointer, width and origin
// arguments, so that they are free functions a test can call on any buffer.
//
// A view's stride is the byte distance from one row to the next; a negative
// stride walks a bottom-up DIB from its top row. Views never own, never
// allocate and never check: the caller keeps the pixels alive and clips first.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/Geometry.h"

template <class Byte>
struct BasicPixelView {
    Byte* data = nullptr;
    ptrdiff_t stride = 0;
    CSize size;
    int bytesPerPixel = 1;

    BasicPixelView() = default;
    BasicPixelView(Byte* pixels, ptrdiff_t rowStride, CSize pixelsSize, int bpp)
        : data(pixels), stride(rowStride), size(pixelsSize), bytesPerPixel(bpp) {}
    // A read-only view of writable pixels.
    template <class Other, class = std::enable_if_t<std::is_const_v<Byte> && !std::is_const_v<Other>>>
    BasicPixelView(const BasicPixelView<Other>& o)
        : data(o.data), stride(o.stride), size(o.size), bytesPerPixel(o.bytesPerPixel) {}

    // Rows without padding, top row first.
    static BasicPixelView Packed(Byte* pixels, int width, int height, int bpp) {
        return {pixels, ptrdiff_t(width) * bpp, CSize(width, height), bpp};
    }

    Byte* Row(int y) const { return data + ptrdiff_t(y) * stride; }
    Byte* At(int x, int y) const { return Row(y) + ptrdiff_t(x) * bytesPerPixel; }
    CRect Bounds() const { return CRect(0, 0, size.cx, size.cy); }
    bool IsEmpty() const { return !data || size.cx <= 0 || size.cy <= 0; }
};

using PixelView = BasicPixelView<uint8_t>;
using ConstPixelView = BasicPixelView<const uint8_t>;

// A copy's target rectangle, and the points of the source and of the mask
// that match its top-left corner.
struct PixelClip {
    CRect target;
    CPoint source;
    CPoint mask;

    // Clips the target to the target view's bounds and to what the source
    // (and the mask, when its size is given) holds, moving the points along;
    // false when nothing remains.
    bool ClipTo(CSize targetSize, CSize sourceSize, const CSize* maskSize = nullptr);
};

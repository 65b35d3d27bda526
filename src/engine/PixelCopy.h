#pragma once
// The rectangle copies and fills between pixel views, for one or three bytes
// a pixel (the views of one call share their bytes per pixel; a mask view
// has one byte a pixel). Nothing is clipped here: PixelClip::ClipTo first.
#include <cstdint>
#include <cstring>

#include "engine/PixelView.h"

class CCompData;
class CLayer;

// A layer's pixels: rows without padding, top row first.
PixelView LayerPixels(CLayer& layer);
ConstPixelView LayerPixels(const CLayer& layer);

// The pixel value that a keyed copy leaves out: an index or a packed colour
// (blue in the low byte); in chip mode every index whose low four bits are 0.
struct PixelKey {
    uint32_t value = 0;
    bool chipMode = false;
};

void CopyPixels(PixelView target, ConstPixelView source, const PixelClip& clip);
// Copies where the mask byte is non-zero (zero with invert).
void CopyPixelsMasked(PixelView target, ConstPixelView source, ConstPixelView mask, const PixelClip& clip, bool invert);
// Copies every source pixel that is not the key, where the mask (when it has
// data) is non-zero.
void CopyPixelsKeyed(PixelView target, ConstPixelView source, ConstPixelView mask, const PixelClip& clip, PixelKey key);
// Fills the rectangle with the value; mask (or none) covers the rectangle,
// rows of its width, and picks the pixels that are non-zero (zero with invert).
void FillPixels(PixelView target, const CRect& rect, uint32_t value, const uint8_t* mask, bool invert);

// The rectangle's pixels deflated into the block; false when compression
// failed (the block is then empty).
bool CompressPixels(CCompData& block, ConstPixelView source, const CRect& rect);
// Inflates the block into the rectangle; a block that does not inflate to
// exactly the rectangle's size writes nothing and answers false.
bool ExpandPixels(CCompData& block, PixelView target, const CRect& rect);

namespace PixelCopy {

// The row loop of the masked and keyed copies: writes the source pixel
// wherever take(source pixel, mask byte or 1) holds.
template <int Bpp, class Take>
void CopyIf(PixelView target, ConstPixelView source, ConstPixelView mask, const PixelClip& clip, Take take) {
    const int w = clip.target.Width();
    for (int row = 0; row < clip.target.Height(); ++row) {
        uint8_t* d = target.At(clip.target.left, clip.target.top + row);
        const uint8_t* s = source.At(clip.source.x, clip.source.y + row);
        const uint8_t* m = mask.data ? mask.At(clip.mask.x, clip.mask.y + row) : nullptr;
        for (int col = 0; col < w; ++col, d += Bpp, s += Bpp)
            if (take(s, m ? m[col] : uint8_t(1))) std::memcpy(d, s, Bpp);
    }
}

}  // namespace PixelCopy

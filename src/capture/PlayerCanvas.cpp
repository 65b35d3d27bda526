/*
 * Fills, combines and magnifies pixel buffers that the callers own and must have made large
 * enough. PlayerCanvasBytes is the common size check: the fill functions and BuildDiamondTile do
 * nothing when it gives 0. A packed 24-bit tile then goes to RenderTiles, which repeats it over a
 * back buffer with its own pixel size, row pitch, scroll and zoom.
 */
#include "capture/PlayerCanvas.h"

#include <cstddef>
#include <cstring>

size_t PlayerCanvasBytes(CSize size) {
    if (size.cx <= 0 || size.cy <= 0) return 0;
    // Multiplied in 64 bits, since two valid sides can overflow an int before the limit is
    // checked.
    const int64_t pixels = int64_t(size.cx) * int64_t(size.cy);
    if (pixels > kMaxPlayerCanvasPixels) return 0;
    return size_t(pixels) * 3;
}

void FillCanvasColor(uint8_t* canvas, CSize size, uint32_t colorRef) {
    const size_t bytes = PlayerCanvasBytes(size);
    if (!canvas || bytes == 0) return;
    // A COLORREF has blue in bits 16 to 23 and a canvas pixel starts with blue: 0x0000FF, red, is
    // stored as 0, 0, 255.
    const uint8_t bgr[3] = {uint8_t(colorRef >> 16), uint8_t(colorRef >> 8), uint8_t(colorRef)};
    // One row by pixels, the others copied from it.
    const size_t row = size_t(size.cx) * 3;
    for (size_t i = 0; i < row; i += 3) std::memcpy(canvas + i, bgr, 3);
    for (size_t offset = row; offset < bytes; offset += row) std::memcpy(canvas + offset, canvas, row);
}

void FillCanvasPattern(uint8_t* canvas, CSize size, const uint8_t* image, CSize imageSize) {
    if (!canvas || !image || PlayerCanvasBytes(size) == 0 || imageSize.cx <= 0 || imageSize.cy <= 0) return;
    for (int y = 0; y < size.cy; ++y) {
        const uint8_t* row = image + size_t(y % imageSize.cy) * size_t(imageSize.cx) * 3;
        uint8_t* out = canvas + size_t(y) * size_t(size.cx) * 3;
        for (int x = 0; x < size.cx; ++x) std::memcpy(out + size_t(x) * 3, row + size_t(x % imageSize.cx) * 3, 3);
    }
}

void BuildDiamondTile(uint8_t* tile, const uint8_t* picture, const uint8_t* mask, CSize size) {
    const size_t bytes = PlayerCanvasBytes(size);
    if (!tile || !picture || bytes == 0) return;
    // This copy is the whole result without a mask and the base for the quadrants with one. tile
    // and picture must not overlap.
    std::memcpy(tile, picture, bytes);
    if (!mask) return;
    // In a 4 x 4 picture pixel (0, 0) may take (2, 2). A side of 5 also gives halves of 2, so its
    // last row or column keeps the plain copy.
    const int hw = size.cx / 2, hh = size.cy / 2;
    // Destination corner, then source corner.
    const CPoint moves[4][2] = {{CPoint(0, 0), CPoint(hw, hh)},
                                {CPoint(hw, 0), CPoint(0, hh)},
                                {CPoint(0, hh), CPoint(hw, 0)},
                                {CPoint(hw, hh), CPoint(0, 0)}};
    const size_t width = size_t(size.cx);
    for (const auto& move : moves) {
        for (int y = 0; y < hh; ++y) {
            for (int x = 0; x < hw; ++x) {
                const size_t dst = size_t(move[0].y + y) * width + size_t(move[0].x + x);
                const size_t src = size_t(move[1].y + y) * width + size_t(move[1].x + x);
                // Reads come from the picture, not the tile, so a quadrant already changed does
                // not feed a later one.
                if (mask[dst] == 0 && mask[src] != 0) std::memcpy(tile + dst * 3, picture + src * 3, 3);
            }
        }
    }
}

namespace {

// The tile column or row shown at a buffer coordinate.
int TileIndex(int start, int offset, int zoom, int length) {
    // Zoom 2 maps offsets 4 and 5 to step 2. Zoom -3 maps offset 2 to step 6, which with start 3
    // and length 5 gives (3 + 6) % 5 = 4. The product is 64-bit because a large offset times the
    // zoom can overflow an int.
    const int64_t step = zoom > 1 ? offset / zoom : zoom < -1 ? int64_t(offset) * -zoom : offset;
    return int((start + step) % length);
}

}  // namespace

void RenderTiles(uint8_t* buffer, CSize bufferSize, ptrdiff_t pitch, int bytesPerPixel, const uint8_t* tile,
                 CSize tileSize, CPoint scroll, int zoom) {
    if (!buffer || !tile || tileSize.cx <= 0 || tileSize.cy <= 0 || bufferSize.cx <= 0 || bufferSize.cy <= 0) return;
    if (bytesPerPixel != 3 && bytesPerPixel != 4) return;
    const int startX = scroll.x < 1 ? 0 : scroll.x % tileSize.cx;
    const int startY = scroll.y < 1 ? 0 : scroll.y % tileSize.cy;
    std::vector<int> columns(size_t(bufferSize.cx));
    // The columns are the same for every row, so their divisions are done once.
    for (int x = 0; x < bufferSize.cx; ++x) columns[size_t(x)] = TileIndex(startX, x, zoom, tileSize.cx);
    const size_t rowBytes = size_t(bufferSize.cx) * size_t(bytesPerPixel);
    // No tile row is -1, so the first buffer row is drawn and not copied from outside the buffer.
    int previousTileRow = -1;
    for (int y = 0; y < bufferSize.cy; ++y) {
        const int tileRow = TileIndex(startY, y, zoom, tileSize.cy);
        uint8_t* out = buffer + ptrdiff_t(y) * pitch;
        // Enlarged rows repeat the row above.
        if (tileRow == previousTileRow) {
            std::memcpy(out, out - pitch, rowBytes);
            continue;
        }
        previousTileRow = tileRow;
        const uint8_t* row = tile + size_t(tileRow) * size_t(tileSize.cx) * 3;
        if (bytesPerPixel == 4) {
            int column = -1;
            uint32_t value = 0;
            for (int x = 0; x < bufferSize.cx; ++x) {
                // Enlarged pixels repeat the value before them.
                if (columns[size_t(x)] != column) {
                    column = columns[size_t(x)];
                    const uint8_t* pixel = row + size_t(column) * 3;
                    value = uint32_t(pixel[0]) | uint32_t(pixel[1]) << 8 | uint32_t(pixel[2]) << 16;
                }
                std::memcpy(out + size_t(x) * 4, &value, 4);
            }
        } else {
            for (int x = 0; x < bufferSize.cx; ++x)
                std::memcpy(out + size_t(x) * 3, row + size_t(columns[size_t(x)]) * 3, 3);
        }
    }
}

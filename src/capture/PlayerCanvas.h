#pragma once
// The animation player's picture work as plain functions on buffers: canvases
// are packed 24-bit (blue, green, red, rows top-down, width x 3 bytes a row),
// masks one byte a pixel of the same size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

// Canvases above this many pixels are not made: the player shows its empty
// state and reports that it could not draw.
constexpr int64_t kMaxPlayerCanvasPixels = int64_t(1) << 30;

// Bytes of a canvas of that size; 0 for an empty size, a negative size or
// one above the pixel limit.
size_t PlayerCanvasBytes(CSize size);

// Every pixel takes the COLORREF (red in the low byte).
void FillCanvasColor(uint8_t* canvas, CSize size, uint32_t colorRef);
// The image repeated from the canvas's top-left corner: canvas pixel (x, y)
// takes image pixel (x mod width, y mod height) of a packed 24-bit image.
void FillCanvasPattern(uint8_t* canvas, CSize size, const uint8_t* image, CSize imageSize);

// The staggered tile of diamond (quarter-view) tiles: a copy of the picture
// into which each quadrant of half the size (rounded down) takes the
// opposite quadrant's pixels wherever the mask is clear at the destination
// and set at the source.
void BuildDiamondTile(uint8_t* tile, const uint8_t* picture, const uint8_t* mask, CSize size);

// Fills a back buffer (row y at buffer + y x pitch, pitch negative for
// bottom-up buffers, 3 or 4 bytes a
// pixel) with the tile repeated without end, starting at tile pixel
// (scroll mod width, scroll mod height) (0 for a scroll below 1): zoom n > 1
// enlarges each tile pixel to n x n, zoom -n takes every n-th pixel.
void RenderTiles(uint8_t* buffer, CSize bufferSize, ptrdiff_t pitch, int bytesPerPixel, const uint8_t* tile,
                 CSize tileSize, CPoint scroll, int zoom);

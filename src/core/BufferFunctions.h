#pragma once
// Copies, resampling and shape operations on byte buffers stored row by row:
// masks (one byte a pixel, rows of exactly their width, top row first),
// 8-bit images and 24-bit images (blue, green, red). Buffers that these
// functions allocate or free are arrays of new[] / delete[].
#include <cstddef>
#include <cstdint>

#include "platform/Geometry.h"

// Copies a rectangle of bytes row by row. Pitches may be negative (bottom-up
// DIB rows); row y of a buffer starts at buffer + y * pitch.
void CopyBlock(uint8_t* dst, int dstPitch, int dstX, int dstY, int bytesPerRow, int rows, const uint8_t* src,
               int srcPitch, int srcX, int srcY);
// Like CopyBlock from the first source byte, but writes only destination
// bytes that are 0.
void CopyBlockToEmpty(uint8_t* dst, int dstPitch, int dstX, int dstY, int bytesPerRow, int rows, const uint8_t* src,
                      int srcPitch);
void ZeroBytes(void* buffer, size_t length);

// Nearest-neighbour resampling of 8-bit rows; the destination rows follow one
// another without gaps. The two unnamed arguments are not used.
void ResampleNearest(uint8_t* dst, int dstWidth, int dstHeight, const uint8_t* src, int srcPitch, int, int,
                     int srcWidth, int srcHeight);
// Reduces a 24-bit image by averaging the source area each destination pixel
// covers. Along an axis that the destination enlarges, the covered column or
// row is taken as it is.
void ResampleAreaAverage24(uint8_t* dst, int dstWidth, int dstHeight, int dstPitch, const uint8_t* src, int srcWidth,
                           int srcHeight, int srcPitch);

// Crops a mask of the rectangle's size to the bounding box of its bytes equal
// to 1, and moves the rectangle there. With none set the rectangle is emptied
// and the mask freed (null). With keepBuffer the buffer is neither replaced
// nor freed; only the rectangle changes.
void ShrinkMaskToBounds(uint8_t** mask, RECT* rect, bool keepBuffer);
// Clears every set byte not on the rectangle's border whose four neighbours
// are all set, leaving the outline of each shape.
void KeepMaskOutline(uint8_t* mask, const RECT& rect);
// Replaces the mask by the ring of bytes just outside its shapes (bytes equal
// to 1): a 0 byte next to a 1 becomes 1, every other byte 0.
void GetMaskOuterOutline(uint8_t* mask, const RECT& rect);
// Box-blurs a mask into alpha values: the output, (w + step - 1) x
// (h + step - 1) bytes, newly allocated, counts the set mask bytes in the
// step x step square ending at each position, scaled to 0..255. The caller
// shifts it back by *outOffset. False (nothing allocated) for a step <= 1 or
// when the output cannot be allocated.
bool BlurMaskToAlpha(uint8_t** out, SIZE* outSize, POINT* outOffset, const uint8_t* mask, SIZE maskSize, int step);

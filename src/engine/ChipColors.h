#pragma once
// Chip mode keeps every chip of an indexed image within its own sub-palette
// (entries n x 16 to n x 16 + 15, n the page's palette number of the chip).
#include <cstdint>

#include "engine/PixelView.h"

class CImageSelection;
class CPage;
class CRuvo2Palette;

// The entry of sub-palette n nearest in RGB to the colour (blue, green,
// red); ties go to the lower index; -1 when the palette has none of its
// entries.
int NearestInSubPalette(const CRuvo2Palette& palette, const uint8_t* bgr, int n);

// Every index of the rectangle that lies outside its chip's sub-palette
// takes the nearest entry of that sub-palette. Chips numbered 16 or more,
// chips beyond the page's chip map, indices beyond the palette and, with a
// selection, pixels outside its mask stay. Nothing happens without a chip
// map, a chip size or one byte a pixel. The pixels are the page's size.
void CorrectChipColors(PixelView pixels, const CRect& rect, const CPage& page, CSize chipSize,
                       const CRuvo2Palette& palette, const CImageSelection* selection);

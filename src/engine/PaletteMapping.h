#pragma once
// Turning a true-colour bitmap into palette indices by nearest colour, for
// the indexed engine: effect results, pasted and transformed images, the
// colours mixed by the blur and smudge pens. The search can be held to the
// document's colour count and to the colours marked in its current colour
// index range.
#include <cstdint>

#include "platform/Bitmap.h"

class CDibSection;
class CDibSection8Bit;

// The nearest entry of a colour table: the smallest sum of squared
// differences of blue, green and red; the lowest index wins ties.
int FindNearestIndex(const RGBQUAD* table, int count, uint8_t blue, uint8_t green, uint8_t red);

// The palette and the document settings that steer the search.
struct PaletteSearchInput {
    const uint32_t* colorValues = nullptr;  // the palette's 32-bit colour values, blue in the low byte
    int paletteColorCount = 0;              // entries in colorValues
    int documentColorCount = 256;           // the colours the document uses
    bool useSearchRange = false;            // the approximate-colour search range switch
    const uint8_t* rangeMarks = nullptr;    // the current colour index range, one byte an index; none: null
    int rangeMarkCount = 0;
};

// The 256-entry table the search runs over and, per entry, the palette index
// it stands for.
struct SearchColorTable {
    RGBQUAD colors[256] = {};
    uint8_t indexMap[256] = {};
};

// 0: the palette's own table serves (every colour of 256 takes part), table
// untouched; 1: a table restricted to the marked colours; 2: the document's
// colours padded to 256 entries with its last colour.
int PrepareSearchColorTable(const PaletteSearchInput& palette, SearchColorTable& table);

// Replaces every byte of the bitmap, padding included, by its map entry.
void RemapDibIndices(CDibSection8Bit& dib, const uint8_t indexMap[256]);

// Fills destination with the palette indices nearest to source's colours.
// With create the destination is made here (8 bits, the source's size, 256
// colours) with the palette's colours as its table; without, the caller has
// prepared it. False when the destination is not an 8-bit section of the
// source's size.
bool MapDibToPalette(bool create, CDibSection8Bit& destination, const CDibSection& source,
                     const PaletteSearchInput& palette);

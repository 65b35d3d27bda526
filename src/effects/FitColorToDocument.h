#pragma once
// A colour setting of an effect brought in line with the document it will
// be used on: what a true-colour document can hold, or an entry of an
// indexed document's palette.
#include <cstdint>

class CColorPrecision;

// Blue, green, red and a palette index, the record effect dialogs keep.
struct EffectColorRecord {
    uint8_t blue = 0, green = 0, red = 0, index = 0;
};

// bitsPerPixel above 8: the colour is quantised to the precision. Otherwise
// an index at or beyond colorCount becomes 0 and the colour is that entry of
// palette (colorCount entries, three bytes blue, green, red each).
void FitColorToDocument(EffectColorRecord& record, int bitsPerPixel, const CColorPrecision& precision,
                        const uint8_t* palette, int colorCount);

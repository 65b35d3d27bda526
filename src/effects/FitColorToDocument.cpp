/*
 * Adjusts one colour record in place, by quantising it or by reading it from a palette.
 */
#include "effects/FitColorToDocument.h"

#include "core/CColorPrecision.h"

void FitColorToDocument(EffectColorRecord& record, int bitsPerPixel, const CColorPrecision& precision,
                        const uint8_t* palette, int colorCount) {
    if (bitsPerPixel > 8) {
        precision.QuantizeRgb(&record.blue);
        return;
    }
    // Done before the palette test, so the index is corrected even when there is no palette to
    // read.
    if (record.index >= colorCount) record.index = 0;
    if (!palette || colorCount <= 0) return;
    const uint8_t* entry = palette + 3 * record.index;
    record.blue = entry[0];
    record.green = entry[1];
    record.red = entry[2];
}

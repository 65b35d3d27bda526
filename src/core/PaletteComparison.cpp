/*
 * Compares the colour counts first and then the leading bytes of the two colour tables, three per
 * colour.
 */
#include "core/PaletteComparison.h"

#include <cstring>

#include "core/CRuvo2Palette.h"

bool HasSameColors(const CRuvo2Palette& palette, const CRuvo2Palette& other, bool prefix) {
    if (&palette == &other) return true;
    const int count = other.GetColorCount();
    if (prefix ? palette.GetColorCount() < count : palette.GetColorCount() != count) return false;
    // With nothing to compare, missing tables do not matter.
    if (count == 0) return true;
    if (!palette.HasTables() || !other.HasTables()) return false;
    return std::memcmp(palette.GetColors(), other.GetColors(), size_t(count) * 3) == 0;
}

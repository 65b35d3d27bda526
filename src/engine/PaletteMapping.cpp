/*
 * Gives each pixel of a source bitmap the index of the nearest colour allowed to take part.
 * PrepareSearchColorTable decides which colours those are, and MapDibToPalette switches on its
 * result: search with the destination's own table, with a separate bitmap holding a restricted
 * table, or with a padded table set on the destination. In the last two cases the search yields
 * positions in the search table, so every byte must still pass through indexMap to become a
 * palette index. FindNearestIndex answers the same question for a single colour over a plain
 * table.
 */
#include "engine/PaletteMapping.h"

#include <algorithm>

#include "engine/CDibSection8Bit.h"

namespace {

RGBQUAD ColorOf(const PaletteSearchInput& palette, int index) {
    if (!palette.colorValues || index < 0 || index >= palette.paletteColorCount) return {};
    const uint32_t v = palette.colorValues[index];
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

bool IsMarked(const PaletteSearchInput& palette, int index) {
    return palette.rangeMarks && index < palette.rangeMarkCount && palette.rangeMarks[index] != 0;
}

// The colours the search may pick from: the document's count, never more than
// the palette holds, at least one.
int SearchCount(const PaletteSearchInput& palette) {
    int n = std::min(palette.documentColorCount, 256);
    if (palette.colorValues && palette.paletteColorCount >= 1) n = std::min(n, palette.paletteColorCount);
    return std::max(n, 1);
}

// Entries the marked colours stand for; false when none or all of them are marked.
bool PrepareRestricted(const PaletteSearchInput& palette, int n, SearchColorTable& table) {
    // Unmarked entries repeat the first marked colour and map to its index, so whichever entry the
    // search lands on, the result is a marked one. With n = 4 and entries 1 and 3 marked, indexMap
    // begins 1, 1, 1, 3 and holds 1 from there to entry 255.
    int first = 0;
    while (first < n && !IsMarked(palette, first)) ++first;
    if (first == n) return false;
    const RGBQUAD stand = ColorOf(palette, first);
    int marked = 0;
    for (int j = 0; j < n; ++j) {
        const bool own = IsMarked(palette, j);
        table.indexMap[j] = uint8_t(own ? j : first);
        table.colors[j] = own ? ColorOf(palette, j) : stand;
        marked += own;
    }
    if (marked == n) return false;
    for (int j = n; j < 256; ++j) {
        table.indexMap[j] = uint8_t(first);
        table.colors[j] = stand;
    }
    return true;
}

}  // namespace

int FindNearestIndex(const RGBQUAD* table, int count, uint8_t blue, uint8_t green, uint8_t red) {
    int best = 0;
    int bestDistance = 0;
    for (int j = 0; j < count; ++j) {
        const int db = int(table[j].rgbBlue) - blue;
        const int dg = int(table[j].rgbGreen) - green;
        const int dr = int(table[j].rgbRed) - red;
        const int distance = db * db + dg * dg + dr * dr;
        // The first entry seeds bestDistance; after it only a strictly smaller distance replaces
        // the best. With a count of 0 the result is 0.
        if (j == 0 || distance < bestDistance) {
            best = j;
            bestDistance = distance;
            if (distance == 0) break;
        }
    }
    return best;
}

int PrepareSearchColorTable(const PaletteSearchInput& palette, SearchColorTable& table) {
    const int n = SearchCount(palette);
    if (palette.useSearchRange && palette.rangeMarks && PrepareRestricted(palette, n, table)) return 1;
    if (n > 255) return 0;
    // With n = 16, entries 16 to 255 repeat colour 15 and map to 15, so a hit in the padding still
    // gives an index within the document's colours.
    for (int j = 0; j < 256; ++j) {
        const int index = std::min(j, n - 1);
        table.indexMap[j] = uint8_t(index);
        table.colors[j] = ColorOf(palette, index);
    }
    return 2;
}

void RemapDibIndices(CDibSection8Bit& dib, const uint8_t indexMap[256]) {
    if (!dib.IsCreated() || dib.GetBits() != 8) return;
    uint8_t* p = dib.GetPixels();
    for (int i = 0, n = dib.GetImageSize(); i < n; ++i) p[i] = indexMap[p[i]];
}

bool MapDibToPalette(bool create, CDibSection8Bit& destination, const CDibSection& source,
                     const PaletteSearchInput& palette) {
    if (!source.IsCreated()) return false;
    if (create) {
        if (!destination.CreateUncleared(source.GetWidth(), source.GetHeight(), 8, 256)) return false;
        RGBQUAD colors[256];
        const int count = std::clamp(palette.colorValues ? palette.paletteColorCount : 0, 0, 256);
        for (int j = 0; j < count; ++j) colors[j] = ColorOf(palette, j);
        if (count > 0) destination.SetColorTable(0, count, colors);
    }
    if (!destination.IsCreated() || destination.GetBits() != 8 || destination.GetWidth() != source.GetWidth() ||
        destination.GetHeight() != source.GetHeight())
        return false;

    SearchColorTable table;
    switch (PrepareSearchColorTable(palette, table)) {
    case 0: destination.CopyNearest(source); break;
    case 1: {
        CDibSection8Bit restricted;
        if (!restricted.CreateUncleared(source.GetWidth(), source.GetHeight(), 8, 256)) {
            // Only a bitmap made by this call is destroyed; one the caller prepared still has its
            // pixels, as nothing has been written to them yet.
            if (create) destination.Destroy();
            return false;
        }
        restricted.SetColorTable(0, 256, table.colors);
        restricted.CopyNearest(source);
        const uint8_t* from = restricted.GetPixels();
        uint8_t* to = destination.GetPixels();
        // Both bitmaps have 8 bits and the same width and height, so one running byte index
        // addresses the same pixel in each.
        for (int i = 0, n = destination.GetImageSize(); i < n; ++i) to[i] = table.indexMap[from[i]];
        break;
    }
    default:
        destination.SetColorTable(0, 256, table.colors);
        destination.CopyNearest(source);
        RemapDibIndices(destination, table.indexMap);
        break;
    }
    return true;
}

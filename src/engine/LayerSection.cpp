/*
 * Carries layer pixels into and out of DIB sections. When both sides have the same layout, rows
 * are copied byte for byte; for three-byte pixels and another depth, a 24-bit section in between
 * lets CopyFrom convert, and the function calls itself on that section. Rows are addressed through
 * GetRow and Row, so the copying needs no knowledge of either side's row order or padding.
 */
#include "engine/LayerSection.h"

#include <algorithm>
#include <cstring>

#include "core/CLayer.h"
#include "core/CRuvo2Palette.h"
#include "engine/CDibSection.h"

namespace {

// The rows of the common part between a packed view and a section of the
// same bytes a pixel.
template <class Copy>
void ForCommonRows(const CDibSection& dib, CSize size, int bytesPerPixel, Copy copy) {
    // A 100 x 50 section and a 64 x 80 view of three bytes a pixel share 50 rows of 64 pixels, so
    // copy runs 50 times with 192 bytes.
    const int w = std::min(dib.GetWidth(), int(size.cx)), h = std::min(dib.GetHeight(), int(size.cy));
    for (int y = 0; y < h; ++y) copy(y, size_t(w) * size_t(bytesPerPixel));
}

bool SameLayout(const CDibSection& dib, int bytesPerPixel) {
    return (bytesPerPixel == 1 && dib.GetBits() == 8) || (bytesPerPixel == 3 && dib.GetBits() == 24);
}

}  // namespace

std::vector<RGBQUAD> PaletteColorTable(const CRuvo2Palette& palette) {
    std::vector<RGBQUAD> table(palette.HasTables() ? size_t(palette.GetColorCount()) : 0);
    for (size_t i = 0; i < table.size(); ++i) {
        const uint8_t* c = palette.GetColor(int(i));
        table[i] = RGBQUAD{c[0], c[1], c[2], 0};
    }
    return table;
}

bool CreateLayerSection(CDibSection& dib, int width, int height, int bitDepth, const CRuvo2Palette* palette) {
    const bool indexed = BytesPerPixelFromBitDepth(bitDepth) == 1;
    const std::vector<RGBQUAD> table = indexed && palette ? PaletteColorTable(*palette) : std::vector<RGBQUAD>();
    // The table gets the palette's own count, so 16 colours ask for 16 entries; a missing palette
    // or one without tables leaves it empty and asks for 256.
    if (!dib.CreateEx(width, height, indexed ? 8 : 24, table.empty() ? 256 : int(table.size()))) return false;
    if (!table.empty()) dib.SetColorTable(0, int(table.size()), table.data());
    return true;
}

bool PixelsToSection(CDibSection& dib, ConstPixelView pixels) {
    if (!dib.IsCreated() || pixels.IsEmpty()) return false;
    if (SameLayout(dib, pixels.bytesPerPixel)) {
        ForCommonRows(dib, pixels.size, pixels.bytesPerPixel,
                      [&](int y, size_t bytes) { std::memcpy(dib.GetRow(y), pixels.Row(y), bytes); });
        return true;
    }
    // What passes this test is three bytes a pixel for a section of neither 8 nor 24 bits. The
    // inner call gets a 24-bit section, so it copies rows and goes no deeper.
    if (pixels.bytesPerPixel != 3 || dib.GetBits() == 8) return false;
    CDibSection wide;
    if (!wide.CreateEx(pixels.size.cx, pixels.size.cy, 24) || !PixelsToSection(wide, pixels)) return false;
    dib.CopyFrom(wide);
    return true;
}

bool SectionToPixels(const CDibSection& dib, PixelView pixels) {
    if (!dib.IsCreated() || pixels.IsEmpty()) return false;
    if (SameLayout(dib, pixels.bytesPerPixel)) {
        ForCommonRows(dib, pixels.size, pixels.bytesPerPixel,
                      [&](int y, size_t bytes) { std::memcpy(pixels.Row(y), dib.GetRow(y), bytes); });
        return true;
    }
    if (pixels.bytesPerPixel != 3) return false;
    CDibSection wide;
    // The section in between takes the size of dib, not of the view; the inner call does the
    // cutting.
    if (!wide.CreateEx(dib.GetWidth(), dib.GetHeight(), 24)) return false;
    wide.CopyFrom(dib);
    return SectionToPixels(wide, pixels);
}

/*
 * Gives a palette format its default refusals and its thumbnail. MakeThumbnail calls the virtual
 * Read, so the palettes of a derived format reach MakePaletteSwatchThumbnail, while a format that
 * does not override Read gets no thumbnail.
 */
#include "files/CSerializerPalette.h"

#include <vector>

#include "core/CBaseDataPtrArray.h"
#include "core/CRuvo2Palette.h"
#include "core/NumericFunctions.h"
#include "engine/CDibSection.h"
#include "files/SerializerFunctions.h"

bool CSerializerPalette::Read(const std::string&, CBaseDataPtrArray&) { return false; }

bool CSerializerPalette::Write(const std::string&, CRuvo2Data&) { return false; }

bool CSerializerPalette::MakeThumbnail(const std::string& path, CDibSection& bitmap, CSize box) {
    CBaseDataPtrArray palettes;
    return Read(path, palettes) && MakePaletteSwatchThumbnail(palettes, bitmap, box);
}

bool MakePaletteSwatchThumbnail(const CBaseDataPtrArray& palettes, CDibSection& bitmap, CSize box) {
    if (palettes.GetSize() == 0) return false;
    // The cast gives null for an element that is not a palette, which the next test refuses.
    const auto* palette = dynamic_cast<const CRuvo2Palette*>(palettes.GetAt(0));
    if (!palette || !palette->HasTables()) return false;
    const std::vector<RGBQUAD> table = PaletteToColorTable(*palette, 256, 256);
    CDibSection swatch;
    if (!swatch.CreateEx(16, 16, 8, 256)) return false;
    swatch.SetColorTable(0, 256, table.data());
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) swatch.GetRow(y)[x] = uint8_t(y * 16 + x);
    // One side at 0 or below replaces the whole box, so 0 x 100 also becomes 16 x 16.
    if (box.cx <= 0 || box.cy <= 0) box = CSize(16, 16);
    RECT fitted;
    FitSizeInRect(&fitted, RECT{0, 0, box.cx, box.cy}, SIZE{16, 16}, true);
    CDibSection thumbnail;
    if (!CreateThumbnailBitmap(thumbnail, CSize(fitted.right - fitted.left, fitted.bottom - fitted.top))) return false;
    StretchToThumbnail(thumbnail, swatch, false);
    return bitmap.Attach(thumbnail);
}

/*
 * Builds the texts that show a picked colour, either for a pixel or for a palette entry. Both
 * functions pass the colour through Reduced, which converts it to the document's colour precision
 * unless full values are wanted, and format numbers through Value. Alpha and index appear only
 * where there is a palette to take them from.
 */
#include "app/PickedColorText.h"

#include <cstdio>

#include "core/CColorPrecision.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"

namespace {

std::string Value(int value, const char* format) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// ToLevels changes a blue, green, red byte triple in place, so the colour is unpacked in that
// order and rebuilt from it. Without a document it stays as it is.
CRgb Reduced(CRgb color, const CRuvo2Data* data, bool fullValues) {
    if (!fullValues && data) {
        uint8_t bgr[3] = {color.blue, color.green, color.red};
        data->GetColorPrecision().ToLevels(bgr);
        color = CRgb{bgr[0], bgr[1], bgr[2]};
    }
    return color;
}

bool IsIndexed(const CRuvo2Data* data) { return data && data->GetBitDepth() <= 8; }

}  // namespace

std::string FormatPickedPixel(bool valid, const CRgb& color, int index, const CRuvo2Data* data,
                              const CRuvo2Palette* palette, bool fullValues, bool hex) {
    const CRgb shown = Reduced(color, data, fullValues);
    // Left-aligned to three characters, so 5 becomes "5  " and takes the same width as the " - "
    // placeholder; the line does not shift while the picker moves.
    const char* format = hex ? "%-3x" : "%-3d";
    auto field = [valid, format](int value) { return valid ? Value(value, format) : std::string(" - "); };
    std::string text =
        "   R : " + field(shown.red) + "   G : " + field(shown.green) + "   B : " + field(shown.blue) + "   ";
    // True-colour documents end here, and so does a null document, so data can be dereferenced
    // below.
    if (!IsIndexed(data)) return text;
    // An indexed pixel may still lack a usable entry, for example with index -1 or one beyond the
    // palette; alpha and index then show " - ".
    const bool hasEntry = valid && index >= 0 && palette && index < palette->GetColorCount();
    // Alpha stays decimal in this line even with hex, unlike in FormatPaletteEntry.
    if (data->GetAlphaMode() != 0)
        text += "A : " + (hasEntry ? Value(palette->GetAlpha()[index], "%-3d") : std::string(" - ")) + "   ";
    text += "色番号 : " + (hasEntry ? Value(index, format) : std::string(" - "));
    return text;
}

void FormatPaletteEntry(int index, const CRuvo2Data* data, int paletteIndex, bool fullValues, bool hex,
                        std::string& channels, std::string& number) {
    // A null document gives a null palette and leaves through the next check, so data is known to
    // exist further down.
    const CRuvo2Palette* palette = data ? data->GetPalette(paletteIndex) : nullptr;
    if (index < 0 || !palette || index >= palette->GetColorCount()) {
        channels = "R : -\nG : -\nB : -";
        number = "色番号 : -";
        return;
    }
    const uint8_t* bgr = palette->GetColor(index);
    const CRgb shown = Reduced(CRgb{bgr[0], bgr[1], bgr[2]}, data, fullValues);
    const char* format = hex ? "%x" : "%d";
    channels = "R : " + Value(shown.red, format) + "\nG : " + Value(shown.green, format) +
               "\nB : " + Value(shown.blue, format);
    number = "色番号 : " + Value(index, format);
    if (data->GetAlphaMode() != 0) number += "\nAlpha : " + Value(palette->GetAlpha()[index], format);
}

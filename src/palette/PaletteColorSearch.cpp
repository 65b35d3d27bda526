/*
 * Supplies the colour search and the palette combo with plain data. The search scans a packed
 * three-byte table linearly, the settings load or save through one function chosen by a flag, and
 * the two builders fill an index bitmap and a list of names. Apart from the settings file, the
 * functions share nothing.
 */
#include "palette/PaletteColorSearch.h"

#include <cmath>

#include "core/CIniFile.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CDibSection8Bit.h"

int SearchNearestColor(const uint8_t* bgr, int count, const CRgb& target) {
    int best = 0;
    float bestDistance = 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t* c = bgr + size_t(i) * 3;
        const double db = c[0] - target.blue, dg = c[1] - target.green, dr = c[2] - target.red;
        const auto distance = float(std::sqrt(dr * dr + dg * dg + db * db));
        // The first entry always seeds the result, and the strict comparison keeps the earlier one
        // on a tie. For a black target, an entry of 3, 4, 0 has distance 5 and loses to one at
        // distance 4.
        if (i == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void PaletteColorSearchSettings::Exchange(bool save) {
    const CIniFile ini("Dialog\\PaletteColorSearch.ini");
    if (save) {
        ini.WriteStruct("General", "Target", &target, sizeof target);
    } else if (!ini.GetStruct("General", "Target", &target, sizeof target)) {
        target = CRgb{};
    }
    ini.ExchangeInt(save, "General", "Mode", mode);
    // An out-of-range mode falls back to 0 and not to the nearest bound: 5 becomes 0.
    if (mode < 0 || mode > 3) mode = 0;
}

bool BuildCellDib(CDibSection8Bit& dib) {
    if (!dib.CreateEx(16, 16, 8, 256)) return false;
    for (int y = 0; y < 16; ++y) {
        uint8_t* row = dib.GetRow(y);
        // Row 2, column 3 gives 35, and the last cell gives 255, so each index appears once.
        for (int x = 0; x < 16; ++x) row[x] = uint8_t(y * 16 + x);
    }
    return true;
}

PaletteComboItems BuildPaletteComboItems(const CRuvo2Data* data, bool withUnspecified) {
    PaletteComboItems items;
    if (!data) return items;
    if (withUnspecified) items.texts.emplace_back("未指定");
    for (int i = 0; i < data->GetPaletteCount(); ++i) items.texts.push_back(data->GetPalette(i)->GetName());
    // The extra first item shifts the palettes down by one: edit palette 2 is then item 3.
    items.selected = data->GetCurrentPaletteIndex() + (withUnspecified ? 1 : 0);
    return items;
}

#pragma once
// The logic of the colour search dialog and of the palette combo box: the
// nearest palette colour of a target, the dialog's stored target and mode,
// the 16 x 16 index bitmap of a palette's miniature and the combo's items.
#include <cstdint>
#include <string>
#include <vector>

#include "core/CColor.h"

class CDibSection8Bit;
class CRuvo2Data;

// The entry of count colours (blue, green, red each) nearest to the target by
// Euclidean distance; ties go to the lower index. 0 for an empty table.
int SearchNearestColor(const uint8_t* bgr, int count, const CRgb& target);

// "Dialog\PaletteColorSearch.ini", section "General": "Target" (three bytes
// blue, green, red) and "Mode" (0..3, clamped).
struct PaletteColorSearchSettings {
    CRgb target{};
    int mode = 0;
    void Exchange(bool save);
};

// Pixel (x, y), counted from the top left, holds the index 16 y + x.
bool BuildCellDib(CDibSection8Bit& dib);

// The combo's texts and the item to select: "未指定" first when asked, then
// every palette's name; the edit palette selected. Empty without data.
struct PaletteComboItems {
    std::vector<std::string> texts;
    int selected = -1;
};
PaletteComboItems BuildPaletteComboItems(const CRuvo2Data* data, bool withUnspecified);

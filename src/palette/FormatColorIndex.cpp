#include "palette/FormatColorIndex.h"

#include <cstdio>

#include "core/CIniFile.h"
#include "palette/CPalettePanel.h"

std::string FormatColorIndex(std::string_view textTemplate, int index, bool hexadecimal) {
    char number[16];
    std::snprintf(number, sizeof number, hexadecimal ? "%x" : "%d", index);
    std::string out;
    for (size_t i = 0; i < textTemplate.size(); ++i) {
        if (textTemplate[i] == '%' && i + 1 < textTemplate.size() && textTemplate[i + 1] == 'i') {
            out += number;
            ++i;
        } else {
            out += textTemplate[i];
        }
    }
    return out;
}

// The panel's own setting while it lives (the file is written only when the
// panel saves its settings); the stored one otherwise.
bool IsColorIndexHexadecimal() {
    if (CPalettePanel* panel = CPalettePanel::GetInstance()) return panel->IsHexadecimal();
    return CIniFile("FloatWnd\\Palette\\Palette.ini").GetBool("General", "RgbiHex", false);
}

std::string FormatColorIndex(std::string_view textTemplate, int index) {
    return FormatColorIndex(textTemplate, index, IsColorIndexHexadecimal());
}

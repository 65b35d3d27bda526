/*
 * Turns one colour into four stored forms and keeps a table of system colours, built on first use;
 * an index outside the table reads as default black and writes nothing.
 */
#include "core/CColor.h"

namespace {

std::array<CColor, kSystemColorTableSize>& SystemColors() {
    static std::array<CColor, kSystemColorTableSize> table = [] {
        std::array<CColor, kSystemColorTableSize> colors;
        colors[kSystemColorButtonFace].Set(RGB(0xF0, 0xF0, 0xF0));
        return colors;
    }();
    return table;
}

}  // namespace

void CColor::Set(COLORREF color) {
    const uint8_t r = uint8_t(color), g = uint8_t(color >> 8), b = uint8_t(color >> 16);
    rgb = {b, g, r};
    colorref = color;
    rgbquad = RGBQUAD{b, g, r, 0};
    // Five, six and five bits: 0xF0 in all three channels gives 30, 60 and 30, packed as 0xF79E.
    rgb565 = uint16_t((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
}

const CColor& GetSystemColor(int index) {
    static const CColor none;
    return index >= 0 && index < kSystemColorTableSize ? SystemColors()[size_t(index)] : none;
}

void SetSystemColor(int index, COLORREF color) {
    if (index >= 0 && index < kSystemColorTableSize) SystemColors()[size_t(index)].Set(color);
}

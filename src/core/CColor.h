#pragma once
// Colour values of the whole program. CRgb is the three bytes blue, green,
// red of a palette entry or a true-colour pixel, and nothing more, so arrays
// of it step by three bytes. CColor holds one colour in the four forms the
// drawing code needs at once; the system colours are a table of them.
#include <array>
#include <cstdint>

#include "platform/Bitmap.h"

using COLORREF = uint32_t;  // 0x00BBGGRR, red in the lowest byte

constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) { return COLORREF(r) | COLORREF(g) << 8 | COLORREF(b) << 16; }

struct CRgb {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;

    // Red, green, blue as they stand, 0..255 each.
    std::array<uint16_t, 3> ToChannels() const { return {red, green, blue}; }
    bool IsEqual(const CRgb& o) const { return red == o.red && green == o.green && blue == o.blue; }
    bool IsDifferent(const CRgb& o) const { return !IsEqual(o); }
};
static_assert(sizeof(CRgb) == 3);

class CColor {
public:
    CColor() = default;
    virtual ~CColor() = default;
    CColor(const CColor&) = default;
    CColor& operator=(const CColor&) = default;

    void Set(COLORREF color);

    CRgb rgb;
    COLORREF colorref = 0;
    RGBQUAD rgbquad{};
    uint16_t rgb565 = 0;
};

// The system colours the controls draw with, by the controls' own index;
// the controls fill the table from the desktop's palette. Until then the
// button face is the classic light grey.
constexpr int kSystemColorTableSize = 11;
constexpr int kSystemColorButtonFace = 0;
const CColor& GetSystemColor(int index);
void SetSystemColor(int index, COLORREF color);

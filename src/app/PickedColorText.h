#pragma once
// The value texts of the colour pickers.
#include <string>

#include "core/CColor.h"

class CRuvo2Data;
class CRuvo2Palette;

// One line: "   R : ...   G : ...   B : ...   " then alpha (of palette, the
// one the pixel is drawn with) and index for indexed documents; " - " for
// every value when not valid. The channels and the index in hexadecimal
// with hex (the palette panel's option).
std::string FormatPickedPixel(bool valid, const CRgb& color, int index, const CRuvo2Data* data,
                              const CRuvo2Palette* palette, bool fullValues, bool hex);
// Two texts of the palette picker: the channels, and the index (with alpha);
// every value in hexadecimal with hex.
void FormatPaletteEntry(int index, const CRuvo2Data* data, int paletteIndex, bool fullValues, bool hex,
                        std::string& channels, std::string& number);

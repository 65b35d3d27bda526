#pragma once
// The value texts of the colour pickers, and the palette index of a colour
// taken from the screen image of an indexed document.
#include <string>

#include "core/CColor.h"

class CRuvo2Data;

// One line: "   R : ...   G : ...   B : ...   " then alpha and index for
// indexed documents; " - " for every value when not valid. The channels
// and the index in hexadecimal with hex (the palette panel's option).
std::string FormatPickedPixel(bool valid, const CRgb& color, int index, const CRuvo2Data* data, bool fullValues,
                              bool hex);
// Two texts of the palette picker: the channels, and the index (with alpha);
// every value in hexadecimal with hex.
void FormatPaletteEntry(int index, const CRuvo2Data* data, int paletteIndex, bool fullValues, bool hex,
                        std::string& channels, std::string& number);
// The first entry of the current palette with that colour; -1 for a
// document of more than 8 bits or no match.
int FindPickedIndex(const CRuvo2Data& data, const CRgb& color);

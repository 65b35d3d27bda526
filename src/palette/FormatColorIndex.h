#pragma once
// How the palette panel writes a colour number: every "%i" of a template
// becomes the index in hexadecimal ("RgbiHex" of the panel's settings on)
// or decimal. The panel's CPalettePanel::FormatColorIndex forwards here.
#include <string>
#include <string_view>

std::string FormatColorIndex(std::string_view textTemplate, int index, bool hexadecimal);
// The same after the stored "RgbiHex" of "FloatWnd\Palette\Palette.ini".
std::string FormatColorIndex(std::string_view textTemplate, int index);
bool IsColorIndexHexadecimal();

#pragma once
// The screen bitmaps of views, lists and image windows: 32-bit when
// "View32Bit" ("Config\Window.ini", read once at start) is set, else 16-bit
// (or 24-bit from the second factory). The caller owns the new, empty
// section.
#include <memory>

class CDibSection;

std::unique_ptr<CDibSection> CreateDisplayDib();
std::unique_ptr<CDibSection> CreateDisplayDib24();
// Reads "View32Bit" (default off) into the engine's settings.
void LoadView32Bit();

#pragma once
// What the program's palette-file reader needs of a palette format: its
// palettes appended to an owning array of CRuvo2Palette elements. A format
// that can read implements it beside CSerializer.
#include <string>

class CBaseDataPtrArray;

class IPaletteFileReader {
public:
    virtual ~IPaletteFileReader() = default;
    // interactive: a message box may be shown (the version warning); false
    // for thumbnails. False with the format's error text set on failure.
    virtual bool Read(const std::string& path, CBaseDataPtrArray& palettes, bool interactive) = 0;
};

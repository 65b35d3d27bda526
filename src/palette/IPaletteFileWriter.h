#pragma once
// What the palette save command needs of a palette format that writes: the
// document's palettes (all of them, or only the edit palette) into a file
// that replaces the target only when complete.
#include <string>

class CRuvo2Data;

class IPaletteFileWriter {
public:
    enum : unsigned {
        kSaveAllPalettes = 0x1,      // every palette of the document, not only the edit palette
        kSaveTransparentBack = 0x2,  // honours the document's transparent-background flag
    };

    virtual ~IPaletteFileWriter() = default;
    // False with the format's error text set; the target is then as it was.
    virtual bool Write(const std::string& path, CRuvo2Data& data) = 0;
    virtual unsigned GetSaveFeatures() const { return 0; }
};

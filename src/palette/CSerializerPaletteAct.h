#pragma once
// The 768-byte colour table (256 entries of red, green, blue). A palette of
// another size, or one saved with a transparent background, gets a trailer
// of four big-endian bytes: the colour count and the transparent index
// (0xFFFF for none). The reader takes the 256 entries and ignores a trailer.
#include <string>

#include "core/CSerializer.h"
#include "palette/IPaletteFileReader.h"
#include "palette/IPaletteFileWriter.h"

class CSerializerPaletteAct : public CSerializer, public IPaletteFileReader, public IPaletteFileWriter {
public:
    static constexpr int kEntries = 256;
    static constexpr int kTableBytes = kEntries * 3;

    int GetCaps() const override { return kCapsRead | kCapsWrite; }
    bool GetFilter(int index, std::string& description, std::string& extensions) const override;
    bool Read(const std::string& path, CBaseDataPtrArray& palettes, bool interactive) override;
    bool Write(const std::string& path, CRuvo2Data& data) override;
    unsigned GetSaveFeatures() const override { return kSaveTransparentBack; }
};

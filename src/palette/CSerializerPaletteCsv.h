#pragma once
// Palettes as plain text, one colour a line: red, green and blue as decimal
// numbers, separated by commas (CSV) or tabs (TXT). Both read the same way:
// commas, tabs and CR LF pairs all separate numbers, every three make one
// colour (at most 256). They write the edit palette.
#include <string>

#include "core/CSerializer.h"
#include "palette/IPaletteFileReader.h"
#include "palette/IPaletteFileWriter.h"

class CSerializerPaletteCsv : public CSerializer, public IPaletteFileReader, public IPaletteFileWriter {
public:
    int GetCaps() const override { return kCapsRead | kCapsWrite; }
    bool GetFilter(int index, std::string& description, std::string& extensions) const override;
    bool Read(const std::string& path, CBaseDataPtrArray& palettes, bool interactive) override;
    bool Write(const std::string& path, CRuvo2Data& data) override;

protected:
    virtual const char* GetLineFormat() const { return "%d,%d,%d\n"; }
};

class CSerializerPaletteTxt : public CSerializerPaletteCsv {
public:
    bool GetFilter(int index, std::string& description, std::string& extensions) const override;

protected:
    const char* GetLineFormat() const override { return "%d\t%d\t%d\n"; }
};

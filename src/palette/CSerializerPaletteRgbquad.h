#pragma once
// The edit palette written as the initialiser of a C++ array of RGBQUAD
// (blue, green, red, reserved), to paste into source code. Write only.
#include <string>

#include "core/CSerializer.h"
#include "palette/IPaletteFileWriter.h"

class CSerializerPaletteRgbquad : public CSerializer, public IPaletteFileWriter {
public:
    int GetCaps() const override { return kCapsWrite; }
    bool GetFilter(int index, std::string& description, std::string& extensions) const override;
    bool Write(const std::string& path, CRuvo2Data& data) override;
};

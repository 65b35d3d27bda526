#pragma once
// MAG (MAKIchan Graphics, version 2) files, read only: 16- or 256-colour
// images whose pixels are coded as copies of nearby two-byte cells.
#include <string>

#include "core/CSerializerImage.h"

class CFile;

class CSerializerImageMag : public CSerializerImage {
public:
    int GetCaps() const override { return kCapsRead; }
    bool GetFilter(int index, std::string& description, std::string& extensions) const override;
    bool Read(const std::string& path, CRuvo2Data& data, bool interactive) override;

    // The same on an open stream, from its current position.
    bool ReadFrom(CFile& file, CRuvo2Data& data);
};

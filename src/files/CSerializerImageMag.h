#pragma once
// MAG (MAKIchan Graphics, version 2) files, read only: 16- or 256-colour
// images whose pixels are coded as copies of nearby two-byte cells.
#include <string>

#include "files/CSerializerImageFile.h"

class CFile;

class CSerializerImageMag : public CSerializerImageFile {
public:
    CSerializerImageMag() : CSerializerImageFile("MAG - MAkichan Graphic loader", "mag") {}

    int GetCaps() const override { return kCapsRead; }

    // The same on an open stream, from its current position.
    bool ReadFrom(CFile& file, CRuvo2Data& data);

private:
    bool ReadOpened(CFile& file, CRuvo2Data& data, bool) override { return ReadFrom(file, data); }
};

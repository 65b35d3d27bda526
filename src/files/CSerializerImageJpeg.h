#pragma once
// JPEG files, read only, through libjpeg. Only full-colour images are read;
// greyscale and CMYK files are refused.
#include <string>

#include "files/CSerializerImageFile.h"

class CFile;

class CSerializerImageJpeg : public CSerializerImageFile {
public:
    CSerializerImageJpeg() : CSerializerImageFile("JPG - Joint Photographic Experts Group", "jpg") {}

    int GetCaps() const override { return kCapsRead; }

    // The same on an open stream, from its current position.
    bool ReadFrom(CFile& file, CRuvo2Data& data);

private:
    bool ReadOpened(CFile& file, CRuvo2Data& data, bool) override { return ReadFrom(file, data); }
};

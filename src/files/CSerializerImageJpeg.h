#pragma once
// JPEG files, read only, through libjpeg. Only full-colour images are read;
// greyscale and CMYK files are refused.
#include <string>

#include "core/CSerializerImage.h"

class CFile;

class CSerializerImageJpeg : public CSerializerImage {
public:
    int GetCaps() const override { return kCapsRead; }
    bool GetFilter(int index, std::string& description, std::string& extensions) const override;
    bool Read(const std::string& path, CRuvo2Data& data, bool interactive) override;

    // The same on an open stream, from its current position.
    bool ReadFrom(CFile& file, CRuvo2Data& data);
};

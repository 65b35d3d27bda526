#pragma once
// The native document format as an entry of the image format registry: it
// hands files to the document data's own reader and writer.
#include "core/CSerializerImage.h"

class CSerializerImageRuvo2 : public CSerializerImage {
public:
    int GetCaps() const override { return kCapsRead | kCapsWrite; }
    bool GetFilter(int index, std::string& description, std::string& extensions) const override;
    unsigned GetSaveFeatures() const override { return 0x3FF; }

    bool Read(const std::string& path, CRuvo2Data& data, bool interactive) override;
    bool Write(const std::string& path, CRuvo2Data& data) override;
};

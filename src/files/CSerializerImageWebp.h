#pragma once
// WebP files, read only, decoded whole in memory by libwebp. An image with
// transparent pixels is flattened as the user chooses (AlphaChannel.h).
#include <string>

#include "core/CSerializerImage.h"

class CFile;
class IAlphaChannelQuestion;

class CSerializerImageWebp : public CSerializerImage {
public:
    explicit CSerializerImageWebp(IAlphaChannelQuestion* question = nullptr) : m_question(question) {}

    int GetCaps() const override { return kCapsRead; }
    bool GetFilter(int index, std::string& description, std::string& extensions) const override;
    bool Read(const std::string& path, CRuvo2Data& data, bool interactive) override;

    // The same on an open stream, from its current position to its end.
    bool ReadFrom(CFile& file, CRuvo2Data& data, bool interactive);
    // The same on the file's bytes.
    bool ReadFromMemory(const uint8_t* bytes, size_t size, CRuvo2Data& data, bool interactive);

private:
    IAlphaChannelQuestion* m_question;
};

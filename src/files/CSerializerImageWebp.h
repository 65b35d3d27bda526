#pragma once
// WebP files, read only, decoded whole in memory by libwebp. An image with
// transparent pixels is flattened as the user chooses (AlphaChannel.h).
#include <string>

#include "files/CSerializerImageFile.h"

class CFile;
class IAlphaChannelQuestion;

class CSerializerImageWebp : public CSerializerImageFile {
public:
    explicit CSerializerImageWebp(IAlphaChannelQuestion* question = nullptr)
        : CSerializerImageFile("WEBP - WebP", "webp"), m_question(question) {}

    int GetCaps() const override { return kCapsRead; }

    // The same on an open stream, from its current position to its end.
    bool ReadFrom(CFile& file, CRuvo2Data& data, bool interactive);
    // The same on the file's bytes.
    bool ReadFromMemory(const uint8_t* bytes, size_t size, CRuvo2Data& data, bool interactive);

private:
    bool ReadOpened(CFile& file, CRuvo2Data& data, bool interactive) override {
        return ReadFrom(file, data, interactive);
    }
    IAlphaChannelQuestion* m_question;
};

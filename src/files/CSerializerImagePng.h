#pragma once
// PNG files, read and written through libpng. Grey, palette and RGB images
// of up to 8 bits a sample are read as they are; an image with an alpha
// channel is flattened on reading, as the user chooses (AlphaChannel.h).
// Indexed documents are written as palette images (with a tRNS chunk that
// makes the background index transparent when asked), true-colour ones as
// RGB, or RGBA with the background colour transparent.
#include <string>

#include "files/CSerializerImageFile.h"

class CDibSection;
class CFile;
class IAlphaChannelQuestion;

class CSerializerImagePng : public CSerializerImageFile {
public:
    // question: how an alpha channel is flattened when a user opens a file;
    // null uses the remembered answer.
    explicit CSerializerImagePng(IAlphaChannelQuestion* question = nullptr)
        : CSerializerImageFile("PNG - Portable Network Graphics", "png"), m_question(question) {}

    int GetCaps() const override { return kCapsRead | kCapsWrite; }
    unsigned GetSaveFeatures() const override { return 0x1047; }
    bool Write(const std::string& path, CRuvo2Data& data) override;

    // The same on an open stream, from its current position.
    bool ReadFrom(CFile& file, CRuvo2Data& data, bool interactive);
    bool WriteTo(CFile& file, const CRuvo2Data& data);

private:
    bool ReadOpened(CFile& file, CRuvo2Data& data, bool interactive) override {
        return ReadFrom(file, data, interactive);
    }
    std::string GetOpenFailedText(const std::string& path) const override;
    IAlphaChannelQuestion* m_question;
};

// The file begins with the first four bytes of the PNG signature.
bool IsPngFile(const std::string& path);
// A palette PNG (8-bit section, the palette as colour table, black past it)
// or an RGB PNG (24-bit section) of at most 8 bits a sample, for the
// interface's own pictures; false for anything else.
bool LoadPngToDib(const std::string& path, CDibSection& dib);
// The program's own pictures, bounded by the built-in size limits.
bool ReadPngFromMemory(const void* bytes, size_t size, CDibSection& dib);
// The same from the program's resource of type "PNG"; a failure shows
// "内部画像の読み込みに失敗".
bool LoadPngResourceToDib(int id, CDibSection& dib);

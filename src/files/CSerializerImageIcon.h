#pragma once
// Windows icon files. Reading takes the largest image (or, when a user opens
// the file, every image as a document of its own); writing stores the
// document as an icon file of one image.
#include <string>

#include "files/CIconFile.h"
#include "files/CSerializerImageFile.h"

class CFile;
class IAlphaChannelQuestion;

class CSerializerImageIcon : public CSerializerImageWholeFile {
public:
    // question: how a 32-bit image is flattened when a user opens the file;
    // null uses the remembered answer.
    explicit CSerializerImageIcon(IAlphaChannelQuestion* question = nullptr)
        : CSerializerImageWholeFile("ICO - Icon", "ico"), m_question(question) {}

    int GetCaps() const override { return kCapsRead | kCapsWrite; }
    unsigned GetSaveFeatures() const override { return 0x107F; }
    bool Write(const std::string& path, CRuvo2Data& data) override;
    bool ReadAll(const std::string& path, CRuvo2Data& data, const FurtherImage& further) override;

    // The image with the largest width x height x bit count (the first of
    // equal ones), its alpha blended with white.
    bool ReadFromBytes(const uint8_t* file, size_t size, CRuvo2Data& data) override;
    bool ReadAllFromBytes(const uint8_t* file, size_t size, const std::string& path, CRuvo2Data& data,
                          const FurtherImage& further);
    bool WriteTo(CFile& file, const CRuvo2Data& data);

private:
    IAlphaChannelQuestion* m_question;
};

// One icon image into document data of one page and one layer. alphaMode
// flattens 32-bit and PNG images (AlphaChannel.h; -1 blends with white).
// False with the reason in errorText.
bool IconImageToData(const CIconFile::CIconImage& image, CRuvo2Data& data, std::string& errorText, int alphaMode);
// The current page of the data, all its layers, into an icon image; with
// transparent, pixels of the background colour are set in the AND mask.
bool DataToIconImage(const CRuvo2Data& data, CIconFile::CIconImage& image, bool transparent);

#pragma once
// Aseprite sprites (indexed colour only) as documents: frames become pages,
// image layers become layers (groups are dropped, their children kept), cels
// are drawn at their positions. Writing turns every page into a frame whose
// cels hold each layer's pixels other than the transparent index, placed by
// the page's destination. Only the edit palette is written.
#include <string>

#include "files/CSerializerImageFile.h"

class CAsepriteSprite;
class CFile;

class CSerializerImageAseprite : public CSerializerImageFile {
public:
    CSerializerImageAseprite() : CSerializerImageFile("ASEPRITE - Aseprite", "aseprite") {}

    int GetCaps() const override { return kCapsRead | kCapsWrite; }
    unsigned GetSaveFeatures() const override { return 0x18F | kSaveEditPaletteOnly; }
    bool Write(const std::string& path, CRuvo2Data& data) override;

    // The same on an open stream.
    bool ReadFrom(CFile& file, CRuvo2Data& data);
    bool WriteTo(CFile& file, CRuvo2Data& data);
    // The document of a sprite read before (cels that fill the canvas give
    // their pixels to the layers), and the sprite of a document (whose cels
    // may borrow its layers' pixels while it lives).
    bool BuildData(CAsepriteSprite& sprite, CRuvo2Data& data);
    bool BuildSprite(CRuvo2Data& data, CAsepriteSprite& sprite);

private:
    bool ReadOpened(CFile& file, CRuvo2Data& data, bool) override { return ReadFrom(file, data); }
};

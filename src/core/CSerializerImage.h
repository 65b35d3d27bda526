#pragma once
// An image format: reads a file into document data and writes document data
// into a file.
#include <functional>
#include <memory>
#include <string>

#include "core/CSerializer.h"

class CRuvo2Data;

class CSerializerImage : public CSerializer {
public:
    // What a format keeps when it writes a document.
    // kSaveEditPaletteOnly: every page is written with the edit palette, so
    // pages tied to palettes of their own lose their colours.
    enum : unsigned {
        kSaveLayers = 0x80,
        kSavePages = 0x100,
        kSaveTransparentColor = 0x1000,
        kSaveEditPaletteOnly = 0x2000
    };

    // interactive: a user opens the file, so the reader may ask or warn.
    virtual bool Read(const std::string& path, CRuvo2Data& data, bool interactive);
    virtual bool Write(const std::string& path, CRuvo2Data& data);
    virtual unsigned GetSaveFeatures() const { return 0; }

    // A further image of a file that opens as several documents, with the
    // title of its document.
    using FurtherImage = std::function<void(std::unique_ptr<CRuvo2Data> data, const std::string& title)>;
    // A user opens the file as documents: the first image goes into data and
    // each further one to further. A format of one image reads it (Read,
    // interactive).
    virtual bool ReadAll(const std::string& path, CRuvo2Data& data, const FurtherImage& further);
};

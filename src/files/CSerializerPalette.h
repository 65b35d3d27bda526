#pragma once
// A palette format: reads the palettes of a file, writes the edit palette of
// a document. Its thumbnail is a swatch of the first palette read.
#include <string>

#include "core/CSerializer.h"
#include "files/SerializerFunctions.h"

class CBaseDataPtrArray;
class CRuvo2Data;

class CSerializerPalette : public CSerializer, public IThumbnailSource {
public:
    enum : unsigned { kSaveAllPalettes = 0x1 };

    // Appends the palettes read (CRuvo2Palette elements) to the array.
    virtual bool Read(const std::string& path, CBaseDataPtrArray& palettes);
    virtual bool Write(const std::string& path, CRuvo2Data& data);
    virtual unsigned GetSaveFeatures() const { return 0; }

    // A 16 x 16 swatch (black past the palette's colours), scaled to fill
    // the box (0 x 0: 16 x 16) keeping the cells sharp.
    bool MakeThumbnail(const std::string& path, CDibSection& bitmap, CSize box) override;
};

// That swatch of the first of the palettes read; false without one.
bool MakePaletteSwatchThumbnail(const CBaseDataPtrArray& palettes, CDibSection& bitmap, CSize box);

#pragma once
// The program's own palette file ("RUVO2 PAL"): a zlib-compressed stream of
// tagged chunks holding every palette of a document. The reader also takes
// the older uncompressed "RUVO PAL" table of 256 colours and JASC-PAL text,
// and the built-in palettes named "ruvo2:<file name>".
//
// Every length in a file is checked against what remains before anything is
// allocated; a damaged file gives false with an error text and appends
// nothing to the caller's array.
#include <string>

#include "core/CSerializer.h"
#include "palette/IPaletteFileReader.h"

class CBaseDataPtrArray;
class CFile;

class CSerializerPaletteRuvo2 : public CSerializer, public IPaletteFileReader {
public:
    enum : uint16_t {
        kTagColorCount = 1000, kTagName = 1001, kTagColors = 1002, kTagAlpha = 1003, kTagGrouped = 1004,
        kTagComment = 1005,
    };

    int GetCaps() const override { return kCapsRead; }
    bool GetFilter(int index, std::string& description, std::string& extensions) const override;
    bool Read(const std::string& path, CBaseDataPtrArray& palettes, bool interactive) override;

    // Reads an open stream of any of the three kinds.
    bool ReadStream(CFile& file, CBaseDataPtrArray& palettes, bool interactive);

private:
    bool ReadCompressed(CFile& file, CBaseDataPtrArray& palettes, bool interactive);
    bool ReadJascPal(CFile& file, CBaseDataPtrArray& palettes);
};

#pragma once
// The program's own palette file ("RUVO2 PAL"): a zlib-compressed stream of
// tagged chunks holding every palette of a document. The reader also takes
// the older uncompressed "RUVO PAL" table of 256 colours and JASC-PAL text,
// and the built-in palettes named "ruvo2:<file name>".
//
// Writing replaces the target only with a complete file. A colour count
// chunk goes before the first palette and again wherever the count changes.
//
// Every length in a file is checked against what remains before anything is
// allocated; a damaged file gives false with an error text and appends
// nothing to the caller's array.
#include <string>

#include "core/CSerializer.h"
#include "palette/IPaletteFileReader.h"
#include "palette/IPaletteFileWriter.h"

class CBaseDataPtrArray;
class CFile;
class CFileOperatorChunk;
class CRuvo2Palette;

class CSerializerPaletteRuvo2 : public CSerializer, public IPaletteFileReader, public IPaletteFileWriter {
public:
    enum : uint16_t {
        kTagColorCount = 1000,
        kTagName = 1001,
        kTagColors = 1002,
        kTagAlpha = 1003,
        kTagGrouped = 1004,
        kTagComment = 1005,
    };

    int GetCaps() const override { return kCapsRead | kCapsWrite; }
    bool GetFilter(int index, std::string& description, std::string& extensions) const override;
    bool Read(const std::string& path, CBaseDataPtrArray& palettes, bool interactive) override;
    // Every palette of the document, in array order.
    bool Write(const std::string& path, CRuvo2Data& data) override;
    unsigned GetSaveFeatures() const override { return kSaveAllPalettes; }

    // Reads an open stream of any of the three kinds.
    bool ReadStream(CFile& file, CBaseDataPtrArray& palettes, bool interactive);

private:
    bool ReadCompressed(CFile& file, CBaseDataPtrArray& palettes, bool interactive);
    bool ReadJascPal(CFile& file, CBaseDataPtrArray& palettes);
    static void WritePaletteChunks(CFileOperatorChunk& writer, const CRuvo2Palette& palette);
};

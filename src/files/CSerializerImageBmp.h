#pragma once
// Windows bitmaps: uncompressed bottom-up BMPs of 1, 4, 8, 16 (5:5:5 or
// 5:6:5 bit fields) and 24 bits with an info (40, 108, 124 bytes) or core
// (12 bytes) header; one image into a document of one page and one layer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/CSerializerImageFile.h"

class CFile;

class CSerializerImageBmp : public CSerializerImageFile {
public:
    CSerializerImageBmp() : CSerializerImageFile("BMP - ビットマップ", "bmp") {}

    int GetCaps() const override { return kCapsRead | kCapsWrite; }
    unsigned GetSaveFeatures() const override { return 0x7F; }
    bool Write(const std::string& path, CRuvo2Data& data) override;

    // A whole file in memory.
    bool ReadFromBytes(const uint8_t* file, size_t size, CRuvo2Data& data);
    bool WriteTo(CFile& file, const CRuvo2Data& data);

protected:
    bool ReadOpened(CFile& file, CRuvo2Data& data, bool interactive) override;
};

// The document of a bitmap given as its header (info is the header followed
// by whatever the bitmap holds before its pixels: masks, colour table) and
// its pixel bits (bottom-up, or top-down under a negative height). Every
// size is checked against the two blocks; compressed bitmaps other than the
// 16-bit 5:6:5 and 5:5:5 bit fields are refused. False with the message in *errorText when given.
bool ReadBitmapInfoImage(const std::string& path, CRuvo2Data& data, const uint8_t* info, size_t infoSize,
                         const uint8_t* bits, size_t bitsSize, std::string* errorText);
// The same for a 12-byte core header with its three-byte colour table.
bool ReadBitmapCoreImage(const std::string& path, CRuvo2Data& data, const uint8_t* info, size_t infoSize,
                         const uint8_t* bits, size_t bitsSize, std::string* errorText);
// A packed bitmap (an info header, its masks and colour table, then the
// bits) in one block of the given size, as scanners and decoders hand them
// over; the split is checked against the block before it is read.
bool ReadPackedDibImage(const uint8_t* dib, size_t size, CRuvo2Data& data, std::string* errorText);

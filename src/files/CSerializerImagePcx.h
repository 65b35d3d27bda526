#pragma once
// ZSoft PCX files: 1-bit, 8-bit indexed and 24-bit (three planes) images,
// raw or run-length coded. Indexed documents are written as 8 bits with
// each index v stored as 255 - v and the palette in reverse order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/CSerializerImageFile.h"

class CFile;

class CSerializerImagePcx : public CSerializerImageWholeFile {
public:
    CSerializerImagePcx() : CSerializerImageWholeFile("PCX - Zsoft Paintbrush", "pcx") {}

    int GetCaps() const override { return kCapsRead | kCapsWrite; }
    unsigned GetSaveFeatures() const override { return 0x47; }
    bool Write(const std::string& path, CRuvo2Data& data) override;

    // A whole file in memory.
    bool ReadFromBytes(const uint8_t* file, size_t size, CRuvo2Data& data) override;
    bool WriteTo(CFile& file, const CRuvo2Data& data);
};

// The run-length coding of one row: runs of at most 63 equal bytes; a run of
// two or more, or a byte with both top bits set, becomes 0xC0 | count and the
// byte.
void PcxEncodeRow(const uint8_t* row, size_t size, std::vector<uint8_t>& out);
// Decodes until out is full; false when the stream ends first. Returns the
// bytes used in *used. A run reaching past the end of out is cut.
bool PcxDecode(const uint8_t* in, size_t inSize, std::vector<uint8_t>& out, size_t* used);

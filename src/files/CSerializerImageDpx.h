#pragma once
// D-Pixed files: an 8-bit image of several layers, each with its own frame
// attributes and run-coded pixels. The edit page is written with all its
// layers (bottom layer first in the file); other pages are not kept.
#include <cstdint>
#include <string>
#include <vector>

#include "files/CSerializerImageFile.h"

class CFile;

class CSerializerImageDpx : public CSerializerImageFile {
public:
    CSerializerImageDpx() : CSerializerImageFile("DPX - D-Pixed", "dpx") {}

    int GetCaps() const override { return kCapsRead | kCapsWrite; }
    unsigned GetSaveFeatures() const override { return 0x84; }
    bool Write(const std::string& path, CRuvo2Data& data) override;

    // The same on an open stream, from its current position.
    bool ReadFrom(CFile& file, CRuvo2Data& data);
    bool WriteTo(CFile& file, const CRuvo2Data& data);

private:
    bool ReadOpened(CFile& file, CRuvo2Data& data, bool) override { return ReadFrom(file, data); }
    bool ReadLayers(CFile& file, CRuvo2Data& data, uint32_t layerCount);
};

// The D-Pixed run coding: 2 to 255 equal bytes become the byte twice and the
// run length; any other byte stands for itself.
std::vector<uint8_t> DpxCompress(const uint8_t* data, size_t size);
// Expands into exactly outSize bytes; false when the input ends first, a run
// would pass the output's end or a run length is below 2.
bool DpxExpand(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize);

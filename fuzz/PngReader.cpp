// A PNG from anywhere, read into a document and as an interface picture; a
// document that reads must write and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <zlib.h>

#include "core/CRuvo2Data.h"
#include "engine/CDibSection.h"
#include "files/CSerializerImagePng.h"
#include "files/SerializerFunctions.h"
#include "platform/CFile.h"

namespace {
// Mutations rarely keep a chunk's CRC right, and a wrong CRC stops libpng
// at once; recomputing them lets the inputs reach the pixels.
std::vector<uint8_t> WithChunkCrcs(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const size_t length =
            size_t(bytes[at]) << 24 | size_t(bytes[at + 1]) << 16 | size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length > bytes.size() - at - 12) break;
        const uint32_t crc = uint32_t(crc32(0, bytes.data() + at + 4, uInt(length + 4)));
        uint8_t* out = bytes.data() + at + 8 + length;
        out[0] = uint8_t(crc >> 24), out[1] = uint8_t(crc >> 16), out[2] = uint8_t(crc >> 8), out[3] = uint8_t(crc);
        at += length + 12;
    }
    return bytes;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* raw, size_t rawSize) {
    const std::vector<uint8_t> fixed = WithChunkCrcs(raw, rawSize);
    const uint8_t* data = fixed.data();
    const size_t size = fixed.size();
    // Smaller limits keep each input quick; the checks are the same.
    static const bool limited = (SetCanvasLimits({1024, 1024}), true);
    (void)limited;
    CSerializerImagePng png;
    CMemFile file(data, size);
    CRuvo2Data document;
    if (png.ReadFrom(file, document, false)) {
        CMemFile written;
        if (!png.WriteTo(written, document)) std::abort();
        written.SeekToBegin();
        CRuvo2Data again;
        if (!png.ReadFrom(written, again, false)) std::abort();
    }
    CDibSection dib;
    ReadPngFromMemory(data, size, dib);
    return 0;
}

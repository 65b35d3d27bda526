#pragma once
// Building blocks of the targets that wrap the fuzzer's bytes into a file
// form before handing them to a reader.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The beginning of a chunked file: the magic, two zero bytes, the storage
// mode (0 stored, 1 zlib) and the body's length (32 bits, little-endian).
inline std::vector<uint8_t> ChunkedFileHeader(const std::string& magic, uint8_t mode, size_t length) {
    std::vector<uint8_t> header(magic.begin(), magic.end());
    header.insert(header.end(), {0, 0, mode});
    for (int i = 0; i < 4; ++i) header.push_back(uint8_t(length >> (8 * i)));
    return header;
}

// Appends the bytes zlib-compressed (fast level); false when zlib fails.
inline bool AppendCompressed(std::vector<uint8_t>& out, const uint8_t* data, size_t size) {
    uLongf packedSize = compressBound(uLong(size));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, data, uLong(size), 1) != Z_OK) return false;
    out.insert(out.end(), packed.begin(), packed.begin() + std::ptrdiff_t(packedSize));
    return true;
}

// Writes the bytes as the whole file at path, for readers that take a path.
inline bool WriteScratch(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

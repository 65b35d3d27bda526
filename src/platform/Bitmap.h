#pragma once
// The bitmap records of packed device-independent bitmaps (clipboard, BMP
// files): colour-table entries, three-byte colours and the 40-byte info
// header. On disk and on the clipboard every field is little-endian; the
// header is read and written field by field, never by copying the struct.
#include <cstddef>
#include <cstdint>

struct RGBQUAD {
    uint8_t rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
    bool operator==(const RGBQUAD&) const = default;
};

struct RGBTRIPLE {
    uint8_t rgbtBlue = 0, rgbtGreen = 0, rgbtRed = 0;
    bool operator==(const RGBTRIPLE&) const = default;
};

struct BITMAPINFOHEADER {
    uint32_t biSize = 0;
    int32_t biWidth = 0;
    int32_t biHeight = 0;  // positive: rows stored bottom-up
    uint16_t biPlanes = 0;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

enum : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };

constexpr size_t kBitmapInfoHeaderSize = 40;

namespace bitmap_le {
inline uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t Read32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void Write16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void Write32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
}  // namespace bitmap_le

// Reads the first 40 bytes at src (the caller has checked they are there).
inline BITMAPINFOHEADER ReadInfoHeader(const uint8_t* src) {
    using namespace bitmap_le;
    BITMAPINFOHEADER h;
    h.biSize = Read32(src);
    h.biWidth = int32_t(Read32(src + 4));
    h.biHeight = int32_t(Read32(src + 8));
    h.biPlanes = Read16(src + 12);
    h.biBitCount = Read16(src + 14);
    h.biCompression = Read32(src + 16);
    h.biSizeImage = Read32(src + 20);
    h.biXPelsPerMeter = int32_t(Read32(src + 24));
    h.biYPelsPerMeter = int32_t(Read32(src + 28));
    h.biClrUsed = Read32(src + 32);
    h.biClrImportant = Read32(src + 36);
    return h;
}

// Writes the 40 bytes of h at dst.
inline void WriteInfoHeader(uint8_t* dst, const BITMAPINFOHEADER& h) {
    using namespace bitmap_le;
    Write32(dst, h.biSize);
    Write32(dst + 4, uint32_t(h.biWidth));
    Write32(dst + 8, uint32_t(h.biHeight));
    Write16(dst + 12, h.biPlanes);
    Write16(dst + 14, h.biBitCount);
    Write32(dst + 16, h.biCompression);
    Write32(dst + 20, h.biSizeImage);
    Write32(dst + 24, uint32_t(h.biXPelsPerMeter));
    Write32(dst + 28, uint32_t(h.biYPelsPerMeter));
    Write32(dst + 32, h.biClrUsed);
    Write32(dst + 36, h.biClrImportant);
}

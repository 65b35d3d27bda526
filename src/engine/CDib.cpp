/*
 * Builds packed bitmaps in a single memory block, from top-down pixel rows or from a packed bitmap
 * supplied by someone else. Create lays out the block and sets the sizes and offsets the other
 * methods index by, so it has to succeed before SetColorTable or PackRows has any effect.
 * ReadFromGlobal checks a foreign header against the bytes given, calls Create itself and copies
 * table and rows into the normal layout. The static row functions at the end use no object state
 * and widen packed rows in buffers the caller holds.
 */
#include "engine/CDib.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/DibPixel.h"
#include "platform/Host.h"

using namespace DibPixel;

namespace {

bool IsDibDepth(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

// Rounds a row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
// words, so 16 bytes. Depth 15 counts as 16 because its pixels occupy two bytes.
int64_t Stride64(int64_t width, int bits) {
    const int64_t rowBits = width * (bits == 15 ? 16 : bits);
    return (rowBits + 31) / 32 * 4;
}

void WriteMasks565(uint8_t* at) {
    bitmap_le::Write32(at, kMaskRed565);
    bitmap_le::Write32(at + 4, kMaskGreen565);
    bitmap_le::Write32(at + 8, kMaskBlue565);
}

}  // namespace

int CDib::GetDibStride(int width, int bits) { return int(Stride64(width, bits)); }

int CDib::GetBytesPerPixel(int bits) {
    switch (bits) {
    case 1:
    case 4:
    case 8: return 1;
    case 15:
    case 16: return 2;
    case 24: return 3;
    case 32: return 4;
    default: return 0;
    }
}

bool CDib::IsBitfields565(const uint8_t* packed, size_t size) {
    if (!packed || size < kBitmapInfoHeaderSize + 12) return false;
    const BITMAPINFOHEADER h = ReadInfoHeader(packed);
    return h.biBitCount == 16 && h.biCompression == BI_BITFIELDS && bitmap_le::Read32(packed + 40) == kMaskRed565 &&
           bitmap_le::Read32(packed + 44) == kMaskGreen565 && bitmap_le::Read32(packed + 48) == kMaskBlue565;
}

// The tests come before any member changes, so a refused call leaves the earlier bitmap intact.
bool CDib::Create(int width, int height, int bits, int colors) {
    if (!IsDibDepth(bits) || width < 1 || height < 1) return false;
    const int tableMax = bits <= 8 ? 1 << bits : 0;
    // A table shorter than one entry would leave readers taking pixels for
    // colours, so an indexed DIB always gets one.
    const int colorCount = bits > 8 ? 0 : (colors < 1 ? tableMax : std::min(colors, tableMax));
    const int64_t stride = Stride64(width, bits);
    // Depth 16 stores three 4-byte masks where an indexed depth has its table. A 16-colour table
    // takes 64 bytes and puts the pixels at 40 + 64 = 104.
    const int64_t extra = bits == 16 ? 12 : int64_t(colorCount) * 4;
    const int64_t blockSize = stride * height + extra + int64_t(kBitmapInfoHeaderSize);
    if (blockSize > INT_MAX) return false;

    m_block.assign(size_t(blockSize), 0);
    m_width = width;
    m_height = height;
    m_bits = bits;
    m_colorCount = colorCount;
    m_stride = int(stride);
    m_pixelOffset = kBitmapInfoHeaderSize + size_t(extra);

    BITMAPINFOHEADER h;
    h.biSize = kBitmapInfoHeaderSize;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = uint16_t(bits == 15 ? 16 : bits);
    h.biCompression = bits == 16 ? BI_BITFIELDS : BI_RGB;
    h.biClrUsed = colorCount == tableMax ? 0 : uint32_t(colorCount);
    WriteInfoHeader(m_block.data(), h);
    if (bits == 16) WriteMasks565(m_block.data() + kBitmapInfoHeaderSize);
    return true;
}

// The bound is m_colorCount, which Create sets to 0 above 8 bits; that keeps colours from
// overwriting the 5:6:5 masks at the same offset.
void CDib::SetColorTable(const RGBQUAD* table) {
    if (IsEmpty() || !table) return;
    uint8_t* at = m_block.data() + kBitmapInfoHeaderSize;
    for (int i = 0; i < m_colorCount; ++i, at += 4) {
        at[0] = table[i].rgbBlue;
        at[1] = table[i].rgbGreen;
        at[2] = table[i].rgbRed;
        at[3] = table[i].rgbReserved;
    }
}

RGBQUAD CDib::GetColor(int index) const {
    if (IsEmpty() || index < 0 || index >= m_colorCount) return {};
    const uint8_t* at = m_block.data() + kBitmapInfoHeaderSize + size_t(index) * 4;
    return {at[0], at[1], at[2], at[3]};
}

void CDib::PackRows(const uint8_t* source, int sourceRowLength) {
    if (IsEmpty() || !source) return;
    if (m_bits == 32) {
        AfxMessageBox("未実装", MB_OK);
        return;
    }
    const ptrdiff_t pitch = ptrdiff_t(sourceRowLength) * (m_bits <= 8 ? 1 : 3);
    for (int j = 0; j < m_height; ++j) {
        const uint8_t* s = source + pitch * j;
        // Source rows run top-down and stored rows bottom-up, so at height 3 row 0 goes to stored
        // row 2. Row padding keeps the zeros Create wrote.
        uint8_t* d = m_block.data() + m_pixelOffset + size_t(m_height - 1 - j) * size_t(m_stride);
        switch (m_bits) {
        case 1:
            // The leftmost pixel takes the highest bit: pixel 9 goes to byte 1 with mask 0x40.
            // Since bits are or-ed in, a second PackRows without a new Create would mix both
            // pictures.
            for (int i = 0; i < m_width; ++i)
                if (s[i] & 1) d[i / 8] |= uint8_t(0x80 >> (i % 8));
            break;
        case 4:
            for (int i = 0; i < m_width; ++i) d[i / 2] |= uint8_t((s[i] & 0x0F) << (i % 2 ? 0 : 4));
            break;
        case 8: std::memcpy(d, s, size_t(m_width)); break;
        case 15:
            for (int i = 0; i < m_width; ++i, s += 3) Store16(d + 2 * i, Pack555(s[0], s[1], s[2]));
            break;
        case 16:
            for (int i = 0; i < m_width; ++i, s += 3) Store16(d + 2 * i, Pack565(s[0], s[1], s[2]));
            break;
        case 24: std::memcpy(d, s, size_t(m_width) * 3); break;
        }
    }
}

bool CDib::CopyToClipboard(IDibClipboard& clipboard) const {
    if (IsEmpty()) return false;
    return clipboard.SetDib(m_block.data(), m_block.size());
}

void CDib::Free() {
    m_block.clear();
    m_block.shrink_to_fit();
    m_width = m_height = m_bits = m_stride = 0;
    m_colorCount = 256;
    m_pixelOffset = 0;
}

// Frees first, so each false return leaves the object empty; data must therefore not point into
// this object's own block.
bool CDib::ReadFromGlobal(const void* data, size_t size) {
    Free();
    if (!data || size < kBitmapInfoHeaderSize || size > size_t(INT_MAX)) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    const BITMAPINFOHEADER h = ReadInfoHeader(bytes);
    const int bits = h.biBitCount;
    if (h.biSize < kBitmapInfoHeaderSize || h.biSize > size) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    const bool bitfields = h.biCompression == BI_BITFIELDS;
    if (!(h.biCompression == BI_RGB || (bitfields && (bits == 16 || bits == 32)))) return false;
    // INT32_MIN has no positive counterpart, so the negation below would overflow.
    if (h.biWidth < 1 || h.biHeight == 0 || h.biHeight == INT32_MIN) return false;
    if (bits <= 8 && h.biClrUsed > 256) return false;

    const int width = h.biWidth;
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // The masks sit at byte 40, behind a 40-byte header or inside a longer one.
    const uint64_t maskBytes = bitfields && h.biSize < 52 ? 52 - h.biSize : 0;
    // A table may follow even a true-colour header (biClrUsed entries); the
    // pixels come after it.
    const uint64_t tableEntries = h.biClrUsed ? h.biClrUsed : (bits <= 8 ? 1u << bits : 0);
    const uint64_t tableOffset = uint64_t(h.biSize) + maskBytes;
    const uint64_t pixelOffset = tableOffset + tableEntries * 4;
    const uint64_t stride = uint64_t(Stride64(width, bits));
    // Dividing the remaining bytes by the stride avoids a product that a huge height could
    // overflow. Once this passes, table and rows lie within size, and so do the masks read next,
    // since maskBytes puts the pixel offset at 52 or more.
    if (pixelOffset > size || (size - pixelOffset) / stride < uint64_t(height)) return false;

    const bool is565 = bits == 16 && bitfields && bitmap_le::Read32(bytes + 40) == kMaskRed565 &&
                       bitmap_le::Read32(bytes + 44) == kMaskGreen565 && bitmap_le::Read32(bytes + 48) == kMaskBlue565;
    const int depth = bits == 16 && !is565 ? 15 : bits;
    if (!Create(width, height, depth, bits <= 8 ? int(tableEntries) : 0)) return false;

    if (bits <= 8) {
        // A 4-bit source may declare 256 entries while Create keeps 16, so the smaller count is
        // copied; pixelOffset still skips the full declared table.
        const size_t entries = std::min<size_t>(size_t(m_colorCount), size_t(tableEntries));
        std::memcpy(m_block.data() + kBitmapInfoHeaderSize, bytes + tableOffset, entries * 4);
    }
    const uint8_t* src = bytes + pixelOffset;
    const bool topDown = h.biHeight < 0;
    // Both strides come from Stride64 for the same width and bit count, so whole rows can be
    // copied, padding included. A top-down source is turned bottom-up on the way.
    for (int r = 0; r < height; ++r) {
        const int target = topDown ? height - 1 - r : r;
        std::memcpy(m_block.data() + m_pixelOffset + size_t(target) * size_t(m_stride), src + size_t(r) * stride,
                    size_t(m_stride));
    }
    return true;
}

bool CDib::ReadFromGlobal(HGLOBAL block) {
    Free();
    const size_t size = GlobalSize(block);
    if (!block || size > size_t(INT_MAX)) return false;
    const void* data = GlobalLock(block);
    if (!data) return false;
    const bool read = ReadFromGlobal(data, size);
    GlobalUnlock(block);
    return read;
}

// Takes the highest bit first, the reverse of the packing in PackRows: pixel 10 is bit 5 of byte
// 1. Destination padding is left alone.
void CDib::Unpack1BitRows(uint8_t* dst, ptrdiff_t dstStep, int width, int height, const uint8_t* src,
                          ptrdiff_t srcStep) {
    for (int y = 0; y < height; ++y) {
        uint8_t* d = dst + y * dstStep;
        const uint8_t* s = src + y * srcStep;
        for (int i = 0; i < width; ++i) d[i] = (s[i >> 3] >> (7 - (i & 7))) & 1;
    }
}

// The high half comes first: byte 0x3A gives indices 3 and 10. With an odd width the low half of
// the last byte is ignored.
void CDib::Unpack4BitRows(uint8_t* dst, ptrdiff_t dstStep, int width, int height, const uint8_t* src,
                          ptrdiff_t srcStep) {
    for (int y = 0; y < height; ++y) {
        uint8_t* d = dst + y * dstStep;
        const uint8_t* s = src + y * srcStep;
        for (int i = 0; i < width; ++i) d[i] = i & 1 ? s[i >> 1] & 0x0F : s[i >> 1] >> 4;
    }
}

void CDib::Convert555RowsTo24Bit(uint8_t* dst, ptrdiff_t dstStep, int width, int height, const uint8_t* src,
                                 ptrdiff_t srcStep) {
    for (int y = 0; y < height; ++y) {
        uint8_t* d = dst + y * dstStep;
        const uint8_t* s = src + y * srcStep;
        for (int i = 0; i < width; ++i) Unpack555(Load16(s + 2 * i), d + 3 * i);
    }
}

void CDib::Convert565RowsTo24Bit(uint8_t* dst, ptrdiff_t dstStep, int width, int height, const uint8_t* src,
                                 ptrdiff_t srcStep) {
    for (int y = 0; y < height; ++y) {
        uint8_t* d = dst + y * dstStep;
        const uint8_t* s = src + y * srcStep;
        for (int i = 0; i < width; ++i) Unpack565(Load16(s + 2 * i), d + 3 * i);
    }
}

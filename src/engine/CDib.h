#pragma once
// A packed device-independent bitmap in one block: the 40-byte info header,
// the colour table (1, 4, 8 bits) or three masks (16 bits, 5:6:5), then the
// rows bottom-up, each padded to 4 bytes. It is the clipboard's standard
// bitmap; its static row functions also serve the image readers.
//
// A block read from outside (ReadFromGlobal) is checked against its own size
// and rebuilt in this layout, so that every CDib holds the header at byte 0,
// the table at byte 40 and bottom-up rows behind it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Clipboard.h"

// The clipboard's standard bitmap (CF_DIB), as much of the clipboard as a
// packed bitmap needs.
class IDibClipboard {
public:
    virtual ~IDibClipboard() = default;
    // Puts a copy of the packed bitmap on the clipboard; false when it cannot.
    virtual bool SetDib(const uint8_t* block, size_t size) = 0;
};

class CDib {
public:
    CDib() = default;
    virtual ~CDib() = default;
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;

    // Depths 1, 4, 8, 15 (stored as 16 bits 5:5:5), 16 (5:6:5), 24, 32; a new
    // zeroed block. False for another depth or an impossible size.
    bool Create(int width, int height, int bits, int colors = 256);
    // Copies GetColorCount() entries.
    void SetColorTable(const RGBQUAD* table);
    // Fills the pixels from top-down rows: one byte a pixel (an index) up to 8
    // bits, three bytes blue, green, red for 15, 16 and 24 bits; rows are
    // sourceRowLength pixels apart. 1- and 4-bit pixels are or-ed in.
    void PackRows(const uint8_t* source, int sourceRowLength);
    bool CopyToClipboard(IDibClipboard& clipboard) const;
    // Takes a copy of a packed bitmap from outside (the clipboard's memory, a
    // file's body). Every size is checked against the bytes given; false and
    // empty for anything it cannot read.
    bool ReadFromGlobal(const void* data, size_t size);
    // The same from a memory block (clipboard data, borrowed: it is only locked
    // for the copy); false without a block or when it cannot be locked.
    bool ReadFromGlobal(HGLOBAL block);
    void Free();

    bool IsEmpty() const { return m_block.empty(); }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBits() const { return m_bits; }
    int GetColorCount() const { return m_colorCount; }
    int GetStride() const { return m_stride; }
    const uint8_t* GetBlock() const { return m_block.data(); }
    size_t GetBlockSize() const { return m_block.size(); }
    // First byte of the bottom row.
    uint8_t* GetPixels() { return IsEmpty() ? nullptr : m_block.data() + m_pixelOffset; }
    const uint8_t* GetPixels() const { return IsEmpty() ? nullptr : m_block.data() + m_pixelOffset; }
    // Image row y (0 at the top).
    const uint8_t* GetRow(int y) const { return GetPixels() + ptrdiff_t(m_height - 1 - y) * m_stride; }
    RGBQUAD GetColor(int index) const;

    static int GetDibStride(int width, int bits);
    static int GetBytesPerPixel(int bits);
    // A 16-bit BI_BITFIELDS header with the masks 0xF800, 0x07E0, 0x001F.
    static bool IsBitfields565(const uint8_t* packed, size_t size);

    // Steps are in bytes and may be negative to walk bottom-up rows.
    static void Unpack1BitRows(uint8_t* dst, ptrdiff_t dstStep, int width, int height, const uint8_t* src,
                               ptrdiff_t srcStep);
    static void Unpack4BitRows(uint8_t* dst, ptrdiff_t dstStep, int width, int height, const uint8_t* src,
                               ptrdiff_t srcStep);
    static void Convert555RowsTo24Bit(uint8_t* dst, ptrdiff_t dstStep, int width, int height, const uint8_t* src,
                                      ptrdiff_t srcStep);
    static void Convert565RowsTo24Bit(uint8_t* dst, ptrdiff_t dstStep, int width, int height, const uint8_t* src,
                                      ptrdiff_t srcStep);

private:
    std::vector<uint8_t> m_block;
    int m_width = 0;
    int m_height = 0;
    int m_bits = 0;
    int m_colorCount = 256;
    int m_stride = 0;
    size_t m_pixelOffset = 0;
};

/*
 * Decodes a MAG image from a stream into a document. ReadFrom loads the rest of the stream into
 * memory, checks the magic, skips the comment and lets ParseHeader turn the header into absolute
 * offsets. MagDecoder then moves three cursors through that same buffer: flag A bits, flag B bytes
 * and literal pixel bytes. CreateImageData is called only once the bitmap is complete, so a
 * damaged file is refused before the document is touched; the layer and the palette are filled
 * last.
 */
#include "files/CSerializerImageMag.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "files/SerializerFunctions.h"
#include "platform/Bitmap.h"
#include "platform/CFile.h"

namespace {

using bitmap_le::Read16;
using bitmap_le::Read32;

constexpr char kMagic[] = "MAKI02  ";
constexpr size_t kMagicSize = 8;
constexpr size_t kHeaderSize = 32;
constexpr uint8_t kCommentEnd = 0x1A;
constexpr uint8_t kMode256 = 0x80;

const char kNotMag[] = "MAGファイルではありません。";
const char kReadError[] = "MAGファイル読み込み中にエラーが発生しました。";
const char kNoMemory[] = "メモリ不足です。";

// Where copy flag n takes its two bytes from: dx cells to the left, dy rows up.
struct CopyOffset {
    int dx, dy;
};
// The index is a four-bit flag, so sixteen entries cover all its values. Entry 0 is not used as an
// offset, because PutCell treats flag 0 as a literal.
constexpr CopyOffset kCopyOffsets[16] = {
    {0, 0}, {1, 0}, {2, 0}, {4, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2},
    {2, 2}, {0, 4}, {1, 4}, {2, 4}, {0, 8}, {1, 8}, {2, 8}, {0, 16},
};

struct MagHeader {
    bool colors256 = false;
    int64_t width = 0, height = 0;
    uint64_t flagA = 0, flagB = 0, pixels = 0;  // offsets in the file
    size_t palette = 0;
};

MagHeader ParseHeader(const std::vector<uint8_t>& file, size_t start) {
    const uint8_t* h = file.data() + start;
    MagHeader header;
    header.colors256 = h[3] & kMode256;
    // Columns are widened to whole units of four bytes, which is what one flag byte (two cells)
    // covers. In 16 colours, xStart 5 and xEnd 10 give 10 / 8 - 5 / 8 + 1 = 2 units, so a width of
    // 16.
    const int unit = header.colors256 ? 4 : 8;
    const int xStart = Read16(h + 4), yStart = Read16(h + 6), xEnd = Read16(h + 8), yEnd = Read16(h + 10);
    header.width = xEnd < xStart ? 0 : (int64_t(xEnd / unit) - xStart / unit + 1) * unit;
    header.height = int64_t(yEnd) - yStart + 1;
    // The stored offsets count from the header, not from the start of the file. Adding in 64 bits
    // keeps a large offset from wrapping, so the decoder's end checks still catch it.
    header.flagA = start + uint64_t(Read32(h + 12));
    header.flagB = start + uint64_t(Read32(h + 16));
    header.pixels = start + uint64_t(Read32(h + 24));
    header.palette = start + kHeaderSize;
    return header;
}

// The MAG version 2 decoder over the whole file in memory; every read is
// checked against its end.
class MagDecoder {
public:
    MagDecoder(const std::vector<uint8_t>& file, const MagHeader& header)
        : m_file(file),
          m_a(header.flagA),
          m_b(header.flagB),
          m_p(header.pixels),
          m_rowBytes(size_t(header.colors256 ? header.width : header.width / 2)),
          m_height(size_t(header.height)) {}

    bool Decode(std::vector<uint8_t>& out) {
        out.assign(m_rowBytes * m_height, 0);
        const size_t cells = m_rowBytes / 2;
        // The flags live across rows: a set flag A bit XORs one flag B byte into the value left by
        // the row above, and a clear bit repeats that value. With 0x10 above and 0x30 read, the
        // new flag is 0x20.
        std::vector<uint8_t> flags(cells / 2, 0);
        for (size_t y = 0; y < m_height; ++y) {
            uint8_t* row = out.data() + y * m_rowBytes;
            for (size_t x = 0; x < flags.size(); ++x) {
                int bit = NextFlagABit();
                if (bit < 0) return false;
                if (bit) {
                    if (m_b >= m_file.size()) return false;
                    flags[x] ^= m_file[size_t(m_b++)];
                }
                if (!PutCell(out, row, y, x * 2, flags[x] >> 4) || !PutCell(out, row, y, x * 2 + 1, flags[x] & 15))
                    return false;
            }
        }
        return true;
    }

private:
    // Bits come highest first; -1 marks the end of the data and stays distinct from the bit values
    // 0 and 1.
    int NextFlagABit() {
        if (m_a >= m_file.size()) return -1;
        const int bit = (m_file[size_t(m_a)] >> (7 - m_bit)) & 1;
        if (++m_bit == 8) {
            m_bit = 0;
            ++m_a;
        }
        return bit;
    }

    bool PutCell(const std::vector<uint8_t>& out, uint8_t* row, size_t y, size_t cell, int flag) {
        uint8_t* target = row + cell * 2;
        if (flag == 0) {
            if (m_p + 2 > m_file.size()) return false;
            std::memcpy(target, m_file.data() + m_p, 2);
            m_p += 2;
            return true;
        }
        const CopyOffset offset = kCopyOffsets[flag];
        // A copy may not reach above the first row or left of the first column. With dy 0 the
        // source lies in the row being built, so cells must be filled from left to right.
        if (y < size_t(offset.dy) || cell < size_t(offset.dx)) return false;
        std::memcpy(target, out.data() + (y - size_t(offset.dy)) * m_rowBytes + (cell - size_t(offset.dx)) * 2, 2);
        return true;
    }

    const std::vector<uint8_t>& m_file;
    uint64_t m_a, m_b, m_p;
    int m_bit = 0;
    size_t m_rowBytes, m_height;
};

void CopyPixels(const std::vector<uint8_t>& bitmap, bool colors256, CLayer& layer) {
    uint8_t* pixels = layer.GetPixels();
    if (colors256) {
        std::memcpy(pixels, bitmap.data(), layer.GetPixelBytes());
        return;
    }
    for (size_t i = 0, n = layer.GetPixelBytes() / 2; i < n; ++i) {
        // A source byte holds two pixels, the left one in the high half: 0x3A becomes 3 and 10.
        pixels[i * 2] = bitmap[i] >> 4;
        pixels[i * 2 + 1] = bitmap[i] & 15;
    }
}

void CopyPalette(const uint8_t* grb, CRuvo2Palette& palette) {
    for (int i = 0; i < palette.GetColorCount(); ++i, grb += 3) {
        uint8_t* bgr = palette.GetColor(i);
        // The file stores green, red, blue; the palette wants blue, green, red.
        bgr[0] = grb[2];
        bgr[1] = grb[0];
        bgr[2] = grb[1];
    }
    palette.RebuildColorTable();
}

}  // namespace

bool CSerializerImageMag::ReadFrom(CFile& file, CRuvo2Data& data) {
    m_errorText.clear();
    std::vector<uint8_t> bytes, bitmap;
    try {
        const uint64_t length = file.GetLength() - std::min(file.GetPosition(), file.GetLength());
        // Read takes a 32-bit count, so a longer stream is reported as out of memory instead of
        // being cut by the cast.
        if (length > UINT32_MAX) throw std::bad_alloc();
        bytes.resize(size_t(length));
        if (file.Read(bytes.data(), uint32_t(length)) != length) {
            m_errorText = kReadError;
            return false;
        }
    } catch (const std::bad_alloc&) {
        m_errorText = kNoMemory;
        return false;
    } catch (const CFileException&) {
        m_errorText = kReadError;
        return false;
    }
    if (bytes.size() < kMagicSize || std::memcmp(bytes.data(), kMagic, kMagicSize) != 0) {
        m_errorText = kNotMag;
        return false;
    }
    const auto end = std::find(bytes.begin() + kMagicSize, bytes.end(), kCommentEnd);
    if (end == bytes.end()) {
        m_errorText = kNotMag;
        return false;
    }
    const size_t start = size_t(end - bytes.begin()) + 1;
    if (bytes.size() - start < kHeaderSize) {
        m_errorText = kReadError;
        return false;
    }
    const MagHeader header = ParseHeader(bytes, start);
    if (!CheckCanvasSize(header.width, header.height, &m_errorText)) return false;
    const int colorCount = header.colors256 ? 256 : 16;
    // The header check above ensures that header.palette is not past the end, so this subtraction
    // cannot wrap.
    if (bytes.size() - header.palette < size_t(colorCount) * 3) {
        m_errorText = kReadError;
        return false;
    }
    try {
        if (!MagDecoder(bytes, header).Decode(bitmap)) {
            m_errorText = kReadError;
            return false;
        }
    } catch (const std::bad_alloc&) {
        m_errorText = kNoMemory;
        return false;
    }
    if (!CreateImageData(data, int(header.width), int(header.height), header.colors256 ? 8 : 4, colorCount,
                         m_errorText))
        return false;
    CopyPixels(bitmap, header.colors256, *data.GetPage(0)->GetLayer(0));
    CopyPalette(bytes.data() + header.palette, *data.GetCurrentPalette());
    return true;
}

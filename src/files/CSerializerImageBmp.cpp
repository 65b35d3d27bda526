/*
 * Reads bitmaps from files, memory blocks and packed DIBs, and writes the current page's edit
 * layer as a bitmap file. The entry points locate the header and the pixel bits, ReadInfoImage or
 * ReadCoreImage turns the header into a BitmapLayout, and BuildImage creates the document from it.
 * Bits lets that path serve both memory and an open file. Indexed pixels are held one per byte and
 * 15 and 16-bit pixels as 24-bit ones, so reading unpacks and WriteTo packs again.
 */
#include "files/CSerializerImageBmp.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CDib.h"
#include "files/SerializerFunctions.h"
#include "platform/Bitmap.h"
#include "platform/CFile.h"

namespace {

using bitmap_le::Read16;
using bitmap_le::Read32;
using bitmap_le::Write16;
using bitmap_le::Write32;

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kCoreHeaderSize = 12;

const char kNotBitmap[] = "このファイルはビットマップ形式ではありません。";
const char kUnsupported[] = "このビットマップファイルには対応しておりません。";
const char kDamaged[] = "ファイルが壊れているか、読み込めない形式です。";
const char kBadBitCount[] = "対応していないビット数です。";
const char kNothingToWrite[] = "保存する画像がありません。";
const char kReadFailed[] = "ファイルの読み込みに失敗しました。";
const char kTooLarge[] = "ファイルが大きすぎるため読み込むことができません。";
const char kNoMemory[] = "メモリが不足しています。";

// Returns false so that a caller can set the message and leave in one statement; a null errorText
// drops the message.
bool Fail(std::string* errorText, const char* message) {
    if (errorText) *errorText = message;
    return false;
}

// The pixels of the bits unpacked into the layer: the last row of the bits is
// the top row of the image unless the bitmap is stored top-down.
void UnpackRows(CLayer& layer, int bits, const uint8_t* src, int stride, bool topDown) {
    const int width = layer.GetWidth(), height = layer.GetHeight();
    const ptrdiff_t dstStep = ptrdiff_t(width) * layer.GetBytesPerPixel();
    // Both orders become one walk from the image's top row. With 3 rows of 8 bytes stored
    // bottom-up, top is src + 16 and step is -8.
    const uint8_t* top = topDown ? src : src + ptrdiff_t(height - 1) * stride;
    const ptrdiff_t step = topDown ? stride : -ptrdiff_t(stride);
    uint8_t* dst = layer.GetPixels();
    switch (bits) {
    case 1: CDib::Unpack1BitRows(dst, dstStep, width, height, top, step); break;
    case 4: CDib::Unpack4BitRows(dst, dstStep, width, height, top, step); break;
    case 15: CDib::Convert555RowsTo24Bit(dst, dstStep, width, height, top, step); break;
    case 16: CDib::Convert565RowsTo24Bit(dst, dstStep, width, height, top, step); break;
    default:
        // Depths 8 and 24 are already in the layer's form; only the pixel bytes are copied and the
        // padding at the end of each stored row is left behind.
        for (int y = 0; y < height; ++y) std::memcpy(dst + y * dstStep, top + ptrdiff_t(y) * step, size_t(dstStep));
        break;
    }
}

// The pixel bits: a block in memory, or the rest of an open file from an
// offset.
struct Bits {
    // Either memory or file is set, and BuildImage picks the way to read by whether file is null.
    // size is the number of bytes available, against which the rows are checked.
    const uint8_t* memory = nullptr;
    CFile* file = nullptr;
    uint64_t offset = 0;
    size_t size = 0;
};

// Reads count bytes at the file's current position; false when fewer come.
bool ReadExactly(CFile& file, uint8_t* to, size_t count) {
    while (count > 0) {
        // CFile::Read takes a 32-bit count, so larger reads go in pieces of at most 1 GiB.
        const auto part = uint32_t(std::min<size_t>(count, size_t(1) << 30));
        if (file.Read(to, part) != part) return false;
        to += part;
        count -= part;
    }
    return true;
}

// The rows from the file: straight into the layer where they are stored as
// the layer keeps them (8 and 24 bits), otherwise through a block unpacked
// as from memory. File rows come in order; a bottom-up file fills the layer
// from its last row.
bool ReadRows(CLayer& layer, int bits, const Bits& from, int stride, bool topDown) {
    const int height = layer.GetHeight();
    CFile& file = *from.file;
    file.Seek(int64_t(from.offset), CFile::begin);
    if (bits != 8 && bits != 24) {
        // Packed rows need their whole block in memory beside the layer, because their size
        // differs from that of the unpacked rows.
        std::vector<uint8_t> block(size_t(stride) * size_t(height));
        if (!ReadExactly(file, block.data(), block.size())) return false;
        UnpackRows(layer, bits, block.data(), stride, topDown);
        return true;
    }
    const size_t rowBytes = size_t(layer.GetWidth()) * size_t(layer.GetBytesPerPixel());
    // Five pixels of 24 bits take 15 bytes in a row of 16, so one byte is skipped between rows.
    const size_t padding = size_t(stride) - rowBytes;
    uint8_t* pixels = layer.GetPixels();
    for (int r = 0; r < height; ++r) {
        const int y = topDown ? r : height - 1 - r;
        if (!ReadExactly(file, pixels + size_t(y) * rowBytes, rowBytes)) return false;
        if (padding && r + 1 < height) file.Seek(int64_t(padding), CFile::current);
    }
    return true;
}

// Creates and fills the document once the header is understood and the
// canvas size checked.
struct BitmapLayout {
    // 64 bits wide so that a stored height of -2147483648 can be negated without overflow.
    int64_t width = 0, height = 0;
    int depth = 0;       // 1, 4, 8, 15, 16, 24
    int colorCount = 0;  // table entries used (indexed), 256 above 8 bits
    // Points into the caller's header bytes, which must stay alive until BuildImage returns; it
    // stays null above 8 bits.
    const uint8_t* table = nullptr;
    int entrySize = 4;
    bool topDown = false;
};

bool IsReadableDepth(int depth) {
    return depth == 1 || depth == 4 || depth == 8 || depth == 15 || depth == 16 || depth == 24;
}

bool BuildImage(CRuvo2Data& data, const BitmapLayout& layout, const Bits& bits, std::string* errorText) {
    std::string message;
    // Before the row arithmetic, so that an absurd bit count is named as such.
    if (!IsReadableDepth(layout.depth)) return Fail(errorText, kBadBitCount);
    // 15-bit pixels occupy 16 bits in the file. Rows are padded to a multiple of four bytes, so 3
    // pixels of 24 bits take 12 bytes, not 9.
    const int stride = CDib::GetDibStride(int(layout.width), layout.depth == 15 ? 16 : layout.depth);
    // Checked before the document is created, so a file cut short is refused before memory is
    // taken for its canvas. An image of 100 by 100 at 24 bits needs 30000 bytes.
    if (uint64_t(stride) * uint64_t(layout.height) > bits.size) return Fail(errorText, kDamaged);
    // From here on the document is set up; if reading the rows fails later, it is left partly
    // filled and the caller has to go by the false result.
    if (!CreateImageData(data, int(layout.width), int(layout.height), layout.depth, layout.colorCount, message)) {
        if (errorText) *errorText = message;
        return false;
    }
    CRuvo2Palette& palette = *data.GetCurrentPalette();
    if (layout.depth <= 8) {
        for (int i = 0; i < layout.colorCount && i < palette.GetColorCount(); ++i)
            std::memcpy(palette.GetColor(i), layout.table + size_t(i) * size_t(layout.entrySize), 3);
        palette.RebuildColorTable();
    }
    CLayer& layer = *data.GetPage(0)->GetLayer(0);
    if (!bits.file)
        UnpackRows(layer, layout.depth, bits.memory, stride, layout.topDown);
    else if (!ReadRows(layer, layout.depth, bits, stride, layout.topDown))
        return Fail(errorText, kReadFailed);
    if (layout.depth <= 8) CoverPaletteIndices(data, layer);
    return true;
}

bool IsIndexedDepth(int bits) { return bits == 1 || bits == 4 || bits == 8; }

// 16-bit pixels: 5:5:5 unless bit fields say 5:6:5; other masks are refused.
int SixteenBitDepth(uint32_t compression, const uint8_t* masks) {
    // Uncompressed 16-bit pixels are 5:5:5 by definition and need no masks. The result 0 tells
    // ReadInfoImage to refuse the file.
    if (compression == BI_RGB) return 15;
    if (compression != BI_BITFIELDS || !masks) return 0;
    const uint32_t r = Read32(masks), g = Read32(masks + 4), b = Read32(masks + 8);
    if (r == 0xF800 && g == 0x07E0 && b == 0x001F) return 16;
    if (r == 0x7C00 && g == 0x03E0 && b == 0x001F) return 15;
    return 0;
}

void PackRow(const uint8_t* in, int width, int depth, uint8_t* out) {
    switch (depth) {
    case 1:
    case 4: {
        // The leftmost pixel takes the highest bits: at depth 4 the values 0xA and 0x3 become the
        // byte 0xA3. The bits are ORed in, so out must be zero on entry.
        const int perByte = 8 / depth, mask = (1 << depth) - 1;
        for (int x = 0; x < width; ++x) out[x / perByte] |= uint8_t((in[x] & mask) << (8 - depth * (x % perByte + 1)));
        break;
    }
    case 8: std::memcpy(out, in, size_t(width)); break;
    case 15:
    case 16:
        for (int x = 0; x < width; ++x, in += 3) {
            const int b = in[0], g = in[1], r = in[2];
            // The low bits of each colour are cut off, not rounded. Red 255, green 128, blue 0
            // gives 0x7E00 at depth 15 and 0xFC00 at depth 16, where green keeps six bits.
            const uint16_t v = depth == 15 ? uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3))
                                           : uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
            Write16(out + 2 * x, v);
        }
        break;
    default: std::memcpy(out, in, size_t(width) * 3); break;
    }
}

bool ReadInfoImage(CRuvo2Data& data, const uint8_t* info, size_t infoSize, const Bits& bits, std::string* errorText) {
    if (!info || infoSize < kInfoHeaderSize) return Fail(errorText, kDamaged);
    const uint32_t headerSize = Read32(info);
    // headerSize comes from the data itself, so it is held against the bytes present before it is
    // used to find the colour table.
    if (headerSize < kInfoHeaderSize || headerSize > infoSize) return Fail(errorText, kDamaged);
    BitmapLayout layout;
    layout.width = int32_t(Read32(info + 4));
    layout.height = int32_t(Read32(info + 8));
    // A negative height marks rows stored from the top: -200 means 200 rows, top row first.
    if (layout.height < 0) {
        layout.topDown = true;
        layout.height = -layout.height;
    }
    const int bitCount = Read16(info + 14);
    const uint32_t compression = Read32(info + 16);
    const uint32_t used = Read32(info + 32);
    layout.depth = bitCount;
    // Has to come before BuildImage, which narrows both sides to int and computes the row size
    // from them.
    if (!CheckCanvasSize(layout.width, layout.height, errorText)) return false;
    // A bit count no document takes is named as such whatever the compression.
    if (!IsReadableDepth(bitCount)) return Fail(errorText, kBadBitCount);
    if (bitCount == 16) {
        // The masks start at byte 40 in every accepted header: behind a 40-byte one, or as the
        // next fields inside a longer one. One offset therefore serves both.
        const bool hasMasks = infoSize >= kInfoHeaderSize + 12;
        layout.depth = SixteenBitDepth(compression, hasMasks ? info + kInfoHeaderSize : nullptr);
        if (layout.depth == 0) return Fail(errorText, kUnsupported);
    } else if (compression != BI_RGB) {
        return Fail(errorText, kUnsupported);
    }
    if (IsIndexedDepth(bitCount)) {
        const uint32_t tableMax = 1u << bitCount;
        if (used > tableMax) return Fail(errorText, kDamaged);
        // A count of 0 stands for the full table: at 4 bits that is 16 entries or 64 bytes, so a
        // 40-byte header needs an infoSize of at least 104.
        layout.colorCount = used ? int(used) : int(tableMax);
        if (uint64_t(headerSize) + uint64_t(layout.colorCount) * 4 > infoSize) return Fail(errorText, kDamaged);
        layout.table = info + headerSize;
    } else {
        layout.colorCount = 256;
    }
    return BuildImage(data, layout, bits, errorText);
}

bool ReadCoreImage(CRuvo2Data& data, const uint8_t* info, size_t infoSize, const Bits& bits, std::string* errorText) {
    if (!info || infoSize < kCoreHeaderSize) return Fail(errorText, kDamaged);
    BitmapLayout layout;
    // The short header has unsigned 16-bit sides, so its rows are always bottom-up, and it has no
    // compression field.
    layout.width = Read16(info + 4);
    layout.height = Read16(info + 6);
    const int bitCount = Read16(info + 10);
    layout.depth = bitCount;
    if (!CheckCanvasSize(layout.width, layout.height, errorText)) return false;
    if (IsIndexedDepth(bitCount)) {
        // No count is stored, so the table is taken as full: at 8 bits 256 entries of three bytes,
        // which with the header makes 780 bytes.
        layout.colorCount = 1 << bitCount;
        if (kCoreHeaderSize + size_t(layout.colorCount) * 3 > infoSize) return Fail(errorText, kDamaged);
        layout.table = info + kCoreHeaderSize;
        layout.entrySize = 3;
    } else {
        layout.colorCount = 256;
    }
    return BuildImage(data, layout, bits, errorText);
}

// The file header's pixel offset, checked against the file's size; 0 with
// the message when the start is no bitmap's. start holds the first
// min(size, 18) bytes.
uint32_t PixelOffset(const uint8_t* start, uint64_t size, std::string& errorText) {
    // An accepted offset is at least 14, the length of the file header, which leaves 0 free to
    // mean failure.
    if (size < 2 || start[0] != 'B' || start[1] != 'M') {
        errorText = kNotBitmap;
        return 0;
    }
    if (size < kFileHeaderSize + 4) {
        errorText = kDamaged;
        return 0;
    }
    const uint32_t headerSize = Read32(start + kFileHeaderSize);
    const uint32_t pixelOffset = Read32(start + 10);
    if (pixelOffset > size || pixelOffset < kFileHeaderSize + std::min<uint32_t>(headerSize, kInfoHeaderSize)) {
        errorText = kDamaged;
        return 0;
    }
    return pixelOffset;
}

// A bitmap file whose first pixelOffset bytes are in front.
bool ReadFileImage(CRuvo2Data& data, const uint8_t* front, uint32_t pixelOffset, const Bits& bits,
                   std::string& errorText) {
    const uint32_t headerSize = Read32(front + kFileHeaderSize);
    const uint8_t* info = front + kFileHeaderSize;
    // Covers all that lies between the file header and the pixels: an offset of 1078 gives 1064
    // bytes, a 40-byte header and 256 entries of four.
    const size_t infoSize = pixelOffset - kFileHeaderSize;
    bool ok;
    if (headerSize == 40 || headerSize == 108 || headerSize == 124)
        ok = ReadInfoImage(data, info, infoSize, bits, &errorText);
    else if (headerSize == kCoreHeaderSize)
        ok = ReadCoreImage(data, info, infoSize, bits, &errorText);
    else
        return Fail(&errorText, kUnsupported);
    // Done here and in ReadPackedDibImage, not in the shared readers, so direct callers of
    // ReadBitmapInfoImage and ReadBitmapCoreImage do not get this mark.
    if (ok && data.GetBitDepth() > 8) data.SetLoadDefaultPalette(true);
    return ok;
}

}  // namespace

// The string argument is ignored. info and bits are separate blocks, and the colour table must lie
// inside info.
bool ReadBitmapInfoImage(const std::string&, CRuvo2Data& data, const uint8_t* info, size_t infoSize,
                         const uint8_t* bits, size_t bitsSize, std::string* errorText) {
    return ReadInfoImage(data, info, infoSize, Bits{bits, nullptr, 0, bitsSize}, errorText);
}

bool ReadBitmapCoreImage(const std::string&, CRuvo2Data& data, const uint8_t* info, size_t infoSize,
                         const uint8_t* bits, size_t bitsSize, std::string* errorText) {
    return ReadCoreImage(data, info, infoSize, Bits{bits, nullptr, 0, bitsSize}, errorText);
}

bool CSerializerImageBmp::ReadFromBytes(const uint8_t* file, size_t size, CRuvo2Data& data) {
    m_errorText.clear();
    const uint32_t pixelOffset = PixelOffset(file, size, m_errorText);
    if (!pixelOffset) return false;
    return ReadFileImage(data, file, pixelOffset, Bits{file + pixelOffset, nullptr, 0, size - pixelOffset},
                         m_errorText);
}

// The headers and colour table are read into memory, the pixels from the
// file straight into the layer.
bool CSerializerImageBmp::ReadOpened(CFile& file, CRuvo2Data& data, bool) {
    m_errorText.clear();
    try {
        const uint64_t size = file.GetLength();
        // The header's size and offset fields have 32 bits, so nothing larger can be described by
        // them.
        if (size > UINT32_MAX) return Fail(&m_errorText, kTooLarge);
        uint8_t start[kFileHeaderSize + 4] = {};
        const size_t startSize = size_t(std::min<uint64_t>(size, sizeof start));
        if (!ReadExactly(file, start, startSize)) return Fail(&m_errorText, kReadFailed);
        const uint32_t pixelOffset = PixelOffset(start, size, m_errorText);
        if (!pixelOffset) return false;
        std::vector<uint8_t> front(pixelOffset);
        std::memcpy(front.data(), start, startSize);
        if (!ReadExactly(file, front.data() + startSize, pixelOffset - startSize))
            return Fail(&m_errorText, kReadFailed);
        return ReadFileImage(data, front.data(), pixelOffset, Bits{nullptr, &file, pixelOffset, size - pixelOffset},
                             m_errorText);
    } catch (const std::bad_alloc&) {
        // A lack of memory and a file error both end as an error text and false, so these
        // exceptions do not reach the caller.
        return Fail(&m_errorText, kNoMemory);
    } catch (const CFileException&) {
        return Fail(&m_errorText, kReadFailed);
    }
}

// A packed DIB has no file header and so no stored pixel offset; the start of the pixels is worked
// out from the header fields instead.
bool ReadPackedDibImage(const uint8_t* dib, size_t size, CRuvo2Data& data, std::string* errorText) {
    if (!dib || size < kInfoHeaderSize) return Fail(errorText, kDamaged);
    const uint32_t headerSize = Read32(dib);
    if (headerSize != 40 && headerSize != 108 && headerSize != 124) return Fail(errorText, kUnsupported);
    const unsigned bitCount = Read16(dib + 14);
    const uint32_t compression = Read32(dib + 16);
    const uint32_t used = Read32(dib + 32);
    uint64_t infoSize = headerSize;
    // Only the 40-byte header is followed by separate masks; the longer ones contain them.
    if (headerSize == 40 && compression == 3) infoSize += 12;
    // A stated count adds a table even above 8 bits, where it is skipped but still moves the
    // pixels. With a count of 0, 8 bits give 40 + 1024 = 1064 bytes and 24 bits just 40. The sum
    // is kept in 64 bits so that a huge count fails the size check instead of wrapping.
    if (used)
        infoSize += uint64_t(used) * 4;
    else if (bitCount <= 8)
        infoSize += (uint64_t(1) << bitCount) * 4;
    if (infoSize > size) return Fail(errorText, kDamaged);
    const auto split = size_t(infoSize);
    const bool ok = ReadBitmapInfoImage(std::string(), data, dib, split, dib + split, size - split, errorText);
    if (ok && data.GetBitDepth() > 8) data.SetLoadDefaultPalette(true);
    return ok;
}

bool CSerializerImageBmp::Write(const std::string& path, CRuvo2Data& data) {
    return WriteImageFileSafely(*this, path, [&](CFile& file) { return WriteTo(file, data); });
}

bool CSerializerImageBmp::WriteTo(CFile& file, const CRuvo2Data& data) {
    m_errorText.clear();
    const CPage* page = data.GetCurrentPage();
    const CLayer* layer = page ? page->GetEditLayer() : nullptr;
    if (!layer || !layer->HasPixels()) {
        m_errorText = kNothingToWrite;
        return false;
    }
    const int depth = data.GetEffectiveBitDepth();
    const bool indexed = depth <= 8;
    const int width = layer->GetWidth(), height = layer->GetHeight();
    // The table can hold no more entries than the depth can address: 20 colours at depth 4 are
    // written as 16, and a count of 0 still gives one entry.
    const int n = indexed ? std::clamp(data.GetColorCount(), 1, 1 << depth) : 0;
    const int stride = CDib::GetDibStride(width, depth == 15 ? 16 : depth);
    // 54 is the 14-byte file header plus the 40-byte info header. This gives 1078 for 256 colours,
    // 66 at depth 16 with its masks and 54 at depth 24; what is written before the pixels must add
    // up to the same.
    const uint32_t pixelOffset = uint32_t(54 + 4 * n + (depth == 16 ? 12 : 0));
    const uint64_t fileSize = pixelOffset + uint64_t(stride) * uint64_t(height);
    if (fileSize > UINT32_MAX) {
        m_errorText = "ファイルが大きすぎます。";
        return false;
    }
    // Fields not set below stay zero.
    uint8_t header[54] = {'B', 'M'};
    Write32(header + 2, uint32_t(fileSize));
    Write32(header + 10, pixelOffset);
    Write32(header + 14, 40);
    Write32(header + 18, uint32_t(width));
    Write32(header + 22, uint32_t(height));
    Write16(header + 26, 1);
    Write16(header + 28, uint16_t(depth == 15 ? 16 : depth));
    // Depth 15 goes out as plain 16-bit, which readers take as 5:5:5; depth 16 has to name its
    // 5:6:5 masks, the ones SixteenBitDepth recognises.
    Write32(header + 30, depth == 16 ? BI_BITFIELDS : BI_RGB);
    // A full table is written as 0 and a shorter one by its length, so at 8 bits 200 colours store
    // 200 and 256 store 0, as ReadInfoImage expects.
    Write32(header + 46, indexed && n != (1 << depth) ? uint32_t(n) : 0);
    file.Write(header, sizeof header);
    if (depth == 16) {
        uint8_t masks[12];
        Write32(masks, 0xF800);
        Write32(masks + 4, 0x07E0);
        Write32(masks + 8, 0x001F);
        file.Write(masks, sizeof masks);
    }
    if (indexed) {
        const CRuvo2Palette* palette = data.GetPagePalette(data.GetCurrentPageIndex());
        const std::vector<RGBQUAD> table =
            palette ? PaletteToColorTable(*palette, n, size_t(n)) : std::vector<RGBQUAD>();
        // Always n entries, since pixelOffset has counted them; those the palette does not supply,
        // and the fourth byte of each, stay zero.
        std::vector<uint8_t> entries(size_t(n) * 4, 0);
        for (int i = 0; i < int(table.size()) && i < n; ++i) {
            entries[size_t(i) * 4] = table[size_t(i)].rgbBlue;
            entries[size_t(i) * 4 + 1] = table[size_t(i)].rgbGreen;
            entries[size_t(i) * 4 + 2] = table[size_t(i)].rgbRed;
        }
        file.Write(entries.data(), uint32_t(entries.size()));
    }
    const size_t layerRow = size_t(width) * size_t(layer->GetBytesPerPixel());
    std::vector<uint8_t> row(static_cast<size_t>(stride));
    // The positive height in the header promises bottom-up rows, so the last row goes first.
    for (int y = height - 1; y >= 0; --y) {
        // PackRow ORs 1 and 4-bit pixels into the row and leaves the padding alone, so bits of the
        // previous row would otherwise remain.
        std::fill(row.begin(), row.end(), 0);
        PackRow(layer->GetPixels() + size_t(y) * layerRow, width, depth, row.data());
        file.Write(row.data(), uint32_t(row.size()));
    }
    return true;
}

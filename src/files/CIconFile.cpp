/*
 * Keeps a Windows icon file as a list of raw image blocks and converts between that list and the
 * file's bytes. Reading checks the directory and copies out the block each entry points to,
 * without looking inside it; GetIconImageLayout judges a block later, when HasMask or WriteTo
 * needs its size or the place of its parts. Writing builds a fresh directory from the blocks and
 * puts them after it unchanged. Failures of reading and writing leave their message in
 * m_errorText, which those methods clear at their start.
 */
#include "files/CIconFile.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "files/SerializerFunctions.h"
#include "platform/Bitmap.h"
#include "platform/CFile.h"
#include "platform/SafeSave.h"

namespace {

using bitmap_le::Read16;
using bitmap_le::Read32;
using bitmap_le::Write16;
using bitmap_le::Write32;

constexpr size_t kFileHeaderSize = 6;
constexpr size_t kEntrySize = 16;
constexpr size_t kHeaderSize = 40;
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

const char kOpenFailed[] = "ファイルのオープンに失敗しました。";
const char kNotIcon[] = "アイコンファイルではありません。";
const char kDamaged[] = "ファイルが壊れているか、読み込めない形式です。";
const char kNoImages[] = "保存するアイコン画像が1つもありません。";
const char kUnknownError[] = "原因不明のエラーが発生しました。";

// Bytes per row, rounded up to a multiple of four. A 17 pixel row at 24 bits has 408 bits: (408 +
// 31) / 32 = 13 words, so 52 bytes.
size_t Stride(int64_t width, int bits) { return size_t((width * bits + 31) / 32 * 4); }

// Expects a block that already matched the PNG signature. Only the size is taken from the header;
// the bit count is set to 32 whatever the PNG stores, and the table and bitmap offsets stay zero.
bool GetPngLayout(const std::vector<uint8_t>& block, IconImageLayout& layout) {
    // Signature, IHDR length and type, width and height (big-endian).
    if (block.size() < 24 || std::memcmp(block.data() + 12, "IHDR", 4) != 0) return false;
    auto be32 = [&](size_t at) {
        return uint32_t(block[at]) << 24 | uint32_t(block[at + 1]) << 16 | uint32_t(block[at + 2]) << 8 |
               uint32_t(block[at + 3]);
    };
    const uint32_t width = be32(16), height = be32(20);
    // Larger values would turn negative in the int fields below.
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) return false;
    layout.png = true;
    layout.width = int(width);
    layout.height = int(height);
    layout.bitCount = 32;
    return true;
}

}  // namespace

// Fills layout step by step, so after a false result its fields must not be used. Example: width
// 32, header height 64, 4 bits and a used count of 0 give 16 colours (64 bytes), XOR rows from 104
// with a stride of 16, and the AND mask from 104 + 16 * 32 = 616 with a stride of 4; the block
// then needs at least 744 bytes.
bool GetIconImageLayout(const CIconFile::CIconImage& image, IconImageLayout& layout) {
    layout = IconImageLayout();
    const std::vector<uint8_t>& block = image.GetBlock();
    if (block.size() >= 8 && std::memcmp(block.data(), kPngSignature, 8) == 0) return GetPngLayout(block, layout);
    if (block.size() < kHeaderSize) return false;
    const uint8_t* p = block.data();
    const uint32_t headerSize = Read32(p);
    // Read as signed, so that a top-down bitmap, which has a negative height, is turned away
    // below.
    const int64_t width = int32_t(Read32(p + 4)), height = int32_t(Read32(p + 8));
    const int bits = Read16(p + 14);
    const uint32_t compression = Read32(p + 16), used = Read32(p + 32);
    if (headerSize < kHeaderSize || headerSize > block.size()) return false;
    if (width <= 0 || height <= 0 || height % 2 != 0) return false;
    size_t tableBytes = 0;
    switch (bits) {
    case 1:
    case 4:
    case 8:
        // A used count of 0 stands for the full table, such as 256 entries at 8 bits; a count
        // above that is refused.
        if (compression != BI_RGB || used > (1u << bits)) return false;
        layout.colorCount = used ? int(used) : 1 << bits;
        tableBytes = size_t(layout.colorCount) * 4;
        break;
    case 16:
        if (compression == BI_BITFIELDS) {
            if (block.size() < kHeaderSize + 12) return false;
            const uint32_t r = Read32(p + 40), g = Read32(p + 44), b = Read32(p + 48);
            layout.fields565 = r == 0xF800 && g == 0x07E0 && b == 0x001F;
            if (!layout.fields565 && !(r == 0x7C00 && g == 0x03E0 && b == 0x001F)) return false;
            // The masks sit at offset 40 in either case. Behind a 40-byte header they are extra
            // bytes before the pixels; a longer header already contains them, so headerSize covers
            // them.
            if (headerSize == kHeaderSize) tableBytes = 12;
        } else if (compression != BI_RGB) {
            return false;
        }
        break;
    case 24:
    case 32:
        if (compression != BI_RGB) return false;
        break;
    default: return false;
    }
    layout.width = int(width);
    layout.height = int(height / 2);
    layout.bitCount = bits;
    layout.tableOffset = headerSize;
    layout.xorOffset = headerSize + tableBytes;
    layout.xorStride = Stride(width, bits);
    layout.andStride = Stride(width, 1);
    // Taken in 64 bits, so that a large width and height from a damaged header do not wrap round
    // in 32 bits and pass the size check.
    const uint64_t xorBytes = uint64_t(layout.xorStride) * uint64_t(layout.height);
    const uint64_t andBytes = uint64_t(layout.andStride) * uint64_t(layout.height);
    if (layout.xorOffset + xorBytes + andBytes > block.size()) return false;
    layout.andOffset = size_t(layout.xorOffset + xorBytes);
    return true;
}

// Sizes the block for header, table or masks, and both bitmaps, then fills in the header alone.
// The zeroed AND mask marks every pixel opaque, and the zero compression field means BI_RGB. That
// is all 15 bits needs, since uncompressed 16-bit pixels are 5:5:5; 16 bits stores its 5:6:5 masks
// explicitly.
bool CIconFile::CIconImage::Create(int width, int height, int bitCount, int colorCount) {
    int stored = bitCount;
    switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    case 15: stored = 16; break;
    default: return false;
    }
    if (width <= 0 || height <= 0) return false;
    const bool indexed = stored <= 8;
    const size_t tableBytes = indexed ? size_t(std::max(colorCount, 0)) * 4 : stored == 16 && bitCount == 16 ? 12 : 0;
    const size_t size = kHeaderSize + tableBytes + (Stride(width, stored) + Stride(width, 1)) * size_t(height);
    m_block.assign(size, 0);
    uint8_t* p = m_block.data();
    Write32(p, kHeaderSize);
    Write32(p + 4, uint32_t(width));
    Write32(p + 8, uint32_t(height) * 2);
    Write16(p + 12, 1);
    Write16(p + 14, uint16_t(stored));
    if (stored == 16 && bitCount == 16) {
        Write32(p + 16, BI_BITFIELDS);
        Write32(p + 40, 0xF800);
        Write32(p + 44, 0x07E0);
        Write32(p + 48, 0x001F);
    }
    // A full table leaves the used count at 0, which GetIconImageLayout reads back as 1 << bits.
    if (indexed && colorCount != (1 << stored)) Write32(p + 32, uint32_t(colorCount));
    return true;
}

// The leftmost pixel is the highest bit of its byte: x = 10 tests byte 1 with 0x80 >> 2 = 0x20.
// The loop ends at the width, so padding bits never count as transparent.
bool CIconFile::CIconImage::HasMask() const {
    IconImageLayout layout;
    if (!GetIconImageLayout(*this, layout) || layout.png) return false;
    for (int y = 0; y < layout.height; ++y) {
        const uint8_t* row = m_block.data() + layout.andOffset + size_t(y) * layout.andStride;
        for (int x = 0; x < layout.width; ++x)
            if (row[x / 8] & (0x80 >> (x % 8))) return true;
    }
    return false;
}

bool CIconFile::Read(const std::string& path) {
    m_errorText.clear();
    CFile file;
    if (!OpenFileForReading(file, path)) {
        m_errorText = kOpenFailed;
        return false;
    }
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
    if (!ReadWholeFile(file, bytes, size, m_errorText)) return false;
    return ReadFromBytes(bytes.get(), size);
}

// The header must hold a reserved 0, the type 1 for icons (cursors have 2) and at least one image.
// Images are gathered in a local list and swapped in at the end, so a failure leaves the earlier
// ones as they were.
bool CIconFile::ReadFromBytes(const uint8_t* file, size_t size) {
    m_errorText.clear();
    if (size < kFileHeaderSize || Read16(file) != 0 || Read16(file + 2) != 1 || Read16(file + 4) == 0) {
        m_errorText = kNotIcon;
        return false;
    }
    const size_t count = Read16(file + 4);
    if (kFileHeaderSize + count * kEntrySize > size) {
        m_errorText = kDamaged;
        return false;
    }
    std::vector<std::unique_ptr<CIconImage>> images;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = file + kFileHeaderSize + i * kEntrySize;
        // Widened to 64 bits before adding: an offset of 0xFFFFFFF0 plus 0x20 bytes would wrap to
        // 0x10 in 32 bits and pass the range check.
        const uint64_t bytes = Read32(entry + 8), offset = Read32(entry + 12);
        if (offset + bytes > size) {
            m_errorText = kDamaged;
            return false;
        }
        auto image = std::make_unique<CIconImage>();
        image->SetBlock(std::vector<uint8_t>(file + offset, file + offset + bytes));
        images.push_back(std::move(image));
    }
    m_images = std::move(images);
    return true;
}

bool CIconFile::Write(const std::string& path) {
    m_errorText.clear();
    if (m_images.empty()) {
        m_errorText = kNoImages;
        return false;
    }
    std::string fileError;
    const SafeSaveResult result = SaveFileSafely(
        path, [&](CFile& file) { return WriteTo(file); }, &fileError);
    if (result == SafeSaveResult::ok) return true;
    // The message WriteTo left comes first, then the open failure, then the text from the save,
    // and last the general one, so a failed write always has some text.
    if (m_errorText.empty()) m_errorText = result == SafeSaveResult::openFailed ? std::string(kOpenFailed) : fileError;
    if (m_errorText.empty()) m_errorText = kUnknownError;
    if (m_errorText.size() > 1024) m_errorText.resize(1024);
    return false;
}

bool CIconFile::WriteTo(CFile& file) {
    m_errorText.clear();
    if (m_images.empty()) {
        m_errorText = kNoImages;
        return false;
    }
    // The directory stores the count in 16 bits.
    if (m_images.size() > 0xFFFF) {
        m_errorText = kUnknownError;
        return false;
    }
    const size_t count = m_images.size();
    std::vector<uint8_t> head(kFileHeaderSize + count * kEntrySize, 0);
    Write16(head.data() + 2, 1);
    Write16(head.data() + 4, uint16_t(count));
    // The first block follows the directory directly. With two images that is 6 + 2 * 16 = 38.
    uint64_t offset = head.size();
    for (size_t i = 0; i < count; ++i) {
        const std::vector<uint8_t>& block = m_images[i]->GetBlock();
        uint8_t* entry = head.data() + kFileHeaderSize + i * kEntrySize;
        IconImageLayout layout;
        // A block without a sound layout is still written; its entry just keeps zeros for size and
        // bit count.
        if (GetIconImageLayout(*m_images[i], layout)) {
            entry[0] = uint8_t(layout.width);  // 256 is stored as 0
            entry[1] = uint8_t(layout.height);
            Write16(entry + 6, uint16_t(layout.bitCount));
        }
        Write16(entry + 4, 1);
        Write32(entry + 8, uint32_t(block.size()));
        Write32(entry + 12, uint32_t(offset));
        offset += block.size();
    }
    // By now offset is the length of the whole file. The check comes before the first write, so
    // offsets cut to 32 bits in the entries above never reach the file.
    if (offset > UINT32_MAX) {
        m_errorText = "ファイルが大きすぎます。";
        return false;
    }
    file.Write(head.data(), uint32_t(head.size()));
    for (const auto& image : m_images) file.Write(image->GetBlock().data(), uint32_t(image->GetBlock().size()));
    return true;
}

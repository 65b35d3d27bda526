/*
 * Converts between D-Pixed files and 8-bit documents. Reading checks the fixed header, creates the
 * document, takes the optional palette and hands the same stream to ReadLayers, so each step must
 * leave the file position where the next begins. Writing goes the same way in reverse: header,
 * palette, then one header and one run-coded bitmap per layer. Layer records run from the highest
 * layer index down to 0, and the reader rebuilds that order by inserting each new layer at index
 * 0. Rows are stored bottom-up with padding, so both directions flip and repad them.
 */
#include "files/CSerializerImageDpx.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/CFileOperator.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/TextFunctions.h"
#include "files/SerializerFunctions.h"
#include "platform/Bitmap.h"
#include "platform/CFile.h"
#include "platform/CodePage.h"

namespace {

using bitmap_le::Read32;
using bitmap_le::Write32;

constexpr size_t kFileHeaderSize = 160;
constexpr size_t kPaletteSize = 1024;
constexpr size_t kLayerHeaderSize = 384;
constexpr size_t kNameField = 64;
// Handed to the frame's delay functions on both reading and writing, so the two sides must keep
// using the same unit.
constexpr int kDelayUnitMilliseconds = 2;

enum : uint32_t { kFilePalette = 0x1 };
enum : uint32_t {
    kLayerMask = 0x1,
    kLayerMaskCompressed = 0x10,
    kLayerCompressed = 0x20,
    kLayerVisible = 0x10000,
    kLayerColorMask = 0x100000,
};

// Layer header fields, counted from its first byte.
enum : size_t {
    kHeaderSize = 0,
    kFlags = 4,
    // Written with the background index but not read back; the reader takes kBackIndex. The bytes
    // between the named fields are written as zero and ignored on reading.
    kBackIndexWritten = 8,
    kSixteen = 12,
    kMaskSize = 16,
    kBackIndex = 20,
    kImageSize = 24,
    kName = 32,
    kWidth = 104,
    kHeight = 108,
    kDelay = 112,
    kAfterMode = 116,
    kTransparent = 124,
    kColorMask = 128,
};

const char kNotDpx[] = "このファイルはD-Pixed形式ではありません。";
const char kNotCompressed[] = "画像データが圧縮されていません。";
const char kMaskNotCompressed[] = "マスクデータが圧縮されていません。";
const char kUnsupportedDepth[] = "この色数には対応していません。";
const char kTooLarge[] = "ファイルが大きすぎるため書き出しができません。";
const char kNoMemory[] = "メモリが不足しています。";
const char kBanner[] =
    "DPX\nD-Pixed image data: layers of an 8-bit picture\nSerialized by Ruvo2\nRuvo2 pixel-art editor";

// Rows of an 8-bit bitmap are padded to 4 bytes.
size_t Stride(int width) { return (size_t(width) + 3) & ~size_t(3); }

// Values above INT_MAX become INT_MAX, so a large unsigned field does not turn into a negative
// int.
int ClampedInt(uint32_t value) { return int(std::min<uint32_t>(value, INT_MAX)); }

// The palette block has a fixed size of 256 four-byte entries, so it is read whole even when fewer
// colours are used. The first three bytes of an entry are copied in their stored order and the
// fourth is dropped.
void ReadPalette(CFileOperator& op, CRuvo2Palette& palette) {
    uint8_t entries[kPaletteSize];
    op.Read(entries, sizeof entries);
    const int count = std::min(palette.GetColorCount(), 256);
    for (int i = 0; i < count; ++i) std::memcpy(palette.GetColor(i), entries + i * 4, 3);
    palette.RebuildColorTable();
}

std::string ReadName(const uint8_t* field) {
    // A name that fills the field has no terminating zero; find then returns the field's end and
    // all 64 bytes are used.
    const size_t length = size_t(std::find(field, field + kNameField, 0) - field);
    return Cp932ToUtf8(std::string(reinterpret_cast<const char*>(field), length));
}

// The rows of the layer, bottom row first, each padded to 4 bytes.
std::vector<uint8_t> BottomUpRows(const CLayer& layer) {
    const size_t width = size_t(layer.GetWidth()), stride = Stride(layer.GetWidth());
    const int height = layer.GetHeight();
    std::vector<uint8_t> rows(stride * size_t(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(rows.data() + size_t(height - 1 - y) * stride, layer.GetPixels() + size_t(y) * width, width);
    return rows;
}

// Clears the whole header first, so the fields not set here, the mask size among them, are zero.
// kLayerMask is left unset to match, which tells ReadLayers that no mask data follows the pixels.
void BuildLayerHeader(uint8_t* h, const CLayer& layer, const CRuvo2Data& data, uint32_t imageSize) {
    std::memset(h, 0, kLayerHeaderSize);
    const uint8_t background = data.GetBackColor().m_index;
    Write32(h + kHeaderSize, kLayerHeaderSize);
    Write32(h + kFlags, kLayerColorMask | kLayerCompressed | (layer.IsVisible() ? uint32_t(kLayerVisible) : 0u));
    Write32(h + kBackIndexWritten, background);
    Write32(h + kSixteen, 16);
    Write32(h + kBackIndex, background);
    Write32(h + kImageSize, imageSize);
    std::string name = Utf8ToCp932(layer.GetName());
    // Cutting to 63 bytes leaves at least one zero from the memset behind the name, which ReadName
    // uses to find its end.
    TruncateCp932(name, kNameField - 1);
    std::memcpy(h + kName, name.data(), name.size());
    Write32(h + kWidth, uint32_t(layer.GetWidth()));
    Write32(h + kHeight, uint32_t(layer.GetHeight()));
    Write32(h + kDelay, uint32_t(layer.GetFrame().GetDelay(kDelayUnitMilliseconds)));
    Write32(h + kAfterMode, layer.GetFrame().GetAfterMode());
    Write32(h + kTransparent, layer.GetFrame().GetTransparent() ? 1 : 0);
    if (const CRuvo2Palette* palette = data.GetCurrentPalette())
        if (palette->HasTables())
            for (int i = 0; i < std::min(palette->GetColorCount(), 256); ++i)
                h[kColorMask + size_t(i)] = palette->GetMask()[i] ? 1 : 0;
}

}  // namespace

// Scans for the longest run at each position, capped at 255 because the length must fit one byte.
// 300 zeros become 0 0 255 0 0 45.
std::vector<uint8_t> DpxCompress(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out;
    out.reserve(size / 2 + 16);
    for (size_t i = 0; i < size;) {
        const uint8_t value = data[i];
        size_t run = 1;
        while (run < 255 && i + run < size && data[i + run] == value) ++run;
        out.push_back(value);
        // Even a run of two needs its length byte, since the expander takes any repeated byte as
        // the start of a run. The pairs in "aabb" therefore grow from four bytes to six.
        if (run >= 2) {
            out.push_back(value);
            out.push_back(uint8_t(run));
        }
        i += run;
    }
    return out;
}

// Stops as soon as the output is full; input left over after that is not examined and does not
// count as an error.
bool DpxExpand(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize) {
    size_t i = 0, o = 0;
    bool canPair = false;  // the last byte was a plain one, so it may begin a run
    uint8_t last = 0;
    while (o < outSize) {
        if (i >= inSize) return false;
        const uint8_t value = in[i++];
        out[o++] = value;
        if (canPair && value == last) {
            if (i >= inSize) return false;
            const size_t length = in[i++];
            // Both bytes of the pair are already in the output, so only length - 2 more are due: 5
            // 5 4 adds two further fives. Testing for a length below 2 first keeps the unsigned
            // subtraction from wrapping.
            if (length < 2 || length - 2 > outSize - o) return false;
            std::memset(out + o, value, length - 2);
            o += length - 2;
            // The byte after a run starts afresh even if it has the same value. A run of 256 is
            // stored as v v 255 v, and the final v must count as a plain byte.
            canPair = false;
        } else {
            last = value;
            canPair = true;
        }
    }
    return true;
}

bool CSerializerImageDpx::ReadFrom(CFile& file, CRuvo2Data& data) {
    m_errorText.clear();
    try {
        uint8_t header[kFileHeaderSize] = {};
        const uint32_t got = file.Read(header, sizeof header);
        // A file without the three-byte mark is reported as another format, while one that has the
        // mark but ends inside the header is reported as corrupt.
        if (got < 3 || std::memcmp(header, "DPX", 3) != 0) {
            m_errorText = kNotDpx;
            return false;
        }
        if (got != sizeof header) CFileException::ThrowCorrupt(file.GetFilePath());
        const uint32_t width = Read32(header + 136), height = Read32(header + 140);
        const uint32_t layerCount = Read32(header + 144);
        if (!CheckCanvasSize(width, height, &m_errorText)) return false;
        // Every layer brings at least its header's size field, and all share one budget.
        const uint64_t left = file.GetLength() - file.GetPosition();
        // The product is formed in 64 bits: a count of 0x40000000 times 4 would wrap to 0 in 32
        // bits and pass the test.
        if (uint64_t(layerCount) * 4 > left) CFileException::ThrowCorrupt(file.GetFilePath());
        if (!CheckPixelBudget(layerCount, width, height, &m_errorText)) return false;
        // The document gets all 256 colours, so every byte value a layer can hold names an
        // existing colour.
        if (!CreateImageData(data, int(width), int(height), 8, 256, m_errorText)) return false;
        CFileOperator op(&file);
        if (Read32(header + 132) & kFilePalette) ReadPalette(op, *data.GetCurrentPalette());
        return ReadLayers(file, data, layerCount);
    } catch (const CFileException& e) {
        m_errorText = e.what();
        return false;
    }
}

bool CSerializerImageDpx::ReadLayers(CFile& file, CRuvo2Data& data, uint32_t layerCount) {
    CFileOperator op(&file);
    CPage& page = *data.GetPage(0);
    const size_t stride = Stride(page.GetWidth());
    const size_t width = size_t(page.GetWidth());
    const int height = page.GetHeight();
    // Both buffers are reused for all layers. The bitmap has the padded size of the page, and
    // DpxExpand must fill it completely for each layer.
    std::vector<uint8_t> bitmap(stride * size_t(height)), packed;
    for (uint32_t n = 0; n < layerCount; ++n) {
        // A new document already has one layer, which takes the first record. Each later record
        // goes in at index 0 and pushes the earlier ones up, so the first record ends at the
        // highest index, as WriteTo expects.
        if (n > 0 && !page.AddLayer(0)) {
            m_errorText = kNoMemory;
            return false;
        }
        CLayer& layer = *page.GetLayer(0);
        uint8_t h[kLayerHeaderSize] = {};
        const uint32_t headerSize = op.ReadDword();
        // The stored size counts its own four bytes, hence the minimum of 4. A header shorter than
        // 384 bytes is accepted, and its absent fields keep the zeros of h.
        if (headerSize < 4 || headerSize > kLayerHeaderSize) CFileException::ThrowCorrupt(file.GetFilePath());
        op.Read(h + 4, headerSize - 4);
        const uint32_t flags = Read32(h + kFlags);
        layer.SetName(ReadName(h + kName));
        layer.GetFrame().SetDelay(ClampedInt(Read32(h + kDelay)), kDelayUnitMilliseconds);
        layer.GetFrame().SetAfterMode(ClampedInt(Read32(h + kAfterMode)));
        layer.GetFrame().SetTransparent(int32_t(Read32(h + kTransparent)) > 0 ? 1 : 0);
        layer.SetVisible(flags & kLayerVisible);
        // The background index and colour mask belong to the whole document, so they are taken
        // from the first record only. BuildLayerHeader repeats the same values in every layer.
        if (n == 0) {
            data.GetBackColor().m_index = uint8_t(Read32(h + kBackIndex));
            CRuvo2Palette& palette = *data.GetCurrentPalette();
            if (flags & kLayerColorMask)
                for (int i = 0; i < palette.GetColorCount(); ++i)
                    palette.GetMask()[i] = h[kColorMask + size_t(i)] ? 1 : 0;
        }
        if (!(flags & kLayerCompressed)) {
            m_errorText = kNotCompressed;
            return false;
        }
        const uint32_t packedSize = Read32(h + kImageSize);
        // The stated size is checked against the file before the buffer is resized to it.
        op.CheckAvailable(packedSize);
        packed.resize(packedSize);
        op.Read(packed.data(), packed.size());
        if (!DpxExpand(packed.data(), packed.size(), bitmap.data(), bitmap.size()))
            CFileException::ThrowCorrupt(file.GetFilePath());
        // Turns the rows over and drops their padding: with a height of 3, row 0 comes from stored
        // row 2.
        for (int y = 0; y < height; ++y)
            std::memcpy(layer.GetPixels() + size_t(y) * width, bitmap.data() + size_t(height - 1 - y) * stride, width);
        // Mask data is stepped over, not kept, but the position must still move past it because
        // the next layer header follows directly.
        if (flags & kLayerMask) {
            if (!(flags & kLayerMaskCompressed)) {
                m_errorText = kMaskNotCompressed;
                return false;
            }
            const uint32_t maskSize = Read32(h + kMaskSize);
            if (file.GetLength() - file.GetPosition() < maskSize) CFileException::ThrowCorrupt(file.GetFilePath());
            file.Seek(maskSize, CFile::current);
        }
    }
    return true;
}

bool CSerializerImageDpx::Write(const std::string& path, CRuvo2Data& data) {
    // Tested before WriteImageFileSafely is entered, so an unsupported depth is refused without
    // starting on the target path. WriteTo repeats the test because it can also be called directly
    // on a stream.
    if (data.GetBitDepth() > 8) {
        m_errorText = kUnsupportedDepth;
        return false;
    }
    return WriteImageFileSafely(*this, path, [&](CFile& file) { return WriteTo(file, data); });
}

bool CSerializerImageDpx::WriteTo(CFile& file, const CRuvo2Data& data) {
    m_errorText.clear();
    if (data.GetBitDepth() > 8) {
        m_errorText = kUnsupportedDepth;
        return false;
    }
    const CPage& page = *data.GetCurrentPage();
    CFileOperator op(&file);
    uint8_t header[kFileHeaderSize] = {};
    // The banner begins with the "DPX" mark that ReadFrom looks for. It is limited to 128 bytes
    // because the numeric fields start there.
    std::memcpy(header, kBanner, std::min(sizeof kBanner, size_t(128)));
    Write32(header + 128, 0x2110);
    Write32(header + 132, kFilePalette);
    Write32(header + 136, uint32_t(page.GetWidth()));
    Write32(header + 140, uint32_t(page.GetHeight()));
    Write32(header + 144, uint32_t(page.GetLayerCount()));
    op.Write(header, sizeof header);
    // Entries beyond the document's colours stay zero. The block is written even without a
    // palette, because the header's kFilePalette flag has already announced it.
    uint8_t palette[kPaletteSize] = {};
    if (const CRuvo2Palette* current = data.GetCurrentPalette())
        if (current->HasTables())
            for (int i = 0; i < std::min(current->GetColorCount(), 256); ++i)
                std::memcpy(palette + i * 4, current->GetColor(i), 3);
    op.Write(palette, sizeof palette);
    // Highest index first, the reverse of the order in which ReadLayers inserts at index 0.
    for (int i = page.GetLayerCount() - 1; i >= 0; --i) {
        if (file.GetPosition() > 0xFFFFFFFFu) {
            m_errorText = kTooLarge;
            return false;
        }
        const CLayer& layer = *page.GetLayer(i);
        const std::vector<uint8_t> rows = BottomUpRows(layer);
        const std::vector<uint8_t> packed = DpxCompress(rows.data(), rows.size());
        uint8_t h[kLayerHeaderSize];
        BuildLayerHeader(h, layer, data, uint32_t(packed.size()));
        op.Write(h, sizeof h);
        op.Write(packed.data(), packed.size());
    }
    // A closing mark after the last layer; ReadLayers stops by the layer count and does not read
    // it.
    op.Write("EOF ", 4);
    op.WriteDword(0);
    return true;
}

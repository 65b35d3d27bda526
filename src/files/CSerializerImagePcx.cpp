/*
 * Converts between PCX files and documents, from memory when reading and row by row when writing.
 * ReadFromBytes checks the header against the file size, expands the body into one buffer of
 * planar rows, then creates the document and turns the rows into layer pixels. WriteTo does the
 * reverse for the edit layer of the current page: header, coded rows, then the palette block for
 * indexed images. Both directions flip the indices and the palette order together, so a change to
 * one must be matched in the other.
 */
#include "files/CSerializerImagePcx.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "files/SerializerFunctions.h"
#include "platform/Bitmap.h"
#include "platform/CFile.h"

namespace {

using bitmap_le::Read16;
using bitmap_le::Write16;

constexpr size_t kHeaderSize = 128;
constexpr size_t kPaletteBlockSize = 769;
constexpr uint8_t kManufacturer = 10;
constexpr uint8_t kPaletteMarker = 12;

const char kHeaderFailed[] = "ファイルヘッダーの読み込みに失敗しました。";
const char kNotPcx[] = "このファイルはPCX形式ではありません。";
const char kDamaged[] = "ファイルが壊れているか、読み込めない形式です。";
const char kNothingToWrite[] = "保存する画像がありません。";
const char kNoMemory[] = "メモリが不足しています。";

struct PcxHeader {
    int version = 0, encoding = 0, bits = 0, planes = 0;
    int64_t width = 0, height = 0, bytesPerLine = 0;
};

PcxHeader ParseHeader(const uint8_t* h) {
    PcxHeader header;
    header.version = h[1];
    header.encoding = h[2];
    header.bits = h[3];
    header.planes = h[65];
    // The corners are inclusive, hence the + 1: 0 to 639 is 640 columns. Reversed corners give
    // zero or a negative size, which the signed fields carry unchanged to CheckCanvasSize.
    const int xMin = Read16(h + 4), yMin = Read16(h + 6), xMax = Read16(h + 8), yMax = Read16(h + 10);
    header.width = int64_t(xMax) - xMin + 1;
    header.height = int64_t(yMax) - yMin + 1;
    header.bytesPerLine = Read16(h + 66);
    return header;
}

std::string Format(const char* format, int a, int b = 0, int c = 0) {
    char text[256];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

}  // namespace

void PcxEncodeRow(const uint8_t* row, size_t size, std::vector<uint8_t>& out) {
    for (size_t i = 0; i < size;) {
        const uint8_t value = row[i];
        // Six bits hold the count, so a longer run is split at 63. The bytes 05 05 05 C1 07 become
        // C3 05, C1 C1 and 07: the lone C1 needs a count of one, or the decoder would take it for
        // a run.
        size_t count = 1;
        while (i + count < size && count < 63 && row[i + count] == value) ++count;
        if (count > 1 || (value & 0xC0) == 0xC0) out.push_back(uint8_t(0xC0 | count));
        out.push_back(value);
        i += count;
    }
}

bool PcxDecode(const uint8_t* in, size_t inSize, std::vector<uint8_t>& out, size_t* used) {
    size_t p = 0, o = 0;
    while (o < out.size()) {
        if (p >= inSize) return false;
        const uint8_t byte = in[p++];
        if ((byte & 0xC0) != 0xC0) {
            out[o++] = byte;
            continue;
        }
        if (p >= inSize) return false;
        // The cut keeps memset inside out: a count of 5 with 2 bytes free writes 2. A count of
        // zero writes nothing but still uses up its two input bytes, so the loop moves on.
        const size_t count = std::min<size_t>(byte & 0x3F, out.size() - o);
        std::memset(out.data() + o, in[p++], count);
        o += count;
    }
    if (used) *used = p;
    return true;
}

bool CSerializerImagePcx::ReadFromBytes(const uint8_t* file, size_t size, CRuvo2Data& data) {
    m_errorText.clear();
    if (size < kHeaderSize) {
        m_errorText = kHeaderFailed;
        return false;
    }
    if (file[0] != kManufacturer) {
        m_errorText = kNotPcx;
        return false;
    }
    const PcxHeader header = ParseHeader(file);
    if (header.encoding >= 2) {
        m_errorText = Format("このファイルのエンコード方式(%d)には対応していません。", header.encoding);
        return false;
    }
    const bool mono = header.bits == 1 && header.planes == 1;
    const bool indexed = header.bits == 8 && header.planes == 1;
    const bool trueColor = header.bits == 8 && header.planes == 3;
    if (!mono && !indexed && !trueColor) {
        m_errorText = Format("PCXのこのフォーマット(Ver%d, %dBPP, %dPlane)は未対応です。", header.version, header.bits,
                             header.planes);
        return false;
    }
    if (!CheckCanvasSize(header.width, header.height, &m_errorText)) return false;
    // Ten mono pixels need (10 + 7) / 8 = 2 bytes. The pixel loop below reads this far into each
    // plane, so a shorter bytesPerLine must be refused here.
    const int64_t rowNeed = mono ? (header.width + 7) / 8 : header.width;
    if (header.bytesPerLine < rowNeed) {
        m_errorText = kDamaged;
        return false;
    }
    size_t body = size - kHeaderSize;
    if (indexed) {
        if (body < kPaletteBlockSize) {
            m_errorText = kDamaged;
            return false;
        }
        // The palette block is taken from the very end of the file; leaving it out of body keeps
        // the decoder from reading colours as pixel runs.
        body -= kPaletteBlockSize;
    }
    const uint64_t lineBytes = uint64_t(header.bytesPerLine) * uint64_t(header.planes);
    // The size is tested against the body before the buffer is allocated, so a small file cannot
    // ask for a huge one. With run-length coding, 100 body bytes allow at most 6300 stream bytes.
    const uint64_t streamSize = lineBytes * uint64_t(header.height);
    // Every coded byte gives at most 63 pixel bytes.
    if (header.encoding == 0 ? streamSize > body : streamSize > uint64_t(body) * 63) {
        m_errorText = kDamaged;
        return false;
    }
    std::vector<uint8_t> stream;
    try {
        stream.resize(size_t(streamSize));
    } catch (const std::bad_alloc&) {
        m_errorText = kNoMemory;
        return false;
    }
    const uint8_t* in = file + kHeaderSize;
    if (header.encoding == 0) {
        std::memcpy(stream.data(), in, stream.size());
    } else if (!PcxDecode(in, body, stream, nullptr)) {
        m_errorText = kDamaged;
        return false;
    }
    const int width = int(header.width), height = int(header.height);
    if (!CreateImageData(data, width, height, mono ? 1 : indexed ? 8 : 24, mono ? 2 : 256, m_errorText)) return false;
    CLayer& layer = *data.GetPage(0)->GetLayer(0);
    CRuvo2Palette& palette = *data.GetCurrentPalette();
    uint8_t* pixels = layer.GetPixels();
    for (int y = 0; y < height; ++y) {
        // A line holds its planes one after another, each bytesPerLine long, padding included.
        const uint8_t* line = stream.data() + size_t(y) * lineBytes;
        uint8_t* out = pixels + size_t(y) * size_t(width) * size_t(layer.GetBytesPerPixel());
        for (int x = 0; x < width; ++x) {
            if (mono) {
                // The leftmost pixel is the top bit: x = 10 reads byte 1 and shifts by 7 - 2 = 5.
                out[x] = (line[x >> 3] >> (7 - (x & 7))) & 1;
            } else if (indexed) {
                // Index and palette are mirrored alike: file index 0 becomes pixel 255, and the
                // palette loop below puts the file's first colour in entry 255, so the picture
                // keeps its colours.
                out[x] = uint8_t(255 - line[x]);
            } else {
                // The planes come red, green, blue; the layer keeps blue first.
                out[x * 3] = line[size_t(header.bytesPerLine) * 2 + size_t(x)];
                out[x * 3 + 1] = line[size_t(header.bytesPerLine) + size_t(x)];
                out[x * 3 + 2] = line[x];
            }
        }
    }
    if (mono) {
        std::memset(palette.GetColor(0), 0, 3);
        std::memset(palette.GetColor(1), 255, 3);
    } else if (indexed) {
        const uint8_t* rgb = file + size - kPaletteBlockSize + 1;
        for (int k = 0; k < 256; ++k) {
            uint8_t* bgr = palette.GetColor(255 - k);
            bgr[0] = rgb[k * 3 + 2];
            bgr[1] = rgb[k * 3 + 1];
            bgr[2] = rgb[k * 3];
        }
    } else {
        data.SetLoadDefaultPalette(true);
    }
    palette.RebuildColorTable();
    return true;
}

bool CSerializerImagePcx::Write(const std::string& path, CRuvo2Data& data) {
    return WriteImageFileSafely(*this, path, [&](CFile& file) { return WriteTo(file, data); });
}

bool CSerializerImagePcx::WriteTo(CFile& file, const CRuvo2Data& data) {
    m_errorText.clear();
    const CPage* page = data.GetCurrentPage();
    const CLayer* layer = page ? page->GetEditLayer() : nullptr;
    if (!layer || !layer->HasPixels() || layer->GetWidth() > 0x10000 || layer->GetHeight() > 0x10000) {
        m_errorText = kNothingToWrite;
        return false;
    }
    const bool indexed = data.GetBitDepth() <= 8;
    const int width = layer->GetWidth(), height = layer->GetHeight();
    // Each plane of a row is padded to an even length: width 5 gives 6 bytes.
    const int bytesPerLine = (width + 1) & ~1;
    const int planes = indexed ? 1 : 3;
    // The listed bytes are manufacturer, version, run-length encoding and bits per plane. The rest
    // start as zero, which also puts the top left corner at 0, 0.
    uint8_t header[kHeaderSize] = {kManufacturer, 5, 1, 8};
    Write16(header + 8, uint16_t(width - 1));
    Write16(header + 10, uint16_t(height - 1));
    Write16(header + 12, uint16_t(width));
    Write16(header + 14, uint16_t(width));
    header[65] = uint8_t(planes);
    Write16(header + 66, uint16_t(bytesPerLine));
    file.Write(header, sizeof header);

    std::vector<uint8_t> line(size_t(bytesPerLine) * size_t(planes)), coded;
    const size_t layerRow = size_t(width) * size_t(layer->GetBytesPerPixel());
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = layer->GetPixels() + size_t(y) * layerRow;
        // Clearing the line gives the padding byte of an odd width a fixed value of 0.
        std::fill(line.begin(), line.end(), 0);
        for (int x = 0; x < width; ++x) {
            if (indexed) {
                line[size_t(x)] = uint8_t(255 - in[x]);
            } else {
                line[size_t(x)] = in[x * 3 + 2];
                line[size_t(bytesPerLine + x)] = in[x * 3 + 1];
                line[size_t(bytesPerLine * 2 + x)] = in[x * 3];
            }
        }
        coded.clear();
        // The planes of a row are coded in one call, so a run may cross from one plane into the
        // next but not from one row into another. PcxDecode sees a single stream and accepts
        // either.
        PcxEncodeRow(line.data(), line.size(), coded);
        file.Write(coded.data(), uint32_t(coded.size()));
    }
    if (indexed) {
        const CRuvo2Palette* palette = data.GetPagePalette(data.GetCurrentPageIndex());
        // Without a palette or its tables the count is 0, so the loop below does not touch the
        // pointer and the block stays black.
        const int count =
            std::clamp(data.GetColorCount(), 0, palette && palette->HasTables() ? palette->GetColorCount() : 0);
        std::vector<uint8_t> block(kPaletteBlockSize, 0);
        block[0] = kPaletteMarker;
        // Colour i must land in slot 255 - i to match the flipped pixels. With 16 colours, writing
        // starts at 768 - 48 = 720, which is slot 240, with colour 15, and ends in slot 255 with
        // colour 0.
        uint8_t* rgb = block.data() + 1 + (768 - 3 * size_t(std::min(count, 256)));
        for (int i = std::min(count, 256) - 1; i >= 0; --i, rgb += 3) {
            const uint8_t* bgr = palette->GetColor(i);
            rgb[0] = bgr[2];
            rgb[1] = bgr[1];
            rgb[2] = bgr[0];
        }
        file.Write(block.data(), uint32_t(block.size()));
    }
    return true;
}

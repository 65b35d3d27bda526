/*
 * Writes a sprite in one forward pass over a seekable stream: the file header, then each frame
 * with its chunks. Sizes and counts known only afterwards go out as zero and are filled in by
 * seeking back. Positions are taken from the stream, so the sprite may start at any offset. A
 * stream failure travels as CFileException up to the stream overload of WriteSprite, a deflate
 * failure as a false return through WriteCel and WriteFrame; both leave their text in m_errorText.
 * The object holds the stream and the open chunks of the write in progress, so it serves one write
 * at a time.
 */
#include "files/CAsepriteWriter.h"

#include <algorithm>

#include "core/CCompressStream.h"
#include "files/CAsepriteSprite.h"
#include "platform/Bitmap.h"
#include "platform/CFile.h"

namespace {

// Both headers are built in zeroed arrays of these sizes, so a field not set below goes out as 0.
constexpr size_t kHeaderSize = 128;
constexpr size_t kFrameHeaderSize = 16;
enum : uint16_t { kChunkOldPalette = 0x0004, kChunkLayer = 0x2004, kChunkCel = 0x2005, kChunkColorProfile = 0x2007 };
constexpr uint16_t kCelCompressed = 2;
constexpr uint16_t kProfileSrgb = 1;

const char kOpenFailed[] = "ファイルのオープンに失敗しました。";

}  // namespace

bool CAsepriteWriter::WriteSprite(const CAsepriteSprite& sprite, const std::string& path) {
    m_errorText.clear();
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) {
        m_errorText = kOpenFailed;
        return false;
    }
    if (!WriteSprite(sprite, file)) return false;
    // Closing can fail as well, so success is reported only after it.
    try {
        file.Close();
        return true;
    } catch (const CFileException& e) {
        m_errorText = e.what();
        return false;
    }
}

bool CAsepriteWriter::WriteSprite(const CAsepriteSprite& sprite, CFile& file) {
    m_errorText.clear();
    m_file = &file;
    m_op.SetFile(&file);
    // A write that failed inside a chunk leaves its start here; a new write must not inherit it.
    m_openChunks.clear();
    try {
        m_start = file.GetPosition();
        WriteHeader(sprite);
        for (size_t f = 0; f < sprite.m_frames.size(); ++f)
            if (!WriteFrame(sprite, f)) return false;
        const uint64_t size = file.GetPosition() - m_start;
        // The size field has 32 bits. A larger file ends as a failed write instead of storing a
        // truncated size.
        if (size > UINT32_MAX) throw CFileException(CFileException::genericException, 0, file.GetFilePath());
        PatchDword(m_start, uint32_t(size));
        return true;
    } catch (const CFileException& e) {
        m_errorText = e.what();
        return false;
    }
}

// The frame count, width and height are cut to 16 bits, so the sprite must keep them within 65535.
// The first four bytes stay 0 until WriteSprite patches in the total size.
void CAsepriteWriter::WriteHeader(const CAsepriteSprite& sprite) {
    using namespace bitmap_le;
    uint8_t h[kHeaderSize] = {};
    Write16(h + 4, 0xA5E0);
    Write16(h + 6, uint16_t(sprite.m_frames.size()));
    Write16(h + 8, uint16_t(sprite.m_width));
    Write16(h + 10, uint16_t(sprite.m_height));
    Write16(h + 12, 8);
    Write32(h + 14, 1);
    Write16(h + 18, 100);
    h[28] = sprite.m_transparentIndex;
    Write16(h + 32, uint16_t(sprite.GetColorCount()));
    h[34] = h[35] = 1;
    Write16(h + 40, 16);
    Write16(h + 42, 16);
    m_op.Write(h, sizeof h);
}

bool CAsepriteWriter::WriteFrame(const CAsepriteSprite& sprite, size_t frame) {
    using namespace bitmap_le;
    const uint64_t start = m_file->GetPosition();
    uint8_t h[kFrameHeaderSize] = {};
    Write16(h + 4, 0xF1FA);
    // The field takes 1 to 65535: a duration of 0 becomes 1, one of 70000 becomes 65535.
    Write16(h + 8, uint16_t(std::clamp(sprite.m_frames[frame].m_duration, 1, 65535)));
    m_op.Write(h, sizeof h);
    m_chunkCount = 0;
    // The layer chunks must come before the first cel, because a cel names its layer by index.
    if (frame == 0) WriteFirstFrameChunks(sprite);
    // The index counts groups and tilemaps too, to match the layer chunks, although only image
    // layers get cels. A linked cel is written as the full picture of its image cel, so that
    // picture is stored again in each frame showing it.
    for (size_t i = 0; i < sprite.m_layers.size(); ++i) {
        const CAsepriteLayer& layer = *sprite.m_layers[i];
        const CAsepriteCel* cel = layer.GetCel(frame);
        if (layer.m_type == CAsepriteLayer::kImage && cel && cel->GetImageCel().GetPixels())
            if (!WriteCel(cel->GetImageCel(), i)) return false;
    }
    const uint64_t size = m_file->GetPosition() - start;
    if (size > UINT32_MAX) throw CFileException(CFileException::genericException, 0, m_file->GetFilePath());
    PatchDword(start, uint32_t(size));
    // The 16-bit count stops at 65535 and the full count then goes to offset 12: 70000 chunks give
    // 65535 here and 70000 there. Up to 65535 the second field stays 0.
    PatchWord(start + 6, uint16_t(std::min<uint32_t>(m_chunkCount, 0xFFFF)));
    if (m_chunkCount > 0xFFFF) PatchDword(start + 12, m_chunkCount);
    return true;
}

void CAsepriteWriter::WriteFirstFrameChunks(const CAsepriteSprite& sprite) {
    BeginChunk(kChunkColorProfile);
    m_op.WriteWord(kProfileSrgb);
    m_op.WriteWord(0);
    m_op.WriteDword(0);
    const uint8_t reserved[8] = {};
    m_op.Write(reserved, sizeof reserved);
    EndChunk();

    BeginChunk(kChunkOldPalette);
    const int count = sprite.GetColorCount();
    // One run of colours starting at index 0. The count byte can express 1 to 256 colours, so the
    // palette must hold that many.
    m_op.WriteWord(1);
    m_op.WriteByte(0);
    m_op.WriteByte(uint8_t(count));  // 256 is written as 0
    for (int i = 0; i < count; ++i) {
        const uint8_t* bgr = sprite.m_palette.data() + size_t(i) * 3;
        // The palette is stored blue first and the file takes red first: 10, 20, 30 goes out as
        // 30, 20, 10.
        const uint8_t rgb[3] = {bgr[2], bgr[1], bgr[0]};
        m_op.Write(rgb, 3);
    }
    EndChunk();

    for (const auto& layer : sprite.m_layers) {
        BeginChunk(kChunkLayer);
        m_op.WriteWord(uint16_t(layer->m_flags));
        m_op.WriteWord(uint16_t(layer->m_type));
        m_op.WriteWord(uint16_t(layer->m_childLevel));
        const uint8_t fields[10] = {0, 0, 0, 0, 0, 0, 255, 0, 0, 0};  // size, blend mode, opacity, reserved
        m_op.Write(fields, sizeof fields);
        // The field holds at most 65535 bytes; a longer name loses its end,
        // never part of a character.
        std::string name = layer->m_name;
        if (name.size() > 0xFFFF) {
            // name[cut] is the first byte dropped. While it continues a character, the cut moves
            // back to that character's first byte: with a three-byte character at 65534 to 65536,
            // 65534 bytes remain.
            size_t cut = 0xFFFF;
            while (cut > 0 && (uint8_t(name[cut]) & 0xC0) == 0x80) --cut;
            name.resize(cut);
        }
        m_op.WriteWord(uint16_t(name.size()));
        m_op.Write(name.data(), name.size());
        EndChunk();
    }
}

// Needs a cel with pixels of its own, which WriteFrame has checked. When deflating fails the chunk
// stays open and its size 0, so the caller must give up the whole file.
bool CAsepriteWriter::WriteCel(const CAsepriteCel& cel, size_t layerIndex) {
    BeginChunk(kChunkCel);
    m_op.WriteWord(uint16_t(layerIndex));
    // Positions may be negative and are stored in two's complement: -3 goes out as 0xFFFD.
    m_op.WriteWord(uint16_t(int16_t(cel.m_rect.left)));
    m_op.WriteWord(uint16_t(int16_t(cel.m_rect.top)));
    m_op.WriteByte(255);
    m_op.WriteWord(kCelCompressed);
    const uint8_t zIndexAndReserved[7] = {};
    m_op.Write(zIndexAndReserved, sizeof zIndexAndReserved);
    m_op.WriteWord(uint16_t(cel.m_rect.Width()));
    m_op.WriteWord(uint16_t(cel.m_rect.Height()));
    CCompressStream deflater;
    if (!deflater.Deflate(m_file, cel.GetPixels(), cel.GetPixelCount())) {
        m_errorText = deflater.GetErrorText();
        return false;
    }
    EndChunk();
    return true;
}

// Remembers where the chunk starts and writes a zero size for EndChunk to replace. The chunk is
// counted here, so WriteFrame must reset the count before its first chunk.
void CAsepriteWriter::BeginChunk(uint16_t type) {
    m_openChunks.push_back(m_file->GetPosition());
    m_op.WriteDword(0);
    m_op.WriteWord(type);
    ++m_chunkCount;
}

// The size includes the six bytes of size and type: the colour profile's 16 bytes of content give
// 22.
void CAsepriteWriter::EndChunk() {
    const uint64_t start = m_openChunks.back();
    m_openChunks.pop_back();
    const uint64_t size = m_file->GetPosition() - start;
    if (size > UINT32_MAX) throw CFileException(CFileException::genericException, 0, m_file->GetFilePath());
    PatchDword(start, uint32_t(size));
}

// Returns to the position it found, so writing goes on behind the contents as if nothing had
// moved.
void CAsepriteWriter::PatchDword(uint64_t position, uint32_t value) {
    const uint64_t end = m_file->GetPosition();
    m_file->Seek(int64_t(position), CFile::begin);
    m_op.WriteDword(value);
    m_file->Seek(int64_t(end), CFile::begin);
}

void CAsepriteWriter::PatchWord(uint64_t position, uint16_t value) {
    const uint64_t end = m_file->GetPosition();
    m_file->Seek(int64_t(position), CFile::begin);
    m_op.WriteWord(value);
    m_file->Seek(int64_t(end), CFile::begin);
}

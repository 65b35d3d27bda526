/*
 * Parses an Aseprite file front to back into a CAsepriteSprite. SpriteReader checks the file
 * header, then walks frames and the chunks inside them, each step returning the position where the
 * next one starts. Chunk handlers take their fields from a ChunkBytes over one shared payload
 * buffer and add palette entries, layers or cels to the sprite. A cel names its layer by number,
 * so the layer's chunk has to come earlier in the file. Failures travel as exceptions up to
 * CAsepriteReader::ReadSprite, which turns them into an error text and empties the sprite of
 * layers and frames.
 */
#include "files/CAsepriteReader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/CCompressStream.h"
#include "core/CFileOperator.h"
#include "core/CLayer.h"
#include "core/TextFunctions.h"
#include "files/CAsepriteSprite.h"
#include "platform/Bitmap.h"
#include "platform/CFile.h"

namespace {

using bitmap_le::Read16;
using bitmap_le::Read32;

constexpr size_t kHeaderSize = 128;
constexpr size_t kFrameHeaderSize = 16;
constexpr size_t kChunkHeaderSize = 6;
constexpr uint16_t kFileMagic = 0xA5E0;
constexpr uint16_t kFrameMagic = 0xF1FA;

enum : uint16_t {
    kChunkOldPalette = 0x0004,
    kChunkPalette64 = 0x0011,
    kChunkLayer = 0x2004,
    kChunkCel = 0x2005,
    kChunkColorProfile = 0x2007,
    kChunkPalette = 0x2019,
};
enum : uint16_t { kCelRaw = 0, kCelLinked = 1, kCelCompressed = 2 };
constexpr uint16_t kEntryHasName = 1;

const char kOpenFailed[] = "ファイルのオープンに失敗しました。";

// A refusal with its message; a damaged structure throws the corrupt-file
// CFileException instead.
struct AsepriteError {
    std::string text;
};

// The bytes of one chunk, read field by field; reading past them is damage.
class ChunkBytes {
public:
    // Holds references, so the bytes must outlive the object and must not be refilled while it is
    // in use.
    ChunkBytes(const std::vector<uint8_t>& bytes, const std::string& path) : m_bytes(bytes), m_path(path) {}

    const uint8_t* Take(size_t count) {
        // m_pos never exceeds the size, so this subtraction cannot wrap, whereas m_pos + count
        // could for a huge count.
        if (count > m_bytes.size() - m_pos) CFileException::ThrowCorrupt(m_path);
        const uint8_t* p = m_bytes.data() + m_pos;
        m_pos += count;
        return p;
    }
    uint8_t Byte() { return *Take(1); }
    uint16_t Word() { return Read16(Take(2)); }
    // Reinterprets the word as signed: 0xFFFF becomes -1, which lets a cel start left of or above
    // the canvas.
    int16_t Short() { return int16_t(Word()); }
    uint32_t Dword() { return Read32(Take(4)); }
    // A byte count and that many bytes of UTF-8; a text that is not UTF-8
    // becomes empty.
    std::string String() {
        const uint16_t length = Word();
        std::string text(reinterpret_cast<const char*>(Take(length)), length);
        for (size_t i = 0; i < text.size();) {
            const size_t n = Utf8CharLengthAt(text, i);
            // A one-byte step over a byte of 0x80 or more marks a broken sequence, as a lone byte
            // in UTF-8 is always below 0x80. The bytes were already taken, so the fields that
            // follow still line up.
            if (n == 1 && uint8_t(text[i]) >= 0x80) return {};
            i += n;
        }
        return text;
    }
    size_t Left() const { return m_bytes.size() - m_pos; }

private:
    const std::vector<uint8_t>& m_bytes;
    const std::string& m_path;
    size_t m_pos = 0;
};

class SpriteReader {
public:
    SpriteReader(CFile& file, CAsepriteSprite& sprite, uint64_t pixelBudget)
        : m_file(file), m_op(&file), m_sprite(sprite), m_budget(pixelBudget) {}

    void Read() {
        m_start = m_file.GetPosition();
        // Keeps m_end from falling below m_start, since the size checks subtract positions as
        // unsigned numbers.
        m_end = std::max(m_file.GetLength(), m_start);
        uint8_t h[kHeaderSize];
        m_op.Read(h, sizeof h);
        if (Read16(h + 4) != kFileMagic) throw AsepriteError{"Asepriteのファイルではありません。"};
        const int width = Read16(h + 8), height = Read16(h + 10);
        if (width == 0 || height == 0) throw AsepriteError{"スプライトのサイズが異常です。"};
        if (Read16(h + 12) != 8)
            throw AsepriteError{"Asepriteの画像ファイルは現在インデックスカラーモードのみ対応しています。"};
        std::string error;
        if (!CheckCanvasSize(width, height, &error)) throw AsepriteError{error};
        m_sprite.SetSize(CAsepriteSprite::kIndexed, width, height);
        // Must be set before the frames are read, because ReadPalette compares its clear entry
        // with this index.
        m_sprite.m_transparentIndex = h[28];
        uint64_t position = m_start + kHeaderSize;
        for (int f = 0, frames = Read16(h + 6); f < frames; ++f) position = ReadFrame(size_t(f), position);
    }

private:
    [[noreturn]] void Corrupt() const { CFileException::ThrowCorrupt(m_file.GetFilePath()); }

    // Returns where the next frame starts.
    uint64_t ReadFrame(size_t frame, uint64_t start) {
        // The subtraction is unsigned, so start must not lie beyond m_end. From one frame to the
        // next this holds, as the size check below keeps the returned end within m_end.
        if (m_end - start < kFrameHeaderSize) Corrupt();
        m_file.Seek(int64_t(start), CFile::begin);
        uint8_t h[kFrameHeaderSize];
        m_op.Read(h, sizeof h);
        const uint32_t size = Read32(h);
        // A size smaller than the header would put the next frame inside this one, and a size of 0
        // would read the same frame again.
        if (size < kFrameHeaderSize || size > m_end - start) Corrupt();
        const uint64_t end = start + size;
        // The frame is added before its magic is checked, so a frame with a foreign magic is
        // skipped but still counts and later frames keep their numbers. A stored 0 becomes 1.
        m_sprite.m_frames.push_back(CAsepriteFrame{std::clamp<int>(Read16(h + 8), 1, 65535)});
        if (Read16(h + 4) != kFrameMagic) return end;
        const uint16_t oldCount = Read16(h + 6);
        const uint32_t newCount = Read32(h + 12);
        // The 32-bit count is used when the 16-bit one is full and too small: 0xFFFF with 70000
        // gives 70000, while 0xFFFF with 0 stays 65535.
        const uint32_t count = oldCount == 0xFFFF && newCount > 0xFFFF ? newCount : oldCount;
        uint64_t position = start + kFrameHeaderSize;
        for (uint32_t i = 0; i < count; ++i) position = ReadChunk(frame, position, end);
        return end;
    }

    uint64_t ReadChunk(size_t frame, uint64_t start, uint64_t frameEnd) {
        if (frameEnd - start < kChunkHeaderSize) Corrupt();
        // Seeks each time because ignored chunks leave their payload unread; the next position
        // comes from the stated size, not from how far a handler got.
        m_file.Seek(int64_t(start), CFile::begin);
        const uint32_t size = m_op.ReadDword();
        const uint16_t type = m_op.ReadWord();
        if (size < kChunkHeaderSize || size > frameEnd - start) Corrupt();
        switch (type) {
        case kChunkOldPalette: ReadOldPalette(Payload(size)); break;
        case kChunkPalette64: throw AsepriteError{"64階調のパレットには対応していません。"};
        case kChunkLayer: ReadLayer(Payload(size)); break;
        case kChunkCel: ReadCel(frame, Payload(size)); break;
        case kChunkColorProfile: break;  // nothing of it is used
        case kChunkPalette: ReadPalette(Payload(size)); break;
        default: break;
        }
        return start + size;
    }

    // Reads from the current file position, so it has to be called straight after the chunk
    // header, with a size already checked to be at least that header. The buffer is reused: the
    // next call overwrites what the returned reference shows.
    const std::vector<uint8_t>& Payload(uint32_t chunkSize) {
        m_payload.resize(chunkSize - kChunkHeaderSize);
        m_op.Read(m_payload.data(), m_payload.size());
        return m_payload;
    }

    void SetColor(int index, uint8_t r, uint8_t g, uint8_t b) {
        if (index > 255) throw AsepriteError{"パレット内の色数が256色を超えるため読み込めません。"};
        std::vector<uint8_t>& palette = m_sprite.m_palette;
        // Grows the palette just far enough for this index, three bytes per colour; entries
        // skipped over become black. Index 9 on an empty palette makes 30 bytes.
        if (palette.size() < size_t(index + 1) * 3) palette.resize(size_t(index + 1) * 3);
        // Stored blue first, although the file gives red first.
        palette[size_t(index) * 3] = b;
        palette[size_t(index) * 3 + 1] = g;
        palette[size_t(index) * 3 + 2] = r;
    }

    // Each packet starts at the sum of the skips read so far.
    void ReadOldPalette(const std::vector<uint8_t>& payload) {
        ChunkBytes in(payload, m_file.GetFilePath());
        int skips = 0;
        for (int packets = in.Word(); packets > 0; --packets) {
            skips += in.Byte();
            const uint8_t stated = in.Byte();
            // A count byte cannot hold 256, so 0 stands for it.
            const int count = stated ? stated : 256;
            for (int i = 0; i < count; ++i) {
                const uint8_t* rgb = in.Take(3);
                SetColor(skips + i, rgb[0], rgb[1], rgb[2]);
            }
        }
    }

    // The new form is read when every entry it holds is opaque; an entry of
    // alpha 0 at the transparent index is the clear colour itself.
    void ReadPalette(const std::vector<uint8_t>& payload) {
        ChunkBytes in(payload, m_file.GetFilePath());
        const uint32_t size = in.Dword(), first = in.Dword(), last = in.Dword();
        in.Take(8);
        if (size > 256 || last > 255) throw AsepriteError{"パレット内の色数が256色を超えるため読み込めません。"};
        // Together with the limit on last above, this keeps the loop within 0 to 255.
        if (first > last) Corrupt();
        for (uint32_t index = first; index <= last; ++index) {
            const uint16_t flags = in.Word();
            const uint8_t* rgba = in.Take(4);
            if (rgba[3] != 255 && !(rgba[3] == 0 && index == m_sprite.m_transparentIndex))
                throw AsepriteError{"半透明を含むパレットには対応していません。"};
            // The name is read just to move past it to the next entry.
            if (flags & kEntryHasName) in.String();
            SetColor(int(index), rgba[0], rgba[1], rgba[2]);
        }
        // The stated size can exceed the entries present: size 256 with entries 0 to 15 ends at
        // 768 bytes, the rest black. A palette that is already longer is not cut.
        if (m_sprite.m_palette.size() < size_t(size) * 3) m_sprite.m_palette.resize(size_t(size) * 3);
    }

    void ReadLayer(const std::vector<uint8_t>& payload) {
        ChunkBytes in(payload, m_file.GetFilePath());
        const uint16_t flags = in.Word(), type = in.Word(), childLevel = in.Word();
        in.Take(2 + 2 + 2 + 1 + 3);  // default size, blend mode, opacity, reserved
        if (type == CAsepriteLayer::kTilemap) throw AsepriteError{"タイルマップには対応していません。"};
        // Every accepted layer chunk adds a layer, including types that hold no image, because
        // cels count them all in their layer number.
        CAsepriteLayer& layer = m_sprite.AddLayer();
        layer.m_flags = flags;
        layer.m_type = type;
        layer.m_childLevel = childLevel;
        layer.m_name = in.String();
    }

    void ReadCel(size_t frame, const std::vector<uint8_t>& payload) {
        ChunkBytes in(payload, m_file.GetFilePath());
        const uint16_t layerIndex = in.Word();
        const int x = in.Short(), y = in.Short();
        in.Byte();  // opacity
        const uint16_t type = in.Word();
        const int zIndex = in.Short();
        in.Take(5);
        // Layers read so far are what counts here, so a cel ahead of its layer's chunk is refused
        // as well.
        if (layerIndex >= m_sprite.m_layers.size()) throw AsepriteError{"セルのレイヤ番号が異常です。"};
        CAsepriteLayer& layer = *m_sprite.m_layers[layerIndex];
        if (layer.m_type != CAsepriteLayer::kImage) throw AsepriteError{"セルの所属レイヤは画像を含めません。"};
        auto cel = std::make_shared<CAsepriteCel>();
        cel->m_zIndex = zIndex;
        switch (type) {
        case kCelRaw: throw AsepriteError{"未圧縮の画像はサポートしていません。"};
        case kCelLinked: {
            // Only an earlier frame can hold the picture a link shows.
            const uint16_t target = in.Word();
            std::shared_ptr<const CAsepriteCel> linked = target < frame ? layer.GetSharedCel(target) : nullptr;
            if (!linked) throw AsepriteError{"リンクセルが見つかりません。"};
            // Links are resolved to the cel that holds the pixels: if frame 5 links to frame 3 and
            // that links to frame 1, frame 5 points directly at frame 1. A link is therefore never
            // more than one step, and sharing ownership keeps the picture alive.
            cel->m_link = linked->m_link ? linked->m_link : linked;
            // The place comes from the linked cel; the x and y of the link's own chunk are not
            // used.
            cel->m_rect = cel->m_link->m_rect;
            break;
        }
        case kCelCompressed: ReadCelPixels(in, *cel, x, y); break;
        default: throw AsepriteError{"不明なセルタイプです。"};
        }
        // A second cel for the same layer and frame replaces the first.
        layer.SetCel(frame, std::move(cel));
    }

    void ReadCelPixels(ChunkBytes& in, CAsepriteCel& cel, int x, int y) {
        const int width = in.Word(), height = in.Word();
        if (width == 0 || height == 0) throw AsepriteError{"セルサイズが異常です。"};
        std::string error;
        if (!CheckCanvasSize(width, height, &error)) throw AsepriteError{error};
        // Widened before multiplying, since two 16-bit sides can give a product beyond a 32-bit
        // int.
        const uint64_t pixels = uint64_t(width) * uint64_t(height);
        // Compared before subtracting, so the budget cannot wrap below zero. It runs down over the
        // whole file, and linked cels cost nothing.
        if (pixels > m_budget) throw AsepriteError{"キャンバスサイズが上限を超えています。"};
        m_budget -= pixels;
        cel.m_rect = CRect(x, y, x + width, y + height);
        // Inflation writes every byte, so the buffer is not cleared first,
        // and its pages come in with one call.
        cel.m_pixels.reset(static_cast<uint8_t*>(std::malloc(size_t(pixels))));
        if (!cel.m_pixels) throw std::bad_alloc();
        PrefaultPixelBuffer(cel.m_pixels.get(), size_t(pixels));
        // Everything left in the chunk is the compressed stream; the count is taken first because
        // Take moves the position.
        const size_t packed = in.Left();
        CMemFile stream(in.Take(packed), packed);
        CCompressStream inflater;
        if (!inflater.Inflate(cel.m_pixels.get(), size_t(pixels), &stream))
            throw AsepriteError{inflater.GetErrorText()};
    }

    CFile& m_file;
    CFileOperator m_op;
    CAsepriteSprite& m_sprite;
    uint64_t m_budget;
    // Positions in the file itself, not relative to the sprite, so a sprite may begin in the
    // middle of a stream.
    uint64_t m_start = 0, m_end = 0;
    std::vector<uint8_t> m_payload;
};

}  // namespace

bool CAsepriteReader::ReadSprite(CAsepriteSprite& sprite, const std::string& path) {
    m_errorText.clear();
    CFile file;
    if (!OpenFileForReading(file, path)) {
        m_errorText = kOpenFailed;
        return false;
    }
    return ReadSprite(sprite, file);
}

bool CAsepriteReader::ReadSprite(CAsepriteSprite& sprite, CFile& file) {
    m_errorText.clear();
    sprite.RemoveAll();
    // RemoveAll leaves the palette alone, and reading only grows it, so colours of an earlier
    // sprite would otherwise remain.
    sprite.m_palette.clear();
    try {
        SpriteReader(file, sprite, m_pixelBudget).Read();
        return true;
    } catch (const AsepriteError& e) {
        m_errorText = e.text;
    } catch (const CFileException& e) {
        m_errorText = e.what();
    } catch (const std::bad_alloc&) {
        m_errorText = "メモリが不足しています。";
    }
    // Drops the layers and frames read before the failure, so that no half-read picture is left
    // behind.
    sprite.RemoveAll();
    return false;
}

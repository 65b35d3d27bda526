/*
 * Loads and saves palette files, choosing the reader by the first bytes of the stream rather than
 * by the file name. Built-in palettes and files on disk both go through ReadStream, which hands on
 * to the compressed, old table or JASC branch and turns file exceptions into an error text. In the
 * compressed form the chunk order matters: a colour count, then a name that creates a palette,
 * then chunks that fill the palette created last. Writing lays the chunks out in memory first,
 * because the header states their total length ahead of the compressed data.
 */
#include "palette/CSerializerPaletteRuvo2.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/CBaseDataPtrArray.h"
#include "core/CCompressStream.h"
#include "core/CFileOperator.h"
#include "core/CFileOperatorChunk.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/IResourceProvider.h"
#include "core/TextFunctions.h"
#include "palette/CPaletteEntryManager.h"
#include "palette/PaletteFileHelpers.h"
#include "platform/CFile.h"
#include "platform/CFileException.h"
#include "platform/CodePage.h"
#include "platform/Host.h"

namespace {

using namespace palettefile;

constexpr char kMagic[] = "RUVO2 PAL";
constexpr char kOldMagic[] = "RUVO PAL";
constexpr char kJascMagic[] = "JASC-PAL";
// Nine bytes cover the whole of kMagic, and for the eight-letter kOldMagic also its terminating
// zero, which must therefore be in the file. The JASC test compares one byte less, since a line
// end follows there.
constexpr size_t kMagicLength = 9;
// zlib never packs better than about 1:1032; a declared length beyond that,
// or beyond any plausible palette file, is a damaged file.
constexpr uint64_t kMaxInflateRatio = 1032;
constexpr uint64_t kMaxStreamLength = 64u << 20;

constexpr char kNotOwnFormat[] = "このファイルはRUVO2パレット形式ではありません。";
constexpr char kNotJasc[] = "このファイルはJASC-PAL形式ではありません。";
constexpr char kBadMode[] = "この圧縮モードには対応していません。";
constexpr char kDamaged[] = "パレットファイルが壊れています。";
constexpr char kNewerVersion[] =
    "ファイルバージョンが、現在のRUVOよりも高いです。\n正確に読み込めない可能性があります。\n\n最新版のRUVO2の使用をお"
    "勧め"
    "します。";

// Palettes appended by one reading; handed to the caller's array only when
// the whole file was read.
using PaletteList = std::vector<std::unique_ptr<CRuvo2Palette>>;

// Gives null when Init refuses the count, so a half-made palette never leaves this function.
std::unique_ptr<CRuvo2Palette> NewPalette(int count, int number, bool withSelection) {
    auto palette = std::make_unique<CRuvo2Palette>();
    if (!palette->Init(count, number, withSelection)) return nullptr;
    return palette;
}

// release empties each unique_ptr, so the list does not delete the palettes it has passed to
// Append.
void HandOver(PaletteList& read, CBaseDataPtrArray& palettes) {
    for (auto& palette : read) Append(palettes, palette.release());
}

// The chunk handler: the colour count so far and the palettes made.
struct ChunkReader {
    int colorCount = 0;
    int firstNumber = 0;
    PaletteList palettes;
    bool damaged = false;

    // Handles one chunk, with the state carried over from earlier ones. Colours, alpha, grouping
    // and comments apply to the last palette made, and are ignored while there is none.
    void OnChunk(CFileOperator& op, uint16_t tag, uint32_t size) {
        CRuvo2Palette* last = palettes.empty() ? nullptr : palettes.back().get();
        switch (tag) {
        case CSerializerPaletteRuvo2::kTagColorCount:
            // The count is only stored here and checked when a name chunk uses it. It stays in
            // force for later names, so palettes of equal size need just one count chunk.
            if (size >= 2) colorCount = op.ReadWord();
            break;
        case CSerializerPaletteRuvo2::kTagName: {
            if (colorCount < 1 || colorCount > CRuvo2Palette::kMaxColorCount) {
                damaged = true;
                return;
            }
            // Numbers continue from the caller's array: if it already holds 2 palettes, the new
            // ones get 2, 3 and so on.
            auto palette = NewPalette(colorCount, firstNumber + int(palettes.size()), false);
            if (!palette) {
                damaged = true;
                return;
            }
            std::string name;
            palette->SetName(op.ReadString(name, size));
            palettes.push_back(std::move(palette));
            break;
        }
        case CSerializerPaletteRuvo2::kTagColors:
            // The smaller of chunk and table size is read, so an oversized chunk cannot run past
            // the table: for 16 colours a chunk of 60 bytes yields 48. A shorter chunk leaves the
            // remaining entries as they were.
            if (last) op.Read(last->GetColors(), std::min<size_t>(size, size_t(last->GetColorCount()) * 3));
            break;
        case CSerializerPaletteRuvo2::kTagAlpha:
            if (last) op.Read(last->GetAlpha(), std::min<size_t>(size, size_t(last->GetColorCount())));
            break;
        case CSerializerPaletteRuvo2::kTagGrouped:
            if (last && size >= 1) last->SetGrouped(op.ReadByte() != 0);
            break;
        case CSerializerPaletteRuvo2::kTagComment:
            // The first byte is the colour index and the rest is the text, hence size - 1, which
            // would wrap around for an empty chunk without the size test.
            if (last && size >= 1) {
                const int index = op.ReadByte();
                std::string comment;
                op.ReadString(comment, size - 1);
                // The text is read before the index is tested, so a comment for a colour the
                // palette lacks is consumed and then dropped.
                if (index < last->GetColorCount()) last->SetComment(index, comment);
            }
            break;
        default: break;
        }
    }
};

}  // namespace

bool CSerializerPaletteRuvo2::GetFilter(int index, std::string& description, std::string& extensions) const {
    if (index != 0) return false;
    description = "PAL - RUVO2パレット形式";
    extensions = "pal";
    return true;
}

bool CSerializerPaletteRuvo2::Read(const std::string& path, CBaseDataPtrArray& palettes, bool interactive) {
    m_errorText.clear();
    // A negative result means an ordinary path. Otherwise the value is the resource id, and the
    // resource bytes are read through a memory file just like a file on disk.
    const int builtin = CPaletteEntryManager::FindBuiltinPalette(path);
    if (builtin >= 0) {
        const IResourceProvider* resources = ResourceProvider();
        auto bytes = resources ? resources->GetResource(builtin, CPaletteEntryManager::kResourceType) : std::nullopt;
        if (!bytes) {
            m_errorText = kOpenFailed;
            return false;
        }
        CMemFile file(std::move(*bytes));
        return ReadStream(file, palettes, interactive);
    }
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        m_errorText = kOpenFailed;
        return false;
    }
    return ReadStream(file, palettes, interactive);
}

bool CSerializerPaletteRuvo2::ReadStream(CFile& file, CBaseDataPtrArray& palettes, bool interactive) {
    // ReadCompressed and ReadJascPal have no handler of their own; this one also catches what they
    // throw.
    try {
        char magic[kMagicLength];
        CFileOperator(&file).Read(magic, kMagicLength);
        if (std::memcmp(magic, kMagic, kMagicLength) == 0) return ReadCompressed(file, palettes, interactive);
        if (std::memcmp(magic, kOldMagic, kMagicLength) == 0) {
            CFileOperator op(&file);
            // One byte lies between the magic and the colour table; its value is not used.
            op.ReadByte();
            uint8_t rgb[CRuvo2Palette::kMaxColorCount * 3];
            op.Read(rgb, sizeof rgb);
            auto palette = NewPalette(CRuvo2Palette::kMaxColorCount, palettes.GetSize(), true);
            SetColorsFromRgb(*palette, rgb, CRuvo2Palette::kMaxColorCount);
            Append(palettes, palette.release());
            return true;
        }
        if (std::memcmp(magic, kJascMagic, kMagicLength - 1) == 0) {
            // ReadJascPal checks the first line itself, so it needs the text from the start again.
            file.Seek(0, CFile::begin);
            return ReadJascPal(file, palettes);
        }
        m_errorText = kNotOwnFormat;
        return false;
    } catch (const CFileException& e) {
        m_errorText = e.what();
        return false;
    }
}

bool CSerializerPaletteRuvo2::ReadCompressed(CFile& file, CBaseDataPtrArray& palettes, bool interactive) {
    CFileOperator op(&file);
    // A non-zero version only brings up a notice, and only in interactive use; reading goes on
    // either way.
    if (op.ReadWord() != 0 && interactive) AfxMessageBox(kNewerVersion, MB_OK);
    if (op.ReadByte() != 1) {
        m_errorText = kBadMode;
        return false;
    }
    const uint32_t length = op.ReadDword();
    // The position is now just behind the header, so this is the size of the compressed data. With
    // 100 bytes left, a declared length above 103200 is refused. The test must stay ahead of the
    // vector, which allocates the declared length.
    const uint64_t left = file.GetLength() - file.GetPosition();
    if (length > kMaxStreamLength || length > left * kMaxInflateRatio) {
        m_errorText = kDamaged;
        return false;
    }
    std::vector<uint8_t> stream(length);
    CCompressStream inflater;
    if (!inflater.Inflate(stream.data(), stream.size(), &file)) {
        m_errorText = inflater.GetErrorText();
        return false;
    }
    CMemFile chunks(std::move(stream));
    CFileOperator reader(&chunks);
    ChunkReader chunkReader;
    chunkReader.firstNumber = palettes.GetSize();
    // After damage the remaining chunks are passed over without being handled, and the palettes
    // made so far are discarded with chunkReader.
    reader.ReadChunks(length, [&chunkReader](CFileOperator& o, uint16_t tag, uint32_t size) {
        if (!chunkReader.damaged) chunkReader.OnChunk(o, tag, size);
    });
    if (chunkReader.damaged) {
        m_errorText = kDamaged;
        return false;
    }
    HandOver(chunkReader.palettes, palettes);
    return true;
}

bool CSerializerPaletteRuvo2::ReadJascPal(CFile& file, CBaseDataPtrArray& palettes) {
    const std::string text = ReplaceCrLf(ReadText(file), '\n');
    std::vector<std::string> lines;
    SplitString(lines, text, "\n");
    if (lines.size() < 3 || lines[0] != kJascMagic || lines[1] != "0100") {
        m_errorText = kNotJasc;
        return false;
    }
    // Text that is not a number gives 0 and negative values are raised to 0, both refused below;
    // 300 is cut to 256.
    const long count = std::clamp<long>(std::strtol(lines[2].c_str(), nullptr, 10), 0, CRuvo2Palette::kMaxColorCount);
    if (count == 0) {
        m_errorText = kNoColor;
        return false;
    }
    auto palette = NewPalette(int(count), palettes.GetSize(), false);
    // Colour i stands on line i + 3, after the magic, version and count lines. If the file has
    // fewer lines than it declares, the loop ends early and the other colours keep their initial
    // values.
    for (size_t i = 0; i < size_t(count) && i + 3 < lines.size(); ++i) {
        std::vector<std::string> pieces;
        SplitString(pieces, lines[i + 3], " ");
        // A line with too few numbers is skipped but still uses up its index, so the colours after
        // it keep their places.
        if (pieces.size() < 3) continue;
        uint8_t* bgr = palette->GetColor(int(i));
        bgr[0] = ColorByte(pieces[2]);
        bgr[1] = ColorByte(pieces[1]);
        bgr[2] = ColorByte(pieces[0]);
    }
    Append(palettes, palette.release());
    return true;
}

bool CSerializerPaletteRuvo2::Write(const std::string& path, CRuvo2Data& data) {
    CMemFile stream;
    {
        CFileOperatorChunk writer(&stream);
        // No palette has a count of -1, so the first one written always gets a count chunk. Counts
        // of 256, 256 and 16 give chunks before the first and third palettes.
        int writtenCount = -1;
        for (int i = 0; i < data.GetPaletteCount(); ++i) {
            const CRuvo2Palette* palette = data.GetPalette(i);
            if (!palette || !palette->HasTables()) continue;
            if (palette->GetColorCount() != writtenCount) {
                writtenCount = palette->GetColorCount();
                writer.WriteChunkWord(kTagColorCount, uint16_t(writtenCount));
            }
            WritePaletteChunks(writer, *palette);
        }
    }
    // The header's length field has 32 bits, and a longer stream would be cut by the cast below.
    if (stream.GetLength() > UINT32_MAX) {
        m_errorText = "データ圧縮中にエラーが発生しました。";
        return false;
    }
    return WriteSafely(*this, path, kCreateFailed, [this, &stream](CFile& file) {
        CFileOperator op(&file);
        // The header takes 16 bytes: 9 of magic, a version word of 0, the mode byte 1 and the
        // uncompressed length. ReadCompressed expects the same order and accepts no other mode.
        op.Write(kMagic, kMagicLength);
        op.WriteWord(0);
        op.WriteByte(1);
        op.WriteDword(uint32_t(stream.GetLength()));
        CCompressStream deflater;
        if (deflater.Deflate(&file, stream.Data().data(), stream.Data().size())) return true;
        m_errorText = deflater.GetErrorText();
        return false;
    });
}

// Writes one palette. The name goes first, even if empty, because the reader creates the palette
// on that chunk and would ignore the others before it.
void CSerializerPaletteRuvo2::WritePaletteChunks(CFileOperatorChunk& writer, const CRuvo2Palette& palette) {
    const int count = palette.GetColorCount();
    writer.WriteChunkString(kTagName, palette.GetName());
    writer.WriteChunk(kTagColors, uint32_t(count * 3), palette.GetColors());
    writer.WriteChunk(kTagAlpha, uint32_t(count), palette.GetAlpha());
    for (int i = 0; i < count; ++i) {
        const std::string& comment = palette.GetComment(i);
        if (comment.empty()) continue;
        // The text is converted before the chunk is begun, and its converted bytes follow the
        // index without a terminator; the reader derives their number from the chunk size.
        const std::string bytes = Utf8ToCp932(comment);
        writer.BeginChunk(kTagComment);
        // One byte is enough for the index, as 256 colours use 0 to 255.
        writer.WriteByte(uint8_t(i));
        writer.Write(bytes.data(), bytes.size());
        writer.EndChunk();
    }
    // Written only when set; for an ungrouped palette the reader sees no such chunk and leaves the
    // flag alone.
    if (palette.IsGrouped()) writer.WriteChunkByte(kTagGrouped, 1);
}

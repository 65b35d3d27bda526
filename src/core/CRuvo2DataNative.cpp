// The native document stream of CRuvo2Data: a 12-byte header and one zlib
// stream of the chunk sequence. Writing walks the document twice, once to
// learn the chunk sizes (patched behind their payloads) and once to deflate
// the chunks on every core as they come; reading inflates as the chunks are
// read. Neither direction holds the whole stream in memory.
#include <algorithm>
#include <cstring>

#include "core/CColorIndexRange.h"
#include "core/CColorSearchUseColorTarget.h"
#include "core/CDeflatingChunkFile.h"
#include "core/CFileOperatorChunk.h"
#include "core/CInflateFile.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2DataExportOption.h"
#include "core/CRuvo2DataPaletteSaveOption.h"
#include "core/CRuvo2Palette.h"
#include "core/DelayUnit.h"
#include "core/MessageFunctions.h"
#include "platform/Host.h"

namespace {

// Five characters without a terminator, so sizeof is exactly what is written and compared. With 2
// bytes of version, 1 of compression and 4 of length they make up the 12-byte header.
constexpr char kMagic[5] = {'R', 'U', 'V', 'O', '2'};
constexpr uint16_t kVersion = 0;
constexpr uint8_t kCompressionZlib = 1;

// Stored in files, so a number must never get another meaning. The two Old tags are read but not
// written.
enum : uint16_t {
    kTagBitDepth = 1000,
    kTagPrecision = 1001,
    kTagAlphaMode = 1002,
    kTagDelayUnit = 1003,
    kTagUsedColorSearch = 1004,
    kTagSaveOption = 1005,
    kTagExportOption = 1006,
    kTagPaletteSaveOption = 1007,
    kTagPageCount = 2000,
    kTagPageCounter = 2001,
    kTagPerPagePalettes = 2002,
    kTagPage = 2003,
    kTagCurrentPage = 2004,
    kTagPaletteCount = 3000,
    kTagColorCount = 3001,
    kTagPaletteCounter = 3002,
    kTagPalette = 3003,
    kTagCurrentPalette = 3004,
    kTagOldDrawIndex = 3005,
    kTagOldBackIndex = 3006,
    kTagDrawColor = 3007,
    kTagBackColor = 3008,
    kTagChipSize = 4000,
    kTagFrameCoordinates = 4001,
    kTagUseRanges = 5000,
    kTagRangeCount = 5001,
    kTagRangeCounter = 5002,
    kTagRange = 5003,
    kTagCurrentRange = 5004,
};

const char kNotNative[] = "このファイルはRUVO2形式ではありません。";
const char kNewerVersion[] =
    "ファイルバージョンが、現在のRUVOよりも高いです。\n正確に読み込めない可能性があります。\n\n"
    "最新版のRUVO2の使用をお勧めします。";
const char kUnknownCompression[] = "この圧縮モードには対応していません。";
const char kTooLarge[] = "ファイルに保存できる容量を超えています。";
const char kUnknownWriteError[] = "原因不明のエラーが発生しました。\n保存を中止します。";
const char kUnknownReadError[] = "原因不明のエラーが発生しました。";
const char kInflateError[] = "圧縮データ展開中にエラーが発生しました。";
const char kInflateInitError[] = "ライブラリの初期化に失敗しました。";

// zlib's largest compression factor, and room for the stream's own bytes.
constexpr uint64_t kMaxInflateRatio = 1032;
constexpr uint64_t kInflateSlack = 1024;

// A chunk or string too large for its size field.
bool IsTooLarge(const CFileException& e) { return e.m_cause == CFileException::genericException && e.m_lOsError == 1; }

// The message of a failed read: for damage the text alone, since the caller
// shows the path of the file itself.
std::string ReadErrorText(const std::exception& e) {
    // The cast gives null for an exception of another type, which then takes the general message.
    const auto* fileError = dynamic_cast<const CFileException*>(&e);
    if (fileError && fileError->m_lOsError == ERROR_FILE_CORRUPT)
        return CFileException::Describe(CFileException::genericException, ERROR_FILE_CORRUPT, {});
    return GetExceptionMessage(e);
}

// Makes everything writeRecord writes the payload of one chunk. The callback must use the same
// writer; it runs before this returns, so the callers' lambdas can capture by reference.
void WriteBlock(CFileOperatorChunk& writer, uint16_t tag, auto&& writeRecord) {
    writer.BeginChunk(tag);
    writeRecord();
    writer.EndChunk();
}

// A stored index must name an element of its list.
int CheckedIndex(CFileOperator& op, int count) {
    // A stored 0xFFFFFFFF turns into -1 and is refused. With a count of 0 every index is refused,
    // so the records of a list must come before the chunk with its current index.
    const int32_t index = int32_t(op.ReadDword());
    if (index < 0 || index >= count) CFileException::ThrowCorrupt();
    return index;
}

}  // namespace

// Runs twice for each save and must give the same sequence both times, because the second pass
// relies on the sizes of the first. The order matters to ReadChunk: the bit depth goes before the
// pages and the colour count before the palettes, since those records are read with them, and each
// current index follows its list.
void CRuvo2Data::WriteNativeChunks(CFileOperatorChunk& writer) const {
    writer.WriteChunkByte(kTagBitDepth, m_bitDepth);
    writer.WriteChunkByte(kTagPrecision, m_precision.GetMode());
    writer.WriteChunkByte(kTagAlphaMode, m_alphaMode);
    writer.WriteChunkByte(kTagDelayUnit, m_delayUnit);
    // The pointers are tested instead of calling the getters, which would create the members and
    // store defaults nobody asked for.
    if (m_usedColorSearch) WriteBlock(writer, kTagUsedColorSearch, [&] { m_usedColorSearch->WriteChunks(writer); });
    WriteBlock(writer, kTagSaveOption, [&] { m_saveOption.WriteChunks(writer); });
    if (m_exportOption) WriteBlock(writer, kTagExportOption, [&] { m_exportOption->WriteChunks(writer); });
    if (m_paletteSaveOption)
        WriteBlock(writer, kTagPaletteSaveOption, [&] { m_paletteSaveOption->WriteChunks(writer); });
    // The presence of this chunk is itself the chip mode flag, so a document outside chip mode
    // does not store its chip size. The width takes the low 16 bits and the height the high ones:
    // 16 by 32 is stored as 0x00200010.
    if (m_chipMode)
        writer.WriteChunkDword(kTagChipSize, uint32_t(m_chipWidth & 0xFFFF) | uint32_t(m_chipHeight & 0xFFFF) << 16);
    WriteBlock(writer, kTagFrameCoordinates, [&] { m_frameCoordinates.WriteChunks(writer); });

    writer.WriteChunkWord(kTagPageCount, uint16_t(GetPageCount()));
    writer.WriteChunkDword(kTagPageCounter, uint32_t(m_pageCounter));
    writer.WriteChunkByte(kTagPerPagePalettes, m_perPagePalettes);
    for (int i = 0; i < GetPageCount(); ++i) WriteBlock(writer, kTagPage, [&] { GetPage(i)->WriteChunks(writer); });
    writer.WriteChunkDword(kTagCurrentPage, uint32_t(GetCurrentPageIndex()));

    writer.WriteChunkWord(kTagPaletteCount, uint16_t(GetPaletteCount()));
    writer.WriteChunkWord(kTagColorCount, uint16_t(m_colorCount));
    writer.WriteChunkDword(kTagPaletteCounter, uint32_t(m_paletteCounter));
    for (int i = 0; i < GetPaletteCount(); ++i)
        WriteBlock(writer, kTagPalette, [&] { GetPalette(i)->WriteChunks(writer); });
    writer.WriteChunkDword(kTagCurrentPalette, uint32_t(GetCurrentPaletteIndex()));
    WriteBlock(writer, kTagDrawColor, [&] { m_drawColor.WriteChunks(writer); });
    WriteBlock(writer, kTagBackColor, [&] { m_backColor.WriteChunks(writer); });

    // Without ranges, the flag and the counter are left out too, and a reader keeps the values it
    // has.
    if (m_ranges.IsEmpty()) return;
    writer.WriteChunkByte(kTagUseRanges, m_useColorIndexRanges);
    writer.WriteChunkWord(kTagRangeCount, uint16_t(m_ranges.GetSize()));
    writer.WriteChunkDword(kTagRangeCounter, uint32_t(m_rangeCounter));
    for (int i = 0; i < m_ranges.GetSize(); ++i)
        WriteBlock(writer, kTagRange, [&] { static_cast<CColorIndexRange*>(m_ranges.GetAt(i))->WriteChunks(writer); });
    writer.WriteChunkDword(kTagCurrentRange, uint32_t(m_ranges.GetCurrentIndex()));
}

// The first pass has to be complete before the header is written, because the header holds the
// uncompressed length. A failure in that pass leaves the output untouched; a later one can leave
// part of a stream behind, so the caller must not keep the output on false.
bool CRuvo2Data::WriteNativeStream(CFile& output) {
    m_errorText.clear();
    try {
        CChunkLayoutFile layout;
        {
            CFileOperatorChunk writer(&layout);
            WriteNativeChunks(writer);
        }
        const uint64_t length = layout.GetLength();
        // The header's length field has 32 bits, so 4294967295 bytes is the largest body.
        if (length > 0xFFFFFFFFu) {
            m_errorText = kTooLarge;
            return false;
        }
        CFileOperator out(&output);
        out.Write(kMagic, sizeof kMagic);
        out.WriteWord(kVersion);
        out.WriteByte(kCompressionZlib);
        out.WriteDword(uint32_t(length));
        // Deflated bytes cannot be patched afterwards, so the second pass takes its chunk sizes
        // from the layout of the first.
        CDeflatingChunkFile body(output, layout);
        {
            CFileOperatorChunk writer(&body);
            WriteNativeChunks(writer);
        }
        // A failure found here is reported by the result, not by an exception, so its text is
        // copied by hand.
        if (!body.Finish()) {
            m_errorText = body.GetErrorText();
            return false;
        }
        return true;
    } catch (const CFileException& e) {
        // A single chunk too large for its size field gets the same message as a whole stream that
        // is too large.
        m_errorText = IsTooLarge(e) ? kTooLarge : GetExceptionMessage(e);
    } catch (const std::exception& e) {
        m_errorText = GetExceptionMessage(e);
    } catch (...) {
        m_errorText = kUnknownWriteError;
    }
    return false;
}

// Expects newly constructed data: page, palette and range records are appended to the lists, and a
// setting without a chunk keeps its value. The data becomes valid only as the last step, after the
// whole body has been read and checked.
bool CRuvo2Data::ReadNativeStream(CFile& input, bool warnNewerVersion) {
    m_errorText.clear();
    try {
        CFileOperator in(&input);
        char magic[sizeof kMagic];
        in.Read(magic, sizeof magic);
        // The refusals up to the opening of the body return without Reset, since only the error
        // text has been changed by then.
        if (std::memcmp(magic, kMagic, sizeof kMagic) != 0) {
            m_errorText = kNotNative;
            return false;
        }
        // Another version is not refused, only announced when the caller wants that; chunks with
        // unknown tags are ignored later.
        if (in.ReadWord() != kVersion && warnNewerVersion) AfxMessageBox(kNewerVersion, MB_OK);
        if (in.ReadByte() != kCompressionZlib) {
            m_errorText = kUnknownCompression;
            return false;
        }
        const uint32_t length = in.ReadDword();
        // No zlib stream inflates to more than kMaxInflateRatio times its
        // size: a longer declaration means a cut or damaged body, and every
        // size checked against the declared length is thereby bounded by
        // the input.
        const uint64_t available = input.GetLength() - std::min(input.GetPosition(), input.GetLength());
        // The minimum above gives 0 available bytes, not a wrapped huge number, if the position
        // lies past the end. With 10 bytes left, lengths up to 10 * 1032 + 1024 = 11344 pass.
        if (length > available * kMaxInflateRatio + kInflateSlack) {
            m_errorText = kInflateError;
            return false;
        }
        CInflateFile body(input, length);
        if (!body.IsInitialized()) {
            m_errorText = kInflateInitError;
            return false;
        }
        try {
            CFileOperator reader(&body);
            reader.ReadChunks(length, &CRuvo2Data::ReadNativeChunk, this);
        } catch (const CFileException&) {
            // A body that breaks off ends the chunks early: that is the
            // stream's failure, not the record's.
            if (!body.HasFailed()) throw;
        }
        // Asked once more because the body can have failed without an exception. It comes before
        // the consistency check, so that a cut body is reported as a decompression error and not
        // as a corrupt document. Returning from here bypasses the Reset at the end, hence the one
        // in this branch.
        if (body.HasFailed()) {
            m_errorText = kInflateError;
            Reset();
            return false;
        }
        // Thrown inside the outer try, so an inconsistent document takes the same way out as a
        // damaged record: error text, Reset, false.
        if (!IsConsistent()) CFileException::ThrowCorrupt();
        m_valid = 1;
        return true;
    } catch (const std::exception& e) {
        m_errorText = ReadErrorText(e);
    } catch (...) {
        m_errorText = kUnknownReadError;
    }
    // No half-read document stays behind.
    Reset();
    return false;
}

// The cast is unchecked: data must be the CRuvo2Data that ReadNativeStream hands to ReadChunks
// along with this function.
void CRuvo2Data::ReadNativeChunk(CFileOperator& op, uint16_t tag, uint32_t size, void* data) {
    static_cast<CRuvo2Data*>(data)->ReadChunk(op, tag, size);
}

// Takes one top-level chunk. Nested records go to their own readers with their size and return at
// once; plain values go on to the size test and the second switch. A tag found in neither switch
// is ignored.
void CRuvo2Data::ReadChunk(CFileOperator& op, uint16_t tag, uint32_t size) {
    switch (tag) {
    // The getter creates the member, so an optional block in the file is what brings its member
    // into being.
    case kTagUsedColorSearch: GetUsedColorSearchSettings().ReadChunks(op, size); return;
    case kTagSaveOption: m_saveOption.ReadChunks(op, size); return;
    case kTagExportOption: GetExportOption().ReadChunks(op, size); return;
    case kTagPaletteSaveOption: GetPaletteSaveOption().ReadChunks(op, size); return;
    case kTagFrameCoordinates: m_frameCoordinates.ReadChunks(op, size); return;
    case kTagDrawColor: m_drawColor.ReadChunks(op, size); return;
    case kTagBackColor: m_backColor.ReadChunks(op, size); return;
    case kTagPage: {
        // The owner comes first: the record's flags count into the list.
        auto* page = new CPage;
        m_pages.AppendLoaded(page);
        // Uses the bit depth read so far; a page ahead of the depth chunk would be read with the
        // value held before it.
        page->ReadChunks(op, size, m_bitDepth);
        return;
    }
    case kTagPalette: {
        auto* palette = new CRuvo2Palette;
        // In the list before it is read, so that a record that throws halfway does not leave the
        // palette without an owner.
        m_palettes.AppendLoaded(palette);
        palette->ReadChunks(op, size, m_colorCount);
        return;
    }
    case kTagRange: {
        auto* range = new CColorIndexRange;
        m_ranges.AppendLoaded(range);
        range->ReadChunks(op, size);
        return;
    }
    default: break;
    }
    // These two lists must agree with the calls in WriteNativeChunks. A tag in neither counts as a
    // single byte, so a wider value missing here could be read past the end of a short chunk.
    const bool isWord =
        tag == kTagPageCount || tag == kTagPaletteCount || tag == kTagColorCount || tag == kTagRangeCount;
    const bool isDword = tag == kTagPageCounter || tag == kTagCurrentPage || tag == kTagPaletteCounter ||
                         tag == kTagCurrentPalette || tag == kTagOldDrawIndex || tag == kTagOldBackIndex ||
                         tag == kTagChipSize || tag == kTagRangeCounter || tag == kTagCurrentRange;
    // A chunk too short for its value is passed over and the member keeps what it had.
    if (size < (isDword ? 4u : isWord ? 2u : 1u)) return;
    switch (tag) {
    case kTagBitDepth: m_bitDepth = op.ReadByte(); break;
    case kTagPrecision: m_precision.SetMode(op.ReadByte()); break;
    case kTagAlphaMode: m_alphaMode = op.ReadByte(); break;
    // A unit beyond the known ones becomes the last of them, and the file stays readable.
    case kTagDelayUnit: m_delayUnit = std::min<uint8_t>(op.ReadByte(), kDelayUnitCount - 1); break;
    case kTagPageCounter: m_pageCounter = int32_t(op.ReadDword()); break;
    case kTagPerPagePalettes: m_perPagePalettes = op.ReadByte(); break;
    case kTagColorCount: m_colorCount = op.ReadWord(); break;
    case kTagPaletteCounter: m_paletteCounter = int32_t(op.ReadDword()); break;
    case kTagUseRanges: m_useColorIndexRanges = op.ReadByte(); break;
    case kTagRangeCounter: m_rangeCounter = int32_t(op.ReadDword()); break;
    case kTagCurrentPage: m_pages.SetCurrentIndex(CheckedIndex(op, GetPageCount())); break;
    case kTagCurrentPalette: m_palettes.SetCurrentIndex(CheckedIndex(op, GetPaletteCount())); break;
    // Unlike pages and palettes, ranges may have no current element, stored as -1. Any other index
    // outside the list is refused, and without ranges the chunk has no effect.
    case kTagCurrentRange: {
        if (m_ranges.IsEmpty()) break;
        const int32_t index = int32_t(op.ReadDword());
        if (index == -1)
            m_ranges.ClearCurrent();
        else if (index >= 0 && index < m_ranges.GetSize())
            m_ranges.SetCurrentIndex(index);
        else
            CFileException::ThrowCorrupt();
        break;
    }
    // Sets the index alone and keeps its low byte: 258 becomes 2.
    case kTagOldDrawIndex: m_drawColor.m_index = uint8_t(op.ReadDword()); break;
    case kTagOldBackIndex: m_backColor.m_index = uint8_t(op.ReadDword()); break;
    // Undoes the packing of the writer: 0x00200010 gives width 16 and height 32. A side of 0 is
    // accepted here and refused by IsConsistent.
    case kTagChipSize: {
        const uint32_t value = op.ReadDword();
        m_chipMode = 1;
        m_chipWidth = int32_t(value & 0xFFFF);
        m_chipHeight = int32_t(value >> 16);
        break;
    }
    default: break;  // the list counts are taken from the records
    }
}

// Can be judged only after the last chunk, since chunks may be absent or come in another order and
// a record's reader does not see the rest of the document. Nothing is repaired: one mismatch
// rejects the whole document.
bool CRuvo2Data::IsConsistent() const {
    if (BytesPerPixelFromBitDepth(m_bitDepth) == 0) return false;
    if (m_colorCount < 1 || m_colorCount > CRuvo2Palette::kMaxColorCount) return false;
    if (m_pages.IsEmpty() || m_palettes.IsEmpty()) return false;
    if (GetCurrentPageIndex() < 0 || GetCurrentPaletteIndex() < 0) return false;
    // The stored halves range from 0 to 65535, so 0 is the one value refused. Outside chip mode
    // the size is not checked.
    if (m_chipMode && (m_chipWidth < 1 || m_chipHeight < 1)) return false;
    for (int i = 0; i < GetPaletteCount(); ++i) {
        const CRuvo2Palette& palette = *GetPalette(i);
        // One colour count holds for the whole document, so an index valid in one palette is valid
        // in each of them.
        if (palette.GetColorCount() != m_colorCount || !palette.HasTables()) return false;
    }
    for (int i = 0; i < GetPageCount(); ++i) {
        const CPage& page = *GetPage(i);
        // Pages must share the document's depth, but their sizes are not compared with each other.
        if (page.GetBitDepth() != m_bitDepth || page.GetWidth() < 1 || page.GetHeight() < 1) return false;
        if (page.GetLayerCount() < 1 || page.GetEditLayerIndex() < 0) return false;
        // While pages have palettes of their own, a link names one by its
        // number and where it stood.
        const CLinkToData& link = page.GetPaletteLink();
        // With 3 palettes a link may name 0 to 2; a page without a link passes.
        if (m_perPagePalettes && link.IsLinked() && (link.GetIndex() < 0 || link.GetIndex() >= GetPaletteCount()))
            return false;
        for (int j = 0; j < page.GetLayerCount(); ++j) {
            // Every layer must match its page exactly, so that a position on the page exists in
            // each layer: on a page of 640 by 480, a layer of 640 by 479 rejects the document, as
            // does a layer without pixels.
            const CLayer& layer = *page.GetLayer(j);
            if (layer.GetWidth() != page.GetWidth() || layer.GetHeight() != page.GetHeight() ||
                layer.GetBitDepth() != m_bitDepth || !layer.HasPixels())
                return false;
        }
    }
    return true;
}

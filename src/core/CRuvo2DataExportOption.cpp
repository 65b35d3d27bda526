/*
 * Copies, compares and stores the export settings as tagged chunks, so that a document still has
 * them after it is saved and read again. Writing and reading share one list of tags, and the
 * optional page text block is stored flat among the plain settings: its tags are written when the
 * block exists, and the first of them to be read creates it. Reading starts from the values the
 * object already holds, so a setting without a chunk stays as it was.
 */
#include "core/CRuvo2DataExportOption.h"

#include <algorithm>

#include "core/CFileOperatorChunk.h"

namespace {
// The numbers are stored in files, so a tag must keep its number and meaning; a tag the reader
// does not know is ignored.
enum : uint16_t {
    kTagKind = 1000,
    kTagPath = 1001,
    kTagTransparent = 1002,
    kTagMergeLayers = 1003,
    kTagColumns = 1004,
    kTagLoopCount = 1005,
    kTagMergeKind = 1006,
    kTagZoom = 1007,
    kTagNameFormat = 1008,
    kTagWriteXml = 1009,
    kTagInfoDraw = 2000,
    kTagInfoTextKind = 2001,
    kTagInfoFirstNumber = 2002,
    kTagInfoFontFace = 2003,
    kTagInfoFontSize = 2004,
};
constexpr uint16_t kMaxZoom = 8;
}  // namespace

void CRuvo2DataExportOption::CopyFrom(const CRuvo2DataExportOption& other) {
    if (this == &other) return;
    m_kind = other.m_kind;
    m_path = other.m_path;
    m_transparent = other.m_transparent;
    m_mergeLayers = other.m_mergeLayers;
    m_mergeKind = other.m_mergeKind;
    m_columns = other.m_columns;
    m_loopCount = other.m_loopCount;
    m_zoom = other.m_zoom;
    m_nameFormat = other.m_nameFormat;
    m_writeXml = other.m_writeXml;
    // Copied by value into this option's own block, so the two options never share one.
    if (other.m_pageInfo) GetOrCreatePageDrawInfo() = *other.m_pageInfo;
}

CExportPageDrawInfo& CRuvo2DataExportOption::GetOrCreatePageDrawInfo() {
    if (!m_pageInfo) m_pageInfo = std::make_unique<CExportPageDrawInfo>();
    return *m_pageInfo;
}

bool CRuvo2DataExportOption::operator==(const CRuvo2DataExportOption& other) const {
    // Two absent blocks are equal, and one absent block differs from a present one; the blocks are
    // dereferenced only when both exist.
    const bool sameInfo =
        m_pageInfo && other.m_pageInfo ? *m_pageInfo == *other.m_pageInfo : !m_pageInfo && !other.m_pageInfo;
    return sameInfo && m_kind == other.m_kind && m_path == other.m_path && m_transparent == other.m_transparent &&
           m_mergeLayers == other.m_mergeLayers && m_mergeKind == other.m_mergeKind && m_columns == other.m_columns &&
           m_loopCount == other.m_loopCount && m_zoom == other.m_zoom && m_nameFormat == other.m_nameFormat &&
           m_writeXml == other.m_writeXml;
}

void CRuvo2DataExportOption::WriteChunks(CFileOperatorChunk& writer) const {
    // The field has 32 bits but the chunk 16, so a kind must stay within 0 to 65535: 65537 would
    // come back as 1.
    writer.WriteChunkWord(kTagKind, uint16_t(m_kind));
    writer.WriteChunkString(kTagPath, m_path);
    writer.WriteChunkByte(kTagTransparent, m_transparent);
    writer.WriteChunkByte(kTagMergeLayers, m_mergeLayers);
    writer.WriteChunkWord(kTagColumns, m_columns);
    writer.WriteChunkWord(kTagLoopCount, m_loopCount);
    writer.WriteChunkByte(kTagMergeKind, m_mergeKind);
    writer.WriteChunkWord(kTagZoom, m_zoom);
    writer.WriteChunkByte(kTagNameFormat, m_nameFormat);
    writer.WriteChunkByte(kTagWriteXml, m_writeXml);
    // The absence of the 2000 tags is the only record that there is no block.
    if (!m_pageInfo) return;
    writer.WriteChunkByte(kTagInfoDraw, m_pageInfo->m_draw);
    writer.WriteChunkByte(kTagInfoTextKind, m_pageInfo->m_textKind);
    writer.WriteChunkWord(kTagInfoFirstNumber, m_pageInfo->m_firstNumber);
    writer.WriteChunkString(kTagInfoFontFace, m_pageInfo->m_fontFace);
    writer.WriteChunkByte(kTagInfoFontSize, m_pageInfo->m_fontSize);
}

// Choices are clamped to their lists and the sheet's divisors kept above 0,
// since any program may have written the file.
void CRuvo2DataExportOption::ReadChunks(CFileOperator& reader, uint32_t blockSize) {
    reader.ReadChunks(blockSize, [this](CFileOperator& op, uint16_t tag, uint32_t size) {
        // Strings are handled ahead of the size test below, so one of size 0 still reaches
        // ReadString.
        if (tag == kTagPath) {
            op.ReadString(m_path, size);
            return;
        }
        if (tag == kTagInfoFontFace) {
            op.ReadString(GetOrCreatePageDrawInfo().m_fontFace, size);
            return;
        }
        // These are the tags written with WriteChunkWord. A new word setting must be added here as
        // well, or a one-byte payload would pass the size test and ReadWord would run past its
        // end.
        const bool isWord = tag == kTagKind || tag == kTagColumns || tag == kTagLoopCount || tag == kTagZoom ||
                            tag == kTagInfoFirstNumber;
        // A payload too short for its value is not read, and the setting keeps what it had.
        if (size < (isWord ? 2u : 1u)) return;
        switch (tag) {
        case kTagKind: m_kind = op.ReadWord(); break;
        case kTagTransparent: m_transparent = op.ReadByte(); break;
        case kTagMergeLayers: m_mergeLayers = op.ReadByte(); break;
        // Values out of range are pulled in, not refused: 0 columns become 1, merge kind 7 becomes
        // 2, zoom 0 becomes 1 and zoom 12 becomes 8.
        case kTagColumns: m_columns = std::max<uint16_t>(op.ReadWord(), 1); break;
        case kTagLoopCount: m_loopCount = op.ReadWord(); break;
        case kTagMergeKind: m_mergeKind = std::min<uint8_t>(op.ReadByte(), kMergeAllLayers); break;
        case kTagZoom: m_zoom = std::clamp<uint16_t>(op.ReadWord(), 1, kMaxZoom); break;
        case kTagNameFormat: m_nameFormat = std::min<uint8_t>(op.ReadByte(), kNameLayer); break;
        case kTagWriteXml: m_writeXml = op.ReadByte(); break;
        case kTagInfoDraw: GetOrCreatePageDrawInfo().m_draw = op.ReadByte(); break;
        case kTagInfoTextKind:
            GetOrCreatePageDrawInfo().m_textKind = std::min<uint8_t>(op.ReadByte(), CExportPageDrawInfo::kTextNumber);
            break;
        case kTagInfoFirstNumber: GetOrCreatePageDrawInfo().m_firstNumber = op.ReadWord(); break;
        case kTagInfoFontSize: GetOrCreatePageDrawInfo().m_fontSize = op.ReadByte(); break;
        default: break;
        }
    });
}

/*
 * Sets up two one-byte save choices for an export, and writes and reads them as tagged chunks.
 */
#include "core/CRuvo2DataSaveOption.h"

#include "core/CFileOperatorChunk.h"
#include "core/CRuvo2DataExportOption.h"

namespace {
enum : uint16_t { kTagUpdateFileName = 1000, kTagTransparent = 1001 };
}  // namespace

void CRuvo2DataSaveOption::InitForExport(const CRuvo2DataExportOption& exportOption) {
    // CRuvo2Doc::SaveAs takes over the new path and name only when this flag is not 0.
    m_updateFileName = 0;
    m_transparent = exportOption.m_transparent;
}

void CRuvo2DataSaveOption::WriteChunks(CFileOperatorChunk& writer) const {
    writer.WriteChunkByte(kTagUpdateFileName, m_updateFileName);
    writer.WriteChunkByte(kTagTransparent, m_transparent);
}

void CRuvo2DataSaveOption::ReadChunks(CFileOperator& reader, uint32_t blockSize) {
    reader.ReadChunks(blockSize, [this](CFileOperator& op, uint16_t tag, uint32_t size) {
        // Both values are one byte, so this single test keeps an empty chunk from being read.
        if (size < 1) return;
        if (tag == kTagUpdateFileName)
            m_updateFileName = op.ReadByte();
        else if (tag == kTagTransparent)
            m_transparent = op.ReadByte();
    });
}

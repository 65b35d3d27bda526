/*
 * Stores a palette path and a transparency byte as two tagged chunks and reads them back by tag,
 * so their order does not matter.
 */
#include "core/CRuvo2DataPaletteSaveOption.h"

#include "core/CFileOperatorChunk.h"

namespace {
enum : uint16_t { kTagPath = 1000, kTagTransparent = 1001 };
}  // namespace

void CRuvo2DataPaletteSaveOption::WriteChunks(CFileOperatorChunk& writer) const {
    writer.WriteChunkString(kTagPath, m_path);
    writer.WriteChunkByte(kTagTransparent, m_transparent);
}

void CRuvo2DataPaletteSaveOption::ReadChunks(CFileOperator& reader, uint32_t blockSize) {
    // An absent or empty transparency chunk leaves the present value alone.
    reader.ReadChunks(blockSize, [this](CFileOperator& op, uint16_t tag, uint32_t size) {
        if (tag == kTagPath)
            op.ReadString(m_path, size);
        else if (tag == kTagTransparent && size >= 1)
            m_transparent = op.ReadByte();
    });
}

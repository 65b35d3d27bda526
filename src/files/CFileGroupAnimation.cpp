/*
 * Stores one list as nested chunks, 1000 for each path in list order and then 1001 for the active
 * index. Reading appends the paths in file order, so the index still names the same entry.
 */
#include "files/CFileGroupAnimation.h"

#include "core/CFileOperator.h"
#include "core/CFileOperatorChunk.h"

void CFileGroupAnimation::WriteChunks(CFileOperatorChunk& writer) const {
    for (const std::string& path : m_paths) writer.WriteChunkString(1000, path);
    writer.WriteChunkWord(1001, uint16_t(m_active));
}

void CFileGroupAnimation::ReadChunks(CFileOperator& reader, uint32_t blockSize) {
    m_paths.clear();
    m_active = -1;
    reader.ReadChunks(blockSize, [this](CFileOperator& op, uint16_t tag, uint32_t size) {
        if (tag == 1000) {
            std::string path;
            m_paths.push_back(op.ReadString(path, size));
        } else if (tag == 1001 && size >= 2) {
            m_active = op.ReadWord();
        }
    });
}

/*
 * Stores the search settings as four one-byte chunks and reads them back by tag. The tag numbers
 * are part of the stored data, so they must keep their meaning.
 */
#include "core/CColorSearchUseColorTarget.h"

#include <algorithm>

#include "core/CFileOperatorChunk.h"

namespace {
enum : uint16_t { kTagPages = 1000, kTagLayers = 1001, kTagArea = 1002, kTagEveryTime = 1003 };
}  // namespace

void CColorSearchUseColorTarget::WriteChunks(CFileOperatorChunk& writer) const {
    writer.WriteChunkByte(kTagPages, m_targetPages);
    writer.WriteChunkByte(kTagLayers, m_targetLayers);
    writer.WriteChunkByte(kTagArea, m_imageArea);
    writer.WriteChunkByte(kTagEveryTime, m_useEveryTime);
}

// A missing or empty chunk leaves its member as it was. Page, layer and area choices above the
// highest known one are lowered to it, so a stored page value of 7 becomes kPagesAll; the last
// flag is taken as read.
void CColorSearchUseColorTarget::ReadChunks(CFileOperator& reader, uint32_t blockSize) {
    reader.ReadChunks(blockSize, [this](CFileOperator& op, uint16_t tag, uint32_t size) {
        if (size < 1) return;
        switch (tag) {
        case kTagPages: m_targetPages = std::min<uint8_t>(op.ReadByte(), kPagesAll); break;
        case kTagLayers: m_targetLayers = std::min<uint8_t>(op.ReadByte(), kLayersAll); break;
        case kTagArea: m_imageArea = std::min<uint8_t>(op.ReadByte(), kAreaWholeImage); break;
        case kTagEveryTime: m_useEveryTime = op.ReadByte(); break;
        default: break;
        }
    });
}

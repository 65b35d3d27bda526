/*
 * Translates between a frame's stored position and the rectangle it covers, under a mode that
 * makes the position the top-left corner or the centre. The mode itself is kept as a single tagged
 * byte.
 */
#include "core/CFrameCoordinateSystem.h"

#include <algorithm>

#include "core/CFileOperatorChunk.h"

// The clamp also covers bytes read from a file: 200 becomes 1, the centre mode.
void CFrameCoordinateSystem::SetMode(int mode) { m_mode = uint8_t(std::clamp(mode, 0, 1)); }

CRect CFrameCoordinateSystem::GetRect(CPoint position, CSize size) const {
    switch (m_mode) {
    case kTopLeft: return CRect(position, size);
    // Halves are rounded down: a 5 x 4 frame centred on (10, 10) starts at (8, 8).
    case kCenter: return CRect(CPoint(position.x - size.cx / 2, position.y - size.cy / 2), size);
    default: return CRect();
    }
}

CPoint CFrameCoordinateSystem::RectToPosition(const CRect& rect) const {
    if (m_mode == kCenter) return rect.CenterPoint();
    return rect.TopLeft();
}

CPoint CFrameCoordinateSystem::TransposePosition(CPoint position, CSize size) const {
    if (m_mode != kCenter) return position;
    return {position.x + size.cx / 2 - size.cy / 2, position.y + size.cy / 2 - size.cx / 2};
}

CRect CFrameCoordinateSystem::TransposeRect(const CRect& rect) const {
    const int32_t w = rect.Width();
    const int32_t h = rect.Height();
    CPoint topLeft = rect.TopLeft();
    // Each half is rounded by itself, so left + width / 2 stays the same: 5 x 2 at (8, 9) becomes
    // 2 x 5 at (9, 8), both centred on (10, 10).
    if (m_mode == kCenter) topLeft = {rect.left + w / 2 - h / 2, rect.top + h / 2 - w / 2};
    return CRect(topLeft, CSize(h, w));
}

namespace {
constexpr uint16_t kTagMode = 1000;
}  // namespace

void CFrameCoordinateSystem::WriteChunks(CFileOperatorChunk& writer) const { writer.WriteChunkByte(kTagMode, m_mode); }

void CFrameCoordinateSystem::ReadChunks(CFileOperator& reader, uint32_t blockSize) {
    reader.ReadChunks(blockSize, [this](CFileOperator& op, uint16_t tag, uint32_t size) {
        // An empty chunk or another tag leaves the mode as it was.
        if (tag == kTagMode && size >= 1) SetMode(op.ReadByte());
    });
}

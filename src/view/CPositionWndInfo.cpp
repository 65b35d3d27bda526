/*
 * Writes and reads a view's navigator state as tagged chunks and supplies the zoom a new state
 * starts with. Zoom levels are checked against the zoom table on reading, while scroll positions
 * are taken as stored.
 */
#include "view/CPositionWndInfo.h"

#include "core/CFileOperatorChunk.h"
#include "engine/ZoomScrollBars.h"

namespace {

int ValidZoom(int level) { return FindZoomLevelIndex(level) < 0 ? CPositionWndInfo::GetInitialZoom() : level; }

}  // namespace

CPositionWndInfo::CPositionWndInfo() : zoom(GetInitialZoom()) {}

int& CPositionWndInfo::InitZoomFixed() {
    // One value serves all instances, and a change through the reference affects later lookups,
    // not objects already built.
    static int fixed = 1;
    return fixed;
}

int CPositionWndInfo::GetInitialZoom() { return FindZoomLevelIndex(InitZoomFixed()) < 0 ? 1 : InitZoomFixed(); }

void CPositionWndInfo::WriteChunks(CFileOperatorChunk& writer) const {
    writer.WriteChunkDword(kTagZoom, uint32_t(zoom));
    // Horizontal comes before vertical, the order ReadChunks relies on.
    const int32_t scroll[2] = {hScroll.position, vScroll.position};
    writer.WriteChunk8Bytes(kTagScroll, scroll);
    writer.WriteChunkDword(kTagSavedZoom, uint32_t(savedZoom));
    const int32_t saved[2] = {savedScroll.x, savedScroll.y};
    writer.WriteChunk8Bytes(kTagSavedScroll, saved);
}

void CPositionWndInfo::ReadChunks(CFileOperator& reader, uint32_t blockSize) {
    reader.ReadChunks(blockSize, [this](CFileOperator& op, uint16_t tag, uint32_t size) {
        // A scroll chunk needs two 32-bit values, the others one. A shorter chunk is skipped and
        // its member keeps its value; a 4-byte scroll chunk, for example, changes neither
        // position.
        const uint32_t needed = tag == kTagScroll || tag == kTagSavedScroll ? 8 : 4;
        if (size < needed) return;
        switch (tag) {
        // The cast back to a signed type lets a negative level survive storage as an unsigned
        // value.
        case kTagZoom: zoom = ValidZoom(int32_t(op.ReadDword())); break;
        case kTagSavedZoom: savedZoom = ValidZoom(int32_t(op.ReadDword())); break;
        case kTagScroll:
            hScroll.position = int32_t(op.ReadDword());
            vScroll.position = int32_t(op.ReadDword());
            break;
        case kTagSavedScroll:
            savedScroll.x = int32_t(op.ReadDword());
            savedScroll.y = int32_t(op.ReadDword());
            break;
        default: break;
        }
    });
}

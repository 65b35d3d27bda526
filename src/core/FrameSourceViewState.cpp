/*
 * Stores a view state as four tagged chunks and reads them back. Zoom and saved zoom are single
 * values, the scroll and saved positions are pairs. Reading changes just the fields whose chunks
 * arrive, so a state should be initialised first, as its constructor does.
 */
#include "core/FrameSourceViewState.h"

#include "core/CFileOperator.h"
#include "core/CFileOperatorChunk.h"

FrameSourceViewState::FrameSourceViewState() { InitFrameSourceViewState(*this); }

// Returned by reference so that the setting can be assigned; a change reaches only states
// initialised afterwards.
int8_t& FrameSourceInitialZoom() {
    static int8_t zoom = 1;
    return zoom;
}

void InitFrameSourceViewState(FrameSourceViewState& state) {
    state.zoom = FrameSourceInitialZoom();
    state.savedZoom = 1;
    state.savedPosition = CPoint(0, 0);
    // Replaces the whole scroll record, not just the position that is stored in files.
    state.hScroll = ScrollBarState();
    state.vScroll = ScrollBarState();
}

bool WriteFrameSourceViewState(CFileOperatorChunk& writer, const FrameSourceViewState& state) {
    // The cast keeps the bit pattern, so a negative zoom survives: -2 is written as 0xFFFFFFFE and
    // the int32_t cast on reading restores it.
    writer.WriteChunkDword(FrameSourceViewState::kTagZoom, uint32_t(state.zoom));
    const int32_t scroll[2] = {state.hScroll.position, state.vScroll.position};
    writer.WriteChunk8Bytes(FrameSourceViewState::kTagScroll, scroll);
    writer.WriteChunkDword(FrameSourceViewState::kTagSavedZoom, uint32_t(state.savedZoom));
    const int32_t saved[2] = {state.savedPosition.x, state.savedPosition.y};
    writer.WriteChunk8Bytes(FrameSourceViewState::kTagSavedPosition, saved);
    return true;
}

bool ReadFrameSourceViewState(CFileOperator& reader, uint32_t blockSize, FrameSourceViewState& state) {
    reader.ReadChunks(blockSize, [&state](CFileOperator& op, uint16_t tag, uint32_t size) {
        const bool pair = tag == FrameSourceViewState::kTagScroll || tag == FrameSourceViewState::kTagSavedPosition;
        // Checked before any read, so a scroll chunk of 4 bytes changes neither position instead
        // of just the first.
        if (size < (pair ? 8u : 4u)) return;
        switch (tag) {
        case FrameSourceViewState::kTagZoom: state.zoom = int32_t(op.ReadDword()); break;
        case FrameSourceViewState::kTagSavedZoom: state.savedZoom = int32_t(op.ReadDword()); break;
        case FrameSourceViewState::kTagScroll:
            // Horizontal comes before vertical, matching the order in which the pair is written.
            state.hScroll.position = int32_t(op.ReadDword());
            state.vScroll.position = int32_t(op.ReadDword());
            break;
        case FrameSourceViewState::kTagSavedPosition:
            state.savedPosition.x = int32_t(op.ReadDword());
            state.savedPosition.y = int32_t(op.ReadDword());
            break;
        default: break;
        }
    });
    return true;
}

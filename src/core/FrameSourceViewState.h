#pragma once
// The animation player's zoom and scroll state while one frame source is
// shown: every editing view keeps one for its own sources, each capture
// source of the player keeps its own, and work-group entries store it as
// chunks 1000 to 1003.
#include <cstdint>

#include "core/ScrollBarState.h"
#include "platform/Geometry.h"

class CFileOperator;
class CFileOperatorChunk;

struct FrameSourceViewState {
    enum : uint16_t { kTagZoom = 1000, kTagScroll = 1001, kTagSavedZoom = 1002, kTagSavedPosition = 1003 };

    FrameSourceViewState();

    int32_t zoom;
    int32_t savedZoom;
    CPoint savedPosition;
    ScrollBarState hScroll;
    ScrollBarState vScroll;
};

// The zoom a new record starts with ("InitZoomFixed" of the player's
// settings); the player keeps it a level of the zoom table.
int8_t& FrameSourceInitialZoom();
void InitFrameSourceViewState(FrameSourceViewState& state);
bool WriteFrameSourceViewState(CFileOperatorChunk& writer, const FrameSourceViewState& state);
// Takes the four tags in any order and skips others and short ones; the
// scroll records' other fields keep their values.
bool ReadFrameSourceViewState(CFileOperator& reader, uint32_t blockSize, FrameSourceViewState& state);

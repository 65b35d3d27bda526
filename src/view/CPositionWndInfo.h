#pragma once
// What the position navigator keeps for one editing view (or one work-group
// entry): its zoom, the state the 1:1 toggle returns to and its scroll
// records. Stored as chunks 1000 to 1003 inside the owner's block.
#include "core/ScrollBarState.h"
#include "platform/Geometry.h"

class CFileOperator;
class CFileOperatorChunk;

class CPositionWndInfo {
public:
    enum : uint16_t { kTagZoom = 1000, kTagScroll = 1001, kTagSavedZoom = 1002, kTagSavedScroll = 1003 };

    CPositionWndInfo();
    virtual ~CPositionWndInfo() = default;

    // The navigator's "InitZoomFixed" of "FloatWnd\Position.ini" (signed byte).
    static int& InitZoomFixed();
    // "InitZoomFixed" when it is a level of the zoom table, else 1.
    static int GetInitialZoom();

    void WriteChunks(CFileOperatorChunk& writer) const;
    // Takes the four tags in any order and skips others; a zoom that is not a
    // level of the table becomes the initial zoom.
    void ReadChunks(CFileOperator& reader, uint32_t blockSize);

    int zoom;
    int savedZoom = 1;
    CPoint savedScroll;
    ScrollBarState hScroll;
    ScrollBarState vScroll;
};

#pragma once
// The zoom and scroll state of a destination pane: each capture document
// keeps one, so switching documents brings its view back. Never stored in a
// file; a new or opened document starts at zoom 1 with cleared scroll bars.
#include "core/ScrollBarState.h"
#include "platform/Geometry.h"

class CCaptureFrameDestWndInfo {
public:
    virtual ~CCaptureFrameDestWndInfo() = default;

    int zoom = 1;  // -n means 1/n
    int savedZoom = 1;
    CPoint savedScroll;
    ScrollBarState hScroll;
    ScrollBarState vScroll;
};

#pragma once
// A secondary image window (position navigator, page and layer previews) as
// the engine renders into it: its zoom, its scroll positions (the first
// visible image column and row; 0 or less while a small image is centred)
// and its back buffer of 8, 24 or 32 bits.
#include "core/ScrollBarState.h"

class CDibSection;

class IImageWindow {
public:
    virtual ~IImageWindow() = default;
    // 1, an enlargement n (2 and up) or a reduction -n.
    virtual int GetZoomFactor() const = 0;
    virtual const ScrollBarState& GetHScrollState() const = 0;
    virtual const ScrollBarState& GetVScrollState() const = 0;
    virtual CDibSection& GetBackBuffer() = 0;
};

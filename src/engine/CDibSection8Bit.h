#pragma once
#include "engine/CDibSection.h"

// An 8-bit section of palette indices, made with CreateEx (8 bits and a
// colour count). It draws indices through its own operations; the colour
// operations of the base do nothing here.
class CDibSection8Bit : public CDibSection {
public:
    void FillRectIndex(int x, int y, int w, int h, uint8_t index);
    void DrawHLineIndex(int x, int y, int count, uint8_t index);
    void DrawVLineIndex(int x, int y, int count, uint8_t index);
    // The runs of FrameRect.
    void FrameRectIndex(int x, int y, int w, int h, uint8_t index);
    // The runs of FrameRect: top and left in index 4, bottom and right in index 3.
    void FrameRectBevel(int x, int y, int w, int h);
    // The sunken outline of a control (the same runs as FrameRectBevel).
    void Draw3dRectIndex(int x, int y, int w, int h) { FrameRectBevel(x, y, w, h); }
    // An upward triangle in index 0, n >= 2 rows high: the apex (x, y), the
    // pixels x - k and x + k on row y + k for k = 1 .. n - 2, and the 2n - 1
    // pixels from x - (n - 1) on the last row y + n - 1.
    void DrawTriangleIndex(int x, int y, int n);
};

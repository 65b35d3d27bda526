#pragma once
#include "engine/CDibSection.h"

// A 24-bit section: each pixel three bytes blue, green, red.
class CDibSection24Bit : public CDibSection {
public:
    bool Create(int width, int height) override;
    void FillRect(int x, int y, int w, int h, const RGBTRIPLE& color) override;
    void SetPixel(int x, int y, const RGBTRIPLE& color) override;
    void DrawVLine(int x, int y, int count, const RGBTRIPLE& color) override;
    void DrawHLine(int x, int y, int count, const RGBTRIPLE& color) override;

    // Outlined triangle with its apex at (x, y): rows y + k (k = 1 .. 3) hold
    // the pixels x - k and x + k, row y + 4 the nine pixels x - 4 .. x + 4;
    // the apex pixel itself stays as it was.
    void DrawTriangleMarker(int x, int y, const RGBTRIPLE& color);
    // Rows y .. y + 4 filled with 1, 3, 5, 7, 9 pixels centred on x.
    void FillTriangleMarker(int x, int y, const RGBTRIPLE& color);
};

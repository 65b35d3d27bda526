/*
 * Fixes the depth at 24 bits and reduces pixels, lines and triangle markers to FillRect, whose
 * base helper keeps them inside the section.
 */
#include "engine/CDibSection24Bit.h"

bool CDibSection24Bit::Create(int width, int height) { return CreateEx(width, height, 24, 256); }

void CDibSection24Bit::FillRect(int x, int y, int w, int h, const RGBTRIPLE& color) { FillColor(x, y, w, h, color); }

void CDibSection24Bit::SetPixel(int x, int y, const RGBTRIPLE& color) { FillRect(x, y, 1, 1, color); }

void CDibSection24Bit::DrawVLine(int x, int y, int count, const RGBTRIPLE& color) { FillRect(x, y, 1, count, color); }

void CDibSection24Bit::DrawHLine(int x, int y, int count, const RGBTRIPLE& color) { FillRect(x, y, count, 1, color); }

void CDibSection24Bit::DrawTriangleMarker(int x, int y, const RGBTRIPLE& color) {
    for (int k = 1; k <= 3; ++k) {
        SetPixel(x - k, y + k, color);
        SetPixel(x + k, y + k, color);
    }
    // The closing row is 2 * 4 + 1 = 9 pixels, one wider on each side than the sloping edges,
    // which end at x - 3 and x + 3.
    DrawHLine(x - 4, y + 4, 9, color);
}

void CDibSection24Bit::FillTriangleMarker(int x, int y, const RGBTRIPLE& color) {
    for (int k = 0; k <= 4; ++k) DrawHLine(x - k, y + k, 2 * k + 1, color);
}

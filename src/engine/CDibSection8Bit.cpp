/*
 * Draws palette indices by reducing lines, frames and triangles to FillRectIndex, which hands a
 * one-byte pixel to the base's fill.
 */
#include "engine/CDibSection8Bit.h"

void CDibSection8Bit::FillRectIndex(int x, int y, int w, int h, uint8_t index) {
    // FillPixels reads GetBytesPerPixel() bytes from the pointer, so at another depth it would
    // read beyond this single index.
    if (GetBits() == 8) FillPixels(x, y, w, h, &index);
}

void CDibSection8Bit::DrawHLineIndex(int x, int y, int count, uint8_t index) { FillRectIndex(x, y, count, 1, index); }

void CDibSection8Bit::DrawVLineIndex(int x, int y, int count, uint8_t index) { FillRectIndex(x, y, 1, count, index); }

void CDibSection8Bit::FrameRectIndex(int x, int y, int w, int h, uint8_t index) {
    // The four runs meet without overlapping: a 4 x 3 frame takes 3 + 1 + 4 + 2 = 10 pixels.
    DrawHLineIndex(x, y, w - 1, index);
    DrawVLineIndex(x, y + 1, h - 2, index);
    DrawHLineIndex(x, y + h - 1, w, index);
    DrawVLineIndex(x + w - 1, y, h - 1, index);
}

void CDibSection8Bit::FrameRectBevel(int x, int y, int w, int h) {
    DrawHLineIndex(x, y, w - 1, 4);
    DrawVLineIndex(x, y + 1, h - 2, 4);
    DrawHLineIndex(x, y + h - 1, w, 3);
    DrawVLineIndex(x + w - 1, y, h - 1, 3);
}

void CDibSection8Bit::DrawTriangleIndex(int x, int y, int n) {
    if (n < 2) return;
    FillRectIndex(x, y, 1, 1, 0);
    for (int k = 1; k <= n - 2; ++k) {
        FillRectIndex(x - k, y + k, 1, 1, 0);
        FillRectIndex(x + k, y + k, 1, 1, 0);
    }
    DrawHLineIndex(x - (n - 1), y + n - 1, 2 * n - 1, 0);
}

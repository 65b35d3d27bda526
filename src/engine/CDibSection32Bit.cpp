/*
 * Fixes the depth at 32 bits and sends pixels and lines through FillRect as rectangles one pixel
 * wide or high, leaving the encoding and the cut at the edges to FillColor.
 */
#include "engine/CDibSection32Bit.h"

bool CDibSection32Bit::Create(int width, int height) { return CreateEx(width, height, 32, 256); }

void CDibSection32Bit::FillRect(int x, int y, int w, int h, const RGBTRIPLE& color) { FillColor(x, y, w, h, color); }

void CDibSection32Bit::SetPixel(int x, int y, const RGBTRIPLE& color) { FillRect(x, y, 1, 1, color); }

void CDibSection32Bit::DrawVLine(int x, int y, int count, const RGBTRIPLE& color) { FillRect(x, y, 1, count, color); }

void CDibSection32Bit::DrawHLine(int x, int y, int count, const RGBTRIPLE& color) { FillRect(x, y, count, 1, color); }

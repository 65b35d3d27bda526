/*
 * Fixes the depth at 16 bits and turns pixels and lines into rectangles one pixel wide or high, so
 * drawing reaches FillColor, which encodes the colour and keeps to the section.
 */
#include "engine/CDibSection16Bit.h"

bool CDibSection16Bit::Create(int width, int height) { return CreateEx(width, height, 16, 256); }

void CDibSection16Bit::FillRect(int x, int y, int w, int h, const RGBTRIPLE& color) { FillColor(x, y, w, h, color); }

void CDibSection16Bit::SetPixel(int x, int y, const RGBTRIPLE& color) { FillRect(x, y, 1, 1, color); }

void CDibSection16Bit::DrawVLine(int x, int y, int count, const RGBTRIPLE& color) { FillRect(x, y, 1, count, color); }

void CDibSection16Bit::DrawHLine(int x, int y, int count, const RGBTRIPLE& color) { FillRect(x, y, count, 1, color); }

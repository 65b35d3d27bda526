/*
 * Gives the base's virtual creation and colour drawing a 32-bit form, so that callers can draw
 * through a CDibSection reference without knowing the depth.
 */
#pragma once
#include "engine/CDibSection.h"

// A 32-bit section: each pixel the value 0x00RRGGBB.
class CDibSection32Bit : public CDibSection {
public:
    bool Create(int width, int height) override;
    void FillRect(int x, int y, int w, int h, const RGBTRIPLE& color) override;
    void SetPixel(int x, int y, const RGBTRIPLE& color) override;
    void DrawVLine(int x, int y, int count, const RGBTRIPLE& color) override;
    void DrawHLine(int x, int y, int count, const RGBTRIPLE& color) override;
};

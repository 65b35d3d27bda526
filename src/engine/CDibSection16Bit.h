/*
 * Gives the base's virtual creation and colour drawing a 5:6:5 form, so that code holding only a
 * CDibSection reference can create and draw at this depth.
 */
#pragma once
#include "engine/CDibSection.h"

// A 16-bit section, 5:6:5: red in bits 11-15, green 5-10, blue 0-4.
class CDibSection16Bit : public CDibSection {
public:
    bool Create(int width, int height) override;
    void FillRect(int x, int y, int w, int h, const RGBTRIPLE& color) override;
    void SetPixel(int x, int y, const RGBTRIPLE& color) override;
    void DrawVLine(int x, int y, int count, const RGBTRIPLE& color) override;
    void DrawHLine(int x, int y, int count, const RGBTRIPLE& color) override;
};

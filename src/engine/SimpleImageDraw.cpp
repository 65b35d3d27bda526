/*
 * Samples a picture into a temporary 24-bit section the size of its fitted rectangle and draws
 * that section on the target. FitSimpleImage decides size and place, and its empty result is what
 * stops DrawSimpleImage early.
 */
#include "engine/SimpleImageDraw.h"

#include <algorithm>

#include "core/NumericFunctions.h"
#include "engine/CDibSection24Bit.h"

CRect FitSimpleImage(const CSimpleImage& image, const CRect& rect) {
    if (image.IsEmpty() || rect.Width() <= 0 || rect.Height() <= 0) return CRect();
    RECT fitted{};
    FitSizeInRect(&fitted, rect, SIZE{image.GetWidth(), image.GetHeight()}, false);
    // Keeps at least one pixel a side: a very thin picture whose short side came out as 0 would
    // make an empty rectangle and not be drawn.
    return CRect(fitted.left, fitted.top, fitted.left + std::max<int>(1, fitted.right - fitted.left),
                 fitted.top + std::max<int>(1, fitted.bottom - fitted.top));
}

bool DrawSimpleImage(const CSimpleImage& image, IDibTarget& target, const CRect& rect) {
    const CRect fitted = FitSimpleImage(image, rect);
    if (fitted.IsRectEmpty()) return false;
    CDibSection24Bit dib;
    if (!dib.Create(fitted.Width(), fitted.Height())) return false;
    const float stepY = float(image.GetHeight()) / float(fitted.Height());
    const float stepX = float(image.GetWidth()) / float(fitted.Width());
    float sourceY = 0.0f;
    for (int y = 0; y < fitted.Height(); ++y, sourceY += stepY) {
        uint8_t* row = dib.GetRow(y);
        // With 100 rows drawn into 40 the step is 2.5, so row 3 samples source row 7. The limit
        // catches a float sum that drifts past the last row.
        const int sy = std::min(int(sourceY), image.GetHeight() - 1);
        float sourceX = 0.0f;
        for (int x = 0; x < fitted.Width(); ++x, sourceX += stepX) {
            const uint8_t* c = image.GetColor(std::min(int(sourceX), image.GetWidth() - 1), sy);
            std::copy_n(c, 3, row + size_t(x) * 3);
        }
    }
    dib.DrawAt(target, fitted.left, fitted.top);
    return true;
}

/*
 * Moves stray pixels of an indexed page into the 16 colours their chip may use. CorrectChipColors
 * finds the chip under each pixel, reads its sub-palette number from the page and, where the
 * pixel's index lies elsewhere, asks NearestInSubPalette for a replacement. Pixels are rewritten
 * in place, and none depends on its neighbours.
 */
#include "engine/ChipColors.h"

#include <cmath>

#include "core/CImageSelection.h"
#include "core/CPage.h"
#include "core/CRuvo2Palette.h"

int NearestInSubPalette(const CRuvo2Palette& palette, const uint8_t* bgr, int n) {
    int best = -1;
    float bestDistance = 0.0f;
    // Sub-palette 3 covers entries 48 to 63; a palette of 50 colours leaves just 48 and 49 to
    // search.
    for (int i = n * 16; i < n * 16 + 16 && i < palette.GetColorCount(); ++i) {
        const uint8_t* c = palette.GetColor(i);
        const int db = int(c[0]) - bgr[0], dg = int(c[1]) - bgr[1], dr = int(c[2]) - bgr[2];
        const float distance = std::sqrt(float(db * db + dg * dg + dr * dr));
        // The strict comparison keeps the lower index on a tie.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

namespace {

bool Selected(const CImageSelection* selection, int x, int y) {
    if (!selection) return true;
    const CRect& r = selection->GetRect();
    return r.PtInRect(CPoint(x, y)) &&
           selection->GetMask()[size_t(y - r.top) * size_t(r.Width()) + size_t(x - r.left)] != 0;
}

}  // namespace

void CorrectChipColors(PixelView pixels, const CRect& rect, const CPage& page, CSize chipSize,
                       const CRuvo2Palette& palette, const CImageSelection* selection) {
    if (!page.HasChipMap() || pixels.bytesPerPixel != 1 || chipSize.cx <= 0 || chipSize.cy <= 0) return;
    // Selected reads the mask, so a selection without one has to count as no selection.
    if (selection && !selection->HasMask()) selection = nullptr;
    for (int y = rect.top; y < rect.bottom; ++y) {
        const int row = y / chipSize.cy;
        for (int x = rect.left; x < rect.right; ++x) {
            const int column = x / chipSize.cx;
            if (row >= page.GetChipRows() || column >= page.GetChipColumns() || !Selected(selection, x, y)) continue;
            // With 8 x 8 chips, pixel (20, 9) lies in column 2 of row 1.
            const int n = page.GetChipMap()[size_t(row) * size_t(page.GetChipColumns()) + size_t(column)];
            uint8_t& index = *pixels.At(x, y);
            if (n >= 16 || index >> 4 == n || index >= palette.GetColorCount()) continue;
            const int nearest = NearestInSubPalette(palette, palette.GetColor(index), n);
            if (nearest >= 0) index = uint8_t(nearest);
        }
    }
}

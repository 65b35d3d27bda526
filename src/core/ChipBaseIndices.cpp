/*
 * Fills a buffer with the first palette index of the chip under each pixel, working in page
 * coordinates and shifting by origin only to address the buffer.
 */
#include "core/ChipBaseIndices.h"

#include <algorithm>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"

void FillChipBaseIndices(uint8_t* buffer, CSize size, CPoint origin, const CPage& page, const CRuvo2Data& data,
                         uint8_t noPalette) {
    if (!buffer || size.cx <= 0 || size.cy <= 0) return;
    // At least 1, as both are divisors below.
    const int chipWidth = std::max(data.GetChipWidth(), 1), chipHeight = std::max(data.GetChipHeight(), 1);
    const uint8_t* map = page.GetChipMap();
    // With origin.x -2 and a width of 8, a wide enough page gives x 0 to 5, which fills buffer
    // columns 2 to 7.
    const int x0 = std::max(origin.x, 0), x1 = std::min(origin.x + size.cx, page.GetWidth());
    const int y0 = std::max(origin.y, 0), y1 = std::min(origin.y + size.cy, page.GetHeight());
    for (int y = y0; y < y1; ++y) {
        uint8_t* row = buffer + size_t(y - origin.y) * size_t(size.cx);
        const int chipRow = y / chipHeight;
        for (int x = x0; x < x1; ++x) {
            const int chipColumn = x / chipWidth;
            uint8_t value = noPalette;
            if (map && chipRow < page.GetChipRows() && chipColumn < page.GetChipColumns()) {
                const uint8_t chip = map[size_t(chipRow) * size_t(page.GetChipColumns()) + size_t(chipColumn)];
                // Palette 3 gives 48 and palette 15 gives 240; from 16 on the product would not
                // fit a byte, so noPalette stays.
                if (chip < 16) value = uint8_t(chip * 16);
            }
            row[x - origin.x] = value;
        }
    }
}

#pragma once
// The first palette index of each chip's palette, for pixels that start a
// chip-mode layer or selection.
#include <cstdint>

#include "platform/Geometry.h"

class CPage;
class CRuvo2Data;

// Writes into every pixel of the buffer (size.cx by size.cy bytes, rows from
// the top, its first pixel at origin on the page) that lies on the page the
// chip palette number of its chip times 16, or noPalette where the chip has
// none (or the page has no chip map). Pixels off the page are left alone.
void FillChipBaseIndices(uint8_t* buffer, CSize size, CPoint origin, const CPage& page, const CRuvo2Data& data,
                         uint8_t noPalette);

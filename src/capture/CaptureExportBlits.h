#pragma once
// One capture part drawn into an image being exported: one byte a pixel
// (palette indices) or three (blue, green, red). The part reads its source
// with its flip (bit 0 from the right, bit 1 from the bottom) and its rotate
// code's quarter turns; position is its top-left in the image before
// turning (a turn moves it as the coordinate system says: about the centre
// in centre mode). Pixels outside the image are cut off.
//
// Transparent parts leave out the source's background: in the indexed draw
// every index the source view's indexed engine counts as background (nothing
// is drawn without such an engine), in the true-colour draw every pixel of
// the source document's background colour.
#include <cstdint>

#include "platform/Geometry.h"

class CFrameCoordinateSystem;
class CRuvo2View;

void BlitCapturePart8Bit(uint8_t* dst, int dstWidth, int dstHeight, CPoint position, const uint8_t* src,
                         int srcRowLength, int width, int height, int flip, int rotate, bool transparent,
                         CRuvo2View* sourceView, const CFrameCoordinateSystem& coordinates);
void BlitCapturePart24Bit(uint8_t* dst, int dstWidth, int dstHeight, CPoint position, const uint8_t* src,
                          int srcRowLength, int width, int height, int flip, int rotate, bool transparent,
                          CRuvo2View* sourceView, const CFrameCoordinateSystem& coordinates);

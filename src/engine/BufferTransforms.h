#pragma once
// The geometric kernels under the engine's buffer transforms, and the two
// transforms that interpolate: they compute in a true-colour work image
// whatever the document's depth and store the result back through the
// engine. Buffers are rows from the top without padding; masks one byte a
// pixel, non-zero = the pixel belongs.
#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

class CDibSection;
class CImageEditor;
class CPage;
class CWaitProgressBar;

// Mirror every row (left-right) or every column (top-bottom); stride in pixels.
void FlipHorizontal24(uint8_t* buffer, int stride, CSize size);
void FlipHorizontal8(uint8_t* buffer, int stride, CSize size);
void FlipVertical24(uint8_t* buffer, int stride, CSize size);
void FlipVertical8(uint8_t* buffer, int stride, CSize size);

// Where a destination pixel of a rotation reads its source: the angle in
// degrees (normalised first), the centres of both sizes; sine and cosine are
// exact at 0, 90, 180 and 270 degrees, so right angles lose no pixel.
class RotationMapping {
public:
    // False for an angle that is not a finite number.
    bool Init(double angle, CSize source, CSize destination);
    // The source position (sx, sy) of destination pixel (j, i); true when it
    // counts: truncated toward zero it lies inside the source as (x, y).
    bool Map(int j, int i, double& sx, double& sy, int& x, int& y) const;

private:
    double m_sin = 0, m_cos = 1;
    double m_cxD = 0, m_cyD = 0, m_cxS = 0, m_cyS = 0;
    CSize m_source;
};

// Nearest neighbour: buffer and mask are destination-sized; the mask must be
// all 0 on entry. One progress step per destination row.
void RotateNearest24(const RotationMapping& mapping, const uint8_t* source, CSize sourceSize, const uint8_t* sourceMask,
                     uint8_t* buffer, CSize size, uint8_t* mask, CWaitProgressBar* progress);
void RotateNearest8(const RotationMapping& mapping, const uint8_t* source, CSize sourceSize, const uint8_t* sourceMask,
                    uint8_t* buffer, CSize size, uint8_t* mask, CWaitProgressBar* progress);

// Bilinear within the mask: source is a 24-bit work image with sourceMask
// over it; destination is made at size, mask a new destination-sized mask.
void RotateBitmapInterpolated(const RotationMapping& mapping, const CDibSection& source, const uint8_t* sourceMask,
                              CDibSection& destination, CSize size, std::vector<uint8_t>& mask,
                              CWaitProgressBar* progress);

// Rotation with interpolation, and the separable resize (area average when
// reducing, linear when enlarging); new buffer and mask of size. phase is the
// source's top-left in the image (for the dithering of indexed documents);
// page none = the current palette. False, leaving both empty, for an empty
// size, a non-finite angle or a failed store.
bool RotateImageBuffer(CImageEditor& engine, double angle, const uint8_t* source, CSize sourceSize,
                       const uint8_t* sourceMask, std::vector<uint8_t>& buffer, CSize size, std::vector<uint8_t>& mask,
                       CWaitProgressBar* progress, CPoint phase, const CPage* page);
bool ScaleImageBuffer(CImageEditor& engine, const uint8_t* source, CSize sourceSize, const uint8_t* sourceMask,
                      std::vector<uint8_t>& buffer, CSize size, std::vector<uint8_t>& mask, CWaitProgressBar* progress,
                      CPoint phase, const CPage* page);

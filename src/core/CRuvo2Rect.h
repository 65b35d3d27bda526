#pragma once
// A rectangle that starts empty and grows by points; also the bounds of a
// rectangle turned about its top-left corner.
#include "platform/Geometry.h"

class CRuvo2Rect : public CRect {
public:
    CRuvo2Rect() = default;
    CRuvo2Rect(const RECT& r) : CRect(r) {}
    CRuvo2Rect(int32_t l, int32_t t, int32_t r, int32_t b) : CRect(l, t, r, b) {}
    virtual ~CRuvo2Rect() = default;

    // Unites with the one-pixel rectangle at the point.
    void IncludePoint(POINT point);
    // Becomes the pixel bounds, from the origin, of a (width + 15) x
    // (height + 15) rectangle turned by the angle (degrees) about its corner;
    // left and top may come out negative.
    void RotateBounds(double degrees);
};

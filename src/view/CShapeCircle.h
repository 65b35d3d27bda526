#pragma once
// The outline of the ellipse inscribed in the pixel rectangle of two corners,
// walked column by column in four quarters (top-left, top-right,
// bottom-left, bottom-right); each column joins the previous one with a
// vertical run, so the outline has no gaps. Single-precision arithmetic as
// the tools have always drawn it; the middle column of an odd width is
// visited from both sides.
#include <cmath>

#include "core/CShape.h"

class CShapeCircle : public CShape {
public:
    // Bounds: the ordered corners.
    void Draw(CShapePen& pen, int x1, int y1, int x2, int y2, CRect* rect) override;

    // One quarter of the scheme: columns x0, x0 + step, ... while the column
    // offset is below halfWidth; v(dx) is the squared height above (or below)
    // the centre line at the column's offset dx from the centre.
    template <class V>
    static void PlotQuarter(CShapePen& pen, int x0, int step, float halfWidth, bool top, float centre, V v) {
        float dx = 0.5f - halfWidth;
        int prev = top ? int(std::trunc(double(centre) - 0.5)) : int(std::trunc(double(centre) + 1.0));
        for (int i = 0; float(i) < halfWidth; ++i, dx += 1.0f) {
            const float height = v(dx);
            const double root = std::sqrt(double(height > 0.0f ? height : 0.0f));
            const int y =
                top ? int(std::floor(double(centre) + 0.5 - root)) : int(std::trunc(double(centre) + 0.5 + root));
            pen.PlotVerticalRun(prev, x0 + i * step, y, i == 0);
            prev = y;
        }
    }
};

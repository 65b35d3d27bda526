#pragma once
// Base of the shapes that walk the dots of a line, rectangle, ellipse or curve
// and of the pens that receive each dot. The editing view's shapes and pens
// derive from these; the selection builder traces shapes through them.
#include <algorithm>

#include "platform/Geometry.h"

class CShapePen {
public:
    virtual ~CShapePen() = default;
    virtual void Plot(int /*x*/, int /*y*/) {}
    virtual int GetPenSize() const { return 0; }

    // Column x from y0 to y1 inclusive, stepping towards y1; y0 itself is
    // skipped unless includeFirst. A run of one row always plots its dot.
    void PlotVerticalRun(int y0, int x, int y1, bool includeFirst) {
        if (y0 == y1) {
            Plot(x, y1);
            return;
        }
        const int step = y1 > y0 ? 1 : -1;
        for (int y = includeFirst ? y0 : y0 + step;; y += step) {
            Plot(x, y);
            if (y == y1) break;
        }
    }
};

class CShape {
public:
    virtual ~CShape() = default;
    // Plots every dot from (x1, y1) to (x2, y2) through the pen and leaves in
    // rect, when given, the image area touched (empty when nothing was).
    virtual void Draw(CShapePen& /*pen*/, int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/, CRect* rect) {
        if (rect) rect->SetRectEmpty();
    }

protected:
    // The box of two corner points grown by half the pen on every side, right
    // and bottom exclusive: what a pen of that size can touch.
    static void SetBounds(CRect* rect, const CShapePen& pen, int x1, int y1, int x2, int y2) {
        if (!rect) return;
        const int h = pen.GetPenSize() / 2;
        rect->SetRect(std::min(x1, x2) - h, std::min(y1, y2) - h, std::max(x1, x2) + h + 1, std::max(y1, y2) + h + 1);
    }
};

#pragma once
// Base of the shapes that walk the dots of a line, rectangle, ellipse or curve
// and of the pens that receive each dot. The editing view's shapes and pens
// derive from these; the selection builder traces shapes through them.
#include "platform/Geometry.h"

class CShapePen
{
public:
    virtual ~CShapePen() = default;
    virtual void Plot(int /*x*/, int /*y*/) {}
    virtual int GetPenSize() const { return 0; }
};

class CShape
{
public:
    virtual ~CShape() = default;
    // Plots every dot from (x1, y1) to (x2, y2) through the pen and leaves in
    // rect, when given, the image area touched (empty when nothing was).
    virtual void Draw(CShapePen& /*pen*/, int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/, CRect* rect)
    {
        if (rect)
            rect->SetRectEmpty();
    }
};

#pragma once
// The straight line of every tool: Bresenham with fixed integer steps, so a
// line plots the same dots in the same order wherever it is used. The
// include-start flag leaves out the first dot, so that segments joined end
// to start plot their shared dot once.
#include "core/CShape.h"

class CShapeLine : public CShape {
public:
    // Bounds: the two points.
    void Draw(CShapePen& pen, int x1, int y1, int x2, int y2, CRect* rect) override;
    // Moves the end so that the line the shape draws is whole (nothing here).
    virtual void AdjustEnd(const CPoint& /*start*/, CPoint& /*end*/) {}

    void SetIncludeStart(bool include) { m_includeStart = include; }
    bool GetIncludeStart() const { return m_includeStart; }

protected:
    bool m_includeStart = true;
};

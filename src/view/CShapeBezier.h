#pragma once
// One Bezier curve of degree n - 1 over all n control points of the caller's
// list, sampled at a fixed number of parameters and joined by straight
// segments of the line shape (the shared one for the shared instance).
#include <vector>

#include "core/CShape.h"
#include "view/CShapeLine.h"

class CShapeBezier : public CShape {
public:
    explicit CShapeBezier(CShapeLine* line = nullptr) : m_line(line ? line : &m_ownLine) {}
    CShapeBezier(const CShapeBezier&) = delete;
    CShapeBezier& operator=(const CShapeBezier&) = delete;

    // The points given to Draw are not used: the curve runs through the
    // control points. Fewer than two points: a message box and nothing.
    // Bounds: the box of the samples, from the first control point on.
    void Draw(CShapePen& pen, int x1, int y1, int x2, int y2, CRect* rect) override;

    // The caller's list, which must outlive the drawing; none draws nothing.
    void SetControlPoints(const std::vector<CPoint>* points) { m_points = points; }
    const std::vector<CPoint>* GetControlPoints() const { return m_points; }
    // Samples along the curve; fewer than 2 count as 2.
    void SetPrecision(int precision) { m_precision = precision; }
    int GetPrecision() const { return m_precision; }

    // The curve's point at t, each coordinate rounded down.
    static CPoint Evaluate(const std::vector<CPoint>& points, double t);

private:
    CShapeLine m_ownLine;
    CShapeLine* m_line;
    const std::vector<CPoint>* m_points = nullptr;
    int m_precision = 60;
};

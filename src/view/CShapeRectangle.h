#pragma once
// The outline of a rectangle through two corners, with square corners
// (every outline dot plotted once) or rounded ones (quarter circles of the
// corner radius, no larger than the shorter side allows, joined by straight
// edges). The straight parts go through a line shape: the shared one for
// the shared instance, which is left with the include-start flag as the
// last edge set it.
#include <cstdint>

#include "core/CShape.h"
#include "view/CShapeLine.h"

class CShapeRectangle : public CShape {
public:
    // line: the line shape the edges are drawn with; none uses one of its own.
    explicit CShapeRectangle(CShapeLine* line = nullptr) : m_line(line ? line : &m_ownLine) {}
    CShapeRectangle(const CShapeRectangle&) = delete;
    CShapeRectangle& operator=(const CShapeRectangle&) = delete;

    // Bounds: the ordered corners.
    void Draw(CShapePen& pen, int x1, int y1, int x2, int y2, CRect* rect) override;

    void SetCornerRadius(uint8_t radius) { m_cornerRadius = radius; }
    uint8_t GetCornerRadius() const { return m_cornerRadius; }
    // The diameter of the corners of a rectangle of that size.
    static int CornerDiameter(int width, int height, int radius);

private:
    void DrawRounded(CShapePen& pen, int x1, int y1, int x2, int y2);

    CShapeLine m_ownLine;
    CShapeLine* m_line;
    uint8_t m_cornerRadius = 0;
};

/*
 * Builds the outline from straight edges and, with a corner radius, four quarter circles from
 * CShapeCircle. Draw picks among a single line, four square sides and DrawRounded.
 */
#include "view/CShapeRectangle.h"

#include <algorithm>
#include <cmath>

#include "view/CShapeCircle.h"

// A 10 by 6 rectangle with radius 8 gets diameter 6, so corners on the same side do not overlap.
int CShapeRectangle::CornerDiameter(int width, int height, int radius) { return std::min({width, height, 2 * radius}); }

void CShapeRectangle::Draw(CShapePen& pen, int x1, int y1, int x2, int y2, CRect* rect) {
    // Four sides would walk a flat rectangle there and back, and a single point would plot nothing
    // because the sides omit their first dots.
    if (x1 == x2 || y1 == y2) {
        m_line->SetIncludeStart(true);
        m_line->Draw(pen, x1, y1, x2, y2, rect);
        return;
    }
    if (m_cornerRadius == 0) {
        // Each side leaves out its first dot, the corner the side before
        // ended on; the first corner comes last.
        m_line->SetIncludeStart(false);
        m_line->Draw(pen, x1, y1, x1, y2, nullptr);
        m_line->Draw(pen, x1, y2, x2, y2, nullptr);
        m_line->Draw(pen, x2, y2, x2, y1, nullptr);
        m_line->Draw(pen, x2, y1, x1, y1, nullptr);
    } else {
        // The quarters step inwards from x1 and x2, so x1 must be the left edge and y1 the top.
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        DrawRounded(pen, x1, y1, x2, y2);
    }
    SetBounds(rect, pen, x1, y1, x2, y2);
}

void CShapeRectangle::DrawRounded(CShapePen& pen, int x1, int y1, int x2, int y2) {
    const int d = CornerDiameter(x2 - x1 + 1, y2 - y1 + 1, m_cornerRadius);
    const float e = float(d) * 0.5f;
    const float cTop = float(y1) + e, cBot = float(y2) - e;
    const float e2 = e * e;
    const auto v = [e2](float dx) { return e2 - dx * dx; };
    CShapeCircle::PlotQuarter(pen, x1, 1, e, true, cTop, v);
    CShapeCircle::PlotQuarter(pen, x1, 1, e, false, cBot, v);
    CShapeCircle::PlotQuarter(pen, x2, -1, e, true, cTop, v);
    CShapeCircle::PlotQuarter(pen, x2, -1, e, false, cBot, v);
    if (d <= 1) return;
    const auto trunc = [](double value) { return int(std::trunc(value)); };
    m_line->SetIncludeStart(true);
    // With x from 0 to 9 and d = 6, the quarters cover columns 0 to 2 and 7 to 9, and this edge
    // fills 3 to 6.
    m_line->Draw(pen, trunc(double(x1) + e), y1, trunc(double(x2) - e), y1, nullptr);
    m_line->Draw(pen, x2, trunc(cTop), x2, trunc(cBot), nullptr);
    m_line->Draw(pen, trunc(double(x2) - e), y2, trunc(double(x1) + e), y2, nullptr);
    m_line->Draw(pen, x1, trunc(cBot), x1, trunc(cTop), nullptr);
}

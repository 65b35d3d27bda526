/*
 * Turns a list of control points into line segments. Draw samples Evaluate at evenly spaced
 * parameters from 0 to 1 and joins successive samples through the line shape, whose include-start
 * flag it overwrites on the way. Two points skip the sampling and go straight to that shape.
 */
#include "view/CShapeBezier.h"

#include <algorithm>
#include <cmath>

#include "platform/Host.h"

// Sums the points with Bernstein weights: three points at t = 0.5 count 0.25, 0.5 and 0.25.
CPoint CShapeBezier::Evaluate(const std::vector<CPoint>& points, double t) {
    const int degree = int(points.size()) - 1;
    double bx = 0.0, by = 0.0;
    for (int j = 0; j <= degree; ++j) {
        // C(degree, j) as (degree)(degree - 1)... over j!, in doubles so that
        // long control lists cannot overflow.
        double product = 1.0, factorial = 1.0;
        for (int k = 0; k < j; ++k) {
            product *= double(degree - k);
            factorial *= double(k + 1);
        }
        double tj = 1.0, uj = 1.0;
        for (int k = 0; k < j; ++k) tj *= t;
        for (int k = 0; k < degree - j; ++k) uj *= 1.0 - t;
        const double weight = product / factorial * tj * uj;
        bx += weight * double(points[size_t(j)].x);
        by += weight * double(points[size_t(j)].y);
    }
    return CPoint(int(std::floor(bx)), int(std::floor(by)));
}

void CShapeBezier::Draw(CShapePen& pen, int, int, int, int, CRect* rect) {
    // Emptied first, so the returns that draw nothing report no area.
    if (rect) rect->SetRectEmpty();
    if (!m_points) return;
    const std::vector<CPoint>& points = *m_points;
    if (points.size() < 2) {
        AfxMessageBox("ベジェには２点以上の情報が必要です。", MB_OK | MB_ICONWARNING);
        return;
    }
    if (points.size() == 2) {
        m_line->SetIncludeStart(true);
        m_line->Draw(pen, points[0].x, points[0].y, points[1].x, points[1].y, rect);
        return;
    }
    // At least 2 keeps the divisor samples - 1 from being zero.
    const int samples = std::max(m_precision, 2);
    CPoint previous = points[0];
    CPoint low = previous, high = previous;
    for (int i = 0; i < samples; ++i) {
        const CPoint p = Evaluate(points, double(i) / double(samples - 1));
        // The first sample equals previous yet must pass, as it plots the start dot. Later repeats
        // would advance a stepped line's pattern without a dot.
        if (i != 0 && p == previous) continue;
        m_line->SetIncludeStart(i == 0);
        m_line->Draw(pen, previous.x, previous.y, p.x, p.y, nullptr);
        previous = p;
        low = CPoint(std::min(low.x, p.x), std::min(low.y, p.y));
        high = CPoint(std::max(high.x, p.x), std::max(high.y, p.y));
    }
    SetBounds(rect, pen, low.x, low.y, high.x, high.y);
}

#include "engine/PartOrientation.h"

#include <utility>
#include <vector>

int QuarterTurnsOfRotateCode(int code) {
    switch (code) {
    case 10:
    case 22: return 1;
    case 11:
    case 21: return 2;
    case 12:
    case 20: return 3;
    default: return 0;
    }
}

PartOrientation OrientPart(int width, int height, int mirror, int turns) {
    // Each counter-clockwise quarter turn of a w x h picture sends its pixel
    // (x, y) to (y, w - 1 - x); walking back, part pixel (u, v) reads (w - 1 - v, u).
    auto back = [&](CPoint p) {
        int w = width, h = height;
        std::vector<CSize> sizes;
        for (int t = 0; t < turns; ++t) {
            sizes.push_back(CSize(w, h));
            std::swap(w, h);
        }
        for (int t = turns - 1; t >= 0; --t) p = CPoint(sizes[size_t(t)].cx - 1 - p.y, p.x);
        if (mirror & 1) p.x = width - 1 - p.x;
        if (mirror & 2) p.y = height - 1 - p.y;
        return p;
    };
    PartOrientation o;
    o.origin = back(CPoint(0, 0));
    const CPoint u = back(CPoint(1, 0)), v = back(CPoint(0, 1));
    o.du = CPoint(u.x - o.origin.x, u.y - o.origin.y);
    o.dv = CPoint(v.x - o.origin.x, v.y - o.origin.y);
    o.size = turns % 2 ? CSize(height, width) : CSize(width, height);
    return o;
}

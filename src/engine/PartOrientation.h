#pragma once
// The pixels of a capture part drawn with a mirror and quarter turns: where
// each drawn pixel reads its source. Shared by the composing of parts in true
// colour (frames on screen) and the exporters' indexed and true-colour draws.
#include "core/CFrameCoordinateSystem.h"
#include "platform/Geometry.h"

// Counter-clockwise quarter turns of a rotate code: 10 and 22 one, 11 and 21
// two, 12 and 20 three, any other none.
int QuarterTurnsOfRotateCode(int code);

// The source pixel of each pixel of the oriented part, as an affine walk:
// source (x, y) = origin + u * du + v * dv for part pixel (u, v).
struct PartOrientation {
    CPoint origin, du, dv;
    CSize size;  // of the oriented part
};
// mirror: bit 0 reads rows from the right, bit 1 reads rows from the bottom.
PartOrientation OrientPart(int width, int height, int mirror, int turns);

// Calls put(x, y, sx, sy) for every pixel (x, y) of the part that lies in
// 0..dstSize, reading source pixel (sx, sy). position is the part's top-left
// before turning; each turn moves it as the coordinate system transposes.
template <class Put>
void ForEachPartPixel(CSize dstSize, CPoint& position, int srcWidth, int srcHeight, int mirror, int rotateCode,
                      const CFrameCoordinateSystem& coordinates, Put put) {
    if (srcWidth <= 0 || srcHeight <= 0) return;
    const int turns = QuarterTurnsOfRotateCode(rotateCode);
    int w = srcWidth, h = srcHeight;
    for (int t = 0; t < turns; ++t) {
        position = coordinates.TransposePosition(position, CSize(w, h));
        const int swap = w;
        w = h;
        h = swap;
    }
    const PartOrientation o = OrientPart(srcWidth, srcHeight, mirror, turns);
    CRect drawn(position, o.size);
    if (!drawn.IntersectRect(drawn, CRect(0, 0, dstSize.cx, dstSize.cy))) return;
    for (int y = drawn.top; y < drawn.bottom; ++y) {
        const int v = y - position.y;
        for (int x = drawn.left; x < drawn.right; ++x) {
            const int u = x - position.x;
            put(x, y, o.origin.x + u * o.du.x + v * o.dv.x, o.origin.y + u * o.du.y + v * o.dv.y);
        }
    }
}

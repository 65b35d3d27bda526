/*
 * Computes the dial's layout from the client size, an angle from a point, and the needle's end
 * from an angle, all in whole pixels and degrees.
 */
#include "controls/AngleDial.h"

#include <algorithm>
#include <cmath>

#include "core/NumericFunctions.h"

AngleDialGeometry ComputeAngleDial(int width, int height) {
    AngleDialGeometry dial;
    if (width <= 0 || height <= 0) return dial;
    const int s = std::min(width, height);
    // For 101 by 60 the side is 60 and left is 41 / 2 = 20, giving a square from 20,0 to 80,60,
    // centre 50,30 and needle length 24.
    const int left = (width - s) / 2, top = (height - s) / 2;
    dial.square.SetRect(left, top, left + s, top + s);
    dial.centre = {(dial.square.left + dial.square.right) / 2, (dial.square.top + dial.square.bottom) / 2};
    dial.knob.SetRect(dial.centre.x - 2, dial.centre.y - 2, dial.centre.x + 3, dial.centre.y + 3);
    dial.needleLength = int(0.4 * s);
    return dial;
}

int AngleFromPoint(CPoint centre, CPoint point, bool snap) {
    int x = int(GetAngleDegrees(centre, point)) % 360;
    if (snap) {
        // Adding 22 and dropping the remainder rounds to a multiple of 45: 22 gives 44 - 44 = 0,
        // 23 gives 45. From 338 on the result is 360, which is folded to 0.
        x = x + 22 - ((x + 22) % 45);
        if (x == 360) x = 0;
    }
    return x;
}

CPoint NeedleEnd(const AngleDialGeometry& dial, int angle) {
    const double a = angle * (4.0 * std::atan(1.0)) / 180.0;
    // y grows downwards, hence the minus. The tiny offset keeps a result just below a whole number
    // from being cut to the next lower pixel.
    return {int(dial.centre.x + std::cos(a) * dial.needleLength + 5e-10),
            int(dial.centre.y - std::sin(a) * dial.needleLength + 5e-10)};
}

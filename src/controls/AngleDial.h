#pragma once
// Geometry of the angle dial, free of any window: the dial square in a
// client area, the angle a point gives and the needle's end.
#include "platform/Geometry.h"

struct AngleDialGeometry {
    CRect square;
    CPoint centre;
    CRect knob;
    int needleLength = 0;
};

// The largest centred square; empty for a client area without width or height.
AngleDialGeometry ComputeAngleDial(int width, int height);
// Whole degrees 0..359 (0 right, counter-clockwise) from the centre to the
// point; with snap the nearest multiple of 45, 22 going down and 23 up.
int AngleFromPoint(CPoint centre, CPoint point, bool snap);
CPoint NeedleEnd(const AngleDialGeometry& dial, int angle);

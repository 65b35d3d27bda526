#pragma once
// The diamond-shaped quarter-view grid drawn into a 24- or 32-bit section:
// the image rectangle (x, y, w, h; already clipped to the image) at an
// enlargement zoom, the section's origin showing image point scroll. Nothing
// at reductions, below the grid's smallest zoom or while it is hidden. The
// editing view's screen and the secondary panes' back buffers share it.
#include "platform/Geometry.h"

class CDibSection;
class CGridInfo;

void DrawQuarterGridOnDib(CDibSection& dib, int zoom, CPoint scroll, const CGridInfo& grid, int x, int y, int w, int h);

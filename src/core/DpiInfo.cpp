#include "core/DpiInfo.h"

#include <algorithm>
#include <cmath>

DpiInfo& GetDpiInfo() {
    static DpiInfo info;
    return info;
}

void SetDpiInfo(double logicalDpi, double devicePixelRatio) {
    DpiInfo& info = GetDpiInfo();
    info.screenDpi = std::max(96, int(std::lround(logicalDpi)));
    // Qt draws in logical pixels and scales them itself; interface images are
    // made twice as large when the screen shows two device pixels a pixel.
    const double devicePixels = info.screenDpi * std::max(1.0, devicePixelRatio);
    info.imageDpi = devicePixels >= 192 ? 192 : 96;
}

int ScaleByDpi(int value) { return value * GetDpiInfo().screenDpi / 96; }

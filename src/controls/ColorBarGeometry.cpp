/*
 * ComputeColorBar lays the bar out for a size and DPI, and the methods convert between track
 * columns, colours and values from that layout. A track too narrow for a gradient gives fixed
 * results instead of a division by zero.
 */
#include "controls/ColorBarGeometry.h"

#include <algorithm>

int ColorBarGeometry::ColorCount() const { return std::clamp(GradientWidth(), 0, 250); }

int ColorBarGeometry::ColumnColor(int column) const {
    const int w = GradientWidth();
    if (w <= 0) return 0;
    return std::clamp(column, 0, w - 1) * ColorCount() / w;
}

int ColorBarGeometry::ThumbPos(int value, int maximum) const {
    const int w = GradientWidth();
    if (maximum <= 0 || w <= 1) return 0;
    // With 201 columns, value 50 of 100 gives column 100.
    return std::clamp(int(float(value) / float(maximum) * float(w - 1)), 0, w - 1);
}

int ColorBarGeometry::ValueAt(int column, int maximum) const {
    const int w = GradientWidth();
    if (maximum <= 0) return 0;
    if (w <= 1) return column < 0 ? 0 : maximum;
    return std::clamp(int(float(column + 1) / float(w - 1) * float(maximum)), 0, maximum);
}

ColorBarGeometry ComputeColorBar(int width, int height, int screenDpi) {
    ColorBarGeometry g;
    // At 144 DPI the arrow is 24 and the margin 3, so the gradient starts at 29.
    g.arrow = 16 * screenDpi / 96;
    g.margin = 2 * screenDpi / 96;
    g.thumb = g.margin + 3;
    g.width = width;
    g.height = height;
    // The sunken outline and the inner frame take one pixel each on every side.
    g.gradientLeft = g.margin + g.arrow + g.border;
    g.gradientTop = g.border;
    g.gradientRight = width - g.margin - g.arrow - g.border;
    g.gradientBottom = height - g.thumb - g.border;
    return g;
}

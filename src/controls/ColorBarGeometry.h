#pragma once
// Geometry of a colour scroll bar, free of any window: arrows at both ends,
// a framed gradient track between them and a thumb strip below it.

struct ColorBarGeometry {
    int arrow = 16;  // A: side of the arrow squares
    int margin = 2;  // M
    int border = 2;  // B: the two frame lines around the gradient
    int thumb = 5;   // T: height of the thumb strip
    int width = 0, height = 0;
    int gradientLeft = 0, gradientTop = 0, gradientRight = 0, gradientBottom = 0;  // inside the frame

    int GradientWidth() const { return gradientRight - gradientLeft; }  // W, may be 0 or less
    int GradientRows() const { return gradientBottom - gradientTop; }
    int ColorCount() const;  // N = min(W, 250), never below 0
    // The gradient colour (0..N-1) a track column (0..W-1) shows.
    int ColumnColor(int column) const;
    // Thumb offset P in pixels from the first gradient column.
    int ThumbPos(int value, int maximum) const;
    // The value under a gradient column (column + 1 scaled, so the last column
    // gives the maximum); clamped to 0..maximum.
    int ValueAt(int column, int maximum) const;
    int TrackStart() const { return border + margin + arrow; }
};

ColorBarGeometry ComputeColorBar(int width, int height, int screenDpi);

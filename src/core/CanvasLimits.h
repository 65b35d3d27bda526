#pragma once
// The largest width and height an image may take ("WidthLimit" and
// "HeightLimit" of "Config\General.ini", 8000 each by default). They are read
// once at start; a value written to the file later waits for the next start,
// so every reader takes them from here, never from the file.
#include "platform/Geometry.h"

struct CanvasLimits {
    int width = 8000;
    int height = 8000;
    CSize Size() const { return CSize(width, height); }
};
const CanvasLimits& GetCanvasLimits();
// Values below 1 keep the default.
void SetCanvasLimits(const CanvasLimits& limits);
// Reads the two settings into the limits in force.
void LoadCanvasLimits();

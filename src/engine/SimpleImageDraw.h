#pragma once
// Drawing a loaded picture into a rectangle: a small picture keeps its size
// and is centred, a large one is reduced with its aspect ratio kept; pixels
// are sampled nearest.
#include "engine/CSimpleImage.h"
#include "platform/Geometry.h"

class IDibTarget;

// Where the picture lands inside the rectangle; empty for an empty picture.
CRect FitSimpleImage(const CSimpleImage& image, const CRect& rect);
// False when there is nothing to draw.
bool DrawSimpleImage(const CSimpleImage& image, IDibTarget& target, const CRect& rect);

#pragma once
// The gradation fill's renderer as the flood fill uses it: the settings of
// section "Gradation" of "ImageTool\DrawFill.ini" ("Kind" is the engine
// setting gradationKind) and the drawing of the gradation itself.
#include "platform/Geometry.h"

class CDibSection;
class IImageEditorHost;

class IGradationRenderer {
public:
    virtual ~IGradationRenderer() = default;
    // "RelativeGradation": the gradation spans the filled region's bounding
    // rectangle, else the whole image.
    virtual bool IsRelative() const = 0;
    // Draws the gradation in the view's colours into dib, made here at size:
    // 8 bits (an index gradation, "UseColorMode" 2 to 4) or 24 bits; the
    // dither origin is added to each pixel to choose its dither cell. False
    // when nothing was drawn.
    virtual bool Render(IImageEditorHost& view, CDibSection& dib, CSize size, CPoint ditherOrigin) = 0;
};

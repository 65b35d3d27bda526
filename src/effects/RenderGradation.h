#pragma once
// Paints a gradation record into a DIB section: the RGB sources into a 24-bit
// section, the index sources (documents of at most 8 bits only) into an 8-bit
// one, in the record's shape. Positions the geometry cannot place (a zero
// extent along the gradient) take position 0.
#include "platform/Geometry.h"

class CDibSection;
class CImageGradationData;
class CIndexGradationData;
class CRgbGradationData;
class IImageEditorHost;

// view: whose colours and palette (none: the active view). size: when not
// both zero the section is made at that size and the record's depth first.
// rect: the part to fill in top-down coordinates (none: the whole section).
// ditherOrigin is added to the rectangle-relative pixel to choose the dither
// cell. False when nothing was painted.
bool RenderGradation(IImageEditorHost* view, CDibSection& dib, CSize size, const CImageGradationData& gradation,
                     const CRect* rect, bool progress, CPoint ditherOrigin);

// The editors' bands: column c of W at c / (W - 1) of the gradation, every
// row; nothing for a section one pixel wide.
void DrawRgbGradationStrip(CDibSection& dib, const CRgbGradationData& gradation);
void DrawIndexGradationStrip(CDibSection& dib, const CIndexGradationData& gradation, bool dither);

#pragma once
// Layer pixels in a DIB section and back, at every depth. A layer keeps one
// byte (an index) a pixel at 1, 4 and 8 bits and three bytes (blue, green,
// red) at 15, 16 and 24 bits, rows from the top without padding; a section's
// rows are bottom-up and padded to 4 bytes, and a 15- or 16-bit section
// holds two bytes a pixel. So a layer's own section is 8 bits, with exactly
// the palette's entries as its table (a longer table would offer entries the
// palette lacks to the nearest-colour mapping), or 24 bits; rows crossing to
// any other depth are converted here.
#include <vector>

#include "engine/PixelView.h"
#include "platform/Bitmap.h"

class CDibSection;
class CRuvo2Palette;

// The palette's colours as a colour table of its own count; empty without
// colour tables.
std::vector<RGBQUAD> PaletteColorTable(const CRuvo2Palette& palette);
// A cleared section of the size for layer pixels of the depth; an indexed
// one takes the palette's colours as its table (all 256 black without one).
bool CreateLayerSection(CDibSection& dib, int width, int height, int bitDepth, const CRuvo2Palette* palette);
// The pixels into the section from its top-left corner, cut to both. Three
// bytes a pixel go into a section of any true-colour depth; indices only
// into an 8-bit one (false otherwise).
bool PixelsToSection(CDibSection& dib, ConstPixelView pixels);
// The section's pixels from its top-left corner into the view, cut to both.
// A three-byte view takes the colours of a section of any depth; an index
// view takes an 8-bit section's indices as they are (false otherwise).
bool SectionToPixels(const CDibSection& dib, PixelView pixels);

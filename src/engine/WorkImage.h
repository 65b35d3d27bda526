#pragma once
// The way back from a true-colour work image: effects and interpolated
// transforms compute in a 24-bit section whatever the document's depth, then
// store it in the engine's format (nearest palette colours with dithering, or
// the colour precision) and copy it into the pixel buffer.
#include <cstdint>

#include "platform/Geometry.h"

class CDibSection;
class CImageEditor;
class CPage;

// The part of buffer (rows of bufferSize.cx pixels) in rect, or all of it, as
// a 24-bit work image: indices through the page's palette (none: the current
// one), true colour as it stands.
void MakeWorkImage(CImageEditor& engine, CDibSection& work, const uint8_t* buffer, CSize bufferSize, const CRect* rect,
                   const CPage* page);

// Stores work through StoreDib (phase: its top-left in the image; page none =
// the current palette) and copies it into buffer (rows of bufferWidth pixels)
// at at: whole, or where changed (work-sized, rows from the top) is non-zero.
// False, with the buffer untouched, when the store made nothing usable.
bool PutWorkImage(CImageEditor& engine, const CDibSection& work, CPoint phase, const CPage* page, uint8_t* buffer,
                  int bufferWidth, CPoint at, const uint8_t* changed);

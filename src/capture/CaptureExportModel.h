#pragma once
// What the capture exports read of an animation, gathered once from a
// capture pattern or a capture-group sequence, and the texts each export
// refuses with. The exporters of both documents compose and write from this.
#include <cstdint>
#include <vector>

#include "core/CFrameCoordinateSystem.h"
#include "platform/Geometry.h"

class CRuvo2Data;
class CRuvo2Palette;
class CRuvo2View;

// One part as the exports check and draw it.
struct CaptureExportPart {
    const uint8_t* pixels = nullptr;  // top-left of the source rectangle; null when not available
    int rowLength = 0;                // of the source, in pixels
    CRect rect;                       // in animation coordinates, before any turn
    int flip = 0;
    int rotate = 0;
    bool transparent = false;
    bool blended = false;  // opacity below 100 or a blend
    CRuvo2View* view = nullptr;
    const CRuvo2Data* source = nullptr;  // the view's document
    const CRuvo2Palette* palette = nullptr;
};

// A part of either document placed in its frame at `at`: its rectangle, its
// turn and how it is drawn.
template <typename Part>
void PlaceExportPart(CaptureExportPart& out, const Part& part, const CFrameCoordinateSystem& system, CPoint at) {
    out.rect = system.GetRect(part.m_dest, part.m_srcRect.Size());
    out.rect.OffsetRect(at);
    out.flip = part.m_invert;
    out.rotate = part.m_rotate;
    out.transparent = part.m_transparent != 0;
    out.blended = part.m_alpha != 100 || part.m_bondMode != 0;
}

// One used frame.
struct CaptureExportFrame {
    std::vector<CaptureExportPart> parts;  // in list order: the first lies on top
    CRect rect;                            // its bounds at its position
    int32_t delayRaw = 0;                  // 1/6000 s
    uint8_t afterMode = 0;
    bool firstPartTransparent = false;  // the GIF image's transparency
    bool missingGroup = false;          // names a group that does not exist
};

struct CaptureExportAnimation {
    CRect bounds;
    std::vector<CaptureExportFrame> frames;  // the used frames in order
    const CFrameCoordinateSystem* coordinates = nullptr;
    uint8_t delayUnit = 0;
};

// The refusals of one export that differ between the documents.
struct CaptureExportTexts {
    const char* missingPixels;
    const char* overEightBits;  // sheet and GIF; numbered frames of true colour are allowed
    const char* blended;
    const char* paletteMismatch;
    const char* missingGroup;
    // Capture patterns write the background transparent where every part
    // leaves it out; sequences never do.
    bool keepsTransparency;
};

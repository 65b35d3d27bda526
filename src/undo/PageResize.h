#pragma once
// The pixel work shared by the commands that give a page a new size: every
// layer gets a buffer of the new size with a part of its old pixels moved in,
// and what leaves the page is kept compressed so that undo can put it back.
#include <cstdint>
#include <vector>

#include "core/CCompData.h"
#include "platform/Geometry.h"

class CLayer;

// Where the kept part lies in the new and in the old buffer.
struct KeptPart {
    CRect target;   // in the new buffer
    CPoint source;  // top-left in the old buffer
};

// The layer gets a new buffer of newSize filled with fill, the kept part
// copied in; its old pixels, with the kept part set to blank (undo takes it
// back from the layer), go into the block. False when the new buffer could
// not be had (the layer is then unchanged).
bool ResizeLayerKeeping(CLayer& layer, CSize newSize, const KeptPart& kept, uint32_t fill, uint32_t blank,
                        CCompData& block);
// The reverse: the layer gets a buffer of oldSize holding the block, with the
// kept part taken back from the layer's current pixels. A block that does not
// inflate to exactly oldSize leaves the layer as it is.
bool RestoreLayerKeeping(CLayer& layer, CSize oldSize, const KeptPart& kept, CCompData& block);
// Moves a layer's selection rectangle, when it has one.
void OffsetSelection(CLayer& layer, CPoint delta);

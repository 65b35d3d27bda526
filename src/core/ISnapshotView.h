#pragma once
// A view as the snapshot records of layers and selections reach it: its
// document and the few services of its raster engine that keep snapshots
// exact. The undo side passes an adapter over the view's engine.
#include <cstdint>

#include "platform/Geometry.h"

class CImageSelection;
class CLayer;
class CRuvo2Data;

class ISnapshotView {
public:
    virtual ~ISnapshotView() = default;

    virtual CRuvo2Data& GetSnapshotData() = 0;
    // Zeroes what the selection's buffers carry for nothing (the under pixels
    // outside the layer and, with clearInside, the floating pixels inside
    // it), so that equal states compress to equal data.
    virtual void ClearSelectionSlack(CImageSelection& selection, const CLayer& layer, bool clearInside) = 0;
    // Fills a rectangle of a buffer (row length width pixels) with the
    // background colour.
    virtual void FillRectWithBackColor(uint8_t* buffer, int width, int x, int y, int w, int h) = 0;
    // Reallocates the layer's selection to the rectangle, keeping what
    // overlaps; new cells are not initialised from the layer.
    virtual void ResizeSelection(CLayer& layer, const CRect& rect) = 0;
};

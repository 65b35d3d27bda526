#pragma once
// What an image effect keeps of one target page: the compressed pixels of
// each processed layer (the selection's floating pixels, or whole layer
// buffers), the masks of a moved selection, every layer's selection when
// several pages are processed, the kept size and, for a transform, the
// page's chip map. The record owns everything in it.
#include <cstddef>
#include <memory>

#include "core/CCompDataPtrList.h"
#include "core/CImageSelectionCompData.h"
#include "core/CImageTipCompData.h"
#include "platform/Geometry.h"

class CImageEffectPageCompData {
public:
    // What the undo budget counts for a record beside its blocks.
    static constexpr size_t kRecordSize = 184;

    size_t GetMemorySize() const;

    int page = 0;
    // The kept selection's top-left (selection effects).
    CPoint origin;
    CCompDataPtrList pixels;
    CCompDataPtrList masks;
    CImageSelectionCompDataPtrList selections;
    CSize size;
    std::unique_ptr<CImageTipCompData> chips;
};

#pragma once
// An owning list of compressed blocks. It can also snapshot the pixels of
// every layer of a document at once (with the floating and under pixels of
// each selection) and put them back into the same layers.
#include <cstddef>

#include "core/CAutoDeletePtrList.h"
#include "core/CCompData.h"

class ISnapshotView;

class CCompDataPtrList : public CAutoDeletePtrList<CCompData> {
public:
    // What the undo budget counts for the list object itself.
    static constexpr size_t kObjectSize = 56;

    // Every block with its object, plus the list when asked.
    size_t GetMemorySize(bool withObject) const;

    // Pages in order, layers in order (index 0 the top): the layer's pixels
    // and, for a layer with a selection, its floating and under pixels.
    void StoreAllLayers(ISnapshotView& view);
    // Takes the blocks back in the same order into the existing buffers. A
    // block whose size does not fit its buffer is dropped without writing;
    // the walk ends when the list runs out.
    void RestoreAllLayers(ISnapshotView& view);
};

#pragma once
// A layer taken out of its page for the undo history: the layer object
// itself, its pixels compressed and its selection as a snapshot. The layer
// holds no pixels and no selection while the snapshot holds it.
#include <cstddef>
#include <memory>

#include "core/CAutoDeletePtrList.h"

class CCompData;
class CImageSelectionCompData;
class CLayer;
class ISnapshotView;

class CLayerCompData {
public:
    CLayerCompData();
    virtual ~CLayerCompData();
    CLayerCompData(const CLayerCompData&) = delete;
    CLayerCompData& operator=(const CLayerCompData&) = delete;

    // Takes the layer over; with a view its engine first clears the
    // selection's slack.
    void Store(std::unique_ptr<CLayer> layer, ISnapshotView* view);
    // Hands the layer back with its pixels and selection; none when no
    // layer is held. Pixels that cannot be inflated come back as zeros, so
    // the layer always has a buffer of its size.
    std::unique_ptr<CLayer> Restore();

    bool IsHolding() const { return m_layer != nullptr; }
    const CLayer* GetLayer() const { return m_layer.get(); }
    // 32, the selection snapshot and the compressed pixels with their
    // objects, and 184 while a layer is held.
    size_t GetSize() const;

private:
    std::unique_ptr<CImageSelectionCompData> m_selection;
    std::unique_ptr<CCompData> m_pixels;
    std::unique_ptr<CLayer> m_layer;
};

class CLayerCompDataPtrList : public CAutoDeletePtrList<CLayerCompData> {
public:
    // The snapshots, plus 56 for the list object when asked.
    size_t GetSize(bool withList) const;
};

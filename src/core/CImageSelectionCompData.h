#pragma once
// A compressed copy of one layer's selection (or of the part of it inside an
// area) for the undo commands: the rectangle, the mask and both pixel
// buffers. A snapshot is only restored when every block inflates to exactly
// the size its rectangle needs; anything else leaves the layer's selection
// cleared (whole snapshots) or unwritten (areas).
#include <cstddef>
#include <cstdint>

#include "core/CAutoDeletePtrList.h"
#include "core/CCompData.h"
#include "platform/Geometry.h"

class CImageSelection;
class CLayer;
class ISnapshotView;

class CImageSelectionCompData {
public:
    // What the undo budget counts for the object itself.
    static constexpr size_t kObjectSize = 104;

    CImageSelectionCompData() = default;
    virtual ~CImageSelectionCompData();
    CImageSelectionCompData(const CImageSelectionCompData&) = delete;
    CImageSelectionCompData& operator=(const CImageSelectionCompData&) = delete;

    // The whole selection; with a view its engine first clears the slack
    // (and, with prepare, the floating pixels inside the layer).
    void Store(CLayer& layer, bool prepare, ISnapshotView* view);
    // Clears the layer's selection and gives back the stored one. The
    // snapshot keeps its blocks.
    void Restore(CLayer& layer);
    // Only the part inside area, which is intersected with the selection
    // rectangle in place; with prepare the floating pixels of that part
    // inside the layer first become the background colour.
    void StoreArea(ISnapshotView& view, CLayer& layer, CRect& area, bool prepare);
    // Reallocates the layer's selection to the stored rectangle and writes
    // the stored part back into area (intersected with it in place); without
    // a stored selection the layer's selection is cleared.
    void RestoreArea(ISnapshotView& view, CLayer& layer, CRect& area);
    void Clear();

    size_t GetMemorySize(bool withObject) const;
    bool HasSelection() const { return m_hasSelection != 0; }
    const CRect& GetRect() const { return m_rect; }
    // The part StoreArea kept; empty for whole snapshots.
    const CRect& GetArea() const { return m_area; }

private:
    // Clears, then takes the selection's rectangle and depth; null when the
    // layer has no selection.
    CImageSelection* StartStore(CLayer& layer);

    CCompData m_floating;
    CCompData m_under;
    CCompData m_mask;
    CRect m_rect;
    CRect m_area;
    int m_bytesPerPixel = 1;
    uint8_t m_hasSelection = 0;
};

class CImageSelectionCompDataPtrList : public CAutoDeletePtrList<CImageSelectionCompData> {
public:
    // Every snapshot with its object.
    size_t GetMemorySize() const;
};

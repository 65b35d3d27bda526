#pragma once
// Bases of the commands on the layers of the edit page (CUndoRedoLayer) and
// on the pages of a document (CUndoRedoPage). Their targets are the edit
// element and the selected ones; the panels hear of each change through
// ILayerPanelNotify, and GetChanges tells the thumbnails.
#include <cstdint>
#include <vector>

#include "undo/CUndoRedoCommand.h"

#include <memory>

class CBaseDataPtrArray;
class CImageSelectionCompData;
class CUndoRedoPaletteChangeEditSingle;
class CLayer;
class ILayerPanelNotify;

class CUndoRedoLayer : public CUndoRedoCommand {
public:
    using CUndoRedoCommand::CUndoRedoCommand;
    CommandChanges GetChanges() const override;

    // The edit layer and the selected layers of the edit page, in order.
    void GetTargetLayerIndices(std::vector<unsigned>& indices) const;
    // The layers the engine shows under the page's visible-layer mode.
    void GetShownLayerIndices(std::vector<unsigned>& indices) const;
    // The target layer gets a copy of the source's selection mask, its
    // pixel buffers filled with the back colour; none when the source has
    // none. Nothing happens when the two are one layer.
    void CopySelection(int target, int source, uint32_t backColor);
    void CopySelection(CLayer& target, const CLayer& source, uint32_t backColor);
    // False with "処理対象レイヤが存在しません。" or "処理対象レイヤがロックされています。".
    bool CheckTargetLayers(const std::vector<unsigned>& indices) const;
    // The view's background pixel value (an index up to 8 bits).
    uint32_t GetBackColor() const;

protected:
    // The edit page's layers; none without an edit page.
    CBaseDataPtrArray* GetLayerArray() const;
    ILayerPanelNotify& Panel() const;
    void RefreshAfterLayerChange(bool scroll) const;
    // Keeps the layer at index's selection for undo (through the engine).
    void StoreSelection(CImageSelectionCompData& snapshot, int index) const;
};

class CUndoRedoPage : public CUndoRedoCommand {
public:
    using CUndoRedoCommand::CUndoRedoCommand;
    CommandChanges GetChanges() const override;
    // The edit page and the selected pages, in order.
    void GetTargetPageIndices(std::vector<unsigned>& indices) const;
    // With per-page palettes, the edit page's palette becomes the edit
    // palette through a palette command kept in slot (the caller undoes it
    // with its own undo); true when that ran.
    bool SyncEditPaletteToPage(std::unique_ptr<CUndoRedoPaletteChangeEditSingle>& slot) const;

protected:
    CBaseDataPtrArray& GetPageArray() const;
    ILayerPanelNotify& Panel() const;
    void RefreshAfterPageChange(bool layersChanged, bool scroll) const;
};

#pragma once
// Crops the edit page to the rectangle of the edit layer's selection; the
// cells of that rectangle outside the selection take the background colour
// on every layer. A rectangle reaching outside the image gives a page of the
// rectangle's size (the outside part in the background colour), but never
// one over the canvas limits. Undo gives back the page, every layer's
// pixels and selection, and the chip map byte for byte.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/CCompData.h"
#include "core/CImageSelectionCompData.h"
#include "core/CImageTipCompData.h"
#include "platform/Geometry.h"
#include "undo/CUndoRedoImage.h"
#include "undo/PageResize.h"

class CUndoRedoImageTrimming : public CUndoRedoImage {
public:
    // limits: "WidthLimit" and "HeightLimit".
    explicit CUndoRedoImageTrimming(CSize limits = {8000, 8000}, IUndoRedoView* view = nullptr);

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "トリミング"; }
    int64_t GetSize(bool recompute) override;
    CommandChanges GetChanges() const override { return {ChangeScope::all, ChangeScope::edit, false, {}}; }

private:
    struct CLayerSave {
        CCompData pixels;                                    // old pixels, the kept part in the background colour
        std::unique_ptr<CImageSelectionCompData> selection;  // none without a selection
        CCompData outside;                                   // cells outside the mask; inside set to 0
    };
    // The edit page when it still has the layer count of the first run.
    CPage* Target() const;
    // The floating pixels of the selections that lie outside the image
    // become the background colour: they become cells of the new page.
    void FillFloatingOutside(CPage& page) const;
    // The part of the image inside the trimming rectangle, in the new and the old page.
    KeptPart Kept() const;

    CSize m_limits;
    std::vector<CLayerSave> m_layers;
    int m_page = -1;
    int m_layerCount = 0;
    CSize m_oldSize;
    uint32_t m_backColor = 0;
    CRect m_rect;
    std::unique_ptr<CImageTipCompData> m_chips;
    int64_t m_size = 0;
};

#pragma once
// Makes the floating selection's pixels also the pixels under it, so that
// moving the selection afterwards leaves a copy behind. Only the under
// pixels inside the image are kept for the undo.
#include <vector>

#include "core/CCompData.h"
#include "undo/CUndoRedoImage.h"

class CUndoRedoImageReplicate : public CUndoRedoImage {
public:
    using CUndoRedoImage::CUndoRedoImage;

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "画像の複製"; }
    int64_t GetSize(bool recompute) override;
    CommandChanges GetChanges() const override { return {ChangeScope::selected, {}, false, {}}; }

private:
    // The edit selection's rectangle and its part inside the image; false
    // without a selection.
    bool Rects(CRect& selection, CRect& inside) const;

    std::vector<CCompData> m_blocks;
    int64_t m_size = 0;
};

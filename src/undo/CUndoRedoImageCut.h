#pragma once
// A copy of the edit layers (or their selection) followed by an image delete,
// recorded as one step; undo, redo and size are the delete's.
#include <memory>
#include <string>

#include "undo/CUndoRedoImage.h"

class CUndoRedoImageCut : public CUndoRedoImage {
public:
    explicit CUndoRedoImageCut(IUndoRedoView* view = nullptr);
    ~CUndoRedoImageCut() override;

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "画像の切り取り"; }
    int64_t GetSize(bool recompute) override;
    CommandChanges GetChanges() const override;

private:
    std::unique_ptr<CUndoRedoCommand> m_delete;
};

#pragma once
// Conversion between the layers of a document's only page and single-layer
// pages: the bottom layer stays on the first page and every layer above it
// becomes a page, the top layer the last page; and back again. Pixels move
// as whole buffers; the removal of the old layers or pages is an inner
// remove command, run after their buffers were zeroed.
#include <memory>

#include "layers/CUndoRedoLayer.h"

class CFrame;
class CUndoRedoLayerRemove;
class CUndoRedoPageRemove;

class CUndoRedoLayerConvertToPage : public CUndoRedoPage {
public:
    explicit CUndoRedoLayerConvertToPage(IUndoRedoView* view = nullptr);
    ~CUndoRedoLayerConvertToPage() override;

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "レイヤ→ページ変換"; }
    int64_t GetSize(bool recompute) override;

protected:
    // One new page at index (a seam for tests of a failing insert).
    virtual bool InsertPage(int index, int width, int height);

private:
    bool Convert();
    std::unique_ptr<CUndoRedoLayerRemove> m_remove;
    bool m_bottomSelected = false;
};

class CUndoRedoPageConvertToLayer : public CUndoRedoPage {
public:
    explicit CUndoRedoPageConvertToLayer(IUndoRedoView* view = nullptr);
    ~CUndoRedoPageConvertToLayer() override;

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "ページ→レイヤ変換"; }
    int64_t GetSize(bool recompute) override;

private:
    std::unique_ptr<CUndoRedoPageRemove> m_remove;
    bool m_firstSelected = false;
};

#pragma once
// The record of one stamp made by the stamp tool. The tool builds it with
// the stamp's rectangle and calls SaveBefore before it draws; the command
// then holds, per target layer, the rectangle's pixels that are not shown
// (the ones before the stamp while it is applied, the stamped ones while it
// is undone). Execute does nothing: the tool has drawn already. A tool that
// takes the stamp back before handing the command over runs Undo itself.
#include <cstdint>
#include <string>

#include "platform/Geometry.h"
#include "undo/CImageCompData.h"
#include "undo/CUndoRedoImage.h"

class CLayer;

class CUndoRedoImageStamp : public CUndoRedoImage {
public:
    explicit CUndoRedoImageStamp(const CRect& rect, IUndoRedoView* view = nullptr);

    // Clips the rectangle to the draw area and keeps every target layer's
    // pixels of it; false when nothing of it is drawable.
    bool SaveBefore();

    bool CancelsToolFirst() override { return false; }
    bool Execute() override { return true; }
    void Undo() override;
    void Redo() override { Undo(); }
    std::string GetName() const override { return "スタンプ"; }
    int64_t GetSize(bool recompute) override;
    CommandChanges GetChanges() const override;

    const CRect& GetRect() const { return m_rect; }

private:
    std::vector<CLayer*> TargetLayers() const;

    CRect m_rect;
    CImageCompDataPtrList m_snapshots;
    int64_t m_size = 0;
};

#pragma once
// The commands that move a floating selection (menu steps, the end of a
// drag, the move of the whole image) and the two ways to end one: release
// (the pixels stay where they are) and remove (the pixels go with it). Each
// move command keeps the top-left to go to on the next undo or redo and
// stores the one it left, so one swap serves both.
#include <cstdint>
#include <memory>
#include <string>

#include "core/CImageSelectionCompData.h"
#include "undo/CImageCompData.h"
#include "undo/CUndoRedoImageSelection.h"

// The new top-left of a selection rectangle for a move direction (0 to 20):
// page is the edit page's size, units the edit units 1 and 2.
CPoint SelectionMoveTarget(int direction, const CRect& rect, CSize page, CSize unit1, CSize unit2);

class CUndoRedoImageSelectionMoveBase : public CUndoRedoImageSelection {
public:
    using CUndoRedoImageSelection::CUndoRedoImageSelection;
    void Undo() override { SwapPosition(); }
    void Redo() override { SwapPosition(); }
    int64_t GetSize(bool) override { return 48; }
    CommandChanges GetChanges() const override { return {ChangeScope::selected, {}, false, m_changed}; }

protected:
    // Moves every target layer's floating selection to the stored point and
    // keeps the point it left.
    void SwapPosition();

    CPoint m_stored;
};

class CUndoRedoImageSelectionMove : public CUndoRedoImageSelectionMoveBase {
public:
    explicit CUndoRedoImageSelectionMove(int direction, IUndoRedoView* view = nullptr);
    bool Execute() override;
    std::string GetName() const override;

private:
    uint8_t m_direction;
};

// Recorded after a selection tool dragged the pixels; a drag that ended in
// place is refused silently-in-effect ("選択範囲が移動されません。", run
// without an error box).
class CUndoRedoImageSelectionMoved : public CUndoRedoImageSelectionMoveBase {
public:
    explicit CUndoRedoImageSelectionMoved(CPoint startTopLeft, IUndoRedoView* view = nullptr);
    bool Execute() override;
    std::string GetName() const override { return "範囲を移動"; }
};

class CUndoRedoImageSelectionCancel : public CUndoRedoImageSelection {
public:
    explicit CUndoRedoImageSelectionCancel(bool withEffect, IUndoRedoView* view = nullptr);
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return m_withEffect ? "効果処理をして範囲を解除" : "範囲を解除"; }
    int64_t GetSize(bool recompute) override;

private:
    bool m_withEffect;
    bool m_effectApplied = false;
    CRect m_rect;
    CImageSelectionCompDataPtrList m_snapshots;
    CImageCompDataPtrList m_pixels;
    int64_t m_size = 0;
};

// The move tool's drag of the whole image: a select-all command already run
// before the drag, then the move, then a release.
class CUndoRedoImageSelectionMovedAll : public CUndoRedoImageSelectionMoveBase {
public:
    CUndoRedoImageSelectionMovedAll(std::unique_ptr<CUndoRedoCommand> selectAll, CPoint startTopLeft,
                                    IUndoRedoView* view = nullptr);
    ~CUndoRedoImageSelectionMovedAll() override;
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "範囲を移動"; }
    int64_t GetSize(bool recompute) override;

private:
    std::unique_ptr<CUndoRedoCommand> m_selectAll;
    std::unique_ptr<CUndoRedoImageSelectionCancel> m_cancel;
};

class CUndoRedoImageSelectionRemove : public CUndoRedoImageSelection {
public:
    explicit CUndoRedoImageSelectionRemove(IUndoRedoView* view = nullptr) : CUndoRedoImageSelection(view) {}
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "範囲を除去"; }
    int64_t GetSize(bool recompute) override;

private:
    CImageSelectionCompDataPtrList m_snapshots;
    int64_t m_size = 0;
};

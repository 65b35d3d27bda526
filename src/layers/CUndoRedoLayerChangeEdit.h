#pragma once
// The commands that move the edit layer of the edit page: to one layer (the
// only selected one afterwards), to a place named by a kind, to a layer
// while the old edit layer stays selected, and the deselection of every
// other layer. With "ShareImgSel" the selection travels with the edit
// layer; with "Opt_ChangeEditObj" successive changes fold into one step.
#include <memory>

#include "core/CImageSelectionCompData.h"
#include "layers/CUndoRedoLayer.h"
#include "undo/CSupportCustomList.h"
#include "undo/CUndoRedoCommandOptimize.h"

class CUndoRedoLayerSelect;

class CUndoRedoLayerChangeEditSingle : public CUndoRedoLayer,
                                       public CSupportCustomListChangeEditSingle,
                                       public CUndoRedoCommandOptimize {
public:
    explicit CUndoRedoLayerChangeEditSingle(int index, IUndoRedoView* view = nullptr);

    bool Execute() override;
    void Undo() override { UndoOperation(); }
    void Redo() override { RedoOperation(); }
    std::string GetName() const override { return "編集レイヤを変更"; }
    int64_t GetSize(bool recompute) override;
    // The edit page's current layer index.
    virtual int GetCurrentLayerIndex() const;

    CBaseDataPtrArray* GetItemArray() override { return GetLayerArray(); }
    void SetEditIndex(int index, int phase) override;
    void RefreshItem(int index, int flag) override;
    void RefreshAll(int flag) override;

    bool CancelsOut(const CUndoRedoCommand& last) const override;
    bool MergeWith(CUndoRedoCommand& last) override;

    // The pair rules, shared with the kind command: next returns to where
    // prev started (the selections go back, true), or prev now leads to
    // where next leads (true).
    static bool CancelPair(CUndoRedoLayerChangeEditSingle& prev, CUndoRedoLayerChangeEditSingle& next);
    static bool AbsorbInto(CUndoRedoLayerChangeEditSingle& prev, CUndoRedoLayerChangeEditSingle& next);

private:
    std::unique_ptr<CImageSelectionCompData> m_snapshot;
    uint32_t m_backColor = 0;
    bool m_share = false;
};

class CUndoRedoLayerChangeEditSingleConstant : public CUndoRedoLayer,
                                               public CSupportCustomListChangeEditSingleConstant,
                                               public CUndoRedoCommandOptimize {
public:
    explicit CUndoRedoLayerChangeEditSingleConstant(int kind, IUndoRedoView* view = nullptr)
        : CUndoRedoLayer(view), CSupportCustomListChangeEditSingleConstant(kind) {}

    bool Execute() override { return ExecuteOperation(); }
    void Undo() override { UndoOperation(); }
    void Redo() override { RedoOperation(); }
    std::string GetName() const override;
    int64_t GetSize(bool recompute) override { return int64_t(sizeof(*this)) + GetOperationSize(recompute); }

    CBaseDataPtrArray* GetItemArray() override { return GetLayerArray(); }
    std::unique_ptr<CUndoRedoCommand> CreateChangeEditCommand(int index, int lastIndex) override;

    bool CancelsOut(const CUndoRedoCommand& last) const override;
    bool MergeWith(CUndoRedoCommand& last) override;

private:
    CUndoRedoLayerChangeEditSingle* Inner() const;
};

class CUndoRedoLayerChangeEditHoldSelect : public CUndoRedoLayer {
public:
    explicit CUndoRedoLayerChangeEditHoldSelect(int index, IUndoRedoView* view = nullptr);
    ~CUndoRedoLayerChangeEditHoldSelect() override;

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "編集レイヤの変更"; }
    int64_t GetSize(bool recompute) override;

private:
    void MoveEdit();
    int m_index;
    int m_old = -1;
    std::unique_ptr<CUndoRedoLayerSelect> m_select;
};

class CUndoRedoLayerSelectCancel : public CUndoRedoLayer {
public:
    explicit CUndoRedoLayerSelectCancel(IUndoRedoView* view = nullptr) : CUndoRedoLayer(view) {}

    bool Execute() override;
    void Undo() override {
        if (m_inner) m_inner->Undo();
    }
    void Redo() override {
        if (m_inner) m_inner->Redo();
    }
    std::string GetName() const override { return "全レイヤの選択を解除"; }
    int64_t GetSize(bool recompute) override {
        return int64_t(sizeof(*this)) + (m_inner ? m_inner->GetSize(recompute) : 0);
    }

private:
    std::unique_ptr<CUndoRedoLayerChangeEditSingle> m_inner;
};

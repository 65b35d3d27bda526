#pragma once
// The commands that move the edit page: to one page (the only selected one
// afterwards), to a place named by a kind, to a page while the old edit page
// stays selected, and the deselection of every other page. With "ShareImgSel"
// the selection travels to the new page's edit layer at the same place of
// the animation canvas; with "ShareEditLayer" the new page edits the layer at
// the old page's edit-layer index; with per-page palettes the edit palette
// follows the page. Changes that moved the palette, a layer or a selection
// never fold into one step.
#include <cstdint>
#include <memory>
#include <vector>

#include "layers/CUndoRedoLayer.h"
#include "platform/Geometry.h"
#include "undo/CSupportCustomList.h"
#include "undo/CUndoRedoCommandOptimize.h"

class CPage;
class CRuvo2Data;
class CUndoRedoImageSelectionNew;
class CUndoRedoLayerChangeEditSingle;
class CUndoRedoPaletteChangeEditSingle;

// The selection of a page's edit layer, noted so that it can land at the same
// place of the animation canvas on another page.
struct CarriedSelection {
    bool hasMask = false;
    std::vector<uint8_t> mask;
    CRect rect;   // in the noted page
    CRect frame;  // the noted page's frame on the canvas
};
CarriedSelection NoteCarriedSelection(const CRuvo2Data& data, const CPage& from);
// The selection command that puts the noted selection on the edit layer of
// `to`, or none when neither has a selection.
std::unique_ptr<CUndoRedoImageSelectionNew> MakeCarriedSelectionCommand(const CRuvo2Data& data, CarriedSelection noted,
                                                                        const CPage& to, IUndoRedoView* view);

class CUndoRedoPageChangeEditSingle : public CUndoRedoPage,
                                      public CSupportCustomListChangeEditSingle,
                                      public CUndoRedoCommandOptimize {
public:
    explicit CUndoRedoPageChangeEditSingle(int index, IUndoRedoView* view = nullptr);
    ~CUndoRedoPageChangeEditSingle() override;

    bool Execute() override;
    void Undo() override;
    void Redo() override { RedoOperation(); }
    std::string GetName() const override { return "編集ページを変更"; }
    int64_t GetSize(bool recompute) override;

    CBaseDataPtrArray* GetItemArray() override { return &GetPageArray(); }
    void SetEditIndex(int index, int phase) override;
    void RefreshItem(int index, int flag) override;
    void RefreshAll(int flag) override;

    // Around a refresh of its own, a caller that ran this command with its
    // refresh off puts the carried selection on the new page.
    void BeginCarry();
    void EndCarry();

    bool CancelsOut(const CUndoRedoCommand& last) const override;
    bool MergeWith(CUndoRedoCommand& last) override;
    // Whether the change did more than move the mark.
    bool CarriesMore() const;

private:
    void MakeCarriedSelection(int oldIndex, int newIndex);
    void AfterRefresh();

    std::unique_ptr<CUndoRedoPaletteChangeEditSingle> m_palette;
    std::unique_ptr<CUndoRedoImageSelectionNew> m_carried;
    std::unique_ptr<CUndoRedoLayerChangeEditSingle> m_layer;
    bool m_shareSelection = false;
    bool m_shareEditLayer = false;
    bool m_carryPending = false;
    bool m_holding = false;
    bool m_paletteChanged = false;
};

class CUndoRedoPageChangeEditSingleConstant : public CUndoRedoPage,
                                              public CSupportCustomListChangeEditSingleConstant,
                                              public CUndoRedoCommandOptimize {
public:
    explicit CUndoRedoPageChangeEditSingleConstant(int kind, IUndoRedoView* view = nullptr)
        : CUndoRedoPage(view), CSupportCustomListChangeEditSingleConstant(kind) {}

    bool Execute() override { return ExecuteOperation(); }
    void Undo() override { UndoOperation(); }
    void Redo() override { RedoOperation(); }
    std::string GetName() const override;
    int64_t GetSize(bool recompute) override { return int64_t(sizeof(*this)) + GetOperationSize(recompute); }

    CBaseDataPtrArray* GetItemArray() override { return &GetPageArray(); }
    std::unique_ptr<CUndoRedoCommand> CreateChangeEditCommand(int index, int lastIndex) override;
    bool CanBecomeEdit(int index) override;

    bool CancelsOut(const CUndoRedoCommand& last) const override;
    bool MergeWith(CUndoRedoCommand& last) override;

private:
    CUndoRedoPageChangeEditSingle* Inner() const;
};

class CUndoRedoPageChangeEditHoldSelect : public CUndoRedoPage, public CSupportCustomListChangeEditHoldSelect {
public:
    explicit CUndoRedoPageChangeEditHoldSelect(int index, IUndoRedoView* view = nullptr);
    ~CUndoRedoPageChangeEditHoldSelect() override;

    bool Execute() override { return ExecuteOperation("ページ"); }
    void Undo() override { UndoOperation(); }
    void Redo() override { RedoOperation(); }
    std::string GetName() const override { return "編集ページの変更"; }
    int64_t GetSize(bool recompute) override;

    CBaseDataPtrArray* GetItemArray() override { return &GetPageArray(); }
    void SetEditIndex(int index, int phase) override;
    void RefreshItem(int index, int flag) override;
    std::unique_ptr<CUndoRedoCommand> CreateSelectCommand(int index, bool select) override;

private:
    std::unique_ptr<CUndoRedoPaletteChangeEditSingle> m_palette;
    bool m_paletteChanged = false;
};

class CUndoRedoPageSelectCancel : public CUndoRedoPage {
public:
    explicit CUndoRedoPageSelectCancel(IUndoRedoView* view = nullptr) : CUndoRedoPage(view) {}

    bool Execute() override;
    void Undo() override {
        if (m_inner) m_inner->Undo();
    }
    void Redo() override {
        if (m_inner) m_inner->Redo();
    }
    // The layer command's text, as the page panel has always shown it.
    std::string GetName() const override { return "全レイヤの選択を解除"; }
    int64_t GetSize(bool recompute) override {
        return int64_t(sizeof(*this)) + (m_inner ? m_inner->GetSize(recompute) : 0);
    }

private:
    std::unique_ptr<CUndoRedoPageChangeEditSingle> m_inner;
};

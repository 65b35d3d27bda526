/*
 * Joins CUndoRedoPalette, the side that reaches the document, the view and the panel, with list
 * bases that hold the operations. Execute, Undo and Redo forward to the list base, which gets the
 * palettes from GetItemArray and is adapted to them by the overridden hooks.
 * CUndoRedoPaletteSelectCancel has no list base and wraps a single-change command instead. Execute
 * comes first, and Undo and Redo then alternate, because they work from what that run stored.
 */
#pragma once
// The list operations of undo/CSupportCustomList on the document's palettes:
// make a palette the edit palette (alone, by a kind, keeping the selection),
// select, select all, select a range, deselect all, sort, reverse, drag and
// group. A change of the edit palette is always a step of its own. With
// per-page palettes the edit page follows the edit palette.
#include <memory>

#include "core/CLinkToData.h"
#include "palette/CUndoRedoPalette.h"
#include "undo/CSupportCustomList.h"

// Besides changing the edit palette, this command carries the page link for per-page palettes.
// Commands that should move the link too run one of these inside themselves instead of setting the
// index on their own.
class CUndoRedoPaletteChangeEditSingle : public CUndoRedoPalette, public CSupportCustomListChangeEditSingle {
public:
    explicit CUndoRedoPaletteChangeEditSingle(int index, IUndoRedoView* view = nullptr)
        : CUndoRedoPalette(view), CSupportCustomListChangeEditSingle(index) {}
    bool Execute() override { return ExecuteOperation("パレット"); }
    void Undo() override { UndoOperation(); }
    void Redo() override { RedoOperation(); }
    std::string GetName() const override { return "編集パレットを変更"; }
    // One int is counted for each palette the change deselected, so the figure is complete only
    // after Execute: three deselected palettes add 3 * sizeof(int).
    int64_t GetSize(bool) override { return int64_t(sizeof(*this)) + int64_t(GetDeselectedCount() * sizeof(int)); }

    CBaseDataPtrArray* GetItemArray() override { return &GetPaletteArray(); }
    void SetEditIndex(int index, int phase) override;
    void RefreshItem(int index, int flag) override;
    void RefreshAll(int flag) override;

private:
    // The edit page's link before the change, given back on undo; the page
    // by its number.
    CLinkToData m_oldLink;
    // Stays -1 when the first run found no edit page or per-page palettes were off; undo then
    // gives no link back.
    int m_linkedPage = -1;
};

// Changes the edit palette while the other palettes keep their selection. Selection changes it
// needs are made as inner select commands by CreateSelectCommand, and GetOperationSize adds the
// list base's share to the size.
class CUndoRedoPaletteChangeEditHoldSelect : public CUndoRedoPalette, public CSupportCustomListChangeEditHoldSelect {
public:
    explicit CUndoRedoPaletteChangeEditHoldSelect(int index, IUndoRedoView* view = nullptr)
        : CUndoRedoPalette(view), CSupportCustomListChangeEditHoldSelect(index) {}
    bool Execute() override { return ExecuteOperation("パレット"); }
    void Undo() override { UndoOperation(); }
    void Redo() override { RedoOperation(); }
    std::string GetName() const override { return "編集パレットの変更"; }
    int64_t GetSize(bool recompute) override { return int64_t(sizeof(*this)) + GetOperationSize(recompute); }

    CBaseDataPtrArray* GetItemArray() override { return &GetPaletteArray(); }
    void RefreshItem(int index, int flag) override;
    std::unique_ptr<CUndoRedoCommand> CreateSelectCommand(int index, bool select) override;
};

// Kinds 0 first, 1 previous, 2 next, 3 last.
class CUndoRedoPaletteChangeEditSingleConstant : public CUndoRedoPalette,
                                                 public CSupportCustomListChangeEditSingleConstant {
public:
    // The kind goes straight to the list base, which keeps it; GetName reads it back with GetKind,
    // so no second copy is held here.
    explicit CUndoRedoPaletteChangeEditSingleConstant(int kind, IUndoRedoView* view = nullptr)
        : CUndoRedoPalette(view), CSupportCustomListChangeEditSingleConstant(kind) {}
    bool Execute() override { return ExecuteOperation(); }
    void Undo() override { UndoOperation(); }
    void Redo() override { RedoOperation(); }
    std::string GetName() const override;
    int64_t GetSize(bool recompute) override { return int64_t(sizeof(*this)) + GetOperationSize(recompute); }

    CBaseDataPtrArray* GetItemArray() override { return &GetPaletteArray(); }
    // Hands the change to a CUndoRedoPaletteChangeEditSingle, so a move by kind updates the edit
    // page's link just as a direct choice does. The second argument is not used.
    std::unique_ptr<CUndoRedoCommand> CreateChangeEditCommand(int index, int lastIndex) override;
};

// Selects or deselects one palette. It runs as a command of its own, redrawing its row, or inside
// a larger command with its refresh switched off.
class CUndoRedoPaletteSelect : public CUndoRedoPalette, public CSupportCustomListSelect {
public:
    CUndoRedoPaletteSelect(int index, bool select, IUndoRedoView* view = nullptr)
        : CUndoRedoPalette(view), CSupportCustomListSelect(index, select), m_select(select) {}
    bool Execute() override { return ExecuteOperation("パレット"); }
    void Undo() override { UndoOperation(); }
    void Redo() override { RedoOperation(); }
    std::string GetName() const override { return m_select ? "パレットを選択" : "パレット選択を解除"; }
    int64_t GetSize(bool) override { return int64_t(sizeof(*this)); }
    CBaseDataPtrArray* GetItemArray() override { return &GetPaletteArray(); }
    void RefreshItem(int index) override;

private:
    // A copy of the flag given to the list base, kept because GetName tells selecting from
    // deselecting by it.
    bool m_select;
};

// Select all and select between share their hooks.
template <class ListBase>
class CUndoRedoPaletteSelectGroup : public CUndoRedoPalette, public ListBase {
public:
    // The view comes first so that whatever the list base takes can follow it: nothing for select
    // all, one index for select between.
    template <class... Args>
    explicit CUndoRedoPaletteSelectGroup(IUndoRedoView* view, Args... args)
        : CUndoRedoPalette(view), ListBase(args...) {}
    // The this-> is required: ListBase depends on the template parameter, and without it the
    // compiler would not look there for the name.
    bool Execute() override { return this->ExecuteOperation("パレット"); }
    void Undo() override { this->UndoOperation(); }
    void Redo() override { this->RedoOperation(); }
    std::string GetName() const override { return "パレットを選択"; }
    int64_t GetSize(bool recompute) override { return int64_t(sizeof(*this)) + this->GetOperationSize(recompute); }
    CBaseDataPtrArray* GetItemArray() override { return &GetPaletteArray(); }
    void RefreshAll() override;
    // Each select made here keeps quiet, and RefreshAll does the redrawing for the group, so a
    // range of 50 palettes does not cause 50 separate row redraws.
    std::unique_ptr<CUndoRedoCommand> CreateSelectCommand(int index, bool select) override {
        auto command = std::make_unique<CUndoRedoPaletteSelect>(index, select, GetView());
        command->SetRefresh(false);
        return command;
    }
};

// Passes no further argument to the list base and replaces the group's name, which select between
// keeps.
class CUndoRedoPaletteSelectAll : public CUndoRedoPaletteSelectGroup<CSupportCustomListSelectAll> {
public:
    explicit CUndoRedoPaletteSelectAll(IUndoRedoView* view = nullptr) : CUndoRedoPaletteSelectGroup(view) {}
    std::string GetName() const override { return "全パレットを選択"; }
};

class CUndoRedoPaletteSelectBetween : public CUndoRedoPaletteSelectGroup<CSupportCustomListSelectBetween> {
public:
    // The index is one end of the range; the list base determines the other.
    explicit CUndoRedoPaletteSelectBetween(int index, IUndoRedoView* view = nullptr)
        : CUndoRedoPaletteSelectGroup(view, index) {}
};

// Every palette but the edit palette is deselected.
class CUndoRedoPaletteSelectCancel : public CUndoRedoPalette {
public:
    explicit CUndoRedoPaletteSelectCancel(IUndoRedoView* view = nullptr) : CUndoRedoPalette(view) {}
    bool Execute() override;
    // The inner command exists only after a successful Execute; before that, or after a failed
    // one, this does nothing.
    void Undo() override {
        if (m_inner) m_inner->Undo();
    }
    void Redo() override {
        if (m_inner) m_inner->Redo();
    }
    std::string GetName() const override { return "全パレットの選択を解除"; }
    // The inner command's list of deselected palettes is where the size varies, so its own figure
    // is added to this object's.
    int64_t GetSize(bool recompute) override {
        return int64_t(sizeof(*this)) + (m_inner ? m_inner->GetSize(recompute) : 0);
    }

private:
    std::unique_ptr<CUndoRedoPaletteChangeEditSingle> m_inner;
};

// The reordering commands refresh the whole palette list.
template <class ListBase>
class CUndoRedoPaletteOrder : public CUndoRedoPalette, public ListBase {
public:
    // Same argument order as in the selection group: the view first, then the list base's own
    // arguments unchanged.
    template <class... Args>
    explicit CUndoRedoPaletteOrder(IUndoRedoView* view, Args... args) : CUndoRedoPalette(view), ListBase(args...) {}
    bool Execute() override { return this->ExecuteOperation(); }
    void Undo() override { this->UndoOperation(); }
    void Redo() override { this->RedoOperation(); }
    // A flat figure that does not grow with the number of palettes moved, so there is nothing to
    // recompute.
    int64_t GetSize(bool) override { return int64_t(sizeof(*this)) + 16; }
    CBaseDataPtrArray* GetItemArray() override { return &GetPaletteArray(); }
    // A new order can touch many rows at once, so the panel is refreshed as a whole and not row by
    // row.
    void RefreshAll() override { RefreshPalettePanel(false); }
};

// Kinds 0 first, 1 one place up, 2 one place down, 3 last.
class CUndoRedoPaletteSort : public CUndoRedoPaletteOrder<CSupportCustomListSort> {
public:
    // The kind is used twice: the list base gets it for the move, and m_kind keeps it for the
    // name.
    explicit CUndoRedoPaletteSort(int kind, IUndoRedoView* view = nullptr)
        : CUndoRedoPaletteOrder(view, kind), m_kind(kind) {}
    std::string GetName() const override;

private:
    int m_kind;
};

class CUndoRedoPaletteSortInvert : public CUndoRedoPaletteOrder<CSupportCustomListSortInvert> {
public:
    explicit CUndoRedoPaletteSortInvert(IUndoRedoView* view = nullptr) : CUndoRedoPaletteOrder(view) {}
    std::string GetName() const override { return "選択パレットの上下反転"; }
};

class CUndoRedoPaletteDrag : public CUndoRedoPaletteOrder<CSupportCustomListDrag> {
public:
    CUndoRedoPaletteDrag(int offset, int anchor, IUndoRedoView* view = nullptr)
        : CUndoRedoPaletteOrder(view, offset, anchor) {}
    std::string GetName() const override { return "パレットの移動"; }
};

// The palette at index, or (-1) the target palettes, grouped (true) or not.
class CUndoRedoPaletteGroup : public CUndoRedoPaletteOrder<CSupportCustomListGroup> {
public:
    // The index and flag go to the list base for the work and are kept here for GetName, which has
    // four texts. Index 4 with true names the grouping of one palette; -1 with true names that of
    // the selected palettes. The property command also uses this class, with an index, as an inner
    // command.
    CUndoRedoPaletteGroup(int index, bool group, IUndoRedoView* view = nullptr)
        : CUndoRedoPaletteOrder(view, index, group), m_index(index), m_group(group) {}
    std::string GetName() const override;

private:
    int m_index;
    bool m_group;
};

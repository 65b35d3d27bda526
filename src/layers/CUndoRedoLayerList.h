/*
 * Joins two halves in each command except CUndoRedoLayerSelect: a layer or page command base that
 * gives access to the document and the view, and a list operation that does the work. Execute,
 * Undo and Redo forward to the operation, which reaches the items through GetItemArray and has the
 * display updated through the refresh hooks. The layer variants test the array pointer before they
 * execute, while the page variants take the address of a reference and need no test. Constructor
 * values that a name depends on are kept a second time in the class itself.
 */
#pragma once
// Selecting, reordering and grouping layers of the edit page and pages of
// the document, over the list operations of undo/CSupportCustomList. A layer
// that joins the selection takes a copy of the edit layer's selection mask,
// so CUndoRedoLayerSelect is a command of its own.
#include <memory>

#include "core/CImageSelectionCompData.h"
#include "layers/CUndoRedoLayer.h"
#include "undo/CSupportCustomList.h"

// Selects or deselects one layer by index. Execute does the checking and then runs Redo, so Redo
// and Undo rely on the index having been accepted once and test just the upper bound again.
class CUndoRedoLayerSelect : public CUndoRedoLayer {
public:
    CUndoRedoLayerSelect(int index, bool select, IUndoRedoView* view = nullptr)
        : CUndoRedoLayer(view), m_index(index), m_select(select) {}
    // Turned off when the command is a child of select all or select between, which would
    // otherwise update the panel once per layer.
    void SetRefresh(bool refresh) { m_refresh = refresh; }

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return m_select ? "レイヤを選択" : "レイヤ選択を解除"; }
    // The snapshot is filled by a select and cleared by its Undo, so the size differs between the
    // done and the undone state.
    int64_t GetSize(bool) override { return int64_t(sizeof(*this)) + int64_t(m_snapshot.GetMemorySize(false)); }

private:
    void Refresh();
    int m_index;
    bool m_select;
    // On by default, so a command used by itself updates the panel.
    bool m_refresh = true;
    // Mask the layer had before it joined the selection. It stays unused for a deselect.
    CImageSelectionCompData m_snapshot;
    // Set by Execute and reused by each Redo; 0 until then.
    uint32_t m_backColor = 0;
};

// Page counterpart of CUndoRedoLayerSelect. No mask is copied here, so the plain list operation is
// enough and there is no snapshot to count in GetSize.
class CUndoRedoPageSelect : public CUndoRedoPage, public CSupportCustomListSelect {
public:
    CUndoRedoPageSelect(int index, bool select, IUndoRedoView* view = nullptr)
        : CUndoRedoPage(view), CSupportCustomListSelect(index, select), m_select(select) {}
    // The word handed over is the Japanese for "page"; the layer commands pass the one for "layer"
    // to the same operation.
    bool Execute() override { return ExecuteOperation("ページ"); }
    void Undo() override { UndoOperation(); }
    void Redo() override { RedoOperation(); }
    std::string GetName() const override { return m_select ? "ページを選択" : "ページ選択を解除"; }
    int64_t GetSize(bool) override { return int64_t(sizeof(*this)); }
    CBaseDataPtrArray* GetItemArray() override { return &GetPageArray(); }
    void RefreshItem(int index) override;

private:
    // Second copy of the value given to the list operation, kept for GetName.
    bool m_select;
};

// Select all and select between of both lists share their hooks.
template <class Base, class ListBase>
class CUndoRedoSelectGroupCommand : public Base, public ListBase {
public:
    // Whatever follows the view goes to the list operation's constructor: nothing for select all,
    // the index for select between.
    template <class... Args>
    explicit CUndoRedoSelectGroupCommand(IUndoRedoView* view, Args... args) : Base(view), ListBase(args...) {}
    // The this-> is required: the bases depend on template parameters, so an unqualified name
    // would not be looked up in them.
    void Undo() override { this->UndoOperation(); }
    void Redo() override { this->RedoOperation(); }
    // The recompute flag is passed on to the operation, unlike in the sort and drag commands,
    // whose GetOperationSize takes no argument.
    int64_t GetSize(bool recompute) override { return int64_t(sizeof(*this)) + this->GetOperationSize(recompute); }
};

// Selects through child commands made by CreateSelectCommand, so a layer gets the same mask copy
// and snapshot as when it is selected singly.
class CUndoRedoLayerSelectAll : public CUndoRedoSelectGroupCommand<CUndoRedoLayer, CSupportCustomListSelectAll> {
public:
    explicit CUndoRedoLayerSelectAll(IUndoRedoView* view = nullptr) : CUndoRedoSelectGroupCommand(view) {}
    // Without a layer array the result is false before the operation starts, and no message is set
    // here.
    bool Execute() override { return GetLayerArray() && ExecuteOperation("レイヤ"); }
    std::string GetName() const override { return "全レイヤを選択"; }
    CBaseDataPtrArray* GetItemArray() override { return GetLayerArray(); }
    void RefreshAll() override;
    std::unique_ptr<CUndoRedoCommand> CreateSelectCommand(int index, bool select) override;
};

// Its children are CUndoRedoPageSelect commands, which keep no masks.
class CUndoRedoPageSelectAll : public CUndoRedoSelectGroupCommand<CUndoRedoPage, CSupportCustomListSelectAll> {
public:
    explicit CUndoRedoPageSelectAll(IUndoRedoView* view = nullptr) : CUndoRedoSelectGroupCommand(view) {}
    bool Execute() override { return ExecuteOperation("ページ"); }
    std::string GetName() const override { return "全ページを選択"; }
    CBaseDataPtrArray* GetItemArray() override { return &GetPageArray(); }
    void RefreshAll() override;
    std::unique_ptr<CUndoRedoCommand> CreateSelectCommand(int index, bool select) override;
};

// Differs from select all in the operation it derives from and in the index it needs; the children
// are the same CUndoRedoLayerSelect commands.
class CUndoRedoLayerSelectBetween
    : public CUndoRedoSelectGroupCommand<CUndoRedoLayer, CSupportCustomListSelectBetween> {
public:
    explicit CUndoRedoLayerSelectBetween(int index, IUndoRedoView* view = nullptr)
        : CUndoRedoSelectGroupCommand(view, index) {}
    bool Execute() override { return GetLayerArray() && ExecuteOperation("レイヤ"); }
    // Same text as a single layer select, so the two cannot be told apart by name.
    std::string GetName() const override { return "レイヤを選択"; }
    CBaseDataPtrArray* GetItemArray() override { return GetLayerArray(); }
    void RefreshAll() override;
    std::unique_ptr<CUndoRedoCommand> CreateSelectCommand(int index, bool select) override;
};

// Page form of select between, with CUndoRedoPageSelect children.
class CUndoRedoPageSelectBetween : public CUndoRedoSelectGroupCommand<CUndoRedoPage, CSupportCustomListSelectBetween> {
public:
    explicit CUndoRedoPageSelectBetween(int index, IUndoRedoView* view = nullptr)
        : CUndoRedoSelectGroupCommand(view, index) {}
    bool Execute() override { return ExecuteOperation("ページ"); }
    std::string GetName() const override { return "ページを選択"; }
    CBaseDataPtrArray* GetItemArray() override { return &GetPageArray(); }
    void RefreshAll() override;
    std::unique_ptr<CUndoRedoCommand> CreateSelectCommand(int index, bool select) override;
};

// Moves layers by kind, where 0 to 3 mean top, up, down and bottom, as the name table in GetName
// shows.
class CUndoRedoLayerSort : public CUndoRedoLayer, public CSupportCustomListSort {
public:
    explicit CUndoRedoLayerSort(int kind, IUndoRedoView* view = nullptr)
        : CUndoRedoLayer(view), CSupportCustomListSort(kind), m_kind(kind) {}
    bool Execute() override { return GetLayerArray() && ExecuteOperation(); }
    void Undo() override { UndoOperation(); }
    void Redo() override { RedoOperation(); }
    std::string GetName() const override;
    // Adds what the operation holds outside the object, which sizeof does not see.
    int64_t GetSize(bool) override { return int64_t(sizeof(*this)) + GetOperationSize(); }
    CBaseDataPtrArray* GetItemArray() override { return GetLayerArray(); }
    void RefreshAll() override { RefreshAfterLayerChange(false); }

private:
    // Copy for GetName; the operation received its own in the constructor.
    int m_kind;
};

// Page form of the sort, with the same four kinds worded as first, up, down and last.
class CUndoRedoPageSort : public CUndoRedoPage, public CSupportCustomListSort {
public:
    explicit CUndoRedoPageSort(int kind, IUndoRedoView* view = nullptr)
        : CUndoRedoPage(view), CSupportCustomListSort(kind), m_kind(kind) {}
    bool Execute() override { return ExecuteOperation(); }
    void Undo() override { UndoOperation(); }
    void Redo() override { RedoOperation(); }
    std::string GetName() const override;
    int64_t GetSize(bool) override { return int64_t(sizeof(*this)) + GetOperationSize(); }
    CBaseDataPtrArray* GetItemArray() override { return &GetPageArray(); }
    void RefreshAll() override { RefreshAfterPageChange(false, false); }

private:
    int m_kind;
};

// Takes no parameters, so the operation is constructed by default and the name is fixed.
class CUndoRedoLayerSortInvert : public CUndoRedoLayer, public CSupportCustomListSortInvert {
public:
    explicit CUndoRedoLayerSortInvert(IUndoRedoView* view = nullptr) : CUndoRedoLayer(view) {}
    bool Execute() override { return GetLayerArray() && ExecuteOperation(); }
    void Undo() override { UndoOperation(); }
    void Redo() override { RedoOperation(); }
    std::string GetName() const override { return "選択レイヤの上下反転"; }
    // Just the object itself is counted; nothing is added for the operation.
    int64_t GetSize(bool) override { return int64_t(sizeof(*this)); }
    CBaseDataPtrArray* GetItemArray() override { return GetLayerArray(); }
    void RefreshAll() override { RefreshAfterLayerChange(false); }
};

// Page form of the inversion. It needs no array test in Execute because the page array comes as a
// reference.
class CUndoRedoPageSortInvert : public CUndoRedoPage, public CSupportCustomListSortInvert {
public:
    explicit CUndoRedoPageSortInvert(IUndoRedoView* view = nullptr) : CUndoRedoPage(view) {}
    bool Execute() override { return ExecuteOperation(); }
    void Undo() override { UndoOperation(); }
    void Redo() override { RedoOperation(); }
    std::string GetName() const override { return "選択ページの上下反転"; }
    int64_t GetSize(bool) override { return int64_t(sizeof(*this)); }
    CBaseDataPtrArray* GetItemArray() override { return &GetPageArray(); }
    void RefreshAll() override { RefreshAfterPageChange(false, false); }
};

// Offset and anchor go straight to the operation. No copies are kept, as the name does not depend
// on them.
class CUndoRedoLayerDrag : public CUndoRedoLayer, public CSupportCustomListDrag {
public:
    CUndoRedoLayerDrag(int offset, int anchor, IUndoRedoView* view = nullptr)
        : CUndoRedoLayer(view), CSupportCustomListDrag(offset, anchor) {}
    bool Execute() override { return GetLayerArray() && ExecuteOperation(); }
    void Undo() override { UndoOperation(); }
    void Redo() override { RedoOperation(); }
    std::string GetName() const override { return "レイヤの移動"; }
    int64_t GetSize(bool) override { return int64_t(sizeof(*this)) + GetOperationSize(); }
    CBaseDataPtrArray* GetItemArray() override { return GetLayerArray(); }
    void RefreshAll() override { RefreshAfterLayerChange(false); }
};

// Page form of the drag; it differs in the array it hands out and in the refresh it calls.
class CUndoRedoPageDrag : public CUndoRedoPage, public CSupportCustomListDrag {
public:
    CUndoRedoPageDrag(int offset, int anchor, IUndoRedoView* view = nullptr)
        : CUndoRedoPage(view), CSupportCustomListDrag(offset, anchor) {}
    bool Execute() override { return ExecuteOperation(); }
    void Undo() override { UndoOperation(); }
    void Redo() override { RedoOperation(); }
    std::string GetName() const override { return "ページの移動"; }
    int64_t GetSize(bool) override { return int64_t(sizeof(*this)) + GetOperationSize(); }
    CBaseDataPtrArray* GetItemArray() override { return &GetPageArray(); }
    void RefreshAll() override { RefreshAfterPageChange(false, false); }
};

// Groups or ungroups, depending on the flag. An index of -1 is named as acting on the selected
// layers, another index as acting on one layer.
class CUndoRedoLayerGroup : public CUndoRedoLayer, public CSupportCustomListGroup {
public:
    CUndoRedoLayerGroup(int index, bool group, IUndoRedoView* view = nullptr)
        : CUndoRedoLayer(view), CSupportCustomListGroup(index, group), m_index(index), m_group(group) {}
    bool Execute() override { return GetLayerArray() && ExecuteOperation(); }
    void Undo() override { UndoOperation(); }
    void Redo() override { RedoOperation(); }
    std::string GetName() const override;
    int64_t GetSize(bool) override { return int64_t(sizeof(*this)); }
    CBaseDataPtrArray* GetItemArray() override { return GetLayerArray(); }
    void RefreshAll() override { RefreshAfterLayerChange(false); }

private:
    // Both fields repeat what the operation was given, so that GetName can choose among its four
    // texts.
    int m_index;
    bool m_group;
};

// Page form of grouping, with the same meaning of -1 and of the flag.
class CUndoRedoPageGroup : public CUndoRedoPage, public CSupportCustomListGroup {
public:
    CUndoRedoPageGroup(int index, bool group, IUndoRedoView* view = nullptr)
        : CUndoRedoPage(view), CSupportCustomListGroup(index, group), m_index(index), m_group(group) {}
    bool Execute() override { return ExecuteOperation(); }
    void Undo() override { UndoOperation(); }
    void Redo() override { RedoOperation(); }
    std::string GetName() const override;
    int64_t GetSize(bool) override { return int64_t(sizeof(*this)); }
    CBaseDataPtrArray* GetItemArray() override { return &GetPageArray(); }
    void RefreshAll() override { RefreshAfterPageChange(false, false); }

private:
    int m_index;
    bool m_group;
};

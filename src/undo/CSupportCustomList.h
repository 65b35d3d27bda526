#pragma once
// The operations the list panels offer on a grouped element array (layers,
// pages, palettes, capture parts): select, select all, select a range, make
// an element the edit element, move the edit element, drag, sort, reverse
// and group. A list's undo command derives from its command base and from
// one of these classes, supplies the array and the refresh, and forwards its
// Execute, Undo and Redo to ExecuteOperation, UndoOperation, RedoOperation.
//
// Refusals write their message into CUndoRedoCommand::LastError(); texts
// naming the kind of element take the word the command passes ("レイヤ",
// "ページ" or "パレット"). Indices are kept full width.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBaseDataPtrArray;
class CCmdUI;
class CUndoRedoCommand;

class CSupportCustomList {
public:
    virtual ~CSupportCustomList() = default;
    virtual CBaseDataPtrArray* GetItemArray() = 0;

protected:
    // The current element and every selected one, in array order.
    std::vector<unsigned> CollectTargets();
};

class CSupportCustomListSelect : public CSupportCustomList {
public:
    CSupportCustomListSelect(int index, bool select) : m_index(index), m_select(select) {}
    void SetRefresh(bool refresh) { m_refresh = refresh; }
    bool ExecuteOperation(const std::string& word);
    void UndoOperation() { Apply(!m_select); }
    void RedoOperation() { Apply(m_select); }
    virtual void RefreshItem(int index) = 0;

private:
    void Apply(bool select);
    int m_index;
    bool m_select;
    bool m_refresh = true;
};

// Shared by select all and select between: inner select commands, run and
// undone as one.
class CSupportCustomListSelectGroup : public CSupportCustomList {
public:
    void UndoOperation();
    void RedoOperation();
    int64_t GetOperationSize(bool recompute);
    virtual void RefreshAll() = 0;
    // A select command of the same list with its own refresh off.
    virtual std::unique_ptr<CUndoRedoCommand> CreateSelectCommand(int index, bool select) = 0;

protected:
    std::vector<std::unique_ptr<CUndoRedoCommand>> m_commands;
    int64_t m_size = 0;
};

class CSupportCustomListSelectAll : public CSupportCustomListSelectGroup {
public:
    bool ExecuteOperation(const std::string& word);
};

// Selects the closed range between the current element and the index and
// deselects everything else.
class CSupportCustomListSelectBetween : public CSupportCustomListSelectGroup {
public:
    explicit CSupportCustomListSelectBetween(int index) : m_index(index) {}
    bool ExecuteOperation(const std::string& word);

private:
    int m_index;
};

// The element becomes the current and only selected one.
class CSupportCustomListChangeEditSingle : public CSupportCustomList {
public:
    explicit CSupportCustomListChangeEditSingle(int index) : m_new(index) {}
    void SetRefresh(bool refresh) { m_refresh = refresh; }
    bool ExecuteOperation(const std::string& word);
    void UndoOperation();
    void RedoOperation();
    // phase: 0 execute, 1 undo, 2 redo; the base makes the index current.
    virtual void SetEditIndex(int index, int phase);
    virtual void RefreshItem(int index, int flag) = 0;
    virtual void RefreshAll(int flag) = 0;
    int GetOldIndex() const { return m_old; }
    int GetNewIndex() const { return m_new; }
    // A later change folded into this one leads to its index instead.
    void SetNewIndex(int index) { m_new = index; }
    // Whether the change deselected elements besides the edit element.
    bool DeselectedOthers() const { return !m_cleared.empty(); }
    size_t GetDeselectedCount() const { return m_cleared.size(); }

private:
    int m_old = -1;
    int m_new;
    bool m_oldSelected = false;
    std::vector<int> m_cleared;
    bool m_refresh = true;
};

// The element becomes the edit element while the previous edit element stays
// selected; an unselected element is selected first by an inner command.
class CSupportCustomListChangeEditHoldSelect : public CSupportCustomList {
public:
    explicit CSupportCustomListChangeEditHoldSelect(int index) : m_index(index) {}
    bool ExecuteOperation(const std::string& word);
    void UndoOperation();
    void RedoOperation();
    int64_t GetOperationSize(bool recompute);
    // phase: 0 execute, 1 undo, 2 redo; the base makes the index current.
    virtual void SetEditIndex(int index, int phase);
    virtual void RefreshItem(int index, int flag) = 0;
    // A select command of the same list with its own refresh off.
    virtual std::unique_ptr<CUndoRedoCommand> CreateSelectCommand(int index, bool select) = 0;

private:
    void MakeEdit(int phase);
    int m_index;
    int m_old = -1;
    bool m_oldSelected = false;
    std::unique_ptr<CUndoRedoCommand> m_select;
};

// Moves the edit element: 0 first, 1 previous, 2 next, 3 last, 4 previous
// and 5 next with wrapping, 6 and 7 the previous and next group head, 8 and
// 9 backwards and forwards with wrapping over elements that may become edit.
class CSupportCustomListChangeEditSingleConstant : public CSupportCustomList {
public:
    explicit CSupportCustomListChangeEditSingleConstant(int kind) : m_kind(kind) {}
    bool ExecuteOperation();
    void UndoOperation();
    void RedoOperation();
    int64_t GetOperationSize(bool recompute);
    virtual std::unique_ptr<CUndoRedoCommand> CreateChangeEditCommand(int index, int lastIndex) = 0;
    virtual bool CanBecomeEdit(int /*index*/) { return true; }
    // The target index of a kind; the current index when the move goes
    // nowhere.
    int TargetIndex();
    // Kinds 10 and above are left as they are.
    static void UpdateCmdUI(int kind, const CBaseDataPtrArray& array, CCmdUI& ui);
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    CUndoRedoCommand* GetInnerCommand() const { return m_inner.get(); }

private:
    int m_kind;
    std::unique_ptr<CUndoRedoCommand> m_inner;
};

// Moves the targets by an offset in places after a drag in the list.
class CSupportCustomListDrag : public CSupportCustomList {
public:
    CSupportCustomListDrag(int offset, int anchor) : m_offset(offset), m_anchor(anchor) {}
    bool ExecuteOperation();
    void UndoOperation();
    void RedoOperation() { ExecuteOperation(); }
    int64_t GetOperationSize() const { return int64_t(m_moved.size()) * (m_start.empty() ? 4 : 8); }
    virtual void RefreshAll() = 0;

private:
    int m_offset;
    int m_anchor;
    std::vector<unsigned> m_moved;
    std::vector<unsigned> m_start;
};

// 0 to the top, 1 up, 2 down, 3 to the bottom.
class CSupportCustomListSort : public CSupportCustomList {
public:
    explicit CSupportCustomListSort(int kind) : m_kind(kind) {}
    bool ExecuteOperation();
    void UndoOperation();
    void RedoOperation() { ExecuteOperation(); }
    int64_t GetOperationSize() const { return int64_t(m_topStart.size() + m_memberStart.size()) * 4; }
    virtual void RefreshAll() = 0;
    // Kinds 4 and above are left as they are.
    static void UpdateCmdUI(int kind, const CBaseDataPtrArray& array, CCmdUI& ui);

private:
    int Move(std::vector<unsigned>& indices);
    void MoveBack(std::vector<unsigned> now, const std::vector<unsigned>& start);
    int m_kind;
    std::vector<unsigned> m_topStart;
    std::vector<unsigned> m_memberStart;
};

// Reverses the order of the selected top-level elements among their own
// places, each with its group members.
class CSupportCustomListSortInvert : public CSupportCustomList {
public:
    bool ExecuteOperation();
    void UndoOperation() { ExecuteOperation(); }
    void RedoOperation() { ExecuteOperation(); }
    virtual void RefreshAll() = 0;
    static void UpdateCmdUI(const CBaseDataPtrArray& array, CCmdUI& ui);
};

// Sets the grouped flag of the element at the index, or (-1) of the targets.
class CSupportCustomListGroup : public CSupportCustomList {
public:
    CSupportCustomListGroup(int index, bool group) : m_index(index), m_group(group) {}
    void SetRefresh(bool refresh) { m_refresh = refresh; }
    bool ExecuteOperation();
    void UndoOperation() { SwapValues(); }
    void RedoOperation() { SwapValues(); }
    virtual void RefreshAll() = 0;
    // Checked while every selected element is grouped.
    static void UpdateCmdUI(const CBaseDataPtrArray& array, CCmdUI& ui);

private:
    std::vector<unsigned> Targets();
    void SwapValues();
    int m_index;
    bool m_group;
    std::vector<uint8_t> m_saved;
    bool m_refresh = true;
};

#pragma once
// The undo history of one capture or capture-group document: runs a command,
// records it, keeps the history within the memory budget "UndoRedoBuffer"
// (shared in size, not in content, with the image documents; each document is
// measured by itself) and undoes and redoes.
//
// Invariant: the total size is the sum of GetSize of the held commands as
// last measured. A command whose Undo or Redo throws is reported and deleted,
// and the list it would have joined is cleared, since none of its commands
// fits the state any longer; the history is then marked damaged, which keeps
// the document modified until it is saved.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class CCaptureCommand;
class CRuvo2View;

class CCaptureCommandList {
public:
    CCaptureCommandList();
    virtual ~CCaptureCommandList();
    CCaptureCommandList(const CCaptureCommandList&) = delete;
    CCaptureCommandList& operator=(const CCaptureCommandList&) = delete;

    // Owns the command from the call on. changeCount (when given) receives 1
    // for a recorded command, else 0.
    bool Execute(CCaptureCommand* command, bool showError, int* changeCount = nullptr);
    // True when a command was undone (redone) cleanly; the caller then adds
    // -1 (+1) to the document's change counter.
    bool Undo();
    bool Redo();
    void Clear();
    // Every held command lets go of a view that is closing.
    void ForgetView(const CRuvo2View* view);

    std::string GetUndoMenuText() const;
    std::string GetRedoMenuText() const;

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    size_t GetUndoCount() const { return m_undo.size(); }
    size_t GetRedoCount() const { return m_redo.size(); }
    int64_t GetTotalSize() const { return m_totalSize; }
    bool IsUsed() const { return m_used; }
    bool IsDamaged() const { return m_damaged; }
    // After a successful save.
    void ClearDamaged() { m_damaged = false; }

    // "UndoRedoBuffer" megabytes in bytes.
    static int64_t GetBudget();

private:
    using List = std::deque<std::unique_ptr<CCaptureCommand>>;

    // Moves the newest command of from to to, running step on it.
    bool Move(List& from, List& to, bool undo);
    void ClearList(List& list);

    List m_undo;  // oldest first
    List m_redo;  // the next to redo last
    int64_t m_totalSize = 0;
    bool m_used = false;
    bool m_damaged = false;
};

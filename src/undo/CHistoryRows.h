#pragma once
// The rows of the history window, kept in step with one view's undo manager
// by the manager's row operations: row 0 is the state before every kept
// command, rows 1 ... n the undo list from oldest to newest, the rows after
// them the redo list from the next command to redo on. The selected row is
// the current state; its index is the length of the undo list. Rows never
// own their commands; every operation that drops a command from the lists
// drops its row in the same call sequence.
#include <string>
#include <vector>

class CUndoRedoCommand;
class CUndoRedoList;
class IUndoRedoView;

class CHistoryRows {
public:
    enum Column : int { kTime = 0, kName = 1, kSize = 2, kComment = 3, kColumnCount = 4 };

    struct Row {
        CUndoRedoCommand* command = nullptr;  // none for the first row
        bool done = true;
    };

    // No rows (a detached window).
    void Clear();
    // The rows of the list: the first row, the undo list, then the redo
    // list from the next command to redo; the current state selected.
    void Rebuild(const CUndoRedoList& list);

    // The manager's row operations.
    void AddCommand(CUndoRedoCommand& command);
    void OnUndone();
    void OnRedone();
    void RemoveFromCurrentRow();
    void RemoveAfterCurrentRow();
    void RemoveOldest();

    int GetCount() const { return int(m_rows.size()); }
    const Row& GetRow(int index) const { return m_rows[size_t(index)]; }
    // -1 when no row is selected.
    int GetSelected() const { return m_selected; }

    std::string GetText(int row, int column) const;
    // The steps a click on the row asks for: positive redoes, negative
    // undoes, 0 does nothing (no such row, or the current one).
    int StepsTo(int row) const;
    // The row of the command (none for the first row); -1 when no row shows it.
    int IndexOf(const CUndoRedoCommand* command) const;

    // "%02d:%02d:%02d" of the command's creation time.
    static std::string TimeText(const CUndoRedoCommand& command);
    // "%dKB", rounded up, of the size the command last counted.
    static std::string SizeText(CUndoRedoCommand& command);

private:
    std::vector<Row> m_rows;
    int m_selected = -1;
};

// Undoes (negative) or redoes (positive) that many steps with the view's
// commands 57643 and 57644 on the command road (ViewCommandRoad.h), each
// asked of its rule, as the history window's clicks do; where the view takes
// no commands, through its undo manager, counting the document's steps the
// way those commands do.
void RunHistorySteps(IUndoRedoView& view, int steps);
// A click on the row of the rows kept for the view: every value still being
// typed is recorded first, as its own step (and row), then the view moves to
// the row clicked. A redo row dropped by that recording is gone: nothing moves.
void GoToHistoryRow(IUndoRedoView& view, const CHistoryRows& rows, int row);

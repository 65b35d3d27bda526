/*
 * Keeps a flat list of rows parallel to an undo manager's two lists and turns a click on a row
 * into undo or redo steps. The row operations edit only the rows and the selected index, while the
 * commands themselves run in RunHistorySteps. GoToHistoryRow joins the two and finds the clicked
 * command again by pointer, because recording open edits can shift the rows.
 */
#include "undo/CHistoryRows.h"

#include <algorithm>
#include <cstdio>

#include "core/CommandRoad.h"
#include "platform/CommandTarget.h"
#include "undo/CUndoRedoCommand.h"
#include "undo/CUndoRedoList.h"
#include "undo/IUndoRedoView.h"
#include "undo/ViewCommandRoad.h"

namespace {
constexpr int kUndoCommand = 57643;
constexpr int kRedoCommand = 57644;
}  // namespace

void CHistoryRows::Clear() {
    m_rows.clear();
    m_selected = -1;
}

void CHistoryRows::Rebuild(const CUndoRedoList& list) {
    m_rows.clear();
    m_rows.push_back({nullptr, true});
    // Index 0 is the newest undo command, so this list is walked backwards. With 2 undo and 1 redo
    // commands the rows are the first row, undo 1, undo 0 and redo 0, and row 2 is selected.
    for (int n = list.GetUndoCount() - 1; n >= 0; --n) m_rows.push_back({list.GetUndoCommand(n), true});
    for (int n = 0; n < list.GetRedoCount(); ++n) m_rows.push_back({list.GetRedoCommand(n), false});
    m_selected = list.GetUndoCount();
}

void CHistoryRows::AddCommand(CUndoRedoCommand& command) {
    if (m_rows.empty()) m_rows.push_back({nullptr, true});
    // Cuts off the redo rows before appending: with 5 rows and row 2 selected, 3 rows stay and the
    // new one becomes row 3.
    m_rows.resize(size_t(std::max(m_selected, 0)) + 1);
    m_rows.push_back({&command, true});
    m_selected = GetCount() - 1;
}

void CHistoryRows::OnUndone() {
    if (m_selected < 0 || m_selected >= GetCount()) return;
    // Row 0 has no command to mark as undone, so the selection is dropped instead; a following
    // OnRedone selects row 0 again.
    if (m_selected == 0) {
        m_selected = -1;
        return;
    }
    m_rows[size_t(m_selected)].done = false;
    --m_selected;
}

void CHistoryRows::OnRedone() {
    const int next = m_selected + 1;
    if (next < 0 || next >= GetCount()) return;
    m_rows[size_t(next)].done = true;
    m_selected = next;
}

// Drops the selected row too, then selects the last row left, or -1 when row 0 was the selected
// one.
void CHistoryRows::RemoveFromCurrentRow() {
    if (m_selected < 0) return;
    m_rows.resize(size_t(m_selected));
    m_selected = GetCount() - 1;
}

void CHistoryRows::RemoveAfterCurrentRow() {
    if (m_selected < 0 || m_selected >= GetCount()) return;
    m_rows.resize(size_t(m_selected) + 1);
}

void CHistoryRows::RemoveOldest() {
    if (GetCount() < 2) return;
    m_rows.erase(m_rows.begin() + 1);
    // The index moves down with the rows so that it still equals the length of the shortened undo
    // list.
    if (m_selected >= 1) --m_selected;
}

std::string CHistoryRows::TimeText(const CUndoRedoCommand& command) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", command.GetHour(), command.GetMinute(), command.GetSecond());
    return text;
}

std::string CHistoryRows::SizeText(CUndoRedoCommand& command) {
    const long long size = command.GetSize(false);
    char text[32];
    std::snprintf(text, sizeof text, "%lldKB", (size + 1023) / 1024);
    return text;
}

std::string CHistoryRows::GetText(int row, int column) const {
    if (row < 0 || row >= GetCount()) return {};
    CUndoRedoCommand* command = m_rows[size_t(row)].command;
    if (!command) return column == kName ? "（初期状態）" : "";
    switch (column) {
    case kTime: return TimeText(*command);
    case kName: return command->GetName();
    case kSize: return SizeText(*command);
    case kComment: return command->GetComment() ? *command->GetComment() : std::string();
    default: return {};
    }
}

int CHistoryRows::StepsTo(int row) const {
    if (row < 0 || row >= GetCount() || m_selected < 0 || row == m_selected) return 0;
    return row - m_selected;
}

int CHistoryRows::IndexOf(const CUndoRedoCommand* command) const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_rows[size_t(i)].command == command) return i;
    return -1;
}

// Counts the steps towards zero and stops at the first one refused or when the list runs out, so
// fewer steps than asked may be taken.
void RunHistorySteps(IUndoRedoView& view, int steps) {
    const bool commands = dynamic_cast<ICommandTarget*>(&view) != nullptr;
    CUndoRedoList& list = view.GetUndoRedoList();
    for (; steps != 0; steps += steps < 0 ? 1 : -1) {
        const bool undo = steps < 0;
        if (commands) {
            if (!RunViewCommand(view, undo ? kUndoCommand : kRedoCommand)) return;
            continue;
        }
        if ((undo ? list.GetUndoCount() : list.GetRedoCount()) == 0) return;
        undo ? list.Undo() : list.Redo();
        view.SetModifiedStep(true, undo ? -1 : 1);
    }
}

void GoToHistoryRow(IUndoRedoView& view, const CHistoryRows& rows, int row) {
    if (rows.StepsTo(row) == 0) return;
    // Taken before EndOpenEdits, since a recorded value adds a row and changes the selected index.
    const CUndoRedoCommand* clicked = rows.GetRow(row).command;
    const bool redoRow = row > rows.GetSelected();
    const int32_t position = view.GetUndoRedoList().GetHistoryPosition();
    EndOpenEdits();
    // A value recorded here emptied the redo list: the row clicked is gone.
    if (redoRow && view.GetUndoRedoList().GetHistoryPosition() != position) return;
    // If one value was recorded while going from row 3 to row 1, the selection is now row 4 and
    // three steps are undone instead of two. A command that has lost its row gives -1 and so no
    // steps.
    RunHistorySteps(view, rows.StepsTo(rows.IndexOf(clicked)));
}

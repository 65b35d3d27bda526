/*
 * Runs commands and files them on an undo stack; Undo and Redo share Move, which takes the newest
 * command off one stack, runs it and pushes it on the other. Sizes are measured around each move,
 * because a command may hold more or less memory afterwards. Exceptions from a command's Execute,
 * Undo or Redo end here as message boxes.
 */
#include "capture/CCaptureCommandList.h"

#include "capture/CCaptureCommand.h"
#include "core/CommandRoad.h"
#include "core/TextFunctions.h"
#include "platform/Host.h"
#include "undo/CUndoRedoList.h"

namespace {

const char* const kReportTail = "\n\nお手数ですが、再現手順などをご報告いただけますと幸いです。";

void ReportException(const char* format, const std::string& name) {
    AfxMessageBox(FormatString(format, name.c_str()) + kReportTail, MB_OK | MB_ICONERROR);
}

}  // namespace

CCaptureCommandList::CCaptureCommandList() = default;

// Defined where CCaptureCommand is complete, as deleting the held commands requires.
CCaptureCommandList::~CCaptureCommandList() = default;

// Widened before multiplying: 2048 megabytes are 2147483648 bytes, one more than a 32-bit int
// holds.
int64_t CCaptureCommandList::GetBudget() { return int64_t(GetUndoSettings().undoRedoBuffer) * 1048576; }

bool CCaptureCommandList::Execute(CCaptureCommand* rawCommand, bool showError, int* changeCount) {
    // Ownership is taken first, so a command that is refused or throws is deleted on return.
    std::unique_ptr<CCaptureCommand> command(rawCommand);
    if (changeCount) *changeCount = 0;
    m_used = true;
    if (!command) return false;
    CaptureErrorText().clear();
    bool done = false;
    try {
        done = command->Execute();
    } catch (...) {
        ReportException("コマンド「%s」を実行中に例外が発生しました。", command->GetName());
        return false;
    }
    if (!done) {
        if (showError && !CaptureErrorText().empty()) AfxMessageBox(CaptureErrorText(), MB_OK | MB_ICONWARNING);
        return false;
    }
    m_totalSize += command->GetSize();
    m_undo.push_back(std::move(command));
    // Reached only after success; a refused command leaves the redo list usable.
    ClearList(m_redo);
    const int64_t budget = GetBudget();
    // The oldest go first, and the newest stays even if it alone exceeds the budget. With a budget
    // of 100 and sizes 60, 30 and 50, dropping the 60 leaves 80.
    while (m_undo.size() > 1 && m_totalSize > budget) {
        m_totalSize -= m_undo.front()->GetSize();
        m_undo.pop_front();
    }
    if (changeCount) *changeCount = 1;
    return true;
}

void CCaptureCommandList::ForgetView(const CRuvo2View* view) {
    for (List* list : {&m_undo, &m_redo})
        for (const std::unique_ptr<CCaptureCommand>& command : *list) command->ForgetView(view);
}

// A value still being typed is a step of its own, before this one moves.
bool CCaptureCommandList::Undo() {
    EndOpenEdits();
    return Move(m_undo, m_redo, true);
}

bool CCaptureCommandList::Redo() {
    // If closing an edit records a command, Execute clears the redo list and Move finds nothing to
    // redo.
    EndOpenEdits();
    return Move(m_redo, m_undo, false);
}

bool CCaptureCommandList::Move(List& from, List& to, bool undo) {
    if (from.empty()) return false;
    std::unique_ptr<CCaptureCommand> command = std::move(from.back());
    from.pop_back();
    const std::string name = command->GetName();
    // Subtracted before the run, while GetSize still returns the amount that was added.
    m_totalSize -= command->GetSize();
    try {
        if (undo)
            command->Undo();
        else
            command->Redo();
    } catch (...) {
        ReportException(undo ? "コマンド「%s」をアンドゥ中に例外が発生しました。"
                             : "コマンド「%s」をリドゥ中に例外が発生しました。",
                        name);
        // The failed command is already off its list and out of the total; the older commands in
        // from stay.
        ClearList(to);
        m_damaged = true;
        return false;
    }
    m_totalSize += command->GetSize();
    to.push_back(std::move(command));
    Host().SetStatusText((undo ? "元に戻しました。 - " : "やり直しました。 - ") + name);
    return true;
}

void CCaptureCommandList::ClearList(List& list) {
    for (const auto& command : list) m_totalSize -= command->GetSize();
    list.clear();
}

void CCaptureCommandList::Clear() {
    // The used and damaged marks survive a clear.
    m_undo.clear();
    m_redo.clear();
    m_totalSize = 0;
}

std::string CCaptureCommandList::GetUndoMenuText() const {
    std::string text = "元に戻す(&U)";
    if (!m_undo.empty()) text += " - " + m_undo.back()->GetName();
    return text;
}

std::string CCaptureCommandList::GetRedoMenuText() const {
    std::string text = "やり直す(&R)";
    if (!m_redo.empty()) text += " - " + m_redo.back()->GetName();
    return text;
}

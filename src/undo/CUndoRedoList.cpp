/*
 * Runs commands and keeps them in an undo and a redo list, with the most recent step at the back
 * of each. A new command passes through Execute, which clears the redo list, merges or appends the
 * command, trims the oldest steps to the memory budget and then publishes what changed. Undo and
 * Redo carry one entry across through Move. The lists, the byte total, the position marks and the
 * rows of the history window have to change together, so every path that adds or drops an entry
 * also updates the others.
 */
#include "undo/CUndoRedoList.h"

#include <algorithm>
#include <exception>

#include "core/CIniFile.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CommandRoad.h"
#include "platform/Host.h"
#include "undo/CUndoRedoCommand.h"
#include "undo/CUndoRedoCommandOptimize.h"
#include "undo/IUndoRedoView.h"

namespace {

const char kExecuteException[] =
    "コマンド「%s」を実行中に例外が発生しました。\n\nお手数ですが、再現手順などをご報告いただけますと幸いです。";
const char kUndoException[] =
    "コマンド「%s」をアンドゥ中に例外が発生しました。\n\nお手数ですが、再現手順などをご報告いただけますと幸いです。";
const char kRedoException[] =
    "コマンド「%s」をリドゥ中に例外が発生しました。\n\nお手数ですが、再現手順などをご報告いただけますと幸いです。";

// The message with the command's name in place of its one "%s".
std::string WithName(const char* format, const std::string& name) {
    std::string text = format;
    const size_t at = text.find("%s");
    // Only the first placeholder is replaced, and the name is inserted as plain text, so a percent
    // sign in it does no harm.
    if (at != std::string::npos) text.replace(at, 2, name);
    return text;
}

void ReportException(const char* format, const std::string& name) {
    AfxMessageBox(WithName(format, name), MB_OK | MB_ICONERROR);
}

// A name that cannot be had must not stop a report or a move.
std::string SafeName(const CUndoRedoCommand& command) {
    try {
        return command.GetName();
    } catch (...) {
        return {};
    }
}

// What a step changed when the command cannot say: everything on the edit page.
CommandChanges EverythingOnEditPage(IUndoRedoView* view) {
    const CPage* page = view ? view->GetData().GetCurrentPage() : nullptr;
    // Without a page the rectangle is empty, and Notify then leaves out the pixel event.
    return {ChangeScope::all, ChangeScope::all, true,
            page ? CRect(0, 0, page->GetWidth(), page->GetHeight()) : CRect()};
}

CommandChanges SafeChanges(const CUndoRedoCommand& command, IUndoRedoView* view) {
    try {
        return command.GetChanges();
    } catch (...) {
        return EverythingOnEditPage(view);
    }
}

}  // namespace

UndoSettings& GetUndoSettings() {
    static UndoSettings settings;
    return settings;
}

void ExchangeUndoSettings(bool save) {
    UndoSettings& s = GetUndoSettings();
    const CIniFile ini("Config\\General.ini");
    ini.ExchangeInt(save, "General", "UndoRedoBuffer", s.undoRedoBuffer);
    ini.ExchangeBool(save, "General", "Opt_ChangeEditObj", s.optChangeEditObj);
    // Only loaded values are limited: 0 becomes 1 and 5000 becomes 1024. The lower bound keeps the
    // budget above zero.
    if (!save) s.undoRedoBuffer = std::clamp(s.undoRedoBuffer, 1, 1024);
}

CUndoRedoList::CUndoRedoList(IUndoRedoView* view) : m_view(view) {}

CUndoRedoList::~CUndoRedoList() {
    DeleteAll(Which::undo);
    DeleteAll(Which::redo);
}

bool CUndoRedoList::HeldInterim::Record(CUndoRedoList& list, std::unique_ptr<CUndoRedoCommand> command,
                                        bool showError) {
    // The result is kept so that Release can run after the command is recorded but before
    // returning.
    const bool done = list.Execute(std::move(command), showError);
    Release();
    return done;
}

bool CUndoRedoList::Execute(std::unique_ptr<CUndoRedoCommand> command, bool showError) {
    if (!command) return false;
    // Whatever road records it (a timer, a hook), a value still being typed is a step of its own first.
    EndOpenEdits();
    if (command->CancelsToolFirst() && m_view) m_view->FinishOperation();
    // Cleared after the tool has finished, so that a text left by an earlier command is not shown
    // as this one's failure.
    CUndoRedoCommand::LastError().clear();
    bool done = false;
    try {
        // The guard lives only inside the try block, so it has ended before the message box in the
        // handler opens.
        const Interim running(*this);
        done = command->Execute();
    } catch (...) {
        ReportException(kExecuteException, SafeName(*command));
        return false;
    }
    if (!done) {
        if (showError && !CUndoRedoCommand::LastError().empty()) AfxMessageBox(CUndoRedoCommand::LastError(), MB_OK);
        return false;
    }
    // A command that is not recorded leaves the redo list, the history and the listeners
    // untouched.
    if (!command->IsRecorded()) return true;

    DropRedoList();
    // Asked for now because Append below moves the command away, and a merged command is never
    // stored.
    const CommandChanges changes = command->GetChanges();
    if (!Merge(*command)) {
        // The object stays at the same address when its pointer moves into the list, so this
        // reference remains valid for the history window.
        CUndoRedoCommand& kept = *command;
        Append(m_undo, std::move(command));
        // The two marks name the document state on either side of the step; Move later returns to
        // one or the other.
        m_undo.back().before = m_position;
        m_undo.back().after = NextPosition();
        if (m_view) {
            if (IUndoHistoryWindow* history = m_view->GetHistoryWindow()) history->AddCommand(kept);
            m_view->SetModifiedStep(true, 1);
        }
        ++m_stepCount;
    }
    TrimToBudget();
    Notify(changes);
    return true;
}

bool CUndoRedoList::Merge(CUndoRedoCommand& command) {
    auto* mergeable = dynamic_cast<CUndoRedoCommandOptimize*>(&command);
    if (!GetUndoSettings().optChangeEditObj || !mergeable || m_undo.empty()) return false;
    CUndoRedoCommand& last = *m_undo.back().command;
    // Cancelling is tried before merging. When the new command cancels the last one, both vanish:
    // three steps become two, and the caller appends nothing because the result is true.
    if (mergeable->CancelsOut(last)) {
        CancelLastUndoCommand();
        return true;
    }
    if (!mergeable->MergeWith(last)) return false;
    OnLastUndoCommandChanged();
    return true;
}

void CUndoRedoList::Notify(const CommandChanges& changes) {
    ChangeEvent event;
    event.data = m_view ? &m_view->GetData() : nullptr;
    // Casting to void gives the address of the complete object, so the value does not depend on
    // which base class the pointer was held through.
    event.view = m_view ? dynamic_cast<const void*>(m_view) : nullptr;
    auto publish = [&event](ChangeKind kind, ChangeScope scope = ChangeScope::edit) {
        event.kind = kind;
        event.scope = scope;
        PublishChange(event);
    };
    if (changes.layers) publish(ChangeKind::layers, *changes.layers);
    if (changes.pages) publish(ChangeKind::pages, *changes.pages);
    if (changes.palettes) publish(ChangeKind::palettes);
    if (!changes.pixels.IsRectEmpty()) {
        event.rect = changes.pixels;
        publish(ChangeKind::pixels);
        // Reset so that the closing documentEdited event does not carry the pixel rectangle.
        event.rect = CRect();
    }
    publish(ChangeKind::documentEdited);
}

void CUndoRedoList::Append(Commands& list, std::unique_ptr<CUndoRedoCommand> command) {
    // The size is measured before the command is moved, and the same number is stored and added,
    // so that removing the entry later subtracts exactly what was counted.
    const int64_t size = command->GetSize(true);
    list.push_back({std::move(command), size});
    m_totalSize += size;
}

void CUndoRedoList::DropRedoList() {
    if (m_redo.empty()) return;
    DeleteAll(Which::redo);
    // A merged command adds no row, so the undone rows must go here.
    if (m_view)
        if (IUndoHistoryWindow* history = m_view->GetHistoryWindow()) history->RemoveAfterCurrentRow();
}

void CUndoRedoList::TrimToBudget() {
    // The setting is in units of 2 to the power of 20 bytes, so 64 gives 67108864.
    const int64_t budget = int64_t(GetUndoSettings().undoRedoBuffer) << 20;
    // The newest step stays even when it alone exceeds the budget, so the last action can still be
    // undone.
    while (m_undo.size() > 1 && m_totalSize > budget) {
        m_totalSize -= m_undo.front().size;
        m_undo.pop_front();
        if (m_view)
            if (IUndoHistoryWindow* history = m_view->GetHistoryWindow()) history->RemoveOldest();
    }
}

bool CUndoRedoList::Move(Commands& from, Commands& to, bool undo, std::string& name) {
    // The entry leaves its list before it runs. If it throws, it is in neither list and is
    // destroyed, and its size is already off the total.
    Entry entry = std::move(from.back());
    from.pop_back();
    m_totalSize -= entry.size;
    CUndoRedoCommand& command = *entry.command;
    name = SafeName(command);
    try {
        const Interim running(*this);
        if (undo)
            command.Undo();
        else
            command.Redo();
    } catch (...) {
        ReportException(undo ? kUndoException : kRedoException, name);
        entry.command.reset();
        NextPosition();  // what the failed step left behind is a state of its own
        // Counted before the list is emptied, since the history window needs to know how many rows
        // to drop.
        const size_t cleared = to.size();
        // The steps on the other side start from a state that the failed step never reached, so
        // they cannot be applied any more.
        DeleteAll(undo ? Which::redo : Which::undo);
        DropHistoryAfterFailure(undo, cleared);
        return false;
    }
    int64_t size = entry.size;
    try {
        // Measured again because a command may hold different data after the move, such as the new
        // pixels in place of the old.
        size = command.GetSize(true);
    } catch (...) {
        // The size it was last counted with stands.
    }
    // A step with marks 4 and 5 sets the position to 4 when undone and to 5 when redone, so
    // returning to a state gives it the same mark.
    m_position = undo ? entry.before : entry.after;
    to.push_back({std::move(entry.command), size, entry.before, entry.after});
    m_totalSize += size;
    return true;
}

// The rows of the failed command and of the cleared list go. An undo's row is
// the current one, the redo rows follow it; a redo's row follows the current
// one, and the undo rows before it are cleared from the oldest.
void CUndoRedoList::DropHistoryAfterFailure(bool undo, size_t clearedRows) {
    IUndoHistoryWindow* history = m_view ? m_view->GetHistoryWindow() : nullptr;
    if (!history) return;
    if (undo) {
        history->RemoveFromCurrentRow();
        return;
    }
    // Makes the failed command's row the current one first. The loop then runs once more than
    // clearedRows: with three cleared undo steps, four rows go, the last being the failed one.
    history->OnRedone();
    for (size_t i = 0; i <= clearedRows; ++i) history->RemoveOldest();
}

bool CUndoRedoList::Undo() {
    // A value still being typed is a step of its own, before this one moves.
    EndOpenEdits();
    if (m_undo.empty()) return false;
    if (m_view && m_view->HasUnfinishedOperation()) m_view->FinishOperation();
    // Checked again because finishing the tool can alter the list, and Move takes the back entry
    // without a test.
    if (m_undo.empty()) return false;
    std::string name;
    const bool moved = Move(m_undo, m_redo, true, name);
    if (moved && m_view)
        if (IUndoHistoryWindow* history = m_view->GetHistoryWindow()) history->OnUndone();
    if (moved) Host().SetStatusText("元に戻しました。 - " + name);
    --m_stepCount;
    // A failed step was deleted: what it left behind is not known.
    Notify(moved ? SafeChanges(*m_redo.back().command, m_view) : EverythingOnEditPage(m_view));
    return moved;
}

bool CUndoRedoList::Redo() {
    EndOpenEdits();
    if (m_redo.empty()) return false;
    if (m_view && m_view->HasUnfinishedOperation()) m_view->FinishOperation();
    // Finishing the tool may have recorded a step, which empties the redo list.
    if (m_redo.empty()) return false;
    std::string name;
    const bool moved = Move(m_redo, m_undo, false, name);
    if (moved && m_view)
        if (IUndoHistoryWindow* history = m_view->GetHistoryWindow()) history->OnRedone();
    if (moved) Host().SetStatusText("やり直しました。 - " + name);
    ++m_stepCount;
    // A failed step was deleted: what it left behind is not known.
    Notify(moved ? SafeChanges(*m_undo.back().command, m_view) : EverythingOnEditPage(m_view));
    return moved;
}

std::string CUndoRedoList::GetUndoMenuText() const {
    std::string text = "元に戻す(&U)";
    if (!m_undo.empty()) text += " - " + SafeName(*m_undo.back().command);
    return text;
}

std::string CUndoRedoList::GetRedoMenuText() const {
    std::string text = "やり直す(&R)";
    if (!m_redo.empty()) text += " - " + SafeName(*m_redo.back().command);
    return text;
}

void CUndoRedoList::DeleteAll(Which which) {
    Commands& list = which == Which::undo ? m_undo : m_redo;
    // The total covers both lists, so only the sizes of the entries dropped here are taken off.
    for (const Entry& entry : list) m_totalSize -= entry.size;
    list.clear();
}

CUndoRedoCommand* CUndoRedoList::GetUndoCommand(int n) const {
    // Counts back from the most recent step: with five entries, 0 gives index 4 and 4 gives index
    // 0. Any other number gives null. The list keeps ownership, so the pointer lasts only as long
    // as the entry.
    return n >= 0 && n < int(m_undo.size()) ? m_undo[m_undo.size() - 1 - size_t(n)].command.get() : nullptr;
}

CUndoRedoCommand* CUndoRedoList::GetRedoCommand(int n) const {
    // Here 0 is the step that the next Redo would run.
    return n >= 0 && n < int(m_redo.size()) ? m_redo[m_redo.size() - 1 - size_t(n)].command.get() : nullptr;
}

void CUndoRedoList::OnLastUndoCommandChanged() {
    if (m_undo.empty()) return;
    Entry& last = m_undo.back();
    // The old size goes off the total before it is overwritten, otherwise the difference would
    // stay in the total for good.
    m_totalSize -= last.size;
    last.size = last.command->GetSize(true);
    m_totalSize += last.size;
    // The merged step now ends in a new state, while its starting mark stays as it was.
    last.after = NextPosition();
    if (m_view)
        if (IUndoHistoryWindow* history = m_view->GetHistoryWindow()) history->RedrawCurrentRow();
}

void CUndoRedoList::CancelLastUndoCommand() {
    if (m_undo.empty()) return;
    m_totalSize -= m_undo.back().size;
    // The two cancelled commands leave the document as it was before the earlier one, so its
    // starting mark applies again. It must be read before the entry is removed.
    m_position = m_undo.back().before;
    m_undo.pop_back();
    --m_stepCount;
    if (m_view) {
        // Takes back the step that Execute reported when the removed command was appended.
        m_view->SetModifiedStep(true, -1);
        if (IUndoHistoryWindow* history = m_view->GetHistoryWindow()) history->RemoveFromCurrentRow();
    }
}

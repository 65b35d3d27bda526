/*
 * Moves, removes and duplicates elements in whichever array the calling command supplies. Execute
 * checks the array, saves the selection and calls the command's Redo, which forwards to the Redo
 * here, so a first run and a later redo take the same path. The work rests on saved indices, which
 * fit only the array state they were taken in, so undo and redo must alternate. Loop directions
 * matter throughout, because each insert or removal shifts the rows behind it.
 */
#include "capture/CCaptureCommandSupport.h"

#include "capture/CCaptureCommand.h"
#include "core/CBaseDataPtrArray.h"

// ---- drag ----

void CCaptureCommandSupportDrag::CollectMovedIndices(CCaptureCommand& command) {
    m_moved.clear();
    CBaseDataPtrArray* array = command.GetTargetArray();
    if (!array || m_grabbed < 0 || m_grabbed >= array->GetSize()) return;
    auto moves = [&](int i) { return array->GetAt(i)->IsSelected() || array->GetCurrentIndex() == i; };
    // Inside a group only its members are looked at, not the head: with the head at 2 and three
    // children, rows 3 to 5. An invalid grabbed row leaves the list empty.
    if (array->IsGrouped(m_grabbed)) {
        const int head = array->FindGroupHead(m_grabbed);
        const int members = array->CountChildren(head);
        for (int i = head + 1; i <= head + members; ++i)
            if (moves(i)) m_moved.push_back(unsigned(i));
        return;
    }
    for (int i = 0; i < array->GetSize(); ++i)
        if (!array->IsGrouped(i) && moves(i)) m_moved.push_back(unsigned(i));
}

bool CCaptureCommandSupportDrag::Execute(CCaptureCommand& command) {
    if (!command.GetTargetArray()) return false;
    command.SaveSelection();
    command.Redo();
    return true;
}

void CCaptureCommandSupportDrag::Redo(CCaptureCommand& command) {
    CBaseDataPtrArray* array = command.GetTargetArray();
    if (!array) return;
    // The rows are collected from the live selection, so the snapshot has to be restored first.
    command.RestoreSelection(false);
    CollectMovedIndices(command);
    // Copied before the move, because Undo pairs these old rows with the new ones it expects in
    // m_moved.
    m_saved = std::make_unique<std::vector<unsigned>>(m_moved);
    const CBaseData* current = array->GetCurrentElement();
    // The current element is kept by pointer across the move, as its index may change.
    array->ClearCurrent();
    if (m_stepCount < 0)
        array->MoveItemsUp(m_moved, -m_stepCount, true);
    else
        array->MoveItemsDown(m_moved, m_stepCount, true);
    array->SetCurrentElement(current);
    command.UpdateViews(3);
}

void CCaptureCommandSupportDrag::Undo(CCaptureCommand& command) {
    CBaseDataPtrArray* array = command.GetTargetArray();
    if (!array || !m_saved) return;
    const CBaseData* current = array->GetCurrentElement();
    array->ClearCurrent();
    const size_t n = m_moved.size();
    for (size_t k = 0; k < n; ++k) {
        // Rows 1 and 2 dragged down by 2 stand at 3 and 4. Undo moves 3 to 1, then 4 to 2; the
        // other way round, the first move would shift the row still waiting. After an upward drag
        // the last row goes first.
        const size_t i = m_stepCount > 0 ? k : n - 1 - k;
        array->MoveItem(int(m_moved[i]), int((*m_saved)[i]), false);
    }
    m_saved.reset();
    array->SetCurrentElement(current);
    command.RestoreSelection(false);
    command.UpdateViews(2);
}

int64_t CCaptureCommandSupportDrag::GetSize() const { return 4 * int64_t(m_moved.size()) * (m_saved ? 2 : 1); }

// ---- remove ----

CCaptureCommandSupportRemove::CCaptureCommandSupportRemove() = default;
// Defined here because the header only declares CBaseData, and unique_ptr needs the complete type
// to delete it.
CCaptureCommandSupportRemove::~CCaptureCommandSupportRemove() = default;

bool CCaptureCommandSupportRemove::Execute(CCaptureCommand& command) {
    CBaseDataPtrArray* array = command.GetTargetArray();
    if (!array) return false;
    if (array->IsEmpty()) {
        CaptureErrorText() = "削除するデータがありません。";
        return false;
    }
    command.SaveSelection();
    command.Redo();
    return true;
}

void CCaptureCommandSupportRemove::Redo(CCaptureCommand& command) {
    CBaseDataPtrArray* array = command.GetTargetArray();
    if (!array) return;
    const std::vector<unsigned>& indices = command.GetSavedIndices();
    m_wasHead.assign(indices.size(), false);
    for (size_t i = 0; i < indices.size(); ++i) {
        const int k = int(indices[i]);
        m_wasHead[i] = array->IsGroupHead(k);
        // A head that leaves hands its place to its first member: with the head at 2 and members 3
        // and 4, row 3 becomes top-level and 4 stays grouped behind it. This runs before the
        // removals, while the indices still fit.
        if (m_wasHead[i]) array->GetAt(k + 1)->SetGrouped(false);
    }
    m_removed.clear();
    m_removed.resize(indices.size());
    array->DeselectAll();
    // Back to front, so lower indices stay valid: for {1, 3}, removing 1 first would move the
    // second element to 2. m_removed owns the elements from here on.
    for (size_t i = indices.size(); i-- > 0;) m_removed[i].reset(array->RemoveElement(int(indices[i]), false));
    if (m_updateViews) command.UpdateViews(3);
}

void CCaptureCommandSupportRemove::Undo(CCaptureCommand& command) {
    CBaseDataPtrArray* array = command.GetTargetArray();
    if (!array) return;
    const std::vector<unsigned>& indices = command.GetSavedIndices();
    // Ascending order makes each saved index right again at the moment it is used; release()
    // passes ownership back to the array.
    for (size_t i = 0; i < indices.size() && i < m_removed.size(); ++i)
        array->InsertElement(int(indices[i]), m_removed[i].release(), false, true);
    // Needs every element back in place, since only then is index + 1 the old first member.
    for (size_t i = 0; i < indices.size() && i < m_wasHead.size(); ++i)
        if (m_wasHead[i]) array->GetAt(int(indices[i]) + 1)->SetGrouped(true);
    m_removed.clear();
    m_wasHead.clear();
    command.RestoreSelection(false);
    if (m_updateViews) command.UpdateViews(2);
}

// ---- replicate ----

bool CCaptureCommandSupportReplicate::Execute(CCaptureCommand& command) {
    CBaseDataPtrArray* array = command.GetTargetArray();
    if (!array) return false;
    if (array->IsEmpty()) {
        CaptureErrorText() = "複製するデータがありません。";
        return false;
    }
    command.SaveSelection();
    command.Redo();
    return true;
}

void CCaptureCommandSupportReplicate::Redo(CCaptureCommand& command) {
    CBaseDataPtrArray* array = command.GetTargetArray();
    if (!array) return;
    command.RestoreSelection(false);
    const std::vector<unsigned>& indices = command.GetSavedIndices();
    // Back to front again: {0, 2} in A B C gives A A' B C C'.
    for (size_t i = indices.size(); i-- > 0;) {
        const int k = int(indices[i]);
        CBaseData* copy = array->GetAt(k)->Clone();
        array->InsertElement(k + 1, copy, true, true);
        copy->SetSelected(false);
    }
    command.UpdateViews(3);
}

void CCaptureCommandSupportReplicate::Undo(CCaptureCommand& command) {
    CBaseDataPtrArray* array = command.GetTargetArray();
    if (!array) return;
    array->DeselectAll();
    // Ascending works here because each removal cancels the shift of one copy: from A A' B C C',
    // row 1 goes, and then C' stands at 3, which is 2 + 1.
    for (unsigned k : command.GetSavedIndices()) array->RemoveElement(int(k) + 1, true);
    command.RestoreSelection(false);
    command.UpdateViews(2);
}

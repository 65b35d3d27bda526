/*
 * Carries out the undoable edits of an element list: selecting, changing the current (edit)
 * element, moving, sorting, reversing and grouping. The operations work by index on the array from
 * GetItemArray, so undo and redo rely on the list being as the step before left it. Several
 * operations are built from smaller commands made by factory methods and pass undo and redo on to
 * them, while drag and sort remember the start places and move the elements back. A refusal
 * returns false and usually leaves its reason in CUndoRedoCommand::LastError.
 */
#include "undo/CSupportCustomList.h"

#include <algorithm>
#include <cstdio>

#include "core/CBaseDataPtrArray.h"
#include "platform/CCmdUI.h"
#include "undo/CUndoRedoCommand.h"

namespace {

// The format must take exactly one string, and the result is cut at 255 bytes.
std::string Named(const char* format, const std::string& word) {
    char text[256];
    std::snprintf(text, sizeof text, format, word.c_str());
    return text;
}

// Returns false so that a failed check can store its reason and leave in a single return
// statement.
bool Fail(const std::string& text) {
    CUndoRedoCommand::LastError() = text;
    return false;
}

// Keeps the current element by identity across a reordering.
class CurrentKeeper {
public:
    explicit CurrentKeeper(CBaseDataPtrArray& array) : m_array(array), m_current(array.GetCurrentElement()) {
        array.ClearCurrent();
    }
    // Runs at the end of the block around the moves, so the edit element is set again before
    // RefreshAll is called. If there was none at the start, none is set.
    ~CurrentKeeper() {
        if (m_current) m_array.SetCurrentElement(m_current);
    }

private:
    CBaseDataPtrArray& m_array;
    CBaseData* m_current;
};

bool IsSelectedOrCurrent(const CBaseDataPtrArray& array, int index) {
    return array.GetAt(index)->IsSelected() || index == array.GetCurrentIndex();
}

}  // namespace

std::vector<unsigned> CSupportCustomList::CollectTargets() {
    std::vector<unsigned> targets;
    GetItemArray()->GetSelectedIndices(targets);
    return targets;
}

// ---- Select ----

bool CSupportCustomListSelect::ExecuteOperation(const std::string& word) {
    CBaseDataPtrArray& array = *GetItemArray();
    if (m_index < 0 || m_index >= array.GetSize()) return Fail(Named("指定%sが範囲外です。", word));
    if (array.GetAt(m_index)->IsSelected() == m_select)
        return Fail(m_select ? "既に選択されています。" : "既に解除されています。");
    // The edit element's own flag cannot be changed by this command, so the select-all and
    // select-between loops pass over that element.
    if (m_index == array.GetCurrentIndex()) return Fail(Named("編集%sの選択を設定する事は出来ません。", word));
    Apply(m_select);
    return true;
}

void CSupportCustomListSelect::Apply(bool select) {
    CBaseDataPtrArray& array = *GetItemArray();
    // Here an index out of range is ignored silently, while ExecuteOperation reports it.
    if (m_index < 0 || m_index >= array.GetSize()) return;
    array.GetAt(m_index)->SetSelected(select);
    if (m_refresh) RefreshItem(m_index);
}

// ---- Select all, select between ----

void CSupportCustomListSelectGroup::UndoOperation() {
    // Goes backwards so that each command meets the state it left behind.
    for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it) (*it)->Undo();
    RefreshAll();
}

void CSupportCustomListSelectGroup::RedoOperation() {
    for (auto& command : m_commands) command->Redo();
    RefreshAll();
}

int64_t CSupportCustomListSelectGroup::GetOperationSize(bool recompute) {
    // The commands are asked for their sizes only on a recount; otherwise the last sum is
    // returned.
    if (recompute) {
        m_size = 0;
        for (auto& command : m_commands) m_size += command->GetSize(true);
    }
    return m_size;
}

bool CSupportCustomListSelectAll::ExecuteOperation(const std::string& word) {
    CBaseDataPtrArray& array = *GetItemArray();
    std::vector<int> targets;
    for (int i = 0; i < array.GetSize(); ++i)
        if (!IsSelectedOrCurrent(array, i)) targets.push_back(i);
    if (targets.empty()) return Fail(Named("既に全ての%sが選択されています。", word));
    for (int index : targets) {
        std::unique_ptr<CUndoRedoCommand> command = CreateSelectCommand(index, true);
        if (!command || !command->Execute()) return false;
        m_commands.push_back(std::move(command));
    }
    RefreshAll();
    return true;
}

bool CSupportCustomListSelectBetween::ExecuteOperation(const std::string&) {
    CBaseDataPtrArray& array = *GetItemArray();
    const int current = array.GetCurrentIndex();
    CUndoRedoCommand::LastError().clear();
    if (m_index == current || m_index < 0 || m_index >= array.GetSize()) return false;
    // The range includes both ends, and elements outside it are deselected. With edit element 2
    // and index 5 in a list of 8, elements 3 to 5 become selected and 0, 1, 6 and 7 deselected,
    // with a command only for those that differ.
    const int low = std::min(m_index, current), high = std::max(m_index, current);
    for (int i = 0; i < array.GetSize(); ++i) {
        const bool wanted = i >= low && i <= high;
        if (i == current || array.GetAt(i)->IsSelected() == wanted) continue;
        std::unique_ptr<CUndoRedoCommand> command = CreateSelectCommand(i, wanted);
        if (command && command->Execute()) m_commands.push_back(std::move(command));
    }
    // A refused command may have left its text here; skipping an element, or finding nothing to
    // change, is not reported as an error.
    CUndoRedoCommand::LastError().clear();
    if (m_commands.empty()) return false;
    RefreshAll();
    return true;
}

// ---- Change the edit element ----

void CSupportCustomListChangeEditSingle::SetEditIndex(int index, int) { GetItemArray()->SetCurrentIndex(index); }

bool CSupportCustomListChangeEditSingle::ExecuteOperation(const std::string& word) {
    CBaseDataPtrArray& array = *GetItemArray();
    const std::vector<unsigned> targets = CollectTargets();
    const int current = array.GetCurrentIndex();
    // Refused only when the edit element is also the single target. With more elements selected,
    // choosing it again still clears the others.
    if (targets.size() == 1 && int(targets[0]) == m_new && m_new == current)
        return Fail(Named("既に編集%sとなっています。", word));
    if (m_new < 0 || m_new >= array.GetSize()) return Fail(Named("指定%sが範囲外です。", word));
    m_cleared.clear();
    m_old = current;
    m_oldSelected = current >= 0 && array.GetAt(current)->IsSelected();
    // Deselects all targets but lists only those other than the old edit element, whose flag is
    // kept apart in m_oldSelected.
    for (unsigned t : targets) {
        array.GetAt(int(t))->SetSelected(false);
        if (int(t) != current) m_cleared.push_back(int(t));
    }
    array.ClearCurrent();
    // The second value is 0 on the first run, 1 on undo and 2 on redo; the SetEditIndex above
    // ignores it.
    SetEditIndex(m_new, 0);
    // When no other element lost its selection, refreshing a single item is enough.
    if (m_refresh) m_cleared.empty() ? RefreshItem(m_old, 1) : RefreshAll(1);
    return true;
}

void CSupportCustomListChangeEditSingle::UndoOperation() {
    CBaseDataPtrArray& array = *GetItemArray();
    array.ClearCurrent();
    for (int index : m_cleared) array.GetAt(index)->SetSelected(true);
    if (m_old >= 0) array.GetAt(m_old)->SetSelected(m_oldSelected);
    SetEditIndex(m_old, 1);
    if (m_refresh) m_cleared.empty() ? RefreshItem(m_new, 0) : RefreshAll(0);
}

// Repeats the first run from the recorded indices instead of collecting the targets again, since
// undo brought back exactly these flags.
void CSupportCustomListChangeEditSingle::RedoOperation() {
    CBaseDataPtrArray& array = *GetItemArray();
    array.ClearCurrent();
    for (int index : m_cleared) array.GetAt(index)->SetSelected(false);
    if (m_old >= 0) array.GetAt(m_old)->SetSelected(false);
    SetEditIndex(m_new, 2);
    if (m_refresh) m_cleared.empty() ? RefreshItem(m_old, 0) : RefreshAll(0);
}

// ---- Change the edit element, keeping the selection ----

void CSupportCustomListChangeEditHoldSelect::SetEditIndex(int index, int) { GetItemArray()->SetCurrentIndex(index); }

bool CSupportCustomListChangeEditHoldSelect::ExecuteOperation(const std::string& word) {
    CBaseDataPtrArray& array = *GetItemArray();
    CUndoRedoCommand::LastError().clear();
    // Choosing the present edit element, or having none, is refused without a message, as the
    // error text was just cleared.
    if (m_index == array.GetCurrentIndex() || array.GetCurrentIndex() < 0) return false;
    if (m_index < 0 || m_index >= array.GetSize()) return Fail(Named("指定%sが範囲外です。", word));
    // An unselected target is first selected by a command of its own. m_select stays null when the
    // target was selected already, and undo tells the two cases apart by that.
    if (!array.GetAt(m_index)->IsSelected()) {
        m_select = CreateSelectCommand(m_index, true);
        if (!m_select || !m_select->Execute()) {
            m_select.reset();
            return false;
        }
    }
    MakeEdit(0);
    return true;
}

// Exchanges the roles of two elements: the target becomes the edit element and loses its selection
// flag, and the old edit element becomes selected in its place. With edit element 1, selection 3
// and 4 and target 3, the result is edit element 3 and selection 1 and 4. The old state is read on
// each call, so a redo records it afresh.
void CSupportCustomListChangeEditHoldSelect::MakeEdit(int phase) {
    CBaseDataPtrArray& array = *GetItemArray();
    m_old = array.GetCurrentIndex();
    m_oldSelected = array.GetAt(m_old)->IsSelected();
    array.ClearCurrent();
    array.GetAt(m_index)->SetSelected(false);
    SetEditIndex(m_index, phase);
    array.GetAt(m_old)->SetSelected(true);
    RefreshItem(m_old, 0);
}

void CSupportCustomListChangeEditHoldSelect::UndoOperation() {
    CBaseDataPtrArray& array = *GetItemArray();
    array.ClearCurrent();
    array.GetAt(m_old)->SetSelected(m_oldSelected);
    SetEditIndex(m_old, 1);
    // MakeEdit took the target's flag away. Undoing m_select brings back the unselected state from
    // before the operation; without m_select the target had been selected, so the flag is set
    // directly.
    if (m_select)
        m_select->Undo();
    else
        array.GetAt(m_index)->SetSelected(true);
    RefreshItem(m_index, 0);
}

void CSupportCustomListChangeEditHoldSelect::RedoOperation() {
    if (m_select) m_select->Redo();
    MakeEdit(2);
}

int64_t CSupportCustomListChangeEditHoldSelect::GetOperationSize(bool recompute) {
    return m_select ? m_select->GetSize(recompute) : 0;
}

// ---- Move the edit element ----

int CSupportCustomListChangeEditSingleConstant::TargetIndex() {
    CBaseDataPtrArray& array = *GetItemArray();
    const int c = array.GetCurrentIndex(), n = array.GetSize();
    int index = c;
    switch (m_kind) {
    case 0: index = 0; break;
    case 1: index = c - 1; break;
    case 2: index = c + 1; break;
    case 3: index = n - 1; break;
    case 4: index = c > 0 ? c - 1 : n - 1; break;
    case 5: index = c < n - 1 ? c + 1 : 0; break;
    case 6: index = array.GetPrevGroupHead(c); break;
    case 7: index = array.GetNextGroupHead(c); break;
    case 8:
    case 9: {
        const int step = m_kind == 8 ? -1 : 1;
        // Adding n keeps the remainder from going negative: with n 5, c 0 and step -1 the walk
        // starts at (0 - 1 + 5) % 5 = 4. Coming round to c means that no other element was
        // accepted.
        for (int i = (c + step + n) % n; i != c; i = (i + step + n) % n)
            if (CanBecomeEdit(i)) return i;
        return c;
    }
    default: break;
    }
    // Kinds without wrap-around stop at the ends: previous from 0 gives -1 and is held at 0. The
    // upper bound is kept at 0 for an empty list because std::clamp needs it not to lie below the
    // lower one.
    return std::clamp(index, 0, std::max(n - 1, 0));
}

// Only picks the index and leaves the change to an inner command. That command is kept only if it
// succeeded, so undo, redo and size have nothing to pass on after a failure.
bool CSupportCustomListChangeEditSingleConstant::ExecuteOperation() {
    const int n = GetItemArray()->GetSize();
    m_inner = CreateChangeEditCommand(TargetIndex(), n - 1);
    if (!m_inner || !m_inner->Execute()) {
        m_inner.reset();
        return false;
    }
    return true;
}

void CSupportCustomListChangeEditSingleConstant::UndoOperation() {
    if (m_inner) m_inner->Undo();
}

void CSupportCustomListChangeEditSingleConstant::RedoOperation() {
    if (m_inner) m_inner->Redo();
}

int64_t CSupportCustomListChangeEditSingleConstant::GetOperationSize(bool recompute) {
    return m_inner ? m_inner->GetSize(recompute) : 0;
}

void CSupportCustomListChangeEditSingleConstant::UpdateCmdUI(int kind, const CBaseDataPtrArray& array, CCmdUI& ui) {
    if (kind >= 10) return;
    const int c = array.GetCurrentIndex(), n = array.GetSize();
    if (c < 0) return ui.Enable(false);
    // With two or more elements selected, first and last are enabled even if the edit element is
    // already there, unlike in the checks below.
    if (array.GetSelectedCount() >= 2 && (kind == 0 || kind == 3)) return ui.Enable(true);
    switch (kind) {
    case 0: return ui.Enable(c != 0);
    case 1: return ui.Enable(c > 0);
    case 2: return ui.Enable(c < n - 1);
    case 3: return ui.Enable(c != n - 1);
    case 6: return ui.Enable(array.GetPrevGroupHead(c) != c);
    case 7: return ui.Enable(array.GetNextGroupHead(c) != c);
    // Kinds 4, 5, 8 and 9 wrap around, so they need just a second element and not a certain
    // position.
    default: return ui.Enable(n > 1);
    }
}

// ---- Drag ----

bool CSupportCustomListDrag::ExecuteOperation() {
    if (m_offset == 0) return Fail("移動量が0です。");
    CBaseDataPtrArray& array = *GetItemArray();
    if (m_anchor < 0 || m_anchor >= array.GetSize()) return Fail("移動量が0です。");
    std::vector<unsigned> moved;
    // A drag stays on one level. If the anchor is a group member, only targets within that group
    // move: with the head at 2 and 3 children, elements 3 to 5 are looked at. Otherwise only
    // ungrouped targets move.
    if (array.IsGrouped(m_anchor)) {
        const int head = array.FindGroupHead(m_anchor);
        for (int i = head + 1; i <= head + array.CountChildren(head); ++i)
            if (IsSelectedOrCurrent(array, i)) moved.push_back(unsigned(i));
    } else {
        for (int i = 0; i < array.GetSize(); ++i)
            if (!array.IsGrouped(i) && IsSelectedOrCurrent(array, i)) moved.push_back(unsigned(i));
    }
    // Copied before the move, because the same vector is handed to the move functions and its
    // content afterwards is kept as the places undo starts from.
    m_start = moved;
    {
        CurrentKeeper keep(array);
        if (m_offset < 0)
            array.MoveItemsUp(moved, -m_offset, true);
        else
            array.MoveItemsDown(moved, m_offset, true);
    }
    m_moved = moved;
    RefreshAll();
    return true;
}

void CSupportCustomListDrag::UndoOperation() {
    CBaseDataPtrArray& array = *GetItemArray();
    {
        CurrentKeeper keep(array);
        // The order keeps the places still to be handled valid. If c and d in a b c d moved up by
        // one to give a c d b, undo takes d from 2 to 3 first and then c from 1 to 2. Starting
        // with c would push d off its recorded place. After a move down the order is reversed for
        // the same reason.
        if (m_offset < 0)
            for (size_t i = m_moved.size(); i-- > 0;) array.MoveItem(int(m_moved[i]), int(m_start[i]), false);
        else
            for (size_t i = 0; i < m_moved.size(); ++i) array.MoveItem(int(m_moved[i]), int(m_start[i]), false);
    }
    m_start.clear();
    RefreshAll();
}

// ---- Sort ----

int CSupportCustomListSort::Move(std::vector<unsigned>& indices) {
    CBaseDataPtrArray& array = *GetItemArray();
    if (indices.empty()) return 0;
    switch (m_kind) {
    case 0: return array.MoveItemsUp(indices, 0, true);
    case 1: return array.MoveItemsUp(indices, 1, true);
    case 2: return array.MoveItemsDown(indices, 1, true);
    default: return array.MoveItemsDown(indices, 0, true);
    }
}

bool CSupportCustomListSort::ExecuteOperation() {
    CBaseDataPtrArray& array = *GetItemArray();
    std::vector<unsigned> members, tops;
    for (unsigned t : CollectTargets()) (array.IsGrouped(int(t)) ? members : tops).push_back(t);
    int moved = 0;
    {
        // Members move first, within their groups, and the ungrouped elements follow. The other
        // way round, a moving group would shift its members and make their collected indices
        // wrong.
        CurrentKeeper keep(array);
        m_memberStart = members;
        moved = Move(members);
        m_topStart = tops;
        moved = std::max(moved, Move(tops));
    }
    // Refused only if neither level moved; the start places are dropped, as there is nothing to
    // undo.
    if (moved == 0) {
        m_topStart.clear();
        m_memberStart.clear();
        return Fail("これ以上は移動出来ません。");
    }
    RefreshAll();
    return true;
}

// Pairs both vectors by position, so they must list the same elements in the same order. When the
// counts differ nothing is moved. The direction of the loop follows the same rule as the undo of a
// drag.
void CSupportCustomListSort::MoveBack(std::vector<unsigned> now, const std::vector<unsigned>& start) {
    CBaseDataPtrArray& array = *GetItemArray();
    if (now.size() != start.size()) return;
    if (m_kind <= 1)
        for (size_t i = now.size(); i-- > 0;) array.MoveItem(int(now[i]), int(start[i]), false);
    else
        for (size_t i = 0; i < now.size(); ++i) array.MoveItem(int(now[i]), int(start[i]), false);
}

void CSupportCustomListSort::UndoOperation() {
    CBaseDataPtrArray& array = *GetItemArray();
    // Read before CurrentKeeper clears the current mark, as the collecting below still has to
    // recognise this element.
    const CBaseData* current = array.GetCurrentElement();
    // Targets collected anew at their places, grouped or not.
    auto targets = [&](bool grouped) {
        std::vector<unsigned> found;
        for (int i = 0; i < array.GetSize(); ++i) {
            const CBaseData* element = array.GetAt(i);
            if (element->IsGrouped() == grouped && (element->IsSelected() || element == current))
                found.push_back(unsigned(i));
        }
        return found;
    };
    {
        CurrentKeeper keep(array);
        // The reverse of the order in ExecuteOperation: once the groups stand at their old places,
        // the members' start indices are right again. The members are collected only after the
        // first call for that reason.
        MoveBack(targets(false), m_topStart);
        MoveBack(targets(true), m_memberStart);
    }
    m_topStart.clear();
    m_memberStart.clear();
    RefreshAll();
}

void CSupportCustomListSort::UpdateCmdUI(int kind, const CBaseDataPtrArray& array, CCmdUI& ui) {
    if (kind >= 4) return;
    const int c = array.GetCurrentIndex();
    // With several elements selected all four kinds are enabled without looking at siblings;
    // otherwise the edit element needs a sibling in the direction of the move.
    if (array.GetSelectedCount() > 1) return ui.Enable(true);
    if (c < 0) return ui.Enable(false);
    ui.Enable(kind >= 2 ? array.GetNextSibling(c) != -1 : array.GetPrevSibling(c) != -1);
}

// ---- Reverse ----

void CSupportCustomListSortInvert::UpdateCmdUI(const CBaseDataPtrArray& array, CCmdUI& ui) {
    ui.Enable(array.GetSelectedCount() >= 2);
}

bool CSupportCustomListSortInvert::ExecuteOperation() {
    CBaseDataPtrArray& array = *GetItemArray();
    std::vector<int> tops;
    for (unsigned t : CollectTargets())
        if (!array.IsGrouped(int(t))) tops.push_back(int(t));
    if (tops.size() < 2) return Fail("選択レイヤ（子グループを除く）が2つ以上存在していません。");
    // The order wanted: at each target's place the next target from the end,
    // with its members.
    std::vector<CBaseData*> order;
    // Example: A, B with one member b, and C, with A, B and C as targets, sit at places 0, 1 and
    // 3. The places take C, then B with b, then A, which gives C, B, b, A.
    size_t next = tops.size();
    for (int i = 0; i < array.GetSize(); ++i) {
        if (std::find(tops.begin(), tops.end(), i) == tops.end()) {
            order.push_back(array.GetAt(i));
            continue;
        }
        const int source = tops[--next];
        for (int k = source; k <= source + array.CountChildren(source); ++k) order.push_back(array.GetAt(k));
        // Skips the members of the target that stood here; they enter the order together with
        // their own head.
        i += array.CountChildren(i);
    }
    {
        CurrentKeeper keep(array);
        // Fills the list from the front, so the places before p are final. Behind a group head the
        // whole group is stepped over, and only heads and single elements are looked up in the
        // order.
        for (int p = 0; p < array.GetSize();) {
            const int k = array.IndexOf(order[size_t(p)]);
            if (k != p) array.MoveItem(k, p, false);
            p += array.IsGroupHead(p) ? 1 + array.CountChildren(p) : 1;
        }
    }
    RefreshAll();
    return true;
}

// ---- Group ----

void CSupportCustomListGroup::UpdateCmdUI(const CBaseDataPtrArray& array, CCmdUI& ui) {
    const int c = array.GetCurrentIndex();
    // Element 0 has no element before it that could be its group head, so nothing is offered when
    // it is selected or is the edit element.
    if (c <= 0 || array.GetAt(0)->IsSelected()) {
        // A menu item keeps its mark from the last update otherwise.
        ui.SetCheck(0);
        return ui.Enable(false);
    }
    ui.Enable(true);
    const int selected = array.GetSelectedCount();
    // Checked only if the selection is not empty and all of it is grouped; a mixed selection shows
    // no mark.
    ui.SetCheck(selected > 0 && selected == array.GetSelectedGroupedCount() ? 1 : 0);
}

std::vector<unsigned> CSupportCustomListGroup::Targets() {
    // An m_index other than -1 names one element, whatever is selected.
    if (m_index != -1) return {unsigned(m_index)};
    return CollectTargets();
}

bool CSupportCustomListGroup::ExecuteOperation() {
    CBaseDataPtrArray& array = *GetItemArray();
    const std::vector<unsigned> targets = Targets();
    CUndoRedoCommand::LastError().clear();
    // Looking at the two ends is enough because the targets are in ascending order: the first
    // shows whether element 0 is among them, the last whether the list is long enough.
    if (targets.empty() || targets[0] == 0 || int(targets.back()) >= array.GetSize()) return false;
    bool differs = false;
    // One target that would change is enough; the others may already have the wanted state.
    for (unsigned t : targets) differs = differs || array.GetAt(int(t))->IsGrouped() != m_group;
    if (!differs) return Fail("グループ化処理後の結果が変わりそうにありません（＾＾；");
    m_saved.clear();
    for (unsigned t : targets) {
        m_saved.push_back(array.GetAt(int(t))->IsGrouped() ? 1 : 0);
        array.GetAt(int(t))->SetGrouped(m_group);
    }
    if (m_refresh) RefreshAll();
    return true;
}

// Exchanges the saved flags with the present ones, so one call undoes the grouping and the next
// redoes it. The targets are collected again and matched to m_saved by position, which needs the
// same selection as when the flags were saved.
void CSupportCustomListGroup::SwapValues() {
    CBaseDataPtrArray& array = *GetItemArray();
    const std::vector<unsigned> targets = Targets();
    for (size_t i = 0; i < targets.size() && i < m_saved.size(); ++i) {
        CBaseData& element = *array.GetAt(int(targets[i]));
        const uint8_t now = element.IsGrouped() ? 1 : 0;
        element.SetGrouped(m_saved[i] != 0);
        m_saved[i] = now;
    }
    if (m_refresh) RefreshAll();
}

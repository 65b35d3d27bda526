/*
 * Undoable commands that add, remove, cut, paste and rename groups or put new ones between
 * neighbours. Execute returns false when it has nothing to work on; otherwise it makes the change
 * and leaves what Undo and Redo need: an index, a saved selection, a nested remove command or
 * swapped names. Groups are found by index, so the commands have to be undone in the reverse of
 * the order they ran in. Where an index no longer fits, out_of_range is thrown.
 */
#include "capturegroup/CCaptureGroupCommandGroups.h"

#include <algorithm>
#include <stdexcept>

#include "capture/CaptureArrays.h"
#include "capture/CaptureCommandHelpers.h"
#include "capturegroup/CCaptureGroupCommandParts.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "capturegroup/CaptureGroupClipboard.h"
#include "capturegroup/ICaptureGroupHost.h"

// ---- Add ----

bool CCaptureGroupCommandGroupAdd::Execute() {
    if (!GetGroupData()) return false;
    // The first run is a redo as well, so both find the index and set the selection in the same
    // way.
    Redo();
    return true;
}

void CCaptureGroupCommandGroupAdd::Redo() {
    CCaptureGroupGroupData* data = GetGroupData();
    if (!data) throw std::out_of_range("no group data");
    m_index = data->AddGroup();
    SelectOnly(data->GetGroups(), m_index, false);
    if (m_refresh) UpdateViews(0);
}

void CCaptureGroupCommandGroupAdd::Undo() {
    CCaptureGroupGroupData* data = GetGroupData();
    if (!data || m_index < 0 || m_index >= data->GetGroupCount()) throw std::out_of_range("the added group is gone");
    data->GetGroups().DeselectAll();
    // The removed group is not kept, because Redo makes a new one; stepping the counter back below
    // is what lets that one get the same name.
    data->GetGroups().RemoveElement(m_index, true);
    data->SetGroupNameCounter(data->GetGroupNameCounter() - 1);
    if (m_refresh) UpdateViews(0);
}

// ---- Remove, cut ----

int64_t CCaptureGroupCommandGroupRemove::GetSize() const {
    int64_t size = sizeof(*this) + GetSelectionSize();
    // Removed groups are held by the support while they are out of the array, so their memory
    // counts here; empty slots are skipped.
    for (const auto& group : m_support.GetRemoved())
        if (group) size += static_cast<const CCaptureGroupGroup&>(*group).GetSize(true);
    return size;
}

bool CCaptureGroupCommandGroupCut::Execute() {
    // Undo and Redo use this pointer without a test, so they may run only after Execute.
    m_remove = std::make_unique<CCaptureGroupCommandGroupRemove>();
    return m_remove->Execute();
}

// ---- Middle groups ----

CCaptureGroupGroup* MakeMiddleGroup(const CCaptureGroupGroup& a, const CCaptureGroupGroup& b) {
    auto* middle = new CCaptureGroupGroup;
    middle->m_name = a.m_name + "+";
    // The larger count keeps the parts that only one group has: with 3 parts in a and 5 in b,
    // three are averaged and the last two are copied from b.
    const int count = std::max(a.GetPartCount(), b.GetPartCount());
    for (int k = 0; k < count; ++k) {
        auto* part = new CCaptureGroupPart;
        if (k < a.GetPartCount()) {
            part->CopyAttributes(*a.GetPart(k));
            if (k < b.GetPartCount()) {
                const CPoint pa = a.GetPart(k)->m_dest, pb = b.GetPart(k)->m_dest;
                // The sum is made in 64 bits so that two large coordinates cannot overflow int.
                // Halves are cut toward zero: 10 and 13 give 11, -3 and 0 give -1.
                part->m_dest = CPoint(int((int64_t(pa.x) + pb.x) / 2), int((int64_t(pa.y) + pb.y) / 2));
            }
        } else {
            part->CopyAttributes(*b.GetPart(k));
        }
        middle->GetParts().InsertElement(k, part, false, false);
    }
    return middle;
}

bool CCaptureGroupCommandGroupMiddle::Execute() {
    if (!GetTargetArray()) return false;
    SaveSelection();
    Redo();
    return true;
}

void CCaptureGroupCommandGroupMiddle::Redo() {
    // The selection has to be back first, because the loop tests the live selected flags and the
    // current index of each successor.
    RestoreSelection(false);
    m_inserted.clear();
    CBaseDataPtrArray& groups = *GetTargetArray();
    const std::vector<unsigned>& snapshot = GetSavedIndices();
    // Going from the back keeps the lower indices valid while groups are inserted, which relies on
    // the saved indices ascending. With 0, 1 and 2 selected out of three groups, 2 has no
    // successor, 1 inserts at 2 and 0 inserts at 1, so m_inserted becomes 2, 1.
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        const int i = int(*it);
        if (i + 1 >= groups.GetSize()) continue;
        CBaseData* next = groups.GetAt(i + 1);
        if (!next->IsSelected() && groups.GetCurrentIndex() != i + 1) continue;
        CCaptureGroupGroup* middle = MakeMiddleGroup(static_cast<const CCaptureGroupGroup&>(*groups.GetAt(i)),
                                                     static_cast<const CCaptureGroupGroup&>(*next));
        groups.InsertElement(i + 1, middle, true, false);
        middle->SetSelected(false);
        m_inserted.push_back(unsigned(i + 1));
    }
    UpdateViews(0);
}

void CCaptureGroupCommandGroupMiddle::Undo() {
    CBaseDataPtrArray& groups = *GetTargetArray();
    groups.DeselectAll();
    // Each index holds only for the layout right after its own insertion, so the last one goes
    // first: for 2, 1 the group at 1 is removed, which moves the other back to 2.
    for (auto it = m_inserted.rbegin(); it != m_inserted.rend(); ++it) {
        if (int(*it) >= groups.GetSize()) throw std::out_of_range("an in-between group is gone");
        groups.RemoveElement(int(*it), true);
    }
    m_inserted.clear();
    RestoreSelection(false);
    UpdateViews(0);
}

// ---- Paste ----

CCaptureGroupCommandGroupPaste::CCaptureGroupCommandGroupPaste() = default;
CCaptureGroupCommandGroupPaste::~CCaptureGroupCommandGroupPaste() = default;

bool CCaptureGroupCommandGroupPaste::Execute() {
    CCaptureGroupGroupData* data = GetGroupData();
    if (!data) return false;
    CCaptureGroupGroupData received;
    if (!ReadCaptureGroupGroupsFromClipboard(received)) return false;
    // Taking elements out with false passes their ownership on, so the groups outlive the local
    // data; always taking the first keeps their order.
    std::vector<std::unique_ptr<CBaseData>> pasted;
    while (received.GetGroupCount() > 0) pasted.emplace_back(received.GetGroups().RemoveElement(0, false));
    InsertPasted(data->GetGroups(), pasted);
    // Saved after the insertion, this is the selection of the pasted groups, by which the first
    // Undo finds what to remove.
    SaveSelection();
    UpdateViews(0);
    return true;
}

void CCaptureGroupCommandGroupPaste::Undo() {
    // The first undo builds a remove command that then holds the pasted groups; later undos replay
    // it. Redo undoes that command and so never reads the clipboard again.
    if (!m_remove) {
        RestoreSelection(true);
        m_remove = std::make_unique<CCaptureGroupCommandGroupRemove>();
        m_remove->SetUpdateViews(false);
        m_remove->Execute();
    } else {
        m_remove->Redo();
    }
    UpdateViews(0);
}

void CCaptureGroupCommandGroupPaste::Redo() {
    if (m_remove) m_remove->Undo();
    UpdateViews(0);
}

int64_t CCaptureGroupCommandGroupPaste::GetSize() const {
    return sizeof(*this) + GetSelectionSize() + (m_remove ? m_remove->GetSize() : 0);
}

// ---- Property ----

CCaptureGroupCommandGroupProperty::CCaptureGroupCommandGroupProperty(uint8_t kind) : m_kind(kind) {}
// Defined here because the header only declares the group and part property types that the
// unique_ptr members destroy.
CCaptureGroupCommandGroupProperty::~CCaptureGroupCommandGroupProperty() = default;

std::unique_ptr<CCaptureGroupCommandGroupProperty> CCaptureGroupCommandGroupProperty::CreateRename(
    const CCaptureGroupGroupData& data, int index, const std::string& name) {
    if (index < 0 || index >= data.GetGroupCount() || data.GetGroup(index)->m_name == name) return nullptr;
    auto command = std::make_unique<CCaptureGroupCommandGroupProperty>(1);
    // This group is only a carrier for the name and never enters the group array.
    auto values = std::make_unique<CCaptureGroupGroup>();
    values->m_name = name;
    command->AddRecord(index, std::move(values));
    return command;
}

void CCaptureGroupCommandGroupProperty::AddRecord(int index, std::unique_ptr<CCaptureGroupGroup> values) {
    m_records.push_back({index, std::move(values)});
}

void CCaptureGroupCommandGroupProperty::SetSubCommand(std::unique_ptr<CCaptureGroupCommandPartProperty> command) {
    m_sub = std::move(command);
}

bool CCaptureGroupCommandGroupProperty::Execute() {
    if (m_records.empty() && !m_sub) {
        CaptureErrorText() = "変更はありません。";
        return false;
    }
    if (!GetGroupData()) return false;
    Apply(0);
    return true;
}

// Swapping serves all three modes: with the group named A and the record B, a run leaves B and A,
// and the next swap restores them. Only the sub-command has to be told the mode.
void CCaptureGroupCommandGroupProperty::Apply(int mode) {
    CCaptureGroupGroupData* data = GetGroupData();
    if (!data) throw std::out_of_range("no group data");
    if (m_sub) {
        m_sub->SetRefresh(false);
        if (mode == 0) {
            // A sub-command that changed nothing is dropped, so that no later undo or redo runs
            // it.
            if (!m_sub->Execute()) m_sub.reset();
        } else if (mode == 1) {
            m_sub->Undo();
        } else {
            m_sub->Redo();
        }
    }
    if (m_kind <= 1)
        for (CProperty& record : m_records) {
            if (record.index < 0 || record.index >= data->GetGroupCount())
                throw std::out_of_range("a changed group is gone");
            std::swap(data->GetGroup(record.index)->m_name, record.group->m_name);
        }
    if (ICaptureGroupHost* host = GetCaptureGroupHost()) {
        // A changed name shows only in the lists; the destination is redrawn just when part values
        // changed too.
        if (m_sub) {
            host->AddGroupChange();
            host->RedrawDestination();
        }
        host->RedrawLists();
    }
}

int64_t CCaptureGroupCommandGroupProperty::GetSize() const {
    int64_t size = sizeof(*this) + (m_sub ? m_sub->GetSize() : 0);
    for (const CProperty& record : m_records) size += sizeof(CProperty) + record.group->GetSize(true);
    return size;
}

std::string CCaptureGroupCommandGroupProperty::GetName() const {
    switch (m_kind) {
    case 0: return "グループのプロパティ変更";
    case 1: return "グループ名変更";
    default: return {};
    }
}

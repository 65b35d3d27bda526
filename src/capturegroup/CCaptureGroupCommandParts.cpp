/*
 * Undoable commands that remove, cut, move, duplicate, join, paste and change the parts of a
 * group. A command keeps the index of its group, and most undos and redos select that group again
 * before touching its parts. Paste is built from other commands: an add when there is no group
 * yet, and a remove that holds the pasted parts while they are undone. The property command swaps
 * values between parts and records, so one routine runs it in both directions.
 */
#include "capturegroup/CCaptureGroupCommandParts.h"

#include <iterator>
#include <stdexcept>
#include <utility>

#include "capture/CaptureCommandHelpers.h"
#include "capturegroup/CCaptureGroupCommandGroups.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "capturegroup/CaptureGroupClipboard.h"
#include "capturegroup/ICaptureGroupHost.h"
#include "undo/CUndoRedoCommand.h"

// ---- Remove, cut ----

bool CCaptureGroupCommandPartRemove::Execute() {
    CCaptureGroupGroupData* data = GetGroupData();
    // The window keeps a group current whenever groups exist; should none
    // be, the first one is the one worked on.
    if (data && data->GetGroupCount() > 0 && !data->GetCurrentGroup()) data->SelectGroup(0, false);
    // The locks are checked over the whole group before anything is removed, so a refusal leaves
    // all parts in place. The current part counts even when it is not selected.
    if (const CCaptureGroupGroup* group = data ? data->GetCurrentGroup() : nullptr) {
        const CBaseDataPtrArray& parts = group->GetParts();
        for (int i = 0; i < parts.GetSize(); ++i) {
            const auto& part = static_cast<const CCaptureGroupPart&>(*parts.GetAt(i));
            if (m_checkLocks && (part.IsSelected() || parts.GetCurrentIndex() == i) && part.m_lock) {
                CaptureErrorText() = "ロックされたパーツは削除できません。";
                return false;
            }
        }
        // A group index the command already has is kept. If it is still negative after this, there
        // was no group to take and the support is not run.
        if (GetGroupIndex() < 0) TakeCurrentGroup();
    }
    return GetGroupIndex() >= 0 && m_support.Execute(*this);
}

void CCaptureGroupCommandPartRemove::Undo() {
    // Part indices mean something only within the command's own group, and another group may have
    // become current since the last run, so the own group is selected before the support works.
    SelectOwnGroup();
    m_support.Undo(*this);
}

void CCaptureGroupCommandPartRemove::Redo() {
    SelectOwnGroup();
    m_support.Redo(*this);
}

int64_t CCaptureGroupCommandPartRemove::GetSize() const {
    int64_t size = sizeof(*this) + GetSelectionSize();
    for (const auto& part : m_support.GetRemoved())
        if (part) size += static_cast<const CCaptureGroupPart&>(*part).GetSize(true);
    return size;
}

bool CCaptureGroupCommandPartCut::Execute() {
    // The nested remove keeps its lock check on, so a locked part refuses the cut with the same
    // error text.
    m_remove = std::make_unique<CCaptureGroupCommandPartRemove>();
    return m_remove->Execute();
}

// ---- Drag, replicate ----

void CCaptureGroupCommandPartDrag::Undo() {
    // As for the remove, the own group comes first; the support replays a move by positions in
    // that group's array.
    SelectOwnGroup();
    m_support.Undo(*this);
}

void CCaptureGroupCommandPartDrag::Redo() {
    SelectOwnGroup();
    m_support.Redo(*this);
}

void CCaptureGroupCommandPartReplicate::Undo() {
    SelectOwnGroup();
    m_support.Undo(*this);
}

void CCaptureGroupCommandPartReplicate::Redo() {
    SelectOwnGroup();
    m_support.Redo(*this);
}

// ---- Grouping ----

CCaptureGroupCommandPartGroup::CCaptureGroupCommandPartGroup(int index, uint8_t group, int groupIndex)
    : CSupportCustomListGroup(index, group != 0), m_index(index), m_group(group) {
    // With the default of -1 the group index is left as the base class set it.
    if (groupIndex >= 0) SetGroupIndex(groupIndex);
}

bool CCaptureGroupCommandPartGroup::Execute() {
    if (GetGroupIndex() < 0) return false;
    if (ExecuteOperation()) return true;
    // The list operation reports its failure in the undo module's text, which is copied to where
    // the capture commands report theirs.
    CaptureErrorText() = CUndoRedoCommand::LastError();
    return false;
}

void CCaptureGroupCommandPartGroup::Undo() {
    // When a property command carries this one, the flag is off and the current group stays as it
    // is; UpdateViews stays silent by the same flag, which also covers RefreshAll.
    if (m_selectAndRefresh) SelectOwnGroup();
    UndoOperation();
}

void CCaptureGroupCommandPartGroup::Redo() {
    if (m_selectAndRefresh) SelectOwnGroup();
    RedoOperation();
}

void CCaptureGroupCommandPartGroup::UpdateViews(uint8_t kind) {
    if (m_selectAndRefresh) CCaptureGroupCommandPart::UpdateViews(kind);
}

std::string CCaptureGroupCommandPartGroup::GetName() const {
    if (m_group != 0) return m_index == -1 ? "選択パーツをグループ化" : "パーツをグループ化";
    return m_index == -1 ? "選択パーツをグループ化を解除" : "パーツのグループ化を解除";
}

// ---- Paste ----

CCaptureGroupCommandPartPaste::CCaptureGroupCommandPartPaste() = default;
CCaptureGroupCommandPartPaste::~CCaptureGroupCommandPartPaste() = default;

bool CCaptureGroupCommandPartPaste::Execute() {
    CCaptureGroupGroupData* data = GetGroupData();
    if (!data) return false;
    CCaptureGroupGroup received;
    if (!ReadCaptureGroupPartsFromClipboard(received)) return false;
    // The clipboard has been read by now, so a failed paste leaves no empty group behind. m_add
    // stays set only if this paste made the group, which tells Undo to take it away again.
    if (data->GetGroupCount() == 0) {
        m_add = std::make_unique<CCaptureGroupCommandGroupAdd>();
        m_add->SetRefresh(false);
        if (!m_add->Execute()) {
            m_add.reset();
            return false;
        }
    }
    if (!data->GetCurrentGroup()) data->SelectGroup(0, false);
    // Taken only now, because a group added above has no index before.
    TakeCurrentGroup();
    std::vector<std::unique_ptr<CBaseData>> pasted;
    while (received.GetPartCount() > 0) {
        pasted.emplace_back(received.GetParts().RemoveElement(0, false));
        // The flag joins a part to the one above it, which is a different part at the new place.
        // It is cleared on every part, so joins among the pasted parts are dropped too.
        pasted.back()->SetGrouped(false);
        pasted.back()->SetGroupOpen(true);
    }
    InsertPasted(GetOwnGroup().GetParts(), pasted);
    SaveSelection();
    UpdateViews(0);
    return true;
}

void CCaptureGroupCommandPartPaste::Undo() {
    if (m_remove) {
        m_remove->Redo();
    } else {
        SelectOwnGroup();
        // Selects the pasted parts again as saved by Execute, since the remove works on the
        // selection.
        RestoreSelection(true);
        m_remove = std::make_unique<CCaptureGroupCommandPartRemove>();
        m_remove->SetUpdateViews(false);
        // With the check on, one locked part among the pasted ones would make the remove refuse
        // and the paste could not be undone.
        m_remove->SetCheckLocks(false);
        m_remove->Execute();
    }
    // The added group goes last, as the remove still needs it; Redo mirrors this and brings the
    // group back before its parts.
    if (m_add) m_add->Undo();
    UpdateViews(0);
}

void CCaptureGroupCommandPartPaste::Redo() {
    if (m_add) m_add->Redo();
    if (m_remove) m_remove->Undo();
    UpdateViews(0);
}

int64_t CCaptureGroupCommandPartPaste::GetSize() const {
    return sizeof(*this) + GetSelectionSize() + (m_add ? m_add->GetSize() : 0) + (m_remove ? m_remove->GetSize() : 0);
}

// ---- Property ----

namespace {

template <class T>
void Swap(T& a, T& b) {
    std::swap(a, b);
}

// Exchanges the kind's values between the part and the record.
void ExchangePartValues(int kind, CCaptureGroupPart& part, CCaptureGroupPart& record) {
    // Each exchange is its own inverse: a part with alpha 255 and a record with 128 become 128 and
    // 255, and a second call restores both.
    switch (kind) {
    case 0: {
        // A full exchange goes through a third part, so it covers exactly what CopyAttributes
        // copies.
        CCaptureGroupPart saved;
        saved.CopyAttributes(part);
        part.CopyAttributes(record);
        record.CopyAttributes(saved);
        return;
    }
    case 1: return Swap(part.m_use, record.m_use);
    case 2: return Swap(part.m_lock, record.m_lock);
    // These kinds exchange the whole point, so a record for a new X has to carry the old Y as
    // well: to move (10, 20) to X 15 it holds (15, 20).
    case 3:
    case 4:
    case 16: return Swap(part.m_dest, record.m_dest);
    case 5: {
        // The part is changed through its setter, which overwrites the value, so the old one is
        // read first and then stored plainly in the record.
        const uint8_t old = part.m_transparent;
        part.SetTransparent(record.m_transparent, true);
        record.m_transparent = old;
        return;
    }
    case 6: {
        const uint8_t old = part.m_invert;
        part.SetInvert(record.m_invert);
        record.m_invert = old;
        return;
    }
    case 7: return Swap(part.m_rotate, record.m_rotate);
    case 8: {
        const uint8_t old = part.m_bondMode;
        part.SetBondMode(record.m_bondMode);
        record.m_bondMode = old;
        return;
    }
    case 9: {
        const uint8_t old = part.m_alpha;
        part.SetAlpha(record.m_alpha);
        record.m_alpha = old;
        return;
    }
    case 10: return Swap(part.m_pageIndex, record.m_pageIndex);
    // As with the destination, the whole rectangle is exchanged, and a record must fill in the
    // sides that do not change.
    case 11:
    case 12:
    case 13:
    case 14:
    case 17: return Swap(part.m_srcRect, record.m_srcRect);
    case 15: return Swap(part.m_paletteIndex, record.m_paletteIndex);
    default: return;
    }
}

}  // namespace

CCaptureGroupCommandPartProperty::CCaptureGroupCommandPartProperty(uint8_t kind) : m_kind(kind) {}
CCaptureGroupCommandPartProperty::~CCaptureGroupCommandPartProperty() = default;

void CCaptureGroupCommandPartProperty::AddRecord(int partIndex, int groupIndex,
                                                 std::unique_ptr<CCaptureGroupPart> values,
                                                 std::unique_ptr<CCaptureGroupCommandPartGroup> grouping) {
    // Apply refreshes once for all records, and a record may name a group other than the current
    // one, so the carried command must neither select nor redraw.
    if (grouping) grouping->SetSelectAndRefresh(false);
    m_records.push_back({partIndex, groupIndex, std::move(grouping), std::move(values)});
}

bool CCaptureGroupCommandPartProperty::Execute() {
    if (m_records.empty()) {
        CaptureErrorText() = "変更はありません。";
        return false;
    }
    if (!GetGroupData()) return false;
    Apply(0);
    return true;
}

void CCaptureGroupCommandPartProperty::Apply(int mode) {
    CCaptureGroupGroupData* data = GetGroupData();
    if (!data) throw std::out_of_range("no group data");
    // Records run in the same order in every mode, so a part may appear in only one of them; with
    // two for one part, undo would not end on the first value.
    for (CProperty& record : m_records) {
        const int groupIndex = record.groupIndex == -1 ? GetGroupIndex() : record.groupIndex;
        if (groupIndex < 0 || groupIndex >= data->GetGroupCount()) throw std::out_of_range("a part's group is gone");
        CCaptureGroupGroup& group = *data->GetGroup(groupIndex);
        if (record.partIndex < 0 || record.partIndex >= group.GetPartCount())
            throw std::out_of_range("a changed part is gone");
        CCaptureGroupPart& part = *group.GetPart(record.partIndex);
        ExchangePartValues(m_kind, part, *record.part);
        if (m_kind == 0 && record.grouping) {
            if (mode == 0) {
                // A grouping change that failed is dropped, so undo and redo leave the grouping
                // alone.
                if (!record.grouping->Execute()) record.grouping.reset();
            } else if (mode == 1) {
                record.grouping->Undo();
            } else {
                record.grouping->Redo();
            }
        }
        // Marked even when m_refresh is off, so a carrying command need not know which parts
        // changed.
        part.MarkThumbnailDirty();
        group.MarkThumbnailDirty();
    }
    if (!m_refresh) return;
    if (ICaptureGroupHost* host = GetCaptureGroupHost()) {
        host->RedrawLists();
        host->RedrawThumbnails(true);
        host->AddGroupChange();
        host->RedrawDestination();
    }
}

int64_t CCaptureGroupCommandPartProperty::GetSize() const {
    int64_t size = sizeof(*this);
    for (const CProperty& record : m_records) {
        size += sizeof(CProperty) + record.part->GetSize(true);
        if (record.grouping) size += record.grouping->GetSize();
    }
    return size;
}

std::string CCaptureGroupCommandPartProperty::GetName() const {
    // The position is the kind, so the order has to match the cases of ExchangePartValues; there
    // are 18 names for 0 to 17, and a higher kind gives an empty one.
    static const char* const kNames[] = {
        "パーツのプロパティ変更", "パーツ 使用変更",     "パーツ ロック変更",   "パーツ 先X座標変更",
        "パーツ 先Y座標変更",     "パーツ 透過変更",     "パーツ 反転変更",     "パーツ 回転変更",
        "パーツ 合成方法変更",    "パーツ 不透明度変更", "パーツ 元ページ変更", "パーツ 元X座標変更",
        "パーツ 元Y座標変更",     "パーツ 横幅変更",     "パーツ 縦幅変更",     "パーツ パレット変更",
        "パーツ 先X,Y座標変更",   "パーツ 元座標変更",
    };
    return m_kind < std::size(kNames) ? kNames[m_kind] : std::string();
}

/*
 * Owns a list of elements and keeps running counts in step with their flags. The current element
 * counts as selected through its index, so inserting and removing first take it out of the counts,
 * then change the list and set it again at its shifted index. Groups are not stored as such: a
 * head is the first element or an ungrouped one, and its members are the grouped elements directly
 * after it.
 */
#include "core/CBaseDataPtrArray.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

CBaseDataPtrArray::~CBaseDataPtrArray() { DeleteAll(); }

void CBaseDataPtrArray::CountFlags(const CBaseData& element, int sign) {
    if (element.IsSelected()) {
        m_selectedCount += sign;
        if (element.IsGrouped()) m_selectedGroupedCount += sign;
    }
    if (element.IsGrouped()) m_groupedCount += sign;
}

void CBaseDataPtrArray::ResetCounts() {
    m_current = -1;
    m_selectedCount = m_groupedCount = m_selectedGroupedCount = 0;
}

void CBaseDataPtrArray::InsertElement(int index, CBaseData* element, bool keepCurrent, bool firstBecomesCurrent) {
    if (!element || index < 0 || index > GetSize()) throw std::invalid_argument("CBaseDataPtrArray::InsertElement");
    const int oldCurrent = m_current;
    // Must run before the insertion, while m_current still points at the element that was counted.
    ClearCurrent();
    m_items.insert(m_items.begin() + index, element);
    element->m_owner = this;
    if (firstBecomesCurrent && GetSize() == 1) {
        // The counts restart here, so flags the element brought along would
        // otherwise be set without being counted.
        ResetCounts();
        element->m_grouped = element->m_selected = 0;
        if (keepCurrent) SetCurrentIndex(0);
        return;
    }
    CountFlags(*element, +1);
    // With element 3 current, inserting at 1 or 3 pushes it to 4, and inserting at 5 leaves it at
    // 3.
    if (keepCurrent && oldCurrent != -1) SetCurrentIndex(oldCurrent >= index ? oldCurrent + 1 : oldCurrent);
}

CBaseData* CBaseDataPtrArray::RemoveElement(int index, bool deleteElement) {
    CheckIndex(index);
    CBaseData* element = m_items[size_t(index)];
    const int oldCurrent = m_current;
    ClearCurrent();
    element->m_owner = nullptr;
    m_items.erase(m_items.begin() + index);
    if (IsEmpty()) {
        ResetCounts();
    } else {
        CountFlags(*element, -1);
        // With five elements and the last, 4, current, removing 4 makes 3 current; removing 1
        // while 3 is current gives 2, the same element as before.
        if (oldCurrent != -1) {
            int current = oldCurrent;
            if (index < oldCurrent)
                --current;
            else if (current > GetUpperBound())
                current = GetUpperBound();
            SetCurrentIndex(current);
        }
    }
    if (GetSize() < kNumberCacheMinimum) m_numberCache.clear();
    if (!deleteElement) return element;
    delete element;
    return nullptr;
}

void CBaseDataPtrArray::AppendLoaded(CBaseData* element) {
    if (!element) throw std::invalid_argument("CBaseDataPtrArray::AppendLoaded");
    m_items.push_back(element);
    element->m_owner = this;
}

int CBaseDataPtrArray::IndexOf(const CBaseData* element) const {
    const auto it = std::find(m_items.begin(), m_items.end(), element);
    return it == m_items.end() ? -1 : int(it - m_items.begin());
}

void CBaseDataPtrArray::SetCurrentElement(const CBaseData* element) {
    const int index = IndexOf(element);
    if (index >= 0) SetCurrentIndex(index);
}

void CBaseDataPtrArray::SetCurrentIndex(int index) {
    CheckIndex(index);
    ClearCurrent();
    ++m_selectedCount;
    if (m_items[size_t(index)]->IsGrouped()) ++m_selectedGroupedCount;
    m_current = index;
}

// Undoes what SetCurrentIndex added; SetGrouped keeps the grouped count right if the flag changes
// in between. An index past the end touches no count.
void CBaseDataPtrArray::ClearCurrent() {
    if (m_current < 0) return;
    if (m_current < GetSize()) {
        --m_selectedCount;
        if (m_items[size_t(m_current)]->IsGrouped()) --m_selectedGroupedCount;
    }
    m_current = -1;
}

void CBaseDataPtrArray::DeselectAll() {
    if (m_selectedCount <= (m_current >= 0 ? 1 : 0)) return;
    for (int i = 0; i < GetSize(); ++i)
        if (i != m_current) m_items[size_t(i)]->SetSelected(false);
}

// The cache gives only a hint, used if the element at the remembered index still has the number.
// Otherwise a scan finds the lowest matching index and overwrites the hint, so moved elements need
// no cache update.
int CBaseDataPtrArray::FindIndexByNumber(int number) const {
    if (number < 0) return -1;
    const bool cached = GetSize() >= kNumberCacheMinimum;
    if (cached) {
        const auto it = m_numberCache.find(number);
        if (it != m_numberCache.end() && it->second >= 0 && it->second < GetSize() &&
            m_items[size_t(it->second)]->GetNumber() == number)
            return it->second;
    }
    for (int i = 0; i < GetSize(); ++i) {
        if (m_items[size_t(i)]->GetNumber() != number) continue;
        if (cached) m_numberCache[number] = i;
        return i;
    }
    return -1;
}

void CBaseDataPtrArray::GetSelectedIndices(std::vector<unsigned>& indices) const {
    indices.clear();
    for (int i = 0; i < GetSize(); ++i)
        if (i == m_current || m_items[size_t(i)]->IsSelected()) indices.push_back(unsigned(i));
}

// Pass an empty vector: scopes 0 and 2 append to it, and only scope 1 clears it first.
void CBaseDataPtrArray::GetTargetIndices(std::vector<unsigned>& indices, int scope) const {
    switch (scope) {
    case 0:
        if (m_current >= 0) indices.push_back(unsigned(m_current));
        break;
    case 1: GetSelectedIndices(indices); break;
    case 2:
        for (int i = 0; i < GetSize(); ++i) indices.push_back(unsigned(i));
        break;
    default: break;
    }
}

// With grouped flags 0, 1, 1, 0, 1 index 2 leads to head 0 and index 4 to head 3.
int CBaseDataPtrArray::GetGroupHead(int index) const {
    CheckIndex(index);
    if (!HasGroups()) return index;
    while (index > 0 && IsGrouped(index)) --index;
    return index;
}

// Within the first group the index itself comes back, not its head: with flags 0, 1, 1, 0, 1 index
// 4 gives 0, but 2 gives 2.
int CBaseDataPtrArray::GetPrevGroupHead(int index) const {
    const int head = GetGroupHead(index);
    return head == 0 ? index : GetGroupHead(head - 1);
}

// When no head follows, the index comes back unchanged, so callers can detect the end by
// comparing.
int CBaseDataPtrArray::GetNextGroupHead(int index) const {
    CheckIndex(index);
    for (int i = index + 1; i < GetSize(); ++i)
        if (!IsGrouped(i)) return i;
    return index;
}

void CBaseDataPtrArray::GetGroupIndices(std::vector<int>& indices, int index) const {
    CheckIndex(index);
    indices.clear();
    if (!HasGroups()) {
        indices.push_back(index);
        return;
    }
    const int head = GetGroupHead(index);
    indices.push_back(head);
    for (int i = head + 1; i < GetSize() && IsGrouped(i); ++i) indices.push_back(i);
}

void CBaseDataPtrArray::CopyFrom(const CBaseDataPtrArray& source) {
    if (&source == this) return;
    // All clones are made before anything is deleted, so an element that cannot be cloned leaves
    // this array as it was; the unique_ptrs free the clones made so far.
    std::vector<std::unique_ptr<CBaseData>> clones;
    clones.reserve(source.m_items.size());
    for (const CBaseData* element : source.m_items) {
        clones.emplace_back(element->Clone());
        if (!clones.back()) throw std::invalid_argument("CBaseDataPtrArray::CopyFrom: element cannot be cloned");
    }
    DeleteAll();
    // Set after DeleteAll, which resets them; the clones carry the same flags, so the source's
    // counts fit.
    m_current = source.m_current;
    m_selectedCount = source.m_selectedCount;
    m_groupedCount = source.m_groupedCount;
    m_selectedGroupedCount = source.m_selectedGroupedCount;
    m_numberCache.clear();
    for (auto& clone : clones) {
        clone->m_owner = this;
        m_items.push_back(clone.release());
    }
}

void CBaseDataPtrArray::DeleteAll() {
    for (CBaseData* element : m_items) delete element;
    m_items.clear();
    ResetCounts();
}

// Goes through the setter so that the counts follow; at the first position the setter refuses only
// to set the flag, not to clear it.
void CBaseDataPtrArray::OnItemsMoved() {
    if (!IsEmpty() && m_items.front()->IsGrouped()) m_items.front()->SetGrouped(false);
}

/*
 * Builds the map from visible rows to items and works out, for a drag, how many siblings lie
 * between two rows.
 */
#include "controls/CCustomListViewToItemArray.h"

bool CCustomListViewToItemArray::IsGrouped(int row) const {
    const int item = int(GetAt(row));
    return m_list && item < m_list->GetSize() && m_list->IsGrouped(item);
}

void CCustomListViewToItemArray::Rebuild(const CBaseDataPtrArray* items, bool groups) {
    m_list = items;
    auto& rows = m_items;
    rows.clear();
    const int count = items ? items->GetSize() : 0;
    for (int i = 0; i < count; ++i) {
        rows.push_back(unsigned(i));
        // Skips the members of a closed group; the loop's own increment then reaches the item
        // after them.
        if (groups && items->IsGroupHead(i) && !items->GetAt(i)->IsGroupOpen()) i += items->CountChildren(i);
    }
}

int CCustomListViewToItemArray::RowOfItem(int item) const {
    for (int row = 0; row < GetSize(); ++row)
        if (int(GetAt(row)) == item) return row;
    return -1;
}

int CCustomListViewToItemArray::GetMoveOffset(int from, int to) const {
    int steps = 0;
    if (to < from) {
        for (int s = GetPrevSibling(from); s != -1 && s >= to; s = GetPrevSibling(s)) ++steps;
        return -steps;
    }
    if (to == from) return 0;
    const int own = IsGroupHead(from) ? CountChildren(from) : 0;
    for (int s = GetNextSibling(from); s != -1; s = GetNextSibling(s)) {
        const int children = IsGroupHead(s) ? CountChildren(s) : 0;
        // The sum is the row where the dragged block lands after passing s: a header at row 0 with
        // 2 members passes a single item at row 3 once the target reaches 3 + 0 - 2 = 1.
        if (to < s + children - own) break;
        ++steps;
    }
    return steps;
}

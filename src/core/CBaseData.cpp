/*
 * Changes an element's selected and grouped flags and moves the owner's running counts by the same
 * step; a call that changes nothing returns early, so nothing is counted twice.
 */
#include "core/CBaseData.h"

#include "core/CBaseDataPtrArray.h"

void CBaseData::SetSelected(bool selected) {
    if (IsSelected() == selected) return;
    if (m_owner) {
        const int delta = selected ? 1 : -1;
        m_owner->m_selectedCount += delta;
        if (IsGrouped()) m_owner->m_selectedGroupedCount += delta;
    }
    m_selected = selected ? 1 : 0;
}

void CBaseData::SetGrouped(bool grouped) {
    if (IsGrouped() == grouped) return;
    if (m_owner) {
        if (grouped && !m_owner->IsEmpty() && m_owner->GetAt(0) == this) return;
        const int delta = grouped ? 1 : -1;
        const CBaseData* current = m_owner->GetCurrentElement();
        // The current element counts as selected without its flag, so it is tested too.
        if (current == this || IsSelected()) m_owner->m_selectedGroupedCount += delta;
        m_owner->m_groupedCount += delta;
    }
    m_grouped = grouped ? 1 : 0;
}

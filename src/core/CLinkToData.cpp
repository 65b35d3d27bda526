/*
 * Reuses the cached index while the number there still matches, otherwise searches by number.
 */
#include "core/CLinkToData.h"

bool CLinkToData::Resolve(ILinkTarget& array) {
    if (m_index >= 0 && m_index < array.GetLinkCount() && array.GetLinkNumber(m_index) == m_number) return true;
    m_index = array.FindLinkIndex(m_number);
    return m_index != -1;
}

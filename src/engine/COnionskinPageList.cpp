/*
 * Keeps the places of a page list and answers questions about the pages in them, passing over
 * places without a page.
 */
#include "engine/COnionskinPageList.h"

#include "core/CPage.h"

void COnionskinPageList::Clear() { entries.clear(); }

void COnionskinPageList::SetCount(int count) {
    if (count < 0) count = 0;
    // An unchanged count keeps the old entries; call Clear first for empty places.
    if (size_t(count) == entries.size()) return;
    entries.assign(size_t(count), COnionskinPageEntry());
}

bool COnionskinPageList::Differs(const COnionskinPageList& other) const {
    // Requiring entries makes two empty lists count as different.
    const bool equal = size == other.size && entries.size() == other.entries.size() && before == other.before &&
                       !entries.empty() && entries == other.entries;
    return !equal;
}

bool COnionskinPageList::Contains(const CPage* page) const {
    for (const COnionskinPageEntry& e : entries)
        if (e.page && e.page == page) return true;
    return false;
}

bool COnionskinPageList::HasSelectedPage() const {
    for (const COnionskinPageEntry& e : entries)
        if (e.page && e.page->IsSelected()) return true;
    return false;
}

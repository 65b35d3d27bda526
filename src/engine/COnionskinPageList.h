#pragma once
// The pages an onion skin in a page mode shows, in drawing order: from the
// farthest page before the edit page to the nearest, then from the nearest
// page after to the farthest. Places without a page pad the list to exactly
// before + after entries (at its start for missing pages before, at its end
// for missing pages after). Page commands keep one from before a change to
// compare with one collected afterwards.
#include <vector>

#include "platform/Geometry.h"

class CPage;

struct COnionskinPageEntry {
    const CPage* page = nullptr;  // none for an empty place
    CSize size;                   // the part of the page that overlaps the current page
    CPoint destination;           // its offset in the current page
    CPoint source;                // its offset in the page

    bool operator==(const COnionskinPageEntry&) const = default;
};

class COnionskinPageList {
public:
    void Clear();
    // A different count empties every entry.
    void SetCount(int count);
    // Equal when the sizes, counts and before-counts are equal, both have
    // entries and every entry is equal: two lists without entries differ.
    bool Differs(const COnionskinPageList& other) const;
    bool Contains(const CPage* page) const;
    bool HasSelectedPage() const;

    CSize size;      // the current page's size
    int before = 0;  // places before the edit page (the requested number)
    std::vector<COnionskinPageEntry> entries;
};

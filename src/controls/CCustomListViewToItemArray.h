#pragma once
// Row index -> element index of a custom list. Its grouping is that of the
// elements it shows, so the group moves of the array reorder the rows the way
// the elements would be reordered (a drag previews on this map).
#include <vector>

#include "core/CBaseDataPtrArray.h"
#include "core/CGroupArray.h"

class CCustomListViewToItemArray : public CGroupArray<unsigned> {
public:
    bool IsGrouped(int row) const override;

    // Without groups row i shows element i; with them, the members of a
    // closed group have no row.
    void Rebuild(const CBaseDataPtrArray* items, bool groups);
    int RowOfItem(int item) const;

    // Signed number of sibling steps that bring the row at from to the row at
    // to; a group member never leaves its group.
    int GetMoveOffset(int from, int to) const;
    int MoveUp(std::vector<unsigned>& rows, int steps) { return MoveItemsUp(rows, steps, false); }
    int MoveDown(std::vector<unsigned>& rows, int steps) { return MoveItemsDown(rows, steps, false); }

private:
    const CBaseDataPtrArray* m_list = nullptr;
};

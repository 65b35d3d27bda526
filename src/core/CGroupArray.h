#pragma once
// Element storage with the group-aware walks and moves that every list
// shares. An element is grouped when it is joined to the element before it;
// a group head is an element that is not grouped and is followed by grouped
// ones (its members). Moving a head always moves its members with it.
//
// The moves are plain reorderings: they leave the owner's bookkeeping
// (current element, counts) alone, so callers clear the current element
// before moving and set it again by identity afterwards.
#include <algorithm>
#include <stdexcept>
#include <vector>

template <class T>
class CGroupArray {
public:
    virtual ~CGroupArray() = default;

    virtual bool IsGrouped(int index) const = 0;

    int GetSize() const { return int(m_items.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_items.empty(); }
    T GetAt(int index) const {
        CheckIndex(index);
        return m_items[size_t(index)];
    }
    T operator[](int index) const { return GetAt(index); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    bool IsGroupHead(int index) const {
        CheckIndex(index);
        return !IsGrouped(index) && index < GetUpperBound() && IsGrouped(index + 1);
    }

    // Number of consecutive grouped elements after the index.
    int CountChildren(int index) const {
        CheckIndex(index);
        int i = index + 1;
        while (i < GetSize() && IsGrouped(i)) ++i;
        return i - index - 1;
    }

    // The nearest element before the index that is not grouped. With none
    // (only at the first element) the element stands at the top level and is
    // its own head.
    int FindGroupHead(int index) const {
        CheckIndex(index);
        for (int i = index - 1; i >= 0; --i)
            if (!IsGrouped(i)) return i;
        return index;
    }

    // The neighbour on the same level, -1 for none: members stay inside their
    // group, top-level elements step over whole groups.
    int GetPrevSibling(int index) const {
        CheckIndex(index);
        if (IsGrouped(index)) return (index > 0 && IsGrouped(index - 1)) ? index - 1 : -1;
        if (index == 0) return -1;
        return IsGrouped(index - 1) ? FindGroupHead(index - 1) : index - 1;
    }

    int GetNextSibling(int index) const {
        CheckIndex(index);
        if (index + 1 >= GetSize()) return -1;
        if (IsGrouped(index)) return IsGrouped(index + 1) ? index + 1 : -1;
        if (!IsGroupHead(index)) return index + 1;
        const int next = index + 1 + CountChildren(index);
        return next < GetSize() ? next : -1;
    }

    // Moves the element at from (a head with its members) so that it starts
    // at to; with adjust, a block moving down lands after the element at to
    // and all its members. Returns the block's new index.
    int MoveItem(int from, int to, bool adjust) {
        CheckIndex(from);
        CheckIndex(to);
        if (from == to) return to;
        const int n = IsGroupHead(from) ? 1 + CountChildren(from) : 1;
        const int m = IsGroupHead(to) ? CountChildren(to) : 0;
        if (adjust && from < to) to = to + 1 + m - n;
        if (to < 0 || to > GetSize() - n) throw std::invalid_argument("CGroupArray::MoveItem");
        std::vector<T> block(m_items.begin() + from, m_items.begin() + from + n);
        m_items.erase(m_items.begin() + from, m_items.begin() + from + n);
        m_items.insert(m_items.begin() + to, block.begin(), block.end());
        OnItemsMoved();
        return to;
    }

    // Moves the elements at the ascending indices up by at most steps sibling
    // positions each (0: without limit); no element passes one placed before
    // it. With update the indices become the new positions. Returns the
    // largest distance moved.
    int MoveItemsUp(std::vector<unsigned>& indices, int steps, bool update) {
        int lastTop = -1, lastMember = -1, result = 0;
        for (size_t i = 0; i < indices.size(); ++i) {
            const int d = int(indices[i]);
            int& last = IsGrouped(d) ? lastMember : lastTop;
            int g = d, j = 0;
            while (steps == 0 || j < steps) {
                const int f = GetPrevSibling(g);
                if (f == -1 || (last != -1 && f <= last)) break;
                g = f;
                ++j;
            }
            last = (g == d) ? d : Place(indices[i], g, j, update, result);
        }
        return result;
    }

    int MoveItemsDown(std::vector<unsigned>& indices, int steps, bool update) {
        int lastTop = -1, lastMember = -1, result = 0;
        for (size_t i = indices.size(); i-- > 0;) {
            const int d = int(indices[i]);
            int& last = IsGrouped(d) ? lastMember : lastTop;
            int g = d, j = 0;
            while (steps == 0 || j < steps) {
                const int f = GetNextSibling(g);
                if (f == -1 || (last != -1 && f >= last)) break;
                g = f;
                ++j;
            }
            last = (g == d) ? d : Place(indices[i], g, j, update, result);
        }
        return result;
    }

protected:
    void CheckIndex(int index) const {
        if (index < 0 || index >= GetSize()) throw std::invalid_argument("index outside the array");
    }
    // Called after every move, for invariants of the order.
    virtual void OnItemsMoved() {}

    std::vector<T> m_items;

private:
    int Place(unsigned& index, int to, int distance, bool update, int& result) {
        const int placed = MoveItem(int(index), to, true);
        result = std::max(result, distance);
        if (update) index = unsigned(placed);
        return placed;
    }
};

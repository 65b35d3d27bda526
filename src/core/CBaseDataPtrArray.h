#pragma once
// The owning array of list elements. It keeps the current element (which
// counts as selected without its selected flag) and running counts of
// selected, grouped and selected grouped elements, exact after every
// operation; from 20 elements up it remembers where numbers were found.
// The first element is a group head whatever its grouped flag says
// (GetGroupHead); taking elements out or putting them in leaves the flags of
// the others as they are, so a list taken apart and put together again keeps
// its groups.
#include <unordered_map>
#include <vector>

#include "core/CBaseData.h"
#include "core/CGroupArray.h"

class CBaseDataPtrArray : public CGroupArray<CBaseData*> {
public:
    static constexpr int kNumberCacheMinimum = 20;

    CBaseDataPtrArray() = default;
    ~CBaseDataPtrArray() override;
    CBaseDataPtrArray(const CBaseDataPtrArray&) = delete;
    CBaseDataPtrArray& operator=(const CBaseDataPtrArray&) = delete;

    bool IsGrouped(int index) const override { return GetAt(index)->IsGrouped(); }

    // Takes ownership. With firstBecomesCurrent and an array that held nothing,
    // the element enters with its list flags cleared (and becomes current with
    // keepCurrent); otherwise its flags are counted and, with keepCurrent, the
    // old current element stays current. Without keepCurrent nothing is current.
    void InsertElement(int index, CBaseData* element, bool keepCurrent, bool firstBecomesCurrent);
    // Takes the element out, its flags uncounted; its successor (or the new
    // last element) becomes current when it was. With deleteElement it is deleted and null returned,
    // otherwise the caller owns it.
    CBaseData* RemoveElement(int index, bool deleteElement);
    // For readers: appends without counting; the element's flags are then
    // read back through its setters, which count them.
    void AppendLoaded(CBaseData* element);

    int IndexOf(const CBaseData* element) const;
    int GetCurrentIndex() const { return m_current; }
    CBaseData* GetCurrentElement() const { return m_current >= 0 ? m_items[size_t(m_current)] : nullptr; }
    void SetCurrentElement(const CBaseData* element);
    void SetCurrentIndex(int index);
    void ClearCurrent();

    int GetSelectedCount() const { return m_selectedCount; }
    int GetGroupedCount() const { return m_groupedCount; }
    int GetSelectedGroupedCount() const { return m_selectedGroupedCount; }
    bool HasGroups() const { return m_groupedCount > 0; }
    void DeselectAll();

    int FindIndexByNumber(int number) const;
    // Every index whose element is selected or current, in order.
    void GetSelectedIndices(std::vector<unsigned>& indices) const;
    // Scope 0 the current element, 1 the selected ones, 2 all.
    void GetTargetIndices(std::vector<unsigned>& indices, int scope) const;

    int GetGroupHead(int index) const;
    int GetPrevGroupHead(int index) const;
    int GetNextGroupHead(int index) const;
    void GetGroupIndices(std::vector<int>& indices, int index) const;

    // Replaces the elements by clones of the source's, taking its current
    // index and counts.
    void CopyFrom(const CBaseDataPtrArray& source);
    void DeleteAll();

protected:
    void OnItemsMoved() override;

private:
    friend class CBaseData;

    void CountFlags(const CBaseData& element, int sign);
    void ResetCounts();

    int m_current = -1;
    int m_selectedCount = 0;
    int m_groupedCount = 0;
    int m_selectedGroupedCount = 0;
    mutable std::unordered_map<int, int> m_numberCache;
};

#pragma once
// Base of every element that a list shows as a row (layers, pages, palettes,
// colour index ranges, capture patterns, frames and parts): the list flags
// and the array that owns the element. While an element is owned, its
// grouped and selected flags change only through the setters, which keep the
// owner's counts right.
#include <cstdint>

class CBaseDataPtrArray;

class CBaseData {
public:
    CBaseData() = default;
    virtual ~CBaseData() = default;
    CBaseData& operator=(const CBaseData&) = delete;

    // The identifying number by which links find the element again.
    virtual int GetNumber() const { return 0; }
    // A new deep copy with the same flags, in no array, owned by the caller.
    virtual CBaseData* Clone() const { return nullptr; }

    bool IsGrouped() const { return m_grouped != 0; }
    bool IsGroupOpen() const { return m_groupOpen != 0; }
    bool IsSelected() const { return m_selected != 0; }
    CBaseDataPtrArray* GetOwner() const { return m_owner; }

    void SetSelected(bool selected);
    // The first element of an array cannot join a group: there is no element
    // before it to be the head, so setting the flag there does nothing.
    void SetGrouped(bool grouped);
    void SetGroupOpen(bool open) { m_groupOpen = open ? 1 : 0; }

protected:
    // Copies the flags; the copy belongs to no array.
    CBaseData(const CBaseData& other)
        : m_grouped(other.m_grouped), m_groupOpen(other.m_groupOpen), m_selected(other.m_selected) {}

private:
    friend class CBaseDataPtrArray;

    uint8_t m_grouped = 0;
    uint8_t m_groupOpen = 1;
    uint8_t m_selected = 0;
    CBaseDataPtrArray* m_owner = nullptr;
};

#pragma once
// A capability of a TWAIN source with its container in a movable block, and
// the one-value kind the scanner manager sets.
#include <cstddef>

#include "files/TwainTypes.h"

// Bytes of an item of the type; 0 for an unknown type.
size_t TwainItemSize(TW_UINT16 type);
// -1, 0 or 1: integers by value, BOOL as zero against non-zero, FIX32 as
// Whole * 65536 + Frac, FRAME byte by byte, strings as C strings.
int TwainCompareItem(TW_UINT16 type, const void* a, const void* b);

class CTwainCap {
public:
    explicit CTwainCap(TW_UINT16 cap, TW_UINT16 conType);
    virtual ~CTwainCap();
    CTwainCap(const CTwainCap&) = delete;
    CTwainCap& operator=(const CTwainCap&) = delete;

    virtual bool IsEqual(TW_UINT16 type, const void* value) const = 0;

    // A zeroed, locked container; false when one exists or memory fails.
    bool Alloc(size_t bytes);
    bool Lock();
    void Unlock();
    void Free();

    TW_CAPABILITY& Capability() { return m_capability; }
    void* Data() const { return m_data; }

private:
    TW_CAPABILITY m_capability{};
    void* m_data = nullptr;
};

class CTwainOnevalueCap : public CTwainCap {
public:
    explicit CTwainOnevalueCap(TW_UINT16 cap) : CTwainCap(cap, TWON_ONEVALUE) {}

    bool IsEqual(TW_UINT16 type, const void* value) const override;
    bool SetItemType(TW_UINT16 type);
    bool SetValue(TW_UINT16 type, const void* value);
};

/*
 * Adds a use flag to the frame attributes and to their comparison, so frames that differ only in
 * it are unequal.
 */
#pragma once
#include <cstdint>

#include "core/CFrame.h"

class CLayerFrame : public CFrame {
public:
    uint8_t GetUse() const { return m_use; }
    void SetUse(uint8_t use) { m_use = use; }

    bool operator==(const CLayerFrame& other) const { return SameAttributes(other) && m_use == other.m_use; }
    bool operator!=(const CLayerFrame& other) const { return !(*this == other); }

private:
    uint8_t m_use = 1;  // clear: skipped when layers play
};

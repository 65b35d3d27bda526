#pragma once
#include "core/CFrame.h"

class CPaletteFrame : public CFrame {
public:
    // Only the delay counts: the palette property dialog edits nothing else.
    bool operator==(const CPaletteFrame& other) const { return GetDelayRaw() == other.GetDelayRaw(); }
    bool operator!=(const CPaletteFrame& other) const { return !(*this == other); }
};

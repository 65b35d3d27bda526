#pragma once
// What the onion skin shows over an image of the given size, read back as
// bytes (empty when it shows nothing): as it stands, and as a rebuild from
// nothing makes it, which a change must already show.
#include <cstdint>
#include <vector>

#include "engine/COnionskin.h"

inline std::vector<uint8_t> OnionOverlay(const COnionskin& onion, CSize size) {
    const uint8_t* p = onion.GetOverlay(size);
    return p ? std::vector<uint8_t>(p, p + size.cx * size.cy * 3) : std::vector<uint8_t>();
}

inline std::vector<uint8_t> RebuiltOnionOverlay(COnionskin& onion, CSize size) {
    onion.Rebuild(false);
    return OnionOverlay(onion, size);
}

#pragma once
// The state of one scroll bar of an image window or list, kept by its owner.
// Positions are image pixels (list rows for lists); a position may be
// negative while a small image is shown centred.
#include <cstdint>

struct ScrollBarState {
    int32_t maximum = 0;
    int32_t minimum = 0;
    int32_t position = 0;
    uint8_t visible = 0;

    bool operator==(const ScrollBarState&) const = default;
};

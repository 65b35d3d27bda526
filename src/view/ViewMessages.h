#pragma once
// The mouse messages of the editing view as plain data: the window side
// translates its events into these and calls the view, so a tool's whole
// mouse sequence can also be driven without a window.
#include <cstdint>

#include "platform/Geometry.h"

// Key-state bits of a mouse message: which buttons and modifiers are down.
enum : uint16_t {
    MK_LBUTTON = 0x0001,
    MK_RBUTTON = 0x0002,
    MK_SHIFT = 0x0004,
    MK_CONTROL = 0x0008,
    MK_MBUTTON = 0x0010,
};

// One wheel notch.
inline constexpr int WHEEL_DELTA = 120;

struct ViewMouseMessage {
    CPoint point;  // client pixels
    uint16_t keyFlags = 0;
};

struct ViewWheelMessage {
    uint16_t keyFlags = 0;
    int16_t delta = 0;  // multiples of WHEEL_DELTA from a notched wheel
    CPoint point;       // screen pixels, as the system reports it
};

// Virtual-key codes the view and its tools look at.
enum : unsigned {
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_RETURN = 0x0D,
};

#pragma once
// One mouse message as a tool receives it. The view builds it once: it
// converts the client point through its engine (a press and a move; a double
// click, a release and a leave keep the last converted position) and hands
// the tool ready-made positions, so a tool only decides.
#include <cstdint>

#include "platform/Geometry.h"

enum class MouseAction : uint8_t { down, up, doubleClick, move, leave };
enum class MouseButton : uint8_t { none, left, right, middle };

struct ToolMouseEvent {
    MouseAction action = MouseAction::move;
    MouseButton button = MouseButton::none;
    CPoint imagePoint;      // image pixels
    CPoint clientPoint;     // client pixels
    uint16_t keyFlags = 0;  // MK_ bits of the message
};

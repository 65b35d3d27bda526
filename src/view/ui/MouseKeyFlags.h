#pragma once
// The button and key flags of a mouse message, as the views and panes read them.
#include <Qt>
#include <cstdint>

uint16_t MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

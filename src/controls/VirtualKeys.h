#pragma once
// Qt's key events as the shortcut table's key messages; the key codes come
// from the table in core/ui/VirtualKeyCodes.h.
#include <Qt>
#include <cstdint>

#include "controls/CAccelerator.h"
#include "core/ui/VirtualKeyCodes.h"

class QKeyEvent;

// Shift 0x04, Ctrl 0x08, Alt 0x10.
uint8_t AcceleratorModifiers(Qt::KeyboardModifiers modifiers);
// The message of a key press or release; a key pressed with Alt (or F10) is
// a system key.
KeyMessage KeyMessageFromEvent(const QKeyEvent& event);

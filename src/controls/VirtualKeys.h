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
// The binding of a Qt key with its modifiers, for the fixed tables written in Qt keys.
AcceleratorRow AcceleratorRowFromQtKey(int command, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The message of a key press or release; a key pressed with Alt (or F10) is
// a system key. It says whether the mouse is captured, so no table of any
// window translates it during a drag.
KeyMessage KeyMessageFromEvent(const QKeyEvent& event);

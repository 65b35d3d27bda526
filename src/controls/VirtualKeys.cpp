/*
 * Turns a Qt key and its modifiers into the key code and modifier bits that shortcut rows and key
 * messages share. Both paths go through VirtualKeyFromQtKey and AcceleratorModifiers, so a row
 * made from a Qt key and a message made from an event agree on the same key.
 */
#include "controls/VirtualKeys.h"

#include <QKeyEvent>

#include "controls/MouseCapture.h"

uint8_t AcceleratorModifiers(Qt::KeyboardModifiers modifiers) {
    uint8_t bits = 0;
    if (modifiers.testFlag(Qt::ShiftModifier)) bits |= kAccelShift;
    if (modifiers.testFlag(Qt::ControlModifier)) bits |= kAccelCtrl;
    if (modifiers.testFlag(Qt::AltModifier)) bits |= kAccelAlt;
    return bits;
}

AcceleratorRow AcceleratorRowFromQtKey(int command, int qtKey, Qt::KeyboardModifiers modifiers) {
    return {uint16_t(command), uint8_t(VirtualKeyFromQtKey(qtKey, modifiers)), AcceleratorModifiers(modifiers)};
}

KeyMessage KeyMessageFromEvent(const QKeyEvent& event) {
    KeyMessage message;
    message.key = VirtualKeyFromQtKey(event.key(), event.modifiers());
    message.modifiers = AcceleratorModifiers(event.modifiers());
    const bool press = event.type() == QEvent::KeyPress;
    // Alt is read from the converted bits, while F10 counts as a system key even with no modifier.
    const bool system = (message.modifiers & kAccelAlt) || event.key() == Qt::Key_F10;
    message.type = press ? (system ? KeyMessage::SysKeyDown : KeyMessage::KeyDown)
                         : (system ? KeyMessage::SysKeyUp : KeyMessage::KeyUp);
    // Sampled when the message is built, so build it while handling the event, not later.
    message.mouseCaptured = IsMouseCaptured();
    return message;
}

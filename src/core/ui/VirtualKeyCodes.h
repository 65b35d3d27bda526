#pragma once
// The exact table between Qt's keys and the virtual-key codes that the
// shortcut-key and mouse-key files store. Keys of the numeric keypad are Qt
// keys with the keypad modifier. Symbol keys follow the Japanese 106/109
// keyboard the key names describe (0xBA ':', 0xBB ';', 0xC0 '@', 0xDE '^'
// ...); a symbol typed with Shift ("!", "=", "+" ...) maps to the key that
// carries it, so Shift+1 is the key 0x31 with Shift.
#include <Qt>

// 0 for a key without a code.
unsigned VirtualKeyFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers);
// The Qt key that produces the code, with keypad set for a keypad key;
// Qt::Key_unknown when none does.
int QtKeyFromVirtualKey(unsigned virtualKey, bool* keypad = nullptr);

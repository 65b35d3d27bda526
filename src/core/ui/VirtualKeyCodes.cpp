/*
 * Translates between Qt keys and virtual-key codes in both directions. Digits, letters and
 * function keys are computed from their contiguous ranges; the other keys are looked up in kKeys,
 * where the first matching row wins. Several Qt keys can share one code, so a round trip may
 * return a different key: Key_Enter gives 0x0D, which comes back as Key_Return.
 */
#include "core/ui/VirtualKeyCodes.h"

namespace {

// The keypad flag is part of the match: Key_Minus is 0x6D with it and 0xBD without. When adding
// another Qt key for an existing code, put its row after the present one, or the reverse lookup
// changes.
struct KeyRow {
    unsigned vk;
    int qt;
    bool keypad;
};

// One row per virtual-key code; the first row of a code is the key it maps
// back to.
constexpr KeyRow kKeys[] = {
    {0x08, Qt::Key_Backspace, false},
    {0x09, Qt::Key_Tab, false},
    {0x0C, Qt::Key_Clear, false},
    {0x0D, Qt::Key_Return, false},
    {0x10, Qt::Key_Shift, false},
    {0x11, Qt::Key_Control, false},
    {0x12, Qt::Key_Alt, false},
    {0x13, Qt::Key_Pause, false},
    {0x14, Qt::Key_CapsLock, false},
    {0x15, Qt::Key_Hiragana_Katakana, false},
    {0x19, Qt::Key_Kanji, false},
    {0x1B, Qt::Key_Escape, false},
    {0x1C, Qt::Key_Henkan, false},
    {0x1D, Qt::Key_Muhenkan, false},
    {0x20, Qt::Key_Space, false},
    {0x21, Qt::Key_PageUp, false},
    {0x22, Qt::Key_PageDown, false},
    {0x23, Qt::Key_End, false},
    {0x24, Qt::Key_Home, false},
    {0x25, Qt::Key_Left, false},
    {0x26, Qt::Key_Up, false},
    {0x27, Qt::Key_Right, false},
    {0x28, Qt::Key_Down, false},
    {0x29, Qt::Key_Select, false},
    {0x2A, Qt::Key_Printer, false},
    {0x2B, Qt::Key_Execute, false},
    {0x2C, Qt::Key_Print, false},
    {0x2D, Qt::Key_Insert, false},
    {0x2E, Qt::Key_Delete, false},
    {0x2F, Qt::Key_Help, false},
    {0x5B, Qt::Key_Meta, false},
    {0x5C, Qt::Key_Super_R, false},
    {0x5D, Qt::Key_Menu, false},
    {0x5F, Qt::Key_Sleep, false},
    {0x6A, Qt::Key_Asterisk, true},
    {0x6B, Qt::Key_Plus, true},
    {0x6C, Qt::Key_Comma, true},
    {0x6D, Qt::Key_Minus, true},
    {0x6E, Qt::Key_Period, true},
    {0x6F, Qt::Key_Slash, true},
    {0x90, Qt::Key_NumLock, false},
    {0x91, Qt::Key_ScrollLock, false},
    {0x92, Qt::Key_Equal, true},
    {0xBA, Qt::Key_Colon, false},
    {0xBB, Qt::Key_Semicolon, false},
    {0xBC, Qt::Key_Comma, false},
    {0xBD, Qt::Key_Minus, false},
    {0xBE, Qt::Key_Period, false},
    {0xBF, Qt::Key_Slash, false},
    {0xC0, Qt::Key_At, false},
    {0xDB, Qt::Key_BracketLeft, false},
    {0xDC, Qt::Key_Backslash, false},
    {0xDD, Qt::Key_BracketRight, false},
    {0xDE, Qt::Key_AsciiCircum, false},
    {0xDF, Qt::Key_Underscore, false},
    // Further Qt keys that reach the same codes.
    {0x09, Qt::Key_Backtab, false},
    {0x0D, Qt::Key_Enter, false},
    {0x0D, Qt::Key_Enter, true},
    {0x12, Qt::Key_AltGr, false},
    {0x5B, Qt::Key_Super_L, false},
    {0x15, Qt::Key_Kana_Lock, false},
    {0x15, Qt::Key_Katakana, false},
    {0x15, Qt::Key_Hiragana, false},
    {0xDC, Qt::Key_yen, false},
    // Shifted symbols of the Japanese keyboard.
    {0x31, Qt::Key_Exclam, false},
    {0x32, Qt::Key_QuoteDbl, false},
    {0x33, Qt::Key_NumberSign, false},
    {0x34, Qt::Key_Dollar, false},
    {0x35, Qt::Key_Percent, false},
    {0x36, Qt::Key_Ampersand, false},
    {0x37, Qt::Key_Apostrophe, false},
    {0x38, Qt::Key_ParenLeft, false},
    {0x39, Qt::Key_ParenRight, false},
    {0xBA, Qt::Key_Asterisk, false},
    {0xBB, Qt::Key_Plus, false},
    {0xBC, Qt::Key_Less, false},
    {0xBD, Qt::Key_Equal, false},
    {0xBE, Qt::Key_Greater, false},
    {0xBF, Qt::Key_Question, false},
    {0xC0, Qt::Key_QuoteLeft, false},
    {0xDB, Qt::Key_BraceLeft, false},
    {0xDC, Qt::Key_Bar, false},
    {0xDD, Qt::Key_BraceRight, false},
    {0xDE, Qt::Key_AsciiTilde, false},
};

// Keypad keys without Num Lock give the keys they are labelled with.
constexpr KeyRow kKeypadAlone[] = {
    {0x21, Qt::Key_PageUp, true}, {0x22, Qt::Key_PageDown, true}, {0x23, Qt::Key_End, true},
    {0x24, Qt::Key_Home, true},   {0x25, Qt::Key_Left, true},     {0x26, Qt::Key_Up, true},
    {0x27, Qt::Key_Right, true},  {0x28, Qt::Key_Down, true},     {0x2D, Qt::Key_Insert, true},
    {0x2E, Qt::Key_Delete, true}, {0x0C, Qt::Key_Clear, true},
};

}  // namespace

// Takes only the keypad modifier into account; Shift matters only through the symbol Qt reports,
// so Key_Exclam gives 0x31 and the caller keeps the Shift state itself.
unsigned VirtualKeyFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Key_5 gives 0x65 on the keypad and 0x35 on the main keys.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return unsigned(qtKey - Qt::Key_0) + (keypad ? 0x60 : 0x30);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return unsigned(qtKey - Qt::Key_A) + 0x41;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return unsigned(qtKey - Qt::Key_F1) + 0x70;
    // Exact match first, so that a keypad operator gets its own code and not that of the same
    // symbol on the main keys.
    for (const KeyRow& row : kKeys)
        if (row.qt == qtKey && row.keypad == keypad) return row.vk;
    if (keypad) {
        for (const KeyRow& row : kKeypadAlone)
            if (row.qt == qtKey) return row.vk;
        // Last resort for keys reported with the keypad modifier but listed only as ordinary keys,
        // such as Key_NumLock, which gives 0x90. There is no fallback the other way, from an
        // ordinary key to a keypad row.
        for (const KeyRow& row : kKeys)
            if (row.qt == qtKey && !row.keypad) return row.vk;
    }
    return 0;
}

// The keypad pointer may be null, but then 0x6D and 0xBD can't be told apart, as both return
// Key_Minus.
int QtKeyFromVirtualKey(unsigned virtualKey, bool* keypad) {
    // Cleared up front so that it is defined on each return path, including the unknown key.
    if (keypad) *keypad = false;
    // The ranges come before the table, so 0x31 gives Key_1 and never the Key_Exclam of the
    // shifted rows.
    if (virtualKey >= 0x30 && virtualKey <= 0x39) return Qt::Key_0 + int(virtualKey - 0x30);
    if (virtualKey >= 0x41 && virtualKey <= 0x5A) return Qt::Key_A + int(virtualKey - 0x41);
    // 0x65 gives Key_5 with keypad set.
    if (virtualKey >= 0x60 && virtualKey <= 0x69) {
        if (keypad) *keypad = true;
        return Qt::Key_0 + int(virtualKey - 0x60);
    }
    if (virtualKey >= 0x70 && virtualKey <= 0x87) return Qt::Key_F1 + int(virtualKey - 0x70);
    // kKeypadAlone needs no search here, since each of its codes also has an ordinary row in
    // kKeys; 0x24 gives Key_Home without the keypad flag.
    for (const KeyRow& row : kKeys)
        if (row.vk == virtualKey) {
            if (keypad) *keypad = row.keypad;
            return row.qt;
        }
    return Qt::Key_unknown;
}

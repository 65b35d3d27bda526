/*
 * Checks the translation between Qt keys and Windows virtual-key codes, in both directions and
 * through whole key events. The first test walks the codes to a Qt key and back, the next two fix
 * single pairs by hand for the keypad and for shifted symbols, and the last turns QKeyEvent
 * objects into KeyMessage values. The functions are called directly with constructed values, so no
 * window is opened.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "controls/VirtualKeys.h"

namespace {

TEST(VirtualKeys, EveryNamedCodeMapsToAQtKeyAndBack) {
    int mapped = 0;
    // Code 0 is left out: it is what VirtualKeyFromQtKey returns for a key without a code.
    for (unsigned vk = 1; vk < 256; ++vk) {
        bool keypad = false;
        const int qt = QtKeyFromVirtualKey(vk, &keypad);
        // A name that starts with '[' counts as no name.
        const bool named = CAccelerator::GetVirtualKeyName(vk).front() != '[';
        if (qt == Qt::Key_unknown) {
            EXPECT_FALSE(named) << "every named key can be pressed: " << vk;
            continue;
        }
        ++mapped;
        // The keypad flag has to travel back as a modifier, since 7 on the keypad is 0x67 and 7 in
        // the top row is 0x37.
        EXPECT_EQ(VirtualKeyFromQtKey(qt, keypad ? Qt::KeypadModifier : Qt::NoModifier), vk) << vk;
    }
    // Keeps the loop from passing when nearly all codes are unknown and unnamed.
    EXPECT_GE(mapped, 100);
}

TEST(VirtualKeys, KeypadKeysHaveTheirOwnCodes) {
    struct Case {
        int qt;
        Qt::KeyboardModifiers modifiers;
        unsigned vk;
    };
    const Case cases[] = {
        {Qt::Key_Slash, Qt::KeypadModifier, 0x6F},
        {Qt::Key_Slash, Qt::NoModifier, 0xBF},
        {Qt::Key_7, Qt::KeypadModifier, 0x67},
        {Qt::Key_7, Qt::NoModifier, 0x37},
        {Qt::Key_Asterisk, Qt::KeypadModifier, 0x6A},
        {Qt::Key_Plus, Qt::KeypadModifier, 0x6B},
        {Qt::Key_Minus, Qt::KeypadModifier, 0x6D},
        {Qt::Key_Period, Qt::KeypadModifier, 0x6E},
        {Qt::Key_Enter, Qt::KeypadModifier, 0x0D},
        {Qt::Key_Return, Qt::NoModifier, 0x0D},
        // Without Num Lock the keypad gives the keys it is labelled with.
        {Qt::Key_Home, Qt::KeypadModifier, 0x24},
        {Qt::Key_Left, Qt::KeypadModifier, 0x25},
        {Qt::Key_Delete, Qt::KeypadModifier, 0x2E},
    };
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromQtKey(c.qt, c.modifiers), c.vk) << c.qt;
}

// The pairs follow the Japanese layout, where Shift with the minus key 0xBD gives '=' and Shift
// with 9 gives ')'.
TEST(VirtualKeys, ShiftedSymbolsGiveTheKeyThatCarriesThem) {
    struct Case {
        int qt;
        unsigned vk;
    };
    const Case cases[] = {
        {Qt::Key_Exclam, 0x31},    {Qt::Key_ParenRight, 0x39}, {Qt::Key_Equal, 0xBD},      {Qt::Key_Plus, 0xBB},
        {Qt::Key_Asterisk, 0xBA},  {Qt::Key_Question, 0xBF},   {Qt::Key_AsciiTilde, 0xDE}, {Qt::Key_Bar, 0xDC},
        {Qt::Key_QuoteLeft, 0xC0}, {Qt::Key_BraceLeft, 0xDB},  {Qt::Key_Less, 0xBC},       {Qt::Key_Backtab, 0x09},
    };
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromQtKey(c.qt, Qt::ShiftModifier), c.vk) << c.qt;
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_A, Qt::ShiftModifier), 0x41u);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_F24, Qt::NoModifier), 0x87u);
    // The function keys end at F24 = 0x87; beyond that the result is 0.
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_F25, Qt::NoModifier), 0u);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_unknown, Qt::NoModifier), 0u);
}

TEST(VirtualKeys, EventsBecomeKeyMessages) {
    const QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    const KeyMessage down = KeyMessageFromEvent(press);
    EXPECT_EQ(down.type, KeyMessage::KeyDown);
    EXPECT_EQ(down.key, 0x53u);
    EXPECT_EQ(down.modifiers, kAccelCtrl | kAccelShift);
    EXPECT_EQ(CAccelerator::FormatKey(down.key, down.modifiers), "Ctrl+Shift+S");

    const QKeyEvent alt(QEvent::KeyPress, Qt::Key_D, Qt::AltModifier | Qt::ControlModifier);
    // Alt makes it a system key message even with Ctrl held.
    EXPECT_EQ(KeyMessageFromEvent(alt).type, KeyMessage::SysKeyDown);
    const QKeyEvent release(QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier);
    EXPECT_EQ(KeyMessageFromEvent(release).type, KeyMessage::KeyUp);
    EXPECT_EQ(AcceleratorModifiers(Qt::MetaModifier | Qt::KeypadModifier), 0);
}

}  // namespace

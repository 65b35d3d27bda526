/*
 * Answers whether a mouse action's keys are held, from a bitset that OnKey fills and
 * ReleaseAllKeys empties. IsActive looks the action up in a fixed table and compares it with that
 * bitset. MouseKeys hands out the installed table or, when there is none, the built-in one.
 */
#include "view/MouseKeys.h"

#include "view/ViewMessages.h"

namespace {

// kind 1: modifiers (Shift 0x04, Ctrl 0x08, Alt 0x10) with an optional key;
// kind 2: one held key.
struct Assignment {
    uint8_t kind;
    uint8_t key;
    uint8_t modifiers;
};

constexpr Assignment kDefaults[kMouseKeyActionCount] = {
    {1, VK_SPACE, 0}, {1, VK_SPACE, 0},   {1, 0, 0x04},    {1, 0, 0x10}, {1, 0, 0x14}, {1, 0, 0x08},
    {2, VK_SHIFT, 0}, {2, VK_CONTROL, 0}, {2, VK_MENU, 0}, {1, 0, 0x04}, {1, 0, 0x08}, {1, 0, 0x10},
};

CDefaultMouseKeys& BuiltIn() {
    static CDefaultMouseKeys keys;
    return keys;
}

IMouseKeys* g_installed = nullptr;

}  // namespace

bool CDefaultMouseKeys::IsActive(int action) {
    if (action < 0 || action >= kMouseKeyActionCount) return false;
    const Assignment& a = kDefaults[action];
    if (a.kind == 2) {
        // A suppressed action stays off until IsActive is asked while its key is up. That call
        // still answers false, and the next press counts again.
        if (!m_suppressed[size_t(action)]) return IsKeyDown(a.key);
        if (!IsKeyDown(a.key)) m_suppressed[size_t(action)] = false;
        return false;
    }
    if (a.key && !IsKeyDown(a.key)) return false;
    const uint8_t held = uint8_t((IsKeyDown(VK_SHIFT) ? 0x04 : 0) | (IsKeyDown(VK_CONTROL) ? 0x08 : 0) |
                                 (IsKeyDown(VK_MENU) ? 0x10 : 0));
    // The modifiers must match exactly: Shift with Alt gives 0x14, which is the intersect action
    // and neither add (0x04) nor remove (0x10). Space with Shift held does not scroll either.
    return held == a.modifiers;
}

void CDefaultMouseKeys::SuppressHeldKeys(bool on) {
    for (int i = 0; i < kMouseKeyActionCount; ++i)
        if (kDefaults[i].kind == 2) m_suppressed[size_t(i)] = on;
}

void CDefaultMouseKeys::OnKey(unsigned key, bool down) {
    if (key < m_down.size()) m_down[key] = down;
}

void CDefaultMouseKeys::ReleaseAllKeys() { m_down.reset(); }

IMouseKeys& MouseKeys() { return g_installed ? *g_installed : BuiltIn(); }

IMouseKeys* SetMouseKeys(IMouseKeys* keys) {
    IMouseKeys* previous = g_installed;
    g_installed = keys;
    return previous;
}

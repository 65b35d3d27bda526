#pragma once
// Which keys are held now, as the key messages of the program tell it (Qt
// can say which modifiers are held, not which other keys).
#include <bitset>

#include "controls/CAccelerator.h"

class CKeyboardState : public IKeyboardState {
public:
    void OnKey(unsigned key, bool down) {
        if (key < m_down.size()) m_down[key] = down;
    }
    void SetModifiers(uint8_t modifiers) { m_modifiers = modifiers; }
    void Clear() {
        m_down.reset();
        m_modifiers = 0;
    }
    bool IsKeyDown(uint8_t key) const override { return m_down[key]; }
    uint8_t GetModifiers() const override { return m_modifiers; }

private:
    std::bitset<256> m_down;
    uint8_t m_modifiers = 0;
};

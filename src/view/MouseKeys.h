#pragma once
// The mouse auxiliary keys ("マウス補助キー") as the editing view and its tools
// ask them: whether an action's key or modifier combination is held now.
// The application shell installs its configurable table; until it does, the
// built-in assignments apply. Which keys are held is told by the program's
// key messages (OnKey), since the view has no other way to know.
#include <array>
#include <bitset>
#include <cstdint>

// Action indices, as callers pass them.
enum MouseKeyAction : int {
    kMouseKeyScroll = 0,              // "スクロール"
    kMouseKeyMoveSelection = 1,       // "範囲移動"
    kMouseKeyAddSelection = 2,        // "範囲追加"
    kMouseKeyRemoveSelection = 3,     // "範囲削除"
    kMouseKeyIntersectSelection = 4,  // "範囲交差"
    kMouseKeyMoveOutline = 5,         // "範囲枠移動"
    kMouseKeyCorrectShape = 6,        // "図形・位置補正"
    kMouseKeyEditUnit1 = 7,           // "編集単位1"
    kMouseKeyEditUnit2 = 8,           // "編集単位2"
    kMouseKeyPickEditLayer = 9,       // "編集レイヤの色を拾う"
    kMouseKeyPickLayer = 10,          // "色の描かれたレイヤを編集レイヤに"
    kMouseKeyLeftClickPick = 11,      // "左クリックで色を拾う"
    kMouseKeyActionCount = 12,
};

class IMouseKeys {
public:
    virtual ~IMouseKeys() = default;
    virtual bool IsActive(int action) = 0;
    // With true, the held-key actions (shape correction, edit units) report
    // not held until their key is released; false clears that.
    virtual void SuppressHeldKeys(bool on) = 0;
    // A key went down or up (virtual-key code).
    virtual void OnKey(unsigned key, bool down) = 0;
    // Nothing is held any more (the program lost the keyboard).
    virtual void ReleaseAllKeys() = 0;
    // Takes the assignments stored in the settings folder ("MouseKey.dat").
    virtual void Load() {}
    // Whether the key messages reported the key held (virtual-key code).
    virtual bool IsKeyDown(unsigned /*key*/) const { return false; }
};

// The built-in assignments over the keys the messages reported held.
class CDefaultMouseKeys : public IMouseKeys {
public:
    bool IsActive(int action) override;
    void SuppressHeldKeys(bool on) override;
    void OnKey(unsigned key, bool down) override;
    void ReleaseAllKeys() override;
    bool IsKeyDown(unsigned key) const override { return key < m_down.size() && m_down[key]; }

private:
    std::bitset<256> m_down;
    std::array<bool, kMouseKeyActionCount> m_suppressed{};
};

// The process-wide table: the one installed, else a built-in one.
IMouseKeys& MouseKeys();
// Installs a table (none restores the built-in one); returns the previous.
IMouseKeys* SetMouseKeys(IMouseKeys* keys);

#pragma once
// Frame attributes shared by layers, pages, palettes and capture frames.
#include <cstdint>
#include <utility>

class CFrame {
public:
    // Takes the remembered defaults.
    CFrame();
    CFrame(const CFrame&) = default;
    CFrame& operator=(const CFrame&) = default;
    virtual ~CFrame() = default;

    int GetDelay(int unit) const;
    int32_t GetDelayRaw() const { return m_delay; }
    uint8_t GetTransparent() const { return m_transparent; }
    uint8_t GetAfterMode() const { return m_afterMode; }

    // value is in the unit; an unknown unit keeps the delay. The result is
    // clamped to 0 .. kMaxDelayRaw.
    void SetDelay(int value, int unit, bool remember = false);
    // Unclamped, as stored in files.
    void SetDelayRaw(int32_t delay, bool remember = false);
    void SetTransparent(uint8_t flag, bool remember = false);
    void SetAfterMode(int mode, bool remember = false);
    // Exchange one attribute with another frame: the property commands'
    // execute, undo and redo.
    void SwapDelayWith(CFrame& other) { std::swap(m_delay, other.m_delay); }
    void SwapTransparentWith(CFrame& other) { std::swap(m_transparent, other.m_transparent); }
    void SwapAfterModeWith(CFrame& other) { std::swap(m_afterMode, other.m_afterMode); }

protected:
    bool SameAttributes(const CFrame& other) const {
        return m_delay == other.m_delay && m_transparent == other.m_transparent && m_afterMode == other.m_afterMode;
    }

private:
    int32_t m_delay;
    uint8_t m_transparent;
    uint8_t m_afterMode;
};

constexpr int kAfterModeCount = 4;
// Text of an after-display mode (GIF disposal numbering); null when unknown.
const char* GetAfterModeName(int mode);

/*
 * Holds a frame's delay, transparency and after-display mode, and the defaults new frames start
 * with. A setter called with remember also updates those defaults, which the whole program shares;
 * frames that already exist keep their values.
 */
#include "core/CFrame.h"

#include <algorithm>
#include <cstdint>

#include "core/DelayUnit.h"

namespace {
// Defaults for new frames; readers of layer and palette records update them.
struct RememberedFrame {
    int32_t delay = 500;
    uint8_t transparent = 1;
    uint8_t afterMode = 2;
};

// Being local to the function, the defaults are set up on first use, so even a frame constructed
// during static initialisation finds them ready.
RememberedFrame& Remembered() {
    static RememberedFrame remembered;
    return remembered;
}

const char* const kAfterModeNames[kAfterModeCount] = {
    "未定義",
    "現在の状態を残す",
    "背景色で消去",
    "前の状態に戻す",
};
}  // namespace

CFrame::CFrame()
    : m_delay(Remembered().delay), m_transparent(Remembered().transparent), m_afterMode(Remembered().afterMode) {}

int CFrame::GetDelay(int unit) const { return ConvertDelayToUnit(m_delay, unit); }

void CFrame::SetDelay(int value, int unit, bool remember) {
    int64_t delay = m_delay;
    // The product is formed in 64 bits so that it cannot overflow before the clamp. With an
    // unknown unit the old delay is clamped too: a negative one set by SetDelayRaw becomes 0.
    if (const int factor = GetDelayUnitFactor(unit)) delay = int64_t(value) * factor;
    m_delay = int32_t(std::clamp<int64_t>(delay, 0, kMaxDelayRaw));
    if (remember) Remembered().delay = m_delay;
}

void CFrame::SetDelayRaw(int32_t delay, bool remember) {
    m_delay = delay;
    if (remember) Remembered().delay = delay;
}

void CFrame::SetTransparent(uint8_t flag, bool remember) {
    m_transparent = flag;
    if (remember) Remembered().transparent = flag;
}

void CFrame::SetAfterMode(int mode, bool remember) {
    // Clamped before narrowing, so 256 gives 3 and does not wrap to 0.
    m_afterMode = uint8_t(std::clamp(mode, 0, kAfterModeCount - 1));
    if (remember) Remembered().afterMode = m_afterMode;
}

const char* GetAfterModeName(int mode) {
    if (mode < 0 || mode >= kAfterModeCount) return nullptr;
    return kAfterModeNames[mode];
}

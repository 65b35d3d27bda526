/*
 * Resolves a frame coordinate against the previous frame's, moves it and formats it; for a
 * relative value, MoveTo builds on the position cached by the last Resolve.
 */
#include "core/CFrameInt.h"

#include <cstdio>

namespace {
// Wrapping arithmetic: values come from files, overflow must not be undefined.
int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
}  // namespace

int32_t CFrameInt::Resolve(int32_t previous) {
    if (!IsRelative()) return m_value;
    m_resolved = WrapAdd(m_value, previous);
    return m_resolved;
}

void CFrameInt::MoveTo(int32_t position) {
    if (IsRelative()) {
        // Offset 5 resolved to 105 and moved to 110 becomes 5 + (110 - 105) = 10.
        m_value = WrapAdd(m_value, WrapSub(position, m_resolved));
        m_resolved = position;
    } else {
        m_value = position;
    }
}

std::string CFrameInt::Format() const {
    const char* format = !IsRelative() ? "%d" : m_value < 1 ? "(%d)" : "(+%d)";
    // The longest text, (-2147483648), takes 13 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, format, int(m_value));
    return text;
}

bool CFrameInt::IsEqual(const CFrameInt& other) const {
    return m_value == other.m_value && m_resolved == other.m_resolved && m_relative == other.m_relative;
}

#pragma once

#include <cstdint>
#include <string>

// A frame's destination coordinate: absolute, or an offset from the previous
// frame's coordinate. The resolved value is a cache filled by Resolve and is
// never stored.
class CFrameInt {
public:
    CFrameInt() = default;
    explicit CFrameInt(int32_t value) : m_value(value) {}
    CFrameInt(const CFrameInt&) = default;
    CFrameInt& operator=(const CFrameInt&) = default;
    virtual ~CFrameInt() = default;

    int32_t GetValue() const { return m_value; }
    void SetValue(int32_t value) { m_value = value; }
    int32_t GetResolved() const { return m_resolved; }
    void SetResolved(int32_t resolved) { m_resolved = resolved; }
    bool IsRelative() const { return m_relative != 0; }
    uint8_t GetRelativeFlag() const { return m_relative; }
    void SetRelative(bool relative) { m_relative = relative ? 1 : 0; }
    // Stored flag as read; any non-zero byte means relative.
    void SetRelativeFlag(uint8_t flag) { m_relative = flag; }

    // Absolute coordinate given the previous frame's absolute coordinate.
    int32_t Resolve(int32_t previous);
    // Places the frame at an absolute position; a relative value keeps being
    // relative and changes its offset instead.
    void MoveTo(int32_t position);
    std::string Format() const;

    void CopyFrom(const CFrameInt& other) { *this = other; }
    bool IsEqual(const CFrameInt& other) const;
    bool IsDifferent(const CFrameInt& other) const { return !IsEqual(other); }

private:
    int32_t m_value = 0;
    int32_t m_resolved = 0;
    uint8_t m_relative = 0;
};

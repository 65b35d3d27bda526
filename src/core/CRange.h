#pragma once
// An optional integer range: values pass unchanged until it is set.
#include <cstdint>

class CRange {
public:
    virtual ~CRange() = default;

    void Set(int32_t minimum, int32_t maximum) {
        m_unset = false;
        m_minimum = minimum;
        m_maximum = maximum;
    }
    bool IsUnset() const { return m_unset; }
    int32_t GetMinimum() const { return m_minimum; }
    int32_t GetMaximum() const { return m_maximum; }
    // A range whose minimum exceeds its maximum yields the maximum.
    int32_t Clamp(int32_t value) const {
        if (m_unset) return value;
        if (value < m_minimum) value = m_minimum;
        if (value > m_maximum) value = m_maximum;
        return value;
    }

private:
    bool m_unset = true;
    int32_t m_minimum = 0;
    int32_t m_maximum = 0;
};

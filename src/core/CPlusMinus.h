#pragma once
// A random offset from -minus to +plus (the stamp's rotation, hue, saturation
// and lightness jitter). Both bounds come from settings files.

class CPlusMinus {
public:
    CPlusMinus() = default;
    CPlusMinus(int plus, int minus) : m_plus(plus), m_minus(minus) {}
    virtual ~CPlusMinus() = default;

    void Set(int plus, int minus) {
        m_plus = plus;
        m_minus = minus;
    }
    int GetPlus() const { return m_plus; }
    int GetMinus() const { return m_minus; }

    // rand() mod (plus + minus + 1) - minus.
    int Random() const;
    // The offset a generator value r (0 or more) stands for. A negative bound
    // counts as 0, so a range read from a damaged file never divides by zero.
    int FromRandomValue(int r) const;

    bool operator==(const CPlusMinus& o) const { return m_plus == o.m_plus && m_minus == o.m_minus; }

private:
    int m_plus = 0;
    int m_minus = 0;
};

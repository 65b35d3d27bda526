/*
 * Folds a generator value into the range by modulo, in 64 bits so that two large bounds cannot
 * overflow the sum.
 */
#include "core/CPlusMinus.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

int CPlusMinus::Random() const { return FromRandomValue(std::rand()); }

int CPlusMinus::FromRandomValue(int r) const {
    const int64_t plus = std::max(m_plus, 0);
    const int64_t minus = std::max(m_minus, 0);
    const int64_t span = plus + minus + 1;
    // With plus 5 and minus 3, r = 10 gives 10 % 9 - 3 = -2.
    return int(int64_t(std::max(r, 0)) % span - minus);
}

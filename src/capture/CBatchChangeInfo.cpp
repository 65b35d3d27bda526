/*
 * Turns a short edit text into one operation and one number, then applies that pair to as many old
 * values as the caller passes. Parse has to run first, since without it Apply returns the old
 * value.
 */
#include "capture/CBatchChangeInfo.h"

#include <cmath>
#include <cstdlib>

void CBatchChangeInfo::Parse(const std::string& text) {
    if (text.empty()) return;
    // A leading operator wins over a percent sign at the end: "-50%" subtracts 50, while "50%"
    // halves.
    switch (text.front()) {
    case '*': m_operation = multiply; break;
    case '+': m_operation = add; break;
    case '-': m_operation = subtract; break;
    case '/': m_operation = divide; break;
    default:
        if (text.back() == '%') {
            m_operation = percent;
            m_value = std::atof(text.substr(0, text.size() - 1).c_str());
        } else {
            m_operation = set;
            m_value = std::atof(text.c_str());
        }
        return;
    }
    m_value = std::atof(text.c_str() + 1);
}

double CBatchChangeInfo::Apply(double old) const {
    double result = old;
    switch (m_operation) {
    case set: result = m_value; break;
    // "150%" on 80 gives 80 * 150 / 100 = 120.
    case percent: result = old * m_value / 100; break;
    case multiply: result = old * m_value; break;
    case divide: result = m_value == 0 ? old : old / m_value; break;
    case add: result = old + m_value; break;
    case subtract: result = old - m_value; break;
    default: break;
    }
    const double whole = std::round(result);
    return std::fabs(result - whole) < 1e-9 ? whole : result;
}

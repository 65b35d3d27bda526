#pragma once
// One batch-change text ("12", "150%", "*2", "/2", "+8", "-8") applied to
// the old values of many elements at once.
#include <string>

class CBatchChangeInfo {
public:
    enum Operation { none = 0, set, percent, multiply, divide, add, subtract };

    CBatchChangeInfo() = default;
    virtual ~CBatchChangeInfo() = default;

    // An empty text changes nothing; a text without a number reads as 0.
    void Parse(const std::string& text);
    // Division by 0 keeps the old value. A result within 1e-9 of a whole
    // number is that number, so that callers truncating it get what was meant.
    virtual double Apply(double old) const;

    double m_value = 0;
    int m_operation = none;
};

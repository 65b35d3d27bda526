#pragma once
// Walks a UTF-8 text one character at a time (a character is one whole
// UTF-8 sequence; a byte that does not begin one is a character of its own).
#include <string>

#include "core/CIterator.h"

class CMultiByteCharIterator : public CIterator<const std::string> {
public:
    explicit CMultiByteCharIterator(std::string text) : m_text(std::move(text)) {}

    bool HasNext() const override { return m_pos < m_text.size(); }
    // The next character; advances past it.
    std::string NextChar();
    // NextChar, kept until the following call.
    const std::string* Next() override;

private:
    std::string m_text;
    size_t m_pos = 0;
    std::string m_current;
};

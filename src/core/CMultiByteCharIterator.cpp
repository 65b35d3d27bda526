/*
 * Cuts one UTF-8 sequence per call from the text; past the end it yields empty strings, and Next
 * never returns null.
 */
#include "core/CMultiByteCharIterator.h"

#include "core/TextFunctions.h"

std::string CMultiByteCharIterator::NextChar() {
    if (!HasNext()) return {};
    const size_t len = Utf8CharLengthAt(m_text, m_pos);
    std::string character = m_text.substr(m_pos, len);
    m_pos += len;
    return character;
}

const std::string* CMultiByteCharIterator::Next() {
    m_current = NextChar();
    return &m_current;
}

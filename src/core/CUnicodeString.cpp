/*
 * Keeps the text as UTF-16 code units and converts to and from UTF-8 one code point at a time. Bad
 * input never stops a conversion: the decoder yields a replacement character and moves on by one
 * byte, and the encoder does the same for a lone surrogate. Positions, lengths and counts are in
 * code units, so a character outside the basic plane counts as two. Line splitting looks for "\n"
 * alone, so a "\r" stays in its piece unless NormalizeLineBreaks ran before.
 */
#include "core/CUnicodeString.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 character at s[i]; advances i. Overlong forms, surrogates
// and truncated sequences give U+FFFD and consume one byte.
char32_t DecodeUtf8(const std::string& s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (c < 0x80) {
        ++i;
        return c;
    }
    // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 and above only values past U+10FFFF,
    // so none of them is taken as a lead byte.
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1;
        cp = c & 0x1F;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        extra = 2;
        cp = c & 0x0F;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3;
        cp = c & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // i + extra is the index of the last byte needed, so it must lie inside the string before the
    // loop reads that far.
    if (i + size_t(extra) >= s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto t = static_cast<unsigned char>(s[i + size_t(k)]);
        if ((t & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (t & 0x3F);
    }
    // The lead byte alone does not rule out overlong forms: E0 80 80 decodes to 0, below the
    // minimum of 0x800 for three bytes, and is refused here.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += size_t(extra) + 1;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

void CUnicodeString::Assign(const char16_t* text, int length) {
    m_text.clear();
    if (!text) return;
    if (length == -1) {
        m_text.assign(text);
    } else if (length >= 1) {
        m_text.assign(text, size_t(length));
    }
    m_text.shrink_to_fit();
}

void CUnicodeString::Empty() {
    m_text.clear();
    m_text.shrink_to_fit();
}

char16_t* CUnicodeString::GetBuffer(int n) {
    // One unit more than asked for, so the text stays terminated when the caller fills all n.
    m_text.assign(size_t(std::max(n, 0)) + 1, u'\0');
    return m_text.data();
}

void CUnicodeString::ReleaseBuffer() {
    const size_t end = m_text.find(u'\0');
    if (end != std::u16string::npos) m_text.resize(end);
    // Empty also gives back the memory of a buffer that was left unfilled.
    if (m_text.empty()) Empty();
}

int CUnicodeString::NormalizeLineBreaks() {
    int count = 0;
    size_t out = 0;
    // Compacts in place: out never runs ahead of i, so no unit is overwritten before it is read.
    // Only the "\r" of a pair is skipped; a lone "\r" is kept.
    for (size_t i = 0; i < m_text.size(); ++i) {
        if (m_text[i] == u'\r' && i + 1 < m_text.size() && m_text[i + 1] == u'\n') {
            ++count;
            continue;
        }
        m_text[out++] = m_text[i];
    }
    m_text.resize(out);
    return count;
}

void CUnicodeString::SetSampleText() { Assign(u"あいうえお"); }

int CUnicodeString::FindLineBreak(int start) const {
    if (m_text.empty() || start > GetLength()) return -1;
    const size_t at = m_text.find(u'\n', size_t(std::max(start, 0)));
    return at == std::u16string::npos ? -1 : int(at);
}

CUnicodeString CUnicodeString::Mid(int start, int count) const {
    start = std::max(start, 0);
    count = std::max(count, 0);
    CUnicodeString part;
    if (start >= GetLength()) return part;
    // The subtraction cannot go below 1 here, as start is already known to be less than the
    // length.
    count = std::min(count, GetLength() - start);
    part.Assign(m_text.data() + start, count);
    return part;
}

CUnicodeString CUnicodeString::Mid(int start) const { return Mid(start, GetLength()); }

void CUnicodeString::SplitLines(std::vector<CUnicodeString>& lines) const {
    size_t from = 0;
    for (;;) {
        const size_t at = m_text.find(u'\n', from);
        // Without a further "\n" the piece runs to the end of the text. "a\n" therefore gives "a"
        // and an empty piece, and an empty text gives one empty piece.
        const size_t end = at == std::u16string::npos ? m_text.size() : at;
        lines.push_back(Mid(int(from), int(end - from)));
        if (at == std::u16string::npos) break;
        from = at + 1;
    }
}

CUnicodeString CUnicodeString::FromUtf8(const std::string& utf8) {
    CUnicodeString result;
    std::u16string& out = result.m_text;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = DecodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600; its upper bits 0x3D give 0xD83D and its low ten bits
            // 0x200 give 0xDE00.
            out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return result;
}

std::string CUnicodeString::ToUtf8() const {
    std::string out;
    // Three bytes per unit is the upper bound: a surrogate pair takes four bytes for its two
    // units.
    out.reserve(m_text.size() * 3);
    for (size_t i = 0; i < m_text.size(); ++i) {
        const char16_t u = m_text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < m_text.size() && m_text[i + 1] >= 0xDC00 && m_text[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(m_text[i + 1]) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

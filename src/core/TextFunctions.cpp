/*
 * Converts numbers to text, formats, splits and escapes strings, and cuts texts to a byte limit.
 * TruncateMbcs walks UTF-8 text by Utf8CharLengthAt and adds up the widths from Cp932CharLength,
 * while TruncateCp932 walks bytes already converted. The functions share no state; the splitting
 * ones append to the caller's list without clearing it.
 */
#include "core/TextFunctions.h"

#include <cstdarg>
#include <cstdio>

#include "platform/CodePage.h"

namespace {
constexpr const char* kCommaToken = "__COMMA__";

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Steps over the inserted text, so a replacement that contains from is not replaced again.
        at += to.size();
    }
}
}  // namespace

std::string IntToString(int value) { return std::to_string(value); }

std::string DoubleToString(double value) { return FormatString("%.2f", value); }

std::string IntToStringWithCommas(int value) {
    std::string digits = std::to_string(value);
    const size_t first = digits[0] == '-' ? 1 : 0;
    // Works from the right: "-1234567" becomes "-1234,567" and then "-1,234,567". The sign is left
    // out of the count, so "-123" gets no comma.
    for (size_t pos = digits.size(); pos > first + 3;) {
        pos -= 3;
        digits.insert(pos, 1, ',');
    }
    return digits;
}

std::string FormatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring call uses up its argument list, so it works on a copy and args stays fresh for
    // the real output.
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (size > 0) {
        // One byte more than the text, because vsnprintf also writes a closing zero; the second
        // resize drops it. A failed or empty format gives an empty string.
        text.resize(size_t(size) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(size_t(size));
    }
    va_end(args);
    return text;
}

void ToUpperAscii(char& c) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
}

size_t Utf8CharLengthAt(const std::string& text, size_t pos) {
    const auto c = static_cast<unsigned char>(text[pos]);
    const size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 1;
    // A sequence cut off by the end of the text counts as a single byte, so a caller still moves
    // forward.
    if (pos + len > text.size()) return 1;
    for (size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(text[pos + k]) & 0xC0) != 0x80) return 1;
    return len;
}

size_t Cp932CharLength(const std::string& utf8Char) {
    if (utf8Char.size() <= 1) return 1;
    return Utf8ToCp932(utf8Char).size() >= 2 ? 2 : 1;
}

void TruncateMbcs(std::string& text, size_t limit) {
    // A UTF-8 text never takes fewer bytes than its code page 932 form.
    if (text.size() <= limit) return;
    size_t bytes = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t len = Utf8CharLengthAt(text, pos);
        const size_t width = Cp932CharLength(text.substr(pos, len));
        // With limit 3, two characters of width 2 do not fit: the first gives 2, the second would
        // give 4, so only the first stays.
        if (bytes + width > limit) break;
        bytes += width;
        pos += len;
    }
    text.resize(pos);
}

void TruncateCp932(std::string& cp932, size_t limit) {
    if (cp932.size() <= limit) return;
    size_t pos = 0;
    while (pos < cp932.size()) {
        // A lead byte at the end or before a zero byte has no partner and counts as one.
        const bool pair =
            IsCp932LeadByte(static_cast<unsigned char>(cp932[pos])) && pos + 1 < cp932.size() && cp932[pos + 1] != '\0';
        const size_t len = pair ? 2 : 1;
        if (pos + len > limit) break;
        pos += len;
    }
    cp932.resize(pos);
}

std::string EscapeComma(const std::string& text, bool escape) {
    std::string result = text;
    if (escape)
        ReplaceAll(result, ",", kCommaToken);
    else
        ReplaceAll(result, kCommaToken, ",");
    return result;
}

void SplitString(std::vector<std::string>& pieces, const std::string& text, const std::string& separator) {
    // An empty separator would be found at from each time, and the loop below would not end.
    if (separator.empty()) {
        pieces.push_back(text);
        return;
    }
    size_t from = 0;
    // "a,,b" gives "a", "" and "b"; the piece after the last separator is added below, even when
    // empty.
    for (size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size())
        pieces.push_back(text.substr(from, at - from));
    pieces.push_back(text.substr(from));
}

void SplitQuoted(std::vector<std::string>& pieces, const std::string& text) {
    size_t from = 0;
    for (;;) {
        const size_t open = text.find('"', from);
        if (open == std::string::npos) return;
        const size_t close = text.find('"', open + 1);
        if (close == std::string::npos || close == open + 1) return;
        pieces.push_back(text.substr(open + 1, close - open - 1));
        from = close + 1;
    }
}

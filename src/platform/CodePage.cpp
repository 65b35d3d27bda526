/*
 * Converts text between UTF-8 and code page 932 through iconv. Each public conversion first looks
 * for a byte of 0x80 or above and returns pure ASCII unchanged; other text goes through a
 * converter that is created once per direction and then reused. Because that converter carries
 * state between calls, each run resets it before starting.
 */
#include "platform/CodePage.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace {

// One converter per direction, opened on first use; conversions run on the
// user-interface thread and the worker threads never convert texts.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {
        // iconv_open reports failure as -1, not null. Throwing here also leaves the function's
        // static converter unconstructed, so the next call tries again.
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(m_cd); }

    // Converts, writing "?" for each character that fails and moving on by
    // one source character (skipLen gives its byte length).
    template <class SkipLen>
    std::string Run(const std::string& in, SkipLen skipLen) {
        std::string out;
        out.reserve(in.size() * 3 / 2 + 4);
        // Null arguments return the descriptor to its initial state, so an earlier run cannot
        // affect this one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t left = in.size();
        char buf[1024];
        while (left > 0) {
            char* dst = buf;
            size_t room = sizeof buf;
            const size_t r = iconv(m_cd, &src, &left, &dst, &room);
            out.append(buf, size_t(dst - buf));
            // E2BIG only means that the buffer is full: its bytes are already appended, and the
            // loop goes on from where src stopped. Other errors leave src at the character that
            // failed.
            if (r == size_t(-1) && errno != E2BIG) {
                // The limit to left matters for a sequence cut off at the end: a lone 0xE3 asks
                // for 3 bytes, but only 1 remains.
                const size_t skip = std::min(left, skipLen(static_cast<unsigned char>(*src), left));
                src += skip;
                left -= skip;
                out += '?';
                iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    iconv_t m_cd;
};

// Takes the length from the lead byte alone. A stray continuation byte or an invalid lead counts
// as 1, so the caller always moves forward.
size_t Utf8SeqLen(unsigned char c, size_t) {
    if (c >= 0xF0 && c < 0xF8) return 4;
    if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
    if (c >= 0xC0) return 2;
    return 1;
}

// A lead byte with nothing after it counts as a single byte.
size_t Cp932SeqLen(unsigned char c, size_t left) { return IsCp932LeadByte(c) && left >= 2 ? 2 : 1; }

}  // namespace

bool IsCp932LeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

std::string Utf8ToCp932(const std::string& utf8) {
    bool ascii = true;
    for (unsigned char c : utf8)
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) return utf8;
    static Converter conv("CP932", "UTF-8");
    return conv.Run(utf8, Utf8SeqLen);
}

std::string Cp932ToUtf8(const std::string& cp932) {
    bool ascii = true;
    for (unsigned char c : cp932)
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) return cp932;
    static Converter conv("UTF-8", "CP932");
    return conv.Run(cp932, Cp932SeqLen);
}

size_t Cp932Length(const std::string& utf8) { return Utf8ToCp932(utf8).size(); }

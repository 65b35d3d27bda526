/*
 * Hands out the collected text with converted line ends and appends formatted remarks, measuring
 * each before writing it.
 */
#include "files/CStringLog.h"

#include <cstdarg>
#include <cstdio>

std::string CStringLog::GetText() {
    std::string text;
    text.swap(m_text);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

void WriteFormatted(CStringLog& log, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring call uses up its argument list, so it gets the copy and the writing call the
    // original.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length > 0) {
        std::string text(size_t(length) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(size_t(length));
        log.Append(text);
    }
    va_end(args);
}

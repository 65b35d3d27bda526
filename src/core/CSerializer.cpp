/*
 * Supplies what the formats share: matching an extension against the filters that GetFilter
 * enumerates, and showing the stored error text with its path.
 */
#include "core/CSerializer.h"

#include <algorithm>

#include "platform/Host.h"

namespace {

// Independent of the locale; bytes outside A to Z pass unchanged.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

}  // namespace

// Ends the enumeration at index 0, so a format without filters matches no extension.
bool CSerializer::GetFilter(int, std::string&, std::string&) const { return false; }

bool CSerializer::MatchesExtension(const std::string& extension) const {
    std::string description, extensions;
    for (int index = 0; GetFilter(index, description, extensions); ++index) {
        size_t start = 0;
        // For "jpg,jpeg" start goes 0, 4, 9 and stops beyond the size 8. An empty list still
        // yields one empty item, which an empty extension would match.
        while (start <= extensions.size()) {
            const size_t comma = std::min(extensions.find(',', start), extensions.size());
            if (EqualIgnoringCase(extensions.substr(start, comma - start), extension)) return true;
            start = comma + 1;
        }
    }
    return false;
}

void CSerializer::ShowError(const std::string& path) const {
    if (m_errorText.empty()) return;
    AfxMessageBox(AppendPathUnlessPresent(m_errorText, path), MB_OK);
}

std::string GetExtensionOfPath(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // Folders are cut off first so that their dots do not count: "a.b/c" gives an empty text,
    // "x.tar.gz" gives "gz".
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string AppendPathUnlessPresent(const std::string& text, const std::string& path) {
    if (path.empty() || text.find(path) != std::string::npos) return text;
    return text + "\n\n" + path;
}

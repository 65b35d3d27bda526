/*
 * Keeps a settings file as a plain list of lines and works on that list directly. Load reads the
 * file and hands its text to Parse; lookups then go from a section header to a key line below it,
 * scanning from the top each time, so there is no index to keep in step. Set replaces or inserts
 * single lines and leaves the others alone. Nothing reaches the disk until a caller passes the
 * text from ToText to ReplaceFile.
 */
#include "core/CIniText.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/CFile.h"
#include "platform/SafeSave.h"

namespace {

constexpr std::streamoff kMaxFileSize = 64 << 20;

std::string_view Trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// ASCII only and independent of the locale; the bytes of other UTF-8 letters must match exactly.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

bool CIniText::Load(const std::string& path) {
    // Cleared before the file is opened, so a failing return leaves the text empty.
    m_lines.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Only a missing file counts as empty; an unreadable one is an error.
        return ::access(path.c_str(), F_OK) != 0;
    }
    // Settings files are small; anything huge is not one of ours.
    in.seekg(0, std::ios::end);
    if (in.tellg() > std::streamoff(kMaxFileSize)) return false;
    in.seekg(0);
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return false;
    Parse(text.str());
    return true;
}

void CIniText::Parse(std::string_view text) {
    m_lines.clear();
    // A byte order mark would hide a header on the first line, since SectionName wants '[' in
    // front.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        m_lines.emplace_back(line);
        // Without this break npos + 1 would wrap to 0, and an unterminated last line would be
        // added without end.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

std::string CIniText::ToText() const {
    std::string text;
    for (const auto& line : m_lines) {
        text += line;
        text += '\n';
    }
    return text;
}

// The result points into the text passed in and lives no longer than it. Text after the first ']'
// is ignored: "[ A ] x" gives "A", and "[]" gives an empty name, not nullopt.
std::optional<std::string_view> CIniText::SectionName(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    const size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

bool CIniText::EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool CIniText::IsValidName(std::string_view name, bool section) {
    if (Trim(name).empty() || Trim(name).size() != name.size()) return false;
    for (char c : name) {
        if (c == '\r' || c == '\n' || c == '\0') return false;
        // A ']' would end the header early, a '=' would cut the key short, and a leading '[' could
        // turn the line into a header.
        if (section ? c == ']' : (c == '=' || c == '[')) return false;
    }
    return true;
}

// Splits at the first '=', so "a=b=c" gives "a" and "b=c".
bool CIniText::SplitKeyLine(std::string_view line, std::string_view& key, std::string_view& value) {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    key = Trim(line.substr(0, eq));
    value = Trim(line.substr(eq + 1));
    return !key.empty() && key.front() != ';';
}

int CIniText::FindSection(std::string_view section) const {
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const auto name = SectionName(m_lines[i]);
        if (name && EqualNoCase(*name, section)) return int(i);
    }
    return -1;
}

int CIniText::FindKey(int header, std::string_view key) const {
    for (size_t i = size_t(header) + 1; i < m_lines.size(); ++i) {
        // The next header ends the search, so a key of a later section is not taken for this
        // one's.
        if (SectionName(m_lines[i])) break;
        std::string_view k, v;
        if (SplitKeyLine(m_lines[i], k, v) && EqualNoCase(k, key)) return int(i);
    }
    return -1;
}

std::optional<std::string> CIniText::Get(std::string_view section, std::string_view key) const {
    const int header = FindSection(section);
    if (header < 0) return std::nullopt;
    const int line = FindKey(header, key);
    if (line < 0) return std::nullopt;
    std::string_view k, value;
    // The result needs no check, as FindKey has already accepted this line.
    SplitKeyLine(m_lines[size_t(line)], k, value);
    // A value in matching double quotes is read without them.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return std::string(value);
}

void CIniText::Set(std::string_view section, std::string_view key, std::string_view value) {
    // Reading trims the value and drops one pair of enclosing quotes; quoting
    // such values here brings them back exactly.
    const bool quote = !value.empty() && (Trim(value).size() != value.size() ||
                                          (value.size() >= 2 && value.front() == '"' && value.back() == '"'));
    std::string line(key);
    line += '=';
    if (quote) line += '"';
    line += value;
    if (quote) line += '"';
    const int header = FindSection(section);
    if (header < 0) {
        std::string sectionLine = "[";
        sectionLine += section;
        sectionLine += ']';
        m_lines.push_back(std::move(sectionLine));
        m_lines.push_back(std::move(line));
        return;
    }
    const int existing = FindKey(header, key);
    if (existing >= 0) {
        m_lines[size_t(existing)] = std::move(line);
        return;
    }
    // After the section's last non-blank line.
    size_t insertAt = size_t(header) + 1;
    // With the header at 3, keys at 4 and 5, a blank line at 6 and the next header at 7, insertAt
    // ends at 6, so the blank line still separates the sections.
    for (size_t i = insertAt; i < m_lines.size() && !SectionName(m_lines[i]); ++i)
        if (!Trim(m_lines[i]).empty()) insertAt = i + 1;
    m_lines.insert(m_lines.begin() + std::ptrdiff_t(insertAt), std::move(line));
}

bool CIniText::ReplaceFile(const std::string& path, std::string_view bytes) {
    return SaveFileSafely(path, [bytes](CFile& file) {
               if (!bytes.empty()) file.Write(bytes.data(), uint32_t(bytes.size()));
               return true;
           }) == SafeSaveResult::ok;
}

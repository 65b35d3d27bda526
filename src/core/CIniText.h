#pragma once
// The text of one INI file in memory: "[section]" headers and "key=value"
// lines, sections and keys found without regard to ASCII case, the first
// occurrence winning. Lines that are neither (comments, blank lines, text
// before the first header) are kept as they are when the file is written back.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CIniText {
public:
    // Reads the file; a missing file gives an empty text. False (and the text
    // empty) when the file exists but cannot be read.
    bool Load(const std::string& path);
    void Parse(std::string_view text);
    std::string ToText() const;

    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    // Replaces the key's value or adds the key (and its section at the end).
    void Set(std::string_view section, std::string_view key, std::string_view value);

    const std::vector<std::string>& Lines() const { return m_lines; }

    // "[name]" -> name; nullopt for any other line.
    static std::optional<std::string_view> SectionName(std::string_view line);
    static bool EqualNoCase(std::string_view a, std::string_view b);
    // True when a key or section name can be written without breaking the file.
    static bool IsValidName(std::string_view name, bool section);

    // Writes the bytes beside the file and renames them over it, so that the
    // old file stays whole when anything fails. False on failure.
    static bool ReplaceFile(const std::string& path, std::string_view bytes);

private:
    // Index of the section's header line, or -1.
    int FindSection(std::string_view section) const;
    // Index of the key's line within the section starting at header, or -1.
    int FindKey(int header, std::string_view key) const;
    static bool SplitKeyLine(std::string_view line, std::string_view& key, std::string_view& value);

    std::vector<std::string> m_lines;
};

#pragma once
// The named presets of a dialog: the names are kept in the section
// "PresetList" ("Count", "Data000", ...) of the dialog's settings file, and
// each preset's values in the section "Preset\" + its escaped name.
#include <string>
#include <vector>

class CIniFile;

class CPresetList {
public:
    static constexpr int kMaxCount = 1000;

    // At most kMaxCount names; empty names are skipped.
    void LoadList(const CIniFile& ini);
    bool SaveList(const CIniFile& ini) const;
    // Adds the name unless it is there; gives its section name. An empty name
    // is refused with a message.
    bool AddPreset(const std::string& name, std::string& section);
    // Removes the name and gives its section name; an empty or unknown name is
    // refused with a message.
    bool DeletePreset(const std::string& name, std::string& section);

    // Deletes "Preset\" + the section a Delete gave, and not the presets
    // whose names start with this one's and a backslash.
    static bool DeletePresetSection(const CIniFile& ini, const std::string& section);

    // "[" and "]" cannot stand in a section name.
    static std::string EscapeSectionName(const std::string& name);
    // "Preset\" + the escaped name.
    static std::string PresetSection(const std::string& name);

    const std::vector<std::string>& GetNames() const { return m_names; }

private:
    // Names are matched without regard to case.
    std::vector<std::string>::iterator Find(const std::string& name);

    std::vector<std::string> m_names;
};

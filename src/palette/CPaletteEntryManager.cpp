/*
 * Keeps the list of palette titles and paths in m_entries, reading it from the settings file and
 * writing it back. Load rewrites paths into the old palette folder to the prefixed form in memory
 * only, so the file keeps the old form until Replace writes the list again. The getters read the
 * loaded list by index, while the built-in lookup uses the static table alone and works without a
 * Load.
 */
#include "palette/CPaletteEntryManager.h"

#include <strings.h>

#include <algorithm>
#include <optional>

#include "core/CIniFile.h"
#include "core/CIniText.h"
#include "core/PathFunctions.h"
#include "core/TextFunctions.h"

namespace {

constexpr const char* kSection = "General";
// Where the first generation kept its palette files; such paths now name the
// built-ins.
constexpr const char* kLegacyFolder = "System/Palette/";

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && strncasecmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

const CPaletteEntryManager::BuiltinPalette* FindBuiltinByName(const std::string& fileName) {
    for (const auto& builtin : CPaletteEntryManager::kBuiltinPalettes)
        if (strcasecmp(fileName.c_str(), builtin.fileName) == 0) return &builtin;
    return nullptr;
}

std::string BuiltinPath(const CPaletteEntryManager::BuiltinPalette& builtin) {
    return std::string(CPaletteEntryManager::kBuiltinPrefix) + builtin.fileName;
}

}  // namespace

// Order matters beyond display: GetDefaultRgbModePalettePath takes element 0, so another palette
// put first would become the default. The file names are the search keys and must stay distinct
// when letter case is ignored.
const std::array<CPaletteEntryManager::BuiltinPalette, 7> CPaletteEntryManager::kBuiltinPalettes = {{
    {404, "Ruvo2.pal", "[256色] RUVO2カラーパレット"},
    {408, "WinSys20.pal", "[256色] Windowsシステム20色付き"},
    {405, "Grayscale.pal", "[256色] グレースケール"},
    {402, "8bit332.pal", "[256色] R3G3B2"},
    {406, "Sys16.pal", "[16色] システム16色"},
    {403, "Black.pal", "全て黒"},
    {407, "White.pal", "全て白"},
}};

void CPaletteEntryManager::Load() {
    m_entries.clear();
    const CIniFile ini(kSettingsFile);
    CIniText text;
    text.Load(ini.GetPath());
    const auto read = [&text](const std::string& key) { return text.Get(kSection, key); };
    // The fallback -1 tells a missing count from a stored 0: with "Count" absent the built-ins are
    // listed, with 0 the list stays empty.
    const int count = ini.GetInt(kSection, "Count", -1);
    if (count < 0) {
        for (const auto& builtin : kBuiltinPalettes) m_entries.push_back({builtin.title, BuiltinPath(builtin)});
        return;
    }
    const std::string legacyFolder = GetExeFolder() + kLegacyFolder;
    // With a count of 5 but only entries 000 to 002 stored, the loop ends at i = 3 with three
    // entries. An entry that has just a title or just a path is kept, the other half empty.
    for (int i = 0; i < count; ++i) {
        std::optional<std::string> title = read(FormatString("Title%03d", i));
        std::optional<std::string> path = read(FormatString("Path%03d", i));
        // A count past the stored entries ends with them.
        if (!title && !path) break;
        EntryInfo entry{title.value_or(""), path.value_or("")};
        // The folder must match exactly, the file name in any letter case:
        // "System/Palette/sys16.PAL" under the program folder becomes "ruvo2:Sys16.pal". A file
        // there that bears no built-in name keeps its path.
        if (entry.path.compare(0, legacyFolder.size(), legacyFolder) == 0)
            if (const BuiltinPalette* builtin = FindBuiltinByName(entry.path.substr(legacyFolder.size())))
                entry.path = BuiltinPath(*builtin);
        m_entries.push_back(std::move(entry));
    }
}

bool CPaletteEntryManager::Replace(std::vector<EntryInfo> entries) {
    CIniText text;
    // A line break inside a title or path would end its line in the settings file and cut the
    // value short.
    const auto oneLine = [](std::string value) {
        std::replace_if(
            value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
        return value;
    };
    // The text starts empty, not from the present file, so entries past a shorter new count do not
    // linger.
    text.Set(kSection, "Count", std::to_string(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        text.Set(kSection, FormatString("Title%03d", int(i)), oneLine(entries[i].title));
        text.Set(kSection, FormatString("Path%03d", int(i)), oneLine(entries[i].path));
    }
    if (!CIniText::ReplaceFile(CIniFile(kSettingsFile).GetPath(), text.ToText())) return false;
    m_entries = std::move(entries);
    return true;
}

// The sign is tested before the cast, as -1 turned into size_t would be a huge index. Outside the
// list the result is an empty string.
std::string CPaletteEntryManager::GetName(int index) const {
    return index >= 0 && index < GetCount() ? m_entries[size_t(index)].title : std::string();
}

std::string CPaletteEntryManager::GetPath(int index) const {
    return index >= 0 && index < GetCount() ? m_entries[size_t(index)].path : std::string();
}

// "RUVO2:black.PAL" passes the prefix test, leaves "black.PAL" and gives 403; "ruvo2:Other.pal"
// gives -1.
int CPaletteEntryManager::FindBuiltinPalette(const std::string& path) {
    if (!StartsWithIgnoringCase(path, kBuiltinPrefix)) return -1;
    const BuiltinPalette* builtin = FindBuiltinByName(path.substr(std::string(kBuiltinPrefix).size()));
    return builtin ? builtin->resourceId : -1;
}

std::string GetDefaultRgbModePalettePath() { return BuiltinPath(CPaletteEntryManager::kBuiltinPalettes[0]); }

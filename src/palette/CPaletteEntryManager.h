#pragma once
// The registered palettes: the palette files the user keeps at hand, each a
// title and a path, offered by the new-image dialog and the palette menus.
// The program also carries seven built-in palettes as resources of type
// "PAL"; the path "ruvo2:" followed by one's file name stands for it
// wherever a palette path is read. A fresh installation lists the built-ins.
//
// Stored in "Dialog\Palette\Entry.ini", section "General": "Count" (absent:
// the built-in list), "Title%03d" and "Path%03d".
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/IRegisteredPaletteList.h"

class CPaletteEntryManager : public IRegisteredPaletteList {
public:
    struct EntryInfo {
        std::string title;
        std::string path;
        bool operator==(const EntryInfo&) const = default;
    };
    struct BuiltinPalette {
        int resourceId;
        const char* fileName;
        const char* title;
    };

    static constexpr const char* kSettingsFile = "Dialog\\Palette\\Entry.ini";
    static constexpr const char* kBuiltinPrefix = "ruvo2:";
    static constexpr const char* kResourceType = "PAL";
    // In the order the list and the search use.
    static const std::array<BuiltinPalette, 7> kBuiltinPalettes;

    // Replaces the list with the stored one.
    void Load();
    // The list becomes the entries and the settings file is rewritten with
    // them in one safe replace; on a failed write the file and the list stay
    // as they were and the result is false.
    bool Replace(std::vector<EntryInfo> entries);

    const std::vector<EntryInfo>& GetEntries() const { return m_entries; }

    int GetCount() const override { return int(m_entries.size()); }
    std::string GetName(int index) const override;
    std::string GetPath(int index) const override;
    // Runs the list editor the program installed (the entry dialog); false
    // without one or when the list did not change.
    bool EditEntries() override { return m_editor && m_editor(*this); }
    void SetEditor(std::function<bool(CPaletteEntryManager&)> editor) { m_editor = std::move(editor); }

    // The resource id of the built-in palette the path names ("ruvo2:" and a
    // built-in file name, letter case ignored); -1 for any other path.
    static int FindBuiltinPalette(const std::string& path);

private:
    std::vector<EntryInfo> m_entries;
    std::function<bool(CPaletteEntryManager&)> m_editor;
};

// "ruvo2:Ruvo2.pal": the palette editor's RGB-mode palette when its setting
// "RGBModePal" is empty.
std::string GetDefaultRgbModePalettePath();

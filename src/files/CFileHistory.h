#pragma once
// A most-recently-used list of files behind a recent-files menu: most recent
// first, at most 20 after every Add, kept in a settings section. Paths are
// compared as paths (IsSamePath): names that differ only by case are
// different files here, so they are different entries.
#include <string>
#include <vector>

class CCmdUI;
class CIniFile;

class CFileHistory {
public:
    static constexpr int kMaxEntries = 20;
    // Entries read from a settings file beyond this are left there.
    static constexpr int kMaxStoredEntries = 1000;

    virtual ~CFileHistory() = default;

    void Add(const std::string& path);
    void Remove(const std::string& path);
    int Find(const std::string& path) const;
    int GetCount() const { return int(m_paths.size()); }
    // A copy: a caller often hands it to Remove, which moves the entries.
    std::string GetAt(int index) const { return m_paths.at(size_t(index)); }
    const std::vector<std::string>& GetPaths() const { return m_paths; }
    // How many entries a menu shows (1 to kMaxEntries: the menus reserve
    // that many command ids).
    int GetShowMax() const { return m_showMax; }
    void SetShowMax(int showMax);

    // "&1 path" ... "&9 path", "1&0 path", then "&A path", "&B path" ...; an
    // "&" of the path is doubled so the menu shows it.
    std::string GetMenuText(int index) const;
    // How many menu items the list fills from the first id (at least one:
    // an empty list shows a disabled caption).
    int GetMenuItemCount() const;

    void Save(const std::string& section, const CIniFile& file) const;
    void Load(const std::string& section, const CIniFile& file);

    // The update rule of the command range [firstId, firstId + ShowMax): an
    // item of an entry gets its text and the enable flag; the first item of
    // an empty list the caption ("最近使ったファイル" when empty), disabled.
    // False for an item that should not be in the menu at all.
    bool UpdateCmdUI(CCmdUI& ui, int firstId, const std::string& emptyCaption, bool enable) const;

private:
    std::vector<std::string> m_paths;
    int m_showMax = 16;
};

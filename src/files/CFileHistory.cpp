/*
 * Keeps the recent-files list as a plain vector and turns it into menu items and settings keys.
 * Adding, removing and looking up go through Find, so one path comparison decides what counts as
 * the same entry. The menu side reads the list through GetMenuText and UpdateCmdUI, while Save and
 * Load carry it to and from one section.
 */
#include "files/CFileHistory.h"

#include <algorithm>
#include <cstdio>

#include "core/CIniFile.h"
#include "core/PathFunctions.h"
#include "platform/CCmdUI.h"

void CFileHistory::Add(const std::string& path) {
    Remove(path);
    m_paths.insert(m_paths.begin(), path);
    // Load can leave more than 20 entries; the next Add cuts the list back from its oldest end.
    if (m_paths.size() > size_t(kMaxEntries)) m_paths.resize(size_t(kMaxEntries));
}

void CFileHistory::Remove(const std::string& path) {
    const int index = Find(path);
    if (index >= 0) m_paths.erase(m_paths.begin() + index);
}

int CFileHistory::Find(const std::string& path) const {
    for (size_t i = 0; i < m_paths.size(); ++i)
        if (IsSamePath(m_paths[i], path)) return int(i);
    return -1;
}

void CFileHistory::SetShowMax(int showMax) { m_showMax = std::clamp(showMax, 1, kMaxEntries); }

std::string CFileHistory::GetMenuText(int index) const {
    std::string prefix;
    // Index 8 gives "&9", 9 gives "1&0", 10 gives "&A" and 19, the last within kMaxEntries, gives
    // "&J".
    if (index < 9)
        prefix = "&" + std::to_string(index + 1);
    else if (index == 9)
        prefix = "1&0";
    else
        prefix = std::string("&") + char('A' + index - 10);
    std::string path;
    for (char c : m_paths.at(size_t(index))) path += c == '&' ? std::string("&&") : std::string(1, c);
    return prefix + " " + path;
}

int CFileHistory::GetMenuItemCount() const { return std::max(1, std::min(GetCount(), m_showMax)); }

void CFileHistory::Save(const std::string& section, const CIniFile& file) const {
    file.DeleteSection(section);  // no entries of a longer list stay behind
    file.WriteInt(section, "ShowMax", m_showMax);
    file.WriteInt(section, "DataSize", GetCount());
    char key[16];
    for (int i = 0; i < GetCount(); ++i) {
        std::snprintf(key, sizeof key, "Path_%02d", i);
        file.WriteString(section, key, m_paths[size_t(i)]);
    }
}

void CFileHistory::Load(const std::string& section, const CIniFile& file) {
    // The present limit is the fallback, and SetShowMax clamps whatever number the section holds.
    SetShowMax(file.GetInt(section, "ShowMax", m_showMax));
    const int count = std::clamp(file.GetInt(section, "DataSize", 0), 0, kMaxStoredEntries);
    m_paths.clear();
    char key[16];
    for (int i = 0; i < count; ++i) {
        std::snprintf(key, sizeof key, "Path_%02d", i);
        m_paths.push_back(file.GetString(section, key));
    }
}

bool CFileHistory::UpdateCmdUI(CCmdUI& ui, int firstId, const std::string& emptyCaption, bool enable) const {
    const int n = ui.m_nID - firstId;
    if (n < 0 || n >= m_showMax) return false;
    if (n < GetCount()) {
        ui.Enable(enable);
        ui.SetText(GetMenuText(n));
        return true;
    }
    // With n at 0 and no entry for it, the list must be empty.
    if (n != 0) return false;
    ui.SetText(emptyCaption.empty() ? "最近使ったファイル" : emptyCaption);
    ui.Enable(false);
    return true;
}

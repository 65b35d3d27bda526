/*
 * Keeps what the file dialog remembers between folders and between runs. CFolderHistory holds two
 * lists whose fronts are the nearest steps, and the front of the back list is the folder on show.
 * The path history and the settings go through a CIniFile the caller supplies: loading bounds
 * their numbers, while saving writes the members as they stand.
 */
#include "files/FileDialogState.h"

#include <algorithm>
#include <cstdio>

#include "core/CIniFile.h"

namespace {

constexpr const char* kHistorySection = "ComboPathHistory";

// Index 7 gives "Data007". Sixteen bytes hold the longest case: four letters, eleven characters of
// an int and the terminator.
std::string DataKey(int index) {
    char key[16];
    std::snprintf(key, sizeof key, "Data%03d", index);
    return key;
}

}  // namespace

void CFolderHistory::Record(const CItemIDList& folder) {
    m_forward.clear();
    m_back.push_front(folder);
    while (m_back.size() > kMaxBack) m_back.pop_back();
}

// Moves the current folder to the forward list and returns the new front, which stays in the back
// list. From back C, B, A it leaves back B, A and forward C, and returns B. CanGoBack asks for two
// entries so that a front remains after the pop.
CItemIDList CFolderHistory::Back() {
    if (!CanGoBack()) return {};
    m_forward.push_front(m_back.front());
    m_back.pop_front();
    return m_back.front();
}

// Needs no trimming: folders only change lists here, and Record, which empties the forward list,
// has already held the total to kMaxBack.
CItemIDList CFolderHistory::Forward() {
    if (!CanGoForward()) return {};
    m_back.push_front(m_forward.front());
    m_forward.pop_front();
    return m_back.front();
}

void CPathComboHistory::Load(const CIniFile& file) {
    m_entries.clear();
    // The clamp bounds the loop whatever count the file holds; empty entries are skipped, so fewer
    // may be loaded.
    const int count = std::clamp(file.GetInt(kHistorySection, "Count", 0), 0, kMaxEntries);
    for (int i = 0; i < count; ++i) {
        std::string entry = file.GetString(kHistorySection, DataKey(i));
        if (!entry.empty()) m_entries.push_back(std::move(entry));
    }
}

void CPathComboHistory::Save(const CIniFile& file) const {
    // Clearing the section first keeps entries of a longer earlier list from staying behind.
    file.DeleteSection(kHistorySection);
    file.WriteInt(kHistorySection, "Count", int(m_entries.size()));
    for (size_t i = 0; i < m_entries.size(); ++i) file.WriteString(kHistorySection, DataKey(int(i)), m_entries[i]);
}

void CPathComboHistory::Add(const std::string& path) {
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), path), m_entries.end());
    m_entries.insert(m_entries.begin(), path);
    if (m_entries.size() > size_t(kMaxEntries)) m_entries.resize(kMaxEntries);
}

void FileDialogSettings::Load(const CIniFile& file, int defaultBarWidth, int screenWidth, int screenHeight) {
    visibleToolBar = file.GetBool({}, "VisibleToolBar", true);
    visiblePathBar = file.GetBool({}, "VisiblePathBar", true);
    visibleButtonNames = file.GetBool({}, "VisibleToolBarButtonName", true);
    expBarKind = std::clamp(file.GetInt({}, "ExpBarKind", 0), 0, 2);
    visibleThumbnailPopup = file.GetBool({}, "VisibleThumbnailPopup", false);
    explorerBarWidth = std::max(24, file.GetInt({}, "CXExpBar", defaultBarWidth));
    viewMode = std::clamp(file.GetInt({}, "ViewMode", 0), 0, 3);
    sortMode = std::clamp(file.GetInt({}, "SortMode", 0), 0, 3);
    sortInvert = file.GetBool({}, "SortInvert", false);
    // The inner max keeps the upper bound from falling below 0, as std::clamp needs ordered
    // bounds.
    windowWidth = std::clamp(file.GetInt({}, "CXWindow", 0), 0, std::max(0, screenWidth));
    windowHeight = std::clamp(file.GetInt({}, "CYWindow", 0), 0, std::max(0, screenHeight));
    thumbPopupRect = file.GetString({}, "ThumbPopupRect");
}

void FileDialogSettings::Save(const CIniFile& file) const {
    file.WriteInt({}, "CXWindow", windowWidth);
    file.WriteInt({}, "CYWindow", windowHeight);
    file.WriteInt({}, "CXExpBar", explorerBarWidth);
    file.WriteInt({}, "ViewMode", viewMode);
    file.WriteInt({}, "SortMode", sortMode);
    file.WriteBool({}, "SortInvert", sortInvert);
    file.WriteBool({}, "VisibleToolBar", visibleToolBar);
    file.WriteBool({}, "VisiblePathBar", visiblePathBar);
    file.WriteBool({}, "VisibleToolBarButtonName", visibleButtonNames);
    file.WriteInt({}, "ExpBarKind", expBarKind);
    file.WriteBool({}, "VisibleThumbnailPopup", visibleThumbnailPopup);
    // An empty rectangle is not written, so this call leaves a value already in the file alone.
    if (!thumbPopupRect.empty()) file.WriteString({}, "ThumbPopupRect", thumbPopupRect);
}

int ClampExplorerBarWidth(int width, int clientWidth, int gap) {
    // The outer max wins in a narrow window: width 200, client 40 and gap 4 give 12, which becomes
    // 24.
    return std::max(24, std::min(width, clientWidth - gap - 24));
}

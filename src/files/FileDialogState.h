#pragma once
// What the program's file dialog remembers: the back and forward lists of
// folders, the path combo's history and the shared settings of
// "Dialog\File\General.ini", clamped to what the dialog can show.
#include <deque>
#include <string>
#include <vector>

#include "core/CItemIDList.h"

class CIniFile;

class CFolderHistory {
public:
    static constexpr size_t kMaxBack = 10;

    // A recorded visit: the folder becomes the head of the back list and the
    // forward list is cleared.
    void Record(const CItemIDList& folder);
    bool CanGoBack() const { return m_back.size() > 1; }
    bool CanGoForward() const { return !m_forward.empty(); }
    // The folder to visit without recording; empty when there is none.
    CItemIDList Back();
    CItemIDList Forward();
    const std::deque<CItemIDList>& GetBackList() const { return m_back; }
    const std::deque<CItemIDList>& GetForwardList() const { return m_forward; }

private:
    std::deque<CItemIDList> m_back;
    std::deque<CItemIDList> m_forward;
};

// The entries of the path combo box, most recent first.
class CPathComboHistory {
public:
    static constexpr int kMaxEntries = 20;

    void Load(const CIniFile& file);
    void Save(const CIniFile& file) const;
    // Moves the path (exact match) or puts it at the top, keeping 20.
    void Add(const std::string& path);
    const std::vector<std::string>& GetEntries() const { return m_entries; }

private:
    std::vector<std::string> m_entries;
};

struct FileDialogSettings {
    bool visibleToolBar = true;
    bool visiblePathBar = true;
    bool visibleButtonNames = true;
    int expBarKind = 0;  // 0 none, 1 folder tree, 2 favourites
    bool visibleThumbnailPopup = false;
    int explorerBarWidth = 200;
    int viewMode = 0;  // 0..3
    int sortMode = 0;  // 0..3
    bool sortInvert = false;
    int windowWidth = 0;  // 0: the dialog's own size
    int windowHeight = 0;
    std::string thumbPopupRect;

    // Section "General"; the window size is clamped to the screen given.
    void Load(const CIniFile& file, int defaultBarWidth, int screenWidth, int screenHeight);
    void Save(const CIniFile& file) const;
};

// The explorer-bar width kept between 24 and what leaves the list 24 pixels.
int ClampExplorerBarWidth(int width, int clientWidth, int gap);

#pragma once
// The palette panel's "ファイル(&F)" menu: open, save as, the recent palette
// files, the registered palettes and their editor, and palette files dropped
// on the panel. The file dialogs, the palette formats and the recent list
// live above this folder, so the application installs what runs them; until
// then the panel offers none of these items.
#include <string>
#include <vector>

class CCmdUI;

class IPaletteFileMenu {
public:
    virtual ~IPaletteFileMenu() = default;
    virtual bool IsFileCommand(int id) const = 0;
    virtual void RunFileCommand(int id) = 0;
    virtual void UpdateFileCommand(CCmdUI& ui) = 0;
    // Items the menu shows of the recent list (33583 on) and of the
    // registered palettes (33603 on).
    virtual int GetRecentItemCount() const = 0;
    virtual int GetRegisteredItemCount() const = 0;
    // Only the first file counts; false when nothing was opened.
    virtual bool OpenDroppedFiles(const std::vector<std::string>& paths) = 0;
};

// Returns the previous one; null removes it.
IPaletteFileMenu* SetPaletteFileMenu(IPaletteFileMenu* menu);
IPaletteFileMenu* GetPaletteFileMenu();

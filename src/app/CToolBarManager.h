#pragma once
// The one tool-bar manager: the shared image list of command icons (cell
// size by the screen's DPI), the command table, the building of tool bars
// from lists of command ids, the combo boxes that stand in bars in place of
// buttons (one list per kind, kept showing the same selection), the menus of
// drop-down buttons and the bar lock.
#include <QComboBox>
#include <QFont>
#include <QPointer>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "controls/CCommandImageList.h"

class CRuvo2ToolBar;
struct MenuItem;
class QMenu;
class QToolBar;
class QWidget;

class CToolBarManager {
public:
    static constexpr int kImageResourceId = 396;
    using ComboFactory = std::function<QComboBox*(QWidget* parent)>;

    CToolBarManager();
    virtual ~CToolBarManager();
    static CToolBarManager& Get();

    // Loads the images (an unreadable "ToolBarImg" is reported and the
    // built-in image used instead); false only when no image can be loaded.
    bool Init();
    // From "ToolBarImg" when that file exists, else from the resource. A file
    // that cannot be read gives false, without a message, and the list keeps
    // its images.
    bool LoadImages();
    // After a document was saved: reloads when it was saved as the loaded
    // image file (the same path exactly).
    bool OnDocumentSaved(const std::string& path);
    const std::string& GetLoadedImagePath() const { return m_loadedImagePath; }
    static std::string GetToolBarImagePath();
    static void SetToolBarImagePath(const std::string& path);

    int FindCommand(int id) const;
    int GetCommandImage(int id) const;
    bool IsComboCommand(int id) const;
    QIcon GetCommandIcon(int id) const;
    std::string GetComboName(int id) const;
    int GetCommandTableSize() const;

    // Builds the bar's buttons (adds to what it has): 0 a separator, an id
    // missing from the table a separator keeping the id, combo rows a combo box.
    bool SetupToolBar(CRuvo2ToolBar& bar, const std::vector<int>& ids, const std::string& caption, bool inDialog);
    // Stores the defaults in the bar; its saved layout, when it reads, replaces them.
    bool SetupToolBarFromFile(CRuvo2ToolBar& bar, const std::vector<int>& defaults, const std::string& caption,
                              const std::string& layoutFileName, bool inDialog, char mnemonic);
    bool RebuildToolBar(CRuvo2ToolBar& bar, bool inDialog);

    // A kind without a factory of its own gets a plain, empty combo box.
    void RegisterComboFactory(int kind, ComboFactory factory);
    // The frame that registered the factories takes them along when it goes.
    void ClearComboFactories() { m_factories.clear(); }
    std::vector<QPointer<QComboBox>>& GetComboList(int kind);
    int GetChangedComboSelection(int kind, int current);
    void SetComboSelection(int kind, int index);
    const QFont& GetComboFont() const { return GetToolBarComboFont(); }

    // Fills the menu of a drop-down button from its sub-menu of menu 149;
    // false for other commands. Items carry their command ids as data.
    bool ShowDropDownMenu(QMenu* menu, int id) const;

    bool IsBarLocked() const { return m_barLock; }
    void SetBarLock(bool locked);
    void ExchangeBarLock(bool save);
    // Another bar (the option bar) that the lock keeps in place too.
    void FollowBarLock(QToolBar& bar);

private:
    bool LoadImagesFrom(const std::string& path, bool resourceOnly);
    // Gives every bar the icons of the list now loaded.
    void RefreshIcons();
    void CreateToolBarCombo(CRuvo2ToolBar& bar, int id);
    void AddButton(CRuvo2ToolBar& bar, int id);
    void AddDropDownItems(QMenu* menu, const std::vector<MenuItem>& items) const;

    std::map<int, std::vector<QPointer<QComboBox>>> m_combos;
    std::map<int, ComboFactory> m_factories;
    std::string m_loadedImagePath;
    bool m_barLock = false;
    std::vector<QPointer<CRuvo2ToolBar>> m_bars;
    std::vector<QPointer<QToolBar>> m_lockFollowers;
};

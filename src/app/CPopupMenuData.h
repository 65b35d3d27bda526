#pragma once
// A right-click popup the user can rearrange: a built-in sub-menu of menu
// resource 149, a catalogue of the commands it may hold (a whole menu
// resource), and, once customised, an item tree kept in a file under
// "CustomPopupMenu\" in the settings folder. The popup shows the customised
// tree when there is one, else the built-in sub-menu.
//
// The file: the magic "RUVO2POPUPMENUDATA" (no terminator), a u16 version
// (written as 1, not checked), then the root list. A list is a u16 count and
// that many items; an item a u16 command (0 separator, 0xFFFF sub-menu); a
// sub-menu item is followed by its title (u16 byte length, code page 932
// bytes) and its own list. A damaged file is refused whole; sub-menus nest at
// most kMaxMenuDepth deep.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/MenuResource.h"

class COwnerDrawMenu;
class QMenu;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

class CPopupMenuData {
public:
    static constexpr uint16_t kSeparator = 0;
    static constexpr uint16_t kSubMenu = 0xFFFF;
    // Item data of the editor's "(メニューアイテムを挿入できます)" item.
    static constexpr int kPlaceholder = 1;
    static constexpr int kBuiltInMenu = 149;
    static constexpr int kCancelCommand = 33265;
    static constexpr size_t kMaxTitleBytes = 65535;

    struct ITEMLIST;
    struct ITEM {
        uint16_t command = kSeparator;
        std::unique_ptr<ITEMLIST> subList;  // a sub-menu's

        ITEM() = default;
        explicit ITEM(uint16_t id) : command(id) {}
        ITEM(const ITEM& other);
        ITEM& operator=(const ITEM& other);
        ITEM(ITEM&&) = default;
        ITEM& operator=(ITEM&&) = default;
    };
    struct ITEMLIST {
        std::string title;  // a sub-menu's; empty at the root
        std::vector<ITEM> items;
        bool operator==(const ITEMLIST& other) const;
    };

    CPopupMenuData() = default;
    CPopupMenuData(const CPopupMenuData&) = delete;
    CPopupMenuData& operator=(const CPopupMenuData&) = delete;
    virtual ~CPopupMenuData() = default;

    // Drops the customised tree, takes the popup's file name (below
    // "CustomPopupMenu\"), the sub-menu of menu 149 and the catalogue's menu
    // resource, then reads the file.
    bool Setup(const std::string& fileName, int subMenu, int catalogueMenu);
    void CopyFrom(const CPopupMenuData& other);

    bool IsCustomized() const { return m_items != nullptr; }
    const ITEMLIST* GetCustomItems() const { return m_items.get(); }
    // Takes a new customised tree: false (nothing changed) when it holds no
    // item; one equal to the built-in popup leaves the popup uncustomised.
    bool SetCustomItems(ITEMLIST items);
    void Reset() { m_items.reset(); }
    const std::string& GetFileName() const { return m_fileName; }
    std::string GetPath() const;

    // The built-in popup as an item list; false when menu 149 lacks the sub-menu.
    bool GetBuiltInItems(ITEMLIST& items) const;
    // The catalogue menu, a separator and "キャンセル(&X)"; paste commands
    // take the ids the popups run. False when the resource is missing.
    bool GetCatalogue(std::vector<MenuItem>& menu) const;
    // The catalogue's text of the command, empty when it holds none.
    static std::string FindCommandText(const std::vector<MenuItem>& catalogue, int command);

    // False without a message when there is no file; a foreign or damaged
    // file is refused with a message and the popup stays built in.
    bool ReadFile();
    // Written beside the file and renamed over it; an uncustomised popup writes nothing.
    bool WriteFile() const;
    bool DeleteFile() const;
    static std::vector<uint8_t> Serialize(const ITEMLIST& root);
    // False for a file that is not whole; root is then cleared.
    static bool Parse(const std::vector<uint8_t>& bytes, ITEMLIST& root);
    // How deep sub-menus nest below the list (0 for a list without one).
    static int GetDepth(const ITEMLIST& list);

    // ---- Shown and edited through Qt ----
    // The menu shown: the customised tree with the catalogue's texts, else
    // the built-in sub-menu; false (nothing to show) when neither loads.
    bool BuildMenu(QMenu& menu) const;
    // Shows the popup at the point; the chosen command, 0 for none.
    int TrackPopup(COwnerDrawMenu& menu, const QPoint& point, QWidget* parent = nullptr) const;
    void FillTree(QTreeWidget& tree) const;
    void FillCommandTree(QTreeWidget& tree) const;
    bool SaveFromTree(const QTreeWidget& tree);
    // A tree item carrying a command, separator or sub-menu, as the trees show it.
    static QTreeWidgetItem* MakeTreeItem(const std::vector<MenuItem>& catalogue, int command, const std::string& title);

private:
    std::unique_ptr<ITEMLIST> m_items;
    int m_subMenu = 0;
    std::string m_fileName;
    int m_catalogueMenu = 0;
};

// Their built-in sub-menus in menu 149.
constexpr int kImageSelectPopupMenu = 3, kColorSelectPopupMenu = 4;
// The two popups of the program, alive for the whole run.
CPopupMenuData& GetImageSelectPopupMenu();
CPopupMenuData& GetColorSelectPopupMenu();
// "ImageSelect.dat" over "3:画像右クリック", commands of the main menu 129; runs
// with the image tools' settings (the save pass does nothing).
void SetupImageSelectPopupMenu(bool save = false);
// "ColorSelect.dat" over "4:パレット右クリック", commands of the palette panel's menu 134.
void SetupColorSelectPopupMenu();

#pragma once
// The menus of a window drawn with each command's icon and the key bound to
// it in the owner's own shortcut table. CreateOwnerDrawMenu picks the themed
// variant (the application's Qt style draws item, icon and key column) or the
// classic one (drawn with the system colours and the control pictures' check
// cells) by the theme manager. Each menu the owner attaches is prepared when
// it is about to show: its items get their records (label, key text, icon),
// the owner's update rules run through CRuvo2MenuCmdUI, and with the prompt
// flag a hovered command's prompt goes to the status bar's message pane.
// Before all that, the lists the owner names (SetMenuLists) are brought to
// their length, in every menu and sub-menu, menu bar or pop-up alike.
// A popup shown with TrackPopup has no key column.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/MenuList.h"
#include "platform/CCmdUI.h"

class CAccelerator;
class COwnerDrawMenu;
class CUpdateCommandUI;
class QAction;
class QMenu;
class QPoint;
class QStyle;
class QWidget;

// The command-update object of a menu item; a changed text goes through the
// menu handler, so an owner-drawn item keeps its record.
class CRuvo2MenuCmdUI : public CCmdUI {
public:
    CRuvo2MenuCmdUI(QAction* action, int id, int index, COwnerDrawMenu* handler)
        : CCmdUI(id, index), m_action(action), m_handler(handler) {}
    void Enable(bool on = true) override;
    void SetCheck(int check = 1) override;
    void SetRadio(bool on = true) override;
    void SetText(const std::string& text) override;
    void RemoveItem() override;
    void SetDefaultItem(bool on = true) override;
    // The item becomes a plain item with this text.
    void SetPlainText(const std::string& text);
    QAction* GetAction() const { return m_action; }

private:
    QAction* m_action;
    COwnerDrawMenu* m_handler;
};

class COwnerDrawMenu {
public:
    struct ItemInfo {
        std::string label;
        std::string shortcut;
        int image = -1;
        int id = -1;  // -1 for an item that opens a sub-menu
    };

    virtual ~COwnerDrawMenu();

    virtual bool Init(QWidget* owner, const CAccelerator* accelerator, bool prompts, CUpdateCommandUI* target);
    // Changes an owner-drawn item's label when the text (cut before its last
    // tab) differs from it; an equal text changes nothing.
    virtual void SetItemText(CRuvo2MenuCmdUI& ui, const std::string& text);
    // Every command record's key text again from the shortcut table.
    virtual void RefreshShortcutTexts();
    virtual bool IsClassic() const = 0;

    // The lists of the owner's menus, asked for each time a menu is prepared;
    // a chosen new item of a menu bar runs its command through sink (a
    // pop-up hands its chosen item back instead).
    void SetMenuLists(std::function<std::vector<MenuList>()> lists, std::function<void(int)> sink);
    // The menu and its sub-menus are prepared whenever they are about to show.
    void Attach(QMenu* menu);
    // As when the menu opens: records, the update rules, the records' texts.
    void PrepareMenu(QMenu* menu);
    // A popup another window shows (a tool-bar drop-down) and its sub-menus,
    // prepared now: as a tracked popup, without key column.
    void PreparePopup(QMenu* menu);
    // Items get their records, icons and texts; already converted ones are skipped.
    void MakeOwnerDrawn(QMenu* menu);
    // The items of the menu and its sub-menus take their records' texts again.
    void RemeasureMenu(QMenu* menu);
    // Shows the popup at the point without key column; returns the chosen item.
    QAction* TrackPopup(QMenu* menu, const QPoint& point);
    // The position of the command item whose label's mnemonic is the character; -1 none.
    int MenuChar(const QMenu* menu, char character) const;
    // The prompt of the hovered item (first line of its string) in the message pane.
    void ShowPrompt(int id) const;
    const ItemInfo* FindItemInfo(int id) const;
    bool ShowsShortcuts() const { return m_showShortcuts; }

protected:
    // The record of a command, or of a sub-menu item (id -1).
    virtual ItemInfo* MakeItemData(const std::string& text, int id) = 0;
    ItemInfo MakeRecord(const std::string& label, int id) const;

    // The style of every menu the handler prepares.
    QStyle* m_style = nullptr;
    std::map<int, ItemInfo> m_commands;
    std::map<const QAction*, ItemInfo> m_subMenus;
    // A sub-menu item's record before it is stored by its action.
    ItemInfo m_subMenuScratch;

private:
    // Hovered items, separators and the closing show their prompt (see HoverItem).
    void ConnectPrompts(QMenu* menu);
    // The prompt of the item, none for a separator, a sub-menu item or none at
    // all (the menu closes): in the message pane with the prompt flag, else
    // as a status tip to the owner window.
    void HoverItem(QAction* action);
    void SyncMenuLists(QMenu* menu);
    void RunUpdateHandlers(QMenu* menu);
    void ApplyRecord(QAction* action, const ItemInfo& record) const;
    void FreePopupItemData(QMenu* menu);

    QWidget* m_owner = nullptr;
    const CAccelerator* m_accelerator = nullptr;
    bool m_prompts = false;
    CUpdateCommandUI* m_target = nullptr;
    std::function<std::vector<MenuList>()> m_lists;
    std::function<void(int)> m_sink;
    bool m_showShortcuts = true;
    // A pop-up is being shown or prepared: its chosen item goes back to the caller.
    bool m_popup = false;
};

// The first text seen for a command stays its label; drawn by the classic rules.
class COwnerDrawMenuClassic : public COwnerDrawMenu {
public:
    COwnerDrawMenuClassic();
    ~COwnerDrawMenuClassic() override;
    bool IsClassic() const override { return true; }
    QStyle* GetStyle() const { return m_style; }

protected:
    ItemInfo* MakeItemData(const std::string& text, int id) override;
};

// The text converted last is a command's label; the Qt style draws it.
class COwnerDrawMenuVista : public COwnerDrawMenu {
public:
    COwnerDrawMenuVista();
    bool IsClassic() const override { return false; }

protected:
    ItemInfo* MakeItemData(const std::string& text, int id) override;
};

// The themed variant when the theme manager finds styles available, else
// the classic one.
std::unique_ptr<COwnerDrawMenu> CreateOwnerDrawMenu(QWidget* owner, const CAccelerator* accelerator, bool prompts,
                                                    CUpdateCommandUI* target);

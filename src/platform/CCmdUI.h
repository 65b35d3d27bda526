#pragma once
// The framework's command-update object: before a menu opens, a tool-bar
// button is drawn or a key runs a command, the command's update rule is
// given one of these to set enabled, checked and text. The base changes
// nothing; each kind of user-interface item overrides what it shows.
#include <string>

class CCmdUI {
public:
    explicit CCmdUI(int id = 0, int index = 0) : m_nID(id), m_nIndex(index) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(bool on = true) { (void)on; }
    // 0 unchecked, 1 checked, 2 indeterminate.
    virtual void SetCheck(int check = 1) { (void)check; }
    virtual void SetRadio(bool on = true) { (void)on; }
    virtual void SetText(const std::string& text) { (void)text; }
    // A menu item shown as its menu's default (bold); other items ignore it.
    virtual void SetDefaultItem(bool on = true) { (void)on; }
    // A menu item leaves its menu until the menu opens again and its rule
    // keeps it; other items ignore it.
    virtual void RemoveItem() {}

    int m_nID;
    int m_nIndex;
    // A control that is no button (a combo box) keeps its state when no rule
    // answers for its command; a button is then enabled exactly when handled.
    bool m_disableIfNoHandler = true;
};

#pragma once
// Loads the main menus from the program's resources ("MENU" resources 128,
// the menu without documents, and 129, the menu with a document open) into
// Qt menus. Every command item is an action whose data is the command id
// and whose status tip is the command's prompt.
#include <QList>
#include <vector>

class QAction;
class QMenu;
class QWidget;

class CMenuManager {
public:
    virtual ~CMenuManager() = default;
    // Replaces the list by the resource's top-level popups, owned by parent;
    // false (list empty) when the resource is missing or not a menu.
    virtual bool LoadMenu(std::vector<QMenu*>& menus, int resourceId, QWidget* parent);
    // Fills the menu with the items of the resource's top-level popup at the
    // position; false when there is none.
    bool LoadPopup(QMenu* menu, int resourceId, int position);

    static CMenuManager& Get();
};

// Every command action of the menu and its sub-menus.
QList<QAction*> CommandActions(const QMenu* menu);

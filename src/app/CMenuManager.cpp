/*
 * Turns a parsed menu resource into Qt menus and collects the commands back out of them. LoadMenu
 * and LoadPopup both read the resource into MenuItem values and hand a popup's children to
 * AddItems, which recurses through nested popups. CommandActions walks the finished QMenu tree and
 * relies on the id that AddItems stores as action data.
 */
#include "app/CMenuManager.h"

#include <QMenu>

#include "app/MenuResource.h"
#include "core/CommandState.h"

namespace {

void AddItems(QMenu* menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItem::Separator: menu->addSeparator(); break;
        case MenuItem::Popup: AddItems(menu->addMenu(QString::fromStdString(item.text)), item.items); break;
        case MenuItem::Command: {
            QAction* action = menu->addAction(QString::fromStdString(item.text));
            action->setData(item.id);
            action->setStatusTip(QString::fromStdString(GetCommandPrompt(item.id)));
            break;
        }
        }
    }
}

}  // namespace

CMenuManager& CMenuManager::Get() {
    static CMenuManager manager;
    return manager;
}

bool CMenuManager::LoadMenu(std::vector<QMenu*>& menus, int resourceId, QWidget* parent) {
    menus.clear();
    std::vector<MenuItem> items;
    if (!LoadMenuResource(resourceId, items)) return false;
    for (const MenuItem& item : items) {
        // Top-level separators and commands are skipped, so a resource holding nothing but those
        // leaves the list empty and the result false.
        if (item.kind != MenuItem::Popup) continue;
        auto* menu = new QMenu(QString::fromStdString(item.text), parent);
        AddItems(menu, item.items);
        menus.push_back(menu);
    }
    return !menus.empty();
}

bool CMenuManager::LoadPopup(QMenu* menu, int resourceId, int position) {
    std::vector<MenuItem> items;
    // The negative check is needed because the size_t casts below would turn -1 into a huge index.
    if (position < 0 || !LoadMenuResource(resourceId, items) || position >= int(items.size()) ||
        items[size_t(position)].kind != MenuItem::Popup)
        return false;
    menu->setTitle(QString::fromStdString(items[size_t(position)].text));
    AddItems(menu, items[size_t(position)].items);
    return true;
}

QList<QAction*> CommandActions(const QMenu* menu) {
    QList<QAction*> actions;
    for (QAction* action : menu->actions()) {
        // A popup's own action is replaced by the contents of its menu; separators and actions
        // with id 0 are left out.
        if (QMenu* sub = action->menu())
            actions += CommandActions(sub);
        else if (!action->isSeparator() && action->data().toInt() != 0)
            actions.push_back(action);
    }
    return actions;
}

/*
 * Adds and removes menu actions until their ids form an unbroken run after the item of firstId.
 */
#include "files/ui/FileHistoryMenu.h"

#include <QAction>
#include <QMenu>

namespace {

QAction* FindAction(const QMenu* menu, int id) {
    // An action without data reads as id 0.
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && !action->menu() && action->data().toInt() == id) return action;
    return nullptr;
}

}  // namespace

void SyncHistoryMenuItems(QMenu* menu, int firstId, int count, int maxCount,
                          const std::function<void(QAction*)>& onNew) {
    QAction* previous = FindAction(menu, firstId);
    if (!previous) return;
    // With firstId 100, count 3 and maxCount 5, items 101 and 102 are kept or made, 103 and 104
    // removed. The first item stays even for count 0.
    for (int id = firstId + 1; id < firstId + maxCount; ++id) {
        QAction* action = FindAction(menu, id);
        if (id >= firstId + count) {
            if (action) {
                menu->removeAction(action);
                action->deleteLater();
            }
            continue;
        }
        if (!action) {
            action = new QAction(QStringLiteral(" "), menu);
            action->setData(id);
            const QList<QAction*> actions = menu->actions();
            const qsizetype at = actions.indexOf(previous) + 1;
            // A null position appends, which is needed when previous is the last action.
            menu->insertAction(at < actions.size() ? actions[at] : nullptr, action);
            if (onNew) onNew(action);
        }
        previous = action;
    }
}

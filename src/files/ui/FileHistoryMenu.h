#pragma once
// The recent-files items of a menu: after the item of the first id the menu
// holds exactly count items, ids first .. first + count - 1 (new ones are
// placeholders " " handed to onNew so they can be wired), and no item of the
// ids up to first + maxCount - 1 beyond them. A menu without the first id's
// item is left alone. The texts come from the range's update rule.
#include <functional>

class QAction;
class QMenu;

void SyncHistoryMenuItems(QMenu* menu, int firstId, int count, int maxCount,
                          const std::function<void(QAction*)>& onNew);

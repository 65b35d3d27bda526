#include "core/ui/CRuvo2ToolBarCmdUI.h"

#include <QToolButton>
#include <QWidgetAction>

void CRuvo2ToolBarCmdUI::Enable(bool on) {
    m_action->setEnabled(on);
    if (on) return;
    if (auto* bar = qobject_cast<QToolBar*>(m_action->parent()))
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(m_action))) button->setDown(false);
}

void CRuvo2ToolBarCmdUI::SetCheck(int check) {
    m_action->setCheckable(true);
    m_action->setChecked(check == 1 || check == 2);
    m_action->setProperty("indeterminate", check == 2);
}

void UpdateToolBarButtons(CUpdateCommandUI& target, QToolBar* bar, int id, bool visibleOnly) {
    if (!bar || (visibleOnly && !bar->isVisible())) return;
    const QList<QAction*> actions = bar->actions();
    for (int index = 0; index < actions.size(); ++index) {
        QAction* action = actions[index];
        const int command = action->data().toInt();
        if (action->isSeparator() || command == 0 || qobject_cast<QWidgetAction*>(action)) continue;
        if (id != -1 && command != id) continue;
        CRuvo2ToolBarCmdUI ui(action, command, index);
        target.UpdateCommandUI(&ui);
    }
}

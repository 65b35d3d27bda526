/*
 * Passes command states on to tool-bar actions. UpdateToolBarButtons wraps each matching action in
 * a short-lived object, and the target answers by calling its setters. Actions that embed a widget
 * take only the enabled state.
 */
#include "core/ui/CRuvo2ToolBarCmdUI.h"

#include <QToolButton>
#include <QWidgetAction>

void CRuvo2ToolBarCmdUI::Enable(bool on) {
    m_action->setEnabled(on);
    auto* bar = qobject_cast<QToolBar*>(m_action->parent());
    QWidget* widget = bar ? bar->widgetForAction(m_action) : nullptr;
    // The box's own fill may have enabled it while the action was disabled already.
    if (widget && qobject_cast<QWidgetAction*>(m_action)) widget->setEnabled(on);
    // A button disabled while held down would otherwise stay drawn as pressed.
    if (auto* button = qobject_cast<QToolButton*>(widget); button && !on) button->setDown(false);
}

void CRuvo2ToolBarCmdUI::SetCheck(int check) {
    if (qobject_cast<QWidgetAction*>(m_action)) return;
    // Must come first: an action that is not checkable doesn't show a checked state.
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
        // An action without data reads as 0, so 0 can't be a command id.
        if (action->isSeparator() || command == 0) continue;
        if (id != -1 && command != id) continue;
        CRuvo2ToolBarCmdUI ui(action, command, index);
        ui.m_disableIfNoHandler = !qobject_cast<QWidgetAction*>(action);
        target.UpdateCommandUI(&ui);
    }
}

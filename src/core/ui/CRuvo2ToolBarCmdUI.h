#pragma once
// The command-update object of one tool-bar button: an update rule's
// enabled and checked states go to the button's action (a combo box's
// action hands the enabled state on to the box). A button that becomes
// disabled is no longer shown pressed; radio and text leave a button alone,
// and a combo box is never checked.
#include <QAction>
#include <QToolBar>

#include "core/CommandState.h"
#include "platform/CCmdUI.h"

class CRuvo2ToolBarCmdUI : public CCmdUI {
public:
    CRuvo2ToolBarCmdUI(QAction* action, int id, int index) : CCmdUI(id, index), m_action(action) {}

    void Enable(bool on = true) override;
    // 1 checked, 2 indeterminate (shown checked, marked by the "indeterminate"
    // property), 0 unchecked; the button becomes a check button either way.
    void SetCheck(int check = 1) override;
    void SetRadio(bool on = true) override { (void)on; }
    void SetText(const std::string& text) override { (void)text; }

private:
    QAction* m_action;
};

// Lets the target's update rules set every button of the bar with the id (any
// id for -1); nothing when visibleOnly is set and the bar is hidden.
// Separators are skipped; a combo box takes the enabled state of its rule.
void UpdateToolBarButtons(CUpdateCommandUI& target, QToolBar* bar, int id, bool visibleOnly);

/*
 * Builds a dialog's tool bar through the frame's menu services, or a plain one with the same ids
 * and command callback when they are absent or fail. The dialog then places the bar with
 * LayoutDialogToolBar and refreshes its buttons with ApplyDialogToolBarStates, which finds each
 * command by the id stored in the action's data.
 */
#include "controls/DialogToolBar.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>
#include <QWidget>
#include <QWidgetAction>
#include <algorithm>

#include "controls/FrameMenuServices.h"
#include "core/CommandState.h"
#include "platform/Host.h"

namespace {

QToolBar* CreatePlainToolBar(QWidget& owner, const std::vector<int>& ids, const std::function<void(int)>& onCommand) {
    auto* bar = new QToolBar(&owner);
    for (const int id : ids) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* action = bar->addAction(QString::fromStdString(GetCommandToolTip(id).value_or(GetCommandPrompt(id))));
        action->setData(id);
        // The bar is the connection's context, so the copied callback goes away with it.
        QObject::connect(action, &QAction::triggered, bar, [onCommand, id] { onCommand(id); });
    }
    return bar;
}

}  // namespace

QToolBar* CreateDialogToolBar(QWidget& owner, const std::vector<int>& ids, CUpdateCommandUI* rules,
                              std::function<void(int)> onCommand) {
    IFrameMenuServices* services = GetFrameMenuServices();
    if (!services) return CreatePlainToolBar(owner, ids, onCommand);
    // The callback is passed on without being moved, since the fallback below may still need it.
    if (QToolBar* bar = services->CreateToolBar(owner, ids, rules, onCommand)) return bar;
    AfxMessageBox("ツールバーの作成に失敗しました。");
    return CreatePlainToolBar(owner, ids, onCommand);
}

QAction* PutOnToolBar(QToolBar& bar, QWidget& control, int id, QAction* before) {
    // The id is there before the bar takes the control in.
    auto* action = new QWidgetAction(&bar);
    // The action takes ownership of the control and belongs to the bar, so the control is deleted
    // with them. A null position appends it at the end.
    action->setDefaultWidget(&control);
    action->setData(id);
    bar.insertAction(before, action);
    return action;
}

void ApplyDialogToolBarStates(QToolBar& bar, CUpdateCommandUI& rules) {
    for (QAction* action : bar.actions()) {
        if (action->isSeparator() || !action->data().isValid() || action->data().toInt() == 0) continue;
        // A fresh state for each action keeps one command's result from carrying over to the next.
        CDummyCmdUI state(action->data().toInt());
        rules.UpdateCommandUI(&state);
        action->setEnabled(state.m_enabled);
        // setChecked emits toggled but not triggered, so a refresh does not run the command.
        if (action->isCheckable()) action->setChecked(state.m_checked);
    }
}

int PlaceToolBarRow(QWidget& bar, int left, int top) {
    const int height = bar.sizeHint().height();
    const QScreen* screen = bar.screen() ? bar.screen() : QGuiApplication::primaryScreen();
    // The row spans the screen's width, or the bar's own hint if that is wider, so widening the
    // dialog needs no new width.
    const QRect target(left, top, std::max(screen ? screen->geometry().width() : 0, bar.sizeHint().width()), height);
    // A bar already shown in its place is left alone, which makes repeated layout calls cheap.
    if (bar.isHidden() || bar.geometry() != target) {
        bar.setGeometry(target);
        bar.show();
    }
    return height;
}

int LayoutDialogToolBar(QToolBar& bar, int left, int top) {
    const int height = PlaceToolBarRow(bar, left, top);
    // This runs after the bar has its new geometry.
    if (IFrameMenuServices* services = GetFrameMenuServices()) services->UpdateMoreButton(bar);
    return height;
}

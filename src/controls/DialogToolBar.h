#pragma once
// The tool bar of a dialog or a panel: made through the frame's services and
// placed in a row of the owner.
#include <functional>
#include <vector>

class CUpdateCommandUI;
class QAction;
class QToolBar;
class QWidget;

// The frame's bar of the command ids (IFrameMenuServices::CreateToolBar).
// Without a frame a plain bar of the commands' tips stands in; a bar the
// frame could not make is reported and the plain one serves.
QToolBar* CreateDialogToolBar(QWidget& owner, const std::vector<int>& ids, CUpdateCommandUI* rules,
                              std::function<void(int)> onCommand);

// Puts a control on the bar before the action before (last for none) under
// its control id, as the bars' own boxes are: the id's prompt shows while
// the pointer rests on it and the owner's update rules reach it.
QAction* PutOnToolBar(QToolBar& bar, QWidget& control, int id, QAction* before = nullptr);

// Runs the owner's rules on every command of the bar, so its buttons show
// what the bar's more button lists for them: enabled, and checked where the
// button shows a state.
void ApplyDialogToolBarStates(QToolBar& bar, CUpdateCommandUI& rules);

// Places the bar at (left, top) at its own height, as wide as the screen or
// its buttons when they are wider: the owner cuts it off at its edge, where
// the bar's more button stands for what is cut off, and the toolkit never
// folds buttons into a menu of its own. The row's height.
int PlaceToolBarRow(QWidget& bar, int left, int top);

// PlaceToolBarRow, then the bar's more button; the row's height.
int LayoutDialogToolBar(QToolBar& bar, int left, int top);

#pragma once
// Working on the controls of a dialog by their ids. A control carries its id
// in the property set by SetDlgItemId; a control that is not there is never
// an error: the function does nothing and gives its neutral result.
#include <QSize>
#include <string>

#include "platform/Geometry.h"

class CUpdateCommandUI;
class QComboBox;
class QMenu;
class QString;
class QWidget;

// Flags of MoveDlgItem.
enum : unsigned { kMoveNoSize = 0x1, kMoveNoMove = 0x2, kMoveShow = 0x40, kMoveHide = 0x80 };

void SetDlgItemId(QWidget* control, int id);
int GetDlgItemId(const QWidget* control);  // 0 when it has none
// The first descendant of the dialog with the id; null when none.
QWidget* GetDlgItem(const QWidget* dialog, int id);

// The control's rectangle in the dialog's client coordinates (empty when
// missing); with hide set the control is hidden afterwards (a placeholder
// that marks where a window goes).
CRect GetDlgItemRect(const QWidget* dialog, int id, bool hide = false);
CSize GetDlgItemSize(const QWidget* dialog, int id);
bool ShowDlgItem(const QWidget* dialog, int id, bool show);
bool EnableDlgItem(const QWidget* dialog, int id, bool enable);
bool MoveDlgItem(const QWidget* dialog, int id, int x, int y, int width, int height, unsigned flags = 0);
// The text of a label, field, button or group box.
bool SetDlgItemString(const QWidget* dialog, int id, const std::string& text);
// 0 unchecked, 1 checked, 2 indeterminate (a three-state check box).
bool SetDlgItemCheck(const QWidget* dialog, int id, int state);
bool GetDlgItemCheck(const QWidget* dialog, int id);
// The combo box's selection; 0 when missing.
int GetDlgItemComboSel(const QWidget* dialog, int id);
// The range of an up-down control; false when missing.
bool SetDlgItemSpinRange(const QWidget* dialog, int id, int minimum, int maximum);
// The selection of combo box 1064 (the image export dialog).
bool SelectCombo1064(const QWidget* dialog, int index);
// The blur-strength field (33187), its caption (33188) and its spin control
// (33189) of the option bar.
void EnableBlurStrengthControls(const QWidget* optionBar, bool enable);
// Lays the window over placeholder 1072 of the dialog, hides the placeholder
// and shows the window on top.
bool PlaceAngleWndOverPlaceholder(const QWidget* dialog, QWidget* window);

// Selects the first item whose data equals the value; no change when none does.
void SelectComboByItemData(QComboBox* combo, int value);
// Appends the item; returns its index.
int AddComboItemWithData(QComboBox* combo, const QString& text, int data);

// Dialog units of the window's font in pixels (a quarter of the average
// character width, an eighth of the character height).
QSize DialogUnitsToPixels(const QWidget* window, int cx, int cy);
// What a check box or radio button needs for its current text: the text plus
// 11 dialog units for the box and its gap.
QSize MeasureCheckBoxSize(const QWidget* dialog, int id);
// What a label needs for its current text, plus one dialog unit of width.
QSize MeasureStaticTextSize(const QWidget* dialog, int id);

bool AddDlgItemToolTip(const QWidget* dialog, int id, const QString& text);
// Moves the sub-menu at sourcePos of source to position pos of destination.
bool MoveSubMenu(QMenu* destination, int pos, QMenu* source, int sourcePos);
// Closes the input method of the window when it is open.
void TurnOffIme(QWidget* window);
// Shows the bar when hidden, hides it when shown.
void ToggleControlBar(QWidget* bar);
// For every button of the bar (its actions that are not separators, with a
// command id as data) whose id matches (any for -1), the target's update rule
// sets the button's state. Nothing when visibleOnly is set and the bar is
// hidden.
void UpdateToolBarButtons(CUpdateCommandUI& target, QWidget* toolBar, int id, bool visibleOnly);

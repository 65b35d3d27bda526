#pragma once
// Pieces the layer and page property dialogs share: the delay unit and
// after-display combo boxes, labels with buddies, the step buttons, the two
// tabs and the settings key of the tab shown.
#include <QString>
#include <string>

class CButtonFlat;
class CEditInt;
class CFrame;
class QComboBox;
class QDialog;
class QLabel;
class QTabWidget;
class QWidget;

namespace PropertyDialogParts {
QString U(const char* text);
QLabel* Label(const char* text, QWidget* buddy, QWidget* parent);
// The 24x22 "↑" (up) or "↓" button stepping to the previous or next item:
// icon 206 or 207, the arrow where the icon list has none.
CButtonFlat* StepButton(bool up, const char* objectName, const char* tip, QWidget* parent);
// The delay units with the unit as item data, that unit selected.
void FillDelayUnitCombo(QComboBox& combo, int unit);
void FillAfterModeCombo(QComboBox& combo);
// "一般" and "アニメーション", the tab of "Tab" in the file selected.
QTabWidget* MakeTabs(QWidget* general, QWidget* animation, const char* settings, QWidget* parent);
void SaveTab(const QTabWidget& tabs, const char* settings);
// The delay box in `unit`: its range, then blank with the unit's default (the
// several-item dialogs, when the items differ), else the delay of `pending`.
void ShowFrameDelay(CEditInt& delay, int unit, bool blank, const CFrame& pending);
}  // namespace PropertyDialogParts

#pragma once
// The zoom lists of the tool bar, the option bar and the dialogs.
class QComboBox;

// Empties the box and lists the levels from lowest up as " 等倍", " 1/n 倍"
// and " n 倍", each item's data the level. Emits no signal.
void FillZoomComboBox(QComboBox& box, int lowest);
// Selects the item of the level (none when it is not listed), quietly.
void SelectZoomInComboBox(QComboBox& box, int level);

#pragma once
// Combo boxes of the frame attributes: after-display modes and delay units.
class QComboBox;

// Appends the four after-display mode texts in mode order.
void FillAfterModeCombo(QComboBox* combo);
// Replaces the items by the delay units; each item's data is its unit code.
void FillDelayUnitCombo(QComboBox* combo);

#pragma once
// Combo boxes of a capture part's options: mirror, rotation and blend mode.
// Each appends the values in their shown order; an item's data is its value.
class QComboBox;

void FillCapturePartFlipCombo(QComboBox* combo);
void FillCapturePartRotateCombo(QComboBox* combo);
void FillCapturePartBlendCombo(QComboBox* combo);

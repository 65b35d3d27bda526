#pragma once
// Combo boxes of a capture part's options: mirror, rotation and blend mode.
// Each appends the values in their shown order; an item's data is its value.
class QComboBox;

void FillCapturePartFlipCombo(QComboBox* combo);
void FillCapturePartRotateCombo(QComboBox* combo);
void FillCapturePartBlendCombo(QComboBox* combo);
// The open editing views, in the registry's order: each item the picture of
// the view's current page beside its document's name.
void FillCaptureViewCombo(QComboBox* combo);

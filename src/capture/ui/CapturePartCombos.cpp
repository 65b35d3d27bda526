/*
 * Fills the three option combos the same way: a getter yields the value table and its length, and
 * a name function turns each value into its label.
 */
#include "capture/ui/CapturePartCombos.h"

#include <QComboBox>

#include "capture/CCapturePart.h"

namespace {

void Fill(QComboBox* combo, const uint8_t* values, int count, const char* (*name)(int)) {
    // Items are appended without clearing, so filling a combo twice would list everything twice.
    for (int i = 0; i < count; ++i) combo->addItem(QString::fromUtf8(name(values[i])), int(values[i]));
}

}  // namespace

void FillCapturePartFlipCombo(QComboBox* combo) {
    int count = 0;
    const uint8_t* values = GetCapturePartFlipValues(&count);
    Fill(combo, values, count, GetCapturePartFlipName);
}

void FillCapturePartRotateCombo(QComboBox* combo) {
    int count = 0;
    const uint8_t* values = GetCapturePartRotateValues(&count);
    Fill(combo, values, count, GetCapturePartRotateName);
}

void FillCapturePartBlendCombo(QComboBox* combo) {
    int count = 0;
    const uint8_t* values = GetCapturePartBlendValues(&count);
    Fill(combo, values, count, GetCapturePartBlendName);
}

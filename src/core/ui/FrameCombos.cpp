/*
 * Fills combo boxes from the frame-attribute tables, converting their UTF-8 texts for Qt.
 */
#include "core/ui/FrameCombos.h"

#include <QComboBox>

#include "core/CFrame.h"
#include "core/DelayUnit.h"

// Doesn't clear first, so row equals mode only in a combo box that starts empty.
void FillAfterModeCombo(QComboBox* combo) {
    for (int mode = 0; mode < kAfterModeCount; ++mode) combo->addItem(QString::fromUtf8(GetAfterModeName(mode)));
}

void FillDelayUnitCombo(QComboBox* combo) {
    combo->clear();
    const DelayUnitItem* items = GetDelayUnitItems();
    for (int i = 0; i < kDelayUnitCount; ++i) combo->addItem(QString::fromUtf8(items[i].text), items[i].unit);
}

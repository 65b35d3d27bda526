/*
 * Fills a combo box with zoom levels and finds them again by item data, not by text.
 */
#include "view/ui/ZoomComboBox.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "view/ZoomFunctions.h"

void FillZoomComboBox(QComboBox& box, int lowest) {
    const QSignalBlocker quiet(&box);
    box.clear();
    for (int level : ZoomComboLevels(lowest)) box.addItem(QString::fromStdString(ZoomLevelText(level)), level);
}

void SelectZoomInComboBox(QComboBox& box, int level) {
    const QSignalBlocker quiet(&box);
    // findData returns -1 for an unlisted level.
    box.setCurrentIndex(box.findData(level));
}

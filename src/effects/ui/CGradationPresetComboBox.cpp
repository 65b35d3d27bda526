/*
 * Keeps an editable list of preset names sorted while the owner's presets keep an order of their
 * own. Each item's data ties its row to the preset's index, so lookups and strip painting go from
 * row to data to preset. Adding or removing an item has to keep those indices in step with the
 * owner's list.
 */
#include "effects/ui/CGradationPresetComboBox.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>

#include "effects/ui/CGradationPresetItemDelegate.h"
#include "platform/Host.h"

CGradationPresetComboBox::CGradationPresetComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    new CGradationPresetItemDelegate(*this, [this](QPainter& dc, int row, const QRect& box) {
        dc.drawImage(box.topLeft(), StripImage(itemData(row).toInt(), box.size()));
    });
    connect(this, &QComboBox::activated, this, [this](int) { lineEdit()->setText(currentText()); });
}

void CGradationPresetComboBox::InsertByName(const QString& name, int index) {
    // Stops at the first name that sorts after the new one, so an equal name goes behind those
    // already there: "b" put into "A", "B", "C" lands at row 2.
    int row = 0;
    while (row < count() && QString::compare(itemText(row), name, Qt::CaseInsensitive) <= 0) ++row;
    const QSignalBlocker block(this);
    insertItem(row, name, index);
}

int CGradationPresetComboBox::FindName(const QString& name) const {
    for (int row = 0; row < count(); ++row)
        if (QString::compare(itemText(row), name, Qt::CaseInsensitive) == 0) return row;
    return -1;
}

int CGradationPresetComboBox::SelectedIndex() const {
    const int row = currentIndex();
    return row < 0 ? -1 : itemData(row).toInt();
}

int CGradationPresetComboBox::RemoveNamed() {
    const QString name = lineEdit()->text();
    if (name.isEmpty()) return -1;
    const int row = FindName(name);
    if (row < 0) {
        AfxMessageBox("指定された名前を持つデータが見つかりませんでした。", MB_OK);
        return -1;
    }
    const int index = itemData(row).toInt();
    const QSignalBlocker block(this);
    removeItem(row);
    // Closes the gap in the numbering: with preset 2 removed, 3 becomes 2 and 4 becomes 3. The
    // caller must erase the returned index from its own list, or the rows point at the wrong
    // presets.
    for (int r = 0; r < count(); ++r)
        if (itemData(r).toInt() >= index) setItemData(r, itemData(r).toInt() - 1);
    setCurrentIndex(-1);
    lineEdit()->clear();
    return index;
}

QString CGradationPresetComboBox::NameToSave() const {
    const QString name = lineEdit()->text();
    if (name.isEmpty()) AfxMessageBox("プリセット名を入力してください。", MB_OK);
    return name;
}

// A strip is painted only when its item is drawn, so a changed preset shows up in an open list
// only after this repaint.
void CGradationPresetComboBox::RedrawStrips() { view()->viewport()->update(); }

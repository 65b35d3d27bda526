#include "controls/CFontComboBox.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QSignalBlocker>

#include "controls/CCommandImageList.h"

CFontComboBox::CFontComboBox(QWidget* parent) : QComboBox(parent) {
    for (const QString& family : QFontDatabase::families()) {
        const bool scalable = QFontDatabase::isSmoothlyScalable(family);
        addItem(family, scalable ? kScalable : 0);
        QFont face(family);
        face.setPointSize(15);
        setItemData(count() - 1, face, Qt::FontRole);
    }
    RefreshIcons();
    GetCommandImageList().Subscribe(this, [this] { RefreshIcons(); });
    view()->setMinimumWidth(320 * logicalDpiX() / 96);
}

void CFontComboBox::RefreshIcons() {
    // A changed item writes its text over the field, and the owner would take
    // that for the user's choice: the typed name stays, unheard.
    const QSignalBlocker quiet(this);
    const QString typed = currentText();
    const QIcon mark = GetCommandImageList().GetIcon(kScalableIcon);
    for (int i = 0; i < count(); ++i)
        if (itemData(i).toInt() == kScalable) setItemIcon(i, mark);
    setIconSize(GetCommandImageList().GetCellSize());
    if (isEditable() && currentText() != typed) setEditText(typed);
}

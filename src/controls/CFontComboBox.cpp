#include "controls/CFontComboBox.h"

#include <QAbstractItemView>
#include <QFontDatabase>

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
    const QIcon mark = GetCommandImageList().GetIcon(kScalableIcon);
    for (int i = 0; i < count(); ++i)
        if (itemData(i).toInt() == kScalable) setItemIcon(i, mark);
    setIconSize(GetCommandImageList().GetCellSize());
}

#include "controls/CFontComboBox.h"

#include <QAbstractItemView>
#include <QFontDatabase>

#include "controls/CCommandImageList.h"

CFontComboBox::CFontComboBox(QWidget* parent) : QComboBox(parent) {
    const QIcon mark = GetCommandImageList().GetIcon(kScalableIcon);
    for (const QString& family : QFontDatabase::families()) {
        const bool scalable = QFontDatabase::isSmoothlyScalable(family);
        addItem(scalable ? mark : QIcon(), family, scalable ? kScalable : 0);
        QFont face(family);
        face.setPointSize(15);
        setItemData(count() - 1, face, Qt::FontRole);
    }
    setIconSize(GetCommandImageList().GetCellSize());
    view()->setMinimumWidth(320 * logicalDpiX() / 96);
}

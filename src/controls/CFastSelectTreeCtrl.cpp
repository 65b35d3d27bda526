#include "controls/CFastSelectTreeCtrl.h"

#include <QMouseEvent>

void CFastSelectTreeCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint point = event->position().toPoint();
        // Any part of the row counts, also right of the last column.
        QModelIndex index = indexAt(point);
        if (!index.isValid()) index = indexAt(QPoint(0, point.y()));
        if (QTreeWidgetItem* item = itemFromIndex(index)) setCurrentItem(item);
        setFocus(Qt::MouseFocusReason);
    }
    QTreeWidget::mousePressEvent(event);
}

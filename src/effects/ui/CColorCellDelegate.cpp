/*
 * Lets the base class paint first, then fills the cell with its brush, covering selection
 * highlight and text alike.
 */
#include "effects/ui/CColorCellDelegate.h"

#include <QPainter>

void CColorCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.canConvert<QBrush>()) painter->fillRect(option.rect, background.value<QBrush>());
}

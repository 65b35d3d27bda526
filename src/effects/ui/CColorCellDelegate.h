#pragma once
// The colour cells of the substitution lists: a cell given a background brush
// shows that colour also while its row is selected, so a colour just picked
// for the selected rows can be seen.
#include <QStyledItemDelegate>

class CColorCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

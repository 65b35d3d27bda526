#pragma once
// The dropped list of the gradation editors' preset choosers: items of 38
// pixels, the preset's name in the upper part and below it, in a band of its
// own, the preset's strip in a frame. The strip is painted from the preset
// whenever its item is drawn.
#include <QAbstractItemDelegate>
#include <functional>

class QComboBox;

class CGradationPresetItemDelegate : public QAbstractItemDelegate {
public:
    static constexpr int kItemHeight = 38;
    // Paints the strip of item row's preset over box.
    using DrawStrip = std::function<void(QPainter& dc, int row, const QRect& box)>;

    // Installs itself on box's dropped list.
    CGradationPresetItemDelegate(QComboBox& box, DrawStrip draw);

    void paint(QPainter* dc, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    DrawStrip m_draw;
};

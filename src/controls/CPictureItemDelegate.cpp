/*
 * Paints a combo box's list items as a picture beside a line of text and sizes them from the same
 * layout. Install puts one delegate on a box or refits the one it has; paint then calls the stored
 * function for the picture with the item's row and box. The item's indent, read from the model,
 * shifts both picture and text.
 */
#include "controls/CPictureItemDelegate.h"

#include <QComboBox>
#include <QPainter>

#include "controls/SystemColors.h"

CPictureItemDelegate::CPictureItemDelegate(QComboBox& box, const PictureItemLayout& layout, DrawPicture draw)
    : QAbstractItemDelegate(&box), m_layout(layout), m_draw(std::move(draw)) {}

CPictureItemDelegate& CPictureItemDelegate::Install(QComboBox& box, const PictureItemLayout& layout, DrawPicture draw) {
    if (auto* installed = dynamic_cast<CPictureItemDelegate*>(box.itemDelegate())) {
        installed->m_layout = layout;
        installed->m_draw = std::move(draw);
        return *installed;
    }
    auto* delegate = new CPictureItemDelegate(box, layout, std::move(draw));
    box.setItemDelegate(delegate);
    return *delegate;
}

void CPictureItemDelegate::paint(QPainter* dc, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QRect item = option.rect;
    const int left = item.left() + index.data(kIndentRole).toInt();
    dc->save();
    // Clears only the picture's side, which keeps the window colour even in a selected item; the
    // text's background is filled further down.
    dc->fillRect(QRect(item.left(), item.top(), left - item.left() + m_layout.textStart, item.height()),
                 SysColor(COLOR_WINDOW));
    const int top = m_layout.centred ? item.top() + (item.height() - m_layout.picture.height()) / 2 : item.top() + 1;
    const QRect picture(QPoint(left + 1, top), m_layout.picture);
    if (m_draw) {
        // The inner save and restore confine the clip to the picture; the text drawn afterwards
        // would otherwise be cut off by it.
        dc->save();
        dc->setClipRect(picture);
        // Cells and dots stay sharp when a picture is stretched.
        dc->setRenderHint(QPainter::SmoothPixmapTransform, false);
        m_draw(*dc, index.row(), picture);
        dc->restore();
    }
    // With indent 10, textStart 40 and textIndent 3, the background starts 50 pixels from the
    // item's left and the text at 53.
    const QRect background(QPoint(left + m_layout.textStart, item.top()), item.bottomRight());
    dc->fillRect(background, SysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const QRect text = background.adjusted(m_layout.textIndent, 0, 0, 0);
    dc->setFont(option.font);
    dc->setPen(SysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc->drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                 option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));
    if (selected) DrawFocusRect(*dc, m_layout.focusWholeItem ? item : background, SysColor(COLOR_WINDOWTEXT));
    dc->restore();
}

QSize CPictureItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int text = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
    return {index.data(kIndentRole).toInt() + m_layout.textStart + m_layout.textIndent + text + 4, m_layout.itemHeight};
}

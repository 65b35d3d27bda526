/*
 * The paint functions have the style draw an empty combo box, then put text or an icon and text
 * into the edit field rectangle it returns. The size functions ask the style for the space around
 * the same contents, so painting and size hints have to change together. FitDroppedListHeight
 * deals with the dropped list alone.
 */
#include "controls/ComboFieldPaint.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QStylePainter>
#include <algorithm>

#include "controls/CCommandImageList.h"
#include "controls/SystemColors.h"
#include "core/DpiInfo.h"

QRect PaintComboFrameWithoutContents(const QComboBox& box, QStylePainter& painter, QStyleOptionComboBox option) {
    // The option is a copy, so blanking it does not reach the caller's.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    return box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
}

int ComboFieldHeight(const QComboBox& box, const QStyleOptionComboBox& option) {
    // The taller of icon row and text line counts; the width of 0 is harmless because just the
    // height is used.
    const int contents = std::max(GetComboItemHeight(), box.fontMetrics().height());
    return box.style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(0, contents), &box).height();
}

void PaintComboTextOnly(const QComboBox& box, QStylePainter& painter, const QStyleOptionComboBox& option) {
    const QRect field = PaintComboFrameWithoutContents(box, painter, option);
    // The frame is already drawn, so a box with no current item still looks like a combo box.
    if (!box.isEnabled() || box.currentIndex() < 0) return;
    const QRect text = field.adjusted(2, 0, 0, 0);
    painter.setPen(option.palette.color(QPalette::Text));
    painter.drawText(text, Qt::AlignVCenter | Qt::TextSingleLine,
                     box.fontMetrics().elidedText(box.currentText(), Qt::ElideRight, text.width()));
}

void PaintComboIconAndText(const QComboBox& box, QStylePainter& painter, const QStyleOptionComboBox& option,
                           int image) {
    const QRect field = PaintComboFrameWithoutContents(box, painter, option);
    const int entry = box.currentIndex();
    if (entry < 0) return;
    const QSize cell = GetCommandImageList().GetCellSize();
    // The icon is centred and then raised by one pixel: a 16 pixel cell in a 22 pixel field starts
    // 2 pixels below its top.
    GetCommandImageList().GetIcon(image).paint(
        &painter, QRect(QPoint(field.left(), field.top() + (field.height() - cell.height()) / 2 - 1), cell),
        Qt::AlignCenter, box.isEnabled() ? QIcon::Normal : QIcon::Disabled);
    painter.setPen(SysColor(box.isEnabled() ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW));
    // IconAndTextFieldHint adds up the same cell width and gaps; change both, or the longest name
    // no longer fits.
    painter.drawText(field.adjusted(cell.width() + ScaleByDpi(1) + ScaleByDpi(3), 0, 0, 0),
                     Qt::AlignVCenter | Qt::TextSingleLine, box.itemText(entry));
}

QSize IconAndTextFieldHint(const QComboBox& box) {
    int widest = 0;
    for (int i = 0; i < box.count(); ++i)
        widest = std::max(widest, box.fontMetrics().horizontalAdvance(box.itemText(i)));
    // The option is filled by hand because initStyleOption is protected in QComboBox.
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    option.frame = box.hasFrame();
    const QSize cell = GetCommandImageList().GetCellSize();
    const QSize contents(cell.width() + ScaleByDpi(1) + ScaleByDpi(3) + widest + ScaleByDpi(2),
                         std::max(cell.height(), box.fontMetrics().height()));
    const int width = box.style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, &box).width();
    // The qualified call bypasses a sizeHint override, which could call this function and recurse
    // without end.
    return QSize(std::max(width, box.QComboBox::sizeHint().width()), ComboFieldHeight(box, option));
}

QSize WithComboFieldHeight(const QComboBox& box, QSize hint) {
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    option.frame = box.hasFrame();
    return QSize(hint.width(), ComboFieldHeight(box, option));
}

void FitDroppedListHeight(QComboBox& box, int pixels) {
    QStyleOptionViewItem option;
    option.initFrom(box.view());
    // An item without text: the box may still be empty.
    QStandardItemModel probe(1, 1);
    // The taller of a text line and the delegate's row counts, so that picture rows do not push
    // the list past the limit.
    const int row =
        std::max(box.fontMetrics().height() + 2, box.itemDelegate()->sizeHint(option, probe.index(0, 0)).height());
    // Rows are counted whole: 200 pixels with rows of 18 give 11. At least one row is kept even
    // when the limit is smaller than a row.
    box.setMaxVisibleItems(std::max(1, pixels / row));
    // Styles that drop the list over the field as a menu ignore the count; a
    // list dropped below the field keeps it.
    box.setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    // The style sheet set above replaces any the box had before.
    box.view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

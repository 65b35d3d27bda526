#include "controls/ComboFieldPaint.h"

#include <QComboBox>
#include <QStylePainter>

QRect PaintComboFrameWithoutContents(const QComboBox& box, QStylePainter& painter, QStyleOptionComboBox option) {
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    return box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
}

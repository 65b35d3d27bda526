/*
 * Paints the button's text as an underlined link and adds a dotted frame while it has the keyboard
 * focus; the underlined font set at construction also serves the size hint.
 */
#include "controls/CLinkButton.h"

#include <QPainter>

CLinkButton::CLinkButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize CLinkButton::sizeHint() const {
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text()) + 4, metrics.height() + 4);
}

void CLinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(isEnabled() ? QColor(0, 0, 255) : palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        QPen dotted(palette().color(QPalette::WindowText), 1, Qt::DotLine);
        painter.setPen(dotted);
        // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, so it
        // shrinks by one to stay visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

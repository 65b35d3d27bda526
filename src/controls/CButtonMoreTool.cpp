/*
 * Draws a chevron button and runs its callback on a left press. The enter and leave events keep
 * the hot flag, and the press handler holds the pressed flag for as long as the callback runs;
 * painting reads both to choose the frame colours and the chevron's one-pixel shift.
 */
#include "controls/CButtonMoreTool.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/CWinCtrlImage.h"
#include "controls/SystemColors.h"

CButtonMoreTool::CButtonMoreTool(QWidget* parent, std::function<void()> pressed)
    : QWidget(parent), m_onPress(std::move(pressed)) {
    setAttribute(Qt::WA_Hover);
}

void CButtonMoreTool::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect client = rect();
    painter.fillRect(client, SysColor(COLOR_BTNFACE));
    const QPoint at = m_pressed ? QPoint(3, 5) : QPoint(2, 4);
    if (const CWinCtrlImage* image = GetWinCtrlImage()) image->DrawChevron(painter, at.x(), at.y());
    if (m_pressed || m_hot) {
        const QColor topLeft = SysColor(m_pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
        const QColor bottomRight = SysColor(m_pressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
        Draw3dRect(painter, client, topLeft, bottomRight);
    }
}

void CButtonMoreTool::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_pressed = true;
    // Paints at once, so the sunken look is on screen before the callback starts; update() would
    // wait for the event loop.
    repaint();
    if (m_onPress) m_onPress();
    m_pressed = false;
    update();
}

void CButtonMoreTool::enterEvent(QEnterEvent*) {
    m_hot = true;
    update();
}

void CButtonMoreTool::leaveEvent(QEvent*) {
    if (!m_hot) return;
    m_hot = false;
    update();
}

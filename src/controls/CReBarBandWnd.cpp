/*
 * Fills its whole area with the button face colour and shows itself on construction.
 */
#include "controls/CReBarBandWnd.h"

#include <QPainter>

#include "controls/SystemColors.h"

CReBarBandWnd::CReBarBandWnd(QWidget* parent) : QWidget(parent) { show(); }

void CReBarBandWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), SysColor(COLOR_BTNFACE));
}

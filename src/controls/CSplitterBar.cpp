/*
 * A press stores the grab point inside the bar, and a move with the left button held turns the
 * distance from it into a proposed rectangle for the sink. The bar never moves itself.
 */
#include "controls/CSplitterBar.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/SystemColors.h"

CSplitterBar::CSplitterBar(QWidget* parent, CSplitterBarEvent* sink, const QRect& rect, int directions)
    : QWidget(parent), m_directions(directions), m_sink(sink) {
    setWindowTitle(QStringLiteral("splitter"));
    setGeometry(rect);
    const bool horizontal = directions & kHorizontal, vertical = directions & kVertical;
    if (horizontal)
        setCursor(vertical ? Qt::SizeAllCursor : Qt::SizeHorCursor);
    else if (vertical)
        setCursor(Qt::SizeVerCursor);
    // An explicit hide keeps the bar out of sight when the parent is shown, until someone shows
    // it.
    hide();
}

void CSplitterBar::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), SysColor(COLOR_BTNFACE)); }

void CSplitterBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_press = m_last = event->position().toPoint();
}

void CSplitterBar::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QPoint mouse = event->position().toPoint();
    const QPoint point((m_directions & kHorizontal) ? mouse.x() : m_press.x(),
                       (m_directions & kVertical) ? mouse.y() : m_press.y());
    if (point == m_last) return;
    m_last = mouse;
    // An axis the bar may not move on contributes no offset. Pressed at local x 3 with the mouse
    // now at 10, a bar at x 100 proposes x 107.
    const QPoint corner = mapToParent(point - m_press);
    if (m_sink) m_sink->OnSplitterMoved(this, QRect(corner, size()));
}

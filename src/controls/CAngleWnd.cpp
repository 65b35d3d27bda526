/*
 * Draws a round angle dial into an off-screen image and turns mouse positions into whole degrees.
 * Painting only copies that image, so code that changes the angle, size or enabled state has to
 * run DrawDial first. Resizing computes the geometry that both the drawing and the mouse handling
 * read. Mouse input notifies the sink through TakeAngle, while SetAngle changes the angle
 * silently.
 */
#include "controls/CAngleWnd.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/SystemColors.h"

void PlaceAngleWndOverPlaceholder(QWidget* wnd, QWidget* placeholder) {
    wnd->setParent(placeholder->parentWidget());
    wnd->setGeometry(placeholder->geometry());
    placeholder->hide();
    // setParent hides a widget, so it has to be shown again.
    wnd->show();
}

CAngleWnd::CAngleWnd(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void CAngleWnd::Create(QWidget* placeholder, CAngleWndEvent* sink) {
    m_sink = sink;
    PlaceAngleWndOverPlaceholder(this, placeholder);
    DrawDial();
}

void CAngleWnd::SetAngle(int degrees) {
    m_angle = degrees;
    DrawDial();
    update();
}

void CAngleWnd::DrawDial() {
    if (width() <= 0 || height() <= 0) return;
    m_bitmap = QImage(size(), QImage::Format_RGB32);
    m_bitmap.fill(SysColor(COLOR_BTNFACE));
    if (m_dial.square.IsRectEmpty()) return;
    QPainter p(&m_bitmap);
    const CRect& s = m_dial.square;
    const QRectF square(s.left, s.top, s.Width() - 1, s.Height() - 1);
    p.setPen(QPen(SysColor(COLOR_BTNHIGHLIGHT), 1));
    // Qt counts arcs in sixteenths of a degree, counter-clockwise from the right: this one runs
    // from 45 to 225 degrees, the upper left half.
    p.drawArc(square, 45 * 16, 180 * 16);
    p.setPen(QPen(SysColor(COLOR_3DDKSHADOW), 1));
    p.drawArc(square, 225 * 16, 180 * 16);
    p.setPen(SysColor(COLOR_WINDOW));
    p.setBrush(SysColor(COLOR_WINDOW));
    p.drawEllipse(square.adjusted(3, 3, -3, -3));
    // A disabled dial shows neither knob nor needle, but m_angle is kept.
    if (!isEnabled()) return;
    const QColor ink = SysColor(COLOR_WINDOWTEXT);
    p.setPen(ink);
    p.setBrush(ink);
    const CRect& k = m_dial.knob;
    p.drawEllipse(QRect(k.left, k.top, k.Width(), k.Height()));
    p.setPen(QPen(ink, 2));
    const CPoint end = NeedleEnd(m_dial, m_angle);
    p.drawLine(QPoint(m_dial.centre.x, m_dial.centre.y), QPoint(end.x, end.y));
}

void CAngleWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_bitmap.isNull()) DrawDial();
    p.drawImage(0, 0, m_bitmap);
}

void CAngleWnd::resizeEvent(QResizeEvent*) {
    if (width() == 0 || height() == 0) return;
    m_dial = ComputeAngleDial(width(), height());
    DrawDial();
}

void CAngleWnd::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        DrawDial();
        update();
    }
    QWidget::changeEvent(event);
}

// An unchanged angle ends here, so moves within one degree send no notice. The new angle is stored
// before the sink is called, because the owner reads m_angle from there.
void CAngleWnd::TakeAngle(QPoint point, Qt::KeyboardModifiers modifiers) {
    const int angle = AngleFromPoint(m_dial.centre, {point.x(), point.y()}, m_snap || (modifiers & Qt::ShiftModifier));
    if (angle == m_angle) return;
    m_angle = angle;
    DrawDial();
    if (m_sink) m_sink->OnAngleChanged();
    update();
}

void CAngleWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_tracking = true;
    TakeAngle(event->position().toPoint(), event->modifiers());
}

void CAngleWnd::mouseMoveEvent(QMouseEvent* event) {
    // EndCapture can clear m_tracking while the button is still down; later moves are then ignored
    // until the next press.
    if (m_tracking) TakeAngle(event->position().toPoint(), event->modifiers());
}

void CAngleWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_tracking = false;
}

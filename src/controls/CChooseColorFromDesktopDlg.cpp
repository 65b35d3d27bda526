/*
 * Shows an enlarged view of the screen around the pointer while the pointer is outside the dialog.
 * Tracking and the timer take turns: with the pointer inside, a timer polls its position until it
 * leaves; tracking then grabs the mouse, and the moves themselves drive the picture. Coming back
 * inside or losing activation ends tracking and starts the timer again. Each tracked move goes
 * through OnPointer, which takes new pixels and asks for a repaint.
 */
#include "controls/CChooseColorFromDesktopDlg.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>

#include "controls/ProgramCursors.h"

namespace {

QImage GrabScreen(const QRect& rect) {
    QScreen* screen = QGuiApplication::screenAt(rect.center());
    if (!screen) return {};
    const QRect geometry = screen->geometry();
    // grabWindow counts from the screen's own corner, so the global position is shifted: on a
    // screen starting at x = 1920, a global x of 2000 becomes 80.
    return screen->grabWindow(0, rect.x() - geometry.x(), rect.y() - geometry.y(), rect.width(), rect.height())
        .toImage();
}

}  // namespace

CChooseColorFromDesktopDlg::CChooseColorFromDesktopDlg(QWidget* parent)
    : QDialog(parent),
      m_status(new QStatusBar(this)),
      m_picture(kSide, kSide, QImage::Format_RGB888),
      m_grab(GrabScreen) {
    setWindowTitle("色の選択");
    setObjectName(QString::number(219));
    m_status->setObjectName(QString::number(59393));
    m_status->setSizeGripEnabled(false);
    m_picture.fill(Qt::white);
    const int barHeight = m_status->sizeHint().height();
    setFixedSize(kSide, kSide + barHeight);
    m_status->setGeometry(0, kSide, kSide, barHeight);
    setMouseTracking(true);
}

void CChooseColorFromDesktopDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Track(QCursor::pos());
    if (!m_tracking) StartTimer();
}

void CChooseColorFromDesktopDlg::StartTimer() {
    if (m_timer == 0) m_timer = startTimer(50);
}

void CChooseColorFromDesktopDlg::Track(const QPoint& global) {
    const bool inside = frameGeometry().contains(global);
    if (m_tracking && inside) {
        StopTracking();
    } else if (!m_tracking && !inside) {
        m_tracking = true;
        // Without the grab, moves outside the dialog would not reach it.
        if (isVisible()) grabMouse(GetProgramCursor(kMagnifierCursor, Qt::CrossCursor));
    }
}

void CChooseColorFromDesktopDlg::StopTracking() {
    m_tracking = false;
    if (QWidget::mouseGrabber() == this) releaseMouse();
    // Polling has to resume here, since after the release nothing else would notice the pointer
    // leaving the dialog.
    StartTimer();
}

void CChooseColorFromDesktopDlg::OnTimer() {
    if (m_tracking) {
        // Once tracking runs the timer is not needed; its id goes back to 0 so that StartTimer can
        // start a new one.
        if (m_timer) killTimer(m_timer);
        m_timer = 0;
        return;
    }
    Track(QCursor::pos());
}

void CChooseColorFromDesktopDlg::OnPointer(const QPoint& global) {
    Track(global);
    if (!m_tracking) return;
    Magnify(global);
    update();
}

void CChooseColorFromDesktopDlg::Magnify(const QPoint& global) {
    const int half = kPixels / 2;
    const QImage pixels = m_grab ? m_grab(QRect(global - QPoint(half, half), QSize(kPixels, kPixels))) : QImage();
    // A null image, such as from a point on no screen, gives a white picture instead of a stale
    // one.
    if (pixels.isNull()) {
        m_picture.fill(Qt::white);
        return;
    }
    // The fast transformation repeats pixels without blending them, so the enlarged blocks keep
    // the true screen colours.
    m_picture = pixels.convertToFormat(QImage::Format_RGB888)
                    .scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void CChooseColorFromDesktopDlg::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_timer) OnTimer();
}

void CChooseColorFromDesktopDlg::mouseMoveEvent(QMouseEvent* event) { OnPointer(event->globalPosition().toPoint()); }

void CChooseColorFromDesktopDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

void CChooseColorFromDesktopDlg::changeEvent(QEvent* event) {
    // The window losing activation takes the mouse away.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && m_tracking) StopTracking();
    QDialog::changeEvent(event);
}

void CChooseColorFromDesktopDlg::done(int result) {
    // Frees the mouse before the dialog closes, whichever way it ends, so the grab does not
    // outlast it.
    if (QWidget::mouseGrabber() == this) releaseMouse();
    QDialog::done(result);
}

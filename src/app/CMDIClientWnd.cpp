#include "app/CMDIClientWnd.h"

#include <QMouseEvent>
#include <QTimer>

#include "controls/CFloatingWnd.h"

CMDIClientWnd::CMDIClientWnd(std::function<void(int)> command, QWidget* parent)
    : QMdiArea(parent), m_command(std::move(command)) {
    viewport()->setMouseTracking(true);
}

void CMDIClientWnd::SetMouseMoveHandler(std::function<void()> handler) { m_mouseMove = std::move(handler); }

bool CMDIClientWnd::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        OnWorkAreaMouseMove();
        if (m_mouseMove) m_mouseMove();
    }
    // Qt turns the second of two quick presses into a double click: it is a
    // press all the same.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            const unsigned long time = mouse->timestamp();
            if (m_lastPress && time - *m_lastPress < kOpenInterval)
                QTimer::singleShot(0, this, [this] { m_command(ID_FILE_OPEN); });
            m_lastPress = time;
        }
    }
    return QMdiArea::viewportEvent(event);
}

// The area watches every window's keys for Ctrl+Tab; the frame's key road
// has them instead (its table first, then the system keys).
bool CMDIClientWnd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        return QAbstractScrollArea::eventFilter(watched, event);
    return QMdiArea::eventFilter(watched, event);
}

/*
 * Runs a tab drag on the state in m_captured, m_dragging and m_pressedTab. A left press on the
 * current tab arms it, enough movement starts it, and a left release or a right press ends it.
 * That right press also clears the two m_pass flags, which make the release and the mouse context
 * menu that follow it be swallowed once.
 */
#include "controls/CDragTabCtrl.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <cmath>

#include "controls/ProgramCursors.h"

CDragTabCtrl::CDragTabCtrl(QWidget* parent) : CTabDragHolder(parent) {}

void CDragTabCtrl::SelectTabAndNotify(int tab) {
    if (tab != currentIndex()) setCurrentIndex(tab);
}

void CDragTabCtrl::EndCapture() {
    if (m_captured) ReleaseCapture();
}

void CDragTabCtrl::ReleaseCapture() {
    m_captured = false;
    unsetCursor();
}

bool CDragTabCtrl::event(QEvent* event) {
    // Some platforms ask for the menu on the press, others on the release.
    if (event->type() == QEvent::ContextMenu && !m_passContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse) {
        m_passContextMenu = true;
        event->accept();
        return true;
    }
    return CRuvo2TabCtrl::event(event);
}

void CDragTabCtrl::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // Where no menu followed the last cancel, the flag is still cleared; restoring it at each
    // press keeps a later menu from being swallowed.
    m_passContextMenu = true;
    if (event->button() == Qt::RightButton && m_captured) {
        ReleaseCapture();
        SelectTabAndNotify(m_pressedTab);
        m_passRightButtonUp = false;
        m_passContextMenu = false;
        return;
    }
    CRuvo2TabCtrl::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || count() < 2 || currentIndex() < 0) return;
    // The base class has handled the press by now, so the current index includes any change it
    // made. A press beside that tab starts no drag.
    if (!tabRect(currentIndex()).contains(point)) return;
    m_dragging = false;
    m_pressPoint = point;
    m_pressedTab = currentIndex();
    m_captured = true;
}

void CDragTabCtrl::mouseMoveEvent(QMouseEvent* event) {
    if (!m_captured) return CRuvo2TabCtrl::mouseMoveEvent(event);
    const QPoint point = event->position().toPoint();
    if (!m_dragging) {
        const QPoint d = point - m_pressPoint;
        // The distance is measured in a straight line: 6 across and 7 down is about 9.2 and does
        // nothing yet, 6 and 8 is exactly 10 and starts the drag. Once started, it goes on even
        // back at the press point.
        if (std::hypot(double(d.x()), double(d.y())) < kDragDistance) return;
        m_dragging = true;
    }
    const int tab = HitTestTab(point);
    if (tab != -1) SelectTabAndNotify(tab);
    setCursor(tab != -1 ? GetProgramCursor(kDragCursor, Qt::DragMoveCursor)
                        : GetProgramCursor(kRefusedCursor, Qt::ForbiddenCursor));
}

void CDragTabCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && !m_passRightButtonUp) {
        m_passRightButtonUp = true;
        return;
    }
    CRuvo2TabCtrl::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !m_captured) return;
    ReleaseCapture();
    const int tab = HitTestTab(event->position().toPoint());
    // No drop is reported outside the tabs, on the pressed tab itself or without a message set.
    if (tab != -1 && tab != m_pressedTab && m_dropMessage != -1) emit tabDropped(m_dropMessage, m_pressedTab);
}

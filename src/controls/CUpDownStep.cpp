/*
 * Takes over an up-down control's arrow buttons and its buddy's arrow keys, turning both into Step
 * calls of the current step. The buddy must be set before construction, as its filter is installed
 * just once.
 */
#include "controls/CUpDownStep.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include "controls/CNumericEdit.h"

CUpDownStep::CUpDownStep(CUpDown& upDown) : QObject(&upDown), m_upDown(upDown) {
    for (QToolButton* button : upDown.findChildren<QToolButton*>()) {
        const int direction = button->arrowType() == Qt::UpArrow ? 1 : -1;
        // Without this the control's own click handler would move the position as well.
        QObject::disconnect(button, &QToolButton::clicked, &upDown, nullptr);
        connect(button, &QToolButton::clicked, this, [this, direction] { m_upDown.Step(direction * m_step); });
    }
    // Filters run latest first, so the buddy's arrow keys reach this one first.
    if (QLineEdit* buddy = upDown.GetBuddy()) buddy->installEventFilter(this);
}

bool CUpDownStep::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_upDown.GetBuddy() && event->type() == QEvent::KeyPress && m_upDown.isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            m_upDown.Step(key == Qt::Key_Up ? m_step : -m_step);
            // Consuming the key keeps the buddy and the filters after this one from acting on it
            // too.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

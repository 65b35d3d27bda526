/*
 * Folds repeated Ask calls into one zero-delay timer shot, using m_asked as the guard.
 */
#include "controls/QueuedCall.h"

#include <QTimer>

void CQueuedCall::Ask() {
    if (m_asked) return;
    m_asked = true;
    QTimer::singleShot(0, &m_owner, [this] {
        // Cleared before the call, so an Ask made from within m_call queues another run.
        m_asked = false;
        m_call();
    });
}

/*
 * Subscribes once, at construction, and turns each going-to-sleep signal into a call of the stored
 * callback; resume signals are dropped.
 */
#include "capture/ui/CSuspendWatcher.h"

#include <QDBusConnection>

CSuspendWatcher::CSuspendWatcher(std::function<void()> onSuspend, QObject* parent)
    : QObject(parent), m_onSuspend(std::move(onSuspend)) {
    QDBusConnection bus = QDBusConnection::systemBus();
    // Returning here leaves m_watching false, which IsWatching then reports.
    if (!bus.isConnected()) return;
    m_watching = bus.connect("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                             "PrepareForSleep", this, SLOT(OnPrepareForSleep(bool)));
}

void CSuspendWatcher::OnPrepareForSleep(bool sleeping) {
    if (sleeping && m_onSuspend) m_onSuspend();
}

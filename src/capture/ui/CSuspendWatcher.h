#pragma once
// Tells when the machine is about to sleep: logind's PrepareForSleep signal
// on the system bus. Where there is no system bus (or no logind) it simply
// never fires.
#include <QObject>
#include <functional>

class CSuspendWatcher : public QObject {
    Q_OBJECT
public:
    explicit CSuspendWatcher(std::function<void()> onSuspend, QObject* parent = nullptr);
    bool IsWatching() const { return m_watching; }

public slots:
    // The signal's argument: true before sleep, false after resume.
    void OnPrepareForSleep(bool sleeping);

private:
    std::function<void()> m_onSuspend;
    bool m_watching = false;
};

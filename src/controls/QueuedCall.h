#pragma once
// A call made once after the events of this turn, however often it was
// asked for in it: a display that many notifications touch (a stroke's
// thumbnails, a command's layers and pages) draws itself again once, and
// never in the middle of the change that asked.
#include <QObject>
#include <functional>

class CQueuedCall {
public:
    // The call dies with owner: none runs after it went.
    CQueuedCall(QObject& owner, std::function<void()> call) : m_owner(owner), m_call(std::move(call)) {}
    CQueuedCall(const CQueuedCall&) = delete;
    CQueuedCall& operator=(const CQueuedCall&) = delete;

    void Ask();
    bool IsAsked() const { return m_asked; }

private:
    QObject& m_owner;
    std::function<void()> m_call;
    bool m_asked = false;
};

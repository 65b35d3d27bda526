#pragma once
// The animation player's tick source. Posts WM_APP+1 to the player once per
// frame and times the next frame only after the player has confirmed the
// last one (Update), so at most one tick is ever in flight. Due times are
// absolute: each is the previous one plus the interval that came with the
// confirmation, so drawing time does not add up over an animation.
//
// The tick thread keeps its state apart from this object, so a thread that
// does not stop in time is abandoned (never killed) and may outlive it; it
// posts nothing after Stop, abandoned or not.
#include <chrono>
#include <memory>
#include <thread>

#include "platform/UiPoster.h"

class CTimerThread {
public:
    static constexpr std::chrono::milliseconds kStopTimeout{5000};
    static constexpr unsigned kTickMessage = WM_APP + 1;

    explicit CTimerThread(IUiPoster* poster) : m_poster(poster) {}
    CTimerThread(const CTimerThread&) = delete;
    CTimerThread& operator=(const CTimerThread&) = delete;
    virtual ~CTimerThread();

    // Stops a running tick thread, then ticks the target first after
    // interval milliseconds. False when no thread could be created.
    bool Start(UiTarget target, unsigned interval);
    // The player's confirmation of the last tick; interval is the delay
    // until the tick after it.
    void Update(unsigned interval);
    // Stops the tick thread (abandoning it after the stop timeout) and
    // removes a tick that is still waiting in the target's queue.
    void Stop();

    void SetStopTimeout(std::chrono::milliseconds timeout) { m_stopTimeout = timeout; }
    bool IsRunning() const { return m_thread.joinable(); }

private:
    struct TickState;
    static void Run(TickState& state);

    IUiPoster* m_poster;
    UiTarget m_target = nullptr;
    unsigned m_message = kTickMessage;
    std::thread m_thread;
    std::shared_ptr<TickState> m_state;
    std::chrono::milliseconds m_stopTimeout = kStopTimeout;
};

#include "core/CTimerThread.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>

struct CTimerThread::TickState {
    std::mutex mutex;
    std::condition_variable changed;
    bool quit = false;
    bool confirmed = false;
    bool finished = false;
    unsigned interval = 0;
    IUiPoster* poster = nullptr;
    UiTarget target = nullptr;
    unsigned message = 0;
};

CTimerThread::~CTimerThread() {
    // A joinable thread must not be destroyed; stopping is also what keeps a
    // tick from reaching a player that is gone.
    Stop();
}

bool CTimerThread::Start(UiTarget target, unsigned interval) {
    Stop();
    m_target = target;
    m_message = kTickMessage;
    auto state = std::make_shared<TickState>();
    state->interval = interval;
    state->poster = m_poster;
    state->target = target;
    state->message = m_message;
    try {
        m_thread = std::thread([state] {
            try {
                Run(*state);
            } catch (...) {
                // Ends like a stopped thread; the player simply gets no more ticks.
            }
            {
                std::lock_guard lock(state->mutex);
                state->finished = true;
            }
            state->changed.notify_all();
        });
    } catch (const std::system_error&) {
        return false;
    }
    m_state = std::move(state);
    return true;
}

void CTimerThread::Update(unsigned interval) {
    if (!m_state) return;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->interval = interval;
        m_state->confirmed = true;
    }
    m_state->changed.notify_all();
}

void CTimerThread::Stop() {
    if (!m_thread.joinable()) return;
    bool ended;
    {
        std::unique_lock lock(m_state->mutex);
        m_state->quit = true;
        m_state->changed.notify_all();
        ended = m_state->changed.wait_for(lock, m_stopTimeout, [&] { return m_state->finished; });
    }
    if (ended)
        m_thread.join();
    else
        m_thread.detach();
    m_state.reset();
    if (m_poster && m_target) m_poster->RemovePending(m_target, m_message);
}

void CTimerThread::Run(TickState& state) {
    using Clock = std::chrono::steady_clock;
    // The finest step between a confirmation and the next tick, so that an
    // interval of 0 cannot flood the player's queue.
    constexpr auto kMinGap = std::chrono::milliseconds(1);
    std::unique_lock lock(state.mutex);
    auto due = Clock::now();
    auto confirmedAt = Clock::time_point::min();
    while (!state.quit) {
        due += std::chrono::milliseconds(state.interval);
        const auto next = confirmedAt == Clock::time_point::min() ? due : std::max(due, confirmedAt + kMinGap);
        if (state.changed.wait_until(lock, next, [&] { return state.quit; })) break;
        // Quit is set under the same lock, so no tick follows a Stop, even
        // from a thread that Stop had to abandon.
        state.confirmed = false;
        if (state.poster && state.target) state.poster->Post(state.target, state.message, {});
        state.changed.wait(lock, [&] { return state.quit || state.confirmed; });
        if (state.quit) break;
        confirmedAt = Clock::now();
    }
}

#include "core/CWorkThread.h"

#include <system_error>

CWorkThread::~CWorkThread() { CWorkThread::Stop(); }

void CWorkThread::SetPostTarget(IUiPoster* poster, UiTarget target, unsigned message) {
    m_poster = poster;
    m_target = target;
    m_message = message;
}

bool CWorkThread::Start() {
    Stop();
    if (m_abandoned) return false;
    std::shared_ptr<CWorkThread> self = weak_from_this().lock();
    if (!self) return false;
    auto run = std::make_shared<RunState>();
    m_run = run;
    try {
        m_thread = std::thread([self = std::move(self), run]() mutable {
            try {
                self->Run();
            } catch (...) {
                // A failed run ends like a finished one; its starter sees no results.
            }
            {
                std::lock_guard lock(run->mutex);
                run->finished = true;
            }
            run->changed.notify_all();
            self.reset();  // may destroy the object here when its owner let go
        });
    } catch (const std::system_error&) {
        m_run.reset();
        return false;
    }
    return true;
}

void CWorkThread::Stop() {
    if (!m_run) return;
    if (m_abandoned) {
        // A later Stop finds out whether the abandoned thread has ended.
        if (IsRunning()) return;
        m_abandoned = false;
        m_run.reset();
        return;
    }
    if (m_thread.get_id() == std::this_thread::get_id()) {
        // The last owner let go on the worker's own thread: nothing to wait for.
        m_thread.detach();
        m_run.reset();
        return;
    }
    bool ended;
    {
        std::unique_lock lock(m_run->mutex);
        m_run->stop = true;
        m_run->changed.notify_all();
        ended = m_run->changed.wait_for(lock, m_stopTimeout, [&] { return m_run->finished; });
    }
    if (ended) {
        m_thread.join();
        m_run.reset();
    } else {
        m_thread.detach();
        m_abandoned = true;
    }
    RemovePendingResults();
    OnStopped();
}

bool CWorkThread::IsRunning() const {
    if (!m_run) return false;
    std::lock_guard lock(m_run->mutex);
    return !m_run->finished;
}

bool CWorkThread::IsStopRequested() const {
    if (!m_run) return true;
    std::lock_guard lock(m_run->mutex);
    return m_run->stop;
}

bool CWorkThread::WaitForStop(std::chrono::milliseconds timeout) const {
    if (!m_run) return true;
    std::unique_lock lock(m_run->mutex);
    return m_run->changed.wait_for(lock, timeout, [&] { return m_run->stop; });
}

bool CWorkThread::PostResult(std::any payload) {
    if (!m_run || !m_poster || !m_target || m_message == WM_NONE) return false;
    // Posting under the run's lock: once Stop has set the stop flag, no post
    // of this run is on its way, whether the thread ends in time or is
    // abandoned. Posting never blocks, so Stop is not held up by it.
    std::lock_guard lock(m_run->mutex);
    if (m_run->stop) return false;
    m_poster->Post(m_target, m_message, std::move(payload));
    return true;
}

void CWorkThread::RemovePendingResults() {
    if (m_poster && m_target && m_message != WM_NONE) m_poster->RemovePending(m_target, m_message);
}

/*
 * Keeps posted events in one deque guarded by a mutex and hands them out from the front, so
 * delivery follows posting order. The lock is held only for work on the deque itself. The wake-up
 * callback and the handlers run without it, so they can call back into the queue.
 */
#include "platform/CUiEventQueue.h"

#include <algorithm>

void CUiEventQueue::Post(UiTarget target, unsigned message, std::any payload) {
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back({target, message, std::move(payload)});
    }
    m_posted.notify_all();
    if (m_wake) m_wake();
}

void CUiEventQueue::RemovePending(UiTarget target, unsigned message) {
    // Declared before the lock, so it is destroyed after the unlock; a payload's destructor may
    // then use this queue without a deadlock.
    std::deque<UiEvent> removed;  // payloads are freed outside the lock
    std::lock_guard lock(m_mutex);
    // The stable form keeps the remaining events in posting order.
    auto keep = std::stable_partition(m_events.begin(), m_events.end(),
                                      [&](const UiEvent& e) { return !(e.target == target && e.message == message); });
    std::move(keep, m_events.end(), std::back_inserter(removed));
    m_events.erase(keep, m_events.end());
}

std::optional<UiEvent> CUiEventQueue::TakeNext() {
    std::lock_guard lock(m_mutex);
    if (m_events.empty()) return std::nullopt;
    UiEvent e = std::move(m_events.front());
    m_events.pop_front();
    return e;
}

size_t CUiEventQueue::Pump(const std::function<void(UiEvent&)>& deliver) {
    // One at a time, so that a handler that stops a worker also removes the
    // events still queued behind its own.
    size_t delivered = 0;
    // The budget is fixed at the start, so handlers that keep posting cannot hold the loop
    // forever.
    for (size_t budget = Count(); budget > 0; --budget) {
        std::optional<UiEvent> e = TakeNext();
        if (!e) break;
        deliver(*e);
        ++delivered;
    }
    return delivered;
}

bool CUiEventQueue::WaitForCount(size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    return m_posted.wait_for(lock, timeout, [&] { return m_events.size() >= count; });
}

size_t CUiEventQueue::Count() const {
    std::lock_guard lock(m_mutex);
    return m_events.size();
}

size_t CUiEventQueue::Count(UiTarget target, unsigned message) const {
    std::lock_guard lock(m_mutex);
    return size_t(std::count_if(m_events.begin(), m_events.end(),
                                [&](const UiEvent& e) { return e.target == target && e.message == message; }));
}

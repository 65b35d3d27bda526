#pragma once
// A thread-safe queue of posted events that the owner delivers on its own
// thread: tests pump it by hand; a host can pump it from its event loop, with
// the wake-up callback telling that loop an event is waiting.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/UiPoster.h"

class CUiEventQueue : public IUiPoster {
public:
    CUiEventQueue() = default;
    // Called (on the posting thread, outside the queue's lock) after each post.
    explicit CUiEventQueue(std::function<void()> wake) : m_wake(std::move(wake)) {}

    void Post(UiTarget target, unsigned message, std::any payload) override;
    void RemovePending(UiTarget target, unsigned message) override;

    // Takes the oldest event, if any.
    std::optional<UiEvent> TakeNext();
    // Delivers, oldest first, at most as many events as were queued when it
    // began; an event removed by a handler is not delivered. Returns how many.
    size_t Pump(const std::function<void(UiEvent&)>& deliver);
    // Waits until at least count events are queued; false when the time ran out.
    bool WaitForCount(size_t count, std::chrono::milliseconds timeout);
    size_t Count() const;
    size_t Count(UiTarget target, unsigned message) const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<UiEvent> m_events;
    std::function<void()> m_wake;
};

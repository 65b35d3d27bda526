#pragma once
// Posting to the user-interface thread: the only road by which a worker or
// tick thread hands anything back. The Qt side implements it over its event
// queue; tests use CUiEventQueue and pump it by hand.
#include <any>

enum : unsigned {
    WM_APP = 0x8000,
    // A starter that wants no messages passes this message number.
    WM_NONE = 0xFFFFFFFFu,
};

// The window that receives posted events; null means "no window".
using UiTarget = const void*;

struct UiEvent {
    UiTarget target = nullptr;
    unsigned message = 0;
    std::any payload;  // owned by the event; freed when the event is removed
};

class IUiPoster {
public:
    virtual ~IUiPoster() = default;
    // Queues an event for the target; callable from any thread. Never blocks
    // (workers post while holding their own run's lock).
    virtual void Post(UiTarget target, unsigned message, std::any payload) = 0;
    // Drops every queued event of this message number for the target.
    // User-interface thread only.
    virtual void RemovePending(UiTarget target, unsigned message) = 0;
};

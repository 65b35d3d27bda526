#pragma once
// Posting for the workers of one widget: what a worker posts is delivered on
// the user-interface thread, through the widget's event loop, to the
// handler. Removing pending events works as with any IUiPoster. The poster
// lives as long as its widget; the workers it serves stop before it goes.
#include <QObject>
#include <functional>

#include "platform/CUiEventQueue.h"

class CQtUiPoster : public IUiPoster {
public:
    using Handler = std::function<void(UiEvent& event)>;

    CQtUiPoster(QObject* context, Handler handler);
    CQtUiPoster(const CQtUiPoster&) = delete;
    CQtUiPoster& operator=(const CQtUiPoster&) = delete;

    void Post(UiTarget target, unsigned message, std::any payload) override {
        m_queue.Post(target, message, std::move(payload));
    }
    void RemovePending(UiTarget target, unsigned message) override { m_queue.RemovePending(target, message); }
    // Delivers what is queued now (tests; the event loop does it by itself).
    size_t DeliverPending() { return m_queue.Pump(m_handler); }

private:
    QObject* m_context;
    Handler m_handler;
    CUiEventQueue m_queue;
};

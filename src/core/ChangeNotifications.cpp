/*
 * Passes each published change to the subscribers and tells displays which kinds of change concern
 * them. The notifier holds plain pointers it does not own, so a subscriber must unsubscribe before
 * it dies; CChangeSubscription does this in its destructor. Removal during a publish only clears
 * the entry, and the outermost publish sweeps the cleared ones.
 */
#include "core/ChangeNotifications.h"

#include <algorithm>

bool ChangesShownNames(ChangeKind kind) {
    switch (kind) {
    case ChangeKind::documentTitle:
    case ChangeKind::layers:
    case ChangeKind::pages:
    case ChangeKind::palettes:
    case ChangeKind::partLinks: return true;
    default: return false;
    }
}

bool ChangesShownColors(ChangeKind kind) { return kind == ChangeKind::palettes || kind == ChangeKind::colorFormat; }

bool ChangesShownPictures(ChangeKind kind) {
    switch (kind) {
    case ChangeKind::layers:
    case ChangeKind::pages:
    case ChangeKind::palettes:
    case ChangeKind::partLinks:
    case ChangeKind::pixels:
    case ChangeKind::colorFormat: return true;
    default: return false;
    }
}

void CChangeNotifier::Subscribe(IChangeSubscriber* subscriber) {
    if (subscriber && !IsSubscribed(subscriber)) m_subscribers.push_back(subscriber);
}

void CChangeNotifier::Unsubscribe(IChangeSubscriber* subscriber) {
    auto it = std::find(m_subscribers.begin(), m_subscribers.end(), subscriber);
    if (it == m_subscribers.end()) return;
    // While publishing, the loop's indices must stay valid: mark, sweep later.
    if (m_publishing > 0)
        *it = nullptr;
    else
        m_subscribers.erase(it);
}

bool CChangeNotifier::IsSubscribed(const IChangeSubscriber* subscriber) const {
    // Null is ruled out first, because the list itself may hold nulls for removed subscribers.
    return subscriber && std::find(m_subscribers.begin(), m_subscribers.end(), subscriber) != m_subscribers.end();
}

void CChangeNotifier::Publish(const ChangeEvent& event) {
    // A count rather than a flag, since OnChange may publish again and the inner publish must not
    // sweep entries the outer loop still indexes.
    ++m_publishing;
    // Subscribers added during this publish sit past the count taken here.
    const size_t count = m_subscribers.size();
    try {
        for (size_t i = 0; i < count; ++i) {
            if (IChangeSubscriber* subscriber = m_subscribers[i]) subscriber->OnChange(event);
        }
    } catch (...) {
        // Without this, the count would stay above zero and later removals would never be swept.
        --m_publishing;
        throw;
    }
    if (--m_publishing == 0) std::erase(m_subscribers, nullptr);
}

CChangeNotifier& GetChangeNotifier() {
    static CChangeNotifier notifier;
    return notifier;
}

void PublishChange(const ChangeEvent& event) { GetChangeNotifier().Publish(event); }

CChangeSubscription::CChangeSubscription(IChangeSubscriber* subscriber, CChangeNotifier& notifier)
    : m_subscriber(subscriber), m_notifier(notifier) {
    m_notifier.Subscribe(m_subscriber);
}

CChangeSubscription::~CChangeSubscription() { m_notifier.Unsubscribe(m_subscriber); }

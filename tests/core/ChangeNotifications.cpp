/*
 * Checks what a notifier does when its subscriber list changes in the middle of a Publish.
 * Recorder writes each call to a shared log as name:kind and then runs an optional action, through
 * which a subscriber can subscribe, unsubscribe or throw from inside its own callback. The logs
 * then show who was called and in what order.
 */
#include "core/ChangeNotifications.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Recorder : IChangeSubscriber {
    std::string name;
    // Not owned; the log must outlive the recorder.
    std::vector<std::string>* log;
    std::function<void()> action;
    Recorder(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    void OnChange(const ChangeEvent& event) override {
        // The entry is written before the action, so a call that throws is logged as well. The
        // number is the enum value, 3 for pixels.
        log->push_back(name + ":" + std::to_string(int(event.kind)));
        if (action) action();
    }
};

ChangeEvent Kind(ChangeKind kind) {
    ChangeEvent event;
    event.kind = kind;
    return event;
}

}  // namespace

TEST(ChangeNotifier, CallsInSubscriptionOrderOnce) {
    CChangeNotifier notifier;
    std::vector<std::string> log;
    Recorder a("a", &log), b("b", &log);
    notifier.Subscribe(&a);
    notifier.Subscribe(&b);
    notifier.Subscribe(&a);  // twice is once
    notifier.Publish(Kind(ChangeKind::pixels));
    // The second Subscribe neither adds a call nor moves a behind b.
    EXPECT_EQ(log, (std::vector<std::string>{"a:3", "b:3"}));
}

TEST(ChangeNotifier, UnsubscribeDuringPublishSkipsTheRemovedOne) {
    CChangeNotifier notifier;
    std::vector<std::string> log;
    Recorder a("a", &log), b("b", &log), c("c", &log);
    // The first subscriber removes one not yet called and then itself. The one behind them must
    // still get its call, so the removals may not make the running loop skip it.
    a.action = [&] {
        notifier.Unsubscribe(&b);
        notifier.Unsubscribe(&a);
    };
    notifier.Subscribe(&a);
    notifier.Subscribe(&b);
    notifier.Subscribe(&c);
    notifier.Publish(Kind(ChangeKind::layers));
    EXPECT_EQ(log, (std::vector<std::string>{"a:0", "c:0"}));
    log.clear();
    notifier.Publish(Kind(ChangeKind::layers));
    EXPECT_EQ(log, (std::vector<std::string>{"c:0"}));
    EXPECT_FALSE(notifier.IsSubscribed(&a));
}

TEST(ChangeNotifier, SubscribeDuringPublishHearsTheNextChange) {
    CChangeNotifier notifier;
    std::vector<std::string> log;
    Recorder a("a", &log), late("late", &log);
    // Adds to the list while Publish is going through it; the newcomer waits for the next Publish.
    a.action = [&] { notifier.Subscribe(&late); };
    notifier.Subscribe(&a);
    notifier.Publish(Kind(ChangeKind::pages));
    EXPECT_EQ(log, (std::vector<std::string>{"a:1"}));
    a.action = nullptr;
    log.clear();
    notifier.Publish(Kind(ChangeKind::pages));
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "late:1"}));
}

TEST(ChangeNotifier, SubscriptionEndsWithItsObject) {
    CChangeNotifier notifier;
    std::vector<std::string> log;
    Recorder a("a", &log);
    {
        // The subscription unsubscribes in its destructor, so the notifier has to live longer than
        // it.
        CChangeSubscription subscription(&a, notifier);
        EXPECT_TRUE(notifier.IsSubscribed(&a));
    }
    notifier.Publish(Kind(ChangeKind::viewClosed));
    EXPECT_TRUE(log.empty());
}

TEST(ChangeNotifier, AThrowingSubscriberLeavesTheNotifierUsable) {
    CChangeNotifier notifier;
    std::vector<std::string> log;
    Recorder a("a", &log), b("b", &log);
    a.action = [&] {
        notifier.Unsubscribe(&b);
        throw 1;
    };
    notifier.Subscribe(&a);
    notifier.Subscribe(&b);
    EXPECT_ANY_THROW(notifier.Publish(Kind(ChangeKind::palettes)));
    a.action = nullptr;
    log.clear();
    notifier.Publish(Kind(ChangeKind::palettes));
    // The removal made just before the throw holds, and a Publish left by an exception does not
    // block the next one.
    EXPECT_EQ(log, (std::vector<std::string>{"a:2"}));
}

/*
 * Posts events for a target and message, removes some, and lets Pump hand the rest to a callback
 * in posting order. Removal is tried before pumping, from inside a handler, and for its effect on
 * the payload's lifetime.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <vector>

#include "platform/CUiEventQueue.h"

namespace {
// Only the addresses matter, as targets.
const int kViewA = 1, kViewB = 2;
}

TEST(UiEventQueue, DeliversInOrderAndRemovesOnlyTheTargetsMessage) {
    CUiEventQueue queue;
    queue.Post(&kViewA, WM_APP, 1);
    queue.Post(&kViewA, WM_APP + 1, 2);
    queue.Post(&kViewB, WM_APP, 3);
    queue.Post(&kViewA, WM_APP, 4);
    // Takes out 1 and 4; 2 has another message and 3 another target.
    queue.RemovePending(&kViewA, WM_APP);
    EXPECT_EQ(queue.Count(&kViewA, WM_APP), 0u);
    std::vector<int> seen;
    EXPECT_EQ(queue.Pump([&](UiEvent& e) { seen.push_back(std::any_cast<int>(e.payload)); }), 2u);
    EXPECT_EQ(seen, (std::vector<int>{2, 3}));
    EXPECT_EQ(queue.Count(), 0u);
}

TEST(UiEventQueue, AHandlerThatRemovesEventsKeepsThemFromBeingDelivered) {
    CUiEventQueue queue;
    for (int i = 0; i < 3; ++i) queue.Post(&kViewA, WM_APP, i);
    std::vector<int> seen;
    queue.Pump([&](UiEvent& e) {
        seen.push_back(std::any_cast<int>(e.payload));
        queue.RemovePending(&kViewA, WM_APP);  // as a handler that stops its worker does
    });
    EXPECT_EQ(seen, std::vector<int>{0});
}

TEST(UiEventQueue, RemovedPayloadsAreFreed) {
    CUiEventQueue queue;
    auto data = std::make_shared<int>(7);
    std::weak_ptr<int> watch = data;
    // Moved, so the queue holds the only reference and watch expires with it.
    queue.Post(&kViewA, WM_APP, std::move(data));
    queue.RemovePending(&kViewA, WM_APP);
    EXPECT_TRUE(watch.expired());
}

#include <gtest/gtest.h>

#include <chrono>

#include "core/CTimerThread.h"
#include "platform/CUiEventQueue.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kPatience = 10s;
constexpr unsigned kTick = WM_APP + 1;

class TimerThreadTest : public ::testing::Test {
protected:
    // Waits for the next tick and takes it, as the player's handler does.
    bool NextTick() {
        if (!queue.WaitForCount(1, kPatience)) return false;
        auto e = queue.TakeNext();
        return e && e->target == &player && e->message == kTick;
    }

    CUiEventQueue queue;
    int player = 0;
};

}  // namespace

TEST_F(TimerThreadTest, StopWithoutStartRemovesNothing) {
    CTimerThread timer(&queue);
    queue.Post(&player, kTick, {});
    timer.Stop();
    EXPECT_EQ(queue.Count(), 1u);
}

TEST_F(TimerThreadTest, OnlyOneTickIsInFlightAndStopRemovesAPendingOne) {
    CTimerThread timer(&queue);
    ASSERT_TRUE(timer.Start(&player, 0));
    ASSERT_TRUE(queue.WaitForCount(1, kPatience));
    // Unconfirmed, an interval of 0 would otherwise flood the queue at once.
    EXPECT_FALSE(queue.WaitForCount(2, 30ms));
    timer.Update(0);
    ASSERT_TRUE(queue.WaitForCount(2, kPatience));
    timer.Stop();
    EXPECT_EQ(queue.Count(), 0u);
    EXPECT_FALSE(timer.IsRunning());
}

TEST_F(TimerThreadTest, EachTickIsDueByTheIntervalThatCameWithTheLastConfirmation) {
    CTimerThread timer(&queue);
    const auto start = Clock::now();
    ASSERT_TRUE(timer.Start(&player, 30));
    ASSERT_TRUE(NextTick());
    EXPECT_GE(Clock::now() - start, 30ms);

    const auto confirmed = Clock::now();
    timer.Update(0);  // behind or not, at least a millisecond after the confirmation
    ASSERT_TRUE(NextTick());
    EXPECT_GE(Clock::now() - confirmed, 1ms);

    timer.Update(50);  // due 30 + 0 + 50 ms after the start, whatever drawing took
    ASSERT_TRUE(NextTick());
    EXPECT_GE(Clock::now() - start, 80ms);
    timer.Stop();
}

TEST_F(TimerThreadTest, StartingAgainReplacesTheRunningThread) {
    CTimerThread timer(&queue);
    ASSERT_TRUE(timer.Start(&player, 0));
    ASSERT_TRUE(queue.WaitForCount(1, kPatience));
    ASSERT_TRUE(timer.Start(&player, 0));  // the first run's tick is removed
    ASSERT_TRUE(NextTick());
    timer.Update(0);
    ASSERT_TRUE(NextTick());
    timer.Stop();
    EXPECT_EQ(queue.Count(), 0u);
}

TEST_F(TimerThreadTest, AnAbandonedTickThreadOutlivesItsObjectAndPostsNothing) {
    {
        CTimerThread timer(&queue);
        timer.SetStopTimeout(0ms);
        ASSERT_TRUE(timer.Start(&player, 0));
        ASSERT_TRUE(queue.WaitForCount(1, kPatience));
        timer.Update(0);
        timer.Stop();  // with no time to end, the thread is left to finish alone
        EXPECT_FALSE(timer.IsRunning());
        EXPECT_EQ(queue.Count(), 0u);
        ASSERT_TRUE(timer.Start(&player, 0));
        ASSERT_TRUE(NextTick());
    }  // destroyed while its threads may still be winding down
    EXPECT_EQ(queue.Count(), 0u);
}

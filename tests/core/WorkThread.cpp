/*
 * Runs CWorkThread on real threads: small workers override Run and post ints through PostResult,
 * and the test's thread waits for a queue count before it reads them. SetPostTarget gives the
 * target and message that tie an event to a worker, and Stop uses the same pair to clear what is
 * left. StubbornWorker's promises order the two threads, so a test knows that Run has been entered
 * before it stops or lets go of the worker.
 */
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/CWorkThread.h"
#include "platform/CUiEventQueue.h"

using namespace std::chrono_literals;

namespace {

// Generous: only a broken implementation ever waits this long.
constexpr auto kPatience = 10s;

// Posts its run number and the items, then waits for the stop request.
class ListWorker : public CWorkThread {
public:
    std::vector<int> items;
    // Atomic because Run counts on the worker's thread while the test reads from its own.
    std::atomic<int> runs{0};
    int stopped = 0;

protected:
    void Run() override {
        const int run = ++runs;
        // Run numbers are scaled so they can't be mistaken for items: a second run posts 2000.
        PostResult(run * 1000);
        for (int item : items) {
            if (IsStopRequested()) return;
            PostResult(item);
        }
        // Keeps the run alive after its last item, so Stop meets a live thread and not one that
        // has already ended.
        WaitForStop(kPatience);
    }
    void OnStopped() override { ++stopped; }
};

// Ignores the stop request until the test opens its gate.
class StubbornWorker : public CWorkThread {
public:
    // Each promise can be set once only, so a second run needs fresh ones.
    std::promise<void> entered, gate, destroyed;
    std::promise<bool> latePost;

    // Lets a test see the deletion after it has given up its own pointer, through a future taken
    // beforehand.
    ~StubbornWorker() override { destroyed.set_value(); }

protected:
    void Run() override {
        entered.set_value();
        gate.get_future().wait();
        // The return value says whether the result was accepted; an abandoned run must get false.
        latePost.set_value(PostResult(99));
    }
};

class ThrowingWorker : public CWorkThread {
protected:
    // The base class has to catch this, as an exception that leaves a std::thread function ends
    // the process.
    void Run() override { throw std::runtime_error("broken folder"); }
};

class WorkThreadTest : public ::testing::Test {
protected:
    // Empties the queue in arrival order. The any_cast throws if a payload is not an int.
    std::vector<int> Drain() {
        std::vector<int> values;
        queue.Pump([&](UiEvent& e) {
            EXPECT_EQ(e.target, &view);
            EXPECT_EQ(e.message, unsigned(WM_APP));
            values.push_back(std::any_cast<int>(e.payload));
        });
        return values;
    }

    CUiEventQueue queue;
    int view = 0;
};

}  // namespace

TEST_F(WorkThreadTest, StopWithoutStartDoesNothing) {
    auto worker = std::make_shared<ListWorker>();
    worker->SetPostTarget(&queue, &view, WM_APP);
    queue.Post(&view, WM_APP, 5);  // not the worker's, and no run to clean up after
    worker->Stop();
    EXPECT_EQ(worker->stopped, 0);
    EXPECT_EQ(queue.Count(), 1u);
}

TEST_F(WorkThreadTest, ResultsArriveInOrderAndStopRemovesWhatIsLeft) {
    auto worker = std::make_shared<ListWorker>();
    worker->items = {1, 2, 3};
    worker->SetPostTarget(&queue, &view, WM_APP);
    ASSERT_TRUE(worker->Start());
    // Four events: the run mark and three items.
    ASSERT_TRUE(queue.WaitForCount(4, kPatience));
    EXPECT_EQ(Drain(), (std::vector<int>{1000, 1, 2, 3}));

    int other = 0;
    queue.Post(&other, WM_APP, 7);     // another window's event stays
    queue.Post(&view, WM_APP + 1, 8);  // so does another message of this window
    queue.Post(&view, WM_APP, 9);      // a result still waiting goes
    worker->Stop();
    EXPECT_EQ(worker->stopped, 1);
    EXPECT_FALSE(worker->IsRunning());
    EXPECT_EQ(queue.Count(&view, WM_APP), 0u);
    EXPECT_EQ(queue.Count(), 2u);
}

TEST_F(WorkThreadTest, StartingAgainStopsTheFirstRunAndDropsItsResults) {
    auto worker = std::make_shared<ListWorker>();
    worker->SetPostTarget(&queue, &view, WM_APP);
    ASSERT_TRUE(worker->Start());
    ASSERT_TRUE(queue.WaitForCount(1, kPatience));
    ASSERT_TRUE(worker->Start());
    // Start has ended the first run itself, OnStopped included, before the second begins.
    EXPECT_EQ(worker->stopped, 1);
    ASSERT_TRUE(queue.WaitForCount(1, kPatience));
    EXPECT_EQ(Drain(), std::vector<int>{2000});  // only the second run's
    worker->Stop();
    EXPECT_EQ(worker->runs, 2);
}

TEST_F(WorkThreadTest, NoWindowOrNoMessageMeansNothingIsPosted) {
    // The first pass has a message but no target, the second a target but no message.
    for (unsigned message : {unsigned(WM_APP), unsigned(WM_NONE)}) {
        auto worker = std::make_shared<ListWorker>();
        worker->items = {1};
        worker->SetPostTarget(&queue, message == WM_NONE ? &view : nullptr, message);
        ASSERT_TRUE(worker->Start());
        worker->Stop();
        // Run is entered even when Stop follows Start directly.
        EXPECT_EQ(worker->runs, 1);
    }
    EXPECT_EQ(queue.Count(), 0u);
}

TEST_F(WorkThreadTest, AnExceptionEndsTheRunQuietly) {
    auto worker = std::make_shared<ThrowingWorker>();
    ASSERT_TRUE(worker->Start());
    worker->Stop();
    EXPECT_FALSE(worker->IsRunning());
    EXPECT_TRUE(worker->Start());
}

TEST_F(WorkThreadTest, AWorkerNotOwnedBySharedPtrIsNotStarted) {
    ListWorker worker;
    // The thread could not share ownership of an object on the stack, so Start refuses.
    EXPECT_FALSE(worker.Start());
    EXPECT_FALSE(worker.IsRunning());
}

TEST_F(WorkThreadTest, AWorkerThatIgnoresStopIsAbandonedAndItsLateResultDropped) {
    auto worker = std::make_shared<StubbornWorker>();
    // The futures are taken first because the worker pointer is given up later.
    auto entered = worker->entered.get_future();
    auto latePost = worker->latePost.get_future();
    auto destroyed = worker->destroyed.get_future();
    worker->SetPostTarget(&queue, &view, WM_APP);
    worker->SetStopTimeout(0ms);
    ASSERT_TRUE(worker->Start());
    entered.wait();

    worker->Stop();  // returns at once: the thread is abandoned, not killed
    EXPECT_TRUE(worker->IsRunning());
    EXPECT_FALSE(worker->Start());  // it still belongs to its thread

    // The abandoned thread keeps its object alive after the owner lets go.
    std::weak_ptr<StubbornWorker> watch = worker;
    // The raw pointer stays valid after the reset, since the thread blocked at the gate still
    // holds the worker.
    auto gate = &worker->gate;
    worker.reset();
    EXPECT_FALSE(watch.expired());

    gate->set_value();
    ASSERT_EQ(latePost.wait_for(kPatience), std::future_status::ready);
    EXPECT_FALSE(latePost.get());
    // The last reference goes with the thread, which then deletes the worker.
    ASSERT_EQ(destroyed.wait_for(kPatience), std::future_status::ready);
    EXPECT_EQ(queue.Count(), 0u);
}

TEST_F(WorkThreadTest, AnAbandonedWorkerStartsAgainOnceItsThreadHasEnded) {
    auto worker = std::make_shared<StubbornWorker>();
    auto entered = worker->entered.get_future();
    worker->SetStopTimeout(0ms);
    ASSERT_TRUE(worker->Start());
    entered.wait();
    worker->Stop();
    worker->gate.set_value();
    // After an abandoning Stop there is nothing to join, so the end of the thread is polled.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (worker->IsRunning() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_FALSE(worker->IsRunning());
    // A second run of this worker would set its promises again; a fresh
    // entered promise shows the new thread ran.
    worker->entered = {};
    worker->gate = {};
    worker->latePost = {};
    auto enteredAgain = worker->entered.get_future();
    ASSERT_TRUE(worker->Start());
    ASSERT_EQ(enteredAgain.wait_for(kPatience), std::future_status::ready);
    worker->gate.set_value();
    // With the timeout still at 0 ms this Stop could abandon the second run too, and IsRunning
    // might stay true.
    worker->SetStopTimeout(CWorkThread::kStopTimeout);
    worker->Stop();
    EXPECT_FALSE(worker->IsRunning());
}

TEST_F(WorkThreadTest, AWorkerLetGoWhileRunningEndsSafelyOnItsOwnThread) {
    auto worker = std::make_shared<StubbornWorker>();
    auto destroyed = worker->destroyed.get_future();
    auto entered = worker->entered.get_future();
    ASSERT_TRUE(worker->Start());
    entered.wait();
    auto gate = &worker->gate;
    // No Stop comes first: the thread is left with the last reference while it waits at the gate.
    worker.reset();
    gate->set_value();
    EXPECT_EQ(destroyed.wait_for(kPatience), std::future_status::ready);
}

/*
 * Exercises the background thumbnail worker: a request names a file, and the worker makes its
 * bitmap and posts one message to a UI queue. A scripted format lets a test hold the worker inside
 * a thumbnail, so that cancelling and stopping meet a request that is really running. Results are
 * read only after the message has arrived and the worker has been stopped.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/CSerializerList.h"
#include "files/CThumbnailThread.h"
#include "files/SerializerFunctions.h"
#include "platform/CUiEventQueue.h"

namespace {

// Limits the waits for a message, so a lost one fails the test instead of hanging it.
constexpr auto kPatience = std::chrono::seconds(10);

// Lists "tst"; a thumbnail of the file's name length in width. "a.tst"
// waits for the test's gate; "bad.tst" throws; "none.tst" makes nothing.
class GatedFormat : public CSerializer, public IThumbnailSource {
public:
    bool GetFilter(int index, std::string& description, std::string& extensions) const override {
        if (index != 0) return false;
        description = "test";
        extensions = "tst";
        return true;
    }
    bool MakeThumbnail(const std::string& path, CDibSection& bitmap, CSize) override {
        if (path == "a.tst") {
            // A promise can be set only once, so each test may request "a.tst" one time.
            entered.set_value();
            gate.wait();
        }
        if (path == "bad.tst") throw std::runtime_error("broken file");
        if (path == "none.tst") return false;
        // The width identifies the file: "bb.tst" gives 6, "a.tst" would give 5.
        return bitmap.CreateEx(int(path.size()), 1, 24);
    }
    std::promise<void> entered;
    std::shared_future<void> gate;
};

class ThumbnailThreadTest : public ::testing::Test {
protected:
    ThumbnailThreadTest() {
        auto owned = std::make_unique<GatedFormat>();
        // The list owns the format; this pointer only lets tests reach its gate.
        format = owned.get();
        formats.Add(std::move(owned));
    }
    bool Request(const std::string& path) {
        return thread->Request(path, &formats, CSize(10, 10), &queue, &target, WM_APP + 1);
    }
    // Waits for the one message, then joins the worker as the receiver does.
    void Finish() {
        ASSERT_TRUE(queue.WaitForCount(1, kPatience));
        EXPECT_EQ(queue.Count(&target, WM_APP + 1), 1u);
        // Discards the message so that a later count starts from zero.
        queue.Pump([](UiEvent&) {});
        thread->Stop();
    }

    CSerializerList formats;
    GatedFormat* format;
    CUiEventQueue queue;
    // Only its address matters, as the receiver of the messages.
    int target = 0;
    // Declared last, so the fixture lets go of the worker before the queue and the formats it
    // uses.
    std::shared_ptr<CThumbnailThread> thread = std::make_shared<CThumbnailThread>();
};

}  // namespace

TEST_F(ThumbnailThreadTest, ANewRequestCancelsTheBlockedOne) {
    std::promise<void> open;
    format->gate = open.get_future().share();
    ASSERT_TRUE(Request("a.tst"));
    // Ensures the worker is inside the thumbnail before the second request arrives.
    format->entered.get_future().wait();
    // The gate opens while the request for b is stopping a: whichever way
    // the two meet, a's result must not arrive.
    std::thread opener([&] { open.set_value(); });
    ASSERT_TRUE(Request("bb.tst"));
    opener.join();
    Finish();
    ASSERT_NE(thread->GetBitmap(), nullptr);
    EXPECT_EQ(thread->GetBitmap()->GetWidth(), 6);
    EXPECT_EQ(queue.Count(), 0u);
}

TEST_F(ThumbnailThreadTest, AFinishedButUnhandledResultIsPurgedByTheNextRequest) {
    ASSERT_TRUE(Request("first.tst"));
    // The message is awaited but not pumped, so it is still queued when the next request comes.
    // Finish then expects exactly one.
    ASSERT_TRUE(queue.WaitForCount(1, kPatience));
    ASSERT_TRUE(Request("bb.tst"));
    Finish();
    ASSERT_NE(thread->GetBitmap(), nullptr);
    EXPECT_EQ(thread->GetBitmap()->GetWidth(), 6);
}

TEST_F(ThumbnailThreadTest, FailuresStillReportWithoutABitmap) {
    // No bitmap made, an exception, and an extension no format lists: each must still post its
    // message, and the same worker object serves all three.
    for (const char* path : {"none.tst", "bad.tst", "other.png"}) {
        ASSERT_TRUE(Request(path));
        Finish();
        EXPECT_EQ(thread->GetBitmap(), nullptr) << path;
    }
}

TEST_F(ThumbnailThreadTest, AStoppedRequestPostsNothing) {
    std::promise<void> open;
    format->gate = open.get_future().share();
    ASSERT_TRUE(Request("a.tst"));
    format->entered.get_future().wait();
    std::thread opener([&] { open.set_value(); });
    // Stop has to wait for the blocked worker, so the gate is opened from another thread.
    thread->Stop();
    opener.join();
    EXPECT_EQ(queue.Count(), 0u);
}

/*
 * Runs CTwainManager against a scripted source manager, so no scanner or driver is needed. A test
 * sets return codes, images and an event message on the fake, starts an acquisition or calls the
 * manager directly, and then checks the recorded calls, the message boxes and the queue. Image
 * events leave the queue through Received, and their memory blocks go on to ReadTwainImage. The
 * last test skips the manager and gives ReadTwainImage damaged bitmaps directly.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <deque>
#include <map>
#include <vector>

#include "RecordingHost.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "files/CTwainCap.h"
#include "files/CTwainManager.h"
#include "platform/CUiEventQueue.h"

namespace {

// A packed 24-bit DIB of width x 1.
std::vector<uint8_t> PackedDib(int width, size_t cut = 0) {
    // DIB rows are padded to a multiple of four bytes: width 3 needs 9 bytes and takes 12, width 2
    // needs 6 and takes 8.
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    // The pixel bytes get a value a test can recognise after decoding; the header is then zeroed,
    // so fields not set below stay 0.
    std::vector<uint8_t> dib(40 + stride, 0x7F);
    std::memset(dib.data(), 0, 40);
    const uint32_t header = 40, height = 1;
    std::memcpy(&dib[0], &header, 4);
    std::memcpy(&dib[4], &width, 4);
    std::memcpy(&dib[8], &height, 4);
    dib[12] = 1;
    dib[14] = 24;
    // The header still promises the full row after the cut. PackedDib(3, 2) holds 50 bytes where
    // its header needs 40 + 12 = 52.
    dib.resize(dib.size() - cut);
    return dib;
}

struct Call {
    TW_UINT32 group;
    TW_UINT16 argument, message;
};

// Answers every call with success unless results holds a code for that argument and message. The
// group is recorded but takes no part in the lookup.
class ScriptedSourceManager : public ITwainSourceManager {
public:
    struct Image {
        TW_UINT16 result;
        std::vector<uint8_t> dib;
    };
    bool loadable = true;
    bool loaded = false;
    std::map<std::pair<TW_UINT16, TW_UINT16>, TW_UINT16> results;
    // The front image is the one being transferred. It is removed by the pending-transfers call,
    // not by the transfer itself.
    std::deque<Image> images;
    std::string userChoice = "Flatbed";
    TW_UINT16 eventMessage = MSG_NULL;
    std::vector<Call> calls;

    bool Load() override { return loaded = loadable; }
    void Unload() override { loaded = false; }
    TW_UINT16 Entry(TW_IDENTITY* origin, TW_IDENTITY*, TW_UINT32 group, TW_UINT16 argument, TW_UINT16 message,
                    void* data) override {
        EXPECT_STREQ(origin->ProductName, "Ruvo2Twain");
        calls.push_back({group, argument, message});
        const auto it = results.find({argument, message});
        const TW_UINT16 result = it == results.end() ? TW_UINT16(TWRC_SUCCESS) : it->second;
        // The name is written only on success, so a cancelled or failed selection leaves the
        // caller's identity as it came in.
        if (argument == DAT_IDENTITY && message == MSG_USERSELECT && result == TWRC_SUCCESS)
            std::strcpy(static_cast<TW_IDENTITY*>(data)->ProductName, userChoice.c_str());
        if (argument == DAT_EVENT) static_cast<TW_EVENT*>(data)->TWMessage = eventMessage;
        // With no images left the answer is a failure whatever the script says. The two branches
        // below use the front element, so they must not be reached with an empty queue.
        if (argument == DAT_IMAGEINFO) return images.empty() ? TW_UINT16(TWRC_FAILURE) : result;
        if (argument == DAT_IMAGENATIVEXFER) {
            const Image& image = images.front();
            auto* block = static_cast<CGlobalMemory*>(data);
            // The block is filled even when the result is a cancel, so a test can see that data
            // from an incomplete transfer is not passed on.
            if (!image.dib.empty()) {
                block->Alloc(0, image.dib.size());
                std::memcpy(block->Lock(), image.dib.data(), image.dib.size());
                block->Unlock();
            }
            return image.result;
        }
        // Whatever the message, one image is dropped and the count tells how many remain: three
        // images give 2, then 1, then 0.
        if (argument == DAT_PENDINGXFERS) {
            images.pop_front();
            static_cast<TW_PENDINGXFERS*>(data)->Count = TW_UINT16(images.size());
        }
        return result;
    }
    size_t Count(TW_UINT16 argument, TW_UINT16 message) const {
        size_t n = 0;
        for (const Call& c : calls) n += c.argument == argument && c.message == message;
        return n;
    }
};

// The manager is a local of each test, so it is destroyed before the fake and the queue it was
// given. The frame serves only as an address to compare.
struct TwainFixture : ::testing::Test {
    RecordingHost host;
    ScriptedSourceManager dsm;
    CUiEventQueue queue;
    int frame = 0;
    int beeps = 0;
    std::function<void()> beep = [this] { ++beeps; };

    // Empties the queue. The payload must hold exactly a TwainImageEvent, otherwise any_cast
    // throws.
    std::vector<TwainImageEvent> Received() {
        std::vector<TwainImageEvent> events;
        queue.Pump([&](UiEvent& e) {
            EXPECT_EQ(e.message, CTwainManager::kTwainImageMessage);
            events.push_back(std::any_cast<TwainImageEvent>(e.payload));
        });
        return events;
    }
};

TEST_F(TwainFixture, TheIdentityAndTheCapabilityContainersKeepTheProtocolsLayout) {
    CTwainManager manager(dsm, queue);
    const TW_IDENTITY& id = manager.GetAppIdentity();
    EXPECT_EQ(id.Version.MajorNum, 2);
    EXPECT_STREQ(id.Version.Info, "Ver. 2.00 1999/9/10");
    EXPECT_EQ(id.ProtocolMinor, 8);
    // A packed field is read into an aligned value before gtest takes it by reference.
    TW_UINT32 groups = 0;
    std::memcpy(&groups, reinterpret_cast<const char*>(&id) + offsetof(TW_IDENTITY, SupportedGroups), sizeof groups);
    EXPECT_EQ(groups, 3u);
    EXPECT_STREQ(id.Manufacturer, "Morvik Soft");
    CTwainOnevalueCap cap(CAP_XFERCOUNT);
    ASSERT_TRUE(cap.SetItemType(TWTY_FIX32));
    // Two bytes of item type and four of value. Natural alignment of a 32-bit value would make it
    // 8, so 6 shows that the container is packed.
    EXPECT_EQ(GlobalSize(cap.Capability().hContainer), 6u);
    // The fraction counts in 65536ths, so 0x8000 is one half.
    const TW_FIX32 half{0, 0x8000}, one{1, 0};
    ASSERT_TRUE(cap.SetValue(TWTY_FIX32, &half));
    EXPECT_TRUE(cap.IsEqual(TWTY_FIX32, &half));
    EXPECT_FALSE(cap.IsEqual(TWTY_FIX32, &one));
    EXPECT_FALSE(cap.SetValue(TWTY_INT16, &one));
    EXPECT_FALSE(cap.SetItemType(TWTY_INT16));  // a container exists
    const TW_BOOL yes = 1, other = 7;
    // Booleans compare by truth, not by number: 1 and 7 are equal.
    EXPECT_EQ(TwainCompareItem(TWTY_BOOL, &yes, &other), 0);
    EXPECT_EQ(TwainCompareItem(TWTY_FIX32, &half, &one), -1);
    // 255 characters and a terminator. An unknown type has size 0.
    EXPECT_EQ(TwainItemSize(TWTY_STR255), 256u);
    EXPECT_EQ(TwainItemSize(0x77), 0u);
}

TEST_F(TwainFixture, CommandsOnlyBeepWhileAnAcquisitionRuns) {
    CTwainManager manager(dsm, queue);
    TwainAcquire(manager, &frame, beep);
    ASSERT_TRUE(manager.IsSourceEnabled());
    EXPECT_EQ(manager.GetTarget(), &frame);
    // Taken after the first acquisition; an unchanged count later proves that the refused commands
    // never reached the source manager.
    const size_t calls = dsm.calls.size();
    TwainAcquire(manager, &frame, beep);
    TwainSelectDevice(manager, &frame, beep);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(dsm.calls.size(), calls);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(TwainFixture, ACancelledSelectionKeepsTheSourceAndSucceeds) {
    CTwainManager manager(dsm, queue);
    ASSERT_TRUE(manager.OpenSourceManager(&frame));
    ASSERT_TRUE(manager.SelectSource());
    EXPECT_STREQ(manager.GetSourceIdentity().ProductName, "Flatbed");
    // This name would show up if the cancelled selection were taken over.
    dsm.userChoice = "Camera";
    dsm.results[{DAT_IDENTITY, MSG_USERSELECT}] = TWRC_CANCEL;
    EXPECT_TRUE(manager.SelectSource());
    EXPECT_STREQ(manager.GetSourceIdentity().ProductName, "Flatbed");
    dsm.results[{DAT_IDENTITY, MSG_USERSELECT}] = TWRC_FAILURE;
    EXPECT_FALSE(manager.SelectSource());
    EXPECT_TRUE(manager.CloseSourceManager());
    EXPECT_FALSE(dsm.loaded);
}

// Each attempt fails one step later than the one before: loading, opening the source, enabling it.
TEST_F(TwainFixture, FailingStepsShowTheirMessageAndUndoWhatWasDone) {
    CTwainManager manager(dsm, queue);
    dsm.loadable = false;
    TwainAcquire(manager, &frame, beep);
    dsm.loadable = true;
    dsm.results[{DAT_IDENTITY, MSG_OPENDS}] = TWRC_FAILURE;
    TwainAcquire(manager, &frame, beep);
    // Only the failed open has asked for the status so far; a failed load has no source manager to
    // ask.
    EXPECT_EQ(dsm.Count(DAT_STATUS, MSG_GET), 1u);
    // Without this the third attempt would stop at opening again and never reach enabling.
    dsm.results.clear();
    dsm.results[{DAT_USERINTERFACE, MSG_ENABLEDS}] = TWRC_FAILURE;
    TwainAcquire(manager, &frame, beep);
    ASSERT_EQ(host.boxes.size(), 3u);
    EXPECT_EQ(host.boxes[0].text, "TWAINデータソースマネージャのオープンに失敗しました。");
    EXPECT_EQ(host.boxes[1].text, "TWAINデータソースのオープンに失敗しました。");
    EXPECT_EQ(host.boxes[2].text, "TWAINの設定に失敗しました。");
    EXPECT_FALSE(manager.IsLoaded());
    EXPECT_FALSE(manager.IsSourceOpen());
    EXPECT_FALSE(dsm.loaded);
}

TEST_F(TwainFixture, TransfersReachTheTargetAndAnIncompleteOneSendsNoImage) {
    CTwainManager manager(dsm, queue);
    TwainAcquire(manager, &frame, beep);
    // Each image gives two events, and a finished one has its block in the second. The cancelled
    // image is therefore events 2 and 3, and the last bitmap is in event 5.
    dsm.images = {{TWRC_XFERDONE, PackedDib(3)}, {TWRC_CANCEL, PackedDib(3)}, {TWRC_XFERDONE, PackedDib(2)}};
    dsm.eventMessage = MSG_XFERREADY;
    dsm.results[{DAT_EVENT, MSG_PROCESSEVENT}] = TWRC_DSEVENT;
    EXPECT_TRUE(manager.ProcessMessage({0x0201, 0, 0}));
    const std::vector<TwainImageEvent> events = Received();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[2].wParam, 0);
    EXPECT_EQ(events[3].wParam, 1);
    EXPECT_FALSE(events[3].dib);
    // The cancelled transfer has to be ended as well, or the images behind it would not be
    // reached.
    EXPECT_EQ(dsm.Count(DAT_PENDINGXFERS, MSG_ENDXFER), 3u);
    CRuvo2Data data;
    std::string error;
    ASSERT_TRUE(events[5].dib);
    ASSERT_TRUE(ReadTwainImage(*events[5].dib, data, error)) << error;
    EXPECT_EQ(data.GetPage(0)->GetWidth(), 2);
    EXPECT_EQ(data.GetPage(0)->GetLayer(0)->GetPixels()[0], 0x7F);
}

TEST_F(TwainFixture, WithoutATargetOrAfterTheEventEveryImageIsFreed) {
    CTwainManager manager(dsm, queue);
    TwainAcquire(manager, &frame, beep);
    // No event result is scripted here, so the call answers plain success; the transfer still
    // starts from the event message alone.
    dsm.images = {{TWRC_XFERDONE, PackedDib(3)}, {TWRC_XFERDONE, PackedDib(3, 2)}};
    dsm.eventMessage = MSG_XFERREADY;
    manager.ProcessMessage({});
    // A weak pointer does not keep the block alive. It expires with the events at the end of the
    // scope, which shows that nobody else still owned the block.
    std::weak_ptr<CGlobalMemory> cutShort;
    {
        std::vector<TwainImageEvent> events = Received();
        ASSERT_EQ(events.size(), 4u);
        cutShort = events[3].dib;
        CRuvo2Data data;
        std::string error;
        EXPECT_FALSE(ReadTwainImage(*events[3].dib, data, error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_TRUE(cutShort.expired());

    dsm.eventMessage = MSG_CLOSEDSREQ;
    manager.ProcessMessage({});
    EXPECT_FALSE(manager.IsLoaded());
    ASSERT_TRUE(manager.OpenSourceManager(&frame));
    ASSERT_TRUE(manager.OpenSource());
    // The image must be fetched and taken off the source's list even though no event is posted for
    // it.
    dsm.images = {{TWRC_XFERDONE, PackedDib(3)}};
    EXPECT_EQ(manager.TransferImages(), TWRC_SUCCESS);  // the source is not enabled: no target
    EXPECT_EQ(queue.Count(), 0u);
    EXPECT_TRUE(dsm.images.empty());
}

TEST(TwainImage, PackedBitmapsAreCheckedAgainstTheirBlock) {
    struct Case {
        const char* what;
        std::vector<uint8_t> dib;
    };
    std::vector<Case> cases;
    std::vector<uint8_t> colours = PackedDib(2);
    colours[14] = 8;
    // In 32 bits, 40 + 4 * 0xFFFFFFFF wraps round to 36, which would seem to fit in this 48-byte
    // block. The size check must not be fooled by that.
    const uint32_t huge = 0xFFFFFFFFu;
    std::memcpy(&colours[32], &huge, 4);
    cases.push_back({"colour table past the block", colours});
    std::vector<uint8_t> cut = PackedDib(2);
    cut.resize(30);
    cases.push_back({"header cut short", cut});
    std::vector<uint8_t> core = PackedDib(2);
    // The size of the older core header. It is refused although the block is long enough to hold
    // one.
    core[0] = 12;
    cases.push_back({"core header", core});
    for (const Case& c : cases) {
        CGlobalMemory block;
        ASSERT_TRUE(block.Alloc(0, c.dib.size()));
        std::memcpy(block.Lock(), c.dib.data(), c.dib.size());
        block.Unlock();
        CRuvo2Data data;
        std::string error;
        EXPECT_FALSE(ReadTwainImage(block, data, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // Never allocated, so there is not even a header to read.
    CGlobalMemory empty;
    CRuvo2Data data;
    std::string error;
    EXPECT_FALSE(ReadTwainImage(empty, data, error));
}

}  // namespace

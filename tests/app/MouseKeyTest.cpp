// The configurable mouse keys: what is active under which held keys, the
// file and its damaged forms.
#include <gtest/gtest.h>

#include <fstream>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "app/CMouseKey.h"

namespace {

constexpr unsigned kShift = 0x10, kCtrl = 0x11, kAlt = 0x12, kSpace = 0x20;

// A file that cannot be opened gives an empty vector, which fails the comparisons of the caller.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // test loads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

// Thirteen magic bytes, then version and record count with the low byte first: 17 bytes in all.
std::vector<uint8_t> Header(uint16_t version, uint16_t count) {
    std::vector<uint8_t> bytes{'R', 'U', 'V', 'O', '2', 'M', 'O', 'U', 'S', 'E', 'K', 'E', 'Y'};
    bytes.insert(bytes.end(), {uint8_t(version), uint8_t(version >> 8), uint8_t(count), uint8_t(count >> 8)});
    return bytes;
}

// GoogleTest builds the fixture anew for each test, so boxes recorded in host do not carry over
// from one test to the next.
class MouseKeyTest : public ::testing::Test {
protected:
    std::string Path() const { return dir.File("MouseKey.dat"); }
    TempDir dir;
    RecordingHost host;
};

TEST_F(MouseKeyTest, DefaultsUnderHeldKeys) {
    struct Case {
        std::vector<unsigned> held;
        std::vector<int> active;
    };
    // An additional modifier ends some actions and leaves others: Alt added to Shift ends adding
    // to the selection, and Ctrl on top of that ends intersecting, while correcting the shape
    // stays active in all three Shift cases.
    const Case cases[] = {
        {{kSpace}, {kMouseKeyScroll, kMouseKeyMoveSelection}},
        {{kShift}, {kMouseKeyAddSelection, kMouseKeyCorrectShape, kMouseKeyPickEditLayer}},
        {{kShift, kAlt}, {kMouseKeyIntersectSelection, kMouseKeyCorrectShape, kMouseKeyEditUnit2}},
        {{kShift, kAlt, kCtrl}, {kMouseKeyCorrectShape, kMouseKeyEditUnit1, kMouseKeyEditUnit2}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        // A new object for each case, as keys held in one case would otherwise still count in the
        // next.
        CMouseKey keys;
        keys.Load(Path());
        for (unsigned key : c.held) keys.OnKey(key, true);
        std::vector<int> active;
        for (int i = 0; i < kMouseKeyActionCount; ++i)
            if (keys.IsActive(i)) active.push_back(i);
        EXPECT_EQ(active, c.active) << c.held.size() << " keys held";
    }
}

TEST_F(MouseKeyTest, ASuppressedHeldKeyWorksAgainAfterItsRelease) {
    CMouseKey keys;
    keys.OnKey(kShift, true);
    keys.SuppressHeldKeys(true);
    EXPECT_FALSE(keys.IsActive(kMouseKeyCorrectShape));
    // Asked twice, because a query must not use up the suppression. Only the release followed by a
    // new press brings the action back.
    EXPECT_FALSE(keys.IsActive(kMouseKeyCorrectShape)) << "still held";
    keys.OnKey(kShift, false);
    EXPECT_FALSE(keys.IsActive(kMouseKeyCorrectShape));
    keys.OnKey(kShift, true);
    EXPECT_TRUE(keys.IsActive(kMouseKeyCorrectShape));
}

TEST_F(MouseKeyTest, TextsAndContexts) {
    CMouseKey keys;
    EXPECT_EQ(keys.FormatBinding(kMouseKeyIntersectSelection), "Alt+Shift");
    EXPECT_EQ(keys.FormatBinding(kMouseKeyCorrectShape), "Shift");
    // Key 0 without modifiers is an unbound action, and its text is empty.
    keys.SetBinding(kMouseKeyScroll, 0, 0);
    EXPECT_EQ(keys.FormatBinding(kMouseKeyScroll), "");
    EXPECT_FALSE(keys.IsDefault());
    // Sharing a context is not the same as sharing a key: scrolling and moving the selection are
    // both active under Space by default, yet do not share one. An action does not share a context
    // with itself either.
    EXPECT_TRUE(keys.SharesContext(kMouseKeyScroll, kMouseKeyAddSelection));
    EXPECT_FALSE(keys.SharesContext(kMouseKeyScroll, kMouseKeyMoveSelection));
    EXPECT_FALSE(keys.SharesContext(kMouseKeyScroll, kMouseKeyScroll));
}

TEST_F(MouseKeyTest, WriteReadWriteGivesTheSameBytes) {
    CMouseKey keys;
    // WriteFile takes no path and writes to the one given to Load, so Load is needed even before
    // the file exists.
    keys.Load(Path());
    keys.SetBinding(kMouseKeyScroll, 0x41, 0x08);
    keys.SetBinding(kMouseKeyEditUnit2, 0x42, 0);
    ASSERT_TRUE(keys.WriteFile());
    const std::vector<uint8_t> first = ReadBytes(Path());
    // The header and twelve records of four bytes, 65 in all.
    ASSERT_EQ(first.size(), 17u + 12 * 4);
    CMouseKey again;
    again.Load(Path());
    EXPECT_TRUE(again == keys);
    ASSERT_TRUE(again.WriteFile());
    EXPECT_EQ(ReadBytes(Path()), first);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(MouseKeyTest, FilesOfEveryShape) {
    CMouseKey written;
    written.SetBinding(kMouseKeyScroll, 0x41, 0);
    const std::vector<uint8_t> good = written.Serialize();
    std::vector<uint8_t> unknownAndMissing = Header(1, 2);
    // A record has its id in the first byte and its key in the third. Id 2 is
    // kMouseKeyMoveSelection, which ends up with key 0x44.
    unknownAndMissing.insert(unknownAndMissing.end(), {99, 0, 0x43, 0, 2, 0, 0x44, 0});  // id 99, then action 1
    std::vector<uint8_t> otherMagic = good;
    otherMagic[0] = 'X';
    // Version 0 has no ids: each pair is two bytes and its position decides the action. The keys
    // count up from 0x50, so 0x58 can only come from the ninth pair and 0x59 from the tenth.
    std::vector<uint8_t> version0 = Header(0, 10);
    for (int p = 0; p < 10; ++p) version0.insert(version0.end(), {uint8_t(0x50 + p), 0});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool read;
        int action;
        uint8_t key;  // of that action afterwards
        bool message;
    };
    // Where reading fails, scrolling is expected on its default 0x20, although the shortened file
    // holds 0x41 for it: nothing from a partly read file may be kept.
    const Case cases[] = {
        {"a whole file", good, true, kMouseKeyScroll, 0x41, false},
        {"an unknown id skipped, a missing action keeps its default", unknownAndMissing, true, kMouseKeyScroll, 0x20,
         false},
        {"... and the record after it is read", unknownAndMissing, true, kMouseKeyMoveSelection, 0x44, false},
        {"version 0: the ninth pair is edit unit 1", version0, true, kMouseKeyEditUnit1, 0x58, false},
        {"version 0: the tenth pair is edit unit 2", version0, true, kMouseKeyEditUnit2, 0x59, false},
        {"version 0: the eighth pair goes nowhere", version0, true, kMouseKeyPickEditLayer, 0, false},
        {"cut short in a record", {good.begin(), good.end() - 3}, false, kMouseKeyScroll, 0x20, true},
        {"cut short in the header", {good.begin(), good.begin() + 15}, false, kMouseKeyScroll, 0x20, true},
        {"another magic", otherMagic, false, kMouseKeyScroll, 0x20, true},
        {"not a mouse-key file", {'M', 'Z', 0, 0}, false, kMouseKeyScroll, 0x20, true},
        {"a later version", Header(2, 0), true, kMouseKeyScroll, 0x20, false},
    };
    for (const Case& c : cases) {
        WriteBytes(Path(), c.bytes);
        host.boxes.clear();
        CMouseKey keys;
        keys.Load(Path());
        EXPECT_EQ(keys.GetBinding(c.action).key, c.key) << c.name;
        // This reads the file a second time after Load, so a damaged file has raised two boxes by
        // the next check.
        EXPECT_EQ(keys.ReadFile(), c.read) << c.name;
        EXPECT_EQ(host.boxes.size(), c.message ? 2u : 0u) << c.name << ": one message a read";
        if (!host.boxes.empty()) {
            EXPECT_NE(host.boxes.back().text.find(Path()), std::string::npos) << c.name;
        }
    }
}

}  // namespace

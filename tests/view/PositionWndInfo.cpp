// The navigator's per-view state in its chunked form.
#include <gtest/gtest.h>

#include "core/CFileOperatorChunk.h"
#include "view/CPositionWndInfo.h"

namespace {

// Writes the navigator's per-view state as tagged chunks into a memory file, reads it back and
// compares the fields. Written collects the bytes a callback emits through a chunk writer, and
// Read feeds such bytes to ReadChunks and also checks that the reader stopped exactly at the end.
// The initial zoom is a static value shared by all instances, so TearDown sets it back to 1 for
// the next test.
class PositionWndInfoTest : public ::testing::Test {
protected:
    void TearDown() override { CPositionWndInfo::InitZoomFixed() = 1; }

    static CPositionWndInfo Read(const std::vector<uint8_t>& bytes) {
        CMemFile file(bytes);
        CFileOperator reader(&file);
        CPositionWndInfo info;
        info.ReadChunks(reader, uint32_t(bytes.size()));
        EXPECT_EQ(file.GetPosition(), bytes.size());
        return info;
    }
    template <class Fn>
    static std::vector<uint8_t> Written(Fn&& write) {
        CMemFile file;
        CFileOperatorChunk writer(&file);
        write(writer);
        return file.Data();
    }
};

TEST_F(PositionWndInfoTest, RoundTripsWithTagsInAnyOrder) {
    CPositionWndInfo info;
    info.zoom = -4;
    info.savedZoom = 8;
    info.savedScroll = CPoint(-12, 34);
    info.hScroll.position = 56;
    info.vScroll.position = -7;
    const CPositionWndInfo back = Read(Written([&](CFileOperatorChunk& w) { info.WriteChunks(w); }));
    EXPECT_EQ(back.zoom, -4);
    EXPECT_EQ(back.savedZoom, 8);
    EXPECT_EQ(back.savedScroll, CPoint(-12, 34));
    EXPECT_EQ(back.hScroll.position, 56);
    EXPECT_EQ(back.vScroll.position, -7);

    // Reversed, with a foreign chunk and a short one among them.
    const int32_t scroll[2] = {3, 4}, saved[2] = {5, 6};
    // The odd chunks come before the valid ones, so the later values are right only if the reader
    // skips each by its own length.
    const CPositionWndInfo mixed = Read(Written([&](CFileOperatorChunk& w) {
        w.WriteChunk8Bytes(CPositionWndInfo::kTagSavedScroll, saved);
        w.WriteChunkDword(CPositionWndInfo::kTagSavedZoom, uint32_t(-2));
        w.WriteChunkWord(4242, 9);
        // Two bytes under a tag whose normal payload is eight. The positions must come from the
        // full chunk that follows, 3 and 4.
        w.WriteChunkWord(CPositionWndInfo::kTagScroll, 1);
        w.WriteChunk8Bytes(CPositionWndInfo::kTagScroll, scroll);
        w.WriteChunkDword(CPositionWndInfo::kTagZoom, 12);
    }));
    EXPECT_EQ(mixed.zoom, 12);
    EXPECT_EQ(mixed.savedZoom, -2);
    EXPECT_EQ(mixed.savedScroll, CPoint(5, 6));
    EXPECT_EQ(mixed.hScroll.position, 3);
    EXPECT_EQ(mixed.vScroll.position, 4);
}

TEST_F(PositionWndInfoTest, AZoomThatIsNoLevelOpensAtTheInitialZoom) {
    CPositionWndInfo::InitZoomFixed() = -3;
    EXPECT_EQ(CPositionWndInfo().zoom, -3);
    const auto zeros = Written([](CFileOperatorChunk& w) {
        w.WriteChunkDword(CPositionWndInfo::kTagZoom, 0);
        // 5 is no zoom level either, so both fields must fall back to the initial zoom of -3.
        w.WriteChunkDword(CPositionWndInfo::kTagSavedZoom, 5);
    });
    const CPositionWndInfo read = Read(zeros);
    EXPECT_EQ(read.zoom, -3);
    EXPECT_EQ(read.savedZoom, -3);
    // An initial zoom that is itself no level is not used: new and freshly read states both open
    // at 1.
    CPositionWndInfo::InitZoomFixed() = 5;
    EXPECT_EQ(CPositionWndInfo().zoom, 1);
    EXPECT_EQ(Read(zeros).zoom, 1);
}

}  // namespace

/*
 * Checks how a position is turned into a rectangle and back under two modes: in mode 0 the
 * position is the top left corner, in mode 1 the centre. The mode is the state that gets saved, as
 * a tagged chunk, and the last tests read it back from whole, out-of-range, empty and cut data.
 */
#include "core/CFrameCoordinateSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/CFileOperatorChunk.h"
#include "platform/CFileException.h"

namespace {
CFrameCoordinateSystem WithMode(int mode) {
    CFrameCoordinateSystem system;
    system.SetMode(mode);
    return system;
}
}  // namespace

TEST(CFrameCoordinateSystem, ModeStartsTopLeftAndIsClamped) {
    EXPECT_EQ(CFrameCoordinateSystem().GetMode(), 0);
    EXPECT_EQ(WithMode(5).GetMode(), 1);
    EXPECT_EQ(WithMode(-2).GetMode(), 0);
}

TEST(CFrameCoordinateSystem, GetRectAndBackToPosition) {
    // In mode 1 half the size comes off: 10 - 5 / 2 = 8 and 10 - 3 / 2 = 9. The way back can miss:
    // left -6 and right -3 give -9 / 2 = -4, not -5.
    struct Case {
        int mode;
        CPoint pos;
        CSize size;
        CRect rect;
        CPoint back;
    };
    const Case cases[] = {
        {0, {10, 10}, {5, 3}, {10, 10, 15, 13}, {10, 10}},
        {1, {10, 10}, {5, 3}, {8, 9, 13, 12}, {10, 10}},
        {1, {0, 0}, {4, 4}, {-2, -2, 2, 2}, {0, 0}},
        {1, {-5, -5}, {3, 1}, {-6, -5, -3, -4}, {-4, -4}},  // halves truncate toward zero
    };
    for (const Case& c : cases) {
        const CFrameCoordinateSystem system = WithMode(c.mode);
        EXPECT_EQ(system.GetRect(c.pos, c.size), c.rect) << c.mode;
        EXPECT_EQ(system.RectToPosition(c.rect), c.back) << c.mode;
    }
}

TEST(CFrameCoordinateSystem, TransposeKeepsTopLeftOrCentre) {
    const CRect rect(10, 20, 16, 22);  // 6 x 2
    EXPECT_EQ(WithMode(0).TransposeRect(rect), CRect(10, 20, 12, 26));
    EXPECT_EQ(WithMode(1).TransposeRect(rect), CRect(12, 18, 14, 24));
    EXPECT_EQ(WithMode(1).TransposeRect(rect).CenterPoint(), rect.CenterPoint());

    EXPECT_EQ(WithMode(0).TransposePosition({7, 8}, {6, 2}), CPoint(7, 8));
    // The top left corner moves by half the difference of the sides: 7 + (6 - 2) / 2 = 9 and 8 +
    // (2 - 6) / 2 = 6.
    EXPECT_EQ(WithMode(1).TransposePosition({7, 8}, {6, 2}), CPoint(9, 6));
}

TEST(CFrameCoordinateSystem, ChunksRoundTripAndIgnoreOtherTags) {
    CMemFile file;
    CFileOperatorChunk writer(&file);
    writer.WriteChunkDword(7, 0xDEADBEEF);
    WithMode(1).WriteChunks(writer);
    // A foreign chunk holding 0 follows the mode; a reader that ignored tags would end in mode 0.
    writer.WriteChunkByte(1001, 0);
    // Two bytes of tag (1000, low byte first), four of length, then the mode.
    const std::vector<uint8_t> expectedMode = {0xE8, 0x03, 1, 0, 0, 0, 1};
    ASSERT_EQ(file.GetLength(), 10u + 7u + 7u);
    EXPECT_EQ(std::vector<uint8_t>(file.Data().begin() + 10, file.Data().begin() + 17), expectedMode);

    file.SeekToBegin();
    CFileOperator reader(&file);
    CFrameCoordinateSystem read;
    read.ReadChunks(reader, uint32_t(file.GetLength()));
    EXPECT_EQ(read.GetMode(), 1);
    // Unknown chunks must be stepped over in full, so that reading ends exactly at the end.
    EXPECT_EQ(file.GetPosition(), file.GetLength());
}

TEST(CFrameCoordinateSystem, ReadClampsAndSurvivesDamage) {
    // An out-of-range mode is clamped; an empty mode chunk changes nothing.
    std::vector<uint8_t> bytes = {0xE8, 0x03, 1, 0, 0, 0, 9};
    CMemFile clampFile(bytes);
    CFileOperator clampReader(&clampFile);
    CFrameCoordinateSystem clamped;
    clamped.ReadChunks(clampReader, uint32_t(bytes.size()));
    EXPECT_EQ(clamped.GetMode(), 1);

    std::vector<uint8_t> empty = {0xE8, 0x03, 0, 0, 0, 0};
    CMemFile emptyFile(empty);
    CFileOperator emptyReader(&emptyFile);
    CFrameCoordinateSystem untouched;
    untouched.ReadChunks(emptyReader, uint32_t(empty.size()));
    EXPECT_EQ(untouched.GetMode(), 0);

    // The data stops inside the four length bytes, so the read throws before any mode is taken
    // over.
    std::vector<uint8_t> cut = {0xE8, 0x03, 1, 0};
    CMemFile cutFile(cut);
    CFileOperator cutReader(&cutFile);
    CFrameCoordinateSystem damaged;
    EXPECT_THROW(damaged.ReadChunks(cutReader, 7), CFileException);
    EXPECT_EQ(damaged.GetMode(), 0);
}

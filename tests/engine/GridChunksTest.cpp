// A grid's settings and its line style as chunks: the tag order, the sizes,
// the round trip, unknown tags and a style the pattern does not know.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/CFileOperatorChunk.h"
#include "engine/CGridInfo.h"
#include "engine/CImageLine.h"
#include "platform/CFile.h"

namespace {

// The size covers the payload alone, without the six bytes of tag and size in front of it.
struct Chunk {
    uint16_t tag;
    uint32_t size;
};

// Steps over whole chunks by 6 + size, so chunks nested in a payload are not listed; a second call
// with the payload's bounds lists those.
std::vector<Chunk> ListChunks(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
    std::vector<Chunk> chunks;
    while (from + 6 <= to) {
        Chunk c{};
        // The struct may hold padding between its fields, so tag and size are copied one by one
        // and not as a block.
        std::memcpy(&c.tag, &bytes[from], 2);
        std::memcpy(&c.size, &bytes[from + 2], 4);
        chunks.push_back(c);
        from += 6 + c.size;
    }
    return chunks;
}

const RGBTRIPLE kBlack{0, 0, 0}, kWhite{255, 255, 255}, kTeal{96, 96, 0};

TEST(GridChunks, WritesTheTagsInOrderAndReadsBackEqual) {
    const CGridInfo grid(4, 6, true, 12, true, CImageLine(kTeal, kWhite, 2));
    CMemFile file;
    CFileOperatorChunk writer(&file);
    grid.WriteChunks(writer);
    const std::vector<uint8_t> bytes(file.Data().begin(), file.Data().end());
    const std::vector<Chunk> top = ListChunks(bytes, 0, bytes.size());
    ASSERT_EQ(top.size(), 5u);
    const uint16_t tags[] = {1000, 1001, 1002, 1004, 1003};
    // The last size is the nested line: three headers of 6 bytes plus payloads of 3, 3 and 4,
    // which makes 28.
    const uint32_t sizes[] = {8, 1, 4, 1, 3 * 6 + 3 + 3 + 4};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(top[i].tag, tags[i]) << i;
        EXPECT_EQ(top[i].size, sizes[i]) << i;
    }
    // The line chunk is written last, so its payload is the final 28 bytes.
    const size_t lineStart = bytes.size() - top[4].size;
    const std::vector<Chunk> line = ListChunks(bytes, lineStart, bytes.size());
    ASSERT_EQ(line.size(), 3u);
    EXPECT_EQ(line[0].tag, 1000);
    EXPECT_EQ(line[1].tag, 1001);
    EXPECT_EQ(line[2].tag, 1002);
    // Colours are stored blue first.
    EXPECT_EQ(bytes[lineStart + 6], kTeal.rgbtBlue);

    file.SeekToBegin();
    CFileOperator reader(&file);
    // Each start value differs from the written grid, so a setting that is not read back shows up
    // in Equals.
    CGridInfo read(1, 1, false, 1, false, CImageLine(kBlack, kBlack, 0));
    read.ReadChunks(reader, uint32_t(bytes.size()));
    EXPECT_TRUE(read.Equals(grid));
    EXPECT_EQ(read.Line.GetPattern(), grid.Line.GetPattern());
    EXPECT_EQ(file.GetPosition(), file.GetLength());
}

TEST(GridChunks, SkipsUnknownTagsAndKeepsThePatternOfAnUnknownStyle) {
    CMemFile file;
    CFileOperatorChunk writer(&file);
    writer.WriteChunkDword(7, 0xDEADBEEF);
    writer.BeginChunk(1003);
    writer.WriteChunkWord(1500, 1);
    writer.WriteChunkDword(1002, 7);
    writer.EndChunk();
    // Follows the unknown chunks on purpose: it is found only if the reader steps over them by
    // their sizes.
    writer.WriteChunkByte(1001, 1);
    file.SeekToBegin();
    CFileOperator reader(&file);
    CGridInfo grid(16, 16, false, 8, false, CImageLine(kBlack, kWhite, 1));
    const auto before = grid.Line.GetPattern();
    grid.ReadChunks(reader, uint32_t(file.GetLength()));
    EXPECT_TRUE(grid.Visible);
    // The nested 1002 sets the line style and must not reach the grid's own settings.
    EXPECT_EQ(grid.CXInt, 16);
    EXPECT_EQ(grid.Line.GetStyle(), 7);
    EXPECT_EQ(grid.Line.GetPattern(), before);
    EXPECT_EQ(file.GetPosition(), file.GetLength());
}

}  // namespace

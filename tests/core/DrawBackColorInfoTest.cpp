/*
 * Checks the drawing colour record and the choice of background for a new image. The drawing
 * colour holds a palette index and a direct colour side by side, and the bit depth passed by the
 * caller decides which one is used. Its chunk format is compared with blocks built byte by byte,
 * including damaged and unusual ones, so a change in the stored layout shows up here. The
 * background choice is worked out from the stored kind and colour.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/CDrawBackColorInfo.h"
#include "core/CFileOperatorChunk.h"
#include "core/CInitBGColorInfo.h"
#include "core/CRuvo2Palette.h"
#include "platform/CFile.h"
#include "platform/CFileException.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The values checked for being kept differ from the defaults, and channel 1 needs both bytes, so
// lost fields and swapped bytes are noticed.
CDrawBackColorInfo Sample() {
    CDrawBackColorInfo info;
    info.m_index = 7;
    info.m_color = {0x11, 0x22, 0x33};
    info.m_alpha = 128;
    info.m_channels[0] = 359;
    info.m_channels[1] = 0x1234;
    info.m_channels[2] = 255;
    info.m_colorModel = CDrawBackColorInfo::kModelHsv;
    return info;
}

// A block of chunks written by hand: tag, size, payload.
void AddChunk(Bytes& out, uint16_t tag, const Bytes& payload) {
    const uint32_t size = static_cast<uint32_t>(payload.size());
    // Tag and size are stored with the low byte first, 2 and 4 bytes long; tag 1000 (0x03E8)
    // becomes E8 03.
    out.insert(out.end(), {uint8_t(tag), uint8_t(tag >> 8), uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16),
                           uint8_t(size >> 24)});
    out.insert(out.end(), payload.begin(), payload.end());
}

// Reads on top of start, so a test can tell a kept value from a default.
CDrawBackColorInfo ReadBlock(const Bytes& block, CDrawBackColorInfo start = {}) {
    CMemFile file(block);
    CFileOperator reader(&file);
    start.ReadChunks(reader, static_cast<uint32_t>(block.size()));
    // The reader must stop exactly at the end of the block, even after skipping chunks, or the
    // data after it would be misread.
    EXPECT_EQ(file.GetPosition(), block.size());
    return start;
}

TEST(DrawBackColorInfo, DefaultsAndComparison) {
    const CDrawBackColorInfo info;
    EXPECT_EQ(info.m_index, 0);
    EXPECT_EQ(info.m_color, (RGBTRIPLE{0, 0, 0}));
    EXPECT_EQ(info.m_alpha, 255);
    EXPECT_EQ(info.m_colorModel, 0);

    CDrawBackColorInfo copy;
    EXPECT_TRUE(copy.IsDifferent(Sample()));
    copy.CopyFrom(Sample());
    EXPECT_FALSE(copy.IsDifferent(Sample()));
    // A difference in a single channel is enough.
    copy.m_channels[2] = 254;
    EXPECT_TRUE(copy.IsDifferent(Sample()));
}

TEST(DrawBackColorInfo, ColorByBitDepth) {
    CDrawBackColorInfo info = Sample();
    // Depths up to 8 give the index; above that the colour is packed with its first byte lowest,
    // so 11 22 33 becomes 0x332211.
    EXPECT_EQ(info.GetColor(8), 7u);
    EXPECT_EQ(info.GetColor(1), 7u);
    EXPECT_EQ(info.GetColor(24), 0x332211u);
    EXPECT_EQ(info.GetColor(16), 0x332211u);

    // Only the low byte fits the index, so 0x1FF becomes 0xFF, and the direct colour is left
    // alone.
    info.SetColor(4, 0x1FF);
    EXPECT_EQ(info.m_index, 0xFF);
    EXPECT_EQ(info.m_color, (RGBTRIPLE{0x11, 0x22, 0x33}));
    // The top byte is dropped and the rest is split from the low end: CC, BB, AA.
    info.SetColor(24, 0xFFAABBCC);
    EXPECT_EQ(info.m_color, (RGBTRIPLE{0xCC, 0xBB, 0xAA}));
    EXPECT_EQ(info.m_index, 0xFF);
}

TEST(DrawBackColorInfo, RgbFromThePaletteOrTheColor) {
    CRuvo2Palette palette;
    ASSERT_TRUE(palette.Init(16, 0, false));
    uint8_t* entry = palette.GetColor(7);
    entry[0] = 1;
    entry[1] = 2;
    entry[2] = 3;
    CDrawBackColorInfo info = Sample();
    EXPECT_EQ(info.GetRgb(8, &palette), (RGBTRIPLE{1, 2, 3}));
    EXPECT_EQ(info.GetRgb(24, &palette), (RGBTRIPLE{0x11, 0x22, 0x33}));
    EXPECT_EQ(info.GetRgb(24, nullptr), (RGBTRIPLE{0x11, 0x22, 0x33}));
    // An index without an entry, like a missing palette, gives black and reads nothing outside the
    // palette.
    info.m_index = 20;  // beyond the 16 entries
    EXPECT_EQ(info.GetRgb(8, &palette), (RGBTRIPLE{0, 0, 0}));
    EXPECT_EQ(info.GetRgb(8, nullptr), (RGBTRIPLE{0, 0, 0}));
}

TEST(DrawBackColorInfo, WritesTheFiveChunksInTagOrder) {
    CMemFile file;
    CFileOperatorChunk writer(&file);
    Sample().WriteChunks(writer);
    Bytes expected;
    AddChunk(expected, 1000, {7});
    AddChunk(expected, 1001, {0x11, 0x22, 0x33});
    AddChunk(expected, 1002, {128});
    // Three 16-bit channels, low byte first: 359 is 0x0167 and gives 67 01, 0x1234 gives 34 12,
    // and 255 gives FF 00.
    AddChunk(expected, 1003, {0x67, 0x01, 0x34, 0x12, 0xFF, 0x00});
    AddChunk(expected, 1004, {1});
    EXPECT_EQ(file.Data(), expected);

    const CDrawBackColorInfo back = ReadBlock(file.Data());
    EXPECT_FALSE(back.IsDifferent(Sample()));
}

TEST(DrawBackColorInfo, MissingLongShortAndUnknownChunks) {
    Bytes block;
    AddChunk(block, 1000, {9});
    AddChunk(block, 4242, {1, 2, 3, 4});                          // unknown: skipped
    AddChunk(block, 1003, {1, 0, 2, 0, 3, 0, 0xEE, 0xEE, 0xEE});  // longer than 6 bytes
    AddChunk(block, 1002, {});                                    // too short: keeps its value
    AddChunk(block, 1004, {5});
    // Starting from Sample shows that the empty alpha chunk keeps 128; the default would be 255.
    const CDrawBackColorInfo info = ReadBlock(block, Sample());
    EXPECT_EQ(info.m_index, 9);
    EXPECT_EQ(info.m_color, (RGBTRIPLE{0x11, 0x22, 0x33}));  // no 1001: colour kept
    EXPECT_EQ(info.m_alpha, 128);
    // The first 6 bytes of the long chunk are used and the other 3 are skipped, so the next chunk
    // is still found.
    EXPECT_EQ(info.m_channels[0], 1);
    EXPECT_EQ(info.m_channels[1], 2);
    EXPECT_EQ(info.m_channels[2], 3);
    EXPECT_EQ(info.m_colorModel, 5);

    Bytes badModel;
    AddChunk(badModel, 1004, {77});
    // An unknown model becomes RGB and does not keep the HSV of the starting record, while 5 was
    // accepted above.
    EXPECT_EQ(ReadBlock(badModel, Sample()).m_colorModel, CDrawBackColorInfo::kModelRgb);
}

TEST(DrawBackColorInfo, TruncatedBlockThrowsCorrupt) {
    Bytes block;
    AddChunk(block, 1000, {9});
    AddChunk(block, 1001, {1, 2, 3});
    // The last chunk still claims 3 bytes of payload, but only 1 is left.
    block.resize(block.size() - 2);
    CMemFile file(block);
    CFileOperator reader(&file);
    CDrawBackColorInfo info;
    try {
        // The full length is announced, so the reader runs into the end of the file inside the
        // block and has to throw.
        info.ReadChunks(reader, static_cast<uint32_t>(block.size() + 2));
        FAIL() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_lOsError, ERROR_FILE_CORRUPT);
    }
}

TEST(InitBGColorInfo, ChoicesMapBothWays) {
    const CInitBGColorInfo def;
    EXPECT_EQ(def.m_kind, CInitBGColorInfo::kFillColor);
    EXPECT_EQ(def.m_color, (RGBTRIPLE{255, 255, 255}));
    EXPECT_EQ(def.m_index, 0);
    EXPECT_EQ(def.GetChoice(), CInitBGColorInfo::kChoiceWhite);

    CInitBGColorInfo info;
    // Index zero is a fill by palette index; black and white are fills by colour.
    info.SetChoice(CInitBGColorInfo::kChoiceIndexZero);
    EXPECT_EQ(info.m_kind, CInitBGColorInfo::kFillIndex);
    EXPECT_EQ(info.m_index, 0);
    EXPECT_EQ(info.GetChoice(), CInitBGColorInfo::kChoiceIndexZero);

    info.SetChoice(CInitBGColorInfo::kChoiceBlack);
    EXPECT_EQ(info.m_kind, CInitBGColorInfo::kFillColor);
    EXPECT_EQ(info.m_color, (RGBTRIPLE{0, 0, 0}));
    EXPECT_EQ(info.GetChoice(), CInitBGColorInfo::kChoiceBlack);

    info.SetChoice(CInitBGColorInfo::kChoiceWhite);
    EXPECT_EQ(info.GetChoice(), CInitBGColorInfo::kChoiceWhite);

    // Any other colour, and the index kind with a white colour, read back as "0 番".
    info.m_color = {0, 0, 1};
    EXPECT_EQ(info.GetChoice(), CInitBGColorInfo::kChoiceIndexZero);
    info.m_color = {255, 255, 255};
    // White counts as the white choice only with the colour kind, so the kind is decided before
    // the colour.
    info.m_kind = CInitBGColorInfo::kFillIndex;
    EXPECT_EQ(info.GetChoice(), CInitBGColorInfo::kChoiceIndexZero);
}

}  // namespace

/*
 * Tests palettes with their comments, alpha and colour selection, and the ranges of marked colour
 * indices. Many tests number the entries first, so that a colour or comment shows which entry it
 * came from after a copy, gather, scatter or swap. Colours are edited as raw bytes, while a
 * separate colour table holds them packed and has to be rebuilt after such edits. Records are
 * written to and read from memory, and round trips compare the bytes of a second writing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "core/CColorIndexRange.h"
#include "core/CColorSelection.h"
#include "core/CFileOperatorChunk.h"
#include "core/CRuvo2Palette.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Chunks(const std::function<void(CFileOperatorChunk&)>& write) {
    CMemFile file;
    CFileOperatorChunk writer(&file);
    write(writer);
    return file.Data();
}

// The number of colours comes from the caller, so a record may hold more entries than the palette
// has room for.
void ReadPalette(CRuvo2Palette& palette, const Bytes& record, int count) {
    CMemFile file(record);
    CFileOperator reader(&file);
    palette.ReadChunks(reader, uint32_t(record.size()), count);
}

// Entry i is (i, 2i, 3i) with comment "c<i>".
void Number(CRuvo2Palette& palette) {
    for (int i = 0; i < palette.GetColorCount(); ++i) {
        // Values are cut to bytes. In a palette of 256, entry 200 gets 400 - 256 = 144 as its
        // second component, so there the comment is the surer sign of an entry.
        palette.GetColor(i)[0] = uint8_t(i);
        palette.GetColor(i)[1] = uint8_t(2 * i);
        palette.GetColor(i)[2] = uint8_t(3 * i);
        palette.GetAlpha()[i] = uint8_t(100 + i);
        std::string comment = "c";
        comment += std::to_string(i);
        palette.SetComment(i, comment);
    }
    // GetColor gives direct access to the bytes, which leaves the packed table behind. Without
    // this call the tests that read GetColorTable would see old colours.
    palette.RebuildColorTable();
}

TEST(Palette, InitGivesTheNewPaletteValues) {
    CRuvo2Palette palette;
    ASSERT_TRUE(palette.Init(16, 2, true));
    EXPECT_EQ(palette.GetName(), "2");
    EXPECT_EQ(palette.GetNumber(), 2);
    EXPECT_EQ(palette.GetColorCount(), 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(palette.GetAlpha()[i], 255);
        // The values are joined with OR, so one comparison with 0 proves mask, model and first
        // component to be zero.
        EXPECT_EQ(palette.GetMask()[i] | palette.GetModels()[i] | palette.GetColor(i)[0], 0);
        EXPECT_TRUE(palette.GetComment(i).empty());
    }
    // The selection object exists from the start, but it has no flags until some are set.
    ASSERT_NE(palette.GetColorSelection(), nullptr);
    EXPECT_FALSE(palette.GetColorSelection()->HasFlags());
}

TEST(Palette, CopyColorTakesIndicesAsBytes) {
    CRuvo2Palette source, target;
    ASSERT_TRUE(source.Init(64, 0, false));
    ASSERT_TRUE(target.Init(64, 0, false));
    Number(source);
    // Index 300 is taken modulo 256 and means entry 44. The first component goes to the lowest
    // byte of the table entry, which CopyColor updates itself.
    target.CopyColor(300, source, 45);
    EXPECT_EQ(target.GetColor(44)[2], 135);
    EXPECT_EQ(target.GetComment(44), "c45");
    EXPECT_EQ(target.GetColorTable()[44], 45u | 90u << 8 | 135u << 16);
    CRuvo2Palette small;
    ASSERT_TRUE(small.Init(16, 0, false));
    // In a palette of 16, entry 44 does not exist, and neither does entry 200 in the source of 64.
    // Both calls do nothing, so entry 3 keeps its initial 0.
    small.CopyColor(300, source, 45);
    small.CopyColor(3, source, 200);
    EXPECT_EQ(small.GetColor(3)[0], 0);
}

TEST(Palette, GatherAndScatter) {
    CRuvo2Palette source, gathered, scattered;
    ASSERT_TRUE(source.Init(256, 0, false));
    Number(source);
    uint8_t marks[256] = {};
    marks[3] = marks[7] = marks[200] = 1;
    // The gathered palette has as many entries as there are marks. Marked entries fill it in
    // rising order, so 3, 7 and 200 go to slots 0, 1 and 2; scattering with the same marks
    // reverses this and leaves unmarked entries alone.
    ASSERT_TRUE(gathered.Init(3, 0, false));
    gathered.GatherColors(source, marks);
    EXPECT_EQ(gathered.GetComment(0), "c3");
    EXPECT_EQ(gathered.GetComment(1), "c7");
    EXPECT_EQ(gathered.GetComment(2), "c200");
    ASSERT_TRUE(scattered.Init(256, 0, false));
    scattered.ScatterColors(gathered, marks);
    EXPECT_EQ(scattered.GetComment(3), "c3");
    EXPECT_EQ(scattered.GetComment(200), "c200");
    EXPECT_EQ(scattered.GetComment(4), "");
}

TEST(Palette, SetColorCountKeepsAndFills) {
    CRuvo2Palette palette;
    ASSERT_TRUE(palette.Init(16, 5, true));
    Number(palette);
    palette.SetName("肌");
    palette.GetFrame().SetDelayRaw(900);
    const uint8_t fill[3] = {9, 8, 7};
    // Growing keeps the old entries with comments and alpha (entry 15 has 100 + 15 = 115). The
    // four new ones take the fill colour and alpha 255, and the colour table follows without a
    // separate rebuild. Name, number and frame settings survive.
    palette.SetColorCount(20, fill);
    ASSERT_EQ(palette.GetColorCount(), 20);
    EXPECT_EQ(palette.GetComment(15), "c15");
    EXPECT_EQ(palette.GetAlpha()[15], 115);
    for (int i = 16; i < 20; ++i) {
        EXPECT_EQ(palette.GetColor(i)[0], 9);
        EXPECT_EQ(palette.GetColor(i)[2], 7);
        EXPECT_EQ(palette.GetAlpha()[i], 255);
        EXPECT_EQ(palette.GetColorTable()[i], 9u | 8u << 8 | 7u << 16);
    }
    EXPECT_EQ(palette.GetName(), "肌");
    EXPECT_EQ(palette.GetNumber(), 5);
    EXPECT_EQ(palette.GetFrame().GetDelayRaw(), 900);
}

TEST(Palette, NearestColorPrefersTheLowestIndex) {
    CRuvo2Palette palette;
    ASSERT_TRUE(palette.Init(16, 0, false));
    Number(palette);
    const uint8_t exact[3] = {6, 12, 18};
    EXPECT_EQ(palette.FindNearestColor(exact), 6);
    std::memcpy(palette.GetColor(9), palette.GetColor(4), 3);
    std::memcpy(palette.GetColor(4), exact, 3);
    std::memcpy(palette.GetColor(9), exact, 3);
    palette.GetColor(4)[0] = 100;
    palette.GetColor(9)[0] = 100;
    // Entries 4 and 9 now both hold exactly this colour, so the distance cannot decide and the
    // lower index wins.
    const uint8_t between[3] = {100, 12, 18};
    EXPECT_EQ(palette.FindNearestColor(between), 4);
}

TEST(Palette, RecordRoundTripWithSelectionAndComments) {
    CRuvo2Palette palette;
    ASSERT_TRUE(palette.Init(16, 4, true));
    Number(palette);
    // 999 does not fit a byte, so a channel value cut to 8 bits on its way through the record
    // would show up.
    palette.GetChannels()[5] = 999;
    auto flags = std::make_unique<CColorSelection::Flags>();
    flags->fill(0);
    (*flags)[15] = 1;
    ASSERT_TRUE(palette.GetColorSelection()->SetFlags(std::move(flags)));
    // Setting the flags gives the beneath palette one entry for each selected colour. Only entry
    // 15 is selected, so its counterpart is slot 0.
    palette.GetColorSelection()->GetBeneathPalette()->GetColor(0)[1] = 77;
    const Bytes record = Chunks([&](CFileOperatorChunk& w) { palette.WriteChunks(w); });

    CRuvo2Palette read;
    ReadPalette(read, record, 16);
    EXPECT_EQ(read.GetNumber(), 4);
    EXPECT_EQ(read.GetComment(9), "c9");
    EXPECT_EQ(read.GetChannels()[5], 999);
    EXPECT_EQ(read.GetColorTable()[2], 2u | 4u << 8 | 6u << 16);
    const CColorSelection& selection = *read.GetColorSelection();
    ASSERT_TRUE(selection.HasFlags());
    EXPECT_EQ(selection.GetCount(), 1);
    EXPECT_EQ(selection.GetBeneathPalette()->GetColor(0)[1], 77);
    // The outline has to be there after reading, without the flags being set again.
    EXPECT_FALSE(selection.GetOutline().IsEmpty());
    EXPECT_EQ(Chunks([&](CFileOperatorChunk& w) { read.WriteChunks(w); }), record);

    std::unique_ptr<CRuvo2Palette> clone(static_cast<CRuvo2Palette*>(palette.Clone()));
    EXPECT_EQ(Chunks([&](CFileOperatorChunk& w) { clone->WriteChunks(w); }), record);
}

TEST(Palette, RecordEdgeCases) {
    // A comment for a colour the palette lacks, a selection flag beyond the
    // count, a table longer than the palette.
    const Bytes record = Chunks([](CFileOperatorChunk& w) {
        // The chunk number carries the colour index: 3000 plus the index, so 3020 is meant for
        // entry 20 and 3001 for entry 1.
        w.WriteChunkString(3020, "none");
        w.WriteChunkString(3001, "one");
        Bytes colors(3 * 20, 0xAB);
        w.WriteChunk(1005, uint32_t(colors.size()), colors.data());
        w.BeginChunk(1011);
        Bytes flags(256, 0);
        // A flag other than zero is stored as 1. Flag 40 lies beyond the 16 colours and is
        // dropped, which leaves a count of 1.
        flags[1] = 5;
        flags[40] = 1;
        w.WriteChunk(1000, 256, flags.data());
        w.EndChunk();
        w.WriteChunkByte(1002, 1);
    });
    CRuvo2Palette palette;
    ReadPalette(palette, record, 16);
    EXPECT_EQ(palette.GetComment(1), "one");
    EXPECT_EQ(palette.GetColor(15)[2], 0xAB);
    const CColorSelection& selection = *palette.GetColorSelection();
    ASSERT_TRUE(selection.HasFlags());
    EXPECT_EQ(selection.GetCount(), 1);
    EXPECT_EQ(selection.GetFlags()[1], 1);
    EXPECT_EQ(selection.GetFlags()[40], 0);

    CRuvo2Palette none;
    // Both counts lie just outside what a palette can hold and are reported as a corrupt file.
    for (int count : {0, 257}) {
        try {
            ReadPalette(none, record, count);
            ADD_FAILURE() << count;
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_lOsError, ERROR_FILE_CORRUPT);
        }
    }
}

TEST(Palette, SwapBeneathColorsExchangesTheSelectedEntries) {
    CRuvo2Palette palette;
    ASSERT_TRUE(palette.Init(8, 0, true));
    Number(palette);
    auto flags = std::make_unique<CColorSelection::Flags>();
    // The selected entries pair up with the beneath slots in rising order: 2 with slot 0, and 5
    // with slot 1. The swap moves comments along with the colours, so entry 2 receives the empty
    // comment of slot 0.
    flags->fill(0);
    (*flags)[2] = (*flags)[5] = 1;
    CColorSelection& selection = *palette.GetColorSelection();
    ASSERT_TRUE(selection.SetFlags(std::move(flags)));
    selection.GetBeneathPalette()->SetComment(1, "under");
    selection.SwapBeneathColors(palette);
    EXPECT_EQ(palette.GetComment(5), "under");
    EXPECT_EQ(palette.GetComment(2), "");
    EXPECT_EQ(selection.GetBeneathPalette()->GetComment(0), "c2");
    EXPECT_EQ(selection.GetBeneathPalette()->GetComment(1), "c5");
}

TEST(ColorIndexRange, InitCopyAndRecord) {
    CColorIndexRange range;
    range.Init(3);
    EXPECT_EQ(range.GetName(), "3");
    EXPECT_EQ(range.GetNumber(), 0) << "only the reader sets the number";
    // Marks start out set, so clearing one and inverting leaves only index 10 marked.
    range.GetMarks()[10] = 0;
    range.InvertMarks();
    EXPECT_EQ(range.GetMarks()[10], 1);
    EXPECT_EQ(range.GetMarks()[11], 0);
    const Bytes record = Chunks([&](CFileOperatorChunk& w) {
        range.WriteChunks(w);
        // An extra chunk after the range's own ones; reading it sets the number to 12 and leaves
        // name and marks as they were.
        w.WriteChunkDword(1001, 12);
    });
    CColorIndexRange read;
    CMemFile file(record);
    CFileOperator reader(&file);
    read.ReadChunks(reader, uint32_t(record.size()));
    EXPECT_EQ(read.GetNumber(), 12);
    EXPECT_EQ(read.GetName(), "3");
    EXPECT_EQ(0, std::memcmp(read.GetMarks(), range.GetMarks(), 256));
}

}  // namespace

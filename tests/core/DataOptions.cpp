/*
 * Checks that option records survive being written as tagged chunks and read back. Chunks collects
 * what a callback writes into memory, Read feeds those bytes to a second record, and the tests
 * compare the two records. Chunks written by hand show what a reader does with values outside the
 * allowed range and with tags that come alone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/CColorSearchUseColorTarget.h"
#include "core/CFileOperatorChunk.h"
#include "core/CRuvo2DataExportOption.h"
#include "core/CRuvo2DataPaletteSaveOption.h"
#include "core/CRuvo2DataSaveOption.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The callback may write a whole record or single chunks, so the same helper serves round trips
// and hand-made input.
Bytes Chunks(const std::function<void(CFileOperatorChunk&)>& write) {
    CMemFile file;
    CFileOperatorChunk writer(&file);
    write(writer);
    return file.Data();
}

// Announces the whole buffer as the block length, so the record has to parse every chunk up to the
// end.
template <class Record>
void Read(Record& record, const Bytes& bytes) {
    CMemFile file(bytes);
    CFileOperator reader(&file);
    record.ReadChunks(reader, uint32_t(bytes.size()));
}

TEST(ExportOption, PageInformationComesOnlyWhenPresent) {
    CRuvo2DataExportOption option;
    option.m_path = "出力.png";
    option.m_columns = 3;
    const Bytes plain = Chunks([&](CFileOperatorChunk& w) { option.WriteChunks(w); });
    CRuvo2DataExportOption read;
    Read(read, plain);
    // A null pointer here shows that the writer leaves the page tags out when no page information
    // exists, as any such tag would create it on reading.
    EXPECT_EQ(read.GetPageDrawInfo(), nullptr);
    EXPECT_TRUE(read == option);

    option.GetOrCreatePageDrawInfo().m_fontFace = "IPAゴシック";
    const Bytes withInfo = Chunks([&](CFileOperatorChunk& w) { option.WriteChunks(w); });
    CRuvo2DataExportOption again;
    Read(again, withInfo);
    ASSERT_NE(again.GetPageDrawInfo(), nullptr);
    EXPECT_EQ(again.GetPageDrawInfo()->m_fontFace, "IPAゴシック");
    // The size was not set above, so 12 is the default of the newly created record.
    EXPECT_EQ(again.GetPageDrawInfo()->m_fontSize, 12);
    EXPECT_TRUE(again == option);

    // One page-information tag alone creates the record with its defaults.
    CRuvo2DataExportOption single;
    Read(single, Chunks([](CFileOperatorChunk& w) { w.WriteChunkByte(2004, 20); }));
    ASSERT_NE(single.GetPageDrawInfo(), nullptr);
    EXPECT_EQ(single.GetPageDrawInfo()->m_fontSize, 20);
    EXPECT_EQ(single.GetPageDrawInfo()->m_fontFace, "ＭＳ ゴシック");

    CRuvo2DataExportOption copy;
    copy.CopyFrom(again);
    EXPECT_TRUE(copy == again);
    // Each option owns its page information; a shared pointer would let a change in one show up in
    // the other.
    EXPECT_NE(copy.GetPageDrawInfo(), again.GetPageDrawInfo());
}

TEST(ExportOption, OutsideValuesAreClamped) {
    CRuvo2DataExportOption read;
    Read(read, Chunks([](CFileOperatorChunk& w) {
             // Zero columns and zero zoom rise to 1, while merge kind 9 and name format 200 fall
             // back to a fixed kind.
             w.WriteChunkWord(1004, 0);
             w.WriteChunkByte(1006, 9);
             w.WriteChunkWord(1007, 0);
             w.WriteChunkByte(1008, 200);
         }));
    EXPECT_EQ(read.m_columns, 1);
    EXPECT_EQ(read.m_mergeKind, CRuvo2DataExportOption::kMergeAllLayers);
    EXPECT_EQ(read.m_zoom, 1);
    EXPECT_EQ(read.m_nameFormat, CRuvo2DataExportOption::kNameLayer);
}

TEST(SaveOptions, RoundTripAndDefaults) {
    CRuvo2DataSaveOption save;
    EXPECT_EQ(save.m_updateFileName, 1);
    EXPECT_EQ(save.m_transparent, 0);
    save.m_transparent = 1;
    CRuvo2DataSaveOption readSave;
    Read(readSave, Chunks([&](CFileOperatorChunk& w) { save.WriteChunks(w); }));
    EXPECT_TRUE(readSave == save);
    CRuvo2DataExportOption exported;
    exported.m_transparent = 1;
    CRuvo2DataSaveOption forExport;
    // Transparency comes from the export option, but the file name update is switched off although
    // its default is 1.
    forExport.InitForExport(exported);
    EXPECT_EQ(forExport.m_updateFileName, 0);
    EXPECT_EQ(forExport.m_transparent, 1);

    CRuvo2DataPaletteSaveOption palette;
    palette.m_path = "/パレット/a.pal";
    CRuvo2DataPaletteSaveOption readPalette;
    Read(readPalette, Chunks([&](CFileOperatorChunk& w) { palette.WriteChunks(w); }));
    EXPECT_TRUE(readPalette == palette);
}

TEST(UsedColorSearchTarget, DefaultsRoundTripAndClamps) {
    CColorSearchUseColorTarget target;
    EXPECT_EQ(target.m_targetPages, 3);
    EXPECT_EQ(target.m_targetLayers, 2);
    EXPECT_EQ(target.m_imageArea, 1);
    EXPECT_EQ(target.m_useEveryTime, 0);
    const Bytes bytes = Chunks([&](CFileOperatorChunk& w) { target.WriteChunks(w); });
    // Four chunks of 7 bytes each: 2 for the tag, 4 for the size and 1 of payload, 28 in all.
    EXPECT_EQ(bytes.size(), 4u * 7u);
    CColorSearchUseColorTarget read;
    // Moved off its default of 3, so the comparison below holds only if the read really stores the
    // value.
    read.m_targetPages = 0;
    Read(read, bytes);
    EXPECT_TRUE(read == target);
    Read(read, Chunks([](CFileOperatorChunk& w) { w.WriteChunkByte(1001, 77); }));
    EXPECT_EQ(read.m_targetLayers, 2);
}

}  // namespace

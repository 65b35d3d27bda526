// The export and save option records as stored, the repeat-export item and
// the "UseLastPathInFileDlg" setting.
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "core/CFileOperatorChunk.h"
#include "core/CIniFile.h"
#include "core/CRuvo2DataExportOption.h"
#include "core/CRuvo2DataSaveOption.h"
#include "files/ExportSettings.h"
#include "platform/CCmdUI.h"
#include "platform/CFile.h"

namespace {

// Keeps the last state and text a command update gave to its menu item. "enabled" starts as true,
// so a test that expects a disabled item fails if Enable is not called at all.
class RecordingCmdUI : public CCmdUI {
public:
    void Enable(bool on) override { enabled = on; }
    void SetText(const std::string& value) override { text = value; }
    bool enabled = true;
    std::string text;
};

TEST(RepeatExport, ItemNamesTheLastExportedFile) {
    RecordingCmdUI ui;
    // Without an option record the item is disabled and shows its plain text, even though the last
    // argument is true. The same "ui" serves all the calls below, so each update has to set state
    // and text afresh and not rely on what the one before left.
    UpdateRepeatExportCmdUI(nullptr, ui, true);
    EXPECT_FALSE(ui.enabled);
    EXPECT_EQ(ui.text, "前回の書き出しを再実行(&R)...");

    CRuvo2DataExportOption option;
    UpdateRepeatExportCmdUI(&option, ui, true);  // kind 0: nothing exported
    EXPECT_FALSE(ui.enabled);

    // A kind other than 0 together with a path enables the item, and only the file name of the
    // path is added to the text.
    option.m_kind = 200;
    option.m_path = "/home/u/out/pic.png";
    UpdateRepeatExportCmdUI(&option, ui, true);
    EXPECT_TRUE(ui.enabled);
    EXPECT_EQ(ui.text, "前回の書き出しを再実行(&R)... - pic.png");
    // A panel not attached to a view passes false.
    UpdateRepeatExportCmdUI(&option, ui, false);
    EXPECT_FALSE(ui.enabled);
    EXPECT_EQ(ui.text, "前回の書き出しを再実行(&R)...");
}

TEST(ExportSettingsFile, UseLastPathIsOnByDefaultAndStored) {
    TempDir dir;
    // The root folder and the setting are shared by the whole process. The test points the root at
    // its own empty folder and puts both back at the end, so that later tests do not read from a
    // folder that is gone.
    CIniFile::SetRootFolder(dir.Path().string());
    SetUseLastPathInFileDlg(true);
    // False loads and true stores. With no file in the folder yet, the load has to leave the
    // setting on.
    ExchangeExportSettings(false);
    EXPECT_TRUE(GetUseLastPathInFileDlg());
    SetUseLastPathInFileDlg(false);
    ExchangeExportSettings(true);
    EXPECT_EQ(CIniFile("Config\\General.ini").GetString("Export", "UseLastPathInFileDlg"), "0");
    // The value in memory is turned to the opposite of the stored one before loading; otherwise a
    // load that did nothing would pass as well.
    SetUseLastPathInFileDlg(true);
    ExchangeExportSettings(false);
    EXPECT_FALSE(GetUseLastPathInFileDlg());
    SetUseLastPathInFileDlg(true);
    CIniFile::SetRootFolder({});
}

// Walks a chunk stream and collects the tags. Each record is a two-byte tag and a four-byte size,
// both low byte first, then that many bytes of data. A record of size 1 moves "at" on by 7. The
// loop ends when fewer than six bytes are left, since no further header fits.
std::vector<uint16_t> Tags(const std::vector<uint8_t>& bytes) {
    std::vector<uint16_t> tags;
    for (size_t at = 0; at + 6 <= bytes.size();) {
        tags.push_back(uint16_t(bytes[at] | bytes[at + 1] << 8));
        const uint32_t size = uint32_t(bytes[at + 2] | bytes[at + 3] << 8 | bytes[at + 4] << 16 | bytes[at + 5] << 24);
        at += 6 + size;
    }
    return tags;
}

TEST(OptionRecords, ExportOptionWritesItsTagsInTableOrder) {
    CRuvo2DataExportOption option;
    CMemFile plain;
    CFileOperatorChunk writer(&plain);
    option.WriteChunks(writer);
    const std::vector<uint16_t> base = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009};
    EXPECT_EQ(Tags(plain.Data()), base);

    // The record for page information does not exist until it is asked for. Creating it adds the
    // tags from 2000 on behind the base tags, and a second memory file keeps the earlier output
    // out of the comparison.
    option.GetOrCreatePageDrawInfo().m_fontSize = 20;
    CMemFile withInfo;
    CFileOperatorChunk infoWriter(&withInfo);
    option.WriteChunks(infoWriter);
    std::vector<uint16_t> all = base;
    all.insert(all.end(), {2000, 2001, 2002, 2003, 2004});
    EXPECT_EQ(Tags(withInfo.Data()), all);
}

TEST(OptionRecords, ALonePageInformationTagCreatesTheRecordWithDefaults) {
    CMemFile file;
    CFileOperatorChunk writer(&file);
    writer.WriteChunkWord(1000, 301);
    writer.WriteChunkByte(4242, 9);  // unknown: skipped
    writer.WriteChunkByte(2004, 24);
    // The length is taken before going back to the start because ReadChunks is told how many bytes
    // belong to the record.
    const uint32_t size = uint32_t(file.GetLength());
    file.SeekToBegin();
    CFileOperator reader(&file);
    CRuvo2DataExportOption option;
    option.ReadChunks(reader, size);
    EXPECT_EQ(option.m_kind, 301);
    ASSERT_NE(option.GetPageDrawInfo(), nullptr);
    EXPECT_EQ(option.GetPageDrawInfo()->m_fontSize, 24);
    // Only the font size was in the stream, so the face and the first number show what a newly
    // created record holds.
    EXPECT_EQ(option.GetPageDrawInfo()->m_fontFace, "ＭＳ ゴシック");
    EXPECT_EQ(option.GetPageDrawInfo()->m_firstNumber, 0);

    CRuvo2DataSaveOption save;
    // Set to 1 beforehand so that the reset by InitForExport can be seen.
    save.m_transparent = 1;
    save.InitForExport(option);
    EXPECT_EQ(save.m_updateFileName, 0);
    EXPECT_EQ(save.m_transparent, 0);
}

}  // namespace

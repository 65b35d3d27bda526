// The file side of the capture frame window's documents: open, save, close,
// the recent files, XML import, work groups, the delay unit and the Qoz file.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>

#include "CaptureSamples.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureCommandPatterns.h"
#include "capture/CCaptureFrameDocuments.h"
#include "capture/CaptureArrays.h"
#include "capture/ICaptureFileDialogs.h"

namespace {

// Answers the file dialogs from lists set by the test and notes each question in asked, as
// settings, extension and, for saving, the proposed name, joined by "|". Tests can so check both
// what was asked and what came of it.
class ScriptedDialogs : public ICaptureFileDialogs {
public:
    std::vector<std::string> ChooseFilesToOpen(const std::string& settings, const CaptureFileType& type) override {
        asked.push_back(settings + "|" + type.extension);
        return opens;
    }
    std::string ChooseFileToSave(const std::string& settings, const CaptureFileType& type,
                                 const std::string& initialName) override {
        asked.push_back(settings + "|" + type.extension + "|" + initialName);
        // With no answer left the dialog acts as cancelled, the same as for an empty entry.
        if (saves.empty()) return {};
        std::string path = saves.front();
        saves.pop_front();
        return path;
    }
    std::vector<std::string> opens;
    std::deque<std::string> saves;  // an empty entry cancels
    std::vector<std::string> asked;
};

class CaptureFiles : public ::testing::Test {
protected:
    // Makes the document set the capture host, then writes a sample file that the tests open. A
    // failed ASSERT here keeps the test body from running without that file.
    void SetUp() override {
        m_previous = SetCaptureHost(&documents);
        documents.SetFileDialogs(&dialogs);
        ASSERT_TRUE(MakeSampleDocument()->SaveFile(Sample()));
    }
    // Runs before the members are destroyed, so the host pointer never outlives documents.
    void TearDown() override { SetCaptureHost(m_previous); }
    std::string Sample() const { return dir.File("sample.anm"); }
    // The titles in tab order. GetTitle(true) adds " *" to a modified document, so one comparison
    // checks order, names and marks.
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (int i = 0; i < documents.GetCount(); ++i) titles.push_back(documents.GetDocument(i).GetTitle(true));
        return titles;
    }
    void RunRefusedCommand() {
        // Removing the only pattern of an empty document is refused, yet the list counts as used.
        CCaptureData& data = documents.GetCurrentData();
        // The count is dropped on purpose. Marking a document as modified is a separate step,
        // AddChange, so this command leaves the list used but the title unmarked.
        int changes = 0;
        data.GetCommandList().Execute(new CCaptureCommandPatternRemove, false, &changes);
    }

    TempDir dir;
    RecordingHost host;
    ScriptedDialogs dialogs;
    CCaptureFrameDocuments documents;
    ICaptureHost* m_previous = nullptr;
};

TEST_F(CaptureFiles, OpenReplacesOnlyAnUntouchedUntitledDocument) {
    ASSERT_TRUE(documents.OpenFile(Sample()));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"sample.anm"}));
    EXPECT_EQ(documents.GetCurrentData().GetPatternCount(), 2);
    EXPECT_EQ(documents.GetRecentFiles().GetPaths(), (std::vector<std::string>{Sample()}));

    // The same file through another spelling opens no tab.
    ASSERT_TRUE(documents.OpenFile(dir.File("x/../sample.anm")));
    EXPECT_EQ(documents.GetCount(), 1);

    CCaptureFrameDocuments second;
    ICaptureHost* previous = SetCaptureHost(&second);
    CCaptureData& untitled = second.GetCurrentData();
    int changes = 0;
    // The refused command changes no pattern, but a used command list is enough to make the
    // document touched. OpenFile must then add a tab, giving two, instead of replacing it.
    untitled.GetCommandList().Execute(new CCaptureCommandPatternRemove, false, &changes);
    EXPECT_TRUE(untitled.GetCommandList().IsUsed());
    ASSERT_TRUE(second.OpenFile(Sample()));
    EXPECT_EQ(second.GetCount(), 2);
    // second ends with this test body, so the host is put back first.
    SetCaptureHost(previous);
}

TEST_F(CaptureFiles, PathsDifferingByCaseAreDifferentFiles) {
    ASSERT_TRUE(documents.OpenFile(Sample()));
    // Needs a file system that tells case apart. Where it does not, both names mean one file and
    // copy_file throws.
    std::filesystem::copy_file(Sample(), dir.File("SAMPLE.anm"));
    ASSERT_TRUE(documents.OpenFile(dir.File("SAMPLE.anm")));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"sample.anm", "SAMPLE.anm"}));
}

TEST_F(CaptureFiles, AFailedOpenLeavesTheTabsAndTheRecentFiles) {
    // Listed beforehand, so that the count of 0 below shows the failed open removing the entry and
    // not merely failing to add one.
    documents.GetRecentFiles().Add(dir.File("broken.anm"));
    // A bare header of version 0 and mode 0 that promises 200 body bytes, of which none follow.
    WriteAllBytes(dir.File("broken.anm"), {'R', 'U', 'V', 'O', '2', 'A', 'N', 'M', 0, 0, 0, 200, 0, 0, 0});
    EXPECT_FALSE(documents.OpenFile(dir.File("broken.anm")));
    EXPECT_EQ(documents.GetRecentFiles().GetCount(), 0);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Ruvo1.anm"}));
    EXPECT_FALSE(host.boxes.empty());
}

TEST_F(CaptureFiles, SaveAsNamesTheDocumentAndSaveClearsTheMark) {
    RunRefusedCommand();
    documents.GetCurrentData().AddChange(1);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Ruvo1.anm *"}));
    dialogs.saves = {dir.File("mine.anm")};
    // The document has no path yet, so Save turns into Save As and proposes the document's own
    // name, Ruvo1.anm. Afterwards the chosen file gives the title and heads the recent files.
    ASSERT_TRUE(documents.SaveDocument());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"mine.anm"}));
    EXPECT_EQ(dialogs.asked.back(), "Dialog\\File\\CapDataSave.ini|anm|Ruvo1.anm");
    EXPECT_EQ(documents.GetRecentFiles().GetAt(0), dir.File("mine.anm"));

    // A cancelled Save As keeps the name, the path and the mark.
    documents.GetCurrentData().AddChange(1);
    dialogs.saves = {""};
    EXPECT_FALSE(documents.SaveDocumentAs());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"mine.anm *"}));
}

TEST_F(CaptureFiles, ADelayUnitChangeMarksTheDocumentUntilSaved) {
    ASSERT_TRUE(documents.OpenFile(Sample()));
    // SetDelayUnit tells whether it changed anything: 1 leaves the document unmarked, while 3
    // marks it although no command ran.
    EXPECT_FALSE(documents.SetDelayUnit(1));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"sample.anm"}));
    EXPECT_TRUE(documents.SetDelayUnit(3));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"sample.anm *"}));
    // Sets the reply to the question that closing will ask. Cancel must keep the document open, as
    // the save below still needs it.
    host.Answer(IDCANCEL);
    EXPECT_FALSE(documents.CloseCurrentDocument());
    ASSERT_TRUE(documents.SaveDocument());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"sample.anm"}));
    // Read from disk into another document, so the 3 is known to be in the file and not just in
    // memory.
    CCaptureData reread;
    ASSERT_TRUE(reread.LoadFile(Sample()));
    EXPECT_EQ(reread.GetDelayUnit(), 3);
}

TEST_F(CaptureFiles, ClosingAsksAndTheLastLeavesAnUntitledDocument) {
    ASSERT_TRUE(documents.OpenFile(Sample()));
    documents.GetCurrentData().AddChange(1);
    host.Answer(IDNO);
    ASSERT_TRUE(documents.CloseCurrentDocument());
    EXPECT_EQ(host.boxes.back().text, "sample.anm への変更を保存しますか?");
    // The first document took the name Ruvo1 and the count goes on, although the sample had
    // replaced that document.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Ruvo2.anm"}));
}

TEST_F(CaptureFiles, CloseAllWithACancelledSaveAsKeepsEverything) {
    ASSERT_TRUE(documents.OpenFile(Sample()));
    documents.NewDocument();
    documents.GetCurrentData().AddChange(1);
    documents.ShowDocument(0);
    // Yes to saving Ruvo2 leads to Save As, since it has no path, and the empty entry cancels
    // that. The whole close is then called off: the sample stays open too, though it had nothing
    // to save, and the document in question becomes the current one, index 1.
    host.Answer(IDYES);
    dialogs.saves = {""};
    EXPECT_FALSE(documents.CloseAllDocuments());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"sample.anm", "Ruvo2.anm *"}));
    EXPECT_EQ(documents.GetCurrentIndex(), 1);

    host.Answer(IDNO);
    EXPECT_TRUE(documents.CloseAllDocuments());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Ruvo3.anm"}));
}

TEST_F(CaptureFiles, XmlImportStartsModifiedWithoutAPath) {
    auto sample = MakeSampleDocument();
    ASSERT_TRUE(sample->ExportXml(dir.File("walk.xml")));
    ASSERT_TRUE(documents.ImportXmlFile(dir.File("walk.xml")));
    // The name comes from the XML file with the extension changed to anm. The path stays empty, so
    // a later Save asks for a name and cannot write over the XML.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"walk.anm *"}));
    EXPECT_TRUE(documents.GetCurrentData().GetPath().empty());
    EXPECT_EQ(documents.GetRecentFiles().GetCount(), 0);
    dialogs.saves = {""};
    EXPECT_FALSE(documents.SaveDocument());
    EXPECT_EQ(dialogs.asked.back(), "Dialog\\File\\CapDataSave.ini|anm|walk.anm");

    // Well-formed XML with a foreign root element: it is refused for its content, and no tab is
    // added.
    WriteAllBytes(dir.File("other.xml"), {'<', 'a', '>', '<', '/', 'a', '>'});
    EXPECT_FALSE(documents.ImportXmlFile(dir.File("other.xml")));
    EXPECT_EQ(host.boxes.back().text, "このXMLはキャプチャデータではありません。\n\n" + dir.File("other.xml"));
    EXPECT_EQ(documents.GetCount(), 1);
}

TEST_F(CaptureFiles, WorkGroupsSkipUntitledDocumentsAndListMissingFiles) {
    ASSERT_TRUE(documents.OpenFile(Sample()));
    documents.NewDocument();
    int current = 0;
    EXPECT_EQ(documents.CollectOpenFiles(&current), (std::vector<std::string>{Sample()}));
    // The untitled document is current but not in the list, so no index fits and -1 is given.
    // Starting current at another value shows that the call really writes it.
    EXPECT_EQ(current, -1);
    documents.ShowDocument(0);
    documents.CollectOpenFiles(&current);
    EXPECT_EQ(current, 0);

    CCaptureFrameDocuments restored;
    std::vector<std::string> missing;
    // The 1 counts in the list as given. With gone.anm missing, the sample ends up as tab 0 and
    // must still be the current one.
    restored.RestoreOpenFiles({dir.File("gone.anm"), Sample()}, 1, missing);
    EXPECT_EQ(missing, (std::vector<std::string>{dir.File("gone.anm")}));
    EXPECT_EQ(restored.GetCount(), 1);
    EXPECT_EQ(restored.GetCurrentData().GetName(), "sample.anm");
}

// Builds one pattern with a frame of one part and a frame of three, all parts alike, so a reader
// that loses its place between frames shows up in the counts.
std::unique_ptr<CCaptureData> TwoFrames(int rotate) {
    auto doc = std::make_unique<CCaptureData>();
    CCapturePattern& pattern = *doc->GetPattern(doc->AddPattern());
    for (int parts : {1, 3}) {
        auto* frame = new CCaptureFrame;
        pattern.AppendFrame(frame);
        for (int k = 0; k < parts; ++k) {
            auto* part = new CCapturePart;
            frame->AppendPart(part);
            part->m_dest = CPoint(-2, 7);
            part->m_invert = 3;
            part->m_rotate = uint8_t(rotate);
            // Left, top, right, bottom: the width is 20 - 4 = 16 and the height 13 - 5 = 8, which
            // are the numbers the file is expected to hold.
            part->m_srcRect = CRect(4, 5, 20, 13);
        }
    }
    // Makes the pattern current. An empty document, without one, gives an empty Qoz file in the
    // test further below.
    SelectOnly(doc->GetPatterns(), 0, false);
    return doc;
}

TEST_F(CaptureFiles, QozFileHoldsFramesPartsAndClockwiseDegrees) {
    for (auto [code, degrees] : std::vector<std::pair<int, uint32_t>>{{20, 270}, {22, 90}, {11, 180}, {0, 0}}) {
        const std::string path = dir.File("out.qoz");
        ASSERT_TRUE(WriteQozFile(path, *TwoFrames(code), [](const CRuvo2View*) { return 5; }));
        const std::vector<uint8_t> bytes = ReadAllBytes(path);
        // 4 bytes for the frame count, then for each frame 4 for its part count and 36 for each
        // part: 4 + (4 + 36) + (4 + 3 * 36) = 156.
        ASSERT_EQ(bytes.size(), 156u);
        auto field = [&](size_t index) {
            uint32_t value = 0;
            // memcpy reads a 32-bit value from the byte vector without breaking the alignment and
            // aliasing rules.
            std::memcpy(&value, &bytes[index * 4], 4);
            return value;
        };
        EXPECT_EQ(field(0), 2u);
        EXPECT_EQ(field(1), 1u);
        // Nine fields: position, source corner, width and height, invert, degrees and the view's
        // number. The parts were given no view, so the last is -1 and not the 5 that the callback
        // returns. Negative numbers appear as their unsigned 32-bit pattern.
        const std::vector<uint32_t> part{uint32_t(-2), 7, 4, 5, 16, 8, 3, degrees, uint32_t(-1)};
        for (size_t i = 0; i < part.size(); ++i) EXPECT_EQ(field(2 + i), part[i]) << code << " field " << i;
        // Fields 2 to 10 hold the only part of the first frame, so 11 is the part count of the
        // second.
        EXPECT_EQ(field(11), 3u);
    }
}

TEST_F(CaptureFiles, AQozFileReplacesTheOldOneWhole) {
    // The folder "none" does not exist, so the file cannot be opened and the call reports it.
    EXPECT_FALSE(WriteQozFile(dir.File("none/out.qoz"), *TwoFrames(0), [](const CRuvo2View*) { return 0; }));
    EXPECT_EQ(host.boxes.back().text, "ファイルのオープンに失敗しました。");

    const std::string path = dir.File("keep.qoz");
    // Longer than the new content, so old bytes left behind would show. A document without
    // patterns writes no bytes at all, not even a frame count, and this still counts as success.
    WriteAllBytes(path, std::vector<uint8_t>(400, 0xAB));
    CCaptureData empty;
    ASSERT_TRUE(WriteQozFile(path, empty, [](const CRuvo2View*) { return 0; }));
    EXPECT_TRUE(ReadAllBytes(path).empty());
    EXPECT_EQ(std::filesystem::directory_iterator(dir.File("")) != std::filesystem::directory_iterator(), true);
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("")))
        EXPECT_EQ(entry.path().string().find("_temporary_"), std::string::npos);
}

}  // namespace

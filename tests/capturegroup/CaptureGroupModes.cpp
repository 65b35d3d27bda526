// The two modes of the capture-group window: untitled names, opening and
// importing beside or in place of an untouched document, closing, moving,
// the open paths and the save question.
#include <gtest/gtest.h>

#include "../view/ViewHarness.h"
#include "CaptureGroupSamples.h"
#include "capture/CCaptureCommand.h"
#include "capture/CCaptureCommandList.h"
#include "capturegroup/CCaptureGroupMode.h"
#include "core/CXMLParser_.h"

namespace {

// Drives the group and sequence modes as lists of open documents and checks names, order, current
// index and paths after opening, importing, closing and moving. An untitled document gives way to
// an opened file as long as no command has run in it; Nothing is a command that succeeds without
// changing anything, which is enough to end that state. The last fixture checks the question put
// to the user before saving while the source image has no file.
struct Nothing : CCaptureCommand {
    bool Execute() override { return true; }
};

class CaptureGroupModeTest : public ::testing::Test {
protected:
    // Uses EXPECT because a gtest ASSERT returns without a value and so cannot stand in a function
    // returning a string.
    std::string SavedGroupFile(const std::string& name) {
        const std::string path = dir.File(name);
        EXPECT_TRUE(MakeSampleGroupData()->SaveFile(path));
        return path;
    }
    std::vector<std::string> Names(const CCaptureGroupMode& mode) {
        std::vector<std::string> names;
        for (int i = 0; i < mode.GetDocumentCount(); ++i) names.push_back(mode.GetDocument(i)->GetName());
        return names;
    }

    TempDir dir;
    RecordingHost host;
    // Declared before the modes, so the window is installed as host before they are built and is
    // removed after they are gone.
    RecordingGroupHost window;
    CCaptureGroupModeGroup groups;
    CCaptureGroupModeSequence sequences;
};

TEST_F(CaptureGroupModeTest, OpeningReplacesOnlyAnUntouchedUntitledDocument) {
    groups.NewDocument(true);
    EXPECT_EQ(groups.GetCurrentDocument()->GetName(), "Ruvo1.cgg");
    EXPECT_EQ(window.log, (std::vector<std::string>{"show group", "group change", "lists"}));
    const std::string a = SavedGroupFile("a.cgg");
    // The untouched Ruvo1.cgg is replaced. The second file goes beside a.cgg, which came from
    // disk, and a failed open leaves the list at two.
    ASSERT_TRUE(groups.OpenDocument(a));
    EXPECT_EQ(Names(groups), std::vector<std::string>{"a.cgg"});
    EXPECT_EQ(groups.GetCurrentDocument()->GetPath(), a);
    EXPECT_FALSE(groups.GetCurrentDocument()->IsModified());
    ASSERT_TRUE(groups.OpenDocument(SavedGroupFile("b.cgg")));
    EXPECT_EQ(Names(groups), (std::vector<std::string>{"a.cgg", "b.cgg"}));
    EXPECT_EQ(groups.GetCurrentIndex(), 1);
    EXPECT_FALSE(groups.OpenDocument(dir.File("missing.cgg")));
    EXPECT_EQ(groups.GetDocumentCount(), 2);

    // An untitled document whose command was undone has been used.
    CCaptureGroupModeGroup used;
    // Numbering belongs to the mode object, so this one starts again at Ruvo1.
    used.NewDocument(false);
    CCaptureCommandList& list = used.GetCurrentDocument()->GetCommandList();
    ASSERT_TRUE(list.Execute(new Nothing, false));
    ASSERT_TRUE(list.Undo());
    ASSERT_TRUE(used.OpenDocument(a));
    EXPECT_EQ(Names(used), (std::vector<std::string>{"Ruvo1.cgg", "a.cgg"}));
}

TEST_F(CaptureGroupModeTest, ImportedXmlIsNamedAfterItsFileAndModified) {
    sequences.NewDocument(true);
    const std::string xml = dir.File("walk.xml");
    ASSERT_TRUE(MakeSampleSequence()->ExportXml(xml));
    CXMLParser_ root;
    ASSERT_TRUE(root.Load(xml));
    // The path supplies the name, with the extension changed to cgs, but is not kept as the
    // document's path. The title is marked modified because nothing has been saved as cgs yet.
    ASSERT_TRUE(sequences.ImportXml(xml, root));
    EXPECT_EQ(Names(sequences), std::vector<std::string>{"walk.cgs"});
    EXPECT_TRUE(sequences.GetCurrentDocument()->GetPath().empty());
    EXPECT_EQ(sequences.GetCurrentDocument()->GetTitle(true), "walk.cgs *");
    EXPECT_EQ(sequences.GetCurrentSequenceData()->GetFrameCount(), 4);
    EXPECT_FALSE(groups.ImportXml(xml, root));  // no group data in it
    EXPECT_EQ(groups.GetDocumentCount(), 0);
}

TEST_F(CaptureGroupModeTest, ClosingKeepsADocumentAndACurrentOne) {
    groups.NewDocument(false);
    // Closing the last document puts a new untitled one in its place. The number goes on to 2
    // instead of reusing 1.
    groups.CloseCurrentDocument();
    EXPECT_EQ(Names(groups), std::vector<std::string>{"Ruvo2.cgg"});
    groups.NewDocument(false);
    groups.NewDocument(false);
    EXPECT_EQ(groups.GetCurrentIndex(), 2);
    // Closing Ruvo4 at the end moves the current index back from 2 to 1.
    groups.CloseCurrentDocument();
    EXPECT_EQ(Names(groups), (std::vector<std::string>{"Ruvo2.cgg", "Ruvo3.cgg"}));
    EXPECT_EQ(groups.GetCurrentIndex(), 1);
    groups.NewDocument(false);
    groups.SelectDocument(0, false);
    // Closing at the front keeps index 0, which now means Ruvo3.
    groups.CloseCurrentDocument();
    EXPECT_EQ(Names(groups), (std::vector<std::string>{"Ruvo3.cgg", "Ruvo5.cgg"}));
    EXPECT_EQ(groups.GetCurrentIndex(), 0);
    groups.MoveDocument(0, 1);
    EXPECT_EQ(Names(groups), (std::vector<std::string>{"Ruvo5.cgg", "Ruvo3.cgg"}));
    EXPECT_EQ(groups.GetCurrentIndex(), 0);
}

TEST_F(CaptureGroupModeTest, OpenPathsListTheCurrentOne) {
    groups.NewDocument(false);
    ASSERT_TRUE(groups.OpenDocument(SavedGroupFile("a.cgg")));
    groups.NewDocument(false);
    // Each open replaces the untitled document made just before it, so two files remain and b.cgg
    // is current at index 1.
    ASSERT_TRUE(groups.OpenDocument(SavedGroupFile("b.cgg")));
    CaptureGroupPathList list;
    groups.CollectPaths(list);
    EXPECT_EQ(list.paths, (std::vector<std::string>{dir.File("a.cgg"), dir.File("b.cgg")}));
    EXPECT_EQ(list.current, 1);
    EXPECT_EQ(groups.GetFilterDescription(), "CGG - キャプチャグループ用グループデータファイル");
    EXPECT_EQ(sequences.GetFilterDescription(), "CGS - キャプチャグループ用シーケンスデータファイル");
}

class CaptureGroupSaveQuestionTest : public ViewTest {};

TEST_F(CaptureGroupSaveQuestionTest, AnUnsavedSourceImageAsksFirst) {
    HarnessView& v = Open("無題1");
    CCaptureGroupModeGroup mode;
    mode.NewDocument(false);
    EXPECT_TRUE(mode.CanSave());  // no source image
    mode.GetCurrentGroupData()->SetSource(&v.view, {});
    // Answering no stops the save and answering yes lets it go on, with one box each time. Once
    // the image has a path no question is asked, so the count stays at 2.
    host.Answer(IDNO);
    EXPECT_FALSE(mode.CanSave());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text,
              "元画像が保存されていないため、ファイルパス情報は書き出されません。\n\n保存を続行しますか？");
    EXPECT_EQ(host.boxes[0].type, unsigned(MB_YESNO | MB_ICONINFORMATION));
    host.Answer(IDYES);
    EXPECT_TRUE(mode.CanSave());
    v.document.SetPathName(dir.File("saved.png"));
    EXPECT_TRUE(mode.CanSave());
    EXPECT_EQ(host.boxes.size(), 2u);
}

}  // namespace

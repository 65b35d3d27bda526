// The documents of the capture-group window: files across the two modes,
// undo and redo, the delay unit, the group search and the part transforms.
#include <gtest/gtest.h>

#include <fstream>

#include "../view/ViewHarness.h"
#include "CaptureGroupSamples.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CaptureLimits.h"
#include "capture/ICaptureFileDialogs.h"
#include "capturegroup/CCaptureGroupCommandGroups.h"
#include "capturegroup/CCaptureGroupDocuments.h"
#include "capturegroup/CaptureGroupCellEdits.h"
#include "core/CanvasLimits.h"

namespace {

// Answers the file dialogs from lists filled by a test, so that no window opens. A save question
// takes the first name left in saveAs; with none left it returns an empty path, which stands for a
// cancelled dialog.
struct ScriptedDialogs : ICaptureFileDialogs {
    std::vector<std::string> ChooseFilesToOpen(const std::string&, const CaptureFileType&) override { return open; }
    std::string ChooseFileToSave(const std::string&, const CaptureFileType& type, const std::string&) override {
        // Recorded before the empty check, so a cancelled question leaves its extension in types
        // too.
        types.push_back(type.extension);
        if (saveAs.empty()) return {};
        std::string path = saveAs.front();
        saveAs.erase(saveAs.begin());
        return path;
    }
    std::vector<std::string> open, saveAs, types;
};

class CaptureGroupDocumentsTest : public ::testing::Test {
protected:
    std::string SavedGroupFile(const std::string& name) {
        const std::string path = dir.File(name);
        // EXPECT and not ASSERT, because the fatal gtest macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(MakeSampleGroupData()->SaveFile(path));
        return path;
    }
    std::string SavedSequenceFile(const std::string& name) {
        const std::string path = dir.File(name);
        EXPECT_TRUE(MakeSampleSequence()->SaveFile(path));
        return path;
    }
    std::string Title() { return docs.GetCurrentDocument().GetTitle(true); }
    CCaptureGroupGroupData& Groups() { return *docs.GetCurrentGroupData(); }

    TempDir dir;
    RecordingHost host;
    ScriptedDialogs dialogs;
    // Declared last and so destroyed first: docs may hold the pointer given to SetFileDialogs, and
    // the dialogs, the host and the folder must still exist while it goes away.
    CCaptureGroupDocuments docs;
};

TEST_F(CaptureGroupDocumentsTest, OpeningSwitchesModeAndFindsTheSameFileOnlyByItsExactPath) {
    EXPECT_EQ(Title(), "Ruvo1.cgg");
    const std::string walk = SavedSequenceFile("walk.cgs");
    ASSERT_TRUE(docs.OpenFile(walk));
    EXPECT_TRUE(docs.IsSequenceShown());
    EXPECT_EQ(docs.GetSequenceMode().GetDocumentCount(), 1);  // the untouched Ruvo1.cgs went
    EXPECT_EQ(Title(), "walk.cgs");
    docs.NewDocument();
    // NewDocument has just made a second document current. The dotted spelling resolves to the
    // path that is already open, so the count stays at 2 and index 0 is shown again instead of a
    // second copy being loaded.
    ASSERT_TRUE(docs.OpenFile(dir.File("./sub/../walk.cgs")));
    EXPECT_EQ(docs.GetSequenceMode().GetDocumentCount(), 2);
    EXPECT_EQ(docs.GetSequenceMode().GetCurrentIndex(), 0);
    EXPECT_EQ(docs.GetRecentFiles().GetAt(0), walk);

    // Another letter case names another file.
    std::filesystem::copy_file(walk, dir.File("WALK.cgs"));
    // The copy above needs a file system that tells letter cases apart. On another one WALK.cgs
    // already exists and copy_file throws.
    ASSERT_TRUE(docs.OpenFile(dir.File("WALK.cgs")));
    EXPECT_EQ(docs.GetSequenceMode().GetDocumentCount(), 3);

    // The test does not create image.png, yet the box speaks of the format and not of a missing
    // file: the extension is judged first. The refusal also leaves the shown mode alone.
    EXPECT_FALSE(docs.OpenFile(dir.File("image.png")));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "このファイル形式には対応していません。\n\n" + dir.File("image.png"));
    EXPECT_TRUE(docs.IsSequenceShown());
}

TEST_F(CaptureGroupDocumentsTest, AnEditedAndUndoneUntitledDocumentStaysAndClosingTheLastMakesANewOne) {
    ASSERT_TRUE(docs.ExecuteCommand(std::make_unique<CCaptureGroupCommandGroupAdd>(), true));
    EXPECT_EQ(Title(), "Ruvo1.cgg *");
    ASSERT_TRUE(docs.Undo());
    // Undo back to the starting state takes the star away, and Redo brings it back. The mark
    // follows the position in the command list, not merely the fact that something was edited.
    EXPECT_EQ(Title(), "Ruvo1.cgg");
    ASSERT_TRUE(docs.Redo());
    EXPECT_EQ(Title(), "Ruvo1.cgg *");
    ASSERT_TRUE(docs.Undo());
    ASSERT_TRUE(docs.OpenFile(SavedGroupFile("a.cgg")));
    // An untitled document is replaced by an opened file only while it is untouched. This one
    // shows no star but has been edited, so it stays beside a.cgg and the count is 2.
    EXPECT_EQ(docs.GetGroupMode().GetDocumentCount(), 2);

    ASSERT_TRUE(docs.CloseCurrentDocument());
    ASSERT_TRUE(docs.CloseCurrentDocument());
    EXPECT_EQ(docs.GetGroupMode().GetDocumentCount(), 1);
    // The mode is not left without a document: closing the last one creates another. Its number
    // goes on from the one already given out, so the title is Ruvo2 and not Ruvo1 again.
    EXPECT_EQ(Title(), "Ruvo2.cgg");
}

TEST_F(CaptureGroupDocumentsTest, SaveAllSavesGroupsThenSequencesAndEndsInSequenceMode) {
    docs.SetFileDialogs(&dialogs);
    ASSERT_TRUE(docs.ExecuteCommand(std::make_unique<CCaptureGroupCommandGroupAdd>(), true));
    docs.SetMode(true);
    ASSERT_TRUE(docs.SetDelayUnit(5));
    EXPECT_EQ(Title(), "Ruvo1.cgs *");
    // The delay unit marks the document as modified without entering the command list. The
    // modified state therefore cannot be worked out from the list alone.
    EXPECT_FALSE(docs.GetCurrentDocument().GetCommandList().IsUsed());
    // Back to group mode before saving, so that ending in sequence mode is the work of
    // SaveAllDocuments and not left over from the steps above.
    docs.SetMode(false);
    // The names are handed out from the front, so their order must match the order of the
    // questions: the group document first, then the sequence.
    dialogs.saveAs = {dir.File("g.cgg"), dir.File("s.cgs")};
    ASSERT_TRUE(docs.SaveAllDocuments(false));
    EXPECT_EQ(dialogs.types, (std::vector<std::string>{"cgg", "cgs"}));
    EXPECT_TRUE(docs.IsSequenceShown());
    EXPECT_EQ(Title(), "s.cgs");
    // Read back from disk through a separate object, which shows that the unit reached the file
    // and not just the open document.
    CCaptureGroupSequenceData reread;
    ASSERT_TRUE(reread.LoadFile(dir.File("s.cgs")));
    EXPECT_EQ(reread.GetDelayUnit(), 5);
    EXPECT_TRUE(std::filesystem::exists(dir.File("g.cgg")));

    // A cancelled save keeps the document modified.
    ASSERT_TRUE(docs.SetDelayUnit(2));
    docs.NewDocument();
    // NewDocument made another document current; the modified s.cgs at index 0 must be shown
    // again, since closing acts on the current document.
    docs.ShowDocument(true, 0);
    // The answer has to be set before the close, which asks its question while it runs.
    host.Answer(IDCANCEL);
    EXPECT_FALSE(docs.CloseCurrentDocument());
    EXPECT_EQ(Title(), "s.cgs *");
}

TEST_F(CaptureGroupDocumentsTest, WorkGroupsReopenWhatExistsAndXmlImportsWithoutPath) {
    const std::string a = SavedGroupFile("a.cgg"), b = SavedGroupFile("b.cgg");
    // The 2 is the index of the current file in the requested list, here b.cgg.
    CaptureGroupPathList groups{{a, dir.File("gone.cgg"), b}, 2}, sequences;
    std::vector<std::string> missing;
    docs.RestoreOpenFiles(groups, sequences, missing);
    EXPECT_EQ(missing, std::vector<std::string>{dir.File("gone.cgg")});
    EXPECT_EQ(Title(), "b.cgg");
    CaptureGroupPathList collectedGroups, collectedSequences;
    docs.CollectOpenFiles(collectedGroups, collectedSequences);
    EXPECT_EQ(collectedGroups.paths, (std::vector<std::string>{a, b}));
    // The index counts only the files that were really opened: with gone.cgg dropped, b.cgg moves
    // from 2 to 1.
    EXPECT_EQ(collectedGroups.current, 1);

    ASSERT_TRUE(MakeSampleSequence()->ExportXml(dir.File("walk.xml")));
    ASSERT_TRUE(docs.ImportXmlFile(dir.File("walk.xml")));
    EXPECT_TRUE(docs.IsSequenceShown());
    EXPECT_EQ(Title(), "walk.cgs *");
    // An import takes its title from the XML name with the mode's own extension, but it is not
    // tied to that file: the path stays empty and the document starts out modified.
    EXPECT_TRUE(docs.GetCurrentDocument().GetPath().empty());
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the import reads it. The XML is well formed; only its root element is wrong.
    std::ofstream(dir.File("other.xml")) << "<?xml version=\"1.0\"?><Other/>";
    EXPECT_FALSE(docs.ImportXmlFile(dir.File("other.xml")));
    EXPECT_EQ(host.boxes.back().text, "グループデータ/シーケンスデータではありません。\n\n" + dir.File("other.xml"));
}

TEST_F(CaptureGroupDocumentsTest, FindGroupByNumberOrByNameNeverTheCurrentGroup) {
    CCaptureGroupGroupData& data = Groups();
    // Fourteen additions make sure that index 12 exists for the search by number.
    for (int i = 0; i < 14; ++i) data.AddGroup();
    data.GetGroup(3)->m_name = "x1a";
    data.GetGroup(9)->m_name = "歩き1a";
    data.SelectGroup(0, false);
    // A text that is a number finds the group with that index. A text such as "1a" is looked for
    // inside the names instead, starting after the current group.
    EXPECT_EQ(docs.FindGroup("12", 1), 12);
    EXPECT_EQ(docs.FindGroup("1a", 1), 3);
    data.SelectGroup(3, false);
    EXPECT_EQ(docs.FindGroup("1a", 1), 9);
    // Backwards from 3 there is no other match down to 0, so the search wraps around to the end
    // and arrives at 9. The current group 3 matches as well but is passed over.
    EXPECT_EQ(docs.FindGroup("1a", -1), 9);
    EXPECT_EQ(docs.FindGroup("歩", 1), 9);
    // This is the first UTF-8 byte of the character found just above. A plain byte search would
    // hit group 9 here, so names must be compared by whole characters.
    EXPECT_EQ(docs.FindGroup("\xe6", 1), -1);  // a lone lead byte is no character of any name
    data.SelectGroup(12, false);
    EXPECT_EQ(docs.FindGroup("12", 1), -1);
    EXPECT_EQ(docs.FindGroup("", 1), -1);
}

// Puts two selected 2x2 parts into opposite corners of an 8x8 box. The box decides where a
// transform sends them: a part at x lands at 8 - 2 - x when mirrored, so 0 and 6 change places.
class TransformTest : public CaptureGroupDocumentsTest {
protected:
    void SetUp() override {
        group = Groups().GetGroup(Groups().AddGroup());
        left = AddGroupPart(*group, CPoint(0, 0), CSize(2, 2));
        right = AddGroupPart(*group, CPoint(6, 6), CSize(2, 2));
        left->SetSelected(true);
        right->SetSelected(true);
    }
    CCaptureGroupGroup* group = nullptr;
    CCaptureGroupPart* left = nullptr;
    CCaptureGroupPart* right = nullptr;
};

TEST_F(TransformTest, FlipsMirrorPositionsAndCodes) {
    left->m_rotate = 10;
    // The part's own codes change along with its position: invert gains 1, and a rotate code of 10
    // becomes its mirrored counterpart 12. Only x moves, so part 0 goes from (0,0) to (6,0).
    ASSERT_TRUE(docs.TransformSelectedParts(CCaptureGroupDocuments::ID_FLIP_H));
    EXPECT_EQ(group->GetPart(0)->m_dest, CPoint(6, 0));
    EXPECT_EQ(group->GetPart(1)->m_dest, CPoint(0, 6));
    EXPECT_EQ(group->GetPart(0)->m_invert, 1);
    EXPECT_EQ(group->GetPart(0)->m_rotate, 12);
    // Works on the result of the first flip: y goes from 0 to 6 and invert from 1 to 3, since the
    // vertical flip adds 2.
    ASSERT_TRUE(docs.TransformSelectedParts(CCaptureGroupDocuments::ID_FLIP_V));
    EXPECT_EQ(group->GetPart(0)->m_dest, CPoint(6, 6));
    EXPECT_EQ(group->GetPart(0)->m_invert, 3);
    EXPECT_EQ(Title(), "Ruvo1.cgg *");
    // Each transform is one undo step for both parts together, so two undos bring back positions
    // and codes.
    ASSERT_TRUE(docs.Undo());
    ASSERT_TRUE(docs.Undo());
    EXPECT_EQ(group->GetPart(0)->m_dest, CPoint(0, 0));
    EXPECT_EQ(group->GetPart(0)->m_rotate, 10);
}

TEST_F(TransformTest, FourRightTurnsRestoreASquareGroupAndLockedOrUnusedPartsStay) {
    for (int mode : {0, 1}) {
        // The second pass starts from whatever the first one left, which works only because four
        // turns restore everything.
        Groups().GetCoordinateSystem().SetMode(mode);
        for (int turn = 0; turn < 4; ++turn)
            ASSERT_TRUE(docs.TransformSelectedParts(CCaptureGroupDocuments::ID_TURN_RIGHT));
        EXPECT_EQ(group->GetPart(0)->m_dest, CPoint(0, 0));
        EXPECT_EQ(group->GetPart(1)->m_dest, CPoint(6, 6));
        EXPECT_EQ(group->GetPart(0)->m_rotate, 0);
    }
    Groups().GetCoordinateSystem().SetMode(0);
    // A left turn in the 8x8 box sends (x, y) to (y, 6 - x): part 0 goes from (0,0) to (0,6), and
    // part 1 from (6,6) to (6,0).
    ASSERT_TRUE(docs.TransformSelectedParts(CCaptureGroupDocuments::ID_TURN_LEFT));
    EXPECT_EQ(group->GetPart(0)->m_dest, CPoint(0, 6));
    EXPECT_EQ(group->GetPart(0)->m_rotate, 10);
    // Both fields are set directly and not through commands. Another left turn would move either
    // part, to (6,6) and (0,0), so unchanged positions prove that a lock or a cleared use flag
    // keeps a part out.
    left->m_lock = 1;
    right->m_use = 0;
    const CPoint keptLeft = left->m_dest, keptRight = right->m_dest;
    docs.TransformSelectedParts(CCaptureGroupDocuments::ID_TURN_LEFT);
    EXPECT_EQ(group->GetPart(0)->m_dest, keptLeft);
    EXPECT_EQ(group->GetPart(0)->m_rotate, 10);
    EXPECT_EQ(group->GetPart(1)->m_dest, keptRight);
}

TEST_F(CaptureGroupDocumentsTest, TheSummaryAddsEveryFrameInMillisecondsAndInTheUnit) {
    docs.SetMode(true);
    docs.GetSequenceMode().CloseCurrentDocument();
    auto sample = MakeSampleSequence();
    ASSERT_TRUE(sample->SaveFile(dir.File("s.cgs")));
    ASSERT_TRUE(docs.OpenFile(dir.File("s.cgs")));
    EXPECT_EQ(docs.GetSequenceSummary(), "1000(ms) / 10(dly)");
    // Thousands of frames of the longest delay add up beyond 32 bits.
    CCaptureGroupSequenceData& data = *docs.GetCurrentSequenceData();
    while (data.GetFrameCount() > 0) data.GetFrames().RemoveElement(0, true);
    // At this unit one delay step equals one millisecond, so both figures of the summary must
    // agree.
    data.SetDelayUnit(2);
    for (int i = 0; i < 4000; ++i) {
        auto* frame = new CCaptureGroupFrame;
        // The delay is set after the frame is appended, so the list must hold this very object.
        // The loop does not delete it.
        data.AppendFrame(frame);
        frame->SetDelayRaw(3932100);
    }
    // The summary has six raw steps to a millisecond: 3932100 / 6 = 655350 ms a frame, times 4000
    // = 2621400000, more than a signed 32-bit value holds. The raw sum, 15728400000, does not fit
    // unsigned 32 bits either.
    EXPECT_EQ(docs.GetSequenceSummary(), "2621400000(ms) / 2621400000(dly)");
}

}  // namespace

namespace {

TEST_F(TransformTest, CellEditsClampAndALockedPartTakesOnlyItsLockToggle) {
    struct Case {
        int column, typed, stored;
    };
    // Columns 5 and 6 stop at 8000 on both sides of zero and column 11 at 0. Columns 15 and 16 run
    // from 1 to the limit itself, while 13 and 14 end one below it, at 7999.
    for (const Case& c : {Case{5, 9000, 8000}, Case{6, -9000, -8000}, Case{11, -5, 0}, Case{15, 0, 1},
                          Case{16, 9000, 8000}, Case{14, 9000, 7999}, Case{13, 9000, 7999}}) {
        const CCaptureGroupPart& part = *group->GetPart(0);
        ASSERT_TRUE(docs.ExecuteCommand(MakeCaptureGroupPartIntEdit(part, 0, c.column, c.typed), false)) << c.column;
        int value = 0;
        ASSERT_TRUE(ReadCaptureGroupPartInt(*group->GetPart(0), c.column, value));
        EXPECT_EQ(value, c.stored) << c.column;
        // Typing the same value again clamps to what is already stored. The edit builder then
        // returns null, so a cell entry that changes nothing leaves no undo step.
        EXPECT_EQ(MakeCaptureGroupPartIntEdit(*group->GetPart(0), 0, c.column, c.typed), nullptr) << c.column;
    }
    // The configured image limits bound the same cells, each by its own axis.
    SetCanvasLimits({12000, 9000});
    // Unequal limits show which axis a column belongs to: 5, 13 and 15 follow the 12000, while 6,
    // 14 and 16 follow the 9000.
    for (const Case& c : {Case{5, 20000, 12000}, Case{6, -20000, -9000}, Case{15, 20000, 12000}, Case{16, 20000, 9000},
                          Case{13, 20000, 11999}, Case{14, 20000, 8999}}) {
        const CCaptureGroupPart& part = *group->GetPart(0);
        ASSERT_TRUE(docs.ExecuteCommand(MakeCaptureGroupPartIntEdit(part, 0, c.column, c.typed), false)) << c.column;
        int value = 0;
        ASSERT_TRUE(ReadCaptureGroupPartInt(*group->GetPart(0), c.column, value));
        EXPECT_EQ(value, c.stored) << c.column;
    }
    // The limits are set by a free function and not kept in docs, so values left behind would
    // reach tests that run later.
    SetCanvasLimits({});
    // Moves the palette index off -1, so that the next choice is a real change whatever the part
    // started with.
    ASSERT_TRUE(docs.ExecuteCommand(MakeCaptureGroupPartChoice(*left, 0, 17, 2), false));
    ASSERT_TRUE(docs.ExecuteCommand(MakeCaptureGroupPartChoice(*group->GetPart(0), 0, 17, -1), false));
    EXPECT_EQ(group->GetPart(0)->m_paletteIndex, -1);
    EXPECT_EQ(GetCaptureGroupPartCellText(Groups(), *group->GetPart(0), 17), "未指定");

    // Column 3 is the lock itself. Once it is set, the other builders return null, but its own
    // toggle must still work or the part could not be unlocked.
    ASSERT_TRUE(docs.ExecuteCommand(MakeCaptureGroupPartToggle(*group->GetPart(0), 0, 3), true));
    const CCaptureGroupPart& locked = *group->GetPart(0);
    EXPECT_EQ(MakeCaptureGroupPartIntEdit(locked, 0, 5, 1), nullptr);
    EXPECT_EQ(MakeCaptureGroupPartChoice(locked, 0, 8, 1), nullptr);
    EXPECT_EQ(MakeCaptureGroupPartToggle(locked, 0, 2), nullptr);
    EXPECT_NE(MakeCaptureGroupPartToggle(locked, 0, 3), nullptr);
}

TEST_F(CaptureGroupDocumentsTest, FrameCellsClampAndStarFlipsTheRelativeFlag) {
    CCaptureGroupFrame frame;
    frame.m_x = CFrameInt(15);
    auto toggled = MakeCaptureGroupFrameRelativeToggle(frame, 0, 4);
    EXPECT_NE(toggled, nullptr);
    EXPECT_EQ(MakeCaptureGroupFrameRelativeToggle(frame, 0, 6), nullptr);
    // The frame already holds 15, so there is nothing to do and no command.
    EXPECT_EQ(MakeCaptureGroupFrameIntEdit(frame, 0, 4, 15, 2), nullptr);
    // An index that is too large is clamped and not refused. The result still differs from the
    // present 0, so a command comes back.
    EXPECT_NE(MakeCaptureGroupFrameIntEdit(frame, 0, 3, 70000, 2), nullptr);
    EXPECT_EQ(MakeCaptureGroupFrameIntEdit(frame, 0, 3, -3, 2), nullptr);  // clamped to 0, the index it has
    EXPECT_EQ(GetCaptureGroupFrameCellText(nullptr, frame, 3, 2), "0");
}

}  // namespace

// The capture list commands: group-aware moves, removal and replication,
// pastes, property exchanges, and every command's undo and redo giving back
// the exact document.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "CaptureCommandHost.h"
#include "RecordingHost.h"
#include "capture/CCaptureCommandFrames.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureCommandParts.h"
#include "capture/CCaptureCommandPatterns.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureClipboard.h"
#include "core/CClipboard.h"
#include "core/ClipboardFormats.h"

namespace {

// patterns x frames x parts; pattern p is "Pattern%02d" of p + 1, frames are
// named F001 ..., part k of frame f has the source rectangle (k, f, k + 4, f + 4).
std::unique_ptr<CCaptureData> MakeDocument(int patterns, int frames, int parts) {
    // Patterns are added through the document and frames through their pattern, so the name
    // counters advance as they would in use. With no patterns the result is an empty document
    // without a current pattern.
    auto doc = std::make_unique<CCaptureData>();
    for (int p = 0; p < patterns; ++p) {
        CCapturePattern& pattern = *doc->GetPattern(doc->AddPattern());
        for (int f = 0; f < frames; ++f) {
            auto* frame = new CCaptureFrame;
            pattern.AppendFrame(frame);
            frame->m_name = pattern.NextFrameName();
            // Each frame gets its own delay, so frames that change places also change the stored
            // body that the round-trip test compares.
            frame->SetDelayRaw(600 + f);
            for (int k = 0; k < parts; ++k) {
                auto* part = new CCapturePart;
                frame->AppendPart(part);
                part->m_srcRect = CRect(k, f, k + 4, f + 4);
                part->m_dest = CPoint(p, k);
            }
        }
    }
    if (patterns > 0) doc->SelectPattern(0, false);
    return doc;
}

// Names joined by blanks in array order, so one comparison checks order, count and identity at
// once.
std::string PatternNames(const CCaptureData& data) {
    std::string names;
    for (int i = 0; i < data.GetPatternCount(); ++i) names += (i ? " " : "") + data.GetPattern(i)->m_name;
    return names;
}

std::string FrameNames(const CCapturePattern& pattern) {
    std::string names;
    for (int i = 0; i < pattern.GetFrameCount(); ++i) names += (i ? " " : "") + pattern.GetFrame(i)->m_name;
    return names;
}

// Gives g for a member and - for the rest. A group's head is not marked itself: in "--gg-" the
// element at index 1 heads the two after it.
std::string Grouping(const CBaseDataPtrArray& array) {
    std::string text;
    for (int i = 0; i < array.GetSize(); ++i) text += array.GetAt(i)->IsGrouped() ? 'g' : '-';
    return text;
}

// The fixture for the command tests: a document, the host that leads commands to it, and helpers
// for selections and the clipboard. The members are public because the free functions and the case
// table below work on the fixture from outside.
class CaptureCommandTest : public ::testing::Test {
public:
    void SetUp() override {
        RegisterClipboardFormats();
        Use(MakeDocument(5, 6, 3));
    }
    // The old document is destroyed here, so references taken from Pattern or Patterns before the
    // call are dead after it. The host keeps a plain pointer and must be set again with each
    // change of document.
    void Use(std::unique_ptr<CCaptureData> doc) {
        data = std::move(doc);
        host.data = data.get();
    }
    // Clears the error text first, so that what a test reads afterwards comes from this command
    // and an empty text means a silent refusal. The caller passes a new command and must not use
    // or delete it afterwards.
    bool Run(CCaptureCommand* command) {
        CaptureErrorText().clear();
        return data->GetCommandList().Execute(command, false);
    }
    CCapturePattern& Pattern(int i) { return *data->GetPattern(i); }
    CBaseDataPtrArray& Patterns() { return data->GetPatterns(); }
    // Sets the whole selection state from scratch. The current element is kept apart from the
    // selected flags, and the commands act on both: {1, 3} with current 2 stands for three
    // elements.
    void Select(CBaseDataPtrArray& array, std::initializer_list<int> selected, int current) {
        array.ClearCurrent();
        array.DeselectAll();
        for (int i : selected) array.GetAt(i)->SetSelected(true);
        array.SetCurrentIndex(current);
    }
    // Copies the selection of the array of another document to the clipboard.
    void Copy(CaptureElementKind kind, const CBaseDataPtrArray& array) {
        CClipboard clipboard;
        ASSERT_TRUE(clipboard.Open());
        clipboard.Empty();
        ASSERT_TRUE(CopyCaptureElements(clipboard, kind, array));
    }
    // Puts raw bytes under a capture format, for blocks that the copy function would never write.
    // The system owns the memory after SetData.
    void PutBytes(ClipboardFormatId id, const std::vector<uint8_t>& bytes) {
        CClipboard clipboard;
        ASSERT_TRUE(clipboard.Open());
        clipboard.Empty();
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        clipboard.SetData(GetClipboardFormat(id), block);
    }

    RecordingHost appHost;
    CommandHost host;
    std::unique_ptr<CCaptureData> data;
};

// ---- every command: undo and redo give back the exact bodies ----

struct CommandCase {
    const char* name;
    // Runs before the body is stored for comparison, so its changes to selection and clipboard
    // belong to the starting state.
    std::function<void(CaptureCommandTest&)> prepare;
    // A factory and not a ready command, because the command must be built after prepare has set
    // the current elements and is used up by one run.
    std::function<CCaptureCommand*()> make;
    // False for the add and paste commands: their undo is held to the bodies only, not to the
    // selection.
    bool restoresSelection;
};

// Found by the test library through the namespace of CommandCase; without it a failing case would
// be printed as raw bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class CommandRoundTrip : public CaptureCommandTest, public ::testing::WithParamInterface<CommandCase> {
public:
    void Prepare() { GetParam().prepare(*this); }
};

// The selection of every array a command may touch.
std::string AllSelections(CCaptureData& data) {
    // Follows the current elements downwards: patterns, the frames of the current pattern, the
    // parts of its current frame. A level without a current element ends the text there.
    std::string text = SelectionOf(data.GetPatterns());
    if (CCapturePattern* pattern = data.GetCurrentPattern()) {
        text += "/" + SelectionOf(pattern->GetFrames());
        if (CBaseData* frame = pattern->GetFrames().GetCurrentElement())
            text += "/" + SelectionOf(static_cast<CCaptureFrame*>(frame)->GetParts());
    }
    return text;
}

// Takes the stored body before and after the command and expects undo and redo to switch between
// exactly these two.
TEST_P(CommandRoundTrip, UndoAndRedoGiveBackTheBodies) {
    Prepare();
    const std::vector<uint8_t> before = BodyBytes(*data);
    const std::string selection = AllSelections(*data);
    ASSERT_TRUE(Run(GetParam().make())) << CaptureErrorText();
    const std::vector<uint8_t> after = BodyBytes(*data);
    // A command that changed nothing would pass all the checks below, so the bodies must differ
    // first.
    EXPECT_NE(before, after);
    // The second round catches a command that gives away elements or old values in its first undo
    // or redo and has none left for the next.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(data->GetCommandList().Undo());
        EXPECT_EQ(BodyBytes(*data), before) << "undo " << round;
        if (GetParam().restoresSelection) {
            EXPECT_EQ(AllSelections(*data), selection) << "undo " << round;
        }
        ASSERT_TRUE(data->GetCommandList().Redo());
        EXPECT_EQ(BodyBytes(*data), after) << "redo " << round;
    }
}

// Selects elements with gaps and puts the current one between or after them: patterns 1, 2 and 3,
// frames 1, 3 and 4 of pattern 2, and parts 0 and 2 of its frame 3. The commands thus have to
// handle separated elements and not just one run.
void SelectSome(CaptureCommandTest& t) {
    CCaptureData& d = *t.host.data;
    t.Select(d.GetPatterns(), {1, 3}, 2);
    CCapturePattern& pattern = *d.GetPattern(2);
    t.Select(pattern.GetFrames(), {1, 4}, 3);
    t.Select(pattern.GetFrame(3)->GetParts(), {0}, 2);
}

// Prepares a paste: the target selection is set in the test's document, and two elements of the
// asked kind are copied from another one. That document is gone when the function returns, so the
// paste can rely on the clipboard alone.
void CopyFromSample(CaptureCommandTest& t, CaptureElementKind kind) {
    SelectSome(t);
    auto other = MakeDocument(2, 2, 2);
    other->GetPattern(1)->m_name = "Other";
    CBaseDataPtrArray* array = &other->GetPatterns();
    // Parts pass through this line as well; the next one then replaces the frame array with
    // theirs.
    if (kind != CaptureElementKind::pattern) array = &other->GetPattern(0)->GetFrames();
    if (kind == CaptureElementKind::part) array = &other->GetPattern(0)->GetFrame(0)->GetParts();
    t.Select(*array, {0}, 1);
    t.Copy(kind, *array);
}

const CommandCase kCases[] = {
    {"PatternAdd", SelectSome, [] { return new CCaptureCommandPatternAdd; }, false},
    {"PatternCut", SelectSome, [] { return new CCaptureCommandPatternCut; }, true},
    {"PatternDrag", SelectSome, [] { return new CCaptureCommandPatternDrag(2, 2); }, true},
    {"PatternPaste", [](CaptureCommandTest& t) { CopyFromSample(t, CaptureElementKind::pattern); },
     [] { return new CCaptureCommandPatternPaste; }, false},
    {"PatternProperty", SelectSome,
     [] {
         auto* command = new CCaptureCommandPatternProperty(1);
         auto values = std::make_unique<CCapturePattern>();
         values->m_name = "新しい名前";
         // A record names its element by index, here the last pattern, which is outside the
         // selection. The pattern object only carries the new values.
         command->AddRecord(4, std::move(values));
         return command;
     },
     true},
    {"PatternRemove", SelectSome, [] { return new CCaptureCommandPatternRemove; }, true},
    {"PatternReplicate", SelectSome, [] { return new CCaptureCommandPatternReplicate; }, true},
    {"FrameCut", SelectSome, [] { return new CCaptureCommandFrameCut; }, true},
    {"FrameDrag", SelectSome, [] { return new CCaptureCommandFrameDrag(-2, 3); }, true},
    {"FramePaste", [](CaptureCommandTest& t) { CopyFromSample(t, CaptureElementKind::frame); },
     [] { return new CCaptureCommandFramePaste; }, false},
    {"FrameProperty", SelectSome,
     [] {
         auto* command = new CCaptureCommandFrameProperty(0);
         auto values = std::make_unique<CCaptureFrame>();
         values->m_name = "変更";
         values->m_use = 0;
         values->m_x = CFrameInt(9);
         values->SetDelayRaw(1234);
         command->AddRecord(5, std::move(values));
         // A frame change can carry part changes, and both must go back in the same undo. The
         // record means part 1 of frame 0, given as an explicit frame index.
         auto parts = std::make_unique<CCaptureCommandPartProperty>(8);
         auto part = std::make_unique<CCapturePart>();
         part->m_alpha = 7;
         parts->AddRecord(1, 0, std::move(part));
         command->SetPartProperty(std::move(parts));
         return command;
     },
     true},
    {"FrameRemove", SelectSome, [] { return new CCaptureCommandFrameRemove; }, true},
    {"FrameReplicate", SelectSome, [] { return new CCaptureCommandFrameReplicate; }, true},
    {"PartCut", SelectSome, [] { return new CCaptureCommandPartCut; }, true},
    {"PartDrag", SelectSome, [] { return new CCaptureCommandPartDrag(-1, 2); }, true},
    {"PartPaste", [](CaptureCommandTest& t) { CopyFromSample(t, CaptureElementKind::part); },
     [] { return new CCaptureCommandPartPaste; }, false},
    {"PartProperty", SelectSome,
     [] {
         auto* command = new CCaptureCommandPartProperty(0);
         auto values = std::make_unique<CCapturePart>();
         values->m_srcRect = CRect(1, 2, 3, 4);
         values->m_rotate = CCapturePart::kRight90;
         // A frame index of -1 means the command's own frame, here frame 3 of pattern 2, which
         // prepare made current.
         command->AddRecord(2, -1, std::move(values));
         return command;
     },
     true},
    {"PartRemove", SelectSome, [] { return new CCaptureCommandPartRemove; }, true},
    {"PartReplicate", SelectSome, [] { return new CCaptureCommandPartReplicate; }, true},
    {"ChangeDestPosition", SelectSome, [] { return new CCaptureCommandChangeDestPositionBase(1); }, true},
};

// The case names become parts of the test names, so they must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(All, CommandRoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- support objects ----

TEST_F(CaptureCommandTest, DragKeepsMembersInsideTheirGroupAndStepsOverGroups) {
    Patterns().GetAt(2)->SetGrouped(true);
    Patterns().GetAt(3)->SetGrouped(true);  // Pattern02 heads 03 and 04
    Select(Patterns(), {}, 2);
    // The arguments are the distance and the index of the dragged element. Pattern03 is asked to
    // go five down but is the member of a group, so it stops as its last member, at index 3.
    ASSERT_TRUE(Run(new CCaptureCommandPatternDrag(5, 2)));
    EXPECT_EQ(PatternNames(*data), "Pattern01 Pattern02 Pattern04 Pattern03 Pattern05");
    EXPECT_EQ(Patterns().GetCurrentIndex(), 3);
    // Going up, the member stops below its head Pattern02 and does not take the head's place.
    ASSERT_TRUE(Run(new CCaptureCommandPatternDrag(-5, 3)));
    EXPECT_EQ(PatternNames(*data), "Pattern01 Pattern02 Pattern03 Pattern04 Pattern05");
    EXPECT_EQ(Grouping(Patterns()), "--gg-");

    Select(Patterns(), {}, 0);
    // One step down for an element outside the group means the whole group: Pattern01 lands after
    // Pattern04 and not between the members.
    ASSERT_TRUE(Run(new CCaptureCommandPatternDrag(1, 0)));
    EXPECT_EQ(PatternNames(*data), "Pattern02 Pattern03 Pattern04 Pattern01 Pattern05");
    EXPECT_EQ(Grouping(Patterns()), "-gg--");
    ASSERT_TRUE(data->GetCommandList().Undo());
    EXPECT_EQ(PatternNames(*data), "Pattern01 Pattern02 Pattern03 Pattern04 Pattern05");
    EXPECT_EQ(SelectionOf(Patterns()), "*0000");
}

TEST_F(CaptureCommandTest, SeparatedElementsMovedUpNeverPassEachOther) {
    Use(MakeDocument(7, 0, 0));
    Select(Patterns(), {4}, 2);
    // Pattern03 has room for two of the five steps and stops at index 0. Pattern05 could reach the
    // same place but stops right behind it at 1, so the two keep their order.
    ASSERT_TRUE(Run(new CCaptureCommandPatternDrag(-5, 2)));
    EXPECT_EQ(PatternNames(*data), "Pattern03 Pattern05 Pattern01 Pattern02 Pattern04 Pattern06 Pattern07");
    EXPECT_EQ(SelectionOf(Patterns()), "*100000");
    ASSERT_TRUE(data->GetCommandList().Undo());
    EXPECT_EQ(PatternNames(*data), "Pattern01 Pattern02 Pattern03 Pattern04 Pattern05 Pattern06 Pattern07");
    EXPECT_EQ(SelectionOf(Patterns()), "00*0100");
}

TEST_F(CaptureCommandTest, RemovingAHeadPromotesItsFirstMemberUntilUndone) {
    Patterns().GetAt(2)->SetGrouped(true);
    Patterns().GetAt(3)->SetGrouped(true);
    Select(Patterns(), {}, 1);
    // Without its head the group goes on under Pattern03, whose own flag is cleared, while
    // Pattern04 stays a member. Undo has to set that flag again as well as put the head back.
    ASSERT_TRUE(Run(new CCaptureCommandPatternRemove));
    EXPECT_EQ(PatternNames(*data), "Pattern01 Pattern03 Pattern04 Pattern05");
    EXPECT_EQ(Grouping(Patterns()), "--g-");
    ASSERT_TRUE(data->GetCommandList().Undo());
    EXPECT_EQ(PatternNames(*data), "Pattern01 Pattern02 Pattern03 Pattern04 Pattern05");
    EXPECT_EQ(Grouping(Patterns()), "--gg-");
    EXPECT_EQ(SelectionOf(Patterns()), "0*000");
}

TEST_F(CaptureCommandTest, ReplicatePutsUnselectedCopiesAfterTheirSources) {
    Use(MakeDocument(7, 0, 0));
    Select(Patterns(), {5}, 2);
    // Sources are indices 2 and 5. The copy of Pattern03 goes in at 3 and pushes Pattern06 to 6,
    // so its copy lands at 7. The selection stays with the sources, and the copies keep their
    // names.
    ASSERT_TRUE(Run(new CCaptureCommandPatternReplicate));
    EXPECT_EQ(PatternNames(*data),
              "Pattern01 Pattern02 Pattern03 Pattern03 Pattern04 Pattern05 Pattern06 Pattern06 Pattern07");
    EXPECT_EQ(SelectionOf(Patterns()), "00*000100");
    // Equal names do not show whether the copy is an object of its own, so the pointers are
    // compared.
    EXPECT_NE(data->GetPattern(3), data->GetPattern(2));
    ASSERT_TRUE(data->GetCommandList().Undo());
    EXPECT_EQ(data->GetPatternCount(), 7);
    EXPECT_EQ(SelectionOf(Patterns()), "00*0010");
}

TEST_F(CaptureCommandTest, EmptyArraysAndAnUnchangedReferenceRefuseWithTheirTexts) {
    // With no patterns at all, the removing and copying commands refuse with a text. The reference
    // 0 is the one the document already has, and a property command without records has nothing to
    // exchange.
    Use(MakeDocument(0, 0, 0));
    const struct {
        std::function<CCaptureCommand*()> make;
        const char* text;
    } cases[] = {
        {[] { return new CCaptureCommandPatternRemove; }, "削除するデータがありません。"},
        {[] { return new CCaptureCommandPatternCut; }, "削除するデータがありません。"},
        {[] { return new CCaptureCommandPatternReplicate; }, "複製するデータがありません。"},
        {[] { return new CCaptureCommandChangeDestPositionBase(0); }, "基準は変更されません。"},
        {[] { return new CCaptureCommandPatternProperty(0); }, "変更はありません。"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Run(c.make()));
        EXPECT_EQ(CaptureErrorText(), c.text);
    }
    // The same refusals one level down: the pattern exists and is current but has no frames.
    // Without a current pattern the frame commands would give no text.
    Use(MakeDocument(1, 0, 0));
    EXPECT_FALSE(Run(new CCaptureCommandFrameRemove));
    EXPECT_EQ(CaptureErrorText(), "削除するデータがありません。");
    EXPECT_FALSE(Run(new CCaptureCommandFrameReplicate));
    EXPECT_EQ(CaptureErrorText(), "複製するデータがありません。");
    // A refused command must leave no step behind that the user could undo.
    EXPECT_FALSE(data->GetCommandList().CanUndo());
}

TEST_F(CaptureCommandTest, CommandsWithoutACurrentPatternOrFrameRefuseSilently) {
    // The document still has its patterns, only none is current. That differs from a document
    // without patterns, where pasted frames bring a pattern of their own.
    Patterns().ClearCurrent();
    const std::vector<uint8_t> before = BodyBytes(*data);
    for (auto make : std::vector<std::function<CCaptureCommand*()>>{
             [] { return new CCaptureCommandFrameRemove; }, [] { return new CCaptureCommandFrameDrag(1, 0); },
             [] { return new CCaptureCommandFrameReplicate; }, [] { return new CCaptureCommandFramePaste; },
             [] { return new CCaptureCommandPartPaste; }}) {
        EXPECT_FALSE(Run(make()));
        EXPECT_EQ(CaptureErrorText(), "");
    }
    data->SelectPattern(0, false);
    // Now the pattern is current but none of its frames is, so the part commands have no target.
    // Frames do exist, so the part paste makes no new one either.
    Pattern(0).GetFrames().ClearCurrent();
    for (auto make : std::vector<std::function<CCaptureCommand*()>>{
             [] { return new CCaptureCommandPartRemove; }, [] { return new CCaptureCommandPartReplicate; },
             [] { return new CCaptureCommandPartCut; }, [] { return new CCaptureCommandPartPaste; }}) {
        EXPECT_FALSE(Run(make()));
        EXPECT_EQ(CaptureErrorText(), "");
    }
    EXPECT_EQ(BodyBytes(*data), before);
}

// ---- pastes ----

TEST_F(CaptureCommandTest, PastedPatternsLandAtTheCurrentOne) {
    auto other = MakeDocument(2, 1, 1);
    other->GetPattern(0)->m_name = "A";
    other->GetPattern(1)->m_name = "B";
    Select(other->GetPatterns(), {1}, 0);
    Copy(CaptureElementKind::pattern, other->GetPatterns());
    Select(Patterns(), {}, 2);
    // The block goes in before the current pattern: A takes index 2 and becomes current, B follows
    // as selected, and Pattern03 moves to 4.
    ASSERT_TRUE(Run(new CCaptureCommandPatternPaste));
    EXPECT_EQ(PatternNames(*data), "Pattern01 Pattern02 A B Pattern03 Pattern04 Pattern05");
    EXPECT_EQ(SelectionOf(Patterns()), "00*1000");
    ASSERT_TRUE(data->GetCommandList().Undo());
    EXPECT_EQ(PatternNames(*data), "Pattern01 Pattern02 Pattern03 Pattern04 Pattern05");
    ASSERT_TRUE(data->GetCommandList().Redo());
    EXPECT_EQ(PatternNames(*data), "Pattern01 Pattern02 A B Pattern03 Pattern04 Pattern05");
}

TEST_F(CaptureCommandTest, PastedFramesLandAtTheCurrentFrame) {
    auto other = MakeDocument(1, 3, 1);
    for (int i = 0; i < 3; ++i) other->GetPattern(0)->GetFrame(i)->m_name = std::string(1, char('X' + i));
    // Frames 1 and 2 are selected and 0 is current, so all three are copied and arrive in array
    // order as X, Y, Z.
    Select(other->GetPattern(0)->GetFrames(), {1, 2}, 0);
    Copy(CaptureElementKind::frame, other->GetPattern(0)->GetFrames());
    Pattern(0).SelectFrame(4, false);
    ASSERT_TRUE(Run(new CCaptureCommandFramePaste));
    EXPECT_EQ(FrameNames(Pattern(0)), "F001 F002 F003 F004 X Y Z F005 F006");
    EXPECT_EQ(SelectionOf(Pattern(0).GetFrames()), "0000*1100");
}

TEST_F(CaptureCommandTest, FramesIntoAnEmptyDocumentBringTheirPatternAndTakeItBack) {
    auto other = MakeDocument(1, 2, 1);
    // No selection is made here, so only the current frame of the two is copied, and one frame
    // arrives.
    Copy(CaptureElementKind::frame, other->GetPattern(0)->GetFrames());
    Use(MakeDocument(0, 0, 0));
    ASSERT_TRUE(Run(new CCaptureCommandFramePaste));
    ASSERT_EQ(data->GetPatternCount(), 1);
    EXPECT_EQ(Pattern(0).m_name, "Pattern01");
    EXPECT_EQ(Pattern(0).GetFrameCount(), 1);
    ASSERT_TRUE(data->GetCommandList().Undo());
    EXPECT_EQ(data->GetPatternCount(), 0);
    // The name counter has to go back too; otherwise the next pattern would be named after one
    // that no longer exists.
    EXPECT_EQ(data->GetPatternNameCounter(), 0);
    ASSERT_TRUE(data->GetCommandList().Redo());
    EXPECT_EQ(PatternNames(*data), "Pattern01");
    EXPECT_EQ(Pattern(0).GetFrameCount(), 1);
}

TEST_F(CaptureCommandTest, PartsIntoAPatternWithoutFramesMakeOneUnnamedFrame) {
    auto other = MakeDocument(1, 1, 3);
    // Part 2 selected and part 0 current make two parts. The second one to arrive is k = 2 of
    // frame 0, hence the rectangle (2, 0, 6, 4) below.
    Select(other->GetPattern(0)->GetFrame(0)->GetParts(), {2}, 0);
    Copy(CaptureElementKind::part, other->GetPattern(0)->GetFrame(0)->GetParts());
    Use(MakeDocument(1, 0, 0));
    ASSERT_TRUE(Run(new CCaptureCommandPartPaste));
    ASSERT_EQ(Pattern(0).GetFrameCount(), 1);
    const CCaptureFrame& frame = *Pattern(0).GetFrame(0);
    EXPECT_EQ(frame.m_name, "");
    ASSERT_EQ(frame.GetPartCount(), 2);
    EXPECT_EQ(frame.GetPart(1)->m_srcRect, CRect(2, 0, 6, 4));
    // The frame was made for the parts, so undo removes it with them and does not leave an empty
    // frame behind.
    ASSERT_TRUE(data->GetCommandList().Undo());
    EXPECT_EQ(Pattern(0).GetFrameCount(), 0);
    ASSERT_TRUE(data->GetCommandList().Redo());
    EXPECT_EQ(Pattern(0).GetFrame(0)->GetPartCount(), 2);
}

TEST_F(CaptureCommandTest, ForeignOrDamagedBlocksFailAndChangeNothing) {
    const std::vector<uint8_t> before = BodyBytes(*data);
    // As long as the real frame tag and different only in the last character, so a check of the
    // length or of a shorter prefix would accept it.
    std::string wrongTag = "CB_CAPTURE_FRAM!";
    std::vector<uint8_t> bytes(wrongTag.begin(), wrongTag.end());
    for (uint8_t b : {0, 0, 0, 0}) bytes.push_back(b);
    PutBytes(kCfCaptureFrame, bytes);
    EXPECT_FALSE(Run(new CCaptureCommandFramePaste));
    EXPECT_EQ(CaptureErrorText(), "貼り付けに失敗しました。");

    // This tag is right, so the failure has to come from the data behind it.
    const std::string tag = "CB_CAPTURE_PART";
    bytes.assign(tag.begin(), tag.end());
    for (uint8_t b : {0xFF, 0xFF, 0, 0, 0xD1, 0x07, 200, 0, 0, 0}) bytes.push_back(b);  // lengths past the end
    PutBytes(kCfCapturePart, bytes);
    EXPECT_FALSE(Run(new CCaptureCommandPartPaste));
    EXPECT_EQ(CaptureErrorText(), "貼り付けに失敗しました。");

    {
        CClipboard clipboard;
        ASSERT_TRUE(clipboard.Open());
        clipboard.Empty();
    }
    // With no block at all the paste fails with the same text as with a damaged one.
    EXPECT_FALSE(Run(new CCaptureCommandPatternPaste));
    EXPECT_EQ(CaptureErrorText(), "貼り付けに失敗しました。");
    EXPECT_EQ(BodyBytes(*data), before);
    EXPECT_FALSE(data->GetCommandList().CanUndo());
}

// ---- property changes ----

TEST_F(CaptureCommandTest, VisibleLayerChangesTheDefaultOfNewPartsBothWays) {
    // Read from a new part and not assumed, because the default is shared by all parts made later.
    // The new value 1 - old is then a change whichever of 0 and 1 it was.
    const uint8_t old = CCapturePart().m_visibleLayer;
    auto* command = new CCaptureCommandPartProperty(3);
    auto values = std::make_unique<CCapturePart>();
    values->m_visibleLayer = uint8_t(1 - old);
    command->AddRecord(0, -1, std::move(values));
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(Pattern(0).GetFrame(0)->GetPart(0)->m_visibleLayer, 1 - old);
    EXPECT_EQ(CCapturePart().m_visibleLayer, 1 - old);
    ASSERT_TRUE(data->GetCommandList().Undo());
    EXPECT_EQ(Pattern(0).GetFrame(0)->GetPart(0)->m_visibleLayer, old);
    // Undo takes back the default together with the part, so later tests find the value they would
    // have had.
    EXPECT_EQ(CCapturePart().m_visibleLayer, old);
}

TEST_F(CaptureCommandTest, ARelativeXIsExchangedWithItsFlag) {
    CCaptureFrame& frame = *Pattern(0).GetFrame(2);
    frame.m_x = CFrameInt(3);
    frame.m_x.SetRelative(true);
    // Kind 2 exchanges x alone, value and relative flag together. The y of 99 in the record must
    // be ignored, so the frame's y stays 0.
    auto* command = new CCaptureCommandFrameProperty(2);
    auto values = std::make_unique<CCaptureFrame>();
    values->m_x = CFrameInt(40);
    values->m_y = CFrameInt(99);  // not this kind's value
    command->AddRecord(2, std::move(values));
    ASSERT_TRUE(Run(command));
    EXPECT_FALSE(frame.m_x.IsRelative());
    EXPECT_EQ(frame.m_x.GetValue(), 40);
    EXPECT_EQ(frame.m_y.GetValue(), 0);
    ASSERT_TRUE(data->GetCommandList().Undo());
    EXPECT_TRUE(frame.m_x.IsRelative());
    EXPECT_EQ(frame.m_x.GetValue(), 3);
}

TEST_F(CaptureCommandTest, OwnFrameRecordsStayOnTheFrameTheCommandWasBuiltFor) {
    Pattern(0).SelectFrame(1, false);
    auto* command = new CCaptureCommandPartProperty(8);
    auto values = std::make_unique<CCapturePart>();
    values->m_alpha = 33;
    command->AddRecord(0, -1, std::move(values));
    // The current frame moves on between building and running. The record must still reach frame
    // 1, and neither running nor undoing may pull the current index back from 4.
    Pattern(0).SelectFrame(4, false);
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(Pattern(0).GetFrame(1)->GetPart(0)->m_alpha, 33);
    EXPECT_EQ(Pattern(0).GetFrame(4)->GetPart(0)->m_alpha, 100);
    EXPECT_EQ(Pattern(0).GetFrames().GetCurrentIndex(), 4);
    ASSERT_TRUE(data->GetCommandList().Undo());
    EXPECT_EQ(Pattern(0).GetFrame(1)->GetPart(0)->m_alpha, 100);
    EXPECT_EQ(Pattern(0).GetFrames().GetCurrentIndex(), 4);
}

TEST_F(CaptureCommandTest, RecordsPastSixtyFiveThousandAddressTheirOwnElement) {
    Use(MakeDocument(1, 1, 0));
    CBaseDataPtrArray& parts = Pattern(0).GetFrame(0)->GetParts();
    for (int i = 0; i < 65540; ++i) parts.InsertElement(i, new CCapturePart, false, false);
    auto* command = new CCaptureCommandPartProperty(8);
    auto values = std::make_unique<CCapturePart>();
    values->m_alpha = 5;
    // Kept in 16 bits, 65537 would wrap to 1, so part 1 is checked as well and must keep its alpha
    // of 100.
    command->AddRecord(65537, -1, std::move(values));
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(Pattern(0).GetFrame(0)->GetPart(65537)->m_alpha, 5);
    EXPECT_EQ(Pattern(0).GetFrame(0)->GetPart(1)->m_alpha, 100);
}

}  // namespace

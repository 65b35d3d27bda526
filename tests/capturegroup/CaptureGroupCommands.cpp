// The capture-group command bases: the family refreshes, the clipboard block
// reading of the pastes, the source-image change and the reference-point
// change, run through a document's command list as the window runs them.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "../view/ViewHarness.h"
#include "CaptureGroupSamples.h"
#include "capture/CCaptureCommandList.h"
#include "capturegroup/CCaptureGroupCommand.h"
#include "capturegroup/CCaptureGroupCommandChangeDestPositionBase.h"
#include "capturegroup/CCaptureGroupCommandChangeView.h"
#include "capturegroup/CCaptureGroupCommandFrames.h"
#include "capturegroup/CCaptureGroupDocuments.h"
#include "capturegroup/CaptureGroupClipboard.h"
#include "capturegroup/SequenceDelayAll.h"
#include "core/CClipboard.h"
#include "core/CFileOperatorChunk.h"
#include "core/ClipboardFormats.h"
#include "core/DelayUnit.h"

namespace {

// Runs capture-group commands through the command lists of sample documents and checks the values,
// undo and redo, and which refreshes the window logged. The fixture points the recording window at
// a group document and a sequence; the commands find their targets there without being given them.
// The paste tests write a block to the clipboard, in the form the lists copy or byte by byte, and
// read it into an empty document. The window log and the last error text carry over from call to
// call, so they are cleared where a test needs only the latest entries.
class CaptureGroupCommandTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        RegisterClipboardFormats();
        window.groupData = groups.get();
        window.sequenceData = sequence.get();
    }
    bool Run(CCaptureCommand* command, bool showError = true) {
        return groups->GetCommandList().Execute(command, showError);
    }
    template <class Write>
    void Copy(ClipboardFormatId id, Write write) {
        CClipboard clipboard;
        ASSERT_TRUE(clipboard.Open());
        // Empties the clipboard first, so formats from an earlier copy in the same test can no
        // longer be read.
        clipboard.Empty();
        ASSERT_TRUE(WriteChunkStreamToClipboard(clipboard, GetClipboardFormat(id), write));
    }
    void PutRaw(ClipboardFormatId id, const std::vector<uint8_t>& bytes) {
        CClipboard clipboard;
        ASSERT_TRUE(clipboard.Open());
        clipboard.Empty();
        // A movable block has no fixed address: it is locked for the copy and unlocked before it
        // is handed over. After SetData the clipboard owns it, so it is not freed here.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        clipboard.SetData(GetClipboardFormat(id), block);
    }
    // Builds a clipboard block by hand: the leading text without a terminator, the length of the
    // chunk data in four bytes with the lowest first, then the data. A length of 300 is written as
    // 2C 01 00 00. With the leading text as parameter, a test can make a block that differs in
    // nothing else.
    std::vector<uint8_t> GroupBlockBytes(const std::string& leading) {
        CMemFile chunks;
        CFileOperatorChunk writer(&chunks);
        writer.BeginChunk(2002);
        groups->GetGroup(0)->WriteChunks(writer);
        writer.EndChunk();
        std::vector<uint8_t> bytes(leading.begin(), leading.end());
        const uint32_t length = uint32_t(chunks.Data().size());
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(length >> (8 * i)));
        bytes.insert(bytes.end(), chunks.Data().begin(), chunks.Data().end());
        return bytes;
    }

    RecordingGroupHost window;
    std::unique_ptr<CCaptureGroupGroupData> groups = MakeSampleGroupData();
    std::unique_ptr<CCaptureGroupSequenceData> sequence = MakeSampleSequence();
};

TEST_F(CaptureGroupCommandTest, PastesReadTheBlocksTheListsCopy) {
    Copy(kCfCaptureGroupGroup, [&](CFileOperatorChunk& w) {
        for (int g = 0; g < 2; ++g) {
            w.BeginChunk(2002);
            groups->GetGroup(g)->WriteChunks(w);
            w.EndChunk();
        }
    });
    CCaptureGroupGroupData pastedGroups;
    ASSERT_TRUE(ReadCaptureGroupGroupsFromClipboard(pastedGroups));
    ASSERT_EQ(pastedGroups.GetGroupCount(), 2);
    EXPECT_EQ(pastedGroups.GetGroup(1)->m_name, "二番目");
    EXPECT_TRUE(pastedGroups.GetGroup(1)->GetPart(1)->IsSameAttributes(*groups->GetGroup(1)->GetPart(1)));

    Copy(kCfCaptureGroupPart, [&](CFileOperatorChunk& w) {
        w.BeginChunk(2001);
        groups->GetGroup(0)->GetPart(1)->WriteChunks(w);
        w.EndChunk();
    });
    CCaptureGroupGroup pastedParts;
    ASSERT_TRUE(ReadCaptureGroupPartsFromClipboard(pastedParts));
    ASSERT_EQ(pastedParts.GetPartCount(), 1);
    EXPECT_TRUE(pastedParts.GetPart(0)->IsSameAttributes(*groups->GetGroup(0)->GetPart(1)));
    EXPECT_FALSE(pastedParts.GetPart(0)->IsGrouped());  // the first part of its new array

    // Frames use the same chunk number as the parts above, so the clipboard format is what tells
    // them apart.
    Copy(kCfCaptureGroupFrame, [&](CFileOperatorChunk& w) {
        w.BeginChunk(2001);
        sequence->GetFrame(1)->WriteChunks(w);
        w.EndChunk();
    });
    CCaptureGroupSequenceData pastedFrames;
    ASSERT_TRUE(ReadCaptureGroupFramesFromClipboard(pastedFrames));
    ASSERT_EQ(pastedFrames.GetFrameCount(), 1);
    EXPECT_TRUE(pastedFrames.GetFrame(0)->IsSameAttributes(*sequence->GetFrame(1)));
    CCaptureGroupGroupData none;
    EXPECT_FALSE(ReadCaptureGroupGroupsFromClipboard(none));  // the clipboard holds frames now
    EXPECT_EQ(CaptureErrorText(), "貼り付けに失敗しました。");
}

TEST_F(CaptureGroupCommandTest, ForeignOrDamagedBlocksPasteNothing) {
    const std::vector<uint8_t> good = GroupBlockBytes("CB_CAPTURE_GROUP_GROUP");
    PutRaw(kCfCaptureGroupGroup, good);
    CCaptureGroupGroupData pasted;
    // The hand-built block has to paste before it is damaged; otherwise the refusals below could
    // come from a mistake in building it.
    ASSERT_TRUE(ReadCaptureGroupGroupsFromClipboard(pasted));
    // One block has another leading text, the other is 3 bytes short of the length it states.
    for (const std::vector<uint8_t>& bad :
         {GroupBlockBytes("Ruvo2CaptureGroupGroup"), std::vector<uint8_t>(good.begin(), good.end() - 3)}) {
        PutRaw(kCfCaptureGroupGroup, bad);
        // Cleared each time, or the text of the previous refusal would pass for this one.
        CaptureErrorText().clear();
        CCaptureGroupGroupData refused;
        EXPECT_FALSE(ReadCaptureGroupGroupsFromClipboard(refused));
        EXPECT_EQ(refused.GetGroupCount(), 0);
        EXPECT_EQ(CaptureErrorText(), "貼り付けに失敗しました。");
    }
}

TEST_F(CaptureGroupCommandTest, ChangingTheImageSwapsSourcesAndFallsBackToThePath) {
    // Held by a unique_ptr so that the test can close this image in the middle; b stays open.
    auto a = std::make_unique<HarnessView>(docHost, "a.png", 8, 8, 8, CSize(100, 100));
    ASSERT_TRUE(a->view.OnInitialUpdate());
    a->document.SetPathName("/pictures/a.png");
    HarnessView& b = Open("b.png");
    b.document.SetPathName("/pictures/b.png");
    groups->SetSource(&a->view, {});

    EXPECT_FALSE(Run(new CCaptureGroupCommandChangeView(&a->view)));  // bound already
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_FALSE(groups->GetCommandList().CanUndo());

    window.log.clear();
    ASSERT_TRUE(Run(new CCaptureGroupCommandChangeView(&b.view)));
    EXPECT_EQ(groups->GetSourceView(), &b.view);
    EXPECT_EQ(window.log, (std::vector<std::string>{"source combo", "lists"}));
    EXPECT_TRUE(groups->GetGroup(0)->IsThumbnailDirty());
    EXPECT_EQ(groups->GetCommandList().GetUndoMenuText(), "元に戻す(&U) - 画像切り替え");

    a.reset();  // the previous image closes
    // The step cannot give back a view that is gone, so undo falls back to the path that image
    // had.
    ASSERT_TRUE(groups->GetCommandList().Undo());
    EXPECT_EQ(groups->GetSourceView(), nullptr);
    EXPECT_EQ(groups->GetSourcePath(), "/pictures/a.png");
    ASSERT_TRUE(groups->GetCommandList().Redo());
    EXPECT_EQ(groups->GetSourceView(), &b.view);
    EXPECT_TRUE(groups->GetSourcePath().empty());

    // From a path-only state, undo finds the view opened on that path since.
    ASSERT_TRUE(Run(new CCaptureGroupCommandChangeView(nullptr)));
    EXPECT_EQ(groups->GetSourceView(), nullptr);
    EXPECT_TRUE(groups->GetSourcePath().empty());
    ASSERT_TRUE(groups->GetCommandList().Undo());
    EXPECT_EQ(groups->GetSourceView(), &b.view);
    // Leaves a path with no view bound, so the next step has just the path to go back to. c is
    // opened only after that step, and undo finds it by its path.
    groups->SetSource(nullptr, "/pictures/c.png");
    ASSERT_TRUE(Run(new CCaptureGroupCommandChangeView(&b.view)));
    HarnessView& c = Open("c.png");
    c.document.SetPathName("/pictures/c.png");
    ASSERT_TRUE(groups->GetCommandList().Undo());
    EXPECT_EQ(groups->GetSourceView(), &c.view);
}

// An image that closes lets go of the steps that hold it: an untitled image
// opened afterwards at the same address is not taken for it, in undo or redo.
TEST_F(ViewTest, AClosedImageIsNotTakenForTheOneOpenedInItsPlace) {
    HarnessView& b = Open("b.png");
    CCaptureGroupDocuments docs;
    CCaptureGroupGroupData& groups = *docs.GetCurrentGroupData();
    // emplace builds into the optional's own storage, so each image made here has the same
    // address. Separate heap objects would not guarantee that, and equal addresses are the point
    // of the test.
    std::optional<HarnessView> slot;
    slot.emplace(docHost, "untitled", 8, 8, 8, CSize(100, 100));
    ASSERT_TRUE(slot->view.OnInitialUpdate());
    CRuvo2View* const closed = &slot->view;
    groups.SetSource(closed, {});
    ASSERT_TRUE(docs.ExecuteCommand(std::make_unique<CCaptureGroupCommandChangeView>(&b.view), true));
    ASSERT_EQ(groups.GetSourceView(), &b.view);

    // Announced while the view still exists, so the steps can drop their pointer to it before it
    // is destroyed.
    docs.OnViewClosing(closed);
    slot.reset();
    slot.emplace(docHost, "untitled", 8, 8, 8, CSize(100, 100));
    ASSERT_TRUE(slot->view.OnInitialUpdate());
    ASSERT_EQ(&slot->view, closed) << "the new image sits where the closed one was";

    ASSERT_TRUE(groups.GetCommandList().Undo());
    // The old address belongs to an open view again, but the step must not bind it. The closed
    // image had no path set, so nothing is left to fall back on.
    EXPECT_EQ(groups.GetSourceView(), nullptr);
    EXPECT_TRUE(groups.GetSourcePath().empty());
    ASSERT_TRUE(groups.GetCommandList().Redo());
    EXPECT_EQ(groups.GetSourceView(), &b.view);

    // The image a step waiting to be redone would bring back closes.
    ASSERT_TRUE(docs.ExecuteCommand(std::make_unique<CCaptureGroupCommandChangeView>(&slot->view), true));
    // After this undo the view is what redo would bring back, and that side of the step has to let
    // go of it as well.
    ASSERT_TRUE(groups.GetCommandList().Undo());
    ASSERT_EQ(groups.GetSourceView(), &b.view);
    docs.OnViewClosing(closed);
    slot.reset();
    slot.emplace(docHost, "untitled", 8, 8, 8, CSize(100, 100));
    ASSERT_TRUE(slot->view.OnInitialUpdate());
    ASSERT_EQ(&slot->view, closed);
    ASSERT_TRUE(groups.GetCommandList().Redo());
    EXPECT_EQ(groups.GetSourceView(), nullptr);
    EXPECT_TRUE(groups.GetSourcePath().empty());
}

TEST_F(CaptureGroupCommandTest, TheReferencePointChangesOnceAndBack) {
    groups->GetCoordinateSystem().SetMode(0);
    EXPECT_FALSE(Run(new CCaptureGroupCommandChangeDestPositionBase(0), false));
    EXPECT_EQ(CaptureErrorText(), "基準は変更されません。");
    EXPECT_FALSE(groups->GetCommandList().CanUndo());
    // Builds the thumbnail first; one that was not drawn yet might be dirty anyway, and the check
    // after the command would prove nothing.
    groups->GetGroup(0)->GetThumbnail(*groups);
    window.log.clear();
    ASSERT_TRUE(Run(new CCaptureGroupCommandChangeDestPositionBase(1), false));
    EXPECT_EQ(groups->GetCoordinateSystem().GetMode(), 1);
    EXPECT_TRUE(groups->GetGroup(0)->IsThumbnailDirty());
    EXPECT_EQ(window.log, (std::vector<std::string>{"group change", "destination"}));  // lists untouched
    ASSERT_TRUE(groups->GetCommandList().Undo());
    EXPECT_EQ(groups->GetCoordinateSystem().GetMode(), 0);
    ASSERT_TRUE(groups->GetCommandList().Redo());
    EXPECT_EQ(groups->GetCoordinateSystem().GetMode(), 1);
    // Run, undo and redo count once each; the refused command does not.
    EXPECT_EQ(window.counter, 3u);
}

// A part command that locks its group's first part.
class LockFirstPart : public CCaptureGroupCommandPart {
public:
    bool Execute() override {
        Lock(1);
        return true;
    }
    void Undo() override {
        // Another group may have become current since, so undo goes back to the command's own
        // group before it changes the part.
        SelectOwnGroup();
        Lock(0);
    }
    std::string GetName() const override { return "ロック"; }

private:
    void Lock(uint8_t value) {
        static_cast<CCaptureGroupPart*>(GetTargetArray()->GetAt(0))->m_lock = value;
        UpdateViews(0);
    }
};

TEST_F(CaptureGroupCommandTest, PartCommandsWorkOnTheirOwnGroup) {
    groups->SelectGroup(1, false);
    // The command notes the current group when it is constructed, so selecting another group later
    // does not redirect it.
    auto* command = new LockFirstPart;
    EXPECT_EQ(command->GetGroupIndex(), 1);
    window.log.clear();
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(groups->GetGroup(1)->GetPart(0)->m_lock, 1);
    EXPECT_EQ(window.log, (std::vector<std::string>{"group change", "lists"}));
    groups->SelectGroup(0, false);
    ASSERT_TRUE(groups->GetCommandList().Undo());
    EXPECT_EQ(groups->GetGroups().GetCurrentIndex(), 1);
    EXPECT_EQ(groups->GetGroup(1)->GetPart(0)->m_lock, 0);

    // The command's group is gone before it runs: an exception of that command.
    auto* orphan = new LockFirstPart;
    // Removed after construction: the command still means index 1, which no longer exists. It has
    // to fail and must not lock a part of group 0 instead.
    groups->GetGroups().RemoveElement(1, true);
    EXPECT_FALSE(Run(orphan));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text.rfind("コマンド「ロック」を実行中に例外が発生しました。", 0), 0u);
    EXPECT_EQ(groups->GetGroup(0)->GetPart(0)->m_lock, 0);
    EXPECT_EQ(groups->GetGroupCount(), 1);
}

TEST_F(CaptureGroupCommandTest, FamiliesWorkOnTheirArraysAndRefreshTheirWay) {
    CCaptureGroupCommandFrame frame;
    CCaptureGroupCommandGroup group;
    EXPECT_EQ(frame.GetTargetArray(), &sequence->GetFrames());
    EXPECT_EQ(group.GetTargetArray(), &groups->GetGroups());
    EXPECT_EQ(frame.GetName(), "指定してください");

    sequence->GetBounds();
    // The bounds are cached: with a source rectangle enlarged directly, they stay the same until
    // the frame refresh below drops the cached value.
    const CRect before = sequence->GetBounds();
    groups->GetGroup(0)->GetPart(0)->m_srcRect = CRect(0, 0, 40, 40);
    EXPECT_EQ(sequence->GetBounds(), before);
    window.log.clear();
    frame.UpdateViews(0);
    EXPECT_NE(sequence->GetBounds(), before);
    group.UpdateViews(0);
    EXPECT_EQ(window.log, (std::vector<std::string>{"lists", "summary", "group change", "lists"}));
}

// All delays: the dialog starts from the shared delay (the default while they
// differ) and one step gives every frame the value, clamped to the unit.
TEST_F(CaptureGroupCommandTest, AllDelaysGiveEveryFrameOneValueInOneStep) {
    const int unit = sequence->GetDelayUnit();
    // The sample delays, 600 to 2400 raw, differ, so there is no shared one and the default is
    // given.
    EXPECT_EQ(GetSequenceCommonDelay(*sequence), GetDefaultDelay(unit));
    ASSERT_TRUE(sequence->GetCommandList().Execute(BuildSequenceDelayAllCommand(*sequence, 7).release(), true));
    for (int f = 0; f < 4; ++f) EXPECT_EQ(sequence->GetFrame(f)->GetDelay(unit), 7) << f;
    EXPECT_EQ(GetSequenceCommonDelay(*sequence), 7);
    ASSERT_TRUE(sequence->GetCommandList().Undo());
    for (int f = 0; f < 4; ++f) EXPECT_EQ(sequence->GetFrame(f)->GetDelayRaw(), 600 * (f + 1)) << f;
    // 50 units too many are cut to the unit's maximum, not refused.
    auto tooLong = BuildSequenceDelayAllCommand(*sequence, GetMaxDelay(unit) + 50);
    ASSERT_TRUE(sequence->GetCommandList().Execute(tooLong.release(), true));
    EXPECT_EQ(sequence->GetFrame(0)->GetDelay(unit), GetMaxDelay(unit));
    // The temporary frame is gone after this line; what counts is the second argument, which puts
    // back the delay that new frames start with, so later tests find the usual one.
    CCaptureGroupFrame().SetDelayRaw(GetInitialDelayRaw(), true);
}

}  // namespace

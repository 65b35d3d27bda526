// Taking frames and parts in from the active view: one rectangle, every page
// into one frame, and the last part repeated to its right; each one undo
// step that gives back the exact document, counters included.
#include <gtest/gtest.h>

#include <functional>

#include "../view/ViewHarness.h"
#include "CaptureCommandHost.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureCommandParts.h"
#include "capture/CCaptureCommandTakeIn.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePattern.h"

namespace {

// Runs the take-in commands through a real document's undo list and checks the frames, parts,
// names and selection they leave, also after undo and redo. Harness views are the image sources,
// and a command host stands in for the program: it tells which list is active and answers the
// question for a count. Starting frames are built directly with AddSourcePart, outside the
// history, so the undo list holds just the commands under test. SetUp has to connect the host to
// the document before a command runs.
class TakeInTest : public ViewTest {
public:
    void SetUp() override {
        ViewTest::SetUp();
        capture.data = &data;
    }
    bool Run(CCaptureCommand* command) {
        // Emptied first, so that a later check for an empty text proves that this command gave no
        // reason.
        CaptureErrorText().clear();
        return data.GetCommandList().Execute(command, false);
    }
    bool Undo() { return data.GetCommandList().Undo(); }
    bool Redo() { return data.GetCommandList().Redo(); }
    // The take-in tool's rectangle on the view.
    void Mark(HarnessView& v, const CRect& rect) { v.Engine().GetShapeSelector().SetFromMask(nullptr, rect); }
    CCapturePattern& Pattern(int i = 0) { return *data.GetPattern(i); }
    // A frame named by the pattern holding one part bound to the view.
    CCapturePart& AddSourcePart(HarnessView& v, const CRect& rect) {
        // The pattern is made on the first call; later calls append to pattern 0.
        if (data.GetPatternCount() == 0) data.SelectPattern(data.AddPattern(), false);
        auto* frame = new CCaptureFrame;
        Pattern().AppendFrame(frame);
        // The name is drawn from the pattern's own numbering, so a command run afterwards goes on
        // with the next number instead of repeating F001.
        frame->m_name = Pattern().NextFrameName();
        Pattern().SelectFrame(Pattern().GetFrameCount() - 1, false);
        auto* part = new CCapturePart;
        frame->AppendPart(part);
        part->m_view = &v.view;
        part->m_visibleLayer = 0;
        part->m_pageLink.Set(v.Data().GetPage(0)->GetNumber(), 0);
        part->m_layerLink.Set(v.Layer(0).GetNumber(), 0);
        part->m_srcRect = rect;
        return *part;
    }
    std::vector<CRect> FrameRects(int from) {
        std::vector<CRect> rects;
        // Reads part 0 of each frame, so the frames from this index on must hold at least one
        // part.
        for (int f = from; f < Pattern().GetFrameCount(); ++f)
            rects.push_back(Pattern().GetFrame(f)->GetPart(0)->m_srcRect);
        return rects;
    }
    std::string FrameNames() {
        std::string names;
        for (int i = 0; i < Pattern().GetFrameCount(); ++i) names += (i ? " " : "") + Pattern().GetFrame(i)->m_name;
        return names;
    }

    CCaptureData data;
    CommandHost capture;
};

TEST_F(TakeInTest, WithTheFrameListActiveEachPartGetsANewFrameAfterTheCurrent) {
    HarnessView& v = Open("img.png", 40, 30);
    data.SelectPattern(data.AddPattern(), false);
    Mark(v, CRect(2, 3, 12, 9));
    ASSERT_TRUE(Run(new CCaptureCommandTakeIn));
    ASSERT_TRUE(Run(new CCaptureCommandTakeIn));
    // The third take-in starts from frame 0, so its frame lands at index 1 and becomes current,
    // yet it is named F003: names follow the order of creation, not the position.
    Pattern().SelectFrame(0, false);
    ASSERT_TRUE(Run(new CCaptureCommandTakeIn));
    EXPECT_EQ(FrameNames(), "F001 F003 F002");
    EXPECT_EQ(Pattern().GetFrames().GetCurrentIndex(), 1);
    const CCapturePart& part = *Pattern().GetFrame(1)->GetPart(0);
    EXPECT_EQ(part.m_view, &v.view);
    EXPECT_EQ(part.m_pageLink, CLinkToData(v.Data().GetPage(0)->GetNumber(), 0));
    EXPECT_EQ(part.m_layerLink, CLinkToData(v.Layer(0).GetNumber(), 0));
    EXPECT_EQ(part.m_srcRect, CRect(2, 3, 12, 9));
}

TEST_F(TakeInTest, WithThePartListActiveThePartGoesInFrontOfTheCurrentPart) {
    HarnessView& v = Open("img.png", 40, 30);
    AddSourcePart(v, CRect(0, 0, 4, 4));
    CCaptureFrame& frame = *Pattern().GetFrame(0);
    auto* second = new CCapturePart;
    frame.AppendPart(second);
    // Part 1 is current, so the new part takes index 1 and pushes this one to 2.
    frame.SelectPart(1);
    // This switch makes the command add to the current frame instead of creating a new one.
    capture.list = CaptureListKind::part;
    Mark(v, CRect(5, 5, 8, 8));
    ASSERT_TRUE(Run(new CCaptureCommandTakeIn));
    ASSERT_EQ(Pattern().GetFrameCount(), 1);
    ASSERT_EQ(frame.GetPartCount(), 3);
    EXPECT_EQ(frame.GetPart(1)->m_srcRect, CRect(5, 5, 8, 8));
    EXPECT_EQ(frame.GetPart(2), second);
    EXPECT_EQ(frame.GetParts().GetCurrentIndex(), 1);
}

TEST_F(TakeInTest, IntoAnEmptyDocumentOneUndoTakesEverythingAndTheCountersBack) {
    HarnessView& v = Open("img.png", 40, 30);
    Mark(v, CRect(0, 0, 5, 5));
    ASSERT_TRUE(Run(new CCaptureCommandTakeIn));
    EXPECT_EQ(Pattern().m_name, "Pattern01");
    EXPECT_EQ(FrameNames(), "F001");
    // One step covers the pattern, the frame and the part. The name counter has to go back to 0 as
    // well, or the next new pattern would be called Pattern02.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(data.GetPatternCount(), 0);
    EXPECT_EQ(data.GetPatternNameCounter(), 0);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(Pattern().m_name, "Pattern01");
    EXPECT_EQ(FrameNames(), "F001");
    EXPECT_EQ(Pattern().GetFrame(0)->GetPartCount(), 1);
}

TEST_F(TakeInTest, UndoingATakeInGivesItsFrameNameToTheNext) {
    HarnessView& v = Open("img.png", 40, 30);
    for (int i = 0; i < 4; ++i) AddSourcePart(v, CRect(0, 0, 4, 4));
    ASSERT_TRUE(Run(new CCaptureCommandTakeIn));
    EXPECT_EQ(Pattern().GetFrame(4)->m_name, "F005");
    // If the undo did not give the number back, this frame would be called F006.
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Run(new CCaptureCommandTakeIn));
    EXPECT_EQ(Pattern().GetFrame(4)->m_name, "F005");
}

TEST_F(TakeInTest, AllPagesGoIntoOneFrameOnTheirEditLayers) {
    HarnessView& v = Open("img.png", 32, 24);
    ASSERT_TRUE(v.Data().InsertNewPage(1, 32, 24));
    ASSERT_TRUE(v.Data().InsertNewPage(2, 32, 24));
    data.SelectPattern(data.AddPattern(), false);
    ASSERT_TRUE(Run(new CCaptureCommandTakeInPagesToParts));
    ASSERT_EQ(Pattern().GetFrameCount(), 1);
    const CCaptureFrame& frame = *Pattern().GetFrame(0);
    EXPECT_EQ(frame.m_name, "F001");
    ASSERT_EQ(frame.GetPartCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const CPage& page = *v.Data().GetPage(i);
        const CCapturePart& part = *frame.GetPart(i);
        EXPECT_EQ(part.m_srcRect, CRect(0, 0, 32, 24));
        EXPECT_EQ(part.m_pageLink, CLinkToData(page.GetNumber(), i));
        // The layer is the one each page has set for editing, not simply its first.
        EXPECT_EQ(part.m_layerLink, CLinkToData(page.GetEditLayer()->GetNumber(), page.GetEditLayerIndex()));
    }
    // The pattern still exists but is no longer current, so the command refuses, and it does so
    // without a reason text.
    data.GetPatterns().ClearCurrent();
    EXPECT_FALSE(Run(new CCaptureCommandTakeInPagesToParts));
    EXPECT_EQ(CaptureErrorText(), "");
}

TEST_F(TakeInTest, RepeatingToTheRightWrapsAndStopsAtThePageBottom) {
    HarnessView& v = Open("img.png", 48, 32);
    AddSourcePart(v, CRect(0, 0, 16, 16));
    const std::vector<CRect> expected = {CRect(16, 0, 32, 16), CRect(32, 0, 48, 16), CRect(0, 16, 16, 32),
                                         CRect(16, 16, 32, 32), CRect(32, 16, 48, 32)};
    // A 48 x 32 page holds 3 x 2 cells of 16 x 16 and the source fills the first, so 5 fit
    // exactly; asked for 6, the command still succeeds with 5.
    for (int count : {5, 6}) {
        capture.countAnswer = count;
        ASSERT_TRUE(Run(new CCaptureCommandTakeInRight)) << count;
        EXPECT_EQ(FrameRects(1), expected) << count;
        EXPECT_EQ(FrameNames(), "F001 F002 F003 F004 F005 F006");
        EXPECT_EQ(Pattern().GetFrames().GetCurrentIndex(), 5);
        // One character for each frame: the source is unselected, the new ones are selected, and
        // the last of them, marked *, is current.
        EXPECT_EQ(SelectionOf(Pattern().GetFrames()), "01111*");
        ASSERT_TRUE(Undo());
        EXPECT_EQ(FrameNames(), "F001");
    }
}

// The new frames go after the frame current when the command began, though
// another became current while the count was asked.
TEST_F(TakeInTest, RepeatingKeepsTheInsertionPointItBeganWith) {
    HarnessView& v = Open("img.png", 48, 32);
    AddSourcePart(v, CRect(0, 0, 16, 16));
    AddSourcePart(v, CRect(0, 16, 16, 32));
    Pattern().SelectFrame(0, false);
    capture.countAnswer = 1;
    // Runs while the command waits for the count, so the current frame changes between its start
    // and the insertion.
    capture.whileAsking = [&] { Pattern().SelectFrame(1, false); };
    ASSERT_TRUE(Run(new CCaptureCommandTakeInRight));
    EXPECT_EQ(FrameNames(), "F001 F003 F002");
    // The rectangle continues from the second source at (0, 16), though the frame is inserted
    // behind the first.
    EXPECT_EQ(Pattern().GetFrame(1)->GetPart(0)->m_srcRect, CRect(16, 16, 32, 32));
}

TEST_F(TakeInTest, RepeatingRefusesFromTheCornerWithoutASourceOrWhenCancelled) {
    HarnessView& v = Open("img.png", 48, 32);
    capture.countAnswer = 3;
    EXPECT_FALSE(Run(new CCaptureCommandTakeInRight));
    EXPECT_EQ(CaptureErrorText(), "最後のパーツ情報を取得出来ませんでした。");
    // In the bottom right corner there is neither a cell to the right nor a row below.
    AddSourcePart(v, CRect(32, 16, 48, 32));
    EXPECT_FALSE(Run(new CCaptureCommandTakeInRight));
    EXPECT_EQ(CaptureErrorText(), "一つも取り込めませんでした。");
    // From the top left corner five cells are free, so only the cancelled question can make the
    // command refuse.
    Pattern().GetFrame(0)->GetPart(0)->m_srcRect = CRect(0, 0, 16, 16);
    const std::vector<uint8_t> before = BodyBytes(data);
    capture.countAnswer = -1;
    const int asked = capture.countQuestions;
    EXPECT_FALSE(Run(new CCaptureCommandTakeInRight));
    EXPECT_EQ(capture.countQuestions, asked + 1);
    EXPECT_EQ(CaptureErrorText(), "");
    EXPECT_EQ(BodyBytes(data), before);
    // AddSourcePart bypasses the history, so this shows that none of the three refusals left a
    // step behind.
    EXPECT_FALSE(data.GetCommandList().CanUndo());
}

TEST_F(TakeInTest, EveryTakeInUndoesAndRedoesToTheExactBodies) {
    const struct {
        const char* name;
        std::function<void(TakeInTest&, HarnessView&)> prepare;
        // A factory, because the list takes over the command it is given, so it must be created
        // only when the case runs.
        std::function<CCaptureCommand*()> make;
    } cases[] = {
        {"new frame", [](TakeInTest& t, HarnessView& v) { t.AddSourcePart(v, CRect(0, 0, 16, 16)); },
         [] { return new CCaptureCommandTakeIn; }},
        {"into the current frame",
         [](TakeInTest& t, HarnessView& v) {
             t.AddSourcePart(v, CRect(0, 0, 16, 16));
             t.capture.list = CaptureListKind::part;
         },
         [] { return new CCaptureCommandTakeIn; }},
        {"empty document", [](TakeInTest&, HarnessView&) {}, [] { return new CCaptureCommandTakeIn; }},
        {"all pages",
         [](TakeInTest& t, HarnessView& v) {
             t.AddSourcePart(v, CRect(0, 0, 16, 16));
             ASSERT_TRUE(v.Data().InsertNewPage(1, 48, 32));
         },
         [] { return new CCaptureCommandTakeInPagesToParts; }},
        {"to the right",
         [](TakeInTest& t, HarnessView& v) {
             t.AddSourcePart(v, CRect(0, 0, 16, 16));
             t.capture.countAnswer = 4;
         },
         [] { return new CCaptureCommandTakeInRight; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The history goes first, so that no old command refers to removed frames, then the
        // patterns, whose parts point to the views, and only then the views themselves.
        data.GetCommandList().Clear();
        while (data.GetPatternCount()) data.GetPatterns().RemoveElement(0, true);
        data.SetPatternNameCounter(0);
        capture.list = CaptureListKind::frame;
        views.clear();
        HarnessView& v = Open("img.png", 48, 32);
        Mark(v, CRect(1, 2, 3, 4));
        c.prepare(*this, v);
        // Taken after prepare, so the undo is compared with the state the command found.
        const std::vector<uint8_t> before = BodyBytes(data);
        ASSERT_TRUE(Run(c.make()));
        const std::vector<uint8_t> after = BodyBytes(data);
        // The second round undoes a redone command, which fails if the redo does not rebuild what
        // the undo needs.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(Undo());
            EXPECT_EQ(BodyBytes(data), before);
            ASSERT_TRUE(Redo());
            EXPECT_EQ(BodyBytes(data), after);
        }
    }
}

TEST_F(TakeInTest, APageChangeResolvesOnlyThePageLink) {
    HarnessView& v = Open("img.png", 32, 24);
    ASSERT_TRUE(v.Data().InsertNewPage(1, 32, 24));
    CCapturePart& part = AddSourcePart(v, CRect(0, 0, 4, 4));
    // 7 is not the layer's real index, so it would be replaced if the command resolved the layer
    // link as well.
    part.m_layerLink.SetIndex(7);
    auto* command = new CCaptureCommandPartProperty(10);
    auto values = std::make_unique<CCapturePart>();
    // Only the page number is given; the command has to find index 1 for it in place of the -1.
    values->m_pageLink.Set(v.Data().GetPage(1)->GetNumber(), -1);
    command->AddRecord(0, -1, std::move(values));
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(part.m_pageLink, CLinkToData(v.Data().GetPage(1)->GetNumber(), 1));
    EXPECT_EQ(part.m_layerLink.GetIndex(), 7);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(part.m_pageLink, CLinkToData(v.Data().GetPage(0)->GetNumber(), 0));
}

}  // namespace

// The two take-in tools driven through a view's mouse and key messages with
// the real engine: hover rectangles of a known size, dragged rectangles,
// moving with Space, cancelling, the one rectangle shown program-wide, the
// settings files; and the group take-in command they run, one undo step
// each that gives back the exact document.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../capture/CaptureCommandHost.h"
#include "../view/ViewHarness.h"
#include "CaptureGroupSamples.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePattern.h"
#include "capture/CImageToolCaptureFrame.h"
#include "capturegroup/CCaptureGroupCommandTakeIn.h"
#include "capturegroup/CImageToolCaptureGroupFrame.h"
#include "view/ImageToolFactory.h"
#include "view/ViewMessages.h"

namespace {

// Serialises the document into memory and returns the raw bytes. Comparing two such snapshots is
// how the undo tests prove that a step gives back the whole stored state and not just the fields a
// test happens to look at.
std::vector<uint8_t> GroupBody(CCaptureBaseData& data) {
    CMemFile file;
    CFileOperatorChunk writer(&file);
    data.WriteBody(writer);
    return file.Data();
}

// Both tools keep their settings in static storage and act on documents reached through a host, so
// the fixture wires its own documents into the hosts and resets both settings before a test. The
// size mode decides how a rectangle arises: 0 takes the size of the first part and drags while
// there is none, 1 drags, 2 uses the fixed size.
class TakeInToolTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        window.groupData = &groups;
        capture.data = &captureData;
        // The settings outlive a test, so values left by an earlier one would otherwise leak in.
        // Mode 1 makes dragging the starting point for the group tool, while the capture tool
        // keeps its defaults, which behave as mode 0. Tests that need another mode change it
        // afterwards.
        CImageToolCaptureGroupFrame::Settings() = CaptureToolSettings{.sizeMode = 1};
        CImageToolCaptureFrame::Settings() = CaptureToolSettings{};
    }

    // A 256 x 256 image in a 116 x 116 window at zoom 1: client and image
    // positions agree.
    HarnessView& OpenWithTool(const std::string& name = "a.png", bool groupTool = true) {
        HarnessView& v = Open(name, 256, 256, 8, CSize(116, 116));
        if (groupTool)
            manager->SetTool(std::make_unique<CImageToolCaptureGroupFrame>(), true);
        else
            manager->SetTool(std::make_unique<CImageToolCaptureFrame>(), true);
        return v;
    }
    // The flags carry the button state, as in a real mouse message: a move that belongs to a drag
    // must pass MK_LBUTTON, a plain hover passes 0.
    static void Move(HarnessView& v, CPoint p, uint16_t flags = 0) {
        v.view.OnMouse(MouseAction::move, MouseButton::none, At(p.x, p.y, flags));
    }
    static void Down(HarnessView& v, CPoint p) {
        v.view.OnMouse(MouseAction::down, MouseButton::left, At(p.x, p.y, MK_LBUTTON));
    }
    static void Up(HarnessView& v, CPoint p) { v.view.OnMouse(MouseAction::up, MouseButton::left, At(p.x, p.y)); }
    // Sends the full message sequence of a drag, starting with a hover move to the start point, as
    // a real pointer would arrive there before the press. With equal points it amounts to a click.
    static void Drag(HarnessView& v, CPoint from, CPoint to) {
        Move(v, from);
        Down(v, from);
        Move(v, to, MK_LBUTTON);
        Up(v, to);
    }
    // An engine without selection points gives an empty rectangle, so "nothing shown" can be
    // compared like any other result.
    static CRect Shown(HarnessView& v) {
        const CImageSelector& s = v.Engine().GetShapeSelector();
        return s.GetPointCount() ? s.GetBounds() : CRect();
    }
    static CaptureToolSettings& GroupSettings() { return CImageToolCaptureGroupFrame::Settings(); }
    // The source rectangles of the parts of group 0, first part first.
    std::vector<CRect> PartRects() {
        std::vector<CRect> rects;
        // Before the first take-in there is no group 0 to ask, so the list is simply empty.
        if (groups.GetGroupCount() == 0) return rects;
        for (int i = 0; i < groups.GetGroup(0)->GetPartCount(); ++i)
            rects.push_back(groups.GetGroup(0)->GetPart(i)->m_srcRect);
        return rects;
    }
    CCaptureCommandList& History() { return groups.GetCommandList(); }

    RecordingGroupHost window;
    CCaptureGroupGroupData groups;
    CommandHost capture;
    CCaptureData captureData;
};

TEST_F(TakeInToolTest, HoverRectangleFollowsThePointerInsideTheImage) {
    GroupSettings().sizeMode = 2;
    HarnessView& v = OpenWithTool();
    Move(v, {3, 3});
    // The 16 x 16 rectangle starts half its size before the pointer: 3 - 8 = -5, which is moved to
    // 0 with the size kept.
    EXPECT_EQ(Shown(v), CRect(0, 0, 16, 16));  // centred at (-5, -5), pushed in
    Move(v, {40, 50});
    EXPECT_EQ(Shown(v), CRect(32, 42, 48, 58));
    Move(v, {255, 250});
    // Centring would give 247 and 242, but a 16 pixel side can start no later than 256 - 16 = 240,
    // so both edges end at the image border.
    EXPECT_EQ(Shown(v), CRect(240, 240, 256, 256));
    // The status text names the last pixel inside, 255, and not the exclusive edge 256. The
    // distance is therefore that of 15 by 15 steps, 21.21, and the angle 315 because y grows
    // downwards.
    EXPECT_EQ(host.statusTexts.back(),
              "座標(240, 240) → (255, 255) / サイズ[16 x 16] / 角度[315.00°] / 直線距離[21.21]");

    // The settings are changed while the tool is active; the next move must already use them. The
    // height still fits, so it stays centred: 100 - 10 = 90.
    GroupSettings().fixedSize = CSize(300, 20);  // wider than the image: cut to it
    Move(v, {100, 100});
    EXPECT_EQ(Shown(v), CRect(0, 90, 256, 110));
}

TEST_F(TakeInToolTest, HoverKeepsTheFirstPartsOffsetInsideTheEditUnit) {
    GroupSettings().sizeMode = 0;
    GetImageToolSettings().useEditUnit = true;
    GetImageToolSettings().editUnit = CSize(8, 8);
    HarnessView& v = OpenWithTool();
    Move(v, {20, 20});
    EXPECT_EQ(Shown(v), CRect());  // no part yet: every rectangle is dragged
    Drag(v, {4, 4}, {4, 4});       // one cell, snapped: (0,0)-(8,8)
    ASSERT_EQ(PartRects(), std::vector<CRect>{CRect(0, 0, 8, 8)});
    // Written straight into the part, bypassing the tool, because a snapped drag cannot produce a
    // rectangle that starts off the 8 pixel grid. The offset of 4 is what the following hovers
    // have to keep.
    groups.GetGroup(0)->GetPart(0)->m_srcRect = CRect(4, 4, 12, 12);
    Move(v, {2, 2});
    EXPECT_EQ(Shown(v), CRect(4, 4, 12, 12));
    Move(v, {10, 2});
    // The pointer's cell is found first and the offset added: x = 10 lies in the cell starting at
    // 8, so the rectangle starts at 12. For (17, 30) the cell starts at (16, 24), which gives (20,
    // 28).
    EXPECT_EQ(Shown(v), CRect(12, 4, 20, 12));
    Move(v, {17, 30});
    EXPECT_EQ(Shown(v), CRect(20, 28, 28, 36));
}

TEST_F(TakeInToolTest, DraggedRectanglesCoverBothCornersAndSnapToTheEditUnit) {
    HarnessView& v = OpenWithTool();
    Drag(v, {10, 10}, {3, 20});
    // Both end pixels belong to the rectangle whichever way the drag runs: x goes from 3 to 10, so
    // the exclusive right edge is 11, and the bottom edge is 20 + 1 = 21.
    EXPECT_EQ(PartRects(), std::vector<CRect>{CRect(3, 10, 11, 21)});
    EXPECT_EQ(Shown(v), CRect());  // mode 1: the rectangle goes with the take-in
    GetImageToolSettings().useEditUnit = true;
    GetImageToolSettings().editUnit = CSize(8, 8);
    Drag(v, {10, 10}, {3, 20});
    // Snapping widens the same rectangle outwards to whole cells: 3 to 11 becomes 0 to 16, and 10
    // to 21 becomes 8 to 24.
    EXPECT_EQ(PartRects().front(), CRect(0, 8, 16, 24));  // in front of the current part
    EXPECT_EQ(History().GetUndoCount(), 2u);

    GetImageToolSettings().useEditUnit = false;
    Drag(v, {5, 6}, {5, 6});  // a click takes one pixel
    EXPECT_EQ(PartRects().front(), CRect(5, 6, 6, 7));
}

TEST_F(TakeInToolTest, SpaceMovesTheRectangleAndReleasingItResizesFromTheMovedStart) {
    HarnessView& v = OpenWithTool();
    Move(v, {10, 10});
    Down(v, {10, 10});
    Move(v, {20, 20}, MK_LBUTTON);
    ASSERT_EQ(Shown(v), CRect(10, 10, 21, 21));
    // While Space is down, pointer movement shifts the rectangle and leaves its size alone: from
    // (20, 20) to (25, 22) is +5, +2, so both corners move by that amount.
    v.view.OnKey(VK_SPACE, true);
    Move(v, {25, 22}, MK_LBUTTON);
    EXPECT_EQ(Shown(v), CRect(15, 12, 26, 23));
    v.view.OnKey(VK_SPACE, false);
    Move(v, {30, 30}, MK_LBUTTON);
    // The anchor has moved along to (15, 12). Had the tool kept the original press point, the
    // rectangle would jump back to start at (10, 10).
    EXPECT_EQ(Shown(v), CRect(15, 12, 31, 31));
    Up(v, {30, 30});
    EXPECT_EQ(PartRects(), std::vector<CRect>{CRect(15, 12, 31, 31)});
}

TEST_F(TakeInToolTest, RightClickCancelsTheDrag) {
    HarnessView& v = OpenWithTool();
    Move(v, {10, 10});
    Down(v, {10, 10});
    Move(v, {20, 20}, MK_LBUTTON);
    // The left button is still held when the right one goes down, so both flags are set. The later
    // left release must find no drag to complete: no group, no undo step, and the view no longer
    // holds the mouse capture.
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(20, 20, MK_LBUTTON | MK_RBUTTON));
    EXPECT_EQ(Shown(v), CRect());
    v.view.OnMouse(MouseAction::up, MouseButton::right, At(20, 20, MK_LBUTTON));
    Up(v, {20, 20});
    EXPECT_EQ(groups.GetGroupCount(), 0);
    EXPECT_FALSE(History().CanUndo());
    EXPECT_NE(v.window.capture, MouseCapture::View);
}

TEST_F(TakeInToolTest, FixedSizeTakesTheShownRectangleAgainOnASecondClick) {
    GroupSettings().sizeMode = 2;
    GroupSettings().fixedSize = CSize(8, 6);
    HarnessView& v = OpenWithTool();
    Move(v, {20, 20});
    Down(v, {20, 20});
    Up(v, {20, 20});
    // No move comes between the two clicks, so the second has to work from the rectangle of the
    // first. Identical parts are accepted, and each click is an undo step of its own.
    Down(v, {20, 20});
    Up(v, {20, 20});
    EXPECT_EQ(PartRects(), (std::vector<CRect>{CRect(16, 17, 24, 23), CRect(16, 17, 24, 23)}));
    EXPECT_EQ(History().GetUndoCount(), 2u);
}

TEST_F(TakeInToolTest, OneRectangleShowsAtATimeAcrossViews) {
    GroupSettings().sizeMode = 2;
    HarnessView& a = OpenWithTool("a.png");
    Move(a, {30, 30});
    ASSERT_NE(Shown(a), CRect());
    // The second view is opened without setting the tool again and still hovers with the group
    // tool.
    HarnessView& b = Open("b.png", 256, 256, 8, CSize(116, 116));
    Move(b, {40, 40});
    EXPECT_EQ(Shown(a), CRect());
    EXPECT_EQ(Shown(b), CRect(32, 32, 48, 48));
    // The showing instance is asked from the capture tool's class although a group tool is shown:
    // the two tools share this one slot, which is what allows a new rectangle to remove the one in
    // another view.
    EXPECT_EQ(CImageToolCaptureFrame::GetShowingInstance(), b.view.GetTool());
    EXPECT_TRUE(b.Tool().HasUnfinishedOperation());
    b.Tool().FinishOperation();
    EXPECT_EQ(Shown(b), CRect());
    EXPECT_FALSE(b.Tool().HasUnfinishedOperation());
}

TEST_F(TakeInToolTest, TheCaptureToolAddsAFramePerRectangle) {
    HarnessView& v = OpenWithTool("a.png", false);
    Move(v, {20, 20});
    EXPECT_EQ(Shown(v), CRect());  // mode 0 without a part: dragged
    // Taken before the first take-in, so the two undos at the end must also remove the pattern
    // which that take-in created.
    const std::vector<uint8_t> empty = BodyBytes(captureData);
    Drag(v, {2, 3}, {9, 12});
    ASSERT_EQ(captureData.GetPatternCount(), 1);
    EXPECT_EQ(captureData.GetPattern(0)->GetFrame(0)->GetPart(0)->m_srcRect, CRect(2, 3, 10, 13));
    EXPECT_TRUE(captureData.IsModified());
    Move(v, {50, 50});  // from now on the first part's size follows the pointer
    // The first part is 8 x 10, so the hover rectangle around (50, 50) starts at (46, 45).
    EXPECT_EQ(Shown(v), CRect(46, 45, 54, 55));
    Down(v, {50, 50});
    Up(v, {50, 50});
    EXPECT_EQ(captureData.GetPattern(0)->GetFrameCount(), 2);
    ASSERT_TRUE(captureData.GetCommandList().Undo());
    ASSERT_TRUE(captureData.GetCommandList().Undo());
    EXPECT_EQ(BodyBytes(captureData), empty);
}

TEST_F(TakeInToolTest, FactoryAndSettingsFilesKnowTheToolsOnceRegistered) {
    CImageToolCaptureFrame::Register();
    CImageToolCaptureGroupFrame::Register();
    // A repeated registration has to be harmless.
    CImageToolCaptureGroupFrame::Register();
    bool temporary = false;
    ASSERT_NE(CreateImageTool(kToolCaptureFrame, temporary), nullptr);
    EXPECT_TRUE(temporary);
    EXPECT_EQ(CreateImageTool(kToolCaptureGroupFrame, temporary)->GetToolIndex(), kToolCaptureGroupFrame);

    // The two tools get different values in all four fields, so settings written to or read from
    // the wrong tool's file would show up.
    CImageToolCaptureFrame::Settings() = {true, false, CSize(24, 12), 2};
    CImageToolCaptureGroupFrame::Settings() = {false, true, CSize(5, 7), 0};
    ExchangeImageToolSettings(true);
    std::ifstream file(dir.File("ini") + "/ImageTool/CaptureGroupFrame.ini");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("FixedSize=5,7"), std::string::npos) << text.str();
    // Back to defaults between writing and reading; otherwise the checks below could pass on
    // values that were still in memory.
    CImageToolCaptureFrame::Settings() = {};
    CImageToolCaptureGroupFrame::Settings() = {};
    ExchangeImageToolSettings(false);
    const CaptureToolSettings& a = CImageToolCaptureFrame::Settings();
    const CaptureToolSettings& b = CImageToolCaptureGroupFrame::Settings();
    EXPECT_TRUE(a.enableEditUnit && !a.enableEditUnit2 && a.fixedSize == CSize(24, 12) && a.sizeMode == 2);
    EXPECT_TRUE(!b.enableEditUnit && b.enableEditUnit2 && b.fixedSize == CSize(5, 7) && b.sizeMode == 0);

    // A size from outside that cannot make a rectangle.
    CIniFile("ImageTool\\CaptureFrame.ini").WriteString("General", "FixedSize", "0,-4");
    CImageToolCaptureFrame::ExchangeSettings(false);
    // Each side is raised to at least 1 separately: 0 and -4 both become 1.
    EXPECT_EQ(CImageToolCaptureFrame::Settings().fixedSize, CSize(1, 1));
}

// ---- The group take-in command ----

class GroupTakeInTest : public TakeInToolTest {
protected:
    // The command takes no arguments, so the rectangle is placed in the view's shape selector
    // first. Clearing the error text makes a message found afterwards belong to this attempt.
    bool TakeIn(HarnessView& v, const CRect& rect) {
        v.Engine().GetShapeSelector().SetFromMask(nullptr, rect);
        CaptureErrorText().clear();
        return History().Execute(new CCaptureGroupCommandTakeIn, false);
    }
};

TEST_F(GroupTakeInTest, FirstTakeInBindsCreatesGroup00AndIsOneStep) {
    HarnessView& v = Open("a.png", 64, 64, 8);
    const std::vector<uint8_t> empty = GroupBody(groups);
    ASSERT_TRUE(TakeIn(v, CRect(5, 6, 13, 10)));
    EXPECT_EQ(groups.GetSourceView(), &v.view);
    ASSERT_EQ(groups.GetGroupCount(), 1);
    EXPECT_EQ(groups.GetGroup(0)->m_name, "Group00");
    const CCaptureGroupPart& part = *groups.GetGroup(0)->GetPart(0);
    EXPECT_EQ(part.m_dest, CPoint(0, 0));
    EXPECT_EQ(part.m_srcRect, CRect(5, 6, 13, 10));
    EXPECT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoMenuText(), "元に戻す(&U) - 取り込み");
    const std::vector<uint8_t> taken = GroupBody(groups);

    // Two rounds, because a redo must also leave a state that can be undone again. The name
    // counter has to go back to 0 with the undo, or the redo would number the group differently.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(GroupBody(groups), empty);
        EXPECT_EQ(groups.GetSourceView(), nullptr);
        EXPECT_EQ(groups.GetGroupCount(), 0);
        EXPECT_EQ(groups.GetGroupNameCounter(), 0);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(GroupBody(groups), taken);
        EXPECT_EQ(groups.GetGroup(0)->m_name, "Group00");
    }
    ASSERT_TRUE(TakeIn(v, CRect(1, 1, 3, 3)));  // in front of the current part
    EXPECT_EQ(PartRects(), (std::vector<CRect>{CRect(1, 1, 3, 3), CRect(5, 6, 13, 10)}));
    EXPECT_EQ(SelectionOf(groups.GetGroup(0)->GetParts()), "*0");
}

TEST_F(GroupTakeInTest, PartsComeFromOneImageOnly) {
    // Built by hand instead of through Open, because the test has to close this view halfway and
    // so needs to own it.
    auto a = std::make_unique<HarnessView>(docHost, "a.png", 32, 32, 8, CSize(100, 100));
    ASSERT_TRUE(a->view.OnInitialUpdate());
    a->document.SetPathName(dir.File("a.png"));
    groups.SetSource(&a->view, {});
    HarnessView& b = Open("b.png", 32, 32, 8);
    b.document.SetPathName(dir.File("b.png"));
    // Taken with the source already bound, so it contains that binding but no groups.
    const std::vector<uint8_t> before = GroupBody(groups);
    EXPECT_FALSE(TakeIn(b, CRect(0, 0, 4, 4)));
    EXPECT_EQ(CaptureErrorText(),
              "複数のビューからパーツを登録する事はできません。\n\nページ機構などを利用してください。");
    EXPECT_EQ(GroupBody(groups), before);

    // Closed: the group data keeps the path. Another image is still refused.
    groups.ReleaseView(&a->view);
    a.reset();
    EXPECT_FALSE(TakeIn(b, CRect(0, 0, 4, 4)));
    EXPECT_FALSE(CaptureErrorText().empty());
    EXPECT_EQ(groups.GetGroupCount(), 0);

    // The image of that path binds again, with the take-in as one step.
    HarnessView& again = Open("a.png", 32, 32, 8);
    again.document.SetPathName(dir.File("a.png"));
    ASSERT_TRUE(TakeIn(again, CRect(2, 2, 6, 6)));
    EXPECT_EQ(groups.GetSourceView(), &again.view);
    // The count of 1 also shows that the two refused attempts left nothing in the history.
    EXPECT_EQ(History().GetUndoCount(), 1u);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(GroupBody(groups), before);
}

}  // namespace

// Mouse and key messages through the view to its tool, the temporary hand
// tool, the wheel, the edit permission and the zoom commands, against the
// real engine.
#include <gtest/gtest.h>

#include <numeric>

#include "ViewHarness.h"
#include "platform/CCmdUI.h"
#include "view/CImageToolPalm.h"
#include "view/DragGeometry.h"
#include "view/ZoomFunctions.h"

namespace {

// Sends synthetic mouse, key, wheel and command messages straight to the view and reads the
// outcome from records: the call strings a ProbeTool writes, the harness window's capture and
// leave counters, and the texts and values the host and shell collect. SetTool takes a prototype
// while the view works with its own clone, so the probe's record sits in a shared_ptr that the
// test holds too. A test first opens a view and installs its tool, then sends messages in the
// order a user would cause them, since presses, scrolling and held keys carry over from one
// message to the next.
class ViewMouseTest : public ViewTest {
protected:
    // A 256 x 256 image in a 116 x 116 window: both bars shown, scroll 0,
    // zoom 1, so client and image positions agree.
    HarnessView& OpenWithProbe(int index = kToolDrawFreeCurve) {
        HarnessView& v = Open("a", 256, 256, 8, CSize(116, 116));
        // The index goes into the shared record before SetTool, so the tool already reports it
        // while the manager installs it.
        shared->index = index;
        manager->SetTool(std::make_unique<ProbeTool>(shared), false);
        // Installing a tool logs calls of its own, such as activate, build and refresh. Clearing
        // here leaves only what the test's messages cause.
        shared->calls.clear();
        CLayer& layer = v.Layer();
        // The uint8_t counter wraps after 255, so the 65536 pixels hold 256 runs of 0 to 255. With
        // such a varied image a stray drawn pixel is likely to show in a comparison.
        std::iota(layer.GetPixels(), layer.GetPixels() + 256 * 256, uint8_t(0));
        return v;
    }
    // Returns a copy, so a snapshot taken before a gesture stays unchanged if the tool draws into
    // the layer. The size is fixed at 256 x 256, which fits only views opened by OpenWithProbe.
    std::vector<uint8_t> Pixels(HarnessView& v) {
        return std::vector<uint8_t>(v.Layer().GetPixels(), v.Layer().GetPixels() + 256 * 256);
    }
    std::shared_ptr<ProbeTool::Shared> shared = std::make_shared<ProbeTool::Shared>();
};

TEST_F(ViewMouseTest, EachMessageConvertsTheCursorBeforeTheTool) {
    HarnessView& v = OpenWithProbe();
    ASSERT_EQ(v.Scroll(), CPoint(0, 0));
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(5, 6));
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(7, 6));
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(10, 12));
    v.view.OnMouse(MouseAction::doubleClick, MouseButton::left, At(30, 30));  // not converted again
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(40, 41));
    // The double click at (30,30) is reported at (10,12), the point of the press before it,
    // because only moves and presses update the image position.
    EXPECT_EQ(shared->calls,
              (std::vector<std::string>{"move @5,6", "move @7,6", "ldown @10,12", "ldbl @10,12", "rdown @40,41"}));
    // Two moves and several presses lead to a single leave request. The leave message below ends
    // that request, so the next move has to ask again and the count becomes 2.
    EXPECT_EQ(v.window.leaveRequests, 1);
    v.view.OnMouse(MouseAction::leave, MouseButton::none, {});
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(1, 1));
    EXPECT_EQ(v.window.leaveRequests, 2);
}

TEST_F(ViewMouseTest, LosingTheCaptureReleasesBothButtons) {
    HarnessView& v = OpenWithProbe();
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(20, 20));
    ASSERT_TRUE(v.Tool().IsDragging(CImageTool::kDragRight));
    EXPECT_EQ(v.window.capture, MouseCapture::View);
    shared->calls.clear();
    // The new owner is set before the notification, as the system tells a window about the loss
    // once the capture is already elsewhere. A view that released the capture without checking its
    // owner would change this value and fail the last check.
    v.window.capture = MouseCapture::OtherWindow;
    v.view.OnCaptureChanged();
    // Both releases arrive although only the right button was pressed. The notification brings no
    // point, so they carry the last converted one, (20,20).
    EXPECT_EQ(shared->calls, (std::vector<std::string>{"lup @20,20", "rup @20,20"}));
    EXPECT_FALSE(v.Tool().IsDragging(CImageTool::kDragAny));
    // The other window keeps its capture.
    EXPECT_EQ(v.window.capture, MouseCapture::OtherWindow);
}

TEST_F(ViewMouseTest, DragStateAndSubModeOutliveTheDrag) {
    HarnessView& v = OpenWithProbe();
    CImageTool& tool = v.Tool();
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(3, 3));
    EXPECT_TRUE(tool.IsDragging(CImageTool::kDragAny));
    EXPECT_TRUE(tool.IsDragging(CImageTool::kDragRight));
    EXPECT_FALSE(tool.IsDragging(CImageTool::kDragLeft));
    v.view.OnMouse(MouseAction::up, MouseButton::right, At(3, 3));
    EXPECT_FALSE(tool.IsDragging(CImageTool::kDragAny));
    // The sub mode is read after the release: it still gives 6 although no drag flag is set. A
    // nonzero mode is therefore no sign of a running drag; IsDragging has to be asked for that.
    EXPECT_EQ(tool.GetDragMode(), 6);
    EXPECT_EQ(v.window.capture, MouseCapture::None);
}

TEST_F(ViewMouseTest, SpaceDragScrollsWithATemporaryHandAndGivesTheToolBack) {
    HarnessView& v = OpenWithProbe();
    // The address is kept to show later that the same tool object returns, and not a fresh clone
    // with the same index.
    CImageTool* drawing = &v.Tool();
    const std::vector<uint8_t> before = Pixels(v);
    v.view.OnKey(VK_SPACE, true);
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(60, 60));
    // The tool has to be fetched again after the press, because the view now holds the hand and
    // the drawing tool is wrapped inside it.
    auto* hand = dynamic_cast<CImageToolPalm*>(&v.Tool());
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->IsTemporary());
    EXPECT_EQ(hand->GetWrappedTool(), drawing);
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(50, 55));
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(40, 50));
    // The image follows the cursor, so the scroll runs against it: from (60,60) to (40,50) is
    // (-20,-10), which takes the scroll from (0,0) to (20,10).
    EXPECT_EQ(v.Scroll(), CPoint(20, 10));
    v.view.OnMouse(MouseAction::up, MouseButton::left, At(40, 50));
    v.view.OnKey(VK_SPACE, false);
    EXPECT_EQ(&v.Tool(), drawing);
    EXPECT_EQ(v.window.capture, MouseCapture::None);
    EXPECT_EQ(Pixels(v), before);
    // The drawing tool saw only the moves made after it came back.
    for (const std::string& call : shared->calls) EXPECT_EQ(call.rfind("ldown", 0), std::string::npos) << call;
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(5, 5));
    // Client (5,5) plus the scroll (20,10) left by the hand gives (25,15) at zoom 1, so the
    // returned tool works with the new scroll.
    EXPECT_EQ(shared->calls.back(), "ldown @25,15");
}

TEST_F(ViewMouseTest, TheHandToolGetsNoSecondHand) {
    HarnessView& v = Open("a", 256, 256, 8, CSize(116, 116));
    manager->SetTool(std::make_unique<CImageToolPalm>(nullptr), false);
    CImageTool* hand = &v.Tool();
    v.view.OnKey(VK_SPACE, true);
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(30, 30));
    // The comparison is by address: a second hand wrapped around the first would have the same
    // index but be another object.
    EXPECT_EQ(&v.Tool(), hand);
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(20, 30));
    v.view.OnMouse(MouseAction::up, MouseButton::left, At(20, 30));
    EXPECT_EQ(&v.Tool(), hand);
    // The cursor went from x 30 to x 20 with y unchanged, so the hand already in use scrolled by
    // (10,0) itself.
    EXPECT_EQ(v.Scroll(), CPoint(10, 0));
}

TEST_F(ViewMouseTest, NoTemporaryHandWhileTheToolDrags) {
    HarnessView& v = OpenWithProbe();
    // The right-button drag has to start before the space key goes down. With the tool dragging,
    // the following left press must reach it instead of bringing up the hand, which would cut the
    // drag off.
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(10, 10));
    v.view.OnKey(VK_SPACE, true);
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(12, 12));
    EXPECT_EQ(v.Tool().GetToolIndex(), kToolDrawFreeCurve);
    EXPECT_EQ(shared->calls.back(), "ldown @12,12");
}

TEST_F(ViewMouseTest, SelectionMoveKeyIsRefusedWhileAnOperationIsUnfinished) {
    HarnessView& v = OpenWithProbe();
    // Makes the probe report an operation in progress, which is what blocks the space and right
    // button combination below.
    shared->unfinished = true;
    v.view.OnKey(VK_SPACE, true);
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(10, 10));
    EXPECT_EQ(v.Tool().GetToolIndex(), kToolDrawFreeCurve);
    ASSERT_FALSE(host.statusTexts.empty());
    EXPECT_EQ(host.statusTexts.back(), "画像を編集中に範囲を移動させる事は出来ません。");
    // The refusal only shows the status text; the press itself still goes on to the current tool.
    // Without a selection, in the next test, the press is swallowed instead.
    EXPECT_EQ(shared->calls.back(), "rdown @10,10");
}

TEST_F(ViewMouseTest, RightHandWithoutSelectionShowsTheMessageAndLeaves) {
    HarnessView& v = OpenWithProbe();
    CImageTool* drawing = &v.Tool();
    v.view.OnKey(VK_SPACE, true);
    // The probe logs key messages as well, so the record is cleared after the space key. The empty
    // list at the end then speaks of the right press alone.
    shared->calls.clear();
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(10, 10));
    EXPECT_EQ(&v.Tool(), drawing);
    ASSERT_FALSE(host.statusTexts.empty());
    EXPECT_EQ(host.statusTexts.back(), "範囲が選択されていないので、範囲を移動する事が出来ません。");
    EXPECT_TRUE(shared->calls.empty());
}

TEST_F(ViewMouseTest, HandDragInterruptedByAnotherButtonScrollsBack) {
    HarnessView& v = OpenWithProbe();
    // A start away from the origin tells a return to the old position apart from a plain reset to
    // (0,0).
    v.Engine().ScrollTo(7, 9, false, false);
    CImageTool* drawing = &v.Tool();
    v.view.OnKey(VK_SPACE, true);
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(50, 50));
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(20, 30));
    // The cursor moved by (-30,-20), so the scroll becomes 7 + 30 = 37 and 9 + 20 = 29.
    EXPECT_EQ(v.Scroll(), CPoint(37, 29));
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(20, 30));
    // The second button cancels the drag rather than ending it: the scroll from before the press
    // is restored, and with it the tool and the capture.
    EXPECT_EQ(v.Scroll(), CPoint(7, 9));
    EXPECT_EQ(&v.Tool(), drawing);
    EXPECT_EQ(v.window.capture, MouseCapture::None);
}

TEST_F(ViewMouseTest, MiddleButtonScrollsOnlyInMiddleClickModeZero) {
    HarnessView& v = OpenWithProbe();
    v.view.OnMouse(MouseAction::down, MouseButton::middle, At(40, 40));
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(35, 30));
    v.view.OnMouse(MouseAction::up, MouseButton::middle, At(35, 30));
    // From (40,40) to (35,30) is (-5,-10), hence a scroll of (5,10). The release also puts the
    // drawing tool back without a key being involved.
    EXPECT_EQ(v.Scroll(), CPoint(5, 10));
    EXPECT_EQ(v.Tool().GetToolIndex(), kToolDrawFreeCurve);
    EXPECT_EQ(std::count(shared->calls.begin(), shared->calls.end(), "mdown @40,40"), 0);
    GetImageToolSettings().middleClickMode = 1;
    v.view.OnMouse(MouseAction::down, MouseButton::middle, At(40, 40));
    // In mode 1 the same press goes to the tool, at client (40,40) plus the scroll (5,10) left by
    // the drag above.
    EXPECT_EQ(shared->calls.back(), "mdown @45,50");
}

TEST_F(ViewMouseTest, WheelScrollsZoomsOrSizesThePen) {
    HarnessView& v = OpenWithProbe();
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(50, 50));
    // Mode 2 (scroll): 10 image pixels per notch, Shift for horizontal.
    EXPECT_FALSE(v.view.OnMouseWheel({0, -240, {}}));
    // A notch is 120 units, so -240 is two notches and moves the image 2 x 10 pixels down.
    EXPECT_EQ(v.Scroll(), CPoint(0, 20));
    EXPECT_FALSE(v.view.OnMouseWheel({0, 119, {}}));
    // 119 is one unit short of a notch, so the position stays as it was.
    EXPECT_EQ(v.Scroll(), CPoint(0, 20));
    v.view.OnMouseWheel({MK_SHIFT, -120, {}});
    EXPECT_EQ(v.Scroll(), CPoint(10, 20));
    // Mode 1 with Ctrl (zoom): less than a notch does nothing, more is one step.
    EXPECT_FALSE(v.view.OnMouseWheel({MK_CONTROL, 60, {}}));
    EXPECT_EQ(v.Engine().GetZoom(), 1);
    // The result sets a zoom step apart: it is true here and for the step back, but false for
    // scrolling, for less than a notch and for the pen size.
    EXPECT_TRUE(v.view.OnMouseWheel({MK_CONTROL, 240, {}}));
    EXPECT_EQ(v.Engine().GetZoom(), 2);
    EXPECT_TRUE(v.view.OnMouseWheel({MK_CONTROL, -360, {}}));
    EXPECT_EQ(v.Engine().GetZoom(), 1);
    // Mode 3 (pen size): one step whatever the notches.
    GetImageToolSettings().wheelMode = 3;
    EXPECT_FALSE(v.view.OnMouseWheel({0, 360, {}}));
    EXPECT_FALSE(v.view.OnMouseWheel({0, -120, {}}));
    EXPECT_FALSE(v.view.OnMouseWheel({0, 100, {}}));
    // 360 is three notches and yet gives a single 1, -120 gives -1, and 100 is less than a notch
    // and adds no entry.
    EXPECT_EQ(shell.penSizeChanges, (std::vector<int>{1, -1}));
    GetImageToolSettings().wheelMode = 0;
    // Zooming in and out may have moved the image since the last check, so mode 0 is compared with
    // the position found now and not with a fixed one.
    const CPoint scroll = v.Scroll();
    EXPECT_FALSE(v.view.OnMouseWheel({0, -240, {}}));
    EXPECT_EQ(v.Scroll(), scroll);
}

TEST_F(ViewMouseTest, EditPermissionRefusesLockedHiddenAndEmptyTone) {
    HarnessView& v = OpenWithProbe();
    CImageTool& tool = v.Tool();
    EXPECT_TRUE(tool.CanEditCurrentLayer(true));
    v.Layer().SetLock(true);
    // The lock counts for the target layers the engine has collected, so they are collected again
    // after each SetLock. The change of visibility further down takes effect without this call.
    v.Engine().CollectTargetLayers();
    EXPECT_FALSE(tool.CanEditCurrentLayer(true));
    EXPECT_FALSE(tool.CanEditCurrentLayer(false));
    // One box for each of the two calls: the argument does not silence the refusal of a locked
    // layer.
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[0].text, "処理対象のレイヤがロックされているので編集する事が出来ません。");
    v.Layer().SetLock(false);
    v.Engine().CollectTargetLayers();
    v.Layer().SetVisible(false);
    EXPECT_FALSE(tool.CanEditCurrentLayer(true));
    EXPECT_EQ(host.statusTexts.back(), "【警告】 不可視レイヤは編集する事が事が出来ません。");
    // The layer stays hidden from here on. The tone checks below get as far as the tone only
    // because this setting now lets hidden layers be edited.
    GetImageToolSettings().noDrawToHiddenLayer = false;
    EXPECT_TRUE(tool.CanEditCurrentLayer(true));
    shell.values.toneImageEmpty = true;
    // The argument decides whether the tone matters: with an empty tone, false is still allowed
    // while true is refused.
    EXPECT_TRUE(tool.CanEditCurrentLayer(false));
    EXPECT_FALSE(tool.CanEditCurrentLayer(true));
    EXPECT_EQ(host.boxes.back().text, "トーンイメージが空です。\nトーンを変更してください。");
}

TEST_F(ViewMouseTest, EffectFieldFollowsTheEffect) {
    HarnessView& v = OpenWithProbe();
    // The two engine values differ from each other and from the limits of the fields, so the
    // checks show which one each field was filled from.
    v.Engine().m_effectOpacity = 40;
    v.Engine().m_indexStep = 9;
    v.Tool().UpdateEffectField(1);
    v.Tool().UpdateEffectField(5);
    v.Tool().UpdateEffectField(7);
    v.Tool().UpdateEffectField(12);
    // Each call hands the shell one state, so entries 0 to 3 belong to effects 1, 5, 7 and 12 in
    // that order.
    ASSERT_EQ(shell.effectFields.size(), 4u);
    const EffectFieldState& opacity = shell.effectFields[0];
    EXPECT_EQ(opacity.label, "不透明度");
    EXPECT_TRUE(opacity.setUp && opacity.enabled && opacity.redraw);
    EXPECT_EQ(opacity.initial, 100);
    EXPECT_EQ(opacity.minimum, 1);
    EXPECT_EQ(opacity.maximum, 100);
    EXPECT_EQ(opacity.value, 40);
    EXPECT_EQ(shell.effectFields[1].label, "引く値");
    EXPECT_EQ(shell.effectFields[1].maximum, 255);
    EXPECT_EQ(shell.effectFields[1].value, 9);
    EXPECT_EQ(shell.effectFields[2].label, "効果度");
    // Effect 7 still gets its label but has no value to adjust, so the field is neither enabled
    // nor redrawn.
    EXPECT_FALSE(shell.effectFields[2].enabled || shell.effectFields[2].redraw);
    // For effect 12 the field is only enabled; label and range stay as an earlier effect left
    // them.
    EXPECT_TRUE(shell.effectFields[3].keepLabel);
    EXPECT_TRUE(shell.effectFields[3].enabled);
    EXPECT_FALSE(shell.effectFields[3].setUp);
}

TEST_F(ViewMouseTest, KeysReachTheToolAndTheMouseKeys) {
    HarnessView& v = OpenWithProbe();
    EXPECT_TRUE(v.view.OnKey(0x41, true));
    // The space key gives false on press and release because it switches the scroll key state,
    // while an ordinary key gives true.
    EXPECT_FALSE(v.view.OnKey(VK_SPACE, true));
    EXPECT_TRUE(MouseKeys().IsActive(kMouseKeyScroll));
    EXPECT_FALSE(v.view.OnKey(VK_SPACE, false));
    EXPECT_FALSE(MouseKeys().IsActive(kMouseKeyScroll));
    // 32 is VK_SPACE: the tool hears of the key even though the view answers false for it.
    EXPECT_EQ(shared->calls.back(), "key 32 @0,0");
}

TEST_F(ViewMouseTest, ZoomCommands) {
    HarnessView& v = OpenWithProbe();
    EXPECT_TRUE(v.view.HasCommand(32789));
    EXPECT_FALSE(v.view.HasCommand(32795));
    EXPECT_TRUE(v.view.OnCommand(32789));
    EXPECT_EQ(v.Engine().GetZoom(), 8);
    // The count is taken after the first command, so an equal count afterwards shows that the
    // repeat presented nothing.
    const size_t presented = v.window.presented.size();
    v.view.OnCommand(32789);  // already 8: nothing is redrawn
    EXPECT_EQ(v.window.presented.size(), presented);
    v.view.OnCommand(32783);
    EXPECT_EQ(v.Engine().GetZoom(), -32);
    struct Ui : CCmdUI {
        using CCmdUI::CCmdUI;
        void Enable(bool on) override { enabled = on; }
        // Starts as true, so only a call of Enable(false) can turn it off; a handler that leaves
        // the command alone counts as enabled.
        bool enabled = true;
    };
    Ui out(CRuvo2View::ID_VIEW_ZOOMOUT), in(CRuvo2View::ID_VIEW_ZOOMIN);
    EXPECT_TRUE(v.view.OnUpdateCommand(out));
    // -32 is the lower end of the zoom steps: zooming out is disabled here while zooming in is
    // still offered.
    EXPECT_FALSE(out.enabled);
    v.view.OnUpdateCommand(in);
    EXPECT_TRUE(in.enabled);
    v.view.OnCommand(CRuvo2View::ID_VIEW_ZOOMIN);
    // The steps are not single units: one step in from -32 leads to -24.
    EXPECT_EQ(v.Engine().GetZoom(), -24);
    v.view.OnCommand(32784);
    EXPECT_EQ(v.Engine().GetZoom(), 1);
}

TEST_F(ViewMouseTest, EditUnitChoicesFollowTheToolOnlyWhenEveryToolKeepsItsOwn) {
    HarnessView& v = Open("a", 64, 64, 8, CSize(100, 100));
    manager->SetTool(std::make_unique<CImageToolPalm>(nullptr), false);
    ImageToolSettings& s = GetImageToolSettings();
    // With editUnitEveryTool off this call has no effect: both settings stay false and the option
    // bar is told nothing.
    RestoreToolEditUnits(true, true);
    EXPECT_FALSE(s.useEditUnit || s.useEditUnit2);
    EXPECT_TRUE(shell.editUnitChecks.empty());
    s.editUnitEveryTool = true;
    SetUseEditUnitSetting(true);  // the hand tool keeps it too
    EXPECT_TRUE(s.useEditUnit);
    // Clears only the common setting, behind the tool's back. The refresh can bring the value back
    // only from the tool's own copy, which shows that the copy exists.
    s.useEditUnit = false;
    v.Tool().RefreshOptionBar();
    EXPECT_TRUE(s.useEditUnit);
    EXPECT_FALSE(s.useEditUnit2);
    ASSERT_FALSE(shell.editUnitChecks.empty());
    EXPECT_EQ(shell.editUnitChecks.back(), std::make_pair(true, false));
    // Going through the function updates the tool's copy too, so the refresh that follows keeps
    // false, unlike after the direct write above.
    SetUseEditUnitSetting(false);
    v.Tool().RefreshOptionBar();
    EXPECT_FALSE(s.useEditUnit);
}

TEST_F(ViewMouseTest, ZoomSettingsRoundTrip) {
    const std::string text = "[General]\nAutoWindowSize=0\nZoomModeForMenu=1\nInitZoomFixed=-4\nInitZoomLast=12\n";
    WriteAllBytes(dir.File("ini/Config/Zoom.ini"), std::vector<uint8_t>(text.begin(), text.end()));
    // The argument gives the direction: false reads the file into the settings, true writes them
    // out.
    ExchangeZoomSettings(false);
    ZoomSettings& z = GetEngineSettings().zoom;
    EXPECT_FALSE(z.autoWindowSize);
    EXPECT_EQ(z.zoomModeForMenu, 1);
    EXPECT_EQ(z.initZoomFixed, -4);
    EXPECT_EQ(z.initZoomLast, 12);
    z.initZoomLast = -24;
    z.initZoomFixed = 3;  // not written on save
    ExchangeZoomSettings(true);
    // z refers to the engine's own settings, so this resets them to their defaults. What the next
    // read yields can then come only from the file.
    z = ZoomSettings();
    ExchangeZoomSettings(false);
    EXPECT_EQ(z.initZoomLast, -24);
    // The file still holds -4 from the text above; the 3 set in memory was lost with the reset.
    EXPECT_EQ(z.initZoomFixed, -4);
}

TEST_F(ViewMouseTest, ClosingFinishesAnUnfinishedOperation) {
    HarnessView& v = OpenWithProbe();
    shared->unfinished = true;
    v.view.OnDestroy();
    // The operation is finished once, while the tool still exists, and the view then leaves the
    // registry.
    EXPECT_EQ(shared->finishes, 1);
    EXPECT_EQ(manager->GetViewCount(), 0);
}

// Every button operation reaches its own handler with one event: the image
// point the view converted (zoom 2, scrolled), the client point of the
// message and its key flags.
class EventProbe : public CImageTool {
public:
    // The log is borrowed and has to exist as long as messages are sent. The view is null for the
    // prototype and set by CloneForView for the tool a view really uses.
    explicit EventProbe(std::vector<std::pair<std::string, ToolMouseEvent>>* log, CRuvo2View* view = nullptr)
        : CImageTool(view), m_log(log) {}
    // The event is copied into the log, so its fields can be checked after the handler has
    // returned.
    void OnLButtonDown(const ToolMouseEvent& e) override { m_log->push_back({"ldown", e}); }
    void OnLButtonUp(const ToolMouseEvent& e) override { m_log->push_back({"lup", e}); }
    void OnLButtonDblClk(const ToolMouseEvent& e) override { m_log->push_back({"ldbl", e}); }
    void OnRButtonDown(const ToolMouseEvent& e) override { m_log->push_back({"rdown", e}); }
    void OnRButtonUp(const ToolMouseEvent& e) override { m_log->push_back({"rup", e}); }
    void OnRButtonDblClk(const ToolMouseEvent& e) override { m_log->push_back({"rdbl", e}); }
    void OnMButtonDown(const ToolMouseEvent& e) override { m_log->push_back({"mdown", e}); }
    void OnMButtonUp(const ToolMouseEvent& e) override { m_log->push_back({"mup", e}); }
    void OnMButtonDblClk(const ToolMouseEvent& e) override { m_log->push_back({"mdbl", e}); }
    void OnMouseMove(const ToolMouseEvent& e) override { m_log->push_back({"move", e}); }
    void OnMouseLeave(const ToolMouseEvent& e) override { m_log->push_back({"leave", e}); }
    int GetToolIndex() const override { return kToolDrawFreeCurve; }
    // The clone gets the same log pointer; otherwise the events of the view's tool would never
    // reach the test, which created only the prototype.
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override {
        return std::make_unique<EventProbe>(m_log, &view);
    }

private:
    std::vector<std::pair<std::string, ToolMouseEvent>>* m_log;
};

TEST_F(ViewMouseTest, OneEventPerMessageWithBothPointsAndTheKeys) {
    GetImageToolSettings().middleClickMode = 1;  // no temporary hand tool on the middle button
    HarnessView& v = Open("a", 256, 256, 8, CSize(116, 116));
    std::vector<std::pair<std::string, ToolMouseEvent>> log;
    manager->SetTool(std::make_unique<EventProbe>(&log), false);
    v.Engine().SetZoom(2, nullptr, false, false, true, false);
    // The scroll is set after the zoom and checked at once, since the expected image points below
    // are worked out from both.
    v.Engine().ScrollTo(10, 20, true, false);
    ASSERT_EQ(v.Scroll(), CPoint(10, 20));
    struct Case {
        MouseAction action;
        MouseButton button;
        const char* handler;
    };
    // The cases share one view and its drag state, so each press stands before the release and the
    // double click of the same button.
    const Case cases[] = {
        {MouseAction::down, MouseButton::left, "ldown"},
        {MouseAction::up, MouseButton::left, "lup"},
        {MouseAction::doubleClick, MouseButton::left, "ldbl"},
        {MouseAction::down, MouseButton::right, "rdown"},
        {MouseAction::up, MouseButton::right, "rup"},
        {MouseAction::doubleClick, MouseButton::right, "rdbl"},
        {MouseAction::down, MouseButton::middle, "mdown"},
        {MouseAction::up, MouseButton::middle, "mup"},
        {MouseAction::doubleClick, MouseButton::middle, "mdbl"},
        {MouseAction::move, MouseButton::none, "move"},
    };
    for (const Case& c : cases) {
        log.clear();
        // Each case starts from a converted press at (8, 6): client / 2 + scroll.
        v.view.OnMouse(MouseAction::move, MouseButton::none, At(8, 6));
        // Drops the move that only set the position, so the size check below counts the message
        // under test alone.
        log.clear();
        v.view.OnMouse(c.action, c.button, At(30, 40, MK_SHIFT));
        ASSERT_EQ(log.size(), 1u) << c.handler;
        EXPECT_EQ(log[0].first, c.handler);
        const ToolMouseEvent& e = log[0].second;
        EXPECT_EQ(e.action, c.action) << c.handler;
        EXPECT_EQ(e.button, c.button) << c.handler;
        EXPECT_EQ(e.clientPoint, CPoint(30, 40)) << c.handler;
        EXPECT_EQ(e.keyFlags, MK_SHIFT) << c.handler;
        // A press and a move convert; a release and a double click keep the last position.
        const bool converts = c.action == MouseAction::down || c.action == MouseAction::move;
        // The message at (30,40) converts to (30 / 2 + 10, 40 / 2 + 20) = (25,40). Without
        // conversion the move at (8,6) still counts: (8 / 2 + 10, 6 / 2 + 20) = (14,23).
        EXPECT_EQ(e.imagePoint, converts ? CPoint(25, 40) : CPoint(14, 23)) << c.handler;
        EXPECT_EQ(e.imagePoint, v.Engine().GetCursorImagePos()) << c.handler;
    }
    log.clear();
    v.view.OnMouse(MouseAction::leave, MouseButton::none, {});
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].first, "leave");
    // A leave brings no point of its own, so the event carries the last image position the engine
    // knows.
    EXPECT_EQ(log[0].second.imagePoint, v.Engine().GetCursorImagePos());
    // The key state is not a member of the fixture, so what the messages with MK_SHIFT may have
    // left is released before another test runs.
    MouseKeys().ReleaseAllKeys();
}

}  // namespace

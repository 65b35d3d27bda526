// The drawing tool base, the free-curve tool and the line tool, driven by
// mouse and key messages through a view with the real engine and undo
// manager.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <set>

#include "ChangeSteps.h"
#include "ViewHarness.h"
#include "core/ChangeNotifications.h"
#include "engine/CPaletteEditor.h"
#include "undo/CUndoRedoCommand.h"
#include "undo/CUndoRedoImageSelection.h"
#include "undo/CUndoRedoList.h"
#include "view/CImageToolDraw.h"
#include "view/CImageToolDrawFreeCurve.h"
#include "view/CImageToolDrawLine.h"
#include "view/DragGeometry.h"
#include "view/IToolHost.h"
#include "view/SharedShapes.h"

namespace {

// In an 8-bit test image each pixel starts with its own column number, so drawing with 200 at
// column 200 would change nothing. The strokes stay inside the 116-dot window, where the index
// stands out.
constexpr uint8_t kInk = 200;  // drawing index
constexpr uint8_t kPaper = 7;  // background index

// Takes the place of the current tool host for its own lifetime and puts the previous one back
// when destroyed, so nested hosts must end in reverse order. Tests declare it before they open a
// view, so calls made while a tool is installed are recorded too. The map keeps the latest state
// for each control, and reading it with at() throws if the tool has not touched that control.
class RecordingToolHost : public IToolHost {
public:
    RecordingToolHost() { m_previous = SetToolHost(this); }
    ~RecordingToolHost() override { SetToolHost(m_previous); }
    void EnableOptionBarControl(int control, bool enabled) override { enabledControls[control] = enabled; }
    void SendMainWindowCommand(int id) override { commands.push_back(id); }
    bool SelectLayerAtCursor(CRuvo2View&) override { return false; }
    std::map<int, bool> enabledControls;
    std::vector<int> commands;

private:
    IToolHost* m_previous;
};

// Runs a drawing tool in a real view by sending it mouse and key messages, then compares the
// layer's bytes and the undo list. Draw settings, shared line patterns and the antialias switch
// outlive a single tool, so they are cleared around each test.
class DrawToolTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        GetDrawToolSettings() = DrawToolSettings();
        GetImageToolSettings().lineAlign = false;
        GetSharedShapes().lineCustom.ParsePattern("");
        GetSharedShapes().broken.ParsePattern("");
    }
    void TearDown() override {
        // The antialias switch is read without an instance but changed through one, so a throwaway
        // tool is enough to turn it off after a test that stopped early.
        CImageToolDrawLine probe;
        if (CImageToolDrawLine::IsAntialias()) probe.SetAntialias(false);
        ViewTest::TearDown();
    }

    // A 256 x 256 image (8 or 24 bits) in a 116 x 116 window at zoom 1 and
    // scroll 0, so client and image positions agree; the layer holds a
    // pattern of every value.
    HarnessView& OpenWith(std::unique_ptr<CImageTool> tool, int depth = 8) {
        // The view is opened before the tool is handed to the manager, since the later steps all
        // need the open view's layer, engine and palette.
        HarnessView& v = Open("a", 256, 256, depth, CSize(116, 116));
        manager->SetTool(std::move(tool), false);
        CLayer& layer = v.Layer();
        // The 8-bit value wraps after 255. At one byte per pixel and 256 pixels per row, the pixel
        // at (x, y) therefore holds x, which lets a test tell where a moved pixel came from.
        std::iota(layer.GetPixels(), layer.GetPixels() + layer.GetPixelBytes(), uint8_t(0));
        // The pixels were written behind the engine's back, so it is reset afterwards. Tests that
        // write to the layer or lock it directly do the same.
        v.Engine().ResetAll(false);
        // Palette indices exist up to 8 bits. A 24-bit view keeps the colours it was opened with.
        if (depth <= 8) {
            v.view.GetPaletteEditor()->SetColorIndex(true, kInk);
            v.view.GetPaletteEditor()->SetColorIndex(false, kPaper);
        }
        return v;
    }
    HarnessView& OpenFreeCurve(int depth = 8) { return OpenWith(std::make_unique<CImageToolDrawFreeCurve>(), depth); }
    HarnessView& OpenLine() { return OpenWith(std::make_unique<CImageToolDrawLine>()); }

    // Returns a copy, so a snapshot taken before a stroke keeps its values while the layer
    // changes.
    static std::vector<uint8_t> Pixels(HarnessView& v) {
        return {v.Layer().GetPixels(), v.Layer().GetPixels() + v.Layer().GetPixelBytes()};
    }
    // Valid for 8-bit layers, where a row is exactly 256 bytes.
    static uint8_t At8(HarnessView& v, int x, int y) { return v.Layer().GetPixels()[y * 256 + x]; }
    // The dots of the drawing index on the layer.
    static std::set<std::pair<int, int>> Ink(HarnessView& v, const std::vector<uint8_t>& before) {
        std::set<std::pair<int, int>> dots;
        const std::vector<uint8_t> now = Pixels(v);
        for (int i = 0; i < 256 * 256; ++i)
            if (now[size_t(i)] != before[size_t(i)]) dots.insert({i % 256, i / 256});
        return dots;
    }
    static CUndoRedoList& History(HarnessView& v) { return v.view.GetUndoRedoList(); }

    // Sends a whole left-button stroke: hover, press, drag through the remaining points, release
    // at the last one. The button flag is set from the press on and missing at the release, as
    // Windows reports the state after the event. The list needs at least one point, and a single
    // point makes a click.
    void Stroke(HarnessView& v, std::vector<CPoint> points, uint16_t flags = 0) {
        v.view.OnMouse(MouseAction::move, MouseButton::none, At(points[0].x, points[0].y, flags));
        v.view.OnMouse(MouseAction::down, MouseButton::left, At(points[0].x, points[0].y, flags | MK_LBUTTON));
        for (size_t i = 1; i < points.size(); ++i)
            v.view.OnMouse(MouseAction::move, MouseButton::none, At(points[i].x, points[i].y, flags | MK_LBUTTON));
        v.view.OnMouse(MouseAction::up, MouseButton::left, At(points.back().x, points.back().y, flags));
    }
};

using Dots = std::set<std::pair<int, int>>;

TEST_F(DrawToolTest, FreeCurveStrokeIsOneUndoStep) {
    HarnessView& v = OpenFreeCurve();
    const std::vector<uint8_t> before = Pixels(v);
    Stroke(v, {{1, 1}, {5, 3}});
    // Two rows over four columns put x = 2 and x = 4 exactly between rows, and both take the
    // larger y: 1.5 becomes 2 and 2.5 becomes 3.
    EXPECT_EQ(Ink(v, before), (Dots{{1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 3}}));
    EXPECT_EQ(At8(v, 4, 3), kInk);
    // An ASSERT, because the next line dereferences the newest undo command.
    ASSERT_EQ(History(v).GetUndoCount(), 1);
    EXPECT_EQ(History(v).GetUndoCommand()->GetName(), "描画");
    // The backup follows the commit, so nothing else is pending.
    EXPECT_FALSE(v.view.HasUnfinishedOperation());
    History(v).Undo();
    EXPECT_EQ(Pixels(v), before);
    History(v).Redo();
    EXPECT_EQ(Ink(v, before).size(), 5u);
}

TEST_F(DrawToolTest, RightPressDuringALeftStrokeRestoresAndRecordsNothing) {
    HarnessView& v = OpenFreeCurve();
    const std::vector<uint8_t> before = Pixels(v);
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(10, 10, MK_LBUTTON));
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(20, 14, MK_LBUTTON));
    // Without this check the comparison after the cancel would also pass if the drag had drawn
    // nothing.
    ASSERT_FALSE(Ink(v, before).empty());
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(20, 14, MK_LBUTTON | MK_RBUTTON));
    EXPECT_EQ(Pixels(v), before);
    EXPECT_FALSE(v.Tool().IsDragging(CImageTool::kDragAny));
    // Both buttons are still down after the cancel. Their releases must neither commit the
    // abandoned stroke nor start something new.
    v.view.OnMouse(MouseAction::up, MouseButton::left, At(20, 14, MK_RBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::right, At(20, 14));
    EXPECT_EQ(Pixels(v), before);
    EXPECT_EQ(History(v).GetUndoCount(), 0);
}

TEST_F(DrawToolTest, AClickDrawsOneDot) {
    HarnessView& v = OpenFreeCurve();
    const std::vector<uint8_t> before = Pixels(v);
    Stroke(v, {{30, 40}});
    // The press alone draws the dot, as no drag message follows it. It still makes a full undo
    // step.
    EXPECT_EQ(Ink(v, before), (Dots{{30, 40}}));
    EXPECT_EQ(History(v).GetUndoCount(), 1);
}

TEST_F(DrawToolTest, ShiftReleaseChainsAStraightSegment) {
    HarnessView& v = OpenFreeCurve();
    const std::vector<uint8_t> before = Pixels(v);
    Stroke(v, {{2, 2}, {4, 2}}, MK_SHIFT);
    auto& tool = static_cast<CImageToolDrawFreeCurve&>(v.Tool());
    // Shift was held at the release, so the tool waits with a chain from (4, 2), the end of the
    // stroke.
    ASSERT_TRUE(tool.IsChainPending());
    const Dots first = Ink(v, before);
    // The segment follows the cursor from the stroke's end.
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(4, 6, MK_SHIFT));
    // The second hover must replace the segment towards (4, 6). If that one stayed, dots below row
    // 2 would show up in the comparison.
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(8, 2, MK_SHIFT));
    Dots expected = first;
    for (int x = 5; x <= 8; ++x) expected.insert({x, 2});
    EXPECT_EQ(Ink(v, before), expected);
    // A press keeps the segment and goes on from the cursor.
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(8, 2, MK_SHIFT | MK_LBUTTON));
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(8, 4, MK_LBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::left, At(8, 4));
    expected.insert({8, 3});
    expected.insert({8, 4});
    EXPECT_EQ(Ink(v, before), expected);
    // The chained segment belongs to the second stroke, so there are two steps and not three. One
    // undo takes away x = 5 to 8 together with the dots below them and leaves the first stroke.
    EXPECT_EQ(History(v).GetUndoCount(), 2);
    History(v).Undo();
    EXPECT_EQ(Ink(v, before), first);
}

TEST_F(DrawToolTest, LettingShiftGoRemovesTheChainSegment) {
    HarnessView& v = OpenFreeCurve();
    Stroke(v, {{2, 2}, {4, 2}}, MK_SHIFT);
    const std::vector<uint8_t> committed = Pixels(v);
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(9, 2, MK_SHIFT));
    ASSERT_NE(Pixels(v), committed);
    // The key message is enough to remove the segment, without a mouse move, and true reports that
    // the tool used it.
    EXPECT_TRUE(v.view.OnKey(VK_SHIFT, false));
    EXPECT_EQ(Pixels(v), committed);
    EXPECT_FALSE(static_cast<CImageToolDrawFreeCurve&>(v.Tool()).IsChainPending());
    // An undo with a chain waiting takes the segment away first.
    Stroke(v, {{20, 20}}, MK_SHIFT);
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(30, 20, MK_SHIFT));
    // This single undo removes the hover segment and the dot at (20, 20). The first stroke is an
    // older step and stays.
    History(v).Undo();
    EXPECT_EQ(Pixels(v), committed);
}

TEST_F(DrawToolTest, CtrlPressFillsAndARightPressTakesItBack) {
    HarnessView& v = OpenFreeCurve();
    CLayer& layer = v.Layer();
    // The usual pattern changes its value at every column and would stop a fill at once. One even
    // colour lets it reach both far corners.
    std::fill(layer.GetPixels(), layer.GetPixels() + 256 * 256, uint8_t(3));
    v.Engine().ResetAll(false);
    const std::vector<uint8_t> before = Pixels(v);
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(50, 50, MK_CONTROL | MK_LBUTTON));
    // The fill happens on the press, before any release, so there is already something to take
    // back when the right button goes down.
    EXPECT_EQ(At8(v, 0, 0), kInk);
    EXPECT_EQ(At8(v, 255, 255), kInk);
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(60, 60, MK_CONTROL | MK_LBUTTON));  // moving does nothing
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(60, 60, MK_LBUTTON | MK_RBUTTON));
    EXPECT_EQ(Pixels(v), before);
    v.view.OnMouse(MouseAction::up, MouseButton::left, At(60, 60));
    EXPECT_EQ(History(v).GetUndoCount(), 0);
    // Pressed and released, the fill is one step.
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(5, 5, MK_CONTROL | MK_LBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::left, At(5, 5, MK_CONTROL));
    EXPECT_EQ(History(v).GetUndoCount(), 1);
    // Ctrl is still held at the release, and a fill leaves no chain waiting.
    EXPECT_FALSE(static_cast<CImageToolDrawFreeCurve&>(v.Tool()).IsChainPending());
}

TEST_F(DrawToolTest, CornerDeletionKeepsOneDotStrokesFreeOfCorners) {
    RecordingToolHost host;
    HarnessView& v = OpenFreeCurve();
    auto& tool = static_cast<CImageToolDrawFreeCurve&>(v.Tool());
    // A wider pen is set first to show that turning corner deletion on forces it back to one dot.
    GetEngineSettings().penSize = 3;
    tool.SetCornerDelete(true);
    EXPECT_EQ(GetEngineSettings().penSize, 1);
    EXPECT_FALSE(host.enabledControls.at(141));
    EXPECT_FALSE(host.enabledControls.at(146));
    const std::vector<uint8_t> before = Pixels(v);
    Stroke(v, {{0, 0}, {1, 0}, {1, 1}});
    // The path turns at (1, 0). That dot gets its old value back, which leaves a plain diagonal
    // from (0, 0) to (1, 1).
    EXPECT_EQ(Ink(v, before), (Dots{{0, 0}, {1, 1}}));
    // Leaving the tool gives the pen fields back.
    manager->SetTool(std::make_unique<CImageToolDrawLine>(), false);
    EXPECT_TRUE(host.enabledControls.at(141));
    // The old tool is gone with the switch; the setting is turned off again
    // through a fresh free-curve tool so later tests start from the default.
    manager->SetTool(std::make_unique<CImageToolDrawFreeCurve>(), false);
    static_cast<CImageToolDrawFreeCurve&>(v.Tool()).SetCornerDelete(false);
}

TEST_F(DrawToolTest, CornerDeletionNeedsAOneDotPen) {
    HarnessView& v = OpenFreeCurve();
    auto& tool = static_cast<CImageToolDrawFreeCurve&>(v.Tool());
    const std::vector<uint8_t> before = Pixels(v);
    CImageEditor::SetPenShape(2, 1);
    Stroke(v, {{10, 10}, {11, 10}, {11, 11}});
    const Dots plain = Ink(v, before);
    // The first run is undone so that the second starts from the same pixels and can be compared
    // with the same snapshot.
    History(v).Undo();
    tool.SetCornerDelete(true);
    // Turning corner deletion on resets the pen to one dot, so the pen has to be set again
    // directly on the editor. With it the corner must stay.
    CImageEditor::SetPenShape(2, 1);
    Stroke(v, {{10, 10}, {11, 10}, {11, 11}});
    EXPECT_EQ(Ink(v, before), plain);
    tool.SetCornerDelete(false);
}

TEST_F(DrawToolTest, PenPointPreviewNeverEntersTheHistory) {
    GetDrawToolSettings().visiblePenPoint = true;
    HarnessView& v = OpenFreeCurve();
    const std::vector<uint8_t> before = Pixels(v);
    Stroke(v, {{3, 3}, {6, 3}});
    const std::vector<uint8_t> drawn = Pixels(v);
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(40, 40));
    // The preview is painted into the layer's own pixels, which is why every path into the history
    // has to remove it first.
    EXPECT_EQ(At8(v, 40, 40), kInk);
    EXPECT_TRUE(v.view.HasUnfinishedOperation());
    // One undo removes both the preview at (40, 40) and the stroke. The redo must then bring back
    // the stroke without the preview.
    History(v).Undo();
    EXPECT_EQ(Pixels(v), before);
    History(v).Redo();
    EXPECT_EQ(Pixels(v), drawn);
    // A press elsewhere than the preview dot takes the dot back.
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(50, 50));
    // The press is two columns beside the preview, so the old dot can be told apart from the new
    // one.
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(52, 50, MK_LBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::left, At(52, 50));
    EXPECT_NE(At8(v, 50, 50), kInk);
    EXPECT_EQ(At8(v, 52, 50), kInk);
}

// A change of pen or a press takes the pen-point preview back first: a dot
// drawn with the old pen leaves no rim beside the stroke or outside the
// history.
TEST_F(DrawToolTest, PenPointIsTakenBackBeforeAPenChangeOrAPress) {
    GetDrawToolSettings().visiblePenPoint = true;
    HarnessView& v = OpenFreeCurve();
    const std::vector<uint8_t> before = Pixels(v);
    const std::function<std::unique_ptr<CImageTool>()> tools[] = {
        [] { return std::make_unique<CImageToolDrawFreeCurve>(); },
        [] { return std::make_unique<CImageToolDrawLine>(); }};
    for (const auto& make : tools) {
        manager->SetTool(make(), false);
        auto& tool = static_cast<CImageToolDraw&>(v.Tool());
        SCOPED_TRACE(tool.GetToolIndex());
        // A pen of 5 covers several dots, so any rim left by it would show around the one-dot
        // click that follows.
        tool.SetPenSize(5);
        v.view.OnMouse(MouseAction::move, MouseButton::none, At(40, 40));
        ASSERT_GT(Ink(v, before).size(), 1u);
        // The option bar's field, its keys and the wheel all set the pen here.
        tool.SetPenSize(1);
        // No mouse message comes in between: changing the size itself has to clear the old
        // preview.
        EXPECT_EQ(Pixels(v), before);
        v.view.OnMouse(MouseAction::down, MouseButton::left, At(40, 40, MK_LBUTTON));
        v.view.OnMouse(MouseAction::up, MouseButton::left, At(40, 40));
        EXPECT_EQ(Ink(v, before), (Dots{{40, 40}}));
        // Undoing the click gives the second tool the same starting pixels, so one snapshot serves
        // both rounds.
        History(v).Undo();
        EXPECT_EQ(Pixels(v), before);
    }
}

// The pen point is no edit: with it shown, Space and a right press still
// hand the selection to the temporary hand, and the dot does not travel
// with the selected pixels.
TEST_F(DrawToolTest, PenPointDoesNotStopTheSelectionMoveKey) {
    GetDrawToolSettings().visiblePenPoint = true;
    HarnessView& v = OpenFreeCurve();
    const CRect rect(10, 10, 20, 20);
    // Creates the selection through the history. The mask has one byte per pixel of the 10 x 10
    // rectangle, all of them set.
    ASSERT_TRUE(
        History(v).Execute(std::make_unique<CUndoRedoImageSelectionNew>(
                               CUndoRedoImageSelectionNew::kSelect, std::vector<uint8_t>(100, 1), rect, rect, &v.view),
                           true));
    // Taken after the selection and before the hover, so it contains no preview dot. It is what
    // one undo of the move has to restore.
    const std::vector<uint8_t> before = Pixels(v);
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(15, 15));
    ASSERT_EQ(At8(v, 15, 15), kInk);
    // Space has to be down before the right press, because the press decides whether the temporary
    // hand takes over.
    v.view.OnKey(VK_SPACE, true);
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(15, 15, MK_RBUTTON));
    EXPECT_EQ(v.Tool().GetToolIndex(), kToolPalm);
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(25, 18, MK_RBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::right, At(25, 18));
    v.view.OnKey(VK_SPACE, false);
    EXPECT_EQ(v.Tool().GetToolIndex(), kToolDrawFreeCurve);
    // The drag from (15, 15) to (25, 18) moves the selection by (10, 3).
    EXPECT_EQ(v.Layer().GetSelection().GetRect(), CRect(20, 13, 30, 23));
    // This is the start of the message that refuses an action while the image is being edited. The
    // shown preview must not cause it.
    for (const std::string& text : host.statusTexts) EXPECT_EQ(text.find("画像を編集中に"), std::string::npos) << text;
    // The pixel came from column 15 and so carries the value 15. It would be the drawing index if
    // the preview had been picked up with the selection.
    EXPECT_EQ(At8(v, 25, 18), uint8_t(15)) << "the moved pixels carry no dot";
    History(v).Undo();
    EXPECT_EQ(Pixels(v), before);
}

TEST_F(DrawToolTest, RightClickPicksAndARightDragOutlines) {
    HarnessView& v = OpenFreeCurve();
    GetImageToolSettings().pickFromVisibleLayers = false;  // right picks read the edit layer
    const std::vector<uint8_t> before = Pixels(v);
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(9, 1, MK_RBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::right, At(9, 1));
    EXPECT_EQ(v.view.GetPaletteEditor()->GetDrawIndex(), At8(v, 9, 1));
    EXPECT_EQ(v.Engine().GetShapeSelector().GetPointCount(), 0u);
    // A drag of exactly "DragLen" counts; the colour of its press is given back.
    v.view.GetPaletteEditor()->SetColorIndex(true, kInk);
    const int len = GetImageToolSettings().dragLength;
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(20, 20, MK_RBUTTON));
    // The press picks the colour at once, here the 20 of its column, before it is known whether a
    // drag will follow.
    EXPECT_NE(v.view.GetPaletteEditor()->GetDrawIndex(), kInk);
    // One dot short of the drag length is still a click, so no outline exists yet.
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(20 + len - 1, 20, MK_RBUTTON));
    EXPECT_EQ(v.Engine().GetShapeSelector().GetPointCount(), 0u);
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(20 + len, 20, MK_RBUTTON));
    // Once the movement counts as a drag, the pick from the press is undone and the outline
    // begins.
    EXPECT_EQ(v.view.GetPaletteEditor()->GetDrawIndex(), kInk);
    EXPECT_GT(v.Engine().GetShapeSelector().GetPointCount(), 0u);
    // A left press cancels the outline drag and nothing else happens.
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(30, 30, MK_LBUTTON | MK_RBUTTON));
    EXPECT_EQ(v.Engine().GetShapeSelector().GetPointCount(), 0u);
    EXPECT_FALSE(v.Tool().IsDragging(CImageTool::kDragAny));
    v.view.OnMouse(MouseAction::up, MouseButton::left, At(30, 30));
    EXPECT_EQ(Pixels(v), before);
}

TEST_F(DrawToolTest, RightButtonTogglesTheOppositeEffect) {
    HarnessView& v = OpenFreeCurve();
    auto& tool = static_cast<CImageToolDraw&>(v.Tool());
    // Effects 2 and 3 are a pair, so a right click switches to the other one and leaves the
    // drawing colour alone. Effect 6 has no partner, so the same click picks a colour instead.
    tool.SetEffect(2);
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(9, 1, MK_RBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::right, At(9, 1));
    EXPECT_EQ(v.Engine().m_penEffect, 3);
    EXPECT_EQ(v.view.GetPaletteEditor()->GetDrawIndex(), kInk);  // no pick
    tool.SetEffect(6);
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(9, 1, MK_RBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::right, At(9, 1));
    EXPECT_EQ(v.Engine().m_penEffect, 6);
    EXPECT_NE(v.view.GetPaletteEditor()->GetDrawIndex(), kInk);
    tool.SetEffect(0);
}

TEST_F(DrawToolTest, RightButtonDrawsWithTheBackgroundColour) {
    GetDrawToolSettings().rightButtonDrawsBackColor = true;
    // The effect toggle is also on the right button, so it is switched off here to leave drawing
    // as that button's role.
    GetDrawToolSettings().toggleEffectByRightButton = false;
    HarnessView& v = OpenFreeCurve();
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(5, 5, MK_RBUTTON));
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(7, 5, MK_RBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::right, At(7, 5));
    EXPECT_EQ(At8(v, 5, 5), kPaper);
    EXPECT_EQ(At8(v, 7, 5), kPaper);
    EXPECT_EQ(History(v).GetUndoCount(), 1);
}

TEST_F(DrawToolTest, ScrollDragCancelledByALeftPressGoesBack) {
    GetDrawToolSettings().rightDragMode = 3;
    HarnessView& v = OpenFreeCurve();
    // Scrolling away from the corner first leaves room to move in both directions.
    v.Engine().ScrollTo(40, 40, true, false);
    const CPoint start = v.Scroll();
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(50, 50, MK_RBUTTON));
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(20, 30, MK_RBUTTON));  // past "DragLen": the anchor
    EXPECT_EQ(v.Scroll(), start);
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(10, 25, MK_RBUTTON));
    // The distance is measured from the anchor at (20, 30) and not from the press: the cursor goes
    // 10 left and 5 up, so the scroll position grows by (10, 5).
    EXPECT_EQ(v.Scroll(), start + CPoint(10, 5));
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(10, 25, MK_LBUTTON | MK_RBUTTON));
    // The cancel goes back to the position before the press and does not just stop the scrolling.
    EXPECT_EQ(v.Scroll(), start);
    EXPECT_FALSE(v.Tool().IsDragging(CImageTool::kDragAny));
}

TEST_F(DrawToolTest, AutoDeleteErasesWithTheBackgroundColourOnce) {
    GetDrawToolSettings().autoDelete = true;
    HarnessView& v = OpenFreeCurve();
    Stroke(v, {{10, 10}});
    ASSERT_EQ(At8(v, 10, 10), kInk);
    // This stroke begins on a dot that already has the drawing colour, so the whole stroke uses
    // the background colour, including dots that did not have the drawing colour.
    Stroke(v, {{10, 10}, {12, 10}});
    EXPECT_EQ(At8(v, 10, 10), kPaper);
    EXPECT_EQ(At8(v, 12, 10), kPaper);
    // The exchange of colours lasts for that stroke. The palette still has the same drawing index
    // afterwards.
    EXPECT_EQ(v.view.GetPaletteEditor()->GetDrawIndex(), kInk);
}

TEST_F(DrawToolTest, AutoDeleteLeavesTrueColourAlone) {
    GetDrawToolSettings().autoDelete = true;
    HarnessView& v = OpenFreeCurve(24);
    const CDrawBackColorInfo before = v.Data().GetDrawColor();
    uint8_t ink[3];
    v.view.GetPaletteEditor()->GetDrawColor(ink);
    uint8_t* p = v.Layer().GetPixels() + (10 * 256 + 10) * 3;
    // Plants the drawing colour under the coming press, at three bytes per pixel. In an 8-bit view
    // this would be the condition for erasing.
    std::copy(ink, ink + 3, p);
    v.Engine().ResetAll(false);
    Stroke(v, {{10, 10}, {11, 10}});
    EXPECT_FALSE(v.Data().GetDrawColor().IsDifferent(before));
    // The dot next to the planted one has the drawing colour, so the stroke drew normally and did
    // not erase.
    EXPECT_TRUE(std::equal(ink, ink + 3, v.Layer().GetPixels() + (10 * 256 + 11) * 3));
}

TEST_F(DrawToolTest, LineConstrainedTo45Degrees) {
    HarnessView& v = OpenLine();
    const std::vector<uint8_t> before = Pixels(v);
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(10, 10));
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(10, 10, MK_LBUTTON | MK_SHIFT));
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(14, 7, MK_LBUTTON | MK_SHIFT));
    v.view.OnMouse(MouseAction::up, MouseButton::left, At(14, 7, MK_SHIFT));
    // The end (14, 7) is 4 across and 3 up. The correction stretches it to (14, 6), which gives an
    // exact diagonal.
    EXPECT_EQ(Ink(v, before), (Dots{{10, 10}, {11, 9}, {12, 8}, {13, 7}, {14, 6}}));
    EXPECT_EQ(History(v).GetUndoCount(), 1);
}

TEST_F(DrawToolTest, LineReshapesWhenTheCorrectionKeyChanges) {
    HarnessView& v = OpenLine();
    const std::vector<uint8_t> before = Pixels(v);
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(10, 10, MK_LBUTTON));
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(14, 7, MK_LBUTTON));
    const Dots plain = Ink(v, before);
    EXPECT_TRUE(plain.count({14, 7}));
    // The key alone redraws the line from the last cursor position, with no mouse move needed.
    // Letting it go must bring back exactly the uncorrected dots.
    EXPECT_TRUE(v.view.OnKey(VK_SHIFT, true));
    EXPECT_TRUE(Ink(v, before).count({14, 6}));
    EXPECT_FALSE(Ink(v, before).count({14, 7}));
    EXPECT_TRUE(v.view.OnKey(VK_SHIFT, false));
    EXPECT_EQ(Ink(v, before), plain);
    EXPECT_FALSE(v.view.OnKey(0x41, true));  // a key that changes nothing
    v.view.OnMouse(MouseAction::up, MouseButton::left, At(14, 7));
}

TEST_F(DrawToolTest, LineVariantsAlignStepAndDash) {
    HarnessView& v = OpenLine();
    // Draws a line, notes its dots and cancels it with a right press before it is committed. Each
    // variant therefore starts from the same pixels, and the undo count is still 0 at the end.
    auto line = [&](CPoint a, CPoint b) {
        const std::vector<uint8_t> before = Pixels(v);
        v.view.OnMouse(MouseAction::down, MouseButton::left, At(a.x, a.y, MK_LBUTTON));
        v.view.OnMouse(MouseAction::move, MouseButton::none, At(b.x, b.y, MK_LBUTTON));
        const Dots dots = Ink(v, before);
        v.view.OnMouse(MouseAction::down, MouseButton::right, At(b.x, b.y, MK_LBUTTON | MK_RBUTTON));  // cancel
        v.view.OnMouse(MouseAction::up, MouseButton::left, At(b.x, b.y, MK_RBUTTON));
        v.view.OnMouse(MouseAction::up, MouseButton::right, At(b.x, b.y));
        EXPECT_EQ(Pixels(v), before);
        return dots;
    };
    GetImageToolSettings().lineAlign = true;
    // Alignment keeps runs of equal length: three rows of two dots. The line therefore ends at x =
    // 25, one dot short of the cursor.
    EXPECT_EQ(line({20, 20}, {26, 22}), (Dots{{20, 20}, {21, 20}, {22, 21}, {23, 21}, {24, 22}, {25, 22}}));
    GetImageToolSettings().lineAlign = false;
    GetSharedShapes().lineCustom.ParsePattern("3");
    // The pattern sets the run length and overrides the 45-degree direction of the drag: three
    // dots, one row down, three dots.
    EXPECT_EQ(line({20, 20}, {25, 25}), (Dots{{20, 20}, {21, 20}, {22, 20}, {23, 21}, {24, 21}, {25, 21}}));
    GetSharedShapes().lineCustom.ParsePattern("");
    GetSharedShapes().broken.ParsePattern("2 1");
    // Two dots drawn and one left out, repeated: x = 22 and x = 25 keep their old values.
    EXPECT_EQ(line({20, 20}, {25, 20}), (Dots{{20, 20}, {21, 20}, {23, 20}, {24, 20}}));
    // A single number makes no dashes.
    GetSharedShapes().broken.ParsePattern("2");
    EXPECT_EQ(line({20, 20}, {23, 20}).size(), 4u);
    EXPECT_EQ(History(v).GetUndoCount(), 0);
}

TEST_F(DrawToolTest, AntialiasedLineReplacesItsPreviewOnRelease) {
    RecordingToolHost host;
    HarnessView& v = OpenLine();
    auto& tool = static_cast<CImageToolDrawLine&>(v.Tool());
    // An effect is set first to show that antialiasing clears it. The pen likewise goes to one
    // dot, and the matching controls are disabled.
    tool.SetEffect(1);
    tool.SetAntialias(true);
    EXPECT_EQ(v.Engine().m_penEffect, 0);
    EXPECT_EQ(GetEngineSettings().penSize, 1);
    EXPECT_FALSE(host.enabledControls.at(141));
    EXPECT_FALSE(host.enabledControls.at(213));
    EXPECT_FALSE(host.enabledControls.at(215));
    EXPECT_TRUE(host.enabledControls.at(219));
    const std::vector<uint8_t> before = Pixels(v);
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(10, 10, MK_LBUTTON));
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(20, 13, MK_LBUTTON));
    const Dots preview = Ink(v, before);
    // The preview is a plain line with one dot per column, x = 10 to 20. The smoothed version
    // replaces it at the release.
    EXPECT_EQ(preview.size(), 11u);
    v.view.OnMouse(MouseAction::up, MouseButton::left, At(20, 13));
    const Dots final = Ink(v, before);
    EXPECT_NE(final, preview);
    EXPECT_TRUE(final.count({10, 10}) && final.count({20, 13}));
    // Smoothing may touch a neighbouring row, so y is allowed to reach 14 although the line ends
    // at 13.
    for (const auto& [x, y] : final) EXPECT_TRUE(x >= 10 && x <= 20 && y >= 10 && y <= 14);
    ASSERT_EQ(History(v).GetUndoCount(), 1);
    History(v).Undo();
    EXPECT_EQ(Pixels(v), before);
    tool.SetAntialias(false);
    EXPECT_TRUE(host.enabledControls.at(141));
    EXPECT_FALSE(host.enabledControls.at(219));
}

TEST_F(DrawToolTest, LineSnapsToTheEditUnit) {
    HarnessView& v = OpenLine();
    GetImageToolSettings().useEditUnit = true;
    GetImageToolSettings().editUnit = CSize(16, 16);
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(20, 20, MK_LBUTTON));
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(50, 21, MK_LBUTTON));
    auto& tool = static_cast<CImageToolDrawLine&>(v.Tool());
    CPoint start(20, 20), end(50, 21);
    // The expected ends come from the same helper that has its own tests, so this checks that the
    // tool applies it to press and cursor. In x the line grows from 20 to 50 into 16 to 63, whole
    // cells of 16.
    SnapLineToEditUnit(start, end);
    EXPECT_EQ(tool.GetPreviewStart(), start);
    EXPECT_EQ(tool.GetPreviewEnd(), end);
    v.view.OnMouse(MouseAction::up, MouseButton::left, At(50, 21));
    GetImageToolSettings().useEditUnit = false;
}

TEST_F(DrawToolTest, LockedLayerRefusesTheStroke) {
    HarnessView& v = OpenFreeCurve();
    v.Layer().SetLock(true);
    v.Engine().ResetAll(false);
    const std::vector<uint8_t> before = Pixels(v);
    Stroke(v, {{1, 1}, {5, 5}});
    EXPECT_EQ(Pixels(v), before);
    // The press, the drag and the release together must show one message box, not one for each
    // event.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "処理対象のレイヤがロックされているので編集する事が出来ません。");
    EXPECT_EQ(History(v).GetUndoCount(), 0);
}

TEST_F(DrawToolTest, SettingsFilesKeepThePenAndTheDrawKeys) {
    CIniFile("ImageTool\\Draw.ini").WriteInt("General", "RDragMode", 3);
    CIniFile("ImageTool\\Draw.ini").WriteInt("General", "CornerRadius", 9);
    // False reads the files into the settings and true writes them back, here and in the tools'
    // own exchange functions.
    CImageToolDraw::ExchangeDrawSettings(false);
    EXPECT_EQ(GetDrawToolSettings().rightDragMode, 3);
    EXPECT_EQ(GetEngineSettings().cornerRadius, 9);
    GetDrawToolSettings().lineHistory = {{"1 2", "3"}, true};
    CImageToolDraw::ExchangeDrawSettings(true);
    // Entries are numbered from 0, so "It001" is the second one and the count is 2.
    EXPECT_EQ(CIniFile("ImageTool\\Draw.ini").GetString("LineCustom", "It001"), "3");
    EXPECT_EQ(CIniFile("ImageTool\\Draw.ini").GetInt("LineCustom", "Count", 0), 2);

    CIniFile("ImageTool\\DrawFreeCurve.ini").WriteInt("General", "PenSize", 250);
    CIniFile("ImageTool\\DrawFreeCurve.ini").WriteInt("General", "PenShape", 1);
    CImageToolDrawFreeCurve::ExchangeSettings(false);
    // Reading the file fills the tool's stored pen. Opening a view with the tool passes it to the
    // engine, with 250 limited to 100.
    HarnessView& v = OpenFreeCurve();
    (void)v;
    EXPECT_EQ(GetEngineSettings().penSize, 100);
    EXPECT_EQ(GetEngineSettings().penShape, 1);
    // The stored pen outlives this test, so a one-dot pen is written and read back for the tests
    // that follow.
    CIniFile("ImageTool\\DrawFreeCurve.ini").WriteInt("General", "PenSize", 1);
    CIniFile("ImageTool\\DrawFreeCurve.ini").WriteInt("General", "PenShape", 0);
    CImageToolDrawFreeCurve::ExchangeSettings(false);
}

// Each drawing tool keeps its own pen in its own file; the base clamps what
// is read and what the option bar sets, and hands the pen to the engine.
TEST_F(DrawToolTest, EachToolKeepsItsOwnClampedPen) {
    CIniFile("ImageTool\\DrawLine.ini").WriteInt({}, "PenShape", 9);
    CIniFile("ImageTool\\DrawLine.ini").WriteInt({}, "PenSize", 0);
    CIniFile("ImageTool\\DrawFreeCurve.ini").WriteInt({}, "PenShape", 1);
    CIniFile("ImageTool\\DrawFreeCurve.ini").WriteInt({}, "PenSize", 250);
    CImageToolDrawLine::ExchangeSettings(false);
    CImageToolDrawFreeCurve::ExchangeSettings(false);
    CImageToolDrawLine line;
    CImageToolDrawFreeCurve curve;
    // Two separate pen objects are the basis for the checks below. With a shared one, the second
    // file read would overwrite the first pen.
    ASSERT_NE(line.GetPenSettings(), curve.GetPenSettings());
    // Values outside the range move to the nearest limit: shape 9 becomes 3 and size 0 becomes 1.
    // The setters do the same, so shape -2 becomes 0.
    EXPECT_EQ(line.GetPenSettings()->shape, 3);
    EXPECT_EQ(line.GetPenSettings()->size, 1);
    EXPECT_EQ(curve.GetPenSettings()->shape, 1);
    EXPECT_EQ(curve.GetPenSettings()->size, 100);

    line.SetPenSize(7);
    line.SetPenShape(-2);
    EXPECT_EQ(GetEngineSettings().penSize, 7);
    EXPECT_EQ(GetEngineSettings().penShape, 0);
    EXPECT_EQ(curve.GetPenSettings()->size, 100);  // the other tool's pen stays
    CImageToolDrawLine::ExchangeSettings(true);
    EXPECT_EQ(CIniFile("ImageTool\\DrawLine.ini").GetInt({}, "PenSize", 0), 7);
    EXPECT_EQ(CIniFile("ImageTool\\DrawLine.ini").GetInt({}, "PenShape", -1), 0);
    // The pens belong to the tool classes and not to these two objects, so they are set back for
    // later tests.
    line.SetPenSize(1);
    curve.SetPenSize(1);
    curve.SetPenShape(0);
}

// A panel subscribed to the change notifications sees what a stroke, its
// undo and its redo changed, in order, with nothing asked of the view.
TEST_F(DrawToolTest, StrokeUndoAndRedoPublishLayerPixelsAndEditInOrder) {
    HarnessView& v = OpenFreeCurve();
    // Keeps the events of its own view and drops changes of the visible area, which are no part of
    // an edit.
    struct Panel : IChangeSubscriber {
        void OnChange(const ChangeEvent& event) override {
            if (event.view == view && event.kind != ChangeKind::viewRect) events.push_back(event);
        }
        const void* view = nullptr;
        std::vector<ChangeEvent> events;
    } panel;
    panel.view = &v.view;
    // Subscribed after the view is open, so the opening is not recorded. It is declared after the
    // panel and is therefore destroyed first, which leaves no subscription to a dead object.
    CChangeSubscription subscription(&panel);
    Stroke(v, {{1, 1}, {5, 3}});
    History(v).Undo();
    History(v).Redo();
    const auto steps = changesteps::SplitSteps(panel.events);
    // One group each for the stroke, the undo and the redo. The ASSERT stops here if events are
    // missing or an extra step appears.
    ASSERT_EQ(steps.size(), 3u);
    // All three steps report the same rectangle. The dots cover x = 1 to 5 and y = 1 to 3, and the
    // right and bottom edges are exclusive.
    for (const auto& step : steps) changesteps::ExpectDrawStep(step, &v.Data(), CRect(1, 1, 6, 4));
}

}  // namespace

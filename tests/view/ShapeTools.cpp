// The rectangle, ellipse, polygon, Bezier, fill, spray and blur tools, driven
// by mouse messages through a view with the real engine and undo manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ViewHarness.h"
#include "engine/CPaletteEditor.h"
#include "undo/CUndoRedoCommand.h"
#include "undo/CUndoRedoList.h"
#include "view/CFillSources.h"
#include "view/CImageToolDraw.h"
#include "view/CImageToolDrawBezier.h"
#include "view/CImageToolDrawBlur.h"
#include "view/CImageToolDrawFill.h"
#include "view/CImageToolDrawFreeCurve.h"
#include "view/CImageToolDrawFullPolygon.h"
#include "view/CImageToolDrawPolygon.h"
#include "view/CImageToolDrawRectangle.h"
#include "view/CImageToolDrawSpray.h"
#include "view/ImageToolFactory.h"
#include "view/SharedShapes.h"

namespace {

// The two palette indices must differ from each other and from the odd colours that single tests
// add (50, 3 and 9), because drawn dots are told from the rest purely by comparing bytes with
// kInk.
constexpr uint8_t kInk = 200;
constexpr uint8_t kPaper = 7;
// Also used as the row stride when bytes are addressed directly. 128 is a multiple of four, so
// bitmap rows carry no padding at 8 bits (128 bytes) or at 24 bits (384 bytes); a width such as
// 126 would shift the rows.
constexpr int kSize = 128;

using Dots = std::set<std::pair<int, int>>;

class ShapeToolTest : public ViewTest {
protected:
    // The settings, the close flag and the blur mode live outside the fixture object, so a value
    // set by one test would reach the next. They are put back here before a tool exists; a test
    // that wants another value sets it afterwards.
    void SetUp() override {
        ViewTest::SetUp();
        GetDrawToolSettings() = DrawToolSettings();
        GetEngineSettings().cornerRadius = 0;
        GetEngineSettings().fillStyle = 0;
        GetEngineSettings().fillClipping = 0;
        GetEngineSettings().judgeLayer = 0;
        GetEngineSettings().bezierElement = 3;
        GetEngineSettings().bezierPrecision = 60;
        GetEngineSettings().sprayProbability = 50;
        GetEngineSettings().blurStrength = 100;
        CImageToolDrawPolygon::SetClosePolygon(true);
        CImageToolDrawBlur::SetBlurMode(CImageToolDrawBlur::kModeBlur);
        shell.editor.fillSources = &GetFillSources();
        // The fill sources outlive a single test, so a texture view chosen earlier is dropped
        // before a new fill can use it.
        GetFillSources().SetTextureView(nullptr);
    }

    // A kSize x kSize image filled with the paper colour, in a smaller
    // window at zoom 1 and scroll 0, so client and image positions agree.
    HarnessView& OpenWith(std::unique_ptr<CImageTool> tool, int depth = 8) {
        HarnessView& v = Open("a", kSize, kSize, depth, CSize(116, 116));
        // Images deeper than 8 bits hold colour values instead of palette indices, so they are
        // left as Open made them and the test writes its own pixels.
        if (depth <= 8) {
            std::fill(v.Layer().GetPixels(), v.Layer().GetPixels() + v.Layer().GetPixelBytes(), kPaper);
            v.view.GetPaletteEditor()->SetColorIndex(true, kInk);
            v.view.GetPaletteEditor()->SetColorIndex(false, kPaper);
        }
        // The pixels were written behind the engine's back, so it is reset before the tool
        // arrives. Tests that write more pixels after this call reset the engine again for the
        // same reason.
        v.Engine().ResetAll(false);
        manager->SetTool(std::move(tool), false);
        return v;
    }
    template <class Tool>
    Tool& ToolOf(HarnessView& v) {
        // Casting the pointer gives null for a tool of another class, which the expectation
        // reports. Tool may also be a base class, as with CImageToolDrawRectFamily.
        auto* tool = dynamic_cast<Tool*>(&v.Tool());
        EXPECT_NE(tool, nullptr);
        return *tool;
    }

    // Returns a copy, so a snapshot stays as it was while the tool goes on drawing. Comparing
    // whole layers also catches stray dots in colours other than kInk.
    static std::vector<uint8_t> Pixels(HarnessView& v) {
        return {v.Layer().GetPixels(), v.Layer().GetPixels() + v.Layer().GetPixelBytes()};
    }
    // One byte per pixel, so this fits 8-bit layers; 24-bit tests use Rgb. It returns a reference
    // so that tests can also place walls and dots through it.
    static uint8_t& At8(HarnessView& v, int x, int y) { return v.Layer().GetPixels()[y * kSize + x]; }
    static Dots Ink(HarnessView& v) {
        Dots dots;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (At8(v, x, y) == kInk) dots.insert({x, y});
        return dots;
    }
    static CUndoRedoList& History(HarnessView& v) { return v.view.GetUndoRedoList(); }

    // Without flags this is a hover, the state in which a polygon's rubber edge follows the cursor
    // between clicks. A drag has to pass the held button in flags.
    void Move(HarnessView& v, CPoint p, uint16_t flags = 0) {
        v.view.OnMouse(MouseAction::move, MouseButton::none, At(p.x, p.y, flags));
    }
    // The cursor hovers to the spot first, as a real mouse does, so anything the tool shows under
    // the cursor is already there when the button goes down. Tests that need a press without this
    // hover send the message themselves.
    void Press(HarnessView& v, CPoint p, MouseButton button = MouseButton::left) {
        Move(v, p);
        v.view.OnMouse(MouseAction::down, button, At(p.x, p.y, button == MouseButton::left ? MK_LBUTTON : MK_RBUTTON));
    }
    // No button flag is passed, because the released button no longer counts as held in an up
    // message.
    void Release(HarnessView& v, CPoint p, MouseButton button = MouseButton::left) {
        v.view.OnMouse(MouseAction::up, button, At(p.x, p.y));
    }
    void Click(HarnessView& v, CPoint p, MouseButton button = MouseButton::left) {
        Press(v, p, button);
        Release(v, p, button);
    }
    // Follows the Windows order: down, up, double-click, up. The double-click message takes the
    // place of the second down, so a polygon receives a normal click at p, which places a vertex,
    // before the message that ends it.
    void DoubleClick(HarnessView& v, CPoint p) {
        Click(v, p);
        v.view.OnMouse(MouseAction::doubleClick, MouseButton::left, At(p.x, p.y, MK_LBUTTON));
        Release(v, p);
    }
    // Sends a single move straight to the end point. Whatever lies between the two points has to
    // come from the tool's own line or shape, not from intermediate mouse positions.
    void Drag(HarnessView& v, CPoint from, CPoint to, MouseButton button = MouseButton::left) {
        Press(v, from, button);
        Move(v, to, button == MouseButton::left ? MK_LBUTTON : MK_RBUTTON);
        Release(v, to, button);
    }
};

// ---- Rectangle and ellipse ----

struct CornerCase {
    // Labels the trace and also selects the option: the loop derives the settings from this text,
    // so renaming a case changes what it tests.
    const char* name;
    CPoint from, to;
    // The preview corners after the options were applied to from and to; both are part of the
    // shape.
    CPoint start, end;
};

TEST_F(ShapeToolTest, RectangleCornersFollowTheDragOptions) {
    // Pen 3 moves the corners in by one, so 2,2 to 5,4 becomes 3,3 to 4,3. The square takes the
    // longer side, 10. From the centre 10,10 the offset 3,2 is mirrored to 7,8. With units of 16
    // the start drops to 0,0 and the end 20,5 grows to the last dot of its unit, 31,15.
    const CornerCase cases[] = {
        {"DrawInsideRect, pen 3", {2, 2}, {5, 4}, {3, 3}, {4, 3}},
        {"Square", {0, 0}, {10, 3}, {0, 0}, {10, 10}},
        {"FromCenter", {10, 10}, {13, 12}, {7, 8}, {13, 12}},
        {"edit unit 16", {3, 3}, {20, 5}, {0, 0}, {31, 15}},
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.name);
        ImageToolSettings& s = GetImageToolSettings();
        // Starts each case from the defaults, otherwise the option of the case before would still
        // be on and two options would mix.
        s = ImageToolSettings();
        const std::string name = c.name;
        s.drawInsideRect = name.starts_with("Draw");
        s.square = name == "Square";
        s.fromCenter = name == "FromCenter";
        // The unit size is set in all cases but takes effect just where useEditUnit is on; the
        // square case ends at 10,10 although the size is 16.
        s.editUnit = CSize(16, 16);
        s.useEditUnit = name == "edit unit 16";
        HarnessView& v = OpenWith(std::make_unique<CImageToolDrawRectangle>());
        auto& tool = ToolOf<CImageToolDrawRectFamily>(v);
        tool.SetPenSize(s.drawInsideRect ? 3 : 1);
        Drag(v, c.from, c.to);
        EXPECT_EQ(tool.GetPreviewStart(), c.start);
        EXPECT_EQ(tool.GetPreviewEnd(), c.end);
        ASSERT_EQ(History(v).GetUndoCount(), 1);
        EXPECT_EQ(History(v).GetUndoCommand()->GetName(), "描画");
        // Closes the view, so the next case opens a fresh image whose undo count starts from zero
        // again.
        views.clear();
    }
}

TEST_F(ShapeToolTest, InsideRectKeepsTheThreeDotPenWithinTheDrag) {
    GetImageToolSettings().drawInsideRect = true;
    HarnessView& v = OpenWith(std::make_unique<CImageToolDrawRectangle>());
    ToolOf<CImageToolDrawRectangle>(v).SetPenSize(3);
    ToolOf<CImageToolDrawRectangle>(v).SetPenShape(1);
    Drag(v, {2, 2}, {5, 4});
    // The pen centre runs from 3,3 to 4,3 and reaches one dot to each side, which covers columns 2
    // to 5 and rows 2 to 4, 12 dots. The corner dots are inked too, so the chosen pen shape has to
    // cover its full 3 x 3 area.
    Dots expected;
    for (int y = 2; y <= 4; ++y)
        for (int x = 2; x <= 5; ++x) expected.insert({x, y});
    EXPECT_EQ(Ink(v), expected);
}

TEST_F(ShapeToolTest, FilledShapesAndTheirUndo) {
    HarnessView& v = OpenWith(std::make_unique<CImageToolDrawFullCircle>());
    const std::vector<uint8_t> before = Pixels(v);
    // A drag without width: the ellipse is one dot wide and must collapse to the vertical run from
    // row 2 to row 9, not vanish.
    Drag(v, {5, 2}, {5, 9});
    Dots run;
    for (int y = 2; y <= 9; ++y) run.insert({5, y});
    EXPECT_EQ(Ink(v), run);
    History(v).Undo();
    EXPECT_EQ(Pixels(v), before);

    manager->SetTool(std::make_unique<CImageToolDrawFullRectangle>(), false);
    Press(v, {20, 20});
    Move(v, {40, 30}, MK_LBUTTON);
    Move(v, {25, 24}, MK_LBUTTON);  // the larger preview is taken back
    Release(v, {25, 24});
    // Both corners belong to the shape: columns 20 to 25 are 6 and rows 20 to 24 are 5. Any dot
    // left over from the preview to 40,30 would raise the count.
    EXPECT_EQ(Ink(v).size(), 6u * 5u);
    // The undone ellipse no longer counts as undoable, so the rectangle is the single entry, and
    // its three preview steps did not add entries of their own.
    EXPECT_EQ(History(v).GetUndoCount(), 1);
}

TEST_F(ShapeToolTest, EllipseOutlineAndRightPressCancel) {
    HarnessView& v = OpenWith(std::make_unique<CImageToolDrawCircle>());
    const std::vector<uint8_t> before = Pixels(v);
    Press(v, {10, 10});
    Move(v, {30, 20}, MK_LBUTTON);
    const Dots drawn = Ink(v);
    // The box runs from 10,10 to 30,20, so the outline touches the top at the middle column 20 and
    // the left side at the middle row 15, while the centre 20,15 stays empty.
    EXPECT_TRUE(drawn.contains({20, 10}));
    EXPECT_TRUE(drawn.contains({10, 15}));
    EXPECT_FALSE(drawn.contains({20, 15}));
    // The left button is still held, hence both flags. The preview lives in the layer itself, so
    // cancelling has to put the pixels back as well as skip the undo entry.
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(30, 20, MK_LBUTTON | MK_RBUTTON));
    EXPECT_EQ(Pixels(v), before);
    EXPECT_EQ(History(v).GetUndoCount(), 0);
}

TEST_F(ShapeToolTest, SquareKeyRedrawsThePreviewWithoutAMove) {
    HarnessView& v = OpenWith(std::make_unique<CImageToolDrawRectangle>());
    auto& tool = ToolOf<CImageToolDrawRectangle>(v);
    Press(v, {0, 0});
    Move(v, {10, 3}, MK_LBUTTON);
    EXPECT_EQ(tool.GetPreviewEnd(), CPoint(10, 3));
    // No mouse message follows the key, so the tool must work from the last cursor position. It
    // has to keep the raw end 10,3 apart from the squared end 10,10, or releasing the key could
    // not bring it back.
    EXPECT_TRUE(v.view.OnKey(VK_SHIFT, true));
    EXPECT_EQ(tool.GetPreviewEnd(), CPoint(10, 10));
    EXPECT_TRUE(v.view.OnKey(VK_SHIFT, false));
    EXPECT_EQ(tool.GetPreviewEnd(), CPoint(10, 3));
}

// ---- Polygons ----

TEST_F(ShapeToolTest, PolygonClosesOnDoubleClickOrStaysOpen) {
    for (bool close : {true, false}) {
        SCOPED_TRACE(close);
        // The flag belongs to the class, not to one tool, so it can be set before the tool is
        // made.
        CImageToolDrawPolygon::SetClosePolygon(close);
        HarnessView& v = OpenWith(std::make_unique<CImageToolDrawPolygon>());
        Click(v, {10, 10});
        // Between clicks no button is held, yet the polygon is still being built, so a timer takes
        // care of scrolling meanwhile. It has to be gone once the polygon ends, which the last
        // check of the loop confirms.
        EXPECT_EQ(v.window.timers.count(CImageEditor::kTimerScrollWithoutCapture), 1u);
        Click(v, {30, 10});
        DoubleClick(v, {20, 30});
        const Dots ink = Ink(v);
        EXPECT_TRUE(ink.contains({20, 10}));
        // Halfway between 30,10 and 20,30, the edge to the last vertex. The dot 15,20 below is
        // halfway back to the start 10,10 and is inked just when the polygon closes.
        EXPECT_TRUE(ink.contains({25, 20}));
        EXPECT_EQ(ink.contains({15, 20}), close);
        // Three vertices and the closing edge are undone together as one step.
        EXPECT_EQ(History(v).GetUndoCount(), 1);
        EXPECT_FALSE(v.view.HasUnfinishedOperation());
        EXPECT_EQ(v.window.timers.count(CImageEditor::kTimerScrollWithoutCapture), 0u);
        views.clear();
    }
}

TEST_F(ShapeToolTest, PolygonRightClickWithOneVertexLeavesTheLayerAsItWas) {
    HarnessView& v = OpenWith(std::make_unique<CImageToolDrawPolygon>());
    const std::vector<uint8_t> before = Pixels(v);
    Click(v, {10, 10});
    Move(v, {40, 25});
    // The rubber edge is drawn into the layer, so it shows up in the pixel comparison and must be
    // erased exactly when the vertex goes.
    EXPECT_NE(Pixels(v), before);
    // The right click takes back the newest vertex. Here it is also the first, so nothing remains
    // to build on and the operation ends without an undo entry.
    Click(v, {40, 25}, MouseButton::right);
    EXPECT_EQ(Pixels(v), before);
    EXPECT_FALSE(ToolOf<CImageToolDrawPolygon>(v).IsBuilding());
    EXPECT_EQ(History(v).GetUndoCount(), 0);
}

TEST_F(ShapeToolTest, PolygonTakingBackAVertexRestoresTheEdgeBeneath) {
    HarnessView& v = OpenWith(std::make_unique<CImageToolDrawPolygon>());
    auto& tool = ToolOf<CImageToolDrawPolygon>(v);
    Click(v, {10, 10});
    Click(v, {30, 10});
    Click(v, {20, 10});  // back over the first edge
    // One record for each placed edge: three vertices make two edges. The rubber edge has no
    // record, since the count is 1 after the right click although that edge is on screen again.
    EXPECT_EQ(tool.GetUndoRecordCount(), 2u);
    Click(v, {30, 40}, MouseButton::right);
    EXPECT_EQ(tool.GetUndoRecordCount(), 1u);
    // The removed edge from 30 back to 20 shared its dots with the first edge. Taking it back must
    // restore what lay beneath it, which is ink here; repainting with the paper colour would leave
    // a gap from 20 to 30.
    for (int x = 10; x <= 30; ++x) EXPECT_EQ(At8(v, x, 10), kInk) << x;
    // The rubber edge runs from the second vertex to the cursor.
    EXPECT_EQ(At8(v, 30, 25), kInk);
    // The rubber edge now runs along row 10 from 30 to 50, so the dot halfway down its former
    // course to 30,40 must return to paper.
    Move(v, {50, 10});
    EXPECT_EQ(At8(v, 30, 25), kPaper);
    // Cancelling (a tool change) leaves nothing behind.
    const std::vector<uint8_t> blank(size_t(kSize) * kSize, kPaper);
    manager->SetTool(std::make_unique<CImageToolDrawFill>(), false);
    EXPECT_EQ(Pixels(v), blank);
    EXPECT_EQ(History(v).GetUndoCount(), 0);
}

TEST_F(ShapeToolTest, PolygonRubberEdgeSnapsWhileTheCorrectionKeyIsHeld) {
    HarnessView& v = OpenWith(std::make_unique<CImageToolDrawPolygon>());
    Click(v, {10, 10});
    Move(v, {30, 13});
    EXPECT_EQ(At8(v, 30, 13), kInk);
    EXPECT_TRUE(v.view.OnKey(VK_SHIFT, true));
    // From 10,10 the cursor is 20 across and 3 down, which snaps to the horizontal: the end dot
    // moves from 30,13 to 30,10. As with the square key, the key alone redraws, and letting it go
    // returns to the raw position.
    EXPECT_EQ(At8(v, 30, 13), kPaper);
    EXPECT_EQ(At8(v, 30, 10), kInk);
    EXPECT_TRUE(v.view.OnKey(VK_SHIFT, false));
    EXPECT_EQ(At8(v, 30, 13), kInk);
}

TEST_F(ShapeToolTest, RightButtonPolygonDrawsInTheBackgroundColour) {
    GetDrawToolSettings().rightButtonDrawsBackColor = true;
    HarnessView& v = OpenWith(std::make_unique<CImageToolDrawPolygon>());
    // The background colour would otherwise equal kPaper and the polygon could not be seen. Index
    // 9 differs from both paper and ink, so the test can tell which colour was used.
    v.view.GetPaletteEditor()->SetColorIndex(false, 9);
    auto& tool = ToolOf<CImageToolDrawPolygon>(v);
    // The button of the first click decides the roles: the right button now adds vertices, and the
    // left one takes them back.
    Click(v, {10, 10}, MouseButton::right);
    Click(v, {30, 10}, MouseButton::right);
    Click(v, {30, 30}, MouseButton::right);
    EXPECT_EQ(tool.GetVertexCount(), 3);
    Click(v, {30, 30});  // the left button takes the newest vertex back
    EXPECT_EQ(tool.GetVertexCount(), 2);
    Click(v, {30, 30}, MouseButton::right);
    // DoubleClick sends left button messages, so the sequence is written out: the click before
    // placed the third vertex again, and this message ends the polygon.
    v.view.OnMouse(MouseAction::doubleClick, MouseButton::right, At(30, 30, MK_RBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::right, At(30, 30));
    EXPECT_FALSE(tool.IsBuilding());
    EXPECT_EQ(At8(v, 20, 10), 9);
    EXPECT_EQ(At8(v, 20, 20), 9);  // the closing edge
    EXPECT_TRUE(Ink(v).empty());
    EXPECT_EQ(History(v).GetUndoCount(), 1);
}

TEST_F(ShapeToolTest, FilledPolygonFillsEveryEnclosedArea) {
    HarnessView& v = OpenWith(std::make_unique<CImageToolDrawFullPolygon>());
    // The vertices form a bow tie whose diagonals cross at 20,20. With the sides at columns 30 and
    // 10 two triangles are enclosed, left and right, while the areas above and below the crossing
    // have no edge to shut them off.
    Click(v, {10, 10});
    Click(v, {30, 30});
    Click(v, {30, 10});
    EXPECT_TRUE(v.view.HasUnfinishedOperation());
    DoubleClick(v, {10, 30});
    const Dots ink = Ink(v);
    EXPECT_TRUE(ink.contains({13, 20}));   // left of the crossing
    EXPECT_TRUE(ink.contains({27, 20}));   // right of it
    EXPECT_FALSE(ink.contains({20, 13}));  // open towards the top
    EXPECT_FALSE(ink.contains({20, 27}));
    EXPECT_EQ(History(v).GetUndoCount(), 1);
    // The outline points gathered in the engine's shape selector must be gone after the fill, or
    // they would be there for the next polygon.
    EXPECT_EQ(v.Engine().GetShapeSelector().GetPointCount(), 0u);
}

// ---- Bezier ----

struct RecordingPen : CShapePen {
    // A set drops repeats and order, which suits a comparison with the dots found in the layer; a
    // curve may plot the same dot more than once.
    void Plot(int x, int y) override { dots.insert({x, y}); }
    int GetPenSize() const override { return 1; }
    Dots dots;
};

TEST_F(ShapeToolTest, BezierWithThreePointsIsOneQuadraticStep) {
    HarnessView& v = OpenWith(std::make_unique<CImageToolDrawBezier>());
    // The first drag supplies two points at once, the start and the end of the curve. Nothing is
    // recorded yet, because the setup asks for three points.
    Drag(v, {10, 10}, {50, 10});
    EXPECT_TRUE(host.statusTexts.back().starts_with("2 / 3 番目の座標を左ドラッグにて"));
    EXPECT_EQ(History(v).GetUndoCount(), 0);
    // Pressed at 30,12 but released at 30,40: the point follows the drag and counts where the
    // button goes up.
    Press(v, {30, 12});
    Move(v, {30, 40}, MK_LBUTTON);
    Release(v, {30, 40});
    ASSERT_EQ(History(v).GetUndoCount(), 1);
    EXPECT_TRUE(host.statusTexts.back().starts_with("描画しました。左ドラッグ"));

    // The points were placed as start, end, bend, but the curve needs them as start, bend, end, so
    // a later point goes in before the last one.
    const std::vector<CPoint> points{{10, 10}, {30, 40}, {50, 10}};
    CShapeBezier curve;
    curve.SetControlPoints(&points);
    curve.SetPrecision(60);
    RecordingPen pen;
    CRect bounds;
    // The four coordinates are ignored, as the curve comes from the control points. The precision
    // equals the engine setting of 60, because another number of samples could give slightly
    // different dots.
    curve.Draw(pen, 0, 0, 0, 0, &bounds);
    EXPECT_EQ(Ink(v), pen.dots);
}

// The image scrolled under a still mouse, so the press lands away from the
// pen-point dot: the dot is taken back, neither left in the layer nor
// outside the history.
TEST_F(ShapeToolTest, BezierPressAwayFromThePenPointTakesTheDotBack) {
    GetDrawToolSettings().visiblePenPoint = true;
    HarnessView& v = OpenWith(std::make_unique<CImageToolDrawBezier>());
    Move(v, {50, 50});
    ASSERT_EQ(At8(v, 50, 50), kInk);
    // Scrolls by 10 rows without a mouse move, so client position 50,50 now lies over image row 60
    // while the dot stays in row 50.
    v.view.OnMouseWheel({0, -120, {}});
    ASSERT_EQ(v.Scroll(), CPoint(0, 10));
    // Sent directly, because Press would first move the mouse and so let the tool shift its dot to
    // the new place, hiding the case under test.
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(50, 50, MK_LBUTTON));
    Move(v, {70, 50}, MK_LBUTTON);
    Release(v, {70, 50});
    Click(v, {60, 30});
    ASSERT_EQ(History(v).GetUndoCount(), 1);
    // The curve runs from 50,60 to 70,60 and bends upwards towards 60,40, so it does not touch
    // 50,50; ink there could come from the dot alone.
    EXPECT_EQ(At8(v, 50, 50), kPaper);
    History(v).Undo();
    EXPECT_EQ(Ink(v), Dots{});
}

TEST_F(ShapeToolTest, BezierRightClickTakesBackTheNewestPoint) {
    GetEngineSettings().bezierElement = 4;
    HarnessView& v = OpenWith(std::make_unique<CImageToolDrawBezier>());
    const std::vector<uint8_t> before = Pixels(v);
    auto& tool = ToolOf<CImageToolDrawBezier>(v);
    Drag(v, {10, 10}, {50, 10});
    Drag(v, {30, 30}, {30, 40});
    // Two drags have given three points: two from the first and one from the second. The first
    // number in the text equals the points placed so far.
    EXPECT_TRUE(host.statusTexts.back().starts_with("3 / 4"));
    Click(v, {60, 60}, MouseButton::right);
    EXPECT_EQ(tool.GetPoints().size(), 2u);
    EXPECT_TRUE(host.statusTexts.back().starts_with("2 / 4"));
    // Start and end came from one drag and also leave together, so this click goes from two points
    // to none and ends the curve.
    Click(v, {60, 60}, MouseButton::right);
    EXPECT_TRUE(tool.GetPoints().empty());
    EXPECT_EQ(Pixels(v), before);
    EXPECT_EQ(History(v).GetUndoCount(), 0);
}

TEST_F(ShapeToolTest, BezierRightPressDuringTheLeftDragCancels) {
    HarnessView& v = OpenWith(std::make_unique<CImageToolDrawBezier>());
    const std::vector<uint8_t> before = Pixels(v);
    Drag(v, {10, 10}, {50, 10});
    Press(v, {30, 30});
    Move(v, {30, 40}, MK_LBUTTON);
    // With the left button held, a right press drops the whole curve, including the points of the
    // first drag. Between drags a right click takes back just the newest step.
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(30, 40, MK_LBUTTON | MK_RBUTTON));
    EXPECT_EQ(host.statusTexts.back(),
              "描画を中止しました。左ドラッグにて次のベジェ曲線の始点と終点を指定してください。");
    EXPECT_EQ(Pixels(v), before);
    EXPECT_TRUE(ToolOf<CImageToolDrawBezier>(v).GetPoints().empty());
    EXPECT_EQ(History(v).GetUndoCount(), 0);
}

TEST_F(ShapeToolTest, BezierElementCountLoweredBelowThePointsFinishesTheCurve) {
    GetEngineSettings().bezierElement = 5;
    HarnessView& v = OpenWith(std::make_unique<CImageToolDrawBezier>());
    auto& tool = ToolOf<CImageToolDrawBezier>(v);
    Drag(v, {10, 10}, {50, 10});
    // A drag that ends where it began still places a point, so the three drags give 2 + 1 + 1
    // points.
    Drag(v, {20, 30}, {20, 30});
    Drag(v, {40, 30}, {40, 30});
    ASSERT_EQ(tool.GetPoints().size(), 4u);
    // Raising it lets more points come.
    GetEngineSettings().bezierElement = 6;
    tool.OnElementCountChanged();
    EXPECT_EQ(tool.GetPoints().size(), 4u);
    EXPECT_EQ(History(v).GetUndoCount(), 0);
    // Lowered to or below the points placed: the curve is committed.
    GetEngineSettings().bezierElement = 3;
    // Four points against a count of 3: the curve is committed with the points it has, and none is
    // thrown away.
    tool.OnElementCountChanged();
    EXPECT_TRUE(tool.GetPoints().empty());
    EXPECT_EQ(History(v).GetUndoCount(), 1);

    // Lowered during a drag: the release, which has passed the count, finishes.
    GetEngineSettings().bezierElement = 5;
    Drag(v, {10, 50}, {50, 50});
    Drag(v, {20, 70}, {20, 70});
    // Three points are placed and a fourth is under the button when the count drops to 3. The
    // final undo count of 2 shows that the curve was committed once, not by the change and again
    // by the release.
    Press(v, {40, 70});
    GetEngineSettings().bezierElement = 3;
    tool.OnElementCountChanged();
    Release(v, {40, 70});
    EXPECT_TRUE(tool.GetPoints().empty());
    EXPECT_EQ(History(v).GetUndoCount(), 2);
}

// ---- Fill ----

TEST_F(ShapeToolTest, FillStylesAndClipping) {
    struct Case {
        const char* name;
        uint8_t style, clipping;
        CPoint click;
        Dots expected;
    };
    Dots cell;
    // The unit that holds the click 20,5: columns 16 to 31 and rows 0 to 15. The paper is one
    // connected area, so without clipping the fill would run over the whole layer.
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x) cell.insert({x, y});
    Dots row;
    for (int x = 11; x < 30; ++x) row.insert({x, 20});
    // The first case clicks a lone dot of colour 50: its four direct neighbours are inked, while
    // the dot itself and the diagonals are not. In the second, walls in columns 10 and 30 leave 11
    // to 29, and the fill must not spread to the rows above or below.
    const Case cases[] = {
        {"外縁", 2, 0, {20, 20}, {{19, 20}, {21, 20}, {20, 19}, {20, 21}}},
        {"水平線", 3, 0, {20, 20}, row},
        {"編集単位1", 0, 1, {20, 5}, cell},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetEngineSettings().fillStyle = c.style;
        GetEngineSettings().fillClipping = c.clipping;
        GetImageToolSettings().editUnit = CSize(16, 16);
        HarnessView& v = OpenWith(std::make_unique<CImageToolDrawFill>());
        if (c.style == 2) At8(v, 20, 20) = 50;
        if (c.style == 3) At8(v, 10, 20) = At8(v, 30, 20) = 50;
        v.Engine().ResetAll(false);
        Click(v, c.click);
        EXPECT_EQ(Ink(v), c.expected);
        EXPECT_EQ(History(v).GetUndoCount(), 1);
        views.clear();
    }
}

TEST_F(ShapeToolTest, FillJudgedByTheVisibleLayersStopsAtALineAbove) {
    // Opened without OpenWith, since the second layer must exist and both layers must be filled
    // before the engine is reset and the tool is set.
    HarnessView& v = Open("a", kSize, kSize, 8, CSize(116, 116));
    CPage& page = *v.Data().GetCurrentPage();
    ASSERT_TRUE(page.AddLayer(0));
    // Layer 0 lies above the edit layer 1: transparent but for a wall.
    page.GetLayers().SetCurrentIndex(1);
    std::fill(v.Layer(0).GetPixels(), v.Layer(0).GetPixels() + v.Layer(0).GetPixelBytes(), 0);
    std::fill(v.Layer(1).GetPixels(), v.Layer(1).GetPixels() + v.Layer(1).GetPixelBytes(), kPaper);
    for (int y = 0; y < kSize; ++y) v.Layer(0).GetPixels()[y * kSize + 40] = 3;
    v.view.GetPaletteEditor()->SetColorIndex(true, kInk);
    v.Engine().ResetAll(false);
    manager->SetTool(std::make_unique<CImageToolDrawFill>(), false);
    // The edit layer alone is plain paper, so judged by itself it would be filled from side to
    // side. Judged with the layer above, the wall in column 40 ends the area: 39 is inked, and 40
    // and 41 stay.
    GetEngineSettings().judgeLayer = 1;
    Click(v, {10, 10});
    const uint8_t* edit = v.Layer(1).GetPixels();
    EXPECT_EQ(edit[10 * kSize + 39], kInk);
    EXPECT_EQ(edit[10 * kSize + 40], kPaper);
    EXPECT_EQ(edit[10 * kSize + 41], kPaper);
}

TEST_F(ShapeToolTest, FillTakenBackByARightPressRecordsNothing) {
    HarnessView& v = OpenWith(std::make_unique<CImageToolDrawFill>());
    const std::vector<uint8_t> before = Pixels(v);
    Press(v, {10, 10});
    // The fill happens on the press, not on the release, so a right press still has something to
    // take back.
    EXPECT_EQ(At8(v, 50, 50), kInk);
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(10, 10, MK_LBUTTON | MK_RBUTTON));
    // Both buttons still come up after the cancel. Neither release may fill again or add an undo
    // entry.
    Release(v, {10, 10});
    v.view.OnMouse(MouseAction::up, MouseButton::right, At(10, 10));
    EXPECT_EQ(Pixels(v), before);
    EXPECT_EQ(History(v).GetUndoCount(), 0);
}

TEST_F(ShapeToolTest, FillTilesTheTextureAndForgetsItsViewOnClose) {
    HarnessView& v = OpenWith(std::make_unique<CImageToolDrawFill>(), 24);
    HarnessView& texture = Open("t", 2, 1, 24);
    const uint8_t tile[6] = {64, 128, 192, 32, 96, 160};
    std::copy(tile, tile + 6, texture.Layer().GetPixels());
    texture.Engine().ResetAll(false);
    GetFillSources().SetTextureView(&texture.view);
    // Opening the texture came after the target view, so the target is activated again before the
    // click.
    v.view.OnActivateView(true);
    Click(v, {5, 5});
    const uint8_t* row = v.Layer().GetPixels() + 5 * kSize * 3;
    // Column 4 holds the first dot of the tile although the click was at column 5: the two-dot
    // tile is laid out from the image origin, so it starts on even columns. A tile aligned to the
    // click would start at 5.
    EXPECT_TRUE(std::equal(tile, tile + 6, row + 4 * 3));
    EXPECT_EQ(History(v).GetUndoCount(), 1);
    // Closing the texture view must clear the pointer kept by the fill sources, or the next fill
    // would read from a view that is gone.
    views.pop_back();
    EXPECT_EQ(GetFillSources().GetTextureView(), nullptr);
}

// ---- Spray ----

TEST_F(ShapeToolTest, SprayAtCertaintyEqualsThePenAndHoldingStillAddsNothing) {
    // At this setting no dot is left to chance, so the result can be compared with an ordinary pen
    // of the same size.
    GetEngineSettings().sprayProbability = 10000;
    HarnessView& v = OpenWith(std::make_unique<CImageToolDrawSpray>());
    ToolOf<CImageToolDrawSpray>(v).SetPenSize(5);
    Click(v, {20, 20});
    const Dots sprayed = Ink(v);
    History(v).Undo();
    manager->SetTool(std::make_unique<CImageToolDrawFreeCurve>(), false);
    ToolOf<CImageToolDrawFreeCurve>(v).SetPenSize(5);
    Click(v, {20, 20});
    EXPECT_EQ(Ink(v), sprayed);
    // 5 x 5 is 25, less the four corners.
    EXPECT_EQ(sprayed.size(), 21u);  // the 5-dot circle
    History(v).Undo();

    GetEngineSettings().sprayProbability = 3000;
    manager->SetTool(std::make_unique<CImageToolDrawSpray>(), false);
    ToolOf<CImageToolDrawSpray>(v).SetPenSize(16);
    Press(v, {40, 40});
    const Dots first = Ink(v);
    // Moves that stay on the same dot must not spray again, or a still hand would thicken the
    // spot.
    for (int i = 0; i < 20; ++i) Move(v, {40, 40}, MK_LBUTTON);
    EXPECT_EQ(Ink(v), first);
    // i & 1 swaps between columns 40 and 41, so these are real moves and the spray adds dots to
    // those of the first press.
    for (int i = 0; i < 20; ++i) Move(v, {40 + (i & 1), 40}, MK_LBUTTON);
    EXPECT_GT(Ink(v).size(), first.size());
    Release(v, {40, 40});
    EXPECT_EQ(History(v).GetUndoCount(), 1);
}

TEST_F(ShapeToolTest, SprayTableIsBuiltOnce) {
    // The table lives in the shared settings, so an earlier test may have filled it; emptied, it
    // has to be built here. A second view and a second spray tool then have to reuse it, and the
    // message appears once.
    GetEngineSettings().sprayTable.clear();
    HarnessView& v = OpenWith(std::make_unique<CImageToolDrawSpray>());
    Open("b", 16, 16, 8);
    manager->SetTool(std::make_unique<CImageToolDrawSpray>(), false);
    (void)v;
    EXPECT_EQ(std::count(host.statusTexts.begin(), host.statusTexts.end(), "スプレーを初期化しています。"), 1);
    EXPECT_EQ(GetEngineSettings().sprayTable.size(), 30000u);
}

// ---- Blur ----

class BlurToolTest : public ShapeToolTest {
protected:
    // Colour values are needed, since the tool mixes channels. A pen of one dot keeps the affected
    // area small enough to work out the results by hand.
    HarnessView& OpenBlur() {
        HarnessView& v = OpenWith(std::make_unique<CImageToolDrawBlur>(), 24);
        ToolOf<CImageToolDrawBlur>(v).SetPenSize(1);
        return v;
    }
    // Three bytes per pixel in the order blue, green, red, the same order in which Set takes its
    // values.
    static uint8_t* Rgb(HarnessView& v, int x, int y) { return v.Layer().GetPixels() + (y * kSize + x) * 3; }
    static void Set(HarnessView& v, int x, int y, uint8_t b, uint8_t g, uint8_t r) {
        uint8_t* p = Rgb(v, x, y);
        p[0] = b, p[1] = g, p[2] = r;
    }
};

TEST_F(BlurToolTest, StrengthWeighsTheFourNeighbours) {
    struct Case {
        uint8_t strength;
        uint8_t expected;
    };
    // Both results fit a mean in which the dot itself weighs 100 and each neighbour weighs the
    // strength: at 100 the five values count alike, 150 / 5 = 30; at 1, with the dot at 0, it is 4
    // * 104 / (100 + 4) = 4.
    for (const Case c : {Case{100, (10 + 20 + 30 + 40 + 50) / 5}, Case{1, 4}}) {
        SCOPED_TRACE(int(c.strength));
        GetEngineSettings().blurStrength = c.strength;
        HarnessView& v = OpenBlur();
        if (c.strength == 100) {
            Set(v, 20, 20, 10, 10, 10);
            Set(v, 19, 20, 20, 20, 20);
            Set(v, 21, 20, 30, 30, 30);
            Set(v, 20, 19, 40, 40, 40);
            Set(v, 20, 21, 50, 50, 50);
        } else {
            for (CPoint p : {CPoint(19, 20), CPoint(21, 20), CPoint(20, 19), CPoint(20, 21)})
                Set(v, p.x, p.y, 104, 104, 104);
        }
        v.Engine().ResetAll(false);
        // The tool was set before these pixels were written, so its work bitmaps are prepared
        // again, after the engine reset, to match the new image.
        ToolOf<CImageToolDrawBlur>(v).PrepareWorkBitmaps();
        Click(v, {20, 20});
        EXPECT_EQ(Rgb(v, 20, 20)[0], c.expected);
        EXPECT_EQ(Rgb(v, 20, 20)[2], c.expected);
        EXPECT_EQ(History(v).GetUndoCount(), 1);
        views.clear();
    }
}

TEST_F(BlurToolTest, PassingTwiceInOneStrokeBlursOnce) {
    HarnessView& v = OpenBlur();
    // Uneven colours along the stroke and in the row above, so that a second blur would give a
    // different result; on a plain area the test would pass whatever the tool did. x * 2 reaches
    // 254 and fits a byte.
    for (int x = 0; x < kSize; ++x) Set(v, x, 10, uint8_t(x * 2), 0, 255);
    for (int x = 0; x < kSize; x += 3) Set(v, x, 9, 0, 200, 0);
    v.Engine().ResetAll(false);
    ToolOf<CImageToolDrawBlur>(v).PrepareWorkBitmaps();
    const std::vector<uint8_t> before = Pixels(v);
    Drag(v, {10, 10}, {30, 10});
    const std::vector<uint8_t> once = Pixels(v);
    EXPECT_NE(once, before);
    History(v).Undo();
    Press(v, {10, 10});
    // Goes over the same dots three times with the button held. The result must equal the single
    // pass, so dots already blurred in this stroke are not blurred again.
    for (CPoint p : {CPoint(30, 10), CPoint(10, 10), CPoint(30, 10)}) Move(v, p, MK_LBUTTON);
    Release(v, {30, 10});
    EXPECT_EQ(Pixels(v), once);
    // A new stroke starts afresh and blurs the result of the last one, so here the image must
    // change.
    Drag(v, {10, 10}, {30, 10});
    EXPECT_NE(Pixels(v), once);
}

TEST_F(BlurToolTest, SmudgeCarriesFortyPercentOfThePaint) {
    CImageToolDrawBlur::SetBlurMode(CImageToolDrawBlur::kModeSmudge);
    HarnessView& v = OpenBlur();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) Set(v, x, y, x < 20 ? 0 : 255, x < 20 ? 0 : 255, 255);
    v.Engine().ResetAll(false);
    ToolOf<CImageToolDrawBlur>(v).PrepareWorkBitmaps();
    Drag(v, {19, 10}, {21, 10});
    // Red paint onto white: 40 % of the paint plus 60 % of the pixel.
    EXPECT_EQ(Rgb(v, 20, 10)[0], 153);
    EXPECT_EQ(Rgb(v, 20, 10)[2], 255);
    // The paint picked up white on the way.
    EXPECT_EQ(Rgb(v, 21, 10)[0], 61 + 153);
    EXPECT_EQ(History(v).GetUndoCount(), 1);
}

TEST_F(BlurToolTest, WorkBitmapsFollowThePenAndTheToolChange) {
    HarnessView& v = OpenBlur();
    ToolOf<CImageToolDrawBlur>(v).SetPenSize(9);
    // OpenBlur had set a pen of 1, so the bitmap must be made anew when the size changes; the tool
    // change then frees it.
    EXPECT_EQ(v.Engine().GetWorkDib(1).GetWidth(), 9);
    manager->SetTool(std::make_unique<CImageToolDrawFill>(), false);
    EXPECT_FALSE(v.Engine().GetWorkDib(1).IsCreated());
}

// ---- Settings ----

TEST_F(ShapeToolTest, EachToolsFileKeepsItsKeys) {
    CIniFile("ImageTool\\DrawPolygon.ini").WriteInt("General", "ClosePolygon", 0);
    CIniFile("ImageTool\\DrawBlur.ini").WriteInt("General", "BlurMode", 1);
    CIniFile("ImageTool\\DrawSpray.ini").WriteInt("General", "PenSize", 7);
    CIniFile("ImageTool\\DrawFullCircle.ini").WriteInt("General", "EnableEditUnit2", 1);
    // false reads the files into the program and true, further down, writes them. The polygon
    // value differs from what the setup chose, so a read that did nothing would be noticed.
    ExchangeImageToolSettings(false);
    EXPECT_FALSE(CImageToolDrawPolygon::IsClosePolygon());
    EXPECT_EQ(CImageToolDrawBlur::GetBlurMode(), 1);
    HarnessView& v = OpenWith(std::make_unique<CImageToolDrawSpray>());
    // The stored pen size reaches the engine settings when the tool is selected.
    EXPECT_EQ(GetEngineSettings().penSize, 7);

    CImageToolDrawPolygon::SetClosePolygon(true);
    CImageToolDrawBlur::SetBlurMode(0);
    manager->SetTool(std::make_unique<CImageToolDrawBezier>(), false);
    v.Tool().SetPenSize(4);
    ExchangeImageToolSettings(true);
    EXPECT_EQ(CIniFile("ImageTool\\DrawPolygon.ini").GetInt("General", "ClosePolygon", -1), 1);
    EXPECT_EQ(CIniFile("ImageTool\\DrawBlur.ini").GetInt("General", "BlurMode", -1), 0);
    EXPECT_EQ(CIniFile("ImageTool\\DrawBezier.ini").GetInt("General", "PenSize", -1), 4);
    // Nothing changed this key in between, so it must come back as it was read. -1 is the fallback
    // for a missing key, which the next check uses to show that this tool writes no pen size.
    EXPECT_EQ(CIniFile("ImageTool\\DrawFullCircle.ini").GetInt("General", "EnableEditUnit2", -1), 1);
    EXPECT_EQ(CIniFile("ImageTool\\DrawFullCircle.ini").GetInt("General", "PenSize", -1), -1);  // no pen
    v.Tool().SetPenSize(1);  // the tools' pens are the program's, as the other tests expect them
}

// ---- Factory ----

TEST_F(ShapeToolTest, EveryToolComesFromItsCommand) {
    for (int command : {32890, 32891, 32892, 32893, 32887, 32888, 32894, 32895, 32897, 32898}) {
        bool temporary = false;
        // Goes from command to tool index to tool and back to the command, so a wrong entry in
        // either direction shows. The flag must come out false for these commands.
        const std::unique_ptr<CImageTool> tool = CreateImageTool(ToolIndexFromCommand(command), temporary);
        ASSERT_NE(tool, nullptr) << command;
        EXPECT_EQ(CommandFromToolIndex(tool->GetToolIndex()), command);
        EXPECT_FALSE(temporary);
    }
}

}  // namespace

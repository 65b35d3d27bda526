// The selection tools driven through a view with the real engine and undo
// manager: shapes, combining, moving, handles, outside clicks and the
// operations an undo cancels first.
#include <gtest/gtest.h>

#include <array>
#include <numeric>

#include "ViewHarness.h"
#include "core/CImageSelection.h"
#include "core/CRuvo2Palette.h"
#include "core/ClipboardFormats.h"
#include "engine/CPaletteEditor.h"
#include "engine/EngineSettings.h"
#include "undo/CUndoRedoImageSelection.h"
#include "undo/CUndoRedoList.h"
#include "view/CImageToolDrawFreeCurve.h"
#include "view/CImageToolDrawLine.h"
#include "view/CImageToolSelectColor.h"
#include "view/CImageToolSelectFreeCurve.h"
#include "view/CImageToolSelectPolygon.h"
#include "view/CImageToolSelectRectangle.h"
#include "view/CImageToolStamp.h"
#include "view/CStampShareInfo.h"
#include "view/ViewMessages.h"

namespace {

// Sends mouse, key and menu input to a real view and checks the resulting selection, pixels and
// undo counts. OpenWith prepares a patterned image and installs a tool; Drag, Rect, Pixels and
// Zone then drive that tool or read its outcome. Selection rectangles leave out their right and
// bottom edge while a drag includes its last pixel, so a drag from 10 to 19 gives 10 to 20. The
// selection tool settings are shared by all views, so they are reset on both sides of a test.
class SelectToolTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        GetSelectToolSettings() = SelectToolSettings();
        ResetSelectEmptyErrorSetting();
    }
    void TearDown() override {
        GetSelectToolSettings() = SelectToolSettings();
        ViewTest::TearDown();
    }

    // A 256 x 256 image in a 116 x 116 window at zoom 1 and scroll 0: client
    // and image positions agree. Pixels differ along both axes.
    HarnessView& OpenWith(std::unique_ptr<CImageTool> tool) {
        // The window is smaller than the image, so the positions used in the tests stay within its
        // 116 pixels.
        HarnessView& v = Open("a", 256, 256, 8, CSize(116, 116));
        manager->SetTool(std::move(tool), false);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) v.Layer().GetPixels()[y * 256 + x] = uint8_t(x * 7 + y * 13);
        // The pixels were written straight into the layer, so the engine has to rebuild what it
        // derived from them.
        v.Engine().ResetAll(false);
        return v;
    }
    HarnessView& OpenRectangle() { return OpenWith(std::make_unique<CImageToolSelectRectangle>()); }

    // Plays a full gesture: hover to the start, press, move to the end, release. The hover comes
    // first because the tool decides by the position under the pointer what a press will do. The
    // left button flag is set for the press and the dragging move but no longer for the release,
    // as Windows reports it.
    static void Drag(HarnessView& v, CPoint from, CPoint to, uint16_t flags = 0) {
        v.view.OnMouse(MouseAction::move, MouseButton::none, At(from.x, from.y, flags));
        v.view.OnMouse(MouseAction::down, MouseButton::left, At(from.x, from.y, flags | MK_LBUTTON));
        v.view.OnMouse(MouseAction::move, MouseButton::none, At(to.x, to.y, flags | MK_LBUTTON));
        v.view.OnMouse(MouseAction::up, MouseButton::left, At(to.x, to.y, flags));
    }
    static CRect Rect(HarnessView& v) {
        const CImageSelection& s = v.Layer().GetSelection();
        // Without a mask there is no selection, and an empty rectangle stands for that.
        return s.HasMask() ? s.GetRect() : CRect();
    }
    static std::vector<uint8_t> Pixels(HarnessView& v) {
        return {v.Layer().GetPixels(), v.Layer().GetPixels() + v.Layer().GetPixelBytes()};
    }
    // The hover move makes the tool work out its zone before HitTest is asked. The cast is
    // unchecked, so the current tool must be a selection tool.
    static int Zone(HarnessView& v, CPoint p) {
        v.view.OnMouse(MouseAction::move, MouseButton::none, At(p.x, p.y));
        return static_cast<CImageToolSelect&>(v.Tool()).HitTest();
    }
};

TEST_F(SelectToolTest, RectangleSnapsToTheEditUnit) {
    HarnessView& v = OpenRectangle();
    GetImageToolSettings().useEditUnit = true;
    // The drag runs upwards, so the corners must also be put in order. Both ends widen outwards to
    // the grid: x 5 to 20 becomes 0 to 32, and y 3 to 5 becomes 0 to 16.
    Drag(v, {5, 5}, {20, 3});
    EXPECT_EQ(Rect(v), CRect(0, 0, 32, 16));
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 1);
}

TEST_F(SelectToolTest, FromCenterMirrorsThePress) {
    HarnessView& v = OpenRectangle();
    GetImageToolSettings().fromCenter = true;
    // The press is the centre. The end lies 3 right and 2 down of it, so the opposite corner is
    // (7, 8), and with the last pixel included the rectangle ends at (14, 13).
    Drag(v, {10, 10}, {13, 12});
    EXPECT_EQ(Rect(v), CRect(7, 8, 14, 13));
}

TEST_F(SelectToolTest, ShiftAddsAndDragLengthDecidesBetweenRemoveAndReplace) {
    HarnessView& v = OpenRectangle();
    Drag(v, {10, 10}, {19, 19});
    // Shift goes in both as a key event and as a flag on each mouse message, as it would arrive
    // from a real keyboard and mouse.
    v.view.OnKey(VK_SHIFT, true);
    Drag(v, {30, 10}, {34, 12}, MK_SHIFT);
    v.view.OnKey(VK_SHIFT, false);
    // The bounds of both parts: x from 10 to 35, and the height of the taller first part.
    EXPECT_EQ(Rect(v), CRect(10, 10, 35, 20));
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 2);

    // 13 client pixels outside: a click, which releases the selection.
    Drag(v, {40, 40}, {53, 40});
    EXPECT_TRUE(Rect(v).IsRectEmpty());
    // Releasing is a step of its own, so the undo below brings the joined selection back for the
    // second half of the test.
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 3);
    v.view.OnEditUndo();
    ASSERT_EQ(Rect(v), CRect(10, 10, 35, 20));
    // 14: a new selection in its place.
    Drag(v, {40, 40}, {54, 40});
    EXPECT_EQ(Rect(v), CRect(40, 40, 55, 41));
}

TEST_F(SelectToolTest, HandlesNeedMoreThanTwelveClientPixels) {
    HarnessView& v = OpenRectangle();
    Drag(v, {10, 10}, {29, 21});  // 20 x 12
    // Each axis is judged by itself. At 12 pixels high there is no top handle and the top edge
    // counts as inside, while the width of 20 still gives a left handle.
    EXPECT_EQ(Zone(v, {20, 10}), CImageToolSelect::kZoneInside);
    EXPECT_EQ(Zone(v, {10, 15}), CImageToolSelect::kZoneLeft);
    // Removes the first selection; otherwise the next press would land on it and act on it instead
    // of tracing a new one.
    v.view.OnEditUndo();
    Drag(v, {10, 10}, {29, 22});  // 20 x 13
    EXPECT_EQ(Zone(v, {20, 10}), CImageToolSelect::kZoneTop);
    EXPECT_EQ(Zone(v, {29, 22}), CImageToolSelect::kZoneBottomRight);
    EXPECT_EQ(Zone(v, {40, 40}), CImageToolSelect::kZoneOutside);
}

TEST_F(SelectToolTest, LeftHandlePastTheRightEdgeMirrors) {
    HarnessView& v = OpenRectangle();
    Drag(v, {10, 10}, {29, 29});
    // Take the top-left cell out of the mask.
    v.Layer().GetSelection().GetMask()[0] = 0;
    // The left column goes from 10 to 35, past the right column, which stays at 29. The result
    // covers columns 29 to 35, so it is 7 wide and index 6 ends its first row.
    Drag(v, {10, 20}, {35, 20});
    const CImageSelection& s = v.Layer().GetSelection();
    ASSERT_EQ(s.GetRect(), CRect(29, 10, 36, 30));
    EXPECT_EQ(s.GetMask()[6], 0);  // now the top-right cell
    // The cell that was top right before the mirroring, and was set.
    EXPECT_EQ(s.GetMask()[0], 1);
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 2);
    // A handle drag that ends in place records nothing, also after going out and back.
    Drag(v, {29, 20}, {29, 20});
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 2);
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(35, 20));
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(35, 20, MK_LBUTTON));
    // Ten pixels away and back to the press point before the release. What counts is the net
    // change, so the history stays at the two steps for the selection and its resizing.
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(45, 20, MK_LBUTTON));
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(35, 20, MK_LBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::left, At(35, 20));
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 2);
    EXPECT_EQ(v.Layer().GetSelection().GetRect(), CRect(29, 10, 36, 30));
}

TEST_F(SelectToolTest, UndoDuringAMoveDragPutsThePixelsBackFirst) {
    HarnessView& v = OpenRectangle();
    const std::vector<uint8_t> original = Pixels(v);
    Drag(v, {10, 10}, {19, 19});
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(15, 15));
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(15, 15, MK_LBUTTON));
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(30, 25, MK_LBUTTON));
    // The drag changes the layer itself and not just the display, which is why cancelling has to
    // restore pixels.
    ASSERT_NE(Pixels(v), original);
    EXPECT_TRUE(v.view.HasUnfinishedOperation());
    // One call does two things: it cancels the open drag, then undoes the step that made the
    // selection. Hence both the original pixels and an empty selection.
    v.view.OnEditUndo();
    EXPECT_FALSE(v.view.HasUnfinishedOperation());
    EXPECT_EQ(Pixels(v), original);
    EXPECT_TRUE(Rect(v).IsRectEmpty());
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 0);
    // The button is still down after the undo, so its release arrives late. It must not finish the
    // cancelled move; the undone selection stays available for redo.
    v.view.OnMouse(MouseAction::up, MouseButton::left, At(30, 25));
    EXPECT_EQ(v.view.GetUndoRedoList().GetRedoCount(), 1);
}

TEST_F(SelectToolTest, ToolChangeDuringAMoveDragPutsThePixelsBack) {
    HarnessView& v = OpenRectangle();
    const std::vector<uint8_t> original = Pixels(v);
    Drag(v, {10, 10}, {19, 19});
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(15, 15));
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(15, 15, MK_LBUTTON));
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(30, 25, MK_LBUTTON));
    // Replacing the tool ends the old one in the middle of its drag. Only the move is taken back:
    // the selection stays at its old place and its one step remains.
    manager->SetTool(std::make_unique<CImageToolSelectCircle>(), false);
    EXPECT_EQ(Pixels(v), original);
    EXPECT_EQ(Rect(v), CRect(10, 10, 20, 20));
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 1);
}

TEST_F(SelectToolTest, MoveDragIsOneStepAndInPlaceRecordsNothing) {
    HarnessView& v = OpenRectangle();
    const std::vector<uint8_t> original = Pixels(v);
    Drag(v, {10, 10}, {19, 19});
    // A press and release inside the selection without movement. It neither records a move nor
    // releases the selection.
    Drag(v, {15, 15}, {15, 15});
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 1);
    // Moves by 10 and 3, so the corner (10, 10) arrives at (20, 13) and takes its pixel along.
    Drag(v, {15, 15}, {25, 18});
    EXPECT_EQ(Rect(v), CRect(20, 13, 30, 23));
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 2);
    EXPECT_EQ(v.Layer().GetPixels()[13 * 256 + 20], original[10 * 256 + 10]);
    // A single undo restores the pixels, both where they left and where they landed, together with
    // the old selection.
    v.view.OnEditUndo();
    EXPECT_EQ(Pixels(v), original);
    EXPECT_EQ(Rect(v), CRect(10, 10, 20, 20));
}

TEST_F(SelectToolTest, RightPressDuringATraceCancelsItAndRightClickAsksForThePopup) {
    struct Popup : IImagePopupMenu {
        void ShowImagePopupMenu(CRuvo2View&) override { ++shown; }
        int shown = 0;
    } popup;
    // The shell keeps a plain pointer to this local object, so it is cleared at the end of the
    // test, before the object goes.
    shell.services.imagePopup = &popup;
    HarnessView& v = OpenRectangle();
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(10, 10, MK_LBUTTON));
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(20, 20, MK_LBUTTON));
    // The right press arrives while the left button is held. It cancels the trace, and neither of
    // the two releases that follow may select anything or open the menu.
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(20, 20, MK_LBUTTON | MK_RBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::left, At(20, 20, MK_RBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::right, At(20, 20));
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 0);
    // The cancelled trace must also be gone from the engine's shape selector, not just from the
    // tool.
    EXPECT_EQ(v.Engine().GetShapeSelector().GetPointCount(), 0u);
    EXPECT_EQ(popup.shown, 0);
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(20, 20, MK_RBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::right, At(20, 20));
    EXPECT_EQ(popup.shown, 1);
    // "ShowPopupMenuOnUp": the menu waits for the release; a left press meanwhile cancels it.
    GetSelectToolSettings().popupOnUp = true;
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(20, 20, MK_RBUTTON));
    // Still 1 after the press, since the menu now waits for the release.
    EXPECT_EQ(popup.shown, 1);
    // The left press spoils the waiting right click, so the count stays at 1 and no selection
    // begins either.
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(20, 20, MK_LBUTTON | MK_RBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::left, At(20, 20, MK_RBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::right, At(20, 20));
    EXPECT_EQ(popup.shown, 1);
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 0);
    // A clean right click afterwards works again, so the cancelled one left nothing behind.
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(20, 20, MK_RBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::right, At(20, 20));
    EXPECT_EQ(popup.shown, 2);
    shell.services.imagePopup = nullptr;
}

TEST_F(SelectToolTest, EllipseSelectsTheInscribedShape) {
    HarnessView& v = OpenWith(std::make_unique<CImageToolSelectCircle>());
    // The drag spans 11 by 11 pixels. The mask is stored row by row, so the cell at column 5, row
    // 5 has index 5 * 11 + 5 = 60.
    Drag(v, {10, 10}, {20, 20});
    const CImageSelection& s = v.Layer().GetSelection();
    ASSERT_EQ(s.GetRect(), CRect(10, 10, 21, 21));
    EXPECT_EQ(s.GetMask()[0], 0);           // corner outside the ellipse
    EXPECT_EQ(s.GetMask()[5 * 11 + 5], 1);  // centre
}

TEST_F(SelectToolTest, DrawingToolOutlineSelectsClampedAndAutoCancelReleasesOnActivation) {
    HarnessView& v = OpenWith(std::make_unique<CImageToolDrawFreeCurve>());
    const std::vector<uint8_t> original = Pixels(v);
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(20, 20));
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(20, 20, MK_RBUTTON));
    // Leaves the image on the left. The outline is held to x 0, so the rectangle runs from 0 to 21
    // and not from -5.
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(-5, 30, MK_RBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::right, At(-5, 30));
    // The clamped outline became a selection, which the stamp tool took.
    ASSERT_EQ(v.Tool().GetToolIndex(), kToolStamp);
    const CStampShareInfo& stamp = *CImageToolStamp::GetShareInfo();
    EXPECT_EQ(CRect(stamp.origin, stamp.GetStampSize()), CRect(0, 20, 21, 31));
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 2);

    GetImageToolSettings().autoCancelSelection = true;
    // Activating a drawing tool drops the selection without adding a step: the count stays at 2
    // and the pixels are those from before the outline.
    manager->SetTool(std::make_unique<CImageToolDrawLine>(), false);
    EXPECT_TRUE(Rect(v).IsRectEmpty());
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 2);
    EXPECT_EQ(Pixels(v), original);
}

TEST_F(SelectToolTest, MenuCommandsMoveCopyAndPasteInAnotherView) {
    // Copy and paste below pass through the clipboard, so its formats are registered first.
    RegisterClipboardFormats();
    HarnessView& v = OpenRectangle();
    Drag(v, {10, 10}, {14, 12});
    ASSERT_TRUE(v.view.HasCommand(33099));
    v.view.OnCommand(33099);  // one pixel right
    EXPECT_EQ(Rect(v), CRect(11, 10, 16, 13));
    v.view.OnCommand(33114);  // copy: not in the history
    // Two steps: the selection and the move. The copy adds none.
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 2);
    HarnessView& other = Open("b", 256, 256, 8, CSize(116, 116));
    // The pasted part lands at the coordinates it was copied from, and the step goes into the
    // history of the receiving view.
    other.view.OnCommand(33115);
    EXPECT_EQ(Rect(other), CRect(11, 10, 16, 13));
    EXPECT_EQ(other.view.GetUndoRedoList().GetUndoCount(), 1);
    other.view.OnCommand(33092);  // release
    EXPECT_TRUE(Rect(other).IsRectEmpty());
    EXPECT_EQ(other.view.GetUndoRedoList().GetUndoCount(), 2);
}

TEST_F(SelectToolTest, PolygonTakesVerticesBackAndClosesThroughTheDoubleClick) {
    HarnessView& v = OpenWith(std::make_unique<CImageToolSelectPolygon>());
    auto& tool = static_cast<CImageToolSelectPolygon&>(v.Tool());
    // Each click is preceded by a hover, so the tool knows the position before the press. The
    // vertex is placed without dragging.
    const auto click = [&](CPoint p) {
        v.view.OnMouse(MouseAction::move, MouseButton::none, At(p.x, p.y));
        v.view.OnMouse(MouseAction::down, MouseButton::left, At(p.x, p.y, MK_LBUTTON));
        v.view.OnMouse(MouseAction::up, MouseButton::left, At(p.x, p.y));
    };
    click({10, 10});
    click({40, 10});
    click({40, 40});
    ASSERT_EQ(tool.GetVertexCount(), 3);
    // Each right click takes back the last vertex, so two of them bring three down to one.
    // Vertices are not undo steps, and the history stays empty.
    for (int i = 0; i < 2; ++i) {
        v.view.OnMouse(MouseAction::down, MouseButton::right, At(40, 40, MK_RBUTTON));
        v.view.OnMouse(MouseAction::up, MouseButton::right, At(40, 40));
    }
    ASSERT_EQ(tool.GetVertexCount(), 1);
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 0);
    click({20, 10});
    // Follows the order Windows uses: the second press of a double click arrives as doubleClick in
    // place of down. It lands on the vertex just placed and closes the polygon.
    v.view.OnMouse(MouseAction::doubleClick, MouseButton::left, At(20, 10, MK_LBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::left, At(20, 10));
    EXPECT_EQ(tool.GetVertexCount(), 0);
    const CImageSelection& s = v.Layer().GetSelection();
    // The two vertices left, (10, 10) and (20, 10), make a line one pixel high. It still selects
    // all 11 of its pixels, ends included.
    ASSERT_EQ(s.GetRect(), CRect(10, 10, 21, 11));
    EXPECT_EQ(std::count(s.GetMask(), s.GetMask() + 11, 1), 11);
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 1);

    // An undo while vertices are placed drops the polygon, then undoes.
    GetSelectToolSettings().outsideLeftCancel = false;  // an outside press starts at once
    click({60, 60});
    click({80, 60});
    EXPECT_TRUE(v.view.HasUnfinishedOperation());
    v.view.OnEditUndo();
    EXPECT_EQ(tool.GetVertexCount(), 0);
    // The outline points in the engine go together with the vertices of the tool.
    EXPECT_EQ(v.Engine().GetShapeSelector().GetPointCount(), 0u);
    // The same undo went on to take back the polygon selected earlier.
    EXPECT_TRUE(Rect(v).IsRectEmpty());
}

TEST_F(SelectToolTest, ColourAreaKeepsToTheClickedIndexAndColourTakesEveryPixelOfTheStroke) {
    HarnessView& v = OpenWith(std::make_unique<CImageToolSelectAuto>());
    // Indices 3 and 4 share one colour; the left 30 columns hold 3, the rest 4.
    CRuvo2Palette& palette = *v.Data().GetPalette(0);
    // With equal colours, a tool comparing colours instead of indices would run over the border at
    // column 30 and select the whole image.
    std::copy_n(palette.GetColor(3), 3, palette.GetColor(4));
    palette.RebuildColorTable();
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) v.Layer().GetPixels()[y * 256 + x] = x < 30 ? 3 : 4;
    v.Layer().GetPixels()[5 * 256 + 100] = 3;  // a lone 3 elsewhere
    v.Engine().ResetAll(false);
    Drag(v, {10, 10}, {10, 10});
    // The area is connected: the lone 3 at (100, 5) is cut off by pixels of index 4 and stays out.
    EXPECT_EQ(Rect(v), CRect(0, 0, 30, 256));
    // Clears the selection, so the next press starts a new one instead of acting on the old.
    v.view.OnEditUndo();

    manager->SetTool(std::make_unique<CImageToolSelectColor>(), false);
    Drag(v, {10, 10}, {12, 10});
    // The right edge of 101 comes from the lone pixel at x 100. Had index 4 been taken for its
    // equal colour, the edge would be 256.
    EXPECT_EQ(Rect(v), CRect(0, 0, 101, 256));  // every 3, the lone one too
}

TEST_F(SelectToolTest, FreeCurveClosesBackToItsStart) {
    HarnessView& v = OpenWith(std::make_unique<CImageToolSelectFreeCurve>());
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(10, 10));
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(10, 10, MK_LBUTTON));
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(30, 10, MK_LBUTTON));
    // The path goes right, then down. The release joins (30, 30) to (10, 10), which leaves the
    // triangle above the diagonal.
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(30, 30, MK_LBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::left, At(30, 30));
    const CImageSelection& s = v.Layer().GetSelection();
    ASSERT_EQ(s.GetRect(), CRect(10, 10, 31, 31));
    // The mask is 21 wide, so this is column 15, row 5, or (25, 15) in the image. The next check
    // mirrors it to (15, 25).
    EXPECT_EQ(s.GetMask()[5 * 21 + 15], 1);  // above the closing diagonal: inside
    EXPECT_EQ(s.GetMask()[15 * 21 + 5], 0);  // below it: outside
}

TEST_F(SelectToolTest, SelectFilterLeavesTheBackgroundOut) {
    HarnessView& v = OpenRectangle();
    // Makes index 0 the background colour, the one the filter leaves out; the image is then filled
    // with it.
    v.view.GetPaletteEditor()->SetColorIndex(false, 0);
    std::fill_n(v.Layer().GetPixels(), 256 * 256, uint8_t(0));
    for (int y = 5; y < 10; ++y)
        for (int x = 6; x < 12; ++x) v.Layer().GetPixels()[y * 256 + x] = 9;
    v.Engine().ResetAll(false);
    GetEngineSettings().selectFilter = 1;  // "背景色は選択しない"
    // The drag covers 20 by 20 pixels, but the selection shrinks to the block of index 9: columns
    // 6 to 11 and rows 5 to 9.
    Drag(v, {0, 0}, {19, 19});
    GetEngineSettings().selectFilter = 0;
    EXPECT_EQ(Rect(v), CRect(6, 5, 12, 10));
}

// The outline of a selection at rest is black and white; while it moves it is
// black and red, never blue.
TEST_F(SelectToolTest, AMovingSelectionIsOutlinedBlackAndRed) {
    HarnessView& v = OpenRectangle();
    CRuvo2Palette& palette = *v.view.GetData().GetCurrentPalette();
    // With every palette entry the same grey, a pixel of the image cannot be mistaken for the
    // outline, and any other colour on the screen was drawn over it.
    for (int i = 0; i < palette.GetColorCount(); ++i) std::fill_n(palette.GetColor(i), 3, uint8_t(128));
    palette.RebuildColorTable();
    v.Engine().ResetAll(false);
    Drag(v, {10, 10}, {19, 19});
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(15, 15));
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(15, 15, MK_LBUTTON));
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(25, 25, MK_LBUTTON));
    // The outline changes colour only during a move, so the drag is left open until the screen has
    // been read.
    ASSERT_TRUE(v.view.GetTool()->IsMovingSelection());
    v.Engine().RedrawImage();
    const CDibSection& screen = v.Engine().GetScreenDib();
    // Every pixel of the screen as red, green and blue (RGB565 widened).
    const auto rgb = [&screen](int x, int y) {
        const uint8_t* p = screen.GetRow(y) + x * screen.GetBytesPerPixel();
        if (screen.GetBits() == 16) {
            const int c = p[0] | p[1] << 8;
            // Widening drops the low bits, so full red comes back as 31 << 3 = 248, the reason for
            // the limit below. The grey survives in every channel: 128 >> 3 << 3 and 128 >> 2 << 2
            // are both 128.
            return std::array<int, 3>{(c >> 11) << 3, ((c >> 5) & 63) << 2, (c & 31) << 3};
        }
        // Deeper DIB formats store blue first, so the bytes are turned round.
        return std::array<int, 3>{p[2], p[1], p[0]};
    };
    int red = 0, black = 0, other = 0;
    // 40 by 40 pixels take in both the old place at 10 to 20 and the new one at 20 to 30.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const auto [r, g, b] = rgb(x, y);
            if (r == 128 && g == 128 && b == 128) continue;
            if (r >= 248 && g == 0 && b == 0)
                ++red;
            else if (r == 0 && g == 0 && b == 0)
                ++black;
            else
                ++other;
        }
    EXPECT_GT(red, 0);
    EXPECT_GT(black, 0);
    EXPECT_EQ(other, 0) << "no other colour, blue least of all";
    // Ends the drag, so the view is not torn down in the middle of a move.
    v.view.OnMouse(MouseAction::up, MouseButton::left, At(25, 25));
}

}  // namespace

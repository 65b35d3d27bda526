// The stamp, move and stretch-rotate tools driven through a view with the
// real engine and undo manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ViewHarness.h"
#include "core/CImageSelection.h"
#include "undo/CUndoRedoImageSelection.h"
#include "undo/CUndoRedoImageSelectionMove.h"
#include "undo/CUndoRedoList.h"
#include "view/CImageToolDraw.h"
#include "view/CImageToolMove.h"
#include "view/CImageToolPalm.h"
#include "view/CImageToolSelectRectangle.h"
#include "view/CImageToolStamp.h"
#include "view/CImageToolStretchRotate.h"
#include "view/CStampShareInfo.h"
#include "view/ImageToolFactory.h"
#include "view/ViewMessages.h"

namespace {

// Drives the drawing tools through a view with synthetic mouse events and judges them by the
// layer's pixels, the selection rectangle and the number of undo steps. A test opens a page, which
// makes the selection tool current, then picks a tool by menu command and moves, clicks or drags
// in image coordinates. The stamp keeps its state outside the tool object: flips, random settings
// and generator are globals, and the share info with the preview exists only while the tool is in
// use. TearDown therefore resets the globals, so that no test inherits another's stamp.
class StampMoveTest : public ViewTest {
protected:
    void TearDown() override {
        GetStampFlips() = StampFlips();
        GetStampRandomSettings() = StampRandomSettings();
        SetStampRandomSource(nullptr);
        ViewTest::TearDown();
    }

    // A true-colour page whose pixels all differ, with the rectangle
    // selection tool current (the tool a temporary tool parks).
    HarnessView& OpenPage(int width, int height) {
        HarnessView& v = Open("a", width, height, 24, CSize(116, 116));
        manager->SetTool(std::make_unique<CImageToolSelectRectangle>(), false);
        uint8_t* p = v.Layer().GetPixels();
        for (int i = 0; i < width * height; ++i) {
            // The first two bytes spell the pixel number, so pixels stay distinct up to 65536 of
            // them; 64 x 64 = 4096 is well inside. The writing assumes rows without padding, as
            // At3 does when it reads.
            p[i * 3] = uint8_t(i);
            p[i * 3 + 1] = uint8_t(i >> 8);
            p[i * 3 + 2] = uint8_t(i * 5 + 1);
        }
        // The bytes were written straight into the layer, past the engine, so it has to be reset
        // before anything is shown or compared.
        v.Engine().ResetAll(false);
        return v;
    }
    // Switches tools the way the menu does. CreateImageTool reports through its second argument
    // whether the tool is temporary, and SetTool needs that to park the current one. A failed
    // ASSERT leaves only this helper, not the calling test, so several tests check the tool index
    // afterwards.
    void Choose(int command) {
        bool temporary = false;
        auto tool = CreateImageTool(ToolIndexFromCommand(command), temporary);
        ASSERT_TRUE(tool);
        manager->SetTool(std::move(tool), temporary);
    }
    // Tests think in image pixels while the view takes client coordinates; going through the
    // engine keeps the tests independent of zoom and scroll position.
    static CPoint Client(HarnessView& v, CPoint image) {
        return v.Engine().ImageRectToClient(image.x, image.y, 1, 1).TopLeft();
    }
    // The button argument stays none even in a drag; a held button is told by the flags alone, so
    // a move within a drag must pass MK_LBUTTON or MK_RBUTTON.
    static void Move(HarnessView& v, CPoint image, uint16_t flags = 0) {
        const CPoint c = Client(v, image);
        v.view.OnMouse(MouseAction::move, MouseButton::none, At(c.x, c.y, flags));
    }
    // Serves presses and releases alike. The flags give the buttons held after the event:
    // MK_LBUTTON on a left press, 0 on its release, and MK_RBUTTON when the left button is
    // released while the right one is still down.
    static void Press(HarnessView& v, CPoint image, MouseAction action, MouseButton button, uint16_t flags) {
        const CPoint c = Client(v, image);
        v.view.OnMouse(action, button, At(c.x, c.y, flags));
    }
    // The move comes first, as with a real mouse, so a tool with a hover preview has placed it at
    // this pixel before the press arrives.
    static void Click(HarnessView& v, CPoint image) {
        Move(v, image);
        Press(v, image, MouseAction::down, MouseButton::left, MK_LBUTTON);
        Press(v, image, MouseAction::up, MouseButton::left, 0);
    }
    // The pointer jumps from start to end in one move event, so tools must work from the start
    // point and not rely on intermediate positions.
    static void Drag(HarnessView& v, CPoint from, CPoint to) {
        Move(v, from);
        Press(v, from, MouseAction::down, MouseButton::left, MK_LBUTTON);
        Move(v, to, MK_LBUTTON);
        Press(v, to, MouseAction::up, MouseButton::left, 0);
    }
    static std::vector<uint8_t> Pixels(HarnessView& v) {
        return {v.Layer().GetPixels(), v.Layer().GetPixels() + v.Layer().GetPixelBytes()};
    }
    // A selection without a mask counts as none and gives an empty rectangle, which lets tests ask
    // IsRectEmpty in both cases.
    static CRect Rect(HarnessView& v) {
        const CImageSelection& s = v.Layer().GetSelection();
        return s.HasMask() ? s.GetRect() : CRect();
    }
    // The selection goes through the undo list, so it is an undo step of its own and the counts in
    // later checks include it. The mask holds one byte per pixel of the rectangle, here all set.
    static void Select(HarnessView& v, const CRect& rect) {
        std::vector<uint8_t> mask(size_t(rect.Width()) * size_t(rect.Height()), 1);
        ASSERT_TRUE(v.view.GetUndoRedoList().Execute(
            std::make_unique<CUndoRedoImageSelectionNew>(CUndoRedoImageSelectionNew::kSelect, std::move(mask), rect,
                                                         rect, &v.view),
            true));
    }
    static int Steps(HarnessView& v) { return v.view.GetUndoRedoList().GetUndoCount(); }
    // The page's pixel (x, y) as three bytes.
    static std::vector<uint8_t> At3(const std::vector<uint8_t>& pixels, int width, int x, int y) {
        // Three bytes per pixel, rows without gaps: (2, 2) on a page 32 wide starts at byte (2 *
        // 32 + 2) * 3 = 198.
        const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return {pixels[at], pixels[at + 1], pixels[at + 2]};
    }
};

TEST_F(StampMoveTest, StampPrintsThePageCentredOnTheCursorOnceAClick) {
    HarnessView& v = OpenPage(32, 32);
    const std::vector<uint8_t> before = Pixels(v);
    Choose(33231);
    ASSERT_EQ(v.Tool().GetToolIndex(), kToolStamp);
    Move(v, {20, 20});
    CStampShareInfo* share = CImageToolStamp::GetShareInfo();
    ASSERT_TRUE(share && share->shown);
    // The whole 32 x 32 page is the stamp, and half of it lies left of and above the cursor: 20 -
    // 16 = 4.
    EXPECT_EQ(share->previewPos, CPoint(4, 4));
    EXPECT_NE(Pixels(v), before);  // the preview is in the layer

    Click(v, {20, 20});
    EXPECT_EQ(Steps(v), 1);
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCommand(0)->GetName(), "スタンプ");
    const std::vector<uint8_t> stamped = Pixels(v);
    // Printed from (4, 4), only 32 - 4 = 28 columns and rows fit on the page; the rest of the
    // stamp is cut off at the edge. The source is the page as it was before the preview was
    // painted into it.
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 28; ++x) ASSERT_EQ(At3(stamped, 32, x + 4, y + 4), At3(before, 32, x, y)) << x << "," << y;
    EXPECT_EQ(At3(stamped, 32, 2, 2), At3(before, 32, 2, 2));

    Click(v, {10, 10});
    EXPECT_EQ(Steps(v), 2);
    // The preview shows again; the undos take it out first.
    Move(v, {12, 9});
    EXPECT_TRUE(share->shown);
    // The preview is painted into the same pixels the undo commands restore. Were it still there,
    // the page could not come back to its first state byte for byte.
    v.view.OnEditUndo();
    v.view.OnEditUndo();
    EXPECT_EQ(Steps(v), 0);
    EXPECT_EQ(Pixels(v), before);
}

TEST_F(StampMoveTest, RightPressDuringTheClickTakesTheStampBack) {
    HarnessView& v = OpenPage(32, 32);
    const std::vector<uint8_t> before = Pixels(v);
    Choose(33231);
    Move(v, {8, 8});
    Press(v, {8, 8}, MouseAction::down, MouseButton::left, MK_LBUTTON);
    Press(v, {8, 8}, MouseAction::down, MouseButton::right, MK_LBUTTON | MK_RBUTTON);
    // The left release still arrives after the stamp was taken back, and it must not print the
    // copy after all.
    Press(v, {8, 8}, MouseAction::up, MouseButton::left, MK_RBUTTON);
    EXPECT_EQ(Steps(v), 0);
    CRect hidden;
    // Taking back the print does not end the preview, which lives in the layer's pixels; it has to
    // be hidden before they can be compared with the untouched page.
    static_cast<CImageToolStamp&>(v.Tool()).HideStampPreview(hidden, false);
    EXPECT_EQ(Pixels(v), before);
    // A right press on its own leaves the tool for the parked one.
    Press(v, {8, 8}, MouseAction::down, MouseButton::right, MK_RBUTTON);
    EXPECT_EQ(v.Tool().GetToolIndex(), kToolSelectRectangle);
    // The share info goes away with the tool, so a pointer fetched earlier must not be used past
    // this point.
    EXPECT_EQ(CImageToolStamp::GetShareInfo(), nullptr);
}

TEST_F(StampMoveTest, EditUnitMovesTheStampInWholeUnitsKeepingItsOffset) {
    HarnessView& v = OpenPage(64, 64);
    Select(v, CRect(5, 5, 9, 8));
    Choose(33231);
    // One step is the selection itself, the second is the stamp tool putting it down when chosen.
    EXPECT_EQ(Steps(v), 2);  // the selection was put down
    EXPECT_TRUE(Rect(v).IsRectEmpty());
    GetImageToolSettings().useEditUnit = true;
    CStampShareInfo& share = *CImageToolStamp::GetShareInfo();
    // The preview stays at the selection's offset (5, 5) within the 16 pixel cell that holds the
    // cursor. For (40, 33) that cell starts at (32, 32), so the preview goes to (37, 37); (47, 47)
    // is the cell's last pixel and gives the same place.
    for (CPoint p : {CPoint(7, 7), CPoint(20, 3), CPoint(40, 33), CPoint(47, 47)}) {
        Move(v, p);
        ASSERT_TRUE(share.shown);
        EXPECT_EQ(share.previewPos.x % 16, 5) << p.x;
        EXPECT_EQ(share.previewPos.y % 16, 5) << p.y;
        // These two bounds pin the cell: its start is at or before the cursor and its end lies
        // beyond it. The remainder checks alone would also accept a preview one unit off.
        EXPECT_LE(share.previewPos.x - 5, p.x);
        EXPECT_GT(share.previewPos.x - 5 + 16, p.x);
    }
}

TEST_F(StampMoveTest, OutlineDragHandsOverWithThePreviewOverTheArea) {
    for (bool moveCursor : {true, false}) {
        SCOPED_TRACE(moveCursor);
        HarnessView& v = OpenPage(64, 64);
        GetDrawToolSettings().stampMoveCursor = moveCursor;
        GetEngineSettings().selectFilter = 0;
        Choose(32889);  // free curve
        Move(v, {10, 12});
        Press(v, {10, 12}, MouseAction::down, MouseButton::right, MK_RBUTTON);
        Move(v, {20, 30}, MK_RBUTTON);
        Press(v, {20, 30}, MouseAction::up, MouseButton::right, 0);
        ASSERT_EQ(v.Tool().GetToolIndex(), kToolStamp);
        // The anchor says which pixel of the stamp sits under the cursor: 0 the top left, 2 the
        // bottom right. With the cursor moved it goes to the area's top left; otherwise it stays
        // where the drag ended, at the bottom right.
        EXPECT_EQ(CImageToolStamp::GetAnchor(), moveCursor ? 0 : 2);
        // Uses the position the engine holds, since the hand-over may have moved the cursor. It is
        // already in client coordinates, so the Move helper, which converts from image pixels,
        // does not fit.
        v.view.OnMouse(MouseAction::move, MouseButton::none,
                       At(v.Engine().GetCursorClientPos().x, v.Engine().GetCursorClientPos().y));
        CStampShareInfo& share = *CImageToolStamp::GetShareInfo();
        ASSERT_TRUE(share.shown);
        // Both end pixels of the drag belong to the area, hence 21 and 31 as the exclusive edges
        // and a stamp of 11 x 19. Either anchor gives the same place: 20 - 10 = 10 and 30 - 18 =
        // 12.
        EXPECT_EQ(CRect(share.previewPos, share.GetStampSize()), CRect(10, 12, 21, 31));
        Press(v, {0, 0}, MouseAction::down, MouseButton::right, MK_RBUTTON);
        // The next pass opens its own page, so the views of this one are dropped after the right
        // press has ended the stamp.
        views.clear();
    }
}

TEST_F(StampMoveTest, AViewWithAnotherTargetLayerCountShowsNoPreview) {
    HarnessView& two = Open("two", 32, 32, 24, CSize(116, 116));
    CPage& page = *two.Data().GetCurrentPage();
    ASSERT_TRUE(page.AddLayer(0));
    page.GetLayer(0)->SetSelected(true);
    // The engine takes up the added and selected layer on the reset; the check below confirms that
    // it now targets two.
    two.Engine().ResetAll(false);
    ASSERT_EQ(two.Engine().GetTargetLayers().size(), 2u);
    const std::vector<uint8_t> before(two.Layer(1).GetPixels(),
                                      two.Layer(1).GetPixels() + two.Layer(1).GetPixelBytes());
    // Opened last, so the stamp is taken from this page with its single target layer and then
    // carried over to the view that has two.
    HarnessView& one = OpenPage(32, 32);
    Choose(33231);
    Move(one, {10, 10});
    CStampShareInfo& share = *CImageToolStamp::GetShareInfo();
    EXPECT_TRUE(share.shown);
    Move(two, {10, 10});
    EXPECT_FALSE(share.shown);
    EXPECT_FALSE(share.ready);
    ASSERT_FALSE(host.statusTexts.empty());
    EXPECT_EQ(host.statusTexts.back(), "選択レイヤ数が合わないため、この画像に対してスタンプを実行できません。");
    EXPECT_EQ(std::vector<uint8_t>(two.Layer(1).GetPixels(), two.Layer(1).GetPixels() + two.Layer(1).GetPixelBytes()),
              before);
    // A click without a ready preview must do nothing, not print on just one of the two layers.
    Click(two, {10, 10});
    EXPECT_EQ(two.view.GetUndoRedoList().GetUndoCount(), 0);
}

// With two shown layers the view shows a composite: the preview, the printed
// copy and the place the preview leaves must all reach it, not only the layers.
TEST_F(StampMoveTest, TheShownPictureFollowsTheStampOnTwoTargetLayers) {
    HarnessView& v = Open("two", 32, 32, 24, CSize(116, 116));
    manager->SetTool(std::make_unique<CImageToolSelectRectangle>(), false);
    CPage& page = *v.Data().GetCurrentPage();
    ASSERT_TRUE(page.AddLayer(0));
    page.GetLayer(0)->SetSelected(true);
    for (int layer = 0; layer < 2; ++layer) {
        uint8_t* p = v.Layer(layer).GetPixels();
        for (int i = 0; i < 32 * 32; ++i) {
            // The layers differ in their first byte by 7, so the picture tells which layer a pixel
            // came from.
            p[i * 3] = uint8_t(i + layer * 7);
            p[i * 3 + 1] = uint8_t(i >> 3);
            p[i * 3 + 2] = uint8_t(i * 5 + 1);
        }
    }
    v.Engine().ResetAll(false);
    ASSERT_EQ(v.Engine().GetTargetLayers().size(), 2u);
    const size_t bytes = v.Layer().GetPixelBytes();
    const auto shown = [&] {
        const uint8_t* image = v.Engine().GetDisplayImage();
        return std::vector<uint8_t>(image, image + bytes);
    };
    // Rebuilds the composites from the layers, which gives the picture as it ought to look
    // whatever partial updates came before.
    const auto fresh = [&] {
        v.Engine().RebuildLayerComposites();
        return shown();
    };
    const std::vector<uint8_t> before = shown();
    Choose(33231);
    // The steps build on one another and have to run in this order: the stamp is shown, moved,
    // printed and then left by a right press.
    const struct {
        const char* step;
        std::function<void()> act;
    } steps[] = {
        {"preview", [&] { Move(v, {20, 20}); }},
        {"moved on", [&] { Move(v, {8, 9}); }},
        {"printed", [&] { Click(v, {8, 9}); }},
        {"left", [&] { Press(v, {8, 9}, MouseAction::down, MouseButton::right, MK_RBUTTON); }},
    };
    for (const auto& s : steps) {
        s.act();
        // Must be copied before fresh() runs, because the rebuild would repair a stale composite
        // and hide the very difference looked for.
        const std::vector<uint8_t> seen = shown();
        EXPECT_TRUE(seen == fresh()) << s.step;
    }
    // The preview is gone by now, so what still differs from the start is the printed copy.
    EXPECT_NE(shown(), before);
}

TEST_F(StampMoveTest, LeavingTheStampDropsTheRandomEffectAndKeepsTheFlips) {
    HarnessView& v = OpenPage(16, 16);
    Choose(33231);
    auto& stamp = static_cast<CImageToolStamp&>(v.Tool());
    // The flips sit in a global object and outlive the tool. The random switch belongs to the
    // share info, which ends with the tool and is made anew by the second Choose.
    GetStampFlips().horizontal = true;
    stamp.OnRandomEffectToggled(true);
    EXPECT_TRUE(CImageToolStamp::GetShareInfo()->randomOn);
    Press(v, {3, 3}, MouseAction::down, MouseButton::right, MK_RBUTTON);
    Choose(33231);
    EXPECT_FALSE(CImageToolStamp::GetShareInfo()->randomOn);
    EXPECT_TRUE(GetStampFlips().horizontal);
}

TEST_F(StampMoveTest, FlipsTurnTheStampImageAndMask) {
    HarnessView& v = OpenPage(16, 16);
    const std::vector<uint8_t> before = Pixels(v);
    GetStampFlips().horizontal = GetStampFlips().vertical = true;
    Choose(33231);
    // Anchor 0 puts the stamp's top left on the clicked pixel, so a click at (0, 0) covers the
    // page exactly. Flipped both ways, (0, 0) then shows the former (15, 15).
    CImageToolStamp::SetAnchor(0);
    Click(v, {0, 0});
    const std::vector<uint8_t> stamped = Pixels(v);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(At3(stamped, 16, x, y), At3(before, 16, 15 - x, 15 - y));
}

TEST_F(StampMoveTest, RandomEffectTurnsTheStampAnewAfterEveryCopy) {
    HarnessView& v = OpenPage(48, 48);
    const std::vector<uint8_t> before = Pixels(v);
    Select(v, CRect(2, 2, 12, 6));
    Choose(33231);
    StampRandomSettings& random = GetStampRandomSettings();
    random.switches = StampRandomSettings::kRotate;
    random.rotate.Set(90, 0);
    random.rotateInterpolating = false;
    // One angle is drawn per rendering: 90 when the effect is switched on, 0 after the first copy,
    // 90 after the second. Further draws would repeat the last entry.
    std::vector<int> angles{90, 0, 90};
    SetStampRandomSource([&angles, i = size_t(0)]() mutable { return angles[std::min(i++, angles.size() - 1)]; });
    auto& stamp = static_cast<CImageToolStamp&>(v.Tool());
    stamp.OnRandomEffectToggled(true);
    CStampShareInfo* share = CImageToolStamp::GetShareInfo();
    EXPECT_EQ(share->GetStampSize(), CSize(20, 26));
    // Selecting and putting down have already added steps, so the copies are counted from here.
    // Drawing a new angle must not add one.
    const int steps = Steps(v);
    Click(v, {24, 24});
    EXPECT_EQ(Steps(v), steps + 1);
    EXPECT_EQ(share->GetStampSize(), CSize(10, 4));  // the next copy drew 0 degrees
    // The turned copy: the source's ten pixels of row 2 now stand in one column.
    const std::vector<uint8_t> stamped = Pixels(v);
    int found = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            if (At3(stamped, 48, x, y) != At3(before, 48, x, y)) ++found;
    // The source has 10 x 4 = 40 pixels, so more than 30 changed ones show that the bulk of the
    // copy was printed.
    EXPECT_GT(found, 30);
    Click(v, {24, 24});
    EXPECT_EQ(share->GetStampSize(), CSize(20, 26));
    v.view.OnEditUndo();
    v.view.OnEditUndo();
    EXPECT_EQ(Steps(v), steps);
}

TEST_F(StampMoveTest, ATurnedPreviewIsCentredWhereTheUnturnedOneWouldLie) {
    HarnessView& v = OpenPage(48, 48);
    Select(v, CRect(2, 2, 12, 6));
    Choose(33231);
    StampRandomSettings& random = GetStampRandomSettings();
    random.switches = StampRandomSettings::kRotate;
    random.rotate.Set(90, 0);
    random.rotateInterpolating = false;
    SetStampRandomSource([] { return 90; });
    static_cast<CImageToolStamp&>(v.Tool()).OnRandomEffectToggled(true);
    CStampShareInfo* share = CImageToolStamp::GetShareInfo();
    const CSize turned = share->GetStampSize();
    ASSERT_NE(turned, CSize(10, 4));
    const CPoint p(24, 24);
    struct Case {
        int anchor;
        CPoint unturnedTopLeft;
    };
    // The unturned stamp is 10 x 4, which gives the three corners for top left, centre and bottom
    // right: 24 - 5 = 19 for the centre, 24 - 9 = 15 for the last column.
    for (const Case& c : {Case{0, p}, Case{1, CPoint(p.x - 5, p.y - 2)}, Case{2, CPoint(p.x - 9, p.y - 3)}}) {
        CImageToolStamp::SetAnchor(c.anchor);
        // Steps aside and back so that the second move changes the position even when the cursor
        // already stood at p from the previous anchor.
        Move(v, {p.x + 1, p.y});
        Move(v, p);
        ASSERT_TRUE(share->shown);
        // Half the size difference shifts the corner, which keeps the centre in place. With a
        // turned size of 20 x 26, anchor 1 goes from (19, 22) to (19 - 5, 22 - 11) = (14, 11).
        EXPECT_EQ(share->previewPos,
                  CPoint(c.unturnedTopLeft.x + (10 - turned.cx) / 2, c.unturnedTopLeft.y + (4 - turned.cy) / 2))
            << c.anchor;
    }
    // The fixture's TearDown does not touch the anchor, so the centred one is put back here.
    CImageToolStamp::SetAnchor(1);
}

TEST_F(StampMoveTest, MoveWithoutSelectionMovesTheWholeLayerAsOneStep) {
    HarnessView& v = OpenPage(64, 64);
    const std::vector<uint8_t> before = Pixels(v);
    Choose(34116);
    ASSERT_EQ(v.Tool().GetToolIndex(), kToolMove);
    Drag(v, {10, 10}, {15, 10});
    EXPECT_EQ(Steps(v), 1);
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCommand(0)->GetName(), "範囲を移動");
    EXPECT_TRUE(Rect(v).IsRectEmpty());
    const std::vector<uint8_t> moved = Pixels(v);
    // The drag went 5 pixels to the right, so what stood at x = 15 is now at x = 20. No selection
    // may remain from the move, neither now nor after its undo.
    EXPECT_EQ(At3(moved, 64, 20, 7), At3(before, 64, 15, 7));
    v.view.OnEditUndo();
    EXPECT_EQ(Pixels(v), before);
    EXPECT_TRUE(Rect(v).IsRectEmpty());

    // In place: nothing.
    Drag(v, {10, 10}, {10, 10});
    EXPECT_EQ(Steps(v), 0);
    EXPECT_EQ(Pixels(v), before);
    EXPECT_TRUE(Rect(v).IsRectEmpty());
}

TEST_F(StampMoveTest, MoveSnapsToTheEditUnitAndRightPressPutsBack) {
    HarnessView& v = OpenPage(64, 64);
    Select(v, CRect(2, 2, 6, 6));
    Choose(34116);
    GetImageToolSettings().useEditUnit = true;
    GetImageToolSettings().editUnit = CSize(8, 8);
    Drag(v, {3, 30}, {14, 30});  // pressed outside the selection: it moves anyway
    // The mouse went 11 pixels, but the selection moves by one whole unit of 8, from 2 to 10. It
    // keeps its own offset and is not pulled onto the grid lines.
    EXPECT_EQ(Rect(v).left, 10);
    Drag(v, {10, 30}, {18, 30});
    EXPECT_EQ(Rect(v).left, 18);
    // The selection and the two finished drags. The drag broken off below must leave this number
    // as it is.
    EXPECT_EQ(Steps(v), 3);

    const std::vector<uint8_t> before = Pixels(v);
    Move(v, {20, 20});
    Press(v, {20, 20}, MouseAction::down, MouseButton::left, MK_LBUTTON);
    Move(v, {40, 20}, MK_LBUTTON);
    Press(v, {40, 20}, MouseAction::down, MouseButton::right, MK_LBUTTON | MK_RBUTTON);
    Press(v, {40, 20}, MouseAction::up, MouseButton::left, MK_RBUTTON);
    EXPECT_EQ(Steps(v), 3);
    EXPECT_EQ(Rect(v).left, 18);
    EXPECT_EQ(Pixels(v), before);
}

// "正方形" shapes what is drawn and traced, not a move: the selection tools'
// drag, the move tool's and the hand's right drag follow the mouse freely and
// keep to one axis only while "図形・位置補正" is held.
TEST_F(StampMoveTest, SquareOptionLeavesMovesFreeAndTheCorrectionKeyKeepsThemOnAnAxis) {
    HarnessView& v = OpenPage(64, 64);
    GetImageToolSettings().square = true;
    const struct {
        const char* name;
        // A factory and not a tool, because SetTool takes ownership and each pass needs a fresh
        // object.
        std::function<std::unique_ptr<CImageTool>()> make;
        MouseButton button;
        uint16_t held;
    } tools[] = {
        {"selection", [] { return std::make_unique<CImageToolSelectRectangle>(); }, MouseButton::left, MK_LBUTTON},
        {"move tool", [] { return std::make_unique<CImageToolMove>(); }, MouseButton::left, MK_LBUTTON},
        {"hand", [] { return std::make_unique<CImageToolPalm>(nullptr); }, MouseButton::right, MK_RBUTTON},
    };
    for (const auto& t : tools) {
        SCOPED_TRACE(t.name);
        manager->SetTool(t.make(), false);
        // Starts every tool from (10, 10) again, whatever the previous pass left behind.
        Select(v, CRect(10, 10, 20, 20));
        const auto drag = [&](CPoint from, CPoint to, uint16_t keys) {
            Move(v, from);
            Press(v, from, MouseAction::down, t.button, t.held);
            Move(v, to, uint16_t(t.held | keys));
            Press(v, to, MouseAction::up, t.button, keys);
        };
        drag({15, 15}, {25, 22}, 0);
        EXPECT_EQ(Rect(v).TopLeft(), CPoint(20, 17)) << "a diagonal drag moves diagonally";
        // The drag is 6 across and 8 down, so with Shift only the 8 counts: y goes from 17 to 25
        // and x stays at 20.
        drag({25, 22}, {31, 30}, MK_SHIFT);
        EXPECT_EQ(Rect(v).TopLeft(), CPoint(20, 25)) << "held, the longer axis wins";

        // Pressed and released during the drag, the key re-shapes it at once.
        Move(v, {25, 30});
        Press(v, {25, 30}, MouseAction::down, t.button, t.held);
        Move(v, {35, 33}, t.held);
        ASSERT_EQ(Rect(v).TopLeft(), CPoint(30, 28));
        // No mouse event comes with the key, so the tool has to apply the new state to the last
        // mouse position. The drag of (10, 3) shrinks to (10, 0) and returns to (10, 3) when the
        // key is let go.
        v.view.OnKey(VK_SHIFT, true);
        EXPECT_EQ(Rect(v).TopLeft(), CPoint(30, 25)) << "Shift pressed";
        v.view.OnKey(VK_SHIFT, false);
        EXPECT_EQ(Rect(v).TopLeft(), CPoint(30, 28)) << "Shift released";
        Press(v, {35, 33}, MouseAction::up, t.button, 0);
    }
    GetImageToolSettings().square = false;
}

TEST_F(StampMoveTest, SelectionDroppedOutsideAsksWhetherToDeleteIt) {
    HarnessView& v = OpenPage(64, 64);
    Select(v, CRect(2, 2, 6, 6));
    Choose(34116);
    // The answer has to be set before the drag, since the question comes up while the drag is
    // being handled.
    host.Answer(IDYES);
    // A shift of 130 pixels puts the selection's left edge at 132, far beyond the page's 64
    // columns.
    Drag(v, {3, 3}, {63 + 70, 3});
    ASSERT_FALSE(host.boxes.empty());
    EXPECT_EQ(host.boxes.back().text, "選択範囲が完全に画像の外に出ました。\n選択範囲を削除しますか？");
    EXPECT_TRUE(Rect(v).IsRectEmpty());
}

TEST_F(StampMoveTest, UndoDuringAWholeImageMoveLeavesNoTemporarySelection) {
    HarnessView& v = OpenPage(64, 64);
    Select(v, CRect(2, 2, 6, 6));
    // Leaves two steps in the list, the selection and its release. The page then has no selection,
    // so the move tool takes the whole image and works with a temporary one.
    ASSERT_TRUE(
        v.view.GetUndoRedoList().Execute(std::make_unique<CUndoRedoImageSelectionCancel>(false, &v.view), true));
    const std::vector<uint8_t> before = Pixels(v);
    Choose(34116);
    Move(v, {10, 10});
    Press(v, {10, 10}, MouseAction::down, MouseButton::left, MK_LBUTTON);
    Move(v, {20, 14}, MK_LBUTTON);
    EXPECT_TRUE(v.view.HasUnfinishedOperation());
    v.view.OnEditUndo();  // undoes the release, not the drag
    EXPECT_FALSE(v.view.HasUnfinishedOperation());
    EXPECT_EQ(Steps(v), 1);
    EXPECT_EQ(Rect(v), CRect(2, 2, 6, 6));
    EXPECT_EQ(Pixels(v), before);
    // The button comes up after the undo has already ended the drag; this late release must
    // neither add a step nor touch the restored selection.
    Press(v, {20, 14}, MouseAction::up, MouseButton::left, 0);
    EXPECT_EQ(Steps(v), 1);
    EXPECT_EQ(Rect(v), CRect(2, 2, 6, 6));
    v.view.OnEditUndo();
    EXPECT_TRUE(Rect(v).IsRectEmpty());
    EXPECT_EQ(Pixels(v), before);
}

// Clicks and drags with this tool must pass without an undo step, a changed pixel or a selection
// left on the page.
TEST_F(StampMoveTest, StretchRotateChangesNothing) {
    HarnessView& v = OpenPage(32, 32);
    const std::vector<uint8_t> before = Pixels(v);
    Choose(32949);
    ASSERT_EQ(v.Tool().GetToolIndex(), kToolStretchRotate);
    EXPECT_EQ(shell.layouts.back(), (std::vector<int>{188, 181, 189, 182, 183, 190, 184, 185, 191, 194, 195}));
    Click(v, {5, 5});
    Drag(v, {5, 5}, {20, 20});
    EXPECT_EQ(Steps(v), 0);
    EXPECT_EQ(Pixels(v), before);
    EXPECT_TRUE(Rect(v).IsRectEmpty());
}

}  // namespace

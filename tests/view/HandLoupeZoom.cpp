// The zoom table's arithmetic, the hand tool's scroll drag and selection move
// and the loupe's clicks and rectangle, driven through a view with the real
// engine and undo manager.
#include <gtest/gtest.h>

#include "ViewHarness.h"
#include "core/CImageSelection.h"
#include "engine/EngineSettings.h"
#include "undo/CUndoRedoList.h"
#include "view/CImageToolPalm.h"
#include "view/CImageToolRoupe.h"
#include "view/CImageToolSelectRectangle.h"
#include "view/DragGeometry.h"
#include "view/ImageToolSettings.h"
#include "view/ZoomFunctions.h"

namespace {

TEST(ZoomTable, LevelsListsAndArithmetic) {
    // The argument is the smallest level to list. Negative levels are reductions, and the list
    // goes from -2 straight to 1 because -1 and 0 are no levels.
    EXPECT_EQ(ZoomComboLevels(-4), (std::vector<int>{-4, -3, -2, 1, 2, 3, 4, 6, 8, 12, 16, 20, 24, 32}));
    EXPECT_EQ(ZoomComboLevels(-100).size(), 21u);
    EXPECT_EQ(ZoomLevelText(-4), " 1/4 倍");
    EXPECT_EQ(ZoomLevelText(24), " 24 倍");
    // Each row holds level, position and expected result. Only reductions align, and they round
    // towards minus infinity: at -4, 5 becomes 4 but -5 becomes -8. At level 4 the 5 stays.
    const int align[][3] = {{-3, -1, -3}, {-3, 3, 3}, {4, 5, 5}, {-4, -5, -8}, {-4, 5, 4}};
    for (const auto& c : align) EXPECT_EQ(AlignToZoomStep(c[0], c[1]), c[2]) << c[0] << "," << c[1];
    CSize up, truncated;
    // 100 / 3 and 50 / 3 do not divide evenly, so a partly visible pixel counts in the first
    // result (34 x 17) and not in the second (33 x 16). At a reduction the client size is
    // multiplied, and both agree.
    ComputeVisibleExtent(3, CSize(100, 50), up, truncated);
    EXPECT_EQ(up, CSize(34, 17));
    EXPECT_EQ(truncated, CSize(33, 16));
    ComputeVisibleExtent(-4, CSize(100, 50), up, truncated);
    EXPECT_EQ(up, CSize(400, 200));
    EXPECT_EQ(truncated, CSize(400, 200));
    ComputeVisibleExtent(1, CSize(100, 50), up, truncated);
    EXPECT_EQ(truncated, CSize(100, 50));
}

TEST(ZoomTable, FitZoomStopsBelowTheLastLevel) {
    // Level 32 would fit too, as 3 * 32 = 96, but the search stops one level short of the last. In
    // the next case 12 fails with 120 pixels, which leaves 8.
    EXPECT_EQ(FitZoomToRect(CSize(3, 3), CSize(100, 100)), 24);
    EXPECT_EQ(FitZoomToRect(CSize(10, 10), CSize(100, 100)), 8);
    // Even at -32 the width is over 300 pixels; the lowest level is returned although the image
    // does not fit.
    EXPECT_EQ(FitZoomToRect(CSize(10000, 10), CSize(100, 100)), -32);
    // -2 gives a width of 125, still too wide, while -3 gives about 84.
    EXPECT_EQ(FitZoomToRect(CSize(250, 100), CSize(100, 100)), -3);
}

TEST(ZoomTable, InitialZoomIsALevel) {
    ZoomSettings& z = GetEngineSettings().zoom;
    // The reference above points into the global settings, so a copy is kept and written back at
    // the end.
    const ZoomSettings saved = z;
    z.initZoomMode = 0;
    z.initZoomFixed = 5;
    // 5 lies between two levels and is not one itself, so the result is 1:1. A last level of 0 and
    // an unknown mode end the same way below.
    EXPECT_EQ(GetInitialZoom(), 1);
    z.initZoomFixed = -4;
    EXPECT_EQ(GetInitialZoom(), -4);
    z.initZoomMode = 1;
    z.initZoomLast = 0;
    EXPECT_EQ(GetInitialZoom(), 1);
    z.initZoomMode = 7;
    EXPECT_EQ(GetInitialZoom(), 1);
    z = saved;
}

class HandLoupeTest : public ViewTest {
protected:
    // Both loupe options are static and outlive the tool, so they are put back for the tests that
    // follow.
    void TearDown() override {
        CImageToolRoupe::ZoomByRect() = false;
        CImageToolRoupe::ClickToCenter() = true;
        ViewTest::TearDown();
    }
    HarnessView& OpenImage() {
        HarnessView& v = Open("a", 256, 256, 8, CSize(100, 100));
        // Neighbouring pixels get different values, so a pixel that moved can be told from the one
        // it replaced. The engine is reset afterwards because the pixels were written without its
        // knowledge.
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) v.Layer().GetPixels()[y * 256 + x] = uint8_t(x * 7 + y * 13);
        v.Engine().ResetAll(false);
        return v;
    }
    static void Drag(HarnessView& v, MouseButton button, CPoint from, CPoint to) {
        // The button's flag goes with the press and the drag but not with the release, which
        // reports the buttons still held. Any button other than left is sent with the right
        // button's flag.
        const uint16_t held = button == MouseButton::left ? MK_LBUTTON : MK_RBUTTON;
        v.view.OnMouse(MouseAction::move, MouseButton::none, At(from.x, from.y));
        v.view.OnMouse(MouseAction::down, button, At(from.x, from.y, held));
        v.view.OnMouse(MouseAction::move, MouseButton::none, At(to.x, to.y, held));
        v.view.OnMouse(MouseAction::up, button, At(to.x, to.y));
    }
    void SelectRect(HarnessView& v, CPoint from, CPoint to) {
        manager->SetTool(std::make_unique<CImageToolSelectRectangle>(), false);
        Drag(v, MouseButton::left, from, to);
    }
    static CRect Rect(HarnessView& v) {
        // Without a mask there is no selection, and an empty rectangle stands for that.
        const CImageSelection& s = v.Layer().GetSelection();
        return s.HasMask() ? s.GetRect() : CRect();
    }
};

TEST_F(HandLoupeTest, HandRightDragMovesTheSelectionAsOneStepByItsOwnEditUnit) {
    HarnessView& v = OpenImage();
    SelectRect(v, {16, 16}, {31, 31});
    ASSERT_EQ(Rect(v), CRect(16, 16, 32, 32));
    manager->SetTool(std::make_unique<CImageToolPalm>(nullptr), false);
    ImageToolSettings& s = GetImageToolSettings();
    s.editUnitEveryTool = true;
    s.editUnit = CSize(8, 8);
    v.Tool().SetUseEditUnit(true);
    // Carries the tool's own choice into the shared settings; the assertion after it makes sure
    // the edit unit is really in force before the drag starts.
    v.Tool().RefreshOptionBar();
    ASSERT_TRUE(s.useEditUnit);
    const uint8_t moved = v.Layer().GetPixels()[20 * 256 + 20];
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(20, 20));
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(20, 20, MK_RBUTTON));
    EXPECT_TRUE(v.view.HasUnfinishedOperation());
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(31, 22, MK_RBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::right, At(31, 22));
    // The drag covers (11, 2), which the 8 x 8 unit turns into (8, 0), so the rectangle shifts by
    // one unit to the right only. The pixel from (20, 20) is then found at (28, 20).
    EXPECT_EQ(Rect(v), CRect(24, 16, 40, 32));
    EXPECT_EQ(v.Layer().GetPixels()[20 * 256 + 28], moved);
    CUndoRedoList& undo = v.view.GetUndoRedoList();
    // One step for making the selection and one for the whole move, however many mouse moves it
    // had.
    EXPECT_EQ(undo.GetUndoCount(), 2);
    EXPECT_NE(undo.GetUndoMenuText().find("範囲を移動"), std::string::npos) << undo.GetUndoMenuText();
    v.view.OnEditUndo();
    EXPECT_EQ(Rect(v), CRect(16, 16, 32, 32));
    // The settings are global and not covered by this fixture's tear-down, so the test puts them
    // back itself.
    v.Tool().SetUseEditUnit(false);
    s.editUnitEveryTool = false;
    s.useEditUnit = false;
}

TEST_F(HandLoupeTest, TemporaryHandWithoutASelectionGivesTheToolBack) {
    HarnessView& v = OpenImage();
    manager->SetTool(std::make_unique<CImageToolSelectRectangle>(), false);
    CImageTool* previous = &v.Tool();
    // Drops earlier messages so that the last one found below comes from this gesture.
    host.statusTexts.clear();
    v.view.OnKey(VK_SPACE, true);
    // With the key held, a right press asks the temporary hand to move the selection. As there is
    // none, it reports that, adds no undo step and hands the previous tool back.
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(10, 10, MK_RBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::right, At(10, 10));
    v.view.OnKey(VK_SPACE, false);
    EXPECT_EQ(&v.Tool(), previous);
    ASSERT_FALSE(host.statusTexts.empty());
    EXPECT_EQ(host.statusTexts.back(), "範囲が選択されていないので、範囲を移動する事が出来ません。");
    EXPECT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 0);
}

TEST_F(HandLoupeTest, HandDragInterruptedByAnotherButtonReturnsToItsStart) {
    HarnessView& v = OpenImage();
    v.Engine().ScrollTo(30, 40, true, false);
    manager->SetTool(std::make_unique<CImageToolPalm>(nullptr), false);
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(60, 60));
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(60, 60, MK_LBUTTON));
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(40, 50, MK_LBUTTON));
    // Dragging by (-20, -10) adds (20, 10) to the starting scroll of (30, 40). The right press
    // that follows throws this away and ends both drag and capture.
    ASSERT_EQ(v.Scroll(), CPoint(50, 50));
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(40, 50, MK_LBUTTON | MK_RBUTTON));
    EXPECT_EQ(v.Scroll(), CPoint(30, 40));
    EXPECT_FALSE(v.Tool().IsDragging(CImageTool::kDragAny));
    EXPECT_EQ(v.window.capture, MouseCapture::None);
}

TEST_F(HandLoupeTest, LoupeClicksStepAndShortRectangleDragIsAClick) {
    HarnessView& v = OpenImage();
    manager->SetTool(std::make_unique<CImageToolRoupe>(), false);
    Drag(v, MouseButton::left, {50, 50}, {50, 50});
    EXPECT_EQ(v.Engine().GetZoom(), 2);
    Drag(v, MouseButton::right, {50, 50}, {50, 50});
    EXPECT_EQ(v.Engine().GetZoom(), 1);
    CImageToolRoupe::ZoomByRect() = true;
    // Only 3 x 2 pixels of movement, which counts as a click and steps from 1 to 2. Fitting so
    // small a rectangle to the client would have given a far higher level.
    Drag(v, MouseButton::left, {50, 50}, {53, 52});
    EXPECT_EQ(v.Engine().GetZoom(), 2);
    EXPECT_EQ(v.window.capture, MouseCapture::None);
}

TEST_F(HandLoupeTest, LoupeRectangleZoomsToTheLargestFittingLevelCentred) {
    HarnessView& v = OpenImage();
    manager->SetTool(std::make_unique<CImageToolRoupe>(), false);
    CImageToolRoupe::ZoomByRect() = true;
    // A 20 x 12 rectangle fits a 100 x 100 client at 4 (80 x 48), not at 6.
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(40, 30));
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(40, 30, MK_LBUTTON));
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(50, 35, MK_LBUTTON));
    // Both corners belong to the rectangle, so 40 to 59 is 20 wide and 30 to 41 is 12 high. Its
    // centre is (50, 36).
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(59, 41, MK_LBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::left, At(59, 41));
    EXPECT_EQ(v.Engine().GetZoom(), 4);
    // Centred on (50, 36) in the client area the scroll bars leave.
    const CSize client = v.Engine().GetClientSize();
    // Half the client size divided by the level is the distance from the centre to the corner in
    // image pixels. The client is read after the zoom because the bars may have changed it.
    EXPECT_EQ(v.Scroll(), CPoint(50 - client.cx / 2 / 4, 36 - client.cy / 2 / 4));
    EXPECT_EQ(v.Engine().GetShapeSelector().GetPointCount(), 0);
    // A right press during the drag cancels the rectangle.
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(10, 10, MK_LBUTTON));
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(60, 60, MK_LBUTTON));
    EXPECT_NE(v.Engine().GetShapeSelector().GetPointCount(), 0);
    v.view.OnMouse(MouseAction::down, MouseButton::right, At(60, 60, MK_LBUTTON | MK_RBUTTON));
    // The left release still arrives after the cancel and must not zoom: the level stays 4 and no
    // outline points are left.
    v.view.OnMouse(MouseAction::up, MouseButton::left, At(60, 60));
    EXPECT_EQ(v.Engine().GetZoom(), 4);
    EXPECT_EQ(v.Engine().GetShapeSelector().GetPointCount(), 0);
}

}  // namespace

// The two take-in tools on the real frame: chosen by their commands through
// the frame's command route, a rectangle dragged with the mouse on the view
// widget becomes a part of the capture frame window's document or of the
// group data.
#include <gtest/gtest.h>

#include <QTest>

#include "../../capturegroup/CaptureGroupSamples.h"
#include "AppFixture.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePattern.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

class CaptureToolsApp : public AppFrameTest {
protected:
    void Choose(CRuvo2View& view, int command, int index) {
        ASSERT_TRUE(frame->SendCommand(command));
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.GetTool()->GetToolIndex() == index; }));
    }
};

TEST_F(CaptureToolsApp, DraggedRectanglesBecomeParts) {
    Start({Document("sprites.ruv")});
    // The capture-group window's current group data takes the group parts.
    CCaptureGroupGroupData& groups = *CCaptureGroupFrameDlg::GetInstance()->GetDocuments().GetCurrentGroupData();
    // The capture frame window's current document takes the capture parts.
    CCaptureData& capture = frame->GetCaptureFrameDlg()->GetCurrentData();
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CRuvo2View& view = window->GetView();

    Choose(view, 33925, kToolCaptureGroupFrame);
    DragCells(*window, {3, 3}, {12, 9});
    ASSERT_EQ(groups.GetGroupCount(), 1);
    EXPECT_EQ(groups.GetSourceView(), &view);
    ASSERT_EQ(groups.GetGroup(0)->GetPartCount(), 1);
    EXPECT_EQ(groups.GetGroup(0)->GetPart(0)->m_srcRect, CRect(3, 3, 13, 10));
    EXPECT_TRUE(groups.IsModified());

    // Space held during a drag moves the rectangle; released, sizing goes on
    // from the moved start.
    QWidget* client = window->viewport();
    QTest::mouseMove(client, Cell(*window, 3, 3));
    QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, Cell(*window, 3, 3));
    QTest::mouseMove(client, Cell(*window, 8, 8));
    QTest::keyPress(window, Qt::Key_Space);
    QTest::mouseMove(client, Cell(*window, 10, 9));
    QApplication::processEvents();
    EXPECT_EQ(view.GetImageEditor()->GetShapeSelector().GetBounds(), CRect(5, 4, 11, 10));
    QTest::keyRelease(window, Qt::Key_Space);
    QTest::mouseMove(client, Cell(*window, 12, 11));
    QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, Cell(*window, 12, 11));
    QApplication::processEvents();
    ASSERT_EQ(groups.GetGroup(0)->GetPartCount(), 2);
    EXPECT_EQ(groups.GetGroup(0)->GetPart(0)->m_srcRect, CRect(5, 4, 13, 12));

    Choose(view, 33800, kToolCaptureFrame);
    DragCells(*window, {20, 2}, {10, 12});
    ASSERT_EQ(capture.GetPatternCount(), 1);
    EXPECT_EQ(capture.GetPattern(0)->GetFrame(0)->GetPart(0)->m_srcRect, CRect(10, 2, 21, 13));
    // Size mode 0: the first part's size now follows the pointer.
    QTest::mouseMove(window->viewport(), Cell(*window, 12, 8));
    QApplication::processEvents();
    EXPECT_EQ(view.GetImageEditor()->GetShapeSelector().GetBounds(), CRect(7, 3, 18, 14));
    app.reset();
}

}  // namespace

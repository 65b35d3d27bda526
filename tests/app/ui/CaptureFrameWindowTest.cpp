// The capture frame window on the real frame: opened from its View item, a
// rectangle taken in with the take-in tool shows in the lists and the tab,
// and the window's undo and redo keys take it back and bring it again.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTabBar>
#include <QTest>

#include "AppFixture.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capture/ui/CCaptureListWnds.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

class CaptureFrameWindow : public AppFrameTest {
protected:
    void Drag(CRuvo2ViewWnd& window, QPoint from, QPoint to) {
        QWidget* client = window.viewport();
        QTest::mouseMove(client, Cell(window, from.x(), from.y()));
        QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, Cell(window, from.x(), from.y()));
        QTest::mouseMove(client, Cell(window, to.x(), to.y()));
        QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, Cell(window, to.x(), to.y()));
        QApplication::processEvents();
    }
    static QString Text(CCaptureFrameDlg& dlg, CaptureListKind kind, int item, int column) {
        return dlg.GetList(kind).GetCellText(item, column);
    }
};

TEST_F(CaptureFrameWindow, TakenInRectangleShowsInTheListsAndUndoes) {
    Start({Document("sprites.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CRuvo2View& view = window->GetView();
    CCaptureFrameDlg* dlg = frame->GetCaptureFrameDlg();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(GetCaptureHost(), &dlg->GetDocuments());
    EXPECT_EQ(dlg->GetTabBar().tabText(0), QStringLiteral("Ruvo1.anm"));

    // The View item shows the window.
    ASSERT_TRUE(frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->IsOnScreen(); }));

    // The window's take-in button chooses the tool of the view.
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_TAKE_IN));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.GetTool()->GetToolIndex() == kToolCaptureFrame; }));
    Drag(*window, {2, 3}, {9, 7});

    CCaptureData& data = dlg->GetCurrentData();
    ASSERT_EQ(data.GetPatternCount(), 1);
    ASSERT_EQ(dlg->GetList(CaptureListKind::pattern).GetItemCount(), 1);
    EXPECT_EQ(Text(*dlg, CaptureListKind::pattern, 0, 0), QStringLiteral("Pattern01"));
    EXPECT_EQ(dlg->GetPatternPicker().currentText(), QStringLiteral("Pattern01"));
    ASSERT_EQ(dlg->GetList(CaptureListKind::frame).GetItemCount(), 1);
    EXPECT_EQ(Text(*dlg, CaptureListKind::frame, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(Text(*dlg, CaptureListKind::frame, 0, 2), QStringLiteral("F001"));
    ASSERT_EQ(dlg->GetList(CaptureListKind::part).GetItemCount(), 1);
    EXPECT_EQ(data.GetPattern(0)->GetFrame(0)->GetPart(0)->m_srcRect, CRect(2, 3, 10, 8));
    // Its pixels are there for the thumbnail, also when the page shows one layer and keeps no composite.
    EXPECT_NE(data.GetPattern(0)->GetFrame(0)->GetPart(0)->GetSourcePixels(nullptr), nullptr);
    for (auto [column, text] : std::vector<std::pair<int, const char*>>{{13, "2"}, {14, "3"}, {15, "8"}, {16, "5"}})
        EXPECT_EQ(Text(*dlg, CaptureListKind::part, 0, column), QString::fromUtf8(text));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->GetTabBar().tabText(0) == QStringLiteral("Ruvo1.anm *"); }));

    // A second rectangle with the part list active goes into the same frame.
    dlg->GetDocuments().SetActiveCaptureList(CaptureListKind::part);
    Drag(*window, {12, 1}, {15, 4});
    EXPECT_EQ(dlg->GetList(CaptureListKind::frame).GetItemCount(), 1);
    EXPECT_EQ(dlg->GetList(CaptureListKind::part).GetItemCount(), 2);

    // Ctrl+Z and Ctrl+Y on the window.
    dlg->activateWindow();
    QTest::keyClick(dlg, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(dlg->GetList(CaptureListKind::part).GetItemCount(), 1);
    QTest::keyClick(dlg, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(data.GetPatternCount(), 0);
    EXPECT_EQ(dlg->GetList(CaptureListKind::frame).GetItemCount(), 0);
    EXPECT_EQ(dlg->GetList(CaptureListKind::part).GetItemCount(), 0);
    EXPECT_EQ(dlg->GetTabBar().tabText(0), QStringLiteral("Ruvo1.anm"));
    QTest::keyClick(dlg, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Text(*dlg, CaptureListKind::frame, 0, 2), QStringLiteral("F001"));
    EXPECT_EQ(dlg->GetList(CaptureListKind::part).GetItemCount(), 1);
    EXPECT_EQ(dlg->GetTabBar().tabText(0), QStringLiteral("Ruvo1.anm *"));
    // The window's own undo and redo buttons do the same.
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_UNDO));
    EXPECT_EQ(data.GetPatternCount(), 0);
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_REDO));
    EXPECT_EQ(dlg->GetList(CaptureListKind::part).GetItemCount(), 1);

    // A new document gets its own tab and empty lists; the old tab shows the old one.
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_NEW));
    ASSERT_EQ(dlg->GetTabBar().count(), 2);
    EXPECT_EQ(dlg->GetTabBar().tabText(1), QStringLiteral("Ruvo2.anm"));
    EXPECT_EQ(dlg->GetList(CaptureListKind::frame).GetItemCount(), 0);
    dlg->GetTabBar().setCurrentIndex(0);
    EXPECT_EQ(dlg->GetList(CaptureListKind::frame).GetItemCount(), 1);
    app.reset();
}

}  // namespace

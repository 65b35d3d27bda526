// The position navigator in the running program: its tool bar and menu, and
// the View menu's navigator zoom reaching it.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include "AppFixture.h"
#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "view/CPositionImageWnd.h"
#include "view/ui/CPositionDlg.h"

namespace {

using apptest::AppFrameTest;

// Drives the navigator panel through the running main frame: commands go in through the frame or
// the panel's own menu, and results are read back from the panel's image window and tool bar. Each
// test calls Start() before it asks the frame for the panel, and opening a document is what gives
// the panel a view. The tests cover zoom and tool choice, which buttons are enabled with and
// without a view, and where the panel first appears.
class PositionPanel : public AppFrameTest {};

TEST_F(PositionPanel, ViewMenuZoomAndThePanelsOwnBars) {
    Start();
    CPositionDlg* panel = frame->GetPositionDlg();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->GetMainToolBar(), nullptr);
    std::vector<int> buttons;
    for (QAction* action : panel->GetMainToolBar()->actions())
        if (!action->isSeparator()) buttons.push_back(action->data().toInt());
    // The vector comparison fixes the order as well as the set: 33201 stands before 33200.
    // Separators were skipped above because they carry no command.
    EXPECT_EQ(buttons, (std::vector<int>{33194, 33195, 33196, 33197, 33198, 33199, 33201, 33200, 33203, 33205}));
    QMenuBar* menu = panel->findChild<QMenuBar*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().size(), 2);

    ASSERT_TRUE(frame->SendCommand(CPositionDlg::ID_VIEW_POSITION));
    app->OpenDocumentFile(Document("a.ruv"));
    QApplication::processEvents();
    ASSERT_NE(panel->GetView(), nullptr);
    // The starting factor is read rather than assumed, so the test only needs zoom in to raise it
    // and zoom out to return to exactly that value.
    const int zoom = panel->GetImageWnd().GetZoomFactor();
    ASSERT_TRUE(frame->SendCommand(CPositionDlg::ID_ZOOM_IN));
    EXPECT_GT(panel->GetImageWnd().GetZoomFactor(), zoom);
    ASSERT_TRUE(frame->SendCommand(CPositionDlg::ID_ZOOM_OUT));
    EXPECT_EQ(panel->GetImageWnd().GetZoomFactor(), zoom);

    // A tool chosen in the panel's menu is checked on its tool bar.
    QAction* loupe = nullptr;
    for (QAction* top : menu->actions())
        for (QAction* item : top->menu()->actions())
            if (item->data().toInt() == CPositionDlg::ID_TOOL_ROUPE) loupe = item;
    ASSERT_NE(loupe, nullptr);
    loupe->trigger();
    EXPECT_EQ(panel->GetImageWnd().GetUserToolId(), CPositionImageWnd::kToolRoupe);
    for (QAction* action : panel->GetMainToolBar()->actions())
        if (action->data().toInt() == CPositionDlg::ID_TOOL_ROUPE) {
            EXPECT_TRUE(action->isChecked());
        }
}

// The tools and their options need a view, except the loupe's rectangle zoom.
TEST_F(PositionPanel, ToolButtonsNeedAnAttachedView) {
    Start();
    CPositionDlg* panel = frame->GetPositionDlg();
    ASSERT_NE(panel, nullptr);
    const auto enabled = [&](int id) {
        // Refreshed before reading, so the state belongs to the tool just selected.
        panel->UpdateToolBars(-1, false);
        for (QAction* action : panel->GetMainToolBar()->actions())
            if (action->data().toInt() == id) return action->isEnabled();
        // Reached only when no button carries the id. Without the recorded failure, the false
        // returned below would satisfy the rows that expect a disabled button.
        ADD_FAILURE() << id;
        return false;
    };
    struct Case {
        int tool, command;
        bool withoutView, withView;
    };
    // The rectangle zoom appears twice because it depends on the tool, not the view: true in both
    // columns with kToolRoupe, false in both with kToolNormal.
    const Case cases[] = {
        {CPositionImageWnd::kToolNormal, CPositionDlg::ID_TOOL_NORMAL, false, true},
        {CPositionImageWnd::kToolNormal, CPositionDlg::ID_TOOL_ROUPE, false, true},
        {CPositionImageWnd::kToolNormal, CPositionDlg::ID_TOOL_PALM, false, true},
        {CPositionImageWnd::kToolNormal, CPositionDlg::ID_TOOL_FREE_CURVE, false, true},
        {CPositionImageWnd::kToolNormal, CPositionDlg::ID_UPDATE_ON_DRAGGING, false, true},
        {CPositionImageWnd::kToolRoupe, CPositionDlg::ID_CLICK_TO_CENTER, false, true},
        {CPositionImageWnd::kToolRoupe, CPositionDlg::ID_ZOOM_BY_RECT, true, true},
        {CPositionImageWnd::kToolNormal, CPositionDlg::ID_ZOOM_BY_RECT, false, false},
    };
    for (const Case& c : cases) {
        panel->GetImageWnd().SelectTool(c.tool);
        EXPECT_EQ(enabled(c.command), c.withoutView) << c.command << " tool " << c.tool;
    }
    app->OpenDocumentFile(Document("a.ruv"));
    // Attachment is awaited, since the second pass means nothing until the panel has its view.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->GetView() != nullptr; }));
    for (const Case& c : cases) {
        panel->GetImageWnd().SelectTool(c.tool);
        EXPECT_EQ(enabled(c.command), c.withView) << c.command << " tool " << c.tool;
    }
}

TEST_F(PositionPanel, FirstShownItTakesTheWholeImageBesideTheDocumentArea) {
    Start();
    const std::string path = dir.File("wide.ruv");
    apptest::WriteSampleDocument(path, 320, 240);
    app->OpenDocumentFile(path);
    CPositionDlg* panel = frame->GetPositionDlg();
    // Premise of the test: with no placement yet, the geometry checked below comes from the first
    // showing.
    ASSERT_FALSE(panel->HasPlacement());
    ASSERT_TRUE(frame->SendCommand(CPositionDlg::ID_VIEW_POSITION));
    QApplication::processEvents();
    ASSERT_TRUE(panel->isVisible());
    // At factor 1 the 320 by 240 image needs a pane of at least that size, hence the bounds below.
    ASSERT_EQ(panel->GetImageWnd().GetZoomFactor(), 1);
    const QSize pane = panel->GetPane()->size();
    EXPECT_GE(pane.width(), 320);
    EXPECT_GE(pane.height(), 240);
    QWidget* area = frame->GetClient();
    // Built in screen coordinates to match the panel's frameGeometry(), which includes the window
    // frame.
    const QRect document(area->mapToGlobal(QPoint()), area->size());
    EXPECT_TRUE(document.contains(panel->frameGeometry())) << "inside the document area, off the frame's bars";
}

}  // namespace

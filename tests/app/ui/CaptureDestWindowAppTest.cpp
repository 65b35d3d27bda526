// The capture destination window in the running program: 33823 of the
// capture frame window shows it on the current document, a nudge from it is
// an undo step of that document, a tab switch rebinds it, and 34119 outlines
// the current frame's sources in the editing view.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QTabBar>
#include <QTest>
#include <map>

#include "AppFixture.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/ICaptureHost.h"
#include "capture/ui/CCaptureFrameDestDlg.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capture/ui/CCaptureListWnds.h"
#include "capturegroup/ui/CCaptureGroupFrameDestDlg.h"
#include "controls/CChildEditDlg.h"
#include "core/CommandState.h"
#include "engine/CImageEditor.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;
using apptest::MenuTexts;

class CaptureDestApp : public AppFrameTest {
protected:
    static QPoint CellCentre(CCustomListWnd& list, int item, int column) {
        CRect r;
        EXPECT_TRUE(list.GetCellRect(r, item, column));
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
};

TEST_F(CaptureDestApp, ShownFromTheCaptureWindowItMovesPartsAndMarksSources) {
    Start({Document("sprites.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CRuvo2View& view = window->GetView();
    CCaptureFrameDlg* dlg = frame->GetCaptureFrameDlg();
    CCaptureFrameDestDlg* dest = CCaptureFrameDestDlg::GetInstance();
    ASSERT_NE(dest, nullptr);
    ASSERT_TRUE(frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->IsOnScreen(); }));
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_TAKE_IN));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.GetTool()->GetToolIndex() == kToolCaptureFrame; }));
    DragCells(*window, {2, 3}, {9, 7});
    CCaptureData& data = dlg->GetCurrentData();
    ASSERT_EQ(data.GetPatternCount(), 1);

    EXPECT_FALSE(dest->IsOnScreen());
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_SHOW_DEST));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dest->IsOnScreen(); }));
    CDummyCmdUI shown(CCaptureFrameDlg::ID_SHOW_DEST);
    dlg->UpdateCommandUI(shown);
    EXPECT_TRUE(shown.m_checked);
    CCaptureFrameDestImageWnd& pane = dest->GetImageWnd();
    EXPECT_EQ(pane.GetCaptureData(), &data);
    EXPECT_EQ(pane.GetCanvasRect(), CRect(-64, -64, 72, 69));
    EXPECT_EQ(dest->windowTitle(), QString::fromUtf8("キャプチャフレーム表示先調節 [ x1 ]"));

    // A nudge in part mode is one undo step of the document.
    CCapturePart& part = *data.GetPattern(0)->GetFrame(0)->GetPart(0);
    dlg->GetDocuments().SetActiveCaptureList(CaptureListKind::part);
    const size_t steps = data.GetCommandList().GetUndoCount();
    ASSERT_TRUE(dest->OnCommand(CCaptureFrameDestDlg::ID_NUDGE_RIGHT));
    EXPECT_EQ(part.m_dest, CPoint(1, 0));
    EXPECT_EQ(data.GetCommandList().GetUndoCount(), steps + 1);
    EXPECT_EQ(pane.GetCanvasRect(), CRect(-63, -64, 73, 69));
    ASSERT_TRUE(dest->OnCommand(CCaptureFrameDestDlg::ID_UNDO));
    EXPECT_EQ(part.m_dest, CPoint(0, 0));

    // The source marks outline the part's rectangle in the view.
    CCaptureOutline& outline = view.GetImageEditor()->GetCaptureOutline();
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_SOURCE_MARKS));
    EXPECT_EQ(outline.selector.GetBounds(), CRect(2, 3, 10, 8));
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_SOURCE_MARKS));
    EXPECT_EQ(outline.selector.GetPointCount(), 0u);

    // A new document rebinds the pane at zoom 1, its empty first pattern on a
    // 128-pixel canvas; the old one keeps its zoom.
    ASSERT_TRUE(dest->OnCommand(32785));
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_NEW));
    EXPECT_NE(pane.GetCaptureData(), &data);
    EXPECT_EQ(pane.GetZoomFactor(), 1);
    EXPECT_EQ(pane.GetCanvasRect(), CRect(-64, -64, 64, 64));
    dlg->GetTabBar().setCurrentIndex(0);
    EXPECT_EQ(pane.GetCaptureData(), &data);
    EXPECT_EQ(pane.GetZoomFactor(), 2);
    app.reset();
}

// A double click on a destination cell brings the hidden destination window
// and leaves a shown one shown, with no cell edit either way.
TEST_F(CaptureDestApp, DoubleClickOnDestinationCellsShowsTheWindowOnly) {
    Start({Document("sprites.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CCaptureFrameDlg* dlg = frame->GetCaptureFrameDlg();
    CCaptureFrameDestDlg* dest = CCaptureFrameDestDlg::GetInstance();
    ASSERT_NE(dest, nullptr);
    ASSERT_TRUE(frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->IsOnScreen(); }));
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_TAKE_IN));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->GetView().GetTool()->GetToolIndex() == kToolCaptureFrame; }));
    DragCells(*window, {2, 3}, {9, 7});
    dlg->resize(900, 500);
    QApplication::processEvents();
    ASSERT_EQ(dlg->GetList(CaptureListKind::part).GetItemCount(), 1);

    const struct {
        CaptureListKind kind;
        int column;
    } cells[] = {{CaptureListKind::frame, 4}, {CaptureListKind::frame, 5}, {CaptureListKind::part, 2},
                 {CaptureListKind::part, 3}};
    for (const auto& cell : cells) {
        CCustomListWnd& list = dlg->GetList(cell.kind);
        ASSERT_FALSE(dest->IsVisibleWindow());
        QTest::mouseDClick(&list, Qt::LeftButton, Qt::NoModifier, CellCentre(list, 0, cell.column));
        EXPECT_TRUE(dest->IsVisibleWindow()) << cell.column;
        QTest::mouseDClick(&list, Qt::LeftButton, Qt::NoModifier, CellCentre(list, 0, cell.column));
        EXPECT_TRUE(dest->IsVisibleWindow()) << cell.column;
        EXPECT_FALSE(list.PopupEdit() && list.PopupEdit()->isVisible()) << cell.column;
        ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_SHOW_DEST));
    }
    app.reset();
}

// Both destination windows' menus show the windows' own keys beside their
// items: nudges, steps, delete, zoom and undo.
TEST_F(CaptureDestApp, MenusShowTheWindowsOwnKeys) {
    Start();
    const auto check = [](std::map<int, QString>& texts, const std::vector<std::pair<int, const char*>>& keys) {
        for (auto [id, key] : keys) {
            ASSERT_TRUE(texts.count(id)) << id;
            EXPECT_TRUE(texts[id].endsWith(QStringLiteral("\t") + QString::fromUtf8(key))) << texts[id].toStdString();
        }
    };
    CCaptureFrameDestDlg* capture = CCaptureFrameDestDlg::GetInstance();
    CCaptureGroupFrameDestDlg* groups = CCaptureGroupFrameDestDlg::GetInstance();
    ASSERT_TRUE(capture && groups && capture->GetMenuBar() && groups->GetMenuBar());
    std::map<int, QString> texts = MenuTexts(capture->GetMenuBar());
    check(texts, {{33828, "↑"},
                  {33829, "↓"},
                  {33830, "←"},
                  {33831, "→"},
                  {33848, "PageUp"},
                  {33849, "PageDown"},
                  {33791, "Ctrl+Z"},
                  {33792, "Ctrl+Y"},
                  {32771, "Z"},
                  {32772, "X"},
                  {33562, "Enter"},
                  {32784, "C"}});
    texts = MenuTexts(groups->GetMenuBar());
    check(texts, {{33828, "↑"},
                  {33831, "→"},
                  {33927, "PageUp"},
                  {33928, "PageDown"},
                  {33981, "Del"},
                  {33791, "Ctrl+Z"},
                  {33792, "Ctrl+Y"},
                  {33562, "Enter"}});
}

}  // namespace

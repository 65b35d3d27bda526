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
#include "view/ui/CGeneralImageWidget.h"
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
    // Starts on sprites.ruv with the capture window shown and one part taken
    // in over pixels (2, 3) to (9, 7).
    void StartWithOnePart() {
        ASSERT_NO_FATAL_FAILURE(StartWith({Document("sprites.ruv")}, window));
        dlg = frame->GetCaptureFrameDlg();
        ASSERT_TRUE(frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->IsOnScreen(); }));
        ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_TAKE_IN));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->GetView().GetTool()->GetToolIndex() == kToolCaptureFrame; }));
        DragCells(*window, {2, 3}, {9, 7});
    }

    CRuvo2ViewWnd* window = nullptr;
    CCaptureFrameDlg* dlg = nullptr;
};

TEST_F(CaptureDestApp, ShownFromTheCaptureWindowItMovesPartsAndMarksSources) {
    ASSERT_NO_FATAL_FAILURE(StartWithOnePart());
    CRuvo2View& view = window->GetView();
    CCaptureFrameDestDlg* dest = CCaptureFrameDestDlg::GetInstance();
    ASSERT_NE(dest, nullptr);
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
    ASSERT_NO_FATAL_FAILURE(StartWithOnePart());
    CCaptureFrameDestDlg* dest = CCaptureFrameDestDlg::GetInstance();
    ASSERT_NE(dest, nullptr);
    dlg->resize(900, 500);
    QApplication::processEvents();
    ASSERT_EQ(dlg->GetList(CaptureListKind::part).GetItemCount(), 1);

    const struct {
        CaptureListKind kind;
        int column;
    } cells[] = {{CaptureListKind::frame, 4},
                 {CaptureListKind::frame, 5},
                 {CaptureListKind::part, 2},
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

// The lists follow the destination window at once: a click there moves the
// part list's highlight, and during a drag the frame's and the part's
// destination cells show the position under the pointer (each list looks as
// a fresh drawing of what it holds).
TEST_F(CaptureDestApp, ListsFollowClicksAndDragsInTheDestinationWindow) {
    ASSERT_NO_FATAL_FAILURE(StartWithOnePart());
    CCaptureFrameDestDlg* dest = CCaptureFrameDestDlg::GetInstance();
    dlg->resize(900, 500);
    CCaptureFrame& first = *dlg->GetCurrentData().GetPattern(0)->GetFrame(0);
    auto* second = new CCapturePart(*first.GetPart(0));
    second->m_dest = CPoint(20, 0);
    second->SetSelected(false);
    first.AppendPart(second);
    dlg->GetDocuments().SetActiveCaptureList(CaptureListKind::part);
    dlg->RefreshAll();
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_SHOW_DEST));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dest->IsOnScreen(); }));
    dest->resize(420, 320);
    QApplication::processEvents();
    ASSERT_EQ(first.GetParts().GetCurrentIndex(), 0);

    CCaptureFrameDestImageWnd& pane = dest->GetImageWnd();
    QWidget* viewport = dest->GetPaneWidget()->viewport();
    const auto client = [&](CPoint at) {
        CRect rect(at + pane.GetCanvasOrigin(), CSize(1, 1));
        pane.ImageRectToClient(rect);
        return QPoint(rect.left, rect.top);
    };
    const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint at) {
        QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    // The list's picture against a fresh drawing of the same rows.
    const auto showsItsData = [](CCustomListWnd& list) {
        const QImage shown = list.DisplayDib().copy();
        list.Refresh();
        return !shown.isNull() && shown == list.DisplayDib();
    };
    CCustomListWnd& parts = dlg->GetList(CaptureListKind::part);
    CCustomListWnd& frames = dlg->GetList(CaptureListKind::frame);
    const QImage before = parts.DisplayDib().copy();

    const QPoint onSecond = client(CPoint(21, 1));
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, onSecond);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, onSecond);
    ASSERT_EQ(first.GetParts().GetCurrentIndex(), 1);
    EXPECT_NE(parts.DisplayDib(), before) << "the highlight moved";
    EXPECT_TRUE(showsItsData(parts)) << "after a click";

    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, onSecond);
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, onSecond + QPoint(7, 3));
    ASSERT_EQ(second->m_dest, CPoint(27, 3));
    EXPECT_TRUE(showsItsData(parts)) << "during a part drag";
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, onSecond + QPoint(7, 3));

    // A band over both parts selects them in the list at once.
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, client(CPoint(-10, -10)));
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, client(CPoint(40, 10)));
    ASSERT_EQ(first.GetParts().GetSelectedCount(), 2);
    EXPECT_TRUE(showsItsData(parts)) << "during a band";
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, client(CPoint(40, 10)));

    // Frame mode: the frame's cells follow its drag.
    dlg->GetDocuments().SetActiveCaptureList(CaptureListKind::frame);
    dlg->RefreshAll();
    const QPoint anywhere = client(CPoint(4, 4));
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, anywhere);
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, anywhere + QPoint(5, 6));
    ASSERT_EQ(first.GetDestPos(), CPoint(5, 6));
    EXPECT_TRUE(showsItsData(frames)) << "during a frame drag";
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, anywhere + QPoint(5, 6));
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

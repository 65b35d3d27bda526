// The page destination window as the running program makes it: shown from
// the Page menu beside a real view, its edit page's frame dragged and nudged
// with the mouse and its commands, the coordinate base switched, and the
// document and the composed canvas read back.
#include <gtest/gtest.h>

#include <QTest>

#include "AppFixture.h"
#include "controls/CChildEditDlg.h"
#include "core/CIniFile.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CommandState.h"
#include "layers/CLayerPanel.h"
#include "layers/CPageDestImageWnd.h"
#include "layers/CPageListRules.h"
#include "layers/PageListCommands.h"
#include "layers/ui/CPageDestDlg.h"
#include "layers/ui/CPageDlg.h"
#include "layers/ui/CPageListWnd.h"
#include "undo/CUndoRedoList.h"
#include "view/ImageToolSettings.h"
#include "view/MouseKeys.h"
#include "view/ViewMessages.h"

namespace {

using apptest::AppFrameTest;

constexpr int kAddPage = 33381;

class PageDestPanel : public AppFrameTest {
protected:
    // A document of `pages` 24 x 16 pages placed side by side 100 apart, the
    // first the edit page, with the destination window shown.
    void Open(int pages) {
        GetImageToolSettings() = ImageToolSettings();
        MouseKeys().ReleaseAllKeys();
        ASSERT_NO_FATAL_FAILURE(StartWithSample(window));
        EXPECT_EQ(CPageDestDlg::GetInstance(), nullptr) << "built when first shown";
        CDummyCmdUI ui(PageCommandId::kDestWindow);
        window->GetView().OnUpdateCommand(ui);
        EXPECT_TRUE(ui.m_enabled);
        EXPECT_FALSE(ui.m_checked);
        EXPECT_EQ(CPageDestDlg::GetInstance(), nullptr) << "its update rule builds nothing";
        while (Data().GetPageCount() < pages) ASSERT_TRUE(frame->SendCommand(kAddPage));
        if (Data().GetCurrentPageIndex() != 0) {
            ASSERT_TRUE(frame->SendCommand(PageCommandId::kEditFirst));
        }
        ASSERT_TRUE(frame->SendCommand(PageCommandId::kDestWindow));
        dest = CPageDestDlg::GetInstance();
        ASSERT_NE(dest, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dest));
        dest->resize(640, 420);
        QApplication::processEvents();
        for (int i = 0; i < pages; ++i) Place(i, i * 100, 0);
        Undo().DeleteAll(CUndoRedoList::Which::undo);
        Undo().DeleteAll(CUndoRedoList::Which::redo);
        host.statusTexts.clear();
    }
    void Place(int page, int x, int y) {
        CPageFrame& f = Data().GetPage(page)->GetFrame();
        f.GetDestX() = CFrameInt(x);
        f.GetDestY() = CFrameInt(y);
        f.SetTransparent(0, true);
        Data().ComputeFrameBounds();
        Image().RefreshAll();
    }
    CRuvo2Data& Data() { return window->GetView().GetData(); }
    CUndoRedoList& Undo() { return window->GetView().GetUndoRedoList(); }
    CPageDestImageWnd& Image() { return dest->GetImageWnd(); }
    CPoint Dest(int page) { return Data().GetPage(page)->GetFrame().GetDestPoint(); }
    // Whether the canvas shows a page (anything but the white background) at a destination point.
    bool Drawn(CPoint at) {
        const CRect rect = Image().GetCanvasRect();
        if (!rect.PtInRect(at)) return false;
        const size_t i = (size_t(at.y - rect.top) * size_t(rect.Width()) + size_t(at.x - rect.left)) * 3;
        const auto& canvas = Image().GetCanvas();
        return i + 2 < canvas.size() && !(canvas[i] == 255 && canvas[i + 1] == 255 && canvas[i + 2] == 255);
    }
    // The pane's client point of a destination point.
    QPoint Client(CPoint at) {
        CRect r(at - Image().GetCanvasRect().TopLeft(), CSize(1, 1));
        Image().ImageRectToClient(r);
        return QPoint(r.left, r.top);
    }
    void Drag(CPoint from, std::vector<CPoint> to, bool release = true) {
        QTest::mousePress(dest->GetPane(), Qt::LeftButton, {}, Client(from));
        for (CPoint p : to) QTest::mouseMove(dest->GetPane(), Client(p));
        if (release) QTest::mouseRelease(dest->GetPane(), Qt::LeftButton, {}, Client(to.empty() ? from : to.back()));
    }
    std::string NewestStep() {
        const CUndoRedoCommand* command = Undo().GetUndoCommand();
        return command ? command->GetName() : "";
    }

    CRuvo2ViewWnd* window = nullptr;
    CPageDestDlg* dest = nullptr;
};

TEST_F(PageDestPanel, ThePageMenuShowsItAttachedToTheActiveView) {
    Open(1);
    EXPECT_EQ(dest->GetView(), &window->GetView());
    EXPECT_EQ(dest->windowTitle(), QString::fromUtf8("ページフレーム表示先調節 [ x1 ]"));
    EXPECT_EQ(Image().GetCanvasRect(), CRect(-64, -64, 24 + 64, 16 + 64));
    CDummyCmdUI ui(PageCommandId::kDestWindow);
    window->GetView().OnUpdateCommand(ui);
    EXPECT_TRUE(ui.m_enabled);
    EXPECT_TRUE(ui.m_checked);
    ASSERT_TRUE(frame->SendCommand(PageCommandId::kDestWindow));
    EXPECT_FALSE(dest->isVisible());
    EXPECT_TRUE(Image().GetCanvas().empty()) << "a hidden window keeps no canvas";

    // A double click on the page list's X cell brings it back.
    ASSERT_TRUE(frame->SendCommand(CPageDlg::ID_VIEW_PAGE));
    CPageDlg* pages = CPageDlg::GetInstance();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pages));
    pages->resize(700, 300);
    QApplication::processEvents();
    CRect cell;
    ASSERT_TRUE(pages->GetList().GetCellRect(cell, 0, PageListColumn::kDestX));
    QTest::mouseDClick(&pages->GetList(), Qt::LeftButton, {},
                       QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    EXPECT_TRUE(dest->isVisible());
    EXPECT_FALSE(Image().GetCanvas().empty());
}

TEST_F(PageDestPanel, PreviousPagesFollowTheOptionsAndWrapBeforeTheFirst) {
    Open(1);
    PageDestSettings& s = Image().Settings();
    struct Case {
        int pages;
        bool prev2, prev1;
        bool drawn[3];
    } cases[] = {
        {1, true, true, {true, false, false}},
        {2, true, false, {true, false, false}},  // two before is not drawn with two pages
        {2, true, true, {true, true, false}},
        {3, false, true, {true, false, true}},  // before the first page comes the last
        {3, true, true, {true, true, true}},
        {3, true, false, {true, true, false}},
    };
    for (const Case& c : cases) {
        while (Data().GetPageCount() < c.pages) ASSERT_TRUE(frame->SendCommand(kAddPage));
        if (Data().GetCurrentPageIndex() != 0) {
            ASSERT_TRUE(frame->SendCommand(PageCommandId::kEditFirst));
        }
        for (int i = 0; i < c.pages; ++i) Place(i, i * 100, 0);
        s.visiblePrev2Page = c.prev2;
        s.visiblePrev1Page = c.prev1;
        Image().RefreshAll();
        for (int i = 0; i < c.pages; ++i)
            EXPECT_EQ(Drawn(CPoint(i * 100 + 2, 2)), c.drawn[i]) << c.pages << " pages, page " << i;
    }
}

TEST_F(PageDestPanel, AnUnusedEditPageIsDrawnButDoesNotGrowTheCanvas) {
    Open(3);
    Data().GetPage(0)->GetFrame().SetUse(0);
    Place(0, 120, 0);
    EXPECT_EQ(Image().GetCanvasRect(), CRect(100 - 64, -64, 224 + 64, 16 + 64));
    EXPECT_TRUE(Drawn(CPoint(122, 2)));
}

TEST_F(PageDestPanel, VisibilityChangesShowAtOnce) {
    Open(1);
    for (int command : {int(LayerPanelCommandId::kVisible), LayerPanelCommandId::kModeFirst + 1,
                        int(LayerPanelCommandId::kModeFirst)}) {
        const std::vector<uint8_t> before = Image().GetCanvas();
        ASSERT_TRUE(frame->SendCommand(command));
        const std::vector<uint8_t> shown = Image().GetCanvas();
        EXPECT_NE(shown, before) << command;
        Image().RefreshAll();
        EXPECT_EQ(shown, Image().GetCanvas()) << command << " shows what a fresh drawing shows";
    }
}

TEST_F(PageDestPanel, DraggingTheFrameIsOneStepAndRightClickCancels) {
    Open(2);
    Drag(CPoint(5, 5), {CPoint(9, 6), CPoint(15, 12)});
    EXPECT_EQ(Dest(0), CPoint(10, 7));
    EXPECT_EQ(Undo().GetUndoCount(), 1);
    EXPECT_EQ(NewestStep(), "ページフレーム 座標変更");
    EXPECT_TRUE(Drawn(CPoint(10 + 23, 7 + 15)));
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(Dest(0), CPoint(0, 0));

    Drag(CPoint(5, 5), {CPoint(25, 8)}, false);
    EXPECT_EQ(Dest(0), CPoint(20, 3)) << "the page follows the drag at once";
    QTest::mousePress(dest->GetPane(), Qt::RightButton, {}, Client(CPoint(25, 8)));
    QTest::mouseRelease(dest->GetPane(), Qt::LeftButton, {}, Client(CPoint(25, 8)));
    QTest::mouseRelease(dest->GetPane(), Qt::RightButton, {}, Client(CPoint(25, 8)));
    EXPECT_EQ(Dest(0), CPoint(0, 0));
    EXPECT_EQ(Undo().GetUndoCount(), 0) << "a cancelled drag records nothing";

    Drag(CPoint(5, 5), {});
    EXPECT_EQ(Undo().GetUndoCount(), 1) << "a press without a move records a step too";
    EXPECT_EQ(Dest(0), CPoint(0, 0));
}

// An X typed in the page list, still open, then a drag in the destination
// window: the press records the typed X first, as its own step, and the drag
// moves the page from there; one undo takes back the drag alone.
TEST_F(PageDestPanel, ADragStartsFromAnXTypedInThePageList) {
    Open(2);
    ASSERT_TRUE(frame->SendCommand(CPageDlg::ID_VIEW_PAGE));
    CPageDlg* pages = CPageDlg::GetInstance();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pages));
    pages->resize(700, 300);
    QApplication::processEvents();
    CPageListWnd& list = pages->GetList();
    CRect cell;
    ASSERT_TRUE(list.GetCellRect(cell, 0, PageListColumn::kDestX));
    QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    Undo().DeleteAll(CUndoRedoList::Which::undo);
    pages->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pages));
    list.m_currentColumn = PageListColumn::kDestX;
    list.setFocus();
    QTest::keyClicks(&list, QStringLiteral("30"));
    ASSERT_TRUE(list.PopupEdit() && !list.PopupEdit()->IsEnded());
    // Client steps of whole dots: the canvas may grow under the press once the typed X lands.
    const QPoint press = Client(CPoint(5, 5));
    const QPoint dot = Client(CPoint(6, 6)) - Client(CPoint(5, 5));
    QTest::mousePress(dest->GetPane(), Qt::LeftButton, {}, press);
    EXPECT_FALSE(list.PopupEdit() && !list.PopupEdit()->IsEnded());
    EXPECT_EQ(Dest(0), CPoint(30, 0)) << "the typed X is in before the press acts";
    EXPECT_EQ(Undo().GetUndoCount(), 1);
    for (const QPoint step : {QPoint(4, 1), QPoint(10, 7)})
        QTest::mouseMove(dest->GetPane(), press + QPoint(step.x() * dot.x(), step.y() * dot.y()));
    QTest::mouseRelease(dest->GetPane(), Qt::LeftButton, {}, press + QPoint(10 * dot.x(), 7 * dot.y()));
    EXPECT_EQ(Dest(0), CPoint(40, 7));
    ASSERT_EQ(Undo().GetUndoCount(), 2);
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(Dest(0), CPoint(30, 0)) << "the drag's undo goes back to the typed X";
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(Dest(0), CPoint(0, 0));
}

TEST_F(PageDestPanel, EditUnitsShiftAndRelativeCoordinates) {
    Open(2);
    GetImageToolSettings().editUnit = CSize(8, 8);
    Place(0, 3, 0);
    ASSERT_TRUE(dest->OnCommand(CPageDestDlg::ID_EDIT_UNIT));
    EXPECT_TRUE(Image().Settings().enableEditUnit);
    Drag(CPoint(6, 4), {CPoint(12, 4)}, false);
    EXPECT_EQ(Dest(0).x, 11);
    QTest::mouseMove(dest->GetPane(), Client(CPoint(22, 4)));
    EXPECT_EQ(Dest(0).x, 19) << "whole units, 3 off the grid";
    QTest::mouseRelease(dest->GetPane(), Qt::LeftButton, {}, Client(CPoint(22, 4)));
    ASSERT_TRUE(dest->OnCommand(CPageDestDlg::ID_EDIT_UNIT2));
    EXPECT_FALSE(Image().Settings().enableEditUnit) << "one unit at a time";
    ASSERT_TRUE(dest->OnCommand(CPageDestDlg::ID_EDIT_UNIT2));

    Place(0, 0, 0);
    MouseKeys().OnKey(VK_SHIFT, true);
    Drag(CPoint(5, 5), {CPoint(15, 8)});
    MouseKeys().OnKey(VK_SHIFT, false);
    EXPECT_EQ(Dest(0), CPoint(10, 0)) << "the dominant axis only";

    // Page 1 sits 100 right of page 0 by a relative X.
    Place(0, 0, 0);
    CFrameInt relative(100);
    relative.SetRelative(true);
    Data().GetPage(1)->GetFrame().GetDestX() = relative;
    ASSERT_TRUE(frame->SendCommand(PageCommandId::kEditFirst + 2));  // the next page
    ASSERT_EQ(Data().GetCurrentPageIndex(), 1);
    Data().ComputeFrameBounds();
    Image().RefreshAll();
    Drag(CPoint(105, 5), {CPoint(112, 5)});
    const CFrameInt& x = Data().GetPage(1)->GetFrame().GetDestX();
    EXPECT_TRUE(x.IsRelative());
    EXPECT_EQ(x.GetValue(), 107);
    EXPECT_EQ(Dest(1).x, 107);
}

TEST_F(PageDestPanel, NudgesMoveOneDotAsOneStepEach) {
    Open(1);
    for (int id : {CPageDestDlg::ID_NUDGE_RIGHT, CPageDestDlg::ID_NUDGE_RIGHT, CPageDestDlg::ID_NUDGE_UP})
        ASSERT_TRUE(dest->OnCommand(id));
    EXPECT_EQ(Dest(0), CPoint(2, -1));
    EXPECT_EQ(Undo().GetUndoCount(), 3);
    EXPECT_EQ(Image().GetCanvasRect(), CRect(2 - 64, -1 - 64, 26 + 64, 15 + 64)) << "the canvas follows the bounds";
    ASSERT_TRUE(dest->OnCommand(CPageDestDlg::ID_NUDGE_LEFT));
    ASSERT_TRUE(dest->OnCommand(CPageDestDlg::ID_NUDGE_DOWN));
    EXPECT_EQ(Dest(0), CPoint(1, 0));
}

TEST_F(PageDestPanel, TheCoordinateBaseMovesEveryFrameByHalfItsSize) {
    Open(2);
    const CRect before = Image().GetCanvasRect();
    ASSERT_TRUE(frame->SendCommand(PageCommandId::kDestBaseCenter));
    EXPECT_EQ(Data().GetFrameCoordinateSystem().GetMode(), 1);
    EXPECT_EQ(Undo().GetUndoCount(), 1);
    EXPECT_EQ(NewestStep(), "フレーム表示先座標の基準変更");
    EXPECT_EQ(Dest(1), CPoint(100, 0)) << "the list's X and Y stay";
    EXPECT_EQ(Image().GetCanvasRect(), CRect(before.left - 12, before.top - 8, before.right - 12, before.bottom - 8));
    EXPECT_TRUE(Drawn(CPoint(100 - 11, -7)));
    CDummyCmdUI ui(PageCommandId::kDestBaseCenter);
    window->GetView().OnUpdateCommand(ui);
    EXPECT_TRUE(ui.m_checked);

    ASSERT_TRUE(frame->SendCommand(PageCommandId::kDestBaseCenter));
    EXPECT_EQ(Undo().GetUndoCount(), 1) << "the current base adds nothing";
    EXPECT_TRUE(host.boxes.empty());
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(Data().GetFrameCoordinateSystem().GetMode(), 0);
    EXPECT_EQ(Image().GetCanvasRect(), before);
    EXPECT_FALSE(Drawn(CPoint(100 - 11, -7)));
}

TEST_F(PageDestPanel, ACanvasTooLargeIsRefusedWithAStatusText) {
    Open(2);
    Place(1, 30000, 30000);
    EXPECT_FALSE(Image().GetCanvasError().empty());
    EXPECT_TRUE(Image().GetCanvas().empty());
    ASSERT_FALSE(host.statusTexts.empty());
    EXPECT_EQ(host.statusTexts.back(), Image().GetCanvasError());
    QApplication::processEvents();
    // Nothing to show but the margin, in the interface's button face.
    const QImage shown = dest->GetPane()->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(20, 20)).name().toStdString(),
              QApplication::palette().color(QPalette::Button).name().toStdString());
    Place(1, 100, 0);
    EXPECT_TRUE(Image().GetCanvasError().empty());
    EXPECT_TRUE(Drawn(CPoint(102, 2)));
}

}  // namespace

namespace {

// The view options drawn on the pane: the background, the centre lines and
// their colour (not redrawn while hidden), stored when the window goes; Enter
// toggles 1:1 as 33562 does and the caption follows the zoom.
TEST_F(PageDestPanel, BackgroundCentreLinesAndEnterFollowTheirCommands) {
    Open(1);
    const auto shown = [&](CPoint at) {
        QApplication::processEvents();
        return dest->GetPane()->grab().toImage().pixel(Client(at)) & 0xFFFFFF;
    };
    const CPoint onLine(0, 40), offLine(40, 40);
    EXPECT_EQ(shown(onLine), 0xFF0000u) << "red lines by default";
    EXPECT_EQ(shown(offLine), 0xFFFFFFu);
    ASSERT_TRUE(dest->OnCommand(CPageDestDlg::ID_BG_BLACK));
    EXPECT_EQ(shown(offLine), 0x000000u);
    CDummyCmdUI black(CPageDestDlg::ID_BG_BLACK);
    dest->UpdateCommandUI(black);
    EXPECT_TRUE(black.m_checked);
    ASSERT_TRUE(dest->OnCommand(CPageDestDlg::ID_LINE_YELLOW));
    EXPECT_EQ(shown(onLine), 0xFFFF00u);
    ASSERT_TRUE(dest->OnCommand(CPageDestDlg::ID_CENTERLINE));
    EXPECT_EQ(shown(onLine), 0x000000u) << "lines hidden";
    ASSERT_TRUE(dest->OnCommand(CPageDestDlg::ID_LINE_WHITE));
    EXPECT_EQ(shown(onLine), 0x000000u) << "a new colour of hidden lines draws nothing";
    ASSERT_TRUE(dest->OnCommand(CPageDestDlg::ID_CENTERLINE));
    EXPECT_EQ(shown(onLine), 0xFFFFFFu);

    dest->ExchangeSettings(true);
    const CIniFile ini("FloatWnd\\PageDest.ini");
    EXPECT_EQ(ini.GetInt("General", "BGColor", -1), 0);
    EXPECT_EQ(ini.GetInt("General", "Centerline", -1), 0xFFFFFF);

    Image().SetZoom(4, nullptr, false, true, true, false);
    EXPECT_EQ(dest->windowTitle(), QString::fromUtf8("ページフレーム表示先調節 [ x4 ]"));
    QTest::keyClick(dest->GetPane(), Qt::Key_Return);
    EXPECT_EQ(Image().GetZoomFactor(), 1);
    EXPECT_TRUE(dest->isVisible()) << "Enter does not close the window";
    QTest::keyClick(dest->GetPane(), Qt::Key_Return);
    EXPECT_EQ(Image().GetZoomFactor(), 4);
    EXPECT_EQ(dest->windowTitle(), QString::fromUtf8("ページフレーム表示先調節 [ x4 ]"));
}

}  // namespace

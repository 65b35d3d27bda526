// The capture frame window on the real frame: opened from its View item, a
// rectangle taken in with the take-in tool shows in the lists and the tab,
// and the window's undo and redo keys take it back and bring it again.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <map>

#include "AppFixture.h"
#include "app/CMDIClientWnd.h"
#include "app/CRuvo2ToolBar.h"
#include "app/CToolGroup.h"
#include "capture/CAnimationPlayer.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureCommandFrames.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/ui/CAnimationPlayerDlg.h"
#include "capture/ui/CCaptureFrameDestDlg.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capture/ui/CCaptureListWnds.h"
#include "controls/CChildEditDlg.h"
#include "controls/SystemColors.h"
#include "view/CFrameSource.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ImageToolFactory.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;
using apptest::FindCommand;
using apptest::MenuTexts;
using apptest::SubMenu;

class CaptureFrameWindow : public AppFrameTest {
protected:
    static QString Text(CCaptureFrameDlg& dlg, CaptureListKind kind, int item, int column) {
        return dlg.GetList(kind).GetCellText(item, column);
    }
    // The capture frame window, shown by its View item.
    CCaptureFrameDlg* ShowCaptureWindow() {
        CCaptureFrameDlg* dlg = frame->GetCaptureFrameDlg();
        EXPECT_TRUE(frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
        EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->IsOnScreen(); }));
        return dlg;
    }
};

// Keys typed in the pattern picker go to the active list first: a letter
// opens the pattern's name editor instead of searching the picker, and a
// Ctrl key in that editor stops there.
TEST_F(CaptureFrameWindow, KeysInThePatternPickerGoToTheActiveListFirst) {
    Start({Document("sprites.ruv")});
    CCaptureFrameDlg* dlg = frame->GetCaptureFrameDlg();
    ASSERT_TRUE(frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->IsOnScreen(); }));
    CCaptureData& data = dlg->GetCurrentData();
    data.AddPattern();
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_PATTERN_PANE));
    dlg->RefreshAll();
    CCaptureCustomListWnd& patterns = dlg->GetList(CaptureListKind::pattern);
    ASSERT_TRUE(patterns.isVisible());
    CRect cell;
    ASSERT_TRUE(patterns.GetCellRect(cell, 0, 0));
    QTest::mouseClick(&patterns, Qt::LeftButton, Qt::NoModifier, QPoint(cell.left + 4, cell.top + 4));
    ASSERT_EQ(data.GetPatterns().GetCurrentIndex(), 0);
    patterns.m_currentColumn = 0;

    QComboBox& picker = dlg->GetPatternPicker();
    picker.setFocus();
    QTest::keyClick(&picker, 'Q');
    ASSERT_NE(patterns.PopupEdit(), nullptr);
    EXPECT_EQ(data.GetPatterns().GetCurrentIndex(), 0);
    QTest::keyClick(patterns.PopupEdit()->Edit(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(dlg->GetDocuments().GetCount(), 1) << "no new document under the open editor";
    ASSERT_FALSE(patterns.PopupEdit()->IsEnded());
    QTest::keyClick(patterns.PopupEdit()->Edit(), Qt::Key_Return);
    EXPECT_EQ(Text(*dlg, CaptureListKind::pattern, 0, 0), QStringLiteral("Q"));
}

// A press on a tool-bar button with a pattern's name being typed ends the
// edit first: the name goes to the pattern it was typed for, then the button acts.
class CaptureFrameWindowToolBarPress : public CaptureFrameWindow, public testing::WithParamInterface<int> {};

TEST_P(CaptureFrameWindowToolBarPress, AToolBarPressEndsTheNameEditBeforeTheButtonActs) {
    struct Press {
        int id;
        std::function<void(CCaptureFrameDlg&, int patterns)> check;
    };
    const std::vector<Press> presses = {
        {CCaptureFrameDlg::ID_UNDO,
         [](CCaptureFrameDlg& dlg, int patterns) {
             // The undo takes back the rename, not the pattern added before it.
             EXPECT_EQ(dlg.GetCurrentData().GetPatterns().GetSize(), patterns);
             EXPECT_NE(Text(dlg, CaptureListKind::pattern, 0, 0), QStringLiteral("Q"));
             ASSERT_TRUE(dlg.OnCommand(CCaptureFrameDlg::ID_REDO));
             EXPECT_EQ(Text(dlg, CaptureListKind::pattern, 0, 0), QStringLiteral("Q"));
         }},
        {CCaptureFrameDlg::ID_NEXT_PATTERN,
         [](CCaptureFrameDlg& dlg, int) {
             EXPECT_EQ(dlg.GetCurrentData().GetPatterns().GetCurrentIndex(), 1);
             EXPECT_EQ(Text(dlg, CaptureListKind::pattern, 0, 0), QStringLiteral("Q"));
             EXPECT_NE(Text(dlg, CaptureListKind::pattern, 1, 0), QStringLiteral("Q"));
         }},
    };
    const Press& press = presses.at(GetParam());
    Start({Document("sprites.ruv")});
    CCaptureFrameDlg* dlg = ShowCaptureWindow();
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_PATTERN_PANE));
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_ADD_PATTERN));
    dlg->RefreshAll();
    CCaptureData& data = dlg->GetCurrentData();
    const int patterns = data.GetPatterns().GetSize();
    ASSERT_GE(patterns, 2);
    CCaptureCustomListWnd& list = dlg->GetList(CaptureListKind::pattern);
    CRect cell;
    ASSERT_TRUE(list.GetCellRect(cell, 0, 0));
    QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, QPoint(cell.left + 4, cell.top + 4));
    ASSERT_EQ(data.GetPatterns().GetCurrentIndex(), 0);
    list.m_currentColumn = 0;
    list.setFocus();
    QTest::keyClick(&list, 'Q');
    ASSERT_NE(list.PopupEdit(), nullptr);

    QToolButton* button = nullptr;
    for (QToolBar* bar : dlg->GetToolBars())
        if (auto* own = dynamic_cast<CRuvo2ToolBar*>(bar); own && !button) button = own->GetButton(press.id);
    ASSERT_NE(button, nullptr);
    dlg->UpdateToolBars(-1, false);
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(list.PopupEdit() == nullptr || list.PopupEdit()->IsEnded());
    press.check(*dlg, patterns);
}

INSTANTIATE_TEST_SUITE_P(Buttons, CaptureFrameWindowToolBarPress, testing::Values(0, 1));

// A wheel over the document tabs shows the other document without a press in
// the lists: a pattern name being typed goes to its own pattern in its own
// document as one step, a pattern row being dragged moves nothing, and the
// document the wheel showed is left alone.
class CaptureFrameWindowTabWheel : public CaptureFrameWindow, public testing::WithParamInterface<bool> {};

TEST_P(CaptureFrameWindowTabWheel, TheNameOrRowDragStaysWithItsDocument) {
    const bool drag = GetParam();
    Start();
    CCaptureFrameDlg* dlg = ShowCaptureWindow();
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_PATTERN_PANE));
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_NEW));
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_NEW));
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_ADD_PATTERN));
    dlg->RefreshAll();
    CDragTabCtrl& tabs = dlg->GetTabBar();
    ASSERT_EQ(tabs.count(), 3);
    CCaptureData& own = dlg->GetCurrentData();
    const auto names = [](const CCaptureData& data) {
        std::vector<std::string> all;
        for (int i = 0; i < data.GetPatterns().GetSize(); ++i) all.push_back(data.GetPattern(i)->m_name);
        return all;
    };
    std::vector<std::vector<std::string>> before;
    std::vector<size_t> steps;
    for (int d = 0; d < 3; ++d) {
        before.push_back(names(dlg->GetDocuments().GetDocument(d)));
        steps.push_back(dlg->GetDocuments().GetDocument(d).GetCommandList().GetUndoCount());
    }
    ASSERT_EQ(own.GetPatterns().GetSize(), 3);
    const CCapturePattern* first = own.GetPattern(0);
    CCaptureCustomListWnd& list = dlg->GetList(CaptureListKind::pattern);
    const auto centre = [&](int item) {
        CRect cell;
        EXPECT_TRUE(list.GetCellRect(cell, item, 0));
        return QPoint(cell.left + 4, (cell.top + cell.bottom) / 2);
    };
    QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, centre(0));
    ASSERT_EQ(own.GetPatterns().GetCurrentIndex(), 0);
    if (drag) {
        QTest::mousePress(&list, Qt::LeftButton, Qt::NoModifier, centre(0));
        QTest::mouseMove(&list, centre(0) + QPoint(0, 8));
        QTest::mouseMove(&list, centre(1));
        ASSERT_TRUE(list.IsDragging());
    } else {
        list.m_currentColumn = 0;
        list.setFocus();
        QTest::keyClick(&list, 'Q');
        ASSERT_NE(list.PopupEdit(), nullptr);
    }
    const QPoint drop = centre(1);
    const int shown = tabs.currentIndex();
    apptest::WheelOver(&tabs, shown > 0 ? 120 : -120);
    QApplication::processEvents();
    ASSERT_NE(&dlg->GetCurrentData(), &own) << "the wheel showed another document";
    if (drag) QTest::mouseRelease(&list, Qt::LeftButton, Qt::NoModifier, drop);
    if (list.PopupEdit() && !list.PopupEdit()->IsEnded()) QTest::keyClick(list.PopupEdit()->Edit(), Qt::Key_Return);
    QApplication::processEvents();

    for (int d = 0; d < 3; ++d) {
        const CCaptureData& data = dlg->GetDocuments().GetDocument(d);
        if (&data == &own) continue;
        EXPECT_EQ(names(data), before[size_t(d)]) << "document " << d;
        EXPECT_EQ(data.GetCommandList().GetUndoCount(), steps[size_t(d)]) << "document " << d;
    }
    const size_t ownSteps = steps[size_t(shown)];
    EXPECT_EQ(own.GetPattern(0), first) << "no row moved";
    if (drag) {
        EXPECT_EQ(names(own), before[size_t(shown)]);
        EXPECT_EQ(own.GetCommandList().GetUndoCount(), ownSteps);
        return;
    }
    std::vector<std::string> typed = before[size_t(shown)];
    typed[0] = "Q";
    EXPECT_EQ(names(own), typed);
    ASSERT_EQ(own.GetCommandList().GetUndoCount(), ownSteps + 1);
    // Back on its own tab, one undo of the window takes the name back.
    QTest::mouseClick(&tabs, Qt::LeftButton, Qt::NoModifier, tabs.tabRect(shown).center());
    ASSERT_EQ(&dlg->GetCurrentData(), &own);
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_UNDO));
    EXPECT_EQ(names(own), before[size_t(shown)]);
}

INSTANTIATE_TEST_SUITE_P(Gestures, CaptureFrameWindowTabWheel, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "RowDrag" : "NameEdit"; });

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

    // The new document already holds its first pattern, current in the picker.
    ASSERT_EQ(dlg->GetCurrentData().GetPatternCount(), 1);
    EXPECT_EQ(dlg->GetPatternPicker().currentText(), QStringLiteral("Pattern01"));
    EXPECT_EQ(dlg->GetList(CaptureListKind::pattern).GetItemCount(), 1);

    // The window's take-in button chooses the tool of the view.
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_TAKE_IN));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.GetTool()->GetToolIndex() == kToolCaptureFrame; }));
    DragCells(*window, {2, 3}, {9, 7});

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
    DragCells(*window, {12, 1}, {15, 4});
    EXPECT_EQ(dlg->GetList(CaptureListKind::frame).GetItemCount(), 1);
    EXPECT_EQ(dlg->GetList(CaptureListKind::part).GetItemCount(), 2);

    // Ctrl+Z and Ctrl+Y on the window.
    dlg->activateWindow();
    QTest::keyClick(dlg, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(dlg->GetList(CaptureListKind::part).GetItemCount(), 1);
    QTest::keyClick(dlg, Qt::Key_Z, Qt::ControlModifier);
    // The first pattern was there before the take-in and stays.
    EXPECT_EQ(data.GetPatternCount(), 1);
    EXPECT_EQ(dlg->GetList(CaptureListKind::frame).GetItemCount(), 0);
    EXPECT_EQ(dlg->GetList(CaptureListKind::part).GetItemCount(), 0);
    EXPECT_EQ(dlg->GetTabBar().tabText(0), QStringLiteral("Ruvo1.anm"));
    QTest::keyClick(dlg, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Text(*dlg, CaptureListKind::frame, 0, 2), QStringLiteral("F001"));
    EXPECT_EQ(dlg->GetList(CaptureListKind::part).GetItemCount(), 1);
    EXPECT_EQ(dlg->GetTabBar().tabText(0), QStringLiteral("Ruvo1.anm *"));
    // The window's own undo and redo buttons do the same.
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_UNDO));
    EXPECT_EQ(data.GetPatternCount(), 1);
    EXPECT_EQ(dlg->GetList(CaptureListKind::frame).GetItemCount(), 0);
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

// The frame and part lists draw a part's thumbnail in its palette's colours,
// also for the last entry of a full palette; a part smaller than the cell
// keeps its own size (one pixel for each of its pixels).
TEST_F(CaptureFrameWindow, ThumbnailsShowThePaletteColoursOfTheirPixels) {
    const std::string path = dir.File("bands.ruv");
    {
        CRuvo2Data data;
        ASSERT_TRUE(data.Create(12, 4, 8, 256, 0, true));
        CRuvo2Palette* palette = data.GetPalette(0);
        for (int i = 0; i < 256; ++i) std::fill_n(palette->GetColor(i), 3, uint8_t(128));
        const uint8_t bgr[3][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}};
        std::copy_n(bgr[0], 3, palette->GetColor(0));
        std::copy_n(bgr[1], 3, palette->GetColor(1));
        std::copy_n(bgr[2], 3, palette->GetColor(255));
        palette->RebuildColorTable();
        CLayer* layer = data.GetPage(0)->GetLayer(0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 12; ++x) layer->GetPixels()[y * 12 + x] = uint8_t(x < 4 ? 0 : x < 8 ? 1 : 255);
        ASSERT_TRUE(CSerializerImageRuvo2().Write(path, data));
    }
    Start({path});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CCaptureFrameDlg* dlg = frame->GetCaptureFrameDlg();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->IsOnScreen(); }));
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_TAKE_IN));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->GetView().GetTool()->GetToolIndex() == kToolCaptureFrame; }));
    DragCells(*window, {0, 0}, {11, 3});
    ASSERT_EQ(dlg->GetList(CaptureListKind::part).GetItemCount(), 1);

    const auto count = [](const QImage& image, QRgb colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    };
    for (CaptureListKind kind : {CaptureListKind::frame, CaptureListKind::part}) {
        CCaptureCustomListWnd& list = dlg->GetList(kind);
        list.Refresh();
        const QImage shown = list.grab().toImage();
        SCOPED_TRACE(int(kind));
        EXPECT_EQ(count(shown, qRgb(255, 0, 0)), 16);
        EXPECT_EQ(count(shown, qRgb(0, 255, 0)), 16);
        EXPECT_EQ(count(shown, qRgb(0, 0, 255)), 16);
    }
    app.reset();
}

// The window's menus show its own keys beside their items, not the main
// frame's.
TEST_F(CaptureFrameWindow, MenusShowTheWindowsOwnKeys) {
    Start();
    CCaptureFrameDlg* dlg = frame->GetCaptureFrameDlg();
    ASSERT_NE(dlg, nullptr);
    ASSERT_NE(dlg->GetMenuBar(), nullptr);
    std::map<int, QString> texts = MenuTexts(dlg->GetMenuBar());
    const std::pair<int, const char*> keys[] = {
        {33705, "Ctrl+N"}, {33706, "Ctrl+O"}, {33708, "Ctrl+S"}, {33709, "Ctrl+Shift+S"}, {33791, "Ctrl+Z"},
        {33792, "Ctrl+Y"}, {33793, "Ctrl+X"}, {33794, "Ctrl+C"}, {33795, "Ctrl+V"},       {33796, "Del"},
        {33810, "Ctrl+A"}};
    for (auto [id, key] : keys) {
        ASSERT_TRUE(texts.count(id)) << id;
        EXPECT_TRUE(texts[id].endsWith(QStringLiteral("\t") + QString::fromUtf8(key))) << texts[id].toStdString();
    }
    // An item without a key of the window shows none.
    ASSERT_TRUE(texts.count(33797));
    EXPECT_FALSE(texts[33797].contains(QLatin1Char('\t')));
}

// A tab dragged onto another with the mouse moves its document there and
// stays the shown one; the lists follow.
TEST_F(CaptureFrameWindow, ADraggedTabMovesItsDocument) {
    Start();
    CCaptureFrameDlg* dlg = ShowCaptureWindow();
    ASSERT_TRUE(dlg->IsOnScreen());
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_NEW));
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_NEW));
    CDragTabCtrl& tabs = dlg->GetTabBar();
    ASSERT_EQ(tabs.count(), 3);
    EXPECT_EQ(tabs.objectName(), QStringLiteral("tab1041"));
    CCaptureData& first = dlg->GetDocuments().GetDocument(0);
    first.GetPattern(0)->m_name = "Moved";
    const auto centre = [&](int tab) { return tabs.tabRect(tab).center(); };

    QTest::mouseClick(&tabs, Qt::LeftButton, Qt::NoModifier, centre(0));
    EXPECT_EQ(&dlg->GetCurrentData(), &first);
    QTest::mousePress(&tabs, Qt::LeftButton, Qt::NoModifier, centre(0));
    QTest::mouseMove(&tabs, centre(0) + QPoint(12, 0));
    QTest::mouseMove(&tabs, centre(2));
    // While dragging, the tab under the pointer is selected and its document shown.
    EXPECT_EQ(tabs.currentIndex(), 2);
    EXPECT_EQ(dlg->GetCurrentData().GetName(), "Ruvo3.anm");
    QTest::mouseRelease(&tabs, Qt::LeftButton, Qt::NoModifier, centre(2));
    QApplication::processEvents();

    std::vector<QString> texts;
    for (int i = 0; i < tabs.count(); ++i) texts.push_back(tabs.tabText(i));
    EXPECT_EQ(texts, (std::vector<QString>{"Ruvo2.anm", "Ruvo3.anm", "Ruvo1.anm"}));
    EXPECT_EQ(tabs.currentIndex(), 2);
    EXPECT_EQ(dlg->GetDocuments().GetCurrentIndex(), 2);
    EXPECT_EQ(&dlg->GetCurrentData(), &first);
    EXPECT_EQ(dlg->GetPatternPicker().currentText(), QStringLiteral("Moved"));
}

// Take-in ends from the 33801 button, from 33800 pressed again and when the
// window is hidden; each time the views get the tool they had before. The
// buttons and the undo item follow.
TEST_F(CaptureFrameWindow, TakeInEndsAndTheViewsGetTheirToolBack) {
    Start({Document("sprites.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CRuvo2View& view = window->GetView();
    CCaptureFrameDlg* dlg = frame->GetCaptureFrameDlg();
    const auto show = [&] {
        ASSERT_TRUE(dlg->IsOnScreen() || frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->IsOnScreen(); }));
    };
    show();
    auto* bar = dynamic_cast<CRuvo2ToolBar*>(dlg->GetToolBars().at(0));
    ASSERT_NE(bar, nullptr);
    QToolButton* start = bar->GetButton(CCaptureFrameDlg::ID_TAKE_IN);
    QToolButton* end = bar->GetButton(CCaptureFrameDlg::ID_TAKE_IN_END);
    ASSERT_TRUE(start && end);
    const std::vector<TakeInEnd> ends = {
        {"end button", [&] { QTest::mouseClick(end, Qt::LeftButton); }},
        {"start again", [&] { QTest::mouseClick(start, Qt::LeftButton); }},
        {"hidden", [&] { dlg->ShowFloatingWindow(false, false); }},
    };
    ASSERT_NO_FATAL_FAILURE(CheckTakeInEnds(view, start, end, kToolCaptureFrame, show, ends));

    // Take-in is no direct tool choice: the tool group goes on from where it was.
    frame->GetToolGroups().GetGroup(0).m_tools = {32889, 32886, 32890};
    ASSERT_TRUE(frame->SendCommand(33732));
    ASSERT_TRUE(frame->SendCommand(33732));
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_EQ(view.GetTool()->GetToolIndex(), kToolCaptureFrame);
    QTest::mouseClick(end, Qt::LeftButton);
    ASSERT_TRUE(frame->SendCommand(33732));
    EXPECT_EQ(view.GetTool()->GetToolIndex(), ToolIndexFromCommand(32890));

    // The undo and redo items name the step they take back or bring again.
    QTest::mouseClick(start, Qt::LeftButton);
    DragCells(*window, {2, 3}, {9, 7});
    EXPECT_TRUE(bar->GetButton(CCaptureFrameDlg::ID_UNDO)->isEnabled()) << "at once after the drag";
    QMenu* edit = dlg->GetMenuBar()->actions().value(1)->menu();
    const auto itemText = [&](int id) {
        emit edit->aboutToShow();
        QAction* item = FindCommand(edit, id);
        return item ? item->text().section(QLatin1Char('\t'), 0, 0) : QString();
    };
    EXPECT_EQ(itemText(CCaptureFrameDlg::ID_UNDO), QString::fromUtf8("元に戻す(&U) - 取り込み"));
    EXPECT_EQ(itemText(CCaptureFrameDlg::ID_REDO), QString::fromUtf8("やり直す(&R)"));
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_UNDO));
    EXPECT_EQ(itemText(CCaptureFrameDlg::ID_UNDO), QString::fromUtf8("元に戻す(&U)"));
    EXPECT_EQ(itemText(CCaptureFrameDlg::ID_REDO), QString::fromUtf8("やり直す(&R) - 取り込み"));
    app.reset();
}

// Set to lead the player, the window turns it to its documents even before
// the player was ever shown: the player is built to follow.
TEST_F(CaptureFrameWindow, APlayerNeverShownIsBuiltToFollowTheWindow) {
    Start();
    CCaptureFrameDlg* dlg = ShowCaptureWindow();
    ASSERT_TRUE(dlg->IsOnScreen());
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_NEW));
    EXPECT_EQ(CAnimationPlayerDlg::GetBuiltInstance(), nullptr) << "nothing follows the window yet";
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_SYNC_PLAYER));
    CAnimationPlayerDlg* player = CAnimationPlayerDlg::GetBuiltInstance();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->isVisible());
    EXPECT_EQ(player->GetPlayer().GetSourceKind(), int(FrameSourceKind::capture));
}

// The previous and next frame buttons of the window and of its destination
// window step the frame list without making it the active list, and with
// sync on the player shows the frame they step to.
TEST_F(CaptureFrameWindow, FrameStepsKeepTheActiveListAndLeadThePlayer) {
    Start({Document("sprites.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CCaptureFrameDlg* dlg = ShowCaptureWindow();
    ASSERT_TRUE(dlg->IsOnScreen());
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_TAKE_IN));
    for (int x : {1, 6, 11}) DragCells(*window, {x, 1}, {x + 3, 4});
    const CCapturePattern* pattern = dlg->GetCurrentData().GetCurrentPattern();
    ASSERT_NE(pattern, nullptr);
    ASSERT_EQ(pattern->GetFrameCount(), 3);
    ASSERT_EQ(pattern->GetFrames().GetCurrentIndex(), 2);

    dlg->GetDocuments().SetActiveCaptureList(CaptureListKind::part);
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_PREV_FRAME));
    EXPECT_EQ(pattern->GetFrames().GetCurrentIndex(), 1);
    EXPECT_EQ(dlg->GetDocuments().GetActiveCaptureList(), CaptureListKind::part);

    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_SYNC_PLAYER));
    CAnimationPlayerDlg* player = CAnimationPlayerDlg::GetBuiltInstance();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetPlayer().GetCurrentFrame(), 1);
    CCaptureFrameDestDlg* dest = CCaptureFrameDestDlg::GetInstance();
    ASSERT_NE(dest, nullptr);
    ASSERT_TRUE(dest->OnCommand(CCaptureFrameDlg::ID_PREV_FRAME));
    EXPECT_EQ(pattern->GetFrames().GetCurrentIndex(), 0);
    EXPECT_EQ(player->GetPlayer().GetCurrentFrame(), 0);
    EXPECT_EQ(dlg->GetDocuments().GetActiveCaptureList(), CaptureListKind::part);

    // The destination window's step buttons follow the frame made current.
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_SHOW_DEST));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dest->IsOnScreen(); }));
    auto* bar = dynamic_cast<CRuvo2ToolBar*>(dest->GetToolBars().at(0));
    ASSERT_NE(bar, nullptr);
    QToolButton* previous = bar->GetButton(CCaptureFrameDlg::ID_PREV_FRAME);
    QToolButton* next = bar->GetButton(CCaptureFrameDlg::ID_NEXT_FRAME);
    ASSERT_TRUE(previous && next);
    EXPECT_FALSE(previous->isEnabled());
    for (auto [index, canGoBack, canGoOn] : {std::tuple{2, true, false}, std::tuple{1, true, true}}) {
        dlg->GetList(CaptureListKind::frame).SetCurrentItem(index);
        EXPECT_EQ(previous->isEnabled(), canGoBack) << index;
        EXPECT_EQ(next->isEnabled(), canGoOn) << index;
    }
    app.reset();
}

// The active list knows whether its window is the active one (it draws its
// focus cell only then), and a click on the window commits a cell edit.
TEST_F(CaptureFrameWindow, TheActiveListFollowsTheWindowsActivation) {
    Start({Document("sprites.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CCaptureFrameDlg* dlg = ShowCaptureWindow();
    ASSERT_TRUE(dlg->IsOnScreen());
    CCaptureCustomListWnd& frames = dlg->GetList(CaptureListKind::frame);
    ASSERT_EQ(dlg->GetDocuments().GetActiveCaptureList(), CaptureListKind::frame);
    dlg->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return frames.IsParentActive(); }));
    frame->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frames.IsParentActive(); }));

    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_TAKE_IN));
    DragCells(*window, {2, 3}, {9, 7});
    frames.m_currentColumn = 2;
    frames.setFocus();
    QTest::keyClicks(&frames, QStringLiteral("Walk"));
    ASSERT_NE(frames.PopupEdit(), nullptr);
    ASSERT_TRUE(frames.PopupEdit()->isVisible());
    // The window's own edge, outside every child.
    QTest::mouseClick(dlg, Qt::LeftButton, Qt::NoModifier, QPoint(1, dlg->height() - 2));
    EXPECT_EQ(dlg->GetCurrentData().GetCurrentPattern()->GetFrame(0)->m_name, "Walk");
    // A tab of the window, which takes no focus from the edit.
    frames.setFocus();
    QTest::keyClicks(&frames, QStringLiteral("Run"));
    ASSERT_NE(frames.PopupEdit(), nullptr);
    ASSERT_TRUE(frames.PopupEdit()->isVisible());
    QTest::mouseClick(&dlg->GetTabBar(), Qt::LeftButton, Qt::NoModifier, dlg->GetTabBar().tabRect(0).center());
    EXPECT_EQ(dlg->GetCurrentData().GetCurrentPattern()->GetFrame(0)->m_name, "Run");
    app.reset();
}

// The window's buttons follow the views: with the last image closed, take-in
// can no longer start.
TEST_F(CaptureFrameWindow, TakeInButtonFollowsTheViews) {
    Start({Document("sprites.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CCaptureFrameDlg* dlg = ShowCaptureWindow();
    ASSERT_TRUE(dlg->IsOnScreen());
    auto* bar = dynamic_cast<CRuvo2ToolBar*>(dlg->GetToolBars().at(0));
    ASSERT_NE(bar, nullptr);
    QToolButton* start = bar->GetButton(CCaptureFrameDlg::ID_TAKE_IN);
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->isEnabled());
    frame->GetActiveFrame()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveWindow() == nullptr; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !start->isEnabled(); }));
    app->OpenDocumentFile(Document("other.ruv"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveWindow() != nullptr; }));
    EXPECT_TRUE(start->isEnabled());
    app.reset();
}

// 33800 follows the window area's active image however the area came to it,
// also for a window opened while the area tells nothing of its activation.
TEST_F(CaptureFrameWindow, TakeInFollowsTheAreasActiveImageAndAGreyedOneNeverRuns) {
    Start();
    CCaptureFrameDlg* dlg = ShowCaptureWindow();
    ASSERT_TRUE(dlg->IsOnScreen());
    QMenu* takeIn = SubMenu(dlg->GetMenuBar()->actions(), "取り込み(&T)");
    ASSERT_NE(takeIn, nullptr);
    const auto itemEnabled = [&] {
        emit takeIn->aboutToShow();
        QAction* item = FindCommand(takeIn, CCaptureFrameDlg::ID_TAKE_IN);
        return item && item->isEnabled();
    };
    EXPECT_FALSE(itemEnabled()) << "no image";
    app->OpenDocumentFile(Document("first.ruv"));
    CRuvo2ViewWnd* first = ActiveWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(itemEnabled());

    {
        const QSignalBlocker quiet(frame->GetClient());
        app->OpenDocumentFile(Document("second.ruv"));
    }
    CRuvo2ViewWnd* second = ActiveWindow();
    ASSERT_TRUE(second && second != first);
    EXPECT_EQ(GetViewManager()->GetActiveView(), &second->GetView());
    EXPECT_TRUE(itemEnabled()) << "an image opened without the area's signal";

    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_TAKE_IN));
    EXPECT_EQ(second->GetView().GetTool()->GetToolIndex(), kToolCaptureFrame);
    app.reset();
}

// A list keeps its current row in sight: after Up and Down and after a
// command's refresh. Turning the wheel over a list or using its scroll bar
// makes it the active list, as a click does.
TEST_F(CaptureFrameWindow, TheCurrentRowStaysInSightAndScrollingActivatesAList) {
    Start();
    CCaptureFrameDlg* dlg = ShowCaptureWindow();
    ASSERT_TRUE(dlg->IsOnScreen());
    CCapturePattern& pattern = *dlg->GetCurrentData().GetPattern(0);
    for (int i = 0; i < 60; ++i) pattern.AppendFrame(new CCaptureFrame);
    pattern.SelectFrame(0, false);
    dlg->RefreshAll();
    CCaptureCustomListWnd& frames = dlg->GetList(CaptureListKind::frame);
    QScrollBar& bar = *frames.VerticalBar();
    ASSERT_TRUE(bar.isVisible());
    const auto inSight = [&](int row) { return row >= bar.value() && row < bar.value() + bar.pageStep(); };
    ASSERT_FALSE(inSight(40));

    dlg->GetDocuments().SetActiveCaptureList(CaptureListKind::frame);
    dlg->activateWindow();
    frames.setFocus();
    for (int i = 0; i < 40; ++i) QTest::keyClick(&frames, Qt::Key_Down);
    ASSERT_EQ(pattern.GetFrames().GetCurrentIndex(), 40);
    EXPECT_TRUE(inSight(40)) << bar.value();

    bar.setValue(0);
    ASSERT_FALSE(inSight(40));
    ASSERT_TRUE(dlg->ExecuteCommand(std::make_unique<CCaptureCommandFrameReplicate>(), true));
    EXPECT_TRUE(inSight(pattern.GetFrames().GetCurrentIndex())) << bar.value();

    // Keys go to the active list, also while another list has the focus.
    CCaptureCustomListWnd& parts = dlg->GetList(CaptureListKind::part);
    ASSERT_TRUE(parts.isVisible());
    CCaptureFrame& current = *pattern.GetFrame(pattern.GetFrames().GetCurrentIndex());
    for (int i = 0; i < 2; ++i) current.GetParts().InsertElement(i, new CCapturePart, true, true);
    dlg->GetDocuments().SetActiveCaptureList(CaptureListKind::part);
    dlg->RefreshAll();
    frames.setFocus();
    const int frameBefore = pattern.GetFrames().GetCurrentIndex();
    ASSERT_EQ(current.GetParts().GetCurrentIndex(), 0);
    QTest::keyClick(&frames, Qt::Key_Down);
    EXPECT_EQ(current.GetParts().GetCurrentIndex(), 1);
    EXPECT_EQ(pattern.GetFrames().GetCurrentIndex(), frameBefore);

    dlg->GetDocuments().SetActiveCaptureList(CaptureListKind::part);
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(dlg->GetDocuments().GetActiveCaptureList(), CaptureListKind::frame);
    dlg->GetDocuments().SetActiveCaptureList(CaptureListKind::frame);
    QWheelEvent wheel(QPointF(5, 5), parts.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&parts, &wheel);
    EXPECT_EQ(dlg->GetDocuments().GetActiveCaptureList(), CaptureListKind::part);
    EXPECT_TRUE(parts.IsActiveList());
}

// With sync on, each tick of the playing player makes its frame the frame
// list's current row and scrolls that row into sight, and the player plays
// on. A pattern picked in the pattern bar is scrolled into sight in the
// pattern pane, also when the pane is shown only afterwards.
TEST_F(CaptureFrameWindow, TheListsFollowThePlayerAndThePatternPicker) {
    Start();
    CCaptureFrameDlg* dlg = ShowCaptureWindow();
    ASSERT_TRUE(dlg->IsOnScreen());
    CCaptureData& data = dlg->GetCurrentData();
    CCapturePattern& pattern = *data.GetPattern(0);
    for (int i = 0; i < 25; ++i) pattern.AppendFrame(new CCaptureFrame);
    pattern.SelectFrame(0, false);
    dlg->RefreshAll();
    const auto inSight = [](CCaptureCustomListWnd& list, int row) {
        const QScrollBar& bar = *list.VerticalBar();
        return row >= bar.value() && row < bar.value() + bar.pageStep();
    };
    CCaptureCustomListWnd& frames = dlg->GetList(CaptureListKind::frame);
    ASSERT_FALSE(inSight(frames, 24)) << "the window shows all 25 rows";

    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_SYNC_PLAYER));
    CAnimationPlayer& player = CAnimationPlayerDlg::GetBuiltInstance()->GetPlayer();
    ASSERT_EQ(player.GetFrameCount(), 25);
    player.Play();
    ASSERT_TRUE(player.IsPlayingForward());
    int reached = 0;
    for (int tick = 0; tick < 24; ++tick) {
        player.OnTick();
        const int shown = player.GetCurrentFrame();
        reached = std::max(reached, shown);
        ASSERT_EQ(pattern.GetFrames().GetCurrentIndex(), shown) << tick;
        EXPECT_TRUE(inSight(frames, shown)) << "frame " << shown << ", list at " << frames.VerticalBar()->value();
        EXPECT_TRUE(player.IsPlaying()) << "following the player does not pause it";
    }
    EXPECT_GE(reached, 20);
    player.Stop(false);

    for (int i = 0; i < 39; ++i) data.AddPattern();
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_PATTERN_PANE));
    dlg->RefreshAll();
    CCaptureCustomListWnd& patterns = dlg->GetList(CaptureListKind::pattern);
    ASSERT_TRUE(patterns.isVisible());
    ASSERT_FALSE(inSight(patterns, 39));
    QComboBox& picker = dlg->GetPatternPicker();
    ASSERT_TRUE(picker.isVisible());
    picker.setFocus();
    QTest::keyClick(&picker, Qt::Key_End);
    ASSERT_EQ(data.GetPatterns().GetCurrentIndex(), 39);
    EXPECT_TRUE(inSight(patterns, 39)) << patterns.VerticalBar()->value();

    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_PATTERN_PANE));
    ASSERT_FALSE(patterns.isVisible());
    QTest::keyClick(&picker, Qt::Key_Home);
    ASSERT_EQ(data.GetPatterns().GetCurrentIndex(), 0);
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_PATTERN_PANE));
    ASSERT_TRUE(patterns.isVisible());
    EXPECT_TRUE(inSight(patterns, 0)) << patterns.VerticalBar()->value();
    app.reset();
}

// The active list frames its current cell with a dotted line while the window
// is active; a list that is not active shows its current row grey and
// unframed, and the frame goes once another window is active.
TEST_F(CaptureFrameWindow, TheActiveListFramesItsCurrentCell) {
    Start();
    CCaptureFrameDlg* dlg = ShowCaptureWindow();
    ASSERT_TRUE(dlg->IsOnScreen());
    CCapturePattern& pattern = *dlg->GetCurrentData().GetPattern(0);
    for (int i = 0; i < 2; ++i) pattern.AppendFrame(new CCaptureFrame);
    pattern.SelectFrame(0, false);
    CCaptureCustomListWnd& frames = dlg->GetList(CaptureListKind::frame);
    CRect cell;
    const auto framePixels = [&](CaptureListKind active) {
        dlg->GetDocuments().SetActiveCaptureList(active);
        dlg->RefreshAll();
        const QImage shown = frames.grab().toImage();
        EXPECT_TRUE(frames.GetCellRect(cell, 0, frames.m_currentColumn));
        int n = 0;
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x)
                n += (shown.pixel(x, y) & 0xFFFFFF) == (SysColor(COLOR_HIGHLIGHTTEXT).rgb() & 0xFFFFFF);
        return n;
    };
    ASSERT_TRUE(frames.GetCellText(0, frames.m_currentColumn).isEmpty()) << "an empty name: only the frame shows";
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->isActiveWindow(); }));
    const int framed = framePixels(CaptureListKind::frame);
    EXPECT_GT(framed, (cell.Width() + cell.Height()) / 3);
    EXPECT_EQ(framePixels(CaptureListKind::part), 0);
    EXPECT_EQ(framePixels(CaptureListKind::frame), framed);
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->isActiveWindow(); }));
    EXPECT_EQ(framePixels(CaptureListKind::frame), 0);
}

}  // namespace

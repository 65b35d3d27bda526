// The capture-group window on the real frame: opened from its View item, a
// take-in adds a part to Group00, the lists edit cells, the frame list links
// to its group, the search box finds groups without editing the lists, and
// the layout follows the window's width.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <map>
#include <tuple>
#include <utility>

#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "app/CDocTemplate.h"
#include "app/CRuvo2ToolBar.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureData.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capturegroup/CCaptureGroupFrame.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "capturegroup/CImageToolCaptureGroupFrame.h"
#include "capturegroup/ui/CCaptureGroupBatchDlgs.h"
#include "capturegroup/ui/CCaptureGroupElementComboBox.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "capturegroup/ui/CCaptureGroupListWnds.h"
#include "controls/CCommandImageList.h"
#include "controls/CRuvo2StatusBar.h"
#include "controls/SystemColors.h"
#include "core/CIniFile.h"
#include "core/CommandState.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ImageToolFactory.h"
#include "view/ui/CRuvo2ViewWnd.h"
#include "view/ui/CViewComboBox.h"

namespace {

using apptest::AppFrameTest;
using apptest::EntryShowsPageOf;
using apptest::FindCommand;
using apptest::MenuTexts;
using apptest::SubMenu;
using apptest::TextInkWidth;
using Kind = CaptureGroupListKind;

class CaptureGroupWindow : public AppFrameTest {
protected:
    // The window shown with one part taken in from (2, 3) - (9, 7).
    CCaptureGroupFrameDlg& TakeIn() {
        CCaptureGroupFrameDlg& dlg = *CCaptureGroupFrameDlg::GetInstance();
        CRuvo2ViewWnd* window = ActiveWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_TRUE(frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME));
        EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.IsOnScreen(); }));
        dlg.OnCommand(CCaptureGroupFrameDlg::ID_TAKE_IN);
        EXPECT_EQ(window->GetView().GetTool()->GetToolIndex(), kToolCaptureGroupFrame);
        DragCells(*window, {2, 3}, {9, 7});
        return dlg;
    }
    // The program started with the window shown and holding three documents of the group mode.
    CCaptureGroupFrameDlg& ShowWithThreeDocuments() {
        Start();
        CCaptureGroupFrameDlg& dlg = *CCaptureGroupFrameDlg::GetInstance();
        EXPECT_TRUE(frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME));
        EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.IsOnScreen(); }));
        EXPECT_TRUE(dlg.OnCommand(CCaptureGroupFrameDlg::ID_NEW));
        EXPECT_TRUE(dlg.OnCommand(CCaptureGroupFrameDlg::ID_NEW));
        EXPECT_EQ(dlg.GetDocumentTabs().count(), 3);
        return dlg;
    }
    static QPoint CellCentre(CCaptureGroupListWnd& list, int item, int column) {
        CRect r;
        EXPECT_TRUE(list.GetCellRect(r, item, column));
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    static void TypeInCell(CCaptureGroupListWnd& list, int column, const QString& text) {
        list.m_currentColumn = column;
        list.setFocus();
        QTest::keyClicks(&list, text);
        ASSERT_NE(list.PopupEdit(), nullptr);
        QTest::keyClick(list.PopupEdit()->Edit(), Qt::Key_Return);
        QApplication::processEvents();
    }
    // Runs the window's 34035 from its 編集 menu, typing the texts into the
    // dialog's fields (object names) and pressing OK, or Cancel with no texts.
    void RunBatchFromMenu(CCaptureGroupFrameDlg& dlg, const std::vector<std::pair<QString, QString>>& texts) {
        QAction* batch = nullptr;
        for (QAction* action : dlg.GetMenuBar()->findChildren<QAction*>())
            if (action->data().toInt() == 34035) batch = action;
        ASSERT_NE(batch, nullptr);
        bool seen = false;
        OnModal<QDialog>([&](QDialog& dialog) {
            seen = true;
            for (const auto& [field, text] : texts) {
                auto* edit = dialog.findChild<QLineEdit*>(field);
                ASSERT_NE(edit, nullptr) << field.toStdString();
                QTest::keyClicks(edit, text);
            }
            auto* buttons = dialog.findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            QTest::mouseClick(buttons->button(texts.empty() ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok),
                              Qt::LeftButton);
            if (dialog.isVisible()) dialog.reject();
        });
        batch->trigger();
        EXPECT_TRUE(seen);
    }
    static QString TabText(CCaptureGroupFrameDlg& dlg) {
        return dlg.GetDocumentTabs().tabText(dlg.GetDocumentTabs().currentIndex());
    }
};

TEST_F(CaptureGroupWindow, TakeInAddsAPartAndTheListsEditIt) {
    Start({Document("sprites.ruv")});
    CCaptureGroupFrameDlg& dlg = TakeIn();
    CCaptureGroupGroupData& data = *dlg.GetDocuments().GetCurrentGroupData();
    ASSERT_EQ(data.GetGroupCount(), 1);
    ASSERT_EQ(data.GetGroup(0)->GetPartCount(), 1);
    CCaptureGroupPart& part = *data.GetGroup(0)->GetPart(0);
    EXPECT_EQ(part.m_srcRect, CRect(2, 3, 10, 8));
    CCaptureGroupListWnd& groups = dlg.GetList(Kind::group);
    CCaptureGroupListWnd& parts = dlg.GetList(Kind::part);
    EXPECT_EQ(groups.GetCellText(0, 2), QStringLiteral("Group00"));
    EXPECT_EQ(parts.GetCellText(0, 15), QStringLiteral("8"));
    dlg.OnCommand(CCaptureGroupFrameDlg::ID_TAKE_IN_END);

    ASSERT_TRUE(QTest::qWaitFor([&] { return TabText(dlg) == QStringLiteral("Ruvo1.cgg *"); }));
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("キャプチャグループフレーム - Ruvo1.cgg *"));
    // A click in the part list after the group list makes the part list the active one.
    QTest::mouseClick(&groups, Qt::LeftButton, Qt::NoModifier, CellCentre(groups, 0, 0));
    EXPECT_TRUE(groups.IsActiveList());
    QTest::mouseClick(&parts, Qt::LeftButton, Qt::NoModifier, CellCentre(parts, 0, 0));
    EXPECT_FALSE(groups.IsActiveList());
    EXPECT_TRUE(parts.IsActiveList());

    // A locked part opens no editor; its lock toggles back.
    const int x = part.m_dest.x;
    QTest::mouseClick(&parts, Qt::LeftButton, Qt::NoModifier, CellCentre(parts, 0, 3));
    ASSERT_EQ(part.m_lock, 1);
    QTest::mouseDClick(&parts, Qt::LeftButton, Qt::NoModifier, CellCentre(parts, 0, 5));
    EXPECT_TRUE(parts.PopupEdit() == nullptr || !parts.PopupEdit()->isVisible());
    parts.m_currentColumn = 5;
    QTest::keyClicks(&parts, QStringLiteral("7"));
    EXPECT_EQ(part.m_dest.x, x);
    QTest::mouseClick(&parts, Qt::LeftButton, Qt::NoModifier, CellCentre(parts, 0, 3));
    ASSERT_EQ(part.m_lock, 0);

    TypeInCell(parts, 5, QStringLiteral("9000"));
    EXPECT_EQ(part.m_dest.x, 8000);
    TypeInCell(parts, 15, QStringLiteral("0"));
    EXPECT_EQ(part.m_srcRect.Width(), 1);
    QTest::keyClick(&dlg, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(part.m_srcRect.Width(), 8);
}

// A Ctrl key or an Alt chord in a part's X.先 editor stops there; a click on a
// mode tab ends the edit first, so the value goes to the part it was typed for.
TEST_F(CaptureGroupWindow, ACellEditEndsBeforeAModeTabActsAndKeepsItsChords) {
    Start({Document("sprites.ruv")});
    CCaptureGroupFrameDlg& dlg = TakeIn();
    dlg.OnCommand(CCaptureGroupFrameDlg::ID_TAKE_IN_END);
    CCaptureGroupPart& part = *dlg.GetDocuments().GetCurrentGroupData()->GetGroup(0)->GetPart(0);
    CCaptureGroupListWnd& parts = dlg.GetList(Kind::part);
    QTest::mouseClick(&parts, Qt::LeftButton, Qt::NoModifier, CellCentre(parts, 0, 0));
    ASSERT_TRUE(parts.IsActiveList());
    ASSERT_EQ(part.m_lock, 0);

    // No typed text: Alt+letter and Alt+Space open no editor.
    parts.m_currentColumn = 5;
    parts.setFocus();
    QTest::keyClick(&parts, Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(&parts, Qt::Key_Space, Qt::AltModifier);
    EXPECT_TRUE(parts.PopupEdit() == nullptr);

    QTest::keyClicks(&parts, QStringLiteral("7"));
    ASSERT_NE(parts.PopupEdit(), nullptr);
    QLineEdit* edit = parts.PopupEdit()->Edit();
    for (Qt::Key key : {Qt::Key_S, Qt::Key_N, Qt::Key_O}) QTest::keyClick(edit, key, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Q, Qt::AltModifier);
    ASSERT_NE(parts.PopupEdit(), nullptr);
    EXPECT_FALSE(parts.PopupEdit()->IsEnded()) << "the keys stop at the editor";
    EXPECT_EQ(dlg.GetDocuments().GetActiveMode().GetDocumentCount(), 1) << "Ctrl+N made no document under the open editor";

    QTabBar& modes = dlg.GetModeTabs();
    QTest::mouseClick(&modes, Qt::LeftButton, Qt::NoModifier, modes.tabRect(1).center());
    QApplication::processEvents();
    EXPECT_TRUE(dlg.GetDocuments().IsSequenceShown());
    EXPECT_TRUE(parts.PopupEdit() == nullptr || parts.PopupEdit()->IsEnded());
    EXPECT_EQ(part.m_dest.x, 7);
}

// A press on 元に戻す or データの追加 with X.先 being typed ends the edit first:
// the value goes to the part it was typed for, then the button acts.
class CaptureGroupWindowToolBarPress : public CaptureGroupWindow, public testing::WithParamInterface<int> {};

TEST_P(CaptureGroupWindowToolBarPress, AToolBarPressEndsTheCellEditBeforeTheButtonActs) {
    struct Press {
        int id;
        std::function<void(CCaptureGroupFrameDlg&, CCaptureGroupPart&)> check;
    };
    const std::vector<Press> presses = {
        {CCaptureGroupFrameDlg::ID_UNDO,
         [](CCaptureGroupFrameDlg& dlg, CCaptureGroupPart& part) {
             // The undo takes back the value, not the take-in before it.
             EXPECT_EQ(dlg.GetDocuments().GetCurrentGroupData()->GetGroup(0)->GetPartCount(), 1);
             EXPECT_NE(part.m_dest.x, 7);
             dlg.OnCommand(CCaptureGroupFrameDlg::ID_REDO);
             EXPECT_EQ(part.m_dest.x, 7);
         }},
        {CCaptureGroupFrameDlg::ID_ADD,
         [](CCaptureGroupFrameDlg& dlg, CCaptureGroupPart& part) {
             EXPECT_EQ(dlg.GetDocuments().GetCurrentGroupData()->GetGroupCount(), 2);
             EXPECT_EQ(part.m_dest.x, 7);
         }},
    };
    const Press& press = presses.at(GetParam());
    Start({Document("sprites.ruv")});
    CCaptureGroupFrameDlg& dlg = TakeIn();
    dlg.OnCommand(CCaptureGroupFrameDlg::ID_TAKE_IN_END);
    ASSERT_EQ(dlg.GetDocuments().GetCurrentGroupData()->GetGroupCount(), 1);
    CCaptureGroupPart& part = *dlg.GetDocuments().GetCurrentGroupData()->GetGroup(0)->GetPart(0);
    ASSERT_NE(part.m_dest.x, 7);
    CCaptureGroupListWnd& parts = dlg.GetList(Kind::part);
    QTest::mouseClick(&parts, Qt::LeftButton, Qt::NoModifier, CellCentre(parts, 0, 0));
    parts.m_currentColumn = 5;
    parts.setFocus();
    QTest::keyClicks(&parts, QStringLiteral("7"));
    ASSERT_NE(parts.PopupEdit(), nullptr);

    QToolButton* button = nullptr;
    for (QToolBar* bar : dlg.GetToolBars())
        if (auto* own = dynamic_cast<CRuvo2ToolBar*>(bar); own && !button) button = own->GetButton(press.id);
    ASSERT_NE(button, nullptr);
    dlg.UpdateToolBars(-1, false);
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(parts.PopupEdit() == nullptr || parts.PopupEdit()->IsEnded());
    press.check(dlg, part);
}

INSTANTIATE_TEST_SUITE_P(Buttons, CaptureGroupWindowToolBarPress, testing::Values(0, 1));

// A wheel over the document tabs or the mode tabs changes what the group list
// shows without a press in it: a group name being typed goes to its own group
// in its own document as one step, a group row being dragged moves nothing,
// and the other documents are left alone.
enum class GroupWheel { documentTabsName, modeTabsName, documentTabsDrag };

class CaptureGroupWindowTabWheel : public CaptureGroupWindow, public testing::WithParamInterface<GroupWheel> {};

TEST_P(CaptureGroupWindowTabWheel, TheNameOrRowDragStaysWithItsDocument) {
    const GroupWheel road = GetParam();
    const bool drag = road == GroupWheel::documentTabsDrag;
    CCaptureGroupFrameDlg& dlg = ShowWithThreeDocuments();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(dlg.OnCommand(CCaptureGroupFrameDlg::ID_ADD));
    dlg.RefreshAll();
    CCaptureGroupMode& mode = dlg.GetDocuments().GetActiveMode();
    const auto data = [&](int d) { return static_cast<CCaptureGroupGroupData*>(mode.GetDocument(d)); };
    const auto names = [](const CCaptureGroupGroupData& groups) {
        std::vector<std::string> all;
        for (int i = 0; i < groups.GetGroupCount(); ++i) all.push_back(groups.GetGroup(i)->m_name);
        return all;
    };
    CCaptureGroupGroupData& own = *dlg.GetDocuments().GetCurrentGroupData();
    const int shown = mode.GetCurrentIndex();
    ASSERT_EQ(data(shown), &own);
    ASSERT_EQ(own.GetGroupCount(), 3);
    std::vector<std::vector<std::string>> before;
    std::vector<size_t> steps;
    for (int d = 0; d < mode.GetDocumentCount(); ++d) {
        before.push_back(names(*data(d)));
        steps.push_back(data(d)->GetCommandList().GetUndoCount());
    }
    const CCaptureGroupGroup* first = own.GetGroup(0);
    CCaptureGroupListWnd& groups = dlg.GetList(Kind::group);
    QTest::mouseClick(&groups, Qt::LeftButton, Qt::NoModifier, CellCentre(groups, 0, 0));
    ASSERT_EQ(own.GetGroups().GetCurrentIndex(), 0);
    if (drag) {
        QTest::mousePress(&groups, Qt::LeftButton, Qt::NoModifier, CellCentre(groups, 0, 0));
        QTest::mouseMove(&groups, CellCentre(groups, 0, 0) + QPoint(0, 8));
        QTest::mouseMove(&groups, CellCentre(groups, 1, 0));
        ASSERT_TRUE(groups.IsDragging());
    } else {
        groups.m_currentColumn = 2;
        groups.setFocus();
        QTest::keyClicks(&groups, QStringLiteral("Q"));
        ASSERT_NE(groups.PopupEdit(), nullptr);
    }
    const QPoint drop = CellCentre(groups, 1, 0);
    if (road == GroupWheel::modeTabsName) {
        apptest::WheelOver(&dlg.GetModeTabs(), -120);
        QApplication::processEvents();
        ASSERT_TRUE(dlg.GetDocuments().IsSequenceShown()) << "the wheel showed the sequence mode";
        // A press after the mode came back lands on a row; the edit was not pending until then.
        apptest::WheelOver(&dlg.GetModeTabs(), 120);
        QApplication::processEvents();
        ASSERT_FALSE(dlg.GetDocuments().IsSequenceShown());
        QTest::mouseClick(&groups, Qt::LeftButton, Qt::NoModifier, drop);
    } else {
        CDragTabCtrl& tabs = dlg.GetDocumentTabs();
        apptest::WheelOver(&tabs, tabs.currentIndex() > 0 ? 120 : -120);
        QApplication::processEvents();
        ASSERT_NE(dlg.GetDocuments().GetCurrentGroupData(), &own) << "the wheel showed another document";
    }
    if (drag) QTest::mouseRelease(&groups, Qt::LeftButton, Qt::NoModifier, drop);
    if (groups.PopupEdit() && !groups.PopupEdit()->IsEnded())
        QTest::keyClick(groups.PopupEdit()->Edit(), Qt::Key_Return);
    QApplication::processEvents();

    for (int d = 0; d < mode.GetDocumentCount(); ++d) {
        if (d == shown) continue;
        EXPECT_EQ(names(*data(d)), before[size_t(d)]) << "document " << d;
        EXPECT_EQ(data(d)->GetCommandList().GetUndoCount(), steps[size_t(d)]) << "document " << d;
    }
    EXPECT_EQ(own.GetGroup(0), first) << "no row moved";
    if (drag) {
        EXPECT_EQ(names(own), before[size_t(shown)]);
        EXPECT_EQ(own.GetCommandList().GetUndoCount(), steps[size_t(shown)]);
        return;
    }
    std::vector<std::string> typed = before[size_t(shown)];
    typed[0] = "Q";
    EXPECT_EQ(names(own), typed);
    ASSERT_EQ(own.GetCommandList().GetUndoCount(), steps[size_t(shown)] + 1);
    // Back on its own tab, one undo of the window takes the name back.
    CDragTabCtrl& tabs = dlg.GetDocumentTabs();
    QTest::mouseClick(&tabs, Qt::LeftButton, Qt::NoModifier, tabs.tabRect(shown).center());
    ASSERT_EQ(dlg.GetDocuments().GetCurrentGroupData(), &own);
    ASSERT_TRUE(dlg.OnCommand(CCaptureGroupFrameDlg::ID_UNDO));
    EXPECT_EQ(names(own), before[size_t(shown)]);
}

std::string GroupWheelName(const testing::TestParamInfo<GroupWheel>& info) {
    static const char* names[] = {"DocumentTabsName", "ModeTabsName", "DocumentTabsDrag"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Roads, CaptureGroupWindowTabWheel,
                         testing::Values(GroupWheel::documentTabsName, GroupWheel::modeTabsName,
                                         GroupWheel::documentTabsDrag),
                         GroupWheelName);

TEST_F(CaptureGroupWindow, FramesLinkToTheirGroupAndTheSearchBoxKeepsItsKeys) {
    Start({Document("sprites.ruv")});
    CCaptureGroupFrameDlg& dlg = TakeIn();
    dlg.OnCommand(CCaptureGroupFrameDlg::ID_TAKE_IN_END);
    CCaptureGroupGroupData& data = *dlg.GetDocuments().GetCurrentGroupData();
    CCaptureGroupListWnd& groups = dlg.GetList(Kind::group);
    groups.setFocus();
    QTest::mouseClick(&groups, Qt::LeftButton, Qt::NoModifier, CellCentre(groups, 0, 0));
    QTest::keyClick(&groups, Qt::Key_Insert);
    QTest::keyClick(&groups, Qt::Key_Insert);
    ASSERT_EQ(data.GetGroupCount(), 3);

    // Sequence mode: a frame of group 2; "*" makes its X relative.
    QTest::mouseClick(&dlg.GetModeTabs(), Qt::LeftButton, Qt::NoModifier, dlg.GetModeTabs().tabRect(1).center());
    ASSERT_TRUE(dlg.GetDocuments().IsSequenceShown());
    EXPECT_EQ(dlg.GetDocumentTabs().tabText(0), QStringLiteral("Ruvo1.cgs"));
    dlg.OnCommand(CCaptureGroupFrameDlg::ID_ADD);
    CCaptureGroupListWnd& frames = dlg.GetList(Kind::frame);
    CCaptureGroupSequenceData& sequence = *dlg.GetDocuments().GetCurrentSequenceData();
    ASSERT_EQ(sequence.GetFrameCount(), 1);
    TypeInCell(frames, 3, QStringLiteral("2"));
    EXPECT_EQ(frames.GetCellText(0, 3), QStringLiteral("2: Group02"));
    TypeInCell(frames, 4, QStringLiteral("15"));
    QTest::keyClick(&frames, '*');
    EXPECT_EQ(frames.GetCellText(0, 4), QStringLiteral("(+15)"));

    // A unit change marks the tab; the status bar shows the sums at once.
    dlg.OnCommand(33069);
    EXPECT_EQ(TabText(dlg), QStringLiteral("Ruvo1.cgs *"));
    dlg.OnCommand(CCaptureGroupFrameDlg::ID_STATUS_BAR);
    const QString sums = QString::fromStdString(dlg.GetStatusBar().GetPaneText(1));
    EXPECT_TRUE(sums.endsWith(QStringLiteral("(dly)"))) << sums.toStdString();
    EXPECT_TRUE(sums.contains(QStringLiteral("(ms) / ")));

    QTest::mouseDClick(&frames, Qt::LeftButton, Qt::NoModifier, CellCentre(frames, 0, 1));
    EXPECT_FALSE(dlg.GetDocuments().IsSequenceShown());
    EXPECT_EQ(data.GetGroups().GetCurrentIndex(), 2);

    // The search keeps the active list.
    CCaptureGroupListWnd& parts = dlg.GetList(Kind::part);
    QTest::mouseClick(&parts, Qt::LeftButton, Qt::NoModifier, QPoint(5, parts.height() - 5));
    ASSERT_TRUE(parts.IsActiveList());

    // In the search box Enter searches and the arrows stay in the box;
    // Delete is the window's key for the active list (its part list is
    // empty here) and leaves the text as it is.
    QComboBox& search = dlg.GetSearchBox();
    search.setFocus();
    search.lineEdit()->setText(QStringLiteral("10"));
    search.lineEdit()->setCursorPosition(0);
    QTest::keyClick(search.lineEdit(), Qt::Key_Delete);
    EXPECT_EQ(search.currentText(), QStringLiteral("10"));
    EXPECT_EQ(data.GetGroupCount(), 3);
    search.lineEdit()->setText(QStringLiteral("0"));
    QTest::keyClick(search.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(data.GetGroups().GetCurrentIndex(), 0);
    QTest::keyClick(search.lineEdit(), Qt::Key_Down);
    EXPECT_EQ(data.GetGroups().GetCurrentIndex(), 0);
    search.lineEdit()->setText(QStringLiteral("Group02"));
    QTest::keyClick(search.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(data.GetGroups().GetCurrentIndex(), 2);
    EXPECT_TRUE(parts.IsActiveList());

    // With the group list active, Delete in the box deletes the current group.
    QTest::mouseClick(&groups, Qt::LeftButton, Qt::NoModifier, CellCentre(groups, 1, 0));
    ASSERT_TRUE(groups.IsActiveList());
    search.setFocus();
    QTest::keyClick(search.lineEdit(), Qt::Key_Delete);
    EXPECT_EQ(data.GetGroupCount(), 2);
    EXPECT_EQ(search.currentText(), QStringLiteral("Group02"));

    // The player's keys act from the box too.
    int played = 0;
    dlg.SetPlayerKeys([&played](const QKeyEvent& key) { return key.key() == Qt::Key_F12 && ++played; });
    QTest::keyClick(search.lineEdit(), Qt::Key_F12);
    EXPECT_EQ(played, 1);
}

TEST_F(CaptureGroupWindow, TheListsCutCopyPasteAndDuplicateByKeys) {
    Start({Document("sprites.ruv")});
    CCaptureGroupFrameDlg& dlg = TakeIn();
    dlg.OnCommand(CCaptureGroupFrameDlg::ID_TAKE_IN_END);
    CCaptureGroupGroupData& data = *dlg.GetDocuments().GetCurrentGroupData();
    CCaptureGroupListWnd& groups = dlg.GetList(Kind::group);
    CCaptureGroupListWnd& parts = dlg.GetList(Kind::part);
    const auto enabled = [&](int id) {
        CDummyCmdUI ui(id);
        dlg.UpdateCommandUI(ui);
        return ui.m_enabled;
    };

    // Parts: copy and paste the taken-in part, duplicate it, delete one.
    QTest::mouseClick(&parts, Qt::LeftButton, Qt::NoModifier, CellCentre(parts, 0, 0));
    QTest::keyClick(&parts, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(enabled(33795));
    QTest::keyClick(&parts, Qt::Key_V, Qt::ControlModifier);
    CCaptureGroupGroup& group = *data.GetGroup(0);
    ASSERT_EQ(group.GetPartCount(), 2);
    EXPECT_EQ(group.GetPart(1)->m_srcRect, CRect(2, 3, 10, 8));
    dlg.OnCommand(33797);
    EXPECT_EQ(group.GetPartCount(), 3);
    QTest::keyClick(&parts, Qt::Key_Delete);
    EXPECT_EQ(group.GetPartCount(), 2);

    // Groups: part data on the clipboard does not paste into the group list;
    // a cut group comes back by paste, and undo restores the cut.
    QTest::mouseClick(&groups, Qt::LeftButton, Qt::NoModifier, CellCentre(groups, 0, 0));
    EXPECT_FALSE(enabled(33795));
    EXPECT_TRUE(enabled(33793));
    QTest::keyClick(&groups, Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(data.GetGroupCount(), 0);
    EXPECT_FALSE(enabled(33793));
    QTest::keyClick(&groups, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(data.GetGroupCount(), 1);
    EXPECT_EQ(data.GetGroup(0)->GetPartCount(), 2);
    QTest::keyClick(&dlg, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&dlg, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(data.GetGroupCount(), 1);
    EXPECT_EQ(data.GetGroup(0)->m_name, "Group00");

    // Two selected groups make a middle group between them.
    EXPECT_FALSE(enabled(CCaptureGroupFrameDlg::ID_MIDDLE_GROUP));
    dlg.OnCommand(33797);
    ASSERT_EQ(data.GetGroupCount(), 2);
    QTest::mouseClick(&groups, Qt::LeftButton, Qt::NoModifier, CellCentre(groups, 0, 0));
    QTest::mouseClick(&groups, Qt::LeftButton, Qt::ControlModifier, CellCentre(groups, 1, 0));
    ASSERT_TRUE(enabled(CCaptureGroupFrameDlg::ID_MIDDLE_GROUP));
    dlg.OnCommand(CCaptureGroupFrameDlg::ID_MIDDLE_GROUP);
    EXPECT_EQ(data.GetGroupCount(), 3);
}

TEST_F(CaptureGroupWindow, SizeModesImageSelectorAndTheSequenceBar) {
    Start({Document("sprites.ruv")});
    CCaptureGroupFrameDlg& dlg = *CCaptureGroupFrameDlg::GetInstance();
    frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.IsOnScreen(); }));
    CaptureToolSettings& settings = CImageToolCaptureGroupFrame::Settings();
    settings.fixedSize = CSize(24, 12);
    for (int id : {CCaptureGroupFrameDlg::ID_SIZE_FIXED, CCaptureGroupFrameDlg::ID_SIZE_FIRST_PART}) {
        dlg.OnCommand(id);
        EXPECT_EQ(settings.sizeMode, id - CCaptureGroupFrameDlg::ID_SIZE_FIRST_PART);
        for (int other : {33802, 33803, 33804}) {
            CDummyCmdUI ui(other);
            dlg.UpdateCommandUI(ui);
            EXPECT_EQ(ui.m_checked, other == id) << other;
        }
    }

    // The image selector lists the open image after its "none" entry and
    // binds the group data to it; the "none" entry unbinds it again.
    QComboBox* selector = dlg.GetSourceSelector();
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->count(), 2);
    CCaptureGroupGroupData& data = *dlg.GetDocuments().GetCurrentGroupData();
    ASSERT_EQ(data.GetSourceView(), nullptr);
    selector->activated(1);
    EXPECT_EQ(data.GetSourceView(), &ActiveWindow()->GetView());
    EXPECT_EQ(selector->currentIndex(), 1);
    selector->activated(0);
    EXPECT_EQ(data.GetSourceView(), nullptr);
    EXPECT_EQ(data.GetSourcePath(), std::string());
    EXPECT_EQ(selector->currentIndex(), -1);
    dlg.OnCommand(CCaptureGroupFrameDlg::ID_UNDO);
    EXPECT_EQ(data.GetSourceView(), &ActiveWindow()->GetView());
    EXPECT_EQ(selector->currentIndex(), 1);
    dlg.OnCommand(CCaptureGroupFrameDlg::ID_UNDO);
    EXPECT_EQ(data.GetSourceView(), nullptr);
    EXPECT_EQ(selector->currentIndex(), -1);
    // Unbound, the closed selector names the stored image or says none is chosen.
    const auto shows = [&](const QString& text) {
        const int width = selector->fontMetrics().horizontalAdvance(text);
        const int ink = TextInkWidth(*selector);
        return ink >= width - 6 && ink <= width + 1;
    };
    EXPECT_TRUE(shows(QString::fromUtf8("未指定")));
    data.SetSource(nullptr, dir.File("gone.ruv"));
    dlg.RefreshAll();
    EXPECT_TRUE(shows(QStringLiteral("(gone.ruv)")));
    EXPECT_EQ(selector->toolTip(), QString::fromStdString(dir.File("gone.ruv")));
    // Sequence mode leaves the selector alone; group mode brings it up to date.
    dlg.SetMode(true);
    data.SetSource(nullptr, std::string());
    dlg.RefreshAll();
    EXPECT_TRUE(shows(QStringLiteral("(gone.ruv)")));
    dlg.SetMode(false);
    EXPECT_TRUE(shows(QString::fromUtf8("未指定")));

    // The sequence bar sits above the frame list in sequence mode only.
    ASSERT_EQ(dlg.GetToolBars().size(), 4u);
    QToolBar* sequenceBar = dlg.GetToolBars()[3];
    EXPECT_FALSE(sequenceBar->isVisible());
    dlg.SetMode(true);
    QApplication::processEvents();
    ASSERT_TRUE(sequenceBar->isVisible());
    EXPECT_FALSE(dlg.GetToolBars()[1]->isVisible());
    EXPECT_LE(sequenceBar->geometry().bottom(), dlg.GetList(Kind::frame).geometry().top());
    dlg.OnCommand(CCaptureGroupFrameDlg::ID_ADD);
    CDummyCmdUI delays(CCaptureGroupFrameDlg::ID_DELAY_ALL);
    dlg.UpdateCommandUI(delays);
    EXPECT_TRUE(delays.m_enabled);
}

// Each image of the dropped selector shows a picture of its page; a right
// click switches between the chosen image and "無し" as a choice would.
TEST_F(CaptureGroupWindow, TheImageSelectorShowsEachImagesPageAndARightClickTogglesNone) {
    Start({Document("sprites.ruv", 1), Document("tiles.ruv", 7)});
    CCaptureGroupFrameDlg& dlg = *CCaptureGroupFrameDlg::GetInstance();
    frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.IsOnScreen(); }));
    QComboBox* selector = dlg.GetSourceSelector();
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->count(), 3);

    CRuvo2View* first = GetViewManager()->GetView(0);
    CRuvo2View* second = GetViewManager()->GetView(1);
    EXPECT_TRUE(EntryShowsPageOf(*selector, 1, *first));
    EXPECT_TRUE(EntryShowsPageOf(*selector, 2, *second));
    EXPECT_FALSE(EntryShowsPageOf(*selector, 0, *first)) << "無し shows its own image";

    CCaptureGroupGroupData& data = *dlg.GetDocuments().GetCurrentGroupData();
    selector->activated(2);
    ASSERT_EQ(data.GetSourceView(), second);
    QTest::mouseClick(selector, Qt::RightButton);
    QApplication::processEvents();
    EXPECT_EQ(data.GetSourceView(), nullptr);
    QTest::mouseClick(selector, Qt::RightButton);
    QApplication::processEvents();
    EXPECT_EQ(data.GetSourceView(), second);
    EXPECT_EQ(selector->currentIndex(), 2);
    dlg.OnCommand(CCaptureGroupFrameDlg::ID_UNDO);
    EXPECT_EQ(data.GetSourceView(), nullptr) << "each toggle is a step";
}

// The right click brings back the image it switched away from, also after
// an image listed before it closed; once that image closes it brings none.
TEST_F(CaptureGroupWindow, TheImageSelectorsToggleFollowsItsImage) {
    Start({Document("a.ruv", 1), Document("b.ruv", 2), Document("c.ruv", 3)});
    CCaptureGroupFrameDlg& dlg = *CCaptureGroupFrameDlg::GetInstance();
    frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.IsOnScreen(); }));
    QComboBox* selector = dlg.GetSourceSelector();
    ASSERT_EQ(selector->count(), 4);
    CRuvo2View* a = GetViewManager()->GetView(0);
    CRuvo2View* b = GetViewManager()->GetView(1);
    CCaptureGroupGroupData& data = *dlg.GetDocuments().GetCurrentGroupData();
    const auto close = [&](CRuvo2View* view) {
        const int left = GetViewManager()->GetViewCount() - 1;
        app->GetDocTemplate()->GetFrames(view->GetDocument())[0]->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return selector->count() == left + 1; }));
        QApplication::processEvents();  // the window's own refresh of the selector
    };
    const auto rightClick = [&] {
        QTest::mouseClick(selector, Qt::RightButton);
        QApplication::processEvents();
    };

    selector->activated(2);
    ASSERT_EQ(data.GetSourceView(), b);
    rightClick();
    ASSERT_EQ(data.GetSourceView(), nullptr);
    close(a);
    rightClick();
    EXPECT_EQ(data.GetSourceView(), b);
    EXPECT_EQ(selector->currentIndex(), 1);

    rightClick();
    ASSERT_EQ(data.GetSourceView(), nullptr);
    const size_t steps = data.GetCommandList().GetUndoCount();
    close(b);
    rightClick();
    EXPECT_EQ(data.GetSourceView(), nullptr);
    EXPECT_EQ(data.GetCommandList().GetUndoCount(), steps);
}

// After an add, paste, duplicate, undo or redo the new current row is scrolled into view.
TEST_F(CaptureGroupWindow, TheCurrentGroupStaysInViewAfterEachCommand) {
    Start({Document("sprites.ruv")});
    CCaptureGroupFrameDlg& dlg = *CCaptureGroupFrameDlg::GetInstance();
    frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.IsOnScreen(); }));
    dlg.resize(dlg.width(), 260);
    QApplication::processEvents();
    CCaptureGroupGroupData& data = *dlg.GetDocuments().GetCurrentGroupData();
    CCaptureGroupListWnd& groups = dlg.GetList(Kind::group);
    const auto shown = [&](int item) {
        CRect r;
        return groups.GetCellRect(r, item, 0) && r.top >= groups.GetHeaderOffset() && r.bottom < groups.height();
    };
    const auto current = [&] { return data.GetGroups().GetCurrentIndex(); };

    for (int i = 0; i < 9; ++i) {
        dlg.OnCommand(CCaptureGroupFrameDlg::ID_ADD);
        EXPECT_TRUE(shown(current())) << "add " << i;
    }
    ASSERT_EQ(data.GetGroupCount(), 9);
    ASSERT_TRUE(groups.VerticalBar()->isVisible()) << "the list must be longer than its window";

    groups.VerticalBar()->setValue(0);
    ASSERT_FALSE(shown(8));
    dlg.OnCommand(CCaptureGroupFrameDlg::ID_UNDO);
    EXPECT_TRUE(shown(current())) << "undo";
    groups.VerticalBar()->setValue(0);
    dlg.OnCommand(CCaptureGroupFrameDlg::ID_REDO);
    EXPECT_EQ(current(), 8);
    EXPECT_TRUE(shown(8)) << "redo";

    // The last row clicked makes the group list the one the edit commands act on.
    groups.VerticalBar()->setValue(groups.VerticalBar()->maximum());
    QTest::mouseClick(&groups, Qt::LeftButton, Qt::NoModifier, CellCentre(groups, 8, 0));
    ASSERT_EQ(current(), 8);
    dlg.OnCommand(33794);
    for (const auto& [name, command] : {std::pair{"duplicate", 33797}, std::pair{"paste", 33795}}) {
        groups.VerticalBar()->setValue(0);
        ASSERT_FALSE(shown(current())) << name;
        dlg.OnCommand(command);
        EXPECT_TRUE(shown(current())) << name;
    }
    EXPECT_EQ(data.GetGroupCount(), 11);
}

TEST_F(CaptureGroupWindow, ANarrowWindowStacksItsRowsAndTheSplitterKeepsItsLimits) {
    Start({Document("sprites.ruv")});
    CCaptureGroupFrameDlg& dlg = *CCaptureGroupFrameDlg::GetInstance();
    frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.IsOnScreen(); }));
    CCaptureGroupListWnd& groups = dlg.GetList(Kind::group);
    dlg.resize(700, 400);
    QApplication::processEvents();
    QToolBar* searchBar = dlg.GetSearchBar();
    ASSERT_NE(searchBar, nullptr);
    const int wideTabsTop = dlg.GetModeTabs().geometry().top();
    const int wideSearchTop = searchBar->geometry().top();
    dlg.resize(140, 400);
    QApplication::processEvents();
    EXPECT_GT(dlg.GetModeTabs().geometry().top(), wideTabsTop);
    EXPECT_GT(searchBar->geometry().top() - dlg.GetDocumentTabs().geometry().top(),
              wideSearchTop - dlg.GetDocumentTabs().geometry().top() + 0);
    EXPECT_EQ(searchBar->geometry().left(), groups.geometry().left());

    dlg.resize(400, 400);
    QApplication::processEvents();
    dlg.OnSplitterMoved(nullptr, QRect(0, 0, 3, 10));
    EXPECT_EQ(groups.width(), 10);
    dlg.OnSplitterMoved(nullptr, QRect(1000, 0, 3, 10));
    EXPECT_EQ(dlg.GetList(Kind::part).geometry().right() + 1 - groups.geometry().right() - 1, 13);
}

// Frame batch: "+10" in X moves every frame (clamped at 8000) in one step; a
// delay-only batch leaves X 9000 and an X batch leaves an unaligned delay.
TEST_F(CaptureGroupWindow, FrameBatchFromTheMenuChangesOnlyTheGivenValues) {
    Start();
    CCaptureGroupFrameDlg& dlg = *CCaptureGroupFrameDlg::GetInstance();
    ASSERT_TRUE(frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.IsOnScreen(); }));
    dlg.SetMode(true);
    CDummyCmdUI none(34035);
    dlg.UpdateCommandUI(none);
    EXPECT_FALSE(none.m_enabled) << "no frames";
    for (int i = 0; i < 3; ++i) dlg.OnCommand(CCaptureGroupFrameDlg::ID_ADD);
    dlg.OnCommand(33068);  // 1/60 s
    CCaptureGroupSequenceData& sequence = *dlg.GetDocuments().GetCurrentSequenceData();
    ASSERT_EQ(sequence.GetFrameCount(), 3);
    const int xs[] = {0, 7995, 9000};
    for (int i = 0; i < 3; ++i) {
        sequence.GetFrame(i)->m_groupIndex = 0;
        sequence.GetFrame(i)->m_x = CFrameInt(xs[i]);
        sequence.GetFrame(i)->SetDelayRaw(i == 1 ? 250 : 500);
    }
    const auto x = [&](int i) { return sequence.GetFrame(i)->m_x.GetValue(); };
    const auto delay = [&](int i) { return sequence.GetFrame(i)->GetDelayRaw(); };
    CCaptureCommandList& commands = sequence.GetCommandList();
    const size_t steps = commands.GetUndoCount();

    RunBatchFromMenu(dlg, {{QStringLiteral("edit1135"), QStringLiteral("+10")}});
    EXPECT_EQ(x(0), 10);
    EXPECT_EQ(x(1), 8000);
    EXPECT_EQ(x(2), 8000);
    EXPECT_EQ(delay(1), 250) << "an X batch leaves the delays as they are";
    EXPECT_EQ(commands.GetUndoCount(), steps + 1);
    QTest::keyClick(&dlg, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(x(0), 0);
    EXPECT_EQ(x(2), 9000);

    RunBatchFromMenu(dlg, {{QStringLiteral("edit1108"), QStringLiteral("+1")}});
    EXPECT_EQ(x(2), 9000) << "a delay-only batch leaves X alone";
    EXPECT_EQ(delay(0), 600);
    EXPECT_EQ(delay(1), 300);
    EXPECT_EQ(commands.GetUndoCount(), steps + 1);

    // Nothing to change records nothing; Cancel changes nothing.
    RunBatchFromMenu(dlg, {{QStringLiteral("edit1134"), QStringLiteral("-1")}});
    RunBatchFromMenu(dlg, {});
    EXPECT_EQ(commands.GetUndoCount(), steps + 1);
    EXPECT_EQ(sequence.GetFrame(0)->m_groupIndex, 0);
}

// Part batch: with the group list active every unlocked part of the selected
// groups; with the part list active the selected parts. Select children picks
// a part group's members.
TEST_F(CaptureGroupWindow, PartBatchAndSelectChildren) {
    Start();
    CCaptureGroupFrameDlg& dlg = *CCaptureGroupFrameDlg::GetInstance();
    ASSERT_TRUE(frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.IsOnScreen(); }));
    CCaptureGroupGroupData& data = *dlg.GetDocuments().GetCurrentGroupData();
    const std::vector<std::vector<int>> pages = {{3, 1, 0}, {2}, {7}};
    for (const std::vector<int>& groupPages : pages) {
        CCaptureGroupGroup& group = *data.GetGroup(data.AddGroup());
        for (int page : groupPages) {
            auto* part = new CCaptureGroupPart;
            part->m_srcRect = CRect(0, 0, 2, 2);
            part->m_pageIndex = page;
            group.AppendPart(part);
        }
    }
    data.GetGroup(0)->GetPart(1)->m_lock = 1;
    data.GetGroups().SetCurrentIndex(0);
    dlg.RefreshAll();
    const auto page = [&](int g, int p) { return data.GetGroup(g)->GetPart(p)->m_pageIndex; };
    CCaptureGroupListWnd& groups = dlg.GetList(Kind::group);
    CCaptureGroupListWnd& parts = dlg.GetList(Kind::part);
    QTest::mouseClick(&groups, Qt::LeftButton, Qt::NoModifier, CellCentre(groups, 0, 0));
    QTest::mouseClick(&groups, Qt::LeftButton, Qt::ControlModifier, CellCentre(groups, 1, 0));
    ASSERT_TRUE(groups.IsActiveList());

    RunBatchFromMenu(dlg, {{QStringLiteral("edit1477"), QStringLiteral("*2")}});
    EXPECT_EQ(page(0, 0), 6);
    EXPECT_EQ(page(0, 1), 1) << "locked";
    EXPECT_EQ(page(1, 0), 4);
    EXPECT_EQ(page(2, 0), 7) << "not selected";
    QTest::keyClick(&dlg, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(page(0, 0), 3);

    QTest::mouseClick(&groups, Qt::LeftButton, Qt::NoModifier, CellCentre(groups, 0, 0));
    QTest::mouseClick(&parts, Qt::LeftButton, Qt::NoModifier, CellCentre(parts, 0, 0));
    ASSERT_TRUE(parts.IsActiveList());
    RunBatchFromMenu(dlg, {{QStringLiteral("edit1477"), QStringLiteral("-5")}});
    EXPECT_EQ(page(0, 0), 0);
    EXPECT_EQ(page(1, 0), 2) << "only the selected part";

    // Part 0 heads a part group of parts 1 and 2.
    CBaseDataPtrArray& groupParts = data.GetGroup(0)->GetParts();
    const auto selectChildren = [&] {
        CDummyCmdUI ui(33934);
        dlg.UpdateCommandUI(ui);
        return ui.m_enabled;
    };
    EXPECT_FALSE(selectChildren()) << "no part group";
    data.GetGroup(0)->GetPart(1)->SetGrouped(true);
    data.GetGroup(0)->GetPart(2)->SetGrouped(true);
    data.GetGroup(0)->GetPart(0)->SetGroupOpen(true);
    dlg.RefreshAll();
    ASSERT_TRUE(selectChildren());
    dlg.OnCommand(33934);
    std::vector<unsigned> selected;
    groupParts.GetSelectedIndices(selected);
    EXPECT_EQ(selected, (std::vector<unsigned>{0, 1, 2}));
}

// The File menu gathers the import and the recent files in their own
// sub-menus, and the menus show the window's own keys.
TEST_F(CaptureGroupWindow, FileSubMenusAndTheWindowsKeys) {
    Start();
    CCaptureGroupFrameDlg& dlg = *CCaptureGroupFrameDlg::GetInstance();
    ASSERT_NE(dlg.GetMenuBar(), nullptr);
    QMenu* file = dlg.GetMenuBar()->actions().value(0)->menu();
    ASSERT_NE(file, nullptr);
    std::map<QString, QMenu*> subMenus;
    for (QAction* action : file->actions()) {
        EXPECT_NE(action->data().toInt(), 34055);
        EXPECT_NE(action->data().toInt(), CCaptureGroupFrameDlg::ID_RECENT_FIRST);
        if (action->menu()) subMenus[action->text().section(QLatin1Char('\t'), 0, 0)] = action->menu();
    }
    QMenu* import = subMenus[QString::fromUtf8("インポート(&I)")];
    QMenu* recent = subMenus[QString::fromUtf8("最近使ったファイル(&H)")];
    ASSERT_NE(import, nullptr);
    ASSERT_NE(recent, nullptr);
    ASSERT_EQ(import->actions().size(), 1);
    EXPECT_EQ(import->actions()[0]->data().toInt(), 34055);
    // Two recent files give two items in their sub-menu.
    dlg.GetDocuments().GetRecentFiles().Add(dir.File("a.cgg"));
    dlg.GetDocuments().GetRecentFiles().Add(dir.File("b.cgg"));
    emit recent->aboutToShow();
    std::vector<int> ids;
    for (QAction* action : recent->actions()) ids.push_back(action->data().toInt());
    EXPECT_EQ(ids,
              (std::vector<int>{CCaptureGroupFrameDlg::ID_RECENT_FIRST, CCaptureGroupFrameDlg::ID_RECENT_FIRST + 1}));

    std::map<int, QString> texts = MenuTexts(dlg.GetMenuBar());
    const std::pair<int, const char*> keys[] = {{33791, "Ctrl+Z"}, {33793, "Ctrl+X"}, {33796, "Del"},
                                                {33810, "Ctrl+A"}, {33922, "Ins"},    {33806, "F5"}};
    for (auto [id, key] : keys) {
        ASSERT_TRUE(texts.count(id)) << id;
        EXPECT_TRUE(texts[id].endsWith(QStringLiteral("\t") + QString::fromUtf8(key))) << texts[id].toStdString();
    }
}

// Take-in ends from the 33801 button, from 33925 pressed again, on showing
// the sequence mode and when the window is hidden; the views get the tool
// they had before. Another tool chosen in the main frame unticks 33925 at once.
TEST_F(CaptureGroupWindow, TakeInEndsAndTheViewsGetTheirToolBack) {
    Start({Document("sprites.ruv")});
    CCaptureGroupFrameDlg& dlg = *CCaptureGroupFrameDlg::GetInstance();
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CRuvo2View& view = window->GetView();
    const auto show = [&] {
        if (!dlg.IsOnScreen()) {
            ASSERT_TRUE(frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.IsOnScreen(); }));
        dlg.SetMode(false);
    };
    show();
    auto* bar = dynamic_cast<CRuvo2ToolBar*>(dlg.GetToolBars().at(1));
    ASSERT_NE(bar, nullptr);
    QToolButton* start = bar->GetButton(CCaptureGroupFrameDlg::ID_TAKE_IN);
    QToolButton* end = bar->GetButton(CCaptureGroupFrameDlg::ID_TAKE_IN_END);
    ASSERT_TRUE(start && end);
    const std::vector<TakeInEnd> ends = {
        {"end button", [&] { QTest::mouseClick(end, Qt::LeftButton); }},
        {"start again", [&] { QTest::mouseClick(start, Qt::LeftButton); }},
        {"sequence mode", [&] { QTest::mouseClick(&dlg.GetModeTabs(), Qt::LeftButton, Qt::NoModifier, dlg.GetModeTabs().tabRect(1).center()); }},
        {"hidden", [&] { dlg.ShowFloatingWindow(false, false); }},
    };
    ASSERT_NO_FATAL_FAILURE(CheckTakeInEnds(view, start, end, kToolCaptureGroupFrame, show, ends));

    // The undo item names the step it takes back.
    QTest::mouseClick(start, Qt::LeftButton);
    DragCells(*window, {2, 3}, {9, 7});
    QToolButton* undoButton = nullptr;
    for (QToolBar* each : dlg.GetToolBars())
        if (auto* own = dynamic_cast<CRuvo2ToolBar*>(each); own && !undoButton)
            undoButton = own->GetButton(CCaptureGroupFrameDlg::ID_UNDO);
    ASSERT_NE(undoButton, nullptr);
    EXPECT_TRUE(undoButton->isEnabled()) << "at once after the drag";
    EXPECT_TRUE(TabText(dlg).endsWith(QStringLiteral(" *"))) << TabText(dlg).toStdString();
    QMenu* edit = dlg.GetMenuBar()->actions().value(1)->menu();
    emit edit->aboutToShow();
    QAction* undo = FindCommand(edit, CCaptureGroupFrameDlg::ID_UNDO);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->text(), QString::fromUtf8("元に戻す(&U) - 取り込み\tCtrl+Z"));
}

// The take-in button follows whether an image view is active: opening the
// first image enables it at once, closing the last one greys it; greyed, the
// command runs nothing.
TEST_F(CaptureGroupWindow, TheTakeInButtonFollowsTheActiveImage) {
    Start();
    CCaptureGroupFrameDlg& dlg = *CCaptureGroupFrameDlg::GetInstance();
    ASSERT_TRUE(frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.IsOnScreen(); }));
    dlg.SetMode(false);
    auto* bar = dynamic_cast<CRuvo2ToolBar*>(dlg.GetToolBars().at(1));
    ASSERT_NE(bar, nullptr);
    QToolButton* start = bar->GetButton(CCaptureGroupFrameDlg::ID_TAKE_IN);
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->isEnabled());
    app->OpenDocumentFile(Document("sprites.ruv"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return GetViewManager()->GetActiveView() != nullptr; }));
    QApplication::processEvents();
    EXPECT_TRUE(start->isEnabled());
    // Greyed in the sequence mode, it runs nothing from a button that still
    // shows the state before.
    dlg.SetMode(true);
    CDummyCmdUI state(CCaptureGroupFrameDlg::ID_TAKE_IN);
    dlg.UpdateCommandUI(state);
    EXPECT_FALSE(state.m_enabled);
    dlg.OnCommand(CCaptureGroupFrameDlg::ID_TAKE_IN);
    EXPECT_NE(GetViewManager()->GetActiveToolIndex(), kToolCaptureGroupFrame);
    dlg.SetMode(false);
    frame->GetActiveFrame()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return GetViewManager()->GetViewCount() == 0; }));
    EXPECT_FALSE(start->isEnabled());
}

// Only the active list frames its focused cell, and only while the window is
// the active one.
TEST_F(CaptureGroupWindow, TheActiveListFramesItsCellWhileTheWindowIsActive) {
    Start({Document("sprites.ruv")});
    CCaptureGroupFrameDlg& dlg = TakeIn();
    dlg.OnCommand(CCaptureGroupFrameDlg::ID_TAKE_IN_END);
    CCaptureGroupListWnd& groups = dlg.GetList(Kind::group);
    CCaptureGroupListWnd& parts = dlg.GetList(Kind::part);
    const QColor frameColour = SysColor(COLOR_HIGHLIGHTTEXT);
    // The dotted frame on the top edge of the current cell.
    const auto framed = [&](CCaptureGroupListWnd& list) {
        CRect r;
        EXPECT_TRUE(list.GetCellRect(r, 0, list.m_currentColumn));
        const QImage shot = list.grab().toImage();
        for (int x = r.left; x < r.left + 4; ++x)
            if (shot.pixelColor(x, r.top) == frameColour) return true;
        return false;
    };
    QTest::mouseClick(&parts, Qt::LeftButton, Qt::NoModifier, CellCentre(parts, 0, 2));
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.isActiveWindow(); }));
    ASSERT_TRUE(parts.IsActiveList());
    EXPECT_TRUE(framed(parts));
    // The group list becomes the active one: the frame goes with it.
    QTest::mouseClick(&groups, Qt::LeftButton, Qt::NoModifier, CellCentre(groups, 0, 2));
    ASSERT_TRUE(groups.IsActiveList());
    EXPECT_TRUE(framed(groups));
    EXPECT_FALSE(framed(parts));
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.isActiveWindow(); }));
    EXPECT_FALSE(framed(groups));
}

// The Edit menu's reference point of destinations runs its command without a
// refusal message, is ticked by the group data's mode and left alone in
// sequence mode; select children and the floating-window switches are there.
TEST_F(CaptureGroupWindow, TheMenusOfferTheReferencePointSelectChildrenAndTheWindowSwitches) {
    Start();
    CCaptureGroupFrameDlg& dlg = *CCaptureGroupFrameDlg::GetInstance();
    ASSERT_TRUE(frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.IsOnScreen(); }));
    QMenuBar* menus = dlg.GetMenuBar();
    ASSERT_NE(menus, nullptr);
    QMenu* edit = menus->actions().value(1)->menu();
    QMenu* view = menus->actions().value(3)->menu();
    ASSERT_TRUE(edit && view);
    EXPECT_NE(FindCommand(edit, 33934), nullptr);
    for (int id : {33572, 32972, 33745}) EXPECT_NE(FindCommand(view, id), nullptr) << id;
    // Items with an image show their check as a sunken image box.
    dlg.SetMode(false);
    emit view->aboutToShow();
    EXPECT_TRUE(FindCommand(view, CCaptureGroupFrameDlg::ID_GROUP_MODE)->isChecked());
    EXPECT_FALSE(FindCommand(view, CCaptureGroupFrameDlg::ID_SEQUENCE_MODE)->isChecked());
    QMenu* base = SubMenu(edit->actions(), "表示先座標の基準(&B)");
    ASSERT_NE(base, nullptr);
    QAction* topLeft = FindCommand(base, CCaptureGroupFrameDlg::ID_BASE_TOP_LEFT);
    QAction* centre = FindCommand(base, CCaptureGroupFrameDlg::ID_BASE_CENTER);
    ASSERT_TRUE(topLeft && centre);

    CCaptureGroupGroupData& data = *dlg.GetDocuments().GetCurrentGroupData();
    const size_t steps = data.GetCommandList().GetUndoCount();
    emit base->aboutToShow();
    EXPECT_TRUE(topLeft->isChecked());
    EXPECT_FALSE(centre->isChecked());
    centre->trigger();
    EXPECT_EQ(data.GetCoordinateSystem().GetMode(), 1);
    EXPECT_EQ(data.GetCommandList().GetUndoCount(), steps + 1);
    emit base->aboutToShow();
    EXPECT_TRUE(centre->isChecked());
    EXPECT_FALSE(topLeft->isChecked());
    // The mode already set refuses quietly.
    centre->trigger();
    EXPECT_EQ(data.GetCommandList().GetUndoCount(), steps + 1);
    EXPECT_TRUE(host.boxes.empty());
    QTest::keyClick(&dlg, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(data.GetCoordinateSystem().GetMode(), 0);

    dlg.SetMode(true);
    emit base->aboutToShow();
    EXPECT_FALSE(topLeft->isEnabled());
    EXPECT_FALSE(centre->isEnabled());
    EXPECT_FALSE(topLeft->isChecked());
}

// The search bar holds the search box and its two buttons; a name typed in
// the box is found forwards and backwards, wrapping round.
TEST_F(CaptureGroupWindow, TheSearchBarFindsAGroupByName) {
    Start();
    CCaptureGroupFrameDlg& dlg = *CCaptureGroupFrameDlg::GetInstance();
    ASSERT_TRUE(frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.IsOnScreen(); }));
    CCaptureGroupGroupData& data = *dlg.GetDocuments().GetCurrentGroupData();
    for (const char* name : {"walk", "run", "walk back", "jump"}) data.GetGroup(data.AddGroup())->m_name = name;
    data.GetGroups().SetCurrentIndex(0);
    dlg.RefreshAll();
    auto* bar = dynamic_cast<CRuvo2ToolBar*>(dlg.GetSearchBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(dlg.GetSearchBox().parentWidget(), bar);
    QToolButton* next = bar->GetButton(CCaptureGroupFrameDlg::ID_FIND_NEXT);
    QToolButton* previous = bar->GetButton(CCaptureGroupFrameDlg::ID_FIND_PREV);
    ASSERT_TRUE(next && previous);
    EXPECT_LT(dlg.GetSearchBox().geometry().right(), next->geometry().left());

    QLineEdit* edit = dlg.GetSearchBox().lineEdit();
    QTest::keyClicks(edit, QStringLiteral("walk"));
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(data.GetGroups().GetCurrentIndex(), 2);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(data.GetGroups().GetCurrentIndex(), 0);
    QTest::mouseClick(previous, Qt::LeftButton);
    EXPECT_EQ(data.GetGroups().GetCurrentIndex(), 2);
    edit->setText(QStringLiteral("jump"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(data.GetGroups().GetCurrentIndex(), 3);
    // Hidden with its View item, the bar takes the box along.
    ASSERT_TRUE(dlg.OnCommand(CCaptureGroupFrameDlg::ID_SEARCH_BAR));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(dlg.GetSearchBox().isVisible());
}

// A right click on a document tab makes its document current and offers
// 閉じる and キャンセル; 閉じる closes that document. The mode tabs show
// their pictures.
TEST_F(CaptureGroupWindow, ATabsRightClickMenuClosesItsDocument) {
    Start();
    CCaptureGroupFrameDlg& dlg = *CCaptureGroupFrameDlg::GetInstance();
    ASSERT_TRUE(frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.IsOnScreen(); }));
    for (int tab = 0; tab < 2; ++tab) EXPECT_FALSE(dlg.GetModeTabs().tabIcon(tab).isNull()) << tab;
    ASSERT_TRUE(dlg.OnCommand(CCaptureGroupFrameDlg::ID_NEW));
    CDragTabCtrl& tabs = dlg.GetDocumentTabs();
    CCaptureGroupMode& mode = dlg.GetDocuments().GetActiveMode();
    ASSERT_EQ(tabs.count(), 2);
    ASSERT_EQ(mode.GetCurrentIndex(), 1);
    const CCaptureBaseData* second = mode.GetDocument(1);

    const auto rightClick = [&](int tab, int choose) {
        std::vector<int> offered;
        OnPopup([&](QMenu& popup) {
            for (QAction* action : popup.actions())
                if (!action->isSeparator()) offered.push_back(action->data().toInt());
            for (QAction* action : popup.actions())
                if (action->data().toInt() == choose) {
                    QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.actionGeometry(action).center());
                    return;
                }
            popup.close();
        });
        const QPoint at = tabs.tabRect(tab).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, tabs.mapToGlobal(at));
        QApplication::sendEvent(&tabs, &event);
        return offered;
    };
    EXPECT_EQ(rightClick(0, 33265), (std::vector<int>{33707, 33265}));
    EXPECT_EQ(mode.GetCurrentIndex(), 0);
    EXPECT_EQ(tabs.count(), 2);
    rightClick(0, 33707);
    ASSERT_EQ(tabs.count(), 1);
    EXPECT_EQ(mode.GetDocument(0), second);
}

// A document tab dragged onto another with the mouse moves its document
// there and stays the shown one.
TEST_F(CaptureGroupWindow, ADraggedTabMovesItsDocument) {
    CCaptureGroupFrameDlg& dlg = ShowWithThreeDocuments();
    CDragTabCtrl& tabs = dlg.GetDocumentTabs();
    CCaptureGroupMode& mode = dlg.GetDocuments().GetActiveMode();
    ASSERT_EQ(tabs.count(), 3);
    std::vector<QString> before;
    for (int i = 0; i < tabs.count(); ++i) before.push_back(tabs.tabText(i));
    const CCaptureBaseData* first = mode.GetDocument(0);
    const auto centre = [&](int tab) { return tabs.tabRect(tab).center(); };

    QTest::mouseClick(&tabs, Qt::LeftButton, Qt::NoModifier, centre(0));
    EXPECT_EQ(mode.GetCurrentIndex(), 0);
    QTest::mousePress(&tabs, Qt::LeftButton, Qt::NoModifier, centre(0));
    QTest::mouseMove(&tabs, centre(0) + QPoint(12, 0));
    QTest::mouseMove(&tabs, centre(2));
    // While dragging, the tab under the pointer is selected and its document shown.
    EXPECT_EQ(tabs.currentIndex(), 2);
    EXPECT_EQ(mode.GetCurrentIndex(), 2);
    EXPECT_NE(mode.GetDocument(mode.GetCurrentIndex()), first);
    QTest::mouseRelease(&tabs, Qt::LeftButton, Qt::NoModifier, centre(2));
    QApplication::processEvents();

    std::vector<QString> after;
    for (int i = 0; i < tabs.count(); ++i) after.push_back(tabs.tabText(i));
    EXPECT_EQ(after, (std::vector<QString>{before[1], before[2], before[0]}));
    EXPECT_EQ(tabs.currentIndex(), 2);
    EXPECT_EQ(mode.GetCurrentIndex(), 2);
    EXPECT_EQ(mode.GetDocument(2), first);
}

// A right press during a document-tab drag only cancels it: the pressed
// document is shown again, nothing moves and no tab menu opens. A right
// click afterwards opens the menu on its tab as before.
TEST_F(CaptureGroupWindow, ARightPressThatCancelsATabDragDoesNothingElse) {
    CCaptureGroupFrameDlg& dlg = ShowWithThreeDocuments();
    CDragTabCtrl& tabs = dlg.GetDocumentTabs();
    CCaptureGroupMode& mode = dlg.GetDocuments().GetActiveMode();
    ASSERT_EQ(tabs.count(), 3);
    dlg.GetDocuments().ShowDocument(false, 0);
    ASSERT_EQ(tabs.currentIndex(), 0);
    const CCaptureBaseData* first = mode.GetDocument(0);
    std::vector<int> menusOnDocument;
    OnPopup([&](QMenu& popup) {
        menusOnDocument.push_back(mode.GetCurrentIndex());
        popup.close();
    });
    // Pressed as the platform delivers it, so the press brings its context menu event.
    QWindow* window = dlg.windowHandle();
    ASSERT_NE(window, nullptr);
    const auto at = [&](int tab) { return tabs.mapTo(&dlg, tabs.tabRect(tab).center()); };
    QTest::mousePress(window, Qt::LeftButton, {}, at(0));
    QTest::mouseMove(window, at(0) + QPoint(12, 0));
    QTest::mouseMove(window, at(2));
    ASSERT_TRUE(tabs.IsDragging());
    ASSERT_EQ(mode.GetCurrentIndex(), 2);
    QTest::mousePress(window, Qt::RightButton, {}, at(2));
    QTest::mouseRelease(window, Qt::RightButton, {}, at(2));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(2));
    QApplication::processEvents();
    EXPECT_TRUE(menusOnDocument.empty());
    EXPECT_EQ(mode.GetCurrentIndex(), 0);
    EXPECT_EQ(mode.GetDocument(0), first);
    EXPECT_EQ(tabs.currentIndex(), 0);

    QTest::mouseClick(window, Qt::RightButton, {}, at(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menusOnDocument.empty(); }));
    EXPECT_EQ(menusOnDocument, std::vector<int>{1});
}

// A sequence opened or imported while take-in is on shows the sequence mode
// as the mode commands do: take-in ends, the group lists let go of their
// pictures and the frame list takes the focus.
TEST_F(CaptureGroupWindow, ASequenceOpenedOrImportedShowsItsModeAsTheModeCommandsDo) {
    Start({Document("sprites.ruv")});
    CCaptureGroupSequenceData sequence;
    sequence.AppendFrame(new CCaptureGroupFrame);
    ASSERT_TRUE(sequence.SaveFile(dir.File("walk.cgs")));
    ASSERT_TRUE(sequence.ExportXml(dir.File("walk.xml")));
    CCaptureGroupFrameDlg& dlg = TakeIn();
    CRuvo2View& view = ActiveWindow()->GetView();
    CCaptureGroupDocuments& documents = dlg.GetDocuments();
    const struct {
        const char* how;
        std::function<bool()> show;
    } ways[] = {{"opened", [&] { return documents.OpenFile(dir.File("walk.cgs")); }},
                {"imported", [&] { return documents.ImportXmlFile(dir.File("walk.xml")); }}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        dlg.SetMode(false);
        dlg.GetList(Kind::group).setFocus();
        if (view.GetTool()->GetToolIndex() != kToolCaptureGroupFrame) dlg.OnCommand(CCaptureGroupFrameDlg::ID_TAKE_IN);
        ASSERT_EQ(view.GetTool()->GetToolIndex(), kToolCaptureGroupFrame);
        ASSERT_FALSE(dlg.GetList(Kind::group).DisplayDib().isNull());
        ASSERT_TRUE(way.show());
        EXPECT_TRUE(documents.IsSequenceShown());
        EXPECT_NE(view.GetTool()->GetToolIndex(), kToolCaptureGroupFrame);
        EXPECT_TRUE(dlg.GetList(Kind::group).DisplayDib().isNull());
        EXPECT_TRUE(dlg.GetList(Kind::part).DisplayDib().isNull());
        EXPECT_EQ(dlg.focusWidget(), &dlg.GetList(Kind::frame));
    }
}

// 33979 brings the bound image's window to the front; select all needs two
// elements and is ticked when all are selected, deselect all two selected.
TEST_F(CaptureGroupWindow, OpenSourceActivatesTheBoundViewAndTheSelectionCommandsFollowTheirRules) {
    Start({Document("sprites.ruv")});
    CCaptureGroupFrameDlg& dlg = TakeIn();
    CRuvo2View* bound = dlg.GetDocuments().GetCurrentGroupData()->GetSourceView();
    ASSERT_NE(bound, nullptr);
    app->OpenDocumentFile(Document("other.ruv", 2));
    QApplication::processEvents();
    ASSERT_NE(&ActiveWindow()->GetView(), bound);
    CDummyCmdUI open(CCaptureGroupFrameDlg::ID_OPEN_SOURCE);
    dlg.UpdateCommandUI(open);
    ASSERT_TRUE(open.m_enabled);
    ASSERT_TRUE(dlg.OnCommand(CCaptureGroupFrameDlg::ID_OPEN_SOURCE));
    QApplication::processEvents();
    EXPECT_EQ(&ActiveWindow()->GetView(), bound);

    CCaptureGroupListWnd& parts = dlg.GetList(Kind::part);
    QTest::mouseClick(&parts, Qt::LeftButton, Qt::NoModifier, CellCentre(parts, 0, 0));
    const auto state = [&](int id) {
        CDummyCmdUI ui(id);
        dlg.UpdateCommandUI(ui);
        return std::pair(ui.m_enabled, ui.m_checked);
    };
    EXPECT_EQ(state(CCaptureGroupFrameDlg::ID_SELECT_ALL), std::pair(false, false)) << "one part";
    EXPECT_FALSE(state(CCaptureGroupFrameDlg::ID_DESELECT_ALL).first) << "one part";
    DragCells(*ActiveWindow(), {12, 3}, {15, 7});
    ASSERT_EQ(parts.GetItemCount(), 2);
    EXPECT_EQ(state(CCaptureGroupFrameDlg::ID_SELECT_ALL), std::pair(true, false));
    EXPECT_FALSE(state(CCaptureGroupFrameDlg::ID_DESELECT_ALL).first) << "one selected";
    dlg.OnCommand(CCaptureGroupFrameDlg::ID_SELECT_ALL);
    EXPECT_EQ(state(CCaptureGroupFrameDlg::ID_SELECT_ALL), std::pair(true, true));
    EXPECT_TRUE(state(CCaptureGroupFrameDlg::ID_DESELECT_ALL).first);
}

// The part list: Up and Down change the focused number while 33930 is on,
// and move (wrapping with "UDKeyLoop") while it is off; the lock and group
// marks are pictures; a part group has its expander; the frame list's group
// cell picks from the groups' thumbnails.
TEST_F(CaptureGroupWindow, ThePartListsKeysMarksAndExpanderAndTheGroupPicker) {
    Start({Document("sprites.ruv")});
    CCaptureGroupFrameDlg& dlg = TakeIn();
    DragCells(*ActiveWindow(), {12, 3}, {15, 7});
    CCaptureGroupGroup& group = *dlg.GetDocuments().GetCurrentGroupData()->GetGroup(0);
    ASSERT_EQ(group.GetPartCount(), 2);
    CCaptureGroupListWnd& parts = dlg.GetList(Kind::part);
    QTest::mouseClick(&parts, Qt::LeftButton, Qt::NoModifier, CellCentre(parts, 1, 5));
    ASSERT_EQ(group.GetParts().GetCurrentIndex(), 1);

    const int x = group.GetPart(1)->m_dest.x;
    dlg.OnCommand(CCaptureGroupFrameDlg::ID_ARROW_KEY_EDIT);
    parts.m_currentColumn = 5;
    QTest::keyClick(&parts, Qt::Key_Up);
    EXPECT_EQ(group.GetPart(1)->m_dest.x, x + 1);
    QTest::keyClick(&parts, Qt::Key_Down);
    QTest::keyClick(&parts, Qt::Key_Down);
    EXPECT_EQ(group.GetPart(1)->m_dest.x, x - 1);
    EXPECT_EQ(group.GetParts().GetCurrentIndex(), 1);
    dlg.OnCommand(CCaptureGroupFrameDlg::ID_ARROW_KEY_EDIT);
    CIniFile("FloatWnd\\CaptureGroupFrame.ini").WriteBool("PartListWnd", "UDKeyLoop", true);
    QTest::keyClick(&parts, Qt::Key_Down);
    EXPECT_EQ(group.GetParts().GetCurrentIndex(), 0) << "wrapped";
    QTest::keyClick(&parts, Qt::Key_Up);
    EXPECT_EQ(group.GetParts().GetCurrentIndex(), 1) << "wrapped";

    // Part 0 locked, part 1 joined to it: each mark a picture on the row colour.
    QTest::mouseClick(&parts, Qt::LeftButton, Qt::NoModifier, CellCentre(parts, 0, 3));
    QTest::mouseClick(&parts, Qt::LeftButton, Qt::NoModifier, CellCentre(parts, 1, 4));
    ASSERT_TRUE(group.GetPart(0)->m_lock);
    ASSERT_TRUE(group.GetPart(1)->IsGrouped());
    ASSERT_FALSE(GetCommandImageList().GetImage(140).isNull());
    const auto plain = [&](int item, int column) {
        CRect r;
        EXPECT_TRUE(parts.GetCellRect(r, item, column));
        const QImage cell = parts.DisplayDib().copy(r.left, r.top - parts.GetHeaderOffset(), r.Width(), r.Height());
        for (int py = 0; py < cell.height(); ++py)
            for (int px = 0; px < cell.width(); ++px)
                if (cell.pixel(px, py) != cell.pixel(0, 0)) return false;
        return true;
    };
    EXPECT_FALSE(plain(0, 3)) << "locked";
    EXPECT_TRUE(plain(1, 3)) << "not locked";
    EXPECT_FALSE(plain(1, 4)) << "grouped";
    EXPECT_TRUE(plain(0, 4)) << "heads the group";

    // The expander closes the group to its head and opens it again.
    ASSERT_TRUE(parts.HasGroups());
    ASSERT_EQ(parts.GetRowCount(), 2);
    CRect head;
    ASSERT_TRUE(parts.GetCellRect(head, 0, 0));
    const QPoint expander(parts.m_expanderWidth / 2, (head.top + head.bottom) / 2);
    const bool open = group.GetPart(0)->IsGroupOpen();
    QTest::mouseClick(&parts, Qt::LeftButton, Qt::NoModifier, expander);
    EXPECT_NE(group.GetPart(0)->IsGroupOpen(), open);
    EXPECT_EQ(parts.GetRowCount(), open ? 1 : 2);
    QTest::mouseClick(&parts, Qt::LeftButton, Qt::NoModifier, expander);
    EXPECT_EQ(group.GetPart(0)->IsGroupOpen(), open);
    // With Ctrl the expander's click chooses the row and leaves the group as it is.
    const bool selected = group.GetPart(0)->IsSelected();
    QTest::mouseClick(&parts, Qt::LeftButton, Qt::ControlModifier, expander);
    EXPECT_EQ(group.GetPart(0)->IsGroupOpen(), open);
    EXPECT_NE(group.GetPart(0)->IsSelected(), selected);

    dlg.SetMode(true);
    dlg.OnCommand(CCaptureGroupFrameDlg::ID_ADD);
    CCaptureGroupListWnd& frames = dlg.GetList(Kind::frame);
    ASSERT_EQ(frames.GetItemCount(), 1);
    QTest::mouseClick(&frames, Qt::LeftButton, Qt::NoModifier, CellCentre(frames, 0, 3));
    ASSERT_NE(frames.PopupCombo(), nullptr);
    EXPECT_NE(dynamic_cast<CCaptureGroupGroupComboBox*>(frames.PopupCombo()->GetComboBox()), nullptr);
}

// Of the two lists of group mode the active one frames its current cell with
// a dotted line and takes the keys, also while the other list has the focus;
// a click, a wheel turn or a scroll bar makes a list the active one.
TEST_F(CaptureGroupWindow, TheActiveListFramesItsCurrentCellTakesTheKeysAndFollowsScrolling) {
    Start({Document("sprites.ruv")});
    CCaptureGroupFrameDlg& dlg = TakeIn();
    DragCells(*ActiveWindow(), {12, 3}, {15, 7});
    dlg.OnCommand(CCaptureGroupFrameDlg::ID_TAKE_IN_END);
    dlg.OnCommand(CCaptureGroupFrameDlg::ID_ADD);
    CCaptureGroupGroupData& data = *dlg.GetDocuments().GetCurrentGroupData();
    ASSERT_EQ(data.GetGroupCount(), 2);
    CCaptureGroupListWnd& groups = dlg.GetList(Kind::group);
    CCaptureGroupListWnd& parts = dlg.GetList(Kind::part);
    // The frame shows while the window is the active one.
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.isActiveWindow(); }));
    QTest::mouseClick(&groups, Qt::LeftButton, Qt::NoModifier, CellCentre(groups, 0, 0));
    QTest::mouseClick(&parts, Qt::LeftButton, Qt::NoModifier, CellCentre(parts, 0, 0));
    const CBaseDataPtrArray& partArray = data.GetGroup(0)->GetParts();
    ASSERT_EQ(partArray.GetSize(), 2);
    ASSERT_EQ(partArray.GetCurrentIndex(), 0);
    ASSERT_TRUE(parts.IsActiveList());

    // Dots of the highlight text colour on the edge of a list's current cell
    // (the texts keep their margins, so only a frame reaches the edge).
    const auto frameDots = [](CCaptureGroupListWnd& list, int column) {
        list.m_currentColumn = column;
        list.Refresh();
        CRect r;
        EXPECT_TRUE(list.GetCellRect(r, list.GetItemArray()->GetCurrentIndex(), column));
        const QImage cell = list.DisplayDib().copy(r.left, r.top - list.GetHeaderOffset(), r.Width(), r.Height());
        const QRgb dot = SysColor(COLOR_HIGHLIGHTTEXT).rgb() & 0xFFFFFF;
        int n = 0;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x) {
                const bool edge = x == 0 || y == 0 || x == cell.width() - 1 || y == cell.height() - 1;
                n += edge && (cell.pixel(x, y) & 0xFFFFFF) == dot;
            }
        return std::pair{n, (r.Width() + r.Height()) / 3};
    };
    auto [dots, least] = frameDots(parts, 5);
    EXPECT_GT(dots, least);
    EXPECT_EQ(frameDots(groups, 2).first, 0);

    groups.setFocus();
    QTest::keyClick(&groups, Qt::Key_Down);
    EXPECT_EQ(partArray.GetCurrentIndex(), 1);
    EXPECT_EQ(data.GetGroups().GetCurrentIndex(), 0);

    QTest::mouseClick(&groups, Qt::LeftButton, Qt::NoModifier, CellCentre(groups, 0, 0));
    ASSERT_TRUE(groups.IsActiveList());
    std::tie(dots, least) = frameDots(groups, 2);
    EXPECT_GT(dots, least);
    EXPECT_EQ(frameDots(parts, 5).first, 0);

    // A wheel turn or a scroll bar makes a list the active one, as a click does.
    QWheelEvent wheel(QPointF(5, 5), parts.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&parts, &wheel);
    EXPECT_TRUE(parts.IsActiveList());
    QTest::mouseClick(&groups, Qt::LeftButton, Qt::NoModifier, CellCentre(groups, 0, 0));
    ASSERT_TRUE(groups.IsActiveList());
    parts.HorizontalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_TRUE(parts.IsActiveList());
}

}  // namespace

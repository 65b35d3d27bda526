/*
 * Checks the bars around the document area: the status bar's panes, the window tabs, the window
 * list dialog and the combo box of open views. One fixture builds status bars on their own to test
 * slots, widths and icons. The other starts the whole frame, opens documents and compares what the
 * bars show with the list of open views. Changes reach the bars through commands, simulated input
 * or published change events. Some refreshes happen at once and others only after an event round,
 * so where a test calls processEvents, or leaves it out, is part of what it checks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "app/CCommandRouter.h"
#include "app/CDocTemplate.h"
#include "app/CMainFrame.h"
#include "app/CQtHost.h"
#include "app/CRuvo2App.h"
#include "app/CToolBarManager.h"
#include "app/CWindowBar.h"
#include "app/CWindowListDlg.h"
#include "controls/CRuvo2StatusBar.h"
#include "effects/ui/CReduceColorDlg.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "core/ChangeNotifications.h"
#include "core/DpiInfo.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ui/CViewComboBox.h"

namespace {

using apptest::AppFrameTest;
using apptest::AppTest;

// The second number of a row is the pane's width at 96 dpi, with -1 for a pane whose width the bar
// decides. A pane's place in this table is its slot number, which the tests use to address it.
const std::vector<StatusPaneRow> kPanes = {
    {0, -1, -1}, {130, 116, 40}, {132, 130, 22}, {133, 120, 10}, {135, 120, 11}, {136, 120, 9},
};

// The screen's dpi is global state. The fixture copies it before a test and writes it back
// afterwards, so a test may change it without affecting later ones.
class StatusBarAtDpi : public AppTest {
protected:
    StatusBarAtDpi() : saved(GetDpiInfo()) {}
    ~StatusBarAtDpi() override { GetDpiInfo() = saved; }
    DpiInfo saved;
};

TEST_F(StatusBarAtDpi, PanesKeepTheirSlotsWhileHiddenAndScaleWithTheScreen) {
    GetDpiInfo().screenDpi = 144;
    CRuvo2StatusBar bar;
    ASSERT_TRUE(bar.CreateWithPanes(kPanes));
    EXPECT_EQ(bar.GetShownPaneCount(), 6);
    // 116 units at 144 dpi give 116 * 144 / 96 = 174 pixels.
    EXPECT_EQ(bar.GetPaneWidget(1)->maximumWidth(), 174);
    EXPECT_EQ(bar.GetPaneText(1), "座標");
    // ShowPane reports whether the pane's state changed, so showing a visible pane gives false and
    // hiding it gives true.
    EXPECT_FALSE(bar.ShowPane(4, true)) << "already shown";
    EXPECT_TRUE(bar.ShowPane(3, false));
    EXPECT_EQ(bar.GetShownPaneCount(), 6) << "only a rebuild changes the bar";
    bar.RebuildPanes();
    EXPECT_EQ(bar.GetShownPaneCount(), 5);
    // Slots 0, 1, 2, 4 and 5 are left, so slot 4 now sits at position 3. Text is still set by slot
    // number: slot 3 refuses it because it is hidden, and 6 because the slots end at 5.
    EXPECT_EQ(bar.GetPaneIndex(4), 3);
    EXPECT_EQ(bar.GetPaneIndex(3), -1);
    EXPECT_FALSE(bar.SetPaneTextAt(3, "x"));
    EXPECT_TRUE(bar.SetPaneTextAt(4, "1/2, p"));
    EXPECT_EQ(bar.GetPaneText(4), "1/2, p");
    EXPECT_FALSE(bar.SetPaneTextAt(6, "x"));
}

TEST_F(StatusBarAtDpi, APaneTheBarSizesGetsNeitherWidthNorIcon) {
    CRuvo2StatusBar bar;
    // Row 1 names an icon but has width -1, and gets neither a fixed width nor an icon label. Row
    // 2 differs in having a width, and has its icon.
    ASSERT_TRUE(bar.CreateWithPanes({{0, -1, -1}, {130, -1, 40}, {132, 130, 22}}));
    EXPECT_EQ(bar.GetPaneWidget(1)->maximumWidth(), QWIDGETSIZE_MAX);
    EXPECT_EQ(bar.GetPaneWidget(1)->findChild<QLabel*>(QStringLiteral("icon")), nullptr);
    EXPECT_NE(bar.GetPaneWidget(2)->findChild<QLabel*>(QStringLiteral("icon")), nullptr);
    EXPECT_FALSE(bar.CreateWithPanes({}));

    // The icon set below comes from the command images, so the manager has to be initialised
    // first.
    ASSERT_TRUE(CToolBarManager::Get().Init()) << "the command images";
    CRuvo2StatusBar player;
    ASSERT_TRUE(player.CreateWithPanes({{0, -1, -1}, {210, 90, -1}, {208, 50, -1}}));
    player.SetSecondPaneIcon(12);
    const auto* icon = player.GetPaneWidget(1)->findChild<QLabel*>(QStringLiteral("icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->pixmap().isNull());
    // Three rows less the hidden one leave two panes. Setting the icon after the rebuild finds no
    // second pane and must not bring it back.
    player.ShowPane(1, false);
    player.RebuildPanes();
    player.SetSecondPaneIcon(13);
    EXPECT_EQ(player.GetShownPaneCount(), 2) << "a hidden second pane gets no icon";
}

// Sends one change event for the scope all, as a part of the program would after a change. The
// view travels as an untyped pointer, which lets a test pass an address that belongs to no view.
void Publish(ChangeKind kind, const void* view, const CRuvo2Data* data = nullptr) {
    ChangeEvent event;
    event.kind = kind;
    event.view = view;
    event.data = data;
    event.scope = ChangeScope::all;
    PublishChange(event);
}

class FrameBars : public AppFrameTest {
protected:
    // Runs before the base fixture's destructor, so the application goes while the rest of the
    // fixture still exists.
    ~FrameBars() override { app.reset(); }
    void OpenThree() {
        // Opens a.ruv, b.ruv and c.ruv in this order, so views 0, 1 and 2 belong to a, b and c,
        // and c is left active.
        for (int i = 0; i < 3; ++i) app->OpenDocumentFile(Document(std::string(1, char('a' + i)) + ".ruv", i + 1));
        QApplication::processEvents();
        ASSERT_EQ(Bar().GetViews().size(), 3u);
    }
    // Closed windows are deleted later; the test waits for it.
    static void Settle() {
        QApplication::processEvents();
        // A plain processEvents can leave deferred deletions queued when no outer event loop runs,
        // so they are sent explicitly. The round after it handles what the deletions posted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    CWindowBar& Bar() const { return *frame->GetWindowBar(); }
    CRuvo2View* Active() const { return GetViewManager()->GetActiveView(); }
    // Takes the first window of the view's document, which is enough here because the tests open
    // one window per document. The document must still have a window.
    CChildFrame* FrameOf(CRuvo2View* view) const { return app->GetDocTemplate()->GetFrames(view->GetDocument())[0]; }
    QStringList TabTexts() const {
        QStringList texts;
        for (int i = 0; i < Bar().GetTabCtrl()->count(); ++i) texts << Bar().GetTabCtrl()->tabText(i);
        return texts;
    }
    // Titles in the order of the bar's view list. Comparing them with TabTexts shows that tabs and
    // views still run in parallel after a close or a move.
    QStringList ViewTitles() const {
        QStringList titles;
        for (CRuvo2View* view : Bar().GetViews()) titles << QString::fromStdString(view->GetDocument().GetTitle());
        return titles;
    }
    // Sends the event straight to the tab control, with the buttons that would be held at that
    // moment: the pressed one for a press, none for a release, and the left one for a move passed
    // with NoButton, which makes that move a drag.
    void Mouse(QEvent::Type type, Qt::MouseButton button, QPoint point) {
        QWidget* tabs = Bar().GetTabCtrl();
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease
                                          ? Qt::NoButton
                                          : Qt::MouseButtons(button == Qt::NoButton ? Qt::LeftButton : button);
        QMouseEvent event(type, point, tabs->mapToGlobal(point), button, held, Qt::NoModifier);
        QApplication::sendEvent(tabs, &event);
    }
    // Runs once the next modal loop (menu or dialog) is up.
    static void WhenModal(std::function<void()> action) {
        // The timer fires in the next event loop that runs. Call this immediately before the
        // blocking call that opens the menu or dialog; an event round in between would run the
        // action too early.
        QTimer::singleShot(0, [action] { action(); });
    }
};

TEST_F(FrameBars, StatusPanesFollowTheActiveDocument) {
    Start();
    CRuvo2StatusBar* bar = frame->GetStatusBar();
    EXPECT_EQ(bar->GetShownPaneCount(), 3) << "message, position and size";
    app->OpenDocumentFile(Document("a.ruv"));
    QApplication::processEvents();
    EXPECT_EQ(bar->GetPaneText(2), "24 x 16, 4Bit");
    EXPECT_EQ(bar->GetPaneIndex(3), -1);
    SetStatusText("(3, 4)", 1);
    CRuvo2View* first = Active();
    // The layer pane appears only with more than one layer. This second layer brings it up at
    // position 3, with a text that starts with "1/2,".
    ASSERT_TRUE(first->GetDocument().GetData().GetCurrentPage()->AddLayer(1));
    frame->UpdateStatusText();
    EXPECT_EQ(bar->GetPaneIndex(3), 2 + 1);
    EXPECT_EQ(bar->GetPaneText(1), "(3, 4)") << "the position survives the rebuild";
    EXPECT_EQ(bar->GetPaneText(3).substr(0, 4), "1/2,");

    app->OpenDocumentFile(Document("b.ruv", 2));
    QApplication::processEvents();
    EXPECT_NE(Active(), first);
    EXPECT_EQ(bar->GetPaneIndex(3), -1) << "one layer: no layer pane";
    frame->ActivateView(*first);
    QApplication::processEvents();
    EXPECT_EQ(bar->GetPaneIndex(3), 3);

    // With the last document closed nothing is left to show.
    SetStatusText("(5, 6)", 1);
    for (CRuvo2View* view : Bar().GetViews()) {
        view->GetDocument().SetModifiedFlag(false);
        FrameOf(view)->close();
    }
    ASSERT_TRUE(QTest::qWaitFor([this] { return Active() == nullptr; }));
    ASSERT_EQ(Active(), nullptr);
    EXPECT_EQ(bar->GetShownPaneCount(), 3);
    EXPECT_EQ(bar->GetPaneText(1), "");
    EXPECT_EQ(bar->GetPaneText(2), "");
}

// A depth or colour-count step, its undo and its redo each show the depth
// they leave at once.
TEST_F(FrameBars, TheSizePaneFollowsEveryColourDepthStep) {
    Start({apptest::WriteBlankDocument(dir.File("full.ruv"), 24, 16, 8, 256)});
    ASSERT_NE(Active(), nullptr);
    CRuvo2StatusBar* bar = frame->GetStatusBar();
    constexpr int kUndo = 57643, kRedo = 57644, kColors16 = 33176, kColors2 = 33006;
    // Each command is paired with the size text it must produce. Every step starts from the 8 bit
    // document, because the loop ends each one with an undo.
    const std::pair<int, const char*> steps[] = {
        {kColors16, "24 x 16, 4Bit"}, {kColors2, "24 x 16, 1Bit"},  {33179, "24 x 16, 15Bit"},
        {33180, "24 x 16, 16Bit"},    {33181, "24 x 16, 24Bit"},
    };
    // Polls for up to a second, since the pane may be refreshed only in a later event round.
    const auto pane = [&](const char* text) {
        return QTest::qWaitFor([&] { return bar->GetPaneText(2) == text; }, 1000);
    };
    ASSERT_TRUE(pane("24 x 16, 8Bit"));
    for (const auto& [command, text] : steps) {
        SCOPED_TRACE(command);
        const bool reduces = command == kColors16 || command == kColors2;
        // These two commands open a dialog that blocks SendCommand, so the answer has to be
        // arranged before the command is sent.
        if (reduces) OnModal<CReduceColorDlg>([](CReduceColorDlg& dialog) { dialog.accept(); });
        ASSERT_TRUE(frame->SendCommand(command));
        EXPECT_TRUE(pane(text));
        ASSERT_TRUE(frame->SendCommand(kUndo));
        EXPECT_TRUE(pane("24 x 16, 8Bit")) << bar->GetPaneText(2);
        ASSERT_TRUE(frame->SendCommand(kRedo));
        EXPECT_TRUE(pane(text)) << bar->GetPaneText(2);
        ASSERT_TRUE(frame->SendCommand(kUndo));
        ASSERT_TRUE(pane("24 x 16, 8Bit"));
    }
    // Whoever changes the colour format, its notice alone refreshes the pane.
    CRuvo2Data& data = Active()->GetDocument().GetData();
    // Changes the data directly, without a command, so that only the event published next can
    // refresh the pane. Two colours need 1 bit.
    data.SetColorCount(2);
    Publish(ChangeKind::colorFormat, Active(), &data);
    EXPECT_TRUE(pane("24 x 16, 1Bit")) << bar->GetPaneText(2);
}

TEST_F(FrameBars, HostTextAndProgressShareTheMessagePane) {
    Start();
    CQtHost qtHost(QStringLiteral("RUVO2"));
    qtHost.SetStatusBar(frame->GetStatusBar());
    qtHost.SetStatusText("読み込み中");
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(0), "読み込み中");
    EXPECT_EQ(frame->GetStatusBar()->GetShownPaneCount(), 3) << "the panes beside it stay";
    qtHost.BeginProgress(10);
    // The progress bar is a child of the message pane. EndProgress hides it without deleting it,
    // so the pointer is still used afterwards.
    auto* progress = frame->GetStatusBar()->GetMessagePane()->findChild<QProgressBar*>();
    ASSERT_NE(progress, nullptr);
    EXPECT_LE(progress->maximumWidth(), 180);
    EXPECT_TRUE(progress->isVisibleTo(frame));
    qtHost.EndProgress();
    EXPECT_FALSE(progress->isVisibleTo(frame));
}

TEST_F(FrameBars, TheViewMenuTogglesTheWindowBar) {
    Start();
    // isVisibleTo asks whether the bar would show along with the frame, so the result does not
    // depend on the frame itself being on screen.
    EXPECT_TRUE(Bar().isVisibleTo(frame));
    EXPECT_TRUE(frame->SendCommand(32917));
    EXPECT_FALSE(Bar().isVisibleTo(frame));
    frame->SendCommand(32917);
    EXPECT_TRUE(Bar().isVisibleTo(frame));
}

TEST_F(FrameBars, ClosingTheMiddleViewRemovesExactlyItsTab) {
    Start();
    OpenThree();
    // The list is copied before the close. Afterwards views[1] may point to a deleted view, so
    // only the other two pointers are compared.
    const std::vector<CRuvo2View*> views = Bar().GetViews();
    EXPECT_EQ(TabTexts(), ViewTitles());
    FrameOf(views[1])->close();
    Settle();
    EXPECT_EQ(Bar().GetViews(), (std::vector<CRuvo2View*>{views[0], views[2]}));
    EXPECT_EQ(TabTexts(), ViewTitles());
}

TEST_F(FrameBars, DraggingTheFirstTabOntoTheThirdMovesItsViewAndKeepsTheActiveView) {
    Start();
    OpenThree();
    const std::vector<CRuvo2View*> views = Bar().GetViews();
    CWindowTabCtrl* tabs = Bar().GetTabCtrl();
    // Both points are taken before the drag, because the tabs change places while it runs.
    const QPoint from = tabs->tabRect(0).center();
    const QPoint to = tabs->tabRect(2).center();
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, from);
    QApplication::processEvents();
    CRuvo2View* active = Active();
    EXPECT_EQ(active, views[0]) << "the press chose the tab";
    Mouse(QEvent::MouseMove, Qt::NoButton, from + QPoint(5, 0));
    Mouse(QEvent::MouseMove, Qt::NoButton, to);
    // The release lies 40 pixels below the target point, and the tab must still stay in the third
    // place. The order goes from a, b, c to b, c, a, so the active view a ends at index 2.
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, to + QPoint(0, 40));
    QApplication::processEvents();
    EXPECT_EQ(Bar().GetViews(), (std::vector<CRuvo2View*>{views[1], views[2], views[0]}));
    EXPECT_EQ(TabTexts(), ViewTitles());
    EXPECT_EQ(Active(), active);
    EXPECT_EQ(tabs->currentIndex(), 2);
}

TEST_F(FrameBars, ARightClickActivatesTheTabsViewAndItsMenuClosesIt) {
    Start();
    OpenThree();
    const std::vector<CRuvo2View*> views = Bar().GetViews();
    // The last opened view is active, so the right click on tab 0 has to change the activation for
    // the check below to hold.
    ASSERT_EQ(Active(), views[2]);
    CRuvo2View* activeAtMenu = nullptr;
    QStringList texts;
    WhenModal([&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        // Recorded while the menu is open, which shows that the activation came before the menu
        // and not with the chosen command.
        activeAtMenu = Active();
        for (QAction* action : popup->actions())
            if (!action->isSeparator()) texts << action->text();
        for (QAction* action : popup->actions())
            if (action->data().toInt() == CChildFrame::ID_FILE_CLOSE) {
                // Return runs the highlighted action, so the close command goes through the menu
                // itself.
                popup->setActiveAction(action);
                QTest::keyClick(popup, Qt::Key_Return);
            }
    });
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, Bar().GetTabCtrl()->tabRect(0).center());
    QApplication::processEvents();
    EXPECT_EQ(activeAtMenu, views[0]);
    EXPECT_EQ(texts, (QStringList{"元の状態に戻す(&R)", "最小化(&N)", "最大化(&X)", "閉じる(&C)", "キャンセル(&L)"}))
        << "no key column in a tracked popup";
    EXPECT_EQ(Bar().GetViews(), (std::vector<CRuvo2View*>{views[1], views[2]}));
}

TEST_F(FrameBars, TabsAndPanesFollowPublishedViewChanges) {
    Start();
    OpenThree();
    const std::vector<CRuvo2View*> views = Bar().GetViews();
    // Only the event is published and the window stays open, so the same view can be announced
    // again. It then gets its tab at the end, and announcing it twice adds no second tab.
    Publish(ChangeKind::viewClosed, views[0]);
    EXPECT_EQ(Bar().GetViews(), (std::vector<CRuvo2View*>{views[1], views[2]}));
    Publish(ChangeKind::viewOpened, views[0]);
    Publish(ChangeKind::viewOpened, views[0]);
    EXPECT_EQ(Bar().GetViews(), (std::vector<CRuvo2View*>{views[1], views[2], views[0]})) << "one tab a view";
    Publish(ChangeKind::viewActivated, views[1]);
    EXPECT_EQ(Bar().GetTabCtrl()->currentIndex(), 0);
    // The address of a plain int stands for a view the bar does not know. The bar may only compare
    // such a pointer, never follow it, and keeps its three tabs.
    int unknown = 0;
    Publish(ChangeKind::viewClosed, &unknown);
    EXPECT_EQ(Bar().GetViews().size(), 3u);

    CRuvo2Data& data = Active()->GetDocument().GetData();
    ASSERT_TRUE(data.GetCurrentPage()->AddLayer(1));
    Publish(ChangeKind::layers, Active(), &data);
    // The event alone does not rebuild the panes. The layer pane is still absent here and appears
    // at position 3 after the next event round.
    EXPECT_EQ(frame->GetStatusBar()->GetPaneIndex(3), -1) << "refreshed after the burst";
    QApplication::processEvents();
    EXPECT_EQ(frame->GetStatusBar()->GetPaneIndex(3), 3);
}

TEST_F(FrameBars, TheWindowMenuPlacesTheActiveDocumentWindow) {
    Start();
    OpenThree();
    CChildFrame* active = frame->GetActiveFrame();
    constexpr int kRestore = 33893, kMaximize = 33894, kMinimize = 33895;
    // Each placement is offered only where it changes the window: {restore, maximise, minimise}.
    const auto offered = [this] {
        CCommandRouter& router = frame->GetRouter();
        return std::vector<bool>{router.IsEnabled(kRestore), router.IsEnabled(kMaximize), router.IsEnabled(kMinimize)};
    };
    // Gives the window a known starting state, whatever placement it was opened in.
    active->showNormal();
    EXPECT_EQ(offered(), (std::vector<bool>{false, true, true})) << "normal";
    EXPECT_TRUE(frame->SendCommand(kMaximize));
    EXPECT_TRUE(active->isMaximized());
    EXPECT_EQ(offered(), (std::vector<bool>{true, false, true})) << "maximised";
    EXPECT_TRUE(frame->SendCommand(kRestore));
    EXPECT_FALSE(active->isMaximized());
    EXPECT_TRUE(frame->SendCommand(kMinimize));
    EXPECT_TRUE(active->isMinimized());
    EXPECT_EQ(offered(), (std::vector<bool>{true, true, false})) << "minimised";
}

TEST_F(FrameBars, ATabShowsTheModifiedMarkAtOnce) {
    Start();
    OpenThree();
    CRuvo2View* view = Bar().GetViews()[1];
    // No event round follows before the tab is read, so the mark has to be set within this call.
    view->GetDocument().SetModifiedStep(true, 1);
    EXPECT_TRUE(Bar().GetTabCtrl()->tabText(1).contains(" *")) << Bar().GetTabCtrl()->tabText(1).toStdString();
    EXPECT_EQ(TabTexts(), ViewTitles());
}

TEST_F(FrameBars, WindowListPicksAViewAndRestoresIt) {
    Start();
    OpenThree();
    const std::vector<CRuvo2View*> views = Bar().GetViews();
    {
        // The block destroys this dialog before the modal runs below, which look up the active
        // modal widget.
        CWindowListDlg dialog(frame);
        QListWidget* list = dialog.GetList();
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->currentRow(), 2) << "the active view";
        // Every pixel as it is: the black frame stays opaque.
        const QImage icon = list->item(0)->icon().pixmap(CWindowListDlg::kImageSize).toImage();
        EXPECT_EQ(icon.pixel(0, 0), qRgb(0, 0, 0));
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 255);
        EXPECT_NE(icon.pixel(64, 64), qRgb(0, 0, 0)) << "the page is drawn";
    }
    // Minimises a and activates b, so that the later choice of row 0 has both an activation and a
    // restore to show. The cancelled run before it must leave both as they are.
    FrameOf(views[0])->showMinimized();
    frame->ActivateView(*views[1]);
    QApplication::processEvents();
    WhenModal([] { qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject(); });
    frame->ShowWindowList();
    EXPECT_EQ(Active(), views[1]) << "Cancel changes nothing";
    EXPECT_TRUE(FrameOf(views[0])->isMinimized());

    WhenModal([] {
        auto* dialog = qobject_cast<CWindowListDlg*>(QApplication::activeModalWidget());
        dialog->GetList()->setCurrentRow(0);
        dialog->GetList()->setFocus();
        QTest::keyClick(dialog->GetList(), Qt::Key_Return);
        // A dialog Enter did not close is closed unchosen, so the check below fails.
        if (QApplication::activeModalWidget() == dialog) dialog->reject();
    });
    frame->ShowWindowList();
    QApplication::processEvents();
    EXPECT_EQ(Active(), views[0]);
    EXPECT_FALSE(FrameOf(views[0])->isMinimized());
}

TEST_F(FrameBars, ViewComboListsTheOpenViewsWithItsNoneEntry) {
    Start();
    CViewComboBox box;
    // Set before the first SyncItemCount, which counts the entry in: 1 with no view open and 4
    // with three. It takes entry 0 and moves the views up by one, so b, view 1, is entry 2.
    box.m_hasNoneEntry = true;
    box.SyncItemCount();
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.LabelOfEntry(0), QStringLiteral("無し"));

    OpenThree();
    const std::vector<CRuvo2View*> views = Bar().GetViews();
    box.SyncItemCount();
    box.SelectView(views[1]);
    ASSERT_EQ(box.count(), 4);
    EXPECT_EQ(box.GetSelectedView(), views[1]);
    EXPECT_EQ(box.LabelOfEntry(2), QStringLiteral("b.ruv"));
    QSignalSpy chosen(&box, &QComboBox::activated);
    // A right click switches to the none entry and the next one returns to the view selected
    // before. The index changes at once, while the activated signal arrives with the next event
    // round.
    QTest::mouseClick(&box, Qt::RightButton);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(chosen.count(), 0) << "posted, not sent";
    QApplication::processEvents();
    EXPECT_EQ(chosen.count(), 1);
    QTest::mouseClick(&box, Qt::RightButton);
    QApplication::processEvents();
    EXPECT_EQ(box.GetSelectedView(), views[1]);
    EXPECT_EQ(chosen.count(), 2);

    // Kept only as an address. After Settle the view may be deleted, so SelectView has to find it
    // by comparing pointers with the open views.
    CRuvo2View* closed = views[2];
    FrameOf(closed)->close();
    Settle();
    box.SyncItemCount();
    box.SelectView(closed);
    EXPECT_EQ(box.currentIndex(), 0) << "a view that is not open: 無し";

    CViewComboBox plain;
    plain.SyncItemCount();
    plain.SelectView(views[0]);
    QTest::mouseClick(&plain, Qt::RightButton);
    QApplication::processEvents();
    EXPECT_EQ(plain.GetSelectedView(), views[0]) << "no none entry: a right click does nothing";
    plain.SelectView(closed);
    // Without a none entry there is nothing to fall back on, so an unknown view clears the
    // selection to -1.
    EXPECT_EQ(plain.currentIndex(), -1);
}

TEST_F(FrameBars, WindowToolBarComboFollowsTheViewsAndActivatesTheChosenOne) {
    Start();
    OpenThree();
    const std::vector<CRuvo2View*> views = Bar().GetViews();
    auto& boxes = CToolBarManager::Get().GetComboList(CViewComboBox::kControlId);
    ASSERT_EQ(boxes.size(), 1u);
    auto* box = qobject_cast<CViewComboBox*>(boxes[0].data());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->GetSelectedView(), Active());
    box->setCurrentIndex(0);
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // the signal is sent by hand.
    emit box->activated(0);
    QApplication::processEvents();
    EXPECT_EQ(Active(), views[0]);
    // The other direction: activating a view through the frame has to move the combo box's
    // selection.
    frame->ActivateView(*views[1]);
    QApplication::processEvents();
    EXPECT_EQ(box->currentIndex(), 1);
}

}  // namespace

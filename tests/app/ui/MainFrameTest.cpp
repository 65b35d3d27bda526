/*
 * Drives the main frame as a user would, with keys, mouse presses, commands and files handed over
 * by a second start, and checks what shows afterwards. A test first calls Start with the files to
 * open, then acts on a widget or the command table, and reads the outcome from titles, menu texts,
 * the active child frame or the template's document list. Much of the frame's work arrives through
 * the event queue, so such results are read after processEvents or awaited with qWaitFor. Message
 * boxes are recorded in host.boxes and take an answer set beforehand; handlers for modal dialogs
 * are likewise installed before the action that opens them.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "AppFixture.h"
#include "DroppedList.h"
#include "app/CChildFrame.h"
#include "app/CCloseAllDlg.h"
#include "app/CDocTemplate.h"
#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/CMenuManager.h"
#include "app/CRuvo2App.h"
#include "controls/CCheckListBox2.h"
#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "core/CRuvo2Palette.h"
#include "core/PathFunctions.h"
#include "core/ui/DialogFunctions.h"
#include "files/ui/CRuvo2FileDialog.h"
#include "layers/ui/CLayerComboBox.h"
#include "palette/ui/CPaletteDlg.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

// The helpers look up menus, active window and documents afresh at each call, so the same call
// before and after an open or close compares two real states.
class MainFrame : public AppFrameTest {
protected:
    // The texts keep their & mnemonics and their order, so comparing with the lists below checks
    // both.
    QStringList MenuTitles() const {
        QStringList titles;
        for (QAction* action : frame->menuBar()->actions()) titles << action->text();
        return titles;
    }
    // Searches the menus under the bar for the first action whose data is the command id, and
    // gives null when none carries it. An action without data converts to 0, so 0 is no usable id
    // here.
    QAction* MenuAction(int id) const {
        for (QAction* top : frame->menuBar()->actions())
            if (top->menu())
                for (QAction* action : CommandActions(top->menu()))
                    if (action->data().toInt() == id) return action;
        return nullptr;
    }
    // A key as the keyboard gives it: to the widget with the focus.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // With no focus widget the key goes to the frame itself, so keys also work in a test that
        // has no document window.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : frame;
        QTest::keyClick(target, key, modifiers);
    }
    CChildFrame* ActiveFrame() const { return frame->GetActiveFrame(); }
    // This is the template's own list, not a copy: a wait that calls it again sees openings and
    // closings as they happen. The list owns the documents, so a pointer taken from it ends with
    // its document.
    std::vector<std::unique_ptr<CRuvo2Doc>> const& Documents() const { return app->GetDocTemplate()->GetDocuments(); }
    // Sends a left press and release carrying a chosen time stamp in milliseconds, so the gap
    // between two presses is exact and no real time has to pass. The viewport is the target
    // because it is what receives the mouse in a scroll area.
    void PressClient(unsigned long timestamp) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        press.setTimestamp(timestamp);
        QApplication::sendEvent(frame->GetClient()->viewport(), &press);
        // The button state of a release is the one after it, so no button is held here.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        release.setTimestamp(timestamp);
        QApplication::sendEvent(frame->GetClient()->viewport(), &release);
    }
};

// Without a document there are five menus; with one, the same five keep their order and five more
// stand among them.
const QStringList kMenuWithoutDocument{"ファイル(&F)", "表示(&V)", "ツール(&T)", "ウィンドウ(&W)", "ヘルプ(&H)"};
const QStringList kMenuWithDocument{"ファイル(&F)", "編集(&E)",   "表示(&V)",   "イメージ(&I)",   "選択範囲(&S)",
                                    "レイヤ(&L)",   "ページ(&P)", "ツール(&T)", "ウィンドウ(&W)", "ヘルプ(&H)"};

TEST_F(MainFrame, StartsWithItsMenusAndOpensTheNamedDocument) {
    Start({Document("sample.ruv")});
    EXPECT_EQ(MenuTitles(), kMenuWithDocument);
    ASSERT_EQ(frame->GetClient()->subWindowList().size(), 1);
    CChildFrame* child = ActiveFrame();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetDocument().GetPathName(), Document("sample.ruv"));
    // The editing view shows the page; the title carries its zoom.
    auto* view = qobject_cast<CRuvo2ViewWnd*>(child->widget());
    ASSERT_NE(view, nullptr);
    // The zoom is read from the view, so the test holds whatever zoom opening the file chooses.
    const QString title = QStringLiteral("sample.ruv [ x%1 ]").arg(view->GetZoom());
    EXPECT_EQ(child->windowTitle(), title);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("RUVO2 - ") + title);
    EXPECT_TRUE(host.boxes.empty());

    child->close();
    // The menu bar changes back some time after close returns, so it is awaited. The title then
    // drops the document part altogether.
    ASSERT_TRUE(QTest::qWaitFor([&] { return MenuTitles() == kMenuWithoutDocument; }));
    EXPECT_TRUE(Documents().empty());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("ドット絵エディタ RUVO2"));
}

// The frame's title follows the active window's zoom and modified mark,
// bracketed while the window is maximised, and never keeps an old caption.
TEST_F(MainFrame, TheTitleFollowsTheActiveWindowMaximisedOrNot) {
    // The file named last ends up active, so child is the window of b.ruv.
    Start({Document("a.ruv", 1), Document("b.ruv", 2)});
    CChildFrame* child = ActiveFrame();
    ASSERT_NE(child, nullptr);
    child->showMaximized();
    QApplication::processEvents();
    // Captures child by reference: once child is set to the other window below, the same lambda
    // builds that window's title.
    const auto bracketed = [&] { return QStringLiteral("RUVO2 - [") + child->windowTitle() + QStringLiteral("]"); };
    EXPECT_EQ(frame->windowTitle(), bracketed());

    CImageEditor& engine = *ActiveWindow()->GetView().GetImageEditor();
    engine.SetZoom(8, nullptr, false, false, true, false);
    // The mark goes between name and zoom, giving "b.ruv * [ x8 ]" with the zoom set just above.
    child->GetDocument().SetModifiedStep(true, 1);
    QApplication::processEvents();
    EXPECT_TRUE(child->windowTitle().startsWith(QStringLiteral("b.ruv * [ x8 ]")))
        << child->windowTitle().toStdString();
    EXPECT_EQ(frame->windowTitle(), bracketed());

    // The other window, maximised in its turn, and back to normal.
    Press(Qt::Key_F3);
    ASSERT_NE(ActiveFrame(), child);
    child = ActiveFrame();
    QApplication::processEvents();
    EXPECT_EQ(frame->windowTitle(), bracketed());
    child->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("RUVO2 - ") + child->windowTitle());
    // Taking the mark off and putting it on again with no event processing between requires the
    // frame's title to follow at once.
    child->GetDocument().SetModifiedStep(false, 0);
    child->GetDocument().SetModifiedStep(true, 1);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("RUVO2 - ") + child->windowTitle());
    EXPECT_TRUE(frame->windowTitle().contains(QStringLiteral(" * "))) << frame->windowTitle().toStdString();
    // Unmarked documents raise no question when they are closed at the end.
    for (const auto& document : Documents()) document->SetModifiedStep(false, 0);
}

TEST_F(MainFrame, KeysRunTheirCommandsThroughTheShortcutTable) {
    Start({Document("a.ruv", 1), Document("b.ruv", 2)});
    ASSERT_EQ(ActiveFrame()->GetDocument().GetPathName(), Document("b.ruv"));
    // The order is a, b and b is active, so next wraps round to a; from a, previous wraps back to
    // b.
    Press(Qt::Key_F3);  // 32873 next window, in the order they were opened
    EXPECT_EQ(ActiveFrame()->GetDocument().GetPathName(), Document("a.ruv"));
    Press(Qt::Key_F2);  // 32874 previous window
    EXPECT_EQ(ActiveFrame()->GetDocument().GetPathName(), Document("b.ruv"));

    std::vector<int> ran;
    // A recorder stands in for the real command, so no dialog opens. Of the three presses that
    // follow, just the one with exactly Ctrl may run it: N alone and Ctrl+Shift+N must not match.
    frame->GetCommands().Add(57600, [&](int id) { ran.push_back(id); });
    Press(Qt::Key_N, Qt::ControlModifier);
    Press(Qt::Key_N);
    Press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ran, std::vector<int>{57600});

    // A disabled command does not run from its key either.
    bool enabled = false;
    // Adding the same id again replaces the first handler; if both were kept, the last count would
    // be 3 and not 2. The state is captured by reference and asked for at the key press, as no
    // menu update comes between.
    frame->GetCommands().Add(
        57600, [&](int id) { ran.push_back(id); }, [&](CCmdUI& ui) { ui.Enable(enabled); });
    Press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(ran.size(), 1u);
    enabled = true;
    Press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(ran.size(), 2u);

    // Ctrl+F4 closes the active document window.
    Press(Qt::Key_F4, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Documents().size() == 1; }));
}

TEST_F(MainFrame, PlayerKeysReachTheFrameFromOtherWindows) {
    Start();
    std::vector<int> ran;
    frame->GetCommands().Add(33692, [&](int id) { ran.push_back(id); });
    // 0x20 is the space key, bound here without modifiers, so the test does not rest on the
    // bindings the program starts with.
    frame->GetAccelerator().AddBinding(33692, 0x20, 0);
    KeyMessage space;
    space.key = 0x20;
    // The result tells whether the key was taken. Z gives false and must run nothing, which the
    // single entry in ran confirms.
    EXPECT_TRUE(CMainFrame::TranslatePlayerKeys(*frame, space));
    KeyMessage zoom;
    zoom.key = 'Z';
    EXPECT_FALSE(CMainFrame::TranslatePlayerKeys(*frame, zoom)) << "zoom is no player command";
    EXPECT_EQ(ran, std::vector<int>{33692});
}

TEST_F(MainFrame, KeysOfADialogStayWithTheDialog) {
    Start({Document("a.ruv", 1), Document("b.ruv", 2)});
    QDialog dialog(frame);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The dialog is a child of the frame, so an F3 passed up to the parent would switch to a.ruv;
    // b.ruv staying active shows that it was not.
    QTest::keyClick(&dialog, Qt::Key_F3);
    EXPECT_EQ(ActiveFrame()->GetDocument().GetPathName(), Document("b.ruv"));
}

TEST_F(MainFrame, MenusShowStateAndKeysOfTheirCommands) {
    Start();
    EXPECT_EQ(MenuTitles(), kMenuWithoutDocument);
    // Brings texts, shortcut keys and enabled states up to date before they are read. A key is
    // appended to the text after a tab.
    frame->UpdateMenus();
    QAction* newImage = MenuAction(57600);
    ASSERT_NE(newImage, nullptr);
    EXPECT_EQ(newImage->text(), QStringLiteral("新規作成(&N)...\tCtrl+N"));
    EXPECT_EQ(newImage->statusTip(), QStringLiteral("新規に画像を作成します。"));
    EXPECT_TRUE(newImage->isEnabled());
    ASSERT_NE(MenuAction(32940), nullptr);
    EXPECT_TRUE(MenuAction(32940)->isEnabled()) << "the manual";
    ASSERT_NE(MenuAction(33574), nullptr);
    EXPECT_FALSE(MenuAction(33574)->isEnabled()) << "no scanner";
    EXPECT_TRUE(MenuAction(57664)->isEnabled());

    app->OpenDocumentFile(Document("a.ruv"));
    // Opening a document changes the menu bar, so the actions are updated and looked up again, not
    // kept from before.
    frame->UpdateMenus();
    ASSERT_NE(MenuAction(32969), nullptr);
    EXPECT_TRUE(MenuAction(32969)->isEnabled());
    EXPECT_EQ(MenuAction(57604)->text(), QStringLiteral("名前を付けて保存(&A)...\tCtrl+Shift+S"));
    EXPECT_TRUE(MenuAction(57604)->isEnabled()) << "the document window handles it";
}

TEST_F(MainFrame, FilesHandedOverDuringAModalDialogOpenWhenItCloses) {
    Start();
    const std::string document = Document("late.ruv");
    QDialog dialog(frame);
    // No real count here reaches 99, so the check for 0 also fails if the timer never ran.
    size_t openWhileModal = 99;
    // The timer fires inside the dialog's own event loop, which is where the hand-over has to
    // arrive. Processing events there gives the file every chance to open too early.
    QTimer::singleShot(0, &dialog, [&] {
        frame->OnCopyData({document});
        QApplication::processEvents();
        openWhileModal = Documents().size();
        dialog.accept();
    });
    dialog.exec();
    EXPECT_EQ(openWhileModal, 0u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Documents().size() == 1; }));
    EXPECT_EQ(Documents()[0]->GetPathName(), document);
}

// A second start restores the frame as the window system restores it: a
// frame minimised from maximised comes back maximised, and so does a
// document window named again while minimised from maximised.
TEST_F(MainFrame, ASecondStartRestoresWhatWasMinimisedAsItWas) {
    const std::string a = Document("a.ruv"), b = Document("b.ruv");
    Start({a, b});
    frame->showMaximized();
    QApplication::processEvents();
    CChildFrame* child = ActiveFrame();
    ASSERT_EQ(child->GetDocument().GetPathName(), b);
    // The order matters: the window must be maximised before it is minimised, or there would be no
    // maximised state to come back to.
    frame->GetCommands().OnCommand(33894);  // maximise the document window
    frame->GetCommands().OnCommand(33895);  // and minimise it
    frame->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(frame->isMinimized());
    ASSERT_TRUE(child->isMinimized());

    // The file is open already, so its window is restored and the count stays at two.
    frame->OnCopyData({b});
    QApplication::processEvents();
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(ActiveFrame(), child);
    EXPECT_FALSE(child->isMinimized());
    EXPECT_TRUE(child->isMaximized());
    EXPECT_EQ(Documents().size(), 2u);

    // The frame is maximised at this point, so it is again minimised from maximised, this time
    // before a file that is not yet open.
    frame->showMinimized();
    frame->OnCopyData({Document("c.ruv")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Documents().size() == 3; }));
    EXPECT_TRUE(frame->isMaximized() && !frame->isMinimized()) << "with a new file too";
}

// A second start gives the activation back to the program's window that
// had it last before another program took it: a panel the user activated,
// else the frame.
TEST_F(MainFrame, ASecondStartActivatesTheProgramsWindowActiveLast) {
    Start({Document("a.ruv")});
    CPaletteDlg* panel = CPaletteDlg::GetInstance();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    // The command toggles, so it is sent just when the state is off; sent blindly it could switch
    // the state off.
    if (!panel->IsMouseActive()) panel->OnCommand(CFloatingWnd::ID_MOUSE_ACTIVE);
    QWidget other;  // another program's window
    other.resize(100, 100);
    other.show();
    // A panel counts as active with its frame: ask which window is.
    const auto activeIs = [](QWidget* window) {
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    };
    // The panel goes first and the frame second, so the second round also shows that the
    // remembered window is replaced and not kept from the first.
    for (QWidget* last : {static_cast<QWidget*>(panel), static_cast<QWidget*>(frame)}) {
        last->activateWindow();
        ASSERT_TRUE(activeIs(last));
        other.activateWindow();
        ASSERT_TRUE(activeIs(&other));
        // An empty list opens nothing and leaves the activation as the sole effect.
        frame->OnCopyData({});
        EXPECT_TRUE(activeIs(last)) << (last == frame ? "the frame" : "the panel");
    }
}

TEST_F(MainFrame, SameFileActivatesItsWindowOrOpensACopy) {
    Start({Document("a.png.ruv"), Document("b.ruv")});
    // The extra "./" spells the same path differently, so comparing the plain strings would miss
    // the match and open a third document.
    app->OpenDocumentFile(dir.File("./a.png.ruv"));
    EXPECT_EQ(Documents().size(), 2u);
    EXPECT_EQ(ActiveFrame()->GetDocument().GetPathName(), Document("a.png.ruv"));

    CRuvo2Doc::SetOpenSameFile(true);
    CRuvo2Doc* copy = app->OpenDocumentFile(Document("a.png.ruv"));
    // The setting is static and outlasts this test, so it is put back before an assertion can
    // leave early.
    CRuvo2Doc::SetOpenSameFile(false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Documents().size(), 3u);
    // The suffix goes before the last extension: a.png.ruv becomes a.png_多重.ruv, with the inner
    // .png untouched. The copy has a name to show but no path.
    EXPECT_EQ(copy->GetDisplayName(), "a.png_多重.ruv");
    EXPECT_EQ(copy->GetPathName(), "");
    EXPECT_FALSE(copy->IsModified());
    EXPECT_TRUE(ActiveFrame()->windowTitle().startsWith(QStringLiteral("a.png_多重.ruv [ x")));
}

TEST_F(MainFrame, DocumentFromDataIsANewModifiedWindow) {
    Start();
    CRuvo2Data data;
    ASSERT_TRUE(data.Create(8, 8, 8, 2, 0, true));
    CRuvo2Doc* named = app->OpenDocumentFromData(data, "貼り付け");
    ASSERT_NE(named, nullptr);
    EXPECT_TRUE(named->IsModified());
    EXPECT_EQ(named->GetDisplayName(), "貼り付け");
    CRuvo2Doc* unnamed = app->OpenDocumentFromData(data, "");
    ASSERT_NE(unnamed, nullptr);
    // rfind from position 0 is a test for the beginning; the rest of the made-up name is left
    // open.
    EXPECT_EQ(unnamed->GetDisplayName().rfind("Ruvo", 0), 0u);
    EXPECT_EQ(frame->GetClient()->subWindowList().size(), 2);
}

TEST_F(MainFrame, QuickSecondPressOnTheEmptyAreaOpensAFile) {
    Start();
    int opened = 0;
    frame->GetCommands().Add(CMDIClientWnd::ID_FILE_OPEN, [&](int) { ++opened; });
    // The gap must be under 300 ms: 100000 to 100300 is 300 and opens nothing, 100300 to 100599 is
    // 299 and opens. The second press therefore also counts as the first of the next pair.
    PressClient(100000);
    PressClient(100300);
    // Lets a queued open command run before the count is checked; without this a wrong open could
    // go unseen.
    QApplication::processEvents();
    EXPECT_EQ(opened, 0) << "300 ms apart";
    PressClient(100599);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened == 1; })) << "299 ms apart";
}

// Qt delivers a user's double click as a press and then a double click.
// (QTest puts 500 ms after every release, so the first release is left out.)
TEST_F(MainFrame, ADoubleClickOnTheEmptyAreaOpensTheFileDialog) {
    Start();
    bool shown = false;
    // The handler must be in place before the clicks, since the dialog runs its own loop until
    // something closes it.
    OnModal<CRuvo2FileDialog>([&](CRuvo2FileDialog& dialog) {
        shown = true;
        dialog.reject();
    });
    QWidget* area = frame->GetClient()->viewport();
    const QPoint point(20, 20);
    QTest::mousePress(area, Qt::LeftButton, {}, point);
    QTest::mouseDClick(area, Qt::LeftButton, {}, point);
    QTest::mouseRelease(area, Qt::LeftButton, {}, point);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown; }));
}

TEST_F(MainFrame, DocumentWindowsKeepTheirMinimumWidth) {
    Start();
    std::filesystem::create_directories(CIniFile::GetSettingsFolder() + "Config");
    // The file must exist before the exchange, which reads it when called with false. 321 differs
    // from the 200 that applies without the file, so it can come from nowhere else.
    std::ofstream(CIniFile::GetSettingsFolder() + "Config/Window.ini") << "[General]\nMDIMinWidth=321\n";
    CChildFrame::ExchangeMDIMinWidth(false);
    EXPECT_EQ(CChildFrame::MDIMinWidth(), 321);
    app->OpenDocumentFile(Document("a.ruv"));
    ActiveFrame()->resize(50, 200);
    EXPECT_EQ(ActiveFrame()->width(), 321);
    // A new minimum applies to the windows already open, not only to later ones.
    CChildFrame::MDIMinWidth() = 150;
    // MDIMinWidth gives a reference to one shared value; writing to it does not reach the open
    // windows until this call. The same resize to 50 then stops at 150 instead of 321.
    CChildFrame::ApplyMDIMinWidthToAll();
    ActiveFrame()->resize(50, 200);
    EXPECT_EQ(ActiveFrame()->width(), 150);
    // Without the file, reading again brings back 200, so the shared value does not carry over
    // into later tests.
    std::filesystem::remove(CIniFile::GetSettingsFolder() + "Config/Window.ini");
    CChildFrame::ExchangeMDIMinWidth(false);
    EXPECT_EQ(CChildFrame::MDIMinWidth(), 200);
}

TEST_F(MainFrame, ModifiedDocumentAsksBeforeItsWindowCloses) {
    Start();
    CRuvo2Data data;
    ASSERT_TRUE(data.Create(8, 8, 8, 2, 0, true));
    app->OpenDocumentFromData(data, "x");
    // The answer is set before the close that asks. Cancel keeps both the window and its document.
    host.Answer(IDCANCEL);
    ActiveFrame()->close();
    QApplication::processEvents();
    EXPECT_EQ(Documents().size(), 1u);
    ASSERT_EQ(host.boxes.size(), 1u);
    // The program's close asks once, in the close-all dialog.
    OnModal<CCloseAllDlg>([](CCloseAllDlg& dialog) {
        EXPECT_EQ(dialog.GetList()->count(), 1);
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("すべて破棄")) button->click();
    });
    frame->close();
    EXPECT_TRUE(Documents().empty());
    // Still the one box from the cancelled close: the dialog's answer is not followed by a
    // question per document.
    EXPECT_EQ(host.boxes.size(), 1u);
}

// A red figure on the top layer over its grey shadow, the shadow being edited.
void FigureOverEditedShadow(CRuvo2Data& data) {
    // A failed assertion here leaves just this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(data.Create(8, 8, 8, 3, 0, true));
    // The bytes are in blue, green, red order, so {0, 0, 255} is the red that the tests expect as
    // QColor(255, 0, 0).
    const uint8_t colours[3][3] = {{255, 255, 255}, {0, 0, 255}, {128, 128, 128}};
    for (int i = 0; i < 3; ++i) std::copy_n(colours[i], 3, data.GetPalette(0)->GetColor(i));
    CPage& page = *data.GetPage(0);
    ASSERT_TRUE(page.AddLayer(1));
    // 64 is 8 by 8 pixels of one byte. Layer 0 is the top one and gets entry 1, red; layer 1 below
    // it gets entry 2, grey.
    std::fill_n(page.GetLayer(0)->GetPixels(), 64, uint8_t(1));
    std::fill_n(page.GetLayer(1)->GetPixels(), 64, uint8_t(2));
    // With the lower layer current, a picture of just the edited layer would come out grey, and so
    // would one stacked the wrong way round.
    page.GetLayers().SetCurrentIndex(1);
}

TEST_F(MainFrame, ClosePreviewShowsTheVisibleLayersAsTheViewDoes) {
    Start();
    CRuvo2Data data;
    ASSERT_NO_FATAL_FAILURE(FigureOverEditedShadow(data));
    CRuvo2Doc* document = app->OpenDocumentFromData(data, "x");
    ASSERT_NE(document, nullptr);
    document->SetModifiedFlag(true);

    CCloseAllDlg dialog(0);
    ASSERT_EQ(dialog.GetList()->count(), 1);
    // Choosing the row is what fills the preview read below.
    dialog.GetList()->setCurrentRow(0);
    auto* preview = qobject_cast<QLabel*>(GetDlgItem(&dialog, CCloseAllDlg::kPreview));
    ASSERT_NE(preview, nullptr);
    const QImage shown = preview->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(255, 0, 0)) << "the figure, on top";
    // Takes the mark off again, so closing at the end asks nothing about this document.
    document->SetModifiedFlag(false);
}

TEST_F(MainFrame, LayerComboShowsTheVisibleLayersOfTheEditedPage) {
    Start();
    CRuvo2Data data;
    ASSERT_NO_FATAL_FAILURE(FigureOverEditedShadow(data));
    ASSERT_NE(app->OpenDocumentFromData(data, "x"), nullptr);

    CLayerComboBox box(nullptr, true);
    box.RefreshItems();
    // Three entries: the composite and the two layers.
    ASSERT_EQ(box.count(), 3);
    // The composite entry's thumbnail (one pixel in, 50 wide, the item's height less two).
    const QImage shown = DroppedItems(box).at(0);
    // The thumbnail starts at x = 1 and is 50 wide, so its middle is 1 + 25 = 26, well clear of
    // the border and any text beside it.
    EXPECT_EQ(QColor(shown.pixel(26, shown.height() / 2)), QColor(255, 0, 0)) << "the figure, on top";
}

}  // namespace

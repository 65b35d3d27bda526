// Floating panels on the offscreen platform: closing only hides, the
// top-most band, placement and flags across a restart, the hide-all state
// and following the active view.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "WindowManagerStandIn.h"
#include "controls/CFloatingWnd.h"
#include "core/CIniFile.h"
#include "core/FloatingSnap.h"
#include "platform/CCmdUI.h"

namespace {

// A panel that does nothing of its own but record the calls CFloatingWnd makes to its virtual
// methods. The key decides the section of Window.ini it uses, "Dialog\Top" for "Top", so two
// panels with the same key share their stored settings.
class TestPanel : public CFloatingWnd {
public:
    TestPanel(std::string key, bool visibleByDefault = false)
        : CFloatingWnd(157), m_key(std::move(key)), m_visibleByDefault(visibleByDefault) {
        resize(120, 90);
        SetInitialised();
    }
    std::string GetKeyName() const override { return m_key; }
    bool IsVisibleByDefault() const override { return m_visibleByDefault; }
    void AttachView(CRuvo2View* view) override { attached = view; }
    // Counting as well as clearing lets a test tell a panel that was detached from one that never
    // had a view, since both end with a null pointer.
    void DetachView() override {
        attached = nullptr;
        ++detaches;
    }
    // The values are kept in order, so a test sees a repeated or missing notification and not just
    // the last state.
    void OnShowChanged(bool shown) override { showChanges.push_back(shown); }
    void OnDocumentEdited() override { ++edits; }

    CRuvo2View* attached = nullptr;
    int detaches = 0;
    int edits = 0;
    std::vector<bool> showChanges;

private:
    std::string m_key;
    bool m_visibleByDefault;
};

// Receives the state a panel gives its View command. The check starts at -1, which is neither on
// nor off, so a test can tell that SetCheck was really called.
struct ViewState : CCmdUI {
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
    bool enabled = false;
    int checked = -1;
};

// The program around the panels: records what the panels ask of it.
class PanelHost : public IFloatingWndHost {
public:
    // Adds one action per command and stores the command number in the action's data, which is how
    // the tool bar test finds a button again. With setupSucceeds off it returns before it touches
    // the bar or records anything, as a failed creation.
    bool SetupToolBar(CFloatingWnd& panel, QToolBar& bar, const std::vector<int>& ids, const std::string& caption,
                      const std::string& key, char) override {
        if (!setupSucceeds) return false;
        bar.setParent(&panel);
        for (int id : ids) bar.addAction(QString::number(id))->setData(id);
        setups.push_back(caption + "/" + key);
        return true;
    }
    void PrepareToolBarRow(QToolBar&) override { ++preparedRows; }
    // Returns at once what the test put into chosenCommand instead of opening a menu; 0 means that
    // the user chose nothing.
    int TrackContextMenu(CFloatingWnd&, int subMenu) override {
        trackedMenus.push_back(subMenu);
        return chosenCommand;
    }
    // Enables each command passed on to it but checks only 33069, so a test can recognise on a
    // button that its state came from here.
    void UpdateDelayUnitCommand(CCmdUI& ui) override {
        ui.Enable(true);
        ui.SetCheck(ui.m_nID == 33069 ? 1 : 0);
    }
    void RunDelayUnitCommand(int id) override { delayUnitCommands.push_back(id); }
    // The call is counted even without a main frame, so a test may check the request alone. With
    // one set, the activation really moves and focus changes follow.
    void ActivateMainFrame() override {
        ++activations;
        if (mainFrame) mainFrame->activateWindow();
    }

    bool setupSucceeds = true;
    int preparedRows = 0;
    int chosenCommand = 0;
    int activations = 0;
    QWidget* mainFrame = nullptr;
    std::vector<int> trackedMenus;
    std::vector<std::string> setups;
    std::vector<int> delayUnitCommands;
};

// Gives each test an empty settings folder and a fresh host. The panels are locals of the test
// bodies, so they are gone before TearDown takes the host away.
class FloatingWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        CIniFile::SetRootFolder(dir.Path().string() + "/");
        CFloatingWnd::SetHost(&panelHost);
        // This setting is global and some tests switch it off, so each test starts from a known
        // value.
        SetAutoMainFrmFocus(true);
    }
    void TearDown() override {
        // The class keeps a pointer to panelHost, which dies with the fixture; it must be cleared
        // before that.
        CFloatingWnd::SetHost(nullptr);
        CIniFile::SetRootFolder({});
    }
    TempDir dir;
    PanelHost panelHost;
    RecordingHost host;
};

TEST_F(FloatingWndTest, EscAndTheCloseBoxHideEnterDoesNothing) {
    TestPanel panel("Esc");
    panel.ShowFloatingWindow(true, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QTest::keyClick(&panel, Qt::Key_Return);
    EXPECT_TRUE(panel.isVisible()) << "Enter";
    QTest::keyClick(&panel, Qt::Key_Escape);
    EXPECT_FALSE(panel.isVisible()) << "Esc";
    EXPECT_FALSE(panel.IsVisibleWindow());

    // The panel is hidden at this point and the call must show it. The same call on a shown panel
    // hides it, which the View command case further down relies on.
    panel.ShowFloatingWindow(false, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // QWidget::close() returns false when the close event was not accepted, so the widget stays
    // alive and can be shown again.
    EXPECT_FALSE(panel.close()) << "the close box only hides";
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(panel.IsVisibleWindow());
    // Two shows and two hides, each reported exactly once, whether the hide came from Esc or from
    // the close box.
    EXPECT_EQ(panel.showChanges, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(panel.OnPanelCommand(CFloatingWnd::ID_HIDE_WINDOW));
    EXPECT_EQ(panel.showChanges.size(), 4u) << "hiding a hidden panel changes nothing";
}

// The first panel lives in its own block so that it is destroyed before the second one with the
// same key is made, as across a restart. Only Window.ini carries the state over.
TEST_F(FloatingWndTest, TopMostTwiceIsNormalAndAStoredTopMostReturns) {
    {
        TestPanel panel("Top");
        panel.ShowFloatingWindow(true, false);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        panel.OnPanelCommand(CFloatingWnd::ID_TOPMOST);
        EXPECT_TRUE(panel.windowFlags() & Qt::WindowStaysOnTopHint);
        // Qt hides a widget when its window flags change, so the panel has to be shown again as
        // part of the command.
        EXPECT_TRUE(panel.isVisible()) << "the band change keeps it on screen";
        panel.OnPanelCommand(CFloatingWnd::ID_TOPMOST);
        EXPECT_FALSE(panel.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(panel.IsTopMost());
        // The command toggles, so after on and off this third call leaves the panel top-most, and
        // that is the state saved below.
        panel.OnPanelCommand(CFloatingWnd::ID_TOPMOST);
        panel.move(140, 160);
        panel.resize(200, 150);
        panel.SaveWindowSettings();
    }
    TestPanel again("Top");
    again.LoadWindowSettings();
    EXPECT_TRUE(again.IsTopMost());
    EXPECT_TRUE(again.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(again.isVisible());
    EXPECT_EQ(again.pos(), QPoint(140, 160));
    EXPECT_EQ(again.size(), QSize(200, 150));
    const CIniFile ini("Window.ini");
    EXPECT_EQ(ini.GetString("Dialog\\Top", "VisibleWindow"), "1");
    EXPECT_EQ(ini.GetString("Dialog\\Top", "AutoHide"), "0");
}

TEST_F(FloatingWndTest, WithoutAStoredPlacementOnlyVisibleByDefaultPanelsShow) {
    TestPanel palette("Palette", true), layer("Layer");
    const CIniFile ini("Window.ini");
    ini.WriteString("Dialog\\Layer", "VisibleWindow", "1");  // no placement: not read
    palette.LoadWindowSettings();
    layer.LoadWindowSettings();
    // Neither panel has a placement in the file, so the default alone decides: the palette asks to
    // be visible, the layer panel does not.
    EXPECT_TRUE(palette.isVisible());
    EXPECT_FALSE(layer.isVisible());
    EXPECT_FALSE(layer.IsVisibleWindow());
}

TEST_F(FloatingWndTest, APlacementOnNoScreenComesBackOnThePrimaryOne) {
    {
        TestPanel panel("Away");
        panel.ShowFloatingWindow(true, false);
        // Far outside the screen, as a position stored with a monitor that is no longer connected
        // would be.
        panel.move(60000, 60000);
        panel.SaveWindowSettings();
    }
    TestPanel again("Away");
    again.LoadWindowSettings();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The whole rectangle has to lie on the screen, not just a corner of it, so that the title bar
    // can be reached.
    EXPECT_TRUE(screen.contains(QRect(again.pos(), again.size()))) << again.pos().x() << "," << again.pos().y();
}

TEST_F(FloatingWndTest, HideAllHidesShownPanelsAndDisablesTheirViewCommand) {
    TestPanel shown("Shown"), chosenHidden("Hidden");
    shown.ShowFloatingWindow(true, false);
    // SetShown is the hide-all switch. It takes the window off screen but leaves the user's choice
    // alone, which is why the View command stays checked below while it is disabled.
    shown.SetShown(false);
    chosenHidden.SetShown(false);
    EXPECT_FALSE(shown.isVisible());
    EXPECT_EQ(shown.showChanges, (std::vector<bool>{true, false}));
    EXPECT_TRUE(chosenHidden.showChanges.empty()) << "it was off screen before and after";
    ViewState state;
    shown.UpdateViewCommand(state);
    EXPECT_FALSE(state.enabled);
    EXPECT_EQ(state.checked, 1);
    // Ending the hide-all brings back only the panels chosen to be visible; one that was hidden
    // before stays hidden.
    shown.SetShown(true);
    EXPECT_TRUE(shown.isVisible());
    EXPECT_FALSE(chosenHidden.isVisible());
}

TEST_F(FloatingWndTest, FollowsTheActiveViewAndHearsEdits) {
    TestPanel first("First"), second("Second");
    int a = 0, b = 0;  // two view identities
    // The addresses of two integers serve as view pointers. They may be compared and passed on,
    // but never dereferenced, because no CRuvo2View lives there.
    auto* viewA = reinterpret_cast<CRuvo2View*>(&a);
    auto* viewB = reinterpret_cast<CRuvo2View*>(&b);
    // One published change reaches both panels, though the test never registered them:
    // constructing a panel is enough to make it listen.
    PublishChange({.kind = ChangeKind::viewActivated, .view = viewA, .rect = {}, .scrolled = {}});
    EXPECT_EQ(first.attached, viewA);
    EXPECT_EQ(second.attached, viewA);
    // View B was never attached, so a panel must compare the closed view with its own before it
    // detaches; otherwise closing a background view would empty the panels.
    PublishChange({.kind = ChangeKind::viewClosed, .view = viewB, .rect = {}, .scrolled = {}});
    EXPECT_EQ(first.detaches, 0) << "another view closed";
    PublishChange({.kind = ChangeKind::documentEdited, .rect = {}, .scrolled = {}});
    EXPECT_EQ(first.edits, 1);
    PublishChange({.kind = ChangeKind::viewClosed, .view = viewA, .rect = {}, .scrolled = {}});
    EXPECT_EQ(first.attached, nullptr);
    EXPECT_EQ(second.detaches, 1);

    // The iterator yields the living panels in the order they were made. The exact comparison also
    // shows that no panel of an earlier test is left in the list.
    std::vector<CFloatingWnd*> walked;
    for (CFloatingWndIterator panels; panels.HasNext();) walked.push_back(panels.Next());
    EXPECT_EQ(walked, (std::vector<CFloatingWnd*>{&first, &second}));
}

// A panel with a button, a text field and a list that comes later.
class ClickPanel : public TestPanel {
public:
    explicit ClickPanel(std::string key) : TestPanel(std::move(key)) {
        auto* layout = new QVBoxLayout(this);
        button = new QPushButton("button", this);
        field = new QLineEdit(this);
        layout->addWidget(button);
        layout->addWidget(field);
    }
    // Both widgets are Qt children of the panel, which deletes them, so these pointers are valid
    // only as long as the panel lives.
    QPushButton* button;
    QLineEdit* field;
};

TEST_F(FloatingWndTest, AutoHideCollapsesToTheTitleStripAndOpensUnderThePointer) {
    ClickPanel panel("Auto");
    panel.resize(150, 120);
    // AutoHide is set before the first show, because showing is what collapses the panel here.
    EXPECT_TRUE(panel.OnPanelCommand(CFloatingWnd::ID_AUTO_HIDE));
    panel.ShowFloatingWindow(true, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_TRUE(panel.IsMinimisedInPlace()) << "shown with AutoHide, it comes up collapsed";
    EXPECT_EQ(panel.size(), QSize(150, CFloatingWnd::kTitleStripHeight));
    const QPoint where = panel.pos();

    panel.SaveWindowSettings();
    WindowPlacement stored;
    // The panel is only a title strip at this moment. The stored rectangle holds left, top, right
    // and bottom, so bottom minus top must still give the open height of 120; saving the strip's
    // height would lose the open size at the next start.
    ASSERT_TRUE(CIniFile("Window.ini").GetStruct("Dialog\\Auto", "WindowPlacement", &stored, sizeof(stored)));
    EXPECT_EQ(stored.normal[3] - stored.normal[1], 120) << "the placement keeps the open size";

    // Another window has to be active first: entering an active panel that is collapsed opens
    // nothing, as checked further down.
    QWidget mainFrame;
    mainFrame.show();
    mainFrame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainFrame));
    QEvent enter(QEvent::Enter);
    // The event is sent directly, so the test does not depend on where the real pointer is.
    QApplication::sendEvent(&panel, &enter);
    EXPECT_FALSE(panel.IsMinimisedInPlace());
    EXPECT_EQ(panel.size(), QSize(150, 120));
    EXPECT_EQ(panel.pos(), where) << "it opens where it stands";
    EXPECT_TRUE(CFloatingWnd::IsMouseOverPanel());

    OnWorkAreaMouseMove();
    EXPECT_TRUE(panel.IsMinimisedInPlace()) << "back over the working area it collapses";
    EXPECT_FALSE(CFloatingWnd::IsMouseOverPanel());
    // A second move finds the panel already collapsed and must leave it so, without toggling it
    // open.
    OnWorkAreaMouseMove();
    EXPECT_TRUE(panel.IsMinimisedInPlace());

    panel.TakeKeyboardFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    QApplication::sendEvent(&panel, &enter);
    EXPECT_TRUE(panel.IsMinimisedInPlace()) << "the active panel, collapsed, is left alone";
    mainFrame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainFrame));
    // This switches AutoHide off again. The panel stays collapsed, and only the explicit restore
    // below opens it.
    panel.OnPanelCommand(CFloatingWnd::ID_AUTO_HIDE);
    QApplication::sendEvent(&panel, &enter);
    EXPECT_TRUE(panel.IsMinimisedInPlace()) << "without AutoHide the pointer opens nothing";
    panel.RestoreFromMinimised();
    EXPECT_EQ(panel.size(), QSize(150, 120));
}

TEST_F(FloatingWndTest, HideAllDoesNotCollapseAnAutoHidePanel) {
    TestPanel panel("AutoShown");
    panel.OnPanelCommand(CFloatingWnd::ID_AUTO_HIDE);
    panel.ShowFloatingWindow(true, false);
    // Showing an AutoHide panel collapses it, so it is opened first. The hide-all and its end must
    // then bring it back open, unlike a show through ShowFloatingWindow.
    panel.RestoreFromMinimised();
    panel.SetShown(false);
    panel.SetShown(true);
    EXPECT_FALSE(panel.IsMinimisedInPlace());
}

// A click takes no activation from the window active at the press, except
// back from a panel given the keyboard for typing, and in a MouseActive panel.
TEST_F(FloatingWndTest, AClickOutsideATextFieldGivesTheActivationBackUnlessMouseActive) {
    WindowManagerStandIn manager;
    QWidget mainFrame, other;
    for (QWidget* window : {&mainFrame, &other}) {
        window->resize(200, 200);
        window->show();
    }
    panelHost.mainFrame = &mainFrame;
    // Activation arrives through the event loop, so the helper waits until the window really is
    // the active one and reports failure if it never is.
    const auto activate = [](QWidget* window) {
        window->activateWindow();
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    };
    // The short wait lets the event loop deliver activation changes that follow the click;
    // checking at once could see the state before them.
    const auto click = [](QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton);
        QTest::qWait(20);
    };
    ClickPanel panel("Click");
    panel.ShowFloatingWindow(true, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // The other window is active when the panel takes the keyboard, not the main frame. The click
    // on the button below must therefore return to this one, which a fixed return to the main
    // frame would fail.
    ASSERT_TRUE(activate(&other));
    panel.TakeKeyboardFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));

    click(panel.field);
    EXPECT_EQ(QApplication::activeWindow(), &panel) << "a text field keeps the panel active for typing";
    click(panel.button);
    EXPECT_EQ(QApplication::activeWindow(), &other) << "back to the window the panel took the keyboard from";

    auto* later = new QPushButton("later", panel.button);  // a grandchild made after the panel
    // A child added to a widget that is already visible stays hidden until it is shown, and a
    // hidden button could not be clicked.
    later->show();
    // Tried with both windows, so that neither always activating the main frame nor always the
    // last remembered window can pass.
    for (QWidget* active : {&mainFrame, &other}) {
        ASSERT_TRUE(activate(active));
        click(later);
        EXPECT_EQ(QApplication::activeWindow(), active) << "the window active at the press keeps it";
    }

    panel.TakeKeyboardFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    QMenu popup(&panel);  // a popup of the panel is a window of its own
    popup.addAction("item");
    popup.popup(panel.mapToGlobal(QPoint(5, 5)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    // Only the press is sent, since the press decides about the activation. The popup is a child
    // object of the panel but a separate window, so a press there must not count as a click on the
    // panel's own controls and give the keyboard away.
    QTest::mousePress(&popup, Qt::LeftButton, {}, popup.actionGeometry(popup.actions()[0]).center());
    QTest::qWait(20);
    popup.close();
    QTest::qWait(20);
    EXPECT_EQ(QApplication::activeWindow(), &panel) << "a press in its popup";

    ASSERT_TRUE(activate(&mainFrame));
    // The main frame was active at the press, so without MouseActive it would have kept the
    // activation, as in the loop above.
    panel.OnPanelCommand(CFloatingWnd::ID_MOUSE_ACTIVE);
    click(panel.button);
    EXPECT_EQ(QApplication::activeWindow(), &panel) << "MouseActive: a click activates the panel";
}

TEST_F(FloatingWndTest, MovingOverTheWorkAreaReturnsTheFocusToTheMainFrame) {
    QWidget mainFrame;
    mainFrame.show();
    panelHost.mainFrame = &mainFrame;
    ClickPanel palette("Palette"), layer("Layer");
    for (ClickPanel* panel : {&palette, &layer}) panel->ShowFloatingWindow(true, false);

    layer.TakeKeyboardFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&layer));
    EXPECT_EQ(CFloatingWnd::GetActivePanel(), &layer);
    // With the setting off, moving over the working area must leave the layer panel active
    // although a main frame is available.
    SetAutoMainFrmFocus(false);
    OnWorkAreaMouseMove();
    EXPECT_EQ(panelHost.activations, 0) << "AutoMainFrmFocus off";
    SetAutoMainFrmFocus(true);
    OnWorkAreaMouseMove();
    EXPECT_EQ(panelHost.activations, 1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainFrame));
    // The first move made the main frame active and no panel is active any more, so a further move
    // must not ask for it again. Mouse moves come in streams, and each would otherwise cause an
    // activation.
    OnWorkAreaMouseMove();
    EXPECT_EQ(panelHost.activations, 1) << "the active panel was forgotten";

    palette.TakeKeyboardFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&palette));
    // Focus in a text field holds the activation in the panel, so that a slight mouse movement
    // does not interrupt typing. Once the button has the focus, the next move returns it to the
    // main frame.
    palette.field->setFocus();
    OnWorkAreaMouseMove();
    EXPECT_EQ(panelHost.activations, 1) << "typing in the palette's value field";
    palette.button->setFocus();
    OnWorkAreaMouseMove();
    EXPECT_EQ(panelHost.activations, 2);
}

TEST_F(FloatingWndTest, AutoMainFrmFocusIsKeptInTheWindowSettings) {
    // The settings file lies in a subfolder that the empty temporary folder does not have yet.
    std::filesystem::create_directories(dir.Path() / "Config");
    SetAutoMainFrmFocus(false);
    // The argument gives the direction: true writes the setting to the file, false reads it back.
    ExchangeAutoMainFrmFocus(true);
    EXPECT_EQ(CIniFile("Config\\Window.ini").GetString({}, "AutoMainFrmFocus"), "0");
    // The value in memory is turned to the opposite of the stored one, so only a real read can
    // make the last check pass.
    SetAutoMainFrmFocus(true);
    ExchangeAutoMainFrmFocus(false);
    EXPECT_FALSE(GetAutoMainFrmFocus());
}

TEST_F(FloatingWndTest, ToolBarsAreLaidOutInRowsAndFollowThePanelsRules) {
    TestPanel panel("Bars");
    auto* first = new QToolBar(&panel);
    auto* second = new QToolBar(&panel);
    ASSERT_TRUE(panel.AddToolBar(first, {CFloatingWnd::ID_TOPMOST, CFloatingWnd::ID_AUTO_HIDE}));
    ASSERT_TRUE(panel.AddCustomToolBar(second, {33069, 33070, 40000}, "caption", "PanelBar", 'P'));
    // AddToolBar passes an empty caption and an empty key, which leaves just the slash between
    // them; AddCustomToolBar hands its own through.
    EXPECT_EQ(panelHost.setups, (std::vector<std::string>{"/", "caption/PanelBar"}));
    EXPECT_EQ(panel.GetToolBars(), (std::vector<QToolBar*>{first, second}));

    // A bar the host cannot set up brings one message box and false, and it must not enter the
    // panel's list, which still holds two bars afterwards.
    panelHost.setupSucceeds = false;
    auto* failing = new QToolBar(&panel);
    EXPECT_FALSE(panel.AddToolBar(failing, {CFloatingWnd::ID_TOPMOST}));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "ツールバーの作成に失敗しました。");
    EXPECT_EQ(panel.GetToolBars().size(), 2u);

    panel.ShowFloatingWindow(true, false);
    // LayoutToolBar takes this by reference and moves it down by the height of each bar it shows,
    // so the order of the calls is the order of the rows.
    int top = 0;
    panel.LayoutToolBar(first, top, true);
    // Laid out as not shown, the bar is hidden and takes no height; the second bar therefore
    // follows directly below the first, and the host prepares two rows, not three.
    panel.LayoutToolBar(failing, top, false);
    panel.LayoutToolBar(second, top, true, 3);
    EXPECT_EQ(first->geometry().topLeft(), QPoint(0, 0));
    // The last argument of the call is the left indent, here 3 pixels.
    EXPECT_EQ(second->geometry().topLeft(), QPoint(3, first->sizeHint().height()));
    EXPECT_EQ(top, first->sizeHint().height() + second->sizeHint().height());
    // A bar is as wide as the screen, not as the 120 pixel panel, so widening the panel uncovers
    // no empty strip beside it.
    EXPECT_EQ(first->width(), QGuiApplication::primaryScreen()->geometry().width());
    EXPECT_TRUE(failing->isHidden());
    EXPECT_EQ(panelHost.preparedRows, 2);

    panel.OnPanelCommand(CFloatingWnd::ID_TOPMOST);
    const auto action = [](QToolBar* bar, int id) {
        for (QAction* a : bar->actions())
            if (a->data().toInt() == id) return a;
        // The cast gives both returns the type QAction*; a bare nullptr would deduce another type
        // and the lambda would not compile.
        return static_cast<QAction*>(nullptr);
    };
    EXPECT_TRUE(action(first, CFloatingWnd::ID_TOPMOST)->isChecked()) << "the top-most command refreshes its button";
    EXPECT_FALSE(action(first, CFloatingWnd::ID_AUTO_HIDE)->isChecked());
    panel.UpdateToolBars(-1, false);
    // PanelHost checks 33069 and only enables 33070, so these states show that the panel asked its
    // host. 40000 belongs to neither and falls to the disabled state.
    EXPECT_TRUE(action(second, 33069)->isChecked()) << "delay units follow the main frame's rule";
    EXPECT_TRUE(action(second, 33070)->isEnabled());
    EXPECT_FALSE(action(second, 40000)->isEnabled()) << "an unknown command is disabled";
}

TEST_F(FloatingWndTest, TheContextMenuRunsTheChosenCommand) {
    TestPanel panel("Menu");
    panelHost.chosenCommand = CFloatingWnd::ID_MOUSE_ACTIVE;
    panel.TrackContextMenu(5);
    // The submenu number goes to the host unchanged, and the command it returns is run by the
    // panel itself, which sets the flag checked next.
    EXPECT_EQ(panelHost.trackedMenus, std::vector<int>{5});
    EXPECT_TRUE(panel.IsMouseActive());
    panelHost.chosenCommand = 0;
    panel.TrackContextMenu(5);
    EXPECT_TRUE(panel.IsMouseActive()) << "nothing chosen, nothing run";
}

TEST_F(FloatingWndTest, ShownPanelRectsAndReattaching) {
    // Three kinds of panel: one on screen, one never shown, and one chosen visible but hidden by
    // the hide-all. Only the first may give a rectangle.
    TestPanel shown("RectShown"), hidden("RectHidden"), allHidden("RectAllHidden");
    shown.ShowFloatingWindow(true, false);
    allHidden.ShowFloatingWindow(true, false);
    allHidden.SetShown(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    const QRect frame = shown.frameGeometry();
    // CRect takes left, top, right and bottom, with right and bottom one past the last pixel, so
    // they are x + width and y + height. QRect::right() would be one too small.
    EXPECT_EQ(GetShownFloatingPanelRects(),
              std::vector<CRect>{CRect(frame.x(), frame.y(), frame.x() + frame.width(), frame.y() + frame.height())});

    int identity = 0;
    auto* view = reinterpret_cast<CRuvo2View*>(&identity);
    // Unlike the rectangles, the view goes to hidden panels too, so that they show the right
    // document when they appear.
    ReattachFloatingWindows(view);
    for (TestPanel* panel : {&shown, &hidden, &allHidden}) EXPECT_EQ(panel->attached, view);
}

// A panel in a window manager's frame: borders of 3 pixels and a title bar
// of 20 around the client area, the frame's top-left at pos().
class FramedPanel : public TestPanel {
public:
    using TestPanel::TestPanel;
    // The width grows by two borders, 3 + 3 = 6, and the height by title bar and lower border, 20
    // + 3 = 23. A panel of 120 x 90 has a frame of 126 x 113.
    QRect GetFrameRect() const override { return QRect(pos(), size() + QSize(6, 23)); }
};

// A dragged panel sticks to another by their frames: beside it without
// overlapping, and also when only the title bar or the lower border
// reaches the other's rows.
TEST_F(FloatingWndTest, ADraggedPanelSnapsFrameToFrame) {
    // The switch is shared by the whole class, so it is set for this test and put back at the end
    // to the platform's rule, on for xcb only.
    CFloatingWnd::SetSnapsWhileDragged(true);
    FramedPanel still("SnapStill"), moving("SnapMoving");
    still.ShowFloatingWindow(true, false);
    moving.ShowFloatingWindow(true, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&still));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&moving));
    still.move(600, 300);
    QApplication::processEvents();
    const QRect other = still.GetFrameRect();
    const int width = moving.GetFrameRect().width(), height = moving.GetFrameRect().height();
    // The still frame covers 600 to 726 and 300 to 413. Dropped at (470, 303), 4 pixels short, the
    // panel snaps to (474, 300). In the second case its frame runs from 192 to 305 and meets the
    // other by 5 rows, so x snaps while y stays 192. Its bare 90 pixel height would end at 282 and
    // meet nothing.
    struct Case {
        const char* name;
        QPoint dropped;
        QPoint snapped;
    } const cases[] = {
        {"left of it", {other.left() - width - 4, other.top() + 3}, {other.left() - width, other.top()}},
        {"rows met by the lower border", {other.left() - width - 4, other.top() - height + 5},
         {other.left() - width, other.top() - height + 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same spot far from the other panel, so an earlier snap cannot
        // influence the next.
        moving.move(100, 100);
        QApplication::processEvents();
        moving.move(c.dropped);
        QApplication::processEvents();
        EXPECT_EQ(moving.GetFrameRect().topLeft(), c.snapped);
    }
    CFloatingWnd::SetSnapsWhileDragged(QGuiApplication::platformName() == "xcb");
}

// Shown again (the hide-all, the View command, a top-most change), a panel
// comes back where it was: the moment a window manager reports it inside
// its new frame at the screen's corner snaps nothing and leaves it there.
TEST_F(FloatingWndTest, APanelShownAgainStandsWhereItWas) {
    CFloatingWnd::SetSnapsWhileDragged(true);
    FramedPanel panel("Again");
    panel.ShowFloatingWindow(true, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const QPoint place(300, 200);
    panel.move(place);
    QApplication::processEvents();
    // Each entry takes the panel off the screen and back on by another path through the class; a
    // top-most change does so because the window flags change.
    const std::vector<std::pair<const char*, std::function<void()>>> roads = {
        {"hide-all", [&] { panel.SetShown(false), panel.SetShown(true); }},
        {"View command", [&] { panel.ShowFloatingWindow(false, true), panel.ShowFloatingWindow(false, true); }},
        {"top-most", [&] { panel.SetTopMost(!panel.IsTopMost()); }},
    };
    for (const auto& [name, showAgain] : roads) {
        SCOPED_TRACE(name);
        showAgain();
        // What the window manager reports while it frames the window again.
        panel.move(1, -20);
        // The reported position (1, -20) is close to the screen's corner, where a drag would snap.
        // Here it must neither snap nor be taken as the panel's new place.
        QApplication::processEvents();
        // The return to the old place may come only after further events, so the check waits for
        // it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel.pos() == place; }))
            << panel.pos().x() << "," << panel.pos().y();
        EXPECT_EQ(panel.size(), QSize(120, 90));
    }
    // Two moves in a row stand for a drag by the user. The second ends 3 pixels below the top edge
    // of the screen and snaps to y = 0, while x = 302 is near no edge and stays. This shows that
    // the protection after showing does not last.
    panel.move(place + QPoint(0, 30));
    panel.move(place.x() + 2, 3);
    QApplication::processEvents();
    EXPECT_EQ(panel.pos(), QPoint(place.x() + 2, 0)) << "a drag afterwards still snaps";
    CFloatingWnd::SetSnapsWhileDragged(QGuiApplication::platformName() == "xcb");
}

}  // namespace

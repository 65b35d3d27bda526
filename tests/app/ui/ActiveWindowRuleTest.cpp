// The active window stays the one the user made active: every road that
// shows a floating window (each window the frame holds, MouseActive on)
// leaves the window active before active, and a press in any window that
// takes no activation leaves the window active at the press active; the
// keys (Ctrl+Z) still reach that window's own document.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <string>

#include "AppFixture.h"
#include "LatePanels.h"
#include "WindowManagerStandIn.h"
#include "app/CQtHost.h"
#include "app/CRuvo2ToolBar.h"
#include "capture/CCaptureData.h"
#include "capture/ui/CAnimationPlayerDlg.h"
#include "capture/ui/CCaptureFrameDestDlg.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capture/ui/CCaptureListWnds.h"
#include "capturegroup/ui/CCaptureGroupFrameDestDlg.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "capturegroup/ui/CCaptureGroupListWnds.h"
#include "controls/CFloatingWnd.h"
#include "layers/ui/CLayerDlg.h"
#include "palette/ui/CPaletteDlg.h"
#include "platform/Host.h"
#include "undo/CUndoRedoList.h"
#include "view/CImageTool.h"
#include "view/ImageToolFactory.h"
#include "view/ui/CGeneralImageWidget.h"

namespace {

using apptest::AppFrameTest;

// A window the user made active, with a step of its own document that
// Ctrl+Z there undoes (none for a panel given the keyboard, made active by
// its own road).
struct UserWindow {
    const char* name = "";
    QWidget* window = nullptr;
    std::function<void()> step;
    std::function<std::string()> state;
    std::function<void()> activate;
};

class ActiveWindowRule : public AppFrameTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartWith({Document("sprites.ruv")}, window));
        ASSERT_NO_FATAL_FAILURE(apptest::BuildLatePanels(*frame));
        ASSERT_NE(frame->GetKeyboardMapDlg(), nullptr);
        ASSERT_NE(frame->GetPositionDlg(), nullptr);
        ChooseTool(window->GetView(), CommandFromToolIndex(kToolDrawFreeCurve), kToolDrawFreeCurve);
        for (CFloatingWnd* panel : CFloatingWnd::GetPanels()) panel->ShowFloatingWindow(false, false);
        Settle();
    }
    // The window system's activations and the program's posted hand-backs are over.
    static void Settle() { QTest::qWait(40); }

    UserWindow MainFrame() {
        return {"main frame",
                frame,
                [this] {
                    const int row = m_strokes++ % 14 + 1;
                    DragCells(*window, {1, row}, {20, row});
                },
                [this] { return std::to_string(window->GetView().GetUndoRedoList().GetUndoCount()); },
                {}};
    }
    UserWindow CaptureFrameWindow() {
        CCaptureFrameDlg* capture = frame->GetCaptureFrameDlg();
        return {"capture frame window",
                capture,
                [capture] { ASSERT_TRUE(capture->RunCommand(CCaptureFrameDlg::ID_ADD_PATTERN)); },
                [capture] { return std::to_string(capture->GetCurrentData().GetPatternCount()); },
                {}};
    }
    static UserWindow CaptureGroupWindow() {
        CCaptureGroupFrameDlg* groups = CCaptureGroupFrameDlg::GetInstance();
        return {"capture-group window",
                groups,
                [groups] { ASSERT_TRUE(groups->RunCommand(CCaptureGroupFrameDlg::ID_ADD)); },
                [groups] { return std::to_string(groups->GetList(CaptureGroupListKind::group).GetItemCount()); },
                {}};
    }
    // A capture window other than the panel.
    UserWindow CaptureWindowBesides(const CFloatingWnd* panel) {
        return panel == frame->GetCaptureFrameDlg() ? CaptureGroupWindow() : CaptureFrameWindow();
    }

    // Makes the window active (shown first if it is a panel) and makes its
    // step; gives its document's state before the step.
    std::string MakeActive(const UserWindow& active) {
        if (auto* panel = qobject_cast<CFloatingWnd*>(active.window); panel && !panel->IsVisibleWindow())
            panel->ShowFloatingWindow(true, false);
        Settle();
        if (active.activate)
            active.activate();
        else
            active.window->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == active.window; })) << active.name;
        Settle();
        if (!active.step) return {};
        const std::string before = active.state();
        active.step();
        EXPECT_NE(active.state(), before) << "the step of the " << active.name << " was made";
        return before;
    }
    // The window is active and Ctrl+Z typed to the window with the focus undoes its step.
    static void ExpectActiveAndUndo(const UserWindow& active, const std::string& beforeStep) {
        Settle();
        EXPECT_EQ(QApplication::activeWindow(), active.window) << active.name;
        QWindow* focus = QGuiApplication::focusWindow();
        ASSERT_EQ(focus, active.window->windowHandle()) << active.name;
        QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(active.state(), beforeStep) << "Ctrl+Z undid the step in the " << active.name;
    }
    static void SetMouseActive(CFloatingWnd& panel, bool on) {
        if (panel.IsMouseActive() != on) {
            ASSERT_TRUE(panel.OnCommand(CFloatingWnd::ID_MOUSE_ACTIVE));
        }
    }
    static void Press(QWidget* target, QPoint at = {}) {
        if (at.isNull()) at = target->rect().center();
        QWidget* top = target->window();
        QTest::mouseMove(top->windowHandle(), target->mapTo(top, at));
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }

    WindowManagerStandIn manager;
    CRuvo2ViewWnd* window = nullptr;
    int m_strokes = 0;
};

// ---- Showing ----

// A road that shows the hidden panel; false where the panel has no such road.
struct ShowRoad {
    const char* name;
    std::function<bool(ActiveWindowRule&, CFloatingWnd&)> show;
};

class ActiveWindowShowRoad : public ActiveWindowRule, public testing::WithParamInterface<ShowRoad> {
public:
    using ActiveWindowRule::frame;
};

const ShowRoad kShowRoads[] = {
    {"ViewCommand",
     [](ActiveWindowRule&, CFloatingWnd& panel) {
         // A destination window has its capture window's View command.
         const unsigned id = panel.GetViewCommandId();
         for (CFloatingWnd* other : CFloatingWnd::GetPanels())
             if (other->GetViewCommandId() == id) {
                 if (other != &panel) return false;
                 break;
             }
         return id && GetMainFrame()->SendCommand(int(id));
     }},
    {"CaptureWindowsDestinationCommand",
     [](ActiveWindowRule&, CFloatingWnd& panel) {
         if (&panel == CCaptureFrameDestDlg::GetInstance())
             return GetMainFrame()->GetCaptureFrameDlg()->RunCommand(CCaptureFrameDlg::ID_SHOW_DEST);
         if (&panel == CCaptureGroupFrameDestDlg::GetInstance())
             return CCaptureGroupFrameDlg::GetInstance()->RunCommand(CCaptureGroupFrameDlg::ID_SHOW_DEST);
         return false;
     }},
};

TEST_P(ActiveWindowShowRoad, TheWindowActiveBeforeStaysActive) {
    int shown = 0;
    for (CFloatingWnd* panel : std::vector<CFloatingWnd*>(CFloatingWnd::GetPanels())) {
        for (const UserWindow& active : {MainFrame(), CaptureWindowBesides(panel)}) {
            SCOPED_TRACE(panel->GetKeyName() + " with the " + active.name + " active");
            panel->ShowFloatingWindow(false, false);
            ASSERT_NO_FATAL_FAILURE(SetMouseActive(*panel, true));
            const std::string before = MakeActive(active);
            if (!GetParam().show(*this, *panel)) continue;
            ++shown;
            EXPECT_TRUE(panel->IsOnScreen());
            ExpectActiveAndUndo(active, before);
            panel->ShowFloatingWindow(false, false);
        }
    }
    EXPECT_GT(shown, 0);
}

INSTANTIATE_TEST_SUITE_P(Roads, ActiveWindowShowRoad, testing::ValuesIn(kShowRoads),
                         [](const testing::TestParamInfo<ShowRoad>& info) { return std::string(info.param.name); });

// Tab hides every window and a second Tab shows them again where they were;
// the main frame keeps the activation and a third Tab still reaches it.
TEST_F(ActiveWindowRule, TabTwiceShowsEveryWindowWhereItWasAndLeavesTheMainFrameActive) {
    const std::vector<CFloatingWnd*> panels = CFloatingWnd::GetPanels();
    for (CFloatingWnd* panel : panels) {
        ASSERT_NO_FATAL_FAILURE(SetMouseActive(*panel, true));
        panel->ShowFloatingWindow(true, false);
    }
    const UserWindow main = MainFrame();
    const std::string before = MakeActive(main);
    std::vector<QRect> places;
    for (CFloatingWnd* panel : panels) places.push_back(panel->geometry());
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Tab);
        Settle();
    }
    for (size_t i = 0; i < panels.size(); ++i) {
        EXPECT_TRUE(panels[i]->isVisible()) << panels[i]->GetKeyName();
        EXPECT_EQ(panels[i]->geometry(), places[i]) << panels[i]->GetKeyName();
    }
    ExpectActiveAndUndo(main, before);
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Tab);
    for (CFloatingWnd* panel : panels) EXPECT_FALSE(panel->isVisible()) << panel->GetKeyName() << ": the third Tab";
}

// A double-click on a destination cell of the capture frame window shows
// the hidden destination window; the capture window keeps the keys.
TEST_F(ActiveWindowRule, ADestinationCellsDoubleClickLeavesTheCaptureWindowActive) {
    CCaptureFrameDlg* capture = frame->GetCaptureFrameDlg();
    capture->ShowFloatingWindow(true, false);
    capture->resize(900, 500);
    QApplication::processEvents();
    ASSERT_TRUE(capture->OnCommand(CCaptureFrameDlg::ID_TAKE_IN));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->GetView().GetTool()->GetToolIndex() == kToolCaptureFrame; }));
    CCustomListWnd& parts = capture->GetList(CaptureListKind::part);
    // The step: a rectangle taken in.
    const UserWindow active{"capture frame window", capture,
                            [this] {
                                DragCells(*window, {2, 3}, {9, 7});
                            },
                            [&parts] { return std::to_string(parts.GetItemCount()); },
                            [capture] { capture->activateWindow(); }};
    CCaptureFrameDestDlg* dest = CCaptureFrameDestDlg::GetInstance();
    for (const auto& [kind, column] : {std::pair(CaptureListKind::frame, 4), std::pair(CaptureListKind::part, 2)}) {
        SCOPED_TRACE(column);
        const std::string before = active.state();
        active.step();
        ASSERT_NE(active.state(), before);
        active.activate();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == capture; }));
        ASSERT_FALSE(dest->IsVisibleWindow());
        CCustomListWnd& list = capture->GetList(kind);
        CRect cell;
        ASSERT_TRUE(list.GetCellRect(cell, 0, column));
        const QPoint at((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        QTest::mouseDClick(&list, Qt::LeftButton, Qt::NoModifier, at);
        // A real double-click ends with a release.
        QTest::mouseRelease(&list, Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_TRUE(dest->IsVisibleWindow());
        ExpectActiveAndUndo(active, before);
        dest->ShowFloatingWindow(false, false);
    }
}

// The stand-in for the window system lets an activation the program asks for through.
TEST_F(ActiveWindowRule, AWindowTheProgramActivatesIsActive) {
    CPaletteDlg* palette = CPaletteDlg::GetInstance();
    palette->ShowFloatingWindow(true, false);
    Settle();
    ASSERT_EQ(QApplication::activeWindow(), frame);
    palette->TakeKeyboardFocus();
    Settle();
    EXPECT_EQ(QApplication::activeWindow(), palette);
    EXPECT_EQ(QGuiApplication::focusWindow(), palette->windowHandle());
}

// ---- Dialogs closing ----

// A road that opens a modal dialog, closed at once by Esc; false where it
// opened none.
struct DialogRoad {
    const char* name;
    std::function<void()> open;
};

class ActiveWindowDialog : public ActiveWindowRule, public testing::WithParamInterface<DialogRoad> {
public:
    using ActiveWindowRule::Press;
    // Esc to the dialog once it is up; true when one came up.
    static bool OpenAndClose(const std::function<void()>& open) {
        bool closed = false;
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [&closed] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || closed || !modal->isVisible()) return;
            closed = true;
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        timer.start();
        open();
        return closed;
    }
};

const DialogRoad kDialogRoads[] = {
    // The program's message box (the tests' host answers without one), owned
    // by the window active as it opens.
    {"MessageBox",
     [] {
         CQtHost host(QStringLiteral("RUVO2"));
         AfxMessageBox("?", MB_OKCANCEL);
     }},
    // Owned by a panel that takes no activation.
    {"PlayersDialog", [] { CAnimationPlayerDlg::GetInstance()->RunCommand(CAnimationPlayerDlg::ID_TILE_COUNT); }},
    // Owned by the main frame, whichever window was active.
    {"MainFramesDialog",
     [] {
         QDialog dialog(GetMainFrame());
         dialog.exec();
     }},
};

// Whatever window was active as a dialog came up (the main frame, a capture
// window, a panel given the keyboard for typing) is active once it closed,
// and the keys go there.
TEST_P(ActiveWindowDialog, TheWindowActiveBeforeIsActiveAfter) {
    CAnimationPlayerDlg* player = CAnimationPlayerDlg::GetInstance();
    player->ShowFloatingWindow(true, false);
    CPaletteDlg* palette = CPaletteDlg::GetInstance();
    const UserWindow typedIn{"palette typed in", palette, {}, {}, [palette] {
                                 palette->ShowFloatingWindow(true, false);
                                 for (QLineEdit* edit : palette->findChildren<QLineEdit*>())
                                     if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly())
                                         return Press(edit);
                             }};
    const UserWindow givenToPlayer{
        "player given the keyboard", player, {}, {}, [player] { player->TakeKeyboardFocus(); }};
    for (const UserWindow& active : {MainFrame(), CaptureFrameWindow(), CaptureGroupWindow(), typedIn, givenToPlayer}) {
        SCOPED_TRACE(std::string(GetParam().name) + " with the " + active.name + " active");
        const std::string before = MakeActive(active);
        ASSERT_TRUE(OpenAndClose(GetParam().open));
        Settle();
        if (active.step) {
            ExpectActiveAndUndo(active, before);
        } else {
            EXPECT_EQ(QApplication::activeWindow(), active.window);
            EXPECT_EQ(QGuiApplication::focusWindow(), active.window->windowHandle());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ActiveWindowDialog, testing::ValuesIn(kDialogRoads),
                         [](const testing::TestParamInfo<DialogRoad>& info) { return std::string(info.param.name); });

// ---- Presses in the windows that take no activation ----

// A press in a panel; null where the panel has nothing to press this way.
struct PanelPress {
    const char* name;
    std::function<bool(ActiveWindowRule&, CFloatingWnd&)> press;
};

class ActiveWindowPress : public ActiveWindowRule, public testing::WithParamInterface<PanelPress> {
public:
    using ActiveWindowRule::Press;
    // The palette's value field typed in: the palette holds the keyboard it
    // was given; for a press in the palette, the layer panel given it instead.
    UserWindow PanelGivenTheKeyboard(const CFloatingWnd* pressed) {
        CPaletteDlg* palette = CPaletteDlg::GetInstance();
        if (pressed == palette) {
            CLayerDlg* layers = frame->GetLayerDlg();
            return {"layer panel given the keyboard", layers, {}, {}, [layers] {
                        layers->ShowFloatingWindow(true, false);
                        layers->TakeKeyboardFocus();
                    }};
        }
        return {"palette typed in", palette, {}, {}, [] {
                    QLineEdit* field = PaletteField();
                    ASSERT_NE(field, nullptr);
                    Press(field);
                }};
    }
    static QLineEdit* PaletteField() {
        for (QLineEdit* edit : CPaletteDlg::GetInstance()->findChildren<QLineEdit*>())
            if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly()) return edit;
        return nullptr;
    }
};

const PanelPress kPresses[] = {
    {"Middle",
     [](ActiveWindowRule&, CFloatingWnd& panel) {
         QWidget* target = panel.childAt(panel.rect().center());
         if (!target) return false;
         ActiveWindowPress::Press(target);
         return true;
     }},
    {"DropDownPick",
     [](ActiveWindowRule&, CFloatingWnd& panel) {
         QComboBox* combo = nullptr;
         for (QComboBox* box : panel.findChildren<QComboBox*>())
             if (box->isVisible() && box->isEnabled() && box->count() > 1 && !box->isEditable()) combo = box;
         if (!combo) return false;
         ActiveWindowPress::Press(combo);
         QAbstractItemView* list = combo->view();
         if (!QTest::qWaitFor([&] { return list->isVisible(); })) return false;
         // The list takes no release until a double-click would be over.
         QTest::qWait(QApplication::doubleClickInterval() + 50);
         const QModelIndex other = combo->model()->index(combo->currentIndex() == 1 ? 0 : 1, 0);
         ActiveWindowPress::Press(list->viewport(), list->visualRect(other).center());
         return QTest::qWaitFor([&] { return !list->isVisible(); });
     }},
    {"PlayersStepButton",
     [](ActiveWindowRule&, CFloatingWnd& panel) {
         if (&panel != CAnimationPlayerDlg::GetInstance()) return false;
         auto* bar = dynamic_cast<CRuvo2ToolBar*>(panel.GetToolBars().at(0));
         QToolButton* step = bar ? bar->GetButton(CAnimationPlayerDlg::ID_TOOL_STEP) : nullptr;
         if (!step) return false;
         ActiveWindowPress::Press(step);
         return true;
     }},
};

TEST_P(ActiveWindowPress, TheWindowActiveAtThePressStaysActive) {
    int pressed = 0;
    for (CFloatingWnd* panel : std::vector<CFloatingWnd*>(CFloatingWnd::GetPanels())) {
        if (panel->IsMouseActive()) continue;
        for (const UserWindow& active : {MainFrame(), CaptureFrameWindow(), PanelGivenTheKeyboard(panel)}) {
            SCOPED_TRACE(panel->GetKeyName() + " pressed with the " + active.name + " active");
            panel->ShowFloatingWindow(true, false);
            MakeActive(active);
            if (!GetParam().press(*this, *panel)) break;
            ++pressed;
            Settle();
            EXPECT_EQ(QApplication::activeWindow(), active.window);
            EXPECT_EQ(QGuiApplication::focusWindow(), active.window->windowHandle());
            panel->ShowFloatingWindow(false, false);
        }
    }
    EXPECT_GT(pressed, 0);
}

INSTANTIATE_TEST_SUITE_P(Presses, ActiveWindowPress, testing::ValuesIn(kPresses),
                         [](const testing::TestParamInfo<PanelPress>& info) { return std::string(info.param.name); });

// With the capture frame window active, a click on the player's step button
// leaves Ctrl+Z with the capture data; with the palette typed in, a press in
// the player's pane leaves the next digits with the palette's field.
TEST_F(ActiveWindowRule, KeysAfterAPressInThePlayerGoWhereTheyWent) {
    CAnimationPlayerDlg* player = CAnimationPlayerDlg::GetInstance();
    player->ShowFloatingWindow(true, false);
    const UserWindow capture = CaptureFrameWindow();
    const std::string before = MakeActive(capture);
    auto* bar = dynamic_cast<CRuvo2ToolBar*>(player->GetToolBars().at(0));
    ASSERT_NE(bar, nullptr);
    Press(bar->GetButton(CAnimationPlayerDlg::ID_TOOL_STEP));
    ExpectActiveAndUndo(capture, before);

    CPaletteDlg* palette = CPaletteDlg::GetInstance();
    palette->ShowFloatingWindow(true, false);
    Settle();
    QLineEdit* field = nullptr;
    for (QLineEdit* edit : palette->findChildren<QLineEdit*>())
        if (!field && edit->isVisible() && edit->isEnabled() && !edit->isReadOnly()) field = edit;
    ASSERT_NE(field, nullptr);
    Press(field);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == palette->windowHandle(); }));
    field->selectAll();
    Press(player->findChild<CGeneralImageWidget*>()->viewport());
    Settle();
    ASSERT_EQ(QGuiApplication::focusWindow(), palette->windowHandle());
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_7);
    EXPECT_EQ(field->text(), QStringLiteral("7"));
}

// With another program active, a press in a window that takes no
// activation activates none of the program's windows.
TEST_F(ActiveWindowRule, WithAnotherProgramActiveAPressActivatesNothing) {
    CPaletteDlg* palette = CPaletteDlg::GetInstance();
    palette->ShowFloatingWindow(true, false);
    Settle();
    // Stands for the other program's window: the program knows no active window of its own.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == elsewhere.windowHandle(); }));
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    Press(&palette->GetGridWidget(), QPoint(4, 4));
    Settle();
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_EQ(QGuiApplication::focusWindow(), elsewhere.windowHandle());
}

}  // namespace

// The panels that a click does not activate, in the running program under a
// click-to-focus window manager: after a press in any of them the next key
// still reaches the main frame, while a text field and a cell editor of a
// panel still take the keyboard when the user types in them.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QWindow>
#include <functional>
#include <string>

#include "AppFixture.h"
#include "WindowManagerStandIn.h"
#include "capture/ui/CAnimationPlayerDlg.h"
#include "controls/CChildEditDlg.h"
#include "controls/CCustomListWnd.h"
#include "controls/CFloatingWnd.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "layers/CLayerListRules.h"
#include "layers/ui/CLayerDlg.h"
#include "layers/ui/CLayerListWnd.h"
#include "layers/ui/CPageDlg.h"
#include "layers/ui/CPageListWnd.h"
#include "palette/ui/CPaletteDlg.h"
#include "undo/ui/CHistoryDlg.h"
#include "undo/ui/CHistoryListCtrl.h"
#include "app/CKeyboardMapDlg.h"
#include "view/CPositionImageWnd.h"
#include "view/ui/CGeneralImageWidget.h"
#include "view/ui/CPositionDlg.h"

namespace {

using apptest::AppFrameTest;

class InactivePanels : public AppFrameTest {
public:
    using AppFrameTest::frame;
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartWithSample(window));
        ChooseTool(View(), CommandFromToolIndex(kToolDrawFreeCurve), kToolDrawFreeCurve);
    }
    CRuvo2View& View() { return window->GetView(); }
    std::vector<uint8_t> Pixels() { return apptest::FirstLayerPixels(View().GetData()); }
    void Show(CFloatingWnd* panel, int viewCommand) {
        ASSERT_NE(panel, nullptr);
        if (!panel->IsOnScreen()) {
            ASSERT_TRUE(frame->SendCommand(viewCommand));
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QApplication::processEvents();
    }
    // A key as the window system sends it: to the window with the focus.
    static void TypeIntoFocus(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWindow* focus = QGuiApplication::focusWindow();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
        QApplication::processEvents();
    }
    // The palette panel's first value field that takes typing.
    QLineEdit* PaletteField() {
        CPaletteDlg* palette = CPaletteDlg::GetInstance();
        Show(palette, CPaletteDlg::ID_VIEW_PALETTE);
        for (QLineEdit* edit : palette->findChildren<QLineEdit*>())
            if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly()) return edit;
        return nullptr;
    }
    static void Click(QWidget* widget, QPoint at = {}) {
        if (at.isNull()) at = widget->rect().center();
        QTest::mouseMove(widget, at);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }

    WindowManagerStandIn manager;
    CRuvo2ViewWnd* window = nullptr;
};

struct PanelPress {
    const char* name;
    // Shows the panel and presses in it.
    std::function<void(InactivePanels&)> press;
};

CPositionDlg* ShowNavigator(InactivePanels& t, int tool) {
    CPositionDlg* panel = t.frame->GetPositionDlg();
    t.Show(panel, CPositionDlg::ID_VIEW_POSITION);
    EXPECT_TRUE(panel->OnCommand(tool));
    return panel;
}

const PanelPress kPresses[] = {
    {"navigator plain",
     [](InactivePanels& t) { t.Click(ShowNavigator(t, CPositionDlg::ID_TOOL_NORMAL)->GetPane()); }},
    {"navigator loupe",
     [](InactivePanels& t) { t.Click(ShowNavigator(t, CPositionDlg::ID_TOOL_ROUPE)->GetPane()); }},
    {"player pane",
     [](InactivePanels& t) {
         CAnimationPlayerDlg* player = CAnimationPlayerDlg::GetInstance();
         t.Show(player, CAnimationPlayerDlg::ID_VIEW_PLAYER);
         t.Click(player->findChild<CGeneralImageWidget*>()->viewport());
     }},
    {"layer list",
     [](InactivePanels& t) {
         t.Show(t.frame->GetLayerDlg(), CLayerDlg::ID_VIEW_LAYER);
         t.Click(&t.frame->GetLayerDlg()->GetList(), QPoint(40, 30));
     }},
    {"page list",
     [](InactivePanels& t) {
         t.Show(CPageDlg::GetInstance(), CPageDlg::ID_VIEW_PAGE);
         t.Click(&CPageDlg::GetInstance()->GetList(), QPoint(40, 30));
     }},
    {"palette grid",
     [](InactivePanels& t) {
         t.Show(CPaletteDlg::GetInstance(), CPaletteDlg::ID_VIEW_PALETTE);
         t.Click(&CPaletteDlg::GetInstance()->GetGridWidget(), QPoint(4, 4));
     }},
    {"history panel",
     [](InactivePanels& t) {
         CHistoryDlg* history = CHistoryDlg::GetInstance();
         t.Show(history, CHistoryDlg::ID_VIEW_HISTORY);
         // Below the rows: no step is chosen.
         QWidget* list = history->GetList().viewport();
         t.Click(list, QPoint(list->width() / 2, list->height() - 3));
     }},
    {"keyboard map",
     [](InactivePanels& t) {
         CKeyboardMapDlg* map = t.frame->GetKeyboardMapDlg();
         t.Show(map, CKeyboardMapDlg::ID_VIEW_KEYBOARD_MAP);
         t.Click(map->GetList().viewport(), QPoint(5, 5));
     }},
};

class InactivePanelPress : public InactivePanels, public testing::WithParamInterface<PanelPress> {};

TEST_P(InactivePanelPress, TheNextKeyReachesTheMainFrame) {
    const std::vector<uint8_t> before = Pixels();
    DragCells(*window, {1, 1}, {8, 6});
    ASSERT_NE(Pixels(), before);
    GetParam().press(*this);
    EXPECT_EQ(QGuiApplication::focusWindow(), frame->windowHandle());
    EXPECT_TRUE(QApplication::focusWidget() == nullptr || QApplication::focusWidget()->window() == frame)
        << "the keyboard stays in the main frame";
    ASSERT_NO_FATAL_FAILURE(TypeIntoFocus(Qt::Key_Z, Qt::ControlModifier));
    EXPECT_EQ(Pixels(), before) << "Ctrl+Z undid the stroke";
}

INSTANTIATE_TEST_SUITE_P(Panels, InactivePanelPress, testing::ValuesIn(kPresses),
                         [](const testing::TestParamInfo<PanelPress>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (*c != ' ') name += *c;
                             return name;
                         });

// The navigator's own free curve is the edit the key undoes.
TEST_F(InactivePanels, CtrlZAfterANavigatorStrokeUndoesIt) {
    CPositionDlg* panel = ShowNavigator(*this, CPositionDlg::ID_TOOL_FREE_CURVE);
    CPositionImageWnd& pane = panel->GetImageWnd();
    const auto cell = [&](int x, int y) {
        CRect r(x, y, x + 1, y + 1);
        pane.ImageRectToClient(r);
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    const std::vector<uint8_t> before = Pixels();
    QWidget* target = panel->GetPane();
    QTest::mouseMove(target, cell(1, 1));
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, cell(1, 1));
    QTest::mouseMove(target, cell(10, 8));
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, cell(10, 8));
    QApplication::processEvents();
    ASSERT_NE(Pixels(), before) << "the stroke drew";
    EXPECT_FALSE(panel->isActiveWindow() && QGuiApplication::focusWindow() == panel->windowHandle());
    ASSERT_NO_FATAL_FAILURE(TypeIntoFocus(Qt::Key_Z, Qt::ControlModifier));
    EXPECT_EQ(Pixels(), before);
}

// With MouseActive chosen, a click activates the panel as the user asked.
TEST_F(InactivePanels, MouseActiveLetsAClickActivateThePanel) {
    CPositionDlg* panel = ShowNavigator(*this, CPositionDlg::ID_TOOL_NORMAL);
    ASSERT_TRUE(panel->OnCommand(CFloatingWnd::ID_MOUSE_ACTIVE));
    Click(panel->GetPane());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == panel->windowHandle(); }));
    ASSERT_TRUE(panel->OnCommand(CFloatingWnd::ID_MOUSE_ACTIVE));
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == frame->windowHandle(); }));
    Click(panel->GetPane());
    EXPECT_EQ(QGuiApplication::focusWindow(), frame->windowHandle()) << "MouseActive off again";
}

// A panel given the keyboard (its menu bar, or the program's own road) gives
// the activation back on a press outside its text fields, in its pane too.
TEST_F(InactivePanels, APanelGivenTheKeyboardGivesItBackOnAPressInItsPane) {
    CPositionDlg* panel = ShowNavigator(*this, CPositionDlg::ID_TOOL_NORMAL);
    panel->TakeKeyboardFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == panel->windowHandle(); }));
    Click(panel->GetPane());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == frame->windowHandle(); }));
    Click(panel->GetPane());
    EXPECT_EQ(QGuiApplication::focusWindow(), frame->windowHandle()) << "and refuses it again";
}

// A text field and a cell editor take the keyboard their panel keeps from other presses.
TEST_F(InactivePanels, TextFieldsAndCellEditorsStillTakeTheKeyboard) {
    QLineEdit* field = PaletteField();
    ASSERT_NE(field, nullptr);
    CPaletteDlg* palette = CPaletteDlg::GetInstance();
    Click(field);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == palette->windowHandle(); }));
    EXPECT_TRUE(field->hasFocus());
    field->selectAll();
    TypeIntoFocus(Qt::Key_7);
    EXPECT_EQ(field->text(), QStringLiteral("7")) << "the typed digit went into the field";

    // Back to the document; a double-click on the layer's name opens its editor.
    Click(window->viewport(), Cell(*window, 20, 14));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == frame->windowHandle(); }));
    CLayerDlg* layers = frame->GetLayerDlg();
    Show(layers, CLayerDlg::ID_VIEW_LAYER);
    CCustomListWnd& list = layers->GetList();
    list.m_currentColumn = LayerListColumn::kName;
    CRect r;
    ASSERT_TRUE(list.GetCellRect(r, list.m_currentItem, LayerListColumn::kName));
    const QPoint name((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Click(&list, name);
    ASSERT_EQ(QGuiApplication::focusWindow(), frame->windowHandle());
    QTest::mouseDClick(&list, Qt::LeftButton, Qt::NoModifier, name);
    QApplication::processEvents();
    ASSERT_NE(list.PopupEdit(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == layers->windowHandle(); }));
    TypeIntoFocus(Qt::Key_Q);
    TypeIntoFocus(Qt::Key_Return);
    EXPECT_EQ(View().GetData().GetCurrentPage()->GetEditLayer()->GetName(), "q");
}

// A pick from a panel's drop-down list is a click outside a text field: the
// keyboard stays with the window active at the press, also another panel
// that had it for typing before the list opened.
TEST_F(InactivePanels, APickFromAPanelsDropDownLeavesTheKeyboardWhereItWas) {
    CLayerDlg* layers = frame->GetLayerDlg();
    Show(layers, CLayerDlg::ID_VIEW_LAYER);
    QLineEdit* field = PaletteField();
    ASSERT_NE(field, nullptr);
    Click(field);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == field->window()->windowHandle(); }));
    field->selectAll();

    QComboBox& combo = layers->GetModeCombo();
    const int mode = combo.currentIndex();
    Click(&combo);
    QAbstractItemView* list = combo.view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }));
    // The list takes no release until a double-click would be over.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QModelIndex other = combo.model()->index(mode == 1 ? 2 : 1, 0);
    Click(list->viewport(), list->visualRect(other).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }));
    ASSERT_EQ(combo.currentIndex(), other.row()) << "the pick changed the mode";
    QTest::qWait(50);

    EXPECT_EQ(QGuiApplication::focusWindow(), field->window()->windowHandle());
    ASSERT_NO_FATAL_FAILURE(TypeIntoFocus(Qt::Key_7));
    EXPECT_EQ(field->text(), QStringLiteral("7")) << "the digit went into the palette's field";
}

}  // namespace

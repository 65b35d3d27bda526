// The panels holding an element list (layers, pages, palette frames) on the
// real frame, with a name being typed in a row: a Ctrl key, an Alt chord or
// Escape in the editor, a press on a tool-bar button or another row, the
// pointer over the document and closing the panel. After each the program
// runs, the typed name went to the element it was typed for or nowhere, and
// the list stays where it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <functional>
#include <string>

#include "AppFixture.h"
#include "ListPanelFixture.h"
#include "app/CMainFrame.h"
#include "app/CRuvo2ToolBar.h"
#include "app/CToolBarManager.h"
#include "controls/CChildEditDlg.h"
#include "controls/CCustomListWnd.h"
#include "controls/CFloatingWnd.h"
#include "controls/CRuvo2TabCtrl.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "layers/CLayerListRules.h"
#include "layers/CPageListRules.h"
#include "layers/ui/CLayerDlg.h"
#include "layers/ui/CLayerListWnd.h"
#include "layers/ui/CPageDlg.h"
#include "layers/ui/CPageListWnd.h"
#include "palette/CPaletteListRules.h"
#include "palette/ui/CPaletteDlg.h"
#include "palette/ui/CPaletteFrameDlg.h"
#include "palette/ui/CPaletteListWnd.h"
#include "undo/CUndoRedoList.h"

namespace {

using apptest::ListPanelFixture;
using apptest::Panel;

enum class Road { ctrlKey, altChord, escape, toolBarPress, otherRowPress, pointerOverDocument, closeBox };

struct Case {
    Panel panel;
    Road road;
};

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    static const char* panels[] = {"Layer", "Page", "PaletteFrame"};
    static const char* roads[] = {
        "CtrlKey", "AltChord", "Escape", "ToolBarPress", "OtherRowPress", "PointerOverDocument", "CloseBox"};
    return std::string(panels[int(info.param.panel)]) + roads[int(info.param.road)];
}

class ListPanelEditRoads : public ListPanelFixture, public testing::WithParamInterface<Case> {};

TEST_P(ListPanelEditRoads, TheTypedNameGoesToItsRowOrNowhere) {
    ASSERT_NO_FATAL_FAILURE(Open(GetParam().panel));
    const int scroll = list->VerticalBar()->value();
    ASSERT_NO_FATAL_FAILURE(TypeInFirstRow());
    const void* typedFor = current();
    const std::string before = name(typedFor);
    std::string expected = "ab";
    switch (GetParam().road) {
    case Road::ctrlKey:
        // The box does not use Ctrl+S or Ctrl+N; they stop at it and the edit goes on.
        QTest::keyClick(list->PopupEdit()->Edit(), Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(list->PopupEdit()->Edit(), Qt::Key_N, Qt::ControlModifier);
        ASSERT_TRUE(EditorOpen());
        ASSERT_NO_FATAL_FAILURE(Accept());
        break;
    case Road::altChord:
        QTest::keyClick(list->PopupEdit()->Edit(), Qt::Key_Q, Qt::AltModifier);
        ASSERT_TRUE(EditorOpen());
        ASSERT_NO_FATAL_FAILURE(Accept());
        expected = name(typedFor);
        EXPECT_EQ(expected.rfind("ab", 0), 0u) << expected;
        break;
    case Road::escape:
        QTest::keyClick(list->PopupEdit()->Edit(), Qt::Key_Escape);
        expected = before;
        EXPECT_TRUE(panel->isVisible()) << "Escape ends the edit, not the panel";
        break;
    case Road::toolBarPress: {
        // With MouseActive on, no loss of activation ends the edit for the button.
        panel->OnCommand(CFloatingWnd::ID_MOUSE_ACTIVE);
        ASSERT_FALSE(panel->GetToolBars().empty());
        QToolButton* button = nullptr;
        for (QToolButton* b : panel->GetToolBars().front()->findChildren<QToolButton*>())
            if (b->isVisible() && b->isEnabled() && b->defaultAction()) {
                button = b;
                break;
            }
        ASSERT_NE(button, nullptr);
        QTest::mousePress(button, Qt::LeftButton);
        EXPECT_FALSE(EditorOpen()) << "the press ends the edit before the button acts";
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
        break;
    }
    case Road::otherRowPress:
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, CellCentre(1));
        EXPECT_FALSE(EditorOpen());
        EXPECT_EQ(list->m_currentItem, 1);
        break;
    case Road::pointerOverDocument:
        ASSERT_TRUE(GetAutoMainFrmFocus());
        // A tool window counts as active while its owner is: wait for the panel itself to hold the focus.
        panel->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QGuiApplication::focusWindow() == panel->windowHandle(); }));
        ASSERT_EQ(CFloatingWnd::GetActivePanel(), panel);
        OnWorkAreaMouseMove();
        QApplication::processEvents();
        ASSERT_TRUE(EditorOpen()) << "the pointer crossing the document keeps the edit open";
        EXPECT_EQ(CFloatingWnd::GetActivePanel(), panel) << "the main frame is not given the keyboard";
        EXPECT_TRUE(list->PopupEdit()->Edit()->hasFocus());
        ASSERT_NO_FATAL_FAILURE(Accept());
        break;
    case Road::closeBox:
        panel->close();
        QApplication::processEvents();
        EXPECT_FALSE(panel->isVisible());
        EXPECT_FALSE(EditorOpen()) << "closing the panel ends the edit";
        break;
    }
    QApplication::processEvents();
    EXPECT_EQ(name(typedFor), expected);
    for (int i = 0; i < count(); ++i) {
        if (element(i) != typedFor) {
            EXPECT_NE(name(element(i)), "ab") << "element " << i;
        }
    }
    EXPECT_EQ(list->VerticalBar()->value(), scroll);
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (Panel panel : {Panel::layer, Panel::page, Panel::paletteFrame})
        for (Road road : {Road::ctrlKey, Road::altChord, Road::escape, Road::toolBarPress, Road::otherRowPress,
                          Road::pointerOverDocument, Road::closeBox})
            cases.push_back({panel, road});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Panels, ListPanelEditRoads, testing::ValuesIn(AllCases()), CaseName);

// Roads that move a list's current row or its document while a name is
// being typed in row 0, none of them a press in the panel: a file handed over
// by a second start, a file dropped on the main frame, a wheel over a tab
// strip or element combo in another window, a command run meanwhile. The name
// goes to the row and document it was typed for, one undo takes it back, and
// another document is left alone.
enum class Move { handedOverFile, droppedFile, wheelMainCombo, wheelPaletteTabs, addCommand, otherPanelButton };

struct MoveCase {
    Panel panel;
    Move move;
};

std::string MoveCaseName(const testing::TestParamInfo<MoveCase>& info) {
    static const char* panels[] = {"Layer", "Page", "PaletteFrame"};
    static const char* moves[] = {"HandedOverFile",   "DroppedFile", "WheelMainCombo",
                                  "WheelPaletteTabs", "AddCommand",  "OtherPanelButton"};
    return std::string(panels[int(info.param.panel)]) + moves[int(info.param.move)];
}

class ListPanelMoveRoads : public ListPanelFixture, public testing::WithParamInterface<MoveCase> {};

TEST_P(ListPanelMoveRoads, TheTypedNameStaysWithItsRowAndDocument) {
    const auto [which, move] = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(which));
    CPageDlg* pages = CPageDlg::GetInstance();
    if (move == Move::otherPanelButton) {
        ASSERT_TRUE(frame->SendCommand(CPageDlg::ID_VIEW_PAGE));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pages));
    }
    ASSERT_NO_FATAL_FAILURE(TypeInFirstRow());
    const void* typedFor = current();
    const std::string before = name(typedFor);
    CUndoRedoList& undo = window->GetView().GetUndoRedoList();
    const int steps = undo.GetUndoCount();
    CRuvo2ViewWnd* other = nullptr;
    switch (move) {
    case Move::handedOverFile: frame->OnCopyData({Document("other.ruv", 2)}); break;
    case Move::droppedFile: {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(Document("other.ruv", 2)))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame, &drop);
        break;
    }
    case Move::wheelMainCombo: {
        const int kind = which == Panel::layer ? 33326 : which == Panel::page ? 33424 : 33310;
        auto& boxes = CToolBarManager::Get().GetComboList(kind);
        ASSERT_FALSE(boxes.empty());
        ASSERT_TRUE(boxes.front());
        apptest::WheelOver(boxes.front(), -120);
        break;
    }
    case Move::wheelPaletteTabs:
        ASSERT_NE(CPaletteDlg::GetInstance(), nullptr);
        apptest::WheelOver(&CPaletteDlg::GetInstance()->GetPaletteTabs(), -120);
        break;
    case Move::addCommand: ASSERT_TRUE(frame->SendCommand(add)); break;
    case Move::otherPanelButton: {
        // The page panel's add button: a press in another window, which takes no focus.
        QToolButton* button = nullptr;
        for (QToolBar* bar : pages->GetToolBars())
            if (auto* own = dynamic_cast<CRuvo2ToolBar*>(bar); own && !button) button = own->GetButton(33381);
        ASSERT_NE(button, nullptr);
        pages->CFloatingWnd::UpdateToolBars(-1, false);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    }
    }
    if (move == Move::handedOverFile || move == Move::droppedFile) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return (other = ActiveWindow()) && other != window; }));
    } else {
        EXPECT_NE(current(), typedFor) << "the road moved the current element";
    }
    QApplication::processEvents();
    if (EditorOpen()) {
        ASSERT_NO_FATAL_FAILURE(Accept());
    }
    EXPECT_EQ(name(typedFor), "ab");
    for (int i = 0; i < count(); ++i) {
        if (element(i) != typedFor) {
            EXPECT_NE(name(element(i)), "ab") << "element " << i;
        }
    }
    if (other) {
        CRuvo2Data& data = other->GetView().GetData();
        for (int i = 0; i < data.GetPageCount(); ++i) {
            EXPECT_NE(data.GetPage(i)->GetName(), "ab");
            for (int j = 0; j < data.GetPage(i)->GetLayerCount(); ++j)
                EXPECT_NE(data.GetPage(i)->GetLayer(j)->GetName(), "ab");
        }
        for (int i = 0; i < data.GetPaletteCount(); ++i) EXPECT_NE(data.GetPalette(i)->GetName(), "ab");
        EXPECT_EQ(other->GetView().GetUndoRedoList().GetUndoCount(), 0);
    }
    // The road's own steps (a change of the current element, the added one) lie over the name's one step.
    ASSERT_GT(undo.GetUndoCount(), steps);
    while (undo.GetUndoCount() > steps + 1) ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(name(typedFor), "ab");
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(name(typedFor), before);
}

std::vector<MoveCase> MoveCases() {
    std::vector<MoveCase> cases;
    for (Panel panel : {Panel::layer, Panel::page, Panel::paletteFrame})
        for (Move move : {Move::handedOverFile, Move::droppedFile, Move::wheelMainCombo, Move::addCommand})
            cases.push_back({panel, move});
    cases.push_back({Panel::paletteFrame, Move::wheelPaletteTabs});
    cases.push_back({Panel::layer, Move::otherPanelButton});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Panels, ListPanelMoveRoads, testing::ValuesIn(MoveCases()), MoveCaseName);

class ListPanelHide : public ListPanelFixture, public testing::WithParamInterface<Panel> {};

// Escape during a row drag hides the panel; the drag ends there, unapplied,
// and the list holds no press afterwards.
TEST_P(ListPanelHide, EscapeDuringARowDragDropsThePress) {
    ASSERT_NO_FATAL_FAILURE(Open(GetParam()));
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, CellCentre(0));
    const void* first = element(0);
    QTest::mousePress(list, Qt::LeftButton, Qt::NoModifier, CellCentre(0));
    QTest::mouseMove(list, CellCentre(1));
    QTest::mouseMove(list, CellCentre(2));
    ASSERT_TRUE(list->IsDragging());
    QTest::keyClick(panel, Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(list->IsPressed());
    ASSERT_TRUE(frame->SendCommand(view));
    QTest::mouseRelease(list, Qt::LeftButton, Qt::NoModifier, CellCentre(2));
    EXPECT_EQ(element(0), first) << "no row moved";
}

INSTANTIATE_TEST_SUITE_P(Panels, ListPanelHide, testing::Values(Panel::layer, Panel::page, Panel::paletteFrame));

class ListPanelChords : public ListPanelFixture, public testing::WithParamInterface<Panel> {};

// An Alt chord on a name cell is no typed text: no editor opens, nothing is renamed.
TEST_P(ListPanelChords, AnAltChordOnTheListOpensNoEditor) {
    ASSERT_NO_FATAL_FAILURE(Open(GetParam()));
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, CellCentre(0));
    list->m_currentColumn = column;
    list->setFocus();
    const std::string before = name(current());
    QTest::keyClick(list, Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(list, Qt::Key_Space, Qt::AltModifier);
    EXPECT_FALSE(EditorOpen());
    EXPECT_EQ(name(current()), before);
}

INSTANTIATE_TEST_SUITE_P(Panels, ListPanelChords, testing::Values(Panel::layer, Panel::page, Panel::paletteFrame));

class LayerModeCombo : public ListPanelFixture {};

// Keys typed in the mode combo after a pick go to the layer list first.
TEST_F(LayerModeCombo, KeysTypedInTheModeComboMoveTheEditLayer) {
    ASSERT_NO_FATAL_FAILURE(Open(Panel::layer));
    CLayerDlg& layers = *frame->GetLayerDlg();
    CPage& page = *Data().GetCurrentPage();
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, CellCentre(1));
    ASSERT_EQ(page.GetEditLayerIndex(), 1);
    const uint8_t mode = page.GetVisibleMode();
    QComboBox& combo = layers.GetModeCombo();
    layers.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&layers));
    combo.setFocus();
    ASSERT_TRUE(combo.hasFocus());
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(page.GetVisibleMode(), mode);
    EXPECT_EQ(page.GetEditLayerIndex(), 2);
    QTest::keyClick(&combo, Qt::Key_Up);
    EXPECT_EQ(page.GetVisibleMode(), mode);
    EXPECT_EQ(page.GetEditLayerIndex(), 1);
}

}  // namespace

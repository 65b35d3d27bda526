// The history window and the cursors as the running program wires them: the
// window follows the active view, is shown from the View menu and is emptied
// when the last view goes; the cursor set is installed while the frame lives
// and its pen-shape setting outlives the run.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "app/CDocTemplate.h"
#include "app/CMainFrame.h"
#include "app/CMenuManager.h"
#include "app/CRuvo2App.h"
#include "controls/ProgramCursors.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "layers/CLayerListRules.h"
#include "layers/ui/CLayerDlg.h"
#include "layers/ui/CLayerListWnd.h"
#include "undo/CHistoryRows.h"
#include "undo/CUndoRedoList.h"
#include "undo/ui/CHistoryDlg.h"
#include "undo/ui/CHistoryListCtrl.h"
#include "view/CCursorManager.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

constexpr int kFreeCurve = 32889, kViewHistory = 32879, kAddLayer = 33064;

// The helpers act through the frame's commands and real mouse events, so the tests also cover the
// wiring between view, undo list and history window.
class HistoryWindow : public AppFrameTest {
protected:
    // The menu item of the shown menu bar, after its update.
    QAction* MenuAction(int id) {
        // Enabled and checked states are current only after this update, so a test looks an item
        // up again whenever its state may have changed. An id in no menu gives null.
        frame->UpdateMenus();
        for (QAction* top : frame->menuBar()->actions())
            if (top->menu())
                for (QAction* action : CommandActions(top->menu()))
                    if (action->data().toInt() == id) return action;
        return nullptr;
    }
    // Draws one free curve, which the tests count as one undo step. An ASSERT failing in here only
    // leaves this helper, not the calling test.
    void Stroke(CRuvo2ViewWnd& window) {
        ASSERT_TRUE(frame->SendCommand(kFreeCurve));
        // The drag must not begin before the view has really switched tools, or another tool would
        // receive it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.GetView().GetTool()->GetToolIndex() == kToolDrawFreeCurve; }));
        window.GetView().GetPaletteEditor()->SetColorIndex(true, 1);
        QWidget* client = window.viewport();
        QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, Cell(window, 2, 2));
        // Integer division gives the cells (2, 3), (3, 3), (4, 4) and so on up to (10, 7), the
        // cell where the button is released.
        for (int x = 2; x <= 10; ++x) QTest::mouseMove(client, Cell(window, x, 2 + x / 2));
        QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, Cell(window, 10, 7));
        QApplication::processEvents();
    }
    static std::vector<std::string> RowNames(const CHistoryDlg& history) {
        std::vector<std::string> names;
        const CHistoryRows& rows = history.GetRows();
        for (int i = 0; i < rows.GetCount(); ++i) names.push_back(rows.GetText(i, CHistoryRows::kName));
        return names;
    }
};

TEST_F(HistoryWindow, ListsTheStrokeFromTheViewMenuAndEmptiesWhenTheDocumentCloses) {
    CRuvo2ViewWnd* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithSample(window));
    CHistoryDlg* history = frame->GetHistoryDlg();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(CHistoryDlg::GetInstance(), history);
    EXPECT_FALSE(history->isVisible()) << "hidden at start";
    // The view is already set while the window is hidden, so showing it later needs no further
    // hand-over.
    EXPECT_EQ(history->GetView(), &window->GetView()) << "follows the active view";

    // Drawn before the window is shown, so the rows checked below prove that showing it lists what
    // happened earlier.
    Stroke(*window);
    ASSERT_EQ(window->GetView().GetUndoRedoList().GetUndoCount(), 1);

    QAction* toggle = MenuAction(kViewHistory);
    ASSERT_NE(toggle, nullptr) << "the View menu has the history window's item";
    ASSERT_TRUE(toggle->isEnabled());
    EXPECT_FALSE(toggle->isChecked());
    toggle->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(history));
    // Looked up anew so that the menu update runs and the check mark reflects the window just
    // shown.
    EXPECT_TRUE(MenuAction(kViewHistory)->isChecked());
    const std::vector<std::string> names = RowNames(*history);
    ASSERT_EQ(names.size(), 2u) << "the first state and the stroke";
    EXPECT_EQ(std::count(names.begin(), names.end(), "描画"), 1);
    EXPECT_EQ(names[1], "描画");
    // The selected row marks the current state: row 0 is the document before any change, row 1 the
    // state after the stroke.
    EXPECT_EQ(history->GetRows().GetSelected(), 1);
    // The size column's title stands right, as its cells do.
    QHeaderView* header = history->GetList().header();
    for (int column = 0; column < CHistoryRows::kColumnCount; ++column) {
        const QVariant own = header->model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole);
        // A column's own alignment wins over the header's default, so the default counts only
        // where the model gives none.
        const Qt::Alignment shown = own.isValid() ? Qt::Alignment(own.toInt()) : header->defaultAlignment();
        EXPECT_EQ(int(shown & Qt::AlignHorizontal_Mask),
                  int(column == CHistoryRows::kSize ? Qt::AlignRight : Qt::AlignLeft))
            << column;
    }

    // A second stroke reaches the shown window through the undo manager.
    Stroke(*window);
    EXPECT_EQ(RowNames(*history), (std::vector<std::string>{names[0], "描画", "描画"}));

    // Closing asks to save the modified document: no.
    host.answers.push_back(IDNO);
    frame->GetActiveFrame()->close();
    // The document may go only once the event loop has run, so its end is waited for before the
    // window is checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->GetDocTemplate()->GetDocuments().empty(); }));
    EXPECT_EQ(history->GetView(), nullptr);
    EXPECT_EQ(history->GetRows().GetCount(), 0);
    // The list control's model is checked besides the rows, since the two could drift apart.
    EXPECT_EQ(history->GetList().model()->rowCount(), 0);
}

// With merged edit changes: show the history, pick a layer, draw, undo, pick
// another layer. The pick merges into the first and the undone stroke is
// freed; its row goes with it, so painting the rows reads no freed command.
// Picking the first layer again cancels the change out.
TEST_F(HistoryWindow, AnEditChangeMergedAfterAnUndoDropsTheUndoneRows) {
    CRuvo2ViewWnd* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithSample(window));
    // This setting is global and makes successive edit layer changes merge; the last line of the
    // test puts the defaults back for the others.
    GetUndoSettings().optChangeEditObj = true;
    // Two added layers make sure that index 2 exists, whatever the sample holds.
    ASSERT_TRUE(frame->SendCommand(kAddLayer));
    ASSERT_TRUE(frame->SendCommand(kAddLayer));
    CLayerDlg* layers = frame->GetLayerDlg();
    ASSERT_TRUE(frame->SendCommand(CLayerDlg::ID_VIEW_LAYER));
    // The clicks below need cell rectangles, which are dependable only once the layer window is
    // laid out and shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(layers));
    CHistoryDlg* history = frame->GetHistoryDlg();
    ASSERT_TRUE(frame->SendCommand(kViewHistory));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(history));
    CUndoRedoList& list = window->GetView().GetUndoRedoList();
    const CPage& page = *window->GetView().GetData().GetCurrentPage();
    // Clicks the middle of the layer's name cell and makes sure that the page's edit layer really
    // changed, since a missed click would make the undo counts below meaningless.
    auto pick = [&](int item) {
        CRect r;
        ASSERT_TRUE(layers->GetList().GetCellRect(r, item, LayerListColumn::kName));
        QTest::mouseClick(&layers->GetList(), Qt::LeftButton, Qt::NoModifier,
                          QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        ASSERT_EQ(page.GetEditLayerIndex(), item);
    };
    // Asks for the data of every cell besides repainting, because a repaint reaches only the rows
    // in sight. A row still pointing to a freed command would be read here.
    auto paintRows = [&] {
        CHistoryListCtrl& rows = history->GetList();
        rows.scrollToBottom();
        rows.viewport()->repaint();
        for (int row = 0; row < rows.model()->rowCount(); ++row)
            for (int column = 0; column < CHistoryRows::kColumnCount; ++column) rows.model()->index(row, column).data();
    };
    const int start = page.GetEditLayerIndex();
    // The first pick must differ from the starting layer, or nothing would change: from 0 it goes
    // to 1, from elsewhere to 0. The start must not be 2 either, or the second pick would cancel
    // the change out instead of merging.
    const int first = start == 0 ? 1 : 0, second = 2;
    const int steps = list.GetUndoCount();

    ASSERT_NO_FATAL_FAILURE(pick(first));
    Stroke(*window);
    // One step for the layer change and one for the stroke.
    ASSERT_EQ(list.GetUndoCount(), steps + 2);
    QTest::keyClick(window->viewport(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(list.GetRedoCount(), 1);
    ASSERT_NO_FATAL_FAILURE(pick(second));
    // A new change after an undo discards what could be redone, here the undone stroke.
    EXPECT_EQ(list.GetRedoCount(), 0);
    EXPECT_EQ(list.GetUndoCount(), steps + 1) << "merged into the first pick";
    // There is one row more than undo steps, for the first state, and the last is selected. With
    // steps at 2, the merge leaves 3 undo steps, 4 rows and row 3 selected.
    EXPECT_EQ(history->GetRows().GetCount(), list.GetUndoCount() + 1);
    EXPECT_EQ(history->GetRows().GetSelected(), list.GetUndoCount());
    paintRows();

    // The cancel-out road: draw, undo, and pick the starting layer again.
    Stroke(*window);
    QTest::keyClick(window->viewport(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(list.GetRedoCount(), 1);
    ASSERT_NO_FATAL_FAILURE(pick(start));
    // The merged change now leads from the starting layer back to itself, so it is removed
    // altogether and the count returns to its value before the first pick.
    EXPECT_EQ(list.GetUndoCount(), steps);
    EXPECT_EQ(list.GetRedoCount(), 0);
    EXPECT_EQ(history->GetRows().GetCount(), steps + 1);
    paintRows();
    GetUndoSettings() = UndoSettings();
}

TEST_F(HistoryWindow, MenuItemHidesItAgain) {
    Start({Document("sample.ruv")});
    CHistoryDlg* history = frame->GetHistoryDlg();
    ASSERT_TRUE(frame->SendCommand(kViewHistory));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(history));
    EXPECT_EQ(history->GetRows().GetCount(), 1) << "the first state of an untouched document";
    // The same command shows and hides the window, depending on its present state.
    ASSERT_TRUE(frame->SendCommand(kViewHistory));
    EXPECT_FALSE(history->isVisible());
    EXPECT_FALSE(MenuAction(kViewHistory)->isChecked());
}

TEST_F(HistoryWindow, ClosingTheActiveViewLeavesItOnTheRemainingOne) {
    Start({Document("a.ruv", 1), Document("b.ruv", 2)});
    ASSERT_EQ(app->GetDocTemplate()->GetFrameCount(), 2);
    CHistoryDlg* history = frame->GetHistoryDlg();
    ASSERT_TRUE(frame->SendCommand(kViewHistory));
    CRuvo2ViewWnd* closing = ActiveWindow();
    ASSERT_NE(closing, nullptr);
    ASSERT_EQ(history->GetView(), &closing->GetView());
    frame->GetActiveFrame()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->GetDocTemplate()->GetFrameCount() == 1; }));
    // A window must be active before the next wait, whose condition dereferences it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveWindow() != nullptr; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return history->GetView() == &ActiveWindow()->GetView(); }));
    // One row is left because the remaining document was never changed.
    EXPECT_EQ(history->GetRows().GetCount(), 1);
}

TEST_F(HistoryWindow, CursorSetIsInstalledWhileTheFrameLivesAndKeepsThePenShapeSetting) {
    Start({});
    CCursorManager* cursors = GetCursorManager();
    ASSERT_NE(cursors, nullptr);
    for (int i = 0; i < CCursorManager::kCursorCount; ++i) EXPECT_NE(cursors->GetCursor(i), nullptr) << i;
    // The controls' drag cursor is the set's, not Qt's stand-in.
    EXPECT_EQ(GetProgramCursor(17, Qt::ArrowCursor).shape(), Qt::BitmapCursor);
    EXPECT_FALSE(cursors->IsPenShapeCursorOn()) << "off by default";
    cursors->SetPenShapeCursorOn(true);
    // Destroying the application ends the first run. The pointer taken above is dead from here on,
    // so the set is fetched again by GetCursorManager.
    app.reset();
    EXPECT_EQ(GetCursorManager(), nullptr) << "the set goes with the frame";

    Start({});
    ASSERT_NE(GetCursorManager(), nullptr);
    EXPECT_TRUE(GetCursorManager()->IsPenShapeCursorOn()) << "written at exit, read at the next start";
}

}  // namespace

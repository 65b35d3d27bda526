// A value still being typed when a command comes by a road beside the panel
// it was typed in: a name in each list the panels' routers hold (layers,
// pages, palette frames) and a colour comment waiting for its timer, then a
// history click two rows back, an undo or redo from the main menu or the
// palette panel's menu, a pick in a bar's combo box or the close of the
// program, the undo button's list of steps. The value is recorded first, as its own step and history row on
// its own element; the road acts after it, and the history window's rows and
// current row match the undo lists.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "ListPanelFixture.h"
#include "app/CCloseAllDlg.h"
#include "app/CToolBarManager.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureData.h"
#include "capture/CCapturePattern.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capture/ui/CCaptureListWnds.h"
#include "controls/CCheckListBox2.h"
#include "core/CRuvo2Doc.h"
#include "core/ui/CNumericEdit.h"
#include "engine/CPaletteEditor.h"
#include "layers/CUndoRedoPageChangeEdit.h"
#include "palette/CPalettePanel.h"
#include "palette/ui/CPaletteDlg.h"
#include "undo/CHistoryRows.h"
#include "undo/CUndoRedoList.h"
#include "undo/ui/CHistoryDlg.h"
#include "undo/ui/CHistoryListCtrl.h"
#include "view/CRuvo2View.h"

namespace {

using apptest::ListPanelFixture;
using apptest::Panel;

constexpr int kViewHistory = 32879, kUndo = 57643, kRedo = 57644, kUndoTwoSteps = 33119, kAddPage = 33381;

enum class Road { historyTwoBack, mainUndo, mainRedo, panelUndo, panelRedo, barCombo, close, undoStepList, timedStep };

const char* RoadName(Road road) {
    static const char* names[] = {"HistoryTwoBack", "MainUndo", "MainRedo", "PanelUndo",
                                  "PanelRedo",      "BarCombo", "Close",    "UndoStepList", "TimedStep"};
    return names[int(road)];
}

class TypedValueFixture : public ListPanelFixture {
protected:
    CUndoRedoList& Undo() { return window->GetView().GetUndoRedoList(); }
    CHistoryDlg& ShowHistory() {
        CHistoryDlg* history = frame->GetHistoryDlg();
        EXPECT_TRUE(frame->SendCommand(kViewHistory));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(history));
        return *history;
    }
    // A press on the row, as the user gives it: the history window takes no activation.
    void ClickRow(CHistoryDlg& history, int row) {
        CHistoryListCtrl& list = history.GetList();
        const QRect rect = list.GetRowRect(row);
        ASSERT_TRUE(rect.isValid()) << row;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QApplication::processEvents();
    }
    // The window shows exactly the lists, the current state selected.
    void ExpectRowsMatchLists(const CHistoryDlg& history) {
        CHistoryRows fresh;
        fresh.Rebuild(Undo());
        const CHistoryRows& shown = history.GetRows();
        ASSERT_EQ(shown.GetCount(), fresh.GetCount());
        for (int i = 0; i < fresh.GetCount(); ++i) {
            EXPECT_EQ(shown.GetRow(i).command, fresh.GetRow(i).command) << "row " << i;
            EXPECT_EQ(shown.GetRow(i).done, fresh.GetRow(i).done) << "row " << i;
        }
        EXPECT_EQ(shown.GetSelected(), fresh.GetSelected());
    }
    // The panel's menu road: the palette panel's own 元に戻す and やり直す.
    void PanelStep(bool undo) {
        CPaletteDlg* palette = CPaletteDlg::GetInstance();
        ASSERT_NE(palette, nullptr);
        ASSERT_TRUE(palette->RunCommand(undo ? CPaletteDlg::ID_UNDO : CPaletteDlg::ID_REDO));
    }
};

struct Case {
    Panel panel;
    Road road;
};

class TypedNameRoads : public TypedValueFixture, public testing::WithParamInterface<Case> {};

// The bar combo box that moves the panel's current element.
QComboBox* BarCombo(Panel panel) {
    const int kind = panel == Panel::layer ? 33326 : panel == Panel::page ? 33424 : 33310;
    for (QPointer<QComboBox>& box : CToolBarManager::Get().GetComboList(kind))
        if (box && box->count() > 1) return box.data();
    return nullptr;
}

TEST_P(TypedNameRoads, TheNameIsItsOwnStepBeforeTheRoadActs) {
    const auto [which, road] = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(which));
    CHistoryDlg& history = ShowHistory();
    const bool redo = road == Road::mainRedo || road == Road::panelRedo;
    if (redo) {
        // A step to redo that the click on the first row leaves: an element added and taken back.
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, CellCentre(0));
        ASSERT_TRUE(frame->SendCommand(add));
        ASSERT_TRUE(frame->SendCommand(kUndo));
    }
    if (road == Road::close) window->GetView().GetDocument().SetModifiedFlag(false);
    // A page to change to.
    if (road == Road::timedStep) {
        ASSERT_TRUE(frame->SendCommand(kAddPage));
    }
    ASSERT_NO_FATAL_FAILURE(TypeInFirstRow());
    const void* typedFor = current();
    // Undone and redone, an element may come back as another object: it is known by its place.
    int typedAt = 0;
    while (typedAt < count() && element(typedAt) != typedFor) ++typedAt;
    const auto typedName = [&] { return typedAt < count() ? name(element(typedAt)) : std::string(); };
    const std::string before = typedName();
    const int steps = Undo().GetUndoCount();
    ASSERT_GE(steps, 2);
    ASSERT_EQ(Undo().GetRedoCount(), redo ? 1 : 0);
    switch (road) {
    case Road::historyTwoBack:
        ASSERT_NO_FATAL_FAILURE(ClickRow(history, history.GetRows().GetSelected() - 2));
        // The name's row came after the current one; the click landed on the row clicked.
        EXPECT_EQ(Undo().GetUndoCount(), steps - 2);
        ASSERT_EQ(Undo().GetRedoCount(), 3);
        EXPECT_EQ(history.GetRows().GetSelected(), steps - 2);
        ExpectRowsMatchLists(history);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(frame->SendCommand(kRedo));
        EXPECT_EQ(typedName(), "ab");
        break;
    case Road::mainUndo:
    case Road::panelUndo:
        if (road == Road::mainUndo) {
            ASSERT_TRUE(frame->SendCommand(kUndo));
        } else {
            ASSERT_NO_FATAL_FAILURE(PanelStep(true));
        }
        // The undo took back the name, its own step.
        EXPECT_EQ(typedName(), before);
        EXPECT_EQ(Undo().GetUndoCount(), steps);
        EXPECT_EQ(Undo().GetRedoCount(), 1);
        ExpectRowsMatchLists(history);
        ASSERT_TRUE(frame->SendCommand(kRedo));
        EXPECT_EQ(typedName(), "ab");
        break;
    case Road::mainRedo:
    case Road::panelRedo:
        if (road == Road::mainRedo) {
            EXPECT_FALSE(frame->SendCommand(kRedo)) << "the name emptied the redo list";
        } else {
            ASSERT_NO_FATAL_FAILURE(PanelStep(false));
        }
        EXPECT_EQ(typedName(), "ab");
        EXPECT_EQ(Undo().GetUndoCount(), steps + 1);
        EXPECT_EQ(Undo().GetRedoCount(), 0);
        ExpectRowsMatchLists(history);
        break;
    case Road::barCombo: {
        QComboBox* box = BarCombo(which);
        ASSERT_NE(box, nullptr);
        const int row = box->currentIndex() == 0 ? 1 : 0;
        box->setCurrentIndex(row);
        emit box->activated(row);
        QApplication::processEvents();
        EXPECT_NE(current(), typedFor) << "the pick moved the current element";
        EXPECT_EQ(typedName(), "ab");
        ASSERT_EQ(Undo().GetUndoCount(), steps + 2) << "the name, then the pick";
        ExpectRowsMatchLists(history);
        // One undo takes back the pick only.
        ASSERT_TRUE(frame->SendCommand(kUndo));
        EXPECT_EQ(current(), typedFor);
        EXPECT_EQ(typedName(), "ab");
        break;
    }
    case Road::undoStepList: {
        // The undo button's list of steps names them as they stand once it is shown.
        QMenu list;
        ASSERT_TRUE(CToolBarManager::Get().ShowDropDownMenu(&list, kUndo));
        EXPECT_FALSE(EditorOpen());
        ASSERT_EQ(Undo().GetUndoCount(), steps + 1) << "the name is the newest step the list names";
        QAction* two = nullptr;
        for (QAction* action : list.actions())
            if (action->data().toInt() == kUndoTwoSteps) two = action;
        ASSERT_NE(two, nullptr);
        ASSERT_TRUE(frame->SendCommand(kUndoTwoSteps));
        EXPECT_EQ(Undo().GetUndoCount(), steps - 1);
        ASSERT_EQ(Undo().GetRedoCount(), 2);
        ExpectRowsMatchLists(history);
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(frame->SendCommand(kRedo));
        EXPECT_EQ(typedName(), "ab");
        break;
    }
    case Road::timedStep: {
        // A step recorded beside the presses and the commands, by a timer (a
        // player following the capture frames shows a part's page).
        CRuvo2View& shown = window->GetView();
        const int other = Data().GetCurrentPageIndex() == 0 ? 1 : 0;
        bool ran = false;
        QTimer::singleShot(0, list, [&] {
            ran = shown.GetUndoRedoList().Execute(std::make_unique<CUndoRedoPageChangeEditSingle>(other, &shown), false);
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }));
        QApplication::processEvents();
        EXPECT_FALSE(EditorOpen());
        EXPECT_EQ(Data().GetCurrentPageIndex(), other);
        // A layer's row is on the page left; the element itself holds the name.
        EXPECT_EQ(name(typedFor), "ab");
        ASSERT_EQ(Undo().GetUndoCount(), steps + 2) << "the name, then the step";
        ExpectRowsMatchLists(history);
        // One undo takes back the page change only.
        ASSERT_TRUE(frame->SendCommand(kUndo));
        EXPECT_NE(Data().GetCurrentPageIndex(), other);
        EXPECT_EQ(typedName(), "ab");
        break;
    }
    case Road::close: {
        int listed = -1;
        OnModal<CCloseAllDlg>([&listed](CCloseAllDlg& dialog) {
            listed = dialog.GetList()->count();
            dialog.reject();
        });
        EXPECT_FALSE(frame->close());
        EXPECT_EQ(listed, 1) << "the typed name is a change the close asks about";
        EXPECT_EQ(typedName(), "ab");
        EXPECT_EQ(Undo().GetUndoCount(), steps + 1);
        ExpectRowsMatchLists(history);
        break;
    }
    }
    if (road == Road::mainUndo || road == Road::panelUndo || road == Road::barCombo || road == Road::timedStep) return;
    // The name is the newest step: one undo takes it back alone.
    ASSERT_EQ(Undo().GetUndoCount(), steps + 1);
    ASSERT_TRUE(frame->SendCommand(kUndo));
    EXPECT_EQ(typedName(), before);
    ExpectRowsMatchLists(history);
}

std::vector<Case> NameCases() {
    std::vector<Case> cases;
    for (Panel panel : {Panel::layer, Panel::page, Panel::paletteFrame})
        for (Road road : {Road::historyTwoBack, Road::mainUndo, Road::mainRedo, Road::panelUndo, Road::panelRedo,
                          Road::barCombo, Road::close, Road::undoStepList, Road::timedStep})
            cases.push_back({panel, road});
    return cases;
}

std::string NameCaseName(const testing::TestParamInfo<Case>& info) {
    static const char* panels[] = {"Layer", "Page", "PaletteFrame"};
    return std::string(panels[int(info.param.panel)]) + RoadName(info.param.road);
}

INSTANTIATE_TEST_SUITE_P(Lists, TypedNameRoads, testing::ValuesIn(NameCases()), NameCaseName);

// A pattern name typed in the capture frame window's list, the capture
// document's own: a road of the main document records it first, on its own
// document; the window's own undo takes it back.
class CaptureNameRoads : public TypedValueFixture, public testing::WithParamInterface<Road> {};

TEST_P(CaptureNameRoads, TheNameIsItsOwnStepOnTheCaptureDocument) {
    const Road road = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(Panel::layer));
    CHistoryDlg& history = ShowHistory();
    CCaptureFrameDlg* dlg = frame->GetCaptureFrameDlg();
    ASSERT_TRUE(frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->IsOnScreen(); }));
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_PATTERN_PANE));
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_NEW));
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_ADD_PATTERN));
    dlg->RefreshAll();
    CCaptureData& capture = dlg->GetCurrentData();
    ASSERT_GE(capture.GetPatterns().GetSize(), 1);
    CCaptureCustomListWnd& patterns = dlg->GetList(CaptureListKind::pattern);
    CRect cell;
    ASSERT_TRUE(patterns.GetCellRect(cell, 0, 0));
    QTest::mouseClick(&patterns, Qt::LeftButton, Qt::NoModifier, QPoint(cell.left + 4, cell.top + 4));
    const bool redo = road == Road::mainRedo;
    if (redo) {
        ASSERT_TRUE(frame->SendCommand(kUndo));
    }
    const CCapturePattern* typedFor = capture.GetPattern(0);
    const std::string before = typedFor->m_name;
    const size_t captureSteps = capture.GetCommandList().GetUndoCount();
    const int steps = Undo().GetUndoCount();
    patterns.m_currentColumn = 0;
    // The click hands the activation back to the main frame; the user then types in the window.
    QApplication::processEvents();
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
    patterns.setFocus();
    QTest::keyClick(&patterns, 'Q');
    ASSERT_NE(patterns.PopupEdit(), nullptr);
    std::string atClose;
    switch (road) {
    case Road::historyTwoBack:
        ASSERT_NO_FATAL_FAILURE(ClickRow(history, history.GetRows().GetSelected() - 2));
        EXPECT_EQ(Undo().GetUndoCount(), steps - 2) << "the click landed on the row clicked";
        break;
    case Road::mainUndo:
        ASSERT_TRUE(frame->SendCommand(kUndo));
        EXPECT_EQ(Undo().GetUndoCount(), steps - 1);
        break;
    case Road::mainRedo:
        ASSERT_TRUE(frame->SendCommand(kRedo)) << "the name is another document's step";
        EXPECT_EQ(Undo().GetUndoCount(), steps + 1);
        break;
    case Road::panelUndo:
        ASSERT_TRUE(dlg->RunCommand(CCaptureFrameDlg::ID_UNDO));
        EXPECT_EQ(typedFor->m_name, before) << "the window's undo took the name back";
        EXPECT_EQ(capture.GetCommandList().GetUndoCount(), captureSteps);
        EXPECT_EQ(capture.GetCommandList().GetRedoCount(), 1u);
        EXPECT_EQ(Undo().GetUndoCount(), steps);
        return;
    case Road::timedStep: {
        // A step of the capture document recorded beside its window's roads, by a timer.
        bool ran = false;
        QTimer::singleShot(0, dlg, [&] { ran = dlg->OnCommand(CCaptureFrameDlg::ID_ADD_PATTERN); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }));
        QApplication::processEvents();
        EXPECT_FALSE(patterns.PopupEdit() && !patterns.PopupEdit()->IsEnded());
        EXPECT_EQ(typedFor->m_name, "Q");
        ASSERT_EQ(capture.GetCommandList().GetUndoCount(), captureSteps + 2) << "the name, then the step";
        // One undo takes back the new pattern only.
        ASSERT_TRUE(dlg->RunCommand(CCaptureFrameDlg::ID_UNDO));
        EXPECT_EQ(typedFor->m_name, "Q");
        EXPECT_EQ(capture.GetCommandList().GetUndoCount(), captureSteps + 1);
        return;
    }
    case Road::close:
        OnModal<CCloseAllDlg>([&](CCloseAllDlg& dialog) {
            atClose = typedFor->m_name;
            dialog.reject();
        });
        ASSERT_FALSE(frame->close());
        EXPECT_EQ(atClose, "Q") << "the name was recorded before the close asked";
        break;
    default: FAIL();
    }
    ExpectRowsMatchLists(history);
    EXPECT_FALSE(patterns.PopupEdit() && !patterns.PopupEdit()->IsEnded());
    EXPECT_EQ(typedFor->m_name, "Q");
    ASSERT_EQ(capture.GetCommandList().GetUndoCount(), captureSteps + 1);
    ASSERT_TRUE(dlg->RunCommand(CCaptureFrameDlg::ID_UNDO));
    EXPECT_EQ(typedFor->m_name, before);
}

INSTANTIATE_TEST_SUITE_P(Roads, CaptureNameRoads,
                         testing::Values(Road::historyTwoBack, Road::mainUndo, Road::mainRedo, Road::panelUndo,
                                         Road::close, Road::timedStep),
                         [](const testing::TestParamInfo<Road>& info) { return RoadName(info.param); });

// A colour comment typed less than the timer's delay before an undo or redo,
// by each road that moves a step: it is recorded first, so the undo takes it
// back and the redo finds nothing to redo.
class PendingCommentRoads : public TypedValueFixture, public testing::WithParamInterface<Road> {};

TEST_P(PendingCommentRoads, TheCommentIsItsOwnStepBeforeTheUndoOrRedo) {
    const Road road = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(Panel::layer));
    CHistoryDlg& history = ShowHistory();
    CPaletteDlg* palette = CPaletteDlg::GetInstance();
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(palette));
    ASSERT_TRUE(palette->OnCommand(CPaletteDlg::ID_COMMENT_ROW));
    const bool redo = road == Road::mainRedo || road == Road::panelRedo;
    if (redo) {
        ASSERT_TRUE(frame->SendCommand(kUndo));
    }
    const CRuvo2Palette& colours = *Data().GetCurrentPalette();
    const int index = window->GetView().GetPaletteEditor()->GetEditedColorRecord().m_index;
    const std::string before = colours.GetComment(index);
    const int steps = Undo().GetUndoCount();
    palette->GetCommentField().selectAll();
    QTest::keyClicks(&palette->GetCommentField(), QStringLiteral("cd"));
    ASSERT_TRUE(palette->GetCommentTimer().isActive());
    switch (road) {
    case Road::mainUndo: ASSERT_TRUE(frame->SendCommand(kUndo)); break;
    case Road::mainRedo: EXPECT_FALSE(frame->SendCommand(kRedo)); break;
    case Road::panelUndo: ASSERT_NO_FATAL_FAILURE(PanelStep(true)); break;
    case Road::panelRedo: ASSERT_NO_FATAL_FAILURE(PanelStep(false)); break;
    case Road::historyTwoBack: ASSERT_NO_FATAL_FAILURE(ClickRow(history, history.GetRows().GetSelected() - 2)); break;
    default: FAIL();
    }
    EXPECT_FALSE(palette->GetCommentTimer().isActive());
    ExpectRowsMatchLists(history);
    if (redo) {
        EXPECT_EQ(colours.GetComment(index), "cd");
        EXPECT_EQ(Undo().GetUndoCount(), steps + 1);
        EXPECT_EQ(Undo().GetRedoCount(), 0);
        ASSERT_TRUE(frame->SendCommand(kUndo));
        EXPECT_EQ(colours.GetComment(index), before);
        return;
    }
    const int undone = road == Road::historyTwoBack ? 3 : 1;
    EXPECT_EQ(colours.GetComment(index), before) << "the comment was taken back with the steps undone";
    EXPECT_EQ(Undo().GetUndoCount(), steps + 1 - undone);
    ASSERT_EQ(Undo().GetRedoCount(), undone);
    for (int i = 0; i < undone; ++i) ASSERT_TRUE(frame->SendCommand(kRedo));
    EXPECT_EQ(colours.GetComment(index), "cd");
    EXPECT_EQ(Undo().GetUndoCount(), steps + 1);
}

INSTANTIATE_TEST_SUITE_P(Roads, PendingCommentRoads,
                         testing::Values(Road::historyTwoBack, Road::mainUndo, Road::mainRedo, Road::panelUndo,
                                         Road::panelRedo),
                         [](const testing::TestParamInfo<Road>& info) { return RoadName(info.param); });

}  // namespace

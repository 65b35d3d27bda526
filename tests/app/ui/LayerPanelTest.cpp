// The layer panel as the running program makes it: shown from the View
// menu beside a real view, its list driven with the mouse and keys, and the
// document read back.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>

#include "AppFixture.h"
#include "app/CDocTemplate.h"
#include "app/CToolBarManager.h"
#include "controls/CButtonFlat.h"
#include "controls/CChooseColorByScrollBarDlg.h"
#include "controls/CCommandImageList.h"
#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "core/CRuvo2DataExportOption.h"
#include "core/CRuvo2Doc.h"
#include "core/CommandState.h"
#include "core/DelayUnit.h"
#include "core/DpiInfo.h"
#include "layers/CLayerListRules.h"
#include "layers/LayerPanelSettings.h"
#include "layers/ui/CLayerDlg.h"
#include "layers/ui/CLayerListWnd.h"
#include "layers/ui/CLayerPropertyDlg.h"
#include "layers/ui/CPageDlg.h"
#include "undo/CUndoRedoList.h"

namespace {

using apptest::AppFrameTest;

// Command ids the tests send through the frame. Each sending of kAddLayer or kAddPage adds one
// layer or page, and kAddLayer also serves to find the matching action in the panel's own menu
// bar.
constexpr int kAddLayer = 33064;
constexpr int kAddPage = 33381;

// Shared ground for the panel tests. Open fills window and panel, and Page(), Undo(), CellCentre()
// and Click() dereference them, so it must run first. A test that needs another starting order has
// to set both pointers itself before it uses the helpers.
class LayerPanel : public AppFrameTest {
protected:
    // A document of three layers with the panel shown.
    void Open() {
        // A fatal failure in a helper only leaves that helper. The macro makes Open return as
        // well, so a window that was not set is not used further down.
        ASSERT_NO_FATAL_FAILURE(StartWithSample(window));
        panel = frame->GetLayerDlg();
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->isVisible());
        // The same command shows and hides the panel, so it is sent once here, after the check
        // that the panel starts hidden. Sending it again later hides the panel.
        ASSERT_TRUE(frame->SendCommand(CLayerDlg::ID_VIEW_LAYER));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        panel->resize(700, 400);
        QApplication::processEvents();
        // The sample has one layer, so two adds make three. Each add is also an undo step, which
        // means a test begins with two steps on the undo list, not with an empty one.
        ASSERT_TRUE(frame->SendCommand(kAddLayer));
        ASSERT_TRUE(frame->SendCommand(kAddLayer));
        ASSERT_EQ(Page().GetLayerCount(), 3);
        // Message boxes recorded while the program started are dropped, so a test can count just
        // the ones its own clicks raise.
        host.boxes.clear();
    }
    // Looks the current page up afresh at each call, so the result follows a page being added,
    // chosen or undone. A reference kept across such a change could mean the wrong page.
    CPage& Page() { return *window->GetView().GetData().GetCurrentPage(); }
    CUndoRedoList& Undo() { return window->GetView().GetUndoRedoList(); }
    QPoint CellCentre(int item, int column) {
        // EXPECT is used because the ASSERT macros need a function returning void. The middle of
        // the cell is the mean of its edges: left 10 and right 30 give x = 20, in the coordinates
        // of the list widget that receives the mouse events.
        CRect r;
        EXPECT_TRUE(panel->GetList().GetCellRect(r, item, column)) << item << " " << column;
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void Click(int item, int column, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QTest::mouseClick(&panel->GetList(), Qt::LeftButton, keys, CellCentre(item, column));
    }

    CRuvo2ViewWnd* window = nullptr;
    CLayerDlg* panel = nullptr;
};

TEST_F(LayerPanel, FollowsTheViewAndItsClicksChangeTheDocumentWithUndo) {
    Open();
    EXPECT_EQ(panel->GetView(), &window->GetView());
    EXPECT_EQ(panel->GetList().GetRowCount(), 3);
    const int steps = Undo().GetUndoCount();
    const int edit = Page().GetEditLayerIndex();
    // With three layers this differs from the edit layer in each case: 0 gives 2, while 1 and 2
    // give 0. A click on the edit layer itself could not show a change.
    const int other = edit == 0 ? 2 : 0;
    Click(other, LayerListColumn::kName);
    EXPECT_EQ(Page().GetEditLayerIndex(), other);
    EXPECT_EQ(panel->GetList().m_currentItem, other);
    EXPECT_EQ(Undo().GetUndoCount(), steps + 1);
    // Undone through the undo list and not by a click, so the list can only learn of it by being
    // told. It also brings the count back to steps, which the Ctrl clicks below rely on.
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(Page().GetEditLayerIndex(), edit);
    EXPECT_EQ(panel->GetList().m_currentItem, edit) << "the list follows the undo";

    // Ctrl on the edit layer: it cannot leave the selection, and says so.
    Click(edit, LayerListColumn::kName, Qt::ControlModifier);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(Undo().GetUndoCount(), steps);
    Click(other, LayerListColumn::kName, Qt::ControlModifier);
    EXPECT_TRUE(Page().GetLayer(other)->IsSelected());

    // The lock column.
    Click(1, LayerListColumn::kLock);
    EXPECT_TRUE(Page().GetLayer(1)->IsLocked());
}

TEST_F(LayerPanel, PaintingTheVisibleColumnShowsEveryRowPassedOnce) {
    Open();
    // The flags are set straight on the layers so that just the middle row starts visible. The
    // drag then meets both kinds: rows 2 and 0 have to change, row 1 must stay as it is.
    for (int i = 0; i < 3; ++i) Page().GetLayer(i)->SetVisible(i == 1);
    const int steps = Undo().GetUndoCount();
    CLayerListWnd& list = panel->GetList();
    // The press alone already shows row 2, and the drag carries that same state to the other rows.
    // Were each entered row toggled instead, row 1, visible from the start, would end hidden.
    QTest::mousePress(&list, Qt::LeftButton, Qt::NoModifier, CellCentre(2, LayerListColumn::kVisible));
    EXPECT_TRUE(Page().GetLayer(2)->IsVisible());
    // Row 1 comes twice in the list, so a second move inside a row already passed is covered too.
    for (int item : {2, 1, 1, 0}) QTest::mouseMove(&list, CellCentre(item, LayerListColumn::kVisible));
    QTest::mouseRelease(&list, Qt::LeftButton, Qt::NoModifier, CellCentre(0, LayerListColumn::kVisible));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Page().GetLayer(i)->IsVisible()) << i;
    EXPECT_EQ(Undo().GetUndoCount(), steps) << "visible flags are no undo step";
    EXPECT_FALSE(panel->GetRules().IsPainting());
    // A move after the release paints nothing.
    Page().GetLayer(1)->SetVisible(false);
    QTest::mouseMove(&list, CellCentre(1, LayerListColumn::kVisible));
    EXPECT_FALSE(Page().GetLayer(1)->IsVisible());
}

TEST_F(LayerPanel, ADelayTypedAboveTheMaximumIsClampedAndShown) {
    Open();
    const int edit = Page().GetEditLayerIndex();
    CLayerListWnd& list = panel->GetList();
    // The list needs the keyboard focus and the delay column must be current, because a typed
    // digit opens the popup editor for the current cell.
    list.setFocus();
    Click(edit, LayerListColumn::kDelay);
    ASSERT_EQ(list.m_currentColumn, LayerListColumn::kDelay);
    // The first digit goes to the list and opens the editor; the remaining digits and Return go to
    // the editor's own field. Even all nine nines, 999999999, fit a 32-bit int, so it is the range
    // limit that is tested and not a number too long to parse.
    QTest::keyClicks(&list, "9");
    ASSERT_NE(list.PopupEdit(), nullptr);
    QTest::keyClicks(list.PopupEdit()->Edit(), "99999999");
    QTest::keyClick(list.PopupEdit()->Edit(), Qt::Key_Return);
    // The maximum depends on the document's delay unit, so the limit, the stored delay and the
    // cell's text are all compared in that same unit.
    const int unit = window->GetView().GetData().GetDelayUnit();
    EXPECT_EQ(Page().GetLayer(edit)->GetFrame().GetDelay(unit), GetMaxDelay(unit));
    EXPECT_EQ(panel->GetRules().GetCellContent(edit, LayerListColumn::kDelay).text, std::to_string(GetMaxDelay(unit)));
    EXPECT_EQ(Undo().GetUndoCommand()->GetName(), "レイヤフレーム ディレイ変更");
}

TEST_F(LayerPanel, TheComboTheMenuAndTheToolBarComboShowOneMode) {
    Open();
    // Gathers the mode from the page, the panel's combo and each tool bar combo still alive; a
    // QPointer turns null when its box is destroyed. Comparing the result with a vector of equal
    // length filled with 4 says that all of them show 4.
    auto modes = [&] {
        std::vector<int> shown{Page().GetVisibleMode(), panel->GetModeCombo().currentIndex()};
        for (QPointer<QComboBox>& box : CToolBarManager::Get().GetComboList(33328))
            if (box) shown.push_back(box->currentIndex());
        return shown;
    };
    ASSERT_GE(CToolBarManager::Get().GetComboList(33328).size(), 1u);
    QComboBox& combo = panel->GetModeCombo();
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user. The
    // test emits it by hand so the panel acts as if the entry had been picked.
    combo.setCurrentIndex(4);
    emit combo.activated(4);
    EXPECT_EQ(modes(), std::vector<int>(modes().size(), 4));
    ASSERT_TRUE(frame->SendCommand(33041));
    EXPECT_EQ(modes(), std::vector<int>(modes().size(), 2));
    // The same change from the third side: a choice in the tool bar has to reach the page and the
    // panel's combo, just as the panel's choice and the menu command did.
    QComboBox* bar = CToolBarManager::Get().GetComboList(33328).front();
    bar->setCurrentIndex(5);
    emit bar->activated(5);
    EXPECT_EQ(modes(), std::vector<int>(modes().size(), 5));
}

TEST_F(LayerPanel, TheListStartsBelowTheBarsItShows) {
    Open();
    LayerPanelSettings& settings = GetLayerPanelSettings();
    ASSERT_TRUE(settings.visibleLayerLimitCombo);
    const QRect combo = panel->GetModeCombo().geometry();
    // QRect::bottom() is the last row inside the rectangle, so one is added to reach the first row
    // below it. A combo at top 30 with height 20 has bottom 49, and the list starts at 50 plus the
    // gap.
    EXPECT_EQ(panel->GetList().geometry().top(), combo.bottom() + 1 + CLayerDlg::kComboGap);
    // With the mode bar and the main tool bar both off, the menu rows alone decide where the list
    // starts. The commands are sent again further down, which brings the bars back.
    panel->OnCommand(CLayerDlg::ID_MODE_BAR);
    panel->OnCommand(CLayerDlg::ID_MAIN_TOOLBAR);
    // The menu's titles in as many rows as the panel's width needs.
    const std::vector<QMenuBar*> rows = panel->GetMenuRows();
    ASSERT_FALSE(rows.empty());
    const int menu = rows.back()->geometry().bottom() + 1;
    EXPECT_GT(menu, 0);
    EXPECT_EQ(panel->GetList().geometry().top(), menu);
    EXPECT_TRUE(panel->GetModeCombo().isHidden());
    panel->OnCommand(CLayerDlg::ID_MODE_BAR);
    EXPECT_EQ(panel->GetList().geometry().top(), menu + panel->GetModeCombo().height() + CLayerDlg::kComboGap);
    panel->OnCommand(CLayerDlg::ID_MAIN_TOOLBAR);
}

// Each page keeps where its layer list was scrolled to; a hidden panel gives
// its list image back.
TEST_F(LayerPanel, EveryPageKeepsItsListScrollAndAHiddenListFreesItsImage) {
    Open();
    // Fifteen layers in a panel 160 pixels high cannot all be seen, which gives the scroll bar the
    // range the test needs. The assertion below makes sure that position 2 is not clamped.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(frame->SendCommand(kAddLayer));
    panel->resize(700, 160);
    QApplication::processEvents();
    CLayerListWnd& list = panel->GetList();
    ASSERT_GT(list.VerticalBar()->maximum(), 2);
    list.VerticalBar()->setValue(2);
    ASSERT_EQ(list.GetVScrollState().position, 2);

    // The new page becomes current and starts unscrolled. Undoing it returns to the first page,
    // whose position 2 must come back both in the list's state and in the scroll bar widget, or
    // the two would disagree at the next scroll.
    ASSERT_TRUE(frame->SendCommand(kAddPage));
    ASSERT_EQ(window->GetView().GetData().GetPageCount(), 2);
    EXPECT_EQ(list.GetVScrollState().position, 0);
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(list.GetVScrollState().position, 2);
    EXPECT_EQ(list.VerticalBar()->value(), 2);

    ASSERT_FALSE(list.DisplayDib().isNull());
    // Hides the panel, since it is visible now. The list's image must be gone while it is hidden
    // and be there again once the panel is exposed a second time.
    ASSERT_TRUE(frame->SendCommand(CLayerDlg::ID_VIEW_LAYER));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }));
    EXPECT_TRUE(list.DisplayDib().isNull());
    ASSERT_TRUE(frame->SendCommand(CLayerDlg::ID_VIEW_LAYER));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    EXPECT_FALSE(list.DisplayDib().isNull());
}

// The panel's menu bar reaches the layer commands and the view's exports.
TEST_F(LayerPanel, ThePanelMenuBarRunsLayerCommands) {
    Open();
    ASSERT_NE(panel->GetMenuBar(), nullptr);
    // Searches the actions at any depth of the menu bar by the command id kept in their data. It
    // returns null when there is none, so each result is asserted before it is used.
    auto find = [&](int id) -> QAction* {
        for (QAction* action : panel->GetMenuBar()->findChildren<QAction*>())
            if (action->data().toInt() == id) return action;
        return nullptr;
    };
    ASSERT_NE(find(33776), nullptr);  // File: export merged
    QAction* add = find(kAddLayer);
    ASSERT_NE(add, nullptr);
    add->trigger();
    EXPECT_EQ(Page().GetLayerCount(), 4);
    QAction* header = find(CLayerDlg::ID_LIST_HEADER);
    ASSERT_NE(header, nullptr);
    const bool shown = panel->GetList().m_headerVisible;
    // Triggered twice: the first changes the header's visibility, the second puts it back as the
    // test found it.
    header->trigger();
    EXPECT_NE(panel->GetList().m_headerVisible, shown);
    header->trigger();
}

// Detached, the layer and page panels' repeat-export items are grey and no
// longer name the last export.
TEST_F(LayerPanel, DetachesWhenTheLastViewCloses) {
    Open();
    ASSERT_GE(CToolBarManager::Get().GetComboList(33326).size(), 1u);
    EXPECT_EQ(CToolBarManager::Get().GetComboList(33326).front()->count(), 3);
    // Shows the page panel, whose instance and menu bar are dereferenced below.
    ASSERT_TRUE(frame->SendCommand(CPageDlg::ID_VIEW_PAGE));
    CRuvo2DataExportOption& exported = window->GetView().GetData().GetExportOption();
    // Stands for an export already made. The repeat item is to show the file name without its
    // folder, so the text must end in " - pic.png".
    exported.m_kind = 200;
    exported.m_path = dir.File("pic.png");
    // Emits aboutToShow on each menu first, as opening it would, so the items are brought up to
    // date before one is read. Each call therefore gives the state of that moment, both before and
    // after the view closes.
    const auto repeat = [](QMenuBar* bar) -> QAction* {
        for (QMenu* menu : bar->findChildren<QMenu*>()) emit menu->aboutToShow();
        for (QAction* action : bar->findChildren<QAction*>())
            if (action->data().toInt() == 33477) return action;
        return nullptr;
    };
    const std::vector<QMenuBar*> bars = {panel->GetMenuBar(), CPageDlg::GetInstance()->GetMenuBar()};
    for (QMenuBar* bar : bars) {
        ASSERT_NE(repeat(bar), nullptr);
        EXPECT_TRUE(repeat(bar)->text().endsWith(QStringLiteral(" - pic.png"))) << repeat(bar)->text().toStdString();
    }
    // The added layers leave the document changed. The answer to the question about saving must be
    // queued before the close that asks it.
    host.answers.push_back(IDNO);
    frame->GetActiveFrame()->close();
    // Waits until the document is really gone; the panel's state is only read after that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->GetDocTemplate()->GetDocuments().empty(); }));
    EXPECT_EQ(panel->GetView(), nullptr);
    EXPECT_FALSE(panel->GetList().isEnabled());
    EXPECT_EQ(CToolBarManager::Get().GetComboList(33326).front()->count(), 0);
    for (QMenuBar* bar : bars) {
        EXPECT_FALSE(repeat(bar)->isEnabled());
        EXPECT_EQ(repeat(bar)->text().toStdString(), "前回の書き出しを再実行(&R)...");
    }
}

// A panel first shown before any document fills the tool bars' combo boxes
// once one opens, carries the edit layer into them and takes their choices.
TEST_F(LayerPanel, ThePanelBuiltBeforeAnyDocumentDrivesTheToolBarCombos) {
    Start();
    EXPECT_EQ(CLayerDlg::GetInstance(), nullptr) << "built when first needed";
    // No document is open, so this command has to build the panel by itself. The tool bar combos
    // are filled later, when the document opens, and not while the panel is made.
    ASSERT_TRUE(frame->SendCommand(CLayerDlg::ID_VIEW_LAYER));
    panel = CLayerDlg::GetInstance();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(frame->GetLayerDlg(), panel);
    ASSERT_NE(app->OpenDocumentFile(Document("sample.ruv")), nullptr);
    // Open was not used here, so window is set by hand; Page() and Undo() need it from here on.
    window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(frame->SendCommand(kAddLayer));
    ASSERT_TRUE(frame->SendCommand(kAddLayer));
    ASSERT_GE(CToolBarManager::Get().GetComboList(33326).size(), 1u);
    ASSERT_GE(CToolBarManager::Get().GetComboList(33328).size(), 1u);
    QComboBox* layers = CToolBarManager::Get().GetComboList(33326).front();
    QComboBox* modes = CToolBarManager::Get().GetComboList(33328).front();
    ASSERT_EQ(layers->count(), 3);
    const int edit = Page().GetEditLayerIndex();
    const int other = edit == 0 ? 2 : 0;
    EXPECT_EQ(layers->currentIndex(), edit);
    layers->setCurrentIndex(other);
    emit layers->activated(other);
    EXPECT_EQ(Page().GetEditLayerIndex(), other);
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(layers->currentIndex(), edit) << "the combo follows the undo";
    EXPECT_TRUE(modes->isEnabled());
    modes->setCurrentIndex(1);
    emit modes->activated(1);
    EXPECT_EQ(Page().GetVisibleMode(), 1);
    EXPECT_EQ(panel->GetModeCombo().currentIndex(), 1);
}

// "その他" of the row colours runs the colour chooser from the current row
// colour; OK records the chosen colour (red in the low byte), cancel nothing.
TEST_F(LayerPanel, OtherRowColourIsChosenInTheColourChooser) {
    Open();
    // Must be called before the command that opens the chooser. That command runs the dialog's own
    // event loop, and the queued timer fires inside it. The values are captured by copy because
    // answer has returned by then, while the colour behind shown must still exist.
    const auto answer = [](bool ok, CRgb color, CRgb* shown) {
        QTimer::singleShot(0, [=] {
            auto* chooser = qobject_cast<CChooseColorByScrollBarDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr);
            *shown = chooser->GetColor();
            // The colour is set even when the dialog is then rejected, so the cancel case proves
            // that a changed colour is dropped and not merely that nothing was chosen.
            chooser->SetColor(color);
            ok ? chooser->accept() : chooser->reject();
        });
    };
    CRgb shown;
    answer(false, CRgb{1, 2, 3}, &shown);
    ASSERT_TRUE(frame->SendCommand(33968));
    EXPECT_EQ(shown.red + shown.green + shown.blue, 3 * 255);  // the default row colour starts white
    // These two steps are the layers added by Open, so the cancelled chooser recorded none.
    EXPECT_EQ(Undo().GetUndoCount(), 2);
    answer(true, CRgb{0x30, 0x20, 0x10}, &shown);
    ASSERT_TRUE(frame->SendCommand(33968));
    // The third value of the braces lands in the low byte, where red is kept: {0x30, 0x20, 0x10}
    // becomes 0x302010. In the same way {0, 0, 0xFF} below becomes 0xFF, pure red.
    EXPECT_EQ(Page().GetEditLayer()->GetListColor(), 0x302010);
    EXPECT_EQ(Undo().GetUndoCount(), 3);
    answer(true, CRgb{0, 0, 0xFF}, &shown);
    ASSERT_TRUE(frame->SendCommand(33974));
    EXPECT_EQ(Page().GetListColor(), 0xFF);
    Undo().Undo();
    // Undo restores the value from before the choice, -1, which no chosen colour can equal; black
    // is 0.
    EXPECT_EQ(Page().GetListColor(), -1);
}

// The layer menus as their table has them: properties right after duplicate
// in the panel's menu, the main menu and the list's context menu, whose last
// item cancels; "その他" carries no tick, whatever colour its row got.
TEST_F(LayerPanel, TheLayerMenusStandInTheirTablesOrder) {
    Open();
    // Lists a menu's command ids in order, with 0 for a separator and sub-menus left out. A
    // separator between two commands therefore shows up as 0 and breaks an expected neighbour.
    const auto commands = [](QMenu* menu) {
        std::vector<int> ids;
        for (QAction* action : menu->actions())
            if (!action->menu()) ids.push_back(action->isSeparator() ? 0 : action->data().toInt());
        return ids;
    };
    const auto afterDuplicate = [&](QMenu* menu) {
        const std::vector<int> ids = commands(menu);
        const auto duplicate = std::find(ids.begin(), ids.end(), 33029);
        // Gives -1 when the duplicate command is missing or stands last. The test against end()
        // comes first, because stepping past end() is undefined.
        return duplicate == ids.end() || duplicate + 1 == ids.end() ? -1 : *(duplicate + 1);
    };
    QMenu* own = apptest::SubMenu(panel->GetMenuBar()->actions(), "レイヤ(&L)");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(afterDuplicate(own), 33030);
    EXPECT_EQ(afterDuplicate(TopMenu("レイヤ(&L)")), 33030);
    bool popped = false;
    // The handler is set before the right click that raises the menu. It closes the menu when
    // done, and popped shows that its checks really ran.
    OnPopup([&](QMenu& menu) {
        popped = true;
        EXPECT_EQ(afterDuplicate(&menu), 33030);
        QAction* last = menu.actions().back();
        EXPECT_EQ(last->data().toInt(), 33265);
        EXPECT_EQ(last->text(), QString::fromUtf8("キャンセル(&X)"));
        menu.close();
    });
    QTest::mouseClick(&panel->GetList(), Qt::RightButton, {}, CellCentre(0, LayerListColumn::kName));
    EXPECT_TRUE(popped);

    // A black row: the colour "その他" would give if it had one.
    QTimer::singleShot(0, [] {
        auto* chooser = qobject_cast<CChooseColorByScrollBarDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        chooser->SetColor(CRgb{0, 0, 0});
        chooser->accept();
    });
    ASSERT_TRUE(frame->SendCommand(33968));
    ASSERT_EQ(Page().GetEditLayer()->GetListColor(), 0);
    QMenu* colours = apptest::SubMenu(own, "外観の色(&H)");
    ASSERT_NE(colours, nullptr);
    // The parent menu and then the sub-menu are told they are about to show, in the order a user
    // would open them, so the tick is judged for the black row.
    emit own->aboutToShow();
    emit colours->aboutToShow();
    QAction* other = apptest::FindCommand(colours, 33968);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->isEnabled());
    EXPECT_FALSE(other->isChecked());
}

// The edit-layer moves, the sorts and grouping in the panel's own menu follow
// the list rules: nothing above the top layer or below the bottom one (a
// layer on its own counts as a group), and no grouping while the top layer
// is a target.
TEST_F(LayerPanel, TheMenusMovesSortsAndGroupingFollowTheListRules) {
    Open();
    Click(0, LayerListColumn::kName);
    ASSERT_EQ(Page().GetEditLayerIndex(), 0);
    // Refreshes the menus at each call, so the enabled and ticked states follow the latest click.
    // An unknown id is recorded as a failure and answered with a static action, which spares
    // callers a null check and stays valid after the return.
    const auto item = [&](int id) -> QAction* {
        for (QMenu* menu : panel->GetMenuBar()->findChildren<QMenu*>()) emit menu->aboutToShow();
        for (QAction* action : panel->GetMenuBar()->findChildren<QAction*>())
            if (action->data().toInt() == id) return action;
        ADD_FAILURE() << id;
        static QAction none;
        return &none;
    };
    const auto enabled = [&](std::initializer_list<int> ids) {
        std::vector<bool> states;
        for (int id : ids) states.push_back(item(id)->isEnabled());
        return states;
    };
    // 最上位へ, 一つ上へ, 一つ下へ, 最下位へ, the wrapping pair, the group pair.
    const std::initializer_list<int> moves = {33056, 33057, 33058, 33059, 34040, 34041, 34069, 34070};
    const std::initializer_list<int> sorts = {33031, 33032, 33060, 33034};
    // On the top layer the two moves up and the group move up are off. The wrapping pair stays on,
    // since those moves have somewhere to go from either end.
    EXPECT_EQ(enabled(moves), (std::vector<bool>{false, false, true, true, true, true, false, true}));
    EXPECT_EQ(enabled(sorts), (std::vector<bool>{false, false, true, true}));
    EXPECT_FALSE(item(33312)->isEnabled()) << "the top layer cannot join a group above it";

    Click(2, LayerListColumn::kName);
    // The bottom layer gives the mirror image: the moves down and the group move down are off, the
    // wrapping pair is still on.
    EXPECT_EQ(enabled(moves), (std::vector<bool>{true, true, false, false, true, true, true, false}));
    EXPECT_EQ(enabled(sorts), (std::vector<bool>{true, true, false, false}));
    ASSERT_TRUE(item(33312)->isEnabled());
    EXPECT_FALSE(item(33312)->isChecked());
    item(33312)->trigger();
    ASSERT_TRUE(Page().GetLayer(2)->IsGrouped());
    EXPECT_TRUE(item(33312)->isChecked());
    // Grouped under layer 1, it has no sibling to pass.
    EXPECT_EQ(enabled(sorts), (std::vector<bool>{false, false, false, false}));

    Click(0, LayerListColumn::kName, Qt::ControlModifier);  // the top layer joins the targets
    ASSERT_TRUE(Page().GetLayer(0)->IsSelected());
    EXPECT_FALSE(item(33312)->isEnabled());
    EXPECT_FALSE(item(33312)->isChecked()) << "not every target is grouped";
}

// In the tool-bar layer combo's drop-down a layer grouped with the one above
// starts 16 pixels (at 96 DPI) further right.
TEST_F(LayerPanel, GroupedLayersAreIndentedInTheLayerCombosDropDown) {
    Open();
    Click(2, LayerListColumn::kName);
    ASSERT_TRUE(frame->SendCommand(33312));
    ASSERT_TRUE(Page().GetLayer(2)->IsGrouped());
    ASSERT_GE(CToolBarManager::Get().GetComboList(33326).size(), 1u);
    QComboBox* combo = CToolBarManager::Get().GetComboList(33326).front();
    ASSERT_EQ(combo->count(), 3);
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const QImage image = list->viewport()->grab().toImage();
    // Where the row's thumbnail, framed in black, begins.
    const auto thumbnailLeft = [&](int row) {
        // Walks along the middle of the row from its left edge to the first nearly black pixel,
        // the thumbnail's frame, and returns the distance walked, or -1 when there is none.
        const QRect r = list->visualRect(combo->model()->index(row, 0));
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, r.center().y())) < 40) return x - r.left();
        return -1;
    };
    // Needed before the comparison below, where two rows without a thumbnail would both give -1
    // and count as equal.
    EXPECT_GE(thumbnailLeft(1), 0);
    EXPECT_EQ(thumbnailLeft(0), thumbnailLeft(1));
    // The product is formed before the division so that integer arithmetic keeps the value: 144
    // DPI gives 144 * 16 / 96 = 24 pixels, while 16 / 96 on its own would be 0.
    EXPECT_EQ(thumbnailLeft(2), thumbnailLeft(1) + GetDpiInfo().screenDpi * 16 / 96);
    combo->hidePopup();
}

// The tool bar's box reaches 360 pixels down: below its field that leaves room
// for eight rows of 40 pixels, however many layers there are.
TEST_F(LayerPanel, TheToolBarLayerComboDropsEightPictureRows) {
    Open();
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(frame->SendCommand(kAddLayer));
    ASSERT_GE(CToolBarManager::Get().GetComboList(33326).size(), 1u);
    QComboBox* combo = CToolBarManager::Get().GetComboList(33326).front();
    ASSERT_EQ(combo->count(), 12);
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const int row = list->visualRect(combo->model()->index(0, 0)).height();
    EXPECT_EQ(row, ScaleByDpi(40));
    // The integer division drops a part row: with rows of 40 pixels, any height from 320 to 359
    // counts as eight. Twelve layers leave four to scroll to.
    EXPECT_EQ(list->viewport()->height() / row, 8);
    EXPECT_TRUE(list->verticalScrollBar()->isVisible()) << "the other four a scroll away";
    combo->hidePopup();
}

// The closed chooser shows the layer icon and the name, as high as the mode
// combo beside it; the thumbnails stay in the dropped list.
TEST_F(LayerPanel, TheClosedLayerChooserShowsTheLayerIconInALowField) {
    Open();
    ASSERT_TRUE(frame->SendCommand(33327));  // the layer tool bar
    QApplication::processEvents();
    ASSERT_GE(CToolBarManager::Get().GetComboList(33326).size(), 1u);
    ASSERT_GE(CToolBarManager::Get().GetComboList(33328).size(), 1u);
    QComboBox* layers = CToolBarManager::Get().GetComboList(33326).front();
    QComboBox* modes = CToolBarManager::Get().GetComboList(33328).front();
    ASSERT_TRUE(layers->isVisible());
    EXPECT_LE(layers->height(), modes->height());
    EXPECT_LT(layers->height(), layers->iconSize().height()) << "no thumbnail in the field";

    // The icon's opaque pixels where the field starts.
    const QImage shot = layers->grab().toImage();
    QStyleOptionComboBox option;
    option.initFrom(layers);
    const QRect field =
        layers->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, layers);
    const QSize cell = GetCommandImageList().GetCellSize();
    QImage icon(cell, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before the icon is painted; otherwise
    // leftovers could pass for opaque icon pixels.
    icon.fill(Qt::transparent);
    {
        QPainter painter(&icon);
        GetCommandImageList().GetIcon(10).paint(&painter, QRect(QPoint(), cell));
    }
    // Where the icon is expected: at the field's left edge, centred in its height and then one
    // pixel higher. A field 20 high with a 16 high icon puts it 2 - 1 = 1 pixel below the field's
    // top.
    const QPoint at(field.left(), field.top() + (field.height() - cell.height()) / 2 - 1);
    int opaque = 0, same = 0;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x) {
            // Pixels that are not fully opaque are mixed with the background and cannot be
            // compared, and points outside the grabbed picture have no pixel to read. Of the
            // others just the colour is compared, with the alpha byte masked off.
            if (qAlpha(icon.pixel(x, y)) != 255 || !shot.rect().contains(at + QPoint(x, y))) continue;
            ++opaque;
            same += (icon.pixel(x, y) & 0xFFFFFF) == (shot.pixel(at + QPoint(x, y)) & 0xFFFFFF);
        }
    // Without this an empty icon would pass, as zero matches would equal zero opaque pixels.
    ASSERT_GT(opaque, 10);
    EXPECT_EQ(same, opaque);
}

// The add-place sub-menus show the default place in bold: the layer's, the
// page's and the palette's item whose place the plain add command takes.
TEST_F(LayerPanel, TheDefaultAddPlaceIsTheMenusDefaultItem) {
    Open();
    // Asks the view for the command's state as a menu would, and reads whether the item is marked
    // as the default one. The view must also recognise the id.
    const auto isDefault = [&](int id) {
        CDummyCmdUI ui(id);
        EXPECT_TRUE(window->GetView().OnUpdateCommand(ui)) << id;
        return ui.m_default;
    };
    ASSERT_TRUE(frame->SendCommand(33315));  // layers: above the edit layer
    ASSERT_TRUE(frame->SendCommand(33364));  // pages: last
    EXPECT_EQ((std::vector<bool>{isDefault(33021), isDefault(33023), isDefault(33024), isDefault(33022)}),
              (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ((std::vector<bool>{isDefault(33357), isDefault(33358), isDefault(33359), isDefault(33360)}),
              (std::vector<bool>{false, false, false, true}));
    // The plain add command uses the default place but is not itself marked as the default item.
    EXPECT_FALSE(isDefault(33064));
}

// The property command from the main menu opens the single dialog on the
// edit layer; what the script does there decides what OK applies.
class LayerProperty : public LayerPanel {
protected:
    // Queues the script before sending the command, since the modal dialog keeps SendCommand from
    // returning until it is closed. A script that leaves the dialog open has it cancelled, so the
    // test cannot hang there. The result is false when a dialog of another type, or none, came up.
    bool Run(const std::function<void(CLayerPropertySingleDlg&)>& script) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CLayerPropertySingleDlg*>(QApplication::activeModalWidget());
            seen = dialog != nullptr;
            if (dialog) script(*dialog);
            if (dialog && dialog->isVisible()) dialog->reject();
        });
        EXPECT_TRUE(frame->SendCommand(33030));
        return seen;
    }
    template <class T>
    static T* Child(QDialog& dialog, const char* name) {
        T* child = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Replaces the field's text with real key strokes. QLineEdit reports those as edits by the
    // user through textEdited, which setText does not emit.
    static void Type(QLineEdit* edit, const char* text) {
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
};

// A delay shown rounded in a coarse unit stays as it was unless its field is
// edited; the edits of several layers, stepped through, are one undo step.
TEST_F(LayerProperty, UntouchedDelaysStayAndSteppedEditsAreOneStep) {
    Open();
    window->GetView().GetData().SetDelayUnit(0);  // 1/60 s
    // In this unit one step is 100 raw, so 550 is shown as 5. Writing the shown 5 back would store
    // 500, and the value 550 afterwards proves that an unedited field is not written.
    Page().GetLayer(0)->GetFrame().SetDelayRaw(550);
    Page().GetLayer(1)->GetFrame().SetDelayRaw(550);
    const int edit = Page().GetEditLayerIndex();
    const std::string name0 = Page().GetLayer(0)->GetName();
    const std::string name1 = Page().GetLayer(1)->GetName();
    const int steps = Undo().GetUndoCount();
    ASSERT_TRUE(Run([&](CLayerPropertySingleDlg& dialog) {
        auto* layers = Child<QComboBox>(dialog, "combo33326");
        layers->setCurrentIndex(0);
        emit layers->activated(0);
        EXPECT_LT(layers->sizeHint().height(), layers->iconSize().height()) << "the thumbnails stay in the list";
        EXPECT_EQ(Child<QLineEdit>(dialog, "edit1108")->text(), "5");
        EXPECT_FALSE(Child<QCheckBox>(dialog, "check1095")->isEnabled()) << "the top layer joins no layer above";
        EXPECT_FALSE(Child<CButtonFlat>(dialog, "button1106")->isEnabled());
        EXPECT_EQ(Child<CButtonFlat>(dialog, "button1106")->GetImageIndex(), 206);
        EXPECT_EQ(Child<CButtonFlat>(dialog, "button1105")->GetImageIndex(), 207);
        Type(Child<QLineEdit>(dialog, "edit1094"), "top");
        // Steps on to layer 1 while the new name of layer 0 is still only held by the dialog. Both
        // layers' edits are applied together at accept.
        QTest::mouseClick(Child<CButtonFlat>(dialog, "button1105"), Qt::LeftButton);
        EXPECT_TRUE(Child<QCheckBox>(dialog, "check1095")->isEnabled());
        Child<QCheckBox>(dialog, "check1096")->setChecked(true);
        Type(Child<QLineEdit>(dialog, "edit1108"), "7");
        dialog.accept();
    }));
    EXPECT_EQ(Undo().GetUndoCount(), steps + 1);
    EXPECT_EQ(Page().GetLayer(0)->GetName(), "top");
    EXPECT_EQ(Page().GetLayer(0)->GetFrame().GetDelayRaw(), 550) << "only looked at";
    EXPECT_TRUE(Page().GetLayer(1)->IsLocked());
    // The field was edited here, so the typed 7 is stored as 7 * 100 = 700 and the old rest of 50
    // is gone.
    EXPECT_EQ(Page().GetLayer(1)->GetFrame().GetDelayRaw(), 700);
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(Page().GetLayer(0)->GetName(), name0);
    EXPECT_EQ(Page().GetLayer(1)->GetName(), name1);
    EXPECT_FALSE(Page().GetLayer(1)->IsLocked());
    EXPECT_EQ(Page().GetLayer(1)->GetFrame().GetDelayRaw(), 550);
    EXPECT_EQ(Page().GetEditLayerIndex(), edit);

    // Stepping through without a change records nothing.
    ASSERT_TRUE(Run([&](CLayerPropertySingleDlg& dialog) {
        QTest::mouseClick(Child<CButtonFlat>(dialog, "button1105"), Qt::LeftButton);
        QTest::mouseClick(Child<CButtonFlat>(dialog, "button1106"), Qt::LeftButton);
        dialog.accept();
    }));
    EXPECT_EQ(Undo().GetUndoCount(), steps);
}

// The mode is applied to the page and the panel's combo, not recorded;
// Cancel leaves the document and the stored tab alone.
TEST_F(LayerProperty, ModeChangesThePageAndCancelChangesNothing) {
    Open();
    const CIniFile settings("Dialog\\LayerProperty.ini");
    // Gives the stored tab a known start, so a 0 after the cancel means that it was not written.
    // The reads use -1 as default, which tells a missing entry from a stored 0.
    settings.WriteInt("General", "Tab", 0);
    const std::string name = Page().GetEditLayer()->GetName();
    const int steps = Undo().GetUndoCount();
    ASSERT_TRUE(Run([&](CLayerPropertySingleDlg& dialog) {
        Child<QTabWidget>(dialog, "tab1041")->setCurrentIndex(1);
        Type(Child<QLineEdit>(dialog, "edit1094"), "gone");
        Child<QComboBox>(dialog, "combo1052")->setCurrentIndex(2);
        dialog.reject();
    }));
    EXPECT_EQ(Page().GetEditLayer()->GetName(), name);
    EXPECT_EQ(Page().GetVisibleMode(), 0);
    EXPECT_EQ(settings.GetInt("General", "Tab", -1), 0);
    ASSERT_TRUE(Run([&](CLayerPropertySingleDlg& dialog) {
        auto* mode = Child<QComboBox>(dialog, "combo1052");
        mode->setCurrentIndex(2);
        // The check box follows the chosen mode at once, before OK; the index change alone is
        // enough here, with no activated signal.
        EXPECT_FALSE(Child<QCheckBox>(dialog, "check1060")->isEnabled());
        Child<QTabWidget>(dialog, "tab1041")->setCurrentIndex(1);
        dialog.accept();
    }));
    EXPECT_EQ(Page().GetVisibleMode(), 2);
    EXPECT_EQ(panel->GetModeCombo().currentIndex(), 2);
    EXPECT_EQ(Undo().GetUndoCount(), steps) << "the mode is no undo step";
    EXPECT_EQ(settings.GetInt("General", "Tab", -1), 1);
    // Puts the stored tab back to 0, so a later dialog opens on the first tab again.
    settings.WriteInt("General", "Tab", 0);

    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CLayerPropertySingleDlg*>(QApplication::activeModalWidget());
        opened = dialog != nullptr;
        if (dialog) dialog->reject();
    });
    // Run cannot be used here because it sends the menu command, while this dialog is opened by
    // the double click. The timer queued above rejects it, which lets the click return.
    QTest::mouseDClick(&panel->GetList(), Qt::LeftButton, {}, CellCentre(0, LayerListColumn::kThumbnail));
    EXPECT_TRUE(opened) << "the thumbnail opens the layer's properties";
}

// With several target layers the multiple dialog applies only what the user
// changed: a blank delay, an empty name and an untouched mixed box leave
// each layer's own value.
TEST_F(LayerProperty, MultipleDialogChangesOnlyWhatWasEdited) {
    Open();
    ASSERT_TRUE(frame->SendCommand(33062));  // select all
    // Makes layer 0 differ from the others in delay and lock, so the dialog meets mixed values.
    // Both are set directly and add no undo step.
    Page().GetLayer(0)->GetFrame().SetDelayRaw(600);
    Page().GetLayer(0)->SetLock(true);
    const int steps = Undo().GetUndoCount();
    // Does for the dialog of several layers what Run does for the single one, but without closing
    // it afterwards: each script has to accept or reject the dialog itself.
    const auto run = [&](const std::function<void(QDialog&)>& script) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CLayerPropertyMultiDlg*>(QApplication::activeModalWidget());
            seen = dialog != nullptr;
            if (dialog) script(*dialog);
        });
        EXPECT_TRUE(frame->SendCommand(33030));
        return seen;
    };
    ASSERT_TRUE(run([&](QDialog& dialog) {
        EXPECT_EQ(Child<QLineEdit>(dialog, "edit1094")->text(), "");
        EXPECT_EQ(Child<QLineEdit>(dialog, "edit1108")->text(), "");
        EXPECT_EQ(Child<QCheckBox>(dialog, "check1096")->checkState(), Qt::PartiallyChecked);
        EXPECT_FALSE(Child<QCheckBox>(dialog, "check1095")->isEnabled()) << "the top layer is a target";
        dialog.accept();
    }));
    EXPECT_EQ(Undo().GetUndoCount(), steps) << "nothing edited";
    ASSERT_TRUE(run([&](QDialog& dialog) {
        Type(Child<QLineEdit>(dialog, "edit1094"), "same");
        QTest::mouseClick(Child<QCheckBox>(dialog, "check1110"), Qt::LeftButton);
        dialog.accept();
    }));
    EXPECT_EQ(Undo().GetUndoCount(), steps + 1);
    // What the one click gives depends on the state the box started in, so layer 0's result is
    // taken as the reference. The point is that all three layers end up alike.
    const bool transparent = Page().GetLayer(0)->GetFrame().GetTransparent() != 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Page().GetLayer(i)->GetName(), "same") << i;
        // The lock box was left in its mixed state, so layer 0 stays locked and the other two stay
        // unlocked.
        EXPECT_EQ(Page().GetLayer(i)->IsLocked(), i == 0) << i;
        EXPECT_EQ(Page().GetLayer(i)->GetFrame().GetTransparent() != 0, transparent) << i;
    }
    EXPECT_EQ(Page().GetLayer(0)->GetFrame().GetDelayRaw(), 600);
    EXPECT_NE(Page().GetLayer(1)->GetFrame().GetDelayRaw(), 600);
    EXPECT_EQ(CLayerFrame().GetTransparent() != 0, transparent) << "applied values become the defaults";
    // The defaults for new layer frames outlive this test, so the transparency is set back through
    // a temporary frame.
    CLayerFrame().SetTransparent(0, true);
}

}  // namespace

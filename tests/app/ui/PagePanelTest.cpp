// The page panel as the running program makes it: shown from the View menu
// beside a real view, its list driven with the mouse and keys, and the
// document read back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <vector>

#include "AppFixture.h"
#include "app/CToolBarManager.h"
#include "controls/CButtonFlat.h"
#include "controls/CDelayAllDlg.h"
#include "controls/CNumericEdit.h"
#include "core/CImageSelection.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CommandState.h"
#include "core/DelayUnit.h"
#include "engine/CImageEditor.h"
#include "engine/COnionskin.h"
#include "layers/CPageListRules.h"
#include "layers/LayerPanelSettings.h"
#include "layers/ui/CLayerDlg.h"
#include "layers/ui/CLayerListWnd.h"
#include "layers/ui/CPageDlg.h"
#include "layers/ui/CPageListWnd.h"
#include "layers/ui/CPagePropertyDlg.h"
#include "palette/ui/CPaletteComboBox.h"
#include "undo/CUndoRedoImageResizeCanvas.h"
#include "undo/CUndoRedoImageTrimming.h"
#include "undo/CUndoRedoList.h"

namespace {

using apptest::AppFrameTest;

// Loops that build a document send this id until the page count is reached, so they end only if
// each send adds a page.
constexpr int kAddPage = 33381;
// Per-page palettes start switched off in these tests. Sending kPerPagePalettes turns them on,
// which the palette cell needs before it offers a choice.
constexpr int kAddPalette = 33289, kPerPagePalettes = 33382;

// Tests drive real widgets and then read the document, so a check covers the whole way from the
// mouse event to the page data. Open must run first unless a test builds its own document, because
// window and panel are null until then.
class PagePanel : public AppFrameTest {
protected:
    // A document of four pages named A to D with the panel shown.
    void Open() {
        // A fatal failure inside StartWithSample ends just that function. The wrapper makes Open
        // stop as well, before it uses a window that was not set.
        ASSERT_NO_FATAL_FAILURE(StartWithSample(window));
        panel = CPageDlg::GetInstance();
        ASSERT_NE(panel, nullptr);
        // The view command toggles: it shows a hidden panel and hides a shown one. The panel must
        // therefore start hidden, or the next line would close it.
        EXPECT_FALSE(panel->isVisible());
        ASSERT_TRUE(frame->SendCommand(CPageDlg::ID_VIEW_PAGE));
        // Cell rectangles and grabbed pictures depend on a laid-out window, so wait until it is
        // really on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        // A fixed size keeps the cell positions independent of the size the panel happened to open
        // with.
        panel->resize(700, 400);
        QApplication::processEvents();
        while (Data().GetPageCount() < 4) ASSERT_TRUE(frame->SendCommand(kAddPage));
        // The names go straight into the pages and add no undo step; i = 2 gives "C". The list is
        // not told about this, hence the RefreshList that follows.
        for (int i = 0; i < 4; ++i) Data().GetPage(i)->SetName(std::string(1, char('A' + i)));
        panel->RefreshList(true);
        // Boxes recorded during the set-up are dropped, so a test that expects host.boxes to be
        // empty judges its own actions alone.
        host.boxes.clear();
    }
    // Fetched from the view at each call, so nothing is kept that a change of view could leave
    // stale.
    CRuvo2Data& Data() { return window->GetView().GetData(); }
    CUndoRedoList& Undo() { return window->GetView().GetUndoRedoList(); }
    // Joins the names in page order, so one string checks both names and order: moving A to the
    // third place turns "ABCD" into "BCAD". Single-letter names keep the result easy to read.
    std::string Names() {
        std::string names;
        for (int i = 0; i < Data().GetPageCount(); ++i) names += Data().GetPage(i)->GetName();
        return names;
    }
    // The point is in the list's own coordinates, as QTest expects. Edges at 100 and 160 give 130.
    // If the cell has no rectangle the failure is recorded with its row and column, and the test
    // goes on.
    QPoint CellCentre(int item, int column) {
        CRect r;
        EXPECT_TRUE(panel->GetList().GetCellRect(r, item, column)) << item << " " << column;
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Sends press and release at the middle of the cell, synchronously, so the document can be
    // checked right after the call.
    void Click(int item, int column, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QTest::mouseClick(&panel->GetList(), Qt::LeftButton, keys, CellCentre(item, column));
    }

    // Filled by StartWithSample; stays null in a test that starts without a document.
    CRuvo2ViewWnd* window = nullptr;
    // The program's single panel, borrowed from CPageDlg::GetInstance and not deleted here.
    CPageDlg* panel = nullptr;
};

TEST_F(PagePanel, AClickMakesAPageTheEditPageWithUndoAndModifiersSelect) {
    Open();
    EXPECT_EQ(panel->GetView(), &window->GetView());
    EXPECT_EQ(panel->GetList().GetRowCount(), 4);
    const int steps = Undo().GetUndoCount();
    const int edit = Data().GetCurrentPageIndex();
    // The target must differ from the present edit page, or the click would change nothing and add
    // no step. Edit page 0 gives 3, any other gives 0.
    const int other = edit == 0 ? 3 : 0;
    Click(other, PageListColumn::kName);
    EXPECT_EQ(Data().GetCurrentPageIndex(), other);
    EXPECT_EQ(window->GetView().GetImageEditor()->GetPage(), Data().GetPage(other)) << "the engine follows";
    EXPECT_EQ(panel->GetList().m_currentItem, other);
    EXPECT_EQ(Undo().GetUndoCount(), steps + 1);
    // A single undo has to bring back the edit page in the document and the current row in the
    // list, which are two separate values.
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(Data().GetCurrentPageIndex(), edit);
    EXPECT_EQ(panel->GetList().m_currentItem, edit) << "the list follows the undo";

    // Ctrl toggles a page into the selection, Shift selects the range, Alt moves the edit page holding it.
    Click(0, PageListColumn::kName);
    // The plain click before this made page 0 the edit page, so page 1 can get into the selection
    // only through the Ctrl click.
    Click(1, PageListColumn::kName, Qt::ControlModifier);
    EXPECT_TRUE(Data().GetPage(1)->IsSelected());
    // The range runs from row 1, clicked last, to row 3. Page 2 was never clicked itself, so
    // finding it selected proves the range.
    Click(3, PageListColumn::kName, Qt::ShiftModifier);
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(Data().GetPage(i)->IsSelected()) << i;
    // Page 0 becomes the edit page again, so the Alt click has an old edit page to hold: the edit
    // page moves from 0 to 2 while page 0 stays selected.
    Click(0, PageListColumn::kName);
    Click(2, PageListColumn::kName, Qt::AltModifier);
    EXPECT_EQ(Data().GetCurrentPageIndex(), 2);
    EXPECT_TRUE(Data().GetPage(0)->IsSelected()) << "Alt holds the old edit page in the selection";
    EXPECT_TRUE(host.boxes.empty());
}

// The size cells show a new canvas size or a trim at once, as a fresh
// drawing of the list would, without choosing another page.
TEST_F(PagePanel, TheSizeCellsFollowCanvasSizeAndTrimmingAtOnce) {
    Open();
    Click(0, PageListColumn::kName);
    CPageListWnd& list = panel->GetList();
    // Lets pending updates reach the list and then photographs the width and height cells of row 0
    // together. Pictures are compared instead of texts, so a cell that was never redrawn is caught
    // even when the data is right.
    const auto sizeCells = [&] {
        QApplication::processEvents();
        CRect width, height;
        EXPECT_TRUE(list.GetCellRect(width, 0, PageListColumn::kWidth));
        EXPECT_TRUE(list.GetCellRect(height, 0, PageListColumn::kHeight));
        // CRect holds edges while this QRect constructor wants a position and a size, hence Width
        // and Height.
        const QRect both = QRect(width.left, width.top, width.Width(), width.Height())
                               .united(QRect(height.left, height.top, height.Width(), height.Height()));
        return list.grab(both).toImage();
    };
    // Forces a rebuild of the list before taking the picture. It also repairs a stale list, so the
    // picture to be judged must be taken and stored before this is called.
    const auto freshSizeCells = [&] {
        panel->RefreshList(true);
        return sizeCells();
    };
    CRuvo2View& view = window->GetView();
    const QImage old = sizeCells();

    // The command goes through the undo list directly, without a dialog. What is tested is whether
    // the list hears about the new size from the command itself.
    ASSERT_TRUE(Undo().Execute(
        std::make_unique<CUndoRedoImageResizeCanvas>(-1, CSize(40, 30), 0, CSize(8000, 8000), &view), true));
    ASSERT_EQ(Data().GetPage(0)->GetWidth(), 40);
    const QImage resized = sizeCells();
    EXPECT_TRUE(resized != old) << "the cells were drawn again";
    // The picture differing from the old one shows a redraw; being equal to a rebuilt list shows
    // that the redraw used the new numbers.
    EXPECT_TRUE(resized == freshSizeCells()) << "with the new size";

    CImageEditor& engine = *view.GetImageEditor();
    // The rectangle runs from 2 to 12 and from 3 to 9, which is 10 by 6 pixels, so the mask needs
    // 60 bytes. The trim is expected to leave this width: 12 - 2 = 10.
    engine.GetEditLayer()->GetSelection().Create(CRect(2, 3, 12, 9), std::vector<uint8_t>(60, 1), 1);
    engine.ResetAll(false);
    engine.SaveUnderFloating();
    engine.PickUpFloatingPixels();
    ASSERT_TRUE(Undo().Execute(std::make_unique<CUndoRedoImageTrimming>(CSize(8000, 8000), &view), true));
    ASSERT_EQ(Data().GetPage(0)->GetWidth(), 10);
    const QImage trimmed = sizeCells();
    EXPECT_TRUE(trimmed == freshSizeCells()) << "with the trimmed size";
    ASSERT_TRUE(Undo().Undo());
    EXPECT_TRUE(sizeCells() == freshSizeCells()) << "and back after the undo";
}

// Row 0 dropped on row 2 takes index 2 in the new order, and the two pages it passed each move up
// by one: ABCD becomes BCAD.
TEST_F(PagePanel, DraggingARowIsOneMoveStepAndUndoRestoresTheOrder) {
    Open();
    Click(0, PageListColumn::kName);
    ASSERT_EQ(Names(), "ABCD");
    const int steps = Undo().GetUndoCount();
    CPageListWnd& list = panel->GetList();
    // The drag is spelled out as press, moves and release so that it passes over row 1 on the way.
    // However many rows it crosses, the undo list may grow by one step only.
    QTest::mousePress(&list, Qt::LeftButton, Qt::NoModifier, CellCentre(0, PageListColumn::kName));
    QTest::mouseMove(&list, CellCentre(1, PageListColumn::kName));
    QTest::mouseMove(&list, CellCentre(2, PageListColumn::kName));
    QTest::mouseRelease(&list, Qt::LeftButton, Qt::NoModifier, CellCentre(2, PageListColumn::kName));
    EXPECT_EQ(Names(), "BCAD");
    ASSERT_EQ(Undo().GetUndoCount(), steps + 1);
    // This is the label of the step on the undo list, compared character by character, so a change
    // of wording in the program has to be made here too.
    EXPECT_EQ(Undo().GetUndoCommand()->GetName(), "ページの移動");
    EXPECT_EQ(panel->GetRules().GetCellContent(2, PageListColumn::kName).text, "A") << "the list shows the move";
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(Names(), "ABCD");
}

TEST_F(PagePanel, ANameEditIsOneRowAndAHiddenListIsRebuiltWhenShown) {
    Open();
    Click(1, PageListColumn::kName);
    CPageListWnd& list = panel->GetList();
    list.setFocus();
    // A key with Ctrl types a control character: it starts no edit and names nothing.
    for (const auto& [key, code] : {std::pair{Qt::Key_Z, 0x1a}, std::pair{Qt::Key_A, 0x01}}) {
        // The event is built by hand so that its text is the control character a keyboard would
        // send: Z is the 26th letter, 0x1a, and A the first, 0x01. An edit that opened on any
        // non-empty text would take these as typed names.
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, QString(QChar(code)));
        QApplication::sendEvent(&list, &press);
        EXPECT_EQ(list.PopupEdit(), nullptr) << code;
    }
    EXPECT_EQ(Names(), "ABCD");
    // A printable key opens the edit on the row clicked before. The typed x does not matter, since
    // setText replaces the whole content before Return commits it.
    QTest::keyClicks(&list, "x");
    ASSERT_NE(list.PopupEdit(), nullptr);
    list.PopupEdit()->Edit()->setText(QString::fromUtf8("背景"));
    QTest::keyClick(list.PopupEdit()->Edit(), Qt::Key_Return);
    EXPECT_EQ(Data().GetPage(1)->GetName(), "背景");
    EXPECT_EQ(Names(), "A背景CD") << "only that row";
    EXPECT_EQ(Undo().GetUndoCommand()->GetName(), "ページ名変更");

    // Hidden, the list does not follow; shown again it is rebuilt.
    ASSERT_TRUE(frame->SendCommand(CPageDlg::ID_VIEW_PAGE));
    // The same command that showed the panel has now hidden it, and the next page is added while
    // nobody can see the list.
    EXPECT_FALSE(panel->IsOnScreen());
    ASSERT_TRUE(frame->SendCommand(kAddPage));
    // The document already has five pages here. While the panel is hidden its row count may be
    // behind the document, so code must not take it for the page count.
    EXPECT_EQ(list.GetRowCount(), 4) << "not rebuilt while hidden";
    ASSERT_TRUE(frame->SendCommand(CPageDlg::ID_VIEW_PAGE));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    EXPECT_EQ(list.GetRowCount(), 5);
    // The added page may have moved the edit page as well, so the rebuild has to fetch the current
    // row again and not just the number of rows.
    EXPECT_EQ(list.m_currentItem, Data().GetCurrentPageIndex());
}

// A document with more pages than the list holds, then the panel shown for
// the first time at its own size: the bar is there and the wheel scrolls.
TEST_F(PagePanel, AListLongerThanThePanelScrollsByWheelWhenFirstShown) {
    // Open is not used because it shows and resizes the panel while the document is still short.
    // Here the forty pages must exist before the panel is shown at all.
    ASSERT_NO_FATAL_FAILURE(StartWithSample(window));
    while (Data().GetPageCount() < 40) ASSERT_TRUE(frame->SendCommand(kAddPage));
    panel = CPageDlg::GetInstance();
    ASSERT_TRUE(frame->SendCommand(CPageDlg::ID_VIEW_PAGE));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    QApplication::processEvents();
    CPageListWnd& list = panel->GetList();
    ASSERT_TRUE(list.GetVScrollState().visible);
    QScrollBar* bar = list.VerticalBar();
    EXPECT_TRUE(bar->isVisible());
    // QRect::right() is left + width - 1, so a bar flush with the right edge ends at list.width()
    // - 1.
    EXPECT_EQ(bar->geometry().right(), list.width() - 1);
    EXPECT_GE(bar->height(), list.height() / 2) << "the whole bar, not only its arrow";
    // isVisible is also true for a widget that a smaller parent clips away. The bar's centre is
    // therefore tested against the part of the list that can really be seen.
    const QRect shown = list.visibleRegion().boundingRect();
    EXPECT_TRUE(shown.contains(bar->geometry().center())) << "the bar lies inside what the panel shows";
    const int before = list.GetVScrollState().position;
    const QPointF at(40, 60);
    // Qt counts 120 for one notch of a common wheel, and a negative value scrolls down. So -240 is
    // two notches, and with one row per notch the position grows by 2.
    QWheelEvent wheel(at, list.mapToGlobal(at), {}, QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    // sendEvent returns after the event has been handled, so the position can be read at once.
    QApplication::sendEvent(&list, &wheel);
    EXPECT_EQ(list.GetVScrollState().position, before + 2);
}

TEST_F(PagePanel, ThePaletteCellTiesThePageToTheChosenPaletteWithPerPagePalettes) {
    Open();
    ASSERT_TRUE(frame->SendCommand(kAddPalette));
    // With exactly two palettes the other one is 1 - tied: 0 gives 1 and 1 gives 0.
    ASSERT_EQ(Data().GetPaletteCount(), 2);
    // Picks a page that is not the edit page: edit page 1 gives 2, any other gives 1. This shows
    // that the cell acts on its own row and not on the page being edited.
    const int page = Data().GetCurrentPageIndex() == 1 ? 2 : 1;
    CPageListWnd& list = panel->GetList();
    Click(page, PageListColumn::kPalette);
    EXPECT_EQ(list.PopupCombo(), nullptr) << "per-page palettes are off";

    ASSERT_TRUE(frame->SendCommand(kPerPagePalettes));
    ASSERT_TRUE(Data().GetPerPagePalettes());
    const int tied = Data().GetPagePaletteIndex(page), other = 1 - tied;
    // Counted after the first click on this cell, so a step that click may have added is not
    // mistaken for the palette change. The second click and the choice together may add one step.
    const int steps = Undo().GetUndoCount();
    Click(page, PageListColumn::kPalette);
    ASSERT_NE(list.PopupCombo(), nullptr);
    auto* box = qobject_cast<CPaletteComboBox*>(list.PopupCombo()->GetComboBox());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->currentIndex(), tied);
    // setCurrentIndex does not emit activated, which QComboBox keeps for a choice made by the
    // user. The signal is sent by hand on the next line so that the list takes the choice.
    box->setCurrentIndex(other);
    emit box->activated(other);
    box->hidePopup();
    QApplication::processEvents();
    EXPECT_EQ(Data().GetPagePaletteIndex(page), other);
    EXPECT_EQ(Undo().GetUndoCount(), steps + 1);
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(Data().GetPagePaletteIndex(page), tied);
}

TEST_F(PagePanel, MenuBarRunsThePanelsViewItemsAndThePageCommands) {
    Open();
    QMenuBar* bar = panel->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    QStringList titles;
    // The texts are compared with their & marks, so the access keys are checked along with the
    // titles.
    for (QAction* menu : bar->actions()) titles << menu->text();
    EXPECT_EQ(titles, (QStringList{"ファイル(&F)", "ページ(&P)", "表示(&V)"}));

    EXPECT_FALSE(panel->GetList().IsIndexColumnVisible());
    ASSERT_TRUE(panel->OnCommand(CPageDlg::ID_INDEX_COLUMN));
    EXPECT_TRUE(panel->GetList().IsIndexColumnVisible());
    // Stands in for a menu item: UpdateCommandUI writes the enabled and checked state into it,
    // where the test can read them without opening a menu.
    CDummyCmdUI ui(CPageDlg::ID_INDEX_COLUMN);
    panel->UpdateCommandUI(ui);
    EXPECT_TRUE(ui.m_checked);
    CDummyCmdUI property(33367);
    panel->UpdateCommandUI(property);
    EXPECT_TRUE(property.m_enabled);
    const int steps = Undo().GetUndoCount();
    bool opened = false;
    // The properties dialog is modal, so the double click below does not return until it closes.
    // The handler is queued first and runs in the dialog's own event loop. Catching opened by
    // reference works because the dialog is closed before this scope ends.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CPagePropertySingleDlg*>(QApplication::activeModalWidget());
        opened = dialog != nullptr;
        if (dialog) dialog->reject();
    });
    QTest::mouseDClick(&panel->GetList(), Qt::LeftButton, {}, CellCentre(0, PageListColumn::kThumbnail));
    EXPECT_TRUE(opened) << "the thumbnail opens the page's properties";
    // The dialog was left with reject, so neither opening it nor closing it may count as a step.
    EXPECT_EQ(Undo().GetUndoCount(), steps);
    EXPECT_EQ(panel->GetList().PopupEdit(), nullptr) << "the thumbnail starts no edit";

    // The page menu's duplicate reaches the page commands.
    const int pages = Data().GetPageCount();
    ASSERT_TRUE(panel->OnCommand(33366));
    EXPECT_EQ(Data().GetPageCount(), pages + 1);
}

// The tool bar's page chooser is as low as its buttons: the field shows the
// page icon and name, the thumbnails only the dropped list.
TEST_F(PagePanel, TheToolBarsPageChooserKeepsItsThumbnailsInTheList) {
    Open();
    ASSERT_TRUE(frame->SendCommand(33425));  // the page tool bar
    QApplication::processEvents();
    // front() on an empty list is undefined behaviour, so the test stops here if no chooser was
    // made.
    ASSERT_GE(CToolBarManager::Get().GetComboList(33424).size(), 1u);
    QComboBox* pages = CToolBarManager::Get().GetComboList(33424).front();
    ASSERT_TRUE(pages->isVisible());
    ASSERT_EQ(pages->count(), Data().GetPageCount());
    // The icon size is that of the thumbnails in the dropped list. A field lower than one
    // thumbnail cannot be making room for it.
    EXPECT_LT(pages->height(), pages->iconSize().height());
}

// The right-click menu: a page duplicated, and with two pages selected the
// property item opens the dialog for both.
TEST_F(PagePanel, TheContextMenuDuplicatesAPageAndOpensTheMultiplePropertyDialog) {
    Open();
    // Right-clicks a row and picks the item whose data is id, if it is enabled; returns whether it
    // was found. OnPopup has to be armed before the click, since the menu is handled while the
    // click is still running. The optional then deals with a dialog that the item opens.
    const auto choose = [&](int row, int id, std::function<void()> then = {}) {
        bool chosen = false;
        OnPopup([&](QMenu& popup) {
            for (QAction* action : popup.actions())
                if (action->data().toInt() == id && action->isEnabled()) {
                    chosen = true;
                    // Queued before the item is clicked, because a modal dialog would keep that
                    // click from returning.
                    if (then) QTimer::singleShot(0, frame, then);
                    QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.actionGeometry(action).center());
                    return;
                }
            // Reached when no item fits. The menu is closed so that the right click can return and
            // choose can report false.
            popup.close();
        });
        QTest::mouseClick(&panel->GetList(), Qt::RightButton, {}, CellCentre(row, PageListColumn::kName));
        return chosen;
    };
    ASSERT_TRUE(choose(1, 33366));
    EXPECT_EQ(Data().GetPageCount(), 5);
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(Names(), "ABCD");

    Click(1, PageListColumn::kName);
    // Pages 1 and 2 are now selected. The right click on row 1 falls inside the selection and has
    // to leave both pages in it, or the dialog for a single page would open.
    Click(2, PageListColumn::kName, Qt::ControlModifier);
    bool multi = false;
    ASSERT_TRUE(choose(1, 33367, [&] {
        auto* dialog = dynamic_cast<CPagePropertyMultiDlg*>(QApplication::activeModalWidget());
        multi = dialog != nullptr;
        // Rejects whatever dialog is open, not just the expected type, so a wrong dialog makes the
        // test fail instead of leaving it waiting.
        if (QDialog* any = qobject_cast<QDialog*>(QApplication::activeModalWidget())) any->reject();
    }));
    EXPECT_TRUE(multi);
}

// 33896 from the panel's tool bar or menu: every page gets the delay typed in
// the document's unit as one undo step; Cancel changes nothing.
TEST_F(PagePanel, AllDelaysGiveEveryPageTheTypedDelayInOneStep) {
    Open();
    const auto enabled = [&] {
        CDummyCmdUI ui(CPageDlg::ID_DELAY_ALL);
        panel->UpdateCommandUI(ui);
        return ui.m_enabled;
    };
    ASSERT_TRUE(enabled());
    Data().SetDelayUnit(1);
    // Written straight into the pages as 2, 3, 4 and 5, with no undo steps. They must differ,
    // since the dialog then has no common value to offer and starts from the default delay.
    for (int i = 0; i < 4; ++i) Data().GetPage(i)->GetFrame().SetDelay(i + 2, 1);
    const int steps = Undo().GetUndoCount();
    // Opens the dialog, types the delay and leaves with OK or Cancel, depending on ok. It returns
    // whether the dialog appeared; OnCommand blocks until it is closed, so seen is settled by
    // then.
    const auto run = [&](const char* typed, bool ok) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CDelayAllDlg*>(QApplication::activeModalWidget());
            seen = dialog != nullptr;
            if (!dialog) return;
            EXPECT_EQ(dialog->GetDelay(), GetDefaultDelay(1));  // the delays differ
            // Selecting everything first makes the typed digits replace the number shown instead
            // of being added to it.
            dialog->m_delay->selectAll();
            QTest::keyClicks(dialog->m_delay, typed);
            ok ? dialog->accept() : dialog->reject();
        });
        panel->OnCommand(CPageDlg::ID_DELAY_ALL);
        return seen;
    };
    ASSERT_TRUE(run("9", false));
    EXPECT_EQ(Undo().GetUndoCount(), steps);
    EXPECT_EQ(Data().GetPage(3)->GetFrame().GetDelay(1), 5);
    ASSERT_TRUE(run("9", true));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Data().GetPage(i)->GetFrame().GetDelay(1), 9) << i;
    EXPECT_EQ(Undo().GetUndoCount(), steps + 1);
    // One undo must give all pages their own old delays back, not one common value: page 0 returns
    // to 2 and page 3 to 5.
    Undo().Undo();
    EXPECT_EQ(Data().GetPage(0)->GetFrame().GetDelay(1), 2);
    EXPECT_EQ(Data().GetPage(3)->GetFrame().GetDelay(1), 5);
    // The call is made on a temporary that is gone after this statement, so what counts is only
    // what it leaves behind outside that object.
    CPageFrame().SetDelayRaw(GetInitialDelayRaw(), true);
}

// The property command opens the single dialog on the edit page; what the
// script does there decides what OK applies.
class PageProperty : public PagePanel {
protected:
    // Template deduction cannot turn a lambda into a std::function of an open type. This wrapper
    // fixes the dialog type, so the tests can pass a plain lambda.
    bool Run(const std::function<void(CPagePropertySingleDlg&)>& script) { return RunDialog(script); }
    // Queues the script, then runs the property command, which blocks while the dialog is open.
    // The return value tells whether a dialog of this type appeared, so asking for the wrong type
    // gives false and the script does not run.
    template <class Dialog>
    bool RunDialog(const std::function<void(Dialog&)>& script) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            seen = dialog != nullptr;
            if (dialog) script(*dialog);
            // A script that called accept or reject has already hidden the dialog. If it is still
            // visible it is closed here, as the command below would otherwise not return.
            if (dialog && dialog->isVisible()) dialog->reject();
        });
        EXPECT_TRUE(panel->OnCommand(CPageDlg::ID_PROPERTIES));
        return seen;
    }
    // Looks a control up by object name, which is made of its kind and its control id, such as
    // "combo33424". A missing control is recorded as a failure and null is returned.
    template <class T>
    static T* Child(QDialog& dialog, const char* name) {
        T* child = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Sends real key presses in place of setText, because QLineEdit emits textEdited for input by
    // the user and not for setText. The old text is selected first, so it is replaced.
    static void Type(QLineEdit* edit, const char* text) {
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    // Switches the dialog to another page as a user would. The index alone does not emit
    // activated, so the signal is sent as well.
    void ShowPage(CPagePropertySingleDlg& dialog, int index) {
        auto* pages = Child<QComboBox>(dialog, "combo33424");
        pages->setCurrentIndex(index);
        emit pages->activated(index);
    }
};

TEST_F(PageProperty, EditsOfSeveralPagesAreOneStepAndLookingAddsNothing) {
    Open();
    Data().SetDelayUnit(0);  // 1/60 s
    // In this unit one step of the field is worth 100 raw, so 550 is shown as 5 with the rest cut
    // off. Writing the shown number back would give 500; a page that still has 550 afterwards
    // proves it was only looked at.
    for (int i = 0; i < 4; ++i) Data().GetPage(i)->GetFrame().SetDelayRaw(550);
    const int steps = Undo().GetUndoCount();
    ASSERT_TRUE(Run([&](CPagePropertySingleDlg& dialog) {
        ShowPage(dialog, 0);
        auto* pages = Child<QComboBox>(dialog, "combo33424");
        EXPECT_LT(pages->sizeHint().height(), pages->iconSize().height()) << "the thumbnails stay in the list";
        EXPECT_EQ(Child<CButtonFlat>(dialog, "button1345")->GetImageIndex(), 206);
        EXPECT_EQ(Child<CButtonFlat>(dialog, "button1346")->GetImageIndex(), 207);
        EXPECT_FALSE(Child<QCheckBox>(dialog, "check1095")->isEnabled()) << "the first page joins no page above";
        EXPECT_EQ(Child<QLineEdit>(dialog, "edit1108")->text(), "5");
        Type(Child<QLineEdit>(dialog, "edit1094"), "first");
        // button1346 goes to the next page. The name is typed on page 0, the 9 on page 1, and the
        // second press leaves page 2 showing. The dialog has to remember edits of pages it no
        // longer shows until OK.
        QTest::mouseClick(Child<CButtonFlat>(dialog, "button1346"), Qt::LeftButton);
        Type(Child<QLineEdit>(dialog, "edit1108"), "9");
        QTest::mouseClick(Child<CButtonFlat>(dialog, "button1346"), Qt::LeftButton);
        dialog.accept();
    }));
    // A name on one page and a delay on another still make one step together, and one undo takes
    // back both.
    EXPECT_EQ(Undo().GetUndoCount(), steps + 1);
    EXPECT_EQ(Names(), "firstBCD");
    EXPECT_EQ(Data().GetPage(0)->GetFrame().GetDelayRaw(), 550) << "only looked at";
    // The typed 9 is stored as 9 * 100 = 900 raw.
    EXPECT_EQ(Data().GetPage(1)->GetFrame().GetDelayRaw(), 900);
    EXPECT_EQ(Data().GetPage(2)->GetFrame().GetDelayRaw(), 550);
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(Names(), "ABCD");
    EXPECT_EQ(Data().GetPage(1)->GetFrame().GetDelayRaw(), 550);

    // Stepping through every page changing nothing but the unit: no step, the unit set.
    ASSERT_TRUE(Run([&](CPagePropertySingleDlg& dialog) {
        // Showing a page loads its values into the fields. With 550 raw shown as 5, a careless
        // comparison on leaving the page would see a change here.
        for (int i = 0; i < 4; ++i) ShowPage(dialog, i);
        auto* unit = Child<QComboBox>(dialog, "combo1109");
        // The row is looked up by the unit value it carries, so the test does not depend on the
        // order of the entries.
        unit->setCurrentIndex(unit->findData(1));
        dialog.accept();
    }));
    // The undo above brought the count back to steps, and it has to stay there: the delay unit is
    // set in the document without an undo step.
    EXPECT_EQ(Undo().GetUndoCount(), steps);
    EXPECT_EQ(Data().GetDelayUnit(), 1);
    CPageFrame().SetDelayRaw(GetInitialDelayRaw(), true);
    CPageFrame().SetTransparent(0, true);
    CPageFrame().SetAfterMode(0, true);
}

// Turning per-page palettes on comes in the same step as the pages' own
// palettes; with no palette chosen a page keeps the one it has.
TEST_F(PageProperty, PerPagePalettesAndTheirAssignmentsAreOneStep) {
    Open();
    ASSERT_TRUE(frame->SendCommand(kAddPalette));
    ASSERT_EQ(Data().GetPaletteCount(), 2);
    ASSERT_FALSE(Data().GetPerPagePalettes());
    const int steps = Undo().GetUndoCount();
    const int edit = Data().GetCurrentPageIndex();
    // The chosen palette must differ from the current one, or the page would already use it and
    // the check after OK would prove nothing.
    const int other = Data().GetCurrentPaletteIndex() == 0 ? 1 : 0;
    ASSERT_TRUE(Run([&](CPagePropertySingleDlg& dialog) {
        auto* palette = Child<QComboBox>(dialog, "combo1062");
        EXPECT_FALSE(palette->isEnabled());
        // The palette box is disabled until per-page palettes are ticked, so the tick has to come
        // before the choice.
        QTest::mouseClick(Child<QCheckBox>(dialog, "check1382"), Qt::LeftButton);
        EXPECT_TRUE(palette->isEnabled());
        palette->setCurrentIndex(other);
        dialog.accept();
    }));
    EXPECT_EQ(Undo().GetUndoCount(), steps + 1);
    EXPECT_TRUE(Data().GetPerPagePalettes());
    EXPECT_EQ(Data().GetPagePaletteIndex(edit), other);
    // Both the switch and the page's palette came in one step, so a single undo turns the switch
    // off again.
    ASSERT_TRUE(Undo().Undo());
    EXPECT_FALSE(Data().GetPerPagePalettes());
    // The second half needs per-page palettes on and the page tied to other, which is the state
    // after the first dialog.
    ASSERT_TRUE(Undo().Redo());

    ASSERT_TRUE(Run([&](CPagePropertySingleDlg& dialog) {
        // Index -1 means that nothing is chosen in a QComboBox. It must not reach the page as a
        // palette index; the rename beside it makes sure that OK has something to apply.
        Child<QComboBox>(dialog, "combo1062")->setCurrentIndex(-1);
        Type(Child<QLineEdit>(dialog, "edit1094"), "renamed");
        dialog.accept();
    }));
    // The redone step and the rename make two.
    EXPECT_EQ(Undo().GetUndoCount(), steps + 2);
    EXPECT_EQ(Data().GetPage(edit)->GetName(), "renamed");
    EXPECT_EQ(Data().GetPagePaletteIndex(edit), other) << "no palette chosen keeps the page's";
}

// With two pages selected the property command edits both at once: a typed
// delay reaches both in one step while blank and untouched fields leave
// each page its own value; Cancel changes nothing.
TEST_F(PageProperty, TheMultiDialogAppliesOnlyWhatWasTypedToEverySelectedPage) {
    Open();
    Data().SetDelayUnit(0);  // 1/60 s
    // The two pages get different delays here and different grouping below, so every shared field
    // of the dialog starts in its mixed state. A dialog that wrote mixed fields back would
    // overwrite at least one page.
    Data().GetPage(1)->GetFrame().SetDelayRaw(300);
    Data().GetPage(2)->GetFrame().SetDelayRaw(700);
    Data().GetPage(1)->SetGrouped(true);
    Data().GetPage(2)->SetGrouped(false);
    Click(1, PageListColumn::kName);
    Click(2, PageListColumn::kName, Qt::ControlModifier);
    std::vector<unsigned> selected;
    Data().GetPages().GetSelectedIndices(selected);
    // The kind of dialog depends on the selection, so the test makes sure of pages 1 and 2,
    // counted from zero, before it runs the command.
    ASSERT_EQ(selected, (std::vector<unsigned>{1, 2}));
    const int steps = Undo().GetUndoCount();
    // The dialog type is named here because it cannot be deduced from a lambda.
    const auto run = [&](const std::function<void(CPagePropertyMultiDlg&)>& script) {
        return RunDialog<CPagePropertyMultiDlg>(script);
    };

    ASSERT_TRUE(run([&](CPagePropertyMultiDlg& dialog) {
        EXPECT_EQ(Child<QLineEdit>(dialog, "edit1094")->text(), "") << "names differ";
        EXPECT_TRUE(Child<CEditInt>(dialog, "edit1108")->IsBlank()) << "delays differ";
        // The third state of the box stands for pages that disagree. Left as it is, OK must keep
        // page 1 grouped and page 2 not grouped.
        EXPECT_EQ(Child<QCheckBox>(dialog, "check1095")->checkState(), Qt::PartiallyChecked);
        Type(Child<QLineEdit>(dialog, "edit1108"), "9");
        dialog.accept();
    }));
    EXPECT_EQ(Undo().GetUndoCount(), steps + 1);
    EXPECT_EQ(Names(), "ABCD") << "a blank name leaves each name";
    EXPECT_EQ(Data().GetPage(1)->GetFrame().GetDelayRaw(), 900);
    EXPECT_EQ(Data().GetPage(2)->GetFrame().GetDelayRaw(), 900);
    EXPECT_TRUE(Data().GetPage(1)->IsGrouped());
    EXPECT_FALSE(Data().GetPage(2)->IsGrouped());
    EXPECT_EQ(Data().GetPage(0)->GetFrame().GetDelayRaw(), Data().GetPage(3)->GetFrame().GetDelayRaw())
        << "pages not selected keep theirs";
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(Data().GetPage(1)->GetFrame().GetDelayRaw(), 300);
    EXPECT_EQ(Data().GetPage(2)->GetFrame().GetDelayRaw(), 700);

    // Every kind of field is changed before Cancel: a text, a tick and a number. Each one is then
    // checked to have stayed in the dialog.
    ASSERT_TRUE(run([&](CPagePropertyMultiDlg& dialog) {
        Type(Child<QLineEdit>(dialog, "edit1094"), "both");
        QTest::mouseClick(Child<QCheckBox>(dialog, "check1095"), Qt::LeftButton);
        Type(Child<QLineEdit>(dialog, "edit1108"), "2");
        dialog.reject();
    }));
    EXPECT_EQ(Undo().GetUndoCount(), steps);
    EXPECT_EQ(Names(), "ABCD");
    EXPECT_EQ(Data().GetPage(1)->GetFrame().GetDelayRaw(), 300);
    EXPECT_FALSE(Data().GetPage(2)->IsGrouped());

    // Only the name is typed this time, so the delays of 300 and 700 have to come through OK
    // untouched.
    ASSERT_TRUE(run([&](CPagePropertyMultiDlg& dialog) {
        Type(Child<QLineEdit>(dialog, "edit1094"), "both");
        dialog.accept();
    }));
    EXPECT_EQ(Names(), "AbothbothD") << "a typed name renames both";
    EXPECT_EQ(Data().GetPage(1)->GetFrame().GetDelayRaw(), 300);
    EXPECT_EQ(Data().GetPage(2)->GetFrame().GetDelayRaw(), 700);
    // The first edit was undone and the second cancelled, so the count started from steps again
    // and this is the one step added.
    EXPECT_EQ(Undo().GetUndoCount(), steps + 1);
    CPageFrame().SetDelayRaw(GetInitialDelayRaw(), true);
    CPageFrame().SetTransparent(0, true);
    CPageFrame().SetAfterMode(0, true);
}

// The main menu reaches the page dialogs through the view; a panel without a
// view offers neither.
TEST_F(PageProperty, MainMenuOpensTheDialogsAndNoViewDisablesThem) {
    Open();
    bool seen = false;
    // Queued before the command because the dialog blocks SendCommand until it closes. Rejecting
    // it lets the test go on.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CDelayAllDlg*>(QApplication::activeModalWidget());
        seen = dialog != nullptr;
        if (dialog) dialog->reject();
    });
    ASSERT_TRUE(frame->SendCommand(CPageDlg::ID_DELAY_ALL));
    EXPECT_TRUE(seen);
    // Cleared so that the second dialog cannot pass on the result of the first.
    seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CPagePropertySingleDlg*>(QApplication::activeModalWidget());
        seen = dialog != nullptr;
        if (dialog) dialog->reject();
    });
    ASSERT_TRUE(frame->SendCommand(CPageDlg::ID_PROPERTIES));
    EXPECT_TRUE(seen);

    // Both commands were usable a moment ago with the same document still open. With the view
    // detached from the panel they must turn off.
    panel->DetachView();
    for (int id : {CPageDlg::ID_PROPERTIES, CPageDlg::ID_DELAY_ALL}) {
        CDummyCmdUI ui(id);
        panel->UpdateCommandUI(ui);
        EXPECT_FALSE(ui.m_enabled) << id;
    }
    // Attached again so that the panel ends the test with the view that Open gave it.
    panel->AttachView(&window->GetView());
}

}  // namespace

namespace {

// What the page and layer panels, the tool-bar choosers, the onion skin and
// the frame bounds show of the active view, read back.
struct Shown {
    // Grabbed pictures of both lists, so texts, thumbnails and the marking of rows are all
    // compared pixel by pixel.
    QImage pages, layers;
    QStringList pageCombo, layerCombo;
    // Stays -1 if no chooser exists, the same value an empty QComboBox reports.
    int pageChoice = -1, layerChoice = -1;
    // Stays empty when there is no overlay, so an onion skin that is missing and one that is drawn
    // never compare as equal.
    std::vector<uint8_t> onion;
    CRect frameBounds;
    bool operator==(const Shown&) const = default;
};

// The idea is to compare what is on the screen after a command with what the same panels show
// after being attached again. Any difference is an update that did not reach a panel, and no
// expected picture has to be kept for it.
class PageRefresh : public PagePanel {
protected:
    // Four pages of different pixels, every page and layer one second long,
    // both panels shown and the onion skin showing both neighbours.
    void Prepare() {
        ASSERT_NO_FATAL_FAILURE(Open());
        ASSERT_TRUE(frame->SendCommand(CLayerDlg::ID_VIEW_LAYER));
        layers = frame->GetLayerDlg();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(layers));
        layers->resize(700, 300);
        // The starting unit for the rows that change the unit; each of those has to end on another
        // unit than it found.
        Data().SetDelayUnit(5);
        for (int i = 0; i < Data().GetPageCount(); ++i) {
            CPage& page = *Data().GetPage(i);
            page.GetFrame().SetDelayRaw(6000);
            CLayer& layer = *page.GetLayer(0);
            layer.GetFrame().SetDelayRaw(6000);
            // The pattern is shifted by 5 for each page: at x = 0 the four pages hold 0, 5, 10 and
            // 15. Neighbours therefore look different, and a thumbnail or an onion skin taken from
            // the wrong page shows up.
            for (int y = 0; y < layer.GetHeight(); ++y)
                for (int x = 0; x < layer.GetWidth(); ++x)
                    layer.GetPixels()[size_t(y) * size_t(layer.GetWidth()) + size_t(x)] = uint8_t((x + i * 5) % 16);
        }
        // Page 1 has a page before and one after it, which the onion skin needs to show both
        // neighbours.
        Click(1, PageListColumn::kName);
        Engine().ResetAll(false);
        Engine().GetOnionskin()->SelectMode(COnionskin::kModePageBoth);
        ASSERT_TRUE(Engine().GetOnionskin()->IsActive());
        // The result is not used. The call brings panels, overlay and bounds to the freshly
        // attached state, so the first comparison does not pick up leftovers of the direct writes
        // above.
        Fresh();
    }
    CImageEditor& Engine() { return *window->GetView().GetImageEditor(); }
    // Reads the first chooser of this kind that still exists. If there is none, items ends up
    // empty and choice keeps the value the caller gave it.
    static void ReadCombo(int kind, QStringList& items, int& choice) {
        items.clear();
        for (QPointer<QComboBox>& box : CToolBarManager::Get().GetComboList(kind)) {
            // A QPointer turns null when its widget is destroyed, so entries of deleted tool bars
            // are passed over.
            if (!box) continue;
            for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
            choice = box->currentIndex();
            return;
        }
    }
    Shown Look() {
        // Updates that a command has queued must arrive first, or the pictures would show the
        // state before it.
        QApplication::processEvents();
        Shown shown;
        shown.pages = panel->GetList().grab().toImage();
        shown.layers = layers->GetList().grab().toImage();
        ReadCombo(33424, shown.pageCombo, shown.pageChoice);
        ReadCombo(33326, shown.layerCombo, shown.layerChoice);
        const CSize size = Engine().GetImageSize();
        // The overlay has three bytes for each pixel, so an image of 40 by 30 gives 3600 bytes.
        // They are copied because the next rebuild may change the buffer.
        if (const uint8_t* overlay = Engine().GetOnionskin()->GetOverlay(size))
            shown.onion.assign(overlay, overlay + size_t(size.cx) * size_t(size.cy) * 3);
        shown.frameBounds = Data().GetFrameBounds();
        return shown;
    }
    // The same panels attached afresh, the overlay and the bounds made anew.
    Shown Fresh() {
        CRuvo2View* view = &window->GetView();
        // Detaching first makes the panel take the view as a new one, so the list is filled from
        // the document and not from what it remembered.
        panel->DetachView();
        panel->AttachView(view);
        layers->DetachView();
        layers->AttachView(view);
        Engine().GetOnionskin()->Rebuild(false);
        Data().ComputeFrameBounds();
        return Look();
    }
    void ExpectFresh(const char* when) {
        // Look has to come before Fresh, since Fresh repairs whatever a command failed to update.
        // It also leaves the panels fresh, so one failed update does not carry over into the next
        // comparison.
        const Shown shown = Look();
        const Shown fresh = Fresh();
        EXPECT_TRUE(shown.pages == fresh.pages) << when << ": the page list";
        EXPECT_TRUE(shown.layers == fresh.layers) << when << ": the layer list";
        EXPECT_EQ(shown.pageCombo, fresh.pageCombo) << when;
        EXPECT_EQ(shown.pageChoice, fresh.pageChoice) << when;
        EXPECT_EQ(shown.layerCombo, fresh.layerCombo) << when;
        EXPECT_EQ(shown.layerChoice, fresh.layerChoice) << when;
        EXPECT_TRUE(shown.onion == fresh.onion) << when << ": the onion skin";
        EXPECT_EQ(shown.frameBounds, fresh.frameBounds) << when;
    }
    // The item of command id in a panel's menu bar, triggered as a click would.
    static bool TriggerMenuItem(QMenuBar* bar, int id) {
        // findChildren searches at all depths, so items in submenus are found too.
        for (QMenu* menu : bar->findChildren<QMenu*>()) {
            // The menu is never really opened, so the signal is sent by hand. Whatever is
            // connected to it then runs before the enabled state is read.
            emit menu->aboutToShow();
            for (QAction* action : menu->actions())
                if (!action->menu() && action->data().toInt() == id && action->isEnabled()) {
                    action->trigger();
                    return true;
                }
        }
        // Reached when the item is missing or disabled, so the caller's ASSERT_TRUE covers both
        // cases.
        return false;
    }

    CLayerDlg* layers = nullptr;
};

}  // namespace

// Every command that changes pages, the edit page, page sizes, names or the
// delay unit leaves the panels, the choosers and the onion skin as a fresh
// attach would show them, after it runs and after its undo and redo.
TEST_F(PageRefresh, EveryPageChangeShowsWhatAFreshAttachShows) {
    ASSERT_NO_FATAL_FAILURE(Prepare());
    CRuvo2View& view = window->GetView();
    // An ASSERT in here leaves only the lambda. The loop runs it inside ASSERT_NO_FATAL_FAILURE,
    // which is what stops the test.
    const auto rename = [&] {
        Click(1, PageListColumn::kName);
        panel->GetList().setFocus();
        QTest::keyClicks(&panel->GetList(), "x");
        ASSERT_NE(panel->GetList().PopupEdit(), nullptr);
        panel->GetList().PopupEdit()->Edit()->setText("renamed");
        QTest::keyClick(panel->GetList().PopupEdit()->Edit(), Qt::Key_Return);
        ASSERT_EQ(Data().GetPage(1)->GetName(), "renamed");
    };
    const auto drag = [&] {
        CPageListWnd& list = panel->GetList();
        QTest::mousePress(&list, Qt::LeftButton, Qt::NoModifier, CellCentre(0, PageListColumn::kName));
        QTest::mouseMove(&list, CellCentre(1, PageListColumn::kName));
        QTest::mouseMove(&list, CellCentre(2, PageListColumn::kName));
        QTest::mouseRelease(&list, Qt::LeftButton, Qt::NoModifier, CellCentre(2, PageListColumn::kName));
    };
    // Returns the action for a command on pages 1 and 2. The id is captured by value because it is
    // run after twoPages has returned.
    const auto twoPages = [&](int id) {
        return [this, id] {
            Click(1, PageListColumn::kName);
            Click(2, PageListColumn::kName, Qt::ControlModifier);
            ASSERT_TRUE(frame->SendCommand(id));
        };
    };
    // undoable decides how the loop checks that something happened: by a longer undo list, or by a
    // changed delay unit for commands that add no step.
    struct Row {
        const char* name;
        std::function<void()> run;
        bool undoable;
    };
    // The rows share one document, and each starts from what the one before left after its redo.
    // Their order matters: the added page gives five, the duplicate six, and the removal five
    // again. The last three rows must each choose a unit different from the one in force.
    const std::vector<Row> rows = {
        {"edit page by a click", [&] { Click(2, PageListColumn::kName); }, true},
        {"edit page by the next-page key", [&] { ASSERT_TRUE(frame->SendCommand(34039)); }, true},
        {"page added", [&] { ASSERT_TRUE(frame->SendCommand(kAddPage)); }, true},
        {"page duplicated", [&] { ASSERT_TRUE(panel->OnCommand(33366)); }, true},
        {"page removed", [&] { ASSERT_TRUE(panel->OnCommand(33365)); }, true},
        {"row dragged", drag, true},
        {"canvas size",
         [&] {
             ASSERT_TRUE(Undo().Execute(
                 std::make_unique<CUndoRedoImageResizeCanvas>(-1, CSize(40, 30), 0, CSize(8000, 8000), &view), true));
         },
         true},
        {"page rotated", [&] { ASSERT_TRUE(frame->SendCommand(33222)); }, true},
        {"two pages flipped", twoPages(33227), true},
        {"two pages mirrored", twoPages(33880), true},
        {"page renamed", rename, true},
        {"delay unit from the page panel", [&] { ASSERT_TRUE(TriggerMenuItem(panel->GetMenuBar(), 34027)); }, false},
        {"delay unit from the layer panel", [&] { ASSERT_TRUE(TriggerMenuItem(layers->GetMenuBar(), 33070)); }, false},
        {"delay unit from the main frame", [&] { ASSERT_TRUE(frame->SendCommand(33068)); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int steps = Undo().GetUndoCount();
        const uint8_t unit = Data().GetDelayUnit();
        ASSERT_NO_FATAL_FAILURE(row.run());
        // A row may add several steps, since its clicks on pages can count as well. The undo below
        // takes back just the last one, which is enough to compare the panels in the state before
        // the command.
        if (row.undoable) {
            EXPECT_GT(Undo().GetUndoCount(), steps) << "one step or more";
        } else {
            EXPECT_NE(Data().GetDelayUnit(), unit);
        }
        ExpectFresh("done");
        // Unit changes are not on the undo list, so an undo here would take back the step of an
        // earlier row.
        if (!row.undoable) continue;
        ASSERT_TRUE(Undo().Undo());
        ExpectFresh("undone");
        ASSERT_TRUE(Undo().Redo());
        ExpectFresh("redone");
    }
}

// A larger page fits its window at once ("AutoWindowSize" is on by default).
TEST_F(PageRefresh, APageMadeLargerFitsItsWindow) {
    ASSERT_NO_FATAL_FAILURE(Prepare());
    // The size that follows the page is that of the window around the view, not of the view
    // itself.
    QWidget* child = window->parentWidget();
    ASSERT_NE(child, nullptr);
    const QSize before = child->size();
    ASSERT_TRUE(Undo().Execute(
        std::make_unique<CUndoRedoImageResizeCanvas>(-1, CSize(400, 300), 0, CSize(8000, 8000), &window->GetView()),
        true));
    // The new size is read after pending events are handled, so a resize that was queued counts
    // too.
    QApplication::processEvents();
    const QSize larger = child->size();
    EXPECT_GT(larger.width(), before.width());
    EXPECT_GT(larger.height(), before.height());
    ASSERT_TRUE(Undo().Undo());
    QApplication::processEvents();
    EXPECT_LT(child->width(), larger.width()) << "and a smaller one again after the undo";
    EXPECT_LT(child->height(), larger.height());
}

// Without a document the panels still offer what needs none: the add places
// of both panels and the destination window; the page commands stay grey.
TEST_F(PagePanel, WithoutADocumentTheAddPlacesAndTheDestinationWindowStayEnabled) {
    // Start brings up the program without opening the sample, so window stays null and the helpers
    // that go through it cannot be used here.
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_EQ(ActiveWindow(), nullptr);
    ASSERT_TRUE(frame->SendCommand(CPageDlg::ID_VIEW_PAGE));
    CPageDlg* pages = CPageDlg::GetInstance();
    CLayerDlg* layers = frame->GetLayerDlg();
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(layers, nullptr);
    // Returns the pair of enabled and checked, so first and second in the checks below mean those
    // two.
    const auto state = [](CFloatingWnd& panel, int id) {
        CDummyCmdUI ui(id);
        panel.UpdateCommandUI(ui);
        return std::pair{ui.m_enabled, ui.m_checked};
    };
    for (int id = 33314; id <= 33317; ++id) EXPECT_TRUE(state(*layers, id).first) << id;
    for (int id = 33361; id <= 33364; ++id) EXPECT_TRUE(state(*pages, id).first) << id;
    EXPECT_TRUE(state(*pages, 33750).first);
    EXPECT_FALSE(state(*pages, kAddPage).first);
    EXPECT_FALSE(state(*layers, 33064).first);

    // The settings are reached by reference and outlive the test, so a copy is kept and written
    // back at the end. Otherwise the add places chosen here would carry over into whatever runs
    // next.
    const LayerPanelSettings kept = GetLayerPanelSettings();
    // The two panels get opposite places, 2 with 0 and then 0 with 2. In the first round the ids
    // are 33314 + 2 = 33316 and 33361 + 0 = 33361. A command that wrote the other panel's setting
    // would be noticed because the values never agree.
    for (int layerPlace : {2, 0}) {
        const int pagePlace = 2 - layerPlace;
        ASSERT_TRUE(layers->OnCommand(33314 + layerPlace));
        ASSERT_TRUE(pages->OnCommand(33361 + pagePlace));
        EXPECT_EQ(GetLayerPanelSettings().layerAddPlace, layerPlace);
        EXPECT_EQ(GetLayerPanelSettings().pageAddPlace, pagePlace);
        EXPECT_TRUE(state(*layers, 33314 + layerPlace).second);
        EXPECT_TRUE(state(*pages, 33361 + pagePlace).second);
        // The page panel may tick only its own place. The place picked for the layers must not
        // appear there.
        EXPECT_FALSE(state(*pages, 33361 + layerPlace).second);
    }
    GetLayerPanelSettings() = kept;
}

// The lists' context menus offer their cancel item.
TEST_F(PageRefresh, TheListMenusOfferCancel) {
    ASSERT_NO_FATAL_FAILURE(Prepare());
    // Gives 1 for an enabled item, 0 for a disabled one and -1 if the item or the menu never
    // appeared, so a missing item cannot pass for a disabled one. The menu is closed from within
    // so that the right click returns.
    const auto cancelEnabled = [&](QWidget* list, QPoint at) {
        int enabled = -1;
        OnPopup([&](QMenu& popup) {
            for (QAction* action : popup.actions())
                if (action->data().toInt() == 33265) enabled = action->isEnabled() ? 1 : 0;
            popup.close();
        });
        QTest::mouseClick(list, Qt::RightButton, {}, at);
        return enabled;
    };
    EXPECT_EQ(cancelEnabled(&panel->GetList(), CellCentre(0, PageListColumn::kName)), 1);
    CRect cell;
    // CellCentre works on the page list alone, so the middle of the layer cell is worked out here
    // in the same way.
    ASSERT_TRUE(layers->GetList().GetCellRect(cell, 0, LayerListColumn::kName));
    EXPECT_EQ(cancelEnabled(&layers->GetList(), QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2)), 1);
}

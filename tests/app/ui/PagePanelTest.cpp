// The page panel as the running program makes it: shown from the View menu
// beside a real view, its list driven with the mouse and keys, and the
// document read back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QScrollBar>
#include <QWheelEvent>
#include <QToolButton>
#include <functional>
#include <vector>

#include "AppFixture.h"
#include "controls/CButtonFlat.h"
#include "controls/CDelayAllDlg.h"
#include "controls/CNumericEdit.h"
#include "core/CImageSelection.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CommandState.h"
#include "core/DelayUnit.h"
#include "layers/CPageListRules.h"
#include "layers/ui/CPageDlg.h"
#include "layers/ui/CPageListWnd.h"
#include "layers/ui/CPagePropertyDlg.h"
#include "palette/ui/CPaletteComboBox.h"
#include "undo/CUndoRedoImageResizeCanvas.h"
#include "undo/CUndoRedoImageTrimming.h"
#include "undo/CUndoRedoList.h"

namespace {

using apptest::AppFrameTest;

constexpr int kAddPage = 33381;
constexpr int kAddPalette = 33289, kPerPagePalettes = 33382;

class PagePanel : public AppFrameTest {
protected:
    // A document of four pages named A to D with the panel shown.
    void Open() {
        ASSERT_NO_FATAL_FAILURE(StartWithSample(window));
        panel = CPageDlg::GetInstance();
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->isVisible());
        ASSERT_TRUE(frame->SendCommand(CPageDlg::ID_VIEW_PAGE));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        panel->resize(700, 400);
        QApplication::processEvents();
        while (Data().GetPageCount() < 4) ASSERT_TRUE(frame->SendCommand(kAddPage));
        for (int i = 0; i < 4; ++i) Data().GetPage(i)->SetName(std::string(1, char('A' + i)));
        panel->RefreshList(true);
        host.boxes.clear();
    }
    CRuvo2Data& Data() { return window->GetView().GetData(); }
    CUndoRedoList& Undo() { return window->GetView().GetUndoRedoList(); }
    std::string Names() {
        std::string names;
        for (int i = 0; i < Data().GetPageCount(); ++i) names += Data().GetPage(i)->GetName();
        return names;
    }
    QPoint CellCentre(int item, int column) {
        CRect r;
        EXPECT_TRUE(panel->GetList().GetCellRect(r, item, column)) << item << " " << column;
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void Click(int item, int column, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QTest::mouseClick(&panel->GetList(), Qt::LeftButton, keys, CellCentre(item, column));
    }

    CRuvo2ViewWnd* window = nullptr;
    CPageDlg* panel = nullptr;
};

TEST_F(PagePanel, AClickMakesAPageTheEditPageWithUndoAndModifiersSelect) {
    Open();
    EXPECT_EQ(panel->GetView(), &window->GetView());
    EXPECT_EQ(panel->GetList().GetRowCount(), 4);
    const int steps = Undo().GetUndoCount();
    const int edit = Data().GetCurrentPageIndex();
    const int other = edit == 0 ? 3 : 0;
    Click(other, PageListColumn::kName);
    EXPECT_EQ(Data().GetCurrentPageIndex(), other);
    EXPECT_EQ(window->GetView().GetImageEditor()->GetPage(), Data().GetPage(other)) << "the engine follows";
    EXPECT_EQ(panel->GetList().m_currentItem, other);
    EXPECT_EQ(Undo().GetUndoCount(), steps + 1);
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(Data().GetCurrentPageIndex(), edit);
    EXPECT_EQ(panel->GetList().m_currentItem, edit) << "the list follows the undo";

    // Ctrl toggles a page into the selection, Shift selects the range, Alt moves the edit page holding it.
    Click(0, PageListColumn::kName);
    Click(1, PageListColumn::kName, Qt::ControlModifier);
    EXPECT_TRUE(Data().GetPage(1)->IsSelected());
    Click(3, PageListColumn::kName, Qt::ShiftModifier);
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(Data().GetPage(i)->IsSelected()) << i;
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
    const auto sizeCells = [&] {
        QApplication::processEvents();
        CRect width, height;
        EXPECT_TRUE(list.GetCellRect(width, 0, PageListColumn::kWidth));
        EXPECT_TRUE(list.GetCellRect(height, 0, PageListColumn::kHeight));
        const QRect both = QRect(width.left, width.top, width.Width(), width.Height())
                               .united(QRect(height.left, height.top, height.Width(), height.Height()));
        return list.grab(both).toImage();
    };
    const auto freshSizeCells = [&] {
        panel->RefreshList(true);
        return sizeCells();
    };
    CRuvo2View& view = window->GetView();
    const QImage old = sizeCells();

    ASSERT_TRUE(Undo().Execute(
        std::make_unique<CUndoRedoImageResizeCanvas>(-1, CSize(40, 30), 0, CSize(8000, 8000), &view), true));
    ASSERT_EQ(Data().GetPage(0)->GetWidth(), 40);
    const QImage resized = sizeCells();
    EXPECT_TRUE(resized != old) << "the cells were drawn again";
    EXPECT_TRUE(resized == freshSizeCells()) << "with the new size";

    CImageEditor& engine = *view.GetImageEditor();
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

TEST_F(PagePanel, DraggingARowIsOneMoveStepAndUndoRestoresTheOrder) {
    Open();
    Click(0, PageListColumn::kName);
    ASSERT_EQ(Names(), "ABCD");
    const int steps = Undo().GetUndoCount();
    CPageListWnd& list = panel->GetList();
    QTest::mousePress(&list, Qt::LeftButton, Qt::NoModifier, CellCentre(0, PageListColumn::kName));
    QTest::mouseMove(&list, CellCentre(1, PageListColumn::kName));
    QTest::mouseMove(&list, CellCentre(2, PageListColumn::kName));
    QTest::mouseRelease(&list, Qt::LeftButton, Qt::NoModifier, CellCentre(2, PageListColumn::kName));
    EXPECT_EQ(Names(), "BCAD");
    ASSERT_EQ(Undo().GetUndoCount(), steps + 1);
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
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, QString(QChar(code)));
        QApplication::sendEvent(&list, &press);
        EXPECT_EQ(list.PopupEdit(), nullptr) << code;
    }
    EXPECT_EQ(Names(), "ABCD");
    QTest::keyClicks(&list, "x");
    ASSERT_NE(list.PopupEdit(), nullptr);
    list.PopupEdit()->Edit()->setText(QString::fromUtf8("背景"));
    QTest::keyClick(list.PopupEdit()->Edit(), Qt::Key_Return);
    EXPECT_EQ(Data().GetPage(1)->GetName(), "背景");
    EXPECT_EQ(Names(), "A背景CD") << "only that row";
    EXPECT_EQ(Undo().GetUndoCommand()->GetName(), "ページ名変更");

    // Hidden, the list does not follow; shown again it is rebuilt.
    ASSERT_TRUE(frame->SendCommand(CPageDlg::ID_VIEW_PAGE));
    EXPECT_FALSE(panel->IsOnScreen());
    ASSERT_TRUE(frame->SendCommand(kAddPage));
    EXPECT_EQ(list.GetRowCount(), 4) << "not rebuilt while hidden";
    ASSERT_TRUE(frame->SendCommand(CPageDlg::ID_VIEW_PAGE));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    EXPECT_EQ(list.GetRowCount(), 5);
    EXPECT_EQ(list.m_currentItem, Data().GetCurrentPageIndex());
}

// A document with more pages than the list holds, then the panel shown for
// the first time at its own size: the bar is there and the wheel scrolls.
TEST_F(PagePanel, AListLongerThanThePanelScrollsByWheelWhenFirstShown) {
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
    EXPECT_EQ(bar->geometry().right(), list.width() - 1);
    EXPECT_GE(bar->height(), list.height() / 2) << "the whole bar, not only its arrow";
    const QRect shown = list.visibleRegion().boundingRect();
    EXPECT_TRUE(shown.contains(bar->geometry().center())) << "the bar lies inside what the panel shows";
    const int before = list.GetVScrollState().position;
    const QPointF at(40, 60);
    QWheelEvent wheel(at, list.mapToGlobal(at), {}, QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&list, &wheel);
    EXPECT_EQ(list.GetVScrollState().position, before + 2);
}

TEST_F(PagePanel, ThePaletteCellTiesThePageToTheChosenPaletteWithPerPagePalettes) {
    Open();
    ASSERT_TRUE(frame->SendCommand(kAddPalette));
    ASSERT_EQ(Data().GetPaletteCount(), 2);
    const int page = Data().GetCurrentPageIndex() == 1 ? 2 : 1;
    CPageListWnd& list = panel->GetList();
    Click(page, PageListColumn::kPalette);
    EXPECT_EQ(list.PopupCombo(), nullptr) << "per-page palettes are off";

    ASSERT_TRUE(frame->SendCommand(kPerPagePalettes));
    ASSERT_TRUE(Data().GetPerPagePalettes());
    const int tied = Data().GetPagePaletteIndex(page), other = 1 - tied;
    const int steps = Undo().GetUndoCount();
    Click(page, PageListColumn::kPalette);
    ASSERT_NE(list.PopupCombo(), nullptr);
    auto* box = qobject_cast<CPaletteComboBox*>(list.PopupCombo()->GetComboBox());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->currentIndex(), tied);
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
    for (QAction* menu : bar->actions()) titles << menu->text();
    EXPECT_EQ(titles, (QStringList{"ファイル(&F)", "ページ(&P)", "表示(&V)"}));

    EXPECT_FALSE(panel->GetList().IsIndexColumnVisible());
    ASSERT_TRUE(panel->OnCommand(CPageDlg::ID_INDEX_COLUMN));
    EXPECT_TRUE(panel->GetList().IsIndexColumnVisible());
    CDummyCmdUI ui(CPageDlg::ID_INDEX_COLUMN);
    panel->UpdateCommandUI(ui);
    EXPECT_TRUE(ui.m_checked);
    CDummyCmdUI property(33367);
    panel->UpdateCommandUI(property);
    EXPECT_TRUE(property.m_enabled);
    const int steps = Undo().GetUndoCount();
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CPagePropertySingleDlg*>(QApplication::activeModalWidget());
        opened = dialog != nullptr;
        if (dialog) dialog->reject();
    });
    QTest::mouseDClick(&panel->GetList(), Qt::LeftButton, {}, CellCentre(0, PageListColumn::kThumbnail));
    EXPECT_TRUE(opened) << "the thumbnail opens the page's properties";
    EXPECT_EQ(Undo().GetUndoCount(), steps);
    EXPECT_EQ(panel->GetList().PopupEdit(), nullptr) << "the thumbnail starts no edit";

    // The page menu's duplicate reaches the page commands.
    const int pages = Data().GetPageCount();
    ASSERT_TRUE(panel->OnCommand(33366));
    EXPECT_EQ(Data().GetPageCount(), pages + 1);
}

// The right-click menu: a page duplicated, and with two pages selected the
// property item opens the dialog for both.
TEST_F(PagePanel, TheContextMenuDuplicatesAPageAndOpensTheMultiplePropertyDialog) {
    Open();
    const auto choose = [&](int row, int id, std::function<void()> then = {}) {
        bool chosen = false;
        OnPopup([&](QMenu& popup) {
            for (QAction* action : popup.actions())
                if (action->data().toInt() == id && action->isEnabled()) {
                    chosen = true;
                    if (then) QTimer::singleShot(0, frame, then);
                    QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.actionGeometry(action).center());
                    return;
                }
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
    Click(2, PageListColumn::kName, Qt::ControlModifier);
    bool multi = false;
    ASSERT_TRUE(choose(1, 33367, [&] {
        auto* dialog = dynamic_cast<CPagePropertyMultiDlg*>(QApplication::activeModalWidget());
        multi = dialog != nullptr;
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
    for (int i = 0; i < 4; ++i) Data().GetPage(i)->GetFrame().SetDelay(i + 2, 1);
    const int steps = Undo().GetUndoCount();
    const auto run = [&](const char* typed, bool ok) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CDelayAllDlg*>(QApplication::activeModalWidget());
            seen = dialog != nullptr;
            if (!dialog) return;
            EXPECT_EQ(dialog->GetDelay(), GetDefaultDelay(1));  // the delays differ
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
    Undo().Undo();
    EXPECT_EQ(Data().GetPage(0)->GetFrame().GetDelay(1), 2);
    EXPECT_EQ(Data().GetPage(3)->GetFrame().GetDelay(1), 5);
    CPageFrame().SetDelayRaw(GetInitialDelayRaw(), true);
}

// The property command opens the single dialog on the edit page; what the
// script does there decides what OK applies.
class PageProperty : public PagePanel {
protected:
    bool Run(const std::function<void(CPagePropertySingleDlg&)>& script) { return RunDialog(script); }
    template <class Dialog>
    bool RunDialog(const std::function<void(Dialog&)>& script) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            seen = dialog != nullptr;
            if (dialog) script(*dialog);
            if (dialog && dialog->isVisible()) dialog->reject();
        });
        EXPECT_TRUE(panel->OnCommand(CPageDlg::ID_PROPERTIES));
        return seen;
    }
    template <class T>
    static T* Child(QDialog& dialog, const char* name) {
        T* child = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static void Type(QLineEdit* edit, const char* text) {
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    void ShowPage(CPagePropertySingleDlg& dialog, int index) {
        auto* pages = Child<QComboBox>(dialog, "combo33424");
        pages->setCurrentIndex(index);
        emit pages->activated(index);
    }
};

TEST_F(PageProperty, EditsOfSeveralPagesAreOneStepAndLookingAddsNothing) {
    Open();
    Data().SetDelayUnit(0);  // 1/60 s
    for (int i = 0; i < 4; ++i) Data().GetPage(i)->GetFrame().SetDelayRaw(550);
    const int steps = Undo().GetUndoCount();
    ASSERT_TRUE(Run([&](CPagePropertySingleDlg& dialog) {
        ShowPage(dialog, 0);
        EXPECT_EQ(Child<CButtonFlat>(dialog, "button1345")->GetImageIndex(), 206);
        EXPECT_EQ(Child<CButtonFlat>(dialog, "button1346")->GetImageIndex(), 207);
        EXPECT_FALSE(Child<QCheckBox>(dialog, "check1095")->isEnabled()) << "the first page joins no page above";
        EXPECT_EQ(Child<QLineEdit>(dialog, "edit1108")->text(), "5");
        Type(Child<QLineEdit>(dialog, "edit1094"), "first");
        QTest::mouseClick(Child<CButtonFlat>(dialog, "button1346"), Qt::LeftButton);
        Type(Child<QLineEdit>(dialog, "edit1108"), "9");
        QTest::mouseClick(Child<CButtonFlat>(dialog, "button1346"), Qt::LeftButton);
        dialog.accept();
    }));
    EXPECT_EQ(Undo().GetUndoCount(), steps + 1);
    EXPECT_EQ(Names(), "firstBCD");
    EXPECT_EQ(Data().GetPage(0)->GetFrame().GetDelayRaw(), 550) << "only looked at";
    EXPECT_EQ(Data().GetPage(1)->GetFrame().GetDelayRaw(), 900);
    EXPECT_EQ(Data().GetPage(2)->GetFrame().GetDelayRaw(), 550);
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(Names(), "ABCD");
    EXPECT_EQ(Data().GetPage(1)->GetFrame().GetDelayRaw(), 550);

    // Stepping through every page changing nothing but the unit: no step, the unit set.
    ASSERT_TRUE(Run([&](CPagePropertySingleDlg& dialog) {
        for (int i = 0; i < 4; ++i) ShowPage(dialog, i);
        auto* unit = Child<QComboBox>(dialog, "combo1109");
        unit->setCurrentIndex(unit->findData(1));
        dialog.accept();
    }));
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
    const int other = Data().GetCurrentPaletteIndex() == 0 ? 1 : 0;
    ASSERT_TRUE(Run([&](CPagePropertySingleDlg& dialog) {
        auto* palette = Child<QComboBox>(dialog, "combo1062");
        EXPECT_FALSE(palette->isEnabled());
        QTest::mouseClick(Child<QCheckBox>(dialog, "check1382"), Qt::LeftButton);
        EXPECT_TRUE(palette->isEnabled());
        palette->setCurrentIndex(other);
        dialog.accept();
    }));
    EXPECT_EQ(Undo().GetUndoCount(), steps + 1);
    EXPECT_TRUE(Data().GetPerPagePalettes());
    EXPECT_EQ(Data().GetPagePaletteIndex(edit), other);
    ASSERT_TRUE(Undo().Undo());
    EXPECT_FALSE(Data().GetPerPagePalettes());
    ASSERT_TRUE(Undo().Redo());

    ASSERT_TRUE(Run([&](CPagePropertySingleDlg& dialog) {
        Child<QComboBox>(dialog, "combo1062")->setCurrentIndex(-1);
        Type(Child<QLineEdit>(dialog, "edit1094"), "renamed");
        dialog.accept();
    }));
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
    Data().GetPage(1)->GetFrame().SetDelayRaw(300);
    Data().GetPage(2)->GetFrame().SetDelayRaw(700);
    Data().GetPage(1)->SetGrouped(true);
    Data().GetPage(2)->SetGrouped(false);
    Click(1, PageListColumn::kName);
    Click(2, PageListColumn::kName, Qt::ControlModifier);
    std::vector<unsigned> selected;
    Data().GetPages().GetSelectedIndices(selected);
    ASSERT_EQ(selected, (std::vector<unsigned>{1, 2}));
    const int steps = Undo().GetUndoCount();
    const auto run = [&](const std::function<void(CPagePropertyMultiDlg&)>& script) {
        return RunDialog<CPagePropertyMultiDlg>(script);
    };

    ASSERT_TRUE(run([&](CPagePropertyMultiDlg& dialog) {
        EXPECT_EQ(Child<QLineEdit>(dialog, "edit1094")->text(), "") << "names differ";
        EXPECT_TRUE(Child<CEditInt>(dialog, "edit1108")->IsBlank()) << "delays differ";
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

    ASSERT_TRUE(run([&](CPagePropertyMultiDlg& dialog) {
        Type(Child<QLineEdit>(dialog, "edit1094"), "both");
        dialog.accept();
    }));
    EXPECT_EQ(Names(), "AbothbothD") << "a typed name renames both";
    EXPECT_EQ(Data().GetPage(1)->GetFrame().GetDelayRaw(), 300);
    EXPECT_EQ(Data().GetPage(2)->GetFrame().GetDelayRaw(), 700);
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
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CDelayAllDlg*>(QApplication::activeModalWidget());
        seen = dialog != nullptr;
        if (dialog) dialog->reject();
    });
    ASSERT_TRUE(frame->SendCommand(CPageDlg::ID_DELAY_ALL));
    EXPECT_TRUE(seen);
    seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CPagePropertySingleDlg*>(QApplication::activeModalWidget());
        seen = dialog != nullptr;
        if (dialog) dialog->reject();
    });
    ASSERT_TRUE(frame->SendCommand(CPageDlg::ID_PROPERTIES));
    EXPECT_TRUE(seen);

    panel->DetachView();
    for (int id : {CPageDlg::ID_PROPERTIES, CPageDlg::ID_DELAY_ALL}) {
        CDummyCmdUI ui(id);
        panel->UpdateCommandUI(ui);
        EXPECT_FALSE(ui.m_enabled) << id;
    }
    panel->AttachView(&window->GetView());
}

}  // namespace

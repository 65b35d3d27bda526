/*
 * Exercises the custom list through a small subclass that holds seven items in two groups and
 * records the callbacks it gets. Mouse, keyboard, wheel and input method events go to the list,
 * which maps points to rows and columns, moves its selection, previews drags, scrolls, and opens
 * an editor or combo box over a cell. Cell values travel through the Exchange methods, where the
 * write flag sets the direction. Editor tests need an active window, because losing the focus ends
 * an edit, and deferred closing needs processEvents before the result is checked.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <filesystem>

#include "FakeCursorSet.h"
#include "TestFiles.h"
#include "controls/CAnyValueDlg.h"
#include "controls/CCustomListWnd.h"
#include "controls/CNumericEdit.h"
#include "controls/SystemColors.h"
#include "core/CBaseDataPtrArray.h"
#include "core/CIniFile.h"

namespace {

struct Element : CBaseData {};

// Items: 0 A, 1 G (head), 2 g1, 3 g2, 4 B, 5 H (head), 6 h1. Columns: an
// integer cell, a toggle that never drags, a text cell.
class TestList : public CCustomListWnd {
public:
    TestList() {
        for (int i = 0; i < 7; ++i) m_items.InsertElement(i, new Element, false, false);
        // A grouped item belongs to the nearest ungrouped one before it, which makes 1 and 5 the
        // heads.
        for (int i : {2, 3, 6}) m_items.GetAt(i)->SetGrouped(true);
        m_items.SetCurrentIndex(0);
        Create(nullptr);
        // Room for the 16 pixel header and all seven rows at the default height of 34, so these
        // tests start without vertical scrolling.
        resize(300, 16 + 34 * 7 + 40);
        show();
        Refresh();
    }
    const CBaseDataPtrArray* GetItemArray() const override { return &m_items; }
    bool HasGroups() const override { return m_items.HasGroups(); }
    // With write set the list hands over a value to store; otherwise it asks for the current one.
    bool ExchangeCellInt(bool write, int& value) override {
        if (write)
            cell = value;
        else
            value = cell;
        return true;
    }
    bool ExchangeCellText(bool write, QString& value, int& limit) override {
        if (write) {
            text = value;
            ++textWrites;
        } else {
            value = text;
            // Becomes the maximum length of the cell's editor.
            limit = 8;
        }
        return true;
    }
    bool GetIniLocation(std::string& file, std::string& section) const override {
        file = "FloatWnd\\List.ini";
        section = "ListWnd";
        // While this is false the list has no place for settings, and editing the row height does
        // nothing.
        return withSettings;
    }
    bool SelectPrevItem() override {
        ++ups;
        return true;
    }
    // The array and the list each hold a current item, and the two have to be set together.
    void Select(int item) {
        m_items.SetCurrentIndex(item);
        m_currentItem = item;
    }
    // Reads the items in displayed order, which during a drag is the preview while the array
    // itself stays as it was.
    std::vector<int> Order() const {
        std::vector<int> order;
        for (int r = 0; r < GetRowCount(); ++r) order.push_back(ItemOfRow(r));
        return order;
    }
    // Gives a point ten pixels below the top of a row, allowing for scrolling. Unscrolled, row 4
    // is at 16 + 4 * 34 + 10 = 162; the default x lies in the first column.
    QPoint RowPoint(int row, int x = 40) {
        return {x, GetHeaderOffset() + (row - GetVScrollState().position) * m_rowHeight + 10};
    }

    CBaseDataPtrArray m_items;
    std::vector<std::pair<int, int>> clicks, drags, combos;
    int cell = 3, textWrites = 0, ups = 0;
    bool withSettings = false;
    QString text = "abc";

protected:
    void InitColumns() override {
        // The cells start after a 16 pixel expander strip, so the columns span x 16-66, 66-90,
        // 90-160 and 160-200. The tests rely on this: x 5 is the expander, 40 the integer cell, 70
        // the toggle, 100 the text and 250 lies past the end.
        AddColumn(1, 50, "a", 0, kCellInt);
        AddColumn(2, 24, "b", 2, kCellToggle | kNoDrag);
        AddColumn(3, 70, "c", 0, kCellText);
        AddColumn(4, 40, "d", 0, kCellCombo);
        RebuildHeader();
    }
    bool OnClickItem(int item, int column) override {
        clicks.push_back({item, column});
        // The item is negative when a click hits no row, and then the selection has to stay.
        if (item >= 0) Select(item);
        return CCustomListWnd::OnClickItem(item, column);
    }
    // Called twice in the life of a combo cell: first with apply false to build it, later with
    // apply true to take the choice, while the box still exists and its index can be read.
    bool OnComboCell(bool apply, int item, int column) override {
        if (apply) {
            combos.push_back({item, PopupCombo()->GetComboBox()->currentIndex()});
            return true;
        }
        // The entries go in before the box is shown over the cell.
        CreateCellCombo()->GetComboBox()->addItems({"a", "b", "c"});
        ShowCellCombo(item, column);
        return true;
    }
    void OnDragItems(int offset, int item) override { drags.push_back({offset, item}); }
    void DrawCell(QPainter& dc, int, int, const QRect& rect, int state) override {
        // Flat colours in place of text let a test read the selection from one pixel: blue for any
        // nonzero state, green otherwise.
        dc.fillRect(rect, state ? Qt::blue : Qt::green);
    }
};

TEST(CustomListWnd, PressClicksAtOnceOnAnUnselectedRowAndAtButtonUpOnASelectedOne) {
    TestList list;
    // Item 0 is current, so row 4 is unselected and the press alone counts as the click; the
    // release adds no second one.
    QTest::mousePress(&list, Qt::LeftButton, {}, list.RowPoint(4));
    EXPECT_EQ(list.clicks, (std::vector<std::pair<int, int>>{{4, 0}}));
    QTest::mouseRelease(&list, Qt::LeftButton, {}, list.RowPoint(4));
    EXPECT_EQ(list.clicks.size(), 1u);

    QTest::mousePress(&list, Qt::LeftButton, {}, list.RowPoint(4, 100));
    // On the row that is now current the press only moves the current column; the click waits for
    // the release.
    EXPECT_EQ(list.clicks.size(), 1u);
    EXPECT_EQ(list.m_currentColumn, 2);
    QTest::mouseRelease(&list, Qt::LeftButton, {}, list.RowPoint(4, 100));
    EXPECT_EQ(list.clicks.back(), std::make_pair(4, 2));

    list.clicks.clear();  // the toggle column acts at once, even on the current row
    QTest::mousePress(&list, Qt::LeftButton, {}, list.RowPoint(4, 70));
    EXPECT_EQ(list.clicks, (std::vector<std::pair<int, int>>{{4, 1}}));
    QTest::mouseMove(&list, list.RowPoint(6, 70));
    EXPECT_FALSE(list.IsDragging());
    QTest::mouseRelease(&list, Qt::LeftButton, {}, list.RowPoint(6, 70));
    EXPECT_TRUE(list.drags.empty());

    list.clicks.clear();  // expander of a group head, and right of the last column
    QTest::mouseClick(&list, Qt::LeftButton, {}, list.RowPoint(1, 5));
    QTest::mouseClick(&list, Qt::LeftButton, {}, list.RowPoint(0, 250));
    // Column -2 stands for the expander and -1 for the space beyond the last column.
    EXPECT_EQ(list.clicks, (std::vector<std::pair<int, int>>{{1, -2}, {0, -1}}));
}

TEST(CustomListWnd, DragPreviewsTheOrderAndTheRightButtonRestoresIt) {
    TestList list;
    QTest::mousePress(&list, Qt::LeftButton, {}, list.RowPoint(0));
    // Nine pixels down is still within row 0, and no drag starts.
    QTest::mouseMove(&list, list.RowPoint(0) + QPoint(0, 9));
    EXPECT_FALSE(list.IsDragging());
    QTest::mouseMove(&list, list.RowPoint(5));
    EXPECT_TRUE(list.IsDragging());
    // Row 5 holds the second head. Item 0 lands just before it, behind item 4 and the whole first
    // group, which is passed as a unit.
    EXPECT_EQ(list.Order(), (std::vector<int>{1, 2, 3, 4, 0, 5, 6}));
    // Pressing the right button while the left is held cancels the drag, so the later releases
    // report nothing.
    QTest::mousePress(&list, Qt::RightButton, {}, list.RowPoint(5));
    EXPECT_EQ(list.Order(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    QTest::mouseRelease(&list, Qt::LeftButton, {}, list.RowPoint(5));
    QTest::mouseRelease(&list, Qt::RightButton, {}, list.RowPoint(5));
    EXPECT_TRUE(list.drags.empty());

    // A group member stays inside its group.
    QTest::mousePress(&list, Qt::LeftButton, {}, list.RowPoint(3));
    QTest::mouseMove(&list, list.RowPoint(0));
    // Although the pointer is on row 0, item 3 stops directly below its head.
    EXPECT_EQ(list.Order(), (std::vector<int>{0, 1, 3, 2, 4, 5, 6}));
    QTest::mouseRelease(&list, Qt::LeftButton, {}, list.RowPoint(0));
    // Offset -1 means one row up, from row 3 to row 2. It is reported at the release, not during
    // the preview.
    EXPECT_EQ(list.drags, (std::vector<std::pair<int, int>>{{-1, 3}}));
}

TEST(CustomListWnd, ADraggedRowShowsTheDragCursorOfTheSet) {
    FakeCursorSet cursors;
    TestList list;
    QTest::mousePress(&list, Qt::LeftButton, {}, list.RowPoint(0));
    QTest::mouseMove(&list, list.RowPoint(5));
    ASSERT_TRUE(list.IsDragging());
    EXPECT_EQ(list.cursor().shape(), Qt::BitmapCursor);
    // A bitmap shape together with the expected cell shows that the cursor came from the set and
    // isn't a system one.
    EXPECT_EQ(FakeCursorSet::Cell(list.cursor()), 17);
    QTest::mouseRelease(&list, Qt::LeftButton, {}, list.RowPoint(5));
    EXPECT_NE(list.cursor().shape(), Qt::BitmapCursor);
}

TEST(CustomListWnd, DraggingOverTheHeaderScrollsOneRowPerTick) {
    TestList list;
    // Leaves space for about three of the seven rows, which forces the vertical scroll bar.
    list.resize(300, 16 + 34 * 3 + 30);
    QApplication::processEvents();
    ASSERT_TRUE(list.GetVScrollState().visible);
    list.GetVScrollState().position = 2;
    list.Refresh();
    QTest::mousePress(&list, Qt::LeftButton, {}, list.RowPoint(3));
    // This move over the rows starts the drag; the next one puts the pointer at y 5, inside the
    // header, where scrolling begins.
    QTest::mouseMove(&list, list.RowPoint(2));
    QTest::mouseMove(&list, {40, 5});
    EXPECT_TRUE(list.IsAutoScrolling());
    list.OnAutoScrollTimer();
    EXPECT_EQ(list.GetVScrollState().position, 1);
    // Two ticks take the position from 2 to 0, and the third finds nothing left to scroll.
    list.OnAutoScrollTimer();
    list.OnAutoScrollTimer();
    EXPECT_EQ(list.GetVScrollState().position, 0);
    EXPECT_FALSE(list.IsAutoScrolling());  // no room left: the timer stops
    QTest::mouseRelease(&list, Qt::LeftButton, {}, {40, 5});
}

TEST(CustomListWnd, KeysWheelAndDisabledLook) {
    TestList list;
    list.setFocus();
    // The modifier sets the step: Ctrl 5, Shift 10 and Alt 1, so the cell goes 3, 8, -2, -1.
    QTest::keyClick(&list, Qt::Key_Plus, Qt::KeypadModifier | Qt::ControlModifier);
    EXPECT_EQ(list.cell, 8);
    QTest::keyClick(&list, Qt::Key_Minus, Qt::KeypadModifier | Qt::ShiftModifier);
    EXPECT_EQ(list.cell, -2);
    QTest::keyClick(&list, Qt::Key_Plus, Qt::KeypadModifier | Qt::AltModifier);
    EXPECT_EQ(list.cell, -1);
    QTest::keyClick(&list, Qt::Key_Right);
    EXPECT_EQ(list.m_currentColumn, 1);
    list.Column(0).visible = false;
    QTest::keyClick(&list, Qt::Key_Left);
    EXPECT_EQ(list.m_currentColumn, 1);  // no visible column further left
    list.Column(0).visible = true;

    list.resize(300, 16 + 34 * 3 + 30);
    QApplication::processEvents();
    ASSERT_TRUE(list.GetVScrollState().visible);
    // A delta of 120 is one wheel notch; -240 is two notches down, one row each.
    QWheelEvent wheel(QPointF(40, 40), list.mapToGlobal(QPointF(40, 40)), {}, QPoint(0, -240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&list, &wheel);
    EXPECT_EQ(list.GetVScrollState().position, 2);
    // The list's scroll state and the bar widget hold separate positions that must stay equal.
    EXPECT_EQ(list.VerticalBar()->value(), 2);

    list.m_items.GetAt(1)->SetGroupOpen(false);
    list.m_items.GetAt(5)->SetGroupOpen(false);
    list.Refresh();
    // Item 6 is hidden in a closed group, so its head has to be opened first; then the list
    // scrolls until the item is the third visible row.
    EXPECT_TRUE(list.EnsureItemVisible(6, true));
    EXPECT_TRUE(list.m_items.GetAt(5)->IsGroupOpen());
    EXPECT_EQ(list.ItemOfRow(list.GetVScrollState().position + 2), 6);

    list.Select(6);
    list.Redraw(false, -1, true);
    const int top = list.GetVScrollState().position;
    const QImage shown = list.grab().toImage();
    EXPECT_EQ(shown.pixelColor(40, list.RowPoint(top).y()), QColor(Qt::green));
    // Item 6, selected above, is on the third visible row; the top row stays unselected.
    EXPECT_EQ(shown.pixelColor(40, list.RowPoint(top + 2).y()), QColor(Qt::blue));
    list.EnableList(false);
    // The three points lie in the header, in a cell and right of the last column; a disabled list
    // paints them all alike.
    const QImage disabled = list.grab().toImage();
    for (QPoint p : {QPoint(5, 5), QPoint(40, 60), QPoint(200, 100)})
        EXPECT_EQ(disabled.pixelColor(p), SysColor(COLOR_BTNFACE));
}

// Six columns, so a page of two differs from the bar's default page.
class WideList : public TestList {
public:
    WideList() {
        // While the base constructor runs, the virtual InitColumns call still reaches TestList's
        // version, because the WideList part doesn't exist yet. The four columns made there are
        // dropped and all six are added anew; without the clear the first four would appear twice.
        m_columns.clear();
        InitColumns();
        Refresh();
    }
    void InitColumns() override {
        TestList::InitColumns();
        AddColumn(5, 40, "e", 0, kCellInt);
        AddColumn(6, 40, "f", 0, kCellInt);
    }
};

TEST(CustomListWnd, TheHorizontalBarPagesByTwoColumns) {
    WideList list;
    list.resize(60, list.height());
    QApplication::processEvents();
    QScrollBar* bar = list.HorizontalBar();
    // The range has to be wider than one page, or the step of two would be cut off at the end.
    ASSERT_GE(list.GetHScrollState().maximum - list.GetHScrollState().minimum, 3);
    const int start = list.GetHScrollState().position;
    // Acts like a click in the bar's trough, which goes through the bar's page step rather than
    // the list's own code.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(list.GetHScrollState().position, start + 2);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(list.GetHScrollState().position, start);
}

TEST(CustomListWnd, ComboCellReportsTheChoiceOnce) {
    TestList list;
    list.setFocus();
    list.m_currentColumn = 3;
    QTest::keyClick(&list, Qt::Key_Space);
    ASSERT_NE(list.PopupCombo(), nullptr);
    QComboBox* box = list.PopupCombo()->GetComboBox();
    // The box sits exactly over its cell: the expander strip plus the widths of the three columns
    // before it.
    EXPECT_EQ(list.PopupCombo()->geometry().left(), 16 + 50 + 24 + 70);
    box->setCurrentIndex(2);
    // setCurrentIndex doesn't emit activated, which Qt keeps for choices by the user, so the test
    // emits it.
    emit box->activated(2);
    box->hidePopup();
    QApplication::processEvents();
    // Both the activation and the closing of the popup end the cell, yet the choice arrives only
    // once, as item 0 and index 2.
    EXPECT_EQ(list.combos, (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_EQ(list.PopupCombo(), nullptr);

    QTest::keyClick(&list, Qt::Key_Space);
    ASSERT_NE(list.PopupCombo(), nullptr);
    list.PopupCombo()->GetComboBox()->hidePopup();  // closed without a choice
    QApplication::processEvents();
    EXPECT_EQ(list.combos.size(), 1u);
    EXPECT_EQ(list.PopupCombo(), nullptr);
}

TEST(CustomListWnd, RowHeightIsEditedInTheValueDialog) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "FloatWnd");
    CIniFile::SetRootFolder(dir.Path().string());
    TestList list;
    list.EditItemHeight();  // without settings nothing opens
    list.withSettings = true;
    QTimer::singleShot(0, &list, [] {
        auto* dlg = dynamic_cast<CAnyValueDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->NoteLabel()->text(), QString::fromUtf8("※初期値は 34 です。"));
        EXPECT_EQ(dlg->Field(0)->text(), "34");
        dlg->Field(0)->selectAll();
        // Typing 8 replaces the selected 34. It is below the permitted minimum, so the height ends
        // up as 16.
        QTest::keyClick(dlg->Field(0), Qt::Key_8);
        dlg->accept();
    });
    list.EditItemHeight();
    EXPECT_EQ(list.m_rowHeight, 16);
    EXPECT_EQ(CIniFile("FloatWnd\\List.ini").GetInt("ListWnd", "ItemHeight", 0), 16);
    // With the new height, y 98 gives (98 - 16) / 16 = 5 whole rows below the header.
    EXPECT_EQ(list.RowFromPoint({40, 16 + 16 * 5 + 2}), 5);
    CIniFile::SetRootFolder({});
}

// What a user's double click delivers: press, release, double click, release.
void DoubleClick(QWidget* widget, QPoint point) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
}

TEST(CustomListWnd, DoubleClickAndCompositionOpenTheEditor) {
    TestList list;
    list.activateWindow();
    // The editor ends when it loses the focus, so the window has to be really active before one is
    // opened.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.setFocus();
    DoubleClick(&list, list.RowPoint(0, 100));  // the current row's text cell
    ASSERT_NE(list.PopupEdit(), nullptr);
    EXPECT_EQ(list.PopupEdit()->Edit()->selectedText(), "abc");
    QTest::keyClick(list.PopupEdit()->Edit(), Qt::Key_Escape);
    ASSERT_EQ(list.PopupEdit(), nullptr);

    list.clicks.clear();  // no editor on the toggle cell: the double click is a click
    DoubleClick(&list, list.RowPoint(0, 70));
    EXPECT_EQ(list.PopupEdit(), nullptr);
    ASSERT_FALSE(list.clicks.empty());
    // Item 0, column 1: the second press of the pair reaches the toggle as an ordinary click.
    EXPECT_EQ(list.clicks.back(), std::make_pair(0, 1));

    list.m_currentColumn = 2;  // a composition committed on the list lands in the editor
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("あい"));
    // Sent directly to the list, as no input method runs in the test. The list opens the editor
    // and passes the committed text on, replacing the old one.
    QCoreApplication::sendEvent(&list, &commit);
    ASSERT_NE(list.PopupEdit(), nullptr);
    EXPECT_EQ(list.PopupEdit()->Edit()->text(), QString::fromUtf8("あい"));
    QTest::keyClick(list.PopupEdit()->Edit(), Qt::Key_Return);
    EXPECT_EQ(list.text, QString::fromUtf8("あい"));

    list.m_currentColumn = 1;  // a toggle cell takes no composition
    // Uncommitted text this time, which would be enough to open an editor on a text cell.
    QInputMethodEvent preedit(QString::fromUtf8("か"), {});
    QCoreApplication::sendEvent(&list, &preedit);
    EXPECT_EQ(list.PopupEdit(), nullptr);
}

// Counts how an edit ended. The unnamed namespace keeps it apart from the struct of the same name
// in ColorChooser.cpp.
struct RecordingSink : CChildEditDlgEvent {
    void OnEditAccepted() override { ++accepted; }
    void OnEditCancelled() override { ++cancelled; }
    bool OnEditKey(int) override { return false; }
    int accepted = 0, cancelled = 0;
};

TEST(CustomListWnd, TypingOpensTheEditorAndItsEndIsReportedOnce) {
    TestList list;
    list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.setFocus();
    list.m_currentColumn = 2;
    // The key that opens the editor also becomes its first character, and the old text is replaced
    // rather than extended.
    QTest::keyClick(&list, Qt::Key_X);
    ASSERT_NE(list.PopupEdit(), nullptr);
    QLineEdit* edit = list.PopupEdit()->Edit();
    EXPECT_EQ(edit->text(), "x");
    EXPECT_EQ(edit->maxLength(), 8);
    QTest::keyClick(edit, Qt::Key_Y);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(list.text, "xy");
    EXPECT_EQ(list.PopupEdit(), nullptr);

    QTest::keyClick(&list, Qt::Key_Space);  // the whole text, selected
    ASSERT_NE(list.PopupEdit(), nullptr);
    edit = list.PopupEdit()->Edit();
    EXPECT_EQ(edit->selectedText(), "xy");
    QTest::keyClick(edit, Qt::Key_Escape);
    // The one write comes from the earlier Return; Escape closes the editor without storing.
    EXPECT_EQ(list.textWrites, 1);
    EXPECT_EQ(list.PopupEdit(), nullptr);

    list.m_currentColumn = 0;  // an integer cell: Space shows the number selected
    QTest::keyClick(&list, Qt::Key_Space);
    ASSERT_NE(list.PopupEdit(), nullptr);
    edit = list.PopupEdit()->Edit();
    EXPECT_EQ(edit->selectedText(), "3");
    // insert replaces the selected 3, and the full-width digits are read as the number 12.
    edit->insert(QString::fromUtf8("１２"));  // typed in full width
    QTest::keyClick(edit, Qt::Key_Up);        // stores, then moves up
    EXPECT_EQ(list.cell, 12);
    EXPECT_EQ(list.ups, 1);

    QTest::keyClick(&list, Qt::Key_4);
    ASSERT_NE(list.PopupEdit(), nullptr);
    QTest::keyClick(&list, Qt::Key_5);  // a key reaching the list while the editor is open goes there
    // Taking the focus away from the editor accepts it, so 4 from the opening key and 5 passed on
    // by the list are stored as 45.
    list.setFocus();                    // a click elsewhere accepts
    EXPECT_EQ(list.cell, 45);
    EXPECT_EQ(list.PopupEdit(), nullptr);

    QWidget host;
    RecordingSink sink;
    CChildEditDlg dlg(&host, &sink);
    host.show();
    dlg.Show(QRect(0, 0, 50, 20), true, "5", 0);
    // A limit of 0 leaves the line edit at Qt's default maximum length.
    EXPECT_EQ(dlg.Edit()->maxLength(), 32767);
    QTest::keyClick(dlg.Edit(), Qt::Key_Return);
    // The edit is already over after Return, so neither this call nor Cancel may report a second
    // end.
    dlg.EndEdit();
    dlg.Cancel();
    EXPECT_EQ(sink.accepted, 1);
    EXPECT_EQ(sink.cancelled, 0);
}

}  // namespace

namespace {

// Tab in the one-field editor has nowhere to go, and its own context menu
// takes the focus for a moment without ending the edit.
TEST(CustomListWnd, TabAndTheEditorsMenuKeepTheEditOpen) {
    QWidget window;
    // Allocated on the heap because the window becomes its parent and deletes it.
    auto* list = new TestList;
    list->setParent(&window);
    // A second widget that could take the focus; without it Tab would have no way to leave the
    // editor and the test would prove nothing.
    auto* other = new QLineEdit(&window);
    other->move(0, 320);
    window.resize(320, 360);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    list->setFocus();
    list->m_currentColumn = 2;
    QTest::keyClick(list, Qt::Key_X);
    ASSERT_NE(list->PopupEdit(), nullptr);
    QLineEdit* edit = list->PopupEdit()->Edit();
    QTest::keyClick(edit, Qt::Key_Tab);
    QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_NE(list->PopupEdit(), nullptr);
    EXPECT_FALSE(list->PopupEdit()->IsEnded());
    EXPECT_TRUE(edit->hasFocus());

    QMenu menu;
    menu.addAction("x");
    menu.popup(edit->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    // Runs whatever the focus change has queued, so that an edit ended late would show up in the
    // checks below.
    QApplication::processEvents();
    ASSERT_NE(list->PopupEdit(), nullptr);
    EXPECT_FALSE(list->PopupEdit()->IsEnded());
    menu.close();
    QApplication::processEvents();
    // Typing goes on in the same editor after the menu has closed, and Return still stores the
    // whole text.
    QTest::keyClick(edit, Qt::Key_Y);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(list->text, "xy");
}

}  // namespace

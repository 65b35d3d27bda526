/*
 * Drives the list boxes, the tab bar, the tree and the multi-value state through synthetic Qt
 * events and checks what a user would see: selection, order, text and emitted signals. Mouse
 * events for the list boxes and the tree go to the viewport, in the coordinates visualItemRect
 * uses, while the tab bar takes them itself. Most tests run a chain of steps on one control, so a
 * later expectation rests on the state and signal counts left by the earlier ones. Inserting a
 * step in the middle therefore shifts the numbers that follow.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "controls/CCheckListBox2.h"
#include "controls/CDragListBox2.h"
#include "controls/CDragTabCtrl.h"
#include "controls/CFastSelectTreeCtrl.h"
#include "controls/CMultiItemStates.h"
#include "controls/CNumericEdit.h"

namespace {

// A negative x stands for the middle of the row. A given x picks the part of the row to hit: in
// the check list tests 5 falls on the check box, while 20 and 60 fall beside it.
QPoint ItemPoint(QListWidget& box, int index, int x = -1) {
    const QRect rect = box.visualItemRect(box.item(index));
    return {x < 0 ? rect.center().x() : x, rect.center().y()};
}

// What a user's double click delivers: press, release, double click, release.
void DoubleClick(QWidget* widget, QPoint point) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
}

std::vector<QString> Texts(const QListWidget& box) {
    std::vector<QString> texts;
    for (int i = 0; i < box.count(); ++i) texts.push_back(box.item(i)->text());
    return texts;
}

// A click on the text only selects, a click on the box selects and toggles, and Space then toggles
// the row that the last click made current.
TEST(CheckListBox2, TheBoxTogglesTheTextSelectsAndSpaceTogglesTheSelection) {
    CCheckListBox2 box;
    box.addItems({"one", "two", "three"});
    box.resize(200, 100);
    box.show();
    QWidget* view = box.viewport();
    EXPECT_EQ(box.visualItemRect(box.item(0)).height(), 16);

    QTest::mouseClick(view, Qt::LeftButton, {}, ItemPoint(box, 1, 60));
    EXPECT_EQ(box.currentRow(), 1);
    EXPECT_FALSE(box.IsChecked(1));
    QTest::mouseClick(view, Qt::LeftButton, {}, ItemPoint(box, 2, 5));
    EXPECT_EQ(box.currentRow(), 2);
    EXPECT_TRUE(box.IsChecked(2));
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_FALSE(box.IsChecked(2));

    // Starts as true so that the false expected below can only come from HitCheckBox writing it.
    // The row is still reported as 0, because the point lies in the row though not on its box.
    bool inBox = true;
    EXPECT_EQ(box.HitCheckBox(ItemPoint(box, 0, 20), inBox), 0);
    EXPECT_FALSE(inBox);
    // Three rows of 16 pixels end at about y 48, so y 90 is below the last item and gives -1 even
    // though x 5 is in the box column.
    EXPECT_EQ(box.HitCheckBox({5, 90}, inBox), -1);

    QSignalSpy toggles(&box, &CCheckListBox2::checkToggled);
    // Both presses of a double click count, so row 0 goes on and off again: two signals and an
    // unchecked box. If the second press were swallowed, quick clicking would leave the box in the
    // wrong state.
    DoubleClick(view, ItemPoint(box, 0, 5));
    EXPECT_EQ(toggles.count(), 2);
    EXPECT_FALSE(box.IsChecked(0));
    box.SetCheck(0, true);
    DoubleClick(view, ItemPoint(box, 0, 60));
    EXPECT_TRUE(box.IsChecked(0));
}

TEST(DragListBox2, ItemsMoveLiveAndTheRightButtonPutsThemBack) {
    CDragListBox2 box;
    box.addItems({"a", "b", "c", "d"});
    // The user data tells whether whole items move or just their texts: after the cancelled drag
    // row 3 must hold 13 again, not only the text "d".
    for (int i = 0; i < 4; ++i) box.item(i)->setData(Qt::UserRole, 10 + i);
    box.resize(150, 200);
    box.show();
    QWidget* view = box.viewport();
    QSignalSpy selections(&box, &CDragListBox2::selChanged);
    int rightClicks = 0;
    box.SetRightClickCallback([&] { ++rightClicks; });

    // The press itself selects row 3 and reports it once, before the item has moved.
    QTest::mousePress(view, Qt::LeftButton, {}, ItemPoint(box, 3));
    EXPECT_EQ(selections.count(), 1);
    // Item d goes from row 3 to 2, 1 and 0. The fourth move finds it at the top already and must
    // change nothing.
    for (int moves = 0; moves < 4; ++moves) QTest::mouseMove(view, {20, -5});  // above the box: one place a move
    EXPECT_EQ(Texts(box), (std::vector<QString>{"d", "a", "b", "c"}));
    EXPECT_EQ(box.currentRow(), 0);
    // Over the rows the item goes straight to the row under the pointer, here from 0 to 2 in one
    // move.
    QTest::mouseMove(view, ItemPoint(box, 2));
    EXPECT_EQ(Texts(box), (std::vector<QString>{"a", "b", "d", "c"}));
    QTest::mousePress(view, Qt::RightButton, {}, ItemPoint(box, 2));  // cancels: back where it began
    EXPECT_EQ(Texts(box), (std::vector<QString>{"a", "b", "c", "d"}));
    EXPECT_EQ(box.item(3)->data(Qt::UserRole).toInt(), 13);
    // The right press that cancels a drag is used up by it: neither that press nor its release may
    // run the right click callback. The count is checked again after the next real click, which
    // must bring it to exactly 1.
    EXPECT_EQ(rightClicks, 0);
    QTest::mouseRelease(view, Qt::RightButton, {}, ItemPoint(box, 2));
    QTest::mouseRelease(view, Qt::LeftButton, {}, ItemPoint(box, 2));
    // The drag ended with the cancel, so the left release and this later move must leave the order
    // as it was restored.
    QTest::mouseMove(view, ItemPoint(box, 0));
    EXPECT_EQ(Texts(box), (std::vector<QString>{"a", "b", "c", "d"}));

    QTest::mouseClick(view, Qt::RightButton, {}, ItemPoint(box, 1));
    EXPECT_EQ(box.currentRow(), 1);
    EXPECT_EQ(rightClicks, 1);
    QTest::mouseClick(view, Qt::RightButton, {}, {20, 190});  // below the items
    EXPECT_EQ(rightClicks, 1);
    EXPECT_EQ(ListBoxItemFromPoint(box, {20, 190}), -1);

    // Changing the text must keep the selection and the user data: row 1 stays current and still
    // holds 11.
    box.SetItemText(1, "B");
    EXPECT_EQ(box.currentRow(), 1);
    EXPECT_EQ(box.item(1)->text(), "B");
    EXPECT_EQ(box.item(1)->data(Qt::UserRole).toInt(), 11);
}

// A shown tab bar with spies on its signals. Adding the first tab to an empty QTabBar makes it
// current and emits currentChanged, so the constructor clears that spy before a test counts.
struct TabFixture {
    TabFixture(int tabs, int message) {
        for (int i = 0; i < tabs; ++i) bar.addTab(QString("tab %1").arg(i));
        bar.SetDropMessage(message);
        bar.show();
        changes.clear();
    }
    QPoint Center(int tab) const { return bar.tabRect(tab).center(); }
    // Must stay declared before the spies: members are initialised in this order, and both spies
    // connect to the bar.
    CDragTabCtrl bar;
    QSignalSpy changes{&bar, &QTabBar::currentChanged};
    QSignalSpy drops{&bar, &CDragTabCtrl::tabDropped};
};

TEST(DragTabCtrl, ATabDroppedOnAnotherIsReportedWithTheOwnersMessage) {
    TabFixture f(3, 0x8003);
    QTest::mousePress(&f.bar, Qt::LeftButton, {}, f.Center(0));
    // Six pixels are not yet enough to begin a drag.
    QTest::mouseMove(&f.bar, f.Center(0) + QPoint(6, 0));
    EXPECT_FALSE(f.bar.IsDragging());
    QTest::mouseMove(&f.bar, f.Center(2));
    EXPECT_TRUE(f.bar.IsDragging());
    // While dragging, the tab under the pointer becomes the current one. The jump from 0 to 2 is a
    // single change, as tab 1 was never under the pointer.
    EXPECT_EQ(f.bar.currentIndex(), 2);
    EXPECT_EQ(f.changes.count(), 1);
    QTest::mouseRelease(&f.bar, Qt::LeftButton, {}, f.Center(2));
    ASSERT_EQ(f.drops.count(), 1);
    // The signal carries the message given to SetDropMessage and then 0, the tab that was pressed.
    // The target, 2, is not in it; it can be read from currentIndex.
    EXPECT_EQ(f.drops[0], (QList<QVariant>{0x8003, 0}));

    // A short move is an ordinary click.
    QTest::mousePress(&f.bar, Qt::LeftButton, {}, f.Center(2));
    QTest::mouseMove(&f.bar, f.Center(2) + QPoint(0, 3));
    QTest::mouseRelease(&f.bar, Qt::LeftButton, {}, f.Center(2) + QPoint(0, 3));
    EXPECT_EQ(f.drops.count(), 1);

    // The right button cancels and shows the pressed tab again.
    QTest::mousePress(&f.bar, Qt::LeftButton, {}, f.Center(2));
    QTest::mouseMove(&f.bar, f.Center(0));
    EXPECT_EQ(f.bar.currentIndex(), 0);
    QTest::mousePress(&f.bar, Qt::RightButton, {}, f.Center(0));
    EXPECT_EQ(f.bar.currentIndex(), 2);
    QTest::mouseRelease(&f.bar, Qt::RightButton, {}, f.Center(0));
    QTest::mouseRelease(&f.bar, Qt::LeftButton, {}, f.Center(0));
    EXPECT_EQ(f.drops.count(), 1);
    EXPECT_EQ(f.bar.currentIndex(), 2);
}

// Through the window, as the platform delivers a press: the context menu of
// the right press that cancels a drag is not asked for; a later right click
// asks as before.
TEST(DragTabCtrl, TheRightPressThatCancelsADragAsksForNoMenu) {
    TabFixture f(3, 0x8003);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.bar));
    // With this policy Qt turns a context menu request into the customContextMenuRequested signal,
    // which the spy can count.
    f.bar.setContextMenuPolicy(Qt::CustomContextMenu);
    QSignalSpy menus(&f.bar, &QWidget::customContextMenuRequested);
    // Events sent to the QWindow pass through Qt's own window handling, which makes the context
    // menu event out of a right press. Sent straight to the widget they would skip that step, and
    // the test would prove nothing.
    QWindow* window = f.bar.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, f.Center(0));
    QTest::mouseMove(window, f.Center(2));
    ASSERT_TRUE(f.bar.IsDragging());
    QTest::mousePress(window, Qt::RightButton, {}, f.Center(2));
    QTest::mouseRelease(window, Qt::RightButton, {}, f.Center(2));
    QTest::mouseRelease(window, Qt::LeftButton, {}, f.Center(2));
    EXPECT_EQ(menus.count(), 0);
    EXPECT_EQ(f.bar.currentIndex(), 0);
    EXPECT_EQ(f.drops.count(), 0);

    // The suppression must end with the cancelled drag, or the bar would lose its menu from then
    // on.
    QTest::mouseClick(window, Qt::RightButton, {}, f.Center(1));
    EXPECT_EQ(menus.count(), 1);
}

// With the message -1 a drag still switches the tabs but reports no drop. With one tab no drag
// begins, not even after 30 pixels, where the three-tab bar needs more than 6.
TEST(DragTabCtrl, WithoutAMessageOrASecondTabNothingIsDropped) {
    TabFixture quiet(3, -1);
    QTest::mousePress(&quiet.bar, Qt::LeftButton, {}, quiet.Center(0));
    QTest::mouseMove(&quiet.bar, quiet.Center(1));
    QTest::mouseRelease(&quiet.bar, Qt::LeftButton, {}, quiet.Center(1));
    EXPECT_EQ(quiet.bar.currentIndex(), 1);
    EXPECT_EQ(quiet.drops.count(), 0);

    TabFixture single(1, 0x8003);
    QTest::mousePress(&single.bar, Qt::LeftButton, {}, single.Center(0));
    QTest::mouseMove(&single.bar, single.Center(0) + QPoint(30, 0));
    EXPECT_FALSE(single.bar.IsDragging());
    QTest::mouseRelease(&single.bar, Qt::LeftButton, {}, single.Center(0) + QPoint(30, 0));
    EXPECT_EQ(single.drops.count(), 0);
}

TEST(FastSelectTreeCtrl, APressOnTheExpanderSelectsTheRow) {
    CFastSelectTreeCtrl tree;
    auto* first = new QTreeWidgetItem(&tree, {"first"});
    auto* second = new QTreeWidgetItem(&tree, {"second"});
    new QTreeWidgetItem(second, {"child"});
    tree.setCurrentItem(first);
    tree.resize(200, 150);
    tree.show();
    const QRect rect = tree.visualItemRect(second);
    // The item's rectangle begins right of its indentation, so half an indentation to the left is
    // the middle of the expander. The child is needed for the row to have one.
    const QPoint expander(rect.left() - tree.indentation() / 2, rect.center().y());
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, expander);
    EXPECT_EQ(tree.currentItem(), second);
    // Keyboard focus needs an active window, which not every platform grants a test, so it is
    // demanded only where the window is active.
    EXPECT_TRUE(tree.hasFocus() || !tree.isActiveWindow());
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, expander);
}

TEST(MultiIntState, ShowsTheCommonValueOrABlankAndAppliesOnlyEdits) {
    CEditInt edit;
    edit.Setup({}, {}, nullptr, 0, 0, 100, false);
    edit.show();
    QSignalSpy edits(&edit, &CEditInt::valueEdited);

    CMultiIntState same;
    for (int v : {3, 3, 3}) same.Add(v);
    same.ShowIn(edit);
    EXPECT_EQ(edit.text(), "3");
    // The common value also becomes the default of the edit, replacing the 0 given to Setup.
    EXPECT_EQ(edit.m_default, 3);
    EXPECT_FALSE(same.IsChangedIn(edit));
    // The selection makes the typed 4 replace the 3; without it the text would become a two-digit
    // number.
    edit.selectAll();
    QTest::keyClicks(&edit, "4");
    EXPECT_EQ(edits.count(), 1);
    EXPECT_TRUE(same.IsChangedIn(edit));

    CMultiIntState differ;
    for (int v : {3, 4}) differ.Add(v);
    // Puts a 3 in the edit before the blank is shown. Neither this nor ShowIn may count as an
    // edit, as the single key below must bring the count from 1 to exactly 2.
    edit.SetValue(3);
    differ.ShowIn(edit);
    EXPECT_EQ(edit.text(), "");
    EXPECT_FALSE(differ.IsChangedIn(edit));
    QTest::keyClicks(&edit, "3");  // the value it held before the blank is still an edit
    EXPECT_EQ(edits.count(), 2);
    EXPECT_TRUE(differ.IsChangedIn(edit));
    // An edit emptied again counts as unchanged, so differing values are not overwritten.
    edit.clear();
    EXPECT_FALSE(differ.IsChangedIn(edit));
}

}  // namespace

// The mouse-key input dialog driven by keys and clicks: every key is the
// answer (Enter and Esc choose themselves), modifiers tick their boxes only
// where the action takes them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "app/CMouseKeyInputDlg.h"

namespace {

// A key press is checked through the row it selects, and the row number is what GetKey() later
// returns: Esc selects row 0x1B, Space row 0x20, and row 0 stands for no key. The 256 rows leave
// one for each value of a byte.
TEST(MouseKeyInputDlg, EveryKeyIsTheAnswerAndModifiersTickTheirBoxes) {
    CMouseKeyInputDlg dialog(true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QComboBox& keys = dialog.GetKeyList();
    EXPECT_EQ(keys.count(), 256);
    EXPECT_EQ(keys.itemText(0).toStdString(), "無し");
    EXPECT_EQ(keys.currentIndex(), 0);
    EXPECT_TRUE(dialog.GetShift().isVisibleTo(&dialog));

    QTest::keyClick(&keys, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "Enter does not close it";
    EXPECT_EQ(keys.currentText().toStdString(), "Enter");
    // Esc goes to the clear button instead of the list, so this also shows that the dialog takes a
    // key while another of its controls receives it.
    QTest::keyClick(&dialog.GetClearButton(), Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible()) << "Esc does not close it";
    EXPECT_EQ(keys.currentIndex(), 0x1B);

    QTest::keyClick(&keys, Qt::Key_Shift);
    QTest::keyClick(&keys, Qt::Key_Control);
    EXPECT_TRUE(dialog.GetShift().isChecked());
    EXPECT_TRUE(dialog.GetControl().isChecked());
    EXPECT_FALSE(dialog.GetAlt().isChecked());
    EXPECT_EQ(keys.currentIndex(), 0x1B) << "a modifier leaves the key alone";
    QTest::keyClick(&keys, Qt::Key_Space);
    EXPECT_EQ(keys.currentIndex(), 0x20);

    dialog.accept();
    EXPECT_EQ(dialog.GetKey(), 0x20);
    // The two ticked boxes come back as two bits, 0x04 | 0x08 = 0x0C, beside the key and not mixed
    // into it.
    EXPECT_EQ(dialog.GetModifiers(), 0x04 | 0x08);
}

TEST(MouseKeyInputDlg, ChoosingAModifierInTheListTicksItsBoxAndClearEmptiesAll) {
    CMouseKeyInputDlg dialog(true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QComboBox& keys = dialog.GetKeyList();
    keys.setCurrentIndex(0x12);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so the
    // test emits it by hand. Row 0x12 then turns into the Alt tick and the list falls back to row
    // 0.
    emit keys.activated(0x12);
    EXPECT_TRUE(dialog.GetAlt().isChecked());
    EXPECT_EQ(keys.currentIndex(), 0);

    // A real key is chosen first; without it the list would already stand at row 0 and the check
    // after the clear would prove nothing about the key.
    QTest::keyClick(&keys, Qt::Key_A);
    QTest::mouseClick(&dialog.GetClearButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.GetAlt().isChecked());
    EXPECT_EQ(keys.currentIndex(), 0);
    dialog.accept();
    EXPECT_EQ(dialog.GetKey(), 0);
    EXPECT_EQ(dialog.GetModifiers(), 0);
}

TEST(MouseKeyInputDlg, WithoutModifiersEveryKeyIsChosenInTheList) {
    CMouseKeyInputDlg dialog(false);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_FALSE(dialog.GetShift().isVisibleTo(&dialog));
    QTest::keyClick(&dialog.GetKeyList(), Qt::Key_Shift);
    EXPECT_EQ(dialog.GetKeyList().currentIndex(), 0x10);
    dialog.GetControl().setChecked(true);  // hidden, and not read
    dialog.accept();
    EXPECT_EQ(dialog.GetKey(), 0x10);
    EXPECT_EQ(dialog.GetModifiers(), 0);
}

}  // namespace

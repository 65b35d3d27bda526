/*
 * Drives a one-line text prompt with key, mouse and input-method events and compares three things:
 * the text in its line edit, the dialog result and GetText. The edit and GetText are separate
 * states: typing changes the edit at once, while GetText keeps the initial text until the dialog
 * is accepted. The length limit works on the edit while text arrives, and it counts bytes rather
 * than characters. Tests that type or click first show the dialog and wait for its window, or let
 * DoModal run it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/ui/CInputOneTextDlg.h"
#include "platform/Host.h"

namespace {

// Finds the edit by its object name, so renaming the edit makes this null and the callers
// dereference it.
QLineEdit* Edit(CInputOneTextDlg& dlg) { return dlg.findChild<QLineEdit*>("text"); }

// Types text one key at a time, as a keyboard or an input method that sends
// each character does (QTest::keyClicks takes only ASCII).
void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Delivers the whole string in one event, unlike Type, so the limit has to cut inside a single
// insertion.
void Commit(QWidget* widget, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

QPushButton* Button(CInputOneTextDlg& dlg, QDialogButtonBox::StandardButton which) {
    return dlg.findChild<QDialogButtonBox*>()->button(which);
}

TEST(CInputOneTextDlg, ShowsItsTexts) {
    CInputOneTextDlg dlg("お気に入りの追加", "名前を入力してください。", "名前 :", "初期値", 10);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.windowTitle(), QString("お気に入りの追加"));
    EXPECT_EQ(dlg.findChild<QLabel*>("message")->text(), QString("名前を入力してください。"));
    EXPECT_EQ(dlg.findChild<QLabel*>("label")->text(), QString("名前 :"));
    EXPECT_EQ(Edit(dlg)->text(), QString("初期値"));
    EXPECT_TRUE(Edit(dlg)->hasFocus());
}

TEST(CInputOneTextDlg, MaximumLengthTenTakesTenCharacters) {
    CInputOneTextDlg dlg("c", "m", "l", "", 10);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClicks(Edit(dlg), "abcdefghijklmno");
    EXPECT_EQ(Edit(dlg)->text(), QString("abcdefghij"));
    QTest::mouseClick(Button(dlg, QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetText(), "abcdefghij");
}

TEST(CInputOneTextDlg, LimitCountsCodePage932Bytes) {
    CInputOneTextDlg dlg("c", "m", "l", "", 5);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    Type(Edit(dlg), "あいうえ");
    EXPECT_EQ(Edit(dlg)->text(), QString("あい"));  // four bytes; a third would make six
    // Four of the five bytes are taken, so the single-byte x fits and y is refused.
    QTest::keyClicks(Edit(dlg), "xy");
    EXPECT_EQ(Edit(dlg)->text(), QString("あいx"));
}

TEST(CInputOneTextDlg, InsertedTextIsCutToWhatFits) {
    CInputOneTextDlg dlg("c", "m", "l", "ab", 8);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    Edit(dlg)->setCursorPosition(1);
    Commit(Edit(dlg), "漢字かな");  // an input method commits four double-byte characters
    // "ab" uses 2 of the 8 bytes, which leaves 6: three double-byte characters go in at the
    // cursor, the fourth is dropped and b is pushed right, not overwritten.
    EXPECT_EQ(Edit(dlg)->text(), QString("a漢字かb"));
    EXPECT_EQ(Edit(dlg)->cursorPosition(), 4);
    Commit(Edit(dlg), "x");
    EXPECT_EQ(Edit(dlg)->text(), QString("a漢字かb"));
}

TEST(CInputOneTextDlg, LongInitialTextIsCutToTheLimit) {
    CInputOneTextDlg dlg("c", "m", "l", "abcあいう", 6);
    // "abc" and one double-byte character make 5 bytes. The next would make 7, so the sixth byte
    // stays unused rather than holding half a character.
    EXPECT_EQ(Edit(dlg)->text(), QString("abcあ"));
    EXPECT_EQ(dlg.GetText(), "abcあいう");  // until OK
}

TEST(CInputOneTextDlg, NoLimitKeepsTheEditDefault) {
    CInputOneTextDlg dlg("c", "m", "l", "", -1);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(Edit(dlg)->maxLength(), QLineEdit().maxLength());
    EXPECT_EQ(Edit(dlg)->validator(), nullptr);
    const QString text(300, 'z');
    QTest::keyClicks(Edit(dlg), text);
    EXPECT_EQ(Edit(dlg)->text(), text);
}

TEST(CInputOneTextDlg, EnterAcceptsAndTheTextIsTaken) {
    CInputOneTextDlg dlg("c", "m", "l", "old", 20);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // With everything selected, the first typed character replaces "old" instead of being added to
    // it.
    Edit(dlg)->selectAll();
    Type(Edit(dlg), "新しい名前");
    QTest::keyClick(Edit(dlg), Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.GetText(), "新しい名前");
}

TEST(CInputOneTextDlg, CancelKeepsTheInitialText) {
    CInputOneTextDlg dlg("c", "m", "l", "old", 20);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClicks(Edit(dlg), "changed");
    QTest::mouseClick(Button(dlg, QDialogButtonBox::Cancel), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(dlg.GetText(), "old");
}

TEST(CInputOneTextDlg, DoModalAnswersIdOkOrIdCancel) {
    CInputOneTextDlg dlg("c", "m", "l", "", 20);
    // DoModal blocks until the dialog ends, so the input is queued beforehand and runs inside its
    // event loop.
    QTimer::singleShot(0, &dlg, [&] {
        QTest::keyClicks(Edit(dlg), "name");
        QTest::keyClick(Edit(dlg), Qt::Key_Return);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetText(), "name");

    // The same dialog runs a second time. Escape must leave the text accepted in the first run.
    QTimer::singleShot(0, &dlg, [&] { QTest::keyClick(Edit(dlg), Qt::Key_Escape); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetText(), "name");
}

}  // namespace

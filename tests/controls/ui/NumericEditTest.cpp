/*
 * Checks how the numeric edits turn typing, right button drags, arrow steps and stored settings
 * into a value within their limits. Text and m_value are checked side by side because they can
 * differ for a while: the integer edit corrects its text during typing, the double edit only when
 * it loses the focus. Init has to come first, since it supplies the limits and the default, and it
 * may be called again to start over with others.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "TestFiles.h"
#include "controls/CNumericEdit.h"
#include "core/CIniFile.h"

namespace {

// Builds the event by hand so that the buttons held and the modifier keys are exactly those given.
// The button is the one that caused the event, and is NoButton for a move; buttons are those down
// afterwards.
void SendMouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(at), w.mapToGlobal(QPointF(at)), button, buttons, keys);
    QApplication::sendEvent(&w, &event);
}

// Drags with the right button from the middle by dy pixels (negative is up).
void RightDrag(QWidget& w, int dy, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    const QPoint start(10, 20);
    SendMouse(w, QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton);
    // One move carries the whole distance, and the modifier keys are held only here, so the result
    // shows that they are read during the move and not at the press.
    SendMouse(w, QEvent::MouseMove, start + QPoint(0, dy), Qt::NoButton, Qt::RightButton, keys);
    SendMouse(w, QEvent::MouseButtonRelease, start + QPoint(0, dy), Qt::RightButton, Qt::NoButton);
}

struct IntField : ::testing::Test {
    QWidget parent;
    CEditInt edit{&parent};
    CUpDown upDown{&parent};
    void SetUp() override {
        parent.show();
        edit.setFocus();
    }
    // Sends the characters as the text of key events without a real key code, so that the
    // full-width digits can be typed too.
    void Type(const QString& text) {
        for (QChar c : text) QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
};

TEST_F(IntField, TypingFullWidthDigitsAndClamping) {
    edit.Init({}, {}, nullptr, 0, 0, 100, &upDown);
    edit.clear();
    Type(QString::fromUtf8("１２"));
    EXPECT_EQ(edit.text(), "12");
    EXPECT_EQ(edit.cursorPosition(), 2);
    EXPECT_EQ(edit.m_value, 12);
    // 12 followed by 5 would be 125, so text and value become the upper limit 100 at once.
    Type("5");
    EXPECT_EQ(edit.text(), "100");
    EXPECT_EQ(edit.m_value, 100);
    EXPECT_EQ(edit.cursorPosition(), 3);
    QTest::keyClick(&edit, Qt::Key_Down);
    EXPECT_EQ(edit.text(), "99");
    EXPECT_EQ(edit.m_value, 99);

    edit.Init({}, {}, nullptr, 20, 10, 100, &upDown);
    edit.selectAll();
    // 5 is below the minimum 10 and is raised at once. The new text is left selected, so the next
    // digit typed replaces it instead of being added to it.
    Type("5");
    EXPECT_EQ(edit.text(), "10");
    EXPECT_EQ(edit.selectedText(), "10");
}

TEST_F(IntField, RightDragAndDoubleClick) {
    edit.Init({}, {}, nullptr, 100, 0, 1000, &upDown);
    QSignalSpy edited(&edit, &CEditInt::valueEdited);
    // Each pixel upward adds one, so 100 becomes 123, and the whole drag is reported as one edit.
    RightDrag(edit, -23);
    EXPECT_EQ(edit.m_value, 123);
    EXPECT_EQ(edited.count(), 1);
    edit.SetValue(100);
    // Shift or Control brings the result to a multiple of ten: 123 becomes 120.
    RightDrag(edit, -23, Qt::ShiftModifier);
    EXPECT_EQ(edit.m_value, 120);
    edit.SetValue(100);
    RightDrag(edit, -23, Qt::ControlModifier);
    EXPECT_EQ(edit.m_value, 120);

    edit.Init({}, {}, nullptr, 3, -100, 100, &upDown);
    // The result is rounded, not the distance: 3 less 15 is -12, shown as -10. A plain step of ten
    // would have given -7.
    RightDrag(edit, 15, Qt::ShiftModifier);
    EXPECT_EQ(edit.text(), "-10");
    SendMouse(edit, QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(edit.m_value, 3);
}

TEST_F(IntField, StoredValueIsClampedAndDefaultRestored) {
    TempDir dir;
    CIniFile::SetRootFolder(dir.Path().string());
    CIniFile ini("Test.ini");
    // 500 lies above the limit of the field. Init must bring a stored value into range, as the
    // file can hold anything.
    ASSERT_TRUE(ini.WriteInt("Sec", "Key", 500));
    edit.Init("Sec", "Key", &ini, 40, 0, 100, &upDown);
    EXPECT_EQ(edit.m_value, 100);
    EXPECT_EQ(edit.text(), "100");
    SendMouse(edit, QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(edit.m_value, 40);
    edit.SaveSetting();
    EXPECT_EQ(ini.GetInt("Sec", "Key", 0), 40);
    // The root folder is shared by the whole program; without this reset later tests would look in
    // the temporary folder that is about to go.
    CIniFile::SetRootFolder({});
}

TEST_F(IntField, QuietWritesAndBlank) {
    QSignalSpy edited(&edit, &CEditInt::valueEdited);
    edit.setText("55");  // before set-up nothing is taken
    EXPECT_EQ(edit.m_value, 0);
    edit.Init({}, {}, nullptr, 5, 0, 100, nullptr);
    edit.m_allowBlank = true;
    edit.SetBlank();
    EXPECT_TRUE(edit.IsBlank());
    // A blank keeps the last number: m_value stays 5, and no step since the spy was made counts as
    // an edit.
    edit.setText("");
    EXPECT_EQ(edit.m_value, 5);
    EXPECT_EQ(edited.count(), 0);
}

struct DoubleField : ::testing::Test {
    QWidget parent;
    CEditDouble edit{&parent};
    CUpDown upDown{&parent};
    QLineEdit other{&parent};
    void SetUp() override { parent.show(); }
};

TEST_F(DoubleField, LowValueFixedOnLeaving) {
    edit.Init("k", nullptr, 50, 1, 100, &upDown);
    QApplication::setActiveWindow(&parent);
    edit.setFocus();
    edit.selectAll();
    // 0.5 is below the minimum, yet the text is left alone while typing, as more digits may
    // follow. Only the value is held at 1.0; leaving the field then rewrites the text.
    QTest::keyClicks(&edit, "0.5");
    EXPECT_EQ(edit.text(), "0.5");
    EXPECT_DOUBLE_EQ(edit.m_value, 1.0);
    // Sent directly, so the test does not depend on the platform really moving the focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &out);
    EXPECT_EQ(edit.text(), "1.00");
    EXPECT_EQ(edit.selectedText(), "1.00");
}

TEST_F(DoubleField, UpDownSteps) {
    edit.Init("k", nullptr, 12.5, 1, 100, &upDown);
    edit.m_fineStep = true;
    edit.setText("12.5");
    upDown.Step(1);
    EXPECT_EQ(edit.text(), "12.6");
    EXPECT_DOUBLE_EQ(edit.m_value, 12.6);
    edit.setText("1.25");
    upDown.Step(1);
    EXPECT_EQ(edit.text(), "1.35");
    edit.m_fineStep = false;
    edit.setText("12.75");
    upDown.Step(1);
    EXPECT_EQ(edit.text(), "13.75");
    edit.setText("12");
    upDown.Step(1);
    EXPECT_EQ(edit.text(), "13.00");
}

TEST(EditText, QuietWritesAreNotUserChanges) {
    CEditText edit;
    // Starts as true, so the false below also proves that the quiet write still emits textChanged
    // and is merely marked as not the user's.
    bool sawUser = true;
    QObject::connect(&edit, &QLineEdit::textChanged, [&] { sawUser = edit.IsUserChange(); });
    SetEditTextQuietly(edit, "set");
    EXPECT_FALSE(sawUser);
    edit.setText("typed");
    EXPECT_TRUE(sawUser);
    EXPECT_EQ(edit.GetText(), "typed");
}

}  // namespace

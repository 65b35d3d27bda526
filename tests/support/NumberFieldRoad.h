#pragma once
// For ui tests: a dialog's number field driven as a user does, whatever widget
// holds its text (the field itself or a line edit inside it).
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <string>

inline QLineEdit* LineOf(QWidget* field) {
    auto* line = qobject_cast<QLineEdit*>(field);
    return line ? line : field->findChild<QLineEdit*>();
}

// Replaces the text with what an input method commits, as a Japanese input
// method hands over full-width digits.
inline void CommitWithInputMethod(QWidget* field, const QString& text) {
    field->setFocus();
    LineOf(field)->selectAll();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(field, &commit);
}

// Counts the menus that open while it lives and closes each at once.
class PopupWatch {
public:
    PopupWatch() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                ++opened;
                popup->close();
            }
        });
        m_timer.start(5);
    }
    int opened = 0;

private:
    QTimer m_timer;
};

// The program's numeric edit: fullWidth typed with the input method shows
// value, Up and Down step it by one, a right double-click brings back
// defaultValue and a right click opens no text menu.
inline void ExpectProgramsNumericEdit(QWidget* field, const char* fullWidth, int value, int defaultValue) {
    SCOPED_TRACE(field->objectName().toStdString());
    QLineEdit* line = LineOf(field);
    ASSERT_NE(line, nullptr);
    PopupWatch menus;
    CommitWithInputMethod(field, QString::fromUtf8(fullWidth));
    EXPECT_EQ(line->text().toStdString(), std::to_string(value));
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(line->text().toStdString(), std::to_string(value + 1));
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(line->text().toStdString(), std::to_string(value - 1));
    QTest::mouseDClick(field, Qt::RightButton, {}, QPoint(4, 4));
    EXPECT_EQ(line->text().toStdString(), std::to_string(defaultValue));
    QTest::mouseClick(field, Qt::RightButton, {}, QPoint(4, 4));
    // What the platform sends with it.
    QContextMenuEvent menuKey(QContextMenuEvent::Mouse, QPoint(4, 4), QCursor::pos());
    QApplication::sendEvent(field, &menuKey);
    EXPECT_EQ(menus.opened, 0) << "a right click opens no text menu";
}

// The up-down arrows of a field, shown beside it.
inline void ExpectUpDownBeside(QWidget* field, QWidget* upDown) {
    SCOPED_TRACE(field->objectName().toStdString());
    ASSERT_NE(upDown, nullptr);
    EXPECT_TRUE(upDown->isVisible());
    const QRect arrows = upDown->geometry(), box = field->geometry();
    EXPECT_GE(arrows.left(), box.right()) << "the arrows sit beside the field, not over it";
    EXPECT_LE(arrows.left(), box.right() + 8);
    EXPECT_EQ(arrows.center().y(), box.center().y());
}

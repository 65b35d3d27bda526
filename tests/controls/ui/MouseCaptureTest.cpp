// Whether a key comes while the mouse is held: a button down over a window or
// a grab, and never a state a release lost outside every window leaves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "controls/VirtualKeys.h"

namespace {

bool KeyCaptured() { return KeyMessageFromEvent(QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier)).mouseCaptured; }

class MouseCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        pressed.setGeometry(0, 0, 120, 120);
        other.setGeometry(200, 0, 120, 120);
        pressed.show();
        other.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pressed));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    }
    QWidget pressed, other;
};

TEST_F(MouseCaptureTest, APressOrAGrabHoldsTheMouseUntilItEnds) {
    EXPECT_FALSE(KeyCaptured());
    QTest::mousePress(&pressed, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(KeyCaptured());
    QTest::mouseMove(&pressed, QPoint(30, 30));
    EXPECT_TRUE(KeyCaptured()) << "a drag";
    QTest::mouseRelease(&pressed, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_FALSE(KeyCaptured());
    other.grabMouse();
    EXPECT_TRUE(KeyCaptured());
    other.releaseMouse();
    EXPECT_FALSE(KeyCaptured());
}

// The pressed window goes away and the button comes up outside the program:
// the next move over a window, with no button down, frees the keys.
TEST_F(MouseCaptureTest, AReleaseLostOutsideEndsWithTheNextMove) {
    QTest::mousePress(&pressed, Qt::LeftButton, {}, QPoint(10, 10));
    pressed.hide();
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), other.mapToGlobal(QPointF(20, 20)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&other, &move);
    ASSERT_NE(QApplication::mouseButtons(), Qt::NoButton) << "the application missed the release";
    EXPECT_FALSE(KeyCaptured());
    QTest::mouseRelease(&other, Qt::LeftButton, {}, QPoint(20, 20));
}

}  // namespace

// The screen magnifier: it follows the pointer only outside its window, and
// shows the 17 x 17 pixels around it eight times enlarged.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "controls/CChooseColorFromDesktopDlg.h"

namespace {

TEST(DesktopMagnifier, FollowsThePointerOutsideItsWindowOnly) {
    CChooseColorFromDesktopDlg dlg;
    std::vector<QRect> asked;
    // Each colour encodes the place it came from, red = x * 10 and green = y * 10. The largest
    // value is 160 at index 16, so nothing overflows a channel, and a wrong offset or scale shows
    // up as a wrong colour.
    dlg.SetScreenGrabber([&asked](const QRect& rect) {
        asked.push_back(rect);
        QImage pixels(rect.size(), QImage::Format_RGB888);
        for (int y = 0; y < rect.height(); ++y)
            for (int x = 0; x < rect.width(); ++x) pixels.setPixelColor(x, y, QColor(x * 10, y * 10, 0));
        return pixels;
    });
    dlg.move(100, 100);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.Picture().size(), QSize(136, 136));
    const QPoint inside = dlg.frameGeometry().center();

    dlg.OnPointer(inside);
    EXPECT_FALSE(dlg.IsTracking());
    EXPECT_TRUE(asked.empty()) << "nothing new while the pointer is over the window";

    dlg.OnPointer(QPoint(600, 500));
    EXPECT_TRUE(dlg.IsTracking());
    ASSERT_EQ(asked.size(), 1u);
    // The 17 pixel square has 8 pixels on each side of the pointer: 600 - 8 = 592 and 500 - 8 =
    // 492.
    EXPECT_EQ(asked[0], QRect(592, 492, 17, 17));
    // Picture pixel 67 lies in block 67 / 8 = 8, so it shows grabbed pixel (8, 8), whose colour is
    // (80, 80, 0).
    EXPECT_EQ(dlg.Picture().pixelColor(8 * 8 + 3, 8 * 8 + 3), QColor(80, 80, 0)) << "the pointer's pixel in the middle";
    // The last column, 135 / 8 = 16, shows grabbed pixel (16, 0).
    EXPECT_EQ(dlg.Picture().pixelColor(135, 0), QColor(160, 0, 0));
    dlg.OnTimer();
    EXPECT_FALSE(dlg.IsTimerRunning()) << "the timer stops while the mouse is held";

    dlg.OnPointer(inside);
    EXPECT_FALSE(dlg.IsTracking());
    EXPECT_TRUE(dlg.IsTimerRunning());
    const QImage kept = dlg.Picture();
    dlg.OnPointer(inside + QPoint(1, 1));
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(dlg.Picture(), kept);
}

TEST(DesktopMagnifier, WithoutScreenPixelsThePictureIsBlank) {
    CChooseColorFromDesktopDlg dlg;
    // A null image stands for a platform that yields no screen pixels; tracking must still start,
    // with a white picture.
    dlg.SetScreenGrabber([](const QRect&) { return QImage(); });
    dlg.move(0, 0);
    dlg.show();
    dlg.OnPointer(QPoint(900, 700));
    EXPECT_TRUE(dlg.IsTracking());
    EXPECT_EQ(dlg.Picture().pixelColor(68, 68), QColor(Qt::white));
    dlg.reject();
}

}  // namespace

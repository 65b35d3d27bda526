// The link button: drawn as an underlined link with the hand cursor, grey
// when disabled, and clicked like any button.
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "controls/CLinkButton.h"

namespace {

// Whether the picture holds a pixel that is mostly blue.
bool HasBlue(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 200 && c.red() < 80 && c.green() < 80) return true;
        }
    return false;
}

TEST(LinkButton, LooksLikeALinkAndClicks) {
    CLinkButton button(QStringLiteral("詳細設定..."));
    button.resize(button.sizeHint());
    EXPECT_TRUE(button.font().underline());
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(HasBlue(button.grab().toImage()));

    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);

    button.setEnabled(false);
    EXPECT_FALSE(HasBlue(button.grab().toImage())) << "grey when disabled";
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

}  // namespace

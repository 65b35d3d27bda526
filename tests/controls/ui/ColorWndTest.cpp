/*
 * Checks two small controls by what they paint and signal. The colour swatch is grabbed as an
 * image to compare its fill, its caption and its disabled look; the combo box is right-clicked to
 * see it swap between the first item and the one remembered from before.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "controls/CColorWnd.h"
#include "controls/SystemColors.h"

namespace {

QImage Render(CColorWnd& swatch) {
    swatch.resize(60, 24);
    return swatch.grab().toImage();
}

TEST(CColorWnd, ColourCaptionAndDisabledLook) {
    CColorWnd swatch;
    EXPECT_EQ(Render(swatch).pixelColor(2, 2), QColor(255, 255, 255));
    swatch.SetColor(QColor(255, 0, 0));
    swatch.caption = "AB";
    QImage image = Render(swatch);
    EXPECT_EQ(image.pixelColor(1, 1), QColor(255, 0, 0));
    bool cyan = false;
    // Searches the whole image, since the glyph positions depend on the font. Cyan is the inverse
    // of the red fill.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) cyan |= image.pixelColor(x, y) == QColor(0, 255, 255);
    EXPECT_TRUE(cyan) << "the caption in the inverse colour";

    swatch.Enable(false);
    // Disabled, the swatch shows neither colour, caption nor frame: every pixel is the button
    // face.
    image = Render(swatch);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ASSERT_EQ(image.pixelColor(x, y), SysColor(COLOR_BTNFACE));
}

TEST(CComboBoxIL, RightClickTogglesTheFirstItem) {
    CComboBoxIL box;
    for (int i = 0; i < 5; ++i) box.AddItem(QString::number(i), -1, i * 10);
    box.resize(120, 22);
    box.show();
    QSignalSpy chosen(&box, &QComboBox::activated);
    QTest::mouseClick(&box, Qt::RightButton, {}, QPoint(60, 10));
    EXPECT_EQ(chosen.count(), 0) << "item 0 with nothing remembered";
    EXPECT_EQ(box.currentIndex(), 0);

    box.SelectItemData(30);
    EXPECT_EQ(box.currentIndex(), 3);
    QTest::mouseClick(&box, Qt::RightButton, {}, QPoint(60, 10));
    EXPECT_EQ(box.currentIndex(), 0);
    QTest::mouseClick(&box, Qt::RightButton, {}, QPoint(60, 10));
    EXPECT_EQ(box.currentIndex(), 3);
    // Only the two effective right clicks signal; SelectItemData changes the selection silently.
    EXPECT_EQ(chosen.count(), 2);
    EXPECT_EQ(box.GetSelectedItemData(), 30);
    box.SelectItemData(99);
    EXPECT_EQ(box.GetSelectedItemData(), 0);
    EXPECT_EQ(box.FindItemData(40), 4);
}

}  // namespace

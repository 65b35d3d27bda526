/*
 * Checks the capture part combo boxes and the mark drawn for an element without an image. The fill
 * functions are run on plain combo boxes and their entries compared by position, text and stored
 * code, and the mark is painted into a small image whose pixels are read back.
 */
#include "capture/ui/CapturePartCombos.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QPainter>

#include "capture/ui/CCaptureElementComboBox.h"

TEST(CapturePartCombos, ValuesInShownOrderWithTheirCodesAsData) {
    QComboBox combo;
    combo.addItem("existing");
    FillCapturePartRotateCombo(&combo);
    const char* texts[] = {"無し", "左90°", "左180°", "左270°", "右90°", "右180°", "右270°"};
    const int codes[] = {0, 10, 11, 12, 20, 21, 22};
    ASSERT_EQ(combo.count(), 8);
    EXPECT_EQ(combo.itemText(0), "existing");
    // Filling appends, so value i sits at i + 1 behind the entry that was already there. Codes 10
    // to 12 are the left turns, 20 to 22 the right ones.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(combo.itemText(i + 1), QString::fromUtf8(texts[i]));
        EXPECT_EQ(combo.itemData(i + 1).toInt(), codes[i]);
    }
    QComboBox flip, blend;
    FillCapturePartFlipCombo(&flip);
    FillCapturePartBlendCombo(&blend);
    ASSERT_EQ(flip.count(), 4);
    EXPECT_EQ(flip.itemText(3), QString::fromUtf8("上下左右"));
    EXPECT_EQ(flip.itemData(3).toInt(), 3);
    ASSERT_EQ(blend.count(), 3);
    EXPECT_EQ(blend.itemText(1), QString::fromUtf8("加算"));
    EXPECT_EQ(blend.itemData(2).toInt(), 2);
}

// An element without pixels shows a thin red cross from corner to corner on white.
TEST(CapturePartCombos, MissingImageMarkIsAThinCrossThroughTheCorners) {
    QImage image(16, 14, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter dc(&image);
        // The box covers x 2 to 13 and y 1 to 12. Row 4 lies 3 below its top, so the lines cross
        // it at 2 + 3 = 5 and 13 - 3 = 10.
        DrawMissingImageMark(dc, QRect(2, 1, 12, 12));
    }
    const QRgb red = qRgb(255, 0, 0), white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    for (QPoint corner : {QPoint(2, 1), QPoint(13, 12), QPoint(2, 12), QPoint(13, 1)})
        EXPECT_EQ(image.pixel(corner), red) << corner.x() << "," << corner.y();
    // One pixel wide: each row of the box holds one pixel of each line, the rest white.
    for (int x = 2; x < 14; ++x) EXPECT_EQ(image.pixel(x, 4), x == 5 || x == 10 ? red : white) << x;
    EXPECT_EQ(image.pixel(1, 1), black);
    EXPECT_EQ(image.pixel(14, 12), black);
}

#include "capture/ui/CapturePartCombos.h"

#include <gtest/gtest.h>

#include <QComboBox>

TEST(CapturePartCombos, ValuesInShownOrderWithTheirCodesAsData) {
    QComboBox combo;
    combo.addItem("existing");
    FillCapturePartRotateCombo(&combo);
    const char* texts[] = {"無し", "左90°", "左180°", "左270°", "右90°", "右180°", "右270°"};
    const int codes[] = {0, 10, 11, 12, 20, 21, 22};
    ASSERT_EQ(combo.count(), 8);
    EXPECT_EQ(combo.itemText(0), "existing");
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

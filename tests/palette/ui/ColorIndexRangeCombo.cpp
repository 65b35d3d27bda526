#include <gtest/gtest.h>

#include <QTest>

#include "core/CColorIndexRange.h"
#include "core/CRuvo2Data.h"
#include "core/DpiInfo.h"
#include "palette/ui/CColorIndexRangeComboBox.h"

TEST(ColorIndexRangeCombo, RefillListsTheRangesAndFollowsTheUseFlag) {
    GetDpiInfo() = DpiInfo();
    CRuvo2Data data;
    data.AddColorIndexRange();
    data.AddColorIndexRange();
    data.GetColorIndexRanges().SetCurrentIndex(1);
    static_cast<CColorIndexRange*>(data.GetColorIndexRanges().GetAt(1))->GetMarks()[0] = 0;
    CColorIndexRangeComboBox box;
    EXPECT_EQ(CColorIndexRangeComboBox::PictureSide(), 32);
    box.Refill(&data);
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemText(1), "1");
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_FALSE(box.isEnabled());
    const QImage picture = box.itemIcon(1).pixmap(32, 32).toImage();
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::black)) << "marked";
    EXPECT_EQ(picture.pixelColor(31, 0), QColor(Qt::white));
    data.SetUseColorIndexRanges(true);
    box.Refill(&data);
    EXPECT_TRUE(box.isEnabled());
    box.Refill(nullptr);
    EXPECT_EQ(box.count(), 0);
}

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

#include "DroppedList.h"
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
    // The 32 x 32 picture at one pixel in, centred in the item's 34 pixels.
    const QImage picture = DroppedItems(box).at(1);
    EXPECT_EQ(picture.pixelColor(1, 1), QColor(Qt::black)) << "marked";
    EXPECT_EQ(picture.pixelColor(3, 1), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(32, 32), QColor(Qt::white));
    // Marks changed afterwards show the next time the list drops.
    static_cast<CColorIndexRange*>(data.GetColorIndexRanges().GetAt(1))->GetMarks()[1] = 0;
    EXPECT_EQ(DroppedItems(box).at(1).pixelColor(3, 1), QColor(Qt::black));
    data.SetUseColorIndexRanges(true);
    box.Refill(&data);
    EXPECT_TRUE(box.isEnabled());
    box.Refill(nullptr);
    EXPECT_EQ(box.count(), 0);
}

// The closed box shows the current range's name alone: no marks picture in
// the field, and nothing at all while the document does not use the ranges.
TEST(ColorIndexRangeCombo, TheClosedFieldShowsTheNameAlone) {
    GetDpiInfo() = DpiInfo();
    CRuvo2Data data;
    data.AddColorIndexRange();
    auto* range = static_cast<CColorIndexRange*>(data.GetColorIndexRanges().GetAt(0));
    std::fill_n(range->GetMarks(), 256, uint8_t(0));
    range->SetName("i");
    data.SetUseColorIndexRanges(true);
    CColorIndexRangeComboBox box;
    box.Refill(&data);
    EXPECT_LT(box.sizeHint().height(), box.iconSize().height()) << "one line high, not a picture high";
    box.resize(160, 30);
    // The all-marked picture would be a solid black block.
    const auto longestBlackRun = [&box] {
        const QImage shot = box.grab().toImage();
        int longest = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0, run = 0; x < shot.width(); ++x) {
                run = shot.pixelColor(x, y) == QColor(Qt::black) ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        return longest;
    };
    EXPECT_LT(longestBlackRun(), 8);
    data.SetUseColorIndexRanges(false);
    box.Refill(&data);
    ASSERT_FALSE(box.isEnabled());
    const QImage withName = box.grab().toImage();
    box.setItemText(0, {});
    EXPECT_EQ(box.grab().toImage(), withName) << "no text while disabled";
}

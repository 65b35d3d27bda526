/*
 * Checks two combo box fillers that treat existing items differently: one appends its entries
 * after them, the other removes them first and stores a unit code with each entry.
 */
#include "core/ui/FrameCombos.h"

#include <gtest/gtest.h>

#include <QComboBox>

TEST(FrameCombos, AfterModesAreAppended) {
    QComboBox combo;
    combo.addItem("existing");
    FillAfterModeCombo(&combo);
    ASSERT_EQ(combo.count(), 5);
    EXPECT_EQ(combo.itemText(0), "existing");
    EXPECT_EQ(combo.itemText(1), QString::fromUtf8("未定義"));
    EXPECT_EQ(combo.itemText(4), QString::fromUtf8("前の状態に戻す"));
}

TEST(FrameCombos, DelayUnitsReplaceTheItemsWithUnitCodesAsData) {
    QComboBox combo;
    combo.addItem("old");
    FillDelayUnitCombo(&combo);
    const char* texts[] = {"1/10秒", "1/15秒", "1/20秒", "1/24秒", "1/30秒", "1/60秒", "1/100秒", "1/1000秒"};
    // The codes do not follow the list order: index 0 has code 3 and index 5 has code 0, so the
    // unit must be read from the item data.
    const int units[] = {3, 4, 5, 6, 7, 0, 1, 2};
    ASSERT_EQ(combo.count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(combo.itemText(i), QString::fromUtf8(texts[i]));
        EXPECT_EQ(combo.itemData(i).toInt(), units[i]);
    }
}

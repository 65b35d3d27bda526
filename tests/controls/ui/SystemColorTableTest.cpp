// The controls' system colours also fill the program's colour table.
#include <gtest/gtest.h>

#include "controls/SystemColors.h"
#include "core/CColor.h"

TEST(SystemColorTable, EqualsTheControlsColours) {
    LoadSystemColors();
    for (int i = 0; i < kSystemColorCount; ++i) {
        const QColor c = SysColor(SystemColorIndex(i));
        const CColor& color = GetSystemColor(i);
        EXPECT_EQ(color.colorref, RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()))) << i;
        EXPECT_EQ(color.rgb.red, c.red()) << i;
    }
    // Equal sizes mean the loop above has visited the whole table; without this check, table
    // entries beyond kSystemColorCount would go uncompared while the colour expectations still
    // passed.
    EXPECT_EQ(kSystemColorCount, kSystemColorTableSize);
}

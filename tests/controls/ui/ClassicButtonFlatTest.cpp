/*
 * Checks how a flat button paints itself when the application runs the classic style without
 * themes. The style and system colours are set first, then the theme manager is asked, and last a
 * checked button is grabbed so that its pixels can be compared with colours computed from the
 * system palette.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>
#include <QTest>

#include "controls/CButtonFlat.h"
#include "controls/CCommandImageList.h"
#include "controls/CThemeManager.h"
#include "controls/SystemColors.h"

namespace {

// The classic style is set before anything asks about visual styles.
TEST(ClassicButtonFlat, NoThemeAndACheckedFaceIsTheAverageOfFaceAndHighlight) {
    QApplication::setStyle(QStyleFactory::create("Windows"));
    LoadSystemColors();
    EXPECT_FALSE(GetThemeManager().available);
    QWidget owner;
    EXPECT_EQ(GetThemeManager().OpenThemeData(&owner, "TOOLBAR"), nullptr);
    EXPECT_EQ(GetThemeManager().DisableWindowTheme(&owner), E_FAIL);

    std::vector<QImage> images(1, QImage(16, 15, QImage::Format_ARGB32));
    // A transparent image lets the button's own face show wherever the icon would be drawn.
    images[0].fill(Qt::transparent);
    CCommandImageList list;
    list.Set(images, ComputeCommandIconMetrics(QSize(16, 15), 96));
    CButtonFlat button;
    ASSERT_TRUE(button.Init(&list, 0));
    EXPECT_FALSE(button.IsThemed());
    button.resize(24, 23);
    button.checked = true;
    const QImage face = button.grab().toImage();
    const QColor buttonFace = SysColor(COLOR_BTNFACE), highlight = SysColor(COLOR_BTNHIGHLIGHT);
    const QColor expected((buttonFace.red() + highlight.red()) / 2, (buttonFace.green() + highlight.green()) / 2,
                          (buttonFace.blue() + highlight.blue()) / 2);
    EXPECT_EQ(face.pixel(2, 2), expected.rgb());
    // The sunken frame: shadow at the top left.
    EXPECT_EQ(face.pixel(0, 5), SysColor(COLOR_BTNSHADOW).rgb());

    CCommandImageList empty;
    CButtonFlat unset;
    // The list holds no images, so index 0 is already out of range and Init refuses it.
    EXPECT_FALSE(unset.Init(&empty, 0));
}

}  // namespace

/*
 * Checks that a style caching its standard icons still gives the pictures of an uncached base
 * style in both layout directions.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QStyleFactory>
#include <QStyleOption>

#include "app/CIconCachingStyle.h"

namespace {

// Icons have no comparison of their own, so they are compared as 16 by 16 pictures.
QImage Picture(const QIcon& icon) { return icon.pixmap(QSize(16, 16)).toImage(); }

// The cached icons are the base style's own in either direction, asked with or without a plain option.
TEST(IconCachingStyle, GivesTheBaseStylesIconsInEachDirection) {
    const QString name = QApplication::style()->name();
    CIconCachingStyle style(QStyleFactory::create(name));
    std::unique_ptr<QStyle> base(QStyleFactory::create(name));
    // Left to right comes twice, so icons already cached are asked for again after a switch.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft, Qt::LeftToRight}) {
        QApplication::setLayoutDirection(direction);
        for (const QStyle::StandardPixmap icon :
             {QStyle::SP_ArrowBack, QStyle::SP_ArrowForward, QStyle::SP_ToolBarHorizontalExtensionButton}) {
            EXPECT_EQ(Picture(style.standardIcon(icon)), Picture(base->standardIcon(icon))) << int(icon);
            QStyleOption option;
            // The option contradicts the application's direction, so a cache heeding only the
            // latter would give the wrong arrow.
            option.direction = direction == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight;
            EXPECT_EQ(Picture(style.standardIcon(icon, &option)), Picture(base->standardIcon(icon, &option)));
        }
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
    EXPECT_EQ(style.standardIcon(QStyle::SP_ArrowBack).cacheKey(), style.standardIcon(QStyle::SP_ArrowBack).cacheKey());
}

}  // namespace

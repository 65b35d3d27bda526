#include <gtest/gtest.h>

#include <QWidget>

#include "core/ui/WindowFunctions.h"
#include "engine/CDibSection24Bit.h"
#include "engine/CDibSection8Bit.h"

namespace {

TEST(WindowFunctions, ClientSizeOfAChildFollowsItsChildren) {
    QWidget parent;
    auto* window = new QWidget(&parent);
    auto* a = new QWidget(window);
    a->setGeometry(8, 6, 92, 24);
    auto* b = new QWidget(window);
    b->setGeometry(8, 40, 52, 30);
    auto* hidden = new QWidget(window);
    hidden->setGeometry(0, 0, 500, 500);
    hidden->hide();
    FitWindowToChildren(window);
    EXPECT_EQ(window->size(), QSize(106, 76));

    const CSize reached = SetClientSize(window, CSize(40, 30));
    EXPECT_EQ(reached.cx, 40);
    EXPECT_EQ(reached.cy, 30);
    SetWindowTop(window, 17);
    EXPECT_EQ(window->y(), 17);
}

TEST(WindowFunctions, ImageListCellsAreCentredOnTheMaskColour) {
    // Two 2 x 2 cells side by side: red and blue, with one mask-coloured pixel.
    CDibSection24Bit grid;
    ASSERT_TRUE(grid.Create(4, 2));
    grid.FillRect(0, 0, 2, 2, RGBTRIPLE{0, 0, 255});
    grid.FillRect(2, 0, 2, 2, RGBTRIPLE{255, 0, 0});
    grid.SetPixel(3, 1, RGBTRIPLE{192, 192, 192});

    std::vector<QImage> list(5);
    EXPECT_TRUE(BuildImageList(list, CSize(2, 2), grid, CSize(0, 0)));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(list[1].pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(list[1].pixel(1, 1)), 0);

    EXPECT_TRUE(BuildImageList(list, CSize(2, 2), grid, CSize(6, 4)));
    ASSERT_EQ(list.size(), 2u);
    ASSERT_EQ(list[0].size(), QSize(6, 4));
    // (6 - 2) / 2 = 2 and (4 - 2) / 2 = 1.
    EXPECT_EQ(qAlpha(list[0].pixel(1, 1)), 0);
    EXPECT_EQ(list[0].pixel(2, 1), qRgb(255, 0, 0));
    EXPECT_EQ(list[0].pixel(3, 2), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(list[0].pixel(4, 2)), 0);
    EXPECT_EQ(qAlpha(list[0].pixel(2, 3)), 0);
}

TEST(WindowFunctions, IndexedSectionShowsItsColourTable) {
    CDibSection8Bit section;
    ASSERT_TRUE(section.CreateEx(2, 1, 8, 2));
    const RGBQUAD table[2] = {{0, 0, 0, 0}, {10, 20, 30, 0}};
    section.SetColorTable(0, 2, table);
    section.GetRow(0)[1] = 1;
    const QImage image = DibSectionToImage(section);
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(30, 20, 10));
}

}  // namespace

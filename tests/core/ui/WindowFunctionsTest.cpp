/*
 * Tests window sizing, the cutting of bitmap grids into icon images, the conversion of bitmap
 * sections to QImage, and restoring minimised windows. Icon images are checked twice: on a few
 * pixels worked out by hand, and against a simple painted model over several icon sizes. The
 * restore test takes a top-level window and a document window through the same sequence of states,
 * because both have to behave alike.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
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
    // Hidden children must not count; this one would otherwise stretch the window to at least 500
    // x 500.
    auto* hidden = new QWidget(window);
    hidden->setGeometry(0, 0, 500, 500);
    hidden->hide();
    FitWindowToChildren(window);
    // The visible children reach 8 + 92 = 100 to the right and 40 + 30 = 70 down, and the window
    // ends 6 beyond each.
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
    // RGBTRIPLE lists blue, green, red, so {0, 0, 255} is red, while qRgb below takes red first.
    grid.FillRect(0, 0, 2, 2, RGBTRIPLE{0, 0, 255});
    grid.FillRect(2, 0, 2, 2, RGBTRIPLE{255, 0, 0});
    // Column 3, row 1 of the grid is pixel (1, 1) of the second cell, the one expected to be
    // transparent.
    grid.SetPixel(3, 1, RGBTRIPLE{192, 192, 192});

    // Starts with five empty images to show that a call replaces the list instead of adding to it.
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
    // The cell covers x 2 to 3 and y 1 to 2. The transparent pixels checked around it lie just
    // outside these ranges.
    EXPECT_EQ(list[0].pixel(2, 1), qRgb(255, 0, 0));
    EXPECT_EQ(list[0].pixel(3, 2), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(list[0].pixel(4, 2)), 0);
    EXPECT_EQ(qAlpha(list[0].pixel(2, 3)), 0);
}

// The cells as drawing each one over the mask colour and clearing that colour makes them.
std::vector<QImage> PaintedImageList(const CSize& cell, const CDibSection& grid, const QSize& iconSize) {
    std::vector<QImage> list;
    const QImage cells = DibSectionToImage(grid);
    // Icons smaller than the cell give a negative or zero offset: (3 - 5) / 2 = -1 cuts one column
    // on each side, while (2 - 3) / 2 rounds to 0 and cuts only the bottom row.
    const QPoint offset((iconSize.width() - cell.cx) / 2, (iconSize.height() - cell.cy) / 2);
    for (int row = 0; row < grid.GetHeight() / cell.cy; ++row)
        for (int column = 0; column < grid.GetWidth() / cell.cx; ++column) {
            QImage image(iconSize, QImage::Format_RGB32);
            image.fill(QColor(192, 192, 192));
            // The temporary painter ends with this statement, so the image is no longer being
            // painted on when it is converted.
            QPainter(&image).drawImage(offset, cells, QRect(column * cell.cx, row * cell.cy, cell.cx, cell.cy));
            QImage masked = image.convertToFormat(QImage::Format_ARGB32);
            // Compares the colour without its alpha, so mask-coloured pixels that came from the
            // cell are cleared along with the border.
            for (int y = 0; y < masked.height(); ++y)
                for (int x = 0; x < masked.width(); ++x)
                    if ((masked.pixel(x, y) & 0xFFFFFF) == 0xC0C0C0) masked.setPixel(x, y, 0);
            list.push_back(masked);
        }
    return list;
}

TEST(WindowFunctions, ImageListCellsMatchThePaintedCellsAtEverySize) {
    CDibSection24Bit grid;
    ASSERT_TRUE(grid.Create(10, 6));
    // A fixed seed gives the same pixels on every run, so a failure can be repeated.
    uint32_t seed = 7;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) {
            seed = seed * 1103515245u + 12345u;
            const auto value = uint8_t(seed >> 16);
            // Multiples of 5 become the mask colour, which scatters transparent pixels over the
            // cells. The cast keeps the low byte: 101 * 3 = 303 is stored as 47.
            grid.SetPixel(x, y, value % 5 == 0 ? RGBTRIPLE{192, 192, 192} : RGBTRIPLE{value, uint8_t(value * 3), 7});
        }
    // Larger, equal and smaller icons than the 5 x 3 cells.
    for (const QSize icon : {QSize(9, 7), QSize(5, 3), QSize(3, 2), QSize(8, 2)}) {
        std::vector<QImage> list;
        ASSERT_TRUE(BuildImageList(list, CSize(5, 3), grid, CSize(icon.width(), icon.height())));
        const std::vector<QImage> painted = PaintedImageList(CSize(5, 3), grid, icon);
        // The 10 x 6 grid holds four 5 x 3 cells. This must be an ASSERT, because the loop below
        // indexes both lists.
        ASSERT_EQ(list.size(), painted.size());
        for (size_t i = 0; i < list.size(); ++i) {
            ASSERT_EQ(list[i].format(), QImage::Format_ARGB32);
            EXPECT_EQ(list[i], painted[i]) << icon.width() << "x" << icon.height() << " cell " << i;
        }
    }
}

TEST(WindowFunctions, IndexedSectionShowsItsColourTable) {
    CDibSection8Bit section;
    ASSERT_TRUE(section.CreateEx(2, 1, 8, 2));
    // RGBQUAD also starts with blue, so {10, 20, 30, 0} must come out as red 30, green 20, blue
    // 10.
    const RGBQUAD table[2] = {{0, 0, 0, 0}, {10, 20, 30, 0}};
    section.SetColorTable(0, 2, table);
    section.GetRow(0)[1] = 1;
    const QImage image = DibSectionToImage(section);
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(30, 20, 10));
}

// A restore brings back the state before minimising, as the window system's
// restore does: a top-level window and a document window inside the frame.
TEST(WindowFunctions, ARestoreBringsBackTheStateBeforeMinimising) {
    struct Case {
        const char* name;
        bool maximised;
    };
    const Case cases[] = {{"normal", false}, {"maximised", true}};
    QWidget top;
    top.resize(300, 200);
    QMdiArea area;
    area.resize(400, 300);
    area.show();
    QMdiSubWindow* child = area.addSubWindow(new QWidget);
    // Called for the document window before it is first shown; the top-level window goes through
    // the test without this call.
    KeepRestoreState(child);
    child->show();
    for (QWidget* window : {static_cast<QWidget*>(&top), static_cast<QWidget*>(child)})
        for (const Case& c : cases) {
            const char* kind = window == &top ? "top-level" : "document window";
            // Clears the state left by the previous case, which may have ended differently.
            window->showNormal();
            if (c.maximised) window->showMaximized();
            // State changes may arrive as events, so they are processed before the next step
            // relies on them.
            QApplication::processEvents();
            window->showMinimized();
            QApplication::processEvents();
            ASSERT_TRUE(window->isMinimized()) << kind << " " << c.name;
            RestoreIfMinimised(window);
            QApplication::processEvents();
            EXPECT_FALSE(window->isMinimized()) << kind << " " << c.name;
            EXPECT_EQ(window->isMaximized(), c.maximised) << kind << " " << c.name;
            // A maximised window's restore is its normal size; a normal one stays as it is.
            RestoreIfMinimised(window);
            EXPECT_EQ(window->isMaximized(), c.maximised) << kind << " " << c.name;
            // Unlike RestoreIfMinimised, this also brings a maximised window back to its normal
            // size.
            RestoreWindow(window);
            EXPECT_FALSE(window->isMaximized() || window->isMinimized()) << kind << " " << c.name;
        }
}

}  // namespace

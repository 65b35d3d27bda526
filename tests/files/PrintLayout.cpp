/*
 * Checks how pages are laid out as a grid of cells on printed sheets and how stored print settings
 * are brought into range. The layout tests build a document in memory, pass it with a print area
 * and a column count to ComputePrintGrid, then compare the cell size, rows, sheets and rectangles.
 * The settings test writes an ini file below a temporary root and loads it back.
 */
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "core/CIniFile.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "files/PrintLayout.h"

namespace {

void MakePages(CRuvo2Data& data, std::initializer_list<std::pair<int, int>> sizes) {
    int index = 0;
    for (const auto& [w, h] : sizes) {
        // Create makes the first page; each later size is inserted at its own index, so page order
        // follows the list.
        if (index == 0)
            data.Create(w, h, 24, 0, 0, true);
        else
            data.InsertNewPage(index, w, h);
        ++index;
    }
}

TEST(PrintLayout, OnePageOnA4FillsTheFirstCellOfOneSheet) {
    CRuvo2Data data;
    MakePages(data, {{8, 8}});
    const CRect area = PrintSettings().Area(CRect(0, 0, 2100, 2970));
    EXPECT_EQ(area, CRect(200, 200, 1900, 2770));
    const PrintGrid grid = ComputePrintGrid(data, kPrintSourcePages, area, 4);
    // The area is 1700 wide, and 1700 / 4 columns = 425. Its height of 2570 holds six whole rows
    // of 425.
    EXPECT_EQ(grid.cellWidth, 425);
    EXPECT_EQ(grid.cellHeight, 425);
    EXPECT_EQ(grid.rows, 6);
    EXPECT_EQ(grid.sheets, 1);
    EXPECT_EQ(grid.Cell(area, 0), CRect(200, 200, 625, 625));
    EXPECT_EQ(grid.Cell(area, 5), CRect(625, 625, 1050, 1050));
}

TEST(PrintLayout, PagesOfDifferentSizesShareTheScaleOfTheLargest) {
    CRuvo2Data data;
    MakePages(data, {{8, 4}, {4, 8}});
    const CRect area(0, 0, 800, 800);
    const PrintGrid grid = ComputePrintGrid(data, kPrintSourcePages, area, 2);
    // The source is the largest width and the largest height taken separately, so it matches
    // neither page. 400 / 8 gives 50 units per pixel for both.
    EXPECT_EQ(grid.source, CSize(8, 8));
    EXPECT_EQ(grid.cellWidth, 400);
    EXPECT_EQ(grid.ItemRect(grid.Cell(area, 0), CSize(8, 4)), CRect(0, 0, 400, 200));
    EXPECT_EQ(grid.ItemRect(grid.Cell(area, 1), CSize(4, 8)), CRect(400, 0, 600, 400));
}

TEST(PrintLayout, AnAreaWithNoRoomStillGivesCellsOfOneUnit) {
    CRuvo2Data data;
    MakePages(data, {{8, 8}, {8, 8}, {8, 8}});
    // Empty, inverted, and narrower than its four columns: 3 / 4 rounds down to 0, which must
    // still become 1.
    for (const CRect area : {CRect(0, 0, 0, 0), CRect(500, 500, 100, 100), CRect(0, 0, 3, 0)}) {
        const PrintGrid grid = ComputePrintGrid(data, kPrintSourcePages, area, 4);
        EXPECT_EQ(grid.cellWidth, 1);
        EXPECT_EQ(grid.cellHeight, 1);
        EXPECT_EQ(grid.rows, 1);
        EXPECT_EQ(grid.sheets, 1);
    }
}

TEST(PrintLayout, SettingsReadFromTheFileAreClampedToTheirRanges) {
    TempDir dir;
    CIniFile::SetRootFolder(dir.File(""));
    const CIniFile ini("Dialog\\Print.ini");
    struct Case {
        const char* column;
        const char* margin;
        const char* source;
        int columns;
        double margins;
        int sources;
    };
    // Each value is tried below, above and inside its range; empty text yields 4 columns and a
    // margin of 20.
    for (const Case c : {Case{"0", "-5", "7", 1, 0.0, kPrintSourcePages}, Case{"500", "1000", "0", 128, 100.0, 0},
                         Case{"3", "12.5", "1", 3, 12.5, 1}, Case{"", "", "-1", 4, 20.0, 0}}) {
        std::filesystem::create_directories(dir.Path() / "Dialog");
        ASSERT_TRUE(ini.WriteString("General", "Column", c.column));
        ASSERT_TRUE(ini.WriteString("General", "MarginLeft", c.margin));
        ASSERT_TRUE(ini.WriteString("General", "Source", c.source));
        PrintSettings settings;
        settings.Load();
        EXPECT_EQ(settings.columns, c.columns) << c.column;
        EXPECT_EQ(settings.margins[PrintSettings::kMarginLeft], c.margins) << c.margin;
        EXPECT_EQ(settings.source, c.sources) << c.source;
    }
    // The root folder is static state, so it is reset before later tests run.
    CIniFile::SetRootFolder("");
}

}  // namespace

// Colour-grid geometry, hit tests and palette lines at 96 DPI.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestFiles.h"
#include "core/CIniFile.h"
#include "core/DpiInfo.h"
#include "palette/CColorHeaderArea.h"
#include "palette/CIndexColorTool.h"
#include "palette/CIndexColorWnd.h"

namespace {

// The colour count comes straight from the constructor, so each test picks how many cells the
// window's geometry and hit tests work with.
class Grid : public CIndexColorWnd {
public:
    explicit Grid(int count) : count(count) {}
    int GetColorCount() const override { return count; }
    int count;
};

class ColorGrid : public ::testing::Test {
protected:
    void SetUp() override {
        // The DPI and the cell metrics are shared objects reached by reference, so a size changed
        // in one test would shift the pixel numbers of the next.
        GetDpiInfo() = DpiInfo();
        GetIndexColorCellMetrics() = IndexColorCellMetrics();
        CIniFile::SetRootFolder(dir.Path().string());
        std::filesystem::create_directories(dir.Path() / "FloatWnd" / "Palette");
        // False loads the cell settings from the ini file, so the root folder has to point at the
        // temporary directory first.
        CIndexColorWnd::ExchangeCellSettings(false);
    }
    void TearDown() override { CIniFile::SetRootFolder({}); }
    TempDir dir;
};

TEST_F(ColorGrid, ClientSizeWithHeadersAndAlphaStrip) {
    Grid grid(256);
    // The cell pitch is 14 x 11 and one more pixel closes the grid. Headers add 18 and 13 (225 +
    // 18 = 243, 177 + 13 = 190), and the alpha strip adds 3 to each of the 16 rows (190 + 48 =
    // 238).
    EXPECT_EQ(grid.GetRequiredClientSize(true, true), CSize(16 * 14 + 1, 16 * 11 + 1));
    grid.SetHeaders(true);
    EXPECT_EQ(grid.GetRequiredClientSize(true, true), CSize(243, 190));
    grid.SetAlphaStrip(true);
    EXPECT_EQ(grid.GetRequiredClientSize(true, true), CSize(243, 238));
    Grid small(3);
    EXPECT_EQ(small.GetRequiredClientSize(false, true), CSize(225, 12)) << "one full row";
    // Without the full row the width follows the count: 3 * 14 + 1 = 43.
    EXPECT_EQ(small.GetRequiredClientSize(false, false), CSize(43, 12));
}

TEST_F(ColorGrid, StoredCellSizesAreClampedOnLoad) {
    const CIniFile ini("FloatWnd\\Palette\\Palette.ini");
    ini.WriteInt("General", "CellWidth", 100);
    ini.WriteInt("General", "CellHeight", 5);
    CIndexColorWnd::ExchangeCellSettings(false);
    EXPECT_EQ(GetIndexColorCellMetrics().cellWidth, 42);
    EXPECT_EQ(GetIndexColorCellMetrics().cellHeight, 11);
    GetIndexColorCellMetrics().cellWidth = 20;
    CIndexColorWnd::ExchangeCellSettings(true);
    // The default of 0 would show up here if the save had written nothing.
    EXPECT_EQ(ini.GetInt("General", "CellWidth", 0), 20);
}

TEST_F(ColorGrid, RangeAndBlockRectangles) {
    Grid grid(256);
    // Entry 17 is column 1, row 1. Its rectangle includes the closing grid line, so neighbours
    // overlap by one pixel: 14 + 14 + 1 = 29.
    EXPECT_EQ(grid.GetCellRect(17), CRect(14, 11, 29, 23));
    EXPECT_EQ(grid.GetCellRect(256 + 17), grid.GetCellRect(17));
    // The second argument is a length, not a last index. Entries 5 to 24 touch two rows, so the
    // rectangle widens to whole rows, while 5 to 7 stay within one.
    EXPECT_EQ(grid.GetRangeRect(5, 20), CRect(0, 0, 16 * 14 + 1, 23));
    EXPECT_EQ(grid.GetRangeRect(5, 3), CRect(70, 0, 8 * 14 + 1, 12));
    EXPECT_EQ(grid.GetRangeRect(5, 1), grid.GetCellRect(5));
    // The block's right and bottom are exclusive: columns 1 and 2 end at 3 * 14 + 1 = 43.
    EXPECT_EQ(grid.GetCellBlockRect(CRect(1, 1, 3, 4)), CRect(14, 11, 43, 45));
}

TEST_F(ColorGrid, HitTestsOnAFortyColourPalette) {
    Grid grid(40);
    grid.SetHeaders(true);
    grid.SetTool(std::make_unique<CIndexColorTool>());
    const CIndexColorTool& tool = *grid.GetTool();
    // A point 3 pixels inside a cell, past the 18 x 13 headers. Forty colours fill rows 0 and 1
    // and leave eight cells, 32 to 39, in row 2.
    auto cell = [](int column, int row) { return CPoint(18 + 14 * column + 3, 13 + 11 * row + 3); };
    EXPECT_EQ(tool.HitTestCell(cell(2, 1), false), 18);
    EXPECT_EQ(tool.HitTestCell(cell(13, 2), false), -1) << "cell 45 is past the count";
    EXPECT_EQ(tool.HitTestCell(cell(13, 2), true), 39);
    EXPECT_EQ(tool.HitTestCell(cell(3, 20), true), 39);
    // The point is above column 1, yet the clamped answer is 0: the limit applies to the index,
    // not to each axis.
    EXPECT_EQ(tool.HitTestCell(CPoint(40, 2), true), 0);
    EXPECT_EQ(tool.HitTestCell(CPoint(40, 2), false), -1);
    // The position is held to the rows in use but not to the count, so column 13 of the last row
    // gives 45 although the last colour is 39.
    EXPECT_EQ(tool.GetCellPos(cell(13, 5)), 13 + 32);
    EXPECT_EQ(tool.GetCellPos(CPoint(-50, -50)), 0);
    // One pixel outside must round down to column -1 and row -1. Truncating towards zero would
    // report cell 0.
    EXPECT_EQ(tool.GetCellIndexUnclamped(CPoint(18 - 1, 13 - 1)), -1 - 16);
    EXPECT_EQ(tool.HitTestZone(CPoint(2, 2)), CIndexColorTool::kZoneCorner);
    EXPECT_EQ(tool.HitTestZone(CPoint(40, 2)), CIndexColorTool::kZoneColumnHeader);
    EXPECT_EQ(tool.HitTestZone(CPoint(2, 40)), CIndexColorTool::kZoneRowHeader);
    EXPECT_EQ(tool.HitTestZone(cell(0, 0)), CIndexColorTool::kZoneCells);
    grid.SetHeaders(false);
    EXPECT_EQ(tool.HitTestZone(CPoint(2, 2)), CIndexColorTool::kZoneCells);

    Grid empty(0);
    empty.SetTool(std::make_unique<CIndexColorTool>());
    // With no colours there is no index to clamp to, so even the clamping call gives -1.
    EXPECT_EQ(empty.GetTool()->HitTestCell(CPoint(3, 3), true), -1);
}

TEST_F(ColorGrid, RowHeaderNumbers) {
    EXPECT_EQ(FormatHeaderNumber(16 * 15, true), "f0");
    EXPECT_EQ(FormatHeaderNumber(16 * 15, false), "240");
    EXPECT_EQ(FormatHeaderNumber(16, true), "10");
}

TEST_F(ColorGrid, PaletteLines) {
    Grid grid(20);
    grid.SetHeaders(true);
    CColorHeaderAreaHorz rows(20, &grid);
    EXPECT_EQ(rows.GetLineCount(), 2);
    // Twenty colours make a full row of 16 and a row of 4. Lines outside the range have length 0
    // instead of failing.
    EXPECT_EQ(rows.GetLineLength(1), 4);
    EXPECT_EQ(rows.GetLineLength(2), 0);
    EXPECT_EQ(rows.GetLineLength(-1), 0);
    EXPECT_EQ(rows.GetIndex(1, 3), 19);
    EXPECT_EQ(rows.LineFromPoint(CPoint(40, 5), true), 0) << "over the column header";
    EXPECT_EQ(rows.LineFromPoint(CPoint(40, 5), false), -1);
    EXPECT_EQ(rows.LineFromPoint(CPoint(2, 13 + 11 + 2), false), 1);
    EXPECT_EQ(rows.LineFromPoint(CPoint(2, 13 + 22 + 2), false), -1);
    EXPECT_EQ(rows.LineFromPoint(CPoint(2, 13 + 22 + 2), true), 1);

    CColorHeaderAreaVert columns(20, &grid);
    EXPECT_EQ(columns.GetLineCount(), 16);
    // Entries 16 to 19 give the first four columns a second colour.
    for (int line = 0; line < 16; ++line) EXPECT_EQ(columns.GetLineLength(line), line < 4 ? 2 : 1) << line;
    EXPECT_EQ(columns.GetLineLength(16), 0);
    // The index is plain arithmetic, 2 * 16 + 3, and is not checked against the 20 colours, so
    // callers have to stay within GetLineLength.
    EXPECT_EQ(columns.GetIndex(3, 2), 35);
    EXPECT_EQ(columns.LineFromPoint(CPoint(18 + 14 * 5 + 1, 2), false), 5);
    EXPECT_EQ(CColorHeaderAreaVert(5, &grid).GetLineCount(), 5);

    grid.SetAlphaStrip(true);
    EXPECT_EQ(rows.LineFromPoint(CPoint(2, 13 + 14 + 1), false), 1) << "the strip lengthens the pitch";
    EXPECT_TRUE(CreateRowGeometry(40, &grid)->IsHorizontal());
}

}  // namespace

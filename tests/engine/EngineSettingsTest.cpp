/*
 * Checks the engine's shared settings: the pen mask and margin tile derived from them, their ini
 * files, the grid switches, and the grid and line types they contain. Tests that change them use a
 * fixture that points CIniFile at a temporary folder and restores the defaults before and after,
 * since both are process-wide. File tests write ini text, load or save, and then look at the
 * settings, the raw text or a freshly opened CIniFile.
 */
#include "engine/EngineSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "TestFiles.h"
#include "core/CIniFile.h"
#include "engine/CImageEditor.h"
#include "engine/IImageEditorHost.h"

namespace {
// Rows of '#' (set) and '.' (clear).
std::string Picture(const std::vector<uint8_t>& mask, int size) {
    std::string text;
    for (int y = 0; y < size; ++y) {
        // The mask is read row by row, so it must hold at least size x size bytes.
        for (int x = 0; x < size; ++x) text += mask[size_t(y * size + x)] ? '#' : '.';
        text += '\n';
    }
    return text;
}

// A file that cannot be opened gives an empty string, so searches in it fail the test instead of
// stopping it.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct CountingRefresher : IViewRefresher {
    void RefreshAllViews() override { ++count; }
    int count = 0;
};

class SettingsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        CIniFile::SetRootFolder(dir.Path().string() + "/");
        GetEngineSettings() = EngineSettings();
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so CIniFile no longer points at the
        // folder when dir goes away.
        CIniFile::SetRootFolder("");
        GetEngineSettings() = EngineSettings();
    }
    TempDir dir;
};
}  // namespace

TEST(PenMask, ShapesAndRoundSizes) {
    struct Case {
        int size, shape;
        const char* picture;
    };
    // Shape 0 is round, 1 a full square, 2 a horizontal and 3 a vertical line. A line sits at size
    // / 2, rounded down: row 2 for size 4 and column 2 for size 5. Round size 3 loses its four
    // corners, while size 2 stays full.
    const Case cases[] = {
        {1, 0, "#\n"},
        {2, 0, "##\n##\n"},
        {3, 0, ".#.\n###\n.#.\n"},
        {5, 0, ".###.\n#####\n#####\n#####\n.###.\n"},
        {7, 0, "..###..\n.#####.\n#######\n#######\n#######\n.#####.\n..###..\n"},
        {4, 2, "....\n....\n####\n....\n"},
        {5, 3, "..#..\n..#..\n..#..\n..#..\n..#..\n"},
        {3, 1, "###\n###\n###\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Picture(CImageEditor::BuildPenMask(c.size, c.shape), c.size), c.picture) << c.size << "/" << c.shape;
    EXPECT_EQ(CImageEditor::BuildPenMask(6, 1).size(), 36u);
    // A negative size gives an empty mask.
    EXPECT_TRUE(CImageEditor::BuildPenMask(-3, 0).empty());
}

TEST_F(SettingsFolder, SetPenShapeKeepsTheMaskUnlessSomethingChanged) {
    CImageEditor::SetPenShape(5, 0);
    EngineSettings& s = GetEngineSettings();
    ASSERT_EQ(s.penMask.size(), 25u);
    const uint8_t* before = s.penMask.data();
    // -1 keeps the current value. Comparing the data pointer shows that the mask was not even
    // reallocated, which equal contents alone would not prove.
    CImageEditor::SetPenShape(-1, -1);
    EXPECT_EQ(s.penMask.data(), before);
    CImageEditor::SetPenShape(-1, 1);
    EXPECT_EQ(s.penSize, 5);
    // Shape 1 sets all 5 x 5 = 25 cells, and the size was kept from the first call.
    EXPECT_EQ(std::count(s.penMask.begin(), s.penMask.end(), 1), 25);
}

TEST_F(SettingsFolder, MarginTileHasTheGrilleOnBothDiagonals) {
    EngineSettings& s = GetEngineSettings();
    s.marginBGColor = {1, 2, 3};
    s.marginGrilleColor = {7, 8, 9};
    CImageEditor::BuildMarginPattern(true);
    int grille = 0;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            // The tile is 8 x 8 pixels of three bytes, stored by rows: row 1, column 2 starts at
            // byte 30. Its first byte is enough to tell grille (7) from background (1).
            const uint8_t* p = &s.marginPattern[size_t(row * 8 + col) * 3];
            const bool onDiagonal = col == row || col == 7 - row;
            EXPECT_EQ(p[0], onDiagonal ? 7 : 1) << row << "," << col;
            grille += p[0] == 7;
        }
    // Two diagonals of 8 cells share none in a tile of even size, hence 16.
    EXPECT_EQ(grille, 16);

    s.marginGrilleEnable = false;
    // Switching the grille off does not touch an existing tile; false accepts the old one, and
    // true forces a rebuild.
    CImageEditor::BuildMarginPattern(false);  // kept until rebuilt
    EXPECT_EQ(s.marginPattern[0], 7);
    CImageEditor::BuildMarginPattern(true);
    for (size_t i = 0; i < s.marginPattern.size(); i += 3) EXPECT_EQ(s.marginPattern[i], 1);

    CImageEditor::FreeSharedTables();
    EXPECT_TRUE(s.marginPattern.empty());
}

TEST_F(SettingsFolder, LoadReadsTheFilesAndSaveWritesOnlyItsKeys) {
    // Opening an ofstream does not create missing folders, so they are made first.
    std::filesystem::create_directories(dir.Path() / "Config");
    std::filesystem::create_directories(dir.Path() / "ImageTool");
    // The unnamed stream is destroyed at the end of the statement, which closes the file and
    // writes it out before the load.
    std::ofstream(dir.File("Config/Grid.ini")) << "[General]\nMaster=0\n[Medium]\nCXInt=8\nDevide=1\nColor0=ff0000\n";
    std::ofstream(dir.File("Config/Design.ini")) << "[General]\nMarginBGColor=102030\nMarginGrilleEnable=0\n";
    std::ofstream(dir.File("ImageTool/DrawFill.ini")) << "[Gradation]\nKind=4\nRelativeGradation=1\n";
    std::ofstream(dir.File("ImageTool/ImageTool.ini")) << "[General]\nFillClipping=3\nSprayProbability=700\n";

    LoadSaveEditorSettings(false);
    const EngineSettings& s = GetEngineSettings();
    EXPECT_FALSE(s.gridMaster);
    const CGridInfo& medium = s.grids[EngineSettings::kGridMedium];
    EXPECT_EQ(medium.CXInt, 8);
    // CYInt is missing from the file above, so the default 16 remains although the same section
    // sets CXInt.
    EXPECT_EQ(medium.CYInt, 16);
    EXPECT_TRUE(medium.Devide);
    // The text is red, green, blue in hex, while RGBTRIPLE stores blue first, so ff0000 becomes
    // {0, 0, 255}.
    EXPECT_EQ(medium.Line.GetColor0(), (RGBTRIPLE{0, 0, 255}));
    // Loading a colour must also renew the line's pattern, which is derived from it.
    EXPECT_EQ(medium.Line.GetPattern()[0], (RGBTRIPLE{0, 0, 255}));
    EXPECT_EQ(s.marginBGColor, (RGBTRIPLE{0x30, 0x20, 0x10}));
    EXPECT_FALSE(s.marginGrilleEnable);
    EXPECT_EQ(s.gradationKind, 4);
    EXPECT_EQ(s.fillClipping, 3);
    EXPECT_EQ(s.sprayProbability, 700);
    EXPECT_EQ(s.paleUDLayerAlpha, 50);  // absent keys keep their defaults

    // Changes one value after loading, so the save has to write the new Kind and still keep
    // RelativeGradation.
    GetEngineSettings().gradationKind = 2;
    LoadSaveEditorSettings(true);
    const std::string fill = ReadText(dir.File("ImageTool/DrawFill.ini"));
    EXPECT_NE(fill.find("Kind=2"), std::string::npos);
    EXPECT_NE(fill.find("RelativeGradation=1"), std::string::npos);
    EXPECT_EQ(CIniFile("Config\\Grid.ini").GetString("Medium", "CXInt"), "8");  // grids are not written
    // The file written above has no such key; the fallback -1 would show if the save had left it
    // out.
    EXPECT_EQ(CIniFile("ImageTool\\ImageTool.ini").GetInt("", "BlurStrength", -1), 100);
}

TEST_F(SettingsFolder, GridSwitchesRefreshEveryViewAndAreWrittenAtOnce) {
    std::filesystem::create_directories(dir.Path() / "Config");
    CountingRefresher views;
    CImageEditor::ToggleGridVisible(EngineSettings::kGridLarge, &views);
    EXPECT_TRUE(GetEngineSettings().grids[EngineSettings::kGridLarge].Visible);
    // The fallback is the opposite of the expected value, here and for Master below, so a key that
    // was not written fails the test.
    EXPECT_TRUE(CIniFile("Config\\Grid.ini").GetBool("Large", "Visible", false));
    CImageEditor::SetGridMaster(false, &views);
    EXPECT_FALSE(CIniFile("Config\\Grid.ini").GetBool("", "Master", true));
    // One refresh for the toggle and one for the master switch.
    EXPECT_EQ(views.count, 2);
}

TEST(GridInfo, DividedSpacingNeedsAnExactDivision) {
    // With Devide on, 4 is the number of parts: 30 / 4 leaves a remainder and gives no lines,
    // while 32 / 4 gives a spacing of 8. With it off, 4 is the spacing itself.
    CGridInfo grid(4, 0, true, 8, true, CImageLine({}, {}, 0));
    EXPECT_EQ(grid.GetSpacing(30, 30), CSize(0, 0));
    EXPECT_EQ(grid.GetSpacing(32, 32), CSize(8, 0));  // a count of 0 has no lines
    grid.Devide = false;
    EXPECT_EQ(grid.GetSpacing(30, 30), CSize(4, 0));
}

TEST(ImageLine, PatternFollowsTheStyleAndKeepsItForUnknownStyles) {
    const RGBTRIPLE black{}, white{255, 255, 255};
    CImageLine line(black, white, 1);
    // Style 1 alternates the two colours pixel by pixel; style 3 below uses runs of four.
    EXPECT_EQ(line.GetPattern()[0], black);
    EXPECT_EQ(line.GetPattern()[1], white);
    line.SetColors(black, white, 3);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(line.GetPattern()[size_t(i)], i < 4 ? black : white) << i;
    EXPECT_EQ(line.GetPackedPattern()[4], 0x00FFFFFFu);
    // Style 7 is stored, but the pattern is not rebuilt. Its first pixel therefore stays black
    // although the first colour is now white.
    line.SetColors(white, black, 7);
    EXPECT_EQ(line.GetStyle(), 7);
    EXPECT_EQ(line.GetPattern()[0], black);  // still the style 3 pattern
    EXPECT_EQ(CImageLine::GetColorCount(0), 1);
    EXPECT_EQ(CImageLine::GetColorCount(3), 2);
    EXPECT_EQ(CImageLine::GetColorCount(4), 0);
}

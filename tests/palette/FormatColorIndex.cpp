// A colour number in the palette panel's number base.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestFiles.h"
#include "core/CIniFile.h"
#include "palette/FormatColorIndex.h"

TEST(FormatColorIndex, EveryPlaceholderTakesTheIndexInTheChosenBase) {
    EXPECT_EQ(FormatColorIndex("#%i", 255, true), "#ff");
    EXPECT_EQ(FormatColorIndex("#%i", 255, false), "#255");
    EXPECT_EQ(FormatColorIndex("%i-%i %d%", 10, true), "a-a %d%");
    EXPECT_EQ(FormatColorIndex("", 3, false), "");

    // With no base passed, the result follows RgbiHex in Palette.ini under the root folder: 12
    // prints as "12" while nothing is written there and as "c" once the key is true. The last line
    // resets the root, because the folder is temporary.
    TempDir dir;
    CIniFile::SetRootFolder(dir.Path().string());
    std::filesystem::create_directories(dir.Path() / "FloatWnd" / "Palette");
    EXPECT_EQ(FormatColorIndex("%i", 12), "12");
    CIniFile("FloatWnd\\Palette\\Palette.ini").WriteBool("General", "RgbiHex", true);
    EXPECT_EQ(FormatColorIndex("%i", 12), "c");
    CIniFile::SetRootFolder({});
}

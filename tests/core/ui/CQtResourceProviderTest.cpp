/*
 * Reads resources and strings from a temporary folder through CQtResourceProvider, first directly
 * and then through the core functions that use the installed provider. A resource is the file
 * named by its id inside a folder named by its type, and strings come from one tab-separated
 * table. A missing or unusable entry gives nullopt, not an empty value.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestFiles.h"
#include "core/ResourceFunctions.h"
#include "core/ui/CQtResourceProvider.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class QtResourceProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.Path() / "INI");
        std::filesystem::create_directories(dir.Path() / "TXT");
        WriteAllBytes(dir.File("INI/401"), Bytes("[PresetList]\nCount=1\n"));
        WriteAllBytes(dir.File("TXT/391"), Bytes("zlib\n"));
        // The doubled backslashes put a literal backslash and letter into the file, which the
        // provider has to decode. The first line ends in CR LF and the others in LF. The last two
        // lines lack a tab or an id and must not stop the good lines from loading.
        WriteAllBytes(dir.File("strings.tsv"), Bytes("33426\t画像を拡大表示します。\\nズームイン\r\n"
                                                     "33427\ta\\\\b\\tc\n"
                                                     "broken line\n"
                                                     "\tno id\n"));
    }
    TempDir dir;
};

TEST_F(QtResourceProviderTest, ResourcesByTypeAndId) {
    const CQtResourceProvider provider(QString::fromStdString(dir.Path().string()));
    EXPECT_EQ(provider.GetResource(401, "INI"), Bytes("[PresetList]\nCount=1\n"));
    EXPECT_EQ(provider.GetResource(402, "INI"), std::nullopt);
    EXPECT_EQ(provider.GetResource(391, "PNG"), std::nullopt);
    EXPECT_EQ(provider.GetResource(0, "INI"), std::nullopt);  // the folder itself is no resource
    EXPECT_EQ(provider.GetResource(401, "../INI"), std::nullopt);
}

TEST_F(QtResourceProviderTest, StringTable) {
    const CQtResourceProvider provider(QString::fromStdString(dir.Path().string()));
    EXPECT_EQ(provider.GetString(33426), "画像を拡大表示します。\nズームイン");
    // The file holds a, two backslashes, b, a backslash with t, and c: the pair becomes one
    // backslash and the other escape a tab.
    EXPECT_EQ(provider.GetString(33427), "a\\b\tc");
    EXPECT_EQ(provider.GetString(1), std::nullopt);
}

TEST_F(QtResourceProviderTest, InstalledForTheCoreFunctions) {
    // The added slash shows that a folder path may end with a separator.
    CQtResourceProvider provider(QString::fromStdString(dir.Path().string() + "/"));
    IResourceProvider* previous = SetResourceProvider(&provider);
    EXPECT_EQ(LoadAboutText("TXT"), "zlib\n");
    EXPECT_EQ(LoadResourceString(33427), "a\\b\tc");
    const std::string target = dir.File("DrawText.ini");
    EXPECT_TRUE(SaveResourceToFile(401, "INI", target));
    EXPECT_EQ(ReadAllBytes(target), Bytes("[PresetList]\nCount=1\n"));
    // The provider is a local object, so the global must be set back before it is destroyed. The
    // checks above are EXPECT, which lets this line run even after one fails.
    SetResourceProvider(previous);
}

TEST(QtResourceProvider, CompiledInResourcesAreMissingWithoutAQrc) {
    const CQtResourceProvider provider;
    EXPECT_EQ(provider.GetResource(401, "INI"), std::nullopt);
    EXPECT_EQ(provider.GetString(33426), std::nullopt);
}

}  // namespace

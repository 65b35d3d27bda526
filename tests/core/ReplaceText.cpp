/*
 * Checks plain text replacement and the history of replace texts, which is stored below a
 * temporary root folder. Add works on a list held by the caller, and Save and Load carry that list
 * to and from a named section of the settings file.
 */
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "core/CIniFile.h"
#include "core/ReplaceText.h"

namespace {

TEST(ReplaceAllText, InsertedTextIsNotSearchedAgain) {
    EXPECT_EQ(ReplaceAllText("aba", "a", "aa"), "aabaa");
    // Matches are taken from the left without overlap: the first two letters become b, and the
    // single a left over stays.
    EXPECT_EQ(ReplaceAllText("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceAllText("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceAllText("abcb", "b", ""), "ac");
    EXPECT_EQ(ReplaceAllText("レイヤ1レイヤ2", "レイヤ", "層"), "層1層2");
}

class ReplaceTextHistoryTest : public ::testing::Test {
protected:
    void SetUp() override { CIniFile::SetRootFolder(dir.Path().string()); }
    void TearDown() override { CIniFile::SetRootFolder({}); }
    TempDir dir;
};

TEST_F(ReplaceTextHistoryTest, KeepsTheTenLatestAndMovesARepeatToTheTop) {
    std::vector<std::string> entries;
    // Eleven additions push out the oldest, text0, which leaves text10 first and text1 last.
    for (int i = 0; i < 11; ++i) CReplaceTextHistory::Add(entries, "text" + std::to_string(i));
    CReplaceTextHistory::Save("Old", entries);
    std::vector<std::string> loaded = CReplaceTextHistory::Load("Old");
    ASSERT_EQ(loaded.size(), 10u);
    EXPECT_EQ(loaded.front(), "text10");
    EXPECT_EQ(loaded.back(), "text1");
    // The match ignores case and the new spelling replaces the old, so the size stays at ten.
    CReplaceTextHistory::Add(loaded, "TEXT5");
    ASSERT_EQ(loaded.size(), 10u);
    EXPECT_EQ(loaded.front(), "TEXT5");
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "text5"), 0);
    CReplaceTextHistory::Add(loaded, "");
    EXPECT_EQ(loaded.front(), "TEXT5");
    EXPECT_TRUE(CReplaceTextHistory::Load("New").empty());
}

TEST_F(ReplaceTextHistoryTest, AnAbsurdCountReadsOnlyTheEntriesThere) {
    CReplaceTextHistory::Save("New", {});
    const CIniFile ini("Dialog\\ReplaceText.ini");
    ini.WriteInt("Old", "Count", 2147483647);
    ini.WriteString("Old", "Data00", "a");
    ini.WriteString("Old", "Data01", "");
    ini.WriteString("Old", "Data02", "c");
    // Count is only an upper limit: the empty Data01 is skipped, and the missing Data03 ends the
    // reading.
    EXPECT_EQ(CReplaceTextHistory::Load("Old"), (std::vector<std::string>{"a", "c"}));
    ini.WriteInt("Old", "Count", -5);
    EXPECT_TRUE(CReplaceTextHistory::Load("Old").empty());
}

}  // namespace

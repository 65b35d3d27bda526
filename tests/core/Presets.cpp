/*
 * Runs a preset list against a settings file in a temporary folder and checks how a range clamps.
 * The list holds names in memory, and SaveList and LoadList move them through the PresetList
 * section. The values of a preset live in a section of their own, so removing a preset takes two
 * calls: DeletePreset drops the name and hands back a section name, which DeletePresetSection then
 * clears from the file.
 */
#include <gtest/gtest.h>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CIniFile.h"
#include "core/CPresetList.h"
#include "core/CRange.h"

namespace {

// Set before the settings files of a fixture are named.
struct SettingsRoot {
    SettingsRoot() { CIniFile::SetRootFolder(dir.Path().string()); }
    // This body runs before dir is destroyed, so the root is reset while the folder still exists.
    ~SettingsRoot() { CIniFile::SetRootFolder({}); }
    TempDir dir;
};

class PresetsTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so this must stay above ini; it is also torn down
    // last.
    SettingsRoot root;
    CIniFile ini{"Effect.ini"};
    RecordingHost host;
};

TEST_F(PresetsTest, BracketsAreEscapedAndDeletingKeepsLongerNames) {
    CPresetList list;
    std::string a, ab, bracket;
    ASSERT_TRUE(list.AddPreset("A", a));
    ASSERT_TRUE(list.AddPreset("A\\B", ab));
    ASSERT_TRUE(list.AddPreset("A[1]", bracket));
    // Square brackets delimit section headers in an INI file, so the section name carries markers
    // instead, while GetNames still gives A[1].
    EXPECT_EQ(bracket, "A___SECST___1___SECED___");
    ini.WriteInt("Preset\\" + a, "Level", 1);
    ini.WriteInt("Preset\\" + ab, "Level", 2);
    ini.WriteInt("Preset\\" + bracket, "Level", 3);
    ASSERT_TRUE(list.SaveList(ini));

    std::string section;
    ASSERT_TRUE(list.DeletePreset("a", section));  // any case
    EXPECT_EQ(section, "a");
    ASSERT_TRUE(CPresetList::DeletePresetSection(ini, section));
    EXPECT_EQ(ini.GetInt("Preset\\A", "Level", 0), 0);
    EXPECT_EQ(ini.GetInt("Preset\\A\\B", "Level", 0), 2);
    EXPECT_EQ(ini.GetInt("Preset\\A___SECST___1___SECED___", "Level", 0), 3);
    EXPECT_EQ(list.GetNames(), (std::vector<std::string>{"A\\B", "A[1]"}));
}

TEST_F(PresetsTest, ANameDifferingInCaseAddsNone) {
    CPresetList list;
    std::string section;
    list.AddPreset("Soft", section);
    list.AddPreset("SOFT", section);
    EXPECT_EQ(list.GetNames().size(), 1u);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(PresetsTest, EmptyAndUnknownNamesAreRefusedWithTheirMessages) {
    CPresetList list;
    std::string section = "kept";
    EXPECT_FALSE(list.AddPreset("", section));
    EXPECT_FALSE(list.DeletePreset("", section));
    EXPECT_FALSE(list.DeletePreset("Missing", section));
    EXPECT_EQ(section, "kept");
    ASSERT_EQ(host.boxes.size(), 3u);
    EXPECT_EQ(host.boxes[0].text, "プリセット名を入力してください。");
    EXPECT_EQ(host.boxes[1].text, "プリセット名を入力してください。");
    EXPECT_EQ(host.boxes[2].text, "プリセットが見つかりませんでした。");
    EXPECT_FALSE(ini.Exists());
}

TEST_F(PresetsTest, ShorterListReadsItsOwnCountAndACountBeyondTheKeysStops) {
    CPresetList list;
    std::string section;
    for (const char* name : {"a", "b", "c", "d", "e"}) list.AddPreset(name, section);
    list.SaveList(ini);
    for (const char* name : {"a", "b"}) list.DeletePreset(name, section);
    list.SaveList(ini);
    EXPECT_EQ(ini.GetString("PresetList", "Data004"), "e");  // left in the file
    CPresetList read;
    read.LoadList(ini);
    EXPECT_EQ(read.GetNames(), (std::vector<std::string>{"c", "d", "e"}));

    ini.WriteInt("PresetList", "Count", 9);
    ini.WriteString("PresetList", "Data006", "stray");
    read.LoadList(ini);
    // The first save left d and e in Data003 and Data004. Reading runs past the three real entries
    // into those two, then ends at the missing Data005, so the stray Data006 is not reached.
    EXPECT_EQ(read.GetNames(), (std::vector<std::string>{"c", "d", "e", "d", "e"}));
}

TEST(RangeTest, ClampTable) {
    CRange range;
    EXPECT_EQ(range.Clamp(12345), 12345);
    EXPECT_EQ(range.Clamp(-7), -7);
    range.Set(0, 100);
    struct Case {
        int in, out;
    };
    for (const Case& c : {Case{150, 100}, Case{-5, 0}, Case{0, 0}, Case{100, 100}, Case{42, 42}})
        EXPECT_EQ(range.Clamp(c.in), c.out) << c.in;
    // With reversed limits the upper one wins: 0 and 7 are both raised to 10 and then cut to 5.
    range.Set(10, 5);
    EXPECT_EQ(range.Clamp(0), 5);
    EXPECT_EQ(range.Clamp(7), 5);
}

}  // namespace

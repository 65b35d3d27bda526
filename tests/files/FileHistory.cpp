/*
 * Checks a list of recently used paths from four sides: its order and limit, its menu texts, the
 * menu update and its section in an ini file. Index 0 is the newest entry throughout. The menu
 * update talks to a command object that records what it is told, and the ini test works below a
 * temporary root folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFiles.h"
#include "core/CIniFile.h"
#include "files/CFileHistory.h"
#include "platform/CCmdUI.h"

namespace {

struct RecordingCmdUI : CCmdUI {
    explicit RecordingCmdUI(int id) : CCmdUI(id) {}
    void Enable(bool on) override { enabled = on; }
    void SetText(const std::string& value) override { text = value; }
    // Starts at -1 so that a call of Enable(false), which gives 0, differs from no call.
    int enabled = -1;
    std::string text;
};

// Adds from the highest number down, so 1 is added last and sits at index 0: HistoryOf(3) lists 1,
// 2, 3.
CFileHistory HistoryOf(int count) {
    CFileHistory history;
    for (int i = count; i >= 1; --i) history.Add("/img/" + std::to_string(i) + ".png");
    return history;
}

}  // namespace

TEST(FileHistory, AddMovesToTopAndKeepsTwenty) {
    CFileHistory history = HistoryOf(3);
    history.Add("/img/3.png");
    EXPECT_EQ(history.GetPaths(), (std::vector<std::string>{"/img/3.png", "/img/1.png", "/img/2.png"}));
    // Matches /img/1.png despite the extra dot, so the count stays 3, but the new spelling
    // replaces the old one.
    history.Add("/img/./1.png");
    EXPECT_EQ(history.GetCount(), 3);
    EXPECT_EQ(history.GetAt(0), "/img/./1.png");
    // Another case is another file here.
    history.Add("/img/2.PNG");
    EXPECT_EQ(history.GetCount(), 4);
    EXPECT_EQ(history.Find("/img/2.png"), 3);

    CFileHistory full = HistoryOf(20);
    full.Add("/img/21.png");
    EXPECT_EQ(full.GetCount(), 20);
    EXPECT_EQ(full.GetAt(0), "/img/21.png");
    // The 21st path pushes out the oldest one, which was last in the list.
    EXPECT_EQ(full.Find("/img/20.png"), -1);
    full.Remove("/img/1.png");
    EXPECT_EQ(full.Find("/img/1.png"), -1);
    EXPECT_EQ(full.GetCount(), 19);
}

TEST(FileHistory, MenuTexts) {
    CFileHistory history = HistoryOf(12);
    history.Add("/a&b.png");
    EXPECT_EQ(history.GetMenuText(0), "&1 /a&&b.png");
    EXPECT_EQ(history.GetMenuText(1), "&2 /img/1.png");
    // Index 9 is shown as 10 with the 0 as its access key, and letters take over from index 10.
    EXPECT_EQ(history.GetMenuText(9), "1&0 /img/9.png");
    EXPECT_EQ(history.GetMenuText(10), "&A /img/10.png");
    EXPECT_EQ(history.GetMenuText(11), "&B /img/11.png");
}

TEST(FileHistory, UpdateRuleShowsAtMostShowMaxAndACaptionWhenEmpty) {
    CFileHistory history = HistoryOf(20);
    EXPECT_EQ(history.GetMenuItemCount(), 16);
    // Ids count from the base 100, so 115 is index 15, the last of the 16 shown, and 116 is
    // refused although the list holds 20.
    RecordingCmdUI first(100), last(115), beyond(116);
    EXPECT_TRUE(history.UpdateCmdUI(first, 100, {}, true));
    EXPECT_EQ(first.text, "&1 /img/1.png");
    EXPECT_EQ(first.enabled, 1);
    EXPECT_TRUE(history.UpdateCmdUI(last, 100, {}, true));
    EXPECT_FALSE(history.UpdateCmdUI(beyond, 100, {}, true));

    CFileHistory empty;
    EXPECT_EQ(empty.GetMenuItemCount(), 1);
    RecordingCmdUI only(100), second(101);
    EXPECT_TRUE(empty.UpdateCmdUI(only, 100, {}, true));
    EXPECT_EQ(only.text, "最近使ったファイル");
    EXPECT_EQ(only.enabled, 0);
    EXPECT_FALSE(empty.UpdateCmdUI(second, 100, {}, true));
    RecordingCmdUI group(200);
    empty.UpdateCmdUI(group, 200, "最近使った作業グループファイル", true);
    EXPECT_EQ(group.text, "最近使った作業グループファイル");
}

TEST(FileHistory, SavesAndLoadsItsSectionWithClampedCounts) {
    TempDir dir;
    CIniFile::SetRootFolder(dir.Path().string() + "/");
    const CIniFile file("FileHistory.ini");
    CFileHistory history = HistoryOf(5);
    history.SetShowMax(4);
    history.Save("FileHistory", file);
    HistoryOf(2).Save("FileHistory", file);  // a shorter list leaves no old keys behind
    EXPECT_EQ(file.GetString("FileHistory", "Path_04", "none"), "none");
    // Writes the five entries again, because the two-entry save has removed the later keys.
    history.Save("FileHistory", file);
    EXPECT_EQ(file.GetInt("FileHistory", "DataSize", 0), 5);
    EXPECT_EQ(file.GetString("FileHistory", "Path_00"), "/img/1.png");

    CFileHistory loaded;
    loaded.Load("FileHistory", file);
    EXPECT_EQ(loaded.GetPaths(), history.GetPaths());
    EXPECT_EQ(loaded.GetShowMax(), 4);

    // Loading clamps what the file claims: the huge size to kMaxStoredEntries, 500 to kMaxEntries
    // and, below, -3 to 0. The keys end at Path_04, so index 5 loads as an empty string.
    file.WriteInt("FileHistory", "DataSize", 2000000000);
    file.WriteInt("FileHistory", "ShowMax", 500);
    loaded.Load("FileHistory", file);
    EXPECT_EQ(loaded.GetCount(), CFileHistory::kMaxStoredEntries);
    EXPECT_EQ(loaded.GetAt(5), "");
    EXPECT_EQ(loaded.GetShowMax(), CFileHistory::kMaxEntries);
    file.WriteInt("FileHistory", "DataSize", -3);
    loaded.Load("FileHistory", file);
    EXPECT_EQ(loaded.GetCount(), 0);
    // The root folder belongs to the class and would outlive this test, so it is reset for the
    // tests that follow.
    CIniFile::SetRootFolder({});
}

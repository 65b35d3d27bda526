/*
 * Checks how the program finds its own folder, turns a user name into a folder name and builds the
 * settings folder from the two. Text functions are fed fixed strings, while the getters are
 * compared with what the running process reports through /proc and the password database. The
 * settings folder test rebuilds the path from the other functions' results, so it fails when the
 * pieces stop fitting together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <pwd.h>
#include <unistd.h>

#include "core/PathFunctions.h"

namespace {

TEST(PathFunctions, ExeFolderIsTheFolderOfThisProgram) {
    const std::string exe = GetExePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(std::filesystem::equivalent(exe, "/proc/self/exe"));
    const std::string& folder = GetExeFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // The folder keeps its trailing slash, so folder and file name join back to the full path
    // without a separator.
    EXPECT_EQ(folder + GetFileNameFromPath(exe), exe);
}

TEST(PathFunctions, GetFileNameFromPath) {
    EXPECT_EQ(GetFileNameFromPath("/a/b/c.ini"), "c.ini");
    EXPECT_EQ(GetFileNameFromPath("c.tar.gz"), "c.tar.gz");
    EXPECT_EQ(GetFileNameFromPath("/a/b/"), "");
    EXPECT_EQ(GetFileNameFromPath(""), "");
}

TEST(PathFunctions, UserNameForFolderRefusesNamesThatLeaveTheFolder) {
    // The name must work as a single folder: "." and ".." would resolve to other folders and a
    // slash would add levels, while "..." and ".hidden" are ordinary names on Linux.
    const std::pair<const char*, const char*> cases[] = {
        {"user1", "user1"}, {"", "Noname"}, {".", "Noname"},        {"..", "Noname"}, {"a/b", "Noname"},
        {"/", "Noname"},    {"...", "..."}, {".hidden", ".hidden"}, {"名前", "名前"},
    };
    for (const auto& [name, folder] : cases) EXPECT_EQ(UserNameForFolder(name), folder) << name;
}

TEST(PathFunctions, MakeIniFolder) {
    EXPECT_EQ(MakeIniFolder("/opt/tools/", "user1"), "/opt/tools/IniFiles/user1/");
    EXPECT_EQ(MakeIniFolder("/opt/tools/", ""), "/opt/tools/IniFiles/Noname/");
    EXPECT_EQ(MakeIniFolder("/opt/tools/", "../x"), "/opt/tools/IniFiles/Noname/");
}

TEST(PathFunctions, UserNameComesFromThePasswordDatabase) {
    const passwd* entry = ::getpwuid(::geteuid());
    const std::string expected = UserNameForFolder(entry && entry->pw_name ? entry->pw_name : "");
    EXPECT_EQ(GetWindowsUserName(), expected);
}

TEST(PathFunctions, IniFolderIsBuiltOnceFromProgramFolderAndUser) {
    const std::string& first = GetIniFolder();
    EXPECT_EQ(first, MakeIniFolder(GetExeFolder(), GetWindowsUserName()));
    // Comparing addresses instead of text shows that both calls return the same stored string.
    EXPECT_EQ(&GetIniFolder(), &first);
}

TEST(PathFunctions, SamePathComparesNormalisedAbsolutePathsExactly) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // Case and suffix count, and an empty path is not taken for the root.
    const Case cases[] = {
        {"/tmp/a/../b.png", "/tmp/b.png", true},
        {"/tmp//x/./y/", "/tmp/x/y", true},
        {"/tmp/tool.png", "/tmp/tool.PNG", false},
        {"/tmp/a.png", "/tmp/a.png.bak", false},
        {"", "", true},
        {"", "/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSamePath(c.a, c.b), c.same) << c.a << " | " << c.b;
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_TRUE(IsSamePath("rel/x.ruv", cwd + "/rel/x.ruv"));
    EXPECT_EQ(NormalizePath("/"), "/");
}

}  // namespace

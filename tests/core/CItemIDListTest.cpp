/*
 * Checks a list of path items that is built from a path and taken apart or joined again. ParsePath
 * demands that the path exists, while the constructor accepts any absolute path and only tidies
 * its text. Two states without items must be kept apart throughout: the empty list and the
 * desktop, whose path is "/".
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestFiles.h"
#include "core/CItemIDList.h"

namespace {

TEST(CItemIDList, EmptyAndDesktop) {
    CItemIDList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetPath(), "");
    EXPECT_TRUE(list.SetDesktop());
    EXPECT_TRUE(list.IsDesktop());
    EXPECT_EQ(list.GetPath(), "/");
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_NE(list, CItemIDList());
}

TEST(CItemIDList, ParsePath) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "a" / "b");
    CItemIDList list;
    // The "." step and the trailing separator added by the empty part must both vanish from the
    // stored path.
    ASSERT_TRUE(list.ParsePath((dir.Path() / "a" / "." / "b" / "").string()));
    EXPECT_EQ(list.GetPath(), (dir.Path() / "a" / "b").string());
    EXPECT_EQ(list.GetDisplayName(), "b");

    EXPECT_FALSE(list.ParsePath(""));
    EXPECT_TRUE(list.IsEmpty());
    // Filled again first, so that the failing parse below has something to clear.
    ASSERT_TRUE(list.ParsePath(dir.Path().string()));
    EXPECT_FALSE(list.ParsePath((dir.Path() / "missing").string()));
    EXPECT_TRUE(list.IsEmpty());  // freed before parsing
}

TEST(CItemIDList, StoredPathNeedNotExist) {
    EXPECT_EQ(CItemIDList("/gone/folder/").GetPath(), "/gone/folder");
    EXPECT_TRUE(CItemIDList("relative/folder").IsEmpty());
    EXPECT_TRUE(CItemIDList("").IsEmpty());
    // The explicit length keeps the zero byte inside the string; such a path is refused, not cut
    // short at "/a".
    EXPECT_TRUE(CItemIDList(std::string("/a\0b", 4)).IsEmpty());
}

TEST(CItemIDList, Items) {
    const CItemIDList list("/home/user/pictures");
    EXPECT_EQ(list.GetItemCount(), 3);
    // An item is itself a list with one entry, so its path starts with a slash even when it comes
    // from the middle.
    EXPECT_EQ(list.GetItem(0).GetPath(), "/home");
    EXPECT_EQ(list.GetItem(2).GetPath(), "/pictures");
    EXPECT_TRUE(list.GetItem(3).IsEmpty());
    EXPECT_TRUE(list.GetItem(-1).IsEmpty());
    EXPECT_EQ(list.GetLastItem().GetPath(), "/pictures");
    EXPECT_TRUE(CItemIDList().GetLastItem().IsEmpty());
    EXPECT_TRUE(CItemIDList("/a/b").GetItem(2).IsEmpty());
}

TEST(CItemIDList, Parent) {
    EXPECT_EQ(CItemIDList("/a/b/c").GetParent().GetPath(), "/a/b");
    const CItemIDList one("/a");
    EXPECT_TRUE(one.GetParent().IsDesktop());  // the desktop, not empty
    // Going up from the desktop gives the empty list, which ends a walk through the parents.
    EXPECT_TRUE(one.GetParent().GetParent().IsEmpty());
    EXPECT_TRUE(CItemIDList().GetParent().IsEmpty());
}

TEST(CItemIDList, Concat) {
    const CItemIDList list("/a/b");
    CItemIDList desktop;
    desktop.SetDesktop();
    // Desktop and empty list both add nothing when joined with another list.
    EXPECT_EQ(desktop.Concat(list), list);
    EXPECT_EQ(list.Concat(desktop), list);
    EXPECT_EQ(CItemIDList().Concat(list), list);
    EXPECT_EQ(list.Concat(CItemIDList("/c")).GetPath(), "/a/b/c");
    EXPECT_EQ(list.GetParent().Concat(list.GetLastItem()), list);
    EXPECT_TRUE(desktop.Concat(desktop).IsDesktop());
}

TEST(CItemIDList, EqualityAndCopies) {
    CItemIDList a("/x/y");
    CItemIDList b("/x//y/");
    EXPECT_EQ(a, b);
    CItemIDList c = a;
    // Freeing the original must not reach the copy, and the self-assignment below must not lose
    // its content.
    a.Free();
    EXPECT_EQ(c, b);
    EXPECT_NE(a, b);
    c = c;
    EXPECT_EQ(c.GetPath(), "/x/y");
}

}  // namespace

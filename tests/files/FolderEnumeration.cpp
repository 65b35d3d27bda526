/*
 * Checks the background reading of a folder into file entries, the direct creation of one entry,
 * and the natural name order used for sorting. A reading is started with a queue and a target,
 * posts one message to that target when it ends, and hands over its entries after it has been
 * stopped. The fixture builds a folder with plain, hidden and linked items, and its Read function
 * runs that sequence for the tests. Start can fail, in which case there is no message to wait for.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "files/CFileObject.h"
#include "files/CFileObjectEnumThread.h"
#include "platform/CUiEventQueue.h"

namespace fs = std::filesystem;

namespace {

class ThrowingEnumThread : public CFileObjectEnumThread {
public:
    // The folder holds files, so the reading reaches this filter and the exception arises on the
    // reading thread.
    bool AcceptsFile(const std::string&) const override { throw std::runtime_error("broken filter"); }
};

class FolderEnumerationTest : public ::testing::Test {
protected:
    // Beside ordinary files and folders there is a link to a folder, one to a file, and one whose
    // target does not exist.
    void SetUp() override {
        WriteAllBytes(dir.File("a.png"), {1});
        WriteAllBytes(dir.File("b.bmp"), std::vector<uint8_t>(2048, 0));
        WriteAllBytes(dir.File(".hidden"), {1});
        WriteAllBytes(dir.File("x.zip"), {1});
        fs::create_directory(dir.Path() / "sub");
        fs::create_directory(dir.Path() / "sub" / "inner");
        fs::create_symlink(dir.Path() / "sub", dir.Path() / "linksub");
        fs::create_symlink(dir.Path() / "a.png", dir.Path() / "linkpng");
        fs::create_symlink(dir.Path() / "gone", dir.Path() / "dangling");
    }

    // Reads the folder to the end; the display names in the thread's order.
    std::vector<std::string> Read(CFileObjectEnumThread& thread, unsigned flags, bool sortHere) {
        EXPECT_TRUE(thread.Start(CItemIDList(dir.Path().string()), &queue, &target, flags));
        EXPECT_TRUE(queue.WaitForCount(1, std::chrono::seconds(10)));
        // Counted before Stop, because a stopped reading is expected to leave no message in the
        // queue.
        EXPECT_EQ(queue.Count(&target, WM_APP), 1u);
        thread.Stop();
        entries.clear();
        // TakeEntry passes ownership to the fixture, so the entries outlive the thread object.
        for (int i = 0; i < thread.GetEntryCount(); ++i) entries.push_back(thread.TakeEntry(i));
        // A directory is read in no defined order, so tests that do not ask the thread to sort
        // have it done here.
        if (sortHere)
            std::stable_sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return IsBeforeByName(*a, *b); });
        std::vector<std::string> names;
        for (const auto& entry : entries) names.push_back(entry->m_displayName);
        return names;
    }

    // The reference is valid until the next Read, which clears the entries. A missing name throws,
    // which ends the test as failed.
    const CFileObject& Entry(const std::string& name) {
        for (const auto& entry : entries)
            if (entry->m_displayName == name) return *entry;
        throw std::runtime_error("no entry " + name);
    }

    TempDir dir;
    CUiEventQueue queue;
    // Only its address matters: it identifies the receiver of the message.
    int target = 0;
    std::vector<std::unique_ptr<CFileObject>> entries;
};

}  // namespace

TEST_F(FolderEnumerationTest, FileListFlagsKeepFoldersFilteredFilesAndLinksToFolders) {
    auto thread = std::make_shared<CFileObjectEnumThread>();
    // The upper-case extension also accepts a.png. The bitmap, the archive, the hidden file and
    // the dangling link must not appear, nor linkpng, whose flag is not given.
    thread->AddExtension("PNG");
    EXPECT_EQ(Read(*thread, CFileObjectEnumThread::kLinksToFolders, true),
              (std::vector<std::string>{"sub", "a.png", "linksub"}));
    const CFileObject& png = Entry("a.png");
    EXPECT_EQ(png.m_kind, CFileObject::kFile);
    // One byte counts as a whole kilobyte, since sizes are rounded up.
    EXPECT_EQ(png.m_sizeKB, 1);
    EXPECT_EQ(png.m_typeName, "PNG ファイル");
    EXPECT_GT(png.m_time, 0);
    EXPECT_TRUE(png.CanRename() && png.CanDelete());
    EXPECT_EQ(png.m_openIcon, CFileObject::kIconNone);
    const CFileObject& sub = Entry("sub");
    EXPECT_EQ(sub.m_kind, CFileObject::kFolder);
    EXPECT_EQ(sub.m_typeName, "フォルダー");
    EXPECT_EQ(sub.m_sizeKB, 0);
    const CFileObject& link = Entry("linksub");
    // A link to a folder is listed as a file, so it sorts among the files after a.png, yet it
    // carries the folder icon and the resolved target.
    EXPECT_EQ(link.m_kind, CFileObject::kFile);
    EXPECT_TRUE(link.IsLink());
    // The path is made canonical for the comparison because the temporary folder may itself be
    // reached through a link.
    EXPECT_EQ(link.m_target.GetPath(), fs::canonical(dir.Path() / "sub").string());
    EXPECT_EQ(link.m_icon, CFileObject::kIconFolder);
}

TEST_F(FolderEnumerationTest, LinksToFilesNeedTheirFlagAndTheFilter) {
    auto thread = std::make_shared<CFileObjectEnumThread>();
    thread->AddExtension("png");
    EXPECT_EQ(Read(*thread, CFileObjectEnumThread::kLinksToFiles, true),
              (std::vector<std::string>{"sub", "a.png", "linkpng"}));
    EXPECT_EQ(Entry("linkpng").m_sizeKB, 1);
}

TEST_F(FolderEnumerationTest, TreeFlagsGiveSortedFoldersWithSubFolderBits) {
    fs::create_directory(dir.Path() / "empty");
    fs::create_directory(dir.Path() / "img10");
    fs::create_directory(dir.Path() / "img2");
    auto thread = std::make_shared<CFileObjectEnumThread>();
    // Here the order is the thread's own, as sortHere is false: img2 precedes img10 by number. No
    // extension was added and no link flag is set, so only real folders remain.
    EXPECT_EQ(Read(*thread, CFileObjectEnumThread::kSortByName | CFileObjectEnumThread::kOpenIcons, false),
              (std::vector<std::string>{"empty", "img2", "img10", "sub"}));
    EXPECT_TRUE(Entry("sub").m_attributes & CFileObject::kHasSubFolders);
    EXPECT_FALSE(Entry("empty").m_attributes & CFileObject::kHasSubFolders);
    EXPECT_EQ(Entry("sub").m_openIcon, CFileObject::kIconFolderOpen);
}

TEST_F(FolderEnumerationTest, AMissingFolderDoesNotStartAndPostsNothing) {
    auto thread = std::make_shared<CFileObjectEnumThread>();
    EXPECT_FALSE(thread->Start(CItemIDList(dir.File("missing")), &queue, &target, 2));
    EXPECT_EQ(queue.Count(), 0u);
}

TEST_F(FolderEnumerationTest, AStoppedReadingPostsNothing) {
    auto thread = std::make_shared<CFileObjectEnumThread>();
    thread->AddExtension("png");
    ASSERT_TRUE(thread->Start(CItemIDList(dir.Path().string()), &queue, &target, 2));
    // The reading may still be running or already be finished at this point; the queue must be
    // empty in both cases.
    thread->Stop();
    EXPECT_EQ(queue.Count(), 0u);
}

TEST_F(FolderEnumerationTest, AReadingEndedByAnExceptionStillReports) {
    auto thread = std::make_shared<ThrowingEnumThread>();
    ASSERT_TRUE(thread->Start(CItemIDList(dir.Path().string()), &queue, &target, 2));
    // Without a message after an exception, whoever waits for the end of the reading would wait
    // forever.
    ASSERT_TRUE(queue.WaitForCount(1, std::chrono::seconds(10)));
    EXPECT_EQ(queue.Count(&target, WM_APP), 1u);
    thread->Stop();
}

TEST_F(FolderEnumerationTest, ADirectEntryDescribesOneNewItem) {
    // The item path is relative to the folder although it begins with a slash; m_path joins the
    // two. The 2048 bytes make exactly 2 KB.
    const CFileObject entry(CItemIDList(dir.Path().string()), CItemIDList("/b.bmp"));
    ASSERT_TRUE(entry.IsValid());
    EXPECT_EQ(entry.m_path, dir.File("b.bmp"));
    EXPECT_EQ(entry.m_sizeKB, 2);
    EXPECT_EQ(entry.m_item.GetPath(), "/b.bmp");
    EXPECT_FALSE(CFileObject(CItemIDList(dir.Path().string()), CItemIDList("/nothing")).IsValid());
}

TEST(NaturalOrder, DigitRunsByValueThenCaseThenBytes) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // Expected results are exactly -1, 0 or 1. Case and leading zeros only break ties: a comes
    // before B although its byte is larger, while File precedes file and x1 precedes x01 because
    // they are otherwise equal.
    const Case cases[] = {
        {"img2", "img10", -1}, {"img10", "img2", 1}, {"a", "B", -1},
        {"File", "file", -1},  {"x1", "x01", -1},    {"pic9.png", "pic10.png", -1},
        {"abc", "abcd", -1},   {"same", "same", 0},  {"/d/a.png", "/d/linksub", -1},
        {"2", "a", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(CompareNatural(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(NaturalOrder, FoldersComeFirst) {
    CFileObject folder, file;
    folder.m_kind = CFileObject::kFolder;
    folder.m_path = "/z";
    // The kind of this entry is left at its default, which must not count as a folder. By name
    // alone /a would come before /z.
    file.m_path = "/a";
    EXPECT_TRUE(IsBeforeByName(folder, file));
    EXPECT_FALSE(IsBeforeByName(file, folder));
}

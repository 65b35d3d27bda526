/*
 * Checks the life of temporary files on the real file system. A CTemporaryPath creates an empty
 * file under a fresh name and deletes it in its destructor; a CTemporaryFile adds an open file on
 * top, or an error text when creation fails. Where a path is looked up after deletion, it was
 * copied to a string that outlives the object.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "TestFiles.h"
#include "core/CTemporaryFile.h"
#include "core/CTemporaryPath.h"

namespace fs = std::filesystem;

namespace {

TEST(CTemporaryPath, CreatesAPrivateEmptyFileAndDeletesIt) {
    std::string path;
    {
        CTemporaryPath temporary;
        path = temporary.GetPath();
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(fs::path(path).parent_path(), fs::temp_directory_path().lexically_normal());
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(fs::path(path).filename().string().rfind("ruv", 0), 0u);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        // The mask keeps the set-id and sticky bits too, so the mode must be exactly read and
        // write for the owner.
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(st.st_uid, ::geteuid());
        EXPECT_EQ(st.st_size, 0);
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST(CTemporaryPath, NamesNeverCollide) {
    TempDir dir;
    constexpr int kThreads = 8;
    constexpr int kEach = 100;
    // The outer vector gets its full size before the threads start, and each thread appends only
    // to its own element, so no lock is needed.
    std::vector<std::vector<std::unique_ptr<CTemporaryPath>>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                made[size_t(t)].push_back(std::make_unique<CTemporaryPath>(dir.Path().string()));
        });
    for (auto& thread : threads) thread.join();

    std::set<std::string> names;
    for (const auto& list : made)
        for (const auto& p : list) {
            ASSERT_FALSE(p->IsEmpty());
            names.insert(p->GetPath());
        }
    // The set drops duplicates, so 8 * 100 = 800 entries mean that no name came up twice.
    EXPECT_EQ(names.size(), size_t(kThreads * kEach));
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, names.size());  // every name is a file of its own
    made.clear();
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

TEST(CTemporaryPath, LeavesOtherFilesAlone) {
    TempDir dir;
    // This name starts with the same prefix as the temporary files, so a cleanup by name pattern
    // would delete it.
    WriteAllBytes(dir.File("ruvkeep"), {1, 2, 3});
    { CTemporaryPath temporary(dir.Path().string()); }
    EXPECT_EQ(ReadAllBytes(dir.File("ruvkeep")), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(CTemporaryPath, FileAlreadyGoneIsNoError) {
    CTemporaryPath temporary;
    ASSERT_FALSE(temporary.IsEmpty());
    // The destructor runs after this line and finds no file; the case passes if that goes by
    // quietly.
    fs::remove(temporary.GetPath());
}

TEST(CTemporaryFile, WritesReadsAndDisappears) {
    std::string path;
    {
        CTemporaryFile file;
        ASSERT_TRUE(file.WasOpened()) << file.GetErrorText();
        EXPECT_TRUE(file.GetErrorText().empty());
        path = file.GetTemporaryPath();
        const char data[] = "RUVO2 block";
        // sizeof includes the closing zero, 12 bytes here, so the text read back is terminated for
        // the string comparison.
        file.Write(data, sizeof data);
        file.SeekToBegin();
        char back[sizeof data] = {};
        EXPECT_EQ(file.Read(back, sizeof back), sizeof back);
        EXPECT_STREQ(back, data);
        EXPECT_TRUE(fs::exists(path));
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST(CTemporaryFile, NoFolderGivesTheCreateError) {
    TempDir dir;
    CTemporaryFile file(dir.File("missing"));
    EXPECT_FALSE(file.WasOpened());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetErrorText(), "テンポラリファイルの作成に失敗しました。");
    // The missing folder must not be created on the way to the error.
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

}  // namespace

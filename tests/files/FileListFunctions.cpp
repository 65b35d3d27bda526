/*
 * Checks the functions behind a file list: size and time texts, sorting, and the operations that
 * rename, duplicate, create, move and copy items. The text and sorting tests use entries built in
 * memory. The operation tests work on real files in a temporary folder and read the bytes back, so
 * that a file replaced by mistake shows up. Failures are reported through the return value and an
 * error text passed by reference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "files/CFileObject.h"
#include "files/FileListFunctions.h"

namespace fs = std::filesystem;

namespace {

// Fills in the fields directly, so the path need not exist on disk.
CFileObject Entry(uint8_t kind, const std::string& path, int64_t size, int64_t time, const std::string& type) {
    CFileObject entry;
    entry.m_kind = kind;
    entry.m_path = path;
    entry.m_sizeKB = size;
    entry.m_time = time;
    entry.m_typeName = type;
    return entry;
}

}  // namespace

TEST(FileListTexts, SizesInGroupedKilobytes) {
    EXPECT_EQ(FormatSizeKB(0), "0 KB");
    EXPECT_EQ(FormatSizeKB(1), "1 KB");
    EXPECT_EQ(FormatSizeKB(999), "999 KB");
    EXPECT_EQ(FormatSizeKB(1024), "1,024 KB");
    EXPECT_EQ(FormatSizeKB(1234567), "1,234,567 KB");
    // A time of 0 means that no time is known and gives an empty text.
    EXPECT_EQ(FormatFileTime(0), "");
    EXPECT_EQ(FormatFileTime(86400 * 365).size(), 16u);
}

TEST(FileListSort, FoldersFirstThenTheKeyAndDescendingSwaps) {
    const CFileObject folder = Entry(CFileObject::kFolder, "/d/zz", 0, 0, "フォルダー");
    const CFileObject small = Entry(CFileObject::kFile, "/d/b.png", 1, 20, "PNG ファイル");
    const CFileObject big = Entry(CFileObject::kFile, "/d/a.bmp", 5, 10, "BMP ファイル");
    struct Case {
        FileSortKey key;
        // The expected sign for small against big, ascending: b.png comes after a.bmp, PNG after
        // BMP and time 20 after 10, while size 1 comes before 5.
        int smallVsBig;
    };
    for (const Case c : {Case{FileSortKey::name, 1}, Case{FileSortKey::type, 1}, Case{FileSortKey::size, -1},
                         Case{FileSortKey::date, 1}}) {
        EXPECT_EQ(CompareFileObjects(small, big, c.key, false), c.smallVsBig) << int(c.key);
        EXPECT_EQ(CompareFileObjects(small, big, c.key, true), -c.smallVsBig) << int(c.key);
        EXPECT_EQ(CompareFileObjects(folder, small, c.key, false), -1);
        // Descending swaps the whole comparison, folder rule included, so folders end up last. The
        // folder's name zz would sort after both files, so its place in the ascending order comes
        // from its kind.
        EXPECT_EQ(CompareFileObjects(folder, small, c.key, true), 1);
        EXPECT_EQ(CompareFileObjects(small, small, c.key, true), 0);
    }
}

TEST(FileListSort, OrderEqualsAStableSortForEveryKey) {
    // Digit runs, case, leading zeros, equal names in other folders, equal
    // keys (kept in their order) and entries without a path.
    const char* names[] = {"img10.png", "IMG9.png", "img09.png", "a", "img10.png", "B", "b", "img010.png", "", "z1"};
    std::vector<CFileObject> entries;
    for (int i = 0; i < 40; ++i) {
        // The multiples of 7 are folders; of the rest, 13, 26 and 39 are folders without a path.
        // The different moduli for name, parent, size, time and type give many ties under one key
        // between entries that differ elsewhere.
        const uint8_t kind = i % 7 == 0    ? CFileObject::kFolder
                             : i % 13 == 0 ? CFileObject::kFolderWithoutPath
                                           : CFileObject::kFile;
        CFileObject entry = Entry(kind, "/d" + std::to_string(i % 3) + "/" + names[i % 10], i % 4, i % 5,
                                  i % 2 ? "PNG ファイル" : "BMP ファイル");
        entry.m_displayName = names[i % 10];
        entries.push_back(entry);
    }
    std::vector<const CFileObject*> objects;
    // The pointers are taken only after the vector is complete, since a later push_back could move
    // the entries and leave them dangling.
    for (const CFileObject& entry : entries) objects.push_back(&entry);
    for (const FileSortKey key : {FileSortKey::name, FileSortKey::type, FileSortKey::size, FileSortKey::date})
        for (const bool descending : {false, true}) {
            std::vector<int> expected(entries.size());
            for (size_t i = 0; i < expected.size(); ++i) expected[i] = int(i);
            // The reference result: indices sorted stably with the same comparison. Ties must keep
            // their input order in the descending case too, so reversing an ascending result would
            // not pass.
            std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                return CompareFileObjects(entries[size_t(a)], entries[size_t(b)], key, descending) < 0;
            });
            EXPECT_EQ(OrderFileObjects(objects, key, descending), expected) << int(key) << descending;
        }
}

TEST(FileListOperations, RenameNeverReplacesAndTakesCaseAsAName) {
    TempDir dir;
    const std::string folder = dir.Path().string();
    WriteAllBytes(dir.File("a.png"), {1, 2});
    WriteAllBytes(dir.File("b.png"), {3});
    std::string error;
    EXPECT_TRUE(RenameItem(folder, "a.png", "A.png", error));
    EXPECT_TRUE(fs::exists(dir.File("A.png")));
    // Together with the line before, this shows that the change of case really took place; it
    // needs a file system that tells the two names apart.
    EXPECT_FALSE(fs::exists(dir.File("a.png")));

    EXPECT_FALSE(RenameItem(folder, "A.png", "b.png", error));
    EXPECT_EQ(error, "同じ名前のファイルが既に存在します。");
    EXPECT_EQ(ReadAllBytes(dir.File("A.png")), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(ReadAllBytes(dir.File("b.png")), (std::vector<uint8_t>{3}));

    // A new name must be a single path component. The last value is given its length because the
    // string would otherwise end at the zero byte and become a plain x.
    for (const std::string& bad : std::vector<std::string>{"", ".", "..", "x/y.png", std::string("x\0y", 3)}) {
        EXPECT_FALSE(RenameItem(folder, "A.png", bad, error)) << bad;
        EXPECT_TRUE(fs::exists(dir.File("A.png")));
    }
}

TEST(FileListOperations, DuplicateTakesTheFirstFreeCopyName) {
    TempDir dir;
    WriteAllBytes(dir.File("pic.png"), {7, 8, 9});
    WriteAllBytes(dir.File("pic - コピー.png"), {1});
    std::string error;
    // The plain copy suffix is already taken, so numbering starts at 2. The suffix goes before the
    // extension, or at the end when there is none, as with noext below.
    EXPECT_EQ(DuplicateFile(dir.File("pic.png"), error), dir.File("pic - コピー (2).png"));
    EXPECT_EQ(ReadAllBytes(dir.File("pic - コピー (2).png")), (std::vector<uint8_t>{7, 8, 9}));
    EXPECT_EQ(ReadAllBytes(dir.File("pic - コピー.png")), (std::vector<uint8_t>{1}));
    WriteAllBytes(dir.File("noext"), {5});
    EXPECT_EQ(DuplicateFile(dir.File("noext"), error), dir.File("noext - コピー"));
    EXPECT_EQ(DuplicateFile(dir.File("gone.png"), error), "");
    EXPECT_FALSE(error.empty());
}

TEST(FileListOperations, NewFolderTakesTheFirstFreeName) {
    TempDir dir;
    fs::create_directory(dir.Path() / "新しいフォルダ");
    fs::create_directory(dir.Path() / "新しいフォルダ (2)");
    std::string error;
    // The bare name and number 2 exist, so the search arrives at 3.
    EXPECT_EQ(CreateNewFolder(dir.Path().string(), error), dir.File("新しいフォルダ (3)"));
    EXPECT_TRUE(fs::is_directory(dir.File("新しいフォルダ (3)")));
}

TEST(FileListOperations, MoveAndCopyAskBeforeReplacingAndRefuseAFolderIntoItself) {
    TempDir dir;
    fs::create_directories(dir.Path() / "src" / "inner");
    fs::create_directory(dir.Path() / "dst");
    WriteAllBytes(dir.File("src/inner/x.png"), {1});
    WriteAllBytes(dir.File("a.png"), {2});
    WriteAllBytes(dir.File("dst/a.png"), {3});
    std::string error;
    std::vector<std::string> asked;
    // The fields are the sources, the destination folder, whether to move, and the question asked
    // before a file is replaced. Answering false skips that one file: the transfer still succeeds
    // and the src folder is copied. Only dst/a.png exists beforehand, so one question is expected.
    TransferRequest copy{{dir.File("a.png"), dir.File("src")}, dir.File("dst"), false, [&](const std::string& path) {
                             asked.push_back(path);
                             return false;
                         }};
    ASSERT_TRUE(TransferItems(copy, error)) << error;
    EXPECT_EQ(asked, std::vector<std::string>{dir.File("dst/a.png")});
    EXPECT_EQ(ReadAllBytes(dir.File("dst/a.png")), (std::vector<uint8_t>{3}));
    EXPECT_EQ(ReadAllBytes(dir.File("dst/src/inner/x.png")), (std::vector<uint8_t>{1}));
    EXPECT_TRUE(fs::exists(dir.File("a.png")));

    // The same clash with a move and the answer true: the old bytes 3 give way to 2 and the source
    // disappears.
    TransferRequest move{{dir.File("a.png")}, dir.File("dst"), true, [](const std::string&) { return true; }};
    ASSERT_TRUE(TransferItems(move, error)) << error;
    EXPECT_EQ(ReadAllBytes(dir.File("dst/a.png")), (std::vector<uint8_t>{2}));
    EXPECT_FALSE(fs::exists(dir.File("a.png")));

    // The destination lies inside the source, so the move must be refused before anything is
    // touched.
    TransferRequest intoItself{{dir.File("src")}, dir.File("src/inner"), true, {}};
    EXPECT_FALSE(TransferItems(intoItself, error));
    EXPECT_TRUE(fs::exists(dir.File("src/inner/x.png")));
}

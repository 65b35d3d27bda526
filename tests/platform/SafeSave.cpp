// Saving beside the target and renaming over it, by open file and by path.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "TestFiles.h"
#include "platform/CFile.h"
#include "platform/SafeSave.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// No terminating zero is added, so the result compares equal to what ReadAllBytes returns for the
// same text.
Bytes Text(const std::string& text) { return {text.begin(), text.end()}; }

// Sorted because a directory is listed in no particular order. Comparing the whole list also shows
// up temporaries left behind.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The constant true lets a lambda return this call directly as its report of success.
bool WriteText(CFile& file, const std::string& text) {
    file.Write(text.data(), uint32_t(text.size()));
    return true;
}

TEST(SafeSave, TakenTemporaryNameIsSkippedAndLeftAlone) {
    TempDir dir;
    const std::string target = dir.File("a.png");
    WriteAllBytes(target, Text("old"));
    // Takes the first name the search would use, so the save has to go on to 001.
    WriteAllBytes(dir.File("a_temporary_000.png"), Text("someone else's"));
    std::string used;
    EXPECT_EQ(SaveFileSafelyByPath(target,
                                   [&](const std::string& temporary) {
                                       used = temporary;
                                       WriteAllBytes(temporary, Text("new"));
                                       return true;
                                   }),
              SafeSaveResult::ok);
    EXPECT_EQ(used, dir.File("a_temporary_001.png"));
    EXPECT_EQ(ReadAllBytes(target), Text("new"));
    EXPECT_EQ(ReadAllBytes(dir.File("a_temporary_000.png")), Text("someone else's"));
    // 001 is gone: the finished temporary became the target through the rename.
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"a.png", "a_temporary_000.png"}));
}

// A writer that fails, by result or by exception, halfway through its data.
TEST(SafeSave, FailedWriteLeavesTheTargetByteIdentical) {
    TempDir dir;
    const std::string target = dir.File("doc.ruv");
    const Bytes original = Text("the user's good file");
    WriteAllBytes(target, original);

    std::string error;
    // The data is written first and only then does "&& false" report failure, so the temporary
    // already holds half a file when the save gives up.
    EXPECT_EQ(SaveFileSafely(
                  target, [](CFile& file) { return WriteText(file, "half") && false; }, &error),
              SafeSaveResult::writeFailed);
    EXPECT_EQ(SaveFileSafely(
                  target,
                  [](CFile& file) -> bool {
                      WriteText(file, "half");
                      throw std::runtime_error("disk full");
                  },
                  &error),
              SafeSaveResult::writeFailed);
    // The exception stops inside SaveFileSafely: its text comes out through error and the caller
    // sees the same result as for a writer that returns false.
    EXPECT_EQ(error, "disk full");
    EXPECT_EQ(SaveFileSafelyByPath(target,
                                   [](const std::string& temporary) {
                                       WriteAllBytes(temporary, Text("half"));
                                       return false;
                                   }),
              SafeSaveResult::writeFailed);
    // Checked once after all three failures, since none of them may have touched the target; the
    // listing that follows shows that their temporaries are gone too.
    EXPECT_EQ(ReadAllBytes(target), original);
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"doc.ruv"});

    // A new path stays absent.
    EXPECT_EQ(SaveFileSafely(dir.File("new.ruv"), [](CFile&) { return false; }), SafeSaveResult::writeFailed);
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"doc.ruv"});
}

TEST(SafeSave, RandomSuffixWhenAllNumberedNamesAreTaken) {
    TempDir dir;
    // n runs from 0 to 998, which takes 999 names, x_temporary_000.gif to x_temporary_998.gif, and
    // leaves no numbered name for the save to use.
    for (int n = 0; n < 999; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "x_temporary_%03d.gif", n);
        // The content is n modulo 256, so the file numbered 123 holds the single byte 123, which
        // is compared below to show that it was not overwritten.
        WriteAllBytes(dir.File(name), {uint8_t(n)});
    }
    const std::string target = dir.File("x.gif");
    std::string used;
    ASSERT_EQ(SaveFileSafelyByPath(target,
                                   [&](const std::string& temporary) {
                                       used = fs::path(temporary).filename().string();
                                       WriteAllBytes(temporary, Text("new"));
                                       return true;
                                   }),
              SafeSaveResult::ok);
    EXPECT_EQ(used.rfind("x_temporary_", 0), 0u);
    // 12 characters of prefix, 16 of suffix and 4 of extension make 32; a numbered name would have
    // only 3 between prefix and extension.
    EXPECT_EQ(used.size(), std::string("x_temporary_").size() + 16 + 4) << used;
    EXPECT_EQ(used.substr(used.size() - 4), ".gif");
    EXPECT_EQ(ReadAllBytes(target), Text("new"));
    EXPECT_EQ(ReadAllBytes(dir.File("x_temporary_123.gif")), Bytes{123});
    // The 999 numbered files and x.gif; a temporary left behind would make it 1001.
    EXPECT_EQ(FilesIn(dir.Path()).size(), 1000u);
}

TEST(SafeSave, PermissionsAreKeptAndSymbolicLinksSavedThrough) {
    TempDir dir;
    const std::string real = dir.File("real.png"), link = dir.File("link.png");
    WriteAllBytes(real, Text("old"));
    // 0640 differs from the 0644 or 0600 a new file commonly gets, so finding it afterwards means
    // it was carried over from the old file.
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    fs::create_symlink(real, link);

    ASSERT_EQ(SaveFileSafely(link, [](CFile& file) { return WriteText(file, "new"); }), SafeSaveResult::ok);
    // Renaming onto the link's own path would put a regular file in place of the link and leave
    // real.png with the old text. The save has to resolve the link first and replace the file it
    // points to.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAllBytes(real), Text("new"));
    struct stat st;
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    // st_mode also holds the file type, which the mask removes before the comparison.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"link.png", "real.png"}));
}

// The extension is what follows the last dot of the name, as the formats
// find it; a name without one gets none.
TEST(SafeSave, TemporaryNamesKeepTheExtension) {
    TempDir dir;
    const struct {
        const char* target;
        const char* temporary;
    } cases[] = {
        {"a.tar.png", "a.tar_temporary_000.png"},
        {".png", "_temporary_000.png"},
        {"plain", "plain_temporary_000"},
    };
    for (const auto& c : cases) {
        // The call creates the file as well as choosing its name, which claims the name until the
        // data is written. For "a.tar.png" only ".png" counts as the extension, so the suffix goes
        // in after "a.tar".
        const std::string temporary = CreateSaveTemporary(dir.File(c.target));
        EXPECT_EQ(temporary, dir.File(c.temporary)) << c.target;
        EXPECT_TRUE(fs::is_regular_file(temporary));
        EXPECT_EQ(fs::file_size(temporary), 0u);
    }
    // With no folder to create the file in, the result is an empty name, not an exception.
    EXPECT_EQ(CreateSaveTemporary(dir.File("no/such/folder.png")), "");
}

TEST(SafeSave, ATargetThatIsNoRegularFileIsNeverReplaced) {
    TempDir dir;
    const std::string folder = dir.File("taken.png");
    // A folder in the target's place lets the writer finish and makes only the last step, the
    // replacement, fail.
    fs::create_directory(folder);
    std::string kept;
    EXPECT_EQ(SaveFileSafelyByPath(
                  folder,
                  [](const std::string& temporary) {
                      WriteAllBytes(temporary, Text("new"));
                      return true;
                  },
                  nullptr, &kept),
              SafeSaveResult::replaceFailed);
    EXPECT_TRUE(fs::is_directory(folder));
    // The finished data stays under its temporary name when asked for.
    EXPECT_EQ(kept, dir.File("taken_temporary_000.png"));
    EXPECT_EQ(ReadAllBytes(kept), Text("new"));

    // Without asking it is removed.
    fs::remove(kept);
    // No fourth argument is passed here, so nobody could learn the temporary's name and the data
    // is dropped.
    EXPECT_EQ(SaveFileSafely(folder, [](CFile& file) { return WriteText(file, "new"); }),
              SafeSaveResult::replaceFailed);
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"taken.png"});

    // The writer would report success, so the failure can only come from opening the temporary.
    EXPECT_EQ(SaveFileSafely(dir.File("no/such/folder.png"), [](CFile&) { return true; }), SafeSaveResult::openFailed);
}

}  // namespace

/*
 * Puts an in-memory source of resources in place of the real one and checks what the loading and
 * saving functions make of it. They ask the provider for bytes by type and id, or for strings by
 * id, and then return the text or write the bytes to a file. RecordingHost collects message boxes,
 * which separates a missing resource, failing silently, from a file error, which is shown to the
 * user. Counting the entries of the temporary folder reveals files left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/IResourceProvider.h"
#include "core/ResourceFunctions.h"
#include "platform/CFile.h"

namespace {

// Becomes the current provider when built and puts the previous one back when destroyed. Nested
// providers therefore have to end in reverse order, which local variables do by themselves.
class FakeProvider : public IResourceProvider {
public:
    FakeProvider() { m_previous = SetResourceProvider(this); }
    ~FakeProvider() override { SetResourceProvider(m_previous); }

    std::optional<std::vector<uint8_t>> GetResource(int id, const std::string& type) const override {
        const auto it = resources.find({type, id});
        if (it == resources.end()) return std::nullopt;
        return it->second;
    }
    std::optional<std::string> GetString(int id) const override {
        const auto it = strings.find(id);
        if (it == strings.end()) return std::nullopt;
        return it->second;
    }

    // The key has the type first and the id second, the reverse of the parameters of GetResource.
    std::map<std::pair<std::string, int>, std::vector<uint8_t>> resources;
    std::map<int, std::string> strings;

private:
    IResourceProvider* m_previous;
};

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

size_t FileCount(const std::filesystem::path& dir) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

// CRLF line ends and non-ASCII text make the byte comparisons fail if a write translates anything.
const std::string kPreset = "[PresetList]\r\nCount=1\r\nData000=[SYS] デフォルト\r\n";

TEST(ResourceFunctions, TextsFromTheProvider) {
    EXPECT_EQ(LoadAboutText("TXT"), "");  // no provider yet
    FakeProvider provider;
    provider.resources[{"TXT", 391}] = Bytes("zlib\nlibpng\n");
    provider.strings[33426] = "ズームイン\nズームアウト";
    EXPECT_EQ(LoadAboutText("TXT"), "zlib\nlibpng\n");
    EXPECT_EQ(LoadAboutText("INI"), "");
    EXPECT_EQ(LoadResourceString(33426), "ズームイン\nズームアウト");
    EXPECT_EQ(LoadResourceString(1), "");
}

TEST(ResourceFunctions, WriteResourceToFileAppendsAtThePosition) {
    FakeProvider provider;
    provider.resources[{"INI", 401}] = Bytes(kPreset);
    CMemFile file;
    file.Write("head", 4);
    // The write starts at the current position, here 4, just behind "head".
    EXPECT_TRUE(WriteResourceToFile(401, "INI", file));
    EXPECT_EQ(file.Data(), Bytes("head" + kPreset));
    // An unknown id fails without writing, so the length stays at the 4 bytes of "head" plus one
    // copy of the preset.
    EXPECT_FALSE(WriteResourceToFile(402, "INI", file));
    EXPECT_EQ(file.GetLength(), 4 + kPreset.size());
}

TEST(ResourceFunctions, SaveResourceToFileWritesANewFile) {
    FakeProvider provider;
    RecordingHost host;
    provider.resources[{"INI", 401}] = Bytes(kPreset);
    TempDir dir;
    const std::string path = dir.File("SelectText.ini");
    ASSERT_TRUE(SaveResourceToFile(401, "INI", path));
    EXPECT_EQ(ReadAllBytes(path), Bytes(kPreset));
    EXPECT_EQ(FileCount(dir.Path()), 1u);
    EXPECT_TRUE(host.boxes.empty());
}

TEST(ResourceFunctions, SaveResourceToFileReplacesAnExistingFileWhole) {
    FakeProvider provider;
    RecordingHost host;
    // Far longer than the old contents, so leftovers of the old file or a write cut short would
    // show in the comparison below.
    provider.resources[{"PNG", 396}] = std::vector<uint8_t>(200000, 0xAB);
    TempDir dir;
    const std::string path = dir.File("ToolBar.png");
    WriteAllBytes(path, Bytes("old contents"));
    ASSERT_TRUE(SaveResourceToFile(396, "PNG", path));
    EXPECT_EQ(ReadAllBytes(path), std::vector<uint8_t>(200000, 0xAB));
    EXPECT_EQ(FileCount(dir.Path()), 1u);
}

TEST(ResourceFunctions, MissingResourceLeavesThePathAlone) {
    FakeProvider provider;
    RecordingHost host;
    TempDir dir;
    const std::string path = dir.File("GradPreset.ini");
    EXPECT_FALSE(SaveResourceToFile(399, "INI", path));
    EXPECT_FALSE(std::filesystem::exists(path));  // an empty file would pass for the presets later
    WriteAllBytes(path, Bytes("mine"));
    // The existing file must survive too, so the resource has to be looked up before the target is
    // touched.
    EXPECT_FALSE(SaveResourceToFile(399, "INI", path));
    EXPECT_EQ(ReadAllBytes(path), Bytes("mine"));
    EXPECT_TRUE(host.boxes.empty());
}

TEST(ResourceFunctions, FileErrorIsReportedNamingTheTarget) {
    FakeProvider provider;
    RecordingHost host;
    provider.resources[{"INI", 401}] = Bytes(kPreset);
    TempDir dir;

    const std::string inMissingFolder = dir.File("NoSuchFolder/SelectText.ini");
    EXPECT_FALSE(SaveResourceToFile(401, "INI", inMissingFolder));
    // Exactly one box per failed save; the next failure below brings the total to two.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].type, unsigned(MB_OK));
    EXPECT_NE(host.boxes[0].text.find("SelectText.ini"), std::string::npos) << host.boxes[0].text;

    // A folder in the way: the target cannot be replaced and nothing is left behind.
    const std::string folderTarget = dir.File("Busy");
    std::filesystem::create_directory(folderTarget);
    std::filesystem::create_directory(folderTarget + "/inside");
    EXPECT_FALSE(SaveResourceToFile(401, "INI", folderTarget));
    EXPECT_EQ(host.boxes.size(), 2u);
    EXPECT_TRUE(std::filesystem::is_directory(folderTarget + "/inside"));
    // The one entry is Busy itself, which also shows that the first attempt did not create
    // NoSuchFolder.
    EXPECT_EQ(FileCount(dir.Path()), 1u);
}

TEST(ResourceFunctions, ReadOnlyFolderIsReported) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    FakeProvider provider;
    RecordingHost host;
    provider.resources[{"INI", 401}] = Bytes(kPreset);
    TempDir dir;
    ::chmod(dir.Path().c_str(), 0500);
    // Mode 0500 lets the owner list and enter the folder but create nothing in it. EXPECT carries
    // on after a failure, so the mode is set back in either case and the folder can be cleaned up.
    EXPECT_FALSE(SaveResourceToFile(401, "INI", dir.File("a.ini")));
    ::chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(FileCount(dir.Path()), 0u);
}

}  // namespace

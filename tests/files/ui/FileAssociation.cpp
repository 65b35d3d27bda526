/*
 * Checks how a document type and file extensions are tied to the program on an XDG desktop. The
 * fixture builds private data, config and ini folders, points the environment at them and
 * registers the type. The tests then associate and remove extensions and compare the desktop
 * entry, mimeapps.list and the saved previous default with exact text. Where it matters they also
 * ask xdg-mime, so the result is judged by the desktop's own tool. Registration has to come first,
 * because the associations name the desktop entry it writes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../ImageTools.h"
#include "TestFiles.h"
#include "core/CIniFile.h"
#include "files/ui/FileAssociation.h"

namespace {

// The id plus ".desktop" is the entry's file name, which the lists and xdg-mime's answers also
// carry.
constexpr char kId[] = "MK_Ruvo2.Document";

std::string Text(const std::string& path) {
    const auto bytes = ReadAllBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& path, const std::string& text) {
    WriteAllBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Trailing newlines are cut so that answers compare equal to plain names. A failing tool marks the
// test as failed, but the output is still returned.
std::string Query(const std::string& arguments) {
    std::string output;
    EXPECT_EQ(tools::Run("xdg-mime query " + arguments, &output), 0) << output;
    while (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
}

// Every XDG folder in a temporary one, with another program's entry that is
// the default of PNG files before us.
struct AssociationFixture : ::testing::Test {
    TempDir dir;
    std::string mimeApps;
    std::string program;

    void SetUp() override {
        // A failed assertion here skips the test body, so a machine lacking a tool reports that
        // instead of confusing mismatches.
        ASSERT_TRUE(tools::HasTool("/usr/bin/xdg-mime"));
        ASSERT_TRUE(tools::HasTool("/usr/bin/desktop-file-validate"));
        ASSERT_TRUE(tools::HasTool("/usr/bin/mimetype"));
        std::filesystem::create_directories(dir.Path() / "data/applications");
        std::filesystem::create_directories(dir.Path() / "config");
        std::filesystem::create_directories(dir.Path() / "ini");
        // The variables belong to the process and are inherited by the xdg-mime runs, so the
        // functions under test and the tool look at the same folders.
        setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
        // With no desktop named, xdg-mime takes its generic path and no desktop-specific list
        // comes into play.
        unsetenv("XDG_CURRENT_DESKTOP");
        CIniFile::SetRootFolder(dir.File("ini") + "/");
        WriteText(dir.File("data/applications/viewer.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Viewer\nExec=true %f\nMimeType=image/png;\n");
        mimeApps = dir.File("config/mimeapps.list");
        // The lines for other types are there to show that editing one type leaves the rest alone.
        WriteText(mimeApps,
                  "[Added Associations]\nimage/png=viewer.desktop;\n\n[Default Applications]\n"
                  "text/plain=editor.desktop;\nimage/png=viewer.desktop;\nimage/gif=viewer.desktop;\n");
        // xdg-mime names an entry only when its program exists.
        std::filesystem::create_directories(dir.Path() / "bin");
        program = dir.File("bin/ruvo2");
        WriteText(program, "#!/bin/sh\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        // Every test starts with the entry registered but no extension associated.
        ASSERT_TRUE(RegisterDocumentType(kId, program, "ドット絵エディタRuvo2 ドキュメント"));
    }
    // The root folder is static and would otherwise outlive this test's temporary folder.
    void TearDown() override { CIniFile::SetRootFolder(""); }
};

TEST_F(AssociationFixture, TheDesktopEntryIsValidAndRewrittenOnlyWhenItDiffers) {
    const std::string entry = dir.File("data/applications/MK_Ruvo2.Document.desktop");
    EXPECT_NE(Text(entry).find("Exec=" + program + " %f\n"), std::string::npos);
    // A path with a space must be quoted in Exec, while the plain path above is written bare.
    ASSERT_TRUE(RegisterDocumentType(kId, "/opt/dot editor/ruvo2", "ドット絵エディタRuvo2 ドキュメント"));
    std::string output;
    EXPECT_EQ(tools::Run("desktop-file-validate " + tools::Quote(entry), &output), 0) << output;
    EXPECT_NE(Text(entry).find("Exec=\"/opt/dot editor/ruvo2\" %f\n"), std::string::npos);
    const auto written = std::filesystem::last_write_time(entry);
    // Setting the time back an hour makes a rewrite visible even if it came within the clock's
    // resolution. The same registration must leave this old time in place.
    std::filesystem::last_write_time(entry, written - std::chrono::hours(1));
    ASSERT_TRUE(RegisterDocumentType(kId, "/opt/dot editor/ruvo2", "ドット絵エディタRuvo2 ドキュメント"));
    EXPECT_EQ(std::filesystem::last_write_time(entry), written - std::chrono::hours(1));
    ASSERT_TRUE(RegisterDocumentType(kId, "/usr/bin/ruvo2", "ドット絵エディタRuvo2 ドキュメント"));
    EXPECT_NE(Text(entry).find("Exec=/usr/bin/ruvo2 %f\n"), std::string::npos);
}

TEST_F(AssociationFixture, AssociatingTwiceKeepsTheFirstPreviousDefaultAndRemovalRestoresIt) {
    const std::string before = Text(mimeApps);
    EXPECT_EQ(Query("default image/png"), "viewer.desktop");
    EXPECT_FALSE(IsExtensionAssociated(".png", kId));
    ASSERT_TRUE(AssociateExtension(".png", kId));
    // By now our own entry is the default. Saving it as the previous one would lose
    // viewer.desktop, so the second call must not overwrite the record. The upper-case form must
    // count as the same extension.
    ASSERT_TRUE(AssociateExtension(".PNG", kId));
    NotifyAssociationChanged();
    EXPECT_TRUE(IsExtensionAssociated(".png", kId));
    EXPECT_EQ(Query("default image/png"), "MK_Ruvo2.Document.desktop");
    // The section is the MIME type with its slash turned into a backslash, and the value keeps the
    // list's closing semicolon.
    EXPECT_EQ(CIniFile("Config\\Association.ini").GetString("image\\png", "PreviousForRuvo2"), "viewer.desktop;");

    ASSERT_TRUE(RemoveExtensionAssociation(".png", kId));
    EXPECT_FALSE(IsExtensionAssociated(".png", kId));
    // The whole file must match, so order, blank lines and the other defaults survive the round
    // trip.
    EXPECT_EQ(Text(mimeApps), before);
    EXPECT_EQ(Query("default image/png"), "viewer.desktop");
}

TEST_F(AssociationFixture, RemovingWithoutAPreviousDefaultTakesOnlyOurLine) {
    const std::string before = Text(mimeApps);
    // The list has no image/bmp line, so there is nothing to restore and removal has to delete the
    // added line.
    ASSERT_TRUE(AssociateExtension(".bmp", kId));
    EXPECT_TRUE(IsExtensionAssociated(".bmp", kId));
    EXPECT_NE(Text(mimeApps).find("image/bmp=MK_Ruvo2.Document.desktop;"), std::string::npos);
    ASSERT_TRUE(RemoveExtensionAssociation(".bmp", kId));
    EXPECT_EQ(Text(mimeApps), before);
}

TEST_F(AssociationFixture, AMissingListGetsTheDefaultsSection) {
    std::filesystem::remove(mimeApps);
    ASSERT_TRUE(AssociateExtension(".gif", kId));
    EXPECT_EQ(Text(mimeApps), "[Default Applications]\nimage/gif=MK_Ruvo2.Document.desktop;\n");
    ASSERT_TRUE(RemoveExtensionAssociation(".gif", kId));
    // The section heading stays behind after the removal; only the line goes.
    EXPECT_EQ(Text(mimeApps), "[Default Applications]\n");
}

TEST_F(AssociationFixture, AnExtensionWithoutATypeGetsOurs) {
    ASSERT_TRUE(AssociateExtension(".ruv", kId));
    NotifyAssociationChanged();
    WriteText(dir.File("a.ruv"), "RUVO");
    const std::string type = Query("filetype " + tools::Quote(dir.File("a.ruv")));
    EXPECT_EQ(type, MimeTypeOfExtension(".ruv"));
    // rfind from position 0 finds the text only at the very start, so this is a prefix test.
    EXPECT_EQ(type.rfind("application/x-", 0), 0u) << type;
    EXPECT_EQ(Query("default " + type), "MK_Ruvo2.Document.desktop");
    EXPECT_TRUE(IsExtensionAssociated(".ruv", kId));
}

}  // namespace

// The palette file commands' rules: the save as's format choice, its
// question and messages, and the recent list around opening.
#include <gtest/gtest.h>

#include <filesystem>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "app/PaletteFileCommands.h"
#include "core/CRuvo2Data.h"
#include "core/CSerializerList.h"
#include "files/CFileHistory.h"
#include "files/ImageSerializers.h"
#include "undo/CUndoRedoCommand.h"
#include "undo/CUndoRedoPaletteOpen.h"

namespace {

// The commands object gets a lambda as its runner, which notes the command's name in ran, drops
// the command without running it and returns succeed. Opening therefore needs no real file, while
// saving does write into dir. The formats and history are declared before commands because its
// initializer uses them.
class PaletteFileCommandsTest : public ::testing::Test {
protected:
    PaletteFileCommandsTest() {
        RegisterPaletteSerializers(formats);
        data.Create(4, 4, 8, 256, 0, true);
        // Two further palettes bring the data to three, more than an .act file takes.
        data.InsertNewPalette(1);
        data.InsertNewPalette(2);
    }

    RecordingHost host;
    TempDir dir;
    CSerializerList formats;
    CFileHistory history;
    CRuvo2Data data;
    std::vector<std::string> ran;
    bool succeed = true;
    CPaletteFileCommands commands{formats, history, [this](std::unique_ptr<CUndoRedoCommand> command) {
                                      ran.push_back(command->GetName());
                                      return succeed;
                                  }};
};

TEST_F(PaletteFileCommandsTest, SavingThreePalettesAsActAsksAndNoWritesNothing) {
    const std::string act = dir.File("three.act");
    // The answer has to be waiting before the call, since the question is asked inside SaveAs.
    host.Answer(IDNO);
    EXPECT_FALSE(commands.SaveAs(data, act));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].type, unsigned(MB_YESNO | MB_ICONWARNING));
    EXPECT_NE(host.boxes[0].text.find("パレットは編集パレットのみ保存されます。"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(act));
    EXPECT_EQ(history.GetCount(), 0);

    host.Answer(IDYES);
    EXPECT_TRUE(commands.SaveAs(data, act));
    // 256 colours of three bytes each: one palette, not three.
    EXPECT_EQ(std::filesystem::file_size(act), 768u);
    EXPECT_EQ(host.statusTexts.back(), "保存しました - " + act);
    // A successful save enters the path in the recent list too, unlike the refused one above.
    ASSERT_EQ(history.GetCount(), 1);

    // The own format keeps every palette: no question.
    host.boxes.clear();
    EXPECT_TRUE(commands.SaveAs(data, dir.File("three.pal")));
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(PaletteFileCommandsTest, ANameWithoutAKnownExtensionIsRefusedWithItsMessage) {
    const struct {
        std::string name;
        std::string message;
    } cases[] = {
        {"plain", "拡張子が無いため、パレット形式を判別出来ません。\n保存を中止します。\n\n"},
        {"odd.xyz", "拡張子「.xyz」のパレット形式には対応していません。\n保存を中止します。\n\n"},
    };
    for (const auto& c : cases) {
        host.boxes.clear();
        const std::string path = dir.File(c.name);
        EXPECT_FALSE(commands.SaveAs(data, path));
        ASSERT_EQ(host.boxes.size(), 1u);
        // The path follows the message after its two line breaks.
        EXPECT_EQ(host.boxes[0].text, c.message + path);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST_F(PaletteFileCommandsTest, OpeningMovesThePathToTheTopOnlyOnSuccess) {
    history.Add("/a/old.pal");
    history.Add("/a/gone.pal");
    succeed = false;
    // The newest entry stands at 0, so this tries gone.pal, which was added last.
    EXPECT_FALSE(commands.OpenRecent(0));
    EXPECT_EQ(history.Find("/a/gone.pal"), -1) << "a file that failed leaves the list";
    succeed = true;
    // The second argument selects the appending command, as the second name in ran shows.
    EXPECT_TRUE(commands.OpenFile("/a/new.pal", true));
    EXPECT_EQ(history.GetAt(0), "/a/new.pal");
    EXPECT_TRUE(commands.OpenRegistered("ruvo2:Grayscale.pal"));
    // The two are new.pal and old.pal.
    EXPECT_EQ(history.GetCount(), 2) << "registered palettes stay out of the list";
    // The failed attempt is listed as well, since ran notes a command before its result is known.
    EXPECT_EQ(ran, (std::vector<std::string>{"パレットを開く", "パレットを開く（追加）", "パレットを開く"}));
}

// The entry opened is the one chosen, though taking it off the list first
// moves the entries behind it.
TEST_F(PaletteFileCommandsTest, ARecentEntryOpensThatEntry) {
    history.Add("/a/first-palette-with-a-long-name.pal");
    history.Add("/a/second-palette-with-a-long-name.pal");
    EXPECT_TRUE(commands.OpenRecent(0));
    // Entry 0 returns to the top, so the order is unchanged.
    EXPECT_EQ(history.GetPaths(), (std::vector<std::string>{"/a/second-palette-with-a-long-name.pal",
                                                            "/a/first-palette-with-a-long-name.pal"}));
    // Now the entry behind moves to the top. The list still holds two paths, so the entry was
    // moved and not added again.
    EXPECT_TRUE(commands.OpenRecent(1));
    EXPECT_EQ(history.GetAt(0), "/a/first-palette-with-a-long-name.pal");
    EXPECT_EQ(history.GetCount(), 2);
}

TEST_F(PaletteFileCommandsTest, ADropTakesTheWholeFirstPathAndRefusesOtherFormats) {
    // The path is 311 characters long, beyond the 260 of Windows' MAX_PATH, so a cut at that
    // length would show in the comparison below.
    const std::string longPath = "/" + std::string(300, 'd') + "/first.pal";
    EXPECT_TRUE(commands.OpenDropped({longPath, "/a/second.pal"}));
    ASSERT_EQ(history.GetCount(), 1);
    EXPECT_EQ(history.GetAt(0), longPath);
    // One command for two dropped paths: the second is ignored.
    EXPECT_EQ(ran.size(), 1u);

    EXPECT_FALSE(commands.OpenDropped({"/a/picture.png"}));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "この形式には対応していません。\n\n/a/picture.png");
    // Still one, so the picture was refused before any command was run.
    EXPECT_EQ(ran.size(), 1u);
}

}  // namespace

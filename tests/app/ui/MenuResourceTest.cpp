/*
 * Feeds menu text to ParseMenuResource and checks the MenuItem tree that comes back, or the
 * refusal and the line its message names. Most cases pass string literals and need no set-up. The
 * last one reads two menus through a CQtResourceProvider on the source tree, installs that
 * provider before it looks up prompts and tool tips, and puts the former one back as its last
 * step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestFiles.h"
#include "app/MenuResource.h"
#include "core/CommandState.h"
#include "core/IResourceProvider.h"
#include "core/ui/CQtResourceProvider.h"

namespace {

TEST(MenuResource, PopupsItemsAndSeparators) {
    std::vector<MenuItem> menus;
    ASSERT_TRUE(
        ParseMenuResource("// comment\n"
                          "POPUP \"ファイル(&F)\"\r\n"
                          "    MENUITEM \"開く(&O)...\\tCtrl+O\", 57601\n"
                          "    MENUITEM SEPARATOR\n"
                          "    POPUP \"\"\"引用\"\"\"\n"
                          "        MENUITEM \"a\",  7\n"
                          "    END\n"
                          "END\n"
                          "\n"
                          "POPUP \"表示(&V)\"\n"
                          "END",
                          menus));
    // Only the two outer POPUPs count here. The third lies inside the first, beside a command and
    // a separator, which gives the 3 items below.
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].text, "ファイル(&F)");
    ASSERT_EQ(menus[0].items.size(), 3u);
    EXPECT_EQ(menus[0].items[0].kind, MenuItem::Command);
    // The parsed text holds a backslash and a "t", not a tab character, and both stay in the
    // item's text. A real tab cuts the text, as the next test shows.
    EXPECT_EQ(menus[0].items[0].text, "開く(&O)...\\tCtrl+O");
    EXPECT_EQ(menus[0].items[0].id, 57601);
    EXPECT_EQ(menus[0].items[1].kind, MenuItem::Separator);
    EXPECT_EQ(menus[0].items[2].kind, MenuItem::Popup);
    // A doubled quote inside the quoted text stands for one quote, so the outer pair is dropped
    // and one quote stays on each side.
    EXPECT_EQ(menus[0].items[2].text, "\"引用\"");
    EXPECT_EQ(menus[0].items[2].items[0].id, 7);
    EXPECT_TRUE(menus[1].items.empty());
}

TEST(MenuResource, TextBehindATabIsCutOff) {
    std::vector<MenuItem> menus;
    ASSERT_TRUE(ParseMenuResource("POPUP \"f\"\nMENUITEM \"開く(&O)\tCtrl+O\", 1\nEND", menus));
    EXPECT_EQ(menus[0].items[0].text, "開く(&O)");
}

TEST(MenuResource, DamagedTextsAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"POPUP \"a\"\nMENUITEM \"b\", 1\n", "2行目"},
        {"END\n", "1行目"},
        {"MENUITEM \"b\", 1\n", "1行目"},
        {"POPUP \"a\"\nMENUITEM \"b\"\nEND", "2行目"},
        {"POPUP \"a\"\nMENUITEM \"b\", 0\nEND", "2行目"},
        {"POPUP \"a\"\nMENUITEM \"b\", 70000\nEND", "2行目"},
        {"POPUP \"a\"\nMENUITEM \"b\", 1x\nEND", "2行目"},
        {"POPUP \"a\nEND", "1行目"},
        {"POPUP \"a\" x\nEND", "1行目"},
        {"POPUPS \"a\"\nEND", "1行目"},
    };
    for (const Case& c : cases) {
        // Starts with one entry, so the emptiness check below proves that a refusal clears the
        // output.
        std::vector<MenuItem> menus(1);
        std::string error;
        EXPECT_FALSE(ParseMenuResource(c.text, menus, &error)) << c.text;
        EXPECT_TRUE(menus.empty());
        EXPECT_NE(error.find(c.line), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(MenuResource, NestingHasALimit) {
    std::string text;
    for (int depth = 0; depth < kMaxMenuDepth; ++depth) text += "POPUP \"p\"\n";
    for (int depth = 0; depth < kMaxMenuDepth; ++depth) text += "END\n";
    std::vector<MenuItem> menus;
    EXPECT_TRUE(ParseMenuResource(text, menus));
    // One more balanced pair around the same text makes kMaxMenuDepth + 1 levels, so depth alone
    // causes the refusal.
    EXPECT_FALSE(ParseMenuResource("POPUP \"p\"\n" + text + "END\n", menus));
}

// The menus of the program: they read, and every command in them has a
// status-bar prompt and a tool tip in the string table.
TEST(MenuResource, ProgramMenusReadAndHaveTheirTexts) {
    const auto root = std::filesystem::path(SourceResourcesDir());
    CQtResourceProvider resources(QString::fromStdString(root.string()));
    IResourceProvider* previous = SetResourceProvider(&resources);
    for (const int id : {128, 129}) {
        const auto bytes = resources.GetResource(id, "MENU");
        ASSERT_TRUE(bytes) << id;
        std::vector<MenuItem> menus;
        std::string error;
        ASSERT_TRUE(ParseMenuResource(std::string(bytes->begin(), bytes->end()), menus, &error)) << error;
        EXPECT_GE(menus.size(), 5u);
        // Walks the tree with a stack instead of recursion. The pointers stay valid because menus
        // is not changed during the walk.
        std::vector<const MenuItem*> pending;
        for (const MenuItem& menu : menus) pending.push_back(&menu);
        while (!pending.empty()) {
            const MenuItem* item = pending.back();
            pending.pop_back();
            for (const MenuItem& child : item->items) pending.push_back(&child);
            if (item->kind != MenuItem::Command) continue;
            EXPECT_FALSE(GetCommandPrompt(item->id).empty()) << item->id;
            EXPECT_TRUE(GetCommandToolTip(item->id)) << item->id;
        }
    }
    SetResourceProvider(previous);
}

}  // namespace

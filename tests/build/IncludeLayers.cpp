// Every #include "folder/..." in src/ against the layer table the build links
// the libraries by (cmake/layers.txt, read here with the rules
// cmake/Ruvo2.cmake reads it with).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TestFiles.h"

namespace {

namespace fs = std::filesystem;

// A folder with its own line is a key in uses even when it may include nothing, so the key's
// presence marks the folder as known. Permissions are not transitive: a folder has to name each
// other layer it includes.
struct LayerTable {
    std::vector<std::string> folders;  // in table order
    std::map<std::string, std::set<std::string>> uses;
    std::set<std::pair<std::string, std::string>> exceptions;  // file below src/, folder it may include
};

LayerTable ParseLayerTable(std::istream& in) {
    LayerTable table;
    std::string line;
    while (std::getline(in, line)) {
        // Without a '#', find returns npos and substr keeps the whole line. Blank lines and pure
        // comments yield no first word and are skipped.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string folder, word;
        if (!(words >> folder)) continue;
        std::vector<std::string> rest;
        while (words >> word) rest.push_back(word);
        if (folder == "exception") {
            if (rest.size() == 2) table.exceptions.emplace(rest[0], rest[1]);
            continue;
        }
        // The star stands for the folders listed so far, so line order matters: a folder added
        // further down is not covered.
        if (rest.size() == 1 && rest[0] == "*") rest = table.folders;
        // Indexing creates the entry even when rest is empty, and FolderOf relies on that key to
        // know the folder. A second line for the same folder adds to its set.
        table.uses[folder].insert(rest.begin(), rest.end());
        table.folders.push_back(folder);
    }
    return table;
}

// The folder of the table a path below src/ lies in ("view/ui/X.h" ->
// "view/ui"); "" when none.
std::string FolderOf(const LayerTable& table, const std::string& path) {
    // The whole parent path has to match, not a prefix: "view/ui/sub/X.h" gives "view/ui/sub",
    // which would need its own line. "Local.h" has an empty parent, and an empty name is never a
    // key.
    const std::string folder = fs::path(path).parent_path().generic_string();
    return table.uses.count(folder) ? folder : "";
}

bool IsSourceFile(const fs::path& path) {
    const std::string extension = path.extension().string();
    return extension == ".h" || extension == ".cpp";
}

// One line a broken rule: "engine/X.cpp:12: view/Y.h (engine may not include view)".
std::vector<std::string> CheckIncludes(const fs::path& src, const LayerTable& table) {
    // Group 1 keeps the opening mark and group 2 the path. Only blanks may precede the '#', so a
    // directive behind // does not match, but one inside a block comment or an inactive #if still
    // counts.
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> problems;
    std::set<std::pair<std::string, std::string>> usedExceptions;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(src))
        if (entry.is_regular_file() && IsSourceFile(entry.path())) files.push_back(entry.path());
    // Directory iteration has no specified order; sorting keeps the reports repeatable and lets a
    // test compare the whole list.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string name = fs::relative(file, src).generic_string();
        const std::string own = FolderOf(table, name);
        if (own.empty()) {
            problems.push_back(name + ": its folder has no line in the layer table");
            continue;
        }
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, kInclude)) continue;
            const bool quoted = match[1] == "\"";
            const std::string included = match[2];
            // The bracket form is looked up too, so writing <view/ui/W.h> does not exempt a file
            // from the table.
            const std::string folder = FolderOf(table, included);
            const std::string where = name + ":" + std::to_string(number) + ": " + included;
            if (folder.empty()) {
                // <QWidget>, <zlib.h>: not ours. A quoted include names its folder from src/.
                if (quoted) problems.push_back(where + " (names no folder of the layer table)");
                continue;
            }
            // The at cannot throw, because a non-empty own is a key of uses. This check precedes
            // the exceptions, so an exception for an include the table already permits stays
            // unmarked and is reported as stale.
            if (folder == own || table.uses.at(own).count(folder)) continue;
            if (table.exceptions.count({name, folder})) {
                usedExceptions.emplace(name, folder);
                continue;
            }
            problems.push_back(where + " (" + own + " may not include " + folder + ")");
        }
    }
    for (const auto& exception : table.exceptions)
        if (!usedExceptions.count(exception))
            problems.push_back("exception " + exception.first + " " + exception.second +
                               " is no longer needed: remove it from the layer table");
    return problems;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(IncludeLayers, EveryIncludeInSrcKeepsTheLayerTable) {
    std::ifstream in(RUVO2_LAYER_TABLE);
    // Stops here if the table cannot be opened; otherwise it would parse as empty and the checks
    // below would fail for the wrong reason.
    ASSERT_TRUE(in) << RUVO2_LAYER_TABLE;
    const LayerTable table = ParseLayerTable(in);
    ASSERT_TRUE(table.uses.count("core"));
    // The lowest layers stand alone; everything may use them.
    EXPECT_TRUE(table.uses.at("platform").empty());
    EXPECT_EQ(table.uses.at("core"), std::set<std::string>{"platform"});
    const std::vector<std::string> problems = CheckIncludes(RUVO2_SOURCE_DIR, table);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // CheckIncludes opens the file.
    std::ofstream(path) << text;
}

TEST(IncludeLayers, TheCheckReportsEveryBrokenRule) {
    std::istringstream tableText(R"(# comment
platform
core     platform
engine   platform core   # trailing comment
view     platform core engine
view/ui  platform core engine view
app      *
exception engine/Old.cpp view
exception engine/Fine.cpp view
)");
    const LayerTable table = ParseLayerTable(tableText);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(table.uses.at("app"), (std::set<std::string>{"platform", "core", "engine", "view", "view/ui"}));

    TempDir dir;
    const fs::path src = dir.Path() / "src";
    WriteText(src / "platform/P.h", "#pragma once\n#include <vector>\n#include <zlib.h>\n");
    // Its own folder, a permitted folder and a spaced-out directive: nothing to report here, which
    // leaves the exception for this file unused.
    WriteText(src / "engine/Fine.cpp",
              "#include \"engine/Fine.h\"\n#include \"core/A.h\"\n  #  include \"platform/P.h\"\n");
    // The empty second line proves that numbers count every line read, not just includes: the
    // report has to say 3.
    WriteText(src / "engine/Up.cpp", "#include \"engine/Up.h\"\n\n#include \"view/V.h\"\n");
    WriteText(src / "engine/Angle.h", "#include <view/ui/W.h>\n");
    WriteText(src / "engine/Old.cpp", "#include \"view/V.h\"\n");
    WriteText(src / "core/Relative.cpp", "#include \"../view/V.h\"\n#include \"Local.h\"\n");
    WriteText(src / "app/Main.cpp", "#include \"view/ui/W.h\"\n#include \"engine/E.h\"\n");
    WriteText(src / "view/ui/W.cpp", "#include \"app/Main.h\"\n");
    WriteText(src / "stray/S.cpp", "#include \"core/A.h\"\n");
    WriteText(src / "engine/Notes.txt", "#include \"view/V.h\"\n");

    // File problems come first in path order, then stale exceptions. engine/Old.cpp is absent
    // because its exception applies, and Notes.txt because of its extension.
    const std::vector<std::string> expected = {
        "core/Relative.cpp:1: ../view/V.h (names no folder of the layer table)",
        "core/Relative.cpp:2: Local.h (names no folder of the layer table)",
        "engine/Angle.h:1: view/ui/W.h (engine may not include view/ui)",
        "engine/Up.cpp:3: view/V.h (engine may not include view)",
        "stray/S.cpp: its folder has no line in the layer table",
        "view/ui/W.cpp:1: app/Main.h (view/ui may not include app)",
        "exception engine/Fine.cpp view is no longer needed: remove it from the layer table",
    };
    EXPECT_EQ(CheckIncludes(src, table), expected);
}

}  // namespace

// The file dialog's rules apart from its window: the type table, extension
// fixing, the name checks of OK, the folder and path histories, the shared
// settings, and the export dialog's option rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CIniFile.h"
#include "core/CSerializerList.h"
#include "core/PathFunctions.h"
#include "files/ExportDialogRules.h"
#include "files/FileDialogState.h"
#include "files/FileDialogTypes.h"
#include "files/ImageSerializers.h"

namespace {

namespace fs = std::filesystem;

// A format with a single filter and freely chosen capabilities. The extension text is handed on
// exactly as given, so a test can pass in untidy lists.
class OneFilter : public CSerializer {
public:
    OneFilter(std::string description, std::string extensions, int caps)
        : m_description(std::move(description)), m_extensions(std::move(extensions)), m_caps(caps) {}
    int GetCaps() const override { return m_caps; }
    bool GetFilter(int index, std::string& description, std::string& extensions) const override {
        // Index 0 is the only filter there is; any other index is answered with false and leaves
        // both strings alone.
        if (index != 0) return false;
        description = m_description;
        extensions = m_extensions;
        return true;
    }

private:
    std::string m_description, m_extensions;
    int m_caps;
};

// Gives its tests the image formats as the registration function supplies them, so the type lists
// are built from real entries.
class ImageRegistry : public ::testing::Test {
protected:
    ImageRegistry() { RegisterImageSerializers(formats, {}); }
    // Finds the entry whose extension list is exactly this one extension; a type with several
    // would not match. Entries without a format, such as the one for all formats, are passed over,
    // and -1 means not found.
    int TypeOf(const std::vector<FileTypeEntry>& types, const std::string& extension) const {
        for (size_t i = 0; i < types.size(); ++i)
            if (types[i].format && types[i].extensions == extension) return int(i);
        return -1;
    }
    CSerializerList formats;
};

TEST_F(ImageRegistry, OpenListStartsWithAllFormatsAndTheInitialExtensionPicksIt) {
    const std::vector<FileTypeEntry> open = BuildFileTypes(&formats, true, "対応した全ての形式");
    ASSERT_GT(open.size(), 2u);
    EXPECT_EQ(open[0].description, "対応した全ての形式");
    EXPECT_EQ(open[0].format, nullptr);
    EXPECT_NE(open[0].extensions.find("png"), std::string::npos);
    // The search takes the first entry that lists the extension and ignores case. A path without
    // an extension, or with an unknown one, gives -1, so a caller must check before using the
    // result as an index.
    EXPECT_EQ(FindTypeOfExtension(open, "/work/a.PNG"), 0) << "the all-formats entry holds png first";
    EXPECT_EQ(FindTypeOfExtension(open, "/work/a"), -1);
    EXPECT_EQ(FindTypeOfExtension(open, "/work/a.xyz"), -1);

    const std::vector<FileTypeEntry> save = BuildFileTypes(&formats, false, "対応した全ての形式");
    ASSERT_FALSE(save.empty());
    EXPECT_NE(save[0].format, nullptr) << "a save list has no all-formats entry";
    const int png = TypeOf(save, "png");
    ASSERT_GE(png, 0);
    // With no collective entry in front, the same search now reaches the PNG type itself.
    EXPECT_EQ(FindTypeOfExtension(save, "pic.PNG"), png);
    for (const FileTypeEntry& type : save) EXPECT_TRUE(type.format->GetCaps() & CSerializer::kCapsWrite);
}

TEST(FileTypes, OneExtensionGivesNoAllFormatsEntryAndListsAreNormalised) {
    CSerializerList list;
    // Only one extension is known in all, so a collective entry would repeat the single type and
    // is left out.
    list.Add(std::make_unique<OneFilter>("GIF", "gif", CSerializer::kCapsRead | CSerializer::kCapsWrite));
    const std::vector<FileTypeEntry> types = BuildFileTypes(&list, true, "対応した全ての形式");
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].description, "GIF");

    CSerializerList odd;
    // Spaces, the leading dot, capitals and the empty part after the last comma all go, which
    // leaves "png,bmp". The second format can only be read and must not appear in a save list.
    odd.Add(std::make_unique<OneFilter>("Odd", " .PNG , Bmp,", CSerializer::kCapsWrite));
    odd.Add(std::make_unique<OneFilter>("Read only", "jpg", CSerializer::kCapsRead));
    const std::vector<FileTypeEntry> save = BuildFileTypes(&odd, false, "all");
    ASSERT_EQ(save.size(), 1u);
    EXPECT_EQ(save[0].extensions, "png,bmp");
    // The default is the first extension of the list, with its dot. Without a type there is none,
    // and the result is empty.
    EXPECT_EQ(GetDefaultExtension(&save[0]), ".png");
    EXPECT_EQ(GetDefaultExtension(nullptr), "");
}

TEST(FileTypes, FixingTheExtensionDropsTheDirectoryAndTheOldExtension) {
    const FileTypeEntry png{"PNG", "png", nullptr};
    const FileTypeEntry none{"Any", "", nullptr};
    const std::map<std::string, std::string> cases = {
        {"dir/pic.bmp", "pic.png"}, {"pic", "pic.png"}, {"/a/b/pic.tar.gz", "pic.tar.png"}, {"", ""}};
    // Only the last extension is exchanged, so pic.tar.gz keeps its ".tar". An empty name stays
    // empty and does not turn into a bare ".png".
    for (const auto& [name, fixed] : cases) EXPECT_EQ(FixExtension(name, &png), fixed) << name;
    // A type without extensions still removes the old one and puts nothing in its place.
    EXPECT_EQ(FixExtension("pic.bmp", &none), "pic");
}

TEST(FileTypes, NamesSplitOnQuotesAndJoinBack) {
    // Text without quotes is one name, spaces included. With quotes, each pair encloses a name,
    // and an empty pair ends the list, so "b.png" after it is not returned. Joining adds quotes
    // only when there is more than one name.
    EXPECT_EQ(SplitFileNames("a b.png"), (std::vector<std::string>{"a b.png"}));
    EXPECT_EQ(SplitFileNames("\"a.png\" \"b c.png\""), (std::vector<std::string>{"a.png", "b c.png"}));
    EXPECT_EQ(SplitFileNames("\"a.png\" \"\" \"b.png\""), (std::vector<std::string>{"a.png"}));
    EXPECT_EQ(JoinFileNames({"a.png", "b.png"}), "\"a.png\" \"b.png\"");
    EXPECT_EQ(JoinFileNames({"a.png"}), "a.png");
}

// A list of files and folders of one folder, as the file list shows them.
class FakeList : public IFileNameChecksHost {
public:
    // The look-up is exact, so a name in other letter case is not found. "path" is filled in only
    // on a hit.
    ItemKind FindListItem(const std::string& name, std::string& path) const override {
        const auto found = items.find(name);
        if (found == items.end()) return ItemKind::none;
        path = folder + "/" + name;
        return found->second;
    }
    bool ConfirmOverwrite(const std::string& path) override {
        // Every question is recorded before the fixed answer is given, so a test can check which
        // path was asked about and that nothing else was.
        asked.push_back(path);
        return overwrite;
    }
    std::string folder;
    std::map<std::string, ItemKind> items;
    std::vector<std::string> asked;
    bool overwrite = false;
};

class NameChecks : public ::testing::Test {
protected:
    NameChecks() {
        list.folder = dir.File("work");
        fs::create_directories(list.folder + "/sub");
        // The files exist on disk as well as in the list. A full path typed by the user is no key
        // of the list, so it can only be found on disk.
        std::ofstream(list.folder + "/a.png") << "x";
        std::ofstream(list.folder + "/b.png") << "x";
        list.items = {{"a.png", IFileNameChecksHost::ItemKind::file},
                      {"b.png", IFileNameChecksHost::ItemKind::file},
                      {"sub", IFileNameChecksHost::ItemKind::folder}};
    }
    // Runs one press of OK with the given text. The folder and the default extension ".png" are
    // the same for every call.
    FileNameCheckResult Check(const std::string& text, bool open, bool multiple = false) {
        FileNameCheckRequest request;
        request.text = text;
        request.folder = list.folder;
        request.open = open;
        request.multiple = multiple;
        request.defaultExtension = ".png";
        return CheckFileNames(request, list);
    }
    TempDir dir;
    RecordingHost host;
    FakeList list;
};

TEST_F(NameChecks, WildcardsAndSeveralNamesWithoutMultipleSelectionAreRefused) {
    for (const char* text : {"*.png", "a?.png"}) {
        const FileNameCheckResult result = Check(text, true);
        EXPECT_EQ(result.action, FileNameCheckResult::Action::stay);
        ASSERT_FALSE(host.boxes.empty());
        EXPECT_EQ(host.boxes.back().text, "現在のバージョンではワイルドカードに対応しておりません。");
    }
    // Two names need multiple selection. Once that is allowed, the same text closes the dialog and
    // the paths keep the order in which they were typed, b before a.
    EXPECT_EQ(Check("\"b.png\" \"a.png\"", true).action, FileNameCheckResult::Action::stay);
    EXPECT_EQ(host.boxes.back().text, "一つのみ指定してください。");

    const FileNameCheckResult both = Check("\"b.png\" \"a.png\"", true, true);
    EXPECT_EQ(both.action, FileNameCheckResult::Action::close);
    EXPECT_EQ(both.paths, (std::vector<std::string>{list.folder + "/b.png", list.folder + "/a.png"}));
    // Two wildcard refusals and one for the two names; the accepted call must not have shown a
    // box.
    EXPECT_EQ(host.boxes.size(), 3u);
}

TEST_F(NameChecks, OpenFindsListedNamesExactlyAndEntersFolders) {
    // Spaces around the name are removed before it is looked up.
    EXPECT_EQ(Check("  a.png ", true).paths, (std::vector<std::string>{list.folder + "/a.png"}));
    // A.png is another name here.
    const FileNameCheckResult other = Check("A.png", true);
    EXPECT_EQ(other.action, FileNameCheckResult::Action::stay);
    EXPECT_EQ(host.boxes.back().text, "ファイルが見つかりません。\n\nA.png");

    // A folder is entered instead of being returned as a result. This holds for a listed name when
    // opening and for a full path when saving.
    const FileNameCheckResult folder = Check("sub", true);
    EXPECT_EQ(folder.action, FileNameCheckResult::Action::visit);
    EXPECT_EQ(folder.folder, list.folder + "/sub");
    const FileNameCheckResult absolute = Check(list.folder + "/sub", false);
    EXPECT_EQ(absolute.action, FileNameCheckResult::Action::visit);

    const FileNameCheckResult typedPath = Check(list.folder + "/b.png", true);
    EXPECT_EQ(typedPath.paths, (std::vector<std::string>{list.folder + "/b.png"}));
    // Empty text neither closes the dialog nor goes to another folder.
    EXPECT_EQ(Check("", true).action, FileNameCheckResult::Action::stay);
}

TEST_F(NameChecks, SaveAddsTheExtensionAndAsksBeforeReplacing) {
    // The default extension is added only where the name has none; "pic.bmp" keeps its own.
    // Neither file exists, so nobody is asked.
    EXPECT_EQ(Check("pic", false).paths, (std::vector<std::string>{list.folder + "/pic.png"}));
    EXPECT_EQ(Check("pic.bmp", false).paths, (std::vector<std::string>{list.folder + "/pic.bmp"}));
    EXPECT_TRUE(list.asked.empty());

    // The extension has to be added before the check for an existing file: "a" becomes a.png,
    // which exists, and that full path is the one in the question.
    const FileNameCheckResult refused = Check("a", false);
    EXPECT_EQ(refused.action, FileNameCheckResult::Action::stay) << "No keeps the dialog open";
    EXPECT_EQ(list.asked, (std::vector<std::string>{list.folder + "/a.png"}));
    list.overwrite = true;
    EXPECT_EQ(Check("a.png", false).action, FileNameCheckResult::Action::close);
    // The question goes through the list's ConfirmOverwrite, so no message box may appear, not
    // even after the refusal.
    EXPECT_TRUE(host.boxes.empty());
}

TEST(FolderHistory, KeepsTenBackEntriesAndForwardUntilTheNextVisit) {
    CFolderHistory history;
    // Eleven visits, one more than is kept, so /f0 drops out. The newest comes first, and this
    // first entry is the current folder, which is why Back answers /f9 and not /f10.
    for (int i = 0; i < 11; ++i) history.Record(CItemIDList("/f" + std::to_string(i)));
    EXPECT_EQ(history.GetBackList().size(), 10u);
    EXPECT_EQ(history.GetBackList().front().GetPath(), "/f10");
    EXPECT_EQ(history.GetBackList().back().GetPath(), "/f1");
    EXPECT_EQ(history.Back().GetPath(), "/f9");
    EXPECT_EQ(history.Back().GetPath(), "/f8");
    EXPECT_EQ(history.Forward().GetPath(), "/f9");
    // After two steps back and one forward, /f10 still lies ahead. Visiting /x from here starts a
    // new branch and discards it.
    EXPECT_TRUE(history.CanGoForward());
    history.Record(CItemIDList("/x"));
    EXPECT_FALSE(history.CanGoForward());
    CFolderHistory one;
    one.Record(CItemIDList("/a"));
    // The single entry is the current folder, so there is nothing behind it, and Back returns an
    // empty item.
    EXPECT_FALSE(one.CanGoBack());
    EXPECT_TRUE(one.Back().IsEmpty());
}

class Settings : public ::testing::Test {
protected:
    Settings() {
        fs::create_directories(dir.File("ini/Dialog/File"));
        CIniFile::SetRootFolder(dir.File("ini") + "/");
    }
    // Runs before the member "dir" is destroyed, so the root no longer points to the folder when
    // that goes away.
    ~Settings() override { CIniFile::SetRootFolder({}); }
    TempDir dir;
};

TEST_F(Settings, StoredValuesAreClampedOnReading) {
    const CIniFile ini("Dialog\\File\\General.ini");
    // Each value lies outside its range on purpose. 9 falls to the highest view mode, 3, and -4
    // rises to 0. The width is limited to the 1920 passed to Load, and the negative height becomes
    // 0. The explorer bar width is not stored, so it takes the 200 from the call.
    ini.WriteInt({}, "ViewMode", 9);
    ini.WriteInt({}, "SortMode", -4);
    ini.WriteInt({}, "ExpBarKind", 7);
    ini.WriteInt({}, "CXWindow", 100000);
    ini.WriteInt({}, "CYWindow", -5);
    // The stored count is far higher than the 25 entries written. Reading must stop at 20 whatever
    // the count says, and of Data000 to Data019 the empty fourth one is skipped, which leaves 19.
    ini.WriteInt("ComboPathHistory", "Count", 1000000);
    for (int i = 0; i < 25; ++i)
        ini.WriteString("ComboPathHistory", "Data" + std::string(i < 10 ? "00" : "0") + std::to_string(i),
                        i == 3 ? "" : "/p" + std::to_string(i));
    FileDialogSettings settings;
    settings.Load(ini, 200, 1920, 1080);
    EXPECT_EQ(settings.viewMode, 3);
    EXPECT_EQ(settings.sortMode, 0);
    EXPECT_EQ(settings.expBarKind, 2);
    EXPECT_EQ(settings.windowWidth, 1920);
    EXPECT_EQ(settings.windowHeight, 0);
    EXPECT_EQ(settings.explorerBarWidth, 200);

    CPathComboHistory history;
    history.Load(ini);
    EXPECT_EQ(history.GetEntries().size(), 19u) << "20 read, the empty one skipped";
    // A path that is already known moves to the front and the length stays 19. "/P5" differs in
    // case, counts as new and makes 20. With "/new" the limit is reached, so an older entry has to
    // go.
    history.Add("/p5");
    EXPECT_EQ(history.GetEntries().front(), "/p5");
    EXPECT_EQ(history.GetEntries().size(), 19u);
    history.Add("/P5");
    EXPECT_EQ(history.GetEntries().size(), 20u) << "another case is another path";
    history.Add("/new");
    EXPECT_EQ(history.GetEntries().size(), 20u);
    history.Save(ini);
    CPathComboHistory again;
    again.Load(ini);
    EXPECT_EQ(again.GetEntries(), history.GetEntries());
    // Saving also replaces the false count with the real one.
    EXPECT_EQ(ini.GetInt("ComboPathHistory", "Count", 0), 20);

    // The bar keeps at least 24 and leaves the same beside it: 400 less the 4 passed last and less
    // 24 is 372.
    EXPECT_EQ(ClampExplorerBarWidth(5, 400, 4), 24);
    EXPECT_EQ(ClampExplorerBarWidth(500, 400, 4), 372);
}

TEST(ExportRules, ANewKindStartsOnTheDefaultsWhateverWasStored) {
    CRuvo2DataExportOption stored;
    // Every stored value differs from its default, so one that slips through to the new kind is
    // noticed.
    stored.m_kind = 300;
    stored.m_path = "/out/last.png";
    stored.m_columns = 3;
    stored.m_zoom = 4;
    stored.m_loopCount = 7;
    stored.m_mergeKind = CRuvo2DataExportOption::kMergeAllLayers;
    stored.m_nameFormat = CRuvo2DataExportOption::kNameLayer;
    stored.m_mergeLayers = 0;
    stored.m_writeXml = 1;
    stored.m_transparent = 1;
    stored.GetOrCreatePageDrawInfo().m_draw = 1;
    // The kind differs from the stored one, 301 against 300. Even the path is dropped then:
    // although the last path is to be used, the dialog starts on the document's path.
    ExportDialogStart start{301, true, "/doc/a.ruv", "a.ruv", 20, 10, 8000};
    const ExportDialogValues sheet = InitialExportValues(&stored, start);
    EXPECT_TRUE(sheet.newKind);
    EXPECT_EQ(sheet.columns, 9);
    EXPECT_EQ(sheet.zoom, 1);
    EXPECT_EQ(sheet.loopCount, 0);
    EXPECT_EQ(sheet.mergeKind, CRuvo2DataExportOption::kMergeVisibleLayers);
    EXPECT_EQ(sheet.nameFormat, CRuvo2DataExportOption::kNameNumber);
    EXPECT_TRUE(sheet.mergeLayers);
    EXPECT_FALSE(sheet.writeXml || sheet.transparent || sheet.drawPageInfo);
    EXPECT_EQ(sheet.path, "/doc/a.ruv");

    start.kind = 300;
    const ExportDialogValues same = InitialExportValues(&stored, start);
    EXPECT_EQ(same.path, "/out/last.png");
    EXPECT_EQ(same.columns, 3);
    EXPECT_TRUE(same.drawPageInfo && same.writeXml && same.transparent);
    EXPECT_FALSE(same.mergeLayers);
    // With the last path switched off and no document path, the title is all that is left to
    // suggest.
    start.useLastPath = false;
    start.documentPath.clear();
    EXPECT_EQ(InitialExportValues(&stored, start).path, "a.ruv") << "the name before the first save";
}

TEST(ExportRules, ColumnLimitAndOutputSize) {
    // Four pages on three columns need two rows, since a started row counts in full: 3 * 100 by 2
    // * 50. On four columns one row is enough.
    EXPECT_EQ(ExportOutputSizeText(4, 3, 100, 50), "出力画像サイズ : 300 x 100");
    EXPECT_EQ(ExportOutputSizeText(4, 4, 100, 50), "出力画像サイズ : 400 x 50");
    // As many whole pages as fit the greatest width: 8000 / 3000 gives 2. In the next case 80
    // would fit, but there are only 4 pages. In the last not even one fits, and the result is
    // still 1.
    EXPECT_EQ(ExportColumnLimit(10, 3000, 8000), 2);
    EXPECT_EQ(ExportColumnLimit(4, 100, 8000), 4);
    EXPECT_EQ(ExportColumnLimit(3, 9000, 8000), 1) << "never below one";
}

TEST(ExportRules, SaveFeaturesEnableTheOptions) {
    CSerializerList formats;
    RegisterImageSerializers(formats, {});
    const std::vector<FileTypeEntry> save = BuildFileTypes(&formats, false, {});
    const CSerializer* native = formats.FindByPath("a.ruv", CSerializer::kCapsWrite);
    const CSerializer* png = formats.FindByPath("a.png", CSerializer::kCapsWrite);
    ASSERT_TRUE(native && png);
    // The native format can keep layers, so merging is a choice, and the kind of merge opens only
    // once that choice is ticked. PNG leaves no such choice: its check is disabled and the kind is
    // available although the tick is off.
    const ExportOptionEnables layers = GetExportOptionEnables(native, true, false, false);
    EXPECT_TRUE(layers.mergeLayers);
    EXPECT_FALSE(layers.mergeKind) << "tied to an unticked merge check";
    EXPECT_TRUE(GetExportOptionEnables(native, true, true, false).mergeKind);
    const ExportOptionEnables flat = GetExportOptionEnables(png, true, false, true);
    EXPECT_FALSE(flat.mergeLayers);
    EXPECT_TRUE(flat.mergeKind);
    EXPECT_TRUE(flat.transparent);
    EXPECT_TRUE(flat.detail);
    EXPECT_FALSE(GetExportOptionEnables(nullptr, true, true, false).transparent);
}

TEST(ExportRules, OkStoresOnlyWhatTheTemplateHolds) {
    CRuvo2DataExportOption option;
    // The flags passed below say which fields the dialog template has. Zoom is not among them, so
    // the 2 in the values is ignored and the option keeps its 5.
    option.m_zoom = 5;
    ExportDialogValues values;
    values.path = "/out/p.gif";
    values.columns = 4;
    values.zoom = 2;
    values.drawPageInfo = false;
    CExportPageDrawInfo detail;
    detail.m_textKind = CExportPageDrawInfo::kTextNumber;
    detail.m_firstNumber = 3;
    // The detail says draw while the check in the dialog says no. Its other fields are taken over,
    // and the check decides about drawing.
    detail.m_draw = 1;
    StoreExportValues(option, 301, values, {true, false, false, true, true}, detail);
    EXPECT_EQ(option.m_kind, 301);
    EXPECT_EQ(option.m_columns, 4);
    EXPECT_EQ(option.m_zoom, 5) << "no zoom field";
    ASSERT_NE(option.GetPageDrawInfo(), nullptr);
    EXPECT_EQ(option.GetPageDrawInfo()->m_textKind, CExportPageDrawInfo::kTextNumber);
    EXPECT_EQ(option.GetPageDrawInfo()->m_firstNumber, 3);
    EXPECT_EQ(option.GetPageDrawInfo()->m_draw, 0) << "the check wins over the detail dialog";
}

TEST(WorkingFile, SamePathOrSameFileButNotAnotherCase) {
    TempDir dir;
    const std::string working = dir.File("a.png");
    std::ofstream(working) << "x";
    // A second file whose name differs only in case, which needs a file system that tells the two
    // apart.
    std::ofstream(dir.File("A.png")) << "y";
    fs::create_symlink(working, dir.File("link.png"));
    EXPECT_TRUE(IsWorkingFile(working, working));
    // The text of the path may differ as long as it leads to the same file; the link is accepted
    // for the same reason.
    EXPECT_TRUE(IsWorkingFile(dir.File("./a.png"), working));
    EXPECT_TRUE(IsWorkingFile(dir.File("link.png"), working));
    EXPECT_FALSE(IsWorkingFile(dir.File("A.png"), working));
    // A file that does not exist yet is simply not the working file, and with an empty working
    // path nothing matches.
    EXPECT_FALSE(IsWorkingFile(dir.File("new.png"), working));
    EXPECT_FALSE(IsWorkingFile(working, ""));
}

}  // namespace

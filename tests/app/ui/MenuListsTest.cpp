// Every list a menu holds, opened as the user opens it: the main menu and its
// sub-menus, the capture and capture-group windows, every panel's menu bar,
// the customised right-click pop-ups and the pen-width pop-up. Each list
// shows its entries as items, in order, with their texts and ticks, the first
// time its menu opens and again after the lists changed.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "LatePanels.h"
#include "PopupMenuItems.h"
#include "app/CMainFrame.h"
#include "app/COptionBar.h"
#include "app/CPopupMenuData.h"
#include "app/CWindowBar.h"
#include "capture/ui/CAnimationPlayerDlg.h"
#include "capture/ui/CCaptureFrameDestDlg.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capturegroup/ui/CCaptureGroupFrameDestDlg.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "controls/CFloatingWnd.h"
#include "controls/CNumericEdit.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "core/CRuvo2Palette.h"
#include "engine/EngineSettings.h"
#include "files/CFileHistory.h"
#include "layers/ui/CLayerDlg.h"
#include "layers/ui/CPageDestDlg.h"
#include "layers/ui/CPageDlg.h"
#include "palette/CPaletteEntryManager.h"
#include "palette/ui/CPaletteDlg.h"
#include "palette/ui/CPaletteFrameDlg.h"
#include "view/CGridEditUnit.h"
#include "view/CRuvo2View.h"
#include "view/ImageToolFactory.h"
#include "view/OptionBarIds.h"

namespace {

using apptest::AppFrameTest;
using apptest::SubMenuItem;
using ITEM = CPopupMenuData::ITEM;
using ITEMLIST = CPopupMenuData::ITEMLIST;

// Compares the lists the menus display with lists worked out from the data behind them. Shown
// walks the real menus and pop-ups, Expected builds the same shape from histories, palettes,
// windows, grid presets and pen widths, and Check compares the two in both directions. Both sides
// are keyed by place name and then by a list's first id; an entry's id is that first id plus its
// index. The test checks once after a restart on prepared history files and again after the data
// has changed, when menus already opened must show the new entries.
enum : int {
    kRecentFiles = 32920,
    kRecentGroups = 33622,
    kRecentPalettes = 33583,
    kRegisteredPalettes = 33603,
    kPalettes = 33273,
    kWindows = 33138,
    kPenWidths = 33943,
    kPresets = 33526,
};
// Every list command: its first id and its most items.
constexpr std::array<std::pair<int, int>, 8> kLists{{{kRecentFiles, 20},
                                                     {kRecentGroups, 20},
                                                     {kRecentPalettes, 20},
                                                     {kRegisteredPalettes, 16},
                                                     {kPalettes, 16},
                                                     {kWindows, 16},
                                                     {kPenWidths, 20},
                                                     {kPresets, 20}}};

// Gives the first id of the list that holds the id, or 0 if none does. The end of a range is
// exclusive: the palettes run from 33273 to 33288, so 33289, the command that adds a palette,
// belongs to no list.
int ListOf(int id) {
    for (auto [first, count] : kLists)
        if (id >= first && id < first + count) return first;
    return 0;
}

// Two items are equal only if id, text and tick all match, so a wrong tick fails the comparison
// just as a wrong caption does.
struct Item {
    int id = 0;
    std::string text;
    bool ticked = false;
    bool operator==(const Item&) const = default;
};
// GoogleTest finds this function by the argument's type and uses it to print items readably in a
// failed comparison.
void PrintTo(const Item& item, std::ostream* os) {
    *os << item.id << " \"" << item.text << "\"" << (item.ticked ? " ticked" : "");
}

// The shown items of each list, by the list's first id.
using Lists = std::map<int, std::vector<Item>>;

// Opens the menu as the user does, reads its list items, then opens each of
// its sub-menus in turn.
void Walk(QMenu* menu, Lists& found) {
    // Lists may be filled on this signal, so it has to come before the actions are read. Nothing
    // is cleared here: items are appended to found, and walking a menu twice would list them
    // twice.
    emit menu->aboutToShow();
    for (QAction* action : menu->actions()) {
        // An action that opens a sub-menu is not an entry itself; only what lies below it counts.
        if (action->menu()) {
            Walk(action->menu(), found);
            continue;
        }
        // The action's data holds the command id. An action without data gives 0, which lies in no
        // list and is skipped below.
        const int list = ListOf(action->data().toInt());
        // Hidden entries are left out, because the comparison is about what a user sees.
        if (action->isSeparator() || !action->isVisible() || list == 0) continue;
        // The text up to the first tab is kept, which drops a shortcut shown behind it. A tick
        // counts only on a checkable action.
        found[list].push_back({action->data().toInt(), action->text().section(QChar('\t'), 0, 0).toStdString(),
                               action->isCheckable() && action->isChecked()});
    }
}

// Walks the menus of several bars into one result. The set lets each menu through once, even if
// two bars share it, so that its items are not recorded twice.
void Walk(const std::vector<QMenuBar*>& bars, Lists& found) {
    std::set<QMenu*> menus;
    for (QMenuBar* bar : bars)
        for (QAction* action : bar->actions())
            if (action->menu() && menus.insert(action->menu()).second) Walk(action->menu(), found);
}

// "&1 text" ... "&9 text", then "1&0 text", "&A text" ...
std::string Numbered(int index, const std::string& text) {
    // For the longest lists of 20, index 19 gives 'A' + 9, so the last key is J.
    const std::string key = index < 9    ? "&" + std::to_string(index + 1)
                            : index == 9 ? "1&0"
                                         : "&" + std::string(1, char('A' + index - 10));
    return key + " " + text;
}

// A history's items; the empty one shows its caption.
std::vector<Item> History(int first, const std::vector<std::string>& paths, const char* caption) {
    // The caption takes the list's first id, so Walk assigns it to the list like a real entry, and
    // an empty history still shows one item.
    if (paths.empty()) return {{first, caption, false}};
    std::vector<Item> items;
    for (size_t i = 0; i < paths.size(); ++i) items.push_back({first + int(i), Numbered(int(i), paths[i]), false});
    return items;
}

// A customised pop-up of the items and the cancel item.
ITEMLIST Popup(std::vector<ITEM> items) {
    // The cancel item goes in last, after the lists under test.
    items.emplace_back(CPopupMenuData::kCancelCommand);
    return apptest::ItemList(std::move(items));
}

class MenuLists : public AppFrameTest {
protected:
    // Keeps the grid presets, which live in a shared manager and are overwritten by the test.
    MenuLists() {
        for (int i = 0; i < CGridEditUnitManager::kPresetCount; ++i)
            savedPresets[size_t(i)] = GetGridEditUnitManager().GetPreset(i);
    }
    // Puts back the state that outlives the fixture: presets, engine settings and the two
    // customised pop-ups. Without this, later tests in the same process would start with the lists
    // set up here.
    ~MenuLists() override {
        for (int i = 0; i < CGridEditUnitManager::kPresetCount; ++i)
            GetGridEditUnitManager().SetPreset(i, savedPresets[size_t(i)]);
        GetEngineSettings() = savedEngine;
        GetImageSelectPopupMenu().Reset();
        GetColorSelectPopupMenu().Reset();
    }

    // Histories written while the program is not running.
    static void WriteHistory(const std::string& file, const char* section, const std::vector<std::string>& paths) {
        // An output stream does not create missing folders, so the parent folders are made first.
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream ini(file);
        ini << "[" << section << "]\nShowMax=20\nDataSize=" << paths.size() << "\n";
        // The number has two digits, Path_00, Path_01 and so on. The zero is fixed text, so this
        // form holds for up to ten paths.
        for (size_t i = 0; i < paths.size(); ++i) ini << "Path_0" << i << "=" << paths[i] << "\n";
    }

    // Follows the active window, so after another document is opened it means that document's
    // view.
    CRuvo2View& ActiveView() { return ActiveWindow()->GetView(); }
    // Every panel with its menus, the ones made when first shown too.
    void BuildAllPanels() {
        // Shown visits only panels that already exist, and Expected reads the capture dialogs
        // without a null check, so all of them must be made before Check runs.
        ASSERT_NE(CLayerDlg::GetInstance(), nullptr);
        ASSERT_NE(CPageDlg::GetInstance(), nullptr);
        ASSERT_NO_FATAL_FAILURE(apptest::BuildLatePanels(*frame));
        ASSERT_NE(CCaptureFrameDlg::GetInstance(), nullptr);
        ASSERT_NE(CCaptureGroupFrameDlg::GetInstance(), nullptr);
    }

    // What each place's lists must show now.
    std::map<std::string, Lists> Expected() {
        // The palette lists appear in several places, so they are built once and every place is
        // compared with the same items.
        const std::vector<Item> palettes = PaletteItems();
        const std::vector<Item> registered = RegisteredItems();
        // This history is expected from the paths the test wrote, not from the program. If the
        // test ever adds a recent palette, paletteFiles has to follow.
        const std::vector<Item> recentPalettes = History(kRecentPalettes, paletteFiles, "最近使ったファイル");
        return {
            {"main",
             {{kRecentFiles, History(kRecentFiles, frame->GetFileHistory().GetPaths(), "最近使ったファイル")},
              {kRecentGroups,
               History(kRecentGroups, frame->GetGroupHistory().GetPaths(), "最近使った作業グループファイル")},
              {kRecentPalettes, recentPalettes},
              {kRegisteredPalettes, registered},
              {kPalettes, palettes},
              {kWindows, WindowItems()},
              {kPresets, PresetItems()}}},
            {"CaptureFrame",
             {{kRecentFiles,
               History(kRecentFiles, CCaptureFrameDlg::GetInstance()->GetDocuments().GetRecentFiles().GetPaths(),
                       "最近使ったファイル")}}},
            {"CaptureGroupFrame",
             {{kRecentFiles,
               History(kRecentFiles, CCaptureGroupFrameDlg::GetInstance()->GetDocuments().GetRecentFiles().GetPaths(),
                       "最近使ったファイル")}}},
            {"Palette", {{kRecentPalettes, recentPalettes}, {kRegisteredPalettes, registered}, {kPalettes, palettes}}},
            {"image popup",
             {{kPalettes, palettes},
              {kRecentPalettes, recentPalettes},
              {kWindows, WindowItems()},
              {kPresets, PresetItems()}}},
            {"colour popup",
             {{kRecentPalettes, recentPalettes}, {kRegisteredPalettes, registered}, {kPalettes, palettes}}},
            {"pen popup", {{kPenWidths, PenWidthItems()}}},
        };
    }
    // The keys differ from Numbered at the tenth entry: here it is "&0", not "1&0". The key string
    // has 16 characters, one for each of the at most 16 items.
    std::vector<Item> PaletteItems() {
        const CRuvo2Data& data = ActiveView().GetData();
        std::vector<Item> items;
        for (int i = 0; i < data.GetPaletteCount(); ++i)
            items.push_back({kPalettes + i,
                             std::string("&") + "1234567890ABCDEF"[i] + " " + data.GetPalette(i)->GetName(),
                             i == data.GetCurrentPaletteIndex()});
        return items;
    }
    // Registered palettes are numbered like the histories but are never ticked.
    std::vector<Item> RegisteredItems() {
        const CPaletteEntryManager& entries = frame->GetPaletteEntries();
        std::vector<Item> items;
        for (int i = 0; i < entries.GetCount(); ++i)
            items.push_back({kRegisteredPalettes + i, Numbered(i, entries.GetName(i)), false});
        return items;
    }
    // The order is that of the window bar, and the tick belongs to the active view, found by
    // comparing addresses.
    std::vector<Item> WindowItems() {
        const std::vector<CRuvo2View*>& views = frame->GetWindowBar()->GetViews();
        std::vector<Item> items;
        for (size_t i = 0; i < views.size(); ++i)
            items.push_back({kWindows + int(i),
                             std::string("&") + "1234567890ABCDEF"[i] + " " + views[i]->GetDocument().GetTitle(),
                             views[i] == &ActiveView()});
        return items;
    }
    // Here the key follows the title. Id and key come from the slot and not from the position
    // shown: with slots 0, 1 and 3 in use, the third item has id 33529 and key 4.
    std::vector<Item> PresetItems() {
        std::vector<Item> items;
        for (int i = 0; i < CGridEditUnitManager::kPresetCount; ++i) {
            const CGridEditUnit& preset = GetGridEditUnitManager().GetPreset(i);
            if (preset.enabled)
                items.push_back(
                    {kPresets + i, preset.title + "(&" + "1234567890ABCDEFGHIJ"[i] + ")", preset.IsCurrent()});
        }
        // The placeholder depends on the first slot alone. It stands in front with the list's
        // first id, which slot 0 would otherwise use.
        if (!GetGridEditUnitManager().GetPreset(0).enabled) items.insert(items.begin(), {kPresets, "未登録", false});
        return items;
    }
    // The tick marks the width now in the option bar; if that width is not in the list, no item is
    // ticked.
    std::vector<Item> PenWidthItems() {
        const int width = frame->GetOptionBar()->GetEditInt(OptionBarIds::kPenSizeEdit)->m_value;
        std::vector<Item> items;
        int i = 0;
        for (int size : frame->GetPenSizeList())
            items.push_back({kPenWidths + i++, std::to_string(size), size == width});
        return items;
    }

    // Every list of every place, opened as the user opens it.
    std::map<std::string, Lists> Shown() {
        // Collects the lists from the main menu, from the menu bars inside each floating panel and
        // from the three pop-ups. Panels are filed under their key name, which is why Expected
        // uses those names.
        std::map<std::string, Lists> shown;
        Walk({frame->menuBar()}, shown["main"]);
        for (CFloatingWnd* panel : CFloatingWnd::GetPanels()) {
            const QList<QMenuBar*> bars = panel->findChildren<QMenuBar*>();
            Lists& lists = shown[panel->GetKeyName()];
            Walk(std::vector<QMenuBar*>(bars.begin(), bars.end()), lists);
            // A panel whose menus hold no list is dropped again. The reference taken above must
            // not be used after the erase.
            if (lists.empty()) shown.erase(panel->GetKeyName());
        }
        shown["image popup"] = ShownPopup(
            [this] { GetImageSelectPopupMenu().TrackPopup(*frame->GetOwnerDrawMenu(), QPoint(10, 10), frame); });
        shown["colour popup"] = ShownPopup([] { CPaletteDlg::GetInstance()->TrackContextMenu(kColorSelectPopupMenu); });
        // This command opens the pen width pop-up, so the walk runs while the command is being
        // carried out.
        shown["pen popup"] = ShownPopup([this] { ASSERT_TRUE(frame->SendCommand(33941)); });
        return shown;
    }
    // The handler is set before the pop-up opens, because it has to act while the menu is up. It
    // reads the lists and closes the menu without choosing an item, so no command runs.
    Lists ShownPopup(const std::function<void()>& open) {
        Lists lists;
        OnPopup([&lists](QMenu& popup) {
            Walk(&popup, lists);
            popup.close();
        });
        open();
        return lists;
    }

    // Compares all places and names the state in each failure. The first loop finds missing or
    // wrong lists; the second finds lists displayed where Expected has no row.
    void Check(const char* state) {
        SCOPED_TRACE(state);
        const std::map<std::string, Lists> shown = Shown();
        const std::map<std::string, Lists> expected = Expected();
        for (const auto& [place, lists] : expected)
            for (const auto& [first, items] : lists) {
                const auto where = shown.find(place);
                // A missing place or list is treated as empty, so it is reported as a difference
                // instead of making at throw.
                const std::vector<Item> seen =
                    where == shown.end() || !where->second.count(first) ? std::vector<Item>{} : where->second.at(first);
                EXPECT_EQ(seen, items) << place << " list " << first;
            }
        // The other direction: a list added to a menu or panel fails here until Expected gets a
        // row for it.
        for (const auto& [place, lists] : shown)
            for (const auto& [first, items] : lists)
                EXPECT_TRUE(expected.count(place) && expected.at(place).count(first))
                    << place << " holds list " << first << ", which no row of the table checks";
    }

    // One copy for each preset slot, filled in the constructor and written back in the destructor.
    std::array<CGridEditUnit, CGridEditUnitManager::kPresetCount> savedPresets;
    // Copied when the fixture is built, before the test body changes any setting.
    EngineSettings savedEngine = GetEngineSettings();
    // Set by the test before the first Check; Expected reads the recent palettes from here.
    std::vector<std::string> paletteFiles;
};

TEST_F(MenuLists, EveryListShowsItsEntriesWhereverItsMenuOpens) {
    // The first run serves only to find the settings folder. The program is then ended, so that
    // the second start reads the history files written in between.
    Start();
    const std::string settings = CIniFile::GetSettingsFolder();
    ASSERT_NO_FATAL_FAILURE(Quit());
    paletteFiles = {"/nowhere/a.pal", "/nowhere/b.pal", "/nowhere/c.pal"};
    WriteHistory(settings + "FileHistory.ini", "FileHistory", {"/nowhere/a.ruv", "/nowhere/b.ruv"});
    WriteHistory(settings + "GroupHistory.ini", "GroupHistory", {"/nowhere/a.rwg", "/nowhere/b.rwg"});
    // The three panel histories use the section name FileHistroy, while the two files above use
    // sections named like the file. The spelling is part of the data and has to stay as it is.
    WriteHistory(settings + "FloatWnd/Palette/Palette.ini", "FileHistroy", paletteFiles);
    WriteHistory(settings + "FloatWnd/CaptureFrame.ini", "FileHistroy", {"/nowhere/a.cap", "/nowhere/b.cap"});
    WriteHistory(settings + "FloatWnd/CaptureGroupFrame.ini", "FileHistroy", {"/nowhere/a.cgg", "/nowhere/b.cgg"});
    // Starts again with one document, so the window list has an entry and ActiveView has a window
    // to work on.
    Start({Document("first.ruv")});
    ASSERT_NE(ActiveWindow(), nullptr);
    ASSERT_NO_FATAL_FAILURE(BuildAllPanels());
    ASSERT_TRUE(frame->SendCommand(CommandFromToolIndex(kToolDrawFreeCurve)));
    GetEngineSettings().penSizePopupMenu = "1 2 4 8";
    // Customised pop-ups holding lists, one of them in a sub-menu.
    ASSERT_TRUE(GetImageSelectPopupMenu().SetCustomItems(
        Popup({ITEM(kPalettes), SubMenuItem("ファイル", {ITEM(kRecentPalettes)}), ITEM(kWindows), ITEM(kPresets)})));
    // The lists chosen here and for the image pop-up match their rows in Expected. A list added to
    // either pop-up needs a row there too.
    ASSERT_TRUE(GetColorSelectPopupMenu().SetCustomItems(
        Popup({ITEM(kRecentPalettes), SubMenuItem("登録", {ITEM(kRegisteredPalettes)}), ITEM(kPalettes)})));
    ASSERT_EQ(frame->GetPaletteEntries().GetCount(), 7) << "the built-in registered palettes";
    ASSERT_NO_FATAL_FAILURE(Check("as the program starts"));

    // Every list longer: windows, palettes with the second one edited, presets
    // registered later with a gap and one of them in use, new recent entries.
    app->OpenDocumentFile(Document("second.ruv", 2));
    app->OpenDocumentFile(Document("third.ruv", 3));
    ASSERT_EQ(frame->GetWindowBar()->GetViews().size(), 3u);
    // The commands act on the document opened last. Adding two palettes to its one gives three,
    // and the next command makes index 1 current, which moves the tick.
    ASSERT_TRUE(frame->SendCommand(33289));
    ASSERT_TRUE(frame->SendCommand(33289));
    ASSERT_TRUE(frame->SendCommand(kPalettes + 1));
    ASSERT_EQ(ActiveView().GetData().GetPaletteCount(), 3);
    // Slot 2 is left out, so ids and keys have to skip it. The titles become unit 2, unit 3 and
    // unit 5, each named after its size of slot plus 2.
    for (int i : {0, 1, 3}) {
        CGridEditUnit preset;
        preset.enabled = true;
        preset.title = "unit " + std::to_string(i + 2);
        preset.editUnit = preset.editUnit2 = CSize(i + 2, i + 2);
        GetGridEditUnitManager().SetPreset(i, preset);
    }
    // Applies the preset in slot 3, so the tick must be on "unit 5(&4)" and on no other preset.
    ASSERT_TRUE(frame->SendCommand(kPresets + 3));
    // The entries go straight into the histories after the menus were already opened once, so they
    // show only if each menu reads its list again when it opens.
    frame->GetGroupHistory().Add("/nowhere/c.rwg");
    CCaptureFrameDlg::GetInstance()->GetDocuments().GetRecentFiles().Add("/nowhere/c.cap");
    CCaptureGroupFrameDlg::GetInstance()->GetDocuments().GetRecentFiles().Add("/nowhere/c.cgg");
    ASSERT_NO_FATAL_FAILURE(Check("with every list longer"));
}

}  // namespace

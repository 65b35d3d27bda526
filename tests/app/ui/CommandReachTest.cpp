// Every command the program handles is offered to the user somewhere, every
// drop-down arrow opens items, every offered command has its own prompt and
// can be enabled in some state the user makes: checked on the real frame and
// its panels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "LatePanels.h"
#include "app/CCommandRouter.h"
#include "app/CConfigDlg.h"
#include "app/CDocTemplate.h"
#include "app/CGridEditUnitConfigDlg.h"
#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/CRuvo2ToolBar.h"
#include "app/CToneToolBar.h"
#include "app/MenuResource.h"
#include "app/ToolBarCommandTable.h"
#include "app/ToolBarLayoutFile.h"
#include "capture/CAnimationPlayer.h"
#include "capture/CAnimationPlayerImageWnd.h"
#include "capture/CCaptureBaseData.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureDataExportOption.h"
#include "capture/ICaptureHost.h"
#include "capture/ui/CAnimationPlayerDlg.h"
#include "capture/ui/CCaptureFrameDestDlg.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capturegroup/CCaptureGroupDocuments.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "capturegroup/CaptureGroupListCommands.h"
#include "capturegroup/ui/CCaptureGroupFrameDestDlg.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "capturegroup/ui/CCaptureGroupListWnds.h"
#include "controls/CDragListBox2.h"
#include "controls/CFloatingWnd.h"
#include "core/CIniFile.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2DataExportOption.h"
#include "core/CRuvo2Doc.h"
#include "core/ResourceFunctions.h"
#include "core/ui/DialogFunctions.h"
#include "engine/CImageEditor.h"
#include "engine/COnionskin.h"
#include "engine/EngineSettings.h"
#include "files/ui/CRuvo2FileDialog.h"
#include "layers/ui/CImageTipPaletteDlg.h"
#include "layers/ui/CPageDestDlg.h"
#include "palette/CPaletteEntryManager.h"
#include "palette/ui/CPaletteDlg.h"
#include "palette/ui/CPaletteFrameDlg.h"
#include "platform/CCmdUI.h"
#include "platform/Host.h"
#include "view/CGridEditUnit.h"
#include "view/CRuvo2View.h"
#include "view/ImageToolFactory.h"
#include "view/ui/CPositionDlg.h"

namespace {

using apptest::AppFrameTest;
using apptest::BuildLatePanels;
using apptest::DropDown;
using apptest::FindCommand;

// The command ids the program uses: its own range and the framework's.
constexpr std::pair<int, int> kIdRanges[] = {{32768, 34999}, {57344, 61699}};

// Tells whether an update rule said anything beyond the default "disabled"
// that a panel answers for commands that are not its own.
class ProbeCmdUI : public CCmdUI {
public:
    using CCmdUI::CCmdUI;
    void Enable(bool on) override { said = said || on; }
    void SetCheck(int) override { said = true; }
    void SetRadio(bool) override { said = true; }
    void SetText(const std::string&) override { said = true; }
    void RemoveItem() override { said = true; }
    bool said = false;
};

// A menu item that the menu sync turns into a run of items (first id to last).
struct Expansion {
    int first, last;
};
constexpr Expansion kExpansions[] = {
    {32920, 32939},  // recent image files (and the capture windows' recent files)
    {33622, 33641},  // recent work groups
    {33583, 33602},  // recent palette files
    {33603, 33618},  // registered palettes
    {33273, 33288},  // the document's palettes
    {33138, 33153},  // the numbered window list
    {33943, 33962},  // the pen-width list
};

// Ids handled but reached otherwise than by a menu, a tool bar or a key.
struct Allowed {
    int first, last;
    const char* reason;
};
constexpr Allowed kReachedOtherwise[] = {
    {33074, 33074, "the palette panel's second hide id; its menu offers the same as 61536"},
    {32855, 32855, "a button of the tool-bar command table, offered by the customisation alone"},
    {33421, 33421, "a button of the tool-bar command table, offered by the customisation alone"},
};

bool IsAllowed(int id) {
    return std::any_of(std::begin(kReachedOtherwise), std::end(kReachedOtherwise),
                       [id](const Allowed& a) { return id >= a.first && id <= a.last; });
}

std::vector<int> MenuResourceIds() {
    std::vector<int> ids;
    for (const auto& entry : std::filesystem::directory_iterator(apptest::SourceResources() / "MENU"))
        ids.push_back(std::stoi(entry.path().filename().string()));
    std::sort(ids.begin(), ids.end());
    return ids;
}

void CollectCommands(const std::vector<MenuItem>& items, std::set<int>& ids) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Command) ids.insert(item.id);
        if (item.kind == MenuItem::Popup) CollectCommands(item.items, ids);
    }
}

// Every command of every menu resource, with the runs the menu sync adds.
std::set<int> MenuCommands(const std::vector<int>& resources) {
    std::set<int> ids;
    for (int resource : resources) {
        std::vector<MenuItem> menus;
        EXPECT_TRUE(LoadMenuResource(resource, menus)) << resource;
        CollectCommands(menus, ids);
    }
    for (const Expansion& run : kExpansions)
        if (ids.count(run.first))
            for (int id = run.first; id <= run.last; ++id) ids.insert(id);
    return ids;
}

void CollectBar(const QToolBar* bar, std::set<int>& ids) {
    if (!bar) return;
    for (const QAction* action : bar->actions())
        if (const int id = action->data().toInt(); id > 0) ids.insert(id);
}

std::string Prompt(int id) { return LoadResourceString(id); }

class CommandReach : public AppFrameTest {
protected:
    void Open() {
        ASSERT_NO_FATAL_FAILURE(StartWithSample(window));
        BuildLatePanels(*frame);
    }

    // Ids whose handler or update rule lives in the frame, the view or a panel.
    std::set<int> HandledCommands() {
        std::set<int> ids;
        CRuvo2View& view = window->GetView();
        for (const auto& [first, last] : kIdRanges)
            for (int id = first; id <= last; ++id) {
                if (frame->GetCommands().HasCommand(id) || view.HasCommand(id)) ids.insert(id);
                for (CFloatingWnd* panel : CFloatingWnd::GetPanels()) {
                    ProbeCmdUI probe(id);
                    panel->UpdateCommandUI(probe);
                    if (probe.said) ids.insert(id);
                }
            }
        return ids;
    }
    // Ids of the buttons and boxes of the frame's and the panels' bars as they start.
    std::set<int> ToolBarCommands() {
        std::set<int> ids;
        // The customisation dialogs offer the combo boxes of their context.
        for (const ToolBarCommand& row : GetToolBarCommandTable())
            if ((row.flags & kCombo) && row.context != 0) ids.insert(row.id);
        for (int i = 0; frame->GetToolBar(i); ++i) CollectBar(frame->GetToolBar(i), ids);
        CollectBar(frame->GetToneToolBar(), ids);
        for (CFloatingWnd* panel : CFloatingWnd::GetPanels())
            for (const QToolBar* bar : panel->GetToolBars()) CollectBar(bar, ids);
        return ids;
    }
    bool HasDefaultKey(int id) { return !frame->GetAccelerator().GetCommandKeyText(id, false).empty(); }
    // Quits, leaving the first user bar holding the buttons for the next start.
    void QuitWithUserBar(const std::vector<int>& buttons) {
        const std::string folder = CIniFile::GetSettingsFolder();
        ASSERT_NO_FATAL_FAILURE(Quit());
        std::filesystem::create_directories(folder + "CustomToolBar");
        ASSERT_TRUE(
            WriteToolBarLayout(folder + "CustomToolBar/UserToolBar1.dat", {"ユーザー定義ツールバー1", buttons}));
    }

    CRuvo2ViewWnd* window = nullptr;
};

TEST_F(CommandReach, EveryHandledCommandIsInAMenuAToolBarOrAKey) {
    Open();
    const std::set<int> menus = MenuCommands(MenuResourceIds()), bars = ToolBarCommands();
    std::vector<int> unreachable;
    for (int id : HandledCommands())
        if (!menus.count(id) && !bars.count(id) && !HasDefaultKey(id) && !IsAllowed(id)) unreachable.push_back(id);
    EXPECT_EQ(unreachable, std::vector<int>{});
}

// The buttons of the tool-bar command table that no menu offers each have a
// handler, and the printer set-up is offered in both File menus.
TEST_F(CommandReach, TheTableOnlyButtonsAndThePrinterSetUpAreEnabled) {
    constexpr int kCloseAllButton = 32855, kPaletteConfig = 33421, kPrinterSetup = 57606;
    Start();
    EXPECT_TRUE(frame->GetRouter().IsEnabled(kPaletteConfig));
    EXPECT_TRUE(frame->GetRouter().IsEnabled(kPrinterSetup));
    EXPECT_FALSE(frame->GetRouter().IsEnabled(kCloseAllButton)) << "nothing to close";
    ASSERT_NO_FATAL_FAILURE(Quit());
    Open();
    for (int id : {kCloseAllButton, kPaletteConfig, kPrinterSetup}) EXPECT_TRUE(frame->GetRouter().IsEnabled(id)) << id;
    EXPECT_TRUE(frame->SendCommand(kCloseAllButton));
    EXPECT_EQ(app->GetDocTemplate()->GetFrameCount(), 0) << "nothing modified: closed without a question";
    bool configured = false;
    OnModal<CConfigDlg>([&configured](CConfigDlg& dialog) {
        configured = true;
        dialog.reject();
    });
    EXPECT_TRUE(frame->SendCommand(kPaletteConfig));
    EXPECT_TRUE(configured);
}

// A 256-colour document: the chip mode needs one.
std::string WriteFullPaletteDocument(const std::string& path) {
    return apptest::WriteBlankDocument(path, 24, 16, 8, 256);
}

// The bars of the frame and the panels that carry the command as a button.
std::vector<CRuvo2ToolBar*> BarsWith(CMainFrame& frame, int id) {
    std::vector<CRuvo2ToolBar*> bars;
    const auto take = [&](QToolBar* bar) {
        if (auto* own = dynamic_cast<CRuvo2ToolBar*>(bar); own && own->GetButton(id)) bars.push_back(own);
    };
    for (int i = 0; frame.GetToolBar(i); ++i) take(frame.GetToolBar(i));
    for (CFloatingWnd* panel : CFloatingWnd::GetPanels())
        for (QToolBar* bar : panel->GetToolBars()) take(bar);
    return bars;
}

int EnabledItems(const QMenu* menu) {
    int count = 0;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator() && !action->menu() && action->isEnabled()) ++count;
    return count;
}

std::vector<int> DropDownCommands() {
    std::vector<int> ids;
    for (const ToolBarCommand& row : GetToolBarCommandTable())
        if (row.flags & kDropDown) ids.push_back(row.id);
    return ids;
}

TEST_F(CommandReach, EveryDropDownArrowOpensEnabledItemsWhereverItsButtonStands) {
    const std::string document = WriteFullPaletteDocument(dir.File("full.ruv"));
    Start({document});
    BuildLatePanels(*frame);
    // The drop-downs no default bar carries go on the first user bar, as the user would put them.
    std::vector<int> elsewhere;
    for (int id : DropDownCommands())
        if (BarsWith(*frame, id).empty()) elsewhere.push_back(id);
    ASSERT_NO_FATAL_FAILURE(QuitWithUserBar(elsewhere));
    Start({document});
    ASSERT_NE(ActiveWindow(), nullptr);
    BuildLatePanels(*frame);
    // A state in which each family has something to offer: a step to undo and
    // one to redo, two layers to merge, an image on the clipboard, the player
    // showing the view.
    ASSERT_TRUE(frame->SendCommand(33064));
    ASSERT_TRUE(frame->SendCommand(33381));
    ASSERT_TRUE(frame->SendCommand(57643));
    ASSERT_TRUE(frame->SendCommand(33215));
    ASSERT_TRUE(frame->SendCommand(32946));
    QApplication::processEvents();

    for (int id : DropDownCommands()) {
        const std::vector<CRuvo2ToolBar*> bars = BarsWith(*frame, id);
        ASSERT_FALSE(bars.empty()) << id;
        for (CRuvo2ToolBar* bar : bars) {
            QMenu* menu = bar->GetButton(id)->menu();
            ASSERT_NE(menu, nullptr) << id;
            emit menu->aboutToShow();
            EXPECT_GT(EnabledItems(menu), 0) << id << " on " << bar->windowTitle().toStdString();
        }
    }
}

// The sub-menus of the popup resource that the program opens: the drop-downs'
// and the context menus of the image, the lists, the window bar and the
// pen-width, colour-depth and grid-preset popups.
TEST_F(CommandReach, EverySubMenuOfThePopupResourceThatIsOpenedHasItems) {
    std::set<int> opened = {3, 4, 9, 11, 14, 17, 18, 19, 20, 21, 22, 23, 24, 26, 27, 29, 30, 31, 32};
    for (int id : DropDownCommands()) opened.insert(GetDropDownMenuPosition(id));
    std::vector<MenuItem> popups;
    ASSERT_TRUE(LoadMenuResource(kDropDownMenuResource, popups));
    for (int position : opened) {
        ASSERT_LT(size_t(position), popups.size());
        std::set<int> ids;
        CollectCommands(popups[size_t(position)].items, ids);
        EXPECT_FALSE(ids.empty()) << position << " " << popups[size_t(position)].text;
    }
}

// Runs of one command per list position, and the same command in the tool
// sets of several windows: ids that may share their prompt.
const std::vector<std::set<int>>& SameCommandFamilies() {
    static const std::vector<std::set<int>> families = [] {
        std::vector<std::set<int>> all;
        const auto run = [&](int first, int last) {
            std::set<int> ids;
            for (int id = first; id <= last; ++id) ids.insert(id);
            all.push_back(ids);
        };
        for (const Expansion& expansion : kExpansions) run(expansion.first, expansion.last);
        run(33118, 33127);              // undo to a step of the list
        run(33128, 33137);              // redo to a step of the list
        run(33526, 33545);              // the grid and edit-unit presets
        all.push_back({57643, 33075});  // the palette panel's undo is the view's
        all.push_back({57644, 33076});
        // The loupe, hand, move, edit-unit, free-curve and normal tools of the image windows.
        for (std::set<int> tools : std::vector<std::set<int>>{{32883, 33825},
                                                              {33195, 33686, 33751},
                                                              {32884, 33826},
                                                              {33196, 33688, 33753},
                                                              {33754, 33824},
                                                              {33011, 33755, 33827},
                                                              {33912, 33913, 33914},
                                                              {33197, 33671},
                                                              {33194, 33931}})
            all.push_back(tools);
        all.push_back({33800, 33925});  // take-in starts in the capture and the capture-group window
        return all;
    }();
    return families;
}

bool SameCommand(const std::vector<int>& ids) {
    for (const std::set<int>& family : SameCommandFamilies())
        if (std::all_of(ids.begin(), ids.end(), [&](int id) { return family.count(id) > 0; })) return true;
    return false;
}

using CommandPrompts = apptest::AppTest;

TEST_F(CommandPrompts, EveryOfferedCommandHasAPromptAndATipOfItsOwn) {
    std::set<int> ids = MenuCommands(MenuResourceIds());
    for (const ToolBarCommand& row : GetToolBarCommandTable()) ids.insert(row.id);

    std::map<std::string, std::vector<int>> byText;
    for (int id : ids) {
        const std::string text = Prompt(id);
        const size_t lineBreak = text.find('\n');
        EXPECT_TRUE(lineBreak != std::string::npos && lineBreak > 0 && lineBreak + 1 < text.size())
            << id << " needs a prompt and a tip: \"" << text << "\"";
        if (!text.empty()) byText[text].push_back(id);
    }
    for (const auto& [text, shared] : byText) {
        if (shared.size() > 1) {
            EXPECT_TRUE(SameCommand(shared))
                << "\"" << text << "\" is the prompt of " << ::testing::PrintToString(shared);
        }
    }
}

// What the drop-downs of the panels' and the frame's buttons hold, and that a
// chosen item runs where the button stands.
class DropDownFamilies : public CommandReach {
protected:
    void OpenFull() {
        Start({WriteFullPaletteDocument(dir.File("full.ruv"))});
        window = ActiveWindow();
        ASSERT_NE(window, nullptr);
    }
    static QMenu* DropDownOnPanel(CFloatingWnd* panel, int id) {
        for (QToolBar* bar : panel->GetToolBars())
            if (QMenu* menu = DropDown(bar, id)) return menu;
        return nullptr;
    }
    static QStringList Texts(const QMenu* menu) {
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text().section(QChar('\t'), 0, 0));
        return texts;
    }
};

TEST_F(DropDownFamilies, PaletteAddPlacesTheNewPaletteFromThePanelAndTheFramePanel) {
    OpenFull();
    CRuvo2Data& data = window->GetView().GetData();
    // Each panel picks another default place from the sub-menu; the last one restores the first default.
    const std::pair<CFloatingWnd*, int> panels[] = {{CPaletteDlg::GetInstance(), 33435},
                                                    {CPaletteFrameDlg::GetInstance(), 33438}};
    for (const auto& [panel, place] : panels) {
        ASSERT_NE(panel, nullptr);
        QMenu* add = DropDownOnPanel(panel, 33289);
        ASSERT_NE(add, nullptr) << panel->GetKeyName();
        ASSERT_EQ(Texts(add), (QStringList{"最初へ追加(&F)", "編集パレットの前へ追加(&P)", "編集パレットの次へ追加(&N)",
                                           "最後へ追加(&L)", "-", "デフォルト設定(&S)"}));
        QMenu* defaults = apptest::SubMenu(add, "デフォルト設定(&S)");
        ASSERT_NE(defaults, nullptr);
        for (int id : {33435, 33436, 33437, 33438}) ASSERT_NE(FindCommand(defaults, id), nullptr) << id;
        // A choice in the sub-menu reaches the panel, and the panel's rule ticks it when the arrow opens again.
        FindCommand(defaults, place)->trigger();
        add = DropDownOnPanel(panel, 33289);
        defaults = apptest::SubMenu(add, "デフォルト設定(&S)");
        ASSERT_NE(defaults, nullptr);
        for (int id : {33435, 33436, 33437, 33438})
            EXPECT_EQ(FindCommand(defaults, id)->isChecked(), id == place) << panel->GetKeyName() << " " << id;
        QAction* last = FindCommand(add, 33270);
        ASSERT_TRUE(last->isEnabled()) << panel->GetKeyName();
        const int palettes = data.GetPaletteCount();
        last->trigger();
        EXPECT_EQ(data.GetPaletteCount(), palettes + 1) << panel->GetKeyName();
    }
}

TEST_F(DropDownFamilies, PlayerSpeedAndTileDropDownsSetThePlayer) {
    OpenFull();
    ASSERT_TRUE(frame->SendCommand(32946));
    QApplication::processEvents();
    CAnimationPlayerDlg* player = CAnimationPlayerDlg::GetInstance();
    ASSERT_NE(player, nullptr);
    QMenu* speed = DropDownOnPanel(player, 33712);
    ASSERT_NE(speed, nullptr);
    ASSERT_EQ(Texts(speed), (QStringList{"50％(&5)", "100％(&1)", "200％(&2)", "-", "スピードバー範囲の設定(&C)...",
                                         "IEのGIF再生速度をエミュレート(&G)"}));
    ASSERT_TRUE(FindCommand(speed, 33714)->isEnabled());
    FindCommand(speed, 33714)->trigger();
    EXPECT_EQ(player->GetPlayer().GetSpeed(), 50);
    emit speed->aboutToShow();
    EXPECT_TRUE(FindCommand(speed, 33714)->isChecked());

    QMenu* tile = DropDownOnPanel(player, 33691);
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(Texts(tile), (QStringList{"タイル表示(&E)", "-", "通常のタイル(&N)", "ひし形（クォーター）用のタイル(&Q)",
                                        "-", "最低回数設定(&C)..."}));
    ASSERT_TRUE(FindCommand(tile, 33775)->isEnabled());
    FindCommand(tile, 33775)->trigger();
    EXPECT_TRUE(player->GetImageWnd().GetTiles()) << "a tile kind turns the tiles on";
    EXPECT_EQ(player->GetImageWnd().GetTileKind(), CAnimationPlayerImageWnd::kTileDiamond);
}

TEST_F(DropDownFamilies, ChipModeDropDownTurnsTheChipModeOn) {
    OpenFull();
    ASSERT_NO_FATAL_FAILURE(QuitWithUserBar({33667}));
    OpenFull();
    QMenu* chip = DropDown(frame->GetToolBar(7), 33667);
    ASSERT_NE(chip, nullptr);
    ASSERT_EQ(Texts(chip), (QStringList{"チップモードを使用する(&T)", "チップ毎のパレット設定(&P)...", "-",
                                        "別パレット混入部分を補正(&A)", "別パレット混入部分を選択(&S)"}));
    ASSERT_TRUE(FindCommand(chip, 33667)->isEnabled());
    EXPECT_FALSE(FindCommand(chip, 33669)->isEnabled()) << "chip mode is off";
    FindCommand(chip, 33667)->trigger();
    EXPECT_TRUE(window->GetView().GetData().IsChipMode());
    emit chip->aboutToShow();
    EXPECT_TRUE(FindCommand(chip, 33669)->isEnabled());
}

// Offered ids that the states below leave grey, each with its reason.
constexpr Allowed kGreyInTheseStates[] = {
    {33574, 33575, "TWAIN: no source manager on this system, so choosing and taking in stay disabled"},
};

bool IsGreyInTheseStates(int id) {
    return std::any_of(std::begin(kGreyInTheseStates), std::end(kGreyInTheseStates),
                       [id](const Allowed& a) { return id >= a.first && id <= a.last; });
}

// A 16-colour document saved after an export, which it remembers.
std::string WriteExportedDocument(const std::string& path) {
    apptest::WriteSampleDocument(path);
    CRuvo2Data data;
    EXPECT_TRUE(CSerializerImageRuvo2().Read(path, data, false));
    data.GetExportOption().m_kind = 200;
    data.GetExportOption().m_path = "/nowhere/merged.png";
    EXPECT_TRUE(CSerializerImageRuvo2().Write(path, data));
    return path;
}

// The state an update rule leaves: as the item was (enabled) unless the rule
// says otherwise, and never while the rule takes the item out of its menu.
class EnableProbe : public CCmdUI {
public:
    explicit EnableProbe(int id) : CCmdUI(id) {}
    void Enable(bool enable) override { on = enable; }
    void RemoveItem() override { removed = true; }
    bool Enabled() const { return on && !removed; }

private:
    bool on = true;
    bool removed = false;
};

// Walks states a user makes and notes every offered command that some owner
// enables in one of them, asked as the program asks: the frame's router (the
// view, its frame, the main frame, the application) for the frame's menus,
// bars and keys; each panel's rules for its own menu and bars; a box on a bar
// by its own enabled state.
class OfferedCommands : public CommandReach {
protected:
    void Sweep() {
        QApplication::processEvents();
        for (const auto& [first, last] : kIdRanges)
            for (int id = first; id <= last; ++id)
                if (offered.count(id) && !enabled.count(id) && IsEnabledSomewhere(id)) enabled.insert(id);
        for (QToolBar* bar : AllBars())
            for (QAction* action : bar->actions())
                if (auto* box = qobject_cast<QWidgetAction*>(action); box && box->defaultWidget())
                    if (const int id = action->data().toInt(); offered.count(id) && box->defaultWidget()->isEnabled())
                        enabled.insert(id);
    }
    bool IsEnabledSomewhere(int id) {
        EnableProbe routed(id);
        frame->GetRouter().Update(routed);
        if (routed.Enabled()) return true;
        for (CFloatingWnd* panel : CFloatingWnd::GetPanels()) {
            EnableProbe probe(id);
            panel->UpdateCommandUI(probe);
            if (probe.Enabled()) return true;
        }
        return false;
    }
    std::vector<QToolBar*> AllBars() {
        std::vector<QToolBar*> bars{frame->GetToneToolBar()};
        for (int i = 0; frame->GetToolBar(i); ++i) bars.push_back(frame->GetToolBar(i));
        for (CFloatingWnd* panel : CFloatingWnd::GetPanels())
            for (QToolBar* bar : panel->GetToolBars()) bars.push_back(bar);
        return bars;
    }
    // A modal dialog's rules, asked for the commands of its own menu and bars.
    void SweepDialog(QDialog& dialog, CUpdateCommandUI& rules) {
        for (const QAction* action : dialog.findChildren<QAction*>()) {
            const int id = action->data().toInt();
            EnableProbe probe(id);
            if (offered.count(id)) rules.UpdateCommandUI(&probe);
            if (offered.count(id) && probe.Enabled()) enabled.insert(id);
        }
    }

    // Full recent lists of images, work groups and palette files, and user
    // bars with a button each, written while the program is not running.
    static void FillSettings(const std::string& folder) {
        const auto fill = [&folder](const char* file, const char* section, const char* extension) {
            std::filesystem::create_directories(std::filesystem::path(folder + file).parent_path());
            std::ofstream ini(folder + file);
            ini << "[" << section << "]\nShowMax=20\nDataSize=20\n";
            for (int i = 0; i < 20; ++i)
                ini << "Path_" << (i < 10 ? "0" : "") << i << "=/nowhere/file" << i << extension << "\n";
        };
        fill("FileHistory.ini", "FileHistory", ".ruv");
        fill("GroupHistory.ini", "GroupHistory", ".rwg");
        fill("FloatWnd/Palette/Palette.ini", "FileHistroy", ".pal");
        for (const char* bar : {"CustomToolBar/UserToolBar", "FloatWnd/Palette/UserToolBar"})
            for (int i = 1; i <= 5; ++i) {
                const std::string path = folder + bar + std::to_string(i) + ".dat";
                std::filesystem::create_directories(std::filesystem::path(path).parent_path());
                ASSERT_TRUE(WriteToolBarLayout(path, {"ユーザー定義ツールバー" + std::to_string(i), {57643}}));
            }
    }
    // Every grid preset registered.
    static void RegisterGridPresets() {
        CGridEditUnit preset;
        preset.enabled = true;
        for (int i = 0; i < CGridEditUnitManager::kPresetCount; ++i) {
            preset.title = std::to_string(i);
            GetGridEditUnitManager().SetPreset(i, preset);
        }
    }
    void Activate(const std::string& path) {
        for (QMdiSubWindow* sub : frame->GetClient()->subWindowList()) {
            frame->GetClient()->setActiveSubWindow(sub);
            if (ActiveWindow() && ActiveWindow()->GetView().GetDocument().GetPathName() == path) break;
        }
        window = ActiveWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->GetView().GetDocument().GetPathName(), path);
    }
    void Send(const std::string& state, std::initializer_list<int> ids) {
        for (int id : ids) EXPECT_TRUE(frame->SendCommand(id)) << state << " " << id;
    }
    void SendIfEnabled(std::initializer_list<int> ids) {
        for (int id : ids)
            if (frame->GetRouter().IsEnabled(id)) {
                EXPECT_TRUE(frame->SendCommand(id)) << id;
            }
    }
    // The document as opened; with two layers on its page; with two pages of
    // two layers, pixels, layers, pages, colours and palettes selected, the
    // pixels, layers or page copied, colour ranges in use (indexed images) and
    // a step undone; then its lists unselected on the last page; then its
    // first page, layer, palette and colour range with the pixels selected.
    void Edit(const std::string& state) {
        Sweep();
        Send(state, {33064});
        Sweep();
        Send(state, {33381, 33064, 32978, 57634, 33215, 33289, 32845, 33078, 33447, 33062, 33368});
        SendIfEnabled({33859, 33865, 33865});
        Send(state, {33064, 57643});
        Sweep();
        for (int copy : {34058, 34060, 57634}) {
            Send(state, {copy});
            Sweep();
        }
        SendIfEnabled({33369, 33063, 33448});
        Sweep();
        SendIfEnabled({33372, 33059, 33439, 33867});
        Send(state, {32978});
        Sweep();
    }
    // As many steps undone as the redo list shows.
    void TenStepsUndone() {
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(frame->SendCommand(33064));
        // The history window lists them, its last row a command to comment.
        ASSERT_TRUE(frame->SendCommand(32879));
        Sweep();
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(frame->SendCommand(57643));
        Sweep();
    }
    // As many palettes and registered palettes as the menus list, the palette
    // panel's colour swap; chip mode with the chip palette dialog open.
    void PalettesAndChips() {
        for (int i = 0; i < 16; ++i) ASSERT_TRUE(frame->SendCommand(33270));
        std::vector<CPaletteEntryManager::EntryInfo> entries;
        for (int i = 0; i < 16; ++i)
            entries.push_back({"p" + std::to_string(i), "/nowhere/p" + std::to_string(i) + ".pal"});
        ASSERT_TRUE(frame->GetPaletteEntries().Replace(entries));
        CPaletteDlg::GetInstance()->OnCommand(32944);
        Sweep();
        ASSERT_TRUE(frame->SendCommand(33667));
        Sweep();
        bool chipDialog = false;
        OnModal<CImageTipPaletteDlg>([&](CImageTipPaletteDlg& dialog) {
            chipDialog = true;
            SweepDialog(dialog, dialog);
            dialog.reject();
        });
        ASSERT_TRUE(frame->SendCommand(33669));
        EXPECT_TRUE(chipDialog);
        ASSERT_TRUE(frame->SendCommand(CPositionDlg::ID_VIEW_POSITION));
        ASSERT_NE(frame->GetPositionDlg(), nullptr);
        frame->GetPositionDlg()->OnCommand(CPositionDlg::ID_TOOL_ROUPE);
        Sweep();
    }
    // The line tool with a pen effect and a pen-width list as long as its
    // menu, the free-curve tool, the onion skin of chosen pages and of a
    // picture, a remembered and then a maximised window.
    void ToolsAndWindows() {
        ASSERT_TRUE(frame->SendCommand(CommandFromToolIndex(kToolDrawLine)));
        Send("line tool", {34081, 33156});
        GetEngineSettings().penSizePopupMenu = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20";
        Sweep();
        ASSERT_TRUE(frame->SendCommand(CommandFromToolIndex(kToolDrawFreeCurve)));
        Sweep();
        COnionskin* onion = window->GetView().GetImageEditor()->GetOnionskin();
        onion->SelectMode(COnionskin::kModePageCustom);
        Sweep();
        const std::string picture = dir.File("ghost.png");
        ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(picture)));
        bool asked = false;
        OnModal<CRuvo2FileDialog>([&](CRuvo2FileDialog& dialog) {
            asked = true;
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.IsStarted(); }));
            dialog.GetNameEdit()->setText(QString::fromStdString(picture));
            QTest::mouseClick(qobject_cast<QPushButton*>(GetDlgItem(&dialog, IDOK)), Qt::LeftButton);
        });
        onion->SelectMode(COnionskin::kModeImage);
        ASSERT_TRUE(asked);
        Sweep();
        host.Answer(IDYES);
        ASSERT_TRUE(frame->SendCommand(34062));
        Sweep();
        ASSERT_TRUE(frame->SendCommand(33894));
        Sweep();
    }
    // The grid-preset dialog's context menu as it opens, then again with a preset copied from it.
    void GridPresetMenu() {
        bool shown = false;
        OnModal<CGridEditUnitConfigDlg>([&](CGridEditUnitConfigDlg& dialog) {
            shown = true;
            CDragListBox2* list = dialog.GetList();
            const QPoint item = list->visualItemRect(list->item(0)).center();
            for (bool copy : {true, false}) {
                bool opened = false;
                OnPopup([&](QMenu& menu) {
                    opened = true;
                    for (QAction* action : CommandActions(&menu))
                        if (const int id = action->data().toInt(); offered.count(id) && action->isEnabled())
                            enabled.insert(id);
                    if (QAction* copyItem = FindCommand(&menu, 34108); copy && copyItem) {
                        menu.setActiveAction(copyItem);
                        QTest::keyClick(&menu, Qt::Key_Return);
                    } else {
                        menu.close();
                    }
                });
                QTest::mousePress(list->viewport(), Qt::RightButton, {}, item);
                QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, item);
                EXPECT_TRUE(opened);
            }
            dialog.reject();
        });
        ASSERT_TRUE(frame->SendCommand(33082));
        EXPECT_TRUE(shown);
    }
    // The player playing the pages; sixteen windows for the window list.
    void PlayerAndWindowList() {
        ASSERT_TRUE(frame->SendCommand(CAnimationPlayerDlg::ID_VIEW_PLAYER));
        CAnimationPlayerDlg& player = *CAnimationPlayerDlg::GetInstance();
        player.OnCommand(CAnimationPlayerDlg::ID_SOURCE_PAGE);
        ASSERT_TRUE(frame->SendCommand(33692));
        ASSERT_TRUE(player.GetPlayer().IsPlaying());
        Sweep();
        while (frame->GetClient()->subWindowList().size() < 16) ASSERT_TRUE(frame->SendCommand(33548));
        Sweep();
    }
    // The window shown with three rectangles of the view taken in.
    void TakeIn(CFloatingWnd& dlg) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.IsOnScreen(); }));
        DragCells(*window, {2, 3}, {9, 7});
        DragCells(*window, {12, 1}, {15, 4});
        DragCells(*window, {0, 8}, {5, 12});
    }
    // Three frames taken in on a fixed canvas; all selected, copied and a
    // step undone; a second pattern; the first pattern and frame.
    void CaptureDocument() {
        CCaptureFrameDlg& capture = *frame->GetCaptureFrameDlg();
        ASSERT_TRUE(frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
        capture.GetDocuments().SetActiveCaptureList(CaptureListKind::frame);
        ASSERT_TRUE(capture.OnCommand(CCaptureFrameDlg::ID_TAKE_IN));
        ASSERT_NO_FATAL_FAILURE(TakeIn(capture));
        CCaptureFrameDestDlg::GetInstance()->OnCommand(34019);
        RememberExport(capture.GetCurrentData().GetExportOption());
        Sweep();
        for (int id : {33810, 33794, int(CCaptureFrameDlg::ID_UNDO)}) capture.OnCommand(id);
        Sweep();
        capture.OnCommand(CCaptureFrameDlg::ID_ADD_PATTERN);
        Sweep();
        for (int id : {int(CCaptureFrameDlg::ID_PREV_PATTERN), int(CCaptureFrameDlg::ID_PREV_FRAME)})
            capture.OnCommand(id);
        Sweep();
    }
    // Three parts taken in; a second group, current, then both selected; a
    // part heading a part group, current in the part list; the sequences.
    void CaptureGroupDocument() {
        CCaptureGroupFrameDlg& group = *CCaptureGroupFrameDlg::GetInstance();
        ASSERT_TRUE(frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME));
        ASSERT_TRUE(group.OnCommand(CCaptureGroupFrameDlg::ID_TAKE_IN));
        ASSERT_NO_FATAL_FAILURE(TakeIn(group));
        RememberExport(group.GetDocuments().GetCurrentDocument().GetExportOption());
        Sweep();
        CCaptureGroupListWnd& groups = group.GetList(CaptureGroupListKind::group);
        QTest::mouseClick(&groups, Qt::LeftButton, Qt::NoModifier, CellCentre(groups, 0));
        group.OnCommand(33797);
        QTest::mouseClick(&groups, Qt::LeftButton, Qt::NoModifier, CellCentre(groups, 1));
        Sweep();
        QTest::mouseClick(&groups, Qt::LeftButton, Qt::NoModifier, CellCentre(groups, 0));
        QTest::mouseClick(&groups, Qt::LeftButton, Qt::ControlModifier, CellCentre(groups, 1));
        Sweep();
        CCaptureGroupGroup& first = *group.GetDocuments().GetCurrentGroupData()->GetGroup(0);
        ASSERT_GE(first.GetPartCount(), 3);
        first.GetPart(1)->SetGrouped(true);
        first.GetPart(2)->SetGrouped(true);
        first.GetPart(0)->SetGroupOpen(true);
        group.RefreshAll();
        CCaptureGroupListWnd& parts = group.GetList(CaptureGroupListKind::part);
        QTest::mouseClick(&groups, Qt::LeftButton, Qt::NoModifier, CellCentre(groups, 0));
        QTest::mouseClick(&parts, Qt::LeftButton, Qt::NoModifier, CellCentre(parts, 0));
        Sweep();
        group.OnCommand(CCaptureGroupFrameDlg::ID_SEQUENCE_MODE);
        Sweep();
    }
    // The document remembers an export, as one saved after exporting does.
    static void RememberExport(CCaptureDataExportOption& option) {
        option.m_kind = CCaptureDataExportOption::kGif;
        option.m_path = "/nowhere/walk.gif";
    }
    static QPoint CellCentre(CCaptureGroupListWnd& list, int item) {
        CRect r;
        EXPECT_TRUE(list.GetCellRect(r, item, 0));
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    std::set<int> offered, enabled;
};

// Every command a menu, a menu-sync run or a bar offers can be enabled: no
// item stays grey whatever the user does.
TEST_F(OfferedCommands, EveryOfferedCommandIsEnabledInSomeState) {
    Start();
    const std::string settings = CIniFile::GetSettingsFolder();
    ASSERT_NO_FATAL_FAILURE(Quit());
    ASSERT_NO_FATAL_FAILURE(FillSettings(settings));
    const std::string indexed = WriteExportedDocument(dir.File("indexed.ruv"));
    const std::string trueColour = apptest::WriteBlankDocument(dir.File("true.ruv"), 24, 16, 24, 256);
    const std::string full = WriteFullPaletteDocument(dir.File("full.ruv"));
    Start({indexed});
    BuildLatePanels(*frame);
    offered = MenuCommands(MenuResourceIds());
    for (int id : ToolBarCommands()) offered.insert(id);
    RegisterGridPresets();
    ASSERT_TRUE(frame->SendCommand(32855));
    Sweep();

    for (const std::string& path : {indexed, trueColour, full}) ASSERT_NE(app->OpenDocumentFile(path), nullptr) << path;
    ASSERT_TRUE(frame->SendCommand(CPaletteDlg::ID_VIEW_PALETTE));
    ASSERT_NO_FATAL_FAILURE(Activate(indexed));
    ASSERT_NO_FATAL_FAILURE(Edit("indexed"));
    ASSERT_NO_FATAL_FAILURE(TenStepsUndone());
    ASSERT_NO_FATAL_FAILURE(Activate(trueColour));
    ASSERT_NO_FATAL_FAILURE(Edit("true colour"));
    ASSERT_NO_FATAL_FAILURE(Activate(full));
    ASSERT_NO_FATAL_FAILURE(Edit("256 colours"));
    ASSERT_NO_FATAL_FAILURE(PalettesAndChips());
    ASSERT_NO_FATAL_FAILURE(Activate(indexed));
    ASSERT_NO_FATAL_FAILURE(ToolsAndWindows());
    ASSERT_NO_FATAL_FAILURE(GridPresetMenu());
    ASSERT_NO_FATAL_FAILURE(PlayerAndWindowList());
    ASSERT_NO_FATAL_FAILURE(Activate(indexed));
    ASSERT_NO_FATAL_FAILURE(CaptureDocument());
    ASSERT_NO_FATAL_FAILURE(CaptureGroupDocument());

    std::vector<int> grey, greyAsListed;
    for (int id : offered)
        if (!enabled.count(id)) (IsGreyInTheseStates(id) ? greyAsListed : grey).push_back(id);
    EXPECT_EQ(grey, std::vector<int>{});
    // Each listed id is offered and still grey: an entry that no longer applies goes.
    size_t listed = 0;
    for (const Allowed& a : kGreyInTheseStates) listed += size_t(a.last - a.first + 1);
    EXPECT_EQ(greyAsListed.size(), listed);
}

}  // namespace

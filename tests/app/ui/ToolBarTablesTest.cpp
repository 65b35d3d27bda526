#include <gtest/gtest.h>

#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <set>

#include "AppFixture.h"
#include "app/CRuvo2ToolBar.h"
#include "app/CToolBarManager.h"
#include "app/MenuResource.h"
#include "app/ToolBarCommandTable.h"
#include "app/ToolBarLayoutFile.h"
#include "app/ToolBarWrap.h"
#include "controls/CCommandImageList.h"
#include "core/DpiInfo.h"
#include "core/ResourceFunctions.h"

namespace {

using apptest::AppTest;

// Binary mode keeps line-end bytes as they are, which the byte-for-byte comparison needs. A file
// that cannot be opened gives an empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the file and closes it at the end of the statement, so it can be read back at once.
void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST(ToolBarCommandTable, RowsIdsAndImages) {
    const auto table = GetToolBarCommandTable();
    ASSERT_EQ(table.size(), 359u);
    std::set<int> ids;
    int dropDowns = 0, combos = 0;
    for (const ToolBarCommand& row : table) {
        // insert() reports false for an id that is already in the set, so a duplicate row fails
        // here.
        EXPECT_TRUE(ids.insert(row.id).second) << row.id;
        EXPECT_GE(row.image, 0);
        EXPECT_LE(row.image, 314);
        // The flag and the menu position are kept apart from each other; a drop-down row without a
        // position would have no menu to open.
        if (row.flags & kDropDown) {
            ++dropDowns;
            EXPECT_GE(GetDropDownMenuPosition(row.id), 0) << row.id;
        }
        if (row.flags & kCombo) {
            ++combos;
            ASSERT_NE(GetToolBarCombo(row.id), nullptr);
            // A combo box shows no icon, so its row keeps image 0.
            EXPECT_EQ(row.image, 0);
        }
    }
    EXPECT_EQ(dropDowns, 15);
    EXPECT_EQ(combos, 7);
    // The search returns the row's index, or -1 for an id without a row. The separator's 0 has
    // none; 358 below is the last of the 359 rows.
    EXPECT_EQ(FindToolBarCommand(0), -1);
    EXPECT_EQ(FindToolBarCommand(61536), 0);
    EXPECT_EQ(FindToolBarCommand(33928), 358);
    EXPECT_EQ(FindToolBarCommand(12345), -1);
    EXPECT_EQ(GetToolBarCombo(33326)->width, 140);
}

using CommandStrings = AppTest;

TEST_F(CommandStrings, EveryCommandOfTheTableHasPromptAndTip) {
    for (const ToolBarCommand& row : GetToolBarCommandTable()) {
        const std::string text = LoadResourceString(row.id);
        // The string holds the prompt, a line break and the tip. Both must have text: in "ab\ncd"
        // the break is at 2, which is above 0, and 3 is below the length 5.
        const size_t lineBreak = text.find('\n');
        ASSERT_NE(lineBreak, std::string::npos) << row.id;
        EXPECT_GT(lineBreak, 0u) << row.id;
        EXPECT_LT(lineBreak + 1, text.size()) << row.id;
    }
}

// A screen resolution, a scaling ratio and the icon cell expected for them.
struct DpiCase {
    int screenDpi;
    double ratio;
    QSize cell;
};

class CellsByDpi : public AppTest, public ::testing::WithParamInterface<DpiCase> {};

TEST_P(CellsByDpi, LoadedImageListHasTheCellSize) {
    // GetDpiInfo() gives a reference to the live settings, so a copy is needed to restore them at
    // the end.
    const DpiInfo saved = GetDpiInfo();
    SetDpiInfo(GetParam().screenDpi, GetParam().ratio);
    // The cells are computed while loading, so the new DPI shows in the list after this call.
    ASSERT_TRUE(CToolBarManager::Get().LoadImages());
    const CCommandImageList& list = GetCommandImageList();
    EXPECT_EQ(list.GetCellSize(), GetParam().cell);
    EXPECT_EQ(list.GetCount(), 320);
    EXPECT_EQ(list.GetImage(0).size(), GetParam().cell);
    EXPECT_EQ(GetComboItemHeight(), GetParam().cell.height() - 1);
    GetDpiInfo() = saved;
    // Loads once more with the restored DPI, so later tests do not inherit this case's cells.
    ASSERT_TRUE(CToolBarManager::Get().LoadImages());
}

// The cells grow faster than the DPI: twice 96 gives 39 x 36, not 32 x 30, because the cell also
// takes in the growth of the button border.
INSTANTIATE_TEST_SUITE_P(Dpi, CellsByDpi,
                         ::testing::Values(DpiCase{96, 1.0, {16, 15}}, DpiCase{120, 1.0, {21, 19}},
                                           DpiCase{144, 1.0, {27, 25}}, DpiCase{192, 1.0, {39, 36}}));

// At 192 DPI a 32 x 30 image gets a 39 x 36 cell. The extra 7 pixels across split into 3 left and
// 4 right, so the odd one goes right; the extra 6 down split evenly.
TEST(CommandIconMetrics, MarginsSplitTheExtraBorder) {
    const CommandIconMetrics at120 = ComputeCommandIconMetrics(QSize(16, 15), 120);
    // Buttons are the cell plus the 7 x 6 border.
    EXPECT_EQ(at120.cell + QSize(7, 6), QSize(28, 25));
    // One extra pixel cannot be halved, so the sum is checked and not the side it falls on.
    EXPECT_EQ(at120.left + at120.right, 1);
    EXPECT_EQ(at120.top + at120.bottom, 1);
    const CommandIconMetrics at192 = ComputeCommandIconMetrics(QSize(32, 30), 192);
    EXPECT_EQ(at192.cell, QSize(39, 36));
    EXPECT_EQ(at192.left, 3);
    EXPECT_EQ(at192.right, 4);
    EXPECT_EQ(at192.top, 3);
    EXPECT_EQ(at192.bottom, 3);
}

using DropDownMenus = AppTest;

// Parses the menu resource separately from the manager, so the titles it produces are compared
// with the source data.
TEST_F(DropDownMenus, EachDropDownOpensItsPositionOfMenu149) {
    const auto bytes = resources.GetResource(kDropDownMenuResource, "MENU");
    ASSERT_TRUE(bytes);
    std::vector<MenuItem> popups;
    ASSERT_TRUE(
        ParseMenuResource(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), popups));
    for (const ToolBarCommand& row : GetToolBarCommandTable()) {
        QMenu menu;
        const bool shown = CToolBarManager::Get().ShowDropDownMenu(&menu, row.id);
        // Checks both directions: a drop-down row shows a menu and any other row is refused.
        EXPECT_EQ(shown, (row.flags & kDropDown) != 0) << row.id;
        if (!shown) continue;
        const size_t position = size_t(GetDropDownMenuPosition(row.id));
        // Asserted because the position is used as an index right after.
        ASSERT_LT(position, popups.size());
        EXPECT_EQ(menu.title().toStdString(), popups[position].text) << row.id;
    }
    QMenu pen;
    EXPECT_FALSE(CToolBarManager::Get().ShowDropDownMenu(&pen, 33940));
}

class LayoutFile : public AppTest {
protected:
    // dir belongs to the base class and is therefore ready when this member is initialised.
    std::string path = dir.File("Bar.dat");
};

// The file is a two-byte caption length in bytes, the caption, a four-byte count and two-byte ids,
// low byte first. Here 40 E1 is 0xE140 = 57664, 00 00 the separator and 41 E1 is 57665. The
// strings are given explicit lengths because a zero byte would otherwise end them.
TEST_F(LayoutFile, Cp932CaptionRoundTripsByteForByte) {
    // "ツール" in code page 932, three ids, one separator.
    const std::string bytes = std::string("\x06\x00", 2) + "\x83\x63\x81\x5B\x83\x8B" +
                              std::string("\x03\x00\x00\x00", 4) + std::string("\x40\xE1\x00\x00\x41\xE1", 6);
    WriteBytes(path, bytes);
    ToolBarLayout layout;
    ASSERT_EQ(ReadToolBarLayout(path, layout), ToolBarLayoutRead::ok);
    EXPECT_EQ(layout.caption, "ツール");
    EXPECT_EQ(layout.ids, (std::vector<int>{57664, 0, 57665}));
    const std::string copy = dir.File("Copy.dat");
    ASSERT_TRUE(WriteToolBarLayout(copy, layout));
    // Comparing bytes also covers the caption's way from code page 932 to UTF-8 and back.
    EXPECT_EQ(ReadBytes(copy), bytes);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(LayoutFile, ACountBeyondTheIdsIsReportedAndChangesNothing) {
    WriteBytes(path,
               std::string("\x00\x00", 2) + std::string("\x05\x00\x00\x00", 4) + std::string("\x40\xE1\x41\xE1", 4));
    // Filled beforehand, so a partly read layout would show. The file promises five ids and holds
    // two.
    ToolBarLayout layout{"既定", {1, 2}};
    EXPECT_EQ(ReadToolBarLayout(path, layout), ToolBarLayoutRead::damaged);
    EXPECT_EQ(layout.caption, "既定");
    EXPECT_EQ(layout.ids, (std::vector<int>{1, 2}));
    EXPECT_EQ(host.boxes.size(), 1u);
    // A count that no file could hold is refused before anything is allocated.
    WriteBytes(path, std::string("\x00\x00", 2) + std::string("\xFF\xFF\xFF\xFF", 4));
    EXPECT_EQ(ReadToolBarLayout(path, layout), ToolBarLayoutRead::damaged);
    // A missing file has a result of its own and shows no message, so the box count rises from 1
    // to 2 through the damaged file alone.
    EXPECT_EQ(ReadToolBarLayout(dir.File("missing.dat"), layout), ToolBarLayoutRead::notOpened);
    EXPECT_EQ(host.boxes.size(), 2u);
}

TEST_F(LayoutFile, EmptyCaptionAndNoButtonsIsValid) {
    WriteBytes(path, std::string("\x00\x00\x00\x00\x00\x00", 6));
    // The old caption and id must be gone afterwards: an empty layout is a valid result and
    // replaces what was there.
    ToolBarLayout layout{"既定", {1}};
    ASSERT_EQ(ReadToolBarLayout(path, layout), ToolBarLayoutRead::ok);
    EXPECT_EQ(layout.caption, "");
    EXPECT_TRUE(layout.ids.empty());
}

TEST_F(LayoutFile, AFailedWriteLeavesTheOldFile) {
    ASSERT_TRUE(WriteToolBarLayout(path, ToolBarLayout{"旧", {57600}}));
    const std::string old = ReadBytes(path);
    // The length field has two bytes and holds at most 65535. The x characters alone would just
    // fit; the last character needs two more bytes in code page 932.
    EXPECT_FALSE(WriteToolBarLayout(path, ToolBarLayout{std::string(65535, 'x') + "あ", {57601}}));
    // Ids are stored in two bytes as well, and 70000 is above 65535.
    EXPECT_FALSE(WriteToolBarLayout(path, ToolBarLayout{"新", {70000}}));
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(host.boxes.size(), 2u);
    // A failed write must not leave its temporary file beside the target either.
    EXPECT_FALSE(std::filesystem::exists(dir.File("Bar_temporary_000.dat")));
}

}  // namespace

namespace {

using ToolBarCombos = apptest::AppTest;

// The manager keeps one list of boxes per command id across the bars, in the order they were made.
TEST_F(ToolBarCombos, OneKindInStepAcrossBarsAndARebuildTakesOnlyItsOwnBoxes) {
    CToolBarManager& manager = CToolBarManager::Get();
    ASSERT_TRUE(manager.LoadImages());
    QWidget owner;
    auto* first = new CRuvo2ToolBar(&owner);
    auto* second = new CRuvo2ToolBar(&owner);
    first->SetDefaults({33326, 0, 57600}, "一", {}, '1');
    ASSERT_TRUE(manager.SetupToolBar(*first, {33326, 0, 57600}, "一", false));
    ASSERT_TRUE(manager.SetupToolBar(*second, {33064, 33326, 33328}, "二", false));
    // A reference to the manager's own list, so it changes when a bar is rebuilt.
    auto& layers = manager.GetComboList(33326);
    ASSERT_EQ(layers.size(), 2u);
    for (const QPointer<QComboBox>& box : layers) box->addItems({"a", "b", "c"});
    manager.SetComboSelection(33326, 0);
    // The user picks in the second bar's box: that is the changed one.
    layers[1]->setCurrentIndex(2);
    // The second argument is the selection known so far. The first box still has 0, the second
    // differs with 2, and the differing one is returned.
    EXPECT_EQ(manager.GetChangedComboSelection(33326, 0), 2);
    manager.SetComboSelection(33326, 2);
    EXPECT_EQ(layers[0]->currentIndex(), 2);
    // Now no box differs from the given selection, so that selection itself comes back.
    EXPECT_EQ(manager.GetChangedComboSelection(33326, 2), 2);
    EXPECT_EQ(layers[0]->width(), 140);

    // Held by pointer, because the rebuild moves this box from index 1 to index 0: the first bar's
    // old box leaves the list and its new one is added at the end.
    QComboBox* kept = layers[1];
    ASSERT_TRUE(manager.RebuildToolBar(*first, false));
    // The first bar's box was replaced by a new one; the second bar's stayed.
    ASSERT_EQ(manager.GetComboList(33326).size(), 2u);
    EXPECT_EQ(manager.GetComboList(33326)[0], kept);
    EXPECT_EQ(manager.GetComboList(33326)[1]->parentWidget(), first);
    EXPECT_EQ(manager.GetComboList(33328).size(), 1u);
    // Separators and combo boxes are not counted as button commands.
    EXPECT_EQ(first->GetButtonCommands(), std::vector<int>{57600});
}

}  // namespace

namespace {

// n buttons of 23 x 22 pixels, as many to a row as the width holds (at least
// one); extra is a trailing width that the wrapping does not count.
class FakeBar : public IToolBarWrapper {
public:
    explicit FakeBar(int buttons, int extra = 0) : m_buttons(buttons), m_extra(extra) {}
    int Wrap(int width) override {
        ++wraps;
        // A width of 100 gives 100 / 23 = 4 buttons a row. A width of 10 would give 0, which the
        // lower bound raises to 1, so Rows() never divides by zero.
        m_perRow = std::max(1, std::min(m_buttons, width / 23));
        return Rows();
    }
    // Reports the result of the latest Wrap(). The extra width appears here but not in Wrap(), so
    // the two can disagree about how much room a row needs.
    WrapSize Measure() override { return {m_perRow * 23 + m_extra, Rows() * 22}; }
    // Rounds up: ten buttons at four a row are (10 + 3) / 4 = 3 rows.
    int Rows() const { return (m_buttons + m_perRow - 1) / m_perRow; }
    int PerRow() const { return m_perRow; }
    // Counts the calls, so a test can put a limit on the length of the search.
    int wraps = 0;

private:
    int m_buttons;
    int m_extra;
    int m_perRow = 1;
};

TEST(ToolBarWrap, ByWidthFindsTheNarrowestWrappingWithTheSameRows) {
    FakeBar bar(10);
    // 100 pixels hold 4 buttons: 3 rows; 4 a row is the narrowest with 3 rows.
    EXPECT_EQ(SizeToolBarByWidth(bar, 100), (WrapSize{92, 66}));
    EXPECT_EQ(bar.PerRow(), 4);
    FakeBar single(1);
    // The spare width is given back: a single button takes 23 pixels of the 500 offered.
    EXPECT_EQ(SizeToolBarByWidth(single, 500), (WrapSize{23, 22}));
}

TEST(ToolBarWrap, ByHeightComesToTheWantedHeightAndAlwaysEnds) {
    FakeBar bar(12);
    // 66 pixels are three rows of 22, which twelve buttons reach at four a row.
    EXPECT_EQ(SizeToolBarByHeight(bar, 66).cy, 66);
    // Taller than one column: the search ends, however the middle wraps.
    FakeBar tall(2);
    const WrapSize size = SizeToolBarByHeight(tall, 1000);
    EXPECT_LE(tall.wraps, 4);
    // Two buttons in one column are 44 high, the most this bar can reach, so the tall request ends
    // there.
    EXPECT_EQ(size, (WrapSize{23, 44}));
    // Lower than one row: the narrowest wrapping that gets there.
    FakeBar low(3);
    // One row of 22 is the lowest possible. Two a row would still need 44, so three a row, 69
    // wide, is the narrowest that gets there.
    EXPECT_EQ(SizeToolBarByHeight(low, 10), (WrapSize{69, 22}));
    // The middle width wraps exactly as the widest: it stops at once.
    FakeBar trailing(3, 40);
    // One row measures 3 * 23 + 40 = 109, yet any width from 69 up wraps the same way. A search
    // that waited for the measured width to change could go on without progress.
    EXPECT_EQ(SizeToolBarByHeight(trailing, 30), (WrapSize{109, 22}));
    EXPECT_EQ(trailing.wraps, 3);
}

}  // namespace

namespace {

using ToolBarButtons = apptest::AppTest;

TEST_F(ToolBarButtons, LargerIconsGetTheClassicBorderAndDialogSeparatorsAreNarrow) {
    const DpiInfo saved = GetDpiInfo();
    // Set before loading, because the icon cells and with them the button sizes come from the DPI
    // at that time.
    SetDpiInfo(120, 1.0);
    ASSERT_TRUE(CToolBarManager::Get().LoadImages());
    QDialog dialog;
    auto* bar = new CRuvo2ToolBar(&dialog);
    ASSERT_TRUE(CToolBarManager::Get().SetupToolBar(*bar, {57600, 0, 57601}, "", true));
    EXPECT_EQ(bar->iconSize(), QSize(21, 19));
    // The 21 x 19 cell plus the 7 x 6 border.
    EXPECT_EQ(bar->GetButton(57600)->size(), QSize(28, 25));
    // The second action is the 0 in the list, so this is the separator's widget.
    EXPECT_EQ(bar->widgetForAction(bar->actions()[1])->width(), 7);
    GetDpiInfo() = saved;
    ASSERT_TRUE(CToolBarManager::Get().LoadImages());
}

}  // namespace

// The customisable right-click popups: their file (read, written, refused
// when damaged), the menus they show, the editor's tree operations and drag,
// and the settings page that applies them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "AppFixture.h"
#include "PopupMenuItems.h"
#include "app/CConfigSheetPopupMenu.h"
#include "app/CPopupMenuCustomizeDlg.h"
#include "app/CPopupMenuData.h"
#include "controls/CFastSelectTreeCtrl.h"
#include "core/CIniFile.h"
#include "palette/ui/CPaletteDlg.h"
#include "view/ImageToolSettings.h"

namespace {

using apptest::AppFrameTest;
using apptest::AppTest;
using apptest::ItemList;
using apptest::SendMouse;
using apptest::SubMenuItem;
using ITEMLIST = CPopupMenuData::ITEMLIST;
using ITEM = CPopupMenuData::ITEM;
using Position = CPopupMenuCustomizeDlg::DropPosition;

// Separators count as items here: row 4 is one, and the cancel item is the last, row 17.
constexpr size_t kBuiltInImageItems = 18;
constexpr const char* kDamaged = "ポップアップメニューカスタマイズファイルが壊れています。";
// Shown for two refusals: dropping a sub-menu into itself, and nesting sub-menus too deep.
constexpr const char* kCannotMove = "その位置へは移動出来ません。";

// Builds the bytes of a popup file by hand, so that damaged files can be made as well. Each call
// returns the object for chaining; where a chain starts from the temporary of Header(), data has
// to be copied out within the same statement.
struct Bytes {
    std::vector<uint8_t> data;
    // The low byte goes first: 33092 is 0x8144 and is written as 44 81.
    Bytes& U16(uint16_t value) {
        data.push_back(uint8_t(value));
        data.push_back(uint8_t(value >> 8));
        return *this;
    }
    // The length in front counts bytes, not characters, and no terminating zero follows: "s"
    // becomes 01 00 73.
    Bytes& Text(const std::string& text) {
        U16(uint16_t(text.size()));
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
};

// The magic is 18 bytes with no terminating zero, so the version takes bytes 18 and 19 and the
// root's item count starts at byte 20.
Bytes Header(uint16_t version = 1) {
    Bytes bytes;
    const std::string magic = "RUVO2POPUPMENUDATA";
    bytes.data.assign(magic.begin(), magic.end());
    return bytes.U16(version);
}

// A root list of one command under `depth` nested sub-menus.
std::vector<uint8_t> Nested(int depth) {
    // Each level is a list of one item: count, sub-menu id and title, then the inner list. That
    // makes 2 + 2 + 3 = 7 bytes a level, so Nested(2) is 20 + 14 + 4 = 38 bytes long.
    Bytes bytes = Header();
    for (int i = 0; i < depth; ++i) bytes.U16(1).U16(CPopupMenuData::kSubMenu).Text("s");
    bytes.U16(1).U16(33092);
    return bytes.data;
}

// Read as binary, so no byte is translated on the way. A file that can't be opened gives an empty
// vector.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Separators are written as "-", so they keep their place and count as items; a sub-menu shows up
// as its title.
QStringList MenuTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Both trees of the editor keep the command id under Qt::UserRole in column 0, so this works for
// items of either one.
int CommandOf(const QTreeWidgetItem* item) { return item->data(0, Qt::UserRole).toInt(); }

// Walks the whole tree, each parent before its children, and returns the first match, or null when
// the command isn't there.
QTreeWidgetItem* FindItem(QTreeWidget* tree, int command) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (CommandOf(*it) == command) return *it;
    return nullptr;
}

// Looks at direct children only; a nested sub-menu appears as the single id kSubMenu.
std::vector<int> Commands(const QTreeWidgetItem* parent) {
    std::vector<int> commands;
    for (int i = 0; i < parent->childCount(); ++i) commands.push_back(CommandOf(parent->child(i)));
    return commands;
}

class PopupMenu : public AppTest {
protected:
    // The root folder has to be set before Setup, which looks for the popup's file under it. In
    // the test's own folder there is none yet, so each test starts from the built-in popup.
    PopupMenu() {
        CIniFile::SetRootFolder(dir.File("ini"));
        popup.Setup("ImageSelect.dat", 3, 129);
    }
    // The root folder is static and outlives the fixture, so it is set back for the tests that
    // follow.
    ~PopupMenu() override { CIniFile::SetRootFolder({}); }

    // An output stream doesn't create folders, so the parent is made first. The temporary stream
    // closes at the end of its statement, so the file is complete on return. The popup doesn't
    // notice the new file until Setup is called again.
    void WriteFile(const std::vector<uint8_t>& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(popup.GetPath()).parent_path());
        std::ofstream(popup.GetPath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    CPopupMenuData popup;
};

TEST_F(PopupMenu, WithoutAFileTheBuiltInPopupShows) {
    EXPECT_FALSE(popup.IsCustomized());
    EXPECT_TRUE(host.boxes.empty());
    QMenu menu;
    ASSERT_TRUE(popup.BuildMenu(menu));
    const QStringList texts = MenuTexts(menu);
    ASSERT_EQ(size_t(texts.size()), kBuiltInImageItems);
    EXPECT_EQ(texts.front(), QStringLiteral("選択を解除(&D)"));
    // The built-in popup has its own text for cancel, ending in (&L); the catalogue's text, which
    // customised popups show, ends in (&X).
    EXPECT_EQ(texts.back(), QStringLiteral("キャンセル(&L)"));
}

TEST_F(PopupMenu, AFileOfAnyVersionIsReadAndWrittenBackAsVersionOne) {
    // Built with emplace_back and moves instead of a braced list, whose elements could only be
    // copied into the vector.
    const ITEMLIST list = ItemList([] {
        std::vector<ITEM> items;
        items.emplace_back(33092);
        // Command 0 stands for a separator.
        items.emplace_back(0);
        std::vector<ITEM> inner;
        inner.emplace_back(CPopupMenuData::kCancelCommand);
        std::vector<ITEM> sub;
        sub.emplace_back(57634);
        sub.push_back(SubMenuItem("深い", std::move(inner)));
        items.push_back(SubMenuItem("サブ(&S)", std::move(sub)));
        items.emplace_back(CPopupMenuData::kCancelCommand);
        return items;
    }());
    std::vector<uint8_t> bytes = CPopupMenuData::Serialize(list);
    // Byte 18, the first one after the magic, is the low byte of the version, so the file now
    // claims version 7.
    bytes[18] = 7;
    WriteFile(bytes);
    popup.Setup("ImageSelect.dat", 3, 129);
    ASSERT_TRUE(popup.IsCustomized());
    EXPECT_TRUE(*popup.GetCustomItems() == list);
    EXPECT_TRUE(host.boxes.empty());

    ASSERT_TRUE(popup.WriteFile());
    // The written file should differ from the one read in this byte alone.
    bytes[18] = 1;
    EXPECT_EQ(ReadBytes(popup.GetPath()), bytes);
    EXPECT_EQ(bytes, CPopupMenuData::Serialize(list));

    QMenu menu;
    ASSERT_TRUE(popup.BuildMenu(menu));
    EXPECT_EQ(MenuTexts(menu), (QStringList{QStringLiteral("選択を解除(&D)"), QStringLiteral("-"),
                                            QStringLiteral("サブ(&S)"), QStringLiteral("キャンセル(&X)")}));
    // Action 2 is the sub-menu, after the command and the separator. Its own nested sub-menu is
    // listed by title.
    EXPECT_EQ(MenuTexts(*menu.actions()[2]->menu()), (QStringList{QStringLiteral("コピー(&C)"), "深い"}));
}

TEST_F(PopupMenu, AForeignFileIsReportedAndTheBuiltInPopupStays) {
    // Starts like the magic but departs from it after five letters. A wrong magic gets a message
    // of its own, not the one for a damaged file.
    WriteFile({'R', 'U', 'V', 'O', '2', 'X', 'X'});
    popup.Setup("ImageSelect.dat", 3, 129);
    EXPECT_FALSE(popup.IsCustomized());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text,
              "ファイルは、ポップアップメニューカスタマイズファイルではありません。\n\n" + popup.GetPath());
}

TEST_F(PopupMenu, ADamagedFileIsRefusedWhole) {
    const std::vector<uint8_t> whole = CPopupMenuData::Serialize(ItemList([] {
        std::vector<ITEM> items;
        items.emplace_back(33092);
        std::vector<ITEM> sub;
        sub.emplace_back(57634);
        items.push_back(SubMenuItem("サブ", std::move(sub)));
        return items;
    }()));
    std::vector<std::vector<uint8_t>> cases;
    // Cuts the file at each length from 18, where the magic is whole but the version is missing,
    // up to one byte short of complete. A shorter cut would break the magic and be reported as a
    // foreign file.
    for (size_t size = 18; size < whole.size(); ++size) cases.emplace_back(whole.begin(), whole.begin() + long(size));
    // The count promises 60000 items, but the two bytes of a single one follow.
    cases.push_back(Header().U16(60000).U16(33092).data);                        // more items than bytes
    // The title claims 9 bytes and the file ends there.
    cases.push_back(Header().U16(1).U16(CPopupMenuData::kSubMenu).U16(9).data);  // title past the end
    cases.push_back(Nested(kMaxMenuDepth + 1));
    // About 70 KB of nothing but nesting: the depth limit has to stop the reading early, since
    // recursion without a limit could use up the stack.
    cases.push_back(Nested(10000));
    for (const std::vector<uint8_t>& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        // Cleared for each case, so that exactly one box must come from this file alone.
        host.boxes.clear();
        WriteFile(bytes);
        popup.Setup("ImageSelect.dat", 3, 129);
        EXPECT_FALSE(popup.IsCustomized());
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, std::string(kDamaged) + "\n\n" + popup.GetPath());
    }
    // The limit itself is still accepted; the case above with one level more is refused.
    WriteFile(Nested(kMaxMenuDepth));
    popup.Setup("ImageSelect.dat", 3, 129);
    ASSERT_TRUE(popup.IsCustomized()) << "the deepest nesting allowed reads";
    // The depth counts the sub-menus on the way down from the root list, so Nested(n) has depth n.
    EXPECT_EQ(CPopupMenuData::GetDepth(*popup.GetCustomItems()), kMaxMenuDepth);
}

TEST_F(PopupMenu, TheCatalogueRenumbersPasteAndEndsWithCancel) {
    std::vector<MenuItem> catalogue;
    ASSERT_TRUE(popup.GetCatalogue(catalogue));
    // In this popup paste is found under 33264. Its other id, 57637, isn't in the catalogue, and a
    // lookup that finds nothing gives an empty string.
    EXPECT_EQ(CPopupMenuData::FindCommandText(catalogue, 33264), "貼り付け(&P)");
    EXPECT_EQ(CPopupMenuData::FindCommandText(catalogue, 57637), "");
    EXPECT_EQ(catalogue.back().id, CPopupMenuData::kCancelCommand);
    EXPECT_EQ(catalogue.back().text, "キャンセル(&X)");

    ASSERT_TRUE(popup.SetCustomItems(ItemList([] {
        std::vector<ITEM> items;
        // An id the catalogue doesn't know is accepted and keeps its place in the menu, ahead of
        // the known one.
        items.emplace_back(40999);
        items.emplace_back(33092);
        return items;
    }())));
    QMenu menu;
    ASSERT_TRUE(popup.BuildMenu(menu));
    EXPECT_EQ(MenuTexts(menu), (QStringList{QString(), QStringLiteral("選択を解除(&D)")}))
        << "a command the catalogue lacks shows an empty text";
}

TEST_F(PopupMenu, WritingAndDeletingTheFile) {
    EXPECT_FALSE(popup.WriteFile()) << "an uncustomised popup writes nothing";
    EXPECT_FALSE(std::filesystem::exists(popup.GetPath()));
    // A junk file is put in the way first, so the write below has to replace an existing file and
    // not just create one.
    WriteFile({1, 2, 3});
    ASSERT_TRUE(popup.SetCustomItems(ItemList([] {
        std::vector<ITEM> items;
        items.emplace_back(33092);
        return items;
    }())));
    ASSERT_TRUE(popup.WriteFile());
    // Exactly 24 bytes: 18 of magic, then 2 each for the version, the count and the command.
    // Nothing of the junk remains.
    EXPECT_EQ(ReadBytes(popup.GetPath()), Header().U16(1).U16(33092).data);
    const auto folder = std::filesystem::path(popup.GetPath()).parent_path();
    // The popup's file must be the folder's only entry; a leftover from writing would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no temporary file left";
    EXPECT_TRUE(popup.DeleteFile());
    EXPECT_FALSE(std::filesystem::exists(popup.GetPath()));
    EXPECT_TRUE(popup.DeleteFile()) << "no file is no failure";
}

// ---- The editor ----

class PopupEditor : public PopupMenu {
protected:
    // The base class has already set up popup when the dialog is built on it. The dialog is shown
    // and waited for because tests ask its trees for item rectangles and send them mouse events.
    PopupEditor() : dialog(popup) {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    QTreeWidget* Tree() const { return dialog.GetPopupTree(); }
    // With the invisible root, top-level items are handled as children like those of a sub-menu.
    QTreeWidgetItem* Root() const { return Tree()->invisibleRootItem(); }
    QTreeWidgetItem* Catalogue(int command) const { return FindItem(dialog.GetCommandTree(), command); }
    void DeleteAll() {
        // Deleting the last real item leaves a placeholder in its place, so the root always has a
        // first child and the loop ends when that child is the placeholder.
        while (CommandOf(Root()->child(0)) != CPopupMenuData::kPlaceholder) {
            Tree()->setCurrentItem(Root()->child(0));
            dialog.DeleteSelected();
        }
    }

    CPopupMenuCustomizeDlg dialog;
};

TEST_F(PopupEditor, TheBuiltInItemsSavedUnchangedLeaveThePopupUncustomised) {
    ASSERT_EQ(size_t(Root()->childCount()), kBuiltInImageItems);
    EXPECT_EQ(Root()->child(4)->text(0), QStringLiteral("-----------------"));
    EXPECT_EQ(Root()->child(17)->text(0), QStringLiteral("キャンセル(&X)")) << "texts come from the catalogue";
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Accepting a tree equal to the built-in popup stores no custom items, so opening the editor
    // and confirming it changes nothing.
    EXPECT_FALSE(dialog.GetData().IsCustomized());
}

TEST_F(PopupEditor, PlaceholdersAndEmptySubMenusCannotBeSavedAndAreLeftOut) {
    DeleteAll();
    ASSERT_EQ(Root()->childCount(), 1) << "the emptied root keeps a placeholder";
    Tree()->setCurrentItem(Root()->child(0));
    // With a placeholder selected, the new sub-menu takes its place, and it gets a placeholder of
    // its own inside.
    dialog.NewSubMenu();
    ASSERT_EQ(Commands(Root()), std::vector<int>{CPopupMenuData::kSubMenu});
    EXPECT_EQ(Commands(Root()->child(0)), std::vector<int>{CPopupMenuData::kPlaceholder});
    Tree()->setFocus();
    // A sub-menu with only a placeholder counts as no command, so accepting is refused both times
    // and the dialog stays open. The check below reads the last box, whichever call brought it.
    dialog.accept();
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_FALSE(host.boxes.empty());
    EXPECT_EQ(host.boxes.back().text, "一つ以上のメニューコマンドを設定してください。");

    // Dropped beside the sub-menu, not into it: one real command is enough to save, and the still
    // empty sub-menu is skipped.
    ASSERT_TRUE(dialog.Drop(Catalogue(33092), Root()->child(0), Position::after));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.GetData().IsCustomized());
    const ITEMLIST& saved = *dialog.GetData().GetCustomItems();
    ASSERT_EQ(saved.items.size(), 1u) << "the empty sub-menu went with its title";
    EXPECT_EQ(saved.items[0].command, 33092);
}

TEST_F(PopupEditor, DropsInsertBeforeAfterAndInPlaceOfThePlaceholder) {
    ASSERT_TRUE(dialog.Drop(Catalogue(33092), Root()->child(0), Position::before));
    // The target is now the item just dropped, so the order becomes 33092, 57634 and then the
    // built-in items.
    ASSERT_TRUE(dialog.Drop(Catalogue(57634), Root()->child(0), Position::after));
    EXPECT_EQ(Commands(Root())[0], 33092);
    EXPECT_EQ(Commands(Root())[1], 57634);
    EXPECT_EQ(Tree()->currentItem(), Root()->child(1)) << "the copy is selected";
    EXPECT_EQ(size_t(Root()->childCount()), kBuiltInImageItems + 2);

    Tree()->setCurrentItem(Root()->child(0));
    dialog.NewSubMenu();
    // A new sub-menu goes right after the selected item 0, so it is child 1.
    QTreeWidgetItem* sub = Root()->child(1);
    ASSERT_EQ(CommandOf(sub), CPopupMenuData::kSubMenu);
    EXPECT_EQ(sub->text(0), QStringLiteral("新しいサブメニュー(&A)"));
    EXPECT_TRUE(dialog.GetRenameButton()->isEnabled());
    // The position says before, but a placeholder never stays beside a real item: the dropped one
    // replaces it, and the sub-menu ends up with one child.
    ASSERT_TRUE(dialog.Drop(Catalogue(33265), sub->child(0), Position::before));
    EXPECT_EQ(Commands(sub), std::vector<int>{33265}) << "the placeholder made room";
}

TEST_F(PopupEditor, MovesWithinThePopupTree) {
    Tree()->setCurrentItem(Root()->child(0));
    dialog.NewSubMenu();
    QTreeWidgetItem* sub = Root()->child(1);
    // A drop from the popup tree moves the item instead of copying it. The first item leaves the
    // root, so the sub-menu slides from row 1 to row 0 and is fetched again below.
    ASSERT_TRUE(dialog.Drop(Root()->child(0), sub->child(0), Position::replace));
    sub = Root()->child(0);
    ASSERT_EQ(Commands(sub), std::vector<int>{33092});

    host.boxes.clear();
    // Refused with a message, since the sub-menu would end up inside itself.
    EXPECT_FALSE(dialog.Drop(sub, sub->child(0), Position::before));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, kCannotMove);
    EXPECT_FALSE(dialog.Drop(sub, sub, Position::after)) << "onto itself nothing happens";
    EXPECT_EQ(host.boxes.size(), 1u);

    // No target means the item was let go outside the tree, which removes it; the call still
    // reports success.
    ASSERT_TRUE(dialog.Drop(sub->child(0), nullptr, Position::before));
    EXPECT_EQ(Commands(sub), std::vector<int>{CPopupMenuData::kPlaceholder})
        << "dragged out: the last item leaves a placeholder";
    const int count = Root()->childCount();
    EXPECT_FALSE(dialog.Drop(Catalogue(33092), nullptr, Position::before)) << "from the catalogue to nowhere";
    EXPECT_EQ(Root()->childCount(), count);
}

TEST_F(PopupEditor, SubMenusNestNoDeeperThanTheFileAllows) {
    QTreeWidgetItem* current = Root()->child(0);
    // Each pass puts a sub-menu in and steps down to its placeholder, which the next pass
    // replaces. After kMaxMenuDepth passes the current item sits inside the deepest sub-menu
    // allowed.
    for (int level = 0; level < kMaxMenuDepth; ++level) {
        Tree()->setCurrentItem(current);
        dialog.NewSubMenu();
        current = Tree()->currentItem()->child(0);
    }
    EXPECT_TRUE(host.boxes.empty());
    Tree()->setCurrentItem(current);
    dialog.NewSubMenu();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, kCannotMove);
    // A real command has to go into the deepest sub-menu, because empty ones are left out on
    // saving and the whole chain would vanish with them.
    ASSERT_TRUE(dialog.Drop(Catalogue(33092), current, Position::replace));
    dialog.accept();
    ASSERT_TRUE(dialog.GetData().IsCustomized());
    EXPECT_EQ(CPopupMenuData::GetDepth(*dialog.GetData().GetCustomItems()), kMaxMenuDepth);
}

TEST_F(PopupEditor, ResetAsksAndShowsTheBuiltInPopupAgain) {
    DeleteAll();
    // The answer is set before the call that asks. No leaves the emptied tree as it is, with its
    // one placeholder.
    host.Answer(IDNO);
    dialog.ResetPopup();
    EXPECT_EQ(Root()->childCount(), 1);
    host.Answer(IDYES);
    dialog.ResetPopup();
    EXPECT_EQ(size_t(Root()->childCount()), kBuiltInImageItems);
    EXPECT_EQ(host.boxes.back().text,
              "このポップアップメニューの内容をRUVO2導入時の状態に戻します。\n\nよろしいですか？");
}

TEST_F(PopupEditor, DescriptionTellsWhatTheSelectedItemIs) {
    Tree()->setCurrentItem(Root()->child(4));
    EXPECT_EQ(dialog.GetDescription()->text(), QStringLiteral("区切り（セパレータ）です。"));
    Tree()->setCurrentItem(Root()->child(0));
    EXPECT_FALSE(dialog.GetDescription()->text().isEmpty());
    // The description must fit on one line, so a text with a line break in it would fail here.
    EXPECT_FALSE(dialog.GetDescription()->text().contains('\n'));
}

TEST_F(PopupEditor, DraggingWithTheMouseCopiesFromTheCatalogueAndTheRightButtonCancels) {
    QTreeWidget* commands = dialog.GetCommandTree();
    QTreeWidgetItem* cancel = commands->topLevelItem(commands->topLevelItemCount() - 1);
    ASSERT_EQ(CommandOf(cancel), CPopupMenuData::kCancelCommand);
    QWidget* source = commands->viewport();
    const QPoint from = source->mapToGlobal(commands->visualItemRect(cancel).center());
    const QRect second = Tree()->visualItemRect(Root()->child(1));
    // Two pixels below the item's top edge lies in its upper half, which means before the item.
    const QPoint upperHalf = Tree()->viewport()->mapToGlobal(QPoint(second.center().x(), second.top() + 2));
    const auto drag = [&](bool cancelWithRight) {
        // Every event goes to the catalogue's viewport, even when the pointer is over the popup
        // tree, because in Qt the widget that was pressed keeps getting the mouse until the
        // release. Hence the global positions.
        SendMouse(source, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // A first move of 20 pixels gets the drag going before the pointer reaches the popup tree.
        SendMouse(source, QEvent::MouseMove, from + QPoint(0, -20), Qt::NoButton, Qt::LeftButton);
        SendMouse(source, QEvent::MouseMove, upperHalf, Qt::NoButton, Qt::LeftButton);
        if (cancelWithRight)
            SendMouse(source, QEvent::MouseButtonPress, upperHalf, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
        SendMouse(source, QEvent::MouseButtonRelease, upperHalf, Qt::LeftButton, Qt::NoButton);
    };
    // The cancelled drag comes first and must leave the count alone, even though the left button
    // is released over the tree afterwards. The one extra item found later then comes from the
    // second drag.
    drag(true);
    EXPECT_EQ(size_t(Root()->childCount()), kBuiltInImageItems);
    drag(false);
    ASSERT_EQ(size_t(Root()->childCount()), kBuiltInImageItems + 1);
    EXPECT_EQ(CommandOf(Root()->child(1)), CPopupMenuData::kCancelCommand) << "dropped before the second item";
}

TEST_F(PopupEditor, WhileDraggingTheDropIsMarkedAndTheTreeScrollsNearItsEdges) {
    Tree()->setCurrentItem(Root()->child(0));
    dialog.NewSubMenu();
    Tree()->setFocus();
    QTreeWidgetItem* placeholder = Root()->child(1)->child(0);
    ASSERT_EQ(CommandOf(placeholder), CPopupMenuData::kPlaceholder);
    // Made low enough for the popup tree to overflow; the events are processed so that the new
    // layout and scroll range are in place before they are read.
    dialog.resize(dialog.width(), 260);
    QApplication::processEvents();
    QScrollBar* scroll = Tree()->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 2) << "the popup tree scrolls";

    QTreeWidget* commands = dialog.GetCommandTree();
    QWidget* source = commands->viewport();
    const QPoint from = source->mapToGlobal(commands->visualItemRect(commands->topLevelItem(0)).center());
    SendMouse(source, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    SendMouse(source, QEvent::MouseMove, from + QPoint(0, 20), Qt::NoButton, Qt::LeftButton);
    // Moves the pointer over the item at height y, in the tree viewport's coordinates, and returns
    // the item's rectangle as it was before the move.
    const auto over = [&](QTreeWidgetItem* item, int y) {
        const QRect r = Tree()->visualItemRect(item);
        SendMouse(source, QEvent::MouseMove, Tree()->viewport()->mapToGlobal(QPoint(r.center().x(), y)), Qt::NoButton,
                  Qt::LeftButton);
        return r;
    };
    QWidget* mark = dialog.GetDropMark();
    QRect r = over(Root()->child(2), Tree()->visualItemRect(Root()->child(2)).top() + 2);
    ASSERT_TRUE(mark->isVisible()) << "before the item: a line at its top";
    EXPECT_EQ(mark->height(), 2);
    // The mark is 2 pixels high, so y + 1 is its middle, which may be off the item's edge by one
    // pixel at most.
    EXPECT_LE(std::abs(mark->y() + 1 - r.top()), 1);
    r = over(Root()->child(2), r.bottom() - 2);
    EXPECT_LE(std::abs(mark->y() + 1 - r.bottom()), 1) << "after it: at its bottom";
    // A placeholder would be replaced and not have something inserted beside it, so no line is
    // drawn and the item itself is highlighted.
    over(placeholder, Tree()->visualItemRect(placeholder).center().y());
    EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(placeholder->background(0).color(), Tree()->palette().color(QPalette::Text)) << "shown inverted";
    over(Root()->child(2), Tree()->visualItemRect(Root()->child(2)).top() + 2);
    EXPECT_EQ(placeholder->background(0).style(), Qt::NoBrush) << "its own look again";

    // Starts at the very end, so there is room to scroll up.
    scroll->setValue(scroll->maximum());
    const int bottom = scroll->value();
    // Each move goes one pixel farther, from 10 to 14 above the tree. Five moves must bring two
    // single steps, not one for each move.
    for (int move = 0; move < 5; ++move)
        SendMouse(source, QEvent::MouseMove, Tree()->viewport()->mapToGlobal(QPoint(20, -10 - move)), Qt::NoButton,
                  Qt::LeftButton);
    EXPECT_LT(scroll->value(), bottom) << "just above the tree it scrolls up";
    EXPECT_EQ(scroll->value(), bottom - 2 * scroll->singleStep()) << "a line on every second of four moves";
    const int top = scroll->value();
    // From 60 to 63 pixels above the tree, the pointer is outside the zone that scrolls.
    for (int move = 0; move < 4; ++move)
        SendMouse(source, QEvent::MouseMove, Tree()->viewport()->mapToGlobal(QPoint(20, -60 - move)), Qt::NoButton,
                  Qt::LeftButton);
    EXPECT_EQ(scroll->value(), top) << "farther away it stays";
    SendMouse(source, QEvent::MouseButtonPress, from, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    SendMouse(source, QEvent::MouseButtonRelease, from, Qt::LeftButton, Qt::NoButton);
    // Qt keeps override cursors on a stack, so null means that the drag took back each one it set,
    // also when it was cancelled.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// ---- The settings page and the program ----

TEST_F(PopupMenu, TheSettingsPageAppliesEditedCopiesToTheLivePopup) {
    // The program's own popup object, not the fixture's. It is set up here so that it starts from
    // the test's folder, where there is no file.
    CPopupMenuData& live = GetImageSelectPopupMenu();
    live.Setup("ImageSelect.dat", 3, 129);
    CConfigSheetPopupMenu page;
    EXPECT_EQ(page.GetPreview()->topLevelItemCount(), 0) << "nothing selected, nothing previewed";
    page.GetKindList()->setCurrentRow(0);
    EXPECT_EQ(size_t(page.GetPreview()->topLevelItemCount()), kBuiltInImageItems);

    const auto edit = [&page](const std::function<void(CPopupMenuCustomizeDlg&)>& change) {
        // EditSelected returns only when the dialog closes, so the change is queued first and runs
        // inside the dialog's event loop. The ASSERT leaves just this lambda, not the test.
        QTimer::singleShot(0, &page, [change] {
            auto* dialog = qobject_cast<CPopupMenuCustomizeDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            change(*dialog);
            dialog->accept();
        });
        page.EditSelected();
    };
    edit([](CPopupMenuCustomizeDlg& dialog) {
        dialog.GetPopupTree()->setCurrentItem(dialog.GetPopupTree()->topLevelItem(0));
        dialog.DeleteSelected();
    });
    // The preview already shows the page's edited copy, one item fewer.
    EXPECT_EQ(size_t(page.GetPreview()->topLevelItemCount()), kBuiltInImageItems - 1);
    EXPECT_FALSE(live.IsCustomized()) << "the live popup waits for apply";
    page.ApplyConfigPage();
    EXPECT_TRUE(live.IsCustomized());
    EXPECT_TRUE(std::filesystem::exists(live.GetPath()));

    // Answers the question that the reset asks inside the dialog, so it has to be set before the
    // edit starts.
    host.Answer(IDYES);
    edit([](CPopupMenuCustomizeDlg& dialog) { dialog.ResetPopup(); });
    page.ApplyConfigPage();
    EXPECT_FALSE(live.IsCustomized());
    EXPECT_FALSE(std::filesystem::exists(live.GetPath())) << "back at the built-in popup: the file goes";
}

class PopupMenuFrame : public AppFrameTest {};

TEST_F(PopupMenuFrame, TheImagePopupIsSetUpWithTheToolSettingsAndTheColourPopupAtRestore) {
    Start();
    EXPECT_EQ(GetImageSelectPopupMenu().GetFileName(), "ImageSelect.dat");
    EXPECT_EQ(GetColorSelectPopupMenu().GetFileName(), "ColorSelect.dat");
    const std::string path = GetImageSelectPopupMenu().GetPath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const std::vector<uint8_t> bytes = Header().U16(1).U16(33092).data;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    // With false the settings are read in, and the popup's file is read again with them, so a file
    // written after the start takes effect.
    ExchangeImageToolSettings(false);
    EXPECT_TRUE(GetImageSelectPopupMenu().IsCustomized());
    std::filesystem::remove(path);
    // Reading again without the file has to drop the items held in memory, not keep the last ones
    // read.
    ExchangeImageToolSettings(false);
    EXPECT_FALSE(GetImageSelectPopupMenu().IsCustomized());
}

TEST_F(PopupMenuFrame, APanelsColourSelectionPopupShowsTheCustomisedItems) {
    Start();
    CPopupMenuData& popup = GetColorSelectPopupMenu();
    ASSERT_TRUE(popup.SetCustomItems(ItemList([] {
        std::vector<ITEM> items;
        items.emplace_back(32850);
        items.emplace_back(CPopupMenuData::kCancelCommand);
        return items;
    }())));
    // Shared with the timer's lambda, so the list still exists if the timer fires after the test
    // has returned.
    auto shown = std::make_shared<QStringList>();
    // Queued ahead of the call below, which returns only after the popup is gone: the lambda notes
    // the texts while the menu is open, then closes it.
    QTimer::singleShot(50, frame, [shown] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            *shown = MenuTexts(*menu);
            menu->close();
        }
    });
    CPaletteDlg::GetInstance()->TrackContextMenu(kColorSelectPopupMenu);
    EXPECT_EQ(*shown, (QStringList{QStringLiteral("選択の解除(&N)"), QStringLiteral("キャンセル(&X)")}));
    // The popup object is shared by the whole program, so the items set here are taken out again
    // for later tests.
    popup.Reset();
}

}  // namespace

/*
 * Checks the folder tree and the favourites list through subclasses that act as their own event
 * sinks and record what is reported. The tree tests walk to folders in a temporary directory and
 * compare which levels were read, waiting for the idle state after each request. The favourites
 * tests go through an INI file under a temporary root and through mouse events sent to the list's
 * viewport, which take effect without a wait.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "TestFiles.h"
#include "core/CIniFile.h"
#include "files/ui/CFavoriteListBox.h"
#include "files/ui/CFolderTreeCtrl.h"

namespace fs = std::filesystem;

namespace {

class RecordingTree : public CFolderTreeCtrl, public CFolderTreeCtrlEvent {
public:
    RecordingTree() { SetEventSink(this); }
    // Records a folder only when the base class says that a read started, so refused requests do
    // not appear and a level read twice would show up twice.
    bool LoadChildren(QTreeWidgetItem* node, int state) override {
        const bool started = CFolderTreeCtrl::LoadChildren(node, state);
        if (started) read.push_back(node->text(0).toStdString());
        return started;
    }
    void OnFolderSelected() override { ++selected; }
    std::vector<std::string> read;
    int selected = 0;
};

// Keeps the path of each chosen favourite, so a test sees both which ones were reported and how
// often.
class RecordingFavorites : public CFavoriteListBox, public CFavoriteListBoxEvent {
public:
    RecordingFavorites() { SetEventSink(this); }
    void OnFavoriteChosen(const CItemIDList& folder) override { chosen.push_back(folder.GetPath()); }
    std::vector<std::string> chosen;
};

// Delivers the event synchronously. A move has the left button held whatever button is passed, and
// a release has none held.
void SendMouse(QWidget* viewport, QEvent::Type type, QPoint point, Qt::MouseButton button) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(point), viewport->mapToGlobal(QPointF(point)), button,
                      type == QEvent::MouseMove ? Qt::MouseButtons(Qt::LeftButton) : buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

}  // namespace

TEST(FolderTree, WalksToAFolderReadingEachLevelOnceAndSelectsItSilently) {
    TempDir dir;
    // Resolves symbolic links, so that the path's parts match the folder names the tree walks
    // through.
    const fs::path root = fs::canonical(dir.Path());
    fs::create_directories(root / "a" / "b" / "c");
    fs::create_directory(root / "a" / "other");
    RecordingTree tree;
    tree.show();
    tree.SelectFolder(CItemIDList((root / "a" / "b" / "c").string()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree.GetState() == CFolderTreeCtrl::kIdle; }, 10000));
    EXPECT_EQ(tree.GetSelectedFolder().GetPath(), (root / "a" / "b" / "c").string());
    // A selection made by the program must not be reported as a user's choice.
    EXPECT_EQ(tree.selected, 0);
    // For a root of /tmp/x the reads are "/", "tmp", "x", "a" and "b". The target c is selected
    // without being read.
    std::vector<std::string> expected{"/"};
    for (const auto& part : root.relative_path()) expected.push_back(part.string());
    expected.push_back("a");
    expected.push_back("b");
    EXPECT_EQ(tree.read, expected);
    // Selected levels hold their sub-folders; one without any has no placeholder.
    QTreeWidgetItem* c = tree.currentItem();
    EXPECT_EQ(c->childCount(), 0);
    ASSERT_NE(c->parent(), nullptr);
    // Only c is under b; a leftover placeholder would make it two.
    EXPECT_EQ(c->parent()->childCount(), 1);

    // A user's choice is reported.
    tree.setCurrentItem(c->parent());
    EXPECT_EQ(tree.selected, 1);
    EXPECT_EQ(tree.GetSelectedFolder().GetPath(), (root / "a" / "b").string());

    // A folder that does not exist ends the walk at its deepest existing level.
    tree.read.clear();
    tree.SelectFolder(CItemIDList((root / "a" / "b" / "c" / "gone" / "deeper").string()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree.GetState() == CFolderTreeCtrl::kIdle; }, 10000));
    EXPECT_EQ(tree.GetSelectedFolder().GetPath(), (root / "a" / "b" / "c").string());
    // The levels above were loaded by the first walk, so only c is read, in search of "gone".
    EXPECT_EQ(tree.read, std::vector<std::string>{"c"});
}

class FavoritesTest : public ::testing::Test {
protected:
    FavoritesTest() {
        // The root folder is static to CIniFile, so it applies to every INI file until the
        // destructor resets it.
        CIniFile::SetRootFolder(dir.Path().string() + "/");
        fs::create_directories(dir.Path() / "Dialog" / "File");
        // The backslash path resolves to the Dialog/File folder created just above.
        file.SetPath("Dialog\\File\\General.ini");
    }
    ~FavoritesTest() override { CIniFile::SetRootFolder({}); }
    std::string FileText() const {
        std::ifstream in(file.GetPath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    TempDir dir;
    CIniFile file{""};
};

TEST_F(FavoritesTest, SavesOnlyAfterAChangeAndThenFromZero) {
    file.WriteInt("Favorite", "Count", 2);
    file.WriteString("Favorite", "Title000", "Sprites");
    // Only entry 0 gets a folder; entry 1 has a title alone and must load with an empty one.
    file.WriteItemIDList("Favorite", "PIDLSize000", "PIDL000", CItemIDList("/tmp"));
    file.WriteString("Favorite", "Title001", "Empty");
    // A key the list does not know: its survival shows that nothing was rewritten, its loss that
    // the section was written from scratch.
    file.WriteString("Favorite", "Stray", "kept until rewritten");
    const std::string before = FileText();
    RecordingFavorites favorites;
    favorites.Load(file);
    ASSERT_EQ(favorites.count(), 2);
    EXPECT_EQ(favorites.GetTitle(0), "Sprites");
    EXPECT_EQ(favorites.GetFolder(0).GetPath(), "/tmp");
    EXPECT_TRUE(favorites.GetFolder(1).IsEmpty());
    // Nothing has changed since Load, so the file must stay the same byte for byte.
    favorites.Save(file);
    EXPECT_EQ(FileText(), before);

    // The second favourite moves up to index 0. Its old key Title001 must vanish too, not linger
    // behind the new count of 1.
    favorites.Delete(0);
    favorites.Save(file);
    EXPECT_EQ(file.GetInt("Favorite", "Count", 0), 1);
    EXPECT_EQ(file.GetString("Favorite", "Title000"), "Empty");
    EXPECT_EQ(file.GetString("Favorite", "Title001", "none"), "none");
    EXPECT_EQ(file.GetString("Favorite", "Stray", "none"), "none");

    // A count read from the file is capped at kMaxEntries, however few entries are stored.
    file.WriteInt("Favorite", "Count", 100000000);
    favorites.Load(file);
    EXPECT_EQ(favorites.count(), CFavoriteListBox::kMaxEntries);
}

TEST_F(FavoritesTest, DraggingMovesTheRowAndARightClickPutsItBack) {
    RecordingFavorites favorites;
    for (const char* title : {"one", "two", "three"}) favorites.Add(title, CItemIDList(std::string("/") + title));
    favorites.resize(200, 200);
    favorites.show();
    QWidget* viewport = favorites.viewport();
    const auto center = [&](int row) { return favorites.visualItemRect(favorites.item(row)).center(); };

    // Above the top edge the dragged row climbs one row per move.
    SendMouse(viewport, QEvent::MouseButtonPress, center(2), Qt::LeftButton);
    // Five pixels above the viewport, "three" climbs from row 2 to row 1, and the same position
    // sent again takes it to row 0.
    SendMouse(viewport, QEvent::MouseMove, QPoint(10, -5), Qt::NoButton);
    EXPECT_EQ(favorites.GetTitle(1), "three");
    SendMouse(viewport, QEvent::MouseMove, QPoint(10, -5), Qt::NoButton);
    EXPECT_EQ(favorites.GetTitle(0), "three");
    // A right press during the drag restores the order one, two, three from before the press, and
    // nothing is chosen.
    SendMouse(viewport, QEvent::MouseButtonPress, QPoint(10, -5), Qt::RightButton);
    EXPECT_EQ(favorites.GetTitle(2), "three");
    EXPECT_EQ(favorites.GetTitle(0), "one");
    EXPECT_TRUE(favorites.chosen.empty());

    // Released where it was pressed, the favourite is chosen; moved, it is not.
    SendMouse(viewport, QEvent::MouseButtonPress, center(1), Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseButtonRelease, center(1), Qt::LeftButton);
    EXPECT_EQ(favorites.chosen, std::vector<std::string>{"/two"});
    SendMouse(viewport, QEvent::MouseButtonPress, center(1), Qt::LeftButton);
    // Dragging row 1 onto row 0 gives two, one, three; the release then ends a move, so the count
    // of choices stays at 1.
    SendMouse(viewport, QEvent::MouseMove, center(0), Qt::NoButton);
    SendMouse(viewport, QEvent::MouseButtonRelease, center(0), Qt::LeftButton);
    EXPECT_EQ(favorites.GetTitle(0), "two");
    EXPECT_EQ(favorites.chosen.size(), 1u);
}

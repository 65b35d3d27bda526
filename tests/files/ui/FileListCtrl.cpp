/*
 * Drives a real, shown file list control over temporary folders and checks both what it displays
 * and what it does to the files on disk. A shared fixture owns the folder, the recording message
 * box host and the control; its helpers start a visit, run the event loop until the control
 * reports that it has finished, and send mouse events to rows. Thumbnail tests plug in a format
 * whose work blocks on a gate, so a test can act while a thumbnail is still being made. Visits and
 * thumbnails complete through the event loop, so a test has to wait before it looks at rows.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTreeView>
#include <QWindow>
#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "core/CSerializerList.h"
#include "engine/CDibSection.h"
#include "files/ImageSerializers.h"
#include "files/SerializerFunctions.h"
#include "files/ui/CFileListCtrl.h"

namespace fs = std::filesystem;

namespace {

// Lists "tst"; "slow.tst" waits for the test's gate, every other file
// makes no thumbnail.
class GatedFormat : public CSerializer, public IThumbnailSource {
public:
    // Offers one filter, at index 0; any other index returns false and leaves both strings
    // untouched.
    bool GetFilter(int index, std::string& description, std::string& extensions) const override {
        if (index != 0) return false;
        description = "test";
        extensions = "tst";
        return true;
    }
    // Returns false for every name but "slow.tst", so those rows get no thumbnail. For "slow.tst"
    // it reports its entry, then blocks the calling thread until the gate opens.
    bool MakeThumbnail(const std::string& path, CDibSection& bitmap, CSize) override {
        if (fs::path(path).filename() != "slow.tst") return false;
        // A promise may be satisfied only once, and this can run again when thumbnails are
        // restarted after a rename. The exchange lets just the first call through to set_value; a
        // second one would throw std::future_error.
        if (!m_entered.exchange(true)) entered.set_value();
        // A shared_future can be waited on repeatedly, so once the gate is open later calls pass
        // at once. Waiting on a future without a state is undefined, hence gate must be assigned
        // before the format is used.
        gate.wait();
        return bitmap.CreateEx(8, 8, 24);
    }
    // Can be polled from inside an event loop wait and asked repeatedly, unlike entered, whose
    // future can be taken only once.
    bool IsEntered() const { return m_entered; }
    // Satisfied at the first entry for "slow.tst", before the wait on gate.
    std::promise<void> entered;
    std::shared_future<void> gate;

private:
    // Atomic because the test polls it while MakeThumbnail may be running on another thread.
    std::atomic<bool> m_entered{false};
};

// Members are destroyed in reverse order of declaration, so the list goes before the host and the
// folder it works with. Objects local to a test die before the list does.
class FileListCtrlTest : public ::testing::Test {
protected:
    // The tests aim mouse events at row rectangles and header sections, so the control is given a
    // size and shown before any test runs.
    FileListCtrlTest() {
        list.resize(640, 480);
        list.show();
    }
    // A failed ASSERT here returns from this helper only; the test is marked as failed but runs on
    // after the call.
    void VisitAndWait(const std::string& folder) {
        list.Visit(CItemIDList(folder), true);
        // The wait runs the event loop for up to ten seconds, which lets results queued for this
        // thread arrive.
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.GetState() == CFileListCtrl::kFinished; }, 10000));
    }
    // Gives the names in row order, so comparing them checks the sorting as well as the contents.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int row = 0; row < list.GetRowCount(); ++row) names.push_back(list.GetObject(row)->m_displayName);
        return names;
    }
    // Asks the current view's model, so it gives the text of the cell as displayed; a cell without
    // text gives an empty string.
    QString Text(int row, int column) const {
        QAbstractItemModel* model = list.GetView()->model();
        return model->data(model->index(row, column)).toString();
    }
    // Sends the event synchronously to the viewport, bypassing the window system: its effects are
    // there when this returns, except for those the control defers to the event loop.
    void Mouse(QEvent::Type type, int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) {
        const QPointF point = list.GetRowRect(row).center();
        // A move during the drag has the left button held.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                         : type == QEvent::MouseMove        ? Qt::LeftButton
                                                                            : Qt::MouseButtons(button);
        // button is the one that changed and buttons are those held after the event. A release
        // therefore has none held, and a move is passed NoButton although the left one is down.
        QMouseEvent event(type, point, list.GetView()->viewport()->mapToGlobal(point), button, buttons, modifiers);
        QApplication::sendEvent(list.GetView()->viewport(), &event);
    }
    // Visits the folder's "tst" files with a GatedFormat in formats whose gate opens with open.
    GatedFormat* VisitWithGatedThumbnails(const std::string& folder, CSerializerList& formats,
                                          std::promise<void>& open) {
        // The raw pointer stays usable after the move because the list of formats then owns the
        // object; the caller must keep formats alive as long as it uses the returned pointer.
        auto owned = std::make_unique<GatedFormat>();
        GatedFormat* format = owned.get();
        formats.Add(std::move(owned));
        // Set before the visit, which may call MakeThumbnail at any moment from then on. A promise
        // gives out its future only once, so each call needs a fresh promise.
        format->gate = open.get_future().share();
        list.SetFormats(&formats);
        list.SetExtensionFilter("tst");
        // Returns without waiting for the end: with "slow.tst" in the folder, its thumbnail cannot
        // be completed until the caller satisfies open.
        list.Visit(CItemIDList(folder), true);
        return format;
    }
    // The press carries no modifiers, since Ctrl on the press could toggle the row's selection;
    // they count only for the move and the drop.
    void Drag(int from, int to, Qt::KeyboardModifiers modifiers) {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::NoButton, modifiers);
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, modifiers);
    }

    TempDir dir;
    RecordingHost host;
    CFileListCtrl list;
};

}  // namespace

TEST_F(FileListCtrlTest, DetailsShowKilobytesAndTheSizeHeaderSortsBothWays) {
    fs::create_directory(dir.Path() / "folder");
    WriteAllBytes(dir.File("one.png"), {1});
    // 1048576 bytes are 1024 * 1024, shown as "1,024 KB" with a thousands separator, while the
    // single byte of the other file is rounded up to "1 KB".
    WriteAllBytes(dir.File("mega.png"), std::vector<uint8_t>(1048576, 0));
    list.SetExtensionFilter("png,bmp");
    list.SetViewMode(CFileListCtrl::kDetails);
    VisitAndWait(dir.Path().string());
    // The extension filter does not hide folders, and in the initial order by name the folder
    // precedes the files.
    ASSERT_EQ(Names(), (std::vector<std::string>{"folder", "mega.png", "one.png"}));
    EXPECT_EQ(Text(1, CFileListCtrl::kColumnSize), QStringLiteral("1,024 KB"));
    EXPECT_EQ(Text(2, CFileListCtrl::kColumnSize), QStringLiteral("1 KB"));
    EXPECT_EQ(Text(0, CFileListCtrl::kColumnSize), QString());
    // No type name lookup is installed by this fixture, so the type is made from the extension in
    // capitals.
    EXPECT_EQ(Text(2, CFileListCtrl::kColumnType), QStringLiteral("PNG ファイル"));

    QHeaderView* header = list.GetDetailsView()->header();
    // Ten pixels in from the section's left edge, because a press close to the edge would grab the
    // resize handle instead of sorting.
    const QPoint sizeHeader(header->sectionViewportPosition(1) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sizeHeader);
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "one.png", "mega.png"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sizeHeader);
    EXPECT_TRUE(list.IsDescending());
    // Descending reverses the whole order, so the folder moves from the first row to the last.
    EXPECT_EQ(Names(), (std::vector<std::string>{"mega.png", "one.png", "folder"}));
}

TEST_F(FileListCtrlTest, RenameInPlaceTakesCaseAndNeverReplaces) {
    WriteAllBytes(dir.File("a.png"), {1, 2});
    WriteAllBytes(dir.File("b.png"), {3});
    list.SetExtensionFilter("png");
    list.SetViewMode(CFileListCtrl::kList);
    VisitAndWait(dir.Path().string());
    // Each ASSERT in the lambda leaves only the lambda, so the checks after a failed rename still
    // run.
    const auto rename = [&](int row, const QString& name) {
        list.StartRename(row);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // The typed text then replaces the whole name with its extension, whatever part the editor
        // had preselected.
        editor->selectAll();
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits on its next turn of the event loop.
        QPointer<QLineEdit> gone(editor);
        // The QPointer turns null when the editor is destroyed, which marks the end of the edit;
        // editor itself must not be used after this.
        ASSERT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }));
    };
    // Only the case differs, so the file must take the new name rather than be refused as already
    // existing.
    rename(list.FindItemByName("a.png"), QStringLiteral("A.png"));
    EXPECT_TRUE(fs::exists(dir.File("A.png")));
    EXPECT_FALSE(fs::exists(dir.File("a.png")));
    // The search respects case and gives -1 when no row has the name.
    EXPECT_EQ(list.FindItemByName("a.png"), -1);
    ASSERT_GE(list.FindItemByName("A.png"), 0);

    // The name belongs to another file: both files keep their bytes and the row keeps its old
    // name.
    rename(list.FindItemByName("A.png"), QStringLiteral("b.png"));
    EXPECT_EQ(ReadAllBytes(dir.File("A.png")), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(ReadAllBytes(dir.File("b.png")), (std::vector<uint8_t>{3}));
    EXPECT_GE(list.FindItemByName("A.png"), 0);
    // One box for both renames together, so the change of case raised none and the refused rename
    // raised it.
    ASSERT_EQ(host.boxes.size(), 1u);
}

TEST_F(FileListCtrlTest, DuplicateAddsTheNextFreeCopy) {
    WriteAllBytes(dir.File("pic.png"), {4, 5});
    // The first copy name is taken, so the duplicate has to go on to "(2)". The different bytes
    // show which file was copied.
    WriteAllBytes(dir.File("pic - コピー.png"), {6});
    list.SetExtensionFilter("png");
    VisitAndWait(dir.Path().string());
    list.SelectRows({list.FindItemByName("pic.png")});
    ASSERT_TRUE(list.CanDuplicate());
    list.Duplicate();
    // Looked up without a wait: the new row has to be there when Duplicate returns.
    const int row = list.FindItemByName("pic - コピー (2).png");
    ASSERT_GE(row, 0);
    EXPECT_EQ(ReadAllBytes(dir.File("pic - コピー (2).png")), (std::vector<uint8_t>{4, 5}));
}

TEST_F(FileListCtrlTest, DeleteAsksAndPutsTheFileInTheTrash) {
    TempDir data;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    // The desktop's home trash lies under XDG_DATA_HOME, so the deleted file lands in a folder the
    // test can inspect and not in the user's trash.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.Path().string()));
    WriteAllBytes(dir.File("gone.png"), {9});
    list.SetExtensionFilter("png");
    VisitAndWait(dir.Path().string());
    list.SelectRows({0});
    // Sets the reply to the confirmation; after a No the file must still be in place.
    host.Answer(IDNO);
    list.Delete();
    EXPECT_TRUE(fs::exists(dir.File("gone.png")));
    host.Answer(IDYES);
    list.Delete();
    qputenv("XDG_DATA_HOME", previous);
    EXPECT_FALSE(fs::exists(dir.File("gone.png")));
    EXPECT_EQ(list.GetRowCount(), 0);
    // The trash keeps the file under files and its record under info with ".trashinfo" added, so
    // both are checked, the former by content.
    EXPECT_EQ(ReadAllBytes(data.File("Trash/files/gone.png")), std::vector<uint8_t>{9});
    EXPECT_TRUE(fs::exists(data.File("Trash/info/gone.png.trashinfo")));
}

TEST_F(FileListCtrlTest, DraggingOntoASelectedFolderDoesNothingAndCtrlCopies) {
    fs::create_directory(dir.Path() / "sub");
    WriteAllBytes(dir.File("f.png"), {7});
    list.SetExtensionFilter("png");
    list.SetViewMode(CFileListCtrl::kList);
    VisitAndWait(dir.Path().string());
    const int folder = list.FindItemByName("sub"), file = list.FindItemByName("f.png");
    list.SelectRows({folder, file});
    // The target is itself part of the dragged selection, so the drop must leave the file, the
    // folder and both rows as they were.
    Drag(file, folder, Qt::NoModifier);
    EXPECT_TRUE(fs::exists(dir.File("f.png")));
    EXPECT_FALSE(fs::exists(dir.File("sub/f.png")));
    EXPECT_EQ(list.GetRowCount(), 2);

    // A click selects the file alone, as the view itself does it.
    list.SelectRows({});
    Mouse(QEvent::MouseButtonPress, file, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, file, Qt::LeftButton);
    ASSERT_EQ(list.GetSelectedRows(), std::vector<int>{file});
    // Now the file alone is selected, so the folder is a valid target; Ctrl makes the drop copy,
    // and the source stays.
    Drag(file, folder, Qt::ControlModifier);
    EXPECT_EQ(ReadAllBytes(dir.File("sub/f.png")), std::vector<uint8_t>{7});
    EXPECT_TRUE(fs::exists(dir.File("f.png")));

    // Without Ctrl the file moves and its row goes.
    fs::remove(dir.File("sub/f.png"));
    // Selects the file alone again, so that the folder is not part of what is dragged.
    list.SelectRows({file});
    Drag(file, folder, Qt::NoModifier);
    EXPECT_TRUE(fs::exists(dir.File("sub/f.png")));
    EXPECT_FALSE(fs::exists(dir.File("f.png")));
    EXPECT_EQ(Names(), std::vector<std::string>{"sub"});
}

// The row under the pointer shows the drop highlight while the selection is
// dragged; it follows the pointer and goes with a right click or the drop.
TEST_F(FileListCtrlTest, DropHighlightFollowsThePointerAndGoesAtTheEnd) {
    fs::create_directory(dir.Path() / "a");
    fs::create_directory(dir.Path() / "b");
    WriteAllBytes(dir.File("f.png"), {7});
    list.SetExtensionFilter("png");
    list.SetViewMode(CFileListCtrl::kDetails);
    VisitAndWait(dir.Path().string());
    const int a = list.FindItemByName("a"), b = list.FindItemByName("b"), file = list.FindItemByName("f.png");
    QWidget* viewport = list.GetView()->viewport();
    // The Active group is the one compared, so the drop highlight has to use the colour of an
    // active selection.
    const QColor highlight = list.palette().color(QPalette::Active, QPalette::Highlight);
    // The size cell is empty for folders, so it shows the row's background alone.
    const auto shown = [&](int row) {
        QHeaderView* header = list.GetDetailsView()->header();
        const QPoint point(header->sectionViewportPosition(1) + header->sectionSize(1) / 2,
                           list.GetRowRect(row).center().y());
        // The grabbed image is in device pixels while the point is in logical ones: at a ratio of
        // 2, point (300, 30) is pixel (600, 60).
        return viewport->grab().toImage().pixelColor(point * viewport->devicePixelRatio());
    };
    // Without this baseline the later comparisons could pass on a row that always has the
    // highlight colour.
    ASSERT_NE(shown(a), highlight);

    list.SelectRows({file});
    Mouse(QEvent::MouseButtonPress, file, Qt::LeftButton);
    Mouse(QEvent::MouseMove, a, Qt::NoButton);
    EXPECT_EQ(list.GetDropTarget(), a);
    EXPECT_EQ(shown(a), highlight);
    // A right press in mid-drag cancels it: the target returns to -1, the row is repainted and the
    // file is not moved.
    Mouse(QEvent::MouseButtonPress, a, Qt::RightButton);
    EXPECT_EQ(list.GetDropTarget(), -1);
    EXPECT_NE(shown(a), highlight) << "a right click ends the drag";
    EXPECT_TRUE(fs::exists(dir.File("f.png")));

    // The file is still selected after the cancelled drag, so a new press can start another one
    // without selecting again.
    Mouse(QEvent::MouseButtonPress, file, Qt::LeftButton);
    Mouse(QEvent::MouseMove, a, Qt::NoButton);
    Mouse(QEvent::MouseMove, b, Qt::NoButton);
    EXPECT_EQ(list.GetDropTarget(), b);
    // Moving on to b has to repaint a as well, or two rows would look like targets.
    EXPECT_NE(shown(a), highlight);
    EXPECT_EQ(shown(b), highlight);
    Mouse(QEvent::MouseButtonRelease, b, Qt::LeftButton);
    EXPECT_TRUE(fs::exists(dir.File("b/f.png")));
    EXPECT_EQ(list.GetDropTarget(), -1);
    EXPECT_NE(shown(b), highlight);
}

TEST_F(FileListCtrlTest, ANewVisitWhileAThumbnailLoadsGetsNoLateThumbnail) {
    TempDir other;
    WriteAllBytes(dir.File("slow.tst"), {1});
    WriteAllBytes(other.File("plain.tst"), {1});
    CSerializerList formats;
    std::promise<void> open;
    GatedFormat* format = VisitWithGatedThumbnails(dir.Path().string(), formats, open);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.GetState() == CFileListCtrl::kLoadingThumbnails; }));
    // Blocks until the thumbnail is truly in progress; the loading state alone does not show that
    // MakeThumbnail was entered.
    format->entered.get_future().wait();
    // The gate is opened from another thread, so it opens even if the new visit blocks this one
    // until the running thumbnail ends.
    std::thread opener([&] { open.set_value(); });
    VisitAndWait(other.Path().string());
    // Joined before open, which the thread uses by reference, goes out of scope.
    opener.join();
    // A few turns of the event loop give a late result the chance to arrive; without them the
    // check below could pass too early.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(Names(), std::vector<std::string>{"plain.tst"});
    // Both files sit at row 0 of their folders, and "plain.tst" makes no thumbnail. A loaded flag
    // here could therefore come only from the result for "slow.tst" landing on the wrong row.
    EXPECT_FALSE(list.IsThumbnailLoaded(0));
}

// Every palette format that reads shows the swatch of the file's palette:
// its first entry, red here, fills a cell of the picture.
TEST_F(FileListCtrlTest, PaletteFilesShowTheirSwatch) {
    const auto ToBytes = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    const std::string text = "255,0,0\r\n0,0,255\r\n";
    WriteAllBytes(dir.File("a.pal"), ToBytes("JASC-PAL\r\n0100\r\n2\r\n255 0 0\r\n0 0 255\r\n"));
    WriteAllBytes(dir.File("b.csv"), ToBytes(text));
    WriteAllBytes(dir.File("c.txt"), ToBytes(text));
    // 256 entries of three bytes each make 768; setting byte 0 turns the first entry red and
    // leaves the others black.
    std::vector<uint8_t> act(768, 0);
    act[0] = 255;
    WriteAllBytes(dir.File("d.act"), act);
    CSerializerList formats;
    RegisterPaletteSerializers(formats);
    list.SetFormats(&formats);
    list.SetExtensionFilter("pal,csv,txt,act");
    VisitAndWait(dir.Path().string());
    ASSERT_EQ(Names(), (std::vector<std::string>{"a.pal", "b.csv", "c.txt", "d.act"}));
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(Names()[size_t(row)]);
        ASSERT_TRUE(list.IsThumbnailLoaded(row));
        // In this format opaque red reads exactly as qRgb(255, 0, 0), so pixels can be compared as
        // whole values.
        const QImage picture = list.GetPicture(row).convertToFormat(QImage::Format_RGB32);
        int red = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) red += picture.pixel(x, y) == qRgb(255, 0, 0);
        // More than 16 matching pixels means an area and not a few stray dots: a cell of 5 by 5
        // gives 25 and passes, one of 4 by 4 does not.
        EXPECT_GT(red, 16);
    }
}

namespace {

// Counts activations, so a test can tell exactly one from none or several.
class ActivationSink : public CFileListCtrlEvent {
public:
    void OnItemActivated() override { ++activated; }
    int activated = 0;
};

}  // namespace

// A double click opens the row under it whichever way it came to be
// selected: a folder is visited, a file raises the activation.
TEST_F(FileListCtrlTest, ADoubleClickOpensTheRowHoweverItWasSelected) {
    fs::create_directory(dir.Path() / "a");
    fs::create_directory(dir.Path() / "b");
    WriteAllBytes(dir.File("c.png"), {1});
    WriteAllBytes(dir.File("d.png"), {2});
    ActivationSink sink;
    list.SetEventSink(&sink);
    list.SetExtensionFilter("png");
    // Through the window, as the system's clicks come: the application makes
    // a double click of two presses.
    QWindow* window = list.windowHandle();
    // Goes from the viewport through global coordinates to the window, since the clicks are sent
    // to the window and not to the viewport.
    const auto point = [&](int row) {
        return window->mapFromGlobal(list.GetView()->viewport()->mapToGlobal(list.GetRowRect(row).center()));
    };
    const auto click = [&](int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(window, Qt::LeftButton, modifiers, point(row));
    };
    using Road = std::function<void(int target, int neighbour)>;
    // Each entry leaves the target row selected in a different way. neighbour is the row directly
    // above the target, which the keyboard road relies on when it presses Down.
    const std::pair<const char*, Road> roads[] = {
        {"mouse", [&](int target, int) { click(target); }},
        {"keys",
         [&](int target, int neighbour) {
             click(neighbour);
             QTest::keyClick(list.GetView(), Qt::Key_Down);
             ASSERT_EQ(list.GetSelectedRows(), std::vector<int>{target});
         }},
        {"shift range",
         [&](int target, int neighbour) {
             click(target);
             click(neighbour, Qt::ShiftModifier);
             ASSERT_EQ(list.GetSelectedRows().size(), 2u);
         }},
        {"ctrl range",
         [&](int target, int neighbour) {
             click(target);
             click(neighbour, Qt::ControlModifier);
             ASSERT_EQ(list.GetSelectedRows().size(), 2u);
         }},
        {"the dialog", [&](int target, int) { list.SelectRows({target}); }},
    };
    // Two modes, five roads and two targets make twenty rounds, each named in the trace.
    for (const int mode : {int(CFileListCtrl::kList), int(CFileListCtrl::kDetails)})
        for (const auto& [road, select] : roads)
            for (const char* name : {"b", "d.png"}) {
                SCOPED_TRACE(std::string(road) + ", " + name + (mode == CFileListCtrl::kList ? ", list" : ", details"));
                list.SetViewMode(mode);
                // Every round visits the start folder anew, because a round with "b" ends inside
                // that folder.
                VisitAndWait(dir.Path().string());
                const int target = list.FindItemByName(name);
                // The rows are a, b, c.png and d.png, so the targets are 1 and 3 with neighbours 0
                // and 2. The check rejects both a missing row (-1) and row 0, which has none
                // above.
                ASSERT_GT(target, 0);
                select(target, target - 1);
                // Cleared after the selecting clicks, so only the double click is counted.
                sink.activated = 0;
                QTest::mouseDClick(window, Qt::LeftButton, {}, point(target));
                if (name[0] == 'b')
                    EXPECT_EQ(list.GetCurrentFolder().GetPath(), (dir.Path() / "b").string());
                else
                    EXPECT_EQ(sink.activated, 1);
            }
    // The sink is local and dies before the fixture's list, so the list must let go of it.
    list.SetEventSink(nullptr);
}

// A second, slow click on the selected row edits its name.
TEST_F(FileListCtrlTest, ASlowSecondClickOnTheSelectedRowRenamesIt) {
    WriteAllBytes(dir.File("a.png"), {1});
    list.SetExtensionFilter("png");
    for (const int mode : {int(CFileListCtrl::kList), int(CFileListCtrl::kDetails)}) {
        SCOPED_TRACE(mode);
        list.SetViewMode(mode);
        VisitAndWait(dir.Path().string());
        // Fetched after the mode is set, so that it belongs to the view in use in this round.
        QWidget* viewport = list.GetView()->viewport();
        const QPoint point = list.GetRowRect(0).center();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
        ASSERT_EQ(list.GetSelectedRows(), std::vector<int>{0});
        // Past the double click interval the next press counts as a new single click; at 400 ms
        // the wait is 450 ms.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
        // Accepts only a focused line edit inside the list's viewport, so focus in some other
        // field does not count.
        const auto editor = [&] {
            auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            return edit && viewport->isAncestorOf(edit) ? edit : nullptr;
        };
        // The editor may open only after a delay, as the click could still become a double click,
        // so the wait allows several intervals.
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor() != nullptr; }, QApplication::doubleClickInterval() * 4));
        QTest::keyClick(editor(), Qt::Key_Escape);
        EXPECT_TRUE(fs::exists(dir.File("a.png")));
    }
}

// However an edit ends, the thumbnails it stopped go on: a rename, Escape,
// or Return on the unchanged name (a new folder keeping its default name).
TEST_F(FileListCtrlTest, ThumbnailsGoOnAfterEveryEndOfARename) {
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(key);
        // Folder, formats and promise are new in each round, as a promise can be satisfied only
        // once.
        TempDir folder;
        WriteAllBytes(folder.File("a.tst"), {1});
        WriteAllBytes(folder.File("slow.tst"), {1});
        CSerializerList formats;
        std::promise<void> open;
        GatedFormat* format = VisitWithGatedThumbnails(folder.Path().string(), formats, open);
        ASSERT_TRUE(QTest::qWaitFor([&] { return format->IsEntered(); }, 10000));
        // The thumbnail is made but never reaches the row: the rename stops its worker first.
        open.set_value();
        // From the opening of the gate to the rename no event loop runs, so a finished thumbnail
        // cannot be delivered in between.
        const int slow = list.FindItemByName("slow.tst");
        list.StartRename(list.FindItemByName("a.tst"));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // Makes sure the thumbnail is really missing; otherwise the wait below would prove
        // nothing.
        ASSERT_FALSE(list.IsThumbnailLoaded(slow));
        QTest::keyClick(editor, key);
        // The gate is already open, so the repeated MakeThumbnail returns without blocking.
        EXPECT_TRUE(QTest::qWaitFor([&] { return list.IsThumbnailLoaded(slow); }, 3000));
        EXPECT_TRUE(fs::exists(folder.File("a.tst")));
        // formats and folder end with this round while the list lives on, so it is detached from
        // the one and moved out of the other.
        list.SetFormats(nullptr);
        VisitAndWait(dir.Path().string());
    }
}

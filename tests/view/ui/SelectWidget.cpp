// The selection tools on the real view widget: rectangle drags, a Shift
// drag that adds, a drag that moves the pixels, Ctrl+Z through the window's
// shortcut, the right click that asks for the image menu, and copy and
// paste through the real Qt clipboard.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <filesystem>

#include "RecordingHost.h"
#include "StubDocHost.h"
#include "TestFiles.h"
#include "core/CClipboard.h"
#include "core/CImageSelection.h"
#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "core/ClipboardFormats.h"
#include "core/ui/CQtClipboard.h"
#include "engine/CDib.h"
#include "engine/CImageEditor.h"
#include "engine/EngineSettings.h"
#include "undo/CUndoRedoImagePaste.h"
#include "undo/CUndoRedoList.h"
#include "undo/ClipboardImage.h"
#include "view/CImageToolSelectRectangle.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/EditCommands.h"
#include "view/ImageToolSettings.h"
#include "view/MouseKeys.h"
#include "view/ViewMessages.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

// Sends Qt mouse and key events to a real view window over a 256 by 256 page and checks the
// selection, the pixels and the undo count. The base fixture builds manager, document and window
// in that order, fills the layer with a pattern and sets the rectangle tool last; TearDown takes
// the window out of the document before it ends. The paste fixture wraps this with the Qt
// clipboard, installed before the view exists and removed after it is gone. The recorder here only
// counts requests for the image menu and opens nothing.
class PopupRecorder : public IImagePopupMenu {
public:
    void ShowImagePopupMenu(CRuvo2View&) override { ++shown; }
    int shown = 0;
};

class SelectWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings files go below the temporary folder, so a test neither reads nor changes those
        // of the user.
        CIniFile::SetRootFolder(dir.File("ini"));
        std::filesystem::create_directories(dir.Path() / "ini" / "ImageTool");
        GetEngineSettings().zoom = ZoomSettings();
        // Off, so that the size of 120 by 120 set further down is left alone.
        GetEngineSettings().zoom.autoWindowSize = false;
        GetImageToolSettings() = ImageToolSettings();
        GetSelectToolSettings() = SelectToolSettings();
        // Key states are kept globally; a Shift left over from another test would turn a plain
        // drag into an adding one.
        MouseKeys().ReleaseAllKeys();
        // Entered before the manager is built from the shell.
        shell.services.imagePopup = &popup;
        manager = std::make_unique<CRuvo2ViewManager>(shell);
        CRuvo2Data data;
        data.Create(256, 256, 8, 256, 0, true);
        document.InitFromData(data, "select");
        // Neighbours differ by 3 across and 5 down, wrapped at 256, so pixels that moved can be
        // told from those that stayed: (5, 5) holds 40, while (35, 45) holds 330 - 256 = 74.
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) Layer().GetPixels()[y * 256 + x] = uint8_t(x * 3 + y * 5);
        window = std::make_unique<CRuvo2ViewWnd>(document);
        document.AddView(*window);
        window->OnInitialUpdate();
        window->resize(120, 120);
        // The frame's accelerator for undo.
        auto* undo = new QAction(window.get());
        undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
        // A window shortcut fires only in the active window, which is why the window is activated
        // and given the focus below.
        undo->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(undo, &QAction::triggered, [this] { window->GetView().OnCommand(CRuvo2View::ID_EDIT_UNDO); });
        window->addAction(undo);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        window->setFocus();
        window->OnActivateView(true);
        // Showing and activating post events that may post more, so a few rounds are run before
        // the tool is set.
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
        manager->SetTool(std::make_unique<CImageToolSelectRectangle>(), false);
    }
    void TearDown() override {
        // The document is a member and outlives the window, so it must let go of the view before
        // that is destroyed.
        document.RemoveView(*window);
        window.reset();
        manager.reset();
        MouseKeys().ReleaseAllKeys();
        GetSelectToolSettings() = SelectToolSettings();
        CIniFile::SetRootFolder({});
    }

    CLayer& Layer() { return *document.GetData().GetCurrentPage()->GetLayer(0); }
    std::vector<uint8_t> Pixels() { return {Layer().GetPixels(), Layer().GetPixels() + 256 * 256}; }
    CRect Selection() {
        const CImageSelection& s = Layer().GetSelection();
        // No selection is given as an empty rectangle, so a test can compare it or ask IsRectEmpty
        // without a case of its own.
        return s.HasMask() ? s.GetRect() : CRect();
    }
    // Client and image positions agree at zoom 1 and scroll 0.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        // The events go to the viewport, because client positions are counted from its corner and
        // not from the window's.
        QWidget* client = window->viewport();
        QTest::mouseMove(client, from);
        QTest::mousePress(client, Qt::LeftButton, keys, from);
        // A stop half way gives the tool a move that is not yet the end, as a real drag does.
        QTest::mouseMove(client, (from + to) / 2);
        QTest::mouseMove(client, to);
        QTest::mouseRelease(client, Qt::LeftButton, keys, to);
    }
    int UndoCount() { return window->GetView().GetUndoRedoList().GetUndoCount(); }

    TempDir dir;
    RecordingHost host;
    CViewShell shell;
    PopupRecorder popup;
    StubDocHost docHost;
    CRuvo2Doc document{docHost};
    std::unique_ptr<CRuvo2ViewManager> manager;
    std::unique_ptr<CRuvo2ViewWnd> window;
};

TEST_F(SelectWidgetTest, DragsSelectAddAndMoveAndThreeUndosRestoreTheLayer) {
    // Drag passes image positions as client positions, which is right only at this zoom.
    ASSERT_EQ(window->GetView().GetImageEditor()->GetZoom(), 1);
    const std::vector<uint8_t> before = Pixels();
    Drag({5, 5}, {14, 14});
    // The pixel under the release belongs to the selection, while right and bottom lie one past
    // it: 5 to 14 gives 15.
    EXPECT_EQ(Selection(), CRect(5, 5, 15, 15));
    // Shift is given in both ways, as a key event to the window and as a modifier on the mouse
    // events of the drag.
    QTest::keyPress(window.get(), Qt::Key_Shift);
    Drag({20, 5}, {24, 9}, Qt::ShiftModifier);
    QTest::keyRelease(window.get(), Qt::Key_Shift);
    // The rectangle encloses both parts, (5, 5, 15, 15) and (20, 5, 25, 10). The gap between them
    // lies within it without being selected.
    EXPECT_EQ(Selection(), CRect(5, 5, 25, 15));
    // The drag starts inside the selection, so it moves the pixels, here by 10 and 20, and the
    // enclosing rectangle goes with them.
    Drag({12, 10}, {22, 30});
    EXPECT_EQ(Selection(), CRect(15, 25, 35, 35));
    EXPECT_NE(Pixels(), before);
    ASSERT_EQ(UndoCount(), 3);

    // One undo each for the move, the added part and the first selection.
    for (int i = 0; i < 3; ++i) QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(Pixels(), before);
    EXPECT_TRUE(Selection().IsRectEmpty());
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(SelectWidgetTest, RightClickOpensTheImageMenu) {
    QTest::mouseClick(window->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(30, 30));
    EXPECT_EQ(popup.shown, 1);
    Drag({5, 5}, {14, 14});
    // The first click had no selection; this one lands inside it, and the menu must come all the
    // same.
    QTest::mouseClick(window->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(8, 8));
    EXPECT_EQ(popup.shown, 2);  // "SelInsideRClick" 1: the menu
}

// The same view with the program's clipboard on the real Qt clipboard.
class PasteWidgetTest : public SelectWidgetTest {
protected:
    void SetUp() override {
        RegisterClipboardFormats();
        // Installed before the base class creates the view, so that view works with the Qt
        // clipboard from the start.
        previousClipboard = SetClipboard(&qtClipboard);
        QGuiApplication::clipboard()->clear();
        GetPasteSettings() = PasteSettings();
        SelectWidgetTest::SetUp();
    }
    void TearDown() override {
        // The view and manager end first, while qtClipboard is still installed. The clipboard is
        // then emptied, so the next test does not find this one's data.
        SelectWidgetTest::TearDown();
        QGuiApplication::clipboard()->clear();
        SetClipboard(previousClipboard);
    }

    CQtClipboard qtClipboard;
    IClipboard* previousClipboard = nullptr;
};

TEST_F(PasteWidgetTest, CopyPasteDragAndTwoUndosGiveTheLayerBack) {
    ASSERT_EQ(window->GetView().GetImageEditor()->GetZoom(), 1);
    const std::vector<uint8_t> before = Pixels();
    Drag({5, 5}, {14, 14});
    ASSERT_EQ(Selection(), CRect(5, 5, 15, 15));
    CRuvo2View& view = window->GetView();
    ASSERT_TRUE(view.OnCommand(EditCommandId::kCopy));
    ASSERT_TRUE(view.OnCommand(EditCommandId::kPasteColorNumbers));
    // The first box is read only when the check fails, and then there is one; the text after a
    // passing check is not evaluated.
    EXPECT_TRUE(host.boxes.empty()) << host.boxes[0].text;
    EXPECT_EQ(Selection(), CRect(5, 5, 15, 15)) << "pasted at the selection's corner";
    // Read and not assumed, so the check after the drag counts the drag alone.
    const int undoAfterPaste = UndoCount();
    Drag({8, 8}, {38, 48});
    EXPECT_EQ(Selection(), CRect(35, 45, 45, 55));
    // The drag went 30 right and 40 down, so the pixel from (5, 5) now lies at (35, 45). Its value
    // of 40 differs from the 74 that was there, so an unmoved layer fails.
    EXPECT_EQ(Layer().GetPixels()[45 * 256 + 35], before[5 * 256 + 5]);
    EXPECT_EQ(UndoCount(), undoAfterPaste + 1);

    // The first undo takes back the drag and the second the paste. The selecting drag stays, and
    // with it the selection checked below.
    for (int i = 0; i < 2; ++i) QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Pixels(), before);
    EXPECT_EQ(Selection(), CRect(5, 5, 15, 15)) << "the selection before the paste";
}

TEST_F(PasteWidgetTest, ForeignBitmapPastesWholeSelectedAtTheVisibleCorner) {
    CDib dib;
    ASSERT_TRUE(dib.Create(3, 2, 24, 0));
    // Two rows of three pixels at three bytes each make 18.
    const std::vector<uint8_t> rows(18, 0);
    dib.PackRows(rows.data(), 3);
    {
        // The inner block ends both clipboard objects before the paste reads the clipboard.
        CClipboard clipboard;
        ASSERT_TRUE(clipboard.Open());
        clipboard.Empty();
        CClipboardDib target(clipboard);
        ASSERT_TRUE(dib.CopyToClipboard(target));
    }
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->formats().size() > 0);
    ASSERT_TRUE(window->GetView().OnCommand(EditCommandId::kPaste));
    EXPECT_TRUE(host.boxes.empty());
    // Nothing was selected, so the paste goes to the visible corner, which is (0, 0) while the
    // view is not scrolled.
    EXPECT_EQ(Selection(), CRect(0, 0, 3, 2));
    const CImageSelection& s = Layer().GetSelection();
    // One mask byte for each of the 3 by 2 pixels, all set: pixels of value zero are not left out
    // of the selection.
    EXPECT_EQ(std::vector<uint8_t>(s.GetMask(), s.GetMask() + 6), std::vector<uint8_t>(6, 1));
}

}  // namespace

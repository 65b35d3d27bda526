// The part source rectangle dialog on a real view's page: handles dragged
// with the mouse, edit-unit snapping, the right-click cancel, the arrow keys
// and the status text.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <filesystem>

#include "RecordingHost.h"
#include "StubDocHost.h"
#include "TestFiles.h"
#include "capture/CCapturePartSourceImageWnd.h"
#include "capture/ui/CCapturePartSourceDlg.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Doc.h"
#include "engine/CDibSection.h"
#include "engine/EngineSettings.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/ImageToolSettings.h"
#include "view/MouseKeys.h"
#include "view/ZoomFunctions.h"
#include "view/ui/CGeneralImageWidget.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

// Shows the dialog on a 64 x 48 page of a real view and sends mouse and key events to the pane's
// viewport. The helpers turn image positions and handle numbers into client points at the current
// zoom, so ask them again after the zoom changes.
class PartSourceDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        CIniFile::SetRootFolder(dir.File("ini"));
        std::filesystem::create_directories(dir.Path() / "ini" / "Dialog" / "Capture");
        GetImageToolSettings() = ImageToolSettings();
        // The held-key state is shared too; a key left down by an earlier test would change how
        // drags and clicks act here.
        MouseKeys().ReleaseAllKeys();
        manager = std::make_unique<CRuvo2ViewManager>(shell);
        CRuvo2Data data;
        data.Create(64, 48, 8, 256, 0, true);
        document = std::make_unique<CRuvo2Doc>(docHost);
        document->InitFromData(data, "sprite");
        window = std::make_unique<CRuvo2ViewWnd>(*document);
        document->AddView(*window);
        window->OnInitialUpdate();
    }
    // The dialog works on the window's view, so it goes first; then the view leaves the document,
    // and the window, document and manager follow.
    void TearDown() override {
        dialog.reset();
        document->RemoveView(*window);
        window.reset();
        document.reset();
        manager.reset();
        CIniFile::SetRootFolder({});
    }
    void Open(const CRect& rect) {
        // make_unique builds the new dialog before the assignment destroys the old one. A test
        // that reopens must reset dialog first, or the old one's switches would not be saved in
        // time.
        dialog = std::make_unique<CCapturePartSourceDlg>(&window->GetView(), 0, 0, true, rect);
        dialog->show();
        // The mouse points are computed from the pane's real geometry, so the window has to be up
        // first. A failed ASSERT leaves only Open, not the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        QApplication::processEvents();
    }
    CCapturePartSourceImageWnd& Pane() { return dialog->GetImageWnd(); }
    QWidget* Viewport() { return dialog->GetImageWidget().viewport(); }
    // The client point of an image pixel's top-left.
    QPoint Client(int x, int y) {
        // One image pixel becomes a block of client pixels as wide as the zoom; its left and top
        // edges are the point wanted.
        CRect rect(x, y, x + 1, y + 1);
        Pane().ImageRectToClient(rect);
        return QPoint(rect.left, rect.top);
    }
    // The client centre of a handle.
    QPoint Handle(int handle) {
        const CRect area = GetSourceHandleRect(handle, Pane().GetBufferRect(), true);
        const CRect image = Pane().GetImageClientRect();
        // Right and bottom are exclusive, hence the - 1: edges 10 and 15 cover 10 to 14 and give
        // 12. The handle area is in buffer coordinates, so the image's client origin is added.
        return QPoint((area.left + area.right - 1) / 2 + image.left, (area.top + area.bottom - 1) / 2 + image.top);
    }

    TempDir dir;
    RecordingHost host;
    CViewShell shell;
    StubDocHost docHost;
    std::unique_ptr<CRuvo2ViewManager> manager;
    std::unique_ptr<CRuvo2Doc> document;
    std::unique_ptr<CRuvo2ViewWnd> window;
    std::unique_ptr<CCapturePartSourceDlg> dialog;
};

TEST_F(PartSourceDialogTest, RightHandleSnapsToTheEditUnitAndARightClickRestores) {
    // Set before Open, so the dialog has the 8 x 8 unit from the start.
    GetImageToolSettings().editUnit = CSize(8, 8);
    Open(CRect(4, 4, 12, 12));
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("元画像の矩形調節"));
    EXPECT_EQ(Pane().GetZoomFactor(), 3);
    ASSERT_TRUE(dialog->OnCommand(CCapturePartSourceDlg::ID_EDIT_UNIT1));
    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, Handle(3));
    QTest::mouseMove(Viewport(), Client(21, 8));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, Client(21, 8));
    // Handle 3 moves just the right edge. Dropped at 21, it lands on 16, the multiple of 8 below.
    EXPECT_EQ(dialog->GetSourceRect(), CRect(4, 4, 16, 12));

    // The same command again toggles the snapping back off. The drag from (8, 8) to (20, 20) then
    // shifts the whole rectangle by 12: 4 to 16 and 16 to 28.
    ASSERT_TRUE(dialog->OnCommand(CCapturePartSourceDlg::ID_EDIT_UNIT1));
    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, Client(8, 8));
    QTest::mouseMove(Viewport(), Client(20, 20));
    EXPECT_EQ(dialog->GetSourceRect(), CRect(16, 16, 28, 24));
    // The right button goes down while the left is still held. That cancels the running drag
    // alone: the rectangle returns to its state before this drag, keeping the earlier resize.
    QTest::mousePress(Viewport(), Qt::RightButton, Qt::NoModifier, Client(20, 20));
    EXPECT_EQ(dialog->GetSourceRect(), CRect(4, 4, 16, 12));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, Client(20, 20));
    QTest::mouseRelease(Viewport(), Qt::RightButton, Qt::NoModifier, Client(20, 20));
}

TEST_F(PartSourceDialogTest, ArrowsMoveEscapeDoesNothingAndTheStatusFollows) {
    Open(CRect(3, 6, 11, 9));
    EXPECT_TRUE(dialog->GetStatus().text().isEmpty());
    QTest::keyClick(Viewport(), Qt::Key_Right);
    EXPECT_EQ(dialog->GetSourceRect(), CRect(4, 6, 12, 9));
    // The status names the last pixel inside, not the exclusive edge: 12 - 1 = 11 and 9 - 1 = 8.
    // The size is 12 - 4 = 8 by 9 - 6 = 3.
    EXPECT_EQ(dialog->GetStatus().text(), QString::fromUtf8("座標(4, 6) → (11, 8) / サイズ[8 x 3]"));
    // A plain QDialog closes on Escape, so this one has to swallow the key.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(dialog.get(), Qt::Key_Up);
    EXPECT_EQ(dialog->GetSourceRect(), CRect(4, 5, 12, 8));
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(PartSourceDialogTest, SwitchesAreSavedWhenTheDialogCloses) {
    Open(CRect(0, 0, 8, 8));
    dialog->OnCommand(CCapturePartSourceDlg::ID_HANDLES);
    dialog->OnCommand(CCapturePartSourceDlg::ID_EDIT_UNIT2);
    // The two edit units exclude each other: switching on the first clears the second, as the
    // checks after reopening show.
    dialog->OnCommand(CCapturePartSourceDlg::ID_EDIT_UNIT1);
    dialog->OnCommand(CCapturePartSourceDlg::ID_HAND);
    EXPECT_EQ(Pane().GetTool()->GetToolId(), CCapturePartSourceDlg::ID_HAND);
    // Destroying the dialog is what saves the switches. The tool is not among them, so the
    // reopened dialog is back on the rectangle tool.
    dialog.reset();
    Open(CRect(0, 0, 8, 8));
    EXPECT_FALSE(Pane().m_handlesShown);
    EXPECT_TRUE(Pane().m_useEditUnit1);
    EXPECT_FALSE(Pane().m_useEditUnit2);
    EXPECT_EQ(Pane().GetTool()->GetToolId(), CCapturePartSourceDlg::ID_RECT_TOOL);
}

// The rectangle tool shows the sizing cursor of the handle under the mouse,
// the move cursor inside and the arrow elsewhere; other tools keep theirs.
TEST_F(PartSourceDialogTest, HandlesShowTheirSizingCursors) {
    Open(CRect(4, 4, 12, 12));
    const auto shapeAt = [&](QPoint point) {
        QTest::mouseMove(Viewport(), point);
        return Viewport()->cursor().shape();
    };
    const Qt::CursorShape expected[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
                                        Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    // Handles four apart lie opposite each other and share a shape; 3 and 7, for instance, are
    // both horizontal.
    for (int handle = 0; handle < 8; ++handle) EXPECT_EQ(shapeAt(Handle(handle)), expected[handle]) << handle;
    // (8, 8) lies inside the rectangle from 4 to 12, while (30, 30) is clear of it and its
    // handles.
    EXPECT_EQ(shapeAt(Client(8, 8)), Qt::SizeAllCursor);
    EXPECT_EQ(shapeAt(Client(30, 30)), Qt::ArrowCursor);
    dialog->OnCommand(CCapturePartSourceDlg::ID_HAND);
    EXPECT_NE(shapeAt(Handle(3)), Qt::SizeHorCursor);
}

// The main frame's zoom keys step the pane's zoom.
TEST_F(PartSourceDialogTest, TheMainWindowsZoomKeysZoomThePane) {
    // Stands in for the main frame's key table and reports one command as held, with 0 for none.
    // The Z and X sent below merely make the pane ask.
    struct Keys : ICommandKeys {
        bool IsCommandKeyDown(int command) override { return command == held; }
        int held = 0;
    } keys;
    shell.services.commandKeys = &keys;
    Open(CRect(4, 4, 12, 12));
    const int zoom = Pane().GetZoomFactor();
    keys.held = CCapturePartSourceDlg::ID_ZOOM_IN;
    QTest::keyClick(Viewport(), Qt::Key_Z);
    EXPECT_GT(Pane().GetZoomFactor(), zoom);
    keys.held = CCapturePartSourceDlg::ID_ZOOM_OUT;
    QTest::keyClick(Viewport(), Qt::Key_X);
    // The first press takes back the zoom-in and the second goes below the starting zoom.
    QTest::keyClick(Viewport(), Qt::Key_X);
    EXPECT_LT(Pane().GetZoomFactor(), zoom);
    keys.held = 0;
    // With no command held, an arrow key still moves the rectangle.
    QTest::keyClick(Viewport(), Qt::Key_Right);
    EXPECT_EQ(dialog->GetSourceRect(), CRect(5, 4, 13, 12));
    // Not while a drag holds the mouse: the drag keeps the zoom it began with.
    const int dragZoom = Pane().GetZoomFactor();
    QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, Client(8, 8));
    keys.held = CCapturePartSourceDlg::ID_ZOOM_IN;
    QTest::keyClick(Viewport(), Qt::Key_Z);
    EXPECT_EQ(Pane().GetZoomFactor(), dragZoom);
    // The same key works again once the button is up, so the drag was what blocked it.
    QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, Client(8, 8));
    QTest::keyClick(Viewport(), Qt::Key_Z);
    EXPECT_GT(Pane().GetZoomFactor(), dragZoom);
    // keys is a local and dies before TearDown, so the shell must not keep its address.
    shell.services.commandKeys = nullptr;
}

// The zoom buttons follow the zoom however it changed: a loupe click up to
// the largest zoom greys zoom-in, a right click back frees it again.
TEST_F(PartSourceDialogTest, TheZoomButtonsFollowALoupeZoom) {
    Open(CRect(4, 4, 12, 12));
    const auto action = [&](int id) {
        // The id is looked up in each action's data; a null result means that the dialog has no
        // such action.
        for (QAction* action : dialog->findChildren<QAction*>())
            if (action->data().toInt() == id) return action;
        return static_cast<QAction*>(nullptr);
    };
    ASSERT_NE(action(CCapturePartSourceDlg::ID_ZOOM_IN), nullptr);
    ASSERT_TRUE(dialog->OnCommand(CCapturePartSourceDlg::ID_LOUPE));
    // The limit of 40 clicks ends the loop even if the zoom stops growing, and the ASSERT after it
    // then reports that.
    for (int click = 0; click < 40 && Pane().GetZoomFactor() < GetMaxZoomLevel(); ++click)
        QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    ASSERT_EQ(Pane().GetZoomFactor(), GetMaxZoomLevel());
    EXPECT_FALSE(action(CCapturePartSourceDlg::ID_ZOOM_IN)->isEnabled());
    EXPECT_TRUE(action(CCapturePartSourceDlg::ID_ZOOM_OUT)->isEnabled());
    QTest::mouseClick(Viewport(), Qt::RightButton, Qt::NoModifier, QPoint(40, 40));
    ASSERT_LT(Pane().GetZoomFactor(), GetMaxZoomLevel());
    EXPECT_TRUE(action(CCapturePartSourceDlg::ID_ZOOM_IN)->isEnabled());
}

// With the grid on, the pane draws the editor's grids, each under its own
// visibility and lowest zoom: the second grid's lines, and the pixel grid
// only while the first grid is shown at this zoom (3).
TEST_F(PartSourceDialogTest, TheGridShowsTheEditorsGridsUnderTheirOwnRules) {
    // The engine settings are global. The copy is taken when restore is constructed, before the
    // edits below, and its destructor puts it back even when an ASSERT leaves the test early.
    struct Restore {
        ~Restore() { GetEngineSettings() = saved; }
        EngineSettings saved = GetEngineSettings();
    } restore;
    EngineSettings& settings = GetEngineSettings();
    // RGBTRIPLE lists blue, green, red, so {0, 0, 255} is red.
    const RGBTRIPLE red{0, 0, 255}, green{0, 255, 0};
    settings.grids[EngineSettings::kGridSmall] = CGridInfo(1, 1, false, 1, false, CImageLine(green, green, 0));
    settings.grids[EngineSettings::kGridMedium] = CGridInfo(8, 8, true, 1, false, CImageLine(red, red, 0));
    // The other two grids are off, so any line found is either green or red.
    settings.grids[EngineSettings::kGridLarge].Visible = false;
    settings.grids[EngineSettings::kGridQuarter].Visible = false;
    // The rectangle is kept far from the sampled pixels in row 20, columns 24 and 25, so its frame
    // and handles cannot cover them.
    Open(CRect(40, 36, 48, 44));
    ASSERT_EQ(Pane().GetZoomFactor(), 3);
    ASSERT_TRUE(dialog->OnCommand(CCapturePartSourceDlg::ID_GRID));
    // The back-buffer pixel in column dx of image pixel (x, 20).
    const auto at = [&](int x, int dx) {
        CRect cell(x, 20, x + 1, 21);
        Pane().ImageRectToBuffer(cell);
        CDibSection& buffer = Pane().GetBackBuffer();
        // One row down from the cell's top avoids the horizontal grid line. Column 0 is where a
        // vertical line falls, and column 1 is the cell's plain inside.
        const uint8_t* p = buffer.GetRow(cell.top + 1) + ptrdiff_t(cell.left + dx) * buffer.GetBytesPerPixel();
        return RGBTRIPLE{p[0], p[1], p[2]};
    };
    // The bare page colour to compare with; it must differ from both line colours or the checks
    // below would prove nothing.
    const RGBTRIPLE image = at(25, 1);
    ASSERT_NE(image, red);
    ASSERT_NE(image, green);
    // A grid shows when it is visible and its limit does not exceed the zoom of 3: limit 4 hides
    // it, while limit 3 still shows it.
    const struct {
        bool pixelShown;
        int pixelLimit, lineLimit;
        bool pixelGrid, line;
    } cases[] = {
        {false, 1, 1, false, true}, {true, 4, 1, false, true}, {true, 2, 1, true, true}, {true, 3, 4, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixelShown << " " << c.pixelLimit << " " << c.lineLimit);
        settings.grids[EngineSettings::kGridSmall].Visible = c.pixelShown;
        settings.grids[EngineSettings::kGridSmall].Limit = c.pixelLimit;
        settings.grids[EngineSettings::kGridMedium].Limit = c.lineLimit;
        // The settings were changed behind the pane's back, so the buffer has to be drawn anew
        // before it is read.
        Pane().Render(true);
        EXPECT_EQ(at(25, 0), c.pixelGrid ? green : image);
        // 24 is a multiple of 8 and carries the red line, which wins over the green one; 25 can
        // show only the pixel grid.
        EXPECT_EQ(at(24, 0), c.line ? red : c.pixelGrid ? green : image);
    }
    // The grid switched off shows the image alone.
    ASSERT_TRUE(dialog->OnCommand(CCapturePartSourceDlg::ID_GRID));
    // No Render call is needed, as the command redraws by itself. The last case had left green
    // lines in both columns.
    EXPECT_EQ(at(24, 0), image);
    EXPECT_EQ(at(25, 0), image);
}

}  // namespace

// The position navigator on real view widgets: per-view navigator zoom and
// scroll, a click that centres the frame, a frame drag with and without live
// scrolling, a right-drag rectangle that zooms the view and the view's step
// scrolls moving the pane along.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <filesystem>

#include "RecordingHost.h"
#include "StubDocHost.h"
#include "TestFiles.h"
#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "core/CRuvo2Palette.h"
#include "core/IRuvo2DocHost.h"
#include "engine/CImageEditor.h"
#include "engine/EngineSettings.h"
#include "engine/ZoomScrollBars.h"
#include "files/CFileGroupData.h"
#include "platform/CCmdUI.h"
#include "undo/CUndoRedoList.h"
#include "view/CGeneralImageTool.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/ImageToolSettings.h"
#include "view/MouseKeys.h"
#include "view/ui/CGeneralImageWidget.h"
#include "view/ui/CPositionDlg.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

// A document with one 256 x 256 page, shown in its own window. The data goes in before the window
// is made, and the window is added to the document before its first update.
struct OpenView {
    OpenView(IRuvo2DocHost& host, const char* name) : document(host) {
        CRuvo2Data data;
        data.Create(256, 256, 8, 256, 0, true);
        document.InitFromData(data, name);
        window = std::make_unique<CRuvo2ViewWnd>(document);
        document.AddView(*window);
        window->OnInitialUpdate();
        window->resize(120, 120);
        window->show();
    }
    // The document drops the view while the window still exists. The document itself is declared
    // first and so outlives the window.
    ~OpenView() {
        document.RemoveView(*window);
        window.reset();
    }
    CRuvo2View& View() { return window->GetView(); }
    CImageEditor& Engine() { return *View().GetImageEditor(); }
    // The image pixel at the view's top left corner, which is also where the navigator's frame
    // starts.
    CPoint Scroll() { return CPoint(Engine().GetHScroll().position, Engine().GetVScroll().position); }

    CRuvo2Doc document;
    std::unique_ptr<CRuvo2ViewWnd> window;
};

class PositionNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        CIniFile::SetRootFolder(dir.File("ini"));
        std::filesystem::create_directories(dir.Path() / "ini" / "FloatWnd");
        // These settings are global, and some tests below change them, so each test starts from
        // the defaults.
        GetEngineSettings().zoom = ZoomSettings();
        GetEngineSettings().zoom.autoWindowSize = false;
        GetImageToolSettings() = ImageToolSettings();
        MouseKeys().ReleaseAllKeys();
        manager = std::make_unique<CRuvo2ViewManager>(shell);
        a = std::make_unique<OpenView>(docHost, "a");
        b = std::make_unique<OpenView>(docHost, "b");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(a->window.get()));
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
        dialog = std::make_unique<CPositionDlg>();
        dialog->resize(200, 200);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        dialog->AttachView(&a->View());
        // At 1/2 the pane shows the whole 256 x 256 page, centred.
        ASSERT_TRUE(dialog->OnCommand(32774));
        // At 1/2 the 256 pixels of the page need 128 pane pixels each way. A smaller pane would
        // have to scroll, and points the tests click on could fall outside it.
        ASSERT_GE(Pane()->width(), 128);
        ASSERT_GE(Pane()->height(), 128);
        ASSERT_EQ(dialog->GetImageWnd().GetZoomFactor(), -2);
    }
    void TearDown() override {
        // This switch is static and outlives the dialog; the frame drag test turns it off.
        CPositionImageWnd::UpdateOnDragging() = true;
        // The dialog goes first, while the view it is attached to still exists.
        dialog.reset();
        a.reset();
        b.reset();
        manager.reset();
        CIniFile::SetRootFolder({});
    }
    QWidget* Pane() { return dialog->GetPane(); }
    // Turns an image pixel into a pane point at the pane's present zoom and scroll. At 1/2 the
    // image points (20, 20) and (60, 40) lie 20 and 10 pane pixels apart. The conversion changes
    // the rectangle in place.
    QPoint Client(CPoint image) {
        CRect rect(image, CSize(1, 1));
        dialog->GetImageWnd().ImageRectToClient(rect);
        return QPoint(rect.left, rect.top);
    }

    TempDir dir;
    RecordingHost host;
    CViewShell shell;
    StubDocHost docHost;
    std::unique_ptr<CRuvo2ViewManager> manager;
    std::unique_ptr<OpenView> a, b;
    std::unique_ptr<CPositionDlg> dialog;
};

TEST_F(PositionNavigatorTest, ThePaneShowsThePageAsTheViewDoes) {
    CRuvo2Data& data = a->document.GetData();
    CRuvo2Palette& palette = *data.GetCurrentPalette();
    uint8_t* color = palette.GetColor(255);
    // The bytes are blue, green, red, so this is red 220, green 160, blue 40.
    color[0] = 40, color[1] = 160, color[2] = 220;
    palette.RebuildColorTable();
    uint8_t* pixels = data.GetCurrentPage()->GetLayer(0)->GetPixels();
    // One byte per pixel and 256 bytes per row, so the whole page takes index 255 and the sample
    // points need not match exactly.
    std::fill(pixels, pixels + 256 * 256, uint8_t(255));
    // The engine tells the navigator about every rectangle it redraws.
    a->Engine().RedrawImageRect(0, 0, 256, 256, true, true, true, false, false);
    QApplication::processEvents();
    const QRgb view = a->window->viewport()->grab().toImage().pixel(10, 10);
    const QRgb pane = Pane()->grab().toImage().pixel(Client(CPoint(10, 10)));
    // Without this check two black pictures would pass as equal. The mask leaves out the alpha
    // byte.
    EXPECT_NE(view & 0xFFFFFF, 0u) << "the view shows the colour";
    EXPECT_EQ(pane & 0xFFFFFF, view & 0xFFFFFF);
}

TEST_F(PositionNavigatorTest, EachViewKeepsItsOwnNavigatorZoomAndScroll) {
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("ポジション [ x1/2 ]"));
    // A page smaller than the pane is centred by a negative scroll position, which has to come
    // back unchanged as well.
    const int centred = dialog->GetImageWnd().GetHScrollState().position;
    EXPECT_LT(centred, 0) << "the page is smaller than the pane";
    dialog->AttachView(&b->View());
    // A view attached for the first time starts at the initial zoom, not at the 1/2 the other view
    // was left with.
    EXPECT_EQ(dialog->GetImageWnd().GetZoomFactor(), 1);
    ASSERT_TRUE(dialog->OnCommand(32787));  // 4x: the pane scrolls
    dialog->GetImageWnd().ScrollToImagePos(40, 64, true, false);
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("ポジション [ x4 ]"));
    // Going to one view and back shows that zoom and scroll are stored when a view is left and
    // restored when it returns.
    dialog->AttachView(&a->View());
    EXPECT_EQ(dialog->GetImageWnd().GetZoomFactor(), -2);
    EXPECT_EQ(dialog->GetImageWnd().GetHScrollState().position, centred);
    dialog->AttachView(&b->View());
    EXPECT_EQ(dialog->GetImageWnd().GetZoomFactor(), 4);
    EXPECT_EQ(dialog->GetImageWnd().GetHScrollState().position, 40);
    EXPECT_EQ(dialog->GetImageWnd().GetVScrollState().position, 64);
    dialog->DetachView();
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("ポジション"));
}

TEST_F(PositionNavigatorTest, AClickOutsideTheFrameCentresItClamped) {
    const CSize shown = a->Engine().GetVisibleSize();
    ASSERT_LT(shown.cx, 200);
    QTest::mouseClick(Pane(), Qt::LeftButton, {}, Client(CPoint(180, 120)));
    // Half the visible size is taken off the clicked point: with 100 pixels visible, a click at
    // 180 would scroll to 130.
    EXPECT_EQ(a->Scroll(), CPoint(180 - shown.cx / 2, 120 - shown.cy / 2));
    QTest::mouseClick(Pane(), Qt::LeftButton, {}, Client(CPoint(250, 6)));
    // Centred here, the frame would pass the right edge and the top, so the scroll stops at its
    // largest x and at 0.
    EXPECT_EQ(a->Scroll(), CPoint(256 - shown.cx, 0));
}

TEST_F(PositionNavigatorTest, FrameDragScrollsAtOnceOrOnlyOnRelease) {
    ASSERT_EQ(a->Scroll(), CPoint(0, 0));
    // The press lies inside the frame, so the drag moves the frame by the pointer's distance, here
    // (40, 20), instead of centring it.
    QTest::mousePress(Pane(), Qt::LeftButton, {}, Client(CPoint(20, 20)));
    QTest::mouseMove(Pane(), Client(CPoint(60, 40)));
    EXPECT_EQ(a->Scroll(), CPoint(40, 20));
    QTest::mouseRelease(Pane(), Qt::LeftButton, {}, Client(CPoint(60, 40)));
    EXPECT_EQ(a->Scroll(), CPoint(40, 20));

    CPositionImageWnd::UpdateOnDragging() = false;
    QTest::mousePress(Pane(), Qt::LeftButton, {}, Client(CPoint(60, 40)));
    QTest::mouseMove(Pane(), Client(CPoint(80, 70)));
    // With live scrolling off the view waits; the release then adds the whole distance (20, 30) to
    // (40, 20).
    EXPECT_EQ(a->Scroll(), CPoint(40, 20));
    QTest::mouseRelease(Pane(), Qt::LeftButton, {}, Client(CPoint(80, 70)));
    EXPECT_EQ(a->Scroll(), CPoint(60, 50));
}

TEST_F(PositionNavigatorTest, RightDragRectangleZoomsTheViewToFit) {
    // Read before the drag, so the expected level rests on the size the view had when the
    // rectangle was drawn.
    const CSize client = a->Engine().GetClientSize();
    QTest::mousePress(Pane(), Qt::RightButton, {}, Client(CPoint(100, 100)));
    QTest::mouseMove(Pane(), Client(CPoint(110, 106)));
    // Both end pixels belong to the rectangle: 100 to 110 is 11 pixels and 100 to 106 is 7, with
    // right and bottom one past the last.
    EXPECT_EQ(dialog->GetImageWnd().GetFrameRect(), CRect(100, 100, 111, 107));
    EXPECT_TRUE(dialog->GetImageWnd().IsFrameShown());
    // The release point differs from the last move on purpose. The rectangle of the last move
    // counts; this point would give 9 x 9.
    QTest::mouseRelease(Pane(), Qt::RightButton, {}, Client(CPoint(108, 108)));
    // The spanned 11 x 7 rectangle: the largest level it fits the view at.
    EXPECT_EQ(a->Engine().GetZoom(), FitZoomToRect(CSize(11, 7), client));
    EXPECT_GT(a->Engine().GetZoom(), 4);
    // After the zoom the frame stops showing the dragged rectangle and marks the part the view
    // shows again.
    EXPECT_EQ(dialog->GetImageWnd().GetFrameRect(), dialog->GetImageWnd().GetViewRect());
}

TEST_F(PositionNavigatorTest, StepScrollsMoveThePaneByWhatTheViewReallyMoved) {
    // The view at 4x shows a small part; the pane at 1x shows most of the page
    // and can still scroll, so the frame lies well inside it.
    a->Engine().SetZoom(4, nullptr, false, true, true, false);
    dialog->GetImageWnd().SetZoom(1, nullptr, false, true, true, false);
    CPositionImageWnd& pane = dialog->GetImageWnd();
    const CSize shown = a->Engine().GetVisibleSize();
    ASSERT_LT(shown.cx, 40);
    pane.ScrollToImagePos(40, 40, true, false);
    ASSERT_EQ(pane.GetScrollPosition(), CPoint(40, 40));
    ASSERT_GT(pane.GetVisibleExtent().cx, 100);
    // The unit steps below move by this size, so an unhindered one goes 8 pixels.
    GetImageToolSettings().editUnit = CSize(8, 8);
    // The largest scroll positions, at which the view touches the page's right and bottom edges.
    const int right = 256 - shown.cx, bottom = 256 - shown.cy;
    struct Step {
        int command;
        CPoint from;
        CPoint moved;  // by the view, and so by the pane
    };
    // The first two steps move one pixel and the next two a full unit of 8. The last four start
    // close to an edge and are cut short: from right - 3 only 3 of the 8 pixels are left.
    const Step steps[] = {
        {34106, {100, 100}, {1, 0}},         {34103, {100, 100}, {0, -1}},
        {33561, {100, 100}, {8, 0}},         {33559, {100, 100}, {0, 8}},
        {33561, {right - 3, 100}, {3, 0}},   {33551, {100, 5}, {0, -5}},
        {33560, {2, 100}, {-2, 0}},          {33559, {100, bottom - 1}, {0, 1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        a->Engine().ScrollTo(step.from.x, step.from.y, true, false);
        // Set after the view, because scrolling the view may move the pane along. Each step then
        // starts from the same pane position.
        pane.ScrollToImagePos(30, 30, true, false);
        ASSERT_EQ(a->Scroll(), step.from);
        ASSERT_TRUE(a->View().OnCommand(step.command));
        EXPECT_EQ(a->Scroll(), step.from + step.moved);
        // The pane follows the real movement, not the step asked for: the step cut to 3 pixels
        // takes it from 30 to 33, not to 38.
        EXPECT_EQ(pane.GetScrollPosition(), CPoint(30, 30) + step.moved);
        EXPECT_EQ(pane.GetViewRect().TopLeft(), a->Scroll());
    }
    // Other scrolls keep to the frame: centring leaves a pane that still shows it alone.
    a->Engine().ScrollTo(100, 100, true, false);
    pane.ScrollToImagePos(30, 30, true, false);
    ASSERT_TRUE(a->View().OnCommand(34056));
    EXPECT_NE(a->Scroll(), CPoint(100, 100));
    // From 30 the pane shows more than 100 pixels each way, so the centred view's frame is still
    // in sight and the pane has no need to follow.
    EXPECT_EQ(pane.GetScrollPosition(), CPoint(30, 30));
}

TEST_F(PositionNavigatorTest, TheFreeCurveDrawsOneUndoStepInTheView) {
    CRuvo2Data& data = a->document.GetData();
    data.GetDrawColor().m_index = 7;
    ASSERT_TRUE(dialog->OnCommand(CPositionDlg::ID_TOOL_FREE_CURVE));
    EXPECT_EQ(dialog->GetImageWnd().GetUserToolId(), CPositionImageWnd::kToolFreeCurve);
    // Counted before the stroke, so that the checks depend only on what the stroke adds.
    const int steps = a->View().GetUndoRedoList().GetUndoCount();
    QTest::mousePress(Pane(), Qt::LeftButton, {}, Client(CPoint(20, 40)));
    QTest::mouseMove(Pane(), Client(CPoint(60, 40)));
    QTest::mouseRelease(Pane(), Qt::LeftButton, {}, Client(CPoint(60, 40)));
    EXPECT_EQ(a->View().GetUndoRedoList().GetUndoCount(), steps + 1);
    const uint8_t* pixels = data.GetCurrentPage()->GetLayer(0)->GetPixels();
    EXPECT_EQ(pixels[40 * 256 + 20], 7);
    // No mouse event falls on x = 40, so this pixel shows that the points at 20 and 60 are joined
    // by a line.
    EXPECT_EQ(pixels[40 * 256 + 40], 7);
    EXPECT_EQ(pixels[40 * 256 + 60], 7);
    // At 1/2 a pane pixel covers two image rows, yet the stroke marks only one of them.
    EXPECT_EQ(pixels[41 * 256 + 40], 0);
    // The right button during a stroke takes it back without a step.
    QTest::mousePress(Pane(), Qt::LeftButton, {}, Client(CPoint(20, 100)));
    QTest::mouseMove(Pane(), Client(CPoint(60, 100)));
    // The left button is still down here. Both are released afterwards so that no button stays
    // held.
    QTest::mousePress(Pane(), Qt::RightButton, {}, Client(CPoint(60, 100)));
    QTest::mouseRelease(Pane(), Qt::LeftButton, {}, Client(CPoint(60, 100)));
    QTest::mouseRelease(Pane(), Qt::RightButton, {}, Client(CPoint(60, 100)));
    EXPECT_EQ(pixels[100 * 256 + 40], 0);
    EXPECT_EQ(a->View().GetUndoRedoList().GetUndoCount(), steps + 1);
}

TEST_F(PositionNavigatorTest, TheLoupeZoomsTheNavigatorNotTheView) {
    const int viewZoom = a->Engine().GetZoom();
    ASSERT_TRUE(dialog->OnCommand(CPositionDlg::ID_TOOL_ROUPE));
    QTest::mouseClick(Pane(), Qt::LeftButton, {}, Client(CPoint(100, 60)));
    // One step up from 1/2 is 1x, and the right click below takes the same step back.
    EXPECT_EQ(dialog->GetImageWnd().GetZoomFactor(), 1);
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("ポジション [ x1 ]"));
    QTest::mouseClick(Pane(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(dialog->GetImageWnd().GetZoomFactor(), -2);
    EXPECT_EQ(a->Engine().GetZoom(), viewZoom);

    // With "ZoomByRect" a drag shorter than 10 pixels is a click.
    CPositionImageWnd::Settings().zoomByRect = true;
    QTest::mousePress(Pane(), Qt::LeftButton, {}, Client(CPoint(100, 60)));
    // The offset is in pane pixels, as the limit of 10 is. The drag of 6 counts as a click and
    // steps from 1/2 to 1x.
    QTest::mouseMove(Pane(), Client(CPoint(100, 60)) + QPoint(6, 6));
    QTest::mouseRelease(Pane(), Qt::LeftButton, {}, Client(CPoint(100, 60)) + QPoint(6, 6));
    EXPECT_EQ(dialog->GetImageWnd().GetZoomFactor(), 1);
    // A longer one zooms the pane to the rectangle.
    dialog->OnCommand(32774);
    QTest::mousePress(Pane(), Qt::LeftButton, {}, Client(CPoint(40, 40)));
    QTest::mouseMove(Pane(), Client(CPoint(60, 60)));
    QTest::mouseRelease(Pane(), Qt::LeftButton, {}, Client(CPoint(60, 60)));
    const CSize client = dialog->GetImageWnd().GetClientSize();
    // Image pixels 40 to 60 with both ends make 21 each way.
    EXPECT_EQ(dialog->GetImageWnd().GetZoomFactor(), FitZoomToRect(CSize(21, 21), client));
    CPositionImageWnd::Settings() = PositionSettings();
}

TEST_F(PositionNavigatorTest, ToolOptionsAreEnabledOnlyForTheirTool) {
    // Records what the dialog sets. It starts as enabled, so an id the dialog leaves alone counts
    // as enabled.
    struct Probe : CCmdUI {
        using CCmdUI::CCmdUI;
        void Enable(bool on) override { enabled = on; }
        bool enabled = true;
    };
    auto enabled = [&](int id) {
        Probe ui(id);
        dialog->UpdateCommandUI(ui);
        return ui.enabled;
    };
    EXPECT_TRUE(enabled(CPositionDlg::ID_UPDATE_ON_DRAGGING));
    EXPECT_FALSE(enabled(CPositionDlg::ID_ZOOM_BY_RECT));
    dialog->OnCommand(CPositionDlg::ID_TOOL_ROUPE);
    EXPECT_TRUE(enabled(CPositionDlg::ID_ZOOM_BY_RECT));
    EXPECT_TRUE(enabled(CPositionDlg::ID_CLICK_TO_CENTER));
    EXPECT_FALSE(enabled(CPositionDlg::ID_UPDATE_ON_DRAGGING));
    // Without a view only the loupe's rectangle zoom stays choosable.
    dialog->DetachView();
    EXPECT_FALSE(enabled(CPositionDlg::ID_TOOL_PALM));
    EXPECT_FALSE(enabled(CPositionDlg::ID_CLICK_TO_CENTER));
    EXPECT_TRUE(enabled(CPositionDlg::ID_ZOOM_BY_RECT));
    EXPECT_FALSE(enabled(32784));
    dialog->OnCommand(CPositionDlg::ID_TOOL_PALM);
    dialog->AttachView(&a->View());
    // A tool chosen while no view is attached is remembered and takes effect with the next view.
    EXPECT_EQ(dialog->GetImageWnd().GetTool()->GetToolId(), CPositionImageWnd::kToolPalm);
}

TEST_F(PositionNavigatorTest, TheActualSizeToggleAndTheEnterKey) {
    dialog->OnCommand(CPositionDlg::ID_ACTUAL_SIZE);
    EXPECT_EQ(dialog->GetImageWnd().GetZoomFactor(), 1);
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    // The Enter key works the same toggle, and the second use returns to the 1/2 the first one
    // left.
    EXPECT_EQ(dialog->GetImageWnd().GetZoomFactor(), -2);
}

TEST_F(PositionNavigatorTest, ToolAndMarginColourAreKeptInTheSettings) {
    const CIniFile ini("FloatWnd\\Position.ini");
    ini.WriteBool("General", "SaveTool", true);
    ini.WriteInt("General", "ToolID", 7);
    dialog->OnCommand(CPositionDlg::ID_TOOL_ROUPE);
    // False reads the settings from the file and true writes them. The stored 7 gives the normal
    // tool, although the loupe was chosen just before.
    dialog->ExchangeSettings(false);
    EXPECT_EQ(dialog->GetImageWnd().GetUserToolId(), CPositionImageWnd::kToolNormal);
    ini.WriteInt("General", "ToolID", 4);
    dialog->ExchangeSettings(false);
    EXPECT_EQ(dialog->GetImageWnd().GetUserToolId(), CPositionImageWnd::kToolFreeCurve);
    dialog->ExchangeSettings(true);
    EXPECT_EQ(ini.GetInt("General", "ToolID", 0), 4);

    dialog->GetImageWnd().SetMarginColor(RGBTRIPLE{0x30, 0x20, 0x10});
    // RGBTRIPLE holds blue, green, red, while the text is red, green, blue, so 0x30, 0x20, 0x10 is
    // written as "102030". Setting the colour stores it at once, without a call to
    // ExchangeSettings.
    EXPECT_EQ(ini.GetString("General", "MarginColor"), "102030");
    QApplication::processEvents();
    const QRgb margin = Pane()->grab().toImage().pixel(1, 1);
    EXPECT_EQ(margin & 0xFFFFFF, 0x102030u) << "the strip around the centred page";
    ini.WriteString("General", "MarginColor", "zz0000");
    dialog->ExchangeSettings(false);
    EXPECT_EQ(dialog->GetImageWnd().GetMarginColor(), (RGBTRIPLE{0x30, 0x20, 0x10})) << "a damaged value is ignored";
    dialog->OnCommand(CPositionDlg::ID_MARGIN_DEFAULT);
    EXPECT_EQ(dialog->GetImageWnd().GetMarginColor(), CGeneralImageWnd::DefaultMarginColor());
}

TEST_F(PositionNavigatorTest, TheFrameIsTheInverseOfThePageUnderIt) {
    QApplication::processEvents();
    const CRect frame = dialog->GetImageWnd().GetFrameRect();
    ASSERT_FALSE(frame.IsRectEmpty());
    // A copy, because the conversion overwrites its argument.
    CRect client = frame;
    dialog->GetImageWnd().ImageRectToClient(client);
    const QImage shown = Pane()->grab().toImage();
    // The page is black: the frame's sides are white, the inside black.
    EXPECT_EQ(shown.pixel(client.left, client.top + 2) & 0xFFFFFF, 0xFFFFFFu);
    // Two pixels in from the left side is already inside, so the frame's line is thinner than
    // that.
    EXPECT_EQ(shown.pixel(client.left + 2, client.top + 2) & 0xFFFFFF, 0u);
    dialog->OnCommand(CPositionDlg::ID_RANGE_FRAME);
    QApplication::processEvents();
    // The command switches the frame off, and the pixel that was white shows the black page again.
    EXPECT_EQ(Pane()->grab().toImage().pixel(client.left, client.top + 2) & 0xFFFFFF, 0u);
}

TEST_F(PositionNavigatorTest, WorkGroupEntriesKeepTheNavigatorState) {
    dialog->AttachView(&b->View());
    dialog->OnCommand(32787);  // 4x
    dialog->GetImageWnd().ScrollToImagePos(40, 64, true, false);
    CFileGroupDisplayState state;
    // The state holds the zoom level and the scroll in image pixels, across first and then down.
    dialog->SaveWorkGroupState(&b->View(), state);
    EXPECT_EQ(state.m_zoom, 4);
    EXPECT_EQ(state.m_scroll[0], 40);
    EXPECT_EQ(state.m_scroll[1], 64);

    // The initial zoom is -3 only while the state is loaded and 1 again before the view is
    // attached. The level must therefore be fixed at loading, not looked up on attaching.
    CPositionWndInfo::InitZoomFixed() = -3;
    state.m_zoom = 0;  // no level: the navigator's initial zoom
    dialog->LoadWorkGroupState(&a->View(), state);
    CPositionWndInfo::InitZoomFixed() = 1;
    dialog->AttachView(&a->View());
    EXPECT_EQ(dialog->GetImageWnd().GetZoomFactor(), -3);
}

TEST_F(PositionNavigatorTest, AtFourTimesThePaneScrollsByItsBarsAndItsHand) {
    ASSERT_TRUE(dialog->OnCommand(32787));
    CGeneralImageWidget& widget = *dialog->GetPaneWidget();
    ASSERT_TRUE(widget.horizontalScrollBar()->isVisible());
    CPositionImageWnd& pane = dialog->GetImageWnd();
    EXPECT_EQ(pane.GetHScrollState().position, 0);
    widget.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // One bar step is one image pixel, whatever the zoom; a page step is the height the pane
    // shows.
    EXPECT_EQ(pane.GetHScrollState().position, 1);
    widget.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(pane.GetVScrollState().position, pane.GetVisibleExtent().cy);

    ASSERT_TRUE(dialog->OnCommand(CPositionDlg::ID_TOOL_PALM));
    const CPoint before = pane.GetScrollPosition();
    QTest::mousePress(Pane(), Qt::LeftButton, {}, QPoint(60, 60));
    QTest::mouseMove(Pane(), QPoint(40, 48));
    QTest::mouseRelease(Pane(), Qt::LeftButton, {}, QPoint(40, 48));
    // The page follows the hand: 20 pixels left and 12 up are 5 and 3 image pixels at 4x, and the
    // scroll position grows by them.
    EXPECT_EQ(pane.GetScrollPosition(), CPoint(before.x + 5, before.y + 3));
}

// A wheel notch over the pane scrolls 10 image pixels once, down or (with
// Shift) across; with "WheelMode" 0 it scrolls nothing.
TEST_F(PositionNavigatorTest, AWheelNotchScrollsThePaneOnce) {
    ASSERT_TRUE(dialog->OnCommand(32787));
    CGeneralImageWidget& widget = *dialog->GetPaneWidget();
    ASSERT_TRUE(widget.horizontalScrollBar()->isVisible());
    ASSERT_TRUE(widget.verticalScrollBar()->isVisible());
    CPositionImageWnd& pane = dialog->GetImageWnd();
    const auto wheel = [&](Qt::KeyboardModifiers modifiers) {
        QWidget* rows = widget.viewport();
        const QPointF at(rows->width() / 2, rows->height() / 2);
        // An angle of -120 is one notch downwards. The event goes straight to the viewport, as the
        // system would deliver it.
        QWheelEvent event(at, rows->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(rows, &event);
    };
    const CPoint start = pane.GetScrollPosition();
    wheel(Qt::NoModifier);
    EXPECT_EQ(pane.GetScrollPosition(), CPoint(start.x, start.y + 10));
    wheel(Qt::ShiftModifier);
    // Shift moves only across: y keeps the 10 from the first notch.
    EXPECT_EQ(pane.GetScrollPosition(), CPoint(start.x + 10, start.y + 10));

    GetImageToolSettings().wheelMode = 0;
    wheel(Qt::NoModifier);
    EXPECT_EQ(pane.GetScrollPosition(), CPoint(start.x + 10, start.y + 10));
}

// A zoom that follows the cursor (the zoom keys of a dialog that holds an
// image pane) anchors at the pointer only while it is over the pane: once it
// has left, the top-left image point stays, as "ZoomModeForMenu" 0 says.
TEST_F(PositionNavigatorTest, AZoomThatFollowsTheCursorIgnoresAPointerThatHasLeftThePane) {
    ASSERT_TRUE(dialog->OnCommand(32787));
    CPositionImageWnd& pane = dialog->GetImageWnd();
    pane.ScrollToImagePos(40, 40, true, false);
    const CPoint start = pane.GetScrollPosition();
    ASSERT_EQ(start, CPoint(40, 40));
    // The pointer is first over the pane and then leaves it, so a position remembered from inside
    // would show up as a changed scroll.
    QTest::mouseMove(Pane(), QPoint(10, 10));
    const QPoint outside = dialog->mapFromGlobal(Pane()->mapToGlobal(QPoint(-5, -5)));
    QTest::mouseMove(dialog.get(), outside);
    // The cursor itself is moved too, since the check below asks QCursor and not the events sent.
    QCursor::setPos(dialog->mapToGlobal(outside));
    QApplication::processEvents();
    ASSERT_FALSE(Pane()->rect().contains(Pane()->mapFromGlobal(QCursor::pos())));

    pane.StepZoom(1, nullptr, false, true);
    // One step up from 4 is 6. Anchoring at the top left corner keeps the scroll position as it
    // was.
    ASSERT_EQ(pane.GetZoomFactor(), 6);
    EXPECT_EQ(pane.GetScrollPosition(), start);
}

}  // namespace

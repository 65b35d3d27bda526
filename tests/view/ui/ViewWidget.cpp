// The real view widget on the offscreen platform: events become the view's
// messages, the scroll bars follow the engine, painting shows the screen
// bitmap.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>
#include <numeric>
#include <set>

#include "RecordingHost.h"
#include "StubDocHost.h"
#include "TestFiles.h"
#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "core/CRuvo2Palette.h"
#include "engine/CDibSection.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "engine/EngineSettings.h"
#include "view/CImageTool.h"
#include "view/CImageToolDraw.h"
#include "view/CImageToolDrawFreeCurve.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/ImageToolSettings.h"
#include "view/ViewDisplayCommands.h"
#include "view/MouseKeys.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

// Keeps the two calls in separate lists, so a test can tell that a layer was made the edit layer
// without the other call having been made as well.
struct RecordingLayerPicker : ILayerPicker {
    void EnsureLayerVisible(int layerIndex) override { shown.push_back(layerIndex); }
    void ChangeEditLayer(int layerIndex) override { picked.push_back(layerIndex); }
    std::vector<int> shown, picked;
};

// Each test gets a shown and activated 50 by 50 window on a 64 by 64 image, so at zoom 1 both bars
// are needed. Member order matters: the document takes docHost in its initializer, so docHost must
// be declared before it.
class ViewWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the manager and the window exist, so that settings files they look up resolve
        // under the fixture's temporary folder.
        CIniFile::SetRootFolder(dir.File("ini"));
        std::filesystem::create_directories(dir.Path() / "ini" / "ImageTool");
        // The engine settings are shared by the whole process, so they go back to defaults here
        // and no zoom option changed by an earlier test carries over. Automatic window sizing is
        // turned off because the tests rely on the sizes they pass to resize().
        GetEngineSettings().zoom = ZoomSettings();
        GetEngineSettings().zoom.autoWindowSize = false;
        MouseKeys().ReleaseAllKeys();
        manager = std::make_unique<CRuvo2ViewManager>(shell);
        CRuvo2Data data;
        data.Create(64, 64, 8, 256, 0, true);
        CRuvo2Palette* palette = data.GetPalette(0);
        // The first byte equals the index, so no two entries share a colour. The others wrap at
        // 256: entry 200 gets 200, 55 and 1400 & 0xFF = 120.
        for (int i = 0; i < palette->GetColorCount(); ++i) {
            uint8_t* c = palette->GetColor(i);
            c[0] = uint8_t(i);
            c[1] = uint8_t(255 - i);
            c[2] = uint8_t(i * 7);
        }
        palette->RebuildColorTable();
        document.InitFromData(data, "widget");
        CLayer& layer = Layer();
        // The counter is a uint8_t, so it wraps and pixel (x, y) holds (y * 64 + x) & 0xFF. For
        // example (7, 3) holds 199 and (10, 20) holds 1290 & 0xFF = 10. The pick test computes its
        // expected values from this ramp.
        std::iota(layer.GetPixels(), layer.GetPixels() + 64 * 64, uint8_t(0));
        window = std::make_unique<CRuvo2ViewWnd>(document);
        document.AddView(*window);
        window->OnInitialUpdate();
        window->resize(50, 50);
        window->show();
        // A failure here skips the test body but TearDown still runs, so the window must already
        // be created and added to the document by this point.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->OnActivateView(true);
        // Each bar shown re-runs the layout once the engine has returned.
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
    }
    void TearDown() override {
        // The document was given a reference to the widget, so the view is taken out before the
        // widget is destroyed. The manager goes last because it was made before the window.
        document.RemoveView(*window);
        window.reset();
        manager.reset();
        MouseKeys().ReleaseAllKeys();
        shell.editor.layerPicker = nullptr;
        // These settings are global too and outlive the fixture. Of the image tool settings only
        // the field the tests change is put back.
        GetDrawToolSettings() = DrawToolSettings();
        GetImageToolSettings().middleClickMode = ImageToolSettings().middleClickMode;
        CIniFile::SetRootFolder({});
    }

    CLayer& Layer() { return *document.GetData().GetCurrentPage()->GetLayer(0); }
    // Returns a copy, so a snapshot taken before a gesture stays unchanged while the layer is
    // edited.
    std::vector<uint8_t> Pixels() { return {Layer().GetPixels(), Layer().GetPixels() + 64 * 64}; }
    CImageEditor& Engine() { return *window->GetView().GetImageEditor(); }

    TempDir dir;
    RecordingHost host;
    CViewShell shell;
    StubDocHost docHost;
    RecordingLayerPicker picker;
    CRuvo2Doc document{docHost};
    std::unique_ptr<CRuvo2ViewManager> manager;
    std::unique_ptr<CRuvo2ViewWnd> window;
};

TEST_F(ViewWidgetTest, SpaceDragScrollsTheViewAndLeavesTheLayer) {
    ASSERT_EQ(Engine().GetZoom(), 1);
    ASSERT_EQ(Engine().GetClientSize(), CSize(window->viewport()->width(), window->viewport()->height()));
    ASSERT_TRUE(Engine().GetHScroll().visible);
    // The drag below moves 20 pixels, so the range must allow that much. A full 50 pixel client
    // would leave only 64 - 50 = 14; the space taken by the vertical bar provides the rest.
    ASSERT_GE(Engine().GetHScroll().maximum, 20);
    ASSERT_EQ(Engine().GetHScroll().position, 0);
    const std::vector<uint8_t> before = Pixels();
    // Kept as a pointer so the end of the test can check that the very same tool object is back,
    // not just one of the same kind.
    CImageTool* tool = window->GetView().GetTool();
    QWidget* client = window->viewport();

    // The key goes to the window and the mouse to its viewport. Space has to be down before the
    // button is pressed, since that is what turns the press into a palm drag.
    QTest::keyPress(window.get(), Qt::Key_Space);
    QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, QPoint(30, 20));
    EXPECT_EQ(window->GetView().GetTool()->GetToolIndex(), kToolPalm);
    QTest::mouseMove(client, QPoint(20, 20));
    QTest::mouseMove(client, QPoint(10, 20));
    QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
    QTest::keyRelease(window.get(), Qt::Key_Space);

    // The pointer went from x = 30 to x = 10 with y unchanged. At zoom 1 that is 20 to the right
    // horizontally and nothing vertically.
    EXPECT_EQ(Engine().GetHScroll().position, 20);
    EXPECT_EQ(Engine().GetVScroll().position, 0);
    EXPECT_EQ(window->horizontalScrollBar()->value(), 20);
    EXPECT_EQ(Pixels(), before);
    EXPECT_EQ(window->GetView().GetTool(), tool);
    EXPECT_EQ(window->GetMouseCapture(), MouseCapture::None);
}

// A zoom step at which the image first needs bars: the bars get their ranges
// only with the size update that follows, and the anchored place must still
// be reached: the image point under the pointer stays under it (Ctrl + wheel),
// or comes to the middle of the window as it is once the bars are in.
TEST_F(ViewWidgetTest, AnAnchoredZoomThatBringsTheBarsKeepsItsAnchor) {
    struct Case {
        const char* name;
        bool wheel;
    };
    ZoomSettings& zoom = GetEngineSettings().zoom;
    for (const Case c : {Case{"ctrl+wheel keeps the point under the pointer", true},
                         Case{"zoom key brings the pointed point to the middle", false}}) {
        SCOPED_TRACE(c.name);
        // At zoom 2 the image is 128 pixels wide and fits in 150; at zoom 3 it is 192 and does
        // not. The single step from 2 to 3 is therefore the one that brings in both bars.
        window->resize(150, 150);
        Engine().SetZoom(2, nullptr, false, false, true, false);
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
        ASSERT_FALSE(Engine().GetHScroll().visible);
        ASSERT_FALSE(Engine().GetVScroll().visible);
        QWidget* client = window->viewport();
        const QPoint at(75, 75);
        // The platform cursor and the mouse events are given the same place, so code reading
        // either one agrees. The step to (76, 76) makes the move to (75, 75) a real change of
        // position.
        QCursor::setPos(client->mapToGlobal(at));
        QTest::mouseMove(client, at + QPoint(1, 1));
        QTest::mouseMove(client, at);
        const CPoint anchor = Engine().ClientToImage(CPoint(at.x(), at.y()), 2, true);
        ASSERT_EQ(Engine().GetCursorImagePos(), anchor);
        if (c.wheel) {
            // An angle delta of 120 is one wheel notch, which should give exactly one zoom step.
            QWheelEvent event(QPointF(at), QPointF(client->mapToGlobal(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(client, &event);
        } else {
            zoom.zoomModeWithCursor = 1;
            Engine().StepZoom(1, nullptr, false, true);
        }
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
        ASSERT_EQ(Engine().GetZoom(), 3);
        ASSERT_TRUE(Engine().GetHScroll().visible);
        ASSERT_TRUE(Engine().GetVScroll().visible);
        ASSERT_EQ(Engine().GetClientSize(), CSize(client->width(), client->height()));
        // Worked out after the bars are in, so the middle is that of the reduced viewport and not
        // of the original 150 by 150 window.
        const CPoint shownAt = c.wheel ? CPoint(at.x(), at.y()) : CPoint(client->width() / 2, client->height() / 2);
        EXPECT_EQ(Engine().ClientToImage(shownAt, 3, true), anchor)
            << "scrolled to " << Engine().GetHScroll().position << "," << Engine().GetVScroll().position;
        EXPECT_EQ(window->horizontalScrollBar()->value(), Engine().GetHScroll().position);
        // Undoes zoomModeWithCursor for the next case. Assigning the defaults also resets
        // autoWindowSize, so it has to be switched off again.
        zoom = ZoomSettings();
        zoom.autoWindowSize = false;
    }
}

// The 1:1 toggle back to a zoom whose bars 1:1 did not need: the saved place
// comes back once the bars have their ranges.
TEST_F(ViewWidgetTest, TheActualSizeToggleComesBackToItsPlace) {
    constexpr int kActualSizeToggle = 33562;
    window->resize(150, 150);
    Engine().SetZoom(3, nullptr, false, false, true, false);
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    // The scroll comes after the event rounds, because the bars need their ranges first. Different
    // values for the two axes would reveal a swap.
    ASSERT_TRUE(Engine().ScrollTo(10, 12, true, false));
    ASSERT_EQ(CPoint(Engine().GetHScroll().position, Engine().GetVScroll().position), CPoint(10, 12));
    RunViewDisplayCommand(window->GetView(), kActualSizeToggle);
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    ASSERT_EQ(Engine().GetZoom(), 1);
    ASSERT_FALSE(Engine().GetHScroll().visible);
    RunViewDisplayCommand(window->GetView(), kActualSizeToggle);
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    EXPECT_EQ(Engine().GetZoom(), 3);
    EXPECT_EQ(CPoint(Engine().GetHScroll().position, Engine().GetVScroll().position), CPoint(10, 12));
    EXPECT_EQ(window->verticalScrollBar()->value(), 12);
}

TEST_F(ViewWidgetTest, ScrollBarActionsMoveTheEngine) {
    QScrollBar* bar = window->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    const int page = Engine().GetVisibleSize().cy;
    // A page can be larger than what is left to scroll: if 36 of the 64 rows are visible, only 28
    // remain, and the step stops at the maximum.
    EXPECT_EQ(Engine().GetVScroll().position, std::min(page, Engine().GetVScroll().maximum));
    EXPECT_EQ(bar->value(), Engine().GetVScroll().position);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(Engine().GetVScroll().position, Engine().GetVScroll().maximum);
    EXPECT_EQ(bar->value(), Engine().GetVScroll().maximum);
}

TEST_F(ViewWidgetTest, PaintingShowsTheScreenBitmap) {
    const QImage shown = window->viewport()->grab().toImage();
    const CDibSection& screen = Engine().GetScreenDib();
    ASSERT_TRUE(screen.IsCreated());
    ASSERT_GE(screen.GetWidth(), shown.width());
    // Collects the expected colours so that a blank bitmap matching a blank widget cannot pass.
    std::set<QRgb> colours;
    for (const QPoint p : {QPoint(0, 0), QPoint(7, 3), QPoint(20, 11), QPoint(shown.width() - 1, shown.height() - 1)}) {
        const uint8_t* pixel = screen.GetRow(p.y()) + p.x() * screen.GetBytesPerPixel();
        // A 32-bit pixel is read as one word, otherwise the bytes are taken in blue, green, red
        // order. The comparison masks off the top byte because alpha does not matter here.
        const QRgb expected = screen.GetBits() == 32 ? QRgb(*reinterpret_cast<const uint32_t*>(pixel))
                                                     : qRgb(pixel[2], pixel[1], pixel[0]);
        EXPECT_EQ(shown.pixel(p) & 0xFFFFFF, expected & 0xFFFFFF) << p.x() << "," << p.y();
        colours.insert(expected & 0xFFFFFF);
    }
    // The layer's ramp reached the screen: the points differ.
    EXPECT_GE(colours.size(), 3u);
}

TEST_F(ViewWidgetTest, DeactivationEndsADrag) {
    QWidget* client = window->viewport();
    QTest::mousePress(client, Qt::MiddleButton, Qt::NoModifier, QPoint(30, 30));
    ASSERT_EQ(window->GetView().GetTool()->GetToolIndex(), kToolPalm);
    ASSERT_EQ(window->GetMouseCapture(), MouseCapture::View);
    window->OnActivateView(false);
    EXPECT_EQ(window->GetMouseCapture(), MouseCapture::None);
    // The middle drag is gone with its temporary hand; the loupe is back.
    EXPECT_EQ(window->GetView().GetTool()->GetToolIndex(), kToolRoupe);
    // Arrives after the drag has already ended, and leaves no button held down.
    QTest::mouseRelease(client, Qt::MiddleButton, Qt::NoModifier, QPoint(30, 30));
}

// The pen-point preview is real ink in the edit layer; a middle-button pick
// must read what lies under it.
TEST_F(ViewWidgetTest, MiddlePickLooksPastThePenPoint) {
    GetDrawToolSettings().visiblePenPoint = true;
    GetImageToolSettings().middleClickMode = 1;
    shell.editor.layerPicker = &picker;
    CPage& page = *document.GetData().GetCurrentPage();
    ASSERT_TRUE(page.AddLayer(1));
    // Index 20 * 64 + 30 is the pixel at (30, 20), the spot picked in the mode 3 part.
    page.GetLayer(1)->GetPixels()[20 * 64 + 30] = 7;
    Layer().GetPixels()[20 * 64 + 30] = 0;  // lets the layer below show
    Engine().ResetAll(false);
    manager->SetTool(std::make_unique<CImageToolDrawFreeCurve>(), false);
    CPaletteEditor& colors = *window->GetView().GetPaletteEditor();
    // 200 differs from both values to be picked, 10 and 7, so reading the pen's own ink would be
    // noticed.
    colors.SetColorIndex(true, 200);
    QWidget* client = window->viewport();
    auto hoverAndPick = [&](QPoint p) {
        QCursor::setPos(client->mapToGlobal(p));
        QTest::mouseMove(client, p);
        // Read between the move and the click, so it returns the preview's ink. The client point
        // serves directly as a pixel index because the view is at zoom 1 and unscrolled.
        const uint8_t shown = Layer().GetPixels()[p.y() * 64 + p.x()];
        QTest::mousePress(client, Qt::MiddleButton, Qt::NoModifier, p);
        QTest::mouseRelease(client, Qt::MiddleButton, Qt::NoModifier, p);
        return shown;
    };

    // From the edit layer: the ramp's value, not the pen's.
    ASSERT_EQ(hoverAndPick(QPoint(10, 20)), 200) << "the pen point shows";
    EXPECT_EQ(colors.GetDrawIndex(), (20 * 64 + 10) & 0xFF);
    EXPECT_EQ(Layer().GetPixels()[20 * 64 + 10], (20 * 64 + 10) & 0xFF);
    // The next move brings the preview back, in the picked colour.
    QTest::mouseMove(client, QPoint(11, 20));
    // The ramp's own value here is 11, so finding 10 shows that the preview was drawn with the
    // picked colour.
    EXPECT_EQ(Layer().GetPixels()[20 * 64 + 11], (20 * 64 + 10) & 0xFF);

    // Mode 3 reads the visible layers and makes the one under the cursor the edit layer.
    GetImageToolSettings().middleClickMode = 3;
    // The first pick left the draw colour at 10, so it is set to 200 again to tell the pen's ink
    // from the layers.
    colors.SetColorIndex(true, 200);
    ASSERT_EQ(hoverAndPick(QPoint(30, 20)), 200) << "the pen point shows";
    EXPECT_EQ(colors.GetDrawIndex(), 7);
    EXPECT_EQ(picker.picked, std::vector<int>{1});
    EXPECT_TRUE(picker.shown.empty());
}

}  // namespace

// The animation player in the running program: a page animation played
// through the view's transport command, the speed bar, the speed range
// dialog, the capture-group kinds and the frames-to-pages command.
#include <gtest/gtest.h>

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>

#include "AppFixture.h"
#include "app/CSimpleImageFileLoader.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/ui/CAnimationPlayerDlg.h"
#include "capture/ui/CCaptureFrameDestDlg.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capture/ui/CCaptureListWnds.h"
#include "capture/ui/CSuspendWatcher.h"
#include "capture/ui/DestDisplayCommands.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "controls/CAnyValueDlg.h"
#include "controls/CNumericEdit.h"
#include "controls/CRuvo2StatusBar.h"
#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "core/CommandState.h"
#include "core/FrameSourceViewState.h"
#include "core/TextFunctions.h"
#include "core/ui/DialogFunctions.h"
#include "view/CFrameSource.h"
#include "view/CImageTool.h"
#include "view/CToolPreview.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ViewPlayerCommands.h"
#include "view/ui/CGeneralImageWidget.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

// A tool whose preview is the first pixel of the edit layer set to index 9,
// taken out again when it finishes, as the stamp's and the text's are.
class PixelPreviewTool : public CImageTool {
public:
    explicit PixelPreviewTool(CRuvo2View* view = nullptr) : CImageTool(view) {}
    int GetToolIndex() const override { return kToolStamp; }
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override {
        return std::make_unique<PixelPreviewTool>(&view);
    }
    bool HasUnfinishedOperation() override { return m_layer != nullptr; }
    void FinishOperation() override {
        if (!m_layer) return;
        m_layer->GetPixels()[0] = m_under;
        m_layer = nullptr;
        GetImageEditor()->RebuildLayerComposites();
    }
    void CollectPreview(CToolPreview& preview) override {
        if (m_layer) preview.AddSaved(*m_layer, CRect(0, 0, 1, 1), {m_under}, CRect(0, 0, 1, 1));
    }
    void Show() {
        m_layer = GetImageEditor()->GetEditLayer();
        m_under = m_layer->GetPixels()[0];
        m_layer->GetPixels()[0] = 9;
        GetImageEditor()->RebuildLayerComposites();
    }

private:
    CLayer* m_layer = nullptr;
    uint8_t m_under = 0;
};

class AnimationPlayer : public AppFrameTest {
protected:
    // One 8 x 6 page of 16 colours, all of them different.
    static void CreateEightBySix(CRuvo2Data& data) {
        EXPECT_TRUE(data.Create(8, 6, 8, 16, 0, true));
        for (int i = 0; i < 16; ++i) {
            uint8_t* bgr = data.GetPalette(0)->GetColor(i);
            bgr[0] = uint8_t(i * 10), bgr[1] = uint8_t(i * 5), bgr[2] = uint8_t(200 - i);
        }
    }
    // Three 8 x 6 pages of palette indices 1, 2 and 3.
    std::string ThreePages() {
        const std::string path = dir.File("pages.ruv");
        CRuvo2Data data;
        CreateEightBySix(data);
        EXPECT_TRUE(data.InsertNewPage(1, 8, 6));
        EXPECT_TRUE(data.InsertNewPage(2, 8, 6));
        for (int page = 0; page < 3; ++page) {
            CLayer* layer = data.GetPage(page)->GetLayer(0);
            std::fill_n(layer->GetPixels(), layer->GetPixelBytes(), uint8_t(page + 1));
        }
        EXPECT_TRUE(CSerializerImageRuvo2().Write(path, data));
        return path;
    }

    // Four 8 x 6 pages of two layers: a bottom layer of index 1 and, on the
    // top layer, one pixel of index 4 + page, the rest of it transparent.
    std::string FourPagesOfTwoLayers() {
        const std::string path = dir.File("figures.ruv");
        CRuvo2Data data;
        CreateEightBySix(data);
        const uint8_t back = data.GetBackColor().m_index;
        for (int page = 0; page < 4; ++page) {
            if (page > 0) {
                EXPECT_TRUE(data.InsertNewPage(page, 8, 6));
            }
            CPage& added = *data.GetPage(page);
            EXPECT_TRUE(added.AddLayer(0));
            std::fill_n(added.GetLayer(0)->GetPixels(), 48, back);
            added.GetLayer(0)->GetPixels()[8 + 2 * page] = uint8_t(4 + page);
            std::fill_n(added.GetLayer(1)->GetPixels(), 48, uint8_t(1));
        }
        data.GetPages().SetCurrentIndex(0);
        EXPECT_TRUE(CSerializerImageRuvo2().Write(path, data));
        return path;
    }
    // How many pixels of a 24-bit picture show the colour.
    static int CountColour(const uint8_t* pixels, CSize size, const uint8_t* bgr) {
        int n = 0;
        for (int i = 0; i < size.cx * size.cy; ++i) n += std::equal(bgr, bgr + 3, pixels + 3 * i) ? 1 : 0;
        return n;
    }

    CAnimationPlayerDlg* Player() const { return CAnimationPlayerDlg::GetInstance(); }

    // A capture document walk.anm of four frames, each the whole 48 x 48
    // sprite.ruv; its path.
    std::string FourFrameCapture() {
        const std::string image = dir.File("sprite.ruv");
        apptest::WriteSampleDocument(image, 48, 48);
        CCaptureData data;
        CCapturePattern& pattern = *data.GetPattern(data.AddPattern());
        for (int f = 0; f < 4; ++f) {
            auto* captured = new CCaptureFrame;
            pattern.AppendFrame(captured);
            captured->m_name = pattern.NextFrameName();
            auto* part = new CCapturePart;
            captured->AppendPart(part);
            part->m_path = image;
            part->m_srcRect = CRect(0, 0, 48, 48);
        }
        data.UpdateAllBounds();
        const std::string path = dir.File("walk.anm");
        EXPECT_TRUE(data.SaveFile(path));
        return path;
    }
    // Both windows shown, the player on the capture source.
    CCaptureFrameDlg* ShowCaptureAndPlayer() {
        CCaptureFrameDlg* capture = CCaptureFrameDlg::GetInstance();
        EXPECT_TRUE(frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
        EXPECT_TRUE(frame->SendCommand(CAnimationPlayerDlg::ID_VIEW_PLAYER));
        EXPECT_TRUE(QTest::qWaitFor([&] { return capture->IsOnScreen() && Player()->IsOnScreen(); }));
        Player()->OnCommand(CAnimationPlayerDlg::ID_SOURCE_CAPTURE);
        return capture;
    }
    // The pattern's 48 x 48 canvas, composed.
    bool ShowsTheWalk() {
        return Player()->GetImageWnd().GetCanvas() && Player()->GetImageWnd().GetCanvasSize() == CSize(48, 48);
    }
};

TEST_F(AnimationPlayer, PlaysThePagesOfTheActiveView) {
    Start();
    app->OpenDocumentFile(ThreePages());
    QApplication::processEvents();
    CAnimationPlayerDlg* player = Player();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(frame->SendCommand(CAnimationPlayerDlg::ID_VIEW_PLAYER));
    QApplication::processEvents();
    ASSERT_TRUE(player->isVisible());
    ASSERT_NE(player->GetPlayer().GetView(), nullptr);

    player->OnCommand(CAnimationPlayerDlg::ID_SOURCE_PAGE);
    EXPECT_EQ(player->GetSelectedSourceTab(), 1);
    EXPECT_EQ(player->GetStatusText(1), QString::fromUtf8("ページ"));
    EXPECT_EQ(player->GetStatusText(2), "1/3");
    // The view hands the transport command on to the player.
    ASSERT_TRUE(frame->SendCommand(IViewPlayerCommands::ID_PLAY));
    ASSERT_TRUE(player->GetPlayer().IsPlayingForward());
    player->GetPlayer().OnTick();
    player->GetPlayer().OnTick();
    EXPECT_EQ(player->GetStatusText(2), "3/3");
    const uint8_t* canvas = player->GetImageWnd().GetCanvas();
    ASSERT_NE(canvas, nullptr);
    const CRuvo2Palette* palette = ActiveWindow()->GetView().GetData().GetPalette(0);
    EXPECT_EQ(canvas[0], palette->GetColor(3)[0]);
    EXPECT_EQ(canvas[2], palette->GetColor(3)[2]);
    CDummyCmdUI stop(IViewPlayerCommands::ID_STOP);
    EXPECT_TRUE(ActiveWindow()->GetView().OnUpdateCommand(stop));
    EXPECT_TRUE(stop.m_enabled);
    ASSERT_TRUE(frame->SendCommand(IViewPlayerCommands::ID_STOP));
    EXPECT_FALSE(player->GetPlayer().IsPlaying());
    // The machine going to sleep stops playback; waking up does not restart it.
    ASSERT_TRUE(frame->SendCommand(IViewPlayerCommands::ID_REVERSE));
    ASSERT_TRUE(player->GetPlayer().IsPlayingBackward());
    player->GetSuspendWatcher()->OnPrepareForSleep(true);
    EXPECT_FALSE(player->GetPlayer().IsPlaying());
    player->GetSuspendWatcher()->OnPrepareForSleep(false);
    EXPECT_FALSE(player->GetPlayer().IsPlaying());

    // Frames to pages opens a true-colour document of the three pages.
    const int documents = int(frame->findChildren<CChildFrame*>().size());
    player->OnCommand(CAnimationPlayerDlg::ID_FRAMES_TO_PAGES);
    QApplication::processEvents();
    EXPECT_EQ(int(frame->findChildren<CChildFrame*>().size()), documents + 1);
}

TEST_F(AnimationPlayer, SpeedBarAndSpeedRange) {
    Start();
    app->OpenDocumentFile(Document("a.ruv"));
    QApplication::processEvents();
    CAnimationPlayerDlg* player = Player();
    ASSERT_TRUE(frame->SendCommand(CAnimationPlayerDlg::ID_VIEW_PLAYER));
    QScrollBar* bar = player->GetSpeedBar();
    ASSERT_TRUE(bar->isEnabled());
    player->GetPlayer().SetSpeed(1);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(player->GetPlayer().GetSpeed(), 50);
    player->GetPlayer().SetSpeed(2);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(player->GetPlayer().GetSpeed(), 52);
    EXPECT_EQ(bar->value(), 52);
    EXPECT_EQ(player->GetStatusText(3), "52%");

    OnModal<QDialog>([](QDialog& modal) {
        auto& dialog = dynamic_cast<CAnyValueDlg&>(modal);
        for (int i = 0; i < 2; ++i) {
            dialog.Field(i)->selectAll();
            QTest::keyClicks(dialog.Field(i), "100");
        }
        dialog.accept();
    });
    player->OnCommand(CAnimationPlayerDlg::ID_SPEED_RANGE);
    ASSERT_FALSE(host.boxes.empty());
    EXPECT_EQ(host.boxes.back().text, "最小値より最大値を大きく設定してください。");
    EXPECT_EQ(player->GetPlayer().GetSpeedRange().GetMinimum(), 1);
    EXPECT_EQ(player->GetPlayer().GetSpeedRange().GetMaximum(), 300);
}

// The etched lines 1361 above the speed row and 1362 above the source tabs
// show with their rows; without the tabs the picture takes their room.
TEST_F(AnimationPlayer, SeparatorLinesStandAboveTheirRows) {
    Start();
    CAnimationPlayerDlg* player = Player();
    ASSERT_TRUE(frame->SendCommand(CAnimationPlayerDlg::ID_VIEW_PLAYER));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(player));
    auto* upper = qobject_cast<QFrame*>(GetDlgItem(player, 1361));
    auto* lower = qobject_cast<QFrame*>(GetDlgItem(player, 1362));
    ASSERT_TRUE(upper && lower);
    for (QFrame* line : {upper, lower}) {
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->frameShape(), QFrame::HLine);
        EXPECT_EQ(line->frameShadow(), QFrame::Sunken);
        EXPECT_EQ(line->height(), 2);
        EXPECT_EQ(line->width(), player->width());
    }
    EXPECT_LE(upper->geometry().bottom(), player->GetSpeedBar()->geometry().top());
    EXPECT_EQ(lower->geometry().bottom() + 1, player->GetSourceTabs()->geometry().top());

    player->OnCommand(CAnimationPlayerDlg::ID_SUB_TOOL_BAR);
    EXPECT_FALSE(upper->isVisible());
    EXPECT_TRUE(lower->isVisible());
    const int belowBars = lower->geometry().top();
    player->OnCommand(CAnimationPlayerDlg::ID_SOURCE_TAB);
    EXPECT_FALSE(lower->isVisible());
    // Without the tabs the image window fills the room between the bars.
    auto* pane = player->findChild<CGeneralImageWidget*>();
    auto* status = player->findChild<CRuvo2StatusBar*>();
    ASSERT_TRUE(pane && status);
    EXPECT_EQ(pane->geometry(), QRect(0, belowBars, player->width(), status->geometry().top() - belowBars));
    player->OnCommand(CAnimationPlayerDlg::ID_SUB_TOOL_BAR);
    player->OnCommand(CAnimationPlayerDlg::ID_SOURCE_TAB);
    EXPECT_TRUE(upper->isVisible());
    EXPECT_TRUE(lower->isVisible());
}

TEST_F(AnimationPlayer, AllSequencesKindHasNoTab) {
    Start();
    app->OpenDocumentFile(Document("a.ruv"));
    QApplication::processEvents();
    CAnimationPlayerDlg* player = Player();
    ASSERT_TRUE(frame->SendCommand(CAnimationPlayerDlg::ID_VIEW_PLAYER));
    player->OnCommand(CAnimationPlayerDlg::ID_SOURCE_GROUP);
    EXPECT_EQ(player->GetSelectedSourceTab(), 4);
    player->OnCommand(CAnimationPlayerDlg::ID_SOURCE_ALL_SEQUENCES);
    EXPECT_EQ(player->GetSelectedSourceTab(), -1);
    EXPECT_FALSE(player->GetSourceTabs()->isTabVisible(player->GetSourceTabs()->currentIndex()));
    EXPECT_EQ(player->GetStatusText(1), QString::fromUtf8("グループ(通し)"));
    EXPECT_EQ(player->GetStatusText(2), "0/0");
}

// A stored source kind the player does not know leaves it without a source
// (no tab, no kind in the status bar) until the user picks one.
TEST_F(AnimationPlayer, AStoredUnknownSourceLeavesThePlayerWithoutOne) {
    Start();
    const std::string folder = CIniFile::GetSettingsFolder();
    ASSERT_TRUE(frame->close());
    app.reset();
    std::filesystem::create_directories(folder + "FloatWnd");
    std::ofstream(folder + "FloatWnd/AnimationPlayer.ini") << "[General]\nSource=9\n";
    Start({ThreePages()});
    CAnimationPlayerDlg* player = Player();
    ASSERT_TRUE(frame->SendCommand(CAnimationPlayerDlg::ID_VIEW_PLAYER));
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->IsOnScreen(); }));
    ASSERT_NE(player->GetPlayer().GetView(), nullptr);
    EXPECT_EQ(player->GetPlayer().GetSource(), nullptr);
    EXPECT_EQ(player->GetSelectedSourceTab(), -1);
    EXPECT_EQ(player->GetStatusText(1), QString());
    EXPECT_EQ(player->GetStatusText(2), "0/0");
    for (int id : {CAnimationPlayerDlg::ID_SOURCE_LAYER, CAnimationPlayerDlg::ID_SOURCE_PAGE,
                   CAnimationPlayerDlg::ID_SOURCE_PALETTE, CAnimationPlayerDlg::ID_SOURCE_CAPTURE,
                   CAnimationPlayerDlg::ID_SOURCE_GROUP, CAnimationPlayerDlg::ID_SOURCE_ALL_SEQUENCES}) {
        CDummyCmdUI ui(id);
        player->UpdateCommandUI(ui);
        EXPECT_TRUE(ui.m_enabled) << id;
        EXPECT_FALSE(ui.m_checked) << id;
    }
    player->OnCommand(CAnimationPlayerDlg::ID_SOURCE_PAGE);
    ASSERT_NE(player->GetPlayer().GetSource(), nullptr);
    EXPECT_EQ(player->GetSelectedSourceTab(), 1);
    EXPECT_EQ(player->GetStatusText(1), QString::fromUtf8("ページ"));
    EXPECT_EQ(player->GetStatusText(2), "1/3");
}

// The program's own reader with a file "picked" without the dialog.
class PickingLoader : public CSimpleImageFileLoader {
public:
    using CSimpleImageFileLoader::CSimpleImageFileLoader;
    bool ChooseImageFile(std::string& path) override {
        if (pick.empty()) return false;
        path = pick;
        return true;
    }
    std::string pick;
};

TEST_F(AnimationPlayer, BackgroundImageIsReadAndTiledOverTheCanvas) {
    Start();
    app->OpenDocumentFile(ThreePages());
    QApplication::processEvents();
    CAnimationPlayerDlg* player = Player();
    ASSERT_TRUE(frame->SendCommand(CAnimationPlayerDlg::ID_VIEW_PLAYER));
    player->OnCommand(CAnimationPlayerDlg::ID_SOURCE_PAGE);
    player->OnCommand(CAnimationPlayerDlg::ID_BACK_WHITE);
    // A 3 x 1 true-colour picture.
    const std::string picture = dir.File("back.png");
    const uint8_t bgr[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    QImage png(3, 1, QImage::Format_RGB32);
    for (int x = 0; x < 3; ++x) png.setPixel(x, 0, qRgb(bgr[x * 3 + 2], bgr[x * 3 + 1], bgr[x * 3]));
    ASSERT_TRUE(png.save(QString::fromStdString(picture)));
    PickingLoader loader(frame->GetImageSerializers(), frame);
    player->SetImageLoader(&loader);
    const auto checked = [player](int id) {
        CDummyCmdUI ui{id};
        player->UpdateCommandUI(ui);
        return ui.m_checked;
    };

    // Nothing picked: the option stays off.
    player->OnCommand(CAnimationPlayerDlg::ID_BACK_IMAGE_ON);
    EXPECT_FALSE(checked(CAnimationPlayerDlg::ID_BACK_IMAGE_ON));
    loader.pick = picture;
    player->OnCommand(CAnimationPlayerDlg::ID_BACK_IMAGE_ON);
    EXPECT_TRUE(checked(CAnimationPlayerDlg::ID_BACK_IMAGE_ON));
    CAnimationPlayerImageWnd& image = player->GetImageWnd();
    image.ClearCanvas();
    const uint8_t* canvas = image.GetCanvas();
    ASSERT_NE(canvas, nullptr);
    // 8 pixels wide: the picture repeats from the left edge.
    for (int x : {0, 1, 2, 3, 7}) EXPECT_TRUE(std::equal(canvas + x * 3, canvas + x * 3 + 3, bgr + (x % 3) * 3)) << x;

    // An unreadable pick keeps the picture; turning off brings the colour back.
    loader.pick = dir.File("none.png");
    player->OnCommand(CAnimationPlayerDlg::ID_BACK_IMAGE_CHOOSE);
    EXPECT_TRUE(checked(CAnimationPlayerDlg::ID_BACK_IMAGE_ON));
    player->OnCommand(CAnimationPlayerDlg::ID_BACK_IMAGE_ON);
    EXPECT_FALSE(checked(CAnimationPlayerDlg::ID_BACK_IMAGE_ON));
    image.ClearCanvas();
    EXPECT_EQ(image.GetCanvas()[3], 255);
    // Turning on again uses the held picture without asking.
    loader.pick.clear();
    player->OnCommand(CAnimationPlayerDlg::ID_BACK_IMAGE_ON);
    EXPECT_TRUE(checked(CAnimationPlayerDlg::ID_BACK_IMAGE_ON));
}

TEST_F(AnimationPlayer, TransportKeysTypedInThePanelsReachTheFrame) {
    Start();
    app->OpenDocumentFile(ThreePages());
    QApplication::processEvents();
    CAnimationPlayerDlg* player = Player();
    ASSERT_TRUE(frame->SendCommand(CAnimationPlayerDlg::ID_VIEW_PLAYER));
    player->OnCommand(CAnimationPlayerDlg::ID_SOURCE_PAGE);
    frame->GetAccelerator().AddBinding(IViewPlayerCommands::ID_PLAY, 0x7C, 0);  // F13, bound to nothing else
    QTest::keyClick(player, Qt::Key_F13);
    EXPECT_TRUE(player->GetPlayer().IsPlayingForward());
    player->GetPlayer().Stop(false);

    // The capture frame window tries its own keys first, then the same transport keys.
    CCaptureFrameDlg* captureFrame = CCaptureFrameDlg::GetInstance();
    ASSERT_NE(captureFrame, nullptr);
    QTest::keyClick(captureFrame, Qt::Key_F13);
    EXPECT_TRUE(player->GetPlayer().IsPlayingForward()) << "a transport key typed in the capture frame window";
    player->GetPlayer().Stop(false);
    QTest::keyClick(captureFrame, Qt::Key_F14);
    EXPECT_FALSE(player->GetPlayer().IsPlayingForward()) << "an unbound key starts nothing";

    // So does the capture-group window, after its lists and its own keys.
    CCaptureGroupFrameDlg* captureGroups = CCaptureGroupFrameDlg::GetInstance();
    ASSERT_NE(captureGroups, nullptr);
    QTest::keyClick(captureGroups, Qt::Key_F13);
    EXPECT_TRUE(player->GetPlayer().IsPlayingForward()) << "a transport key typed in the capture-group window";
    player->GetPlayer().Stop(false);
}

// The configured initial zoom is read at start; one that is no zoom level starts at actual size.
TEST_F(AnimationPlayer, InitialZoomIsReadAtStartAndClamped) {
    Start();
    const std::string folder = CIniFile::GetSettingsFolder();
    ASSERT_TRUE(frame->close());
    app.reset();
    std::filesystem::create_directories(folder + "FloatWnd");
    const struct { int stored, expected; } cases[] = {{4, 4}, {-3, -3}, {5, 1}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        std::ofstream(folder + "FloatWnd/AnimationPlayer.ini") << "[General]\nInitZoomFixed=" << c.stored << "\n";
        Start();
        EXPECT_EQ(FrameSourceInitialZoom(), c.expected);
        // A file of its own, so that no record of an earlier run gives the view its zoom.
        const std::string path = dir.File("zoom" + std::to_string(c.stored) + ".ruv");
        std::filesystem::copy_file(ThreePages(), path);
        app->OpenDocumentFile(path);
        QApplication::processEvents();
        ASSERT_NE(ActiveWindow(), nullptr);
        EXPECT_EQ(ActiveWindow()->GetView().GetFrameSourceViewState().zoom, c.expected) << "a new view's player zoom";
        ASSERT_TRUE(frame->close());
        app.reset();
    }
}

// A source whose canvas is too large to be made, or a small one.
class SizedSource : public CFrameSource {
public:
    explicit SizedSource(CSize canvas) : m_canvas(canvas) {}
    FrameSourceKind GetKind() const override { return FrameSourceKind::page; }
    int GetFrameCount() const override { return 1; }
    CSize GetCanvasSize() const override { return m_canvas; }
    int GetFrameDelayMs() const override { return 100; }
    int GetFrameDelay() const override { return 600; }
    uint8_t GetFrameDisposal() const override { return kDisposalLeave; }
    bool IsFrameUsed() const override { return true; }
    uint8_t GetPlayOrder() const override { return kPlayRepeat; }
    void SetPlayOrder(uint8_t) override {}
    void DrawFrame(uint8_t*, CSize, uint8_t*) override {}
    void ReflectToEditor(int) override {}

private:
    CSize m_canvas;
};

// A picture the player cannot draw is reported with the rendering message,
// once, until a picture is drawn again; the window stays usable.
TEST_F(AnimationPlayer, APictureThatCannotBeDrawnIsReported) {
    Start();
    CAnimationPlayerDlg* player = Player();
    ASSERT_TRUE(frame->SendCommand(CAnimationPlayerDlg::ID_VIEW_PLAYER));
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->IsOnScreen(); }));
    CAnimationPlayerImageWnd& image = player->GetImageWnd();
    SizedSource huge(CSize(40000, 40000)), small(CSize(8, 6));
    const size_t boxes = host.boxes.size();
    image.SetSource(&huge);
    ASSERT_EQ(host.boxes.size(), boxes + 1);
    const std::string text = host.boxes.back().text;
    EXPECT_EQ(
        text.rfind("レンダリング時に例外が発生しました。\nお手数ですが、以下の値と共に再現手順などをご報告いただけます"
                   "と幸いです。\n\nZoom: 1, DibSize: ",
                   0),
        0u)
        << text;
    const CSize client = image.GetClientSize();
    EXPECT_NE(text.find(FormatString("ClientSize: %d x %d\n", int(client.cx), int(client.cy))), std::string::npos);
    EXPECT_EQ(image.GetCanvas(), nullptr);
    image.RenderFrame(true);
    EXPECT_EQ(host.boxes.size(), boxes + 1);

    image.SetSource(&small);
    ASSERT_NE(image.GetCanvas(), nullptr);
    EXPECT_EQ(host.boxes.size(), boxes + 1);
    image.SetSource(&huge);
    EXPECT_EQ(host.boxes.size(), boxes + 2);
    image.ClearSource();
}

// A frame taken in while the player was hidden on the capture source is
// shown, and counted, as soon as the player is shown, before any play.
TEST_F(AnimationPlayer, TheCounterFollowsTheFrameShownBeforeThePlay) {
    Start({Document("sprites.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CAnimationPlayerDlg* player = Player();
    player->OnCommand(CAnimationPlayerDlg::ID_SOURCE_CAPTURE);
    EXPECT_EQ(player->GetStatusText(2), "0/0");

    CCaptureFrameDlg* capture = CCaptureFrameDlg::GetInstance();
    ASSERT_TRUE(frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
    ASSERT_TRUE(QTest::qWaitFor([&] { return capture->IsOnScreen(); }));
    ASSERT_TRUE(capture->OnCommand(CCaptureFrameDlg::ID_TAKE_IN));
    DragCells(*window, {2, 3}, {9, 7});
    ASSERT_EQ(capture->GetList(CaptureListKind::frame).GetItemCount(), 1);

    ASSERT_TRUE(frame->SendCommand(CAnimationPlayerDlg::ID_VIEW_PLAYER));
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->IsOnScreen(); }));
    ASSERT_NE(player->GetImageWnd().GetCanvas(), nullptr);
    EXPECT_FALSE(player->GetPlayer().IsPlaying());
    EXPECT_EQ(player->GetStatusText(2), "1/1");
}

// Fresh settings, no document: a capture document of four 48 x 48 frames
// opened in the capture window, then the player shown for the first time.
// It shows the first frame, and no rendering failure is reported.
TEST_F(AnimationPlayer, ShownAfterACaptureDocumentItReportsNothing) {
    const std::string path = FourFrameCapture();
    Start();
    CCaptureFrameDlg* capture = CCaptureFrameDlg::GetInstance();
    ASSERT_TRUE(frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
    ASSERT_TRUE(QTest::qWaitFor([&] { return capture->IsOnScreen(); }));
    ASSERT_TRUE(capture->OpenFile(path));
    ASSERT_EQ(capture->GetList(CaptureListKind::frame).GetItemCount(), 4);
    QApplication::processEvents();
    const size_t boxes = host.boxes.size();

    ASSERT_TRUE(frame->SendCommand(CAnimationPlayerDlg::ID_VIEW_PLAYER));
    CAnimationPlayerDlg* player = Player();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(player));
    QApplication::processEvents();
    for (size_t i = boxes; i < host.boxes.size(); ++i) ADD_FAILURE() << host.boxes[i].text;
    CAnimationPlayerImageWnd& picture = player->GetImageWnd();
    EXPECT_EQ(picture.GetCanvasSize(), CSize(48, 48));
    EXPECT_NE(picture.GetCanvas(), nullptr);
    EXPECT_EQ(player->GetStatusText(2), "1/4");
}

// The player's status bar is the program's status bar with the player's
// panes: the kind's icon beside its name, the frame counter and the speed,
// each shown whole.
TEST_F(AnimationPlayer, TheStatusBarShowsTheKindWithItsIcon) {
    Start();
    app->OpenDocumentFile(ThreePages());
    QApplication::processEvents();
    CAnimationPlayerDlg* player = Player();
    ASSERT_TRUE(frame->SendCommand(CAnimationPlayerDlg::ID_VIEW_PLAYER));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(player));
    auto* bar = player->findChild<CRuvo2StatusBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetShownPaneCount(), 4);
    player->OnCommand(CAnimationPlayerDlg::ID_SOURCE_PAGE);
    QApplication::processEvents();
    const auto* icon = bar->GetPaneWidget(1)->findChild<QLabel*>(QStringLiteral("icon"));
    ASSERT_NE(icon, nullptr) << "the kind's icon beside its name";
    const QImage page = icon->pixmap().toImage();
    EXPECT_FALSE(page.isNull());
    player->OnCommand(CAnimationPlayerDlg::ID_SOURCE_LAYER);
    EXPECT_NE(icon->pixmap().toImage(), page) << "each kind its own icon";
    EXPECT_EQ(player->GetStatusText(1), QString::fromUtf8("レイヤ"));
    EXPECT_EQ(player->GetStatusText(2), "1/1");
    player->GetPlayer().SetSpeed(300);
    EXPECT_EQ(player->GetStatusText(3), "300%");
    const auto fits = [&](int pane) {
        for (const QLabel* label : bar->GetPaneWidget(pane)->findChildren<QLabel*>()) {
            if (label == icon) continue;
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                << label->text().toStdString();
        }
    };
    for (int kind = 0; kind < kFrameSourceKindCount; ++kind) {
        player->GetPlayer().SelectSource(kind);
        fits(1);
    }
    player->GetPlayer().SetIeGifEmulation(true);
    for (int pane = 1; pane < 4; ++pane) fits(pane);
}

// Whatever makes another capture document current, a shown player on the
// capture source shows that document's pattern at once: its frame count and
// its canvas.
TEST_F(AnimationPlayer, ThePlayerFollowsTheCurrentCaptureDocument) {
    const std::string walk = FourFrameCapture();
    Start({dir.File("sprite.ruv")});
    CCaptureFrameDlg* capture = ShowCaptureAndPlayer();
    CAnimationPlayerDlg* player = Player();
    ASSERT_EQ(player->GetStatusText(2), "0/0");

    ASSERT_TRUE(capture->OpenFile(walk));
    EXPECT_EQ(player->GetStatusText(2), "1/4") << "opened";
    EXPECT_TRUE(ShowsTheWalk()) << "opened";
    const struct {
        const char* step;
        int command;
        const char* counter;
    } steps[] = {{"new", CCaptureFrameDlg::ID_NEW, "0/0"},
                 {"closed", CCaptureFrameDlg::ID_CLOSE, "1/4"},
                 {"all closed", CCaptureFrameDlg::ID_CLOSE_ALL, "0/0"}};
    for (const auto& step : steps) {
        ASSERT_TRUE(capture->OnCommand(step.command));
        EXPECT_EQ(player->GetStatusText(2), step.counter) << step.step;
        EXPECT_EQ(ShowsTheWalk(), std::string(step.counter) == "1/4") << step.step;
    }
    EXPECT_FALSE(player->GetPlayer().IsPlaying());
}

// Before any play: a restart that restores a capture document of four
// frames, and an image document opened with the player on its pages, show
// their first frame.
TEST_F(AnimationPlayer, ARestoredOrOpenedDocumentShowsItsFirstFrameBeforeThePlay) {
    const std::string walk = FourFrameCapture();
    Start({dir.File("sprite.ruv")});
    ASSERT_TRUE(ShowCaptureAndPlayer()->OpenFile(walk));
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Player()->IsOnScreen(); }));
    QApplication::processEvents();
    EXPECT_EQ(Player()->GetStatusText(2), "1/4") << "restored";
    EXPECT_TRUE(ShowsTheWalk()) << "restored";

    Player()->OnCommand(CAnimationPlayerDlg::ID_SOURCE_PAGE);
    app->OpenDocumentFile(ThreePages());
    QApplication::processEvents();
    EXPECT_EQ(Player()->GetStatusText(2), "1/3") << "opened";
    const uint8_t* canvas = Player()->GetImageWnd().GetCanvas();
    ASSERT_NE(canvas, nullptr);
    const uint8_t* first = ActiveWindow()->GetView().GetData().GetPalette(0)->GetColor(1);
    EXPECT_TRUE(std::equal(canvas, canvas + 3, first)) << "opened";
    EXPECT_FALSE(Player()->GetPlayer().IsPlaying());
}

// Pages of two layers play with their figures from the first frame on, the
// edit page included, and frames to pages keeps them.
TEST_F(AnimationPlayer, PagesOfTwoLayersShowTheirFiguresAndBecomePages) {
    Start();
    ASSERT_TRUE(frame->SendCommand(CAnimationPlayerDlg::ID_VIEW_PLAYER));
    Player()->OnCommand(CAnimationPlayerDlg::ID_SOURCE_PAGE);
    app->OpenDocumentFile(FourPagesOfTwoLayers());
    QApplication::processEvents();
    CRuvo2View& view = ActiveWindow()->GetView();
    std::vector<std::array<uint8_t, 3>> colours(16);
    for (int i = 0; i < 16; ++i) std::copy_n(view.GetData().GetPalette(0)->GetColor(i), 3, colours[size_t(i)].data());
    auto colour = [&](int i) { return colours[size_t(i)].data(); };
    ASSERT_EQ(Player()->GetStatusText(2), "1/4");
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        if (page > 0) Player()->OnCommand(CAnimationPlayerDlg::ID_NEXT_FRAME);
        ASSERT_EQ(Player()->GetStatusText(2), QString("%1/4").arg(page + 1));
        const uint8_t* canvas = Player()->GetImageWnd().GetCanvas();
        ASSERT_NE(canvas, nullptr);
        ASSERT_EQ(Player()->GetImageWnd().GetCanvasSize(), CSize(8, 6));
        EXPECT_EQ(CountColour(canvas, CSize(8, 6), colour(4 + page)), 1);
        EXPECT_EQ(CountColour(canvas, CSize(8, 6), colour(1)), 47);
    }

    // A tool's preview in the edit page is no part of the frames.
    GetViewManager()->SetTool(std::make_unique<PixelPreviewTool>(), false);
    auto& tool = static_cast<PixelPreviewTool&>(*view.GetTool());
    tool.Show();
    ASSERT_TRUE(view.HasUnfinishedOperation());
    Player()->OnCommand(CAnimationPlayerDlg::ID_FRAMES_TO_PAGES);
    QApplication::processEvents();
    ASSERT_NE(&ActiveWindow()->GetView(), &view);
    EXPECT_TRUE(view.HasUnfinishedOperation()) << "the tool goes on";
    const CRuvo2Data& made = ActiveWindow()->GetView().GetData();
    ASSERT_EQ(made.GetPageCount(), 4);
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        const CLayer& layer = *made.GetPage(page)->GetLayer(0);
        EXPECT_EQ(CountColour(layer.GetPixels(), CSize(8, 6), colour(4 + page)), 1);
        EXPECT_EQ(CountColour(layer.GetPixels(), CSize(8, 6), colour(1)), 47);
    }
}

// The colour choosers of the player and of the destination windows offer no
// pickers from a palette or an image, even with a view open.
TEST_F(AnimationPlayer, ColourChoosersOfThePlayerAndTheDestinationOfferNoPickers) {
    Start({Document("a.ruv")});
    ASSERT_TRUE(frame->SendCommand(CAnimationPlayerDlg::ID_VIEW_PLAYER));
    CCaptureFrameDestDlg* dest = CCaptureFrameDestDlg::GetInstance();
    ASSERT_NE(dest, nullptr);
    const struct {
        const char* caller;
        std::function<void()> run;
    } callers[] = {
        {"background", [&] { Player()->OnCommand(CAnimationPlayerDlg::ID_BACK_OTHER); }},
        {"centre line", [&] { Player()->OnCommand(CAnimationPlayerDlg::ID_LINE_OTHER); }},
        {"destination", [&] { dest->OnCommand(DestCommandIds::ID_BG_OTHER); }},
    };
    for (const auto& caller : callers) {
        bool seen = false;
        OnModal<QDialog>([&](QDialog& dialog) {
            seen = true;
            for (const char* name : {"1074", "1075"}) {
                auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
                ASSERT_NE(button, nullptr) << name;
                EXPECT_TRUE(button->isHidden()) << caller.caller << " " << name;
            }
            dialog.reject();
        });
        caller.run();
        EXPECT_TRUE(seen) << caller.caller;
    }
}

}  // namespace

// The capture frame window on the real frame: opened from its View item, a
// rectangle taken in with the take-in tool shows in the lists and the tab,
// and the window's undo and redo keys take it back and bring it again.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTabBar>
#include <QTest>

#include "AppFixture.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capture/ui/CCaptureListWnds.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

class CaptureFrameWindow : public AppFrameTest {
protected:
    void Drag(CRuvo2ViewWnd& window, QPoint from, QPoint to) {
        QWidget* client = window.viewport();
        QTest::mouseMove(client, Cell(window, from.x(), from.y()));
        QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, Cell(window, from.x(), from.y()));
        QTest::mouseMove(client, Cell(window, to.x(), to.y()));
        QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, Cell(window, to.x(), to.y()));
        QApplication::processEvents();
    }
    static QString Text(CCaptureFrameDlg& dlg, CaptureListKind kind, int item, int column) {
        return dlg.GetList(kind).GetCellText(item, column);
    }
};

TEST_F(CaptureFrameWindow, TakenInRectangleShowsInTheListsAndUndoes) {
    Start({Document("sprites.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CRuvo2View& view = window->GetView();
    CCaptureFrameDlg* dlg = frame->GetCaptureFrameDlg();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(GetCaptureHost(), &dlg->GetDocuments());
    EXPECT_EQ(dlg->GetTabBar().tabText(0), QStringLiteral("Ruvo1.anm"));

    // The View item shows the window.
    ASSERT_TRUE(frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->IsOnScreen(); }));

    // The window's take-in button chooses the tool of the view.
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_TAKE_IN));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.GetTool()->GetToolIndex() == kToolCaptureFrame; }));
    Drag(*window, {2, 3}, {9, 7});

    CCaptureData& data = dlg->GetCurrentData();
    ASSERT_EQ(data.GetPatternCount(), 1);
    ASSERT_EQ(dlg->GetList(CaptureListKind::pattern).GetItemCount(), 1);
    EXPECT_EQ(Text(*dlg, CaptureListKind::pattern, 0, 0), QStringLiteral("Pattern01"));
    EXPECT_EQ(dlg->GetPatternPicker().currentText(), QStringLiteral("Pattern01"));
    ASSERT_EQ(dlg->GetList(CaptureListKind::frame).GetItemCount(), 1);
    EXPECT_EQ(Text(*dlg, CaptureListKind::frame, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(Text(*dlg, CaptureListKind::frame, 0, 2), QStringLiteral("F001"));
    ASSERT_EQ(dlg->GetList(CaptureListKind::part).GetItemCount(), 1);
    EXPECT_EQ(data.GetPattern(0)->GetFrame(0)->GetPart(0)->m_srcRect, CRect(2, 3, 10, 8));
    // Its pixels are there for the thumbnail, also when the page shows one layer and keeps no composite.
    EXPECT_NE(data.GetPattern(0)->GetFrame(0)->GetPart(0)->GetSourcePixels(nullptr), nullptr);
    for (auto [column, text] : std::vector<std::pair<int, const char*>>{{13, "2"}, {14, "3"}, {15, "8"}, {16, "5"}})
        EXPECT_EQ(Text(*dlg, CaptureListKind::part, 0, column), QString::fromUtf8(text));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->GetTabBar().tabText(0) == QStringLiteral("Ruvo1.anm *"); }));

    // A second rectangle with the part list active goes into the same frame.
    dlg->GetDocuments().SetActiveCaptureList(CaptureListKind::part);
    Drag(*window, {12, 1}, {15, 4});
    EXPECT_EQ(dlg->GetList(CaptureListKind::frame).GetItemCount(), 1);
    EXPECT_EQ(dlg->GetList(CaptureListKind::part).GetItemCount(), 2);

    // Ctrl+Z and Ctrl+Y on the window.
    dlg->activateWindow();
    QTest::keyClick(dlg, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(dlg->GetList(CaptureListKind::part).GetItemCount(), 1);
    QTest::keyClick(dlg, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(data.GetPatternCount(), 0);
    EXPECT_EQ(dlg->GetList(CaptureListKind::frame).GetItemCount(), 0);
    EXPECT_EQ(dlg->GetList(CaptureListKind::part).GetItemCount(), 0);
    EXPECT_EQ(dlg->GetTabBar().tabText(0), QStringLiteral("Ruvo1.anm"));
    QTest::keyClick(dlg, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Text(*dlg, CaptureListKind::frame, 0, 2), QStringLiteral("F001"));
    EXPECT_EQ(dlg->GetList(CaptureListKind::part).GetItemCount(), 1);
    EXPECT_EQ(dlg->GetTabBar().tabText(0), QStringLiteral("Ruvo1.anm *"));
    // The window's own undo and redo buttons do the same.
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_UNDO));
    EXPECT_EQ(data.GetPatternCount(), 0);
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_REDO));
    EXPECT_EQ(dlg->GetList(CaptureListKind::part).GetItemCount(), 1);

    // A new document gets its own tab and empty lists; the old tab shows the old one.
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_NEW));
    ASSERT_EQ(dlg->GetTabBar().count(), 2);
    EXPECT_EQ(dlg->GetTabBar().tabText(1), QStringLiteral("Ruvo2.anm"));
    EXPECT_EQ(dlg->GetList(CaptureListKind::frame).GetItemCount(), 0);
    dlg->GetTabBar().setCurrentIndex(0);
    EXPECT_EQ(dlg->GetList(CaptureListKind::frame).GetItemCount(), 1);
    app.reset();
}

// The frame and part lists draw a part's thumbnail in its palette's colours,
// also for the last entry of a full palette.
TEST_F(CaptureFrameWindow, ThumbnailsShowThePaletteColoursOfTheirPixels) {
    const std::string path = dir.File("bands.ruv");
    {
        CRuvo2Data data;
        ASSERT_TRUE(data.Create(12, 4, 8, 256, 0, true));
        CRuvo2Palette* palette = data.GetPalette(0);
        for (int i = 0; i < 256; ++i) std::fill_n(palette->GetColor(i), 3, uint8_t(128));
        const uint8_t bgr[3][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}};
        std::copy_n(bgr[0], 3, palette->GetColor(0));
        std::copy_n(bgr[1], 3, palette->GetColor(1));
        std::copy_n(bgr[2], 3, palette->GetColor(255));
        palette->RebuildColorTable();
        CLayer* layer = data.GetPage(0)->GetLayer(0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 12; ++x) layer->GetPixels()[y * 12 + x] = uint8_t(x < 4 ? 0 : x < 8 ? 1 : 255);
        ASSERT_TRUE(CSerializerImageRuvo2().Write(path, data));
    }
    Start({path});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CCaptureFrameDlg* dlg = frame->GetCaptureFrameDlg();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->IsOnScreen(); }));
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_TAKE_IN));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->GetView().GetTool()->GetToolIndex() == kToolCaptureFrame; }));
    Drag(*window, {0, 0}, {11, 3});
    ASSERT_EQ(dlg->GetList(CaptureListKind::part).GetItemCount(), 1);

    const auto count = [](const QImage& image, QRgb colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    };
    for (CaptureListKind kind : {CaptureListKind::frame, CaptureListKind::part}) {
        CCaptureCustomListWnd& list = dlg->GetList(kind);
        list.Refresh();
        const QImage shown = list.grab().toImage();
        SCOPED_TRACE(int(kind));
        EXPECT_GT(count(shown, qRgb(255, 0, 0)), 20);
        EXPECT_GT(count(shown, qRgb(0, 255, 0)), 20);
        EXPECT_GT(count(shown, qRgb(0, 0, 255)), 20);
    }
    app.reset();
}

}  // namespace

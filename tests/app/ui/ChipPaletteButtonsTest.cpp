// The chip palette dialog's zoom buttons follow every change of the zoom, the
// loupe's too; the chip tools take a right double click as a right press; the
// number-display swatches have their thin sunken border.
#include <gtest/gtest.h>

#include <QAction>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>

#include "AppFixture.h"
#include "controls/CColorWnd.h"
#include "controls/SystemColors.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "engine/ZoomScrollBars.h"
#include "layers/CImageTipImageWnd.h"
#include "layers/CImageTipPaletteMap.h"
#include "layers/ui/CImageTipConfigDlgs.h"
#include "layers/ui/CImageTipPaletteDlg.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;
using Dlg = CImageTipPaletteDlg;

// The tests work on a live dialog, sending command ids and mouse events and then reading the
// toolbar buttons, the zoom factor or the chip map. Open prepares the document before it creates
// the dialog, and Client turns image pixels into places to click, so it has to be called again
// after a change of zoom or scroll.
class ChipPaletteButtons : public AppFrameTest {
protected:
    // The dialog on a 24 x 16 document in chip mode (3 x 2 chips of 8 x 8), at 1:1.
    std::unique_ptr<Dlg> Open() {
        Start({Document("chips.ruv")});
        CRuvo2ViewWnd* window = ActiveWindow();
        EXPECT_NE(window, nullptr);
        // ASSERT macros need a function returning void, so a missing window is reported with
        // EXPECT and answered with null; the callers assert on the result.
        if (!window) return nullptr;
        CRuvo2Data& data = window->GetView().GetData();
        data.SetChipMode(true);
        data.SetChipSize(8, 8);
        data.GetCurrentPage()->BuildChipMap(8, 8);
        auto dialog = std::make_unique<Dlg>(window->GetView());
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        dialog->OnCommand(32784);
        dialog->GetImageWnd().ScrollToImagePos(0, 0, true, false);
        return dialog;
    }
    // Finds a toolbar button by the command id kept in its action's data, and gives null when no
    // button has that id.
    static QAction* Button(Dlg& dialog, int id) {
        for (QAction* action : dialog.GetToolBar().actions())
            if (action->data().toInt() == id) return action;
        return nullptr;
    }
    // Maps a rectangle of one image pixel and takes its upper left corner, so when zoomed in the
    // result is the corner of the pixel's block.
    static QPoint Client(Dlg& dialog, CPoint image) {
        CRect r(image, CSize(1, 1));
        dialog.GetImageWnd().ImageRectToClient(r);
        return QPoint(r.left, r.top);
    }
};

TEST_F(ChipPaletteButtons, ZoomButtonsFollowTheLoupe) {
    auto dialog = Open();
    ASSERT_NE(dialog, nullptr);
    QAction* zoomIn = Button(*dialog, Dlg::ID_ZOOM_IN);
    QAction* zoomOut = Button(*dialog, Dlg::ID_ZOOM_OUT);
    ASSERT_TRUE(zoomIn && zoomOut);
    ASSERT_TRUE(dialog->OnCommand(32793));
    // One step below the largest zoom, so a single loupe click reaches the end of the table, where
    // the zoom-in button must turn off.
    ASSERT_EQ(dialog->GetImageWnd().GetZoomFactor(), kZoomTable[kZoomTable.size() - 2]);
    ASSERT_TRUE(zoomIn->isEnabled());

    ASSERT_TRUE(dialog->OnCommand(Dlg::ID_TOOL_ROUPE));
    QTest::mouseClick(dialog->GetPane(), Qt::LeftButton, {}, Client(*dialog, CPoint(4, 4)));
    ASSERT_EQ(dialog->GetImageWnd().GetZoomFactor(), kZoomTable.back());
    EXPECT_FALSE(zoomIn->isEnabled()) << "the largest zoom";
    QTest::mouseClick(dialog->GetPane(), Qt::RightButton, {}, Client(*dialog, CPoint(4, 4)));
    EXPECT_LT(dialog->GetImageWnd().GetZoomFactor(), kZoomTable.back());
    EXPECT_TRUE(zoomIn->isEnabled());

    // The same from the other end: entry 1 is one step above the smallest zoom, and one right
    // click gets there.
    dialog->GetImageWnd().SetZoom(kZoomTable[1], nullptr, false, false, true, false);
    dialog->OnCommand(Dlg::ID_TOOL_ROUPE);
    ASSERT_TRUE(zoomOut->isEnabled());
    QTest::mouseClick(dialog->GetPane(), Qt::RightButton, {}, QPoint(2, 2));
    ASSERT_EQ(dialog->GetImageWnd().GetZoomFactor(), kZoomTable.front());
    EXPECT_FALSE(zoomOut->isEnabled()) << "the smallest zoom";
}

// A right double click is a right press: without a stroke it picks the chip's number.
TEST_F(ChipPaletteButtons, ARightDoubleClickPicksLikeARightPress) {
    auto dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // Chip (1, 0) covers columns 8 to 15 and rows 0 to 7, so pixel (10, 2) lies in it. Its number
    // 2 differs from the current 4, which makes the pick visible.
    dialog->GetMap().SetChip(1, 0, 2);
    dialog->SetCurrentNumber(4);
    QWidget* pane = dialog->GetPane();
    const QPoint at = Client(*dialog, CPoint(10, 2));
    // Built by hand because QTest's double click sends an ordinary press first, and that press
    // alone would already pick the number.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(at), QPointF(pane->mapToGlobal(at)), Qt::RightButton,
                            Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(pane, &doubleClick);
    EXPECT_EQ(dialog->GetMap().GetCurrentNumber(), 2);
}

TEST(ChipPaletteNumberColours, TheSwatchesHaveAThinSunkenBorder) {
    // RGBTRIPLE lists blue, green, red, so {0, 0, 255} is red; the last check reads it back as
    // QColor(255, 0, 0).
    CImageTipPalNumConfigDlg labels(RGBTRIPLE{0, 0, 255}, RGBTRIPLE{255, 255, 255});
    labels.show();
    const QList<CColorWnd*> swatches = labels.findChildren<CColorWnd*>();
    ASSERT_EQ(swatches.size(), 2);
    for (CColorWnd* swatch : swatches) {
        const QImage shown = swatch->grab().toImage();
        const int w = shown.width(), h = shown.height();
        ASSERT_GT(w, 4);
        EXPECT_EQ(shown.pixel(0, 0), SysColor(COLOR_BTNSHADOW).rgb());
        // The right and lower edges are sampled at their middle, away from the corners where light
        // and dark edges meet.
        EXPECT_EQ(shown.pixel(w - 1, h / 2), SysColor(COLOR_BTNHIGHLIGHT).rgb());
        EXPECT_EQ(shown.pixel(w / 2, h - 1), SysColor(COLOR_BTNHIGHLIGHT).rgb());
        EXPECT_EQ(shown.pixel(w / 2, h / 2), swatch->GetColor().rgb()) << "the colour inside";
    }
    EXPECT_EQ(swatches[0]->GetColor(), QColor(255, 0, 0));
}

}  // namespace

// The colour-count menu reaches the colour reduction: the item is enabled,
// its dialog runs, the document ends with fewer colours and undo brings the
// pixels back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include "AppFixture.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CommandState.h"
#include "effects/ui/CReduceColorDlg.h"
#include "palette/ui/CPaletteDlg.h"
#include "palette/ui/CPaletteIndexColorWidget.h"
#include "undo/CUndoRedoList.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"

using namespace apptest;

namespace {

class ReduceColorRoad : public AppFrameTest {
protected:
    // doc.ruv opened in the running program; its view window, or null.
    CRuvo2ViewWnd* OpenDoc() {
        app->OpenDocumentFile(Document("doc.ruv"));
        QApplication::processEvents();
        return ActiveWindow();
    }
};

TEST_F(ReduceColorRoad, TwoColoursItemReducesThroughTheDialogAndUndoes) {
    Start();
    CRuvo2ViewWnd* window = OpenDoc();
    ASSERT_NE(window, nullptr);
    CRuvo2View& view = window->GetView();
    const std::vector<uint8_t> before = FirstLayerPixels(view.GetData());
    CDummyCmdUI ui(33006);
    view.OnUpdateCommand(ui);
    EXPECT_TRUE(ui.m_enabled);

    auto& grid = static_cast<CPaletteIndexColorWidget&>(CPaletteDlg::GetInstance()->GetGridWidget());
    const auto cellPixel = [&grid] {
        CPaletteIndexColorWnd& colors = grid.GetPaletteGrid();
        const CRect cell = colors.GetCellRect(5);
        const uint8_t* p =
            colors.GetBackBuffer().GetRow((cell.top + cell.bottom) / 2) + 3 * ((cell.left + cell.right) / 2);
        return std::vector<uint8_t>(p, p + 3);
    };
    const std::vector<uint8_t> cellBefore = cellPixel();

    bool shown = false;
    OnModal<CReduceColorDlg>([&](CReduceColorDlg& dialog) {
        shown = true;
        dialog.findChild<QAbstractButton*>("1426")->click();
        dialog.findChild<QAbstractButton*>("1427")->click();
        dialog.accept();
    });
    ASSERT_TRUE(frame->SendCommand(33006));
    ASSERT_TRUE(shown);
    EXPECT_EQ(view.GetData().GetColorCount(), 2);
    EXPECT_EQ(view.GetData().GetEffectiveBitDepth(), 1);
    // The palette panel's grid is drawn again after a step run from the image
    // menu: entry 5 is past the two colours left.
    EXPECT_NE(cellPixel(), cellBefore);
    const CLayer& reduced = *view.GetData().GetPage(0)->GetLayer(0);
    for (size_t i = 0; i < reduced.GetPixelBytes(); ++i) ASSERT_LT(reduced.GetPixels()[i], 2) << i;

    ASSERT_TRUE(view.GetUndoRedoList().Undo());
    EXPECT_EQ(view.GetData().GetColorCount(), 16);
    EXPECT_EQ(cellPixel(), cellBefore);
    EXPECT_EQ(FirstLayerPixels(view.GetData()), before);
}

// With no registered palette, "既存のパレットを使う" stops on OK with the
// palette reader's own message and leaves the document as it was.
TEST_F(ReduceColorRoad, ExistingPaletteWithNoneRegisteredSaysWhyAndChangesNothing) {
    Start();
    ASSERT_TRUE(frame->GetPaletteEntries().Replace({}));
    CRuvo2ViewWnd* window = OpenDoc();
    ASSERT_NE(window, nullptr);
    CRuvo2View& view = window->GetView();
    const std::vector<uint8_t> before = FirstLayerPixels(view.GetData());

    OnModal<CReduceColorDlg>([&](CReduceColorDlg& dialog) {
        dialog.findChild<QAbstractButton*>("1425")->click();
        dialog.accept();
    });
    host.boxes.clear();
    frame->SendCommand(33006);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "パレットファイル名が有りません。");
    EXPECT_EQ(view.GetData().GetColorCount(), 16);
    EXPECT_EQ(FirstLayerPixels(view.GetData()), before);
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), 0);
}

}  // namespace

// A new palette cell size from the settings dialog's palette page reaches the
// palette panel at once: its grid is drawn in the new cells, a click picks the
// entry drawn under the pointer, and the panel is as large as its grid, also
// after switching views and after going back to the default size.
#include <gtest/gtest.h>

#include <QTest>

#include "AppFixture.h"
#include "app/CConfigDlg.h"
#include "app/CConfigSheetPalette.h"
#include "controls/CNumericEdit.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/CSerializerImageRuvo2.h"
#include "engine/CDibSection.h"
#include "engine/CPaletteEditor.h"
#include "palette/CIndexColorWnd.h"
#include "palette/CPaletteIndexColorWnd.h"
#include "palette/ui/CPaletteDlg.h"
#include "palette/ui/CPaletteIndexColorWidget.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

// A 16 x 16 image of 256 colours, each entry its own colour.
std::string WriteFullPaletteDocument(const std::string& path) {
    CRuvo2Data data;
    EXPECT_TRUE(data.Create(16, 16, 8, 256, 0, true));
    for (int i = 0; i < 256; ++i) {
        uint8_t* bgr = data.GetPalette(0)->GetColor(i);
        bgr[0] = uint8_t(i), bgr[1] = uint8_t(255 - i), bgr[2] = uint8_t(i * 7);
    }
    EXPECT_TRUE(CSerializerImageRuvo2().Write(path, data));
    return path;
}

class PaletteCellSize : public AppFrameTest {
protected:
    void SetCellSize(int width, int height) {
        CConfigDlg dialog(5, frame);
        dialog.SelectPage(5);
        for (auto [id, value] : {std::pair{1470, width}, std::pair{1472, height}}) {
            auto* edit = dialog.GetPage(5)->findChild<CEditInt*>(QString::number(id));
            ASSERT_NE(edit, nullptr) << id;
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QString::number(value));
        }
        dialog.accept();
        QApplication::processEvents();
    }
    CPaletteIndexColorWidget& Widget() { return dynamic_cast<CPaletteIndexColorWidget&>(panel->GetGridWidget()); }
    CPaletteIndexColorWnd& Grid() { return Widget().GetPaletteGrid(); }
    // Clicks the middle of the entry's cell; gives the entry whose colour is
    // drawn there and the draw colour the click chose.
    std::pair<int, int> ClickCell(int entry) {
        const CRect cell = Grid().GetCellRect(entry);
        const CPoint offset = Grid().GetHeaderOffset();
        const QPoint at(offset.x + (cell.left + cell.right) / 2, offset.y + (cell.top + cell.bottom) / 2);
        QTest::mouseClick(&Widget(), Qt::LeftButton, {}, at);
        const CDibSection& cells = Grid().GetGridDib();
        int shown = -1;
        if (at.x() - offset.x < cells.GetWidth() && at.y() - offset.y < cells.GetHeight()) {
            const uint8_t* bgr = cells.GetRow(at.y() - offset.y) + 3 * (at.x() - offset.x);
            const CRuvo2Palette& palette = *window->GetView().GetData().GetCurrentPalette();
            for (int i = 0; i < palette.GetColorCount() && shown < 0; ++i)
                if (std::equal(bgr, bgr + 3, palette.GetColor(i))) shown = i;
        }
        return {shown, window->GetView().GetPaletteEditor()->GetDrawIndex()};
    }
    // The grid fills its band: required size, cells of the current metrics,
    // wholly inside the band that holds it.
    void ExpectGridFitted(const char* when) {
        SCOPED_TRACE(when);
        const IndexColorCellMetrics& m = GetIndexColorCellMetrics();
        const CSize required = Grid().GetRequiredClientSize(true, true);
        EXPECT_EQ(Widget().size(), QSize(required.cx, required.cy));
        EXPECT_EQ(Grid().GetGridDib().GetWidth(), 16 * m.cellWidth + 1);
        EXPECT_EQ(Grid().GetGridDib().GetHeight(), 16 * Grid().GetRowPitch() + 1);
        const QRect band = Widget().parentWidget()->rect();
        EXPECT_TRUE(band.contains(Widget().geometry())) << "every column shows";
        EXPECT_LE(band.height() - Widget().geometry().bottom(), 8) << "no blank band under the grid";
    }

    CRuvo2ViewWnd* window = nullptr;
    CPaletteDlg* panel = nullptr;
};

TEST_F(PaletteCellSize, ClicksPickTheEntryUnderThePointerAfterTheCellSizeChanges) {
    Start({WriteFullPaletteDocument(dir.File("full.ruv"))});
    window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    panel = CPaletteDlg::GetInstance();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    ASSERT_TRUE(app->OpenDocumentFile(Document("other.ruv")));
    CRuvo2ViewWnd* other = ActiveWindow();
    ASSERT_NE(other, window);
    frame->ActivateView(window->GetView());
    QApplication::processEvents();
    ASSERT_EQ(panel->GetPanel().GetView(), &window->GetView());
    const QSize defaultPanel = panel->size();
    ExpectGridFitted("default");

    SetCellSize(20, 16);
    ExpectGridFitted("20 x 16");
    EXPECT_EQ(ClickCell(16 * 3 + 9), std::pair(57, 57));
    EXPECT_GT(panel->height(), defaultPanel.height());

    // Another view and back: the grid keeps its cells and its band.
    frame->ActivateView(other->GetView());
    QApplication::processEvents();
    frame->ActivateView(window->GetView());
    QApplication::processEvents();
    ExpectGridFitted("after switching views");
    EXPECT_EQ(ClickCell(16 * 5 + 15), std::pair(95, 95));

    SetCellSize(14, 11);
    ExpectGridFitted("back to 14 x 11");
    EXPECT_EQ(panel->size(), defaultPanel);
    EXPECT_EQ(ClickCell(16 * 2 + 4), std::pair(36, 36));
}

}  // namespace

// "他のパレットから色のコピー" from the palette panel's command: a run dragged
// in the source grid and dropped on the preview grid with the mouse; OK
// takes the result into the edit palette as one step.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>
#include <fstream>

#include "AppFixture.h"
#include "app/CColorCopyFromOtherPaletteDlg.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "palette/ui/CIndexColorWidget.h"
#include "undo/CUndoRedoList.h"

namespace {

using apptest::AppFrameTest;

constexpr int kCopyFromOther = 33088;

class ColorCopyFromOtherPalette : public AppFrameTest {
protected:
    // Entry i of the edit palette is grey i.
    void Open() {
        Start({Document("sample.ruv")});
        window = ActiveWindow();
        ASSERT_NE(window, nullptr);
        CRuvo2Palette& palette = Palette();
        for (int i = 0; i < palette.GetColorCount(); ++i)
            for (int c = 0; c < 3; ++c) palette.GetColor(i)[c] = uint8_t(i);
        palette.RebuildColorTable();
        host.boxes.clear();
    }
    CRuvo2Palette& Palette() { return *window->GetView().GetData().GetCurrentPalette(); }
    CUndoRedoList& Undo() { return window->GetView().GetUndoRedoList(); }
    // A move without a button, as mouse tracking delivers it.
    static void Hover(QWidget* widget, QPoint point) {
        QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    static QPoint CellCentre(CGeneralIndexColorWnd& grid, int index) {
        const CRect r = grid.GetCellRect(index);
        const CPoint o = grid.GetHeaderOffset();
        return QPoint((r.left + r.right) / 2 + o.x, (r.top + r.bottom) / 2 + o.y);
    }

    CRuvo2ViewWnd* window = nullptr;
};

TEST_F(ColorCopyFromOtherPalette, ABackwardRunDroppedOnTheFirstEntryWrapsAndIsOneStep) {
    Open();
    const int count = Palette().GetColorCount();
    ASSERT_GE(count, 16);
    const int steps = Undo().GetUndoCount();
    bool opened = false;
    OnModal<CColorCopyFromOtherPaletteDlg>([&](CColorCopyFromOtherPaletteDlg& dialog) {
        opened = true;
        CIndexColorWidget* source = dialog.GetSourceWidget();
        CIndexColorWidget* dest = dialog.GetDestWidget();
        QTest::mousePress(source, Qt::LeftButton, Qt::NoModifier, CellCentre(dialog.GetSourceGrid(), 10));
        QTest::mouseMove(source, CellCentre(dialog.GetSourceGrid(), 9));
        QTest::mouseMove(source, CellCentre(dialog.GetSourceGrid(), 8));
        QTest::mouseRelease(source, Qt::LeftButton, Qt::NoModifier, CellCentre(dialog.GetSourceGrid(), 8));
        EXPECT_EQ(dialog.GetRun().GetRunAnchor(), 10);
        EXPECT_EQ(dialog.GetRun().GetRunEnd(), 8);
        Hover(dest, CellCentre(dialog.GetDestGrid(), 5));
        EXPECT_EQ(dialog.GetDestGrid().GetPalette()->GetColor(4)[0], 9);
        Hover(dest, CellCentre(dialog.GetDestGrid(), 0));
        EXPECT_EQ(dialog.GetDestGrid().GetPalette()->GetColor(0)[0], 10) << "the preview shows the run";
        EXPECT_EQ(dialog.GetDestGrid().GetPalette()->GetColor(count - 1)[0], 9) << "the preview shows the run";
        EXPECT_EQ(dialog.GetDestGrid().GetPalette()->GetColor(4)[0], 4) << "the earlier hover is taken back";
        EXPECT_EQ(dialog.GetResult().GetColor(0)[0], 0) << "nothing kept before the click";
        QTest::mouseClick(dest, Qt::LeftButton, Qt::NoModifier, CellCentre(dialog.GetDestGrid(), 0));
        dialog.accept();
    });
    ASSERT_TRUE(frame->SendCommand(kCopyFromOther));
    ASSERT_TRUE(opened);
    EXPECT_EQ(Palette().GetColor(0)[0], 10);
    EXPECT_EQ(Palette().GetColor(count - 1)[0], 9);
    EXPECT_EQ(Palette().GetColor(count - 2)[0], 8);
    EXPECT_EQ(Palette().GetColor(1)[0], 1);
    ASSERT_EQ(Undo().GetUndoCount(), steps + 1);
    EXPECT_EQ(Undo().GetUndoCommand()->GetName(), "他のパレットから色のコピー");
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(Palette().GetColor(0)[0], 0);
    EXPECT_EQ(Palette().GetColor(count - 1)[0], count - 1);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(ColorCopyFromOtherPalette, HoveringWithoutAClickOrCancellingAddsNoStep) {
    Open();
    const int steps = Undo().GetUndoCount();
    OnModal<CColorCopyFromOtherPaletteDlg>([&](CColorCopyFromOtherPaletteDlg& dialog) {
        Hover(dialog.GetDestWidget(), CellCentre(dialog.GetDestGrid(), 3));
        dialog.accept();
    });
    ASSERT_TRUE(frame->SendCommand(kCopyFromOther));
    OnModal<CColorCopyFromOtherPaletteDlg>([&](CColorCopyFromOtherPaletteDlg& dialog) {
        QTest::mouseClick(dialog.GetDestWidget(), Qt::LeftButton, Qt::NoModifier, CellCentre(dialog.GetDestGrid(), 3));
        dialog.reject();
    });
    ASSERT_TRUE(frame->SendCommand(kCopyFromOther));
    EXPECT_EQ(Undo().GetUndoCount(), steps);
    EXPECT_EQ(Palette().GetColor(3)[0], 3);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(ColorCopyFromOtherPalette, AnUnknownFileIsRefusedAndKeepsTheSource) {
    Open();
    OnModal<CColorCopyFromOtherPaletteDlg>([&](CColorCopyFromOtherPaletteDlg& dialog) {
        const int sourceCount = dialog.GetRun().GetPalette(CColorCopyFromOtherPaletteRun::kSource).GetColorCount();
        EXPECT_FALSE(dialog.LoadFile(dir.File("palette.unknownext")));
        EXPECT_EQ(dialog.GetRun().GetPalette(CColorCopyFromOtherPaletteRun::kSource).GetColorCount(), sourceCount);
        dialog.reject();
    });
    ASSERT_TRUE(frame->SendCommand(kCopyFromOther));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes.front().text.find("この形式には対応していません。"), std::string::npos);
}

TEST_F(ColorCopyFromOtherPalette, APaletteFileBecomesTheSourceOfTheCopy) {
    Open();
    const std::string path = dir.File("three.csv");
    {
        std::ofstream file(path);
        file << "250,0,0\r\n0,250,0\r\n0,0,250\r\n";
    }
    OnModal<CColorCopyFromOtherPaletteDlg>([&](CColorCopyFromOtherPaletteDlg& dialog) {
        // The dialog must end whatever is found, so nothing here returns early.
        EXPECT_TRUE(dialog.LoadFile(path));
        const CRuvo2Palette& source = dialog.GetRun().GetPalette(CColorCopyFromOtherPaletteRun::kSource);
        EXPECT_EQ(source.GetColorCount(), 3);
        if (source.GetColorCount() > 1) EXPECT_EQ(source.GetColor(1)[1], 250) << "blue, green, red";
        EXPECT_EQ(dialog.GetSourceGrid().GetColorCount(), 3);
        QTest::mouseClick(dialog.GetDestWidget(), Qt::LeftButton, Qt::NoModifier, CellCentre(dialog.GetDestGrid(), 2));
        dialog.accept();
    });
    ASSERT_TRUE(frame->SendCommand(kCopyFromOther));
    EXPECT_EQ(Palette().GetColor(2)[2], 250) << "entry 0 of the file landed on entry 2";
    EXPECT_EQ(Palette().GetColor(2)[0], 0);
    EXPECT_TRUE(host.boxes.empty());
}

}  // namespace

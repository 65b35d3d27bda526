// "他のパレットから色のコピー" from the palette panel's command: a run dragged
// in the source grid and dropped on the preview grid with the mouse; OK
// takes the result into the edit palette as one step.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "AppFixture.h"
#include "app/CColorCopyFromOtherPaletteDlg.h"
#include "app/CMainFrame.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/CSerializerList.h"
#include "files/ui/CRuvo2FileDialog.h"
#include "palette/CPaletteIndexColorWnd.h"
#include "undo/CUndoRedoList.h"
#include "undo/ui/CIndexColorWidget.h"
#include "view/ui/CViewComboBox.h"

namespace {

using apptest::AppFrameTest;
using apptest::TextInkWidth;

constexpr int kCopyFromOther = 33088;

// Each test hands OnModal a handler and then sends the command. The handler works the open dialog
// with mouse events and has to end it with accept or reject; the document, the undo list and the
// message boxes are looked at once SendCommand has returned.
class ColorCopyFromOtherPalette : public AppFrameTest {
protected:
    // Entry i of the edit palette is grey i.
    void Open() {
        Start({Document("sample.ruv")});
        window = ActiveWindow();
        ASSERT_NE(window, nullptr);
        CRuvo2Palette& palette = Palette();
        // With grey i in entry i, a copied colour tells which entry it came from, and reading one
        // of its bytes is enough.
        for (int i = 0; i < palette.GetColorCount(); ++i)
            for (int c = 0; c < 3; ++c) palette.GetColor(i)[c] = uint8_t(i);
        palette.RebuildColorTable();
        // Forgets whatever boxes came up while opening, so that later checks of the list concern
        // the copy command.
        host.boxes.clear();
    }
    // Looked up anew at each call, so the tests read the palette the document holds now, also
    // after the command or an undo.
    CRuvo2Palette& Palette() { return *window->GetView().GetData().GetCurrentPalette(); }
    CUndoRedoList& Undo() { return window->GetView().GetUndoRedoList(); }
    // A move without a button, as mouse tracking delivers it.
    static void Hover(QWidget* widget, QPoint point) {
        // sendEvent delivers the move before it returns, so the preview can be checked on the next
        // line. No button is down, which sets it apart from a drag.
        QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    static QPoint CellCentre(CGeneralIndexColorWnd& grid, int index) {
        // The rectangle does not include the headers, but mouse positions do. A cell from x 32 to
        // 48 beside row headers 20 wide, say, gives 40 + 20 = 60.
        const CRect r = grid.GetCellRect(index);
        const CPoint o = grid.GetHeaderOffset();
        return QPoint((r.left + r.right) / 2 + o.x, (r.top + r.bottom) / 2 + o.y);
    }

    // A palette file of count greys (entry i is grey i).
    std::string GreyFile(int count) {
        const std::string path = dir.File("greys.csv");
        std::ofstream file(path);
        for (int i = 0; i < count; ++i) file << i << ',' << i << ',' << i << "\r\n";
        return path;
    }
    static RGBTRIPLE Pixel(CGeneralIndexColorWnd& grid, int x, int y) {
        // The buffer holds three bytes a pixel: blue, green, red. Its coordinates are those of
        // GetCellRect, without the header offset that mouse positions need.
        const uint8_t* p = grid.GetBackBuffer().GetRow(y) + 3 * x;
        return RGBTRIPLE{p[0], p[1], p[2]};
    }
    static bool IsGridColor(const RGBTRIPLE& pixel) {
        const uint8_t* c = GetIndexColorCellMetrics().gridColor;
        return pixel == RGBTRIPLE{c[0], c[1], c[2]};
    }
    // The inner ring of the red cell frame.
    static bool HasRedFrame(CGeneralIndexColorWnd& grid, int index) {
        const CRect r = grid.GetCellRect(index);
        // Looks one pixel in from two opposite corners. For a cell from 32 to 48 these are pixels
        // 33 and 46, so the grid line at 32 plays no part.
        return Pixel(grid, r.left + 1, r.top + 1) == kRed && Pixel(grid, r.right - 2, r.bottom - 2) == kRed;
    }
    // The middle of a cell's top or left grid line.
    static RGBTRIPLE TopLine(CGeneralIndexColorWnd& grid, int index) {
        // The middle of the line keeps clear of the corners, where the lines of neighbouring cells
        // meet.
        const CRect r = grid.GetCellRect(index);
        return Pixel(grid, (r.left + r.right) / 2, r.top);
    }
    static RGBTRIPLE LeftLine(CGeneralIndexColorWnd& grid, int index) {
        // The line also serves as the right side of the cell before: the tests ask for cell 19 to
        // see the end of a run that stops at 18.
        const CRect r = grid.GetCellRect(index);
        return Pixel(grid, r.left, (r.top + r.bottom) / 2);
    }
    // The outline is dashed in red and white, and either may lie on the pixel looked at, so both
    // count.
    static bool IsDash(const RGBTRIPLE& pixel) { return pixel == kRed || pixel == RGBTRIPLE{255, 255, 255}; }
    static QPoint RowHeader(CGeneralIndexColorWnd& grid, int row) {
        const CPoint o = grid.GetHeaderOffset();
        // Half a header's width across and half a row down. The row is not checked against the
        // grid, so a number past the last row gives a point below the cells, which the tests make
        // use of.
        return QPoint(o.x / 2, o.y + row * grid.GetRowPitch() + grid.GetRowPitch() / 2);
    }

    // In the order blue, green, red.
    static constexpr RGBTRIPLE kRed{0, 0, 255};
    CRuvo2ViewWnd* window = nullptr;
};

// A run keeps its direction: the pressed entry lands on the drop cell and the rest follow towards
// lower entries, going round from 0 to the last. Run 10, 9, 8 dropped on 0 in a palette of 16
// fills entries 0, 15 and 14.
TEST_F(ColorCopyFromOtherPalette, ABackwardRunDroppedOnTheFirstEntryWrapsAndIsOneStep) {
    Open();
    const int count = Palette().GetColorCount();
    ASSERT_GE(count, 16);
    const int steps = Undo().GetUndoCount();
    // Shows that the handler ran; otherwise the expectations in it could be skipped without a
    // failure.
    bool opened = false;
    OnModal<CColorCopyFromOtherPaletteDlg>([&](CColorCopyFromOtherPaletteDlg& dialog) {
        opened = true;
        CIndexColorWidget* source = dialog.GetSourceWidget();
        CIndexColorWidget* dest = dialog.GetDestWidget();
        // The press sets the anchor and the moves pull the end along, so the run is 10 to 8 and is
        // not sorted into 8 to 10.
        QTest::mousePress(source, Qt::LeftButton, Qt::NoModifier, CellCentre(dialog.GetSourceGrid(), 10));
        QTest::mouseMove(source, CellCentre(dialog.GetSourceGrid(), 9));
        QTest::mouseMove(source, CellCentre(dialog.GetSourceGrid(), 8));
        QTest::mouseRelease(source, Qt::LeftButton, Qt::NoModifier, CellCentre(dialog.GetSourceGrid(), 8));
        EXPECT_EQ(dialog.GetRun().GetRunAnchor(), 10);
        EXPECT_EQ(dialog.GetRun().GetRunEnd(), 8);
        Hover(dest, CellCentre(dialog.GetDestGrid(), 5));
        // With the anchor over 5, entry 10 shows at 5, 9 at 4 and 8 at 3.
        EXPECT_EQ(dialog.GetDestGrid().GetPalette()->GetColor(4)[0], 9);
        Hover(dest, CellCentre(dialog.GetDestGrid(), 0));
        EXPECT_EQ(dialog.GetDestGrid().GetPalette()->GetColor(0)[0], 10) << "the preview shows the run";
        EXPECT_EQ(dialog.GetDestGrid().GetPalette()->GetColor(count - 1)[0], 9) << "the preview shows the run";
        EXPECT_EQ(dialog.GetDestGrid().GetPalette()->GetColor(4)[0], 4) << "the earlier hover is taken back";
        // The preview's palette and the result are separate: hovering alters the first, and a
        // click is needed to alter the second.
        EXPECT_EQ(dialog.GetResult().GetColor(0)[0], 0) << "nothing kept before the click";
        QTest::mouseClick(dest, Qt::LeftButton, Qt::NoModifier, CellCentre(dialog.GetDestGrid(), 0));
        dialog.accept();
    });
    ASSERT_TRUE(frame->SendCommand(kCopyFromOther));
    ASSERT_TRUE(opened);
    EXPECT_EQ(Palette().GetColor(0)[0], 10);
    EXPECT_EQ(Palette().GetColor(count - 1)[0], 9);
    EXPECT_EQ(Palette().GetColor(count - 2)[0], 8);
    // A run laid out forwards would have put 9 here.
    EXPECT_EQ(Palette().GetColor(1)[0], 1);
    // Fatal, because the next line reads the step that must have been added.
    ASSERT_EQ(Undo().GetUndoCount(), steps + 1);
    EXPECT_EQ(Undo().GetUndoCommand()->GetName(), "他のパレットから色のコピー");
    // One undo has to bring back both ends of the wrapped run.
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(Palette().GetColor(0)[0], 0);
    EXPECT_EQ(Palette().GetColor(count - 1)[0], count - 1);
    EXPECT_TRUE(host.boxes.empty());
}

// Covers the two ways to leave without a change: OK after a mere hover, and cancel after a click
// that did alter the result.
TEST_F(ColorCopyFromOtherPalette, HoveringWithoutAClickOrCancellingAddsNoStep) {
    Open();
    const int steps = Undo().GetUndoCount();
    OnModal<CColorCopyFromOtherPaletteDlg>([&](CColorCopyFromOtherPaletteDlg& dialog) {
        Hover(dialog.GetDestWidget(), CellCentre(dialog.GetDestGrid(), 3));
        dialog.accept();
    });
    ASSERT_TRUE(frame->SendCommand(kCopyFromOther));
    // The handler for the second opening is set once the first command has returned, so each
    // belongs to one dialog.
    OnModal<CColorCopyFromOtherPaletteDlg>([&](CColorCopyFromOtherPaletteDlg& dialog) {
        QTest::mouseClick(dialog.GetDestWidget(), Qt::LeftButton, Qt::NoModifier, CellCentre(dialog.GetDestGrid(), 3));
        dialog.reject();
    });
    ASSERT_TRUE(frame->SendCommand(kCopyFromOther));
    // Compared with the count taken before both openings, so neither may have added a step.
    EXPECT_EQ(Undo().GetUndoCount(), steps);
    EXPECT_EQ(Palette().GetColor(3)[0], 3);
    EXPECT_TRUE(host.boxes.empty());
}

// A refused file must give false, leave the number of source colours as it was and bring up a
// single message box.
TEST_F(ColorCopyFromOtherPalette, AnUnknownFileIsRefusedAndKeepsTheSource) {
    Open();
    OnModal<CColorCopyFromOtherPaletteDlg>([&](CColorCopyFromOtherPaletteDlg& dialog) {
        const int sourceCount = dialog.GetRun().GetPalette(CColorCopyFromOtherPaletteRun::kSource).GetColorCount();
        EXPECT_FALSE(dialog.LoadFile(dir.File("palette.unknownext")));
        EXPECT_EQ(dialog.GetRun().GetPalette(CColorCopyFromOtherPaletteRun::kSource).GetColorCount(), sourceCount);
        dialog.reject();
    });
    ASSERT_TRUE(frame->SendCommand(kCopyFromOther));
    // Fatal, since front() on an empty list would be undefined.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes.front().text.find("この形式には対応していません。"), std::string::npos);
}

TEST_F(ColorCopyFromOtherPalette, APaletteFileBecomesTheSourceOfTheCopy) {
    Open();
    const std::string path = dir.File("three.csv");
    {
        // The inner block closes the stream, so the text is on disk before the dialog reads it.
        std::ofstream file(path);
        // The file gives red, green, blue while the palette stores blue, green, red. The first
        // line, 250,0,0, thus ends up with 250 in byte 2 of entry 0.
        file << "250,0,0\r\n0,250,0\r\n0,0,250\r\n";
    }
    OnModal<CColorCopyFromOtherPaletteDlg>([&](CColorCopyFromOtherPaletteDlg& dialog) {
        // The dialog must end whatever is found, so nothing here returns early.
        EXPECT_TRUE(dialog.LoadFile(path));
        // The image box names the file, without its folder, with no image chosen.
        CViewComboBox& images = *dialog.GetViewCombo();
        EXPECT_EQ(images.GetSelectedView(), nullptr);
        const int named = images.fontMetrics().horizontalAdvance(QStringLiteral("three.csv"));
        // The ink of a text is a little narrower than its advance, hence the slack of 6 below and
        // 1 above. A path with its folder would be far wider.
        EXPECT_GE(TextInkWidth(images), named - 6);
        EXPECT_LE(TextInkWidth(images), named + 1);
        const CRuvo2Palette& source = dialog.GetRun().GetPalette(CColorCopyFromOtherPaletteRun::kSource);
        EXPECT_EQ(source.GetColorCount(), 3);
        // EXPECT does not stop the handler, so this keeps a source that came out too short from
        // being read past its end.
        if (source.GetColorCount() > 1) {
            EXPECT_EQ(source.GetColor(1)[1], 250) << "blue, green, red";
        }
        EXPECT_EQ(dialog.GetSourceGrid().GetColorCount(), 3);
        // No run was dragged, so the copy takes the new source's entry 0 alone.
        QTest::mouseClick(dialog.GetDestWidget(), Qt::LeftButton, Qt::NoModifier, CellCentre(dialog.GetDestGrid(), 2));
        dialog.accept();
    });
    ASSERT_TRUE(frame->SendCommand(kCopyFromOther));
    // Entry 2 was grey 2 before, so both 250 in red and 0 in blue must come from the file.
    EXPECT_EQ(Palette().GetColor(2)[2], 250) << "entry 0 of the file landed on entry 2";
    EXPECT_EQ(Palette().GetColor(2)[0], 0);
    EXPECT_TRUE(host.boxes.empty());
}

// Follows the marks of the source grid through a press, a drag, a release and a cancelled drag. A
// single cell has a solid red frame, a longer run a dashed outline that moves once it is chosen.
TEST_F(ColorCopyFromOtherPalette, TheSourceGridFramesTheChosenCellAndOutlinesADraggedRun) {
    Open();
    // At 16 cells a row, 40 entries give two full rows and a third with entries 32 to 39.
    const std::string path = GreyFile(40);
    OnModal<CColorCopyFromOtherPaletteDlg>([&](CColorCopyFromOtherPaletteDlg& dialog) {
        EXPECT_TRUE(dialog.LoadFile(path));
        CGeneralIndexColorWnd& grid = dialog.GetSourceGrid();
        CIndexColorWidget* widget = dialog.GetSourceWidget();
        EXPECT_TRUE(HasRedFrame(grid, 0)) << "a new source frames entry 0";
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, CellCentre(grid, 3));
        EXPECT_TRUE(HasRedFrame(grid, 3));
        EXPECT_FALSE(HasRedFrame(grid, 0));
        // Entry 18 is the third cell of the second row, so the run goes round the end of a row and
        // its outline is no plain rectangle.
        QTest::mouseMove(widget, CellCentre(grid, 18));
        EXPECT_FALSE(HasRedFrame(grid, 3)) << "a drag takes the frame away";
        EXPECT_TRUE(IsDash(TopLine(grid, 3)));
        EXPECT_TRUE(IsDash(LeftLine(grid, 3)));
        // This line lies between entries 4 and 5, both in the run; the outline follows its border
        // alone.
        EXPECT_TRUE(IsGridColor(LeftLine(grid, 5))) << "no line inside the run";
        EXPECT_TRUE(IsDash(LeftLine(grid, 19))) << "the run's end";
        EXPECT_TRUE(IsGridColor(LeftLine(grid, 20))) << "past the run's end";
        // The outline stands still while the button is down and starts to move on release.
        EXPECT_FALSE(grid.HasAnimatedFrame());
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, CellCentre(grid, 18));
        EXPECT_TRUE(grid.HasAnimatedFrame()) << "the chosen run marches";
        EXPECT_FALSE(IsGridColor(TopLine(grid, 3)));
        EXPECT_EQ(dialog.GetRun().GetRunAnchor(), 3);
        EXPECT_EQ(dialog.GetRun().GetRunEnd(), 18);

        // The right button cancels a drag: back to the pressed cell alone.
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, CellCentre(grid, 7));
        EXPECT_FALSE(grid.HasAnimatedFrame());
        EXPECT_TRUE(IsGridColor(TopLine(grid, 3))) << "the old outline is erased";
        QTest::mouseMove(widget, CellCentre(grid, 9));
        EXPECT_TRUE(IsDash(LeftLine(grid, 7)));
        // The right press comes while the left button is still down. The left release after it
        // must not choose the run 7 to 9.
        QTest::mousePress(widget, Qt::RightButton, Qt::NoModifier, CellCentre(grid, 9));
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, CellCentre(grid, 9));
        EXPECT_TRUE(IsGridColor(TopLine(grid, 9)));
        EXPECT_TRUE(HasRedFrame(grid, 7));
        EXPECT_EQ(dialog.GetRun().GetRunAnchor(), 7);
        EXPECT_EQ(dialog.GetRun().GetRunEnd(), 7);

        // A drag that comes back to its cell keeps the cell alone.
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, CellCentre(grid, 20));
        QTest::mouseMove(widget, CellCentre(grid, 22));
        // Back on the pressed cell the run is one entry long again, so the outline gives way to
        // the frame.
        QTest::mouseMove(widget, CellCentre(grid, 20));
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, CellCentre(grid, 20));
        EXPECT_TRUE(HasRedFrame(grid, 20));
        EXPECT_FALSE(grid.HasAnimatedFrame());
        EXPECT_TRUE(IsGridColor(TopLine(grid, 22))) << "the outline is erased";
        EXPECT_EQ(dialog.GetRun().GetRunLength(), 1);
        dialog.reject();
    });
    ASSERT_TRUE(frame->SendCommand(kCopyFromOther));
    EXPECT_TRUE(host.boxes.empty());
}

// A row header stands for its whole row of 16 entries. A drag past the last row is held to that
// row, whereas a press below it has no effect.
TEST_F(ColorCopyFromOtherPalette, RowHeaderPressesChooseWholeRowsAndNothingBelowTheLastRow) {
    Open();
    CPaletteIndexColorWnd* panelGrid = CPaletteIndexColorWnd::GetPaletteGrid();
    ASSERT_NE(panelGrid, nullptr);
    // The panel's grid is shared with the rest of the program, so its setting is noted here and
    // put back at the end.
    const bool headers = panelGrid->HasHeaders();
    panelGrid->SetHeaders(true);
    const std::string path = GreyFile(40);
    OnModal<CColorCopyFromOtherPaletteDlg>([&](CColorCopyFromOtherPaletteDlg& dialog) {
        EXPECT_TRUE(dialog.LoadFile(path));
        CGeneralIndexColorWnd& grid = dialog.GetSourceGrid();
        CIndexColorWidget* widget = dialog.GetSourceWidget();
        // The dialog's grid has headers because the panel's grid has them; without them RowHeader
        // would not point at a header.
        EXPECT_TRUE(grid.HasHeaders());
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, RowHeader(grid, 1));
        // Row 9 is far below the last row, 2. The run starts at 1 * 16 = 16 and ends at 39, not at
        // 47, because row 2 is just half filled.
        QTest::mouseMove(widget, RowHeader(grid, 9));
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, RowHeader(grid, 9));
        EXPECT_EQ(dialog.GetRun().GetRunAnchor(), 16);
        EXPECT_EQ(dialog.GetRun().GetRunEnd(), 39) << "up to the last entry of the clamped last row";
        EXPECT_TRUE(grid.HasAnimatedFrame());
        EXPECT_FALSE(IsGridColor(LeftLine(grid, 32)));
        EXPECT_FALSE(HasRedFrame(grid, 0));

        // Below the last row (entries 32 .. 39) lies no row.
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, RowHeader(grid, 4));
        EXPECT_EQ(dialog.GetRun().GetRunAnchor(), 16);
        EXPECT_EQ(dialog.GetRun().GetRunEnd(), 39);
        EXPECT_TRUE(grid.HasAnimatedFrame()) << "the chosen run stays shown";

        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, RowHeader(grid, 0));
        EXPECT_EQ(dialog.GetRun().GetRunAnchor(), 0);
        EXPECT_EQ(dialog.GetRun().GetRunEnd(), 15);
        EXPECT_TRUE(IsGridColor(LeftLine(grid, 32))) << "the old outline is erased";
        dialog.reject();
    });
    ASSERT_TRUE(frame->SendCommand(kCopyFromOther));
    panelGrid->SetHeaders(headers);
}

// The preview marks where the run would land: a red frame for one entry, an outline for more. The
// mark goes while the button is down, comes back on release and goes again when the pointer
// leaves.
TEST_F(ColorCopyFromOtherPalette, ThePreviewFramesOneEntryAndOutlinesALongerRun) {
    Open();
    const std::string path = GreyFile(40);
    OnModal<CColorCopyFromOtherPaletteDlg>([&](CColorCopyFromOtherPaletteDlg& dialog) {
        EXPECT_TRUE(dialog.LoadFile(path));
        CGeneralIndexColorWnd& dest = dialog.GetDestGrid();
        CIndexColorWidget* widget = dialog.GetDestWidget();
        // After loading, the run is the single entry 0, so the hover gives a frame rather than an
        // outline.
        Hover(widget, CellCentre(dest, 5));
        EXPECT_TRUE(HasRedFrame(dest, 5));
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, CellCentre(dest, 5));
        EXPECT_FALSE(HasRedFrame(dest, 5)) << "a press takes the frame away";
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, CellCentre(dest, 5));
        EXPECT_TRUE(HasRedFrame(dest, 5)) << "and the release shows it again";
        Hover(widget, CellCentre(dest, 6));
        EXPECT_FALSE(HasRedFrame(dest, 5));
        EXPECT_TRUE(IsGridColor(LeftLine(dest, 5)));

        CGeneralIndexColorWnd& source = dialog.GetSourceGrid();
        // Chooses entries 3 to 5, so that a hover over 8 covers 8, 9 and 10.
        QTest::mousePress(dialog.GetSourceWidget(), Qt::LeftButton, Qt::NoModifier, CellCentre(source, 3));
        QTest::mouseMove(dialog.GetSourceWidget(), CellCentre(source, 5));
        QTest::mouseRelease(dialog.GetSourceWidget(), Qt::LeftButton, Qt::NoModifier, CellCentre(source, 5));
        Hover(widget, CellCentre(dest, 8));
        EXPECT_FALSE(HasRedFrame(dest, 8));
        EXPECT_TRUE(IsDash(LeftLine(dest, 8)));
        EXPECT_TRUE(IsDash(TopLine(dest, 10)));
        EXPECT_TRUE(IsGridColor(LeftLine(dest, 9))) << "no line inside the run";
        EXPECT_TRUE(IsDash(LeftLine(dest, 11))) << "the run's right side";
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, CellCentre(dest, 8));
        // During the press the colours are shown without the outline over them.
        EXPECT_TRUE(IsGridColor(LeftLine(dest, 8)));
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, CellCentre(dest, 8));
        EXPECT_TRUE(IsDash(LeftLine(dest, 8)));
        // Entry 5 is two past the anchor 3 and so lands on 8 + 2 = 10.
        EXPECT_EQ(dialog.GetResult().GetColor(10)[0], 5);

        // Sent by hand, because the pointer of these made-up events does not leave the widget by
        // itself.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(widget, &leave);
        EXPECT_TRUE(IsGridColor(LeftLine(dest, 8))) << "leaving takes the outline away";
        EXPECT_TRUE(IsGridColor(TopLine(dest, 10)));
        dialog.reject();
    });
    ASSERT_TRUE(frame->SendCommand(kCopyFromOther));
}

}  // namespace

// Opens the file dialog from within the copy dialog, gathers the names of its types and compares
// them with what the frame's two lists of serializers offer.
TEST_F(ColorCopyFromOtherPalette, BrowseListsTheImageAndPaletteFileTypes) {
    Open();
    QStringList types;
    OnModal<CColorCopyFromOtherPaletteDlg>([&](CColorCopyFromOtherPaletteDlg& dialog) {
        // Set before the click on the browse button, which opens the file dialog and comes back
        // after the inner reject.
        OnModal<CRuvo2FileDialog>([&](CRuvo2FileDialog& files) {
            for (int i = 0; i < files.GetTypeCombo()->count(); ++i) types << files.GetTypeCombo()->itemText(i);
            files.reject();
        });
        // The button is found by its object name, which is its command number written as text.
        auto* browse = dialog.findChild<QPushButton*>(QString::number(CColorCopyFromOtherPaletteDlg::kBrowse));
        // If the button is not found the handler still has to go on to reject; the list of types
        // then stays empty and the checks below fail.
        if (browse) browse->click();
        dialog.reject();
    });
    ASSERT_TRUE(frame->SendCommand(kCopyFromOther));
    // Every reading format of both lists, images first.
    QStringList expected;
    for (const CSerializerList* list : {&frame->GetImageSerializers(), &frame->GetPaletteSerializers()})
        for (int i = 0; i < list->GetCount(); ++i) {
            std::string description, extensions;
            // Formats that can merely be written are passed over, and of each format the first
            // filter, number 0, is taken.
            if (list->GetAt(i)->GetCaps() & CSerializer::kCapsRead &&
                list->GetAt(i)->GetFilter(0, description, extensions))
                expected << QString::fromStdString(description);
        }
    // At least five formats are required, so that the loop below cannot pass by having nothing to
    // check.
    ASSERT_GT(expected.size(), 4);
    // Presence is what is checked here; the order of the types and further entries in the box do
    // not matter.
    for (const QString& type : expected) EXPECT_TRUE(types.contains(type)) << type.toStdString();
}

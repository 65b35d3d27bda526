// The colour pickers from an open image and from a palette in the running
// program, and the choosers that open them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

#include "AppFixture.h"
#include "app/CChooseColorFromImageDlg.h"
#include "app/CChooseColorFromPaletteDlg.h"
#include "app/CMainFrame.h"
#include "app/CRuvo2ToolBar.h"
#include "controls/CButtonFlat.h"
#include "controls/CChooseColorByScrollBarDlg.h"
#include "controls/CColorWnd.h"
#include "controls/CCommandImageList.h"
#include "controls/ProgramCursors.h"
#include "core/CIniFile.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/DpiInfo.h"
#include "core/ui/DialogFunctions.h"
#include "effects/CImageGradationData.h"
#include "effects/ui/CChooseColorComboDlg.h"
#include "effects/ui/CGradationDlg.h"
#include "effects/ui/CImageEffectSubstituteDlgs.h"
#include "effects/ui/CIndexGradationDlg.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "layers/ui/CLayerComboBox.h"
#include "layers/ui/CPageComboBox.h"
#include "palette/ui/CPaletteComboBox.h"
#include "palette/ui/CPaletteDlg.h"
#include "undo/ui/CIndexColorWidget.h"
#include "view/ui/CGeneralImageWidget.h"
#include "view/ui/CViewComboBox.h"

namespace {

using apptest::AppFrameTest;

// A hover move straight to the widget (a system move would reach the window
// under the pointer, not the modal dialog).
void Hover(QWidget* widget, QPoint point) {
    // The event carries the local point and the matching global one, with no button held, so the
    // widget takes it as a hover rather than a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(point), QPointF(widget->mapToGlobal(point)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent calls the widget's handler before it returns, so the caller can check the result
    // on the next line.
    QApplication::sendEvent(widget, &move);
}

// The colour the screen shows at the widget's point, as the window system
// last received it (grab() would paint afresh and hide a missed update).
QColor OnScreen(QWidget* widget, QPoint point) {
    // Pending repaints must reach the screen first, or the grab would still show the pixels from
    // before the last change.
    QApplication::processEvents();
    QWidget* window = widget->window();
    // grabWindow counts from the window's top left corner, so the widget's point is mapped to the
    // window first. A one by one pixel grab is then enough.
    const QPoint at = widget->mapTo(window, point);
    const QImage shown = window->screen()->grabWindow(window->winId(), at.x(), at.y(), 1, 1).toImage();
    // A failed grab gives an invalid QColor, which equals no valid colour, so the comparison in
    // the test fails instead of reading a pixel from a null image.
    return shown.isNull() ? QColor() : shown.pixelColor(0, 0);
}

// Fixture that opens sample documents and turns image pixels and palette cells into the widget
// points that the tests hover over and click.
class ColorPickers : public AppFrameTest {
protected:
    // Starts the program and opens the given number of documents, named p0.ruv, p1.ruv and so on.
    // The events are processed at the end so that the new windows are settled before a picker
    // looks at them.
    void Open(int views) {
        Start();
        for (int i = 0; i < views; ++i) app->OpenDocumentFile(Document("p" + std::to_string(i) + ".ruv", i + 1));
        QApplication::processEvents();
    }
    // The client point at the centre of an image pixel at zoom 4.
    static QPoint PixelCentre(CChooseColorFromImageDlg& dialog, int x, int y, int dx = 1, int dy = 1) {
        // A rectangle one image pixel in size is converted in place to client coordinates. dx and
        // dy then count client pixels from its top left corner, so at zoom 4 the values 0 to 3
        // stay inside the same image pixel, and a test must set that zoom before it asks for a
        // point.
        CRect rect(x, y, x + 1, y + 1);
        dialog.GetImageWnd().ImageRectToClient(rect);
        return QPoint(rect.left + dx, rect.top + dy);
    }
    // The pane's client pixel of a cell's centre.
    static QPoint CellCentre(CChooseColorFromPaletteDlg& dialog, int index) {
        const CRect cell = dialog.GetGrid().GetCellRect(index);
        // Cell rectangles do not include the grid's header, so its offset is added to get from the
        // cell's middle to a point of the widget.
        const CPoint offset = dialog.GetGrid().GetHeaderOffset();
        return QPoint(offset.x + (cell.left + cell.right) / 2, offset.y + (cell.top + cell.bottom) / 2);
    }
};

// With a single document there is nothing to choose, so the view, page and layer boxes stay
// hidden. With three documents the view box appears beside the tool bar and drops below it once
// the dialog is too narrow.
TEST_F(ColorPickers, ImagePickerShowsOnlyTheChoicesThereAreAndWrapsThem) {
    Open(1);
    // Expectations inside the handler are skipped without notice if the dialog never opens, so
    // this flag is checked after DoModal to prove that the handler ran.
    bool checked = false;
    // The handler is set up before DoModal, because DoModal does not return until the dialog is
    // closed. For the same reason the handler has to end by closing it.
    OnModal<CChooseColorFromImageDlg>([&](CChooseColorFromImageDlg& dialog) {
        EXPECT_TRUE(dialog.GetToolBar()->isVisible());
        EXPECT_FALSE(dialog.GetViewCombo()->isVisible());
        EXPECT_FALSE(dialog.GetPageCombo()->isVisible());
        EXPECT_FALSE(dialog.GetLayerCombo()->isVisible());
        // QRect::bottom() is the last row inside the rectangle, so the pane starts one row clear
        // of the bar. A bar at 0 with a height of 26 has its bottom at 25, and the pane begins at
        // 27.
        EXPECT_EQ(dialog.GetPane()->y(), dialog.GetToolBar()->geometry().bottom() + 2);
        checked = true;
        dialog.reject();
    });
    CChooseColorFromImageDlg(false, frame).DoModal();
    EXPECT_TRUE(checked);

    // Counting starts at 1 because Open(1) has already opened p0.ruv. Together they make the three
    // entries expected in the view box.
    for (int i = 1; i < 3; ++i) app->OpenDocumentFile(Document("p" + std::to_string(i) + ".ruv", i + 1));
    QApplication::processEvents();
    checked = false;
    OnModal<CChooseColorFromImageDlg>([&](CChooseColorFromImageDlg& dialog) {
        ASSERT_TRUE(dialog.GetViewCombo()->isVisible());
        EXPECT_EQ(dialog.GetViewCombo()->count(), 3);
        const int wideY = dialog.GetViewCombo()->y();
        // The minimum size is lifted first, as resize would otherwise stop at it and the dialog
        // might stay wide enough for one row.
        dialog.setMinimumSize(0, 0);
        // Twenty pixels more than the tool bar leave no room for the view box beside it, which
        // forces the wrap.
        dialog.resize(dialog.GetToolBar()->width() + 20, dialog.height());
        // Laying out directly makes the new positions hold before the checks below, whenever the
        // resize event is handled.
        dialog.LayoutControls();
        EXPECT_EQ(wideY, 0);
        EXPECT_GT(dialog.GetViewCombo()->y(), dialog.GetToolBar()->geometry().bottom());
        checked = true;
        dialog.reject();
    });
    CChooseColorFromImageDlg(false, frame).DoModal();
    EXPECT_TRUE(checked);
}

// Moving within one image pixel must not refresh the value text, and a point off the image must
// clear the values and refuse a click.
TEST_F(ColorPickers, DropperShowsValuesOncePerImagePixelAndNothingOffTheImage) {
    Open(1);
    bool checked = false;
    OnModal<CChooseColorFromImageDlg>([&](CChooseColorFromImageDlg& dialog) {
        // The zoom is fixed so that one image pixel covers four by four client pixels, which
        // PixelCentre's offsets rely on.
        dialog.GetImageWnd().SetZoom(4, nullptr, false, false, true, false);
        QWidget* pane = dialog.GetPane()->viewport();
        Hover(pane, PixelCentre(dialog, 2, 1, 0, 0));
        EXPECT_TRUE(dialog.IsValid());
        // The count is taken after the first hover, which is the one that fills in the values. The
        // sixteen moves that follow stay on pixel (2, 1), so neither the count nor the text may
        // change.
        const int updates = dialog.GetInfoUpdateCount();
        const QString text = dialog.GetInfoText()->text();
        for (int dy = 0; dy < 4; ++dy)
            for (int dx = 0; dx < 4; ++dx) Hover(pane, PixelCentre(dialog, 2, 1, dx, dy));
        EXPECT_EQ(dialog.GetInfoUpdateCount(), updates);
        EXPECT_EQ(dialog.GetInfoText()->text(), text);
        // Pixel (2, 1) of the sample holds index (1 * 24 + 2 + 1) % 16 = 11.
        EXPECT_EQ(dialog.GetIndex(), 11);
        // The sample palette's blue is sixteen times the index, so index 11 gives 176.
        EXPECT_EQ(dialog.GetColor().blue, 11 * 16);
        EXPECT_TRUE(text.contains("色番号 : 11"));
        EXPECT_EQ(OnScreen(dialog.GetSwatch(), QPoint(4, 4)),
                  QColor(dialog.GetColor().red, dialog.GetColor().green, dialog.GetColor().blue))
            << "the swatch shows the pixel under the pointer";

        // Past the image's right edge.
        const QPoint outside = PixelCentre(dialog, 24, 1, 2, 2);
        // The point has to lie inside the pane, or the hover and the click would not test the
        // empty area beside the image.
        ASSERT_LT(outside.x(), pane->width());
        Hover(pane, outside);
        EXPECT_FALSE(dialog.IsValid());
        EXPECT_TRUE(dialog.GetInfoText()->text().contains("R :  - "));
        EXPECT_EQ(dialog.GetSwatch()->GetColor(), QColor(Qt::white));
        EXPECT_EQ(OnScreen(dialog.GetSwatch(), QPoint(4, 4)), QColor(Qt::white));
        // A click off the image picks nothing: the dialog stays open, and the Rejected result
        // below comes from the handler's own reject call.
        QTest::mouseClick(pane, Qt::LeftButton, {}, outside);
        EXPECT_TRUE(dialog.isVisible());
        checked = true;
        dialog.reject();
    });
    CChooseColorFromImageDlg dialog(true, frame);
    EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
    EXPECT_TRUE(checked);
}

// The index is the one the page holds, not the first entry of the current
// palette with the pixel's colour: first with that colour repeated earlier in
// the palette, then with the page fixed to a palette of its own.
TEST_F(ColorPickers, DropperGivesTheIndexThePageHolds) {
    Open(1);
    CRuvo2View& view = ActiveWindow()->GetView();
    CRuvo2Data& data = view.GetData();
    CPaletteEditor& palettes = *view.GetPaletteEditor();
    CRuvo2Palette& current = *data.GetPalette(0);
    // Pixel (2, 1) of the sample holds index 11.
    const auto copyOf = [](const uint8_t* bgr) { return std::array<uint8_t, 3>{bgr[0], bgr[1], bgr[2]}; };
    const std::array<uint8_t, 3> eleven = copyOf(current.GetColor(11));
    const std::array<uint8_t, 3> four = copyOf(current.GetColor(4));
    // One situation in which a search by colour would give the wrong index: setUp prepares the
    // document, shown is the colour expected in blue, green, red order, and alpha is the piece of
    // text that tells which palette entry was read.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::array<uint8_t, 3> shown;
        const char* alpha;
    };
    const Case cases[] = {
        {"colour repeated at 3",
         [&] {
             // Entry 3 gets the colour of entry 11. A search from the start of the palette would
             // now stop at 3, while the page still holds 11.
             palettes.SetEntries(3, 1, eleven.data(), &current);
             current.GetAlpha()[11] = 33;
         },
         eleven, "A : 33 "},
        {"page's own palette",
         [&] {
             ASSERT_TRUE(data.InsertNewPalette(1));
             CRuvo2Palette& own = *data.GetPalette(1);
             // The new palette starts as a copy of the current one, so that only entry 11 tells
             // them apart. It gets the colour of entry 4 and the alpha 77, where the current
             // palette has 33 at 11. Looking the shown colour up in the current palette would
             // therefore give 4.
             for (int i = 0; i < 16; ++i) palettes.SetEntries(i, 1, current.GetColor(i), &own);
             palettes.SetEntries(11, 1, four.data(), &own);
             own.GetAlpha()[11] = 77;
             data.SetPerPagePalettes(true);
             data.GetPage(0)->GetPaletteLink().Set(own.GetNumber(), 1);
             // The current palette must still be the first one, or the page's own palette and the
             // current one would be the same and the case would prove nothing.
             ASSERT_EQ(data.GetCurrentPaletteIndex(), 0);
         },
         four, "A : 77 "},
    };
    data.SetAlphaMode(1);
    // The cases share one document and run in order, so the second starts with the first one's
    // repeated colour and alpha still in place.
    for (const Case& c : cases) {
        c.setUp();
        OnModal<CChooseColorFromImageDlg>([&](CChooseColorFromImageDlg& dialog) {
            dialog.GetImageWnd().SetZoom(4, nullptr, false, false, true, false);
            Hover(dialog.GetPane()->viewport(), PixelCentre(dialog, 2, 1));
            const CRgb color = dialog.GetColor();
            // The extra parentheses keep the commas in the braces from being read as separate
            // macro arguments.
            EXPECT_EQ((std::array<uint8_t, 3>{color.blue, color.green, color.red}), c.shown) << c.name;
            EXPECT_EQ(dialog.GetIndex(), 11) << c.name;
            EXPECT_TRUE(dialog.GetInfoText()->text().contains("色番号 : 11")) << c.name;
            EXPECT_TRUE(dialog.GetInfoText()->text().contains(c.alpha)) << c.name;
            // A plain click accepts the picker. The index is checked again after DoModal, as
            // callers read it once the dialog has closed.
            QTest::mouseClick(dialog.GetPane()->viewport(), Qt::LeftButton, {}, PixelCentre(dialog, 2, 1));
        });
        CChooseColorFromImageDlg dialog(true, frame);
        EXPECT_EQ(dialog.DoModal(), QDialog::Accepted) << c.name;
        EXPECT_EQ(dialog.GetIndex(), 11) << c.name;
    }
}

// With a callback set, a Shift click reports the pixel and leaves the picker open for the next
// one. Without a callback the same click acts as an ordinary pick and closes it.
TEST_F(ColorPickers, ShiftClickGoesToTheCallbackAndKeepsThePickerOpen) {
    Open(1);
    for (const bool withCallback : {true, false}) {
        std::vector<int> picks;
        OnModal<CChooseColorFromImageDlg>([&](CChooseColorFromImageDlg& dialog) {
            dialog.GetImageWnd().SetZoom(4, nullptr, false, false, true, false);
            QWidget* pane = dialog.GetPane()->viewport();
            Hover(pane, PixelCentre(dialog, 0, 0));
            QTest::mouseClick(pane, Qt::LeftButton, Qt::ShiftModifier, PixelCentre(dialog, 0, 0));
            // Without a callback the click above has already closed the dialog, so there is
            // nothing more to do in it.
            if (!withCallback) return;
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_FALSE(dialog.findChild<QCheckBox*>("1359")->isHidden());
            Hover(pane, PixelCentre(dialog, 1, 0));
            QTest::mouseClick(pane, Qt::LeftButton, Qt::ShiftModifier, PixelCentre(dialog, 1, 0));
            dialog.reject();
        });
        CChooseColorFromImageDlg dialog(false, frame);
        if (withCallback) dialog.SetCallback([&](CChooseColorFromImageDlg& d) { picks.push_back(d.GetIndex()); });
        const int result = dialog.DoModal();
        if (withCallback) {
            EXPECT_EQ(result, QDialog::Rejected);
            // Pixels (0, 0) and (1, 0) of the sample hold indices 1 and 2. The final reject adds
            // no pick of its own.
            EXPECT_EQ(picks, (std::vector<int>{1, 2}));
        } else {
            EXPECT_EQ(result, QDialog::Accepted);
            EXPECT_EQ(dialog.GetIndex(), 1);
        }
    }
}

// The index gradation's "画" adds every pixel picked in continuous mode and
// the closing pick, each after the one before, as "パ" does from a palette.
TEST_F(ColorPickers, IndexGradationImageButtonAddsEveryPickedIndex) {
    Open(1);
    CImageGradationData record;
    // The index editor used below needs the custom index mode, and the list is cleared so that the
    // entries found at the end come from the picks alone.
    record.UseColorMode = CImageGradationData::kCustomIndices;
    record.GetIndexGradation().Clear();
    CGradationDlg gradation(record, true, frame);
    // The gradation dialog is shown without a modal loop, so the test can go on and press its
    // button.
    gradation.show();
    ASSERT_NE(gradation.IndexEditor(), nullptr);
    bool continuousShown = false, stayedOpen = false;
    OnModal<CChooseColorFromImageDlg>([&](CChooseColorFromImageDlg& dialog) {
        dialog.GetImageWnd().SetZoom(4, nullptr, false, false, true, false);
        QWidget* pane = dialog.GetPane()->viewport();
        auto* continuous = dialog.findChild<QCheckBox*>("1359");
        continuousShown = continuous->isVisibleTo(&dialog);
        // The click goes near the left edge, where the check indicator is, because the middle of a
        // wide check box can lie beyond its text and miss.
        QTest::mouseClick(continuous, Qt::LeftButton, {}, QPoint(6, continuous->height() / 2));
        for (int x : {0, 1}) {
            Hover(pane, PixelCentre(dialog, x, 0));
            QTest::mouseClick(pane, Qt::LeftButton, {}, PixelCentre(dialog, x, 0));
        }
        stayedOpen = dialog.isVisible();
        // Continuous mode is switched off again, so the third pick is the closing one and must be
        // added after the first two.
        QTest::mouseClick(continuous, Qt::LeftButton, {}, QPoint(6, continuous->height() / 2));
        Hover(pane, PixelCentre(dialog, 2, 0));
        QTest::mouseClick(pane, Qt::LeftButton, {}, PixelCentre(dialog, 2, 0));
        // If the last click failed to close the picker, its modal loop would go on waiting, so it
        // is closed here and the checks after it can run.
        if (dialog.isVisible()) dialog.reject();
    });
    // This click opens the picker and returns only when the picker has closed, so the entries can
    // be read straight afterwards.
    QTest::mouseClick(GetDlgItem(gradation.IndexEditor(), 1077), Qt::LeftButton);
    EXPECT_TRUE(continuousShown);
    EXPECT_TRUE(stayedOpen);
    const std::vector<uint8_t>& entries = gradation.Working().GetIndexGradation().GetEntries();
    EXPECT_EQ(std::vector<int>(entries.begin(), entries.end()), (std::vector<int>{1, 2, 3}));
    // Rows count from zero, so row 2 is the last of the three entries, the one added by the
    // closing pick.
    EXPECT_EQ(gradation.IndexEditor()->List().SelectedRows(), std::vector<int>{2});
    gradation.reject();
}

// A drag over several cells calls the callback once for each cell on the way and ends with
// Rejected, since the picks have already been handed over. A press and release on the same cell is
// an ordinary pick: no callback, and Accepted.
TEST_F(ColorPickers, PaletteRangePickingCallsEveryCellInDragOrder) {
    Open(1);
    struct Case {
        int press, release;
        std::vector<int> picks;
        int result;
    };
    for (const Case& c : {Case{5, 2, {5, 4, 3, 2}, QDialog::Rejected}, Case{7, 7, {}, QDialog::Accepted}}) {
        std::vector<int> picks;
        OnModal<CChooseColorFromPaletteDlg>([&](CChooseColorFromPaletteDlg& dialog) {
            QWidget* grid = dialog.GetGridWidget();
            QTest::mousePress(grid, Qt::LeftButton, {}, CellCentre(dialog, c.press));
            // The pointer visits every cell from the press up to the one before the release, in
            // either direction, and the move after the loop reaches the last. For 5 to 2 that is
            // 5, 4, 3 and then 2. For 7 to 7 the loop does not run.
            for (int cell = c.press; cell != c.release; cell += c.release > c.press ? 1 : -1)
                QTest::mouseMove(grid, CellCentre(dialog, cell));
            QTest::mouseMove(grid, CellCentre(dialog, c.release));
            QTest::mouseRelease(grid, Qt::LeftButton, {}, CellCentre(dialog, c.release));
            // The result -1 is neither Rejected nor Accepted, so a picker that did not close by
            // itself fails the check below instead of blocking the test.
            if (dialog.isVisible()) dialog.done(-1);
        });
        CChooseColorFromPaletteDlg dialog(false, frame);
        dialog.m_rangePicking = true;
        dialog.SetCallback([&](CChooseColorFromPaletteDlg& d) { picks.push_back(d.GetIndex()); });
        EXPECT_EQ(dialog.DoModal(), c.result) << c.press;
        EXPECT_EQ(picks, c.picks);
        if (c.result == QDialog::Accepted) {
            EXPECT_EQ(dialog.GetIndex(), c.release);
        }
    }
}

// Shift picks add their rows while the picker stays open, and the plain pick adds the last one and
// closes it. The order of the rows must be the order of the clicks.
TEST_F(ColorPickers, FiveShiftPicksAndOnePlainPickAddSixRowsInOrder) {
    Open(1);
    CImageEffectSubstituteManyToOneDlg substitute(nullptr, frame);
    substitute.show();
    QPushButton* add = substitute.Button(CImageEffectSubstituteManyToOneDlg::kAddPalette);
    ASSERT_FALSE(add->isHidden());
    OnModal<CChooseColorFromPaletteDlg>([&](CChooseColorFromPaletteDlg& dialog) {
        QWidget* grid = dialog.GetGridWidget();
        for (int cell = 1; cell <= 5; ++cell) {
            QTest::mouseClick(grid, Qt::LeftButton, Qt::ShiftModifier, CellCentre(dialog, cell));
            EXPECT_TRUE(dialog.isVisible()) << cell;
        }
        // The handler does not call reject, as this plain click has to close the picker by itself.
        QTest::mouseClick(grid, Qt::LeftButton, {}, CellCentre(dialog, 6));
    });
    add->click();
    std::vector<int> indices;
    // The colour records carry their palette index, and comparing the indices shows both the order
    // and that no cell was added twice or lost.
    for (const CRgbi& color : substitute.GetBeforeColors()) indices.push_back(color.index);
    EXPECT_EQ(indices, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(substitute.List()->selectedItems().size(), 1);
    substitute.reject();
}

TEST_F(ColorPickers, HoverFramesTheCellAndShowsItsValues) {
    Open(1);
    OnModal<CChooseColorFromPaletteDlg>([&](CChooseColorFromPaletteDlg& dialog) {
        QWidget* grid = dialog.GetGridWidget();
        Hover(grid, CellCentre(dialog, 3));
        EXPECT_EQ(dialog.GetChannelsText()->text(), "R : 24\nG : 207\nB : 48");
        EXPECT_EQ(OnScreen(dialog.GetSwatchWidget(), QPoint(4, 4)), QColor(24, 207, 48))
            << "the swatch shows the cell under the pointer";
        const CRect cell = dialog.GetGrid().GetCellRect(3);
        // The back buffer holds three bytes per pixel in blue, green, red order. The pointer goes
        // to the cell's top row, three pixels in from its left side, so edge[2] is red and edge[1]
        // is green.
        const uint8_t* edge = dialog.GetGrid().GetBackBuffer().GetRow(cell.top) + cell.left * 3 + 3 * 3;
        EXPECT_EQ(edge[2], 255);
        EXPECT_EQ(edge[1], 0);
        // Leaving the grid must clear the values and take the frame away. edge still points into
        // the buffer, so the last check reads the same pixel after it has been redrawn.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(grid, &leave);
        EXPECT_EQ(dialog.GetChannelsText()->text(), "R : -\nG : -\nB : -");
        const uint8_t* line = GetIndexColorCellMetrics().gridColor;
        EXPECT_TRUE(std::equal(line, line + 3, edge)) << "the frame is gone, the grid line back";
        dialog.reject();
    });
    CChooseColorFromPaletteDlg(true, frame).DoModal();
}

// Two documents are open, yet the picker opened from the combo dialog hides its view and palette
// lists, so another document's palette cannot be chosen. The picked cell ends up as the index, and
// the choice becomes the specified colour.
TEST_F(ColorPickers, ComboDialogOfAnIndexedDocumentOffersOnlyItsOwnPalette) {
    Open(2);
    QWidget host;
    CChooseColorComboDlg combo;
    ASSERT_TRUE(combo.Create(&host, nullptr, nullptr, nullptr, "Choice", "Color", 0));
    ASSERT_FALSE(combo.Button(CChooseColorComboDlg::kFromPalette)->isHidden());
    ASSERT_FALSE(combo.Button(CChooseColorComboDlg::kFromImage)->isHidden());
    bool checked = false;
    OnModal<CChooseColorFromPaletteDlg>([&](CChooseColorFromPaletteDlg& dialog) {
        EXPECT_TRUE(dialog.GetViewCombo()->isHidden());
        EXPECT_TRUE(dialog.GetPaletteCombo()->isHidden());
        QTest::mouseClick(dialog.GetGridWidget(), Qt::LeftButton, {}, CellCentre(dialog, 6));
        checked = true;
    });
    combo.Button(CChooseColorComboDlg::kFromPalette)->click();
    EXPECT_TRUE(checked);
    EXPECT_EQ(combo.GetColorRecord().index, 6);
    EXPECT_EQ(combo.GetChoice(), kComboSpecified);
}

// Cancelling either picker still specifies the colour shown and tells the host.
TEST_F(ColorPickers, ACancelledPickSwitchesTheComboToSpecifiedAndNotifiesTheHost) {
    Open(2);
    // Counts the notifications that the combo dialog sends to its host.
    struct Sink : CChooseColorComboEvent {
        void OnComboColorChanged(CChooseColorComboDlg&) override { ++changes; }
        void OnBeforePickFromImage(CChooseColorComboDlg&) override { ++beforeImage; }
        int changes = 0, beforeImage = 0;
    } sink;
    QWidget host;
    CChooseColorComboDlg combo;
    ASSERT_TRUE(combo.Create(&host, &sink, nullptr, nullptr, "Choice", "Color", 0));
    // The choice must start out as something else, or the switch to the specified colour could not
    // be seen.
    ASSERT_NE(combo.GetChoice(), kComboSpecified);
    const uint8_t index = combo.GetColorRecord().index;
    OnModal<CChooseColorFromPaletteDlg>([](CChooseColorFromPaletteDlg& dialog) { dialog.reject(); });
    combo.Button(CChooseColorComboDlg::kFromPalette)->click();
    EXPECT_EQ(combo.GetChoice(), kComboSpecified);
    EXPECT_EQ(combo.GetColorRecord().index, index);
    EXPECT_EQ(sink.changes, 1);

    // Setting the box back to its first entry lets the second cancelled pick show the switch
    // again. The count of changes still goes up by just one between the two checks.
    combo.Combo()->setCurrentIndex(0);
    OnModal<CChooseColorFromImageDlg>([](CChooseColorFromImageDlg& dialog) { dialog.reject(); });
    combo.Button(CChooseColorComboDlg::kFromImage)->click();
    EXPECT_EQ(sink.beforeImage, 1);
    EXPECT_EQ(combo.GetChoice(), kComboSpecified);
    EXPECT_EQ(sink.changes, 2);
}

TEST_F(ColorPickers, ImagePickerReopensWithItsSizeAndKeepsStoredSizesOnScreen) {
    Open(1);
    QSize closed;
    OnModal<CChooseColorFromImageDlg>([&](CChooseColorFromImageDlg& dialog) {
        dialog.resize(420, 330);
        // The size is read back instead of assumed, since the dialog may not take exactly the one
        // asked for.
        closed = dialog.size();
        dialog.reject();
    });
    CChooseColorFromImageDlg(false, frame).DoModal();
    OnModal<CChooseColorFromImageDlg>([&](CChooseColorFromImageDlg& dialog) {
        EXPECT_EQ(dialog.size(), closed);
        dialog.reject();
    });
    CChooseColorFromImageDlg(false, frame).DoModal();

    const CIniFile ini(CChooseColorFromImageDlg::kIniName);
    // The stored values are replaced by ones no dialog should take as they are. The next opening
    // has to bring the width down to the screen's free area and the height up to at least 100.
    ini.WriteInt("General", "WndCX", 100000);
    ini.WriteInt("General", "WndCY", -5);
    OnModal<CChooseColorFromImageDlg>([&](CChooseColorFromImageDlg& dialog) {
        const QRect area = dialog.screen()->availableGeometry();
        EXPECT_LE(dialog.width(), area.width());
        EXPECT_GE(dialog.height(), 100);
        dialog.reject();
    });
    CChooseColorFromImageDlg(false, frame).DoModal();
}

TEST_F(ColorPickers, ChoosersImageButtonPutsThePickedColourIntoTheBars) {
    Open(1);
    CChooseColorByScrollBarDlg chooser(true, nullptr, true, frame);
    auto* fromImage = chooser.findChild<QPushButton*>("1075");
    ASSERT_NE(fromImage, nullptr);
    EXPECT_FALSE(fromImage->isHidden());
    OnModal<CChooseColorFromImageDlg>([&](CChooseColorFromImageDlg& dialog) {
        // The colour is set through ShowPixel and accepted with Commit, so this test does not
        // depend on what the open image holds.
        dialog.ShowPixel(true, CRgb{10, 20, 30}, -1);
        dialog.Commit();
    });
    fromImage->click();
    EXPECT_TRUE(chooser.GetColor().IsEqual(CRgb{10, 20, 30}));
    // CRgb is filled as blue, green, red, while QColor takes red, green, blue, so {10, 20, 30}
    // becomes (30, 20, 10).
    EXPECT_EQ(chooser.Swatch().GetColor(), QColor(30, 20, 10));

    // With the third argument false the chooser keeps the button but hides it.
    CChooseColorByScrollBarDlg notOffered(true, nullptr, false, frame);
    EXPECT_TRUE(notOffered.findChild<QPushButton*>("1075")->isHidden());
}

TEST_F(ColorPickers, ImagePaneOpensWhereTheViewIsScrolledTo) {
    Start();
    const std::string path = dir.File("wide.ruv");
    apptest::WriteSampleDocument(path, 400, 300);
    ASSERT_TRUE(app->OpenDocumentFile(path));
    QApplication::processEvents();
    CImageEditor& engine = *ActiveWindow()->GetView().GetImageEditor();
    engine.SetZoom(8, nullptr, false, false, true, false);
    // The new zoom is let through the event loop before scrolling, so that the scroll ranges
    // belong to it.
    QApplication::processEvents();
    engine.ScrollTo(100, 80, true, false);
    // The positions are read from the scroll bars after the call, as the view may stop short of
    // the place asked for.
    const CPoint scrolled(engine.GetHScroll().position, engine.GetVScroll().position);
    // Both positions must differ from zero, or a picker that always opened at the top left corner
    // would pass too.
    ASSERT_GT(scrolled.x, 0);
    ASSERT_GT(scrolled.y, 0);
    OnModal<CChooseColorFromImageDlg>([&](CChooseColorFromImageDlg& dialog) {
        EXPECT_EQ(dialog.GetImageWnd().GetZoomFactor(), 8);
        EXPECT_EQ(dialog.GetImageWnd().GetScrollPosition(), scrolled);
        dialog.reject();
    });
    CChooseColorFromImageDlg(false, frame).DoModal();
}

// Shift changes the pointer at once wherever the focus is, as long as the
// check box does not already hold continuous mode; without a callback it never does.
TEST_F(ColorPickers, ShiftKeyShowsTheContinuousCursorAtOnce) {
    Open(1);
    struct Case {
        bool callback, checked, changes;
    };
    for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        OnModal<CChooseColorFromImageDlg>([&](CChooseColorFromImageDlg& dialog) {
            QWidget* pane = dialog.GetPane()->viewport();
            auto* check = dialog.findChild<QCheckBox*>("1359");
            check->setChecked(c.checked);
            // The cursor is set explicitly before it is read, so that plain is the one belonging
            // to the check box's present state.
            dialog.GetImageWnd().OnSetCursor();
            const QCursor plain = pane->cursor();
            // The cast gives both list entries the same type, which the braced list needs. Sending
            // the key to the check box as well as to the pane shows that the focus does not
            // matter.
            for (QWidget* focus : {static_cast<QWidget*>(check), pane}) {
                QTest::keyPress(focus, Qt::Key_Shift, Qt::ShiftModifier);
                EXPECT_EQ(pane->cursor() != plain, c.changes) << c.callback << c.checked;
                QTest::keyRelease(focus, Qt::Key_Shift, Qt::NoModifier);
                EXPECT_TRUE(pane->cursor() == plain);
            }
            dialog.reject();
        });
        CChooseColorFromImageDlg dialog(false, frame);
        if (c.callback) dialog.SetCallback([](CChooseColorFromImageDlg&) {});
        dialog.DoModal();
    }

    OnModal<CChooseColorFromPaletteDlg>([&](CChooseColorFromPaletteDlg& dialog) {
        QWidget* grid = dialog.GetGridWidget();
        QTest::keyPress(grid, Qt::Key_Shift, Qt::ShiftModifier);
        const std::optional<QCursor> pick = FindProgramCursor(kPalettePickCursor);
        ASSERT_TRUE(pick.has_value());
        EXPECT_EQ(grid->cursor().shape(), Qt::BitmapCursor);
        // Two bitmap cursors can only be told apart by their pictures, so the images are compared
        // and not just the shape.
        EXPECT_EQ(grid->cursor().pixmap().toImage(), pick->pixmap().toImage());
        // The release goes to the check box although the press went to the grid, and the grid's
        // cursor must still return to the arrow.
        QTest::keyRelease(dialog.findChild<QCheckBox*>("1359"), Qt::Key_Shift, Qt::NoModifier);
        EXPECT_EQ(grid->cursor().shape(), Qt::ArrowCursor);
        dialog.reject();
    });
    CChooseColorFromPaletteDlg palette(false, frame);
    palette.SetCallback([](CChooseColorFromPaletteDlg&) {});
    palette.DoModal();
}

TEST_F(ColorPickers, FrameZoomKeysZoomTheImagePickersPane) {
    Open(1);
    // The view's zoom is noted before the picker opens, because the same keys belong to the main
    // frame and must not reach the view behind the dialog.
    const int viewZoom = ActiveWindow()->GetView().GetZoom();
    OnModal<CChooseColorFromImageDlg>([&](CChooseColorFromImageDlg& dialog) {
        CRuvo2ImageWnd& image = dialog.GetImageWnd();
        image.SetZoom(2, nullptr, false, false, true, false);
        // The frame's keys: Z zooms in, X out, wherever the focus is.
        QTest::keyClick(dialog.GetPane()->viewport(), Qt::Key_Z);
        EXPECT_EQ(image.GetZoomFactor(), 3);
        // The key goes to the check box this time, and the pane returns from 3 to 2 all the same.
        QTest::keyClick(dialog.findChild<QCheckBox*>("1359"), Qt::Key_X);
        EXPECT_EQ(image.GetZoomFactor(), 2);
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    });
    CChooseColorFromImageDlg dialog(false, frame);
    dialog.SetCallback([](CChooseColorFromImageDlg&) {});
    dialog.DoModal();
    EXPECT_EQ(ActiveWindow()->GetView().GetZoom(), viewZoom) << "the view keeps its zoom";
}

TEST_F(ColorPickers, ImagePickerShowsTheDropperIcon) {
    Open(1);
    QImage shown;
    OnModal<CChooseColorFromImageDlg>([&](CChooseColorFromImageDlg& dialog) {
        // Both icons are brought to the same premultiplied format, in which fully transparent
        // pixels are equal whatever colour they had.
        shown =
            dialog.windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        dialog.reject();
    });
    CChooseColorFromImageDlg(false, frame).DoModal();
    const QImage expected = QImage(QString::fromStdString(SourceResourcesDir() + "/ICON/129"), "PNG")
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Without this check two null images would compare equal, and a missing resource would go
    // unnoticed.
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(shown, expected);
}

TEST_F(ColorPickers, PalettePickersViewListDropsWideAtTheScreensResolution) {
    Open(2);
    // The resolution is a setting shared by the whole program, so it is changed before the picker
    // is built and put back to its defaults at the end for the tests that follow.
    GetDpiInfo().screenDpi = 144;
    OnModal<CChooseColorFromPaletteDlg>([&](CChooseColorFromPaletteDlg& dialog) {
        CViewComboBox* views = dialog.GetViewCombo();
        EXPECT_TRUE(views->isVisible());
        EXPECT_EQ(views->minimumHeight(), GetComboItemHeight());
        // The box is squeezed to 80 pixels so that the width of the open list cannot come from the
        // box itself.
        views->resize(80, views->height());
        views->showPopup();
        EXPECT_GE(views->view()->window()->width(), 270);
        views->hidePopup();
        dialog.reject();
    });
    CChooseColorFromPaletteDlg(false, frame).DoModal();
    GetDpiInfo() = DpiInfo();
}

}  // namespace

// With the palette panel showing hexadecimal values the pickers write
// theirs so too.
TEST_F(ColorPickers, ValueTextsFollowThePalettePanelsHexadecimalOption) {
    Open(1);
    CPaletteDlg* panel = CPaletteDlg::GetInstance();
    ASSERT_NE(panel, nullptr);
    // The option is switched on through the panel's own command and back to decimal at the end,
    // since other tests expect decimal texts.
    ASSERT_TRUE(panel->OnCommand(CPaletteDlg::ID_HEX));
    bool palette = false, image = false;
    OnModal<CChooseColorFromPaletteDlg>([&](CChooseColorFromPaletteDlg& dialog) {
        Hover(dialog.GetGridWidget(), CellCentre(dialog, 3));
        // This is cell 3 again, whose decimal values 24, 207 and 48 are 18, cf and 30 in
        // hexadecimal.
        EXPECT_EQ(dialog.GetChannelsText()->text(), "R : 18\nG : cf\nB : 30");
        palette = true;
        dialog.reject();
    });
    CChooseColorFromPaletteDlg(true, frame).DoModal();
    OnModal<CChooseColorFromImageDlg>([&](CChooseColorFromImageDlg& dialog) {
        dialog.GetImageWnd().SetZoom(4, nullptr, false, false, true, false);
        Hover(dialog.GetPane()->viewport(), PixelCentre(dialog, 2, 1));
        const QString text = dialog.GetInfoText()->text();
        // Pixel (2, 1) holds index 11, which is b, and its blue of 176 is b0. The spaces in the
        // searched text make sure that the number ends there.
        EXPECT_TRUE(text.contains("色番号 : b  ")) << text.toStdString();
        EXPECT_TRUE(text.contains("B : b0 ")) << text.toStdString();
        image = true;
        dialog.reject();
    });
    CChooseColorFromImageDlg(true, frame).DoModal();
    EXPECT_TRUE(palette && image);
    ASSERT_TRUE(panel->OnCommand(CPaletteDlg::ID_DECIMAL));
}

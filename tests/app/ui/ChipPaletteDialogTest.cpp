// The chip palette dialog on a real view: opened from the Image menu in chip
// mode, chips painted with its tools on the chip image window, numbers chosen
// on the palette grid, and the map applied as one undo step.
#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolBar>

#include "AppFixture.h"
#include "DroppedList.h"
#include "NumberFieldRoad.h"
#include "controls/SystemColors.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CommandState.h"
#include "core/DpiInfo.h"
#include "core/ui/CNumericEdit.h"
#include "core/ui/DialogFunctions.h"
#include "layers/ui/CImageTipConfigDlgs.h"
#include "layers/ui/CImageTipPaletteDlg.h"
#include "undo/CUndoRedoList.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/MouseKeys.h"
#include "view/ViewImageCommands.h"
#include "view/ui/CImageLineComboBox.h"
#include "view/ui/CViewComboBox.h"

namespace {

using apptest::AppFrameTest;
using apptest::EntryShowsPageOf;

// Open prepares a document in chip mode, and Dialog shows the dialog on it without a modal loop,
// so a test can act on it step by step. Strokes change the dialog's working map, releasing the
// button commits them there, and the page's own map and the undo list are changed when OK is
// pressed. The first test goes the whole way through the menu command; the others look at single
// parts such as the grid, the labels, the boxes, the keys and the layout.
class ChipPaletteDialog : public AppFrameTest {
protected:
    // A 24 x 16 document in chip mode (3 x 2 chips of 8 x 8).
    void Open(std::vector<std::string> files = {}) {
        // Any extra files come after chips.ruv. The window kept below is the one made active by
        // the start, and it is the one put into chip mode.
        files.insert(files.begin(), Document("chips.ruv"));
        Start(files);
        window = ActiveWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The document has 16 colours, so the chip mode item is disabled: set it up directly.
        Data().SetChipMode(true);
        Data().SetChipSize(8, 8);
        Data().GetCurrentPage()->BuildChipMap(8, 8);
        // Forgets message boxes recorded so far, so tests can count theirs from zero.
        host.boxes.clear();
    }
    CRuvo2Data& Data() { return window->GetView().GetData(); }
    CUndoRedoList& Undo() { return window->GetView().GetUndoRedoList(); }
    // The caller owns the dialog. It starts at 1:1 with the image's origin scrolled into place, so
    // that image positions given to Client fall inside the pane.
    std::unique_ptr<CImageTipPaletteDlg> Dialog() {
        auto dialog = std::make_unique<CImageTipPaletteDlg>(window->GetView());
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        dialog->OnCommand(32784);  // 1:1
        dialog->GetImageWnd().ScrollToImagePos(0, 0, true, false);
        return dialog;
    }
    // Depends on the present zoom and scroll position, so compute the point anew after either has
    // changed.
    static QPoint Client(CImageTipPaletteDlg& dialog, CPoint image) {
        CRect r(image, CSize(1, 1));
        dialog.GetImageWnd().ImageRectToClient(r);
        return QPoint(r.left, r.top);
    }

    CRuvo2ViewWnd* window = nullptr;
};

TEST_F(ChipPaletteDialog, OkAppliesThePaintedChipsAsOneStep) {
    Open();
    const int steps = Undo().GetUndoCount();
    // The handler runs while the command below is still waiting in the modal dialog, so it must be
    // set up first.
    OnModal<CImageTipPaletteDlg>([](CImageTipPaletteDlg& dialog) {
        dialog.OnCommand(32784);
        dialog.SetCurrentNumber(3);
        QWidget* pane = dialog.GetPane();
        // Pixels (2, 2) and (5, 3) both lie in chip (0, 0), and x = 10 is in column 10 / 8 = 1.
        // The stroke therefore changes two chips, not three.
        QTest::mousePress(pane, Qt::LeftButton, {}, Client(dialog, CPoint(2, 2)));
        QTest::mouseMove(pane, Client(dialog, CPoint(5, 3)));
        QTest::mouseMove(pane, Client(dialog, CPoint(10, 3)));
        QTest::mouseRelease(pane, Qt::LeftButton, {}, Client(dialog, CPoint(10, 3)));
        EXPECT_EQ(dialog.GetMap().GetChip(0, 0), 3);
        EXPECT_EQ(dialog.GetMap().GetChip(1, 0), 3);
        // Releasing the button has copied the working map to the committed one, so the two are
        // equal before OK.
        EXPECT_EQ(dialog.GetMap().Committed(), dialog.GetMap().Working());
        dialog.accept();
    });
    ASSERT_TRUE(frame->SendCommand(ImageCommandId::kChipPalette));
    // Two chips were changed, yet the undo list grows by one.
    EXPECT_EQ(Undo().GetUndoCount(), steps + 1);
    EXPECT_EQ(Undo().GetUndoCommand()->GetName(), "チップパレットの設定");
    const uint8_t* map = Data().GetCurrentPage()->GetChipMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map[0], 3);
    EXPECT_EQ(map[1], 3);
    // The map is stored row by row, so index 2 is chip (2, 0). The stroke never reached it and it
    // keeps 255, the number for unassigned.
    EXPECT_EQ(map[2], 255);
}

TEST_F(ChipPaletteDialog, ChipBordersAreDrawnWithTheDashedGridLine) {
    Open();
    auto dialog = Dialog();
    CImageTipImageWnd& pane = dialog->GetImageWnd();
    pane.ShowGrid() = true;
    pane.GridLine() = CImageLine(RGBTRIPLE{1, 2, 3}, RGBTRIPLE{4, 5, 6}, 3);
    // The grid settings are written through references, so the window is drawn again before its
    // buffer is read.
    pane.Render(false);
    const auto& pattern = pane.GridLine().GetPattern();
    CDibSection& buffer = pane.GetBackBuffer();
    ASSERT_EQ(buffer.GetBits(), 24);
    // Reads the drawn colour of an image pixel from the back buffer. Three bytes a pixel is right
    // only for 24 bits, which is asserted above; the bytes come as blue, green, red, the order of
    // RGBTRIPLE's fields.
    const auto at = [&](int x, int y) {
        CRect r(x, y, x + 1, y + 1);
        pane.ImageRectToBuffer(r);
        const uint8_t* p = buffer.GetRow(r.top) + 3 * r.left;
        return RGBTRIPLE{p[0], p[1], p[2]};
    };
    const auto same = [](RGBTRIPLE a, RGBTRIPLE b) {
        return a.rgbtBlue == b.rgbtBlue && a.rgbtGreen == b.rgbtGreen && a.rgbtRed == b.rgbtRed;
    };
    // At 1:1 the dashes count from the image origin; rows 0 and 8 and columns
    // 0, 8 and 16 are chip borders of the 8 x 8 chips.
    for (int x = 1; x < 24; ++x) {
        // At x = 8 and 16 a vertical border crosses this row, and its dashes count by y, so the
        // crossings are left out.
        if (x % 8 == 0) continue;
        EXPECT_TRUE(same(at(x, 8), pattern[size_t(x % 8)])) << x;
        // Row 4 runs through the middle of the chips, so the same place in the pattern must not
        // show there.
        EXPECT_FALSE(same(at(x, 4), pattern[size_t(x % 8)])) << x;
    }
    for (int y = 1; y < 16; ++y)
        if (y % 8 != 0) {
            // Down a column the dashes count by y: at y = 9 the colour is pattern[1].
            EXPECT_TRUE(same(at(16, y), pattern[size_t(y % 8)])) << y;
        }
}

TEST_F(ChipPaletteDialog, TheGridChoosesTheNumberAndStrokesChangeOrRestoreChips) {
    Open();
    // Chip palettes are rows of a larger palette: give the grid rows to choose from.
    const uint8_t black[3] = {};
    // 64 colours make four grid rows of 16, so numbers 0 to 3 can be chosen by a click. Cell 37 is
    // in row 37 / 16 = 2, entries 32 to 47.
    Data().GetCurrentPalette()->SetColorCount(64, black);
    auto dialog = Dialog();
    QTest::mouseClick(&dialog->GetGrid(), Qt::LeftButton, {}, dialog->GetGrid().CellCentre(37));
    EXPECT_EQ(dialog->GetMap().GetCurrentNumber(), 2);
    // The chosen row is framed green on the grid.
    const CRect row = dialog->GetGrid().GetColors().GetRangeRect(32, 16);
    // Points directly into the grid's back buffer, one pixel in from the row's corner, so later
    // reads see what has been drawn since. It is good only while that buffer stays in place. Byte
    // 1 of the pixel is green.
    const uint8_t* corner = dialog->GetGrid().GetColors().GetBackBuffer().GetRow(row.top + 1) + 3 * (row.left + 1);
    EXPECT_EQ(corner[1], 240);
    // Cell 70 is beyond the 64 colours, so the click must leave the number at 2.
    QTest::mouseClick(&dialog->GetGrid(), Qt::LeftButton, {}, dialog->GetGrid().CellCentre(70));
    EXPECT_EQ(dialog->GetMap().GetCurrentNumber(), 2) << "no cell past the palette";
    EXPECT_FALSE(dialog->GetUnassignedButton().isChecked());
    QTest::mouseClick(&dialog->GetUnassignedButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->GetMap().GetCurrentNumber(), 255);
    EXPECT_TRUE(dialog->GetUnassignedButton().isChecked());

    dialog->SetCurrentNumber(4);
    QWidget* pane = dialog->GetPane();
    // The pointer over pixel (3, 2) frames its entry on the grid; leaving clears it.
    const int entry = Data().GetCurrentPage()->GetEditLayer()->GetPixels()[2 * 24 + 3];
    // A move without a button (QTest's only moves the cursor on this platform).
    const QPoint over = Client(*dialog, CPoint(3, 2));
    QMouseEvent move(QEvent::MouseMove, over, pane->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pane, &move);
    EXPECT_EQ(dialog->GetHoveredEntry(), entry);
    dialog->GetImageWnd().OnMouseLeave();
    EXPECT_EQ(dialog->GetHoveredEntry(), -1);
    // The stroke goes from chip (1, 1) to (2, 1) and back. Pixel 9 / 8 gives column 1 and 17 / 8
    // gives column 2.
    QTest::mousePress(pane, Qt::LeftButton, {}, Client(*dialog, CPoint(9, 9)));
    QTest::mouseMove(pane, Client(*dialog, CPoint(17, 9)));
    QTest::mouseMove(pane, Client(*dialog, CPoint(10, 10)));  // back over the first chip: no second change
    EXPECT_EQ(dialog->GetMap().GetChip(1, 1), 4);
    EXPECT_EQ(dialog->GetMap().GetChip(2, 1), 4);
    // Chip (1, 1) is index 1 * 3 + 1 = 4; the working map already has the new number while the
    // committed one still holds 255.
    EXPECT_EQ(dialog->GetMap().Committed()[4], 255) << "committed only on release";
    // The left button has not been released, so this right press falls within the stroke and
    // cancels it instead of picking a number.
    QTest::mousePress(pane, Qt::RightButton, {}, Client(*dialog, CPoint(10, 10)));
    EXPECT_EQ(dialog->GetMap().GetChip(1, 1), 255) << "a right click restores the stroke";
    EXPECT_EQ(dialog->GetMap().GetChip(2, 1), 255);

    // A right press takes the chip's number: the grid frames its row and the
    // unassigned button follows at once.
    dialog->GetMap().SetChip(0, 0, 2);
    // The current number was set to 4 above, so row 2 has lost its frame. This makes the check
    // after the right press meaningful.
    EXPECT_NE(corner[1], 240);
    QTest::mousePress(pane, Qt::RightButton, {}, Client(*dialog, CPoint(2, 2)));
    EXPECT_EQ(dialog->GetMap().GetCurrentNumber(), 2);
    EXPECT_EQ(corner[1], 240);
    // Pixel (20, 2) is in chip (2, 0), which is unassigned, so the press takes 255 as the current
    // number.
    QTest::mousePress(pane, Qt::RightButton, {}, Client(*dialog, CPoint(20, 2)));
    EXPECT_EQ(dialog->GetMap().GetCurrentNumber(), 255);
    EXPECT_TRUE(dialog->GetUnassignedButton().isChecked());
    dialog->SetCurrentNumber(4);

    // The rectangle tool on a 2 x 2 unit (12 x 8 chips).
    dialog->GetMap().SetUnit(Data(), CSize(2, 2));
    ASSERT_TRUE(dialog->OnCommand(CImageTipPaletteDlg::ID_TOOL_RECTANGLE));
    // Takes chip positions: with units of 2 x 2 the chip's first pixel is at twice its column and
    // row.
    auto at = [&](int column, int row) { return Client(*dialog, CPoint(column * 2, row * 2)); };
    QTest::mousePress(pane, Qt::LeftButton, {}, at(5, 5));
    // The drag goes left and down from (5, 5) to (2, 7), so the rectangle has to be put in order:
    // columns 2 to 5 and rows 5 to 7, 4 * 3 = 12 chips.
    QTest::mouseMove(pane, at(2, 7));
    int filled = 0;
    // Counting over the whole map also catches chips filled outside the rectangle.
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 12; ++column) filled += dialog->GetMap().GetChip(column, row) == 4;
    EXPECT_EQ(filled, 4 * 3);
    EXPECT_EQ(dialog->GetMap().GetChip(2, 7), 4);
    // Pulled back to (4, 5), the rectangle covers only chips (4, 5) and (5, 5); those it has left
    // get back their earlier number.
    QTest::mouseMove(pane, at(4, 5));
    QTest::mouseRelease(pane, Qt::LeftButton, {}, at(4, 5));
    EXPECT_EQ(dialog->GetMap().GetChip(4, 5), 4);
    EXPECT_EQ(dialog->GetMap().GetChip(5, 5), 4);
    EXPECT_EQ(dialog->GetMap().GetChip(3, 5), 255) << "no longer covered: restored";
    EXPECT_EQ(dialog->GetMap().GetChip(2, 7), 255);
}

TEST_F(ChipPaletteDialog, LabelsFollowZoomAndTheirColoursAreKept) {
    Open();
    {
        // The inner block destroys this dialog before the next one is made, so the colours can
        // reach the second dialog only if they were kept outside the first.
        auto dialog = Dialog();
        dialog->GetMap().SetChip(1, 0, 3);
        const auto labels = dialog->GetImageWnd().GetLabels();
        // Five of the six chips are unassigned and get no label.
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].number, 3);
        RGBTRIPLE background, text;
        dialog->GetImageWnd().GetNumberColors(3, background, text);
        EXPECT_EQ(background, (RGBTRIPLE{0, 0, 0}));
        EXPECT_EQ(text, (RGBTRIPLE{255, 255, 255}));
        ASSERT_TRUE(dialog->OnCommand(32774));  // 1/2
        // At 1/2 a chip of 8 pixels is 4 pixels wide on the screen, and no label is offered for
        // it.
        EXPECT_TRUE(dialog->GetImageWnd().GetLabels().empty());
        dialog->GetImageWnd().SetNumberColors(3, RGBTRIPLE{10, 20, 30}, RGBTRIPLE{40, 50, 60});
    }
    auto again = Dialog();
    RGBTRIPLE background, text;
    again->GetImageWnd().GetNumberColors(3, background, text);
    EXPECT_EQ(background, (RGBTRIPLE{10, 20, 30})) << "NumberBGColor3";
    EXPECT_EQ(text, (RGBTRIPLE{40, 50, 60})) << "NumberTextColor3";
}

TEST_F(ChipPaletteDialog, OtherImagesAndPagesAskOrRefuse) {
    Open({Document("plain.ruv", 2)});
    CRuvo2View* plain = nullptr;
    // Looks for the view that is not the test's own, since the order of the views is not taken for
    // granted.
    for (int i = 0; i < GetViewManager()->GetViewCount(); ++i)
        if (GetViewManager()->GetView(i) != &window->GetView()) plain = GetViewManager()->GetView(i);
    ASSERT_NE(plain, nullptr);
    ASSERT_FALSE(plain->GetData().IsChipMode());
    auto dialog = Dialog();
    const int plainIndex = GetViewManager()->IndexOfView(plain);
    ASSERT_GE(plainIndex, 0);
    dialog->GetImageCombo().setCurrentIndex(plainIndex);
    // Setting the index from code does not send the combo box's activated signal, so the choice is
    // passed on by hand. The box already shows the refused image at this point and has to be put
    // back.
    dialog->ChooseView(plainIndex);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "この画像はチップモードではありません。");
    EXPECT_EQ(dialog->GetView(), &window->GetView()) << "the dialog stays";
    EXPECT_EQ(dialog->GetImageCombo().currentIndex(), GetViewManager()->IndexOfView(&window->GetView()))
        << "and so does its image box";

    ASSERT_TRUE(frame->SendCommand(33381));  // a second page
    host.boxes.clear();
    // A changed unit is the edit that makes the dialog ask. 24 pixels in units of 16 give 2
    // columns, the second one only partly filled.
    dialog->GetMap().SetUnit(Data(), CSize(16, 16));
    EXPECT_EQ(dialog->GetMap().GetColumns(), 2);
    // The answer is set before the page is chosen, because the question is asked and answered
    // inside ChoosePage.
    host.Answer(IDNO);
    dialog->ChoosePage(1);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "現在の編集内容を反映させますか？");
    // No gives up the edit but not the move: the dialog still goes to page 1.
    EXPECT_EQ(dialog->GetPageIndex(), 1);
    EXPECT_EQ(dialog->GetMap().GetUnit(), CSize(8, 8)) << "No leaves the document as it was";
}

// The image box is the view chooser: each open image with a picture of its page.
TEST_F(ChipPaletteDialog, TheImageBoxShowsEachOpenImagesPage) {
    Open({Document("plain.ruv", 2)});
    auto dialog = Dialog();
    QComboBox& images = dialog->GetImageCombo();
    // The type is checked as well as the look, so a plain combo box filled with similar entries
    // would not pass.
    EXPECT_NE(qobject_cast<CViewComboBox*>(&images), nullptr);
    ASSERT_EQ(images.count(), 2);
    EXPECT_EQ(images.currentIndex(), GetViewManager()->IndexOfView(&window->GetView()));
    // Rows and views share their order: row n of the box must show view n of the manager.
    for (int row = 0; row < 2; ++row)
        EXPECT_TRUE(EntryShowsPageOf(images, row, *GetViewManager()->GetView(row))) << "image " << row;
}

// Both boxes drop a list 320 pixels high of picture rows 40 pixels high.
TEST_F(ChipPaletteDialog, TheDroppedListsShowEightPictureRows) {
    Open();
    // Eleven more pages make twelve, more than the eight rows that fit; a shorter list could drop
    // at a smaller height and prove nothing.
    for (int i = 0; i < 11; ++i) ASSERT_TRUE(frame->SendCommand(33381));
    auto dialog = Dialog();
    QComboBox& pages = dialog->GetPageCombo();
    ASSERT_EQ(pages.count(), 12);
    pages.showPopup();
    QApplication::processEvents();
    const int row = pages.view()->visualRect(pages.model()->index(0, 0)).height();
    EXPECT_EQ(row, ScaleByDpi(40));
    // Whole division allows for a few spare pixels: the viewport has room for eight full rows and
    // not for a ninth.
    EXPECT_EQ(pages.view()->viewport()->height() / row, 8);
    pages.hidePopup();
    EXPECT_EQ(dialog->GetImageCombo().maxVisibleItems(), 8) << "the image box drops the same height";
}

TEST_F(ChipPaletteDialog, TheUnitDialogOffersTheTwoUnitsOrItsOwn) {
    // The first size is the present unit and the second the largest allowed. 16 x 16 matches one
    // of the fixed choices, so the fields for a free size start disabled.
    CImageTipUnitDlg dialog(CSize(16, 16), CSize(8000, 8000));
    EXPECT_TRUE(dialog.Choice(1).isChecked());
    EXPECT_FALSE(dialog.Width().isEnabled());
    EXPECT_FALSE(dialog.TimesLabel().isEnabled());
    EXPECT_FALSE(dialog.DotsLabel().isEnabled());
    EXPECT_EQ(dialog.Width().m_value, 32);
    dialog.Choice(2).click();
    EXPECT_TRUE(dialog.Width().isEnabled());
    EXPECT_TRUE(dialog.TimesLabel().isEnabled());
    EXPECT_TRUE(dialog.DotsLabel().isEnabled());
    dialog.Width().setText("99999");
    dialog.Height().setText("5");
    // 99999 is cut to the limit of 8000, while 5 is within the range and stays.
    EXPECT_EQ(dialog.GetUnit(), CSize(8000, 5));
}

TEST_F(ChipPaletteDialog, TheUnitFieldsAreTheProgramsNumericEdits) {
    // 24 x 40 is neither of the fixed units, so the dialog opens on the free choice with its two
    // fields enabled.
    CImageTipUnitDlg dialog(CSize(24, 40), CSize(8000, 8000));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_TRUE(dialog.Choice(2).isChecked());
    // The control ids of a field and of its arrows, with the value the field must start from.
    const struct {
        int field, upDown, initial;
    } fields[] = {{1002, 1003, 24}, {1004, 1005, 40}};
    for (const auto& f : fields) {
        QWidget* field = GetDlgItem(&dialog, f.field);
        ASSERT_NE(field, nullptr) << f.field;
        // The digits are full-width ones, which the field must read as 64.
        ExpectProgramsNumericEdit(field, "６４", 64, f.initial);
        ExpectUpDownBeside(field, GetDlgItem(&dialog, f.upDown));
    }
    dialog.Choice(0).click();
    EXPECT_FALSE(GetDlgItem(&dialog, 1003)->isEnabled()) << "the arrows follow their field";
    dialog.Choice(2).click();
    CommitWithInputMethod(GetDlgItem(&dialog, 1002), QString::fromUtf8("１６"));
    // Only the width was typed; the height keeps its 40 through the change of choice and back.
    EXPECT_EQ(dialog.GetUnit(), CSize(16, 40));
}

}  // namespace

namespace {

// Space (the scroll mouse key) held over the focused OK button drags the chip
// image with the mouse; the button never takes it, nor the keys pressed
// meanwhile, and nothing is applied.
TEST_F(ChipPaletteDialog, HoldingTheScrollKeyScrollsAndNeverPressesTheFocusedButton) {
    Open();
    auto dialog = Dialog();
    // Without something to scroll, the drag below could not move the position and the test would
    // say nothing.
    dialog->OnCommand(32794);  // the largest zoom: the image scrolls
    const int zoom = dialog->GetImageWnd().GetZoomFactor();
    bool closed = false;
    // The finished signal comes for OK and Cancel alike, so the flag catches either way of
    // closing.
    QObject::connect(dialog.get(), &QDialog::finished, [&] { closed = true; });
    QPushButton* ok = nullptr;
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == "OK") ok = button;
    ASSERT_NE(ok, nullptr);
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    // A focused push button normally takes Space as a press, and Return would set off OK. That
    // makes this the hardest place for the scroll key to win.
    ok->setFocus();
    // Copied, not referenced, so that it can be compared with the map after the drag.
    const std::vector<uint8_t> map = dialog->GetMap().Working();
    const CPoint scroll = dialog->GetImageWnd().GetScrollPosition();

    QTest::keyPress(ok, Qt::Key_Space);
    EXPECT_FALSE(ok->isDown());
    QWidget* pane = dialog->GetPane();
    QTest::mousePress(pane, Qt::LeftButton, {}, QPoint(200, 100));
    // Dragging 100 pixels to the left pulls the image along, so the horizontal scroll position
    // must grow.
    QTest::mouseMove(pane, QPoint(100, 100));
    QTest::mouseRelease(pane, Qt::LeftButton, {}, QPoint(100, 100));
    // Sent while Space is still down: Return must not close the dialog and X must not change the
    // zoom.
    QTest::keyClick(ok, Qt::Key_Return);
    QTest::keyClick(ok, Qt::Key_X);  // the zoom-out key
    QTest::keyRelease(ok, Qt::Key_Space);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->GetImageWnd().GetZoomFactor(), zoom);
    EXPECT_GT(dialog->GetImageWnd().GetScrollPosition().x, scroll.x) << "the drag scrolled";
    EXPECT_EQ(dialog->GetMap().Working(), map) << "and painted no chip";
    EXPECT_FALSE(MouseKeys().IsActive(kMouseKeyScroll));

    // Released, the other keys work again.
    QTest::keyClick(ok, Qt::Key_X);
    // The same key that was ignored a moment ago now zooms out, so the hold has really ended.
    EXPECT_LT(dialog->GetImageWnd().GetZoomFactor(), zoom);
    EXPECT_FALSE(closed);
}

TEST_F(ChipPaletteDialog, MenuZoomKeysAndLayoutFollowTheDialogsRules) {
    Open();
    auto dialog = Dialog();
    // A fixed size, so that the geometry checks further down start from known numbers.
    dialog->resize(760, 520);
    QApplication::processEvents();
    QMenuBar* bar = dialog->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 4);
    // The frame's keys are not the dialog's: its items show none.
    for (QMenu* menu : bar->findChildren<QMenu*>()) emit menu->aboutToShow();
    // Qt shows the text after a tab in a menu item as its shortcut, so a tab would mean a key is
    // displayed. The menus were told they are about to show first, as their texts may be set at
    // that moment.
    for (QAction* action : bar->findChildren<QAction*>())
        EXPECT_FALSE(action->text().contains('\t')) << action->text().toStdString();
    for (QAction* action : dialog->GetToolBar().actions())
        if (action->data().toInt() == CImageTipPaletteDlg::ID_TOOL_FREE_CURVE) {
            EXPECT_FALSE(action->icon().isNull()) << "the frame's picture";
        }
    // Searches the menus under the bar for the item with this command id and gives null if there
    // is none.
    auto find = [bar](int id) -> QAction* {
        for (QAction* top : bar->actions())
            for (QAction* a : top->menu()->findChildren<QAction*>())
                if (a->data().toInt() == id) return a;
        return nullptr;
    };
    // Items of the menu only: clear and back to the document's map.
    dialog->GetMap().SetChip(1, 1, 4);
    ASSERT_NE(find(CImageTipPaletteDlg::ID_CLEAR), nullptr);
    find(CImageTipPaletteDlg::ID_CLEAR)->trigger();
    EXPECT_EQ(dialog->GetMap().GetChip(1, 1), CImageTipPaletteMap::kUnassigned);
    dialog->GetMap().SetChip(1, 1, 4);
    find(CImageTipPaletteDlg::ID_RELOAD)->trigger();
    // Index 3 + 1 is row 1, column 1 of a map three chips wide.
    EXPECT_EQ(dialog->GetMap().GetChip(1, 1), Data().GetCurrentPage()->GetChipMap()[3 + 1]) << "the page's map again";
    find(32786)->trigger();
    EXPECT_EQ(dialog->GetImageWnd().GetZoomFactor(), 3);
    CDummyCmdUI zoomIn(CImageTipPaletteDlg::ID_ZOOM_IN), three(32786);
    dialog->UpdateCommandUI(&zoomIn);
    dialog->UpdateCommandUI(&three);
    EXPECT_TRUE(zoomIn.m_enabled);
    EXPECT_TRUE(three.m_checked);

    // The frame's zoom keys (Z in, X out) step the chip window wherever the focus is.
    dialog->OnCommand(32784);
    // From 1:1 one step in gives factor 2. The step back is sent to the page box, which as a combo
    // box would otherwise use a letter to search its entries.
    QTest::keyClick(dialog->GetPane(), Qt::Key_Z);
    EXPECT_EQ(dialog->GetImageWnd().GetZoomFactor(), 2);
    QTest::keyClick(&dialog->GetPageCombo(), Qt::Key_X);
    EXPECT_EQ(dialog->GetImageWnd().GetZoomFactor(), 1);

    const QRect grid = dialog->GetGrid().geometry();
    const int cell = GetIndexColorCellMetrics().cellWidth, margin = CImageTipPaletteDlg::kMargin;
    // QRect's right and bottom are the last pixels inside, one less than left plus width or top
    // plus height; hence the - 1 and + 1 in these checks.
    EXPECT_EQ(grid.right(), dialog->width() - 1) << "flush right";
    EXPECT_EQ(grid.top(), dialog->GetToolBar().geometry().bottom() + 1);
    // The first and the last number stand for the column: each is one cell wide, directly left of
    // the grid, and level with the row that begins at cell n * 16.
    for (const int n : {0, 15}) {
        const QRect number = dialog->GetNumberWnd(n).geometry();
        const CRect row = dialog->GetGrid().GetColors().GetCellRect(n * 16);
        EXPECT_EQ(number, QRect(grid.left() - cell, grid.top() + row.top, cell, row.bottom - row.top - 1)) << n;
    }
    const QRect unassigned = dialog->GetUnassignedButton().geometry();
    EXPECT_EQ(unassigned.top(), grid.bottom() + 1);
    EXPECT_EQ(unassigned.width(), grid.width());
    EXPECT_EQ(dialog->GetUnitLabel().geometry().top(), unassigned.bottom() + 1 + margin);
    const QRect cancel = dialog->GetButton(false).geometry(), ok = dialog->GetButton(true).geometry();
    EXPECT_EQ(cancel.right(), dialog->width() - 1 - margin);
    EXPECT_EQ(cancel.bottom(), dialog->height() - 1 - margin);
    EXPECT_LT(ok.right(), cancel.left());
    const QRect image = dialog->GetImageWidget().geometry();
    EXPECT_EQ(image.left(), 0);
    EXPECT_EQ(image.top(), grid.top());
    EXPECT_EQ(image.bottom(), dialog->height() - 1);
    // The image ends at whichever comes first, the number column less a gap of 2 pixels or the OK
    // button.
    EXPECT_EQ(image.right() + 1, std::min(grid.left() - cell - 2, ok.left()));
    EXPECT_EQ(dialog->minimumWidth(), grid.width() + cell + 16);
    // Far below the minimum, so the dialog has to stop at its own limit, which must leave room for
    // the grid and the controls beneath it.
    dialog->resize(100, 100);
    QApplication::processEvents();
    EXPECT_GE(dialog->height(), dialog->minimumHeight());
    EXPECT_GT(dialog->minimumHeight(), grid.height() + 4 * margin);
}

TEST(ChipPaletteSettings, PresetsAndTheSecondGridColourFollowTheChoice) {
    CImageTipPalNumConfigDlg labels(RGBTRIPLE{0, 0, 0}, RGBTRIPLE{255, 255, 255});
    EXPECT_EQ(labels.Presets().currentIndex(), 3) << "black";
    labels.Presets().setCurrentIndex(8);
    // Changing the index from code does not send activated, so the signal a user's choice would
    // send is emitted here.
    emit labels.Presets().activated(8);
    // In blue, green, red order {0, 255, 255} is yellow. The preset sets the text colour along
    // with the background.
    EXPECT_EQ(labels.GetBackground(), (RGBTRIPLE{0, 255, 255})) << "yellow";
    EXPECT_EQ(labels.GetText(), (RGBTRIPLE{0, 0, 0}));

    // A preset item: a black frame one pixel in, the preset's colour inside it
    // and its name in the preset's text colour; 28 pixels high.
    QAbstractItemDelegate* items = labels.Presets().itemDelegate();
    const QModelIndex red = labels.Presets().model()->index(13, 0);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 120, 28);
    option.palette = labels.palette();
    EXPECT_EQ(items->sizeHint(option, red).height(), 28);
    QImage item(120, 28, QImage::Format_RGB32);
    // Green is not expected anywhere in the item, so a pixel the delegate failed to paint would
    // show up in the checks.
    item.fill(Qt::green);
    {
        // The painter lives in a block of its own and is finished before the pixels are read.
        QPainter painter(&item);
        items->paint(&painter, option, red);
    }
    EXPECT_EQ(item.pixelColor(1, 1), QColor(Qt::black));
    // In an item of 120 x 28 pixels the frame's far corner is at (118, 26), one pixel in from the
    // last one.
    EXPECT_EQ(item.pixelColor(118, 26), QColor(Qt::black));
    EXPECT_EQ(item.pixelColor(3, 3), QColor(255, 0, 0));
    EXPECT_EQ(item.pixelColor(0, 0), labels.palette().color(QPalette::Base));
    int textPixels = 0;
    // Counts the pixels inside the frame that are not the preset's red; without a text there would
    // be none.
    for (int y = 2; y < 26; ++y)
        for (int x = 2; x < 118; ++x) textPixels += item.pixelColor(x, y) != QColor(255, 0, 0) ? 1 : 0;
    EXPECT_GT(textPixels, 0) << "the name \"red\" written over the colour";
    // Selected: on the highlight colour, with the focus rectangle's dots around it.
    option.state |= QStyle::State_Selected;
    item.fill(Qt::green);
    {
        QPainter painter(&item);
        items->paint(&painter, option, red);
    }
    const QColor highlight = labels.palette().color(QPalette::Highlight);
    EXPECT_EQ(item.pixelColor(1, 0), highlight);
    // The focus rectangle is dotted, so neighbouring pixels differ: the corner is a dot while (1,
    // 0) beside it keeps the highlight.
    EXPECT_NE(item.pixelColor(0, 0), highlight) << "a dot of the focus rectangle";
    EXPECT_NE(item.pixelColor(119, 27), highlight);

    CImageTipViewConfigDlg grid(CImageLine(RGBTRIPLE{0, 0, 0}, RGBTRIPLE{255, 255, 255}, 0));
    ASSERT_EQ(grid.Style().count(), 4);
    const std::vector<QImage> samples = DroppedItems(grid.Style());
    ASSERT_EQ(samples.size(), 4u);
    // Starts at 1 and leaves out style 0, the solid line; the other three must each contain pixels
    // in the window text colour.
    for (int style = 1; style < 4; ++style)
        EXPECT_NE(CountPixels(samples[size_t(style)], SysColor(COLOR_WINDOWTEXT)), 0)
            << "style " << style << " is shown as a sample line";
    EXPECT_FALSE(grid.SecondColorButton().isEnabled()) << "a solid line has one colour";
    // Here the change of index alone is enough for the dialog to follow, unlike the presets above.
    grid.Style().setCurrentIndex(2);
    EXPECT_TRUE(grid.SecondColorButton().isEnabled());
    EXPECT_EQ(grid.GetLine().GetStyle(), 2);
    // The second colour given to the constructor is still there, although the button for it was
    // disabled at first.
    EXPECT_EQ(grid.GetLine().GetColor1(), (RGBTRIPLE{255, 255, 255}));
}

}  // namespace

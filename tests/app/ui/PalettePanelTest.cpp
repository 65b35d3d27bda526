// The colour palette panel as the running program makes it: shown at start
// beside a real 8-bit view, its red bar dragged with the mouse, the history
// read back; the View item hides and shows it.
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <cstring>
#include <fstream>
#include <ostream>

#include "AppFixture.h"
#include "app/CToolBarManager.h"
#include "controls/CAnyValueDlg.h"
#include "controls/CColorScrollBar.h"
#include "controls/CColorScrollBarDlg.h"
#include "controls/CNumericEdit.h"
#include "controls/CReBarBandWnd.h"
#include "controls/CRuvo2ReBar.h"
#include "controls/CRuvo2TabCtrl.h"
#include "controls/ColorPickers.h"
#include "controls/ProgramCursors.h"
#include "controls/SystemColors.h"
#include "core/CColorIndexRange.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/CommandState.h"
#include "engine/CImageEditor.h"
#include "engine/COnionskin.h"
#include "engine/CPaletteEditor.h"
#include "palette/CIndexColorWnd.h"
#include "palette/CPalettePanel.h"
#include "palette/PaletteFileMenu.h"
#include "palette/ui/CColorIndexRangeComboBox.h"
#include "palette/ui/CPaletteColorSearchDlg.h"
#include "palette/ui/CPaletteDBColorWidget.h"
#include "palette/ui/CPaletteDlg.h"
#include "palette/ui/CPaletteFrameDlg.h"
#include "palette/ui/CPaletteIndexColorWidget.h"
#include "undo/CHistoryRows.h"
#include "undo/CUndoRedoList.h"
#include "undo/CUndoRedoPaletteOpen.h"
#include "undo/ui/CHistoryDlg.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;
using apptest::FindCommand;
using apptest::MenuTexts;
using apptest::SubMenu;
using apptest::WriteBlankDocument;

// Sent twice by the first test, once before the history rows are read and once after. The test
// waits for the dialog to be exposed before it reads them.
constexpr int kViewHistory = 32879;

// The x of the bar's track where the value starts.
int TrackX(const CColorScrollBar& bar, int value) {
    const ColorBarGeometry& g = bar.Geometry();
    // Columns are tried from the left and measured with the bar's own ValueAt, so a press at the
    // result reads as the bar itself reads that column. Where one column stands for several
    // values, the value found there can lie a little above the one asked for.
    for (int column = 0; column < g.GradientWidth(); ++column)
        if (g.ValueAt(column, bar.maximum) >= value) return g.TrackStart() + column;
    // When no column reaches the value, the last one is used, which keeps the point on the
    // gradient.
    return g.TrackStart() + g.GradientWidth() - 1;
}

// A colour entry is stored blue, green, red, while the panel's bars and fields run red, green,
// blue. Byte 2 of an entry therefore belongs to bar 0 and field 0, and byte 0 to bar 2 and field
// 2.
TEST_F(AppFrameTest, PalettePanelFollowsTheViewAndItsRedBarIsOneUndoStep) {
    Start({Document("sample.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CPaletteDlg* panel = CPaletteDlg::GetInstance();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel)) << "shown by default";
    CRuvo2View& view = window->GetView();
    EXPECT_EQ(panel->GetPanel().GetView(), &view);
    EXPECT_NE(panel->windowTitle().indexOf(QString::fromUtf8("カラーパレット - ")), -1);

    CPaletteEditor& editor = *view.GetPaletteEditor();
    editor.SetDrawIndex(3);
    // Bars and fields are refilled from entry 3 here. The check on the bar's position below
    // depends on it, and so does the drag, which must start from the entry's real level.
    editor.UpdateColorControls();
    CRuvo2Palette& palette = *view.GetData().GetCurrentPalette();
    // The level is copied as a number, so it stays the starting one while the drag rewrites the
    // entry.
    const uint8_t startRed = palette.GetColor(3)[2];
    CColorScrollBar& red = panel->GetBar(0);
    ASSERT_EQ(red.GetPos(), startRed);
    const int y = red.height() / 2;
    const int rows = view.GetUndoRedoList().GetUndoCount();
    QTest::mousePress(&red, Qt::LeftButton, {}, QPoint(TrackX(red, 100), y));
    // Three moves give the entry several chances to record a step of its own, so the unchanged
    // count below means something. The release comes at the place of the last move and adds no
    // further value.
    for (int value : {140, 180, 200}) QTest::mouseMove(&red, QPoint(TrackX(red, value), y));
    // This holds as long as entry 3 of the sample does not already have the red level at which the
    // drag ends.
    EXPECT_NE(palette.GetColor(3)[2], startRed) << "the entry follows the drag";
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), rows) << "nothing recorded while dragging";
    QTest::mouseRelease(&red, Qt::LeftButton, {}, QPoint(TrackX(red, 200), y));
    QApplication::processEvents();
    // The press, three moves and the release together make one row. Undoing it further down must
    // bring back the level from before the press, not the one from the last move.
    ASSERT_EQ(view.GetUndoRedoList().GetUndoCount(), rows + 1);
    ASSERT_TRUE(frame->SendCommand(kViewHistory));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame->GetHistoryDlg()));
    const CHistoryRows& history = frame->GetHistoryDlg()->GetRows();
    ASSERT_GT(history.GetCount(), 0);
    // The newest step is the last row. The count was checked to be above zero first, as an empty
    // history would give row -1.
    EXPECT_EQ(history.GetText(history.GetCount() - 1, CHistoryRows::kName), "色の変更");
    EXPECT_EQ(panel->GetField(0).text().toInt(), red.GetPos());
    ASSERT_TRUE(frame->SendCommand(kViewHistory));

    // RUVO2_SCREENSHOT_DIR set: the panel beside the view for the documentation.
    const QString shots = qEnvironmentVariable("RUVO2_SCREENSHOT_DIR", QString::fromStdString(dir.Path().string()));
    // Without the variable the picture goes to the test's own folder, so grabbing and saving the
    // panel are tried in an ordinary run too.
    EXPECT_TRUE(panel->grab().save(shots + "/palette-panel.png"));

    ASSERT_TRUE(view.GetUndoRedoList().Undo());
    EXPECT_EQ(palette.GetColor(3)[2], startRed);

    // A typed blue value is one step.
    const int typedBefore = view.GetUndoRedoList().GetUndoCount();
    // With the whole text selected, the first digit replaces the old number. Otherwise the digits
    // would be added to whatever the field showed.
    panel->GetField(2).selectAll();
    QTest::keyClicks(&panel->GetField(2), QStringLiteral("77"));
    EXPECT_EQ(palette.GetColor(3)[0], 77);
    EXPECT_EQ(panel->GetBar(2).GetPos(), 77);
    // Each key that changes the number is applied and recorded at once. The "7" writes 7 and the
    // second "7" writes 77, so two digits leave two rows, unlike a drag or a comment.
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), typedBefore + 2) << "7, then 77";

    ASSERT_TRUE(panel->OnCommand(CPaletteDlg::ID_COMMENT_ROW));
    ASSERT_TRUE(panel->GetCommentField().isVisible());

    // "12" typed into the comment: one step when the timer fires after the "2".
    const int before = view.GetUndoRedoList().GetUndoCount();
    QTest::keyClicks(&panel->GetCommentField(), QStringLiteral("12"));
    EXPECT_TRUE(panel->GetCommentTimer().isActive());
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), before);
    // The wait runs the event loop until the comment timer fires. Both characters then arrive as
    // one step, where the number field above took one step a key.
    QTRY_COMPARE(view.GetUndoRedoList().GetUndoCount(), before + 1);
    EXPECT_EQ(palette.GetComment(3), "12");

    // The same command hides a shown panel and shows a hidden one, so it is sent twice and the
    // test leaves the panel visible.
    ASSERT_TRUE(frame->SendCommand(CPaletteDlg::ID_VIEW_PALETTE));
    EXPECT_FALSE(panel->isVisible());
    ASSERT_TRUE(frame->SendCommand(CPaletteDlg::ID_VIEW_PALETTE));
    EXPECT_TRUE(panel->isVisible());
}

// Left for the image, the panel keeps no value field focused: activated
// again, no field takes its keys, and after a click on its ground Ctrl+Z
// undoes the document.
TEST_F(AppFrameTest, PalettePanelDropsTheValueFieldsFocusWhenLeft) {
    Start({Document("sample.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    CPaletteDlg* panel = CPaletteDlg::GetInstance();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    CRuvo2View& view = window->GetView();
    CRuvo2Palette& palette = *view.GetData().GetCurrentPalette();
    view.GetPaletteEditor()->SetDrawIndex(3);
    view.GetPaletteEditor()->UpdateColorControls();
    CUndoRedoList& undo = view.GetUndoRedoList();

    panel->activateWindow();
    // A window becomes active some time after the request. The wait matters because a widget in an
    // inactive window does not hold the application's keyboard focus.
    QTRY_COMPARE(QApplication::activeWindow(), panel);
    QLineEdit& blue = panel->GetField(2);
    blue.setFocus();
    blue.selectAll();
    QTest::keyClicks(&blue, QStringLiteral("77"));
    ASSERT_EQ(palette.GetColor(3)[0], 77);
    // Counted after the typing, so the rows already include the two steps for 7 and 77.
    const int rows = undo.GetUndoCount();

    frame->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), frame);
    // For a window that is not active, focusWidget() names the child that would get the focus on
    // the next activation. It must no longer be the blue field, or coming back would put the
    // cursor there again.
    EXPECT_NE(panel->focusWidget(), &blue);
    panel->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), panel);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_NE(focus, &blue);
    // The application may have no focus widget at all after the return. The key then goes to the
    // panel itself, so the check covers both cases.
    QTest::keyClicks(focus ? focus : panel, QStringLiteral("5"));
    EXPECT_EQ(palette.GetColor(3)[0], 77) << "no field takes the key";
    EXPECT_EQ(undo.GetUndoCount(), rows);
    // A click on the panel's own ground gives the keys back to the document.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(panel->width() - 2, panel->height() - 2));
    // The click must hand activation to the main frame. The wait is needed before the next line,
    // which sends the key to whatever widget has the focus at that moment.
    QTRY_COMPARE(QApplication::activeWindow(), frame);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undo.GetUndoCount(), rows - 1) << "the document's last step undone";
    // The number was typed as 7 and then 77, so one undo goes back to 7 and not to the entry's
    // original blue.
    EXPECT_EQ(palette.GetColor(3)[0], 7);
}

// The colour search dialog's panel follows the palette panel's number
// display: hexadecimal RGB levels, decimal in the other models.
TEST_F(AppFrameTest, ColourSearchFieldsShowHexadecimalInRgbWhenThePaletteShowsIt) {
    Start({Document("sample.ruv")});
    CPaletteDlg* panel = CPaletteDlg::GetInstance();
    ASSERT_NE(panel, nullptr);
    // The wait is for the panel to have its view, not for its window to be exposed, since the
    // search works on the palette of that view.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->GetPanel().GetView() != nullptr; }));
    std::vector<QString> texts;
    // Runs the search dialog once and collects four texts: the three RGB fields, then the third
    // field of mode 1. The list is emptied first, so the second run does not add to the first.
    const auto search = [&] {
        texts.clear();
        // The handler has to be set before the command is sent. The command opens a modal dialog
        // and comes back when it closes, which reject() brings about from inside the handler.
        OnModal<CPaletteColorSearchDlg>([&](CPaletteColorSearchDlg& dialog) {
            CColorScrollBarDlg& bars = dialog.GetBars();
            bars.SetMode(0);
            // The bytes are blue 0x0A, green 0x1B and red 0xC8. Field 0 shows red, so the texts
            // come out in the opposite order: c8, 1b, a, or 200, 27, 10 in decimal.
            bars.color = CRgb{0x0A, 0x1B, 0xC8};
            bars.UpdateControls();
            for (int i = 0; i < 3; ++i) texts.push_back(bars.Field(i).text());
            bars.SetMode(1);
            texts.push_back(bars.Field(2).text());
            dialog.reject();
        });
        ASSERT_TRUE(panel->OnCommand(CPaletteDlg::ID_SEARCH));
    };
    ASSERT_TRUE(panel->OnCommand(CPaletteDlg::ID_HEX));
    search();
    // The last text is 200 and not c8, although the hexadecimal display is on, because mode 1
    // keeps decimal numbers. After the switch to decimal the same field must read 200 again.
    EXPECT_EQ(texts, (std::vector<QString>{"c8", "1b", "a", "200"}));
    ASSERT_TRUE(panel->OnCommand(CPaletteDlg::ID_DECIMAL));
    search();
    EXPECT_EQ(texts, (std::vector<QString>{"200", "27", "10", "200"}));
}

// A command of the panel goes through three stages here: the view says that it knows the id, its
// update enables the item, and the frame's SendCommand carries it out on the view's palette
// editor.
TEST_F(AppFrameTest, ViewHandsThePanelsCommandsOnAndKeepsTheFramesOwn) {
    Start({Document("sample.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    CRuvo2View& view = window->GetView();
    CPaletteEditor& editor = *view.GetPaletteEditor();
    editor.SetDrawIndex(3);
    ASSERT_TRUE(view.HasCommand(34024));
    CDummyCmdUI next(34024);
    ASSERT_TRUE(view.OnUpdateCommand(next));
    EXPECT_TRUE(next.m_enabled);
    ASSERT_TRUE(frame->SendCommand(34024));
    EXPECT_EQ(editor.GetDrawIndex(), 4) << "the panel's next-colour command through the frame";

    CRuvo2Palette& palette = *view.GetData().GetCurrentPalette();
    // The mask is set directly in the palette and leaves no undo row. The command must then turn
    // the 1 into 0 and add no row either, so inverting the mask is not an undoable step.
    palette.GetMask()[2] = 1;
    const int rows = view.GetUndoRedoList().GetUndoCount();
    ASSERT_TRUE(frame->SendCommand(33016));
    EXPECT_EQ(palette.GetMask()[2], 0) << "mask inverted";
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), rows);

    // The view must not claim these ids, even though the panel itself answers some of them:
    // ID_DECIMAL and ID_UNDO are accepted when sent straight to the panel in other tests.
    for (int own : {33072, 33071, 33642, int(CPaletteDlg::ID_DECIMAL), int(CPaletteDlg::ID_UNDO)})
        EXPECT_FALSE(view.HasCommand(own)) << own;
    EXPECT_FALSE(view.HasCommand(61536));
}

// The parts of this test build on each other. The dropped file, the added palette and the colour
// ranges all stay in the same document, so counts are taken just before the action they measure.
TEST_F(AppFrameTest, PalettePanelFileMenuDropsCompactMenuAndPicks) {
    Start({Document("sample.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    CRuvo2View& view = window->GetView();
    CPaletteDlg* panel = CPaletteDlg::GetInstance();
    ASSERT_NE(panel, nullptr);

    // The file items are the frame's, reached through the panel's menu only.
    ASSERT_NE(GetPaletteFileMenu(), nullptr);
    // The panel offers the file command although the view does not list it, so the item is reached
    // without passing through the view.
    CDummyCmdUI open(33072);
    panel->UpdateCommandUI(open);
    EXPECT_TRUE(open.m_enabled);
    EXPECT_FALSE(view.HasCommand(33583));

    // A dropped palette file replaces the palettes as one step; only the first counts.
    const std::string pal = dir.File("red.act");
    {
        // The table holds 256 entries of three bytes, 768 in all, with red first. Setting byte 0
        // to 255 makes entry 0 pure red, which the palette gives back in byte 2.
        std::string table(768, '\0');
        table[0] = char(255);
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before the drop reads it.
        std::ofstream(pal, std::ios::binary) << table;
    }
    const int rows = view.GetUndoRedoList().GetUndoCount();
    // The second path names a file that was never written. One new row and a red entry 0 show that
    // the first path was taken and the second did no harm.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(pal)),
                  QUrl::fromLocalFile(QString::fromStdString(dir.File("missing.act")))});
    // The enter event comes first and has to be accepted, as in a real drag, where Qt delivers a
    // drop after the target has accepted the drag.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &drop);
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), rows + 1);
    EXPECT_EQ(view.GetData().GetCurrentPalette()->GetColor(0)[2], 255);

    // Compact: file, edit and colour on the bar, the rest inside edit.
    QMenuBar* bar = panel->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    // The number of menus is noted before the bar shrinks, so that the return to the full bar is
    // compared with the real layout and not with a fixed number.
    const qsizetype full = bar->actions().size();
    ASSERT_TRUE(panel->OnCommand(CPaletteDlg::ID_COMPACT_MENU));
    ASSERT_EQ(bar->actions().size(), 3);
    QMenu* edit = bar->actions()[1]->menu();
    ASSERT_NE(edit, nullptr);
    // The titles are read from the live menu at each call. The list therefore shows the moved
    // menus in the compact layout and must have lost them after the full one is restored.
    auto subMenus = [edit] {
        QStringList titles;
        for (QAction* action : edit->actions())
            if (action->menu()) titles << action->menu()->title();
        return titles;
    };
    const QStringList moved = subMenus();
    ASSERT_GE(moved.size(), 3);
    EXPECT_TRUE(moved[0].startsWith(QString::fromUtf8("表示")));
    EXPECT_TRUE(moved[1].startsWith(QString::fromUtf8("パレット")));
    ASSERT_TRUE(panel->OnCommand(CPaletteDlg::ID_FULL_MENU));
    EXPECT_EQ(bar->actions().size(), full);
    for (const QString& title : subMenus())
        EXPECT_FALSE(title.startsWith(QString::fromUtf8("表示"))) << "back on the bar";

    // The palette list shows one item a palette.
    QMenu* owner = nullptr;
    // The menu that holds the palette list is recognised by the command id kept in its actions'
    // data. The search takes in nested menus as well, so it does not depend on where the list
    // hangs.
    for (QMenu* menu : bar->findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            if (action->data().toInt() == 33273) owner = menu;
    ASSERT_NE(owner, nullptr);
    // The items are brought up to date when the menu is about to show, so the signal is sent
    // before counting. The ids 33273 to 33288 give sixteen places, and an item without a palette
    // is hidden, not removed, so visible ones are counted.
    const auto shownPalettes = [owner] {
        emit owner->aboutToShow();
        int shown = 0;
        for (QAction* action : owner->actions())
            if (action->data().toInt() >= 33273 && action->data().toInt() <= 33288 && action->isVisible()) ++shown;
        return shown;
    };
    const int palettes = view.GetData().GetPaletteCount();
    EXPECT_EQ(shownPalettes(), palettes);
    ASSERT_TRUE(panel->OnCommand(33289));
    EXPECT_EQ(shownPalettes(), palettes + 1);

    // The colour-range combo follows the ranges and chooses the current one.
    ASSERT_TRUE(panel->OnCommand(33859));
    ASSERT_TRUE(panel->OnCommand(33865));
    CColorIndexRangeComboBox* ranges = nullptr;
    // The combo box is picked out by its C++ type among all the combo boxes of the panel.
    for (QComboBox* box : panel->findChildren<QComboBox*>())
        if (auto* found = dynamic_cast<CColorIndexRangeComboBox*>(box)) ranges = found;
    ASSERT_NE(ranges, nullptr);
    CColorIndexRangeComboBox& combo = *ranges;
    ASSERT_EQ(combo.count(), 2);
    // The two commands have left two ranges with the second one current. Choosing item 0 below
    // must therefore really change the current range.
    EXPECT_EQ(combo.currentIndex(), 1);
    // Qt sends activated for a choice made by the user and not when a program sets the index, so
    // the signal is sent by hand to stand for the click.
    emit combo.activated(0);
    EXPECT_EQ(view.GetData().GetColorIndexRanges().GetCurrentIndex(), 0);

    // Grid colour back to the face colour, and checked.
    GetIndexColorCellMetrics().gridColor[0] = 1;
    ASSERT_TRUE(panel->OnCommand(34090));
    const QColor face = SysColor(COLOR_BTNFACE);
    // The grid colour also keeps red in byte 2. One of its bytes was changed before the command,
    // so the colour had to be set anew to match the face colour.
    EXPECT_EQ(GetIndexColorCellMetrics().gridColor[2], face.red());
    CDummyCmdUI grid(34090);
    panel->UpdateCommandUI(grid);
    EXPECT_TRUE(grid.m_checked);

    // Picks at the view's last cursor position from the main frame's route.
    CImageEditor& engine = *view.GetImageEditor();
    const CSize size = engine.GetImageSize();
    // With every pixel set to 7, the pick gives 7 wherever the last cursor position lies. The
    // length is width times height because the image has one byte a pixel.
    std::memset(engine.GetEditPixels(), 7, size_t(size.cx) * size_t(size.cy));
    // The draw colour starts at 2, so a 7 read afterwards must come from the pick.
    view.GetPaletteEditor()->SetColorIndex(true, 2);
    ASSERT_TRUE(frame->SendCommand(33844));
    EXPECT_EQ(view.GetPaletteEditor()->GetDrawIndex(), 7);
    ASSERT_TRUE(frame->SendCommand(33845));
    EXPECT_EQ(view.GetPaletteEditor()->GetBackIndex(), 7);
}

// The place for new palettes is one setting shared by the panel and the main menu. It is chosen in
// one and looked at in the other, in both directions.
TEST_F(AppFrameTest, PaletteAddPlaceChosenInThePanelServesTheMainMenu) {
    Start({Document("sample.ruv")});
    CRuvo2View& view = ActiveWindow()->GetView();
    CPaletteDlg* panel = CPaletteDlg::GetInstance();
    ASSERT_TRUE(panel->OnCommand(33289));
    ASSERT_TRUE(panel->OnCommand(33289));
    // Added palettes have gone to the end so far and become current. That makes the index 0 below
    // a clear sign that the new choice took effect.
    ASSERT_EQ(view.GetData().GetCurrentPaletteIndex(), view.GetData().GetPaletteCount() - 1);
    ASSERT_TRUE(panel->OnCommand(33435));
    ASSERT_TRUE(frame->SendCommand(33289));
    EXPECT_EQ(view.GetData().GetCurrentPaletteIndex(), 0) << "added first, as chosen in the panel";
    ASSERT_TRUE(frame->SendCommand(33438));
    CDummyCmdUI last(33438);
    panel->UpdateCommandUI(last);
    EXPECT_TRUE(last.m_checked) << "the main menu's choice shows in the panel";
}

// An image picker that hands two picks to the caller, then closes with a third colour.
struct ScriptedImagePicker : IColorPickers {
    bool IsAvailable() const override { return true; }
    // Follows the two ways a picker returns colours: interim picks go through onPick while it is
    // open, and the last one goes out through the picked argument together with a true result.
    bool PickFromImage(QWidget*, const ColorPickRequest& request, PickedColor& picked) override {
        // Without a callback the picker reports that nothing was chosen, so a caller that does not
        // take successive picks shows up in the test.
        if (!request.onPick) return false;
        for (uint8_t red : {10, 20}) request.onPick(PickedColor{CRgb{0, 0, red}, -1});
        picked.color = CRgb{0, 0, 30};
        return true;
    }
    bool PickFromPalette(QWidget*, const ColorPickRequest&, PickedColor&) override { return false; }
};

TEST_F(AppFrameTest, ColoursFromAnotherImageFillSuccessiveEntries) {
    Start({Document("sample.ruv")});
    CRuvo2View& view = ActiveWindow()->GetView();
    CPaletteDlg* panel = CPaletteDlg::GetInstance();
    CPaletteEditor& editor = *view.GetPaletteEditor();
    editor.SetColorIndex(true, 4);
    ScriptedImagePicker picker;
    // The installed picker is remembered and put back after the command, because the scripted one
    // is a local object and must not stay registered after this test ends.
    IColorPickers* installed = GetColorPickers();
    SetColorPickers(&picker);
    const int rows = view.GetUndoRedoList().GetUndoCount();
    ASSERT_TRUE(panel->OnCommand(34096));
    SetColorPickers(installed);
    const CRuvo2Palette& palette = *view.GetData().GetCurrentPalette();
    // Starting at entry 4, the first pick writes 10 there and moves on to 5, the second writes 20
    // and moves on to 6. The closing colour, 30, fills entry 6 without moving further, and each of
    // the three is its own undo step.
    EXPECT_EQ(palette.GetColor(4)[2], 10);
    EXPECT_EQ(palette.GetColor(5)[2], 20);
    EXPECT_EQ(palette.GetColor(6)[2], 30) << "the closing colour goes to the entry reached";
    EXPECT_EQ(editor.GetDrawIndex(), 6);
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), rows + 3);
}

// Drags the grid band's gripper up onto the first row.
void DragGridBandToTheTop(CPaletteDlg& panel) {
    QWidget* window = panel.GetReBar().GetWindow();
    // The named widget lies inside a band host, and it is the host's position that gives the row
    // of the band.
    QWidget* grid = panel.findChild<QWidget*>(QStringLiteral("paletteGrid"))->parentWidget();
    // An x of 2 falls on the gripper strip when there is one. The y is turned into the bar
    // window's coordinates and set 3 pixels below the top of the grid's row.
    const QPoint from(2, grid->y() - window->y() + 3);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    // The pointer goes up one pixel at a time, so it passes over every row between the start and
    // the top and the band can change places on the way.
    for (int y = from.y(); y >= 1; --y) QTest::mouseMove(window, QPoint(2, y));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(2, 1));
}

TEST_F(AppFrameTest, PalettePanelBandsMoveByTheirGrippersUnlessFixedAndTheirOrderIsKept) {
    Start();
    CPaletteDlg* panel = CPaletteDlg::GetInstance();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    // The band ids from the first to the last, as a fresh start lays them out.
    const std::vector<int> initial{100, 101, 102, 106, 107, 103, 105, 108, 104};
    ASSERT_EQ(panel->GetBandOrder(), initial);
    for (const char* child : {"paletteGrid", "tab1029"})
        EXPECT_TRUE(
            qobject_cast<CReBarBandWnd*>(panel->findChild<QWidget*>(QString::fromLatin1(child))->parentWidget()))
            << child << ": the grid and the colour information sit in band hosts";
    EXPECT_EQ(panel->GetReBar().GetGripperWidth(), 0) << "the bands start fixed";
    // The same drag is tried while the bands are fixed and must do nothing. This gives the later
    // success its meaning, since the two differ only in the fixed setting.
    DragGridBandToTheTop(*panel);
    EXPECT_EQ(panel->GetBandOrder(), initial);

    const int fixedWidth = panel->width();
    ASSERT_TRUE(panel->OnCommand(CPaletteDlg::ID_FIXED_BARS));
    // The grippers widen the panel by their own width instead of taking it from the bands.
    EXPECT_EQ(panel->width(), fixedWidth + panel->GetReBar().GetGripperWidth()) << "room for the grippers";
    DragGridBandToTheTop(*panel);
    const std::vector<int> dragged = panel->GetBandOrder();
    EXPECT_NE(dragged, initial);
    QWidget* grid = panel->findChild<QWidget*>(QStringLiteral("paletteGrid"))->parentWidget();
    EXPECT_EQ(grid->y(), panel->GetReBar().GetWindow()->y()) << "the grid is the first row now";

    panel->ExchangeSettings(true);
    std::string stored;
    // The order is stored as one line of ids with a comma and a space between them, beginning with
    // the first band.
    for (int id : dragged) stored += (stored.empty() ? "" : ", ") + std::to_string(id);
    EXPECT_EQ(CIniFile("FloatWnd\\Palette\\Palette.ini").GetString("General", "ReBar"), stored);
    // The order is disturbed before the settings are read. Without this the panel would already
    // show the dragged order and the reading would prove nothing.
    panel->GetReBar().MoveBand(103, 5);
    panel->ExchangeSettings(false);
    EXPECT_EQ(panel->GetBandOrder(), dragged) << "read back";

    ASSERT_TRUE(panel->OnCommand(CPaletteDlg::ID_FIXED_BARS));
    const int before = grid->y();
    QWidget* window = panel->GetReBar().GetWindow();
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(2, 3));
    // The grid, now the first row, is pulled down over the whole height of the bar. With the bands
    // fixed again neither the order nor its place may change.
    for (int y = 3; y < window->height() - 2; ++y) QTest::mouseMove(window, QPoint(2, y));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(2, window->height() - 2));
    EXPECT_EQ(panel->GetBandOrder(), dragged) << "fixed bands stay";
    EXPECT_EQ(grid->y(), before);
}

// What the palette panel shows of its view: tabs, edit-palette combos,
// caption, the grid laid out for the colour count and the colour editors'
// ranges.
struct PanelPicture {
    QStringList tabs;
    int tab = -1;
    std::vector<QStringList> combos;
    std::vector<int> comboChoices;
    QString caption;
    int cells = 0;
    QSize grid, panel;
    std::vector<int> ranges;
    // The drawn cells are compared as well, which catches a grid with the right number of cells
    // still painted in old colours.
    std::vector<uint8_t> cellPixels;

    // The comparison takes in every member, so a field added to the picture is compared without
    // further work as soon as Picture() fills it.
    bool operator==(const PanelPicture&) const = default;
};

// Lets GoogleTest print both pictures when they differ. The cell pixels and the combos' chosen
// items are left out, so two pictures that print alike differ in one of those.
std::ostream& operator<<(std::ostream& out, const PanelPicture& p) {
    out << p.caption.toStdString() << " tabs " << p.tabs.join(',').toStdString() << " #" << p.tab << " cells "
        << p.cells << " grid " << p.grid.width() << "x" << p.grid.height() << " panel " << p.panel.width() << "x"
        << p.panel.height() << " ranges";
    for (int r : p.ranges) out << ' ' << r;
    for (const QStringList& combo : p.combos) out << " combo " << combo.join(',').toStdString();
    return out;
}

PanelPicture Picture(CPaletteDlg& panel) {
    PanelPicture p;
    CRuvo2TabCtrl& tabs = panel.GetPaletteTabs();
    for (int i = 0; i < tabs.count(); ++i) p.tabs << tabs.tabText(i);
    p.tab = tabs.currentIndex();
    for (const QPointer<QComboBox>& box : CToolBarManager::Get().GetComboList(33310)) {
        // The list holds guarded pointers, which turn null when their combo box is destroyed, so
        // such entries are passed over.
        if (!box) continue;
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        p.combos.push_back(items);
        p.comboChoices.push_back(box->currentIndex());
    }
    p.caption = panel.windowTitle();
    CPaletteIndexColorWnd& grid = dynamic_cast<CPaletteIndexColorWidget&>(panel.GetGridWidget()).GetPaletteGrid();
    p.cells = grid.GetColorCount();
    const CDibSection& cells = grid.GetGridDib();
    // A grid without a created bitmap leaves the pixel list empty. Otherwise the bytes are copied,
    // so a later repaint cannot change a picture already taken.
    if (cells.IsCreated()) p.cellPixels.assign(cells.GetPixels(), cells.GetPixels() + cells.GetImageSize());
    p.grid = panel.GetGridWidget().size();
    p.panel = panel.size();
    // Six numbers are kept: the maxima of the three bars, then those of the three fields. Both
    // follow the colour precision and could fall out of step with each other.
    for (int i = 0; i < 3; ++i) p.ranges.push_back(panel.GetBar(i).maximum);
    for (int i = 0; i < 3; ++i) p.ranges.push_back(panel.GetField(i).GetMaximum());
    return p;
}

// The onion skin's overlay of the view as it is.
std::vector<uint8_t> Overlay(CRuvo2View& view) {
    const COnionskin* onion = view.GetImageEditor()->GetOnionskin();
    const CSize size = onion->GetOverlaySize();
    const uint8_t* bytes = onion->GetOverlay(size);
    // The overlay has three bytes a pixel with no gap between rows. It is copied so that a rebuild
    // cannot alter the bytes being compared, and a view without an overlay gives an empty list.
    return bytes ? std::vector<uint8_t>(bytes, bytes + size_t(size.cx) * size_t(size.cy) * 3) : std::vector<uint8_t>();
}

// Two pages of 16 x 8 whose pixels use entries 0 to 15 of 64 colours, two
// palettes; the second page is edited.
std::string WriteTwoPageDocument(const std::string& path) {
    CRuvo2Data data;
    // EXPECT is used in this helper because GoogleTest's ASSERT macros need a function that
    // returns void.
    EXPECT_TRUE(data.Create(16, 8, 8, 64, 0, true));
    EXPECT_TRUE(data.InsertNewPage(1, 16, 8));
    EXPECT_TRUE(data.InsertNewPalette(1));
    for (int p = 0; p < data.GetPaletteCount(); ++p)
        for (int i = 0; i < 64; ++i) {
            uint8_t* bgr = data.GetPalette(p)->GetColor(i);
            // Every entry is different and the two palettes differ by 7 in red. Entry 63 has blue
            // 253, green 61 and red 126 in the first palette and 133 in the second, so no value
            // leaves the byte range.
            bgr[0] = uint8_t(i * 4 + 1), bgr[1] = uint8_t(250 - i * 3), bgr[2] = uint8_t(i * 2 + 7 * p);
        }
    for (int page = 0; page < 2; ++page) {
        CLayer* layer = data.GetPage(page)->GetLayer(0);
        // The second page is shifted by one entry: its pixels run 1, 2, 3 where the first has 0,
        // 1, 2. The remainder keeps both within entries 0 to 15, which leaves the other 48 unused
        // for the removal command.
        for (size_t i = 0; i < layer->GetPixelBytes(); ++i) layer->GetPixels()[i] = uint8_t((i + size_t(page)) % 16);
    }
    // The second page is made current so that an onion skin of the page before has something to
    // show.
    data.GetPages().SetCurrentIndex(1);
    EXPECT_TRUE(CSerializerImageRuvo2().Write(path, data));
    return path;
}

// After each command that changes the palettes, the colour count or the
// precision, and after its undo and redo, the panel shows what it shows when
// attached afresh, and the onion skin what it shows when built afresh.
TEST_F(AppFrameTest, PalettePanelAndOnionSkinFollowPaletteCountAndPrecisionChanges) {
    Start({WriteTwoPageDocument(dir.File("pages.ruv"))});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    CRuvo2View& view = window->GetView();
    CPaletteDlg* panel = CPaletteDlg::GetInstance();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    ASSERT_TRUE(panel->OnCommand(CPaletteDlg::ID_PALETTE_TAB));
    view.GetImageEditor()->GetOnionskin()->SelectMode(COnionskin::kModePageBefore);
    // Makes sure that there is an overlay at all. Otherwise every later comparison would hold
    // between two empty lists.
    ASSERT_FALSE(Overlay(view).empty());
    const std::string act = dir.File("one.act");
    {
        std::string table(768, '\0');
        // Red falls from 255 at entry 0 to 0 at entry 255, with green and blue at zero, so the
        // opened palette is plainly unlike the document's own two.
        for (int i = 0; i < 256; ++i) table[size_t(i) * 3] = char(255 - i);
        std::ofstream(act, std::ios::binary) << table;
    }
    // Takes a function that makes the command, not the command itself, so each one is built when
    // its step runs and sees the document as it is by then. The function is copied into the step
    // because the step outlives this call.
    auto run = [&view](auto make) {
        return [&view, make] { ASSERT_TRUE(view.GetUndoRedoList().Execute(make(), true)); };
    };
    auto undo = [&] { view.OnEditUndo(); };
    auto redo = [&] { view.OnEditRedo(); };
    auto panelCommand = [&](int id) { return [panel, id] { ASSERT_TRUE(panel->OnCommand(id)); }; };
    auto frameCommand = [&](int id) { return [this, id] { ASSERT_TRUE(frame->SendCommand(id)); }; };
    // The order matters: each "undone" and "redone" belongs to the step above it. The precision is
    // lowered from the panel first so that the later 8:8:8 has something to change.
    const std::vector<std::pair<const char*, std::function<void()>>> steps{
        {"open", run([&] { return std::make_unique<CUndoRedoPaletteOpen>(act, &view); })},
        {"open undone", undo},
        {"open redone", redo},
        {"open added", run([&] { return std::make_unique<CUndoRedoPaletteOpenAdd>(act, &view); })},
        {"open added undone", undo},
        {"open added redone", redo},
        {"negative", panelCommand(33292)},
        {"negative undone", undo},
        {"5:5:5 from the panel", panelCommand(33643)},
        {"8:8:8 from the menu", frameCommand(33183)},
        {"8:8:8 undone", undo},
        {"8:8:8 redone", redo},
        {"unused colours removed, count lowered", panelCommand(34033)},
        {"removal undone", undo},
        {"removal redone", redo},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        // Undo and redo move a step between the two lists and leave the sum as it was. A new
        // command can also leave it equal: with two steps to undo and one to redo, it drops the
        // redo and adds one, so 2 + 1 becomes 3 + 0. Hence the check below is for not less.
        const int rows = view.GetUndoRedoList().GetUndoCount() + view.GetUndoRedoList().GetRedoCount();
        // An ASSERT inside a step leaves just that step's function. This wrapper ends the whole
        // test then, since the later steps build on this one.
        ASSERT_NO_FATAL_FAILURE(step());
        QApplication::processEvents();
        ASSERT_GE(view.GetUndoRedoList().GetUndoCount() + view.GetUndoRedoList().GetRedoCount(), rows);
        // The panel and the overlay are recorded before anything is refreshed. Attaching the view
        // again and rebuilding the overlay then give the correct state, and any difference is
        // something the command failed to update.
        const PanelPicture shown = Picture(*panel);
        const std::vector<uint8_t> onion = Overlay(view);
        panel->DetachView();
        panel->AttachView(&view);
        EXPECT_EQ(shown, Picture(*panel));
        view.GetImageEditor()->GetOnionskin()->Rebuild(false);
        EXPECT_TRUE(onion == Overlay(view)) << "the onion skin shows the palettes as they are";
    }
    // The pixels use entries 0 to 15 only, so 16 colours are left when the unused ones are gone.
    EXPECT_EQ(view.GetData().GetColorCount(), 16);
    EXPECT_EQ(panel->GetBar(0).maximum, 255);
}

// The colour count of a true-colour image from the panel's colour menu; the
// grid and editors follow it, its undo and its redo.
// The panel's View menu ends with the palette-frame window's item and the
// window switches every panel has; each item run from the menu changes what
// it names and its tick follows.
TEST_F(AppFrameTest, PalettePanelsViewMenuHoldsTheWindowSwitchesAndThePaletteFrameItem) {
    Start({Document("sample.ruv")});
    CPaletteDlg* panel = CPaletteDlg::GetInstance();
    ASSERT_NE(panel, nullptr);
    QMenu* view = SubMenu(panel->GetMenuBar()->actions(), "表示(&V)");
    ASSERT_NE(view, nullptr);
    const QList<QAction*> items = view->actions();
    ASSERT_GE(items.size(), 6);
    // The last five items in order. An id of 0 stands for a separator, and an item without a text
    // here has its text checked on its own below.
    const std::vector<std::pair<int, const char*>> tail{{CPaletteFrameDlg::ID_VIEW_PALETTE_FRAME, nullptr},
                                                        {0, nullptr},
                                                        {CFloatingWnd::ID_TOPMOST, "常に最上位へ表示"},
                                                        {CFloatingWnd::ID_AUTO_HIDE, "自動的に最小化"},
                                                        {CFloatingWnd::ID_MOUSE_ACTIVE, "マウスクリックでアクティブ化"}};
    // The five items are set off by a separator, the sixth from the end, which is why at least six
    // were asked for.
    EXPECT_TRUE(items[items.size() - 6]->isSeparator());
    for (size_t i = 0; i < tail.size(); ++i) {
        // Counts from the end, so items added higher up do not matter. In a menu of 12 the five
        // lie at 7 to 11.
        QAction* item = items[items.size() - qsizetype(tail.size()) + qsizetype(i)];
        if (tail[i].first == 0) {
            EXPECT_TRUE(item->isSeparator()) << i;
            continue;
        }
        EXPECT_EQ(item->data().toInt(), tail[i].first);
        if (tail[i].second) {
            // The item's text carries its shortcut after a tab, so the part before the tab is
            // compared.
            EXPECT_EQ(item->text().section('\t', 0, 0), QString::fromUtf8(tail[i].second));
        }
    }
    EXPECT_EQ(FindCommand(view, CPaletteFrameDlg::ID_VIEW_PALETTE_FRAME)->text(),
              QString::fromUtf8("カラーパレットフレームウィンドウ(&F)"));

    // Pairs a command with the panel's function that tells its state, so one loop can check all
    // three switches.
    struct Switch {
        int id;
        bool (CFloatingWnd::*state)() const;
    };
    const Switch switches[] = {{CFloatingWnd::ID_TOPMOST, &CFloatingWnd::IsTopMost},
                               {CFloatingWnd::ID_AUTO_HIDE, &CFloatingWnd::IsAutoHide},
                               {CFloatingWnd::ID_MOUSE_ACTIVE, &CFloatingWnd::IsMouseActive}};
    for (const Switch& s : switches)
        for (int round = 0; round < 2; ++round) {
            // The starting state is read and not assumed. The second round turns the switch back,
            // which tests both directions and leaves the panel as it was for the next one.
            const bool before = (panel->*s.state)();
            emit view->aboutToShow();
            QAction* item = FindCommand(view, s.id);
            ASSERT_TRUE(item->isEnabled()) << s.id;
            EXPECT_EQ(item->isChecked(), before) << s.id;
            item->trigger();
            EXPECT_EQ((panel->*s.state)(), !before) << s.id;
            // Ticks are renewed when the menu is about to show, so the signal is sent again before
            // the new tick is read.
            emit view->aboutToShow();
            EXPECT_EQ(item->isChecked(), !before) << s.id;
        }

    // The palette-frame window shows and hides as by the frame's View command.
    for (int round = 0; round < 2; ++round) {
        emit view->aboutToShow();
        QAction* item = FindCommand(view, CPaletteFrameDlg::ID_VIEW_PALETTE_FRAME);
        ASSERT_TRUE(item->isEnabled());
        const bool before = item->isChecked();
        item->trigger();
        // The window is looked up after the item has run, when it has to exist whichever way it
        // was switched.
        CPaletteFrameDlg* paletteFrame = CPaletteFrameDlg::GetInstance();
        ASSERT_NE(paletteFrame, nullptr);
        EXPECT_EQ(paletteFrame->IsVisibleWindow(), !before);
        EXPECT_EQ(paletteFrame->isVisible(), !before);
        emit view->aboutToShow();
        EXPECT_EQ(item->isChecked(), !before);
    }
    EXPECT_FALSE(ActiveWindow()->GetView().HasCommand(CPaletteFrameDlg::ID_VIEW_PALETTE_FRAME))
        << "the main menu's item stays the frame's own";
}

TEST_F(AppFrameTest, PaletteColourCountChangesFromThePanelsMenuAndTheGridFollows) {
    Start({WriteBlankDocument(dir.File("rgb.ruv"), 8, 8, 24, 256)});
    CRuvo2View& view = ActiveWindow()->GetView();
    CPaletteDlg* panel = CPaletteDlg::GetInstance();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    QMenu* colours = SubMenu(panel->GetMenuBar()->actions(), "カラー(&C)");
    ASSERT_NE(colours, nullptr);
    emit colours->aboutToShow();
    QAction* item = FindCommand(colours, 33644);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    // Any dialog is accepted here and its type checked inside, so a wrong dialog is reported as a
    // failure. The handler is set before the trigger because the trigger waits until the dialog
    // closes.
    OnModal<QDialog>([](QDialog& shown) {
        auto* dialog = dynamic_cast<CAnyValueDlg*>(&shown);
        ASSERT_NE(dialog, nullptr);
        dialog->Field(0)->selectAll();
        QTest::keyClicks(dialog->Field(0), QStringLiteral("40"));
        dialog->accept();
    });
    item->trigger();
    ASSERT_EQ(view.GetData().GetColorCount(), 40);
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCommand()->GetName(), "色登録数の変更");
    // The first pass looks at the state as the command left it, the others undo and then redo
    // first. In each the grid must have as many cells as the document has colours and match a
    // panel attached afresh.
    for (const std::string step : {"done", "undone", "redone"}) {
        SCOPED_TRACE(step);
        if (step == "undone") view.OnEditUndo();
        if (step == "redone") view.OnEditRedo();
        const PanelPicture shown = Picture(*panel);
        EXPECT_EQ(shown.cells, view.GetData().GetColorCount());
        panel->DetachView();
        panel->AttachView(&view);
        EXPECT_EQ(shown, Picture(*panel));
    }
}

// The panel's undo and redo items name their steps; removing palettes is
// offered while some palette is left unselected.
TEST_F(AppFrameTest, PalettePanelUndoItemsNameTheStepAndRemoveNeedsAnUnselectedPalette) {
    Start({WriteTwoPageDocument(dir.File("pages.ruv"))});
    CRuvo2View& view = ActiveWindow()->GetView();
    CPaletteDlg* panel = CPaletteDlg::GetInstance();
    const std::map<int, QString> before = MenuTexts(panel->GetMenuBar());
    // With nothing to undo the item shows its bare text. The name of a step is added after a dash,
    // and moves to the redo item once the step is undone.
    EXPECT_EQ(before.at(CPaletteDlg::ID_UNDO).section('\t', 0, 0), QString::fromUtf8("元に戻す(&U)"));
    ASSERT_TRUE(panel->OnCommand(33292));
    std::map<int, QString> texts = MenuTexts(panel->GetMenuBar());
    EXPECT_EQ(texts.at(CPaletteDlg::ID_UNDO).section('\t', 0, 0),
              QString::fromUtf8("元に戻す(&U) - パレットカラーのネガ化"));
    EXPECT_EQ(texts.at(CPaletteDlg::ID_REDO).section('\t', 0, 0), QString::fromUtf8("やり直す(&R)"));
    ASSERT_TRUE(panel->OnCommand(CPaletteDlg::ID_UNDO));
    texts = MenuTexts(panel->GetMenuBar());
    EXPECT_EQ(texts.at(CPaletteDlg::ID_REDO).section('\t', 0, 0),
              QString::fromUtf8("やり直す(&R) - パレットカラーのネガ化"));

    constexpr int kRemove = 32829;
    CBaseDataPtrArray& palettes = view.GetData().GetPalettes();
    ASSERT_EQ(palettes.GetSize(), 2);
    // Asks the panel anew at each call, so the answer follows the selection as it stands then.
    const auto offered = [&] {
        CDummyCmdUI remove(kRemove);
        panel->UpdateCommandUI(remove);
        return remove.m_enabled;
    };
    EXPECT_TRUE(offered()) << "the other palette stays";
    // Selecting the second palette completes the selection, which shows that the first was
    // selected already. Removing all would leave none, so the command is no longer offered.
    palettes.GetAt(1)->SetSelected(true);
    EXPECT_FALSE(offered()) << "every palette selected";
    palettes.GetAt(1)->SetSelected(false);
    ASSERT_TRUE(panel->OnCommand(kRemove));
    // The selected palette has gone and the unselected one remains. Being the only one, it cannot
    // be removed either.
    EXPECT_EQ(palettes.GetSize(), 1);
    EXPECT_FALSE(offered()) << "the last palette";
}

// The colour box sits on the interface's own face colour. In a true-colour
// document its draw square dragged over a grid cell shows the program's own
// drop cursors: 18 until a cell is reached, 17 over it.
TEST_F(AppFrameTest, ColourBoxDragShowsTheProgramsDropCursors) {
    Start({WriteBlankDocument(dir.File("true.ruv"), 24, 16, 24, 256)});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    CPaletteDlg* panel = CPaletteDlg::GetInstance();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    const std::optional<QCursor> noCell = FindProgramCursor(18), onCell = FindProgramCursor(17);
    // Both cursors must be found before they are used below, as an empty optional must not be
    // dereferenced.
    ASSERT_TRUE(noCell && onCell) << "the frame installs its cursor set";
    // Cursors made from pictures all report the same shape in Qt, so the hot spot and the picture
    // have to be compared as well.
    const auto same = [](const QCursor& a, const QCursor& b) {
        return a.shape() == b.shape() && a.hotSpot() == b.hotSpot() && a.pixmap().toImage() == b.pixmap().toImage();
    };
    // If the two cursors were alike, the checks during the drag could not tell one state from the
    // other.
    ASSERT_FALSE(same(*noCell, *onCell));
    CPaletteDBColorWidget& box = panel->GetColorBox();
    EXPECT_EQ(box.grab().toImage().pixelColor(box.width() - 1, 0), SysColor(COLOR_BTNFACE))
        << "the box's background is the interface's";
    QWidget& gridWidget = panel->GetGridWidget();
    const CPaletteIndexColorWnd& grid = static_cast<CPaletteIndexColorWidget&>(gridWidget).GetPaletteGrid();
    const CRect cell = grid.GetCellRect(5);
    const CPoint offset = grid.GetHeaderOffset();
    // The cell's rectangle does not count the grid's headers, so their offset is added to reach
    // the widget's own coordinates.
    const QPoint cellCentre((cell.left + cell.right) / 2 + offset.x, (cell.top + cell.bottom) / 2 + offset.y);
    // During the drag the box receives the mouse events, also outside its bounds. The point over
    // the cell is therefore given in the box's coordinates, by way of the screen.
    const QPoint overCell = box.mapFromGlobal(gridWidget.mapToGlobal(cellCentre));

    const QPoint press(3, 3);
    QTest::mousePress(&box, Qt::LeftButton, {}, press);
    QTest::mouseMove(&box, press + QPoint(0, 20));
    EXPECT_TRUE(same(box.cursor(), *noCell)) << "no cell under the pointer yet";
    QTest::mouseMove(&box, overCell);
    EXPECT_TRUE(same(box.cursor(), *onCell)) << "over cell 5";
    QTest::mousePress(&box, Qt::RightButton, {}, overCell);
}

// A comment typed for one colour goes to that colour and document, also when
// a pick or another document refills the field before the timer fires.
TEST_F(AppFrameTest, TypedCommentStaysWithItsColourAndDocument) {
    Start({Document("a.ruv", 1), Document("b.ruv", 2)});
    CPaletteDlg* panel = CPaletteDlg::GetInstance();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    ASSERT_TRUE(panel->OnCommand(CPaletteDlg::ID_COMMENT_ROW));
    CRuvo2View& second = ActiveWindow()->GetView();
    auto& widget = dynamic_cast<CPaletteIndexColorWidget&>(panel->GetGridWidget());
    const CPaletteIndexColorWnd& grid = widget.GetPaletteGrid();
    const auto cellCentre = [&](int index) {
        const CRect cell = grid.GetCellRect(index);
        const CPoint offset = grid.GetHeaderOffset();
        return QPoint((cell.left + cell.right) / 2 + offset.x, (cell.top + cell.bottom) / 2 + offset.y);
    };
    const auto typeComment = [&](const QString& text) {
        panel->GetCommentField().selectAll();
        QTest::keyClicks(&panel->GetCommentField(), text);
        ASSERT_TRUE(panel->GetCommentTimer().isActive());
    };
    // Twice the delay is enough for the timer to have run out, so what was typed has been written
    // somewhere by then, rightly or wrongly.
    const auto settle = [&] {
        QTest::qWait(2 * CPalettePanel::kCommentDelayMs);
        EXPECT_FALSE(panel->GetCommentTimer().isActive());
    };

    QTest::mouseClick(&widget, Qt::LeftButton, {}, cellCentre(3));
    ASSERT_EQ(second.GetPaletteEditor()->GetEditedColorRecord().m_index, 3);
    ASSERT_NO_FATAL_FAILURE(typeComment(QStringLiteral("ab")));
    // This click comes while the timer is still running and refills the field for entry 5. The
    // text "ab" must still reach entry 3.
    QTest::mouseClick(&widget, Qt::LeftButton, {}, cellCentre(5));
    settle();
    const CRuvo2Palette& palette = *second.GetData().GetCurrentPalette();
    EXPECT_EQ(palette.GetComment(3), "ab") << "a pick elsewhere";
    EXPECT_EQ(palette.GetComment(5), "");

    ASSERT_NO_FATAL_FAILURE(typeComment(QStringLiteral("cd")));
    CRuvo2View* first = nullptr;
    // The second document is the active one after the start, so the other view is the first.
    for (int i = 0; i < GetViewManager()->GetViewCount(); ++i)
        if (GetViewManager()->GetView(i) != &second) first = GetViewManager()->GetView(i);
    ASSERT_NE(first, nullptr);
    frame->ActivateView(*first);
    settle();
    EXPECT_EQ(palette.GetComment(5), "cd") << "another document";
    const int edited = first->GetPaletteEditor()->GetEditedColorRecord().m_index;
    // The document now in front must not receive the text, at the entry it is editing itself.
    EXPECT_EQ(first->GetData().GetCurrentPalette()->GetComment(edited), "");
    // The comment was recorded in the document it was typed for, as its latest step, so one undo
    // there empties it again.
    ASSERT_TRUE(second.GetUndoRedoList().Undo());
    EXPECT_EQ(palette.GetComment(5), "");
}

// A comment still waiting for its timer when a wheel on the palette tabs
// moves the edit palette goes to the palette it was typed for.
TEST_F(AppFrameTest, TypedCommentStaysWithItsPaletteAcrossATabWheel) {
    Start({Document("a.ruv", 1)});
    CPaletteDlg* panel = CPaletteDlg::GetInstance();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    ASSERT_TRUE(panel->OnCommand(CPaletteDlg::ID_COMMENT_ROW));
    CRuvo2View& view = ActiveWindow()->GetView();
    CRuvo2Data& data = view.GetData();
    // A document with a single palette gets a second one, since the wheel needs another palette to
    // move to.
    if (data.GetPaletteCount() < 2) {
        ASSERT_TRUE(frame->SendCommand(33289));
    }
    ASSERT_GE(data.GetPaletteCount(), 2);
    CRuvo2TabCtrl& tabs = panel->GetPaletteTabs();
    ASSERT_GE(tabs.count(), 2);
    // Palette 1 is made current first, so the wheel has palette 0 to go back to.
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(1).center());
    ASSERT_EQ(data.GetCurrentPaletteIndex(), 1);
    auto& widget = dynamic_cast<CPaletteIndexColorWidget&>(panel->GetGridWidget());
    const CRect cell = widget.GetPaletteGrid().GetCellRect(5);
    const CPoint offset = widget.GetPaletteGrid().GetHeaderOffset();
    QTest::mouseClick(&widget, Qt::LeftButton, {},
                      QPoint((cell.left + cell.right) / 2 + offset.x, (cell.top + cell.bottom) / 2 + offset.y));
    ASSERT_EQ(view.GetPaletteEditor()->GetEditedColorRecord().m_index, 5);
    CRuvo2Palette& typedFor = *data.GetPalette(1);
    CRuvo2Palette& other = *data.GetPalette(0);
    // Palette 0 may have a comment of its own at entry 5. It is kept for comparison, as it must
    // neither change with the wheel nor with the undo.
    const std::string otherBefore = other.GetComment(5);
    panel->GetCommentField().selectAll();
    QTest::keyClicks(&panel->GetCommentField(), QStringLiteral("ef"));
    ASSERT_TRUE(panel->GetCommentTimer().isActive());
    const QPointF at(tabs.width() / 2.0, tabs.height() / 2.0);
    // An angle of 120 is one notch of an ordinary wheel, turned away from the user. It takes the
    // edit palette from 1 to 0.
    QWheelEvent wheel(at, tabs.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&tabs, &wheel);
    ASSERT_EQ(data.GetCurrentPalette(), &other) << "the wheel moved the edit palette";
    QTest::qWait(2 * CPalettePanel::kCommentDelayMs);
    EXPECT_FALSE(panel->GetCommentTimer().isActive());
    // The text reaches palette 1 although palette 0 is current when the delay has passed.
    EXPECT_EQ(typedFor.GetComment(5), "ef");
    EXPECT_EQ(other.GetComment(5), otherBefore);
    // The palette change lies over the comment's one step.
    while (data.GetCurrentPalette() != &typedFor) ASSERT_TRUE(view.GetUndoRedoList().Undo());
    ASSERT_EQ(typedFor.GetComment(5), "ef");
    // With palette 1 current again, the comment is the next step to undo. One undo removes both
    // letters, so they were recorded together.
    ASSERT_TRUE(view.GetUndoRedoList().Undo());
    EXPECT_EQ(typedFor.GetComment(5), "");
    EXPECT_EQ(other.GetComment(5), otherBefore);
}

}  // namespace

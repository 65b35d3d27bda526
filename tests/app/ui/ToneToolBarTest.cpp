// The screen-tone bar on the real main frame: its View menu toggle, its
// buttons, the group box with its pattern rows, and a tone chosen on it
// masking what the pen draws.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "AppFixture.h"
#include "app/CMenuManager.h"
#include "app/CToneComboBox.h"
#include "app/CRuvo2ToolBar.h"
#include "app/CToneToolBar.h"
#include "controls/CCommandImageList.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "core/CommandState.h"
#include "core/PathFunctions.h"
#include "engine/CPaletteEditor.h"
#include "files/CSerializerImagePng.h"
#include "view/CImageTone.h"
#include "view/CImageTool.h"

namespace {

using apptest::AppFrameTest;

// Command numbers, as the actions carry them in data(). The sixteen pattern buttons follow one
// another from kFirstTone, so button 15 is 32983 + 15 = 32998.
constexpr int kToggle = 33053, kFreeCurve = 32889, kFirstTone = 32983, kFileSave = 57603;

class ToneToolBar : public AppFrameTest {
protected:
    // The image tone is one object shared by the whole process, so a tone, group or inversion
    // chosen in one test would be there in the next. It is replaced before and after each test,
    // and the static run-on-press switch is turned off again too.
    void SetUp() override { GetImageTone() = CImageTone(); }
    void TearDown() override {
        GetImageTone() = CImageTone();
        CRuvo2ToolBar::SetExecuteOnPress(false);
    }

    // Updates the menus before searching, so the enabled and checked states read from the result
    // are current; the tests therefore ask again after each change. Returns null when no menu has
    // the command.
    QAction* MenuAction(int id) {
        frame->UpdateMenus();
        for (QAction* top : frame->menuBar()->actions())
            if (top->menu())
                for (QAction* action : CommandActions(top->menu()))
                    if (action->data().toInt() == id) return action;
        return nullptr;
    }
    // Usable only after Start(), which makes the frame.
    CToneToolBar& Bar() { return *frame->GetToneToolBar(); }
    // Opens the group box with a click and walks its list with the arrow keys.
    void ChooseGroup(int group) {
        CToneComboBox* box = Bar().GetComboBox();
        const int from = box->currentIndex();
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([box] { return box->view()->isVisible(); }));
        // One key for each row between the two groups: from 0 to 1 is one Down, from 1 to 0 one
        // Up. If the group is already chosen no arrow key is sent, and Return just closes the
        // list.
        for (int i = from; i != group; i += group > from ? 1 : -1)
            QTest::keyClick(box->view(), group > from ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(box->view(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([box] { return !box->view()->isVisible(); }));
    }
    // Null when the bar lacks the command or shows it with something other than a tool button,
    // such as the group box.
    QToolButton* Button(int command) {
        QAction* action = Bar().GetAction(command);
        return action ? qobject_cast<QToolButton*>(Bar().widgetForAction(action)) : nullptr;
    }
    // The pattern rows an icon's drawing area has room for (at one pixel a cell).
    static int IconRows() {
        // The icon may be too low for a whole pattern. With room for 12 rows, IconCells and
        // PatternCells both give 12 * kPatternSize values, so the two lists stay equal in length
        // and can be compared directly.
        const CommandIconMetrics& metrics = GetCommandImageList().GetMetrics();
        return std::min(CImageTone::kPatternSize, metrics.cell.height() - metrics.top - metrics.bottom);
    }
    // Whether each cell of the drawing area of the button's icon is opaque.
    std::vector<bool> IconCells(int command) {
        const CommandIconMetrics& metrics = GetCommandImageList().GetMetrics();
        // Asked for at exactly the cell's size, so that the margins in metrics, which are pixels,
        // point at the drawing area.
        const QImage icon = Bar().GetAction(command)->icon().pixmap(metrics.cell).toImage();
        std::vector<bool> cells;
        for (int y = 0; y < IconRows(); ++y)
            for (int x = 0; x < CImageTone::kPatternSize; ++x)
                cells.push_back(qAlpha(icon.pixel(metrics.left + x, metrics.top + y)) != 0);
        return cells;
    }
    static std::vector<bool> PatternCells(int tone) {
        const uint8_t* pattern = GetImageTone().GetPattern(tone);
        // The pattern is stored row by row, so its first IconRows() rows are one unbroken run of
        // bytes. Each nonzero byte becomes true, in the same order in which IconCells reads the
        // icon.
        return std::vector<bool>(pattern, pattern + IconRows() * CImageTone::kPatternSize);
    }
};

TEST_F(ToneToolBar, TheViewMenuItemShowsAndHidesTheBarAndItsPlaceIsSaved) {
    Start();
    ASSERT_NE(frame->GetToneToolBar(), nullptr);
    EXPECT_TRUE(Bar().isHidden()) << "hidden at a first start";
    EXPECT_EQ(Bar().windowTitle(), QStringLiteral("トーンツールバー"));
    QAction* item = MenuAction(kToggle);
    ASSERT_NE(item, nullptr) << "the View menu's tool-bar popup has the toggle";
    EXPECT_TRUE(item->isEnabled());
    EXPECT_FALSE(item->isChecked());

    item->trigger();
    EXPECT_TRUE(Bar().isVisible());
    EXPECT_TRUE(MenuAction(kToggle)->isChecked());
    // Saved while the bar is visible and hidden only afterwards, so the visible bar at the end can
    // only come from the loaded state.
    frame->SaveBarState();
    ASSERT_TRUE(frame->SendCommand(kToggle));
    EXPECT_TRUE(Bar().isHidden());
    EXPECT_FALSE(MenuAction(kToggle)->isChecked());
    // The bar state file brings it back, as it does the other bars.
    frame->LoadBarState();
    EXPECT_TRUE(Bar().isVisible());
}

TEST_F(ToneToolBar, HoldsTheGroupBoxThePatternButtonsAndTheFourToneCommands) {
    Start();
    // Separators are noted as 0, so one comparison checks order and grouping together: the box, a
    // separator, 16 patterns, a separator and 4 commands, 23 entries in all.
    std::vector<int> layout;
    for (QAction* action : Bar().actions()) layout.push_back(action->isSeparator() ? 0 : action->data().toInt());
    std::vector<int> expected = {CToneComboBox::kControlId, 0};
    for (int k = 0; k < 16; ++k) expected.push_back(kFirstTone + k);
    expected.insert(expected.end(), {0, 32999, 33001, 33408, 33409});
    EXPECT_EQ(layout, expected);
    // The tip the button shows when the pointer asks for one.
    Bar().show();
    QApplication::processEvents();
    const auto tip = [&](int id) {
        QToolButton* button = Bar().GetButton(id);
        if (!button) return QString();
        const QPoint at = button->rect().center();
        // The event is sent straight to the button, so the test need not wait for the pointer to
        // rest there. A missing button gives an empty text, which fails the comparison.
        QHelpEvent help(QEvent::ToolTip, at, button->mapToGlobal(at));
        QApplication::sendEvent(button, &help);
        return QToolTip::text();
    };
    EXPECT_EQ(tip(kFirstTone + 5), QStringLiteral("トーン"));
    EXPECT_EQ(tip(33409), QStringLiteral("トーン開始位置の設定"));
    EXPECT_FALSE(Bar().GetAction(33409)->icon().isNull());

    // Group 0's patterns, off cells transparent.
    for (const int k : {0, 3, 15}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(IconCells(kFirstTone + k), PatternCells(k));
    }
}

TEST_F(ToneToolBar, GroupOneAndButtonThreeChooseToneNineteen) {
    Start({Document("a.ruv")});
    ASSERT_TRUE(frame->SendCommand(kToggle));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Bar()));
    CToneComboBox* box = Bar().GetComboBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(GetImageTone().GetCurrentTone(), 15);

    ChooseGroup(1);
    EXPECT_EQ(GetImageTone().GetGroup(), 1);
    // The buttons show patterns 16 to 31 at once; the tone stays until one is pressed.
    EXPECT_EQ(IconCells(kFirstTone + 3), PatternCells(19));
    EXPECT_EQ(GetImageTone().GetCurrentTone(), 15);

    QToolButton* three = Button(kFirstTone + 3);
    ASSERT_NE(three, nullptr);
    // A button's tone is the group times 16 plus its place in the row: 1 * 16 + 3 = 19.
    QTest::mouseClick(three, Qt::LeftButton);
    EXPECT_EQ(GetImageTone().GetCurrentTone(), 19);
    // The check marks are brought up to date by this call, so it has to come before they are read.
    frame->UpdateToolBars();
    EXPECT_TRUE(Bar().GetAction(kFirstTone + 3)->isChecked());
    EXPECT_FALSE(Bar().GetAction(kFirstTone + 4)->isChecked());

    // Back to group 0: the same button no longer shows the tone in use.
    ChooseGroup(0);
    frame->UpdateToolBars();
    // In group 0 this button stands for tone 3, while the tone in use is still 19, so it must not
    // look pressed.
    EXPECT_FALSE(Bar().GetAction(kFirstTone + 3)->isChecked());
    EXPECT_EQ(GetImageTone().GetCurrentTone(), 19);
    QTest::mouseClick(Button(32999), Qt::LeftButton);
    EXPECT_TRUE(GetImageTone().IsInverted());
}

// "Run on the press" is the program's own bars' click; the tone bar's
// buttons run when the button is released.
TEST_F(ToneToolBar, ItsButtonsRunOnTheReleaseAlsoWhenTheBarsRunOnThePress) {
    Start({Document("a.ruv")});
    ASSERT_TRUE(frame->SendCommand(kToggle));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Bar()));
    CRuvo2ToolBar::SetExecuteOnPress(true);
    QToolButton* three = Button(kFirstTone + 3);
    ASSERT_NE(three, nullptr);
    QTest::mousePress(three, Qt::LeftButton);
    EXPECT_EQ(GetImageTone().GetCurrentTone(), 15) << "nothing on the press";
    QTest::mouseRelease(three, Qt::LeftButton);
    // Group 0 is still chosen, so button 3 gives 0 * 16 + 3 = 3, which differs from the 15 seen
    // during the press.
    EXPECT_EQ(GetImageTone().GetCurrentTone(), 3);
}

TEST_F(ToneToolBar, TheGroupBoxListsEveryGroupWithItsPatterns) {
    Start();
    CToneComboBox* box = Bar().GetComboBox();
    ASSERT_EQ(box->count(), CImageTone::kGroupCount);
    for (int group = 0; group < box->count(); ++group) EXPECT_EQ(box->itemText(group), QString::number(group));
    EXPECT_EQ(CToneComboBox::ListWidth(), 356);
    EXPECT_GE(box->view()->minimumWidth(), 356);

    // Row 2 draws patterns 32 to 47 left to right, on cells black.
    QStyleOptionViewItem option;
    option.initFrom(box->view());
    // Replaces the state taken from the view, so the row is painted enabled but neither selected
    // nor focused.
    option.state = QStyle::State_Enabled;
    const QSize size = box->view()->itemDelegate()->sizeHint(option, box->model()->index(2, 0));
    EXPECT_EQ(size.height(), 28);
    option.rect = QRect(QPoint(0, 0), size);
    QImage row(size, QImage::Format_RGB32);
    // Red is neither black nor a likely result, so a pattern that was never painted shows up as a
    // mismatch at each of its on cells.
    row.fill(Qt::red);
    {
        QPainter painter(&row);
        box->view()->itemDelegate()->paint(&painter, option, box->model()->index(2, 0));
    }
    // The 16 rows are centred in the height of 28: (28 - 16) / 2 = 6, so they cover rows 6 to 21.
    const int top = (28 - 16) / 2;
    for (const int k : {0, 7, 15}) {
        SCOPED_TRACE(k);
        const uint8_t* pattern = GetImageTone().GetPattern(32 + k);
        int mismatches = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Patterns start 20 pixels apart from x = 32. The last one begins at 32 + 15 * 20
                // = 332 and ends before 348, within the list's width of 356.
                const QRgb pixel = row.pixel(32 + k * 20 + x, top + y);
                // Adds one when black and "cell on" disagree, in either direction. Counting first
                // gives one failure a pattern instead of up to 256.
                mismatches += (pixel == qRgb(0, 0, 0)) != (pattern[y * 16 + x] != 0);
            }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST_F(ToneToolBar, APenStrokeChangesOnlyThePixelsTheChosenToneLetsThrough) {
    Start({Document("a.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(frame->SendCommand(kToggle));
    ChooseGroup(1);
    QTest::mouseClick(Button(kFirstTone + 3), Qt::LeftButton);
    ASSERT_EQ(GetImageTone().GetCurrentTone(), 19);
    // A mixed pattern has cells of both sorts; with any other kind one of the two counts at the
    // end could not rise above 0.
    ASSERT_EQ(GetImageTone().GetPatternKind(19), IScreenTone::kKindMixed);

    CRuvo2View& view = window->GetView();
    const CLayer& layer = *view.GetData().GetPage(0)->GetLayer(0);
    // A copy, because layer refers to the live pixels that the stroke is about to change.
    const std::vector<uint8_t> before(layer.GetPixels(), layer.GetPixels() + layer.GetPixelBytes());
    ASSERT_TRUE(frame->SendCommand(kFreeCurve));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.GetTool()->GetToolIndex() == kToolDrawFreeCurve; }));
    view.GetPaletteEditor()->SetColorIndex(true, 1);
    QWidget* client = window->viewport();
    // Two passes over every row: the pen covers the whole image.
    QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, Cell(*window, 0, 0));
    for (int y = 0; y < layer.GetHeight(); ++y) {
        QTest::mouseMove(client, Cell(*window, layer.GetWidth() - 1, y));
        QTest::mouseMove(client, Cell(*window, 0, y));
    }
    QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, Cell(*window, 0, layer.GetHeight() - 1));
    QApplication::processEvents();

    const uint8_t* pattern = GetImageTone().GetPattern(19);
    int painted = 0, masked = 0;
    for (int y = 0; y < layer.GetHeight(); ++y)
        for (int x = 0; x < layer.GetWidth(); ++x) {
            const size_t at = size_t(y * layer.GetWidth() + x);
            // The pattern repeats every 16 pixels both ways, counted from the image's corner.
            // Pixel x = 18, y = 33 falls on column 2 of row 1, which is entry 1 * 16 + 2 = 18.
            if (pattern[(y % 16) * 16 + x % 16]) {
                painted += layer.GetPixels()[at] == 1;
            } else {
                EXPECT_EQ(layer.GetPixels()[at], before[at]) << x << "," << y;
                // Counts only blocked pixels that were not colour 1 before the stroke. On a pixel
                // that already had that colour, being masked and being painted look the same.
                masked += before[at] != 1;
            }
        }
    EXPECT_GT(painted, 0);
    EXPECT_GT(masked, 0);
}

// The tone image open as a document: saving it over its file rebuilds the
// buttons from what was saved.
TEST_F(ToneToolBar, SavingTheToneImageOverItsFileRebuildsTheButtons) {
    const std::string image = dir.File("tones.png");
    {
        CRuvo2Data data;
        ASSERT_TRUE(data.Create(CImageTone::kImageWidth, CImageTone::kImageHeight, 8, 2, 0, true));
        ASSERT_TRUE(CSerializerImagePng().Write(image, data));  // index 0: every cell on
    }
    const std::string config = MakeIniFolder(ProgramFolder(), GetWindowsUserName());
    // The folder and Tone.ini have to be there before Start(), since the bar loads its image while
    // the program starts. The stream would not create the folder itself.
    std::filesystem::create_directories(config);
    std::ofstream(config + "Tone.ini") << "[General]\nToneImage=" + image + "\n";
    Start({image});
    // Makes sure the buttons come from this file and not from the built-in patterns, or the save
    // below would have nothing to rebuild.
    ASSERT_EQ(Bar().GetLoadedImagePath(), image);
    const std::vector<bool> allOn(size_t(IconRows() * CImageTone::kPatternSize), true);
    ASSERT_EQ(IconCells(kFirstTone), allOn);

    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    CLayer& layer = *window->GetView().GetData().GetPage(0)->GetLayer(0);
    // Pattern 0's top-left corner off.
    layer.GetPixels()[0] = 1;
    // The pixel was written directly into the layer, past the document, so the change is marked
    // here by hand before the save.
    window->GetView().GetDocument().SetModifiedStep(true, 1);
    ASSERT_TRUE(frame->SendCommand(kFileSave));
    EXPECT_FALSE(GetImageTone().GetPattern(0)[0]);
    std::vector<bool> expected = allOn;
    // The first entry is row 0, column 0 of the icon's drawing area, the same cell as pixel 0 of
    // the image. The others must stay on, so a rebuild that shifted or blanked the pattern fails.
    expected[0] = false;
    EXPECT_EQ(IconCells(kFirstTone), expected);
}

}  // namespace

TEST_F(ToneToolBar, TheGroupBoxIsLiveOnlyWhileADocumentIsOpen) {
    Start();
    ASSERT_TRUE(frame->SendCommand(kToggle));
    frame->UpdateToolBars();
    EXPECT_FALSE(Bar().GetComboBox()->isEnabled());
    // Opened in the running program and not passed to Start(), so the same box is seen in both
    // states. Each check follows an UpdateToolBars() call, which is what brings the box's state up
    // to date.
    app->OpenDocumentFile(Document("a.ruv"));
    frame->UpdateToolBars();
    EXPECT_TRUE(Bar().GetComboBox()->isEnabled());
}

// The capture frame window's property dialogs, all delays and interpolation
// on the real frame: each reached as the user reaches it and each OK one undo
// step of the current capture document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "AppFixture.h"
#include "DroppedList.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureCellEdits.h"
#include "capture/ui/CCaptureBatchDlgs.h"
#include "capture/ui/CCaptureElementComboBox.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capture/ui/CCaptureListWnds.h"
#include "capture/ui/CCapturePropertyDlgs.h"
#include "capture/ui/CCapturePropertyPages.h"
#include "controls/CNumericEdit.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "core/CommandState.h"
#include "core/DelayUnit.h"
#include "layers/ui/CLayerComboBox.h"
#include "layers/ui/CPageComboBox.h"
#include "palette/ui/CPaletteComboBox.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"
#include "view/ui/CViewComboBox.h"

namespace {

using apptest::AppFrameTest;
using apptest::WithModal;

// Fixture that starts the real application frame without opening a file, shows the capture window
// and fills pattern 0 of the current capture document with frames of differing delays. The tests
// then send commands to dlg, or click its lists, and check the document along with its undo count.
// The helpers fetch the document, frame or command state afresh on each call.
class CapturePropertyCommands : public AppFrameTest {
protected:
    void SetUp() override {
        AppFrameTest::SetUp();
        Start();
        dlg = frame->GetCaptureFrameDlg();
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->IsOnScreen(); }));
        CCaptureData& data = dlg->GetCurrentData();
        CCapturePattern& pattern = *data.GetPattern(0);  // the new document's first pattern
        // The frames go straight into the pattern rather than through a command, so no undo step
        // is recorded and tests can expect exactly one step after one accepted dialog. Raw delays
        // run 600, 1200, 1800, 2400, 3000, all different.
        for (int f = 0; f < 5; ++f) {
            auto* added = new CCaptureFrame;
            pattern.AppendFrame(added);
            added->m_name = pattern.NextFrameName();
            added->SetDelayRaw(600 * (f + 1));
        }
        // The frames were added behind the window's back, so the pattern is selected and the lists
        // rebuilt before any test clicks a row or asks for a command's state.
        data.SelectPattern(0, false);
        dlg->RefreshAll();
    }
    CCaptureData& Data() { return dlg->GetCurrentData(); }
    // Dereferences without a check, so i must be an existing frame of pattern 0; the tests stay
    // within the 0 to 4 filled by SetUp.
    CCaptureFrame& Frame(int i) { return *Data().GetPattern(0)->GetFrame(i); }
    size_t Steps() { return Data().GetCommandList().GetUndoCount(); }
    bool Enabled(int id) {
        CDummyCmdUI ui(id);
        dlg->UpdateCommandUI(ui);
        return ui.m_enabled;
    }

    CCaptureFrameDlg* dlg = nullptr;
};

TEST_F(CapturePropertyCommands, AllDelaysSetEveryFrameInOneStep) {
    ASSERT_TRUE(Enabled(CCaptureFrameDlg::ID_DELAY_ALL));
    // Sets the unit before the dialog opens, because the default shown, the 7 typed and the delays
    // read back below are all in unit 1.
    Data().SetDelayUnit(1);
    ASSERT_TRUE(WithModal<CDelayAllDlg>(
        [](CDelayAllDlg& dialog) {
            EXPECT_EQ(dialog.GetDelay(), GetDefaultDelay(1));  // the delays differ
            // Selects the old text first so that the typed 7 replaces it instead of being added to
            // it.
            dialog.m_delay->selectAll();
            QTest::keyClicks(dialog.m_delay, "7");
            dialog.accept();
        },
        [&] { dlg->OnCommand(CCaptureFrameDlg::ID_DELAY_ALL); }));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Frame(i).GetDelay(1), 7);
    EXPECT_EQ(Steps(), 1u);
    // The changed document's tab gains a trailing " *"; waiting lets pending events run, so the
    // check does not depend on the title being updated at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->GetTabBar().tabText(0).endsWith(" *"); }));
    // The frame here is a temporary destroyed at the end of the statement, so only an effect of
    // the call outside that object can outlast it.
    CCaptureFrame().SetDelayRaw(500, true);
}

// The reference-point items switch the document's coordinate mode as one
// step and tick the mode in force.
TEST_F(CapturePropertyCommands, ReferencePointItemsSwitchTheCoordinateModeAsOneStep) {
    // True only when the item is both enabled and ticked, so a ticked but greyed item counts as
    // false.
    auto checked = [&](int id) {
        CDummyCmdUI ui(id);
        dlg->UpdateCommandUI(ui);
        return ui.m_enabled && ui.m_checked;
    };
    ASSERT_EQ(Data().GetCoordinateSystem().GetMode(), 0);
    EXPECT_TRUE(checked(CCaptureFrameDlg::ID_BASE_TOP_LEFT));
    const size_t before = Steps();
    dlg->OnCommand(CCaptureFrameDlg::ID_BASE_CENTER);
    EXPECT_EQ(Data().GetCoordinateSystem().GetMode(), 1);
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_TRUE(checked(CCaptureFrameDlg::ID_BASE_CENTER));
    EXPECT_FALSE(checked(CCaptureFrameDlg::ID_BASE_TOP_LEFT));
    // Undo goes directly to the command list; a single call must bring the mode from 1 back to 0.
    ASSERT_TRUE(Data().GetCommandList().Undo());
    EXPECT_EQ(Data().GetCoordinateSystem().GetMode(), 0);
}

TEST_F(CapturePropertyCommands, InterpolationFillsTheRangeChosenInTheDialog) {
    Frame(1).m_x.SetValue(0);
    Frame(4).m_x.SetValue(10);
    Data().GetPattern(0)->SelectFrame(1, false);
    // Adds frame 4 to the selection beside frame 1; the dialog's start and end pickers open on
    // these two, which sets the range to fill.
    Frame(4).SetSelected(true);
    ASSERT_TRUE(Enabled(CCaptureFrameDlg::ID_INTERPOLATE));
    ASSERT_TRUE(WithModal<CCaptureFrameInterpolateDlg>(
        [](CCaptureFrameInterpolateDlg& dialog) {
            EXPECT_EQ(dialog.m_startPicker->currentIndex(), 1);
            EXPECT_EQ(dialog.m_endPicker->currentIndex(), 4);
            dialog.m_xBox->setChecked(true);
            dialog.accept();
        },
        [&] { dlg->OnCommand(CCaptureFrameDlg::ID_INTERPOLATE); }));
    // From 0 at frame 1 to 10 at frame 4 there are three intervals: 10 * 1 / 3 gives 3 and 10 * 2
    // / 3 gives 6. Fractions are dropped, since rounding would make the second value 7.
    EXPECT_EQ(Frame(2).m_x.GetValue(), 3);
    EXPECT_EQ(Frame(3).m_x.GetValue(), 6);
    EXPECT_EQ(Steps(), 1u);
}

TEST_F(CapturePropertyCommands, DoubleClickOnAFrameOpensItsDialogAndOkIsOneStep) {
    CCaptureCustomListWnd& list = dlg->GetList(CaptureListKind::frame);
    QPoint row;
    // Finds the first frame's row without assuming a header height: it walks down at x = 10 until
    // the hit test reports item 0, then goes 2 pixels further to click inside the row rather than
    // on its edge.
    for (int y = 0; y < list.height() && row.isNull(); ++y)
        if (list.ItemFromPoint(CPoint(10, y)) == 0) row = QPoint(10, y + 2);
    ASSERT_FALSE(row.isNull());
    ASSERT_TRUE(WithModal<CCaptureFramePropertySingleDlg>(
        [](CCaptureFramePropertySingleDlg& dialog) {
            EXPECT_EQ(dialog.GetShownIndex(), 0);
            dialog.m_page->m_name->setText("Idle");
            dialog.accept();
        },
        [&] { QTest::mouseDClick(&list, Qt::LeftButton, Qt::NoModifier, row); }));
    EXPECT_EQ(Frame(0).m_name, "Idle");
    EXPECT_EQ(Steps(), 1u);
    EXPECT_EQ(list.GetCellText(0, int(CaptureFrameColumn::name)), QStringLiteral("Idle"));

    // A second selected frame makes the properties command open the multi-frame dialog instead of
    // the single one.
    Frame(2).SetSelected(true);
    // The properties command acts on the active list, so the frame list is made active here; the
    // part dialog test activates the part list for the same reason.
    dlg->GetDocuments().SetActiveCaptureList(CaptureListKind::frame);
    ASSERT_TRUE(WithModal<CCaptureFramePropertyMultiDlg>([](CCaptureFramePropertyMultiDlg& dialog) { dialog.accept(); },
                                                         [&] { dlg->OnCommand(CCaptureFrameDlg::ID_PROPERTIES); }));
    // Still 1, the step from the rename: accepting the dialog with nothing changed adds no step.
    EXPECT_EQ(Steps(), 1u);
}

// The part dialog offers the open images, the pages, layers and palettes of
// the part's image with their pictures, and a page chosen there becomes the part's page.
TEST_F(CapturePropertyCommands, PartDialogPicksPagesLayersAndPalettesByTheirPictures) {
    const std::string path = dir.File("two pages.ruv");
    {
        // The inner scope destroys this image once it is written, so the test works on the copy
        // the application loads from disk.
        CRuvo2Data data;
        ASSERT_TRUE(data.Create(16, 8, 8, 16, 0, true));
        ASSERT_TRUE(data.InsertNewPage(1, 16, 8));
        ASSERT_TRUE(CSerializerImageRuvo2().Write(path, data));
    }
    app->OpenDocumentFile(path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveWindow() != nullptr; }));
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Taking in switches the image view to the capture tool, checked next; without that the drag
    // would not cut out a part.
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_TAKE_IN));
    ASSERT_EQ(window->GetView().GetTool()->GetToolIndex(), kToolCaptureFrame);
    DragCells(*window, {1, 1}, {4, 4});
    const CCapturePattern* pattern = Data().GetCurrentPattern();
    ASSERT_NE(pattern, nullptr);
    // Keeps a reference to the frame made by the drag, so that its part can be compared again
    // after the dialog closes.
    CCaptureFrame& taken = *pattern->GetFrame(pattern->GetFrames().GetCurrentIndex());
    ASSERT_EQ(taken.GetPartCount(), 1);
    const CRuvo2Data& image = window->GetView().GetData();
    ASSERT_EQ(taken.GetPart(0)->GetSourcePage(), image.GetPage(0));
    dlg->GetDocuments().SetActiveCaptureList(CaptureListKind::part);
    // Counted after the take-in, so that whatever steps it recorded do not enter the comparison at
    // the end.
    const size_t before = Steps();

    ASSERT_TRUE(WithModal<CCapturePartPropertySingleDlg>(
        [&](CCapturePartPropertySingleDlg& dialog) {
            CCapturePartPropertySingleChild& page = *dialog.m_page;
            ASSERT_NE(dynamic_cast<CPageComboBox*>(page.m_page), nullptr);
            ASSERT_NE(dynamic_cast<CLayerComboBox*>(page.m_layer), nullptr);
            ASSERT_NE(dynamic_cast<CPaletteComboBox*>(page.m_palette), nullptr);
            auto* views = dynamic_cast<CViewComboBox*>(page.findChild<QComboBox*>(QStringLiteral("combo1066")));
            ASSERT_NE(views, nullptr) << "the image box is the view chooser";
            ASSERT_EQ(views->count(), 1);
            EXPECT_EQ(views->GetSelectedView(), &window->GetView());
            EXPECT_EQ(views->LabelOfEntry(0), QString::fromStdString(window->GetView().GetDocument().GetDisplayName()));
            ASSERT_EQ(page.m_page->count(), 2);
            EXPECT_EQ(page.m_page->currentIndex(), 0);
            EXPECT_EQ(DroppedItems(*page.m_page).at(1).pixelColor(1, 1), QColor(Qt::black)) << "a framed thumbnail";
            ASSERT_EQ(page.m_layer->count(), image.GetPage(0)->GetLayerCount());
            EXPECT_EQ(DroppedItems(*page.m_layer).at(0).pixelColor(1, 1), QColor(Qt::black)) << "a framed thumbnail";
            // The extra entry is the leading "未指定", which moves each palette down by one: palette
            // 0 is entry 1, the one whose picture is sampled below.
            ASSERT_EQ(page.m_palette->count(), 1 + image.GetPaletteCount());
            EXPECT_EQ(page.m_palette->itemText(0), QString::fromUtf8("未指定"));
            const uint8_t* first = image.GetPalette(0)->GetColor(0);
            // Palette bytes lie in blue, green, red order while QColor takes red first, hence the
            // indexes 2, 1, 0.
            EXPECT_EQ(DroppedItems(*page.m_palette).at(1).pixelColor(1, 1), QColor(first[2], first[1], first[0]))
                << "the miniature starts with the first colour";
            page.m_page->setCurrentIndex(1);
            // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test
            // sends it by hand to act as a pick with the mouse.
            emit page.m_page->activated(1);
            // The layer box is refilled for page 1 while the dialog is still open, before OK is
            // pressed.
            EXPECT_EQ(page.m_layer->count(), image.GetPage(1)->GetLayerCount());
            dialog.accept();
        },
        [&] { dlg->OnCommand(CCaptureFrameDlg::ID_PROPERTIES); }));
    EXPECT_EQ(taken.GetPart(0)->GetSourcePage(), image.GetPage(1));
    EXPECT_EQ(Steps(), before + 1);
}

}  // namespace

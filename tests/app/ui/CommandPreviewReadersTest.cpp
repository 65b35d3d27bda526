// A command's preview on the real frame (an effect dialog's, a palette
// effect's, the colour check's blinking): the backup tick that fires while it
// shows writes nothing and waits; after Cancel the next tick writes the
// picture itself, with "only when changed" on. The status bar's size follows
// a preview that resizes the page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>

#include "AppFixture.h"
#include "app/CMainFrame.h"
#include "controls/CNumericEdit.h"
#include "controls/CRuvo2StatusBar.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "core/CRuvo2Palette.h"
#include "core/CSerializerImageRuvo2.h"
#include "effects/ui/CImageEffectFilterDlgs.h"
#include "effects/ui/CImageEffectGeometryDlgs.h"
#include "engine/CPaletteEditor.h"
#include "palette/CPalettePanel.h"
#include "palette/ui/CColorCheckPositionDlg.h"
#include "palette/ui/CPaletteDlg.h"
#include "undo/ui/CValueSliderDlg.h"
#include "view/CBackupManager.h"
#include "view/CPositionImageWnd.h"
#include "view/CRuvo2View.h"
#include "view/ui/CPositionDlg.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

namespace fs = std::filesystem;

// What a backup must hold: the first layer, the size and the edit palette.
struct Picture {
    // Both vectors own their bytes, so a Picture stays valid after the document it was taken from
    // has changed or gone.
    std::vector<uint8_t> pixels, colors;
    int width = 0, height = 0;
    bool operator==(const Picture&) const = default;
};

// Reads page 0 alone and copies the edit palette as three bytes a colour, so 16 colours give 48
// bytes. A document without a page or a current palette must not be passed, as both pointers are
// used unchecked.
Picture PictureOf(const CRuvo2Data& data) {
    const CPage& page = *data.GetPage(0);
    const CRuvo2Palette& palette = *data.GetCurrentPalette();
    return {apptest::FirstLayerPixels(data),
            {palette.GetColors(), palette.GetColors() + 3 * palette.GetColorCount()},
            page.GetWidth(),
            page.GetHeight()};
}

// The using-declarations make the base's frame and OnModal public, because the free functions and
// the lambdas in the tables below reach them through a reference to the fixture.
class CommandPreviewReaders : public apptest::AppFrameTest {
public:
    using AppFrameTest::frame;
    using AppFrameTest::OnModal;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartWithSample(window));
        // The view's shell hands out its backup service through another type; the cast reaches the
        // concrete manager, whose settings and path the tests need.
        auto* manager = dynamic_cast<CBackupManager*>(View().GetShell().services.backups);
        ASSERT_NE(manager, nullptr);
        backups = manager;
        BackupSettings& settings = backups->GetSettings();
        settings.enabled = true;
        settings.dataChanged = true;
        settings.saveFolder = dir.File("backups");
        fs::create_directories(settings.saveFolder);
        // Asked for after the folder is set, so that the path is worked out from the same settings
        // the ticks use.
        backupPath = backups->GetBackupPath(View().GetDocument());
    }
    CRuvo2View& View() { return window->GetView(); }
    Picture Shown() { return PictureOf(View().GetData()); }
    // Calls the timer handler directly with the backup timer's id, so a tick falls at an exact
    // point, even inside a modal dialog, and no test waits for the interval.
    void Tick() { View().OnTimer(CBackupManager::kTimerId); }
    // Reads the file into a document of its own, so the comparison is with what is on disk and not
    // with the live data. A missing or unreadable file gives false and leaves picture as it was.
    bool Written(Picture& picture) {
        CRuvo2Data data;
        if (!fs::exists(backupPath) || !CSerializerImageRuvo2().Read(backupPath, data, false)) return false;
        picture = PictureOf(data);
        return true;
    }
    std::string SizePane() { return frame->GetStatusBar()->GetPaneText(2); }
    // Selecting everything first makes the typed text replace the old value: a field showing 10
    // becomes 4, not 104. A null edit ends only this helper, and the caller goes on.
    static void Type(CEditInt* edit, const QString& text) {
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    CRuvo2ViewWnd* window = nullptr;
    CBackupManager* backups = nullptr;
    std::string backupPath;
};

// One road: open the command's dialog, make it preview, tick, cancel.
struct Road {
    const char* name;
    int command;
    // Only arranges what happens once the dialog is up, so it has to be called before the command
    // is sent.
    std::function<void(CommandPreviewReaders&, const std::function<void()>& tick)> open;
};

// Dialog is named explicitly at each call, since it cannot be deduced from a lambda passed for a
// std::function.
template <typename Dialog>
void PreviewThenCancel(CommandPreviewReaders& t, std::function<void(Dialog&)> preview,
                       const std::function<void()>& tick) {
    // Captured by value: the handler runs when the command opens the dialog, after this function
    // has returned and its parameters are gone.
    t.OnModal<Dialog>([preview, tick](Dialog& dialog) {
        preview(dialog);
        tick();
        // Rejecting comes last, as the tick must meet the preview while it still shows; it also
        // ends the modal loop, so that SendCommand can return.
        dialog.reject();
    });
}

const Road kRoads[] = {
    {"モザイク", 33242,
     [](CommandPreviewReaders& t, const std::function<void()>& tick) {
         PreviewThenCancel<CImageEffectMosaicDlg>(
             t,
             [&t](CImageEffectMosaicDlg& dialog) {
                 CommandPreviewReaders::Type(dialog.Field(1002), "4");
                 QTest::mouseClick(dialog.Button(CEffectOptionDlg::kPreview), Qt::LeftButton);
             },
             tick);
     }},
    {"色相・輝度・彩度 補正", 33339,
     [](CommandPreviewReaders& t, const std::function<void()>& tick) {
         PreviewThenCancel<CValueSliderDlg>(
             t,
             [](CValueSliderDlg& dialog) {
                 CommandPreviewReaders::Type(dialog.Row(1).edit, "90");
                 QTest::mouseClick(dialog.PreviewButton(), Qt::LeftButton);
             },
             tick);
     }},
    {"拡大縮小", 33225,
     [](CommandPreviewReaders& t, const std::function<void()>& tick) {
         PreviewThenCancel<CImageEffectScalingDlg>(
             t,
             [&t](CImageEffectScalingDlg& dialog) {
                 CommandPreviewReaders::Type(dialog.Field(CImageEffectScalingDlg::kWidth), "48");
                 QTest::mouseClick(dialog.Button(CEffectOptionDlg::kPreview), Qt::LeftButton);
                 // The pane may follow the preview with a delay, so the check runs the event loop
                 // for up to two seconds and goes on as soon as the text matches. It stands before
                 // the tick, while the dialog is still open.
                 EXPECT_TRUE(QTest::qWaitFor([&] { return t.SizePane() == "48 x 32, 4Bit"; }, 2000))
                     << "the size pane during the preview: " << t.SizePane().c_str();
             },
             tick);
     }},
    {"色の使用場所を確認", 33335,
     [](CommandPreviewReaders& t, const std::function<void()>& tick) {
         PreviewThenCancel<CColorCheckPositionDlg>(
             t,
             [](CColorCheckPositionDlg& dialog) {
                 const uint8_t flash[3] = {1, 2, 3};
                 // The preview is brought on by a direct call here, not by a button. It must alter
                 // the pixels or the palette, or previewShown stays false.
                 dialog.GetCheck().Blink(flash);
             },
             tick);
     }},
};

// The parameter is an index into kRoads, which keeps the parameter printable and leaves the
// functions in the table.
class EveryCommandPreview : public CommandPreviewReaders, public ::testing::WithParamInterface<int> {};

TEST_P(EveryCommandPreview, TheBackupTickWaitsAndWritesThePictureAfterCancel) {
    const Road& road = kRoads[GetParam()];
    SCOPED_TRACE(road.name);
    const Picture before = Shown();
    const std::string size = SizePane();
    // Both start at the failing value, so a dialog that never opens, and so never runs the
    // callback, cannot pass the test.
    bool previewShown = false, writtenDuring = true;
    // The callback refers to locals of this test; that holds because the dialog opens and closes
    // within SendCommand below.
    road.open(*this, [&] {
        previewShown = !(Shown() == before);
        Tick();
        writtenDuring = fs::exists(backupPath);
    });
    ASSERT_TRUE(frame->SendCommand(road.command));
    EXPECT_TRUE(previewShown) << "the preview was in the document when the tick came";
    EXPECT_FALSE(writtenDuring) << "nothing of the preview is written";
    // Fatal, because the check of the backup further down compares with before and means nothing
    // if Cancel left a different picture.
    ASSERT_EQ(Shown(), before) << "cancelled";
    EXPECT_TRUE(QTest::qWaitFor([&] { return SizePane() == size; }, 2000)) << SizePane().c_str();

    Tick();
    Picture written;
    ASSERT_TRUE(Written(written)) << "the tick after the preview writes the picture";
    EXPECT_EQ(written, before);
}

// The navigator's free curve at zoom 4 from the image's corner.
CPositionDlg* Navigator(CommandPreviewReaders& t) {
    CPositionDlg* panel = t.frame->GetPositionDlg();
    // These are EXPECT checks since the ASSERT macros return without a value and cannot be used in
    // a function that returns a pointer.
    EXPECT_TRUE(t.frame->SendCommand(CPositionDlg::ID_VIEW_POSITION));
    EXPECT_TRUE(panel->OnCommand(CPositionDlg::ID_TOOL_FREE_CURVE));
    // Fixed zoom and scroll put the cells used by the strokes at known places in the pane,
    // whatever an earlier run left.
    panel->GetImageWnd().SetZoom(4, nullptr, false, false, true, false);
    panel->GetImageWnd().ScrollToImagePos(0, 0, true, false);
    return panel;
}

QPoint NavigatorCell(CPositionDlg& panel, int x, int y) {
    CRect cell(x, y, x + 1, y + 1);
    panel.GetImageWnd().ImageRectToClient(cell);
    // One pixel in from the corner, so the point lies inside the cell and not on the border with
    // its neighbour.
    return QPoint(cell.left + 1, cell.top + 1);
}

// A writer of the document; a live one is ticked half way, then ended by its
// release or its cancel.
struct DocumentWriter {
    const char* name;
    std::function<void(CommandPreviewReaders&)> begin;
    // Left empty by a writer that is finished when begin returns; the loop then skips its half-way
    // tick and its cancelled run.
    std::function<void(CommandPreviewReaders&, bool cancel)> end = {};
};

// After every tick the backup holds the document as its history names it,
// and once the writer is done nothing is left under way.
TEST_F(CommandPreviewReaders, TheBackupTickMeetsEveryWriterOfTheDocument) {
    const DocumentWriter writers[] = {
        {"navigator stroke",
         [](CommandPreviewReaders& t) {
             CPositionDlg* panel = Navigator(t);
             t.View().GetPaletteEditor()->SetColorIndex(true, 7);
             QTest::mousePress(panel->GetPane(), Qt::LeftButton, {}, NavigatorCell(*panel, 0, 0));
             // The left button stays down on return, which is what keeps the stroke live for the
             // half-way tick.
             QTest::mouseMove(panel->GetPane(), NavigatorCell(*panel, 20, 12));
         },
         [](CommandPreviewReaders& t, bool cancel) {
             CPositionDlg* panel = t.frame->GetPositionDlg();
             // The right press comes while the left button is still held, and that cancels the
             // stroke. Both buttons are then released, so the next run starts with none down.
             if (cancel) QTest::mousePress(panel->GetPane(), Qt::RightButton, {}, NavigatorCell(*panel, 20, 12));
             QTest::mouseRelease(panel->GetPane(), cancel ? Qt::RightButton : Qt::LeftButton, {},
                                 NavigatorCell(*panel, 20, 12));
             if (cancel) QTest::mouseRelease(panel->GetPane(), Qt::LeftButton, {}, NavigatorCell(*panel, 20, 12));
         }},
        {"a typed red value",
         [](CommandPreviewReaders&) {
             CPaletteDlg* dialog = CPaletteDlg::GetInstance();
             ASSERT_NE(dialog, nullptr);
             dialog->GetPanel().OnValueFieldChanged(0, 9);
         }},
    };
    // Three runs in all: the stroke released, the stroke cancelled and the typed value once.
    for (const DocumentWriter& writer : writers)
        for (const bool cancel : {false, true}) {
            if (!writer.end && cancel) continue;
            SCOPED_TRACE(std::string(writer.name) + (writer.end ? (cancel ? ", cancelled" : ", released") : ""));
            fs::remove(backupPath);
            // Undoing at the end of a run can bring back a history position already backed up.
            // Clearing the mark, like removing the file above, keeps an earlier run from deciding
            // this one.
            View().GetDocument().SetBackupMark(-1);
            const Picture before = Shown();
            const int32_t position = View().GetUndoRedoList().GetHistoryPosition();
            writer.begin(*this);
            ASSERT_NE(Shown(), before) << "written";
            if (writer.end) {
                Tick();
                Picture written;
                // The half-way tick may either wait or write; if it writes, the unfinished stroke
                // must not be in the file.
                if (Written(written)) {
                    EXPECT_EQ(written, before) << "half way the history names the picture before";
                }
                writer.end(*this, cancel);
            }
            EXPECT_FALSE(View().GetUndoRedoList().IsInterim());
            // One check for both endings: a cancelled writer must leave the history position where
            // it was, and a completed one must have moved it.
            EXPECT_EQ(View().GetUndoRedoList().GetHistoryPosition() == position, cancel);
            Tick();
            Picture written;
            // After a cancel the file may already stem from the half-way tick, as the history did
            // not move; after a release it has to hold the new picture.
            ASSERT_TRUE(Written(written)) << "the tick once the writer is done writes";
            EXPECT_EQ(written, Shown());
            if (cancel) {
                EXPECT_EQ(Shown(), before);
            }
            while (View().GetUndoRedoList().GetUndoCount() > 0) View().GetUndoRedoList().Undo();
        }
}

// The range excludes its end, so four roads give 0 to 3 and a road added to the table is run
// without a change here. The index serves as the test name because the road names are not plain
// ASCII; the trace shows them instead.
INSTANTIATE_TEST_SUITE_P(Roads, EveryCommandPreview, ::testing::Range(0, int(std::size(kRoads))),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

}  // namespace

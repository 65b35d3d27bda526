// An effect's live preview shows in the layer list's pictures while its
// dialog is open, and Cancel shows them as they were again.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "AppFixture.h"
#include "app/CMainFrame.h"
#include "effects/ui/CEffectOptionDlg.h"
#include "layers/ui/CLayerDlg.h"
#include "layers/ui/CLayerListWnd.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

constexpr int kMosaic = 33242, kShadow = 33661, kSelectAll = 32978;

// Counts the paint events of the widget it is installed on. The test sets the count back to zero
// before each step it wants to measure.
class PaintCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        // Returning false passes the event on, so the widget still paints as usual while it is
        // counted.
        return false;
    }
};

class EffectPreviewRows : public AppFrameTest {};

// Each effect's dialog previews once and is cancelled.
TEST_F(EffectPreviewRows, TheLayerListRedrawsWithThePreviewAndItsCancel) {
    CRuvo2ViewWnd* window = nullptr;
    // The helper's own ASSERTs end only the helper; this macro makes them end the test too, before
    // the window or frame is used.
    ASSERT_NO_FATAL_FAILURE(StartWithSample(window));
    CLayerDlg* panel = frame->GetLayerDlg();
    ASSERT_TRUE(frame->SendCommand(CLayerDlg::ID_VIEW_LAYER));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    // Works off the paints caused by showing the panel before counting starts.
    QApplication::processEvents();
    PaintCounter counter;
    // The list doesn't own the filter. Qt drops the filter from the list when the counter is
    // destroyed at the end of the test.
    panel->GetList().installEventFilter(&counter);
    // The shadow works on a selection: the whole image.
    for (const int effect : {kMosaic, kShadow}) {
        SCOPED_TRACE(effect);
        if (effect == kShadow) {
            ASSERT_TRUE(frame->SendCommand(kSelectAll));
        }
        QApplication::processEvents();
        // Stays at -1 if the dialog never opens, and the check for more than 0 then fails.
        int previewPaints = -1;
        OnModal<CEffectOptionDlg>([&](CEffectOptionDlg& dlg) {
            // The paints that come with the dialog's opening are handled first, so they can't be
            // taken for the preview's.
            QApplication::processEvents();
            if (effect == kMosaic) {
                dlg.SetFieldValue(1002, 4);
                dlg.SetFieldValue(1004, 4);
            }
            counter.count = 0;
            dlg.OnPreviewTimer();
            QApplication::processEvents();
            previewPaints = counter.count;
            // From here the count belongs to Cancel alone. It is read after the command has
            // returned and the waiting events have been handled.
            counter.count = 0;
            QTest::mouseClick(dlg.Button(CEffectOptionDlg::kCancel), Qt::LeftButton);
        });
        ASSERT_TRUE(frame->SendCommand(effect));
        QApplication::processEvents();
        EXPECT_GT(previewPaints, 0) << "the list kept the picture before the preview";
        EXPECT_GT(counter.count, 0) << "the list kept the preview's picture";
    }
}

}  // namespace

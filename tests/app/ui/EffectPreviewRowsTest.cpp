// An effect's live preview shows in the layer list's pictures while its
// dialog is open, and Cancel shows them as they were again.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "AppFixture.h"
#include "app/CMainFrame.h"
#include "effects/ui/CImageEffectFilterDlgs.h"
#include "layers/ui/CLayerDlg.h"
#include "layers/ui/CLayerListWnd.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

constexpr int kMosaic = 33242;

class PaintCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

class EffectPreviewRows : public AppFrameTest {};

TEST_F(EffectPreviewRows, TheLayerListRedrawsWithThePreviewAndItsCancel) {
    CRuvo2ViewWnd* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithSample(window));
    CLayerDlg* panel = frame->GetLayerDlg();
    ASSERT_TRUE(frame->SendCommand(CLayerDlg::ID_VIEW_LAYER));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    QApplication::processEvents();
    PaintCounter counter;
    panel->GetList().installEventFilter(&counter);
    int previewPaints = -1, cancelPaints = -1;
    OnModal<CImageEffectMosaicDlg>([&](CImageEffectMosaicDlg& dlg) {
        QApplication::processEvents();
        dlg.SetFieldValue(1002, 4);
        dlg.SetFieldValue(1004, 4);
        counter.count = 0;
        dlg.OnPreviewTimer();
        QApplication::processEvents();
        previewPaints = counter.count;
        counter.count = 0;
        QTest::mouseClick(dlg.Button(CEffectOptionDlg::kCancel), Qt::LeftButton);
    });
    ASSERT_TRUE(frame->SendCommand(kMosaic));
    QApplication::processEvents();
    cancelPaints = counter.count;
    EXPECT_GT(previewPaints, 0) << "the list kept the picture before the preview";
    EXPECT_GT(cancelPaints, 0) << "the list kept the preview's picture";
}

}  // namespace

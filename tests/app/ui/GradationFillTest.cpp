// The fill tool's gradation on the real frame: a shape chosen in the option
// bar's gradation list fills the clicked region with the gradation from the
// drawing colour to the background colour.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <set>

#include "AppFixture.h"
#include "app/CMainFrame.h"
#include "app/COptionBar.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
#include "core/ui/DialogFunctions.h"
#include "effects/CFillGradation.h"
#include "effects/ui/CGradationDlg.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "engine/EngineSettings.h"
#include "undo/CUndoRedoList.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/ImageToolFactory.h"
#include "view/OptionBarIds.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;
using namespace OptionBarIds;

// Adds nothing to the base; it only gives the tests below their own suite name.
class GradationFill : public AppFrameTest {};

TEST_F(GradationFill, ALinearShapeChosenInTheOptionBarFillsFromDrawToBackColour) {
    Start({Document("gradation.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CRuvo2View& view = window->GetView();
    CLayer& layer = *view.GetData().GetCurrentPage()->GetLayer(0);
    // With every pixel at 0 the layer is a single region, so one click fills all of it. Writing
    // the pixels directly makes no undo step, which is why exactly one is expected after the
    // click.
    std::fill(layer.GetPixels(), layer.GetPixels() + layer.GetPixelBytes(), 0);
    view.GetImageEditor()->ResetAll(false);
    // True selects the drawing colour and false the background colour. The gradation must
    // therefore run from index 1 in the top row to index 15 in the bottom row.
    view.GetPaletteEditor()->SetColorIndex(true, 1);
    view.GetPaletteEditor()->SetColorIndex(false, 15);

    ASSERT_TRUE(frame->SendCommand(CommandFromToolIndex(kToolDrawFill)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.GetTool()->GetToolIndex() == kToolDrawFill; }));
    QWidget* shapes = frame->GetOptionBar()->GetControl(kGradationCombo);
    ASSERT_TRUE(shapes->isVisibleTo(frame->GetOptionBar()));
    // Starting from kind 0 makes the result of a single Down key known: the next entry, kind 1.
    GetEngineSettings().gradationKind = 0;
    shapes->setFocus();
    QTest::keyClick(shapes, Qt::Key_Down);
    ASSERT_EQ(GetEngineSettings().gradationKind, 1) << "線形";

    QTest::mouseClick(window->viewport(), Qt::LeftButton, Qt::NoModifier, Cell(*window, 3, 3));
    QApplication::processEvents();
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), 1);
    const int w = layer.GetWidth(), h = layer.GetHeight();
    std::set<int> shades;
    for (int y = 0; y < h; ++y) {
        // Every pixel must equal the first one of its row, so the shade may change only from top
        // to bottom. One value per row is then enough for the set of shades.
        for (int x = 0; x < w; ++x) EXPECT_EQ(layer.GetPixels()[y * w + x], layer.GetPixels()[y * w]) << x << "," << y;
        shades.insert(layer.GetPixels()[y * w]);
    }
    EXPECT_EQ(layer.GetPixels()[0], 1) << "the drawing colour at the top";
    EXPECT_EQ(layer.GetPixels()[(h - 1) * w], 15) << "the background colour at the bottom";
    // The two end colours alone would give two shades; a third shows that there are steps between
    // them.
    EXPECT_GT(shades.size(), 2u);
    // The engine settings are shared by the whole process, so the kind is put back for the tests
    // that follow.
    GetEngineSettings().gradationKind = 0;
}

TEST_F(GradationFill, DetailsButtonEditsTheFillGradationAndItsShape) {
    Start({Document("gradation.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    CRuvo2View& view = window->GetView();
    ASSERT_TRUE(frame->SendCommand(CommandFromToolIndex(kToolDrawFill)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.GetTool()->GetToolIndex() == kToolDrawFill; }));
    auto* details = static_cast<QPushButton*>(frame->GetOptionBar()->GetControl(kGradationButton));
    QWidget* shapes = frame->GetOptionBar()->GetControl(kGradationCombo);
    GetEngineSettings().gradationKind = 0;
    shapes->setFocus();
    QTest::keyClick(shapes, Qt::Key_Down);
    ASSERT_EQ(GetEngineSettings().gradationKind, 1) << "線形";
    ASSERT_TRUE(details->isEnabled());

    bool offeredIndexSources = false;
    // Queued before the click because the details dialog is modal: the click does not return until
    // it closes, and the timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CGradationDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        offeredIndexSources = static_cast<QComboBox*>(GetDlgItem(dialog, 1062))->count() == 5;
        auto* shape = static_cast<QComboBox*>(GetDlgItem(dialog, 1085));
        // The dialog counts its shapes from the first real one, so its index 0 corresponds to kind
        // 1 in the option bar.
        EXPECT_EQ(shape->currentIndex(), 0) << "the option bar's shape";
        shape->setCurrentIndex(4);
        // Setting the index in code does not emit activated, which Qt sends only for a choice by
        // the user, so the test emits it itself.
        emit shape->activated(4);
        dialog->SetCentre(25, 75, true);
        QTest::mouseClick(GetDlgItem(dialog, 1), Qt::LeftButton);
    });
    QTest::mouseClick(details, Qt::LeftButton);
    EXPECT_TRUE(offeredIndexSources) << "an indexed document";
    EXPECT_EQ(GetEngineSettings().gradationKind, CImageGradationData::kRadial);
    EXPECT_EQ(GetFillGradation().GetData().XCenter, 25.0f);
    // The option bar has to follow what was chosen in the dialog. The kind is compared through the
    // entry's data, not its row number.
    EXPECT_EQ(static_cast<QComboBox*>(frame->GetOptionBar()->GetControl(kGradationCombo))->currentData().toInt(),
              int(CImageGradationData::kRadial));
    CImageGradationData stored;
    // Here false means reading. The object is new, so the 75 set in the dialog can only have come
    // from the file.
    stored.ExchangeIni(false, "Gradation", CIniFile("ImageTool\\DrawFill.ini"));
    EXPECT_EQ(stored.YCenter, 75.0f);
    GetEngineSettings().gradationKind = 0;
}

}  // namespace

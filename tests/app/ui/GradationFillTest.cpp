// The fill tool's gradation on the real frame: a shape chosen in the option
// bar's gradation list fills the clicked region with the gradation from the
// drawing colour to the background colour.
#include <gtest/gtest.h>

#include <QTest>
#include <set>

#include "AppFixture.h"
#include "app/CMainFrame.h"
#include "app/COptionBar.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Doc.h"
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

class GradationFill : public AppFrameTest {};

TEST_F(GradationFill, ALinearShapeChosenInTheOptionBarFillsFromDrawToBackColour) {
    Start({Document("gradation.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CRuvo2View& view = window->GetView();
    CLayer& layer = *view.GetData().GetCurrentPage()->GetLayer(0);
    std::fill(layer.GetPixels(), layer.GetPixels() + layer.GetPixelBytes(), 0);
    view.GetImageEditor()->ResetAll(false);
    view.GetPaletteEditor()->SetColorIndex(true, 1);
    view.GetPaletteEditor()->SetColorIndex(false, 15);

    ASSERT_TRUE(frame->SendCommand(CommandFromToolIndex(kToolDrawFill)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.GetTool()->GetToolIndex() == kToolDrawFill; }));
    QWidget* shapes = frame->GetOptionBar()->GetControl(kGradationCombo);
    ASSERT_TRUE(shapes->isVisibleTo(frame->GetOptionBar()));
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
        for (int x = 0; x < w; ++x) EXPECT_EQ(layer.GetPixels()[y * w + x], layer.GetPixels()[y * w]) << x << "," << y;
        shades.insert(layer.GetPixels()[y * w]);
    }
    EXPECT_EQ(layer.GetPixels()[0], 1) << "the drawing colour at the top";
    EXPECT_EQ(layer.GetPixels()[(h - 1) * w], 15) << "the background colour at the bottom";
    EXPECT_GT(shades.size(), 2u);
    GetEngineSettings().gradationKind = 0;
}

}  // namespace

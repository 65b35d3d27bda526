// Layers and pages through the real clipboard from the main menu of the real
// frame: copy, paste (enabled once the payload is there), undo; and the tool
// bars' page chooser following the pages.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include "AppFixture.h"
#include "app/CMainFrame.h"
#include "app/CToolBarManager.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "platform/CCmdUI.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

struct ItemState : CCmdUI {
    explicit ItemState(int id) : CCmdUI(id) {}
    void Enable(bool on) override { enabled = on; }
    bool enabled = false;
};

class LayerPageClipboardRoad : public AppFrameTest {
protected:
    bool Enabled(int id) {
        ItemState state(id);
        frame->GetRouter().Update(state);
        return state.enabled;
    }
};

TEST_F(LayerPageClipboardRoad, CopyAndPasteLayersAndPagesThenUndo) {
    Start({Document("clip.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    CRuvo2Data& data = window->GetView().GetData();
    const int layers = data.GetCurrentPage()->GetLayerCount();
    const std::string name = data.GetCurrentPage()->GetEditLayer()->GetName();

    ASSERT_TRUE(frame->SendCommand(34058));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Enabled(34059); }));
    EXPECT_FALSE(Enabled(34061));
    ASSERT_TRUE(frame->SendCommand(34059));
    ASSERT_EQ(data.GetCurrentPage()->GetLayerCount(), layers + 1);
    EXPECT_EQ(data.GetCurrentPage()->GetEditLayer()->GetName(), name);

    const int pages = data.GetPageCount();
    ASSERT_TRUE(frame->SendCommand(34060));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Enabled(34061); }));
    ASSERT_TRUE(frame->SendCommand(34061));
    ASSERT_EQ(data.GetPageCount(), pages + 1);
    EXPECT_EQ(data.GetCurrentPageIndex(), 1);
    EXPECT_EQ(data.GetCurrentPage()->GetLayerCount(), layers + 1);

    // Every page chooser of the tool bars lists the pages with the edit page chosen.
    int boxes = 0;
    for (QPointer<QComboBox>& box : CToolBarManager::Get().GetComboList(33424)) {
        if (!box) continue;
        ++boxes;
        EXPECT_EQ(box->count(), pages + 1);
        EXPECT_EQ(box->currentIndex(), 1);
        box->setCurrentIndex(0);
        emit box->activated(0);
        EXPECT_EQ(data.GetCurrentPageIndex(), 0);
    }
    EXPECT_GT(boxes, 0);

    // Undo walks back over the page change, the page paste and the layer paste.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(frame->SendCommand(57643));
    EXPECT_EQ(data.GetPageCount(), pages);
    EXPECT_EQ(data.GetCurrentPage()->GetLayerCount(), layers);
}

// The stamp's preview lives in the layer while the mouse is over the image:
// copying layers or pages takes it away first, so the copy holds the picture.
TEST_F(LayerPageClipboardRoad, ACopyHoldsNoToolPreview) {
    Start({Document("clip.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CRuvo2Data& data = window->GetView().GetData();
    const CLayer& original = *data.GetCurrentPage()->GetEditLayer();
    const std::vector<uint8_t> before(original.GetPixels(), original.GetPixels() + original.GetPixelBytes());
    ASSERT_TRUE(frame->SendCommand(33231));  // stamp the page
    ASSERT_EQ(window->GetView().GetTool()->GetToolIndex(), kToolStamp);
    for (const auto& [copy, paste] : {std::pair{34058, 34059}, std::pair{34060, 34061}}) {
        SCOPED_TRACE(copy);
        QTest::mouseMove(window->viewport(), Cell(*window, 12, 8));
        QTest::mouseMove(window->viewport(), Cell(*window, 13, 9));
        ASSERT_NE(std::vector<uint8_t>(original.GetPixels(), original.GetPixels() + original.GetPixelBytes()), before)
            << "the preview is in the layer";
        ASSERT_TRUE(frame->SendCommand(copy));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Enabled(paste); }));
        ASSERT_TRUE(frame->SendCommand(paste));
        const CLayer& pasted = *data.GetCurrentPage()->GetEditLayer();
        ASSERT_NE(&pasted, &original);
        EXPECT_EQ(std::vector<uint8_t>(pasted.GetPixels(), pasted.GetPixels() + pasted.GetPixelBytes()), before);
        ASSERT_TRUE(frame->SendCommand(57643));
        ASSERT_EQ(data.GetCurrentPage()->GetEditLayer(), &original);
    }
}

}  // namespace

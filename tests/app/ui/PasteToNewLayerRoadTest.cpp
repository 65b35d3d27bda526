// Paste to a new layer from the edit menu of the real frame, through the real
// clipboard: the copied image lands in a new layer above the edit layer as a
// floating selection, and undo takes the layer away.
#include <gtest/gtest.h>

#include <QTest>

#include "AppFixture.h"
#include "app/CMainFrame.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "layers/LayerPanelSettings.h"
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

class PasteToNewLayerRoad : public AppFrameTest {
protected:
    bool Enabled(int id) {
        ItemState state(id);
        frame->GetRouter().Update(state);
        return state.enabled;
    }
};

TEST_F(PasteToNewLayerRoad, CopyThenPasteToANewLayerThenUndo) {
    Start({Document("paste.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    CRuvo2View& view = window->GetView();
    CPage& page = *view.GetData().GetCurrentPage();
    const int layers = page.GetLayerCount();
    GetLayerPanelSettings().layerAddPlace = 1;  // above the edit layer
    const std::vector<uint8_t> pixels(page.GetEditLayer()->GetPixels(),
                                      page.GetEditLayer()->GetPixels() + page.GetEditLayer()->GetPixelBytes());

    ASSERT_TRUE(frame->SendCommand(57634));  // copy: the whole edit layer
    ASSERT_TRUE(QTest::qWaitFor([&] { return Enabled(33219); }));
    ASSERT_TRUE(frame->SendCommand(33219));
    ASSERT_EQ(page.GetLayerCount(), layers + 1);
    const CLayer& added = *page.GetEditLayer();
    EXPECT_EQ(page.GetEditLayerIndex(), 0);
    ASSERT_TRUE(added.GetSelection().HasMask());
    EXPECT_EQ(added.GetSelection().GetRect(), CRect(0, 0, page.GetWidth(), page.GetHeight()));
    EXPECT_EQ(std::vector<uint8_t>(added.GetPixels(), added.GetPixels() + added.GetPixelBytes()), pixels);

    ASSERT_TRUE(frame->SendCommand(57643));  // undo
    EXPECT_EQ(page.GetLayerCount(), layers);
    ASSERT_TRUE(frame->SendCommand(57644));  // redo
    EXPECT_EQ(page.GetLayerCount(), layers + 1);
    EXPECT_TRUE(page.GetEditLayer()->GetSelection().HasMask());
}

}  // namespace

// Layers and pages through the real clipboard from the main menu of the real
// frame: copy, paste (enabled once the payload is there), undo; and the tool
// bars' page chooser following the pages.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include "AppFixture.h"
#include "app/CMainFrame.h"
#include "app/CToolBarManager.h"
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

}  // namespace

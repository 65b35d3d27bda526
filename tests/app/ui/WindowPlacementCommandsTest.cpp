// The Window menu's remembered rectangle on the real frame: remembered only
// on Yes, restored onto the document window, and the initial placement kept
// in the window settings file.
#include <gtest/gtest.h>

#include <QTest>

#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "core/CIniFile.h"
#include "core/CommandState.h"

namespace {

using apptest::AppFrameTest;

class WindowPlacementCommands : public AppFrameTest {
protected:
    // Asks the frame's command handlers for the item's state and returns it by value, so each call
    // shows the state at that moment.
    CDummyCmdUI State(int id) {
        CDummyCmdUI ui(id);
        frame->GetCommands().OnUpdateCommand(ui);
        return ui;
    }
    // The rect starts empty and false asks for loading, so an absent entry comes back as an empty
    // rect.
    CRect StoredRect() {
        CRect rect;
        CIniFile(frame->GetWindowIniName()).ExchangeRect(false, "SaveWindowRect", rect);
        return rect;
    }
};

TEST_F(WindowPlacementCommands, RememberOnYesThenRestoreAndChooseTheInitialPlacement) {
    Start({Document("win.ruv")});
    CChildFrame* child = frame->GetActiveFrame();
    ASSERT_NE(child, nullptr);
    child->showNormal();
    child->setGeometry(12, 18, 220, 160);
    EXPECT_FALSE(State(34063).m_enabled) << "nothing remembered yet";

    host.Answer(IDNO);
    ASSERT_TRUE(frame->SendCommand(34062));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "現在のウィンドウ位置・サイズを記憶します。\nよろしいですか？");
    EXPECT_TRUE(StoredRect().IsRectEmpty()) << "No stores nothing";

    host.Answer(IDYES);
    ASSERT_TRUE(frame->SendCommand(34062));
    // CRect holds edges, not a size: 12 + 220 = 232 and 18 + 160 = 178.
    EXPECT_EQ(StoredRect(), CRect(12, 18, 232, 178));
    ASSERT_TRUE(State(34063).m_enabled);

    // Moved away first, so that the restore has a visible effect.
    child->setGeometry(40, 50, 300, 200);
    ASSERT_TRUE(frame->SendCommand(34063));
    EXPECT_EQ(child->geometry(), QRect(12, 18, 220, 160));

    // The two placement items act as a pair: choosing 34066 unticks 34065.
    EXPECT_TRUE(State(34065).m_checked);
    ASSERT_TRUE(frame->SendCommand(34066));
    EXPECT_TRUE(State(34066).m_checked);
    EXPECT_FALSE(State(34065).m_checked);
    // The fallback -1 tells a missing entry from a stored 0.
    EXPECT_EQ(CIniFile(frame->GetWindowIniName()).GetInt("General", "InitWindowRect", -1), 1);
}

}  // namespace

// The palette panel's used-colour commands reached through the main frame
// while a view has the focus: the search with its target dialog, removing
// the selection it made, and the check dialog's enabled state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "AppFixture.h"
#include "core/CColorSelection.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/CommandState.h"
#include "palette/ui/CColorSearchUseColorTargetDlg.h"
#include "undo/CUndoRedoList.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

bool Enabled(CRuvo2View& view, int id) {
    CDummyCmdUI ui(id);
    return view.OnUpdateCommand(ui) && ui.m_enabled;
}

TEST_F(AppFrameTest, UsedColourSelectionAndItsRemovalRunThroughTheFrame) {
    Start({Document("sample.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    CRuvo2View& view = window->GetView();
    ASSERT_LE(view.GetData().GetBitDepth(), 8);
    for (int id : {33295, 33296, 33549, 33335, 32851, 33297, 34033}) EXPECT_TRUE(view.HasCommand(id)) << id;
    EXPECT_TRUE(Enabled(view, 33335));
    EXPECT_FALSE(Enabled(view, 32851)) << "no colour selection yet";

    // Answers the target dialog if it shows (it may close at once).
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<CColorSearchUseColorTargetDlg*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    const int rows = view.GetUndoRedoList().GetUndoCount();
    ASSERT_TRUE(frame->SendCommand(33295));
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), rows + 1);
    const CColorSelection* selection = view.GetData().GetCurrentPalette()->GetColorSelection();
    ASSERT_TRUE(selection && selection->HasFlags()) << "a drawn document uses some colour";
    EXPECT_TRUE(Enabled(view, 32851));
    ASSERT_TRUE(frame->SendCommand(32851));
    EXPECT_FALSE(selection->HasFlags());
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), rows + 2);
}

}  // namespace

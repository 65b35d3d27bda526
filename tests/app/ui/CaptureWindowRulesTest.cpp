// Rules of the capture windows that the running program shows: Up and Down at
// a list's end pass the key on when "UDKeyLoop" is off; the capture-group
// window's file dialogs belong to it, as the row-colour chooser belongs to the
// window it was asked from; the destination items of both windows and the
// capture-group window's properties item follow their enable rules.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <vector>

#include "AppFixture.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePattern.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capture/ui/CCaptureListWnds.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "capturegroup/ui/CCaptureGroupListWnds.h"
#include "controls/CChooseColorByScrollBarDlg.h"
#include "core/CIniFile.h"
#include "core/CommandState.h"
#include "files/ui/CRuvo2FileDialog.h"
#include "layers/ui/CLayerDlg.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

// The first id goes straight to the layer panel's OnCommand, the other two through the frame.
// kHideAllPanels works as a switch here: sent once it hides the floating windows, sent again it
// brings them back.
constexpr int kLayerColorOther = 33968, kPageColorOther = 33974, kHideAllPanels = 32955;

// Each test starts the frame with one document, and the tests that need captured content get it
// from TakeIn with a real drag on the view. State asks a window for an item's enabled and checked
// flags without opening a menu. Recorder takes the place of the player keys, so a test can see
// which key presses a list gave up.
class CaptureWindowRules : public AppFrameTest {
protected:
    // Shows the window, starts its take-in command and drags from cell (2, 3) to cell (9, 7) on
    // the active view. An ASSERT leaves only this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well. The take-in stays on afterwards; a caller that
    // wants it over sends the end command itself.
    void TakeIn(CFloatingWnd& window, int viewCommand, int takeIn, int tool) {
        CRuvo2ViewWnd* view = ActiveWindow();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        ASSERT_TRUE(frame->SendCommand(viewCommand));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.IsOnScreen(); }));
        ASSERT_TRUE(window.OnCommand(takeIn));
        // The tool is checked before the drag, since with another tool the same mouse moves would
        // do something else to the document and the later checks would fail far from the cause.
        ASSERT_EQ(view->GetView().GetTool()->GetToolIndex(), tool);
        DragCells(*view, {2, 3}, {9, 7});
    }
    // The flags are filled in by the window's own UpdateCommandUI and returned by value, so a
    // result is a snapshot: ask again after every change.
    static CDummyCmdUI State(CFloatingWnd& window, int id) {
        CDummyCmdUI ui(id);
        window.UpdateCommandUI(ui);
        return ui;
    }
    // The keys the window passed on to the player keys, as a press of key on list.
    std::vector<int> passed;
    // The returned function keeps a pointer to the fixture and may be called only while the test
    // object lives. Both windows' recorders write to the same list, which is why the test clears
    // it between steps.
    std::function<bool(const QKeyEvent&)> Recorder() {
        return [this](const QKeyEvent& event) {
            passed.push_back(event.key());
            return true;
        };
    }
};

// One drag makes one frame, so the current frame is the first and the last at once and neither key
// has anywhere to go. A second frame then gives Down a target, and the key must stay in the list.
TEST_F(CaptureWindowRules, UpAndDownAtAListsEndArePassedOnWithoutTheLoop) {
    Start({Document("sprites.ruv")});
    CCaptureFrameDlg* capture = frame->GetCaptureFrameDlg();
    ASSERT_NO_FATAL_FAILURE(
        TakeIn(*capture, CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME, CCaptureFrameDlg::ID_TAKE_IN, kToolCaptureFrame));
    capture->OnCommand(CCaptureFrameDlg::ID_TAKE_IN_END);
    CCaptureCustomListWnd& frames = capture->GetList(CaptureListKind::frame);
    // The active list is changed in the data and not by a click, so RefreshAll follows to bring
    // the window into line before the keys are pressed.
    capture->GetDocuments().SetActiveCaptureList(CaptureListKind::frame);
    capture->RefreshAll();
    capture->SetPlayerKeys(Recorder());
    QTest::keyClick(&frames, Qt::Key_Down);
    QTest::keyClick(&frames, Qt::Key_Up);
    EXPECT_EQ(passed, (std::vector<int>{Qt::Key_Down, Qt::Key_Up})) << "one frame: both ends";

    // Inside the list the key moves the current element and goes no further.
    CCapturePattern& pattern = *capture->GetCurrentData().GetCurrentPattern();
    pattern.AppendFrame(new CCaptureFrame);
    // Set by hand so that Down has to move the index from 0 to 1, whatever appending a frame did
    // to it.
    pattern.GetFrames().SetCurrentIndex(0);
    capture->RefreshAll();
    // Drops the two keys recorded above, so that the empty check below speaks for this press
    // alone.
    passed.clear();
    QTest::keyClick(&frames, Qt::Key_Down);
    EXPECT_EQ(pattern.GetFrames().GetCurrentIndex(), 1);
    EXPECT_TRUE(passed.empty());

    // The capture-group window's lists do the same.
    CCaptureGroupFrameDlg* groups = CCaptureGroupFrameDlg::GetInstance();
    ASSERT_NO_FATAL_FAILURE(TakeIn(*groups, CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME,
                                   CCaptureGroupFrameDlg::ID_TAKE_IN, kToolCaptureGroupFrame));
    groups->SetPlayerKeys(Recorder());
    passed.clear();
    CCaptureGroupListWnd& parts = groups->GetList(CaptureGroupListKind::part);
    // A click 5 pixels above the lower edge makes the part list the active one, as the next line
    // confirms. With a single part Down is then at the end at once.
    QTest::mouseClick(&parts, Qt::LeftButton, Qt::NoModifier, QPoint(5, parts.height() - 5));
    ASSERT_EQ(groups->GetActiveList().GetKind(), CaptureGroupListKind::part);
    QTest::keyClick(&parts, Qt::Key_Down);
    EXPECT_EQ(passed, std::vector<int>{Qt::Key_Down});
}

TEST_F(CaptureWindowRules, TheGroupWindowsFileDialogsBelongToIt) {
    Start({Document("sprites.ruv")});
    CCaptureGroupFrameDlg* groups = CCaptureGroupFrameDlg::GetInstance();
    ASSERT_TRUE(frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME));
    ASSERT_TRUE(QTest::qWaitFor([&] { return groups->IsOnScreen(); }));
    for (int command : {CCaptureGroupFrameDlg::ID_OPEN, CCaptureGroupFrameDlg::ID_SAVE_AS}) {
        // Declared anew for each command: if one of them opened no dialog, the pointer would stay
        // null and the check would fail instead of passing on the previous owner.
        QWidget* owner = nullptr;
        // The handler has to be in place before the command is sent, because the dialog is modal
        // and OnCommand comes back only once it is closed. The parent is noted while the dialog
        // exists, and reject ends it without choosing a file.
        OnModal<CRuvo2FileDialog>([&](CRuvo2FileDialog& dialog) {
            owner = dialog.parentWidget();
            dialog.reject();
        });
        groups->OnCommand(command);
        EXPECT_EQ(owner, groups) << command;
    }
    // The capture frame window keeps its own.
    CCaptureFrameDlg* capture = frame->GetCaptureFrameDlg();
    QWidget* owner = nullptr;
    OnModal<CRuvo2FileDialog>([&](CRuvo2FileDialog& dialog) {
        owner = dialog.parentWidget();
        dialog.reject();
    });
    capture->OnCommand(CCaptureFrameDlg::ID_OPEN);
    EXPECT_EQ(owner, capture);
}

// The row-colour chooser opens over the window it was asked from.
TEST_F(CaptureWindowRules, TheRowColourChooserBelongsToTheWindowThatAsked) {
    Start({Document("sprites.ruv")});
    QWidget* owner = nullptr;
    // Prepares for one chooser and forgets the last owner, so it must be called again before each
    // command.
    const auto chooser = [&] {
        owner = nullptr;
        OnModal<CChooseColorByScrollBarDlg>([&](CChooseColorByScrollBarDlg& dialog) {
            owner = dialog.parentWidget();
            dialog.reject();
        });
    };
    chooser();
    ASSERT_TRUE(frame->SendCommand(kPageColorOther));
    EXPECT_EQ(owner, frame) << "from the main menu";

    CLayerDlg* layers = frame->GetLayerDlg();
    ASSERT_NE(layers, nullptr);
    layers->ShowFloatingWindow(true, false);
    layers->activateWindow();
    // The command is sent only when the panel really is the active window, as it would be for a
    // user working in it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(layers));
    chooser();
    layers->OnCommand(kLayerColorOther);
    EXPECT_EQ(owner, layers) << "from the layer panel";
}

TEST_F(CaptureWindowRules, TheGroupWindowsDestinationAndPropertiesItemsFollowTheirRules) {
    Start({Document("sprites.ruv")});
    CCaptureGroupFrameDlg* groups = CCaptureGroupFrameDlg::GetInstance();
    ASSERT_NO_FATAL_FAILURE(TakeIn(*groups, CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME,
                                   CCaptureGroupFrameDlg::ID_TAKE_IN, kToolCaptureGroupFrame));
    groups->OnCommand(CCaptureGroupFrameDlg::ID_TAKE_IN_END);
    EXPECT_TRUE(State(*groups, CCaptureGroupFrameDlg::ID_SHOW_DEST).m_enabled);
    EXPECT_TRUE(State(*groups, CCaptureGroupFrameDlg::ID_PROPERTY).m_enabled);

    // Parts but none selected, not even a current one: no properties.
    CCaptureGroupGroup& group = *groups->GetDocuments().GetCurrentGroupData()->GetGroup(0);
    ASSERT_EQ(group.GetPartCount(), 1);
    CCaptureGroupListWnd& parts = groups->GetList(CaptureGroupListKind::part);
    QTest::mouseClick(&parts, Qt::LeftButton, Qt::NoModifier, QPoint(5, parts.height() - 5));
    ASSERT_EQ(groups->GetActiveList().GetKind(), CaptureGroupListKind::part);
    // Deselecting is not enough for this case: a current part can remain without being selected,
    // so it is cleared too before the window is refreshed.
    group.GetParts().DeselectAll();
    group.GetParts().ClearCurrent();
    groups->RefreshAll();
    EXPECT_FALSE(State(*groups, CCaptureGroupFrameDlg::ID_PROPERTY).m_enabled);

    // With the floating windows hidden the destination item is grey.
    ASSERT_TRUE(frame->SendCommand(kHideAllPanels));
    EXPECT_FALSE(State(*groups, CCaptureGroupFrameDlg::ID_SHOW_DEST).m_enabled);
    ASSERT_TRUE(frame->SendCommand(kHideAllPanels));
    EXPECT_TRUE(State(*groups, CCaptureGroupFrameDlg::ID_SHOW_DEST).m_enabled);
}

// The capture frame window's destination item follows the floating windows' rule too.
TEST_F(CaptureWindowRules, TheCaptureWindowsDestinationItemIsGreyWhileThePanelsAreHidden) {
    Start({Document("sprites.ruv")});
    CCaptureFrameDlg* capture = frame->GetCaptureFrameDlg();
    // Nothing is taken in here: the destination item is expected to be enabled without any
    // captured part, and unchecked until its command is sent.
    ASSERT_TRUE(frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
    ASSERT_TRUE(QTest::qWaitFor([&] { return capture->IsOnScreen(); }));
    EXPECT_TRUE(State(*capture, CCaptureFrameDlg::ID_SHOW_DEST).m_enabled);
    EXPECT_FALSE(State(*capture, CCaptureFrameDlg::ID_SHOW_DEST).m_checked);
    ASSERT_TRUE(capture->OnCommand(CCaptureFrameDlg::ID_SHOW_DEST));
    EXPECT_TRUE(State(*capture, CCaptureFrameDlg::ID_SHOW_DEST).m_checked);

    ASSERT_TRUE(frame->SendCommand(kHideAllPanels));
    // One snapshot serves both checks: hiding the panels changes the enabled flag but leaves the
    // checked flag as it was.
    const CDummyCmdUI hidden = State(*capture, CCaptureFrameDlg::ID_SHOW_DEST);
    EXPECT_FALSE(hidden.m_enabled);
    EXPECT_TRUE(hidden.m_checked) << "still switched on";
    ASSERT_TRUE(frame->SendCommand(kHideAllPanels));
    EXPECT_TRUE(State(*capture, CCaptureFrameDlg::ID_SHOW_DEST).m_enabled);
}

}  // namespace

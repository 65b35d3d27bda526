// The pointer resting on a tool-bar button or box shows its command's prompt
// in the frame's message pane, on every bar: the frame's, the tone bar,
// a panel's and the file dialog's, docked or floating, and on the boxes a
// window puts on its bar after making it; leaving it gives the pane its
// idle message back.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include "AppFixture.h"
#include "app/CMDIClientWnd.h"
#include "app/CRuvo2ToolBar.h"
#include "app/CToneToolBar.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "capturegroup/ui/CCaptureGroupListWnds.h"
#include "controls/CRuvo2StatusBar.h"
#include "core/CIniFile.h"
#include "core/CommandState.h"
#include "core/ui/DialogFunctions.h"
#include "files/ui/CRuvo2FileDialog.h"
#include "layers/ui/CLayerDlg.h"
#include "layers/ui/CImageTipPaletteDlg.h"
#include "layers/ui/CLayerListWnd.h"
#include "view/ui/CViewComboBox.h"

namespace {

using apptest::AppFrameTest;
using apptest::FloatByHandle;

constexpr int kMainBar = 0, kEditBar = 1, kLayerBar = 2;
constexpr int kNew = 57600, kFreeCurve = 32889, kAddLayer = 33064, kEditLayerBox = 33326, kFileOpen = 57601;
constexpr int kToneBank = 33000, kFirstTone = 32983, kToneInvert = 32999, kViewBox = 33330, kPageBox = 33424;
constexpr const char* kIdle = "レディ";

class ToolBarPrompts : public AppFrameTest {
protected:
    std::string Pane() const { return frame->GetStatusBar()->GetPaneText(0); }
    // The widget of command id on the bar: a button or a box.
    static QWidget* Item(QToolBar* bar, int id) {
        for (QAction* action : bar->actions())
            if (action->data().toInt() == id) return bar->widgetForAction(action);
        return nullptr;
    }
    // The pointer onto the middle of widget, through its own window (a panel
    // and a dialog lie over the frame on this platform's screen).
    static void MoveOnto(QWidget* widget) {
        QWindow* window = widget->window()->windowHandle();
        QTest::mouseMove(window, window->mapFromGlobal(widget->mapToGlobal(widget->rect().center())));
    }
    // Rests on the bar's item of id, then moves to away; what the pane showed on it.
    std::string Hover(QToolBar* bar, int id, QWidget* away) {
        QWidget* item = Item(bar, id);
        EXPECT_NE(item, nullptr) << id;
        if (!item) return {};
        MoveOnto(away);
        SetStatusText("x", 0);
        MoveOnto(item);
        const std::string shown = Pane();
        MoveOnto(away);
        EXPECT_EQ(Pane(), kIdle) << id << ": the pane once the pointer left";
        return shown;
    }
};

TEST_F(ToolBarPrompts, TheFramesBarsAndAPanelsBarShowTheirCommandsPrompts) {
    Start();
    QWidget* area = frame->GetClient();
    CRuvo2ToolBar* layers = frame->GetToolBar(kLayerBar);
    layers->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    EXPECT_EQ(Hover(frame->GetToolBar(kMainBar), kNew, area), "新規に画像を作成します。");
    EXPECT_EQ(Hover(frame->GetToolBar(kEditBar), kFreeCurve, area), "左ドラッグで自由曲線を描画します。");
    EXPECT_EQ(Hover(layers, kEditLayerBox, area), "編集レイヤを切り替えます。") << "a box of a bar";

    ASSERT_TRUE(frame->SendCommand(CLayerDlg::ID_VIEW_LAYER));
    CLayerDlg* panel = frame->GetLayerDlg();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    EXPECT_EQ(Hover(panel->GetToolBar(), kAddLayer, &panel->GetList()), "新しいレイヤを追加します。");
}

TEST_F(ToolBarPrompts, TheFileDialogsBarShowsItsCommandsPrompts) {
    Start();
    CIniFile("Dialog\\File\\ImageOpen.ini").WriteItemIDList({}, "PIDLSize", "PIDL", CItemIDList(dir.File("")));
    bool checked = false;
    OnModal<CRuvo2FileDialog>([&](CRuvo2FileDialog& dialog) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* bar = qobject_cast<QToolBar*>(GetDlgItem(&dialog, 59392));
        ASSERT_NE(bar, nullptr);
        QWidget* list = dialog.GetFileList()->GetView();
        for (const int id : {CRuvo2FileDialog::kBack, CRuvo2FileDialog::kUp, CRuvo2FileDialog::kDesktop})
            EXPECT_EQ(Hover(bar, id, list), GetCommandPrompt(id)) << id;
        EXPECT_FALSE(GetCommandPrompt(CRuvo2FileDialog::kUp).empty());
        checked = true;
        dialog.reject();
    });
    frame->SendCommand(kFileOpen);
    EXPECT_TRUE(checked);
}

TEST_F(ToolBarPrompts, TheToneBarsButtonsAndBoxShowTheirPromptsDockedAndFloating) {
    Start({Document("a.ruv")});
    CToneToolBar* tone = frame->GetToneToolBar();
    tone->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    QWidget* area = frame->GetClient();
    const std::pair<int, const char*> items[] = {
        {kToneBank, "トーンバンクを切り替えます。"},
        {kFirstTone, "トーンを使用して描画します。"},
        {kToneInvert, "トーンのイメージを反転します。"},
    };
    for (const bool floating : {false, true}) {
        SCOPED_TRACE(floating ? "floating" : "docked");
        if (floating) {
            ASSERT_NO_FATAL_FAILURE(FloatByHandle(*frame, *tone));
            ASSERT_TRUE(tone->isFloating());
            ASSERT_TRUE(QTest::qWaitForWindowExposed(tone));
        }
        for (const auto& [id, prompt] : items) EXPECT_EQ(Hover(tone, id, area), prompt) << id;
    }
}

// The image selector of the capture-group window and the chip palette
// dialog's image and page boxes join their bars after the buttons.
TEST_F(ToolBarPrompts, BoxesPutOnABarAfterItsButtonsShowTheirPrompts) {
    CRuvo2ViewWnd* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWith({Document("a.ruv")}, window));
    CCaptureGroupFrameDlg* group = CCaptureGroupFrameDlg::GetInstance();
    ASSERT_TRUE(frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME));
    ASSERT_TRUE(QTest::qWaitFor([&] { return group->IsOnScreen(); }));
    group->SetMode(false);
    QApplication::processEvents();
    CViewComboBox* selector = group->GetSourceSelector();
    ASSERT_NE(selector, nullptr);
    ASSERT_TRUE(selector->isVisible());
    auto* groupBar = qobject_cast<QToolBar*>(selector->parentWidget());
    ASSERT_NE(groupBar, nullptr);
    EXPECT_EQ(Hover(groupBar, kViewBox, &group->GetList(CaptureGroupListKind::group)), GetCommandPrompt(kViewBox));
    group->hide();

    CRuvo2Data& data = window->GetView().GetData();
    data.SetChipMode(true);
    data.SetChipSize(8, 8);
    data.GetCurrentPage()->BuildChipMap(8, 8);
    CImageTipPaletteDlg chips(window->GetView());
    chips.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chips));
    auto* chipBar = chips.findChild<QToolBar*>();
    ASSERT_NE(chipBar, nullptr);
    for (const int id : {kViewBox, kPageBox}) {
        EXPECT_FALSE(GetCommandPrompt(id).empty());
        EXPECT_EQ(Hover(chipBar, id, &chips.GetImageWidget()), GetCommandPrompt(id)) << id;
    }
}

}  // namespace

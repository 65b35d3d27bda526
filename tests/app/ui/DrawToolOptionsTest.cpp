// The option bar's controls of the shape, polygon, Bézier, fill and blur
// tools on the real frame: typed, clicked and chosen with the keyboard, they
// reach the settings and the active view's tool.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/COptionBar.h"
#include "app/CRuvo2App.h"
#include "controls/CNumericEdit.h"
#include "controls/CRuvo2StatusBar.h"
#include "core/CImageSelection.h"
#include "core/CRuvo2Doc.h"
#include "engine/EngineSettings.h"
#include "platform/CCmdUI.h"
#include "undo/CUndoRedoList.h"
#include "undo/ui/CValueSliderDlg.h"
#include "view/CFillSources.h"
#include "view/CImageToolDrawBezier.h"
#include "view/CImageToolDrawBlur.h"
#include "view/CImageToolDrawPolygon.h"
#include "view/CImageToolSelectText.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ImageToolFactory.h"
#include "view/OptionBarIds.h"
#include "view/ui/CRuvo2ViewWnd.h"
#include "view/ui/CViewComboBox.h"

namespace {

using apptest::AppFrameTest;
using namespace OptionBarIds;

// Works the option bar as a user does, by keys and clicks, and checks both the setting a control
// writes and the tool of the active view. StartWithDocument comes first, as it fills window and
// bar. Choose then switches the tool and waits for it, because a control is shown only for tools
// that use it, and Type and ChooseNext demand a visible one. The settings, the blur mode and the
// fill sources are reached through global or static functions, so tests set a starting value or
// compare with the one read before.
class DrawToolOptions : public AppFrameTest {
protected:
    void StartWithDocument() {
        Start({Document("options.ruv")});
        window = ActiveWindow();
        ASSERT_NE(window, nullptr);
        // Mouse and focus events need a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        bar = frame->GetOptionBar();
        ASSERT_NE(bar, nullptr);
    }
    void Choose(int index) {
        ASSERT_TRUE(frame->SendCommand(CommandFromToolIndex(index)));
        // The wait allows for a switch that completes only after the command has returned.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->GetView().GetTool()->GetToolIndex() == index; }));
    }
    // The points are image cells, converted by Cell. One move lies between press and release, so
    // the tool sees a drag and not a click.
    void Drag(QPoint from, QPoint to) {
        QWidget* client = window->viewport();
        QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, Cell(*window, from.x(), from.y()));
        QTest::mouseMove(client, Cell(*window, to.x(), to.y()));
        QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, Cell(*window, to.x(), to.y()));
        QApplication::processEvents();
    }
    void Type(int id, const QString& text) {
        QWidget* field = bar->GetControl(id);
        ASSERT_TRUE(field->isVisibleTo(bar));
        field->setFocus();
        // Selects the old content, so the typed text replaces it: typing 3 into a field that shows
        // 5 gives 3, not 53.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }
    // The next item of a list, as the Down key chooses it.
    void ChooseNext(int id) {
        QWidget* box = bar->GetControl(id);
        ASSERT_TRUE(box->isVisibleTo(bar));
        box->setFocus();
        // Down moves a closed list by one entry and does nothing on the last, so the caller must
        // know that an entry follows.
        QTest::keyClick(box, Qt::Key_Down);
    }

    CRuvo2ViewWnd* window = nullptr;
    COptionBar* bar = nullptr;
};

TEST_F(DrawToolOptions, LoweringTheElementCountFinishesTheCurve) {
    StartWithDocument();
    Choose(kToolDrawBezier);
    // With five elements the three drags below cannot finish the curve. The first gives the start
    // and end points, the other two add one point each: 2 + 1 + 1 = 4.
    Type(kBezierElementEdit, "5");
    EXPECT_EQ(GetEngineSettings().bezierElement, 5);
    Drag({2, 2}, {20, 2});
    Drag({8, 10}, {8, 12});
    Drag({14, 10}, {14, 12});
    auto* tool = dynamic_cast<CImageToolDrawBezier*>(window->GetView().GetTool());
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(tool->GetPoints().size(), 4u);
    // An unfinished curve is not yet in the history.
    EXPECT_EQ(window->GetView().GetUndoRedoList().GetUndoCount(), 0);
    // Four points are already more than the new count of three, so the curve is completed at once:
    // its points are cleared and one undo step appears.
    Type(kBezierElementEdit, "3");
    EXPECT_TRUE(tool->GetPoints().empty());
    EXPECT_EQ(window->GetView().GetUndoRedoList().GetUndoCount(), 1);
    Type(kBezierPrecisionEdit, "45");
    EXPECT_EQ(GetEngineSettings().bezierPrecision, 45);
}

TEST_F(DrawToolOptions, ChoosingTheCurrentToolAgainKeepsItAndTheBezierShowsItsHint) {
    StartWithDocument();
    Choose(kToolDrawBezier);
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(0), "左ドラッグにて始点と終点を指定してください。");
    Drag({2, 2}, {20, 2});
    auto* tool = dynamic_cast<CImageToolDrawBezier*>(window->GetView().GetTool());
    ASSERT_NE(tool, nullptr);
    const size_t points = tool->GetPoints().size();
    // Without points the comparison below would hold for a new tool as well.
    ASSERT_GT(points, 0u);
    // Emptied so that a hint shown again would be noticed; a tool that was started anew would
    // write it.
    frame->GetStatusBar()->SetPaneTextAt(0, "");
    ASSERT_TRUE(frame->SendCommand(CommandFromToolIndex(kToolDrawBezier)));
    // Lets a switch that was only queued happen before the tool is compared.
    QApplication::processEvents();
    // The curve being drawn survives: the tool was not made anew.
    ASSERT_EQ(window->GetView().GetTool(), tool);
    EXPECT_EQ(tool->GetPoints().size(), points);
    EXPECT_EQ(frame->GetStatusBar()->GetPaneText(0), "");
}

TEST_F(DrawToolOptions, ChecksAndListsReachTheirSettings) {
    StartWithDocument();
    Choose(kToolDrawPolygon);
    auto* close = static_cast<QCheckBox*>(bar->GetControl(kClosePolygonCheck));
    ASSERT_TRUE(close->isVisibleTo(bar));
    EXPECT_EQ(close->isChecked(), CImageToolDrawPolygon::IsClosePolygon());
    // The starting state is not assumed; the click only has to flip whatever was set.
    const bool before = CImageToolDrawPolygon::IsClosePolygon();
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_NE(CImageToolDrawPolygon::IsClosePolygon(), before);

    Choose(kToolDrawRectangle);
    Type(kCornerRadiusEdit, "4");
    EXPECT_EQ(GetEngineSettings().cornerRadius, 4);
    // The rectangle drawing tool's radius has to reach both settings, the engine's and the drawing
    // tools'.
    EXPECT_EQ(GetDrawToolSettings().cornerRadius, 4);

    Choose(kToolDrawBlur);
    CImageToolDrawBlur::SetBlurMode(0);
    ChooseNext(kBlurModeCombo);
    EXPECT_EQ(CImageToolDrawBlur::GetBlurMode(), 1);

    Choose(kToolDrawFill);
    const uint8_t style = GetEngineSettings().fillStyle;
    ChooseNext(kFillStyleCombo);
    // Expects the next entry to carry the next higher number, so the starting style must not be
    // the last one.
    EXPECT_EQ(GetEngineSettings().fillStyle, style + 1);
}

// The rectangle selection and the rectangle drawing tools keep their own
// corner radius; the field shows the chosen tool's.
TEST_F(DrawToolOptions, CornerRadiusFieldShowsTheToolsOwnRadius) {
    StartWithDocument();
    auto* field = static_cast<CEditInt*>(bar->GetControl(kCornerRadiusEdit));
    Choose(kToolDrawRectangle);
    Type(kCornerRadiusEdit, "4");
    Choose(kToolSelectRectangle);
    Type(kCornerRadiusEdit, "9");
    // The 9 typed for the selection must leave both drawing values at 4.
    EXPECT_EQ(GetDrawToolSettings().cornerRadius, 4);
    EXPECT_EQ(GetEngineSettings().cornerRadius, 4);
    Choose(kToolDrawRectangle);
    EXPECT_EQ(field->text(), "4");
    Choose(kToolSelectRectangle);
    EXPECT_EQ(field->text(), "9");
    // The selection is traced with its own radius: the corner pixel stays out.
    Drag({2, 2}, {21, 21});
    const CImageSelection& selection = window->GetView().GetImageEditor()->GetEditLayer()->GetSelection();
    // Fatal, because the next line reads the mask's first byte.
    ASSERT_TRUE(selection.HasMask());
    EXPECT_EQ(selection.GetMask()[0], 0);
}

// The quick-text field is never placed, but the tool fills it and takes the
// user's edits of it.
TEST_F(DrawToolOptions, QuickTextFieldFollowsTheTextSelectionTool) {
    StartWithDocument();
    Choose(kToolSelectText);
    auto* tool = dynamic_cast<CImageToolSelectText*>(window->GetView().GetTool());
    ASSERT_NE(tool, nullptr);
    auto* quick = static_cast<QLineEdit*>(bar->GetControl(kQuickTextEdit));
    ASSERT_NE(quick, nullptr);
    EXPECT_FALSE(quick->isVisibleTo(bar));
    // Type cannot be used here, as it demands a visible control. The keys are sent straight to the
    // hidden field instead.
    QTest::keyClick(quick, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(quick, "Ab");
    EXPECT_EQ(tool->GetText(), u"Ab");

    tool->SetText(u"xyz");
    // Leaving the tool and coming back checks that the text outlives the switch and that the field
    // is filled from it.
    Choose(kToolSelectRectangle);
    Choose(kToolSelectText);
    EXPECT_EQ(quick->text(), "xyz");
    // The tool is fetched again, since the pointer from before the switches may no longer be the
    // view's tool.
    EXPECT_EQ(dynamic_cast<CImageToolSelectText*>(window->GetView().GetTool())->GetText(), u"xyz");
}

TEST_F(DrawToolOptions, TextureListsTheViewsAndForgetsAClosedOne) {
    StartWithDocument();
    Choose(kToolDrawFill);
    auto* texture = static_cast<CViewComboBox*>(bar->GetControl(kTextureCombo));
    // Entry 0 stands for no texture and entry 1 for the only open view.
    ASSERT_EQ(texture->count(), 2);
    EXPECT_EQ(texture->ViewOfEntry(1), &window->GetView());
    ChooseNext(kTextureCombo);
    EXPECT_EQ(GetFillSources().GetTextureView(), &window->GetView());
    EXPECT_FALSE(bar->GetControl(kGradationCombo)->isEnabled());

    frame->GetActiveFrame()->close();
    // Waits until the view is really gone, as closing the frame may finish later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return GetViewManager()->GetViewCount() == 0; }));
    // The source is a plain pointer, so it has to be cleared with the view or the fill would use a
    // destroyed one.
    EXPECT_EQ(GetFillSources().GetTextureView(), nullptr);
    EXPECT_EQ(texture->count(), 1);
}

// A texture wins: the gradation becomes "無し", in the list and in the
// settings, so its details button greys out and the texture stays choosable
// once it goes.
TEST_F(DrawToolOptions, ATextureSetsTheGradationToNone) {
    StartWithDocument();
    Choose(kToolDrawFill);
    GetEngineSettings().gradationKind = 0;
    bar->RefreshFromSettings();
    ChooseNext(kTextureCombo);
    ASSERT_EQ(GetFillSources().GetTextureView(), &window->GetView());
    // Written behind the bar's back while a texture is chosen. The refresh must settle the
    // conflict for the texture and write 0 back to the settings, not just show it.
    GetEngineSettings().gradationKind = 2;  // 長方形, as read from the settings
    bar->RefreshFromSettings();
    auto* gradation = static_cast<QComboBox*>(bar->GetControl(kGradationCombo));
    EXPECT_EQ(gradation->currentData().toInt(), 0);
    EXPECT_FALSE(gradation->isEnabled());
    EXPECT_EQ(GetEngineSettings().gradationKind, 0);
    EXPECT_FALSE(bar->GetControl(kGradationButton)->isEnabled());

    QWidget* texture = bar->GetControl(kTextureCombo);
    texture->setFocus();
    // Up goes from the view's entry back to the one without a texture.
    QTest::keyClick(texture, Qt::Key_Up);
    ASSERT_EQ(GetFillSources().GetTextureView(), nullptr);
    // The gradation is free again but stays at none; the 2 that was overridden does not return.
    EXPECT_EQ(gradation->currentData().toInt(), 0);
    EXPECT_TRUE(gradation->isEnabled());
    EXPECT_TRUE(texture->isEnabled());
    EXPECT_EQ(GetEngineSettings().gradationKind, 0);
}

TEST_F(DrawToolOptions, BlurStrengthIsEnabledOnlyForThePlainBlur) {
    StartWithDocument();
    // Set before the refresh, so the list stands at 1 and the Up key below has an entry to go to.
    CImageToolDrawBlur::SetBlurMode(1);
    Choose(kToolDrawBlur);
    bar->RefreshFromSettings();
    const auto strengthEnabled = [&] {
        // Collects the states of the label, field and spin button, so a failure shows which of the
        // three differs.
        std::vector<bool> enabled;
        for (int id : {kBlurStrengthLabel, kBlurStrengthEdit, kBlurStrengthSpin})
            enabled.push_back(bar->GetControl(id)->isEnabled());
        return enabled;
    };
    EXPECT_EQ(strengthEnabled(), std::vector<bool>(3, false));
    QWidget* mode = bar->GetControl(kBlurModeCombo);
    mode->setFocus();
    QTest::keyClick(mode, Qt::Key_Up);
    ASSERT_EQ(CImageToolDrawBlur::GetBlurMode(), 0);
    EXPECT_EQ(strengthEnabled(), std::vector<bool>(3, true));
    ChooseNext(kBlurModeCombo);
    ASSERT_EQ(CImageToolDrawBlur::GetBlurMode(), 1);
    EXPECT_EQ(strengthEnabled(), std::vector<bool>(3, false));
    // The mode is static and outlives the fixture, so it is put back for tests that run later in
    // the same process.
    CImageToolDrawBlur::SetBlurMode(0);
}

// Plays the part of a menu item: the router's update calls Enable and SetCheck, and the overrides
// store what it said for the test to read.
struct ItemState : CCmdUI {
    explicit ItemState(int id) : CCmdUI(id) {}
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int value) override { checked = value; }
    bool enabled = false;
    // Differs from both 0 and 1, so an item whose check was never set can be told from an
    // unchecked one.
    int checked = -1;
};

TEST_F(DrawToolOptions, PenWidthCommandsAndTheSliderPopupSetTheWidthOfTheTool) {
    StartWithDocument();
    Choose(kToolDrawFreeCurve);
    CEditInt* width = bar->GetEditInt(kPenSizeEdit);
    ASSERT_TRUE(width->isVisibleTo(bar));
    ASSERT_TRUE(frame->SendCommand(33157));
    EXPECT_EQ(width->m_value, 3);
    // The same command that was just sent, so its item must now carry the check mark for width 3.
    ItemState three(33157);
    frame->GetRouter().Update(three);
    EXPECT_TRUE(three.enabled);
    EXPECT_EQ(three.checked, 1);
    // Raises the width by one, from 3 to 4, which is also the value the slider must open with.
    ASSERT_TRUE(frame->SendCommand(33937));
    EXPECT_EQ(width->m_value, 4);

    // Registered before the command is sent, because a modal popup holds SendCommand until it
    // closes.
    OnModal<QDialog>([](QDialog& dialog) {
        auto* popup = dynamic_cast<CPenSizeSliderDlg*>(&dialog);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->Trackbar()->value(), 4);
        // One step to the right takes the slider from 4 to 5.
        QTest::keyClick(popup->Trackbar(), Qt::Key_Right);
    });
    ASSERT_TRUE(frame->SendCommand(33939));
    EXPECT_EQ(width->m_value, 5) << "one arrow key sets the width and closes the popup";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    Choose(kToolSelectRectangle);
    // A tool without a width field has nothing for the popup to set, so the item must be disabled.
    ItemState slider(33939);
    frame->GetRouter().Update(slider);
    EXPECT_FALSE(slider.enabled) << "the width field is not shown";
}

TEST_F(DrawToolOptions, PenEffectMenuItemsSetTheEffectOfTheOptionBar) {
    StartWithDocument();
    Choose(kToolDrawFreeCurve);
    auto* effect = static_cast<QComboBox*>(bar->GetControl(kEffectCombo));
    ASSERT_TRUE(effect->isVisibleTo(bar));
    ASSERT_TRUE(frame->SendCommand(34081));
    EXPECT_EQ(window->GetView().GetImageEditor()->m_penEffect, 2);
    EXPECT_EQ(effect->currentData().toInt(), 2) << "the box follows";
    // The effect is 2 now, which is not this item's, so it must be enabled but unchecked.
    ItemState darken(34082);
    frame->GetRouter().Update(darken);
    EXPECT_TRUE(darken.enabled);
    EXPECT_EQ(darken.checked, 0);
    ASSERT_TRUE(frame->SendCommand(34088));
    EXPECT_EQ(window->GetView().GetImageEditor()->m_penEffect, 3);
    // The same item is updated again. Command 34088 chose effect 3, and 34082 must show its check
    // for that effect too, though it was not the command sent.
    frame->GetRouter().Update(darken);
    EXPECT_EQ(darken.checked, 1);
    ASSERT_TRUE(frame->SendCommand(34079));
}

}  // namespace

// The active document is the one the user chose last: a control of the
// option bar or of a tool bar that goes away under the keyboard focus, a
// Tab in a bar or a return to the frame never activates another document,
// and a document the user activates takes the keyboard.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QTest>
#include <set>

#include "AppFixture.h"
#include "app/CChildFrame.h"
#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/COptionBar.h"
#include "app/CRuvo2App.h"
#include "app/CRuvo2ToolBar.h"
#include "app/CToneComboBox.h"
#include "app/CToneToolBar.h"
#include "app/CWindowBar.h"
#include "core/CRuvo2Doc.h"
#include "controls/CFloatingWnd.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ImageToolFactory.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

constexpr int kZoomCombo = 138;
constexpr int kToneBarToggle = 33053;
// The controls the hand tool and the text tool lay out: no control is in both.
const std::set<int> kPalmControls = {137, 138, 142, 143, 144, 33084, 151, 152, 220, 156, 227};

class ActiveDocumentFocus : public AppFrameTest {
protected:
    // Two documents, the first opened first; the second is chosen by its tab.
    void StartWithTwo() {
        ASSERT_NO_FATAL_FAILURE(Start({Document("first.ruv", 1), Document("second.ruv", 2)}));
        bar = frame->GetOptionBar();
        const std::vector<CRuvo2View*>& views = frame->GetWindowBar()->GetViews();
        ASSERT_EQ(views.size(), 2u);
        first = views[0];
        second = views[1];
        ClickTab(0);
        ClickTab(1);
        ASSERT_EQ(Active(), second);
    }
    void ClickTab(int index) {
        CWindowTabCtrl* tabs = frame->GetWindowBar()->GetTabCtrl();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
        QApplication::processEvents();
    }
    CRuvo2View* Active() const { return GetViewManager()->GetActiveView(); }
    CRuvo2ViewWnd* WindowOf(CRuvo2View* view) const {
        for (QMdiSubWindow* child : frame->GetClient()->subWindowList())
            if (auto* window = qobject_cast<CRuvo2ViewWnd*>(child->widget()); window && &window->GetView() == view)
                return window;
        return nullptr;
    }
    void ChooseTool(int tool) {
        ASSERT_TRUE(frame->SendCommand(CommandFromToolIndex(tool)));
        ASSERT_EQ(second->GetTool()->GetToolIndex(), tool);
    }
    // The tool's button on whichever shown bar has it, clicked.
    void ClickToolButton(int tool) {
        const int command = CommandFromToolIndex(tool);
        for (int index = 0; CRuvo2ToolBar* toolBar = frame->GetToolBar(index); ++index)
            if (QToolButton* button = toolBar->GetButton(command); button && button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                QApplication::processEvents();
                return;
            }
        FAIL() << "no shown button for tool " << tool;
    }
    // The view's window is the frame's focus widget: it gets the keys whenever the frame is active.
    bool HasKeyboard(CRuvo2View* view) const { return WindowOf(view) && frame->focusWidget() == WindowOf(view); }
    // The focus is in widget, as after a click on it.
    static void Focus(QWidget* widget) {
        widget->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([widget] { return widget->hasFocus(); }));
    }
    // The shown and enabled controls of the option bar that take a click's focus.
    std::vector<QWidget*> FocusableControls() const {
        std::vector<QWidget*> focusable;
        for (QWidget* control : bar->findChildren<QWidget*>())
            if (!control->objectName().isEmpty() && control->isVisibleTo(bar) && control->isEnabled() &&
                (control->focusPolicy() & Qt::ClickFocus))
                focusable.push_back(control);
        return focusable;
    }
    // The second document is still the active one, everywhere the user sees it.
    void ExpectSecondActive(const char* what) const {
        EXPECT_EQ(Active(), second) << what;
        EXPECT_EQ(frame->GetClient()->activeSubWindow()->widget(), WindowOf(second)) << what;
        EXPECT_TRUE(frame->windowTitle().contains("second")) << what << ": " << frame->windowTitle().toStdString();
    }

    COptionBar* bar = nullptr;
    CRuvo2View* first = nullptr;
    CRuvo2View* second = nullptr;
};

TEST_F(ActiveDocumentFocus, ADocumentChosenByItsTabTakesTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(StartWithTwo());
    EXPECT_TRUE(HasKeyboard(second));
    ClickTab(0);
    EXPECT_EQ(Active(), first);
    EXPECT_TRUE(HasKeyboard(first));
}

TEST_F(ActiveDocumentFocus, TheZoomListLeftForAToolButtonKeepsTheChosenDocument) {
    ASSERT_NO_FATAL_FAILURE(StartWithTwo());
    ChooseTool(kToolRoupe);
    auto* zoom = static_cast<QComboBox*>(bar->GetControl(kZoomCombo));
    QTest::mouseClick(zoom, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    ASSERT_TRUE(zoom->hasFocus());

    ClickToolButton(kToolDrawFreeCurve);
    ASSERT_EQ(second->GetTool()->GetToolIndex(), kToolDrawFreeCurve);
    ExpectSecondActive("after the tool button");
    EXPECT_TRUE(HasKeyboard(second)) << "the keyboard goes back to the chosen document";

    // The next stroke lands in the chosen document only.
    const std::vector<uint8_t> firstBefore = apptest::FirstLayerPixels(first->GetDocument().GetData());
    const std::vector<uint8_t> secondBefore = apptest::FirstLayerPixels(second->GetDocument().GetData());
    DragCells(*WindowOf(second), {2, 2}, {6, 2});
    EXPECT_EQ(apptest::FirstLayerPixels(first->GetDocument().GetData()), firstBefore);
    EXPECT_NE(apptest::FirstLayerPixels(second->GetDocument().GetData()), secondBefore);
}

// Every control of the option bar that takes the keyboard, left by a tool
// change that hides it.
TEST_F(ActiveDocumentFocus, EveryOptionBarControlHiddenUnderTheFocusKeepsTheChosenDocument) {
    ASSERT_NO_FATAL_FAILURE(StartWithTwo());
    int checked = 0;
    for (int tool : {kToolRoupe, kToolPalm, kToolDrawLine, kToolDrawRectangle, kToolDrawBezier, kToolDrawBlur,
                     kToolDrawText, kToolDrawSpray, kToolDrawFill, kToolSelectRectangle}) {
        ChooseTool(tool);
        for (QWidget* control : FocusableControls()) {
            const int id = control->objectName().toInt();
            SCOPED_TRACE("tool " + std::to_string(tool) + ", control " + std::to_string(id));
            ChooseTool(tool);
            Focus(control);
            ChooseTool(kPalmControls.count(id) ? kToolDrawText : kToolPalm);
            ExpectSecondActive("after the tool change");
            EXPECT_TRUE(HasKeyboard(second));
            ClickTab(0);
            ClickTab(1);
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

// Greyed out one after the other under the focus, until the last one has
// no control of the bar left to pass the focus to.
TEST_F(ActiveDocumentFocus, ControlsDisabledUnderTheFocusKeepTheChosenDocument) {
    ASSERT_NO_FATAL_FAILURE(StartWithTwo());
    ChooseTool(kToolRoupe);
    const std::vector<QWidget*> controls = FocusableControls();
    ASSERT_GE(controls.size(), 2u);
    for (QWidget* control : controls) {
        SCOPED_TRACE("control " + control->objectName().toStdString());
        Focus(control);
        control->setEnabled(false);
        ExpectSecondActive("after the control greyed out");
    }
    EXPECT_TRUE(HasKeyboard(second));
    for (QWidget* control : controls) control->setEnabled(true);
}

TEST_F(ActiveDocumentFocus, TabInTheOptionBarStaysInTheBar) {
    ASSERT_NO_FATAL_FAILURE(StartWithTwo());
    ChooseTool(kToolDrawLine);
    Focus(bar->GetControl(141));
    for (int press = 0; press < 40; ++press) {
        QTest::keyClick(QApplication::focusWidget(), press % 2 ? Qt::Key_Backtab : Qt::Key_Tab);
        ASSERT_EQ(Active(), second) << "press " << press;
        ASSERT_TRUE(bar->isAncestorOf(QApplication::focusWidget())) << "press " << press;
    }
    for (int press = 0; press < 40; ++press) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ExpectSecondActive("after Tab");
}

TEST_F(ActiveDocumentFocus, AToolBarHiddenUnderTheFocusKeepsTheChosenDocument) {
    ASSERT_NO_FATAL_FAILURE(StartWithTwo());
    ASSERT_TRUE(frame->SendCommand(kToneBarToggle));
    CToneToolBar* tones = frame->GetToneToolBar();
    ASSERT_TRUE(tones->isVisible());
    Focus(tones->GetComboBox());
    ASSERT_TRUE(frame->SendCommand(kToneBarToggle));
    ASSERT_FALSE(tones->isVisible());
    ExpectSecondActive("after the tone bar closed");
    EXPECT_TRUE(HasKeyboard(second));
}

TEST_F(ActiveDocumentFocus, TheEmptyWorkspaceTakesTheKeyboardWithoutActivatingADocument) {
    ASSERT_NO_FATAL_FAILURE(StartWithTwo());
    for (QMdiSubWindow* child : frame->GetClient()->subWindowList()) child->showNormal();
    for (QMdiSubWindow* child : frame->GetClient()->subWindowList()) child->setGeometry(0, 0, 120, 90);
    Focus(bar->GetControl(kZoomCombo));
    QWidget* viewport = frame->GetClient()->viewport();
    const QPoint empty(viewport->width() - 5, viewport->height() - 5);
    ASSERT_EQ(viewport->childAt(empty), nullptr);
    apptest::SendMouse(viewport, QEvent::MouseMove, viewport->mapToGlobal(empty), Qt::NoButton, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_FALSE(bar->isAncestorOf(QApplication::focusWidget()));
    ExpectSecondActive("after a move over the empty workspace");
    ChooseTool(kToolPalm);
    ExpectSecondActive("after the tool change");
}

TEST_F(ActiveDocumentFocus, ADocumentOpenedIntoTheProgramKeepsTheKeyboardAfterAPanel) {
    ASSERT_NO_FATAL_FAILURE(StartWithTwo());
    // The keyboard in the first document, then a floating panel active.
    ClickTab(0);
    ASSERT_TRUE(HasKeyboard(first));
    CFloatingWnd* panel = frame->findChild<CFloatingWnd*>();
    ASSERT_NE(panel, nullptr);
    panel->show();
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    // A file handed over while the panel is active.
    ASSERT_NE(app->OpenDocumentFile(Document("third.ruv", 3)), nullptr);
    QApplication::processEvents();
    CRuvo2View* third = Active();
    ASSERT_NE(third, first);
    ASSERT_NE(third, second);
    // Back to the frame: the opened document stays the active one.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QApplication::processEvents();
    EXPECT_EQ(Active(), third);
    EXPECT_TRUE(HasKeyboard(third));
}

}  // namespace

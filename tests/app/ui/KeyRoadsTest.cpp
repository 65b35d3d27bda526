// The roads of the main frame's keys as a user types them: a chord bound in
// the table runs its command before a menu title's letter can take it, the
// unbound letters still open the menus, and the option bar's mnemonics act
// only with the focus inside the bar.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "AppFixture.h"
#include "app/COptionBar.h"
#include "controls/CAccelerator.h"
#include "engine/CImageEditor.h"
#include "view/CImageTool.h"
#include "view/ImageToolFactory.h"

namespace {

using apptest::AppFrameTest;

constexpr int kActualSize = 32784;
constexpr int kZoomIn = 32771;
constexpr int kTextDetails = 206;

class KeyRoads : public AppFrameTest {
protected:
    void Open() {
        ASSERT_NO_FATAL_FAILURE(StartWith({Document("a.ruv")}, window));
        window->setFocus();
        QApplication::processEvents();
    }
    // The key as typed into the focused window; the title of the menu it
    // opened (closed again), empty for none.
    QString Type(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : frame, key, modifiers);
        QApplication::processEvents();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return {};
        const QString title = menu->title();
        menu->close();
        QApplication::processEvents();
        return title;
    }
    CRuvo2ViewWnd* window = nullptr;
};

TEST_F(KeyRoads, BoundAltChordsRunTheirCommandsAndTheOthersOpenMenus) {
    ASSERT_NO_FATAL_FAILURE(Open());
    CImageEditor& engine = *window->GetView().GetImageEditor();
    ASSERT_TRUE(frame->SendCommand(kZoomIn));
    const int zoomed = engine.GetZoom();
    frame->GetAccelerator().AddBinding(kActualSize, 'F', kAccelAlt);
    // Each press, not every other one: no mnemonic cycles with the binding.
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        EXPECT_EQ(Type(Qt::Key_F, Qt::AltModifier), QString()) << "no file menu";
        EXPECT_NE(engine.GetZoom(), zoomed) << "the bound command ran";
        ASSERT_TRUE(frame->SendCommand(kZoomIn));
    }
    EXPECT_EQ(Type(Qt::Key_E, Qt::AltModifier), QString::fromUtf8("編集(&E)"));
    EXPECT_EQ(Type(Qt::Key_L, Qt::AltModifier), QString::fromUtf8("レイヤ(&L)"));
}

TEST_F(KeyRoads, OptionBarMnemonicsActOnlyWithTheFocusInTheBar) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ChooseTool(window->GetView(), CommandFromToolIndex(kToolDrawText), kToolDrawText);
    COptionBar* bar = frame->GetOptionBar();
    ASSERT_NE(bar, nullptr);
    auto* details = qobject_cast<QAbstractButton*>(bar->GetControl(kTextDetails));
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(details->isVisible());
    QSignalSpy clicks(details, &QAbstractButton::clicked);
    for (int press = 0; press < 3; ++press) {
        SCOPED_TRACE(press);
        EXPECT_EQ(Type(Qt::Key_S, Qt::AltModifier), QString::fromUtf8("選択範囲(&S)"));
        EXPECT_FALSE(bar->isAncestorOf(QApplication::focusWidget())) << "the keyboard stays out of the bar";
    }
    EXPECT_EQ(clicks.count(), 0);

    // Typing in the bar, Alt+S is the button's, each time.
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        bar->GetControl(201)->setFocus();
        QApplication::processEvents();
        OnModal<QDialog>([](QDialog& dialog) { dialog.reject(); });
        EXPECT_EQ(Type(Qt::Key_S, Qt::AltModifier), QString());
        EXPECT_TRUE(QTest::qWaitFor([&] { return clicks.count() == press; }));
    }
}

}  // namespace

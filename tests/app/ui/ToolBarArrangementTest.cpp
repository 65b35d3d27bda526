// How the frame's tool bars are arranged: docked bars wrap into rows as wide
// as the frame, a floating bar wraps its buttons into rows when its border is
// dragged, and the arrangement comes back at the next start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QStyleOptionToolBar>
#include <QTest>
#include <QToolButton>
#include <map>

#include "AppFixture.h"
#include "app/CMainFrame.h"
#include "app/CRuvo2ToolBar.h"
#include "app/CToneToolBar.h"

namespace {

using apptest::AppFrameTest;
using apptest::FloatByHandle;
using apptest::SendMouse;

constexpr int kEditBar = 1, kPenBar = 4;
// The View commands of the bars with buttons and of the tone bar.
constexpr int kShowBarCommands[] = {33327, 33425, 33171, 33331, 33332, 33053};

void DragBorder(QWidget& bar, QPoint from, QPoint to) {
    SendMouse(&bar, QEvent::MouseButtonPress, bar.mapToGlobal(from), Qt::LeftButton, Qt::LeftButton);
    SendMouse(&bar, QEvent::MouseMove, bar.mapToGlobal(to), Qt::NoButton, Qt::LeftButton);
    SendMouse(&bar, QEvent::MouseButtonRelease, bar.mapToGlobal(to), Qt::LeftButton, Qt::NoButton);
}

// Every shown button lies inside the bar and on no other.
void ExpectButtonsApart(const QToolBar& bar) {
    std::vector<QRect> taken;
    for (QAction* action : bar.actions()) {
        QWidget* widget = bar.widgetForAction(action);
        if (!widget || action->isSeparator()) continue;
        ASSERT_TRUE(widget->isVisible()) << action->data().toInt() << ": no button is cut off";
        EXPECT_TRUE(bar.rect().contains(widget->geometry())) << action->data().toInt();
        for (const QRect& other : taken) EXPECT_FALSE(other.intersects(widget->geometry()));
        taken.push_back(widget->geometry());
    }
}

bool HasMoreButton(const QToolBar& bar) {
    const auto* extension = bar.findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    return extension && extension->isVisible();
}

class ToolBarArrangement : public AppFrameTest {
protected:
    QList<QToolBar*> Bars() const { return frame->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly); }
    // Each bar's place: floating with its size, or docked in its row (by height) after the bars left of it.
    std::map<QString, QString> Arrangement() const {
        std::map<QString, QString> places;
        for (QToolBar* bar : Bars()) {
            int before = 0;
            for (QToolBar* other : Bars())
                if (!other->isHidden() && !other->isFloating() && other->y() == bar->y() && other->x() < bar->x())
                    ++before;
            places[bar->objectName()] = bar->isHidden() ? QStringLiteral("hidden")
                                        : bar->isFloating()
                                            ? QStringLiteral("floating %1x%2").arg(bar->width()).arg(bar->height())
                                            : QStringLiteral("docked at %1, %2th").arg(bar->y()).arg(before);
        }
        return places;
    }
    void Restart() {
        ASSERT_NO_FATAL_FAILURE(AppFrameTest::Restart());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    }
};

TEST_F(ToolBarArrangement, AFloatingBarNarrowedByItsBorderWrapsItsButtonsIntoRows) {
    Start();
    CRuvo2ToolBar* bar = frame->GetToolBar(kEditBar);
    FloatByHandle(*frame, *bar);
    ASSERT_TRUE(bar->isFloating());
    EXPECT_EQ(bar->GetRowCount(), 1);
    const QSize oneRow = bar->size();

    DragBorder(*bar, QPoint(bar->width() - 2, bar->height() / 2), QPoint(oneRow.width() / 3, bar->height() / 2));
    EXPECT_GE(bar->GetRowCount(), 3);
    EXPECT_LE(bar->width(), oneRow.width() / 3) << "as narrow as the rows need, no wider than asked";
    EXPECT_GE(bar->height(), 3 * oneRow.height() / 2);
    EXPECT_FALSE(HasMoreButton(*bar));
    ExpectButtonsApart(*bar);

    // Its bottom border pulled up: fewer, longer rows.
    const int rows = bar->GetRowCount();
    DragBorder(*bar, QPoint(bar->width() / 2, bar->height() - 2), QPoint(bar->width() / 2, bar->height() / 2));
    EXPECT_LT(bar->GetRowCount(), rows);
    EXPECT_GE(bar->GetRowCount(), 1);
    ExpectButtonsApart(*bar);

    // Docked, it keeps one row; floated again, it comes back as wide as it last floated.
    DragBorder(*bar, QPoint(bar->width() - 2, bar->height() / 2), QPoint(oneRow.width() / 3, bar->height() / 2));
    const int narrowRows = bar->GetRowCount();
    const int narrowWidth = bar->width();
    ASSERT_GE(narrowRows, 3);
    frame->addToolBar(Qt::TopToolBarArea, bar);
    QApplication::processEvents();
    ASSERT_FALSE(bar->isFloating());
    EXPECT_EQ(bar->GetRowCount(), 1);
    FloatByHandle(*frame, *bar);
    ASSERT_TRUE(bar->isFloating());
    EXPECT_EQ(bar->GetRowCount(), narrowRows);
    EXPECT_EQ(bar->width(), narrowWidth);
    ExpectButtonsApart(*bar);
}

TEST_F(ToolBarArrangement, EveryBarShownFitsInRowsAndTheArrangementComesBackAtTheNextStart) {
    Start();
    // Wide enough for the option bar, the widest bar, in a row of its own.
    frame->showNormal();
    frame->setGeometry(0, 0, 1280, 760);
    for (int command : kShowBarCommands) ASSERT_TRUE(frame->SendCommand(command)) << command;
    const auto cutOff = [&] {
        for (QToolBar* bar : Bars())
            if (bar->isVisible() &&
                (HasMoreButton(*bar) || (!bar->isFloating() && bar->width() < bar->sizeHint().width())))
                return bar->objectName();
        return QString();
    };
    const auto allFit = [&] { return cutOff().isEmpty(); };
    EXPECT_TRUE(QTest::qWaitFor(allFit)) << cutOff().toStdString() << " is cut behind its more button";
    for (QToolBar* bar : Bars()) {
        if (!bar->isVisible()) continue;
        EXPECT_LE(bar->geometry().right(), frame->rect().right()) << bar->objectName().toStdString();
    }

    // Floated by the user, wrapped into two rows; the rest stays where it is.
    CRuvo2ToolBar* pen = frame->GetToolBar(kPenBar);
    FloatByHandle(*frame, *pen);
    ASSERT_TRUE(pen->isFloating());
    DragBorder(*pen, QPoint(pen->width() - 2, pen->height() / 2), QPoint(pen->width() * 2 / 3, pen->height() / 2));
    ASSERT_EQ(pen->GetRowCount(), 2);
    ASSERT_TRUE(QTest::qWaitFor(allFit)) << cutOff().toStdString();
    const std::map<QString, QString> before = Arrangement();

    Restart();
    ASSERT_TRUE(QTest::qWaitFor(allFit)) << cutOff().toStdString();
    EXPECT_EQ(Arrangement(), before);
    EXPECT_EQ(frame->GetToolBar(kPenBar)->GetRowCount(), 2);
}

}  // namespace

// The rebar's bands in the panel's rows: order by id, hidden bands and the
// gripper drag that moves a band to another row unless the grippers are off.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolBar>

#include "controls/CRuvo2ReBar.h"

namespace {

// Three bands with the ids 100 to 102 and the heights 20, 30 and 40. The different heights make
// each order give different row positions.
class ReBar : public ::testing::Test {
protected:
    void SetUp() override {
        panel.resize(200, 200);
        ASSERT_TRUE(rebar.Create(&panel));
        for (int i = 0; i < 3; ++i) {
            bands[i] = new QWidget(&panel);
            bands[i]->resize(120, 20 + 10 * i);
            rebar.AddBar(bands[i], 100 + i);
        }
        // The rebar only reports a new order; the owner has to lay the bands out again, as here.
        rebar.SetOnOrderChanged([this] {
            ++changes;
            Layout();
        });
        Layout();
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }
    void Layout() {
        // The rebar passes the place of a band, and the callback moves the band and returns its
        // height, from which the next row follows.
        rebar.Layout(5, 200, [this](int id, int left, int top) {
            QWidget* band = bands[id - 100];
            band->move(left, top);
            return band->height();
        });
    }
    // Presses the gripper of the band and drags it to the panel's y.
    void Drag(int id, int toY) {
        QWidget* window = rebar.GetWindow();
        // Mouse positions are relative to the rebar window, so the band's y in the panel is
        // converted, plus 3 to land inside its gripper.
        const QPoint from(2, bands[id - 100]->y() - window->y() + 3);
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        // Goes one pixel at a time, so the drag crosses the rows between as a hand would. The
        // target is worked out anew for each step.
        for (int y = from.y(); y != toY - window->y(); y += toY - window->y() > y ? 1 : -1)
            QTest::mouseMove(window, QPoint(2, y));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(2, toY - window->y()));
    }

    QWidget panel;
    CRuvo2ReBar rebar;
    QWidget* bands[3] = {};
    int changes = 0;
};

TEST_F(ReBar, BandsAreRowsInOrderBehindTheGrippers) {
    EXPECT_EQ(rebar.GetBandOrder(), (std::vector<int>{100, 101, 102}));
    EXPECT_EQ(rebar.FindBand(bands[1]), 1);
    EXPECT_EQ(rebar.FindBand(&panel), -1);
    EXPECT_EQ(rebar.GetBandId(3), -1);
    EXPECT_EQ(bands[0]->pos(), QPoint(rebar.GetGripperWidth(), 5));
    // The start at 5 plus the two rows above, 20 and 30, gives 55.
    EXPECT_EQ(bands[2]->y(), 5 + 20 + 30);
    EXPECT_EQ(rebar.GetHeight(), 20 + 30 + 40 + 2);
    rebar.ShowBand(101, false);
    Layout();
    EXPECT_EQ(bands[2]->y(), 5 + 20) << "a hidden band takes no row";
    rebar.ShowGrippers(false);
    EXPECT_EQ(rebar.GetGripperWidth(), 0);
}

TEST_F(ReBar, DraggingAGripperMovesTheBandToAnotherRow) {
    // Band 102 covers y 55 to 95, so y 90 is in its lower part and band 100 ends up behind it. The
    // rows then start at 5, 35 and 75.
    Drag(100, bands[2]->y() + 35);
    EXPECT_EQ(rebar.GetBandOrder(), (std::vector<int>{101, 102, 100}));
    EXPECT_EQ(bands[1]->y(), 5);
    EXPECT_EQ(bands[0]->y(), 5 + 30 + 40);
    Drag(100, 6);
    EXPECT_EQ(rebar.GetBandOrder(), (std::vector<int>{100, 101, 102})) << "and back up";
}

TEST_F(ReBar, LockedBandsDoNotMove) {
    rebar.ShowGrippers(false);
    Layout();
    // The same drag as in the test before, so only the hidden grippers can make the difference.
    Drag(100, bands[2]->y() + 35);
    EXPECT_EQ(rebar.GetBandOrder(), (std::vector<int>{100, 101, 102}));
    EXPECT_EQ(changes, 0);
}

}  // namespace

// The colour-stop strip driven with the mouse over a sink that keeps stops on
// 0..100 the way the RGB editor does.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "effects/CRgbGradationData.h"
#include "effects/RenderGradation.h"
#include "effects/ui/CGradationColorPosWnd.h"

namespace {

// Answers the strip's questions from real gradation data and records its notifications. The strip
// keeps no stops of its own here, so the tests read the result of a drag from the data.
class StopSink : public CGradationColorPosWndEvent {
public:
    int GetStopPosition(int index) override { return stops.GetPosition(index); }
    int GetMaxPosition() override { return 100; }
    int GetStopCount() override { return stops.GetStopCount(); }
    void DrawStrip(CDibSection& strip) override { DrawRgbGradationStrip(strip, stops); }
    // Hands the colour back both through the reference and as the result, as the interface asks
    // for both.
    CRgb GetStopColor(CRgb& color, int index) override { return color = stops.GetColor(index); }
    // The strip only reports the click, and selecting the stop is left to the sink. The window
    // pointer must therefore be set before the first press.
    void OnStopClicked(int index) override { wnd->SetSelection(index, true); }
    void OnDragStart() override { ++dragStarts; }
    // The index is passed by reference because a stop that jumps over its neighbour gets a new
    // one.
    bool MoveStopTo(int& index, int position) override { return stops.MoveStop(index, position); }
    bool SetStopPosition(int index, int position) override {
        // An unchanged position is reported as no change, and the data is left alone.
        if (stops.GetPosition(index) == position) return false;
        stops.SetPosition(index, position);
        return true;
    }
    void OnStopReordered(int index) override { reordered.push_back(index); }
    void OnStopMoved() override { ++moves; }
    void OnAllStopsMoved() override { ++allMoves; }

    std::vector<int> Positions() const {
        std::vector<int> p;
        for (int i = 0; i < stops.GetStopCount(); ++i) p.push_back(stops.GetPosition(i));
        return p;
    }

    CRgbGradationData stops;
    CGradationColorPosWnd* wnd = nullptr;
    int dragStarts = 0, moves = 0, allMoves = 0;
    std::vector<int> reordered;
};

// A client 114 wide: the strip is 100 wide, so x = 7 + p * 99 / 100.
class StripTest : public ::testing::Test {
protected:
    // The width of 114 leaves a margin of 7 on both sides of the 100 pixel strip. The window is a
    // member declared after its parent, so it is destroyed first and the parent does not try to
    // delete it.
    void SetUp() override {
        sink.wnd = &wnd;
        ASSERT_TRUE(wnd.CreateAt(&dialog, QRect(0, 0, 114, 60), &sink, 24));
        dialog.show();
    }
    void Stops(std::vector<int> positions) {
        sink.stops.Clear();
        // The position is also stored as the colour, in the component read back as red, so a stop
        // can still be recognised after its index has changed.
        for (int p : positions) sink.stops.AddStop(p, CRgb{0, 0, uint8_t(p)});
    }
    // The marker of a stop at p, and a pointer x that reads back as p.
    static int X(int p) { return 7 + p * 99 / 100; }
    // Rounds up where X rounds down, to survive the truncation on the way back: for 50 this gives
    // 57, which reads as 50, while the marker's own x of 56 would read as 49.
    static int To(int p) { return 7 + (p * 99 + 99) / 100; }
    static constexpr int kMarkerY = 50;
    void Press(int x, Qt::KeyboardModifiers keys = {}) {
        QTest::mousePress(&wnd, Qt::LeftButton, keys, QPoint(x, kMarkerY));
    }
    // Builds the event by hand so that it reports the left button as held, which is what makes it
    // part of a drag. It is delivered before the call returns.
    void MoveTo(int x) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, kMarkerY), wnd.mapToGlobal(QPointF(x, kMarkerY)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&wnd, &move);
    }

    QWidget dialog;
    CGradationColorPosWnd wnd;
    StopSink sink;
};

// A stop may be dragged up to its neighbour and waits there until the pointer is more than 3 past
// it. With the neighbour at 40, 37 still holds and 36 jumps, after which the two stops have
// swapped indices.
TEST_F(StripTest, SingleDragHoldsAtTheNeighbourThenJumps) {
    Stops({0, 40, 50, 60, 100});
    Press(X(50));
    EXPECT_EQ(wnd.GetSelection(), 2) << "clicked and selected";
    EXPECT_EQ(sink.dragStarts, 1);
    MoveTo(To(45));
    EXPECT_EQ(sink.Positions(), (std::vector<int>{0, 40, 45, 60, 100}));
    MoveTo(To(38));
    EXPECT_EQ(sink.Positions(), (std::vector<int>{0, 40, 40, 60, 100})) << "held at 40";
    EXPECT_EQ(wnd.GetSelection(), 2);
    MoveTo(To(37));
    EXPECT_EQ(sink.Positions()[2], 40) << "3 past is not more than 3";
    MoveTo(To(36));
    EXPECT_EQ(wnd.GetSelection(), 1) << "jumped before the stop at 40";
    EXPECT_EQ(sink.reordered, (std::vector<int>{1}));
    EXPECT_EQ(sink.Positions(), (std::vector<int>{0, 36, 40, 60, 100}));
    EXPECT_EQ(sink.stops.GetColor(1).red, 50) << "the dragged stop";

    // Cancelled after the jump: back behind the 40 at its press position.
    QTest::mousePress(&wnd, Qt::RightButton, {}, QPoint(X(36), kMarkerY));
    EXPECT_EQ(sink.Positions(), (std::vector<int>{0, 40, 50, 60, 100}));
    EXPECT_EQ(wnd.GetSelection(), 2);
    EXPECT_EQ(sink.stops.GetColor(2).red, 50);
    EXPECT_FALSE(wnd.GetDrag()->IsDragging());
}

// Pointers far outside the strip are limited to the ends of the range. Both drags are released
// before the next press, so the presses at the end are judged on their own.
TEST_F(StripTest, EndsStayInRangeAndAMissDoesNothing) {
    Stops({0, 50, 100});
    Press(X(100));
    MoveTo(200);
    EXPECT_EQ(sink.Positions(), (std::vector<int>{0, 50, 100}));
    QTest::mouseRelease(&wnd, Qt::LeftButton, {}, QPoint(200, kMarkerY));
    Press(X(0));
    MoveTo(-50);
    EXPECT_EQ(sink.Positions()[0], 0);
    QTest::mouseRelease(&wnd, Qt::LeftButton, {}, QPoint(-50, kMarkerY));
    const int starts = sink.dragStarts;
    QTest::mousePress(&wnd, Qt::LeftButton, {}, QPoint(X(25), kMarkerY));
    // This one has the x of the stop at 50 but lies up in the colour band, not in the row of
    // markers, so it counts as a miss like the empty spot before it.
    QTest::mousePress(&wnd, Qt::LeftButton, {}, QPoint(X(50), 10));
    EXPECT_EQ(sink.dragStarts, starts);
}

TEST_F(StripTest, ShiftDragMovesAllInProportionAndARightClickRestores) {
    struct Case {
        std::vector<int> from, to;
    };
    // Stops before the dragged one keep their proportion to 0 and stops after it theirs to 100.
    // Dragging 50 to 25 halves 10 to 5, and the distance of 90 from the end grows from 10 to 10 *
    // 75 / 50 = 15, giving 85.
    for (const Case& c : {Case{{0, 50, 100}, {0, 25, 100}}, Case{{10, 50, 90}, {5, 25, 85}}}) {
        Stops(c.from);
        wnd.SetSelection(-1, false);
        Press(X(50), Qt::ShiftModifier);
        MoveTo(To(25));
        EXPECT_EQ(sink.Positions(), c.to);
        QTest::mousePress(&wnd, Qt::RightButton, {}, QPoint(X(25), kMarkerY));
        EXPECT_EQ(sink.Positions(), c.from);
        EXPECT_FALSE(wnd.GetDrag()->IsDragging());
    }
    // Two for each case: the drag itself and the right click that puts the stops back.
    EXPECT_EQ(sink.allMoves, 4);
}

// Both stops share one position, so the hit test has to choose: the selected one wins, and without
// a selection it is the first.
TEST_F(StripTest, SelectedStopIsHitFirstAndPainted) {
    Stops({30, 30});
    wnd.SetSelection(1, false);
    EXPECT_EQ(wnd.GetDrag()->HitTest(CPoint(X(30), kMarkerY)), 1);
    wnd.SetSelection(-1, false);
    EXPECT_EQ(wnd.GetDrag()->HitTest(CPoint(X(30), kMarkerY)), 0);
    wnd.SetSelection(0, false);
    const QImage shot = wnd.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(X(30) - 7, 59)), QColor(Qt::red)) << "the selected marker's outline";
    EXPECT_EQ(QColor(shot.pixel(7, 2)), QColor(0, 0, 0)) << "the band starts black";
    // The result tells whether the state changed, so disabling a second time returns false.
    EXPECT_TRUE(wnd.SetEnabled(false));
    EXPECT_FALSE(wnd.SetEnabled(false));
}

}  // namespace

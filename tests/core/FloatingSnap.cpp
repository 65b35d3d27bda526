// Where a dragged panel comes to rest, as one table of drags.
#include <gtest/gtest.h>

#include "core/FloatingSnap.h"

namespace {

// The defaults describe a plain drag without Shift, resizing or other panels, so a row names only
// what differs from that.
struct SnapCase {
    const char* name;
    CRect proposed;
    CPoint expected;
    bool shift = false;
    bool resize = false;
    std::vector<CRect> panels = {};
};

// A 100 x 80 panel now at (300, 300) on a 1920 pixel wide screen; the document
// area's window rectangle is (200, 100)-(1700, 1000).
FloatingSnapRequest Request(const SnapCase& c) {
    // Builds the drag from the fixed starting panel to the row's proposed rectangle. Only the
    // Shift state, the resize flag and the list of panels vary with the row.
    FloatingSnapRequest request;
    request.current = CRect(300, 300, 400, 380);
    request.proposed = c.proposed;
    // A resize is shown by a difference in size: the old rectangle has the same origin but is 5
    // pixels wider than the proposed one. At(3, 500) thus comes from (3, 500)-(108, 580) and must
    // stay at x 3 instead of going to 0.
    if (c.resize) request.current = CRect(c.proposed.left, c.proposed.top, c.proposed.right + 5, c.proposed.bottom);
    request.shiftHeld = c.shift;
    request.screenWidth = 1920;
    request.documentArea = CRect(200, 100, 1700, 1000);
    request.panels = c.panels;
    return request;
}

// Keeps the 100 x 80 size of the current panel in Request(), so a rectangle made here differs from
// it in position alone and counts as a move.
CRect At(int x, int y) { return CRect(x, y, x + 100, y + 80); }

TEST(FloatingSnapTest, DragsEndWhereTheTableSays) {
    const CRect other(1000, 500, 1200, 700);
    // A distance of 7 snaps and one of 8 does not. A snapped right edge moves the whole panel:
    // 1815 + 100 = 1915 is 5 short of 1920, so x becomes 1820. The document area attracts 2 pixels
    // inside its rectangle, at x 202 and y 102. Beside the other panel, 895 + 100 = 995 goes to
    // 1000 and gives x 900, while top 505 goes to 500 but 550 is too far off. In the last row the
    // right edge is just as near, but y 800 lies below the panel's bottom of 700.
    const SnapCase cases[] = {
        {"7 from the screen's left edge", At(7, 500), {0, 500}},
        {"8 from the screen's left edge", At(8, 500), {8, 500}},
        {"7 right of the screen's left edge, outside", At(-7, 500), {0, 500}},
        {"near the screen's top", At(50, 5), {50, 0}},
        {"near the screen's right edge", At(1815, 500), {1820, 500}},
        {"Shift held", At(3, 3), {3, 3}, true},
        {"resizing", At(3, 500), {3, 500}, false, true},
        {"near the document area's left inset", At(205, 500), {202, 500}},
        {"near the document area's top inset", At(500, 98), {500, 102}},
        {"right edge near a panel's left edge takes its top", At(895, 505), {900, 500}, false, false, {other}},
        {"right edge near but tops apart", At(895, 550), {900, 550}, false, false, {other}},
        {"left edge near a panel's right edge", At(1203, 498), {1200, 500}, false, false, {other}},
        {"top near a panel's bottom, left edges aligned", At(1004, 705), {1000, 700}, false, false, {other}},
        {"bottom edge near a panel's top does not snap", At(1050, 423), {1050, 423}, false, false, {other}},
        {"no panel given (hidden ones are left out)", At(895, 505), {895, 505}},
        {"rows apart: a panel's left edge is no target", At(895, 800), {895, 800}, false, false, {other}},
    };
    for (const SnapCase& c : cases) {
        const CPoint got = SnapFloatingWindow(Request(c));
        EXPECT_EQ(got.x, c.expected.x) << c.name;
        EXPECT_EQ(got.y, c.expected.y) << c.name;
    }
}

TEST(FloatingSnapTest, OnlyAPureMoveSnaps) {
    // (3, 3) is within reach of both screen edges, so only the conditions set below can keep it
    // from going to (0, 0).
    FloatingSnapRequest request = Request({"", At(3, 3), {}});
    request.noMove = true;
    EXPECT_EQ(SnapFloatingWindow(request), CPoint(3, 3));
    // Cleared again so that the second check rests on the equal rectangles alone.
    request.noMove = false;
    request.current = At(3, 3);
    EXPECT_EQ(SnapFloatingWindow(request), CPoint(3, 3)) << "not moved";
}

TEST(FloatingSnapTest, APlacementOnNoScreenComesOntoThePrimary) {
    // The first rectangle of the list serves as the primary screen.
    const std::vector<CRect> screens = {CRect(0, 0, 1920, 1080), CRect(1920, 0, 3840, 1080)};
    EXPECT_EQ(MoveOntoScreens(CRect(2000, 100, 2300, 400), screens), CRect(2000, 100, 2300, 400));
    // The size is kept and the rectangle is pushed back to the nearest corner: 1920 - 300 = 1620
    // and 1080 - 300 = 780.
    EXPECT_EQ(MoveOntoScreens(CRect(5000, 2000, 5300, 2300), screens), CRect(1620, 780, 1920, 1080));
    EXPECT_EQ(MoveOntoScreens(CRect(-900, -900, -600, -600), screens), CRect(0, 0, 300, 300));
    // Without any screen there is nothing to move onto, so the rectangle comes back as given.
    EXPECT_EQ(MoveOntoScreens(CRect(5, 5, 10, 10), {}), CRect(5, 5, 10, 10));
}

// Panels without a stored placement fill columns from the document area's
// right edge, top down, beside panels of any width; none covers another
// while there is room.
TEST(FloatingSnapTest, APanelWithoutPlacementOpensClearOfTheOthers) {
    const CRect area(100, 50, 900, 650);  // inside: x 102..898, y 52..648
    struct Case {
        const char* name;
        CSize size;
        std::vector<CRect> taken;
        CPoint expected;
    };
    // The corner row gives x = 898 - 200 = 698. Left of the wide panel it is 598 - 200 = 398, as
    // the 148 pixels below that panel cannot take a height of 500. In the full column only 8
    // pixels remain under y 640, so the next column ends at the widest panel's left edge: 598 -
    // 250 = 348.
    const Case cases[] = {
        {"alone: the top-right corner", {200, 300}, {}, {698, 52}},
        {"below a panel of the same column", {200, 300}, {CRect(698, 52, 898, 300)}, {698, 300}},
        {"a wide panel at the corner: the narrow one goes left of it, not over it",
         {200, 500},
         {CRect(598, 52, 898, 500)},
         {398, 52}},
        {"a narrow panel at the corner: the wide one below it when it fits",
         {300, 200},
         {CRect(798, 52, 898, 400)},
         {598, 400}},
        {"a column full: the next one left of the widest",
         {250, 400},
         {CRect(698, 52, 898, 400), CRect(598, 400, 898, 640)},
         {348, 52}},
        {"no room: the top-right corner", {700, 500}, {CRect(102, 52, 898, 648)}, {198, 52}},
        {"taller than the area: the top-right corner", {200, 900}, {}, {698, 52}},
    };
    for (const Case& c : cases) {
        const CPoint got = PlaceInDocumentArea(area, c.size, c.taken);
        EXPECT_EQ(got.x, c.expected.x) << c.name;
        EXPECT_EQ(got.y, c.expected.y) << c.name;
    }
}

}  // namespace

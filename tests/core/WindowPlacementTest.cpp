#include <gtest/gtest.h>

#include "core/WindowPlacement.h"

namespace {

TEST(WindowPlacement, DialogGoesBesideTheParentOnTheSideWithMoreRoom) {
    const CRect work(0, 0, 1000, 800);
    const CRect dialog(0, 0, 200, 100);
    struct Case {
        const char* name;
        CRect parent;
        CRect expected;
    };
    const Case cases[] = {
        // More room on the right: the dialog's left side touches the parent's right side.
        {"room right", CRect(100, 300, 400, 500), CRect(400, 350, 600, 450)},
        // Less room on the right: its right side touches the parent's left side.
        {"room left", CRect(600, 300, 900, 500), CRect(400, 350, 600, 450)},
        // Equal room: the right side is taken.
        {"equal", CRect(400, 300, 600, 500), CRect(600, 350, 800, 450)},
        // No room on either side: stays centred on the parent.
        {"no room", CRect(50, 300, 950, 500), CRect(400, 350, 600, 450)},
        // Centred vertically above the work area: moving would leave it, so it stays centred, pushed
        // down into the work area.
        {"above work area", CRect(100, -90, 400, 10), CRect(150, 0, 350, 100)},
    };
    for (const Case& c : cases) {
        const CRect placed = PlaceBesideParentRect(dialog, c.parent, work);
        EXPECT_EQ(placed.left, c.expected.left) << c.name;
        EXPECT_EQ(placed.top, c.expected.top) << c.name;
        EXPECT_EQ(placed.right, c.expected.right) << c.name;
        EXPECT_EQ(placed.bottom, c.expected.bottom) << c.name;
    }
    // A parent at the right edge and a dialog too wide for its left side:
    // centred, then pushed left until it is whole in the work area.
    const CRect wide = PlaceBesideParentRect(CRect(0, 0, 900, 100), CRect(850, 300, 1000, 500), work);
    EXPECT_EQ(wide, CRect(100, 350, 1000, 450));
}

TEST(WindowPlacement, ClientSizeGivesRightAndBottomMarginsOfTheTopOffset) {
    const CSize size = FitToChildrenClientSize({CRect(8, 6, 100, 30), CRect(8, 40, 60, 70), CRect()});
    EXPECT_EQ(size.cx, 106);
    EXPECT_EQ(size.cy, 76);
    const CSize none = FitToChildrenClientSize({});
    EXPECT_EQ(none.cx, 0);
    EXPECT_EQ(none.cy, 0);
}

}  // namespace

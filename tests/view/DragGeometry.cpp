// Drag constraints, edit-unit snapping and the status texts of drags.
#include <gtest/gtest.h>

#include "engine/EngineSettings.h"
#include "view/DragGeometry.h"
#include "view/ImageToolSettings.h"
#include "view/MouseKeys.h"
#include "view/ViewMessages.h"

namespace {

// Each test starts from default tool settings with all keys up, because both are shared objects
// behind global accessors. Resetting them again in TearDown keeps a held key or a switched-on edit
// unit out of tests that run later. The engine settings are not reset here, so a test that changes
// the pen size has to put it back itself.
class DragGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetImageToolSettings() = ImageToolSettings();
        MouseKeys().ReleaseAllKeys();
    }
    void TearDown() override {
        GetImageToolSettings() = ImageToolSettings();
        MouseKeys().ReleaseAllKeys();
    }
};

TEST_F(DragGeometryTest, ActiveEditUnitPrefersSwitchesThenUnit1) {
    ImageToolSettings& s = GetImageToolSettings();
    s.editUnit = CSize(16, 12);
    s.editUnit2 = CSize(8, 4);
    // Two configured units have no effect by themselves: with neither a switch nor a key active
    // the unit is one dot.
    EXPECT_EQ(GetActiveEditUnit(), CSize(1, 1));
    MouseKeys().OnKey(VK_MENU, true);  // "編集単位2"
    EXPECT_EQ(GetActiveEditUnit(), CSize(8, 4));
    MouseKeys().OnKey(VK_CONTROL, true);  // "編集単位1" as well: unit 1 wins
    EXPECT_EQ(GetActiveEditUnit(), CSize(16, 12));
    // The keys go up first, so that from here the settings flags alone decide which unit is used.
    MouseKeys().ReleaseAllKeys();
    s.useEditUnit2 = true;
    EXPECT_EQ(GetActiveEditUnit(), CSize(8, 4));
    s.useEditUnit = true;
    EXPECT_EQ(GetActiveEditUnit(), CSize(16, 12));
}

TEST_F(DragGeometryTest, HeldKeyActionsCanBeSuppressedUntilReleased) {
    MouseKeys().OnKey(VK_SHIFT, true);
    // The argument decides whether held keys count. The stored square setting counts either way,
    // as the last check shows with false.
    EXPECT_TRUE(IsSquareMode(true));
    EXPECT_FALSE(IsSquareMode(false));
    // Suppression lasts until the key has gone up: Shift is ignored while still held, and a fresh
    // press counts again.
    MouseKeys().SuppressHeldKeys(true);
    EXPECT_FALSE(IsSquareMode(true));
    MouseKeys().OnKey(VK_SHIFT, false);
    EXPECT_FALSE(IsSquareMode(true));
    MouseKeys().OnKey(VK_SHIFT, true);
    EXPECT_TRUE(IsSquareMode(true));
    GetImageToolSettings().square = true;
    MouseKeys().ReleaseAllKeys();
    EXPECT_TRUE(IsSquareMode(false));
}

TEST_F(DragGeometryTest, DefaultMouseKeysNeedExactlyTheirModifiers) {
    MouseKeys().OnKey(VK_SPACE, true);
    EXPECT_TRUE(MouseKeys().IsActive(kMouseKeyScroll));
    // One key combination may drive two actions. Space alone activates both of these, so the
    // caller has to choose between them.
    EXPECT_TRUE(MouseKeys().IsActive(kMouseKeyMoveSelection));
    MouseKeys().OnKey(VK_SHIFT, true);
    // An additional modifier switches an action off instead of being ignored. The same rule
    // separates Shift from Shift+Alt below.
    EXPECT_FALSE(MouseKeys().IsActive(kMouseKeyScroll));
    MouseKeys().OnKey(VK_SPACE, false);
    EXPECT_TRUE(MouseKeys().IsActive(kMouseKeyAddSelection));
    MouseKeys().OnKey(VK_MENU, true);
    EXPECT_FALSE(MouseKeys().IsActive(kMouseKeyAddSelection));
    EXPECT_TRUE(MouseKeys().IsActive(kMouseKeyIntersectSelection));
    MouseKeys().OnKey(VK_CONTROL, true);
    EXPECT_FALSE(MouseKeys().IsActive(kMouseKeyIntersectSelection));
    // The count is one past the last action and must be answered with false.
    EXPECT_FALSE(MouseKeys().IsActive(kMouseKeyActionCount));
}

// One row for the constraint functions, which read the start and change the point in place. The
// name becomes part of the test's name, so it must be unique.
struct PointCase {
    const char* name;
    void (*apply)(const CPoint&, CPoint&);
    CPoint start, point, expected;
};

class ConstraintTest : public DragGeometryTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(ConstraintTest, MovesThePoint) {
    const PointCase& c = GetParam();
    CPoint point = c.point;
    c.apply(c.start, point);
    EXPECT_EQ(point, c.expected) << c.name;
}

// The longer side wins: in sector 1 the offset (4, -3) becomes (4, -4), and in sector 7 (3, 4)
// becomes (4, 4). On an axis tie x returns to the start. A square side of zero grows in the
// negative direction, so x goes from 5 to 1 for a height of 4.
INSTANTIATE_TEST_SUITE_P(Cases, ConstraintTest,
                         ::testing::Values(PointCase{"axis tie keeps x", ConstrainToAxis, {0, 0}, {5, -5}, {0, -5}},
                                           PointCase{"axis horizontal", ConstrainToAxis, {3, 3}, {10, 5}, {10, 3}},
                                           PointCase{"45 sector 1", ConstrainTo45Degrees, {10, 10}, {14, 7}, {14, 6}},
                                           PointCase{"45 sector 0", ConstrainTo45Degrees, {10, 10}, {20, 12}, {20, 10}},
                                           PointCase{"45 sector 2", ConstrainTo45Degrees, {10, 10}, {11, 0}, {10, 0}},
                                           PointCase{"45 sector 5", ConstrainTo45Degrees, {10, 10}, {6, 13}, {6, 14}},
                                           PointCase{"45 sector 7", ConstrainTo45Degrees, {10, 10}, {13, 14}, {14, 14}},
                                           PointCase{"square zero side", ConstrainToSquare, {5, 5}, {5, 9}, {1, 9}},
                                           PointCase{"square grows y", ConstrainToSquare, {5, 5}, {12, 7}, {12, 12}},
                                           PointCase{"square upward", ConstrainToSquare, {5, 5}, {1, 3}, {1, 1}}),
                         [](const auto& info) {
                             // GoogleTest rejects spaces in parameter names, so "45 sector 1"
                             // becomes "45_sector_1".
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

TEST_F(DragGeometryTest, SnapsDownTowardsMinusInfinity) {
    // Negative positions show the difference from C++ division, which truncates towards zero: -17
    // / 16 * 16 would give -16, but the cell begins at -32.
    CPoint p(-1, -17);
    SnapToEditUnit(p, CSize(16, 16));
    EXPECT_EQ(p, CPoint(-16, -32));
    p = CPoint(33, 15);
    SnapToEditUnit(p, CSize(16, 16));
    EXPECT_EQ(p, CPoint(32, 0));
}

TEST_F(DragGeometryTest, RectangleCoversWholeCells) {
    GetImageToolSettings().useEditUnit = true;
    CPoint a(3, 3), b(20, 5);
    // The first corner goes to the start of its cell and the second to the last dot of its own: x
    // = 20 lies in 16 to 31, so it becomes 31.
    SnapRectToEditUnit(a, b);
    EXPECT_EQ(a, CPoint(0, 0));
    EXPECT_EQ(b, CPoint(31, 15));
    // Without an edit unit nothing moves.
    GetImageToolSettings().useEditUnit = false;
    // These corners run from right to left, which also shows that they are not swapped into order.
    a = CPoint(20, 9);
    b = CPoint(3, 9);
    SnapRectToEditUnit(a, b);
    EXPECT_EQ(a, CPoint(20, 9));
    EXPECT_EQ(b, CPoint(3, 9));
}

TEST_F(DragGeometryTest, MoveKeepsTheOffsetInsideTheUnit) {
    // 100 is 4 dots into a unit of 8. The results move by whole units, +16 and -8, so 116 and 92
    // are still 4 dots in.
    EXPECT_EQ(SnapMoveOffset({5, 5}, {100, 100}, {20, 6}, CSize(8, 8)), CPoint(116, 100));
    EXPECT_EQ(SnapMoveOffset({5, 5}, {100, 100}, {2, -1}, CSize(8, 8)), CPoint(100, 92));
}

TEST_F(DragGeometryTest, InsetByHalfThePen) {
    GetEngineSettings().penSize = 4;
    CPoint a(0, 5), b(9, 5);
    // With an even pen the two ends move differently: the low end by 2, from 0 to 2, and the high
    // end by 1, from 9 to 8. The y values are equal, so that axis is left alone.
    InsetByPenSize(a, b);
    EXPECT_EQ(a, CPoint(2, 5));
    EXPECT_EQ(b, CPoint(8, 5));
    GetEngineSettings().penSize = 3;
    a = CPoint(9, 0);
    b = CPoint(0, 9);
    // With a pen of 3 both ends move inwards by 1, whichever of the two points holds the lower
    // value.
    InsetByPenSize(a, b);
    EXPECT_EQ(a, CPoint(8, 1));
    EXPECT_EQ(b, CPoint(1, 8));
    GetEngineSettings().penSize = 0;
}

TEST_F(DragGeometryTest, FromCenterMirrorsTheStart) {
    CPoint start(10, 10);
    // The old start is the centre: 2 * 10 - 14 = 6 and 2 * 10 - 7 = 13.
    MirrorStartAboutCenter(start, CPoint(14, 7));
    EXPECT_EQ(start, CPoint(6, 13));
}

TEST_F(DragGeometryTest, LineEndsGoToTheEdgesOfTheirCells) {
    GetImageToolSettings().editUnit = CSize(8, 8);
    GetImageToolSettings().useEditUnit = true;
    // Right and down: start at the near edges, end at the far ones.
    CPoint s(3, 2), e(20, 17);
    SnapLineToEditUnit(s, e);
    EXPECT_EQ(s, CPoint(0, 0));
    EXPECT_EQ(e, CPoint(23, 23));
    // Left in the same row: start.y to the top edge, end.y by half.
    s = CPoint(20, 6);
    e = CPoint(2, 5);
    SnapLineToEditUnit(s, e);
    EXPECT_EQ(s, CPoint(23, 0));
    EXPECT_EQ(e, CPoint(0, 7));
    // Same cell: both by half.
    s = CPoint(1, 5);
    e = CPoint(6, 4);
    // The split inside a cell of 8 falls after 4: y = 5 goes to the far edge 7, while y = 4 goes
    // back to 0.
    SnapLineToEditUnit(s, e);
    EXPECT_EQ(s, CPoint(0, 7));
    EXPECT_EQ(e, CPoint(7, 0));
}

TEST_F(DragGeometryTest, StatusTexts) {
    // Right and bottom are exclusive, so the text names (5, 3) as the last dot.
    EXPECT_EQ(FormatRectStatus(CRect(2, 3, 6, 4)), "座標(2, 3) → (5, 3) / サイズ[4 x 1]");
    // The size counts both end dots, 3 + 1 by 4 + 1, but the distance does not: the root of 9 + 16
    // is 5. An upward drag has a negative y and gives a positive angle.
    EXPECT_EQ(FormatDragStatus(CPoint(0, 0), CPoint(3, -4)),
              "座標(0, 0) → (3, -4) / サイズ[4 x 5] / 角度[53.13°] / 直線距離[5.00]");
}

}  // namespace

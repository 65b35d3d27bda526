// The cursor set cut from a cursor image, the planes made from cursor codes,
// the fallback to the built-in image and the pen-shaped cursor.
#include <gtest/gtest.h>

#include <algorithm>

#include "ViewHarness.h"
#include "view/CCursorManager.h"
#include "view/CCursorPenShape.h"
#include "view/CImageToolDrawFreeCurve.h"
#include "view/CImageToolSelectRectangle.h"
#include "view/CImageToolStamp.h"
#include "view/CStampShareInfo.h"
#include "view/ImageToolFactory.h"

namespace {

// Keeps a copy of the planes so that tests can read single pixels. The static_casts in the tests
// hold because FakePlatform creates no other kind of handle.
struct FakeCursor : CCursorHandle {
    explicit FakeCursor(const CursorPlanes& p) : CCursorHandle(CSize(p.width, p.height), p.hotSpot), planes(p) {}
    CursorPlanes planes;
};

// Images by path ("" is the built-in one); cursors up to maxSize pixels.
class FakePlatform : public ICursorPlatform {
public:
    // Refused requests are counted too, since the counter goes up before the size check. A null
    // result stands for a size the system can't make.
    std::unique_ptr<CCursorHandle> CreateCursor(const CursorPlanes& planes) override {
        ++created;
        if (planes.width > maxSize || planes.height > maxSize) return nullptr;
        return std::make_unique<FakeCursor>(planes);
    }
    void ShowCursor(CRuvo2View&, const CCursorHandle* cursor) override { shown.push_back(cursor); }
    // Also adds a null to shown, so the last entry of shown always tells whether a system cursor
    // replaced one from the set.
    void ShowSystemCursor(CRuvo2View&, SystemCursor cursor) override {
        shown.push_back(nullptr);
        system.push_back(cursor);
    }
    // Uses a custom image only if it is allowed and registered under exactly this path. Otherwise
    // it hands out the built-in image, still returns true and leaves usedPath empty, which is how
    // the caller can tell the two apart.
    bool LoadCursorImage(const std::string& path, bool builtInOnly, CursorImage& image,
                         std::string& usedPath) override {
        usedPath.clear();
        if (!builtInOnly && !path.empty() && files.count(path)) {
            image = files[path];
            usedPath = path;
            return true;
        }
        image = builtIn;
        return true;
    }
    int GetScreenDpi() override { return dpi; }
    bool MoveCursor(CRuvo2View&, CPoint) override { return false; }

    int maxSize = 1024;
    int dpi = 96;
    int created = 0;
    CursorImage builtIn;
    std::map<std::string, CursorImage> files;
    // These pointers are not owned. They are only good for comparing with the cursors the manager
    // holds at that moment.
    std::vector<const CCursorHandle*> shown;
    std::vector<SystemCursor> system;
};

// A cursor image of squares of 32, ten to a row, the hot spot of square i
// at (i % 32, i / 32 + 1), and a black pixel at the top-left of each square.
CursorImage SquaresImage(int width, int height) {
    CursorImage image;
    image.width = width;
    image.height = height;
    image.codes.assign(size_t(width) * size_t(height), kCursorTransparent);
    const int perRow = width / 32;
    // A width below 32 gives perRow 0; testing it in the condition keeps the division and
    // remainder in the body from running.
    for (int i = 0; i < 61 && perRow > 0; ++i) {
        const int x = (i % perRow) * 32, y = (i / perRow) * 32;
        // Stops at the first square that doesn't fit. A 320 x 160 image therefore holds only 50
        // squares.
        if (y + 32 > height) break;
        image.codes[size_t(y) * size_t(width) + size_t(x)] = kCursorBlack;
        // The row offset is at least 1, so the hot spot never overwrites the black pixel in the
        // corner. Square 40 has its hot spot at (8, 2).
        image.codes[size_t(y + i / 32 + 1) * size_t(width) + size_t(x + i % 32)] = kCursorWhite + kCursorHotSpot;
    }
    return image;
}

class CursorTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // Ten squares to a row and seven full rows make room for 70, enough for the 61 cursors.
        platform.builtIn = SquaresImage(320, 240);
        // The pen cursor setting is saved to an ini file in Config, so the folder is made in
        // advance.
        std::filesystem::create_directories(dir.Path() / "ini" / "Config");
    }
    FakePlatform platform;
    // Declared after platform, because it is built with a reference to it and must be destroyed
    // before it.
    CCursorManager cursors{platform};
};

TEST(CursorPlanesTest, CodesBecomeAndXorBits) {
    const uint8_t codes[] = {kCursorTransparent,
                             kCursorBlack,
                             kCursorWhite,
                             kCursorInverted,
                             0xFF,
                             kCursorBlack + kCursorHotSpot,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0};
    // The first 18 is the length of a row in the codes, and 18 x 1 is the size of the cursor.
    const CursorPlanes planes = BuildCursorPlanes(codes, 18, 18, 1);
    EXPECT_EQ(planes.rowBytes, 4);  // 18 pixels take two 16-bit words
    EXPECT_EQ(planes.GetCode(0, 0), kCursorTransparent);
    EXPECT_EQ(planes.GetCode(1, 0), kCursorBlack);
    EXPECT_EQ(planes.GetCode(2, 0), kCursorWhite);
    EXPECT_EQ(planes.GetCode(3, 0), kCursorInverted);
    EXPECT_EQ(planes.GetCode(4, 0), kCursorInverted);  // 0xFF: hot spot, low bits 3
    // The leftmost pixel is the highest bit. Transparent sets only the AND bit, white only the XOR
    // bit, inverted both and black neither, so the first four pixels give 1001 here and 0011 in
    // the XOR plane.
    EXPECT_EQ(planes.andPlane[0], 0b10011011);
    EXPECT_EQ(planes.xorPlane[0], 0b00111000);
    // Pixels 4 and 5 both carry the hot spot mark, and the later one wins.
    EXPECT_EQ(planes.hotSpot, CPoint(5, 0));  // the last marked pixel
    const uint8_t none[] = {1, 2};
    // With no pixel marked, the hot spot falls back to the top-left corner.
    EXPECT_EQ(BuildCursorPlanes(none, 2, 2, 1).hotSpot, CPoint(0, 0));
}

TEST_F(CursorTest, SixtyOneCursorsCutRowByRow) {
    ASSERT_TRUE(cursors.ReloadCursors());
    EXPECT_EQ(cursors.GetCursorSize(), 32);
    EXPECT_TRUE(cursors.GetImageInUse().empty());
    for (int i = 0; i < CCursorManager::kCursorCount; ++i) {
        const auto* cursor = static_cast<const FakeCursor*>(cursors.GetCursor(i));
        ASSERT_NE(cursor, nullptr) << i;
        EXPECT_EQ(cursor->GetSize(), CSize(32, 32));
        // The position depends on the index, so a cursor cut from the wrong square would show.
        // Index 40 must give (8, 2).
        EXPECT_EQ(cursor->GetHotSpot(), CPoint(i % 32, i / 32 + 1)) << i;
        EXPECT_EQ(cursor->planes.GetCode(0, 0), kCursorBlack);
    }
    // The valid indexes are 0 to 60; one past the end gives null.
    EXPECT_EQ(cursors.GetCursor(61), nullptr);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(CursorTest, BrokenCustomImageFallsBackToTheBuiltInOne) {
    const std::string narrow = dir.File("narrow.png"), short61 = dir.File("short.png"), good = dir.File("good.png");
    // One pixel too narrow for a single square.
    platform.files[narrow] = SquaresImage(31, 240);
    // Wide enough, but its 50 squares fall short of the 61 needed.
    platform.files[short61] = SquaresImage(320, 160);
    platform.files[good] = SquaresImage(640, 128);  // 20 to a row
    for (const std::string& path : {narrow, short61}) {
        host.boxes.clear();
        cursors.SetCursorImagePath(path);
        // The reload still succeeds, because the built-in image takes over after the two messages.
        EXPECT_TRUE(cursors.ReloadCursors());
        ASSERT_EQ(host.boxes.size(), 2u);
        EXPECT_EQ(host.boxes[0].text, "カーソルの作成に失敗しました。");
        EXPECT_EQ(host.boxes[1].text, "カスタムされたカーソル画像の読み込みに失敗したため、初期画像を読み込みます。");
        EXPECT_TRUE(cursors.GetImageInUse().empty());
        EXPECT_NE(cursors.GetCursor(60), nullptr);
    }
    host.boxes.clear();
    cursors.SetCursorImagePath(good);
    EXPECT_TRUE(cursors.ReloadCursors());
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(cursors.GetImageInUse(), good);
    // Saving over the image in use (any case) makes the cursors again.
    const int before = platform.created;
    // The path differs from the one in use only in case, so a match shows that case is ignored.
    std::string upper = good;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    EXPECT_TRUE(cursors.OnDocumentSaved(upper));
    // The whole set is made again, one request for each of the 61 cursors. Saving an unrelated
    // file below adds none.
    EXPECT_EQ(platform.created, before + CCursorManager::kCursorCount);
    EXPECT_FALSE(cursors.OnDocumentSaved(dir.File("other.png")));
    EXPECT_EQ(platform.created, before + CCursorManager::kCursorCount);
}

TEST_F(CursorTest, DoubleResolutionScreensGetDoubledCursors) {
    // Twice the usual 96 DPI, so each cursor of 32 is doubled to 64.
    platform.dpi = 192;
    ASSERT_TRUE(cursors.LoadCursors(false));
    EXPECT_EQ(cursors.GetCursorSize(), 64);
    const CCursorHandle* cursor = cursors.GetCursor(40);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetSize(), CSize(64, 64));
    // Square 40 has its hot spot at (8, 2). Doubling turns that pixel into a block of 2 x 2, and
    // the lower right pixel of the block is used.
    EXPECT_EQ(cursor->GetHotSpot(), CPoint(2 * 8 + 1, 2 * 2 + 1));
    // A system without 64-pixel cursors keeps 32.
    platform.maxSize = 32;
    // A new manager is needed, since the first already holds its 64-pixel set. The platform now
    // refuses 64, and the manager settles for 32.
    CCursorManager small(platform);
    ASSERT_TRUE(small.LoadCursors(false));
    EXPECT_EQ(small.GetCursorSize(), 32);
}

TEST_F(CursorTest, PenShapedCursorOutlinesThePenCells) {
    HarnessView& v = Open("a", 64, 64, 8, CSize(116, 116));
    v.Engine().SetZoom(8, nullptr, false, false, false, false);
    ASSERT_EQ(v.Engine().GetZoom(), 8);
    CImageEditor::SetPenShape(3, 0);  // the round pen of 3: a plus of five cells
    CCursorPenShape pen(cursors);
    pen.Update(v.Engine());
    const auto* cursor = static_cast<const FakeCursor*>(pen.GetCursor());
    ASSERT_NE(cursor, nullptr);
    // The pen covers 3 * 8 = 24 pixels, but the cursor is not made smaller than 32. The hot spot
    // is the middle of the drawn part, 24 / 2 = 12.
    EXPECT_EQ(cursor->GetSize(), CSize(32, 32));
    EXPECT_EQ(cursor->GetHotSpot(), CPoint(12, 12));
    const CursorPlanes& p = cursor->planes;
    int inverted = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const uint8_t code = p.GetCode(x, y);
            EXPECT_TRUE(code == kCursorInverted || code == kCursorTransparent);
            inverted += code == kCursorInverted;
        }
    EXPECT_EQ(p.GetCode(8, 0), kCursorInverted);      // top of the upper cell
    EXPECT_EQ(p.GetCode(15, 7), kCursorInverted);     // its right edge
    EXPECT_EQ(p.GetCode(12, 7), kCursorTransparent);  // inside: the cell below is set
    EXPECT_EQ(p.GetCode(0, 0), kCursorTransparent);   // the corner cell is not in the pen
    EXPECT_EQ(p.GetCode(0, 8), kCursorInverted);
    EXPECT_EQ(p.GetCode(12, 12), kCursorTransparent);
    EXPECT_EQ(p.GetCode(24, 24), kCursorTransparent);  // outside the 24 x 24 drawn
    // Each arm touches the centre cell on one side, which stays open. Three sides of 8 share two
    // corners: 3 * 8 - 2 = 22, and four arms make 88. The centre cell adds nothing.
    EXPECT_EQ(inverted, 4 * (3 * 8 - 2));              // each arm cell outlines three sides
    // Unchanged pen and zoom: the same cursor.
    const int made = platform.created;
    // A further request to the platform would raise the counter, so the equal count shows that the
    // cursor was reused.
    pen.Update(v.Engine());
    EXPECT_EQ(platform.created, made);
}

TEST_F(CursorTest, PenShapedCursorSizes) {
    HarnessView& v = Open("a", 64, 64, 8, CSize(116, 116));
    CCursorPenShape pen(cursors);
    // Sets zoom and pen first and only then updates, as the cursor is made from both. Returns 0
    // when there is no pen-shaped cursor and the tool has to show its own.
    auto sizeAt = [&](int zoom, int penSize) {
        v.Engine().SetZoom(zoom, nullptr, false, false, false, false);
        CImageEditor::SetPenShape(penSize, 1);
        pen.Update(v.Engine());
        return pen.GetCursor() ? pen.GetCursor()->GetSize().cx : 0;
    };
    EXPECT_EQ(sizeAt(1, 1), 0);  // too small: the tool's cursor
    // The outline is only 2 pixels wide, but the cursor keeps the minimum size of 32. From there
    // on the size is zoom times pen: 1 * 40 = 40 and 12 * 20 = 240.
    EXPECT_EQ(sizeAt(2, 1), 32);
    EXPECT_EQ(sizeAt(1, 40), 40);
    EXPECT_EQ(sizeAt(12, 20), 240);
    EXPECT_EQ(sizeAt(24, 50), 0);  // 1200 pixels
    EXPECT_EQ(sizeAt(-2, 50), 0);  // reductions
    // The pen would need 4 * 30 = 120 pixels, more than the platform now accepts, so the null
    // handle must end in no cursor.
    platform.maxSize = 100;
    EXPECT_EQ(sizeAt(4, 30), 0);  // a size the system refuses
}

TEST_F(CursorTest, DrawingToolsShowThePenShapeOrTheirOwnCursor) {
    ASSERT_TRUE(cursors.ReloadCursors());
    // The cursor manager is shared by the whole program. The previous one is kept and put back at
    // the end, because cursors is gone after the test.
    CCursorManager* previous = SetCursorManager(&cursors);
    HarnessView& v = Open("a", 64, 64, 8, CSize(116, 116));
    manager->SetTool(std::make_unique<CImageToolDrawFreeCurve>(), false);
    v.view.OnSetCursor(true);
    ASSERT_EQ(platform.shown.size(), 1u);
    // The pen shape is still off, so the tool shows its own cursor from the set.
    EXPECT_EQ(platform.shown.back(), cursors.GetCursor(CCursorManager::kPenCursor));
    cursors.SetPenShapeCursorOn(true);
    v.Engine().SetZoom(8, nullptr, false, false, false, false);
    v.view.OnSetCursor(true);
    ASSERT_NE(cursors.GetPenShapeCursor(), nullptr);
    EXPECT_EQ(platform.shown.back(), cursors.GetPenShapeCursor()->GetCursor());
    // At zoom 1 the pen shape gives way to the tool's own cursor, even though the setting stays
    // on.
    v.Engine().SetZoom(1, nullptr, false, false, false, false);
    v.view.OnSetCursor(true);
    EXPECT_EQ(platform.shown.back(), cursors.GetCursor(CCursorManager::kPenCursor));
    // The setting lives in "Config\Design.ini".
    cursors.ExchangePenShapeCursor(true);
    cursors.SetPenShapeCursorOn(false);
    cursors.ExchangePenShapeCursor(false);
    EXPECT_TRUE(cursors.IsPenShapeCursorOn());
    SetCursorManager(previous);
}

}  // namespace

// A 256 x 256 image at zoom 1: client and image positions agree. The
// selection covers 10..29 in both directions.
TEST_F(CursorTest, SelectionZonesShowTheSystemMoveAndResizeCursors) {
    ASSERT_TRUE(cursors.ReloadCursors());
    CCursorManager* previous = SetCursorManager(&cursors);
    HarnessView& v = Open("a", 256, 256, 8, CSize(116, 116));
    manager->SetTool(std::make_unique<CImageToolSelectRectangle>(), false);
    // The pointer is where each message says: the hit test reads it again.
    const auto mouse = [&](MouseAction action, MouseButton button, CPoint p, uint16_t flags) {
        v.window.cursor = p;
        v.view.OnMouse(action, button, At(p.x, p.y, flags));
    };
    // Drags the selection from (10, 10) to (29, 29). Both ends belong to it, so pixel 29 is the
    // right and bottom edge in the cases below.
    mouse(MouseAction::move, MouseButton::none, {10, 10}, 0);
    mouse(MouseAction::down, MouseButton::left, {10, 10}, MK_LBUTTON);
    mouse(MouseAction::move, MouseButton::none, {29, 29}, MK_LBUTTON);
    mouse(MouseAction::up, MouseButton::left, {29, 29}, 0);
    ASSERT_TRUE(v.Layer().GetSelection().HasMask());
    struct Case {
        CPoint at;
        SystemCursor cursor;
    };
    // The inside, the four edges and the four corners. Opposite edges and opposite corners share a
    // cursor.
    const Case cases[] = {
        {{20, 20}, SystemCursor::sizeAll},  {{20, 10}, SystemCursor::sizeNS},   {{20, 29}, SystemCursor::sizeNS},
        {{10, 10}, SystemCursor::sizeNWSE}, {{29, 29}, SystemCursor::sizeNWSE}, {{10, 20}, SystemCursor::sizeWE},
        {{29, 20}, SystemCursor::sizeWE},   {{10, 29}, SystemCursor::sizeNESW}, {{29, 10}, SystemCursor::sizeNESW},
    };
    for (const Case& c : cases) {
        mouse(MouseAction::move, MouseButton::none, c.at, 0);
        // Emptied before each request, so that exactly one entry belongs to this case.
        platform.system.clear();
        v.view.OnSetCursor(true);
        ASSERT_EQ(platform.system.size(), 1u) << c.at.x << "," << c.at.y;
        EXPECT_EQ(platform.system.back(), c.cursor) << c.at.x << "," << c.at.y;
    }
    // The cursor is asked for before the move reaches the view: the zone is
    // where the pointer is, not where the last move left the engine.
    mouse(MouseAction::move, MouseButton::none, {20, 20}, 0);
    // Only the window's pointer moves to the left edge; no mouse message is sent, and the engine
    // still has the position inside the selection.
    v.window.cursor = CPoint(10, 20);
    platform.system.clear();
    v.view.OnSetCursor(true);
    ASSERT_EQ(platform.system.size(), 1u);
    EXPECT_EQ(platform.system.back(), SystemCursor::sizeWE);
    // Outside: the set's own cursor, no system one.
    mouse(MouseAction::move, MouseButton::none, {60, 60}, 0);
    platform.system.clear();
    v.view.OnSetCursor(true);
    EXPECT_TRUE(platform.system.empty());
    EXPECT_EQ(platform.shown.back(), cursors.GetCursor(CCursorManager::kOutsideClickCursor));
    SetCursorManager(previous);
}

TEST_F(CursorTest, StampShowsTheArrowWhileReadyElseTheUnavailableCursor) {
    ASSERT_TRUE(cursors.ReloadCursors());
    CCursorManager* previous = SetCursorManager(&cursors);
    HarnessView& two = Open("two", 32, 32, 24, CSize(116, 116));
    // A second selected layer gives this view two target layers, while the view opened next has
    // one.
    ASSERT_TRUE(two.Data().GetCurrentPage()->AddLayer(0));
    two.Data().GetCurrentPage()->GetLayer(0)->SetSelected(true);
    two.Engine().ResetAll(false);
    HarnessView& one = Open("one", 32, 32, 24, CSize(116, 116));
    manager->SetTool(std::make_unique<CImageToolSelectRectangle>(), false);
    bool temporary = false;
    std::unique_ptr<CImageTool> stamp = CreateImageTool(ToolIndexFromCommand(33231), temporary);
    ASSERT_TRUE(stamp && temporary);
    manager->SetTool(std::move(stamp), temporary);
    one.view.OnMouse(MouseAction::move, MouseButton::none, At(10, 10));
    // The stamp's share info is static and so the same for both views; it describes the view the
    // pointer moved over last.
    ASSERT_TRUE(CImageToolStamp::GetShareInfo()->ready);
    one.view.OnSetCursor(true);
    ASSERT_FALSE(platform.system.empty());
    EXPECT_EQ(platform.system.back(), SystemCursor::arrow);
    // Two target layers against a one-layer stamp: not ready.
    two.view.OnMouse(MouseAction::move, MouseButton::none, At(10, 10));
    ASSERT_FALSE(CImageToolStamp::GetShareInfo()->ready);
    two.view.OnSetCursor(true);
    EXPECT_EQ(platform.system.back(), SystemCursor::unavailable);
    // The tool is removed while the test's cursor manager is still the current one.
    manager->SetTool(nullptr, false);
    SetCursorManager(previous);
}

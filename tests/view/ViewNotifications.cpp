// What a view publishes to subscribers that know nothing of it: opened,
// activated and closed, the visible image rectangle on zoom and scroll, the
// pixels of a live stroke and the edits of its undo step.
#include <gtest/gtest.h>

#include "ViewHarness.h"
#include "engine/CPaletteEditor.h"
#include "view/CImageToolDraw.h"
#include "view/CImageToolDrawFreeCurve.h"

namespace {

// One received event, copied so that it can be checked after the publisher has moved on. The view
// is kept as a bare address and only compared, never followed, so entries stay usable after that
// view has been destroyed. Listener collects them in order of arrival, and the tests clear the
// list just before the step they examine.
struct Heard {
    ChangeKind kind;
    const void* view;
    CRect rect;
};

class Listener : public IChangeSubscriber {
public:
    void OnChange(const ChangeEvent& event) override { heard.push_back({event.kind, event.view, event.rect}); }
    // The listener hears every open view, so the entries are filtered by address; the order of
    // arrival is kept, which the order checks rely on.
    std::vector<ChangeKind> Kinds(const void* view) const {
        std::vector<ChangeKind> kinds;
        for (const Heard& h : heard)
            if (h.view == view) kinds.push_back(h.kind);
        return kinds;
    }
    // Does not filter by view, so it suits only tests with a single view open.
    std::vector<CRect> Rects(ChangeKind kind) const {
        std::vector<CRect> rects;
        for (const Heard& h : heard)
            if (h.kind == kind) rects.push_back(h.rect);
        return rects;
    }
    std::vector<Heard> heard;
    // Declared after heard, so the list exists before the subscription is made and is destroyed
    // after it ends.
    CChangeSubscription subscription{this};
};

using Kinds = std::vector<ChangeKind>;

class ViewNotificationsTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // Drawing settings outlive a single test, so they go back to their defaults before each
        // one; the stroke must not depend on what ran earlier.
        GetDrawToolSettings() = DrawToolSettings();
    }
    // Converts to CRuvo2View first, because an address taken from a derived object can differ from
    // that of its base, and events are matched by that base address.
    static const void* Id(HarnessView& v) { return static_cast<const CRuvo2View*>(&v.view); }
    static bool Has(const Kinds& kinds, ChangeKind kind) {
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    }
    // As a fixture member it subscribes before a test opens its first view, so the opening itself
    // is heard.
    Listener listener;
};

TEST_F(ViewNotificationsTest, OpenActivateAndCloseInOrder) {
    HarnessView& a = Open("a");
    HarnessView& b = Open("b");
    const void* idA = Id(a);
    const void* idB = Id(b);
    Kinds kindsA = listener.Kinds(idA);
    // The visible rectangle may be published any number of times while opening, so it is taken out
    // to leave the order of opening and activation.
    kindsA.erase(std::remove(kindsA.begin(), kindsA.end(), ChangeKind::viewRect), kindsA.end());
    EXPECT_EQ(kindsA, (Kinds{ChangeKind::viewOpened, ChangeKind::viewActivated}));

    // Activating the active view again is no new activation; switching is.
    listener.heard.clear();
    // The view opened last is already active, so this call must stay silent; the next one is a
    // real switch.
    b.view.OnActivateView(true);
    a.view.OnActivateView(true);
    EXPECT_FALSE(Has(listener.Kinds(idB), ChangeKind::viewActivated));
    EXPECT_TRUE(Has(listener.Kinds(idA), ChangeKind::viewActivated));

    // The view is unregistered when its closing is heard, and says nothing after.
    struct CloseProbe : IChangeSubscriber {
        void OnChange(const ChangeEvent& event) override {
            if (event.kind == ChangeKind::viewClosed)
                registered = GetViewManager()->IndexOfView(static_cast<const CRuvo2View*>(event.view));
        }
        // -2 means the closing was never heard, while -1 is the answer of the lookup for an
        // unregistered view, so the two cannot be confused.
        int registered = -2;
        CChangeSubscription subscription{this};
    } probe;
    listener.heard.clear();
    // Erasing the harness object closes view a. Its address serves only for comparison from here
    // on.
    views.erase(views.begin());
    EXPECT_EQ(listener.Kinds(idA), Kinds{ChangeKind::viewClosed});
    EXPECT_EQ(probe.registered, -1);
    EXPECT_EQ(manager->GetViewCount(), 1);
}

TEST_F(ViewNotificationsTest, ZoomAndScrollPublishTheVisibleImageRectangle) {
    HarnessView& v = Open("a", 256, 256, 8, CSize(100, 100));
    listener.heard.clear();
    v.view.OnCommand(CRuvo2View::ID_VIEW_ZOOMIN);
    ASSERT_EQ(v.Engine().GetZoom(), 2);
    std::vector<CRect> rects = listener.Rects(ChangeKind::viewRect);
    ASSERT_FALSE(rects.empty());
    const CSize visible = v.Engine().GetVisibleSizeRoundedUp();
    // Only the last rectangle is compared, as a zoom may publish several on its way; the scroll
    // step below must publish exactly one.
    EXPECT_EQ(rects.back(), CRect(v.Scroll(), visible));
    EXPECT_LT(rects.back().Width(), 256);

    listener.heard.clear();
    v.view.OnHScroll(SB_LINERIGHT, 0);
    ASSERT_GT(v.Scroll().x, 0);
    rects = listener.Rects(ChangeKind::viewRect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects.back(), CRect(v.Scroll(), visible));
}

TEST_F(ViewNotificationsTest, StrokePublishesPixelsThenLayerAndEditOnEachStep) {
    HarnessView& v = Open("a", 256, 256, 8, CSize(116, 116));
    manager->SetTool(std::make_unique<CImageToolDrawFreeCurve>(), false);
    v.view.GetPaletteEditor()->SetColorIndex(true, 200);
    v.view.GetPaletteEditor()->SetColorIndex(false, 7);
    listener.heard.clear();
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(2, 2));
    v.view.OnMouse(MouseAction::down, MouseButton::left, At(2, 2, MK_LBUTTON));
    v.view.OnMouse(MouseAction::move, MouseButton::none, At(6, 2, MK_LBUTTON));
    v.view.OnMouse(MouseAction::up, MouseButton::left, At(6, 2));
    ASSERT_EQ(v.view.GetUndoRedoList().GetUndoCount(), 1);
    const std::vector<CRect> pixels = listener.Rects(ChangeKind::pixels);
    ASSERT_FALSE(pixels.empty());
    // A stroke may arrive in several pieces, so they are joined before checking that both its ends
    // are covered.
    CRect touched;
    for (const CRect& r : pixels) touched.UnionRect(touched, r);
    EXPECT_TRUE(touched.PtInRect(CPoint(2, 2)));
    EXPECT_TRUE(touched.PtInRect(CPoint(6, 2)));
    Kinds kinds = listener.Kinds(Id(v));
    EXPECT_TRUE(Has(kinds, ChangeKind::layers));
    // The edit has to come last, so that a subscriber acting on it finds the pixels and layers
    // already announced.
    EXPECT_EQ(kinds.back(), ChangeKind::documentEdited);

    // Step 0 undoes the stroke and step 1 redoes it; each must announce the layers and end with
    // the edit, as drawing did.
    for (int step = 0; step < 2; ++step) {
        listener.heard.clear();
        if (step == 0)
            v.view.GetUndoRedoList().Undo();
        else
            v.view.GetUndoRedoList().Redo();
        kinds = listener.Kinds(Id(v));
        EXPECT_TRUE(Has(kinds, ChangeKind::layers)) << step;
        ASSERT_FALSE(kinds.empty());
        EXPECT_EQ(kinds.back(), ChangeKind::documentEdited) << step;
    }
}

}  // namespace

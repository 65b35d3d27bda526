// Every chooser whose dropped list shows a picture of the document (layers,
// the composite of the visible layers, pages, palettes, colour ranges, views,
// command images, capture frames and parts, capture-group groups and parts):
// after a stroke, a colour change, a visibility change and a marking with the
// range tool, the list each one kept shows what a list filled afresh shows.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "DroppedList.h"
#include "app/CToolBarManager.h"
#include "capture/ui/CCaptureElementComboBox.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capturegroup/ui/CCaptureGroupElementComboBox.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "controls/CColorWnd.h"
#include "controls/CNumericEdit.h"
#include "core/CLayer.h"
#include "engine/CPaletteEditor.h"
#include "layers/ui/CLayerComboBox.h"
#include "layers/ui/CLayerDlg.h"
#include "layers/ui/CLayerListWnd.h"
#include "layers/ui/CPageComboBox.h"
#include "palette/CIndexColorWnd.h"
#include "palette/ui/CColorIndexRangeComboBox.h"
#include "palette/ui/CPaletteComboBox.h"
#include "palette/ui/CPaletteDlg.h"
#include "palette/ui/CPaletteIndexColorWidget.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ui/CViewComboBox.h"

namespace {

using apptest::AppFrameTest;

constexpr int kLayerToolBar = 33327, kPageToolBar = 33425;
constexpr int kLayerCombo = 33326, kPageCombo = 33424, kPaletteCombo = 33310, kRangeCombo = 211;
constexpr int kUseRanges = 33859, kMarkEach = 33860, kPaletteBar = 33307, kRangeBar = 33870;

// Wider than the picture column of every chooser, narrower than any list.
constexpr int kPictureColumn = 60;

// A kind can have boxes on several bars, and a QPointer reads null once its box is gone. isVisible
// also needs the bar and its window to be shown, so a box on a hidden bar does not count.
bool ShownOnABar(int kind) {
    for (const QPointer<QComboBox>& box : CToolBarManager::Get().GetComboList(kind))
        if (box && box->isVisible()) return true;
    return false;
}

// A chooser: how its owner makes and fills a new one, and the one kept
// since before a change (the tool bar's own where there is one).
struct Chooser {
    // Also the key that Change::shows is compared with, so the two texts must match to the letter.
    const char* name;
    // The caller owns the box that comes back: Keep puts it into owned, Afresh into a local
    // unique_ptr.
    std::function<QComboBox*()> make;
    // Zero stands for a chooser without a tool bar; Keep then makes a box itself.
    int toolBarKind = 0;
    // Points either at a tool bar's box, which belongs to the bar, or at the one in owned. It
    // turns null if that box is destroyed.
    QPointer<QComboBox> kept;
    // Filled where toolBarKind is zero. It makes Chooser movable but not copyable, which is why
    // the list is built with push_back of a temporary.
    std::unique_ptr<QComboBox> owned;
};

// Open builds a small document and shows the windows the choosers depend on. Choosers describes
// the boxes, Keep picks or makes the box that lives through a change, and Afresh makes its
// counterpart afterwards. Both are dropped into images, which Same compares. Open has to succeed
// first, because the makers read the active view and its data.
class ChooserPictures : public AppFrameTest {
protected:
    // Two pages, the first with a figure on its top (edit) layer over a
    // filled lower one; sixteen colours, two palettes.
    void Open() {
        CRuvo2Data data;
        ASSERT_TRUE(data.Create(24, 16, 8, 16, 0, true));
        // A ramp in which no two entries are alike: entry 1 becomes 16, 239, 8 in blue, green, red
        // and entry 15 becomes 240, 15, 120. The products stay below 256, so the casts lose
        // nothing.
        for (int i = 0; i < 16; ++i) {
            uint8_t* bgr = data.GetPalette(0)->GetColor(i);
            bgr[0] = uint8_t(i * 16);
            bgr[1] = uint8_t(255 - i * 16);
            bgr[2] = uint8_t(i * 8);
        }
        // The colours were written straight through the pointers, so the table derived from them
        // has to be rebuilt.
        data.GetPalette(0)->RebuildColorTable();
        ASSERT_TRUE(data.InsertNewPalette(1));
        data.GetPalettes().SetCurrentIndex(0);
        CPage& page = *data.GetPage(0);
        ASSERT_TRUE(page.AddLayer(1));
        // Layer 0 is the top one and layer 1 lies below it. Entry 2 here and entry 1 in the figure
        // keep the two layers apart in a picture.
        std::fill_n(page.GetLayer(1)->GetPixels(), 24 * 16, uint8_t(2));
        uint8_t* top = page.GetLayer(0)->GetPixels();
        // The figure covers rows 2 to 13 and columns 4 to 19. Row 2, for example, starts at byte 2
        // * 24 + 4 = 52 and runs to 67.
        for (int y = 2; y < 14; ++y) std::fill_n(top + y * 24 + 4, 16, uint8_t(1));
        page.GetLayers().SetCurrentIndex(0);
        ASSERT_TRUE(data.InsertNewPage(1, 24, 16));
        // Page 0 is made current again after the insertion, since the strokes and clicks of the
        // test are meant for the page with the figure.
        data.GetPages().SetCurrentIndex(0);
        Start();
        ASSERT_NE(app->OpenDocumentFromData(data, "pictures"), nullptr);
        window = ActiveWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        for (int bar : {kLayerToolBar, kPageToolBar}) ASSERT_TRUE(frame->SendCommand(bar));
        palette = CPaletteDlg::GetInstance();
        ASSERT_NE(palette, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(palette));
        // The command is sent just for a bar that has no visible box yet; one already on screen is
        // left as it is.
        for (auto [bar, kind] : {std::pair{kPaletteBar, kPaletteCombo}, std::pair{kRangeBar, kRangeCombo}}) {
            if (!ShownOnABar(kind)) {
                ASSERT_TRUE(palette->OnCommand(bar));
            }
        }
        QApplication::processEvents();
        ASSERT_TRUE(palette->OnCommand(kUseRanges));
        // Confirms that the command switched the ranges on, which the range chooser and the later
        // marking rely on.
        ASSERT_TRUE(View().GetData().GetUseColorIndexRanges());
        layers = frame->GetLayerDlg();
        ASSERT_NE(layers, nullptr);
        ASSERT_TRUE(frame->SendCommand(CLayerDlg::ID_VIEW_LAYER));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(layers));
        // A fatal assertion leaves just the function it stands in, so the wrapper is needed to
        // stop Open as well.
        ASSERT_NO_FATAL_FAILURE(TakeInParts());
        // Has to follow TakeInParts: the drags there take in parts, while the test's later drag
        // has to draw a stroke.
        ASSERT_TRUE(frame->SendCommand(CommandFromToolIndex(kToolDrawFreeCurve)));
        QApplication::processEvents();
    }
    // One part in the capture window and one in the capture-group window,
    // both over the figure.
    void TakeInParts() {
        CCaptureFrameDlg* capture = frame->GetCaptureFrameDlg();
        ASSERT_TRUE(frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
        ASSERT_TRUE(QTest::qWaitFor([&] { return capture->IsOnScreen(); }));
        ASSERT_TRUE(capture->OnCommand(CCaptureFrameDlg::ID_TAKE_IN));
        // Columns 2 to 21 and rows 1 to 14 enclose the figure with a margin, so later changes to
        // it fall inside the part.
        DragCells(*window, {2, 1}, {21, 14});
        CCaptureGroupFrameDlg* group = CCaptureGroupFrameDlg::GetInstance();
        ASSERT_NE(group, nullptr);
        ASSERT_TRUE(frame->SendCommand(CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME));
        ASSERT_TRUE(QTest::qWaitFor([&] { return group->IsOnScreen(); }));
        group->OnCommand(CCaptureGroupFrameDlg::ID_TAKE_IN);
        DragCells(*window, {2, 1}, {21, 14});
    }
    CRuvo2View& View() { return window->GetView(); }

    // A maker of a chooser of type T filled by RefreshItems.
    template <typename T>
    static std::function<QComboBox*()> Refreshed() {
        return [] {
            auto* box = new T;
            box->RefreshItems();
            return box;
        };
    }
    std::vector<Chooser> Choosers() {
        std::vector<Chooser> choosers;
        const auto add = [&](const char* name, std::function<QComboBox*()> make, int kind = 0) {
            choosers.push_back(Chooser{name, std::move(make), kind, nullptr, nullptr});
        };
        add("layers 33326", Refreshed<CLayerComboBox>(), kLayerCombo);
        add("visible layers", [] {
            auto* box = new CLayerComboBox(nullptr, true);
            box->RefreshItems();
            return box;
        });
        add("pages 33424", Refreshed<CPageComboBox>(), kPageCombo);
        add(
            "palettes 33310",
            [] {
                auto* box = new CPaletteComboBox;
                box->FillPalettes();
                return box;
            },
            kPaletteCombo);
        // Captures the fixture and asks for the data when called, so a box made after a change is
        // filled from the document as it then is. The makers must not outlive the fixture.
        add(
            "ranges 211",
            [this] {
                auto* box = new CColorIndexRangeComboBox;
                box->Refill(&View().GetData());
                return box;
            },
            kRangeCombo);
        add("views", [] {
            auto* box = new CViewComboBox;
            box->SyncItemCount();
            box->SelectView(GetViewManager()->GetActiveView());
            return box;
        });
        // The items are fixed and do not come from the document; a kept box and a new one should
        // agree whatever was changed.
        add("command images", [] {
            auto* box = new CComboBoxIL;
            box->AddItem(QStringLiteral("a"), 20, 0);
            box->AddItem(QStringLiteral("b"), 50, 1);
            return box;
        });
        add("capture frames", Refreshed<CCaptureFrameComboBox>());
        add("capture parts", Refreshed<CCapturePartComboBox>());
        add("capture-group groups", Refreshed<CCaptureGroupGroupComboBox>());
        add("capture-group parts", Refreshed<CCaptureGroupPartComboBox>());
        return choosers;
    }

    // The kept chooser of each: the tool bar's, else one made now.
    void Keep(Chooser& chooser) {
        if (chooser.toolBarKind) {
            // If several boxes of the kind are visible, the last one in the list is taken.
            for (const QPointer<QComboBox>& box : CToolBarManager::Get().GetComboList(chooser.toolBarKind))
                if (box && box->isVisible()) chooser.kept = box;
            ASSERT_NE(chooser.kept, nullptr) << chooser.name << " is on a shown tool bar";
            return;
        }
        // Runs again before each change, so a box of this sort has lived through one change and
        // not through the earlier ones. The new box is made before reset deletes the old.
        chooser.owned.reset(chooser.make());
        chooser.kept = chooser.owned.get();
    }

    // What a new one shows, in the kept one's font.
    static std::vector<QImage> Afresh(const Chooser& chooser) {
        std::unique_ptr<QComboBox> fresh(chooser.make());
        // The font affects item heights, and Same treats different heights as a difference. A tool
        // bar's box may have another font than a new one.
        fresh->setFont(chooser.kept->font());
        return DroppedItems(*fresh);
    }
    // The items' pictures alike: the start of each item, which holds its
    // picture (the lists' widths differ with their boxes').
    static bool Same(const std::vector<QImage>& a, const std::vector<QImage>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            // Covers x 0 to 59 over the item's full height. Comparing whole items would fail on
            // width alone, even with equal pictures.
            const QRect start(0, 0, kPictureColumn, a[i].height());
            if (a[i].height() != b[i].height() || a[i].copy(start) != b[i].copy(start)) return false;
        }
        return true;
    }

    CRuvo2ViewWnd* window = nullptr;
    CPaletteDlg* palette = nullptr;
    CLayerDlg* layers = nullptr;
};

// For each change the kept lists are dropped once beforehand, so that they have already drawn
// their old pictures, and again afterwards beside new ones. The changes run on one document and
// add up.
TEST_F(ChooserPictures, KeptListsShowWhatTheDocumentHoldsNow) {
    ASSERT_NO_FATAL_FAILURE(Open());
    CPaletteEditor& editor = *View().GetPaletteEditor();
    struct Change {
        const char* name;
        const char* shows;  // the chooser whose pictures it must change
        // An ASSERT inside the lambda ends just the lambda; the loop below turns it into the end
        // of the test.
        std::function<void()> run;
    };
    const std::vector<Change> changes = {
        {"a stroke", "layers 33326",
         [&] {
             // Entry 9 occurs in neither the figure nor the lower layer's fill, so the stroke from
             // corner to corner must alter the layer's picture.
             editor.SetDrawIndex(9);
             editor.UpdateColorControls();
             DragCells(*window, {0, 0}, {23, 15});
         }},
        {"a colour change", "palettes 33310",
         [&] {
             // Entry 1 is the figure's colour, so the change reaches the pictures of the page as
             // well as those of the palette.
             editor.SetDrawIndex(1);
             editor.UpdateColorControls();
             // Selecting the old text makes the typed digits replace it, and Return enters them.
             // None of entry 1's values 16, 239 and 8 is 250, so the colour really changes.
             palette->GetField(0).selectAll();
             QTest::keyClicks(&palette->GetField(0), QStringLiteral("250"));
             QTest::keyClick(&palette->GetField(0), Qt::Key_Return);
         }},
        {"a visibility change", "pages 33424",
         [&] {
             CRect r;
             ASSERT_TRUE(layers->GetList().GetCellRect(r, 0, LayerListColumn::kVisible));
             QTest::mouseClick(&layers->GetList(), Qt::LeftButton, Qt::NoModifier,
                               QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
             // Shows that the click hit the right cell: list row 0 is layer 0, the one with the
             // figure, and it is now hidden.
             ASSERT_FALSE(View().GetData().GetPage(0)->GetLayer(0)->IsVisible());
         }},
        {"a marking with the range tool", "ranges 211",
         [&] {
             ASSERT_TRUE(palette->OnCommand(kMarkEach));
             QWidget& gridWidget = palette->GetGridWidget();
             const CPaletteIndexColorWnd& grid = static_cast<CPaletteIndexColorWidget&>(gridWidget).GetPaletteGrid();
             const CRect cell = grid.GetCellRect(5);
             // Cell rectangles leave out the headers while mouse positions count from the widget's
             // corner, so the offset is added.
             const CPoint offset = grid.GetHeaderOffset();
             QTest::mouseClick(
                 &gridWidget, Qt::LeftButton, Qt::NoModifier,
                 QPoint((cell.left + cell.right) / 2 + offset.x, (cell.top + cell.bottom) / 2 + offset.y));
         }},
    };
    std::vector<Chooser> choosers = Choosers();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        std::vector<QImage> before;
        for (Chooser& chooser : choosers) {
            ASSERT_NO_FATAL_FAILURE(Keep(chooser));
            const std::vector<QImage> shown = DroppedItems(*chooser.kept);
            ASSERT_FALSE(shown.empty()) << chooser.name;
            // Kept for the chooser the change is aimed at. The names go through std::string
            // because comparing two char pointers would compare addresses.
            if (std::string(chooser.name) == change.shows) before = shown;
        }
        ASSERT_NO_FATAL_FAILURE(change.run());
        // Lets updates that were posted rather than done at once reach the kept boxes before they
        // are compared.
        QApplication::processEvents();
        for (Chooser& chooser : choosers) {
            const std::vector<QImage> fresh = Afresh(chooser);
            EXPECT_TRUE(Same(DroppedItems(*chooser.kept), fresh)) << chooser.name << " keeps an old picture";
            if (std::string(chooser.name) == change.shows) {
                // Without this check a change that had no effect would pass, since an old and a
                // new list would then agree anyway.
                EXPECT_FALSE(Same(fresh, before)) << "nothing changed";
            }
        }
    }
}

}  // namespace

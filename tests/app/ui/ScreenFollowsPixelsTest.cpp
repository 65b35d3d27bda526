// On a page of several shown layers the view draws from the layer composites:
// after every step of a tool or command that changes pixels, and after its
// undo and redo, the screen must show the visible layers as they compose
// afresh from their data.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QToolButton>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/CCloseAllDlg.h"
#include "core/CImageSelection.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/CSerializerImageRuvo2.h"
#include "controls/CNumericEdit.h"
#include "effects/ui/CEffectOptionDlg.h"
#include "engine/CPaletteEditor.h"
#include "engine/EngineSettings.h"
#include "engine/CDibSection.h"
#include "engine/CImageEditor.h"
#include "palette/CPalettePanel.h"
#include "palette/ui/CPaletteDlg.h"
#include "undo/ui/CImageResizeCanvasDlg.h"
#include "view/CImageTone.h"
#include "view/CImageTool.h"
#include "view/CImageToolStamp.h"
#include "view/CStampShareInfo.h"
#include "view/CRuvo2View.h"
#include "view/ImageToolFactory.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

// The fixed cells used by the roads reach x 21 and y 14, so a smaller page would put some of them
// outside the image.
constexpr int kWidth = 24, kHeight = 16;
constexpr int kUndo = CRuvo2View::ID_EDIT_UNDO, kRedo = CRuvo2View::ID_EDIT_REDO;
constexpr int kCopy = 57634, kPaste = 57637, kPasteToSelection = 33558;
constexpr int kSelectAll = 32978, kRelease = 33092, kReleaseWithEffect = 33093, kRemove = 33094;
constexpr int kFlipVertical = 33228, kMoveTool = 34116, kSortInvert = 33370, kAddLayer = 33064;
constexpr int kMosaic = 33242, kCanvasSize = 33005;
constexpr int kColorsBrightFirst = 33621, kColorsReversed = 33338, kColorsNegated = 33292;
constexpr int kToneHalf = 32990, kToneSolid = 32998, kToneInRange = 33001, kColorMask = 32977, kColorMaskClear = 33012;
constexpr int kLayerUp = 33032, kLayerDown = 33060, kMergeDown = 33035, kRemoveLayer = 33026, kMergeShown = 33036;
constexpr int kShowEditLayerOnly = 33040, kShowLayersAsSet = 33039, kEditLayerBelow = 33058;

// layers shown layers, the edit layer at index edit (0 is the top), and
// whether the layer next to it is a target too.
struct Layout {
    int layers;
    int edit;
    bool secondTarget;
};

// A 16-colour document of layers whose cells are mixed with transparent
// (key) ones, so that every layer shows through the ones above it.
void WriteLayeredDocument(const std::string& path, int layers) {
    // The sample picture is the same on each run, since it depends on nothing but the cell and the
    // layer. It is filled in memory and written out, so that the program opens it like any other
    // document.
    CRuvo2Data data;
    ASSERT_TRUE(data.Create(kWidth, kHeight, 8, 16, 0, true));
    apptest::FillSamplePalette(*data.GetPalette(0));
    CPage& page = *data.GetPage(0);
    while (page.GetLayerCount() < layers) ASSERT_TRUE(page.AddLayer(page.GetLayerCount()));
    for (int l = 0; l < layers; ++l) {
        uint8_t* p = page.GetLayer(l)->GetPixels();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // The factors scatter the transparent cells without a visible pattern. At this
                // page size the products fit in an int, but from x = 30 on the first would
                // overflow before the cast to unsigned.
                const unsigned hash = unsigned(x * 73856093) ^ unsigned(y * 19349663) ^ unsigned(l * 83492791);
                // About a third of the cells become 0, the rest 1 to 15. At (0, 0) layer 0 hashes
                // to 0 and stays transparent, while layer 1 hashes to 83492791, which leaves 1
                // when divided by 3, and gets 1 + 5 % 15 = 6. At (1, 0) layer 0 gets 1 + 7 % 15 =
                // 8.
                p[y * kWidth + x] = hash % 3 == 0 ? 0 : uint8_t(1 + (x * 7 + y * 3 + l * 5) % 15);
            }
    }
    ASSERT_TRUE(CSerializerImageRuvo2().Write(path, data));
}

class ScreenFollowsPixels : public AppFrameTest {
public:
    using AppFrameTest::DragCells;
    using AppFrameTest::OnModal;
    // Writes the document, starts the program with it and sets up the layers for one layout.
    // Layouts with the same layer count use the same file name, and the file is written anew each
    // time, so the edits of an earlier layout do not come back.
    void Open(const Layout& layout) {
        const std::string path = dir.File("layers" + std::to_string(layout.layers) + ".ruv");
        WriteLayeredDocument(path, layout.layers);
        ASSERT_NO_FATAL_FAILURE(StartWith({path}, window));
        CPage& page = Page();
        ASSERT_EQ(page.GetLayerCount(), layout.layers);
        page.GetLayers().SetCurrentIndex(layout.edit);
        // The selection marks that came with the opened document are cleared, so that the layout
        // alone decides whether there is a second target.
        for (int i = 0; i < page.GetLayerCount(); ++i) page.GetLayer(i)->SetSelected(false);
        // The second target is the layer above the edit layer, or the one below when the edit
        // layer is the top. With the edit layer at 2 it is layer 1, and with the edit layer at 0
        // it is also layer 1.
        if (layout.secondTarget) page.GetLayer(layout.edit == 0 ? 1 : layout.edit - 1)->SetSelected(true);
        // The current layer and the marks were set directly on the page, not through a command, so
        // the engine is reset and the picture redrawn before the first comparison.
        Engine().ResetAll(false);
        View().GetPaletteEditor()->SetDrawIndex(9);
        Engine().RedrawImage();
        ASSERT_TRUE(Shows());
    }
    CRuvo2View& View() { return window->GetView(); }
    CImageEditor& Engine() { return *View().GetImageEditor(); }
    CPage& Page() { return *View().GetData().GetCurrentPage(); }

    // What the screen shows against the shown layers composed here from
    // their pixels, and against the picture drawn anew from what the engine
    // holds (so that a part left undrawn shows too).
    ::testing::AssertionResult Shows() {
        // Updates still waiting in the event queue are carried out first, so that they do not
        // count as parts left undrawn.
        QApplication::processEvents();
        CImageEditor& engine = Engine();
        const CPage& page = Page();
        std::vector<int> visible;
        page.GetVisibleLayers(visible);
        const int width = page.GetWidth();
        const size_t cells = size_t(width) * size_t(page.GetHeight());
        // The transparent value is asked from the engine and not taken as 0, so the composition
        // here uses the same key as the program.
        const uint8_t key = uint8_t(engine.GetPixelKey(nullptr).value);
        std::vector<uint8_t> fresh(cells, key);
        // The visible layers are walked from the back of the list, the bottom layer, up to the
        // top. The bottom one is copied whole, key cells included, and the others cover only where
        // they are not the key. With layer 0 holding the key and layer 1 holding 6 at a cell, the
        // result there is 6. With no visible layer the picture stays all key.
        for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
            const uint8_t* p = page.GetLayer(*it)->GetPixels();
            for (size_t i = 0; i < cells; ++i)
                if (it == visible.rbegin() || p[i] != key) fresh[i] = p[i];
        }
        const uint8_t* shown = engine.GetShownImage(page);
        if (!shown) return ::testing::AssertionFailure() << "no shown picture";
        int wrong = 0;
        std::string first;
        // The count grows for each differing cell, but only the first one is put into words. On a
        // page 24 wide, index 27 is reported as (3, 1).
        for (size_t i = 0; i < cells; ++i)
            if (shown[i] != fresh[i] && wrong++ == 0)
                first = "(" + std::to_string(i % size_t(width)) + ", " + std::to_string(i / size_t(width)) + ")";
        if (wrong) return ::testing::AssertionFailure() << wrong << " cells composed stale, the first " << first;
        const CDibSection& dib = engine.GetScreenDib();
        // Only the bytes that hold pixels are compared, so whatever padding follows them in a row
        // cannot cause a difference.
        const size_t row = size_t(dib.GetWidth()) * size_t(dib.GetBytesPerPixel());
        std::vector<uint8_t> screen;
        // The screen is copied before the redraw below, which draws over the same buffer.
        // Comparing the two shows whether the partial drawing of the last step left something out.
        for (int y = 0; y < dib.GetHeight(); ++y) screen.insert(screen.end(), dib.GetRow(y), dib.GetRow(y) + row);
        // This full redraw also means that each check leaves a freshly drawn screen behind. A part
        // left undrawn is therefore reported at the step that caused it and does not reappear at
        // the next one.
        engine.RedrawImage();
        for (int y = 0; y < dib.GetHeight(); ++y)
            if (std::memcmp(screen.data() + size_t(y) * row, dib.GetRow(y), row) != 0)
                return ::testing::AssertionFailure() << "the screen's row " << y << " was left undrawn";
        return ::testing::AssertionSuccess();
    }

    // ---- the user's means ----
    QWidget* Client() { return window->viewport(); }
    // The pointer is moved to the cell before the button goes down, so the tool has seen the
    // position first, as with a real mouse.
    void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseMove(Client(), Cell(*window, x, y));
        QTest::mousePress(Client(), button, Qt::NoModifier, Cell(*window, x, y));
    }
    void MoveTo(int x, int y) { QTest::mouseMove(Client(), Cell(*window, x, y)); }
    void Release(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(Client(), button, Qt::NoModifier, Cell(*window, x, y));
        QApplication::processEvents();
    }
    void Tool(int index) { ChooseTool(View(), CommandFromToolIndex(index), index); }
    void Command(int id) { frame->SendCommand(id); }
    void Click(int x, int y) {
        Press(x, y);
        Release(x, y);
    }
    // A drag of the selection's pixels from a cell inside it, checked while held.
    void DragContents(QPoint from, QPoint to, const std::function<void(const char*)>& check) {
        // Without a selection mask the press would not take hold of any contents, and the road
        // would pass without testing the drag.
        ASSERT_TRUE(Engine().GetEditSelection() && Engine().GetEditSelection()->HasMask());
        // The check runs between the move and the release, while the contents are still held. The
        // state after the drop is left to the caller.
        Press(from.x(), from.y());
        MoveTo(to.x(), to.y());
        check("held");
        Release(to.x(), to.y());
    }
    // The old number is selected first, so the typed keys replace it and are not added to it.
    static void Type(CEditInt* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Leaves the rectangle selection tool chosen. A press inside the new selection then drags its
    // contents, and a road that needs another tool has to choose it after this call. The default
    // area holds the cells (4, 4) and (5, 5) from which the roads start their drags.
    void SelectRect(QPoint from = {3, 3}, QPoint to = {9, 8}) {
        Tool(kToolSelectRectangle);
        DragCells(*window, from, to);
        ASSERT_TRUE(Engine().GetEditSelection() && Engine().GetEditSelection()->HasMask());
    }

    // Null until Open has started the program. View, Engine and Page all go through it, so none of
    // them may be called earlier.
    CRuvo2ViewWnd* window = nullptr;
};

// One road: its steps, each checked as it ends; with undoable, the last step
// is undone and redone, checked after each.
struct Road {
    const char* name;
    std::function<void(ScreenFollowsPixels&, const std::function<void(const char*)>&)> run;
    // May be set only when the road ends with one step of its own on the undo list. For a
    // cancelled drag the undo would take back a step of an earlier road instead.
    bool undoable;
};

// The roads run one after another on the same document, and their order matters. Some finish what
// the one before began: a moved selection is released by the next road, and a paste is dragged and
// then released. Each layout starts the program afresh, so state kept in the document does not
// pass from one layout to the next.
TEST_F(ScreenFollowsPixels, EveryStepShowsTheLayersAsTheyCompose) {
    using F = ScreenFollowsPixels;
    using Check = std::function<void(const char*)>;
    const std::vector<Road> roads = {
        {"a line",
         [](F& f, const Check&) {
             f.Tool(kToolDrawLine);
             f.DragCells(*f.window, {1, 1}, {20, 12});
         },
         true},
        {"a line held, then cancelled",
         [](F& f, const Check& check) {
             f.Tool(kToolDrawLine);
             f.Press(2, 12);
             f.MoveTo(18, 3);
             check("held");
             // A right press during a left drag cancels it. The left button is let go last, after
             // the cancel, and that late release must not draw the line after all.
             f.Press(18, 3, Qt::RightButton);
             f.Release(18, 3, Qt::RightButton);
             f.Release(18, 3);
         },
         false},
        {"the selection's contents dragged",
         [](F& f, const Check& check) {
             f.SelectRect();
             f.Press(5, 5);
             f.MoveTo(12, 9);
             check("held");
             // The second move starts from contents already shown at the first place, so the cells
             // uncovered there have to be composed again as well.
             f.MoveTo(13, 10);
             check("held further");
             f.Release(13, 10);
         },
         true},
        {"the moved selection released",
         [](F& f, const Check&) { f.Command(kRelease); },
         true},
        {"a contents drag cancelled",
         [](F& f, const Check& check) {
             f.SelectRect();
             f.Press(5, 5);
             f.MoveTo(11, 7);
             check("held");
             f.Press(11, 7, Qt::RightButton);
             f.Release(11, 7, Qt::RightButton);
             f.Release(11, 7);
             check("cancelled");
             // The cancel ends the drag but not the selection, which is released here so that the
             // next road starts without it.
             f.Command(kRelease);
         },
         false},
        {"the move tool over the selection",
         [](F& f, const Check& check) {
             f.SelectRect();
             f.Tool(kToolMove);
             f.Press(4, 4);
             f.MoveTo(14, 6);
             check("held");
             f.Release(14, 6);
         },
         true},
        {"the moved selection released with its effect",
         [](F& f, const Check&) { f.Command(kReleaseWithEffect); },
         true},
        {"the move tool over the whole image",
         [](F& f, const Check& check) {
             f.Tool(kToolMove);
             f.Press(6, 6);
             f.MoveTo(9, 8);
             check("held");
             f.Release(9, 8);
         },
         true},
        {"the move tool's whole-image drag cancelled",
         [](F& f, const Check& check) {
             f.Tool(kToolMove);
             f.Press(6, 6);
             f.MoveTo(2, 9);
             check("held");
             f.Press(2, 9, Qt::RightButton);
             f.Release(2, 9, Qt::RightButton);
             f.Release(2, 9);
         },
         false},
        {"the hand's right-drag",
         [](F& f, const Check& check) {
             f.SelectRect();
             f.Tool(kToolPalm);
             f.Press(5, 5, Qt::RightButton);
             f.MoveTo(15, 10);
             check("held");
             f.Release(15, 10, Qt::RightButton);
         },
         true},
        {"the selection removed", [](F& f, const Check&) { f.Command(kRemove); }, true},
        {"a paste",
         [](F& f, const Check&) {
             f.SelectRect();
             f.Command(kCopy);
             f.Command(kRelease);
             f.Command(kPaste);
         },
         true},
        {"the paste dragged",
         [](F& f, const Check& check) {
             f.Tool(kToolSelectRectangle);
             // The place of the paste is read and not assumed. The rectangle is a copy, so the
             // drag goes from one cell inside the corner by 8 across and 5 down, even though the
             // selection itself moves meanwhile.
             const CRect r = f.Engine().GetEditSelection()->GetRect();
             f.Press(r.left + 1, r.top + 1);
             f.MoveTo(r.left + 9, r.top + 6);
             check("held");
             f.Release(r.left + 9, r.top + 6);
         },
         true},
        {"the paste released", [](F& f, const Check&) { f.Command(kRelease); }, true},
        {"a paste into the selection",
         [](F& f, const Check&) {
             f.Tool(kToolSelectRectangle);
             f.DragCells(*f.window, {12, 2}, {20, 12});
             // Uses the clipboard filled by the copy in the road "a paste", so that road has to
             // come earlier.
             f.Command(kPasteToSelection);
         },
         true},
        {"that paste released", [](F& f, const Check&) { f.Command(kRelease); }, true},
        {"a select-all flipped", [](F& f, const Check&) {
             f.Command(kSelectAll);
             f.Command(kFlipVertical);
         }, true},
        {"the flipped image released", [](F& f, const Check&) { f.Command(kRelease); }, true},
        {"the image flipped", [](F& f, const Check&) { f.Command(kFlipVertical); }, true},
        {"the targets' order reversed", [](F& f, const Check&) { f.Command(kSortInvert); }, true},
        {"the stamp's preview under a palette colour typed in",
         [](F& f, const Check& check) {
             f.SelectRect();
             f.Tool(kToolStamp);
             f.MoveTo(15, 10);
             // Makes sure the preview really is on show, since without it the checks that follow
             // would prove nothing about the stamp.
             ASSERT_TRUE(CImageToolStamp::GetShareInfo()->shown);
             check("preview");
             CPaletteDlg* palette = CPaletteDlg::GetInstance();
             ASSERT_NE(palette, nullptr);
             // Flipping one bit changes the component whatever it was, for example 0x10 to 0x50.
             // The pixels keep their indexes, so the composed cells stay equal and only the drawn
             // screen has to follow. The value is written straight into the palette, so the panel
             // must be told of it next.
             f.View().GetData().GetCurrentPalette()->GetColor(5)[0] ^= 0x40;
             palette->GetPanel().NotifyColorsChanged(false, true, true);
             check("colour changed");
             f.MoveTo(14, 9);
             check("back over the view");
             f.Tool(kToolDrawLine);
             f.Command(kRelease);
         },
         false},
        {"an ellipse's contents dragged",
         [](F& f, const Check& check) {
             f.Command(kRelease);
             f.Tool(kToolSelectCircle);
             f.DragCells(*f.window, {3, 3}, {13, 11});
             // The drag starts at the middle of the ellipse from (3, 3) to (13, 11). A cell near a
             // corner of that rectangle would lie outside the curve.
             f.DragContents({8, 7}, {14, 10}, check);
         },
         true},
        {"a lasso's contents dragged",
         [](F& f, const Check& check) {
             f.Command(kRelease);
             f.Tool(kToolSelectFreeCurve);
             f.Press(3, 3);
             // The moves go through three corners and the curve is closed on release, which
             // encloses the cell (7, 6) where the drag begins.
             for (const QPoint& p : {QPoint(12, 3), QPoint(12, 10), QPoint(3, 10)}) f.MoveTo(p.x(), p.y());
             f.Release(3, 10);
             f.DragContents({7, 6}, {11, 9}, check);
         },
         true},
        {"a magic wand's contents dragged",
         [](F& f, const Check& check) {
             f.Command(kRelease);
             f.Tool(kToolSelectAuto);
             f.Click(5, 5);
             // The drag starts at the clicked cell itself, the one cell sure to be in the wand's
             // area whatever the earlier roads have drawn.
             f.DragContents({5, 5}, {9, 8}, check);
         },
         true},
        {"a filled rectangle",
         [](F& f, const Check&) {
             f.Command(kRelease);
             f.Tool(kToolDrawFullRectangle);
             f.DragCells(*f.window, {14, 3}, {20, 9});
         },
         true},
        {"a drag under the tone and the colour mask",
         [](F& f, const Check& check) {
             // The tone and the colour mask are settings of the whole program, not of the
             // document. This road therefore does its own undo and redo while they are in force,
             // and puts them back before it ends. The common undo of the test loop would come too
             // late for that, so the road is not marked undoable.
             f.Command(kToneHalf);
             f.Command(kToneInRange);
             uint8_t* mask = f.View().GetData().GetCurrentPalette()->GetMask();
             // Marks the five entries 2 to 6, so that the dragged pixels meet both masked and
             // unmasked colours.
             for (int i = 2; i < 7; ++i) mask[i] = 1;
             f.Command(kColorMask);
             // These two checks show that the commands took effect, as otherwise the drag would
             // run with nothing held back.
             ASSERT_TRUE(GetEngineSettings().enableColorMask);
             ASSERT_FALSE(GetImageTone().LetsEveryPixelThrough());
             f.SelectRect({13, 2}, {21, 10});
             f.DragContents({16, 5}, {10, 9}, check);
             check("dropped");
             f.Command(kRelease);
             check("released");
             f.Command(kUndo);
             check("undone");
             f.Command(kRedo);
             check("redone");
             f.Command(kColorMask);
             f.Command(kColorMaskClear);
             f.Command(kToneInRange);
             f.Command(kToneSolid);
             // If the tone were left on, the later roads would draw through it and their results
             // would mean something else.
             ASSERT_TRUE(GetImageTone().LetsEveryPixelThrough());
         },
         false},
        {"a fill",
         [](F& f, const Check&) {
             f.Tool(kToolDrawFill);
             // The page is still 24 wide here, so the cell (10, 10) is at index 250. This road has
             // to stay before the one that enlarges the canvas, because kWidth no longer fits the
             // page after it.
             const uint8_t cell = f.Page().GetLayer(f.Page().GetEditLayerIndex())->GetPixels()[10 * kWidth + 10];
             // The fill colour must differ from the cell, or the fill would change no pixel. A
             // cell of 9 is filled with 10, and one of 10 or 3 with 9.
             f.View().GetPaletteEditor()->SetDrawIndex(cell == 9 ? 10 : 9);
             f.Click(10, 10);
         },
         true},
        {"the outline blinking while a part is redrawn",
         [](F& f, const Check& check) {
             f.SelectRect({7, 6}, {15, 14});
             // The timer handler is called directly, so the outline changes at a known moment and
             // the test need not wait for it.
             f.Engine().HandleTimer(CImageEditor::kTimerOutline, 0);
             check("blinked");
             // Only the upper left part of the selection is redrawn. The outline drawn there must
             // match the rest of it, which the full redraw in the next check would reveal.
             f.Engine().RedrawChangedRect(CRect(7, 6, 11, 9));
         },
         false},
        {"the stamp put down",
         [](F& f, const Check& check) {
             f.SelectRect({7, 6}, {15, 14});
             f.Tool(kToolStamp);
             f.MoveTo(18, 5);
             check("preview");
             // The blink is forced while the preview is up, so that drawing its outline again is
             // tested together with the pixels under it.
             f.Engine().HandleTimer(CImageEditor::kTimerOutline, 0);
             check("the preview's outline blinked");
             f.Click(18, 5);
             check("put down");
             f.Tool(kToolDrawLine);
         },
         true},
        {"a mosaic",
         [](F& f, const Check&) {
             f.Command(kRelease);
             bool shown = false;
             // The handler is set before the command is sent, because the command returns only
             // once the dialog has closed. The flag then tells whether the dialog came up at all.
             f.OnModal<CEffectOptionDlg>([&](CEffectOptionDlg& dialog) {
                 dialog.SetFieldValue(1002, 4);
                 dialog.SetFieldValue(1004, 4);
                 shown = true;
                 QTest::mouseClick(dialog.Button(CEffectOptionDlg::kOk), Qt::LeftButton);
             });
             f.Command(kMosaic);
             ASSERT_TRUE(shown);
         },
         true},
        {"a mosaic cancelled",
         [](F& f, const Check& check) {
             bool shown = false;
             f.OnModal<CEffectOptionDlg>([&](CEffectOptionDlg& dialog) {
                 dialog.SetFieldValue(1002, 3);
                 dialog.SetFieldValue(1004, 3);
                 // The preview is called for directly and checked with the dialog still open. The
                 // cancel must then take it off the screen again, which the check after the road
                 // covers.
                 dialog.OnPreviewTimer();
                 check("previewed");
                 shown = true;
                 QTest::mouseClick(dialog.Button(CEffectOptionDlg::kCancel), Qt::LeftButton);
             });
             f.Command(kMosaic);
             ASSERT_TRUE(shown);
         },
         false},
        {"the colours sorted", [](F& f, const Check&) { f.Command(kColorsBrightFirst); }, true},
        {"the colours reversed", [](F& f, const Check&) { f.Command(kColorsReversed); }, true},
        {"the colours negated", [](F& f, const Check&) { f.Command(kColorsNegated); }, true},
        {"the canvas enlarged about its middle",
         [](F& f, const Check&) {
             bool shown = false;
             f.OnModal<CImageResizeCanvasDlg>([&](CImageResizeCanvasDlg& dialog) {
                 // With the ratio kept, a width of 30 would go with a height of 20, since the page
                 // is 24 by 16. The height of 21 can be typed only when the two are independent.
                 dialog.KeepRatioCheck()->setChecked(false);
                 Type(dialog.WidthEdit(), "30");
                 Type(dialog.HeightEdit(), "21");
                 // The page grows by 6 columns and 5 rows. The columns split evenly into 3 and 3,
                 // but the rows cannot, so the middle placement has to round.
                 dialog.AnchorButton(4)->click();
                 shown = true;
                 dialog.accept();
             });
             f.Command(kCanvasSize);
             ASSERT_TRUE(shown);
             // From here on the page is 30 wide, which is why Shows takes the width from the page
             // and not from kWidth.
             ASSERT_EQ(f.Page().GetWidth(), 30);
         },
         true},
        {"the edit layer moved up", [](F& f, const Check&) { f.Command(kLayerUp); }, true},
        {"the edit layer moved down", [](F& f, const Check&) { f.Command(kLayerDown); }, true},
        {"only the edit layer shown, then the layers as set",
         [](F& f, const Check& check) {
             f.Command(kShowEditLayerOnly);
             // Shows asks the page for its visible layers at each check, so the expected picture
             // follows the change of view without any pixel being edited.
             check("edit layer only");
             f.Command(kShowLayersAsSet);
         },
         false},
        {"a layer added", [](F& f, const Check&) { f.Command(kAddLayer); }, true},
        {"the layer below it removed",
         [](F& f, const Check&) {
             // Adding a layer in the road before means that even a two-layer page has one to spare
             // for this removal.
             f.Command(kEditLayerBelow);
             f.Command(kRemoveLayer);
         },
         true},
        {"the edit layer merged down", [](F& f, const Check&) { f.Command(kMergeDown); }, true},
        {"the shown layers merged", [](F& f, const Check&) { f.Command(kMergeShown); }, true},
    };
    // Each edit position on two and three layers is run without a second target, and again with
    // one except for the top of two. {3, 1, true} means three layers with the middle one edited
    // and layer 0 as the second target.
    const std::vector<Layout> layouts = {{2, 1, false}, {2, 0, false}, {2, 1, true},  {3, 2, false}, {3, 1, false},
                                         {3, 0, false}, {3, 2, true},  {3, 1, true}, {3, 0, true}};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(std::to_string(layout.layers) + " layers, edit layer " + std::to_string(layout.edit) +
                     (layout.secondTarget ? ", a second target" : ""));
        ASSERT_NO_FATAL_FAILURE(Open(layout));
        for (const Road& road : roads) {
            SCOPED_TRACE(road.name);
            // A failed check is recorded and the run goes on, so one stale step does not hide the
            // results of the later ones. The two traces above name the layout and the road.
            const auto check = [this](const char* when) { EXPECT_TRUE(Shows()) << when; };
            road.run(*this, check);
            check("done");
            if (!road.undoable) continue;
            Command(kUndo);
            check("undone");
            // The redo also puts back the state on which the next road builds, such as a moved
            // selection that is still to be released.
            Command(kRedo);
            check("redone");
        }
        host.boxes.clear();
        // The roads leave the document changed, so quitting asks what to do with it. The answer is
        // prepared before Quit is called.
        OnModal<CCloseAllDlg>([](CCloseAllDlg& dialog) {
            // The button is found by its caption, the one that discards everything. Its click is
            // queued, so it happens after this handler has returned and not in the middle of it.
            for (QPushButton* button : dialog.findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("すべて破棄")) QTimer::singleShot(0, button, &QPushButton::click);
        });
        ASSERT_NO_FATAL_FAILURE(Quit());
    }
}

}  // namespace

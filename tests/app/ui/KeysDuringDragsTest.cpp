// Keys typed while a drag holds the mouse run nothing, in the main frame and
// in the windows with key tables of their own, and scroll nothing; after the
// release the same key runs its command. A panel that comes to show another
// document first ends the drag it holds on the one it showed.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <functional>

#include "AppFixture.h"
#include "WindowManagerStandIn.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePattern.h"
#include "capture/ui/CCaptureFrameDestDlg.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "controls/CAccelerator.h"
#include "controls/CColorScrollBar.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Palette.h"
#include "engine/CImageEditor.h"
#include "layers/ui/CLayerDlg.h"
#include "layers/ui/CLayerListWnd.h"
#include "palette/CIndexColorWnd.h"
#include "palette/ui/CPaletteDlg.h"
#include "palette/ui/CPaletteIndexColorWidget.h"
#include "undo/CUndoRedoList.h"
#include "view/CRuvo2ViewManager.h"
#include "view/MouseKeys.h"
#include "view/ui/CGeneralImageWidget.h"

namespace {

using apptest::AppFrameTest;

constexpr int kAddLayer = 33064;
constexpr int kZoomIn = 32771;

QPoint Centre(const CRect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

QPoint GridCell(CPaletteIndexColorWidget& widget, int index) {
    const CPaletteIndexColorWnd& grid = widget.GetPaletteGrid();
    const CPoint offset = grid.GetHeaderOffset();
    const int width = GetIndexColorCellMetrics().cellWidth, pitch = grid.GetRowPitch();
    return QPoint(offset.x + width * (index % 16) + width / 2, offset.y + pitch * (index / 16) + pitch / 2);
}

std::vector<uint8_t> Colours(CRuvo2View& view) {
    const CRuvo2Palette& palette = *view.GetData().GetCurrentPalette();
    return {palette.GetColors(), palette.GetColors() + size_t(palette.GetColorCount()) * 3};
}

std::vector<const CLayer*> Layers(CRuvo2View& view) {
    const CPage& page = *view.GetData().GetCurrentPage();
    std::vector<const CLayer*> layers;
    for (int i = 0; i < page.GetLayerCount(); ++i) layers.push_back(page.GetLayer(i));
    return layers;
}

// A drag held by a widget: pressed at from, moved to to, released there.
struct Drag {
    QWidget* widget;
    QPoint from, to;
    void Begin() const {
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        QTest::mouseMove(widget, (from + to) / 2);
        QTest::mouseMove(widget, to);
    }
    void End() const {
        QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
        QApplication::processEvents();
    }
};

class KeysDuringDrags : public AppFrameTest {
protected:
    // Two documents, the second active, the layer panel shown with two
    // layers in each.
    void OpenTwo() {
        ASSERT_NO_FATAL_FAILURE(Start({Document("a.ruv", 1), Document("b.ruv", 2)}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveWindow() && ActiveWindow()->isVisible(); }));
        second = &ActiveWindow()->GetView();
        ASSERT_TRUE(frame->SendCommand(kAddLayer));
        frame->ActivateView(*Other(second));
        QApplication::processEvents();
        first = &ActiveWindow()->GetView();
        ASSERT_NE(first, second);
        ASSERT_TRUE(frame->SendCommand(kAddLayer));
        palette = CPaletteDlg::GetInstance();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(palette));
        layers = frame->GetLayerDlg();
        ASSERT_TRUE(frame->SendCommand(CLayerDlg::ID_VIEW_LAYER));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(layers));
        layers->resize(700, 300);
        QApplication::processEvents();
    }
    CRuvo2View* Other(CRuvo2View* view) {
        CRuvo2ViewManager& views = *GetViewManager();
        for (int i = 0; i < views.GetViewCount(); ++i)
            if (views.GetView(i) != view) return views.GetView(i);
        return nullptr;
    }
    CRuvo2View* Active() { return ActiveWindow() ? &ActiveWindow()->GetView() : nullptr; }
    // A key as the user types it: to the focused window of the active one.
    void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : frame, key, modifiers);
        QApplication::processEvents();
    }

    std::vector<std::pair<const char*, Drag>> PanelDrags() {
        auto* grid = dynamic_cast<CPaletteIndexColorWidget*>(&palette->GetGridWidget());
        CColorScrollBar& red = palette->GetBar(0);
        const int y = red.height() / 2;
        CLayerListWnd& list = layers->GetList();
        CRect row;
        EXPECT_TRUE(list.GetCellRect(row, 0, 0));
        return {
            {"palette grid", {grid, GridCell(*grid, 3), GridCell(*grid, 20)}},
            {"colour bar", {&red, QPoint(red.width() / 3, y), QPoint(red.width() * 2 / 3, y)}},
            {"layer row", {&list, Centre(row), Centre(row) + QPoint(0, 3 * row.Height())}},
        };
    }

    CRuvo2View* first = nullptr;
    CRuvo2View* second = nullptr;
    CPaletteDlg* palette = nullptr;
    CLayerDlg* layers = nullptr;
    // The panels shown take no activation, as under a window manager.
    WindowManagerStandIn manager;
};

// Ctrl+F6, Ctrl+Shift+F6, Ctrl+Tab, Ctrl+Shift+Tab and Ctrl+F4 are the
// document area's keys; during a drag in a panel or in the view they leave
// every window as it is.
TEST_F(KeysDuringDrags, WindowKeysWaitForTheRelease) {
    ASSERT_NO_FATAL_FAILURE(OpenTwo());
    std::vector<std::pair<const char*, Drag>> drags = PanelDrags();
    CRuvo2ViewWnd* window = ActiveWindow();
    drags.push_back({"stroke in the view", {window->viewport(), Cell(*window, 2, 2), Cell(*window, 8, 6)}});
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_F6, Qt::ControlModifier},
                {Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier},
                {Qt::Key_Tab, Qt::ControlModifier},
                {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier}};
    for (const auto& [name, drag] : drags) {
        for (const auto& key : keys) {
            SCOPED_TRACE(name);
            SCOPED_TRACE(int(key.key));
            ASSERT_EQ(Active(), first);
            drag.Begin();
            Type(key.key, key.modifiers);
            EXPECT_EQ(Active(), first) << "no window switch during the drag";
            Type(Qt::Key_F4, Qt::ControlModifier);
            EXPECT_EQ(GetViewManager()->GetViewCount(), 2) << "no window closed during the drag";
            drag.End();
            Type(key.key, key.modifiers);
            EXPECT_EQ(Active(), second) << "the same key after the release";
            frame->ActivateView(*first);
            QApplication::processEvents();
        }
    }
}

// Bound in the table, Ctrl+Tab and Ctrl+Shift+Tab run their command and
// switch no window; during a stroke they run nothing, after it they run.
TEST_F(KeysDuringDrags, WindowChordsBoundInTheTableRunTheirCommandFirst) {
    ASSERT_NO_FATAL_FAILURE(OpenTwo());
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        uint8_t bound;
    } chords[] = {{Qt::Key_Tab, Qt::ControlModifier, kAccelCtrl},
                  {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, kAccelCtrl | kAccelShift}};
    constexpr unsigned kTab = 0x09;
    for (const auto& chord : chords) frame->GetAccelerator().AddBinding(kZoomIn, kTab, chord.bound);
    ChooseTool(*first, CommandFromToolIndex(kToolDrawFreeCurve), kToolDrawFreeCurve);
    CRuvo2ViewWnd* window = ActiveWindow();
    const auto stroke = [&] { return Drag{window->viewport(), Cell(*window, 1, 1), Cell(*window, 3, 2)}; };
    // A dot gives the view the keyboard.
    stroke().Begin();
    stroke().End();
    CImageEditor& engine = *first->GetImageEditor();
    for (const auto& chord : chords) {
        SCOPED_TRACE(int(chord.key));
        ASSERT_EQ(Active(), first);
        int zoom = engine.GetZoom();
        Type(chord.key, chord.modifiers);
        EXPECT_EQ(Active(), first) << "no window switch";
        EXPECT_GT(engine.GetZoom(), zoom) << "the bound command ran";
        zoom = engine.GetZoom();
        const Drag held = stroke();
        held.Begin();
        Type(chord.key, chord.modifiers);
        EXPECT_EQ(Active(), first);
        EXPECT_EQ(engine.GetZoom(), zoom) << "nothing ran during the stroke";
        held.End();
        Type(chord.key, chord.modifiers);
        EXPECT_EQ(Active(), first);
        EXPECT_GT(engine.GetZoom(), zoom) << "the same chord after the release";
    }
}

// The table's keys: → and PageDown scroll nothing and run nothing while a
// rectangle is dragged in a zoomed view; after the release → runs its command.
TEST_F(KeysDuringDrags, ViewKeysNeitherRunNorScrollDuringADrag) {
    CRuvo2ViewWnd* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(
        StartWith({apptest::WriteBlankDocument(dir.File("large.ruv"), 400, 300, 8, 16)}, window));
    CRuvo2View& view = window->GetView();
    ChooseTool(view, CommandFromToolIndex(kToolDrawRectangle), kToolDrawRectangle);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(frame->SendCommand(kZoomIn));
    QApplication::processEvents();
    CImageEditor& engine = *view.GetImageEditor();
    const auto origin = [&] { return engine.ClientToImage(CPoint(0, 0), engine.GetZoom(), true); };
    ASSERT_TRUE(engine.ScrollTo(40, 40, true, false));
    ASSERT_NE(origin(), CPoint(0, 0)) << "the zoomed image scrolls";
    window->setFocus();
    const CPoint scrolled = origin();
    const int steps = view.GetUndoRedoList().GetUndoCount();
    const Drag drag{window->viewport(), QPoint(20, 20), QPoint(60, 50)};
    drag.Begin();
    // Unbound chords too: nothing of the view's own takes them.
    for (auto [key, modifiers] : std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
             {Qt::Key_Right, Qt::NoModifier},
             {Qt::Key_PageDown, Qt::NoModifier},
             {Qt::Key_Up, Qt::ControlModifier},
             {Qt::Key_Left, Qt::AltModifier},
             {Qt::Key_Z, Qt::NoModifier}}) {
        SCOPED_TRACE(int(key));
        Type(key, modifiers);
        EXPECT_EQ(origin(), scrolled);
    }
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), steps);
    const int zoom = engine.GetZoom();
    drag.End();
    EXPECT_EQ(engine.GetZoom(), zoom) << "Z typed during the drag zoomed nothing";
    EXPECT_EQ(view.GetUndoRedoList().GetUndoCount(), steps + 1) << "the rectangle";
    Type(Qt::Key_Up, Qt::ControlModifier);
    Type(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(origin(), scrolled) << "an unbound chord scrolls nothing";
    Type(Qt::Key_Z);
    EXPECT_GT(engine.GetZoom(), zoom) << "Z after the release";
}

// Shown on another document in mid-drag, a panel ends the drag on the one it
// began on: the other document keeps its colours and layers, the first ends
// as a lost capture leaves it, and its history restores it exactly.
TEST_F(KeysDuringDrags, APanelShownOnAnotherDocumentEndsItsDragFirst) {
    ASSERT_NO_FATAL_FAILURE(OpenTwo());
    for (const auto& [name, drag] : PanelDrags()) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Active(), first);
        const std::vector<uint8_t> firstColours = Colours(*first), secondColours = Colours(*second);
        const std::vector<const CLayer*> firstLayers = Layers(*first), secondLayers = Layers(*second);
        const int firstSteps = first->GetUndoRedoList().GetUndoCount();
        const int secondSteps = second->GetUndoRedoList().GetUndoCount();
        drag.Begin();
        frame->ActivateView(*second);
        QApplication::processEvents();
        drag.End();
        EXPECT_EQ(Colours(*second), secondColours);
        EXPECT_EQ(Layers(*second), secondLayers);
        EXPECT_EQ(second->GetUndoRedoList().GetUndoCount(), secondSteps);
        EXPECT_EQ(Layers(*first), firstLayers) << "a row drag ends without moving rows";
        while (first->GetUndoRedoList().GetUndoCount() > firstSteps) ASSERT_TRUE(first->GetUndoRedoList().Undo());
        EXPECT_EQ(Colours(*first), firstColours) << "every change of the drag is in the history";
        frame->ActivateView(*first);
        QApplication::processEvents();
    }
}

// The list's own keys wait too: ↓ and the keypad's steps during a row drag
// neither move the current row nor change a cell.
TEST_F(KeysDuringDrags, ListKeysWaitForTheRelease) {
    ASSERT_NO_FATAL_FAILURE(OpenTwo());
    const Drag drag = PanelDrags()[2].second;
    const CPage& page = *first->GetData().GetCurrentPage();
    const int edited = page.GetEditLayerIndex();
    const int steps = first->GetUndoRedoList().GetUndoCount();
    drag.Begin();
    QTest::keyClick(layers, Qt::Key_Down);
    QTest::keyClick(layers, Qt::Key_Plus, Qt::KeypadModifier | Qt::ShiftModifier);
    EXPECT_EQ(page.GetEditLayerIndex(), edited);
    EXPECT_EQ(first->GetUndoRedoList().GetUndoCount(), steps);
    drag.End();
    const int dropped = page.GetEditLayerIndex();
    QTest::keyClick(layers, Qt::Key_Up);
    EXPECT_NE(page.GetEditLayerIndex(), dropped) << "the same key after the release";
}

class CaptureDestKeys : public AppFrameTest {
protected:
    // sprites.ruv with one part taken in and the destination window shown.
    void Open() {
        CRuvo2ViewWnd* window = nullptr;
        ASSERT_NO_FATAL_FAILURE(StartWith({Document("sprites.ruv")}, window));
        dlg = frame->GetCaptureFrameDlg();
        ASSERT_TRUE(frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->IsOnScreen(); }));
        ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_TAKE_IN));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->GetView().GetTool()->GetToolIndex() == kToolCaptureFrame; }));
        DragCells(*window, {2, 3}, {9, 7});
        dest = CCaptureFrameDestDlg::GetInstance();
        ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_SHOW_DEST));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dest->IsOnScreen(); }));
        dest->resize(320, 320);
        QApplication::processEvents();
        pane = dest->findChild<CGeneralImageWidget*>();
        ASSERT_NE(pane, nullptr);
    }
    CCaptureFrame& Frame() { return *dlg->GetCurrentData().GetPattern(0)->GetFrame(0); }
    size_t Steps() { return dlg->GetCurrentData().GetCommandList().GetUndoCount(); }
    Drag FrameDrag() const {
        const QPoint middle(pane->viewport()->width() / 2, pane->viewport()->height() / 2);
        return {pane->viewport(), middle, middle + QPoint(12, 9)};
    }

    CCaptureFrameDlg* dlg = nullptr;
    CCaptureFrameDestDlg* dest = nullptr;
    CGeneralImageWidget* pane = nullptr;
};

// The window's own table: ↑ nudges the frame, but not while a drag holds it.
TEST_F(CaptureDestKeys, OwnKeysWaitForTheRelease) {
    ASSERT_NO_FATAL_FAILURE(Open());
    const Drag drag = FrameDrag();
    const size_t steps = Steps();
    drag.Begin();
    const CPoint dragged = Frame().GetDestPos();
    QTest::keyClick(dest, Qt::Key_Up);
    QTest::keyClick(dest, Qt::Key_PageDown);
    EXPECT_EQ(Frame().GetDestPos(), dragged) << "no nudge during the drag";
    EXPECT_EQ(Steps(), steps);
    drag.End();
    ASSERT_EQ(Steps(), steps + 1) << "the drag";
    const CPoint released = Frame().GetDestPos();
    QTest::keyClick(dest, Qt::Key_Up);
    EXPECT_EQ(Frame().GetDestPos(), released + CPoint(0, -1));
    EXPECT_EQ(Steps(), steps + 2);
}

// Space held in the window (not in the view) makes the drag a scroll: the
// frame stays where it is and no step is recorded; released, it moves again.
TEST_F(CaptureDestKeys, SpaceHeldInTheWindowScrollsInsteadOfMoving) {
    ASSERT_NO_FATAL_FAILURE(Open());
    const Drag drag = FrameDrag();
    const size_t steps = Steps();
    const CPoint before = Frame().GetDestPos();
    QTest::keyPress(dest, Qt::Key_Space);
    EXPECT_TRUE(MouseKeys().IsActive(kMouseKeyScroll));
    drag.Begin();
    drag.End();
    QTest::keyRelease(dest, Qt::Key_Space);
    EXPECT_EQ(Frame().GetDestPos(), before);
    EXPECT_EQ(Steps(), steps);
    EXPECT_FALSE(MouseKeys().IsActive(kMouseKeyScroll));
    drag.Begin();
    drag.End();
    EXPECT_NE(Frame().GetDestPos(), before);
    EXPECT_EQ(Steps(), steps + 1);
}

}  // namespace

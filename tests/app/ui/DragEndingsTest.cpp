// Every press, drag and track held by a window of the program ends on the
// document it began on: before the window shows another document (another
// one activated, a file handed over by a second start), when a modal box
// takes the input, and when the window is hidden. The other document is left
// as it was, nothing holds the mouse or repeats afterwards, and the drag's
// own document holds its step or its restored state, as its history tells.
// The drags are the capture holders the program's windows hold.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

#include "AppFixture.h"
#include "LatePanels.h"
#include "controls/CColorScrollBar.h"
#include "controls/CCustomListWnd.h"
#include "controls/CFloatingWnd.h"
#include "controls/MouseCapture.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Palette.h"
#include "engine/CImageEditor.h"
#include "layers/ui/CLayerDlg.h"
#include "palette/CIndexColorWnd.h"
#include "palette/ui/CPaletteDBColorWidget.h"
#include "palette/ui/CPaletteDlg.h"
#include "palette/ui/CPaletteIndexColorWidget.h"
#include "undo/CUndoRedoList.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ui/CGeneralImageWidget.h"
#include "view/ui/CPositionDlg.h"

namespace {

using apptest::AppFrameTest;

// What a drag may change in a document.
struct Snapshot {
    std::vector<uint8_t> colours;
    std::vector<const CLayer*> layers;
    std::vector<uint8_t> pixels;
    int steps = 0;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(CRuvo2View& view) {
    Snapshot shot;
    CRuvo2Data& data = view.GetData();
    const CRuvo2Palette& palette = *data.GetCurrentPalette();
    shot.colours.assign(palette.GetColors(), palette.GetColors() + size_t(palette.GetColorCount()) * 3);
    const CPage& page = *data.GetCurrentPage();
    for (int i = 0; i < page.GetLayerCount(); ++i) {
        const CLayer* layer = page.GetLayer(i);
        shot.layers.push_back(layer);
        shot.pixels.insert(shot.pixels.end(), layer->GetPixels(), layer->GetPixels() + layer->GetPixelBytes());
    }
    shot.steps = view.GetUndoRedoList().GetUndoCount();
    return shot;
}

// A document of the depth with the sample palette and pixels after the seed.
std::string WriteDocument(const std::string& path, int depth, int seed) {
    CRuvo2Data data;
    EXPECT_TRUE(data.Create(24, 16, depth, 16, 0, true));
    apptest::FillSamplePalette(*data.GetPalette(0));
    CLayer* layer = data.GetPage(0)->GetLayer(0);
    for (size_t i = 0; i < layer->GetPixelBytes(); ++i) layer->GetPixels()[i] = uint8_t((i + size_t(seed)) % 16);
    EXPECT_TRUE(CSerializerImageRuvo2().Write(path, data));
    return path;
}

QPoint Centre(const CRect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

QPoint GridCell(CPaletteIndexColorWidget& widget, int index) {
    const CPaletteIndexColorWnd& grid = widget.GetPaletteGrid();
    const CPoint offset = grid.GetHeaderOffset();
    const int width = GetIndexColorCellMetrics().cellWidth, pitch = grid.GetRowPitch();
    return QPoint(offset.x + width * (index % 16) + width / 2, offset.y + pitch * (index / 16) + pitch / 2);
}

// Pressed at from, moved to to; after its end the pointer goes on to further.
struct Drag {
    QWidget* widget = nullptr;
    QPoint from, to, further;
};

class DragEndings : public AppFrameTest {
protected:
    // Two documents of the depth, the first active, every panel on screen.
    void Open(int depth) {
        secondPath = WriteDocument(dir.File("b.ruv"), depth, 2);
        ASSERT_NO_FATAL_FAILURE(Start({WriteDocument(dir.File("a.ruv"), depth, 1), secondPath}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveWindow() && ActiveWindow()->isVisible(); }));
        second = &ActiveWindow()->GetView();
        first = Other(second);
        ASSERT_NE(first, nullptr);
        ActivateFirst();
        ChooseTool(*first, CommandFromToolIndex(kToolDrawFreeCurve), kToolDrawFreeCurve);
        ASSERT_TRUE(frame->SendCommand(33064));  // a second layer, for the row drags
        ASSERT_NO_FATAL_FAILURE(apptest::BuildLatePanels(*frame));
        // The navigator's stroke writes the document it shows.
        ASSERT_TRUE(frame->GetPositionDlg()->OnCommand(CPositionDlg::ID_TOOL_FREE_CURVE));
        for (CFloatingWnd* panel : CFloatingWnd::GetPanels())
            if (!panel->IsOnScreen() && panel->GetViewCommandId() != 0) frame->SendCommand(panel->GetViewCommandId());
        QApplication::processEvents();
        if (CLayerDlg* layers = frame->GetLayerDlg()) layers->resize(700, 300);
        QApplication::processEvents();
    }
    CRuvo2View* Other(CRuvo2View* view) {
        CRuvo2ViewManager& views = *GetViewManager();
        for (int i = 0; i < views.GetViewCount(); ++i)
            if (views.GetView(i) != view) return views.GetView(i);
        return nullptr;
    }
    CRuvo2View* Active() { return ActiveWindow() ? &ActiveWindow()->GetView() : nullptr; }
    void ActivateFirst() {
        frame->ActivateView(*first);
        QApplication::processEvents();
        ASSERT_EQ(Active(), first);
    }

    // Every capture holder shown in the program's windows; of the views, the first document's.
    std::vector<QWidget*> Holders() {
        std::vector<QWidget*> holders;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible()) continue;
            for (QWidget* child : window->findChildren<QWidget*>()) {
                const auto* view = qobject_cast<CRuvo2ViewWnd*>(child);
                if (dynamic_cast<ICaptureHolder*>(child) && child->window() == window && child->isVisible() &&
                    (!view || view == ActiveWindow()))
                    holders.push_back(child);
            }
        }
        return holders;
    }

    // The drag a holder takes; none when it shows nothing to press now.
    std::optional<Drag> DragFor(QWidget* holder) {
        if (auto* bar = qobject_cast<CColorScrollBar*>(holder)) {
            // The right arrow: a step, then the auto-repeat.
            const int a = bar->Geometry().arrow;
            const QPoint arrow(bar->width() - a / 2 - 1, a / 2);
            if (!bar->IsBarEnabled()) return std::nullopt;
            return Drag{bar, arrow, arrow, arrow};
        }
        if (auto* box = qobject_cast<CPaletteDBColorWidget*>(holder)) {
            auto& grid = dynamic_cast<CPaletteIndexColorWidget&>(CPaletteDlg::GetInstance()->GetGridWidget());
            const auto onBox = [&](int cell) { return box->mapFromGlobal(grid.mapToGlobal(GridCell(grid, cell))); };
            return Drag{box, Centre(box->GetBox().GetDrawRect()), onBox(3), onBox(20)};
        }
        if (auto* grid = dynamic_cast<CPaletteIndexColorWidget*>(holder))
            return Drag{grid, GridCell(*grid, 3), GridCell(*grid, 20), GridCell(*grid, 40)};
        if (auto* list = dynamic_cast<CCustomListWnd*>(holder)) {
            CRect row;
            bool found = false;
            for (int column = 0; column < 8 && !found; ++column) found = list->GetCellRect(row, 0, column);
            if (!found) return std::nullopt;
            const QPoint from = Centre(row);
            return Drag{list, from, from + QPoint(0, 3 * row.Height()), from + QPoint(0, row.Height())};
        }
        if (auto* pane = dynamic_cast<CGeneralImageWidget*>(holder)) {
            const QPoint middle(pane->viewport()->width() / 2, pane->viewport()->height() / 2);
            return Drag{pane->viewport(), middle, middle + QPoint(12, 9), middle + QPoint(24, 18)};
        }
        if (auto* tabs = qobject_cast<QTabBar*>(holder)) {
            if (tabs->count() < 2) return std::nullopt;
            const int current = std::max(0, tabs->currentIndex()), other = current == 0 ? 1 : 0;
            const QPoint from = tabs->tabRect(current).center();
            return Drag{tabs, from, tabs->tabRect(other).center(), from};
        }
        if (auto* window = qobject_cast<CRuvo2ViewWnd*>(holder))
            return Drag{window->viewport(), Cell(*window, 2, 2), Cell(*window, 8, 6), Cell(*window, 12, 10)};
        ADD_FAILURE() << "no drag for a " << holder->metaObject()->className();
        return std::nullopt;
    }

    // A road that ends a drag; after it the pointer goes on, and the road
    // puts the windows back as they were. releasedInRoad: the button came
    // up during the road, elsewhere.
    struct Road {
        const char* name;
        std::function<void(QWidget& holder)> run;
        std::function<void(QWidget& holder)> restore;
        bool releasedInRoad = false;
        // The hide: of the windows that hide, the panels.
        bool panelsOnly = false;
    };
    std::vector<Road> Roads() {
        const auto backToFirst = [this](QWidget&) { ActivateFirst(); };
        return {
            {"another document shown", [this](QWidget&) { frame->ActivateView(*second); }, backToFirst},
            {"a file handed over", [this](QWidget&) { frame->OnCopyData({secondPath}); }, backToFirst},
            {"a modal box",
             [this](QWidget&) {
                 QDialog box(frame);
                 QTimer::singleShot(0, &box, [&box] {
                     QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(5, 5));
                     box.reject();
                 });
                 box.exec();
             },
             [](QWidget&) {}, true},
            {"its window hidden",
             [](QWidget& holder) {
                 if (auto* panel = qobject_cast<CFloatingWnd*>(holder.window()))
                     panel->ShowFloatingWindow(false, false);
             },
             [](QWidget& holder) {
                 if (auto* panel = qobject_cast<CFloatingWnd*>(holder.window())) panel->ShowFloatingWindow(true, false);
                 QApplication::processEvents();
             },
             false, true},
        };
    }

    void RunTable() {
        int ran = 0;
        for (QWidget* holder : Holders()) {
            const std::optional<Drag> drag = DragFor(holder);
            if (!drag) continue;
            for (const Road& road : Roads()) {
                if (road.panelsOnly && !qobject_cast<CFloatingWnd*>(holder->window())) continue;
                SCOPED_TRACE(holder->metaObject()->className());
                SCOPED_TRACE(holder->window()->windowTitle().toStdString());
                SCOPED_TRACE(road.name);
                ASSERT_EQ(Active(), first);
                RunCase(*holder, *drag, road);
                ++ran;
                if (HasFatalFailure()) return;
            }
        }
        EXPECT_GE(ran, 20) << "the bars, the colour box, the grid, the lists, the panes and the view";
    }

    void RunCase(QWidget& holder, const Drag& drag, const Road& road) {
        const Snapshot before = Take(*first), other = Take(*second);
        QTest::mousePress(drag.widget, Qt::LeftButton, {}, drag.from);
        QTest::mouseMove(drag.widget, (drag.from + drag.to) / 2);
        QTest::mouseMove(drag.widget, drag.to);
        road.run(holder);
        QApplication::processEvents();
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "nothing holds the mouse";
        EXPECT_EQ(Take(*second), other) << "the other document is left as it was";
        const Snapshot ended = Take(*first);
        road.restore(holder);
        ASSERT_EQ(Active(), first);
        // Held on, the drag would write here, and a held arrow would repeat.
        QTest::mouseMove(drag.widget, drag.further);
        auto* bar = qobject_cast<CColorScrollBar*>(&holder);
        if (bar) QTest::qWait(CColorScrollBar::kFirstDelayMs + 4 * CColorScrollBar::kRepeatMs);
        if (!road.releasedInRoad) QTest::mouseRelease(drag.widget, Qt::LeftButton, {}, drag.further);
        QApplication::processEvents();
        if (bar) {
            EXPECT_FALSE(bar->IsRepeating()) << "the auto-repeat stopped";
        }
        EXPECT_EQ(Take(*first), ended) << "nothing more after the drag ended";
        EXPECT_EQ(Take(*second), other);
        CUndoRedoList& history = first->GetUndoRedoList();
        while (history.GetUndoCount() > before.steps) ASSERT_TRUE(history.Undo());
        EXPECT_EQ(Take(*first), before) << "every change of the drag is in its own history";
    }

    std::string secondPath;
    CRuvo2View* first = nullptr;
    CRuvo2View* second = nullptr;
};

TEST_F(DragEndings, IndexedDocuments) {
    ASSERT_NO_FATAL_FAILURE(Open(8));
    RunTable();
}

// The colour box drags a colour onto a grid cell only in a true-colour document.
TEST_F(DragEndings, TrueColourDocuments) {
    ASSERT_NO_FATAL_FAILURE(Open(24));
    RunTable();
}

// A second start hands over the other document while a colour is dragged
// from the colour box onto a cell: the drag ends with its step on the palette
// it began on, and what the pointer does after writes nowhere.
TEST_F(DragEndings, ColourBoxDragEndsOnItsOwnPaletteWhenAFileIsHandedOver) {
    ASSERT_NO_FATAL_FAILURE(Open(24));
    CPaletteDlg& panel = *CPaletteDlg::GetInstance();
    auto* box = &panel.GetColorBox();
    const std::optional<Drag> drag = DragFor(box);
    ASSERT_TRUE(drag);
    const Snapshot before = Take(*first), other = Take(*second);
    const RGBTRIPLE draw = first->GetData().GetDrawColor().m_color;
    QTest::mousePress(box, Qt::LeftButton, {}, drag->from);
    QTest::mouseMove(box, (drag->from + drag->to) / 2);
    QTest::mouseMove(box, drag->to);
    ASSERT_TRUE(box->GetBox().IsDragging());
    frame->OnCopyData({secondPath});
    QApplication::processEvents();
    ASSERT_NE(Active(), first) << "the panel shows the handed-over document";
    EXPECT_FALSE(box->GetBox().HasCapture());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    QTest::mouseMove(box, drag->further);
    QTest::mouseRelease(box, Qt::LeftButton, {}, drag->further);
    QApplication::processEvents();
    EXPECT_EQ(Take(*second), other) << "no entry written, no step on the new one";
    const Snapshot after = Take(*first);
    ASSERT_EQ(after.steps, before.steps + 1) << "the colour step on its own document";
    const uint8_t* cell = first->GetData().GetCurrentPalette()->GetColor(3);
    EXPECT_EQ(std::vector<uint8_t>(cell, cell + 3),
              std::vector<uint8_t>({draw.rgbtBlue, draw.rgbtGreen, draw.rgbtRed}));
    ASSERT_TRUE(first->GetUndoRedoList().Undo());
    EXPECT_EQ(Take(*first), before) << "its step holds the colour the cell had";
}

}  // namespace

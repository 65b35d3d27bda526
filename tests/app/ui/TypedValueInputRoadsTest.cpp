// A value typed in a cell of any list a window's router holds, on the real
// frame with its panels, then a press in another window (a row, a check
// cell, the palette tabs or grid, the navigator's stroke), a file dropped on
// a window, or a wheel.
// A press or a drop finds the value already recorded, on its own row and as
// its own step under the action's; a wheel ends the edit only where it moves
// that list's rows or document and leaves it open, with its text, elsewhere.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/CMainFrame.h"
#include "app/COptionBar.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureCellEdits.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capture/ui/CCaptureListWnds.h"
#include "controls/CCellEditRouter.h"
#include "controls/CChildEditDlg.h"
#include "controls/CCustomListWnd.h"
#include "controls/CFloatingWnd.h"
#include "controls/CRuvo2TabCtrl.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/ui/CNumericEdit.h"
#include "engine/CPaletteEditor.h"
#include "layers/ui/CLayerDlg.h"
#include "layers/ui/CPageDlg.h"
#include "palette/ui/CPaletteDlg.h"
#include "palette/ui/CPaletteFrameDlg.h"
#include "undo/CUndoRedoList.h"
#include "view/CRuvo2View.h"
#include "view/ui/CPositionDlg.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

constexpr const char* kTyped = "37";

// Whether each list's editor was still open when a press or a drop first
// reached the watched widget, and how many steps the document held then.
class DeliveryProbe : public QObject {
public:
    DeliveryProbe(QObject& target, std::function<void()> look) : m_look(std::move(look)) {
        target.installEventFilter(this);
    }
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const auto type = event->type();
        if (!seen && (type == QEvent::MouseButtonPress || type == QEvent::Drop)) {
            seen = true;
            m_look();
        }
        return false;
    }

private:
    std::function<void()> m_look;
};

class TypedValueFixture : public AppFrameTest {
protected:
    // The document with three pages, palettes and layers (on the edit page), and every panel
    // holding a list, and the palette panel, shown.
    void Open() {
        ASSERT_NO_FATAL_FAILURE(StartWithSample(window));
        for (int command : {33381, 33381, 33289, 33289, 33064, 33064}) ASSERT_TRUE(frame->SendCommand(command));
        const std::pair<int, CFloatingWnd*> panels[] = {
            {CLayerDlg::ID_VIEW_LAYER, frame->GetLayerDlg()},
            {CPageDlg::ID_VIEW_PAGE, CPageDlg::GetInstance()},
            {CPaletteFrameDlg::ID_VIEW_PALETTE_FRAME, CPaletteFrameDlg::GetInstance()},
            {CPaletteDlg::ID_VIEW_PALETTE, CPaletteDlg::GetInstance()},
            {CPositionDlg::ID_VIEW_POSITION, frame->GetPositionDlg()}};
        for (auto [command, panel] : panels) {
            ASSERT_NE(panel, nullptr);
            if (!panel->isVisible()) {
                ASSERT_TRUE(frame->SendCommand(command));
            }
            ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
            panel->resize(640, 300);
        }
        // The palette tabs shown too.
        ASSERT_TRUE(CPaletteDlg::GetInstance()->OnCommand(CPaletteDlg::ID_PALETTE_TAB));
        ASSERT_TRUE(QTest::qWaitFor([] { return CPaletteDlg::GetInstance()->GetPaletteTabs().isVisible(); }));
        QApplication::processEvents();
        Undo().DeleteAll(CUndoRedoList::Which::undo);
        host.boxes.clear();
    }
    CUndoRedoList& Undo() { return window->GetView().GetUndoRedoList(); }
    CRuvo2Data& Data() { return window->GetView().GetData(); }

    // The shown lists the routers hold, each with the first cell a typed
    // character opens an editor on.
    struct Edited {
        CCustomListWnd* list;
        int column;
    };
    static std::vector<Edited> EditedLists() {
        std::vector<Edited> lists;
        for (CCustomListWnd* list : CCellEditRouter::AllLists()) {
            if (!list->isVisible() || list->GetItemCount() < 3) continue;
            for (int c = 0; c < list->GetColumnCount(); ++c) {
                const uint8_t flags = list->Column(c).flags;
                if ((flags & (CCustomListLayout::kCellText | CCustomListLayout::kCellInt)) &&
                    !(flags & CCustomListLayout::kCellChar)) {
                    lists.push_back({list, c});
                    break;
                }
            }
        }
        return lists;
    }
    static QPoint CellCentre(CCustomListWnd& list, int item, int column) {
        list.EnsureCellVisible(item, column);
        CRect r;
        EXPECT_TRUE(list.GetCellRect(r, item, column));
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    static bool EditorOpen(const CCustomListWnd& list) { return list.PopupEdit() && !list.PopupEdit()->IsEnded(); }
    // The text the current cell's editor opens with, the editor cancelled again.
    static std::string CellValue(CCustomListWnd& list, int column) {
        list.m_currentColumn = column;
        if (!list.BeginCellEdit(true, {}) || !list.PopupEdit()) return "<no editor>";
        const QString text = list.PopupEdit()->Edit()->text();
        list.PopupEdit()->Cancel();
        QApplication::processEvents();
        return text.toStdString();
    }
    // Row 1 made current with a click (which may be a step of its own).
    static void PickRow(const Edited& edited) {
        CCustomListWnd& list = *edited.list;
        QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, CellCentre(list, 1, edited.column));
        QApplication::processEvents();
        ASSERT_EQ(list.m_currentItem, 1);
    }
    // The typed value in the current row's editor, its panel the active window.
    void TypeIn(const Edited& edited, const QString& text = QString::fromLatin1(kTyped)) {
        CCustomListWnd& list = *edited.list;
        list.m_currentColumn = edited.column;
        list.window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(list.window()));
        list.setFocus();
        QTest::keyClicks(&list, text);
        ASSERT_TRUE(EditorOpen(list));
        ASSERT_EQ(list.PopupEdit()->Edit()->text(), text);
    }

    CRuvo2ViewWnd* window = nullptr;
};

// ---- A press in another window, a file dropped on a window ----

struct Road {
    std::string name;
    QWidget* target;
    std::function<void()> act;
};

class TypedValueBeforePress : public TypedValueFixture {
protected:
    // The roads that act on another window than the one typed in (and on the palette panel's tabs and grid).
    std::vector<Road> RoadsAround(const QWidget* typedIn) {
        std::vector<Road> roads;
        for (CCustomListWnd* other : CCellEditRouter::AllLists()) {
            if (!other->isVisible() || other->window() == typedIn) continue;
            const std::string name = other->window()->windowTitle().toStdString();
            // Its first plain cell (a row) and its first check cell.
            std::optional<int> plain, check;
            for (int c = 0; c < other->GetColumnCount(); ++c) {
                const uint8_t flags = other->Column(c).flags;
                if ((flags & (CCustomListLayout::kCellCombo | CCustomListLayout::kCellChar)) ||
                    !other->Column(c).visible)
                    continue;
                std::optional<int>& kind = (flags & CCustomListLayout::kCellToggle) ? check : plain;
                if (!kind) kind = c;
            }
            for (const auto& [column, what] : {std::pair(plain, " row"), std::pair(check, " check cell")})
                if (column)
                    roads.push_back({name + what, other, [other, c = *column] {
                                         QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier,
                                                           CellCentre(*other, other->GetItemCount() - 1, c));
                                     }});
        }
        CPaletteDlg& palette = *CPaletteDlg::GetInstance();
        CRuvo2TabCtrl& tabs = palette.GetPaletteTabs();
        roads.push_back({"palette tabs", &tabs, [&tabs] {
                             QTest::mouseClick(&tabs, Qt::LeftButton, Qt::NoModifier, tabs.tabRect(2).center());
                         }});
        QWidget& grid = palette.GetGridWidget();
        roads.push_back({"palette grid", &grid,
                         [&grid] { QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(6, 6)); }});
        // The navigator's stroke: a press and a drag over its picture.
        QWidget* navigator = frame->GetPositionDlg()->GetPane();
        roads.push_back({"navigator stroke", navigator, [navigator] {
                             const QPoint centre = navigator->rect().center();
                             QTest::mousePress(navigator, Qt::LeftButton, Qt::NoModifier, centre);
                             QTest::mouseMove(navigator, centre + QPoint(6, 4));
                             QTest::mouseRelease(navigator, Qt::LeftButton, Qt::NoModifier, centre + QPoint(6, 4));
                         }});
        for (QWidget* dropped : {static_cast<QWidget*>(&palette), static_cast<QWidget*>(frame)})
            roads.push_back({"palette file dropped on " + dropped->windowTitle().toStdString(), dropped,
                             [this, dropped] { DropPaletteFile(*dropped); }});
        return roads;
    }
    void DropPaletteFile(QWidget& on) {
        std::vector<uint8_t> act;
        for (int i = 0; i < 256; ++i) act.insert(act.end(), {uint8_t(i), 9, uint8_t(255 - i)});
        const std::string path = dir.File("dropped.act");
        WriteAllBytes(path, act);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&on, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&on, &drop);
    }
};

TEST_F(TypedValueBeforePress, APressOrADropElsewhereFindsTheValueRecordedAsItsOwnStep) {
    ASSERT_NO_FATAL_FAILURE(Open());
    const std::vector<Edited> lists = EditedLists();
    ASSERT_GE(lists.size(), 3u) << "the layer, page and palette-frame lists";
    int cases = 0;
    for (const Edited& edited : lists) {
        CCustomListWnd& list = *edited.list;
        const std::vector<Road> roads = RoadsAround(list.window());
        for (const Road& road : roads) {
            SCOPED_TRACE(list.window()->windowTitle().toStdString() + " column " + std::to_string(edited.column) +
                         ", " + road.name);
            ASSERT_TRUE(road.target->isVisible());
            ASSERT_NO_FATAL_FAILURE(PickRow(edited));
            const std::string before = CellValue(list, edited.column);
            const int steps = Undo().GetUndoCount();
            ASSERT_NO_FATAL_FAILURE(TypeIn(edited));
            bool openOnDelivery = true;
            int stepsOnDelivery = -1;
            DeliveryProbe probe(*road.target, [&] {
                openOnDelivery = EditorOpen(list);
                stepsOnDelivery = Undo().GetUndoCount();
            });
            road.act();
            QApplication::processEvents();
            ASSERT_TRUE(probe.seen);
            EXPECT_FALSE(openOnDelivery) << "the edit ends before the press or the drop acts";
            EXPECT_EQ(stepsOnDelivery, steps + 1) << "the typed value is its own step, recorded first";
            ASSERT_FALSE(EditorOpen(list));
            // The action's steps lie over the typed one: undone, the row shows the typed value.
            while (Undo().GetUndoCount() > steps + 1) ASSERT_TRUE(Undo().Undo());
            QApplication::processEvents();
            EXPECT_EQ(list.m_currentItem, 1);
            EXPECT_EQ(CellValue(list, edited.column), kTyped);
            ASSERT_TRUE(Undo().Undo());
            QApplication::processEvents();
            EXPECT_EQ(CellValue(list, edited.column), before);
            Undo().DeleteAll(CUndoRedoList::Which::redo);
            for (const auto& box : host.boxes) ADD_FAILURE() << box.text;
            host.boxes.clear();
            ++cases;
        }
    }
    EXPECT_GE(cases, 24);
}

// A colour comment typed less than its timer's delay before a press in
// another window or a dropped file: the comment is already its own step, on
// the colour it was typed for, when the action acts.
TEST_F(TypedValueBeforePress, APressOrADropElsewhereFindsAPendingCommentRecordedFirst) {
    ASSERT_NO_FATAL_FAILURE(Open());
    CPaletteDlg& palette = *CPaletteDlg::GetInstance();
    ASSERT_TRUE(palette.OnCommand(CPaletteDlg::ID_COMMENT_ROW));
    ASSERT_TRUE(QTest::qWaitFor([&] { return palette.GetCommentField().isVisible(); }));
    int cases = 0;
    for (const Road& road : RoadsAround(&palette)) {
        SCOPED_TRACE(road.name);
        const int paletteIndex = Data().GetPalettes().IndexOf(Data().GetCurrentPalette());
        const int colour = window->GetView().GetPaletteEditor()->GetEditedColorRecord().m_index;
        const auto comment = [&] { return Data().GetPalette(paletteIndex)->GetComment(colour); };
        const std::string before = comment();
        const int steps = Undo().GetUndoCount();
        palette.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&palette));
        palette.GetCommentField().setFocus();
        palette.GetCommentField().selectAll();
        QTest::keyClicks(&palette.GetCommentField(), QStringLiteral("cd"));
        ASSERT_TRUE(palette.GetCommentTimer().isActive());
        bool pendingOnDelivery = true;
        int stepsOnDelivery = -1;
        DeliveryProbe probe(*road.target, [&] {
            pendingOnDelivery = palette.GetCommentTimer().isActive();
            stepsOnDelivery = Undo().GetUndoCount();
        });
        road.act();
        QApplication::processEvents();
        ASSERT_TRUE(probe.seen);
        EXPECT_FALSE(pendingOnDelivery) << "the comment is recorded before the press or the drop acts";
        EXPECT_EQ(stepsOnDelivery, steps + 1) << "the comment is its own step, recorded first";
        while (Undo().GetUndoCount() > steps + 1) ASSERT_TRUE(Undo().Undo());
        QApplication::processEvents();
        EXPECT_EQ(comment(), "cd");
        ASSERT_TRUE(Undo().Undo());
        EXPECT_EQ(comment(), before);
        Undo().DeleteAll(CUndoRedoList::Which::redo);
        for (const auto& box : host.boxes) ADD_FAILURE() << box.text;
        host.boxes.clear();
        ++cases;
    }
    EXPECT_GE(cases, 8);
}

// ---- A wheel ----

class TypedValueWheel : public TypedValueFixture {
protected:
    struct Target {
        std::string name;
        QWidget* widget;
        bool movesEdited;
    };
    // Every shown widget marked as moving lists, the list holding the editor,
    // and widgets that move nothing of it: the image, another list, an option-bar field.
    std::vector<Target> TargetsFor(const CCustomListWnd& edited) {
        std::vector<Target> targets;
        for (QWidget* widget : QApplication::allWidgets()) {
            const std::optional<CCellEditRouter::WheelReach> reach = CCellEditRouter::MarkedWheelReach(*widget);
            if (!reach || !widget->isVisible()) continue;
            const bool moves = reach == CCellEditRouter::WheelReach::program || widget->window() == edited.window();
            targets.push_back({"marked " + widget->objectName().toStdString(), widget, moves});
        }
        targets.push_back({"the edited list", const_cast<CCustomListWnd*>(&edited), true});
        targets.push_back({"the image", window, false});
        for (CCustomListWnd* other : CCellEditRouter::AllLists())
            if (other != &edited && other->isVisible() && !CCellEditRouter::MarkedWheelReach(*other))
                targets.push_back({"list in " + other->window()->windowTitle().toStdString(), other, false});
        QWidget* field = nullptr;
        for (QWidget* child : frame->GetOptionBar()->findChildren<QWidget*>())
            if (child->isVisible() && (qobject_cast<QAbstractSpinBox*>(child) || qobject_cast<QComboBox*>(child) ||
                                       qobject_cast<QLineEdit*>(child)))
                field = field ? field : child;
        if (field) targets.push_back({"an option-bar field", field, false});
        return targets;
    }
};

TEST_F(TypedValueWheel, AWheelEndsTheEditOnlyWhereItMovesItsListOrDocument) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // The bars with element combos shown, so their boxes are wheel targets too.
    for (QToolBar* bar : frame->findChildren<QToolBar*>())
        if (!bar->actions().isEmpty()) bar->show();
    QApplication::processEvents();
    int ended = 0, kept = 0;
    for (const Edited& edited : EditedLists()) {
        CCustomListWnd& list = *edited.list;
        for (const Target& target : TargetsFor(list)) {
            SCOPED_TRACE(list.window()->windowTitle().toStdString() + " column " + std::to_string(edited.column) +
                         ", wheel over " + target.name);
            ASSERT_NO_FATAL_FAILURE(PickRow(edited));
            const int steps = Undo().GetUndoCount();
            ASSERT_NO_FATAL_FAILURE(TypeIn(edited, QStringLiteral("3")));
            apptest::WheelOver(target.widget, -120);
            QApplication::processEvents();
            if (target.movesEdited) {
                EXPECT_FALSE(EditorOpen(list));
                // The wheel's own steps lie over the typed value's.
                while (Undo().GetUndoCount() > steps + 1) ASSERT_TRUE(Undo().Undo());
                QApplication::processEvents();
                EXPECT_EQ(CellValue(list, edited.column), "3");
                ++ended;
            } else {
                ASSERT_TRUE(EditorOpen(list)) << "a wheel that moves nothing of the list leaves the edit open";
                EXPECT_EQ(list.PopupEdit()->Edit()->text(), QStringLiteral("3"));
                EXPECT_EQ(Undo().GetUndoCount(), steps);
                QTest::keyClicks(list.PopupEdit()->Edit(), QStringLiteral("7"));
                QTest::keyClick(list.PopupEdit()->Edit(), Qt::Key_Return);
                QApplication::processEvents();
                EXPECT_EQ(Undo().GetUndoCount(), steps + 1) << "the whole value in one step";
                EXPECT_EQ(CellValue(list, edited.column), kTyped);
                ++kept;
            }
            // Back to where the case started, the wheel's own moves included.
            while (Undo().GetUndoCount() > steps) ASSERT_TRUE(Undo().Undo());
            Undo().DeleteAll(CUndoRedoList::Which::redo);
            if (EditorOpen(list)) list.PopupEdit()->Cancel();
            QApplication::processEvents();
        }
    }
    EXPECT_GE(ended, 10);
    EXPECT_GE(kept, 6);
}

// ---- A capture document dropped on its window ----

class TypedValueCaptureDrop : public AppFrameTest {};

// A delay typed in the capture frame window, then another capture file
// dropped on it: the window shows the dropped document, and the delay went
// to the frame and document it was typed for, as its own step.
TEST_F(TypedValueCaptureDrop, TheTypedDelayStaysWithItsDocument) {
    ASSERT_NO_FATAL_FAILURE(Start({Document("sprites.ruv")}));
    CCaptureFrameDlg& dlg = *frame->GetCaptureFrameDlg();
    CRuvo2ViewWnd* view = ActiveWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    ASSERT_TRUE(frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.IsOnScreen(); }));
    dlg.OnCommand(CCaptureFrameDlg::ID_TAKE_IN);
    DragCells(*view, {2, 3}, {9, 7});
    dlg.OnCommand(CCaptureFrameDlg::ID_TAKE_IN_END);
    CCaptureData& data = dlg.GetCurrentData();
    ASSERT_EQ(data.GetPatternCount(), 1);
    ASSERT_EQ(data.GetPattern(0)->GetFrameCount(), 1);
    data.SetPath(dir.File("typed.anm"));
    ASSERT_TRUE(dlg.GetDocuments().SaveDocument());
    const std::string dropped = dir.File("dropped.anm");
    std::filesystem::copy_file(dir.File("typed.anm"), dropped);
    const CCaptureFrame& typedFor = *data.GetPattern(0)->GetFrame(0);
    const int before = typedFor.GetDelayRaw();
    const size_t steps = data.GetCommandList().GetUndoCount();

    CCaptureCustomListWnd& frames = dlg.GetList(CaptureListKind::frame);
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    frames.m_currentColumn = int(CaptureFrameColumn::delay);
    frames.setFocus();
    QTest::keyClicks(&frames, QStringLiteral("12"));
    ASSERT_TRUE(frames.PopupEdit() && !frames.PopupEdit()->IsEnded());

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(dropped))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dlg, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dlg, &drop);
    QApplication::processEvents();
    for (const auto& box : host.boxes) ADD_FAILURE() << box.text;

    ASSERT_EQ(dlg.GetTabBar().count(), 2);
    CCaptureData& shown = dlg.GetCurrentData();
    ASSERT_NE(&shown, &data) << "the dropped document is shown";
    EXPECT_EQ(shown.GetPattern(0)->GetFrame(0)->GetDelayRaw(), before);
    EXPECT_EQ(shown.GetCommandList().GetUndoCount(), 0u);
    EXPECT_NE(typedFor.GetDelayRaw(), before);
    EXPECT_EQ(typedFor.GetDelay(data.GetDelayUnit()), 12);
    ASSERT_EQ(data.GetCommandList().GetUndoCount(), steps + 1) << "the delay is one step of its own document";
    // Its own undo, with its document shown again, takes the delay back.
    dlg.GetTabBar().setCurrentIndex(0);
    ASSERT_EQ(&dlg.GetCurrentData(), &data);
    ASSERT_TRUE(dlg.OnCommand(57643));
    EXPECT_EQ(typedFor.GetDelayRaw(), before);
}

}  // namespace

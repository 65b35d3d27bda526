// What the capture frame window's lists set off on the real frame: a synced
// player plays on unless a pattern or frame becomes current, the destination
// window follows the part list's selection and the active list, a property
// cell on a far row leaves the list where the user scrolled it, the
// destination window's moves are steps the window's undo and redo buttons
// know, the destination window's clicks, bands and drags leave a scrolled
// list alone unless they change its current row, a hidden pane hands the
// activation on, and keypad plus and minus step the current number cell with
// Alt, Ctrl and Shift.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "AppFixture.h"
#include "app/CRuvo2ToolBar.h"
#include "capture/CAnimationPlayer.h"
#include "capture/CCaptureCommand.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureCellEdits.h"
#include "capture/ui/CAnimationPlayerDlg.h"
#include "capture/ui/CCaptureFrameDestDlg.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capture/ui/CCaptureListWnds.h"
#include "capture/ui/CCapturePropertyDlg.h"
#include "capture/ui/DestDisplayCommands.h"
#include "view/ui/CGeneralImageWidget.h"

namespace {

using apptest::AppFrameTest;
using Kind = CaptureListKind;

const QString kPartTitle = QString::fromUtf8("キャプチャパーツ表示先調節");
const QString kFrameTitle = QString::fromUtf8("キャプチャフレーム表示先調節");

class CaptureListReactions : public AppFrameTest {
protected:
    // Two patterns; the first has `frames` frames of two parts each, the
    // first pattern and frame and part current; the window, its pattern pane
    // and its destination window shown.
    void Open(int frames) {
        Start();
        dlg = frame->GetCaptureFrameDlg();
        ASSERT_TRUE(frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->IsOnScreen(); }));
        dlg->resize(420, 520);
        CCaptureData& data = dlg->GetCurrentData();
        data.AddPattern();
        pattern = data.GetPattern(0);
        for (int i = 0; i < frames; ++i) {
            auto* added = new CCaptureFrame;
            pattern->AppendFrame(added);
            for (int j = 0; j < 2; ++j) {
                auto* part = new CCapturePart;
                part->m_srcRect = CRect(0, 0, 8, 8);
                added->GetParts().InsertElement(j, part, true, true);
            }
            added->GetParts().SetCurrentIndex(0);
        }
        data.SelectPattern(0, false);
        pattern->SelectFrame(0, false);
        ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_PATTERN_PANE));
        ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_SHOW_DEST));
        dest = CCaptureFrameDestDlg::GetInstance();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dest->IsOnScreen(); }));
        dlg->RefreshAll();
    }
    CCaptureCustomListWnd& List(Kind kind) { return dlg->GetList(kind); }
    // Setting up: makes a list the active one and shows everything again.
    void Activate(Kind kind) {
        dlg->GetDocuments().SetActiveCaptureList(kind);
        dlg->RefreshAll();
    }
    QPoint CellCentre(Kind kind, int item, int column) {
        CRect cell;
        EXPECT_TRUE(List(kind).GetCellRect(cell, item, column)) << item << "," << column;
        return QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    }
    static void Wheel(QWidget& list) {
        QWheelEvent wheel(QPointF(5, 5), list.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&list, &wheel);
    }
    // A mouse event on the destination pane at a point of the current frame.
    void SendToDest(QEvent::Type type, Qt::MouseButtons buttons, CPoint at, Qt::KeyboardModifiers keys = {}) {
        CCaptureFrameDestImageWnd& pane = dest->GetImageWnd();
        CRect rect(at + pane.GetCurrentFrame()->GetDestPos() + pane.GetCanvasOrigin(), CSize(1, 1));
        pane.ImageRectToClient(rect);
        QWidget* viewport = dest->GetPaneWidget()->viewport();
        const QPoint client(rect.left, rect.top);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(client), QPointF(viewport->mapToGlobal(client)), button, buttons, keys);
        QApplication::sendEvent(viewport, &event);
    }
    void DragInDest(CPoint from, CPoint to, Qt::KeyboardModifiers keys = {}) {
        SendToDest(QEvent::MouseButtonPress, Qt::LeftButton, from, keys);
        SendToDest(QEvent::MouseMove, Qt::LeftButton, to, keys);
        SendToDest(QEvent::MouseButtonRelease, Qt::NoButton, to, keys);
    }
    bool ButtonEnabled(int id) {
        auto* bar = dynamic_cast<CRuvo2ToolBar*>(dlg->GetToolBars().at(0));
        QToolButton* button = bar ? bar->GetButton(id) : nullptr;
        EXPECT_NE(button, nullptr) << id;
        return button && button->isEnabled();
    }

    CCaptureFrameDlg* dlg = nullptr;
    CCaptureFrameDestDlg* dest = nullptr;
    CCapturePattern* pattern = nullptr;
};

enum class Act { clickCurrent, clickOther, ctrlClick, shiftClick, clickBelowRows, wheel };

TEST_F(CaptureListReactions, APlayingSyncedPlayerStopsOnlyForANewPatternOrFrame) {
    ASSERT_NO_FATAL_FAILURE(Open(3));
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_SYNC_PLAYER));
    CAnimationPlayer& player = CAnimationPlayerDlg::GetBuiltInstance()->GetPlayer();
    struct Case {
        Kind list;
        Act act;
        bool playsOn;
        const QString& title;
    };
    const Case cases[] = {
        {Kind::pattern, Act::clickCurrent, true, kFrameTitle},  {Kind::pattern, Act::clickOther, false, kFrameTitle},
        {Kind::pattern, Act::ctrlClick, true, kFrameTitle},     {Kind::pattern, Act::shiftClick, true, kFrameTitle},
        {Kind::pattern, Act::clickBelowRows, true, kFrameTitle}, {Kind::pattern, Act::wheel, true, kFrameTitle},
        {Kind::frame, Act::clickCurrent, true, kFrameTitle},    {Kind::frame, Act::clickOther, false, kFrameTitle},
        {Kind::frame, Act::ctrlClick, true, kFrameTitle},       {Kind::frame, Act::shiftClick, true, kFrameTitle},
        {Kind::frame, Act::clickBelowRows, true, kFrameTitle},  {Kind::frame, Act::wheel, true, kFrameTitle},
        {Kind::part, Act::clickCurrent, true, kPartTitle},      {Kind::part, Act::clickOther, true, kPartTitle},
        {Kind::part, Act::ctrlClick, true, kPartTitle},         {Kind::part, Act::shiftClick, true, kPartTitle},
        {Kind::part, Act::clickBelowRows, true, kPartTitle},    {Kind::part, Act::wheel, true, kPartTitle},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(int(c.list)) + "/" + std::to_string(int(c.act));
        CCaptureData& data = dlg->GetCurrentData();
        data.SelectPattern(0, false);
        pattern->SelectFrame(0, false);
        for (int i = 0; i < pattern->GetFrameCount(); ++i) pattern->GetFrame(i)->GetParts().SetCurrentIndex(0);
        // A press that only activates finds the list inactive; the others find it active.
        const bool activating = c.act == Act::clickBelowRows || c.act == Act::wheel;
        Activate(activating ? (c.list == Kind::frame ? Kind::part : Kind::frame) : c.list);
        player.Play();
        ASSERT_TRUE(player.IsPlaying()) << name;
        CCaptureCustomListWnd& list = List(c.list);
        const int current = list.GetItemArray()->GetCurrentIndex();
        const int column = c.list == Kind::pattern ? 0 : 1;
        switch (c.act) {
        case Act::clickCurrent:
            QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, CellCentre(c.list, current, column));
            break;
        case Act::clickOther:
            QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, CellCentre(c.list, current == 0, column));
            break;
        case Act::ctrlClick:
            QTest::mouseClick(&list, Qt::LeftButton, Qt::ControlModifier, CellCentre(c.list, current == 0, column));
            break;
        case Act::shiftClick:
            QTest::mouseClick(&list, Qt::LeftButton, Qt::ShiftModifier, CellCentre(c.list, current == 0, column));
            break;
        case Act::clickBelowRows:
            QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, QPoint(5, list.height() - 5));
            break;
        case Act::wheel: Wheel(list); break;
        }
        EXPECT_EQ(player.IsPlaying(), c.playsOn) << name;
        EXPECT_EQ(dlg->GetDocuments().GetActiveCaptureList(), c.list) << name;
        EXPECT_TRUE(dest->windowTitle().startsWith(c.title)) << name << " " << dest->windowTitle().toStdString();
        if (c.list == Kind::frame && c.act == Act::clickOther) {
            EXPECT_EQ(pattern->GetFrames().GetCurrentIndex(), 1) << name;
            EXPECT_EQ(player.GetCurrentFrame(), 1) << "the player shows the frame clicked";
        }
        player.Stop(false);
    }
}

// 40 rows scrolled to the end with the first one current: toggling a far
// row's cell and undoing it leave the list where it was.
TEST_F(CaptureListReactions, APropertyCellOnAFarRowKeepsTheListWhereItWasScrolled) {
    ASSERT_NO_FATAL_FAILURE(Open(40));
    CCaptureFrame& first = *pattern->GetFrame(0);
    for (int j = 2; j < 40; ++j) first.GetParts().InsertElement(j, new CCapturePart, true, true);
    first.GetParts().SetCurrentIndex(0);
    dlg->RefreshAll();
    struct Case {
        Kind list;
        int column;
        std::function<int(int)> value;  // of the row
    };
    const Case cases[] = {
        {Kind::frame, int(CaptureFrameColumn::use), [&](int row) { return int(pattern->GetFrame(row)->m_use); }},
        {Kind::part, int(CapturePartColumn::visibleLayer),
         [&](int row) { return int(first.GetPart(row)->m_visibleLayer); }},
        {Kind::part, int(CapturePartColumn::transparent),
         [&](int row) { return int(first.GetPart(row)->m_transparent); }},
    };
    for (const Case& c : cases) {
        CCaptureCustomListWnd& list = List(c.list);
        QScrollBar& bar = *list.VerticalBar();
        ASSERT_TRUE(bar.isVisible()) << int(c.list);
        bar.setValue(bar.maximum());
        const int scrolled = bar.value();
        ASSERT_GT(scrolled, 0);
        const int before = c.value(39);
        QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, CellCentre(c.list, 39, c.column));
        EXPECT_NE(c.value(39), before) << int(c.list) << "," << c.column;
        EXPECT_EQ(list.GetItemArray()->GetCurrentIndex(), 0);
        EXPECT_EQ(bar.value(), scrolled) << int(c.list) << "," << c.column;
        ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_UNDO));
        EXPECT_EQ(c.value(39), before);
        EXPECT_EQ(bar.value(), scrolled) << "undone: " << int(c.list) << "," << c.column;
    }
}

// Roads that make no element current (a save, a batch change of every
// delay, a property dialog, an image opening) leave the scrolled list where
// it was, and the window's tabs and undo button follow.
TEST_F(CaptureListReactions, RoadsThatMakeNoElementCurrentKeepTheListsScroll) {
    ASSERT_NO_FATAL_FAILURE(Open(40));
    dlg->GetCurrentData().SetPath(dir.File("kept.anm"));
    const auto acceptDialog = [&] {
        OnModal<QDialog>([](QDialog& dialog) {
            if (auto* property = dynamic_cast<CCapturePropertyDlg*>(&dialog))
                property->GetOkButton().click();
            else
                dialog.accept();
        });
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        bool addsStep;
    };
    const Case cases[] = {
        {"save", [&] { ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_SAVE)); }, false},
        {"all delays",
         [&] {
             acceptDialog();
             ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_DELAY_ALL));
         },
         true},
        {"frame properties",
         [&] {
             acceptDialog();
             ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_PROPERTIES));
         },
         false},
        {"image opened", [&] { ASSERT_NE(app->OpenDocumentFile(Document("opened.ruv")), nullptr); }, false},
    };
    Activate(Kind::frame);
    QScrollBar& bar = *List(Kind::frame).VerticalBar();
    for (const Case& c : cases) {
        // A step to undo first, so the save has a modified mark to clear.
        ASSERT_TRUE(dlg->ExecuteCommand(MakeFrameUseToggle(*pattern->GetFrame(39), 39), false)) << c.name;
        bar.setValue(bar.maximum());
        const int scrolled = bar.value();
        ASSERT_GT(scrolled, 0);
        const size_t steps = dlg->GetCurrentData().GetCommandList().GetUndoCount();
        c.act();
        EXPECT_EQ(bar.value(), scrolled) << c.name;
        EXPECT_EQ(pattern->GetFrames().GetCurrentIndex(), 0) << c.name;
        if (c.addsStep) {
            EXPECT_EQ(dlg->GetCurrentData().GetCommandList().GetUndoCount(), steps + 1) << c.name;
            EXPECT_TRUE(dlg->GetTabBar().tabText(0).endsWith(" *")) << c.name;
        }
        if (std::string(c.name) == "save") {
            EXPECT_FALSE(dlg->GetTabBar().tabText(0).endsWith(" *"));
        }
        ASSERT_TRUE(ButtonEnabled(CCaptureFrameDlg::ID_UNDO) || std::string(c.name) == "image opened") << c.name;
    }
}

// 40 patterns, frames and parts, every list scrolled to its end and a synced
// player playing: the window's roads that make no other row current (save
// all, the reference point and its undo and redo, a delay unit chosen in the
// frame dialog, a frame's property, hiding and showing, a cancelled dialog or
// question) leave
// every list where it was and the player playing.
TEST_F(CaptureListReactions, WindowRoadsKeepTheListsScrollAndASyncedPlayerPlaying) {
    ASSERT_NO_FATAL_FAILURE(Open(40));
    CCaptureData& data = dlg->GetCurrentData();
    while (data.GetPatternCount() < 40) data.AddPattern();
    data.SelectPattern(0, false);
    CCaptureFrame& first = *pattern->GetFrame(0);
    for (int j = 2; j < 40; ++j) first.GetParts().InsertElement(j, new CCapturePart, true, true);
    first.GetParts().SetCurrentIndex(0);
    // The longest delay: the player never reaches the next frame during the test.
    for (int i = 0; i < pattern->GetFrameCount(); ++i) pattern->GetFrame(i)->SetDelayRaw(3932100);
    data.SetPath(dir.File("kept.anm"));
    dlg->RefreshAll();
    ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_SYNC_PLAYER));
    CAnimationPlayer& player = CAnimationPlayerDlg::GetBuiltInstance()->GetPlayer();
    constexpr int kMainSaveAll = 34013;  // wants an image open
    ASSERT_NE(app->OpenDocumentFile(Document("opened.ruv")), nullptr);
    const auto cancelDialog = [&] { OnModal<QDialog>([](QDialog& dialog) { dialog.reject(); }); };
    const auto mode = [&] { return int(data.GetCoordinateSystem().GetMode()); };
    struct Road {
        const char* name;
        bool modifies;  // runs a step first, so there is something to save or to ask about
        std::function<void()> act;
        std::function<bool()> done;
    };
    const Road roads[] = {
        {"全て保存", true, [&] { dlg->OnCommand(CCaptureFrameDlg::ID_SAVE_ALL); }, [&] { return !data.IsModified(); }},
        {"the main frame's 全て保存", true, [&] { frame->SendCommand(kMainSaveAll); }, [&] { return !data.IsModified(); }},
        {"中心", false, [&] { dlg->OnCommand(CCaptureFrameDlg::ID_BASE_CENTER); }, [&] { return mode() == 1; }},
        {"its undo", false, [&] { dlg->OnCommand(CCaptureFrameDlg::ID_UNDO); }, [&] { return mode() == 0; }},
        {"its redo", false, [&] { dlg->OnCommand(CCaptureFrameDlg::ID_REDO); }, [&] { return mode() == 1; }},
        {"左上", false, [&] { dlg->OnCommand(CCaptureFrameDlg::ID_BASE_TOP_LEFT); }, [&] { return mode() == 0; }},
        {"a delay unit chosen in the frame dialog", false,
         [&] {
             OnModal<QDialog>([](QDialog& dialog) {
                 auto* unit = dialog.findChild<QComboBox*>(QStringLiteral("combo1109"));
                 auto* property = dynamic_cast<CCapturePropertyDlg*>(&dialog);
                 ASSERT_TRUE(unit && property);
                 unit->setCurrentIndex((unit->currentIndex() + 1) % unit->count());
                 property->GetOkButton().click();
             });
             dlg->OnCommand(CCaptureFrameDlg::ID_PROPERTIES);
         },
         [&, unit = data.GetDelayUnit()] { return data.GetDelayUnit() != unit; }},
        {"a frame's use toggled", false,
         [&] { ASSERT_TRUE(dlg->ExecuteCommand(MakeFrameUseToggle(*pattern->GetFrame(39), 39), false)); }, nullptr},
        {"hidden and shown", false,
         [&] {
             for (bool shown : {false, true}) {
                 frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME);
                 ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->IsOnScreen() == shown; }));
             }
         },
         nullptr},
        {"開く cancelled", false,
         [&] {
             cancelDialog();
             dlg->OnCommand(CCaptureFrameDlg::ID_OPEN);
         },
         nullptr},
        {"XML読み込み cancelled", false,
         [&] {
             cancelDialog();
             dlg->OnCommand(CCaptureFrameDlg::ID_IMPORT_XML);
         },
         nullptr},
        {"閉じる cancelled", true,
         [&] {
             host.Answer(IDCANCEL);
             dlg->OnCommand(CCaptureFrameDlg::ID_CLOSE);
         },
         [&] { return &dlg->GetCurrentData() == &data; }},
        {"全て閉じる cancelled", true,
         [&] {
             host.Answer(IDCANCEL);
             dlg->OnCommand(CCaptureFrameDlg::ID_CLOSE_ALL);
         },
         [&] { return &dlg->GetCurrentData() == &data; }},
    };
    for (const Road& road : roads) {
        if (road.modifies) {
            ASSERT_TRUE(dlg->ExecuteCommand(MakeFrameUseToggle(*pattern->GetFrame(39), 39), false)) << road.name;
        }
        std::vector<int> scrolled;
        for (Kind kind : {Kind::pattern, Kind::frame, Kind::part}) {
            QScrollBar& bar = *List(kind).VerticalBar();
            ASSERT_TRUE(bar.isVisible()) << road.name << ": list " << int(kind) << " must be longer than its pane";
            bar.setValue(bar.maximum());
            scrolled.push_back(bar.value());
            ASSERT_GT(scrolled.back(), 0);
        }
        player.Play();
        ASSERT_TRUE(player.IsPlaying()) << road.name;
        road.act();
        QApplication::processEvents();
        if (road.done) {
            EXPECT_TRUE(road.done()) << road.name << ": the road did not run";
        }
        int i = 0;
        for (Kind kind : {Kind::pattern, Kind::frame, Kind::part})
            EXPECT_EQ(List(kind).VerticalBar()->value(), scrolled[size_t(i++)]) << road.name << ", list " << int(kind);
        EXPECT_TRUE(player.IsPlaying()) << road.name;
        EXPECT_EQ(pattern->GetFrames().GetCurrentIndex(), 0) << road.name;
        player.Stop(false);
    }
}

// After an undo, a nudge or a drag in the destination window clears the
// redo list: the window's redo button greys and its undo button lights.
TEST_F(CaptureListReactions, TheDestinationWindowsMovesAreStepsTheUndoButtonsKnow) {
    ASSERT_NO_FATAL_FAILURE(Open(2));
    QWidget* viewport = dest->GetPaneWidget()->viewport();
    const auto drag = [&] {
        // A press on the current part (at its frame's place) drags it in part mode.
        CCaptureFrameDestImageWnd& pane = dest->GetImageWnd();
        CRect at(CPoint(2, 2) + pane.GetCurrentFrame()->GetDestPos() + pane.GetCanvasOrigin(), CSize(1, 1));
        pane.ImageRectToClient(at);
        const QPoint start(at.left, at.top), end = start + QPoint(6, 4);
        const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint at) {
            QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), button, buttons, {});
            QApplication::sendEvent(viewport, &event);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, start);
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, end);
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, end);
    };
    const auto nudge = [&] { ASSERT_TRUE(dest->OnCommand(DestCommandIds::ID_NUDGE_RIGHT)); };
    for (Kind mode : {Kind::frame, Kind::part}) {
        Activate(mode);
        for (const std::function<void()>& move : {std::function<void()>(nudge), std::function<void()>(drag)}) {
            const CCaptureCommandList& commands = dlg->GetCurrentData().GetCommandList();
            const size_t steps = commands.GetUndoCount();
            nudge();
            ASSERT_TRUE(dlg->OnCommand(CCaptureFrameDlg::ID_UNDO));
            ASSERT_TRUE(ButtonEnabled(CCaptureFrameDlg::ID_REDO));
            move();
            EXPECT_EQ(commands.GetUndoCount(), steps + 1) << int(mode);
            EXPECT_FALSE(ButtonEnabled(CCaptureFrameDlg::ID_REDO)) << int(mode);
            EXPECT_TRUE(ButtonEnabled(CCaptureFrameDlg::ID_UNDO)) << int(mode);
        }
    }
}

// The last of 40 rows made current by a click, then the list scrolled to its
// top: what a click, a band or a drag in the destination window does leaves
// the list there unless the current element changed.
TEST_F(CaptureListReactions, DestinationWindowRoadsKeepTheListsScrollUnlessTheCurrentRowChanges) {
    ASSERT_NO_FATAL_FAILURE(Open(40));
    constexpr int kLast = 39;
    CCaptureFrame& first = *pattern->GetFrame(0);
    for (int j = 2; j <= kLast; ++j) {
        auto* part = new CCapturePart;
        part->m_srcRect = CRect(0, 0, 8, 8);
        part->m_dest = CPoint(40, 40);
        first.GetParts().InsertElement(j, part, true, true);
    }
    first.GetPart(1)->m_dest = CPoint(20, 0);
    first.GetParts().SetCurrentIndex(0);
    dlg->RefreshAll();
    const auto makeLastCurrent = [&](Kind kind) {
        QScrollBar& bar = *List(kind).VerticalBar();
        bar.setValue(bar.maximum());
        QTest::mouseClick(&List(kind), Qt::LeftButton, Qt::NoModifier, CellCentre(kind, kLast, 1));
        ASSERT_EQ(List(kind).GetItemArray()->GetCurrentIndex(), kLast);
        ASSERT_EQ(dlg->GetDocuments().GetActiveCaptureList(), kind);
        bar.setValue(0);
    };
    struct Road {
        const char* name;
        Kind list;
        std::function<void()> act;
    };
    const Road roads[] = {
        {"Ctrl click on another part", Kind::part,
         [&] {
             DragInDest(CPoint(21, 1), CPoint(21, 1), Qt::ControlModifier);
             EXPECT_TRUE(first.GetPart(1)->IsSelected());
         }},
        {"drag of the current part", Kind::part,
         [&] {
             DragInDest(CPoint(41, 41), CPoint(45, 41));
             EXPECT_EQ(first.GetPart(kLast)->m_dest, CPoint(44, 40));
         }},
        {"Ctrl band keeping the current part", Kind::part,
         [&] {
             DragInDest(CPoint(-10, -10), CPoint(4, 4), Qt::ControlModifier);
             EXPECT_TRUE(first.GetPart(0)->IsSelected());
             EXPECT_EQ(first.GetParts().GetCurrentIndex(), kLast);
         }},
        {"frame drag", Kind::frame,
         [&] {
             const CPoint before = pattern->GetFrame(kLast)->GetDestPos();
             DragInDest(CPoint(4, 4), CPoint(9, 4));
             EXPECT_EQ(pattern->GetFrame(kLast)->GetDestPos(), before + CPoint(5, 0));
         }},
    };
    for (const Road& road : roads) {
        ASSERT_NO_FATAL_FAILURE(makeLastCurrent(road.list)) << road.name;
        road.act();
        QApplication::processEvents();
        EXPECT_EQ(List(road.list).VerticalBar()->value(), 0) << road.name << ": the list jumped to its current row";
    }
    // A press that makes another part current brings its row into view.
    pattern->SelectFrame(0, false);
    Activate(Kind::part);
    QScrollBar& bar = *List(Kind::part).VerticalBar();
    bar.setValue(bar.maximum());
    DragInDest(CPoint(41, 41), CPoint(41, 41));
    ASSERT_EQ(first.GetParts().GetCurrentIndex(), 2);
    EXPECT_LE(bar.value(), 2);
}

// Hiding the pane of the active list makes the frame list active, and the
// destination window leaves part mode with it.
TEST_F(CaptureListReactions, HidingTheActiveListsPaneHandsTheActivationToTheFrameList) {
    ASSERT_NO_FATAL_FAILURE(Open(2));
    for (auto [list, pane] : {std::pair{Kind::part, int(CCaptureFrameDlg::ID_PART_PANE)},
                              std::pair{Kind::pattern, int(CCaptureFrameDlg::ID_PATTERN_PANE)}}) {
        Activate(list);
        ASSERT_EQ(dest->GetImageWnd().IsPartMode(), list == Kind::part);
        ASSERT_TRUE(dlg->OnCommand(pane));
        EXPECT_EQ(dlg->GetDocuments().GetActiveCaptureList(), Kind::frame) << pane;
        EXPECT_FALSE(dest->GetImageWnd().IsPartMode()) << pane;
        EXPECT_TRUE(dest->windowTitle().startsWith(kFrameTitle)) << pane << " " << dest->windowTitle().toStdString();
        ASSERT_TRUE(dlg->OnCommand(pane));
    }
}

// Keypad plus and minus on the current number cell: Alt 1, Ctrl 5, Shift 10.
TEST_F(CaptureListReactions, KeypadPlusAndMinusStepTheCurrentNumberCell) {
    ASSERT_NO_FATAL_FAILURE(Open(2));
    CCaptureFrame& first = *pattern->GetFrame(0);
    struct Cell {
        Kind list;
        int column;
        std::function<int()> value;
    };
    const int unit = dlg->GetCurrentData().GetDelayUnit();
    first.GetPart(0)->m_alpha = 50;
    const Cell cells[] = {
        {Kind::frame, int(CaptureFrameColumn::x), [&] { return first.m_x.GetValue(); }},
        {Kind::frame, int(CaptureFrameColumn::delay), [&] { return first.GetDelay(unit); }},
        {Kind::part, int(CapturePartColumn::destX), [&] { return first.GetPart(0)->m_dest.x; }},
        {Kind::part, int(CapturePartColumn::alpha), [&] { return first.GetPart(0)->m_alpha; }},
    };
    const std::pair<Qt::KeyboardModifier, int> steps[] = {
        {Qt::AltModifier, 1}, {Qt::ControlModifier, 5}, {Qt::ShiftModifier, 10}};
    for (const Cell& cell : cells) {
        Activate(cell.list);
        List(cell.list).setFocus();
        List(cell.list).m_currentColumn = cell.column;
        for (auto [key, step] : steps) {
            const int before = cell.value();
            QTest::keyClick(&List(cell.list), Qt::Key_Plus, key | Qt::KeypadModifier);
            EXPECT_EQ(cell.value(), before + step) << int(cell.list) << "," << cell.column << " with " << key;
            QTest::keyClick(&List(cell.list), Qt::Key_Minus, key | Qt::KeypadModifier);
            EXPECT_EQ(cell.value(), before) << int(cell.list) << "," << cell.column << " with " << key;
        }
    }
}

}  // namespace

// The capture frame window on the real frame, driven as a user would: cells
// edited by typing and clicking, rows dragged, the document saved with Ctrl+S
// through the file dialog, closed and opened again from the recent list, the
// delay unit, the pane commands and the pane settings.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <functional>

#include "AppFixture.h"
#include "app/CCloseAllDlg.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureCommandPatterns.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capture/ui/CCaptureListWnds.h"
#include "capture/ui/CCapturePropertyDlgs.h"
#include "capture/ui/CCapturePropertyPages.h"
#include "capturegroup/CCaptureGroupCommandGroups.h"
#include "capturegroup/CCaptureGroupDocuments.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "core/CIniFile.h"
#include "core/PathFunctions.h"
#include "core/ui/DialogFunctions.h"
#include "files/ui/CRuvo2FileDialog.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

using apptest::AppFrameTest;

// Drives the capture frame window through the real application frame, sending key, mouse and drop
// events or command ids, then compares the lists, the tab text and the document behind them. Most
// tests begin by taking a rectangle of an open image into the current document, which gives one
// frame with one part to edit, undo or save. Edits go through a list's popup editor or a command,
// land in the document's command list, and show as a trailing " *" on the tab until the next save.
// Settings written to ini files count only if they are there before the code that reads them first
// runs, so the order of writes, starts and first uses matters.
class CaptureFrameFiles : public AppFrameTest {
protected:
    // The window shown with one taken-in part in F001 of Pattern01.
    CCaptureFrameDlg& TakeIn() {
        CCaptureFrameDlg& dlg = *frame->GetCaptureFrameDlg();
        CRuvo2ViewWnd* window = ActiveWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.IsOnScreen(); }));
        dlg.OnCommand(CCaptureFrameDlg::ID_TAKE_IN);
        // Both corner cells belong to the rectangle: columns 2 to 9 and rows 3 to 7 give a source
        // rectangle of (2, 3, 10, 8), 8 wide and 5 high.
        DragCells(*window, {2, 3}, {9, 7});
        return dlg;
    }
    // Gives the point in the list's own coordinates, as QTest's mouse calls expect. A cell without
    // a rectangle is recorded as a failure, but the caller goes on.
    static QPoint CellCentre(CCaptureCustomListWnd& list, int item, int column) {
        CRect r;
        EXPECT_TRUE(list.GetCellRect(r, item, column));
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Types the text into the cell of the current row and confirms it.
    static void TypeInCell(CCaptureCustomListWnd& list, int column, const QString& text) {
        // The column is set directly and the row is left alone, so the caller must have made the
        // wanted row current first.
        list.m_currentColumn = column;
        list.setFocus();
        QTest::keyClicks(&list, text);
        // Typing into the list has to open the popup editor. A failed ASSERT leaves just this
        // helper, so the calling test runs on and shows further failures of its own.
        ASSERT_NE(list.PopupEdit(), nullptr);
        QTest::keyClick(list.PopupEdit()->Edit(), Qt::Key_Return);
        QApplication::processEvents();
    }
    // Waits up to ten seconds for the dialog's file list to finish reading. The started check
    // stands first so that the list's state is not asked before then.
    static bool WaitRead(CRuvo2FileDialog& dialog) {
        return QTest::qWaitFor(
            [&] { return dialog.IsStarted() && dialog.GetFileList()->GetState() == CFileListCtrl::kFinished; }, 10000);
    }
    static QString TabText(CCaptureFrameDlg& dlg) { return dlg.GetTabBar().tabText(dlg.GetTabBar().currentIndex()); }
};

TEST_F(CaptureFrameFiles, CellsTogglesAndRowDragsBecomeUndoableSteps) {
    Start({Document("sprites.ruv")});
    CCaptureFrameDlg& dlg = TakeIn();
    CCaptureData& data = dlg.GetCurrentData();
    CCaptureCustomListWnd& frames = dlg.GetList(CaptureListKind::frame);
    ASSERT_EQ(frames.GetItemCount(), 1);
    // Kept by reference over the edits, the toggle and the undo, so these have to change this very
    // frame instead of putting another in its place.
    const CCaptureFrame& frame0 = *data.GetPattern(0)->GetFrame(0);

    // Column 4 edits the frame's x. 9000 lies beyond the limit of 8000 that holds here, and both
    // the stored value and the cell have to show the limited number.
    TypeInCell(frames, 4, QStringLiteral("9000"));
    EXPECT_EQ(frame0.m_x.GetValue(), 8000);
    EXPECT_EQ(frames.GetCellText(0, 4), QStringLiteral("8000"));
    TypeInCell(frames, 4, QStringLiteral("15"));
    // "*" flips the coordinate between absolute and relative, keeping the number.
    QTest::keyClick(&frames, '*');
    EXPECT_EQ(frames.GetCellText(0, 4), QStringLiteral("(+15)"));
    QTest::keyClick(&frames, '*');
    EXPECT_EQ(frames.GetCellText(0, 4), QStringLiteral("15"));

    // A click on 使用 toggles the frame as one named step.
    QTest::mouseClick(&frames, Qt::LeftButton, Qt::NoModifier, CellCentre(frames, 0, 3));
    EXPECT_EQ(frame0.m_use, 0);
    EXPECT_EQ(frames.GetCellText(0, 3), QString::fromUtf8("×"));
    EXPECT_EQ(data.GetCommandList().GetUndoMenuText(), "元に戻す(&U) - フレーム 使用変更");
    QTest::keyClick(&dlg, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(frame0.m_use, 1);

    // Two more frames, then the first row dragged below the third.
    dlg.GetDocuments().SetActiveCaptureList(CaptureListKind::frame);
    // 33797 adds to whichever list is active. With the frame list active, two calls take it from
    // one row to three; further down the same id adds a part.
    ASSERT_TRUE(dlg.OnCommand(33797));
    ASSERT_TRUE(dlg.OnCommand(33797));
    ASSERT_EQ(frames.GetItemCount(), 3);
    frames.MakeCurrent(2);
    TypeInCell(frames, 2, QStringLiteral("last"));
    // Read through the pattern's current index, not a fixed one, which also proves that the list's
    // current row and the document's current frame agree.
    const std::string moved = data.GetPattern(0)->GetFrame(data.GetPattern(0)->GetFrames().GetCurrentIndex())->m_name;
    EXPECT_EQ(moved, "last");
    const int current = data.GetPattern(0)->GetFrames().GetCurrentIndex();
    const QPoint from = CellCentre(frames, current, 2);
    // Two pixels above the centre of the first row, so the drop falls in its upper half and the
    // dragged last row has to land in front of it, at index 0.
    const QPoint to = CellCentre(frames, 0, 2) - QPoint(0, 2);
    QTest::mousePress(&frames, Qt::LeftButton, Qt::NoModifier, from);
    // The pointer travels in eight moves instead of one jump. From y 50 to y 10, for instance, the
    // first move reaches 45 and the eighth reaches 10 exactly.
    for (int step = 1; step <= 8; ++step) QTest::mouseMove(&frames, from + (to - from) * step / 8);
    QTest::mouseRelease(&frames, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(data.GetPattern(0)->GetFrame(0)->m_name, "last");
    EXPECT_EQ(data.GetCommandList().GetUndoMenuText(), "元に戻す(&U) - フレームの移動");

    // Down on the last row moves nothing without "UDKeyLoop", and the setting
    // is read once: written afterwards it changes nothing for this list.
    frames.MakeCurrent(2);
    // Handed straight to HandleKeyEvent below, so the result does not depend on which widget has
    // the focus. The same event object serves both lists.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    frames.HandleKeyEvent(&down);
    EXPECT_EQ(data.GetPattern(0)->GetFrames().GetCurrentIndex(), 2);
    CIniFile ini("FloatWnd\\CaptureFrame.ini");
    ini.WriteInt("FrameListWnd", "UDKeyLoop", 1);
    frames.HandleKeyEvent(&down);
    EXPECT_EQ(data.GetPattern(0)->GetFrames().GetCurrentIndex(), 2);
    // With it set before its first use, the part list wraps to its first row.
    ini.WriteInt("PartListWnd", "UDKeyLoop", 1);
    CCaptureCustomListWnd& parts = dlg.GetList(CaptureListKind::part);
    parts.MakeCurrent(0);
    ASSERT_TRUE(dlg.OnCommand(33797));
    ASSERT_EQ(parts.GetItemCount(), 2);
    // Row 1 is the last of two, so Down has no next row and has to go round to row 0.
    parts.MakeCurrent(1);
    parts.HandleKeyEvent(&down);
    EXPECT_EQ(parts.GetItems()->GetCurrentIndex(), 0);
    // Stays the last step, since the references taken above lead into the running application.
    app.reset();
}

TEST_F(CaptureFrameFiles, SavedWithCtrlSAndOpenedAgainFromTheRecentList) {
    Start({Document("sprites.ruv")});
    CCaptureFrameDlg& dlg = TakeIn();
    // The mark may reach the tab later than the drag itself, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return TabText(dlg) == QStringLiteral("Ruvo1.anm *"); }));
    const std::string folder = dir.File("");
    // Stored before the dialog opens, so that it starts in the test's own folder and the bare name
    // typed below ends up there.
    CIniFile("Dialog\\File\\CapDataSave.ini").WriteItemIDList({}, "PIDLSize", "PIDL", CItemIDList(folder));

    bool shown = false;
    // Registered before the key press, because the modal dialog runs inside that press and it
    // returns once the dialog is closed. The flag set in here proves that a dialog came up at all.
    OnModal<CRuvo2FileDialog>([&](CRuvo2FileDialog& dialog) {
        ASSERT_TRUE(WaitRead(dialog));
        EXPECT_FALSE(dialog.IsOpenMode());
        dialog.GetNameEdit()->setText(QStringLiteral("walk"));
        shown = true;
        QTest::mouseClick(qobject_cast<QPushButton*>(GetDlgItem(&dialog, IDOK)), Qt::LeftButton);
    });
    dlg.activateWindow();
    QTest::keyClick(&dlg, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(shown);
    // The name was typed as "walk"; the extension has to be added on saving.
    const std::string path = dir.File("walk.anm");
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(TabText(dlg), QStringLiteral("walk.anm"));

    // A unit change marks the tab; saving again clears it.
    ASSERT_TRUE(dlg.OnCommand(34027));
    EXPECT_EQ(TabText(dlg), QStringLiteral("walk.anm *"));
    // The document has a path by now, so this save goes to the same file and no dialog handler is
    // prepared for it.
    QTest::keyClick(&dlg, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(TabText(dlg), QStringLiteral("walk.anm"));

    // Closed (the last tab leaves an untitled one), then back from the recent list.
    ASSERT_TRUE(dlg.OnCommand(CCaptureFrameDlg::ID_CLOSE));
    EXPECT_EQ(TabText(dlg), QStringLiteral("Ruvo2.anm"));
    ASSERT_TRUE(dlg.OnCommand(CCaptureFrameDlg::ID_RECENT_FIRST));
    // The opened file takes the place of the untouched untitled document, so there is still one
    // tab.
    ASSERT_EQ(dlg.GetTabBar().count(), 1);
    EXPECT_EQ(TabText(dlg), QStringLiteral("walk.anm"));
    const CCaptureData& reopened = dlg.GetCurrentData();
    // 34027 set the unit to 3 before the second save, so the value has to come back from the file.
    EXPECT_EQ(reopened.GetDelayUnit(), 3);
    ASSERT_EQ(reopened.GetPatternCount(), 1);
    ASSERT_EQ(reopened.GetPattern(0)->GetFrameCount(), 1);
    ASSERT_EQ(reopened.GetPattern(0)->GetFrame(0)->GetPartCount(), 1);
    EXPECT_EQ(reopened.GetPattern(0)->GetFrame(0)->GetPart(0)->m_srcRect, CRect(2, 3, 10, 8));
    EXPECT_EQ(dlg.GetList(CaptureListKind::part).GetItemCount(), 1);
    // Its parts let go of a closed image and take it again when it opens.
    const CCapturePart& part = *reopened.GetPattern(0)->GetFrame(0)->GetPart(0);
    EXPECT_NE(part.m_view, nullptr);
    // Closes the image windows while the capture document stays open, which is why the reference
    // to its part can still be used afterwards.
    ASSERT_TRUE(frame->CloseAllWindows(CCloseAllDlg::kModeAll));
    EXPECT_EQ(part.m_view, nullptr);
    app->OpenFiles({Document("sprites.ruv")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return part.m_view != nullptr; }));
    EXPECT_NE(part.GetSourcePixels(nullptr), nullptr);

    // A dropped file opens in a new tab by its whole path, however long.
    std::string deep = dir.File("");
    while (deep.size() < 320) deep += "/" + std::string(40, 'd');
    // Each turn of the loop adds 41 characters, a slash and a 40-letter folder, until there are at
    // least 320. A start of 30 characters would end at 358 after eight turns.
    std::filesystem::create_directories(deep);
    const std::string dropped = deep + "/dropped.anm";
    std::filesystem::copy_file(path, dropped);
    // Must outlive both events below, which hold a pointer to it and do not copy it.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(dropped))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dlg, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dlg, &drop);
    // Puts the text of any message box into the test output before the tab count can stop the
    // test, so a failed open shows its reason.
    for (const auto& box : host.boxes) ADD_FAILURE() << box.text;
    ASSERT_EQ(dlg.GetTabBar().count(), 2);
    EXPECT_EQ(TabText(dlg), QStringLiteral("dropped.anm"));
    EXPECT_EQ(dlg.GetCurrentData().GetPath(), NormalizePath(dropped));

    // A work group keeps the capture files with a path; a missing one is reported.
    ASSERT_TRUE(dlg.OnCommand(CCaptureFrameDlg::ID_NEW));
    const std::string group = dir.File("set.grp");
    ASSERT_TRUE(frame->SaveWorkGroup(group, false, false));
    ASSERT_TRUE(dlg.OnCommand(CCaptureFrameDlg::ID_CLOSE_ALL));
    ASSERT_EQ(dlg.GetTabBar().count(), 1);
    std::filesystem::remove(dropped);
    // Cleared here so that the count below covers just the boxes shown while the group opens.
    host.boxes.clear();
    ASSERT_TRUE(frame->OpenWorkGroup(group, false));
    ASSERT_EQ(dlg.GetTabBar().count(), 1);
    EXPECT_EQ(TabText(dlg), QStringLiteral("walk.anm"));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].text.find("dropped.anm"), std::string::npos);
    app.reset();
}

// Every road to a new delay unit marks the saved document the same way: an
// undo of an older step afterwards leaves it modified, and closing it asks.
// Save all shows each modified document and hands the keyboard to its window
// before saving it, in the capture frame window and the capture-group window
// alike, wherever the keyboard was.
TEST_F(CaptureFrameFiles, SaveAllGivesTheWindowTheKeyboard) {
    Start();
    CCaptureFrameDlg& capture = *frame->GetCaptureFrameDlg();
    CCaptureGroupFrameDlg& group = *CCaptureGroupFrameDlg::GetInstance();
    // One row for each window under test. The steps are functions because the two windows keep
    // different document types, and they capture locals by reference, so the rows must not outlive
    // this test.
    struct Window {
        const char* name;
        CFloatingWnd& window;
        int show;
        std::function<void()> modify;
        std::function<bool()> saved;
        std::function<void()> saveAll;
    };
    CCaptureGroupDocuments& groups = group.GetDocuments();
    const Window windows[] = {
        {"capture", capture, CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME,
         [&] {
             // With a path already set, save all has no file name to ask for.
             capture.GetCurrentData().SetPath(dir.File("a.anm"));
             ASSERT_TRUE(capture.ExecuteCommand(std::make_unique<CCaptureCommandPatternAdd>(), true));
         },
         [&] { return !capture.GetCurrentData().IsModified(); },
         [&] { capture.OnCommand(CCaptureFrameDlg::ID_SAVE_ALL); }},
        {"capture group", group, CCaptureGroupFrameDlg::ID_VIEW_CAPTURE_GROUP_FRAME,
         [&] {
             groups.GetCurrentDocument().SetPath(dir.File("g.cgg"));
             ASSERT_TRUE(groups.ExecuteCommand(std::make_unique<CCaptureGroupCommandGroupAdd>(), true));
         },
         [&] { return !groups.GetCurrentDocument().IsModified(); },
         [&] { group.OnCommand(CCaptureGroupFrameDlg::ID_SAVE_ALL); }},
    };
    for (const Window& w : windows) {
        ASSERT_TRUE(frame->SendCommand(w.show)) << w.name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.window.IsOnScreen(); })) << w.name;
        // An ASSERT inside the lambda leaves just the lambda; this wrapper turns its failure into
        // the end of the test.
        ASSERT_NO_FATAL_FAILURE(w.modify()) << w.name;
        // Takes the activation away from the window first. Without this the window could still be
        // active from being shown, and the checks after the save would prove nothing.
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->isActiveWindow(); })) << w.name;
        w.saveAll();
        EXPECT_TRUE(w.saved()) << w.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.window.isActiveWindow(); })) << w.name;
        QWidget* focused = QApplication::focusWidget();
        // The focus may sit on the window itself or on a child, and isAncestorOf is false for the
        // widget itself, so both cases are asked.
        EXPECT_TRUE(focused && (focused == &w.window || w.window.isAncestorOf(focused))) << w.name;
    }
}

TEST_F(CaptureFrameFiles, AUnitChangeKeepsTheDocumentModifiedThroughAnUndo) {
    Start({Document("sprites.ruv")});
    CCaptureFrameDlg& dlg = TakeIn();
    CCaptureData& data = dlg.GetCurrentData();
    data.SetPath(dir.File("walk.anm"));
    data.SetName("walk.anm");
    // Two ways to set the unit: the property dialog and the direct commands. The loop below uses
    // the dialog for 3 and then the command 33069 for 1.
    const std::function<void(int)> roads[] = {
        [&](int unit) {
            OnModal<QDialog>([&](QDialog& shown) {
                auto* found = dynamic_cast<CCaptureFramePropertySingleDlg*>(&shown);
                // The handler takes any QDialog, so a wrong dialog shows up here as a failed cast.
                ASSERT_NE(found, nullptr);
                CCaptureFramePropertySingleDlg& dialog = *found;
                QComboBox* units = dialog.m_page->m_unit;
                // Chosen by the stored unit value, not by row, so the order of the entries does
                // not matter. A missing unit gives -1, and the unit check in the loop then fails.
                units->setCurrentIndex(units->findData(unit));
                QTest::mouseClick(&dialog.GetOkButton(), Qt::LeftButton);
            });
            // Makes the frame list active so that the properties command opens the frame dialog.
            dlg.GetDocuments().SetActiveCaptureList(CaptureListKind::frame);
            ASSERT_TRUE(dlg.OnCommand(CCaptureFrameDlg::ID_PROPERTIES));
        },
        [&](int unit) { ASSERT_TRUE(dlg.OnCommand(unit == 3 ? 34027 : 33069)); },
    };
    int unit = 3;
    for (const auto& road : roads) {
        // Each round starts from a saved document without a mark, so a mark seen later comes from
        // the unit change.
        ASSERT_TRUE(dlg.OnCommand(CCaptureFrameDlg::ID_SAVE));
        ASSERT_EQ(TabText(dlg), QStringLiteral("walk.anm"));
        road(unit);
        ASSERT_EQ(data.GetDelayUnit(), unit);
        EXPECT_EQ(TabText(dlg), QStringLiteral("walk.anm *"));
        QTest::keyClick(&dlg, Qt::Key_Z, Qt::ControlModifier);
        // The undo has to take back the take-in, not the unit change: the part is gone, while the
        // mark stays.
        ASSERT_EQ(dlg.GetList(CaptureListKind::part).GetItemCount(), 0);
        QApplication::processEvents();
        EXPECT_EQ(TabText(dlg), QStringLiteral("walk.anm *")) << unit;
        host.boxes.clear();
        // The answer is laid ready before the close asks. Cancel keeps the document open, which
        // the address comparison below confirms.
        host.Answer(IDCANCEL);
        ASSERT_TRUE(dlg.OnCommand(CCaptureFrameDlg::ID_CLOSE));
        ASSERT_EQ(host.boxes.size(), 1u) << unit;
        EXPECT_NE(host.boxes[0].text.find("walk.anm"), std::string::npos);
        EXPECT_EQ(&dlg.GetCurrentData(), &data);
        // Brings the taken-in part back, so that the next round again has an older step to undo.
        QTest::keyClick(&dlg, Qt::Key_Y, Qt::ControlModifier);
        // The unit is already 3, so the second road needs another value to make a real change.
        unit = 1;
    }
    app.reset();
}

TEST_F(CaptureFrameFiles, PanesFollowTheirCommandsAndSettings) {
    Start();
    CCaptureFrameDlg& dlg = *frame->GetCaptureFrameDlg();
    EXPECT_TRUE(dlg.IsMainToolBarShown());
    EXPECT_TRUE(dlg.IsPatternBarShown());
    EXPECT_FALSE(dlg.IsPatternPaneShown());
    EXPECT_TRUE(dlg.IsPartPaneShown());
    EXPECT_EQ(dlg.GetPatternPaneWidth(), 100);
    EXPECT_EQ(dlg.GetFramePaneHeight(), 240);
    ASSERT_NE(dlg.GetMenuBar(), nullptr);

    // With one of pane and bar shown, the command swaps them, and a second call swaps them back.
    dlg.OnCommand(CCaptureFrameDlg::ID_SWITCH_PANE_BAR);
    EXPECT_TRUE(dlg.IsPatternPaneShown());
    EXPECT_FALSE(dlg.IsPatternBarShown());
    dlg.OnCommand(CCaptureFrameDlg::ID_SWITCH_PANE_BAR);
    EXPECT_FALSE(dlg.IsPatternPaneShown());
    EXPECT_TRUE(dlg.IsPatternBarShown());
    // Shows the pane while the bar is still there. From both shown, the switch has to end with the
    // bar alone.
    dlg.OnCommand(CCaptureFrameDlg::ID_PATTERN_PANE);
    dlg.OnCommand(CCaptureFrameDlg::ID_SWITCH_PANE_BAR);
    EXPECT_FALSE(dlg.IsPatternPaneShown());
    EXPECT_TRUE(dlg.IsPatternBarShown());

    dlg.GetDocuments().SetActiveCaptureList(CaptureListKind::part);
    // Hiding the pane of the active list must not leave the hidden list active; the frame list
    // takes over.
    dlg.OnCommand(CCaptureFrameDlg::ID_PART_PANE);
    EXPECT_FALSE(dlg.IsPartPaneShown());
    EXPECT_EQ(dlg.GetDocuments().GetActiveCaptureList(), CaptureListKind::frame);

    // A stored pane width of 5 lays out 10 pixels and is stored back as 5.
    CIniFile ini("FloatWnd\\CaptureFrame.ini");
    ini.WriteInt("General", "CXPatternPane", 5);
    ini.WriteInt("General", "VisiblePatternPane", 1);
    // False reads the settings into the window and true writes them out, so the ini values must be
    // in place before this call.
    dlg.ExchangeSettings(false);
    dlg.ShowFloatingWindow(true, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.IsOnScreen(); }));
    dlg.LayoutChildren(false);
    EXPECT_EQ(dlg.GetList(CaptureListKind::pattern).width(), 10);
    dlg.ExchangeSettings(true);
    // The default of 0 differs from 5, so a missing key would fail as well.
    EXPECT_EQ(ini.GetInt("General", "CXPatternPane", 0), 5);
    app.reset();
}

// The image size limits of the settings bound capture coordinates: a file
// with coordinates beyond 8000 opens as it was written, and a cell takes
// such a value.
TEST_F(CaptureFrameFiles, TheConfiguredImageLimitsBoundCaptureCoordinates) {
    // The first start is there for the settings and the file; the limits are written after it and
    // count from the restart below.
    Start();
    CIniFile("Config\\General.ini").WriteInt("General", "WidthLimit", 12000);
    CIniFile("Config\\General.ini").WriteInt("General", "HeightLimit", 10000);
    CCaptureData data;
    // Created with new and handed on to the frame, as the frame is to the pattern; the test
    // deletes neither.
    auto* part = new CCapturePart;
    part->m_dest = CPoint(11000, -9500);
    part->m_srcRect = CRect(9000, 9500, 9016, 9516);
    auto* captured = new CCaptureFrame;
    captured->AppendPart(part);
    data.GetPattern(data.AddPattern())->AppendFrame(captured);
    const std::string path = dir.File("far.anm");
    ASSERT_TRUE(data.SaveFile(path));
    // Anything taken from the first run is stale after this, so the window is fetched anew.
    ASSERT_NO_FATAL_FAILURE(Restart({Document("sprites.ruv")}));

    CCaptureFrameDlg& dlg = *frame->GetCaptureFrameDlg();
    frame->SendCommand(CCaptureFrameDlg::ID_VIEW_CAPTURE_FRAME);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.IsOnScreen(); }));
    ASSERT_TRUE(dlg.OpenFile(path));
    CCapturePart& opened = *dlg.GetCurrentData().GetPattern(0)->GetFrame(0)->GetPart(0);
    EXPECT_EQ(opened.m_dest, CPoint(11000, -9500));
    EXPECT_EQ(opened.m_srcRect, CRect(9000, 9500, 9016, 9516));
    // Opening must neither limit the coordinates nor count as an edit.
    EXPECT_FALSE(dlg.GetCurrentData().IsModified());

    CCaptureCustomListWnd& frames = dlg.GetList(CaptureListKind::frame);
    // Makes the frame current so that the part list shows its part; the click on the part row then
    // sets the row that the typing goes to.
    QTest::mouseClick(&frames, Qt::LeftButton, Qt::NoModifier, CellCentre(frames, 0, 0));
    CCaptureCustomListWnd& parts = dlg.GetList(CaptureListKind::part);
    ASSERT_EQ(parts.GetItemCount(), 1);
    QTest::mouseClick(&parts, Qt::LeftButton, Qt::NoModifier, CellCentre(parts, 0, 0));
    TypeInCell(parts, 2, QStringLiteral("11900"));
    // Column 2 edits the part's destination x. 11900 is within the configured 12000 and stays as
    // typed, while 13000 below is cut to 12000.
    EXPECT_EQ(opened.m_dest.x, 11900);
    TypeInCell(parts, 2, QStringLiteral("13000"));
    EXPECT_EQ(opened.m_dest.x, 12000);
}

}  // namespace

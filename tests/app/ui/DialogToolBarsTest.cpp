// The tool bars of the file dialog, the chip palette dialog and the part
// source rectangle dialog are the program's own: cut off by a narrow dialog
// they show the more button, whose popup lists the cut-off commands through
// the program's menu handler, and with "TBLBtnDownExec" their buttons run on
// the press.
#include <gtest/gtest.h>

#include <algorithm>

#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "AppFixture.h"
#include "app/CRuvo2ToolBar.h"
#include "app/CToolBarManager.h"
#include "capture/CCapturePartSourceImageWnd.h"
#include "capture/ui/CCapturePartSourceDlg.h"
#include "controls/CRuvo2StatusBar.h"
#include "core/CIniFile.h"
#include "core/CommandState.h"
#include "core/ui/DialogFunctions.h"
#include "files/ui/CRuvo2FileDialog.h"
#include "layers/CImageTipImageWnd.h"
#include "layers/ui/CImageTipPaletteDlg.h"
#include "view/ZoomFunctions.h"

namespace {

using apptest::AppFrameTest;
using FileDlg = CRuvo2FileDialog;

constexpr int kFileOpen = 57601;

class DialogToolBars : public AppFrameTest {
protected:
    // The setting is static and would outlast the test. Resetting it in the destructor also covers
    // a test that an ASSERT ends early.
    ~DialogToolBars() override { CRuvo2ToolBar::SetExecuteOnPress(false); }
    // Qt's own extension button of a bar, when it shows.
    static bool ToolkitExtensionShows(const QToolBar& bar) {
        // Qt gives its extension button this object name and keeps it as a hidden child while
        // everything fits, so finding one is not enough and its visibility decides.
        for (const QToolButton* button : bar.findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            if (button->isVisible()) return true;
        return false;
    }
    // The bar at the dialog's narrowest, with its more button.
    static CRuvo2ToolBar* Narrowed(QDialog& dialog, QToolBar& bar) {
        // The events must be processed after the resize, since the bar has to be laid out at its
        // new width before its more button can be asked for.
        dialog.resize(dialog.minimumWidth(), dialog.height());
        QApplication::processEvents();
        auto* own = dynamic_cast<CRuvo2ToolBar*>(&bar);
        EXPECT_NE(own, nullptr) << "the program's bar";
        if (!own) return nullptr;
        // A missing more button is only recorded as a failure here and the bar is still returned,
        // so a caller that uses the button has to check it again.
        EXPECT_NE(own->GetMoreButton(), nullptr);
        if (own->GetMoreButton()) {
            // The button's left edge lies 12 pixels inside the dialog's right edge: at a width of
            // 300 it is at 288, and 288 + 11 gives 299.
            EXPECT_EQ(own->GetMoreButton()->mapTo(&dialog, QPoint()).x() + 11, dialog.width() - 1);
        }
        EXPECT_FALSE(ToolkitExtensionShows(bar));
        return own;
    }
};

TEST_F(DialogToolBars, ANarrowFileDialogOffersItsCutOffButtonsThroughTheMoreButton) {
    Start();
    CIniFile("Dialog\\File\\ImageOpen.ini").WriteItemIDList({}, "PIDLSize", "PIDL", CItemIDList(dir.File("")));
    // An ASSERT inside the handler leaves only the handler, not the test. The flag is set at its
    // end, so the last check also fails when the handler stopped early or never ran.
    bool checked = false;
    // The handler is registered before the command is sent, because the command does not return
    // until the modal dialog is closed by the reject at the handler's end.
    OnModal<FileDlg>([&](FileDlg& dialog) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* bar = qobject_cast<QToolBar*>(GetDlgItem(&dialog, 59392));
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(dialog.size(), QSize(800, 560)) << "no saved size";
        EXPECT_EQ(dynamic_cast<CRuvo2ToolBar&>(*bar).GetMoreButton(), nullptr) << "every button shows at first";
        dialog.resize(2000, dialog.height());
        QApplication::processEvents();
        ASSERT_EQ(dynamic_cast<CRuvo2ToolBar&>(*bar).GetMoreButton(), nullptr) << "every button shows";

        CRuvo2ToolBar* own = Narrowed(dialog, *bar);
        ASSERT_TRUE(own && own->GetMoreButton());
        const std::vector<int> cut = own->GetOverflowCommands();
        ASSERT_FALSE(cut.empty());
        EXPECT_EQ(cut.back(), FileDlg::kViewDrop);
        // The mode that is not in use is picked, so that finding it checked afterwards proves a
        // change: list view if details are showing, details otherwise.
        const int mode = dialog.IsCommandChecked(FileDlg::kDetailsView) ? FileDlg::kListView : FileDlg::kDetailsView;

        std::vector<int> listed;
        // The click on the more button runs the popup until it closes, so this handler has to be
        // in place first. It fills the list that is compared with the cut-off commands after the
        // click.
        OnPopup([&](QMenu& popup) {
            for (QAction* item : popup.actions()) {
                // Separators are entered as 0, the value the bar uses for them in its overflow
                // list, so that the two lists can be compared whole.
                const int id = item->isSeparator() ? 0 : item->data().toInt();
                listed.push_back(id);
                if (id == 0) continue;
                EXPECT_FALSE(item->icon().isNull()) << id;
                // Making an item active is what hovering does, and its prompt must reach the main
                // frame's status bar although the popup belongs to a dialog.
                popup.setActiveAction(item);
                EXPECT_EQ(frame->GetStatusBar()->GetPaneText(0), GetCommandPrompt(id)) << id << ": its prompt";
            }
            // The loop above moved the active item through the whole menu, so the view command is
            // made active again for Return to choose it.
            for (QAction* item : popup.actions())
                if (item->data().toInt() == FileDlg::kViewDrop) popup.setActiveAction(item);
            // The view drop-down the chosen command opens.
            OnPopup([&](QMenu& views) {
                for (QAction* item : views.actions())
                    if (item->data().toInt() == mode) views.setActiveAction(item);
                QTest::keyClick(&views, Qt::Key_Return);
            });
            // Return runs the view command, which opens the second menu at once; its handler
            // therefore had to be registered before this key.
            QTest::keyClick(&popup, Qt::Key_Return);
        });
        QTest::mouseClick(own->GetMoreButton(), Qt::LeftButton);
        EXPECT_EQ(listed, cut);
        EXPECT_TRUE(dialog.IsCommandChecked(mode)) << "the chosen command ran in the dialog";
        checked = true;
        dialog.reject();
    });
    frame->SendCommand(kFileOpen);
    EXPECT_TRUE(checked);
}

TEST_F(DialogToolBars, TheChipPaletteDialogsBarRunsOnThePressAndNarrowsToItsMoreButton) {
    Start({Document("chips.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    CRuvo2Data& data = window->GetView().GetData();
    // Chip mode, the chip size and the page's map are set before the dialog is created over this
    // view.
    data.SetChipMode(true);
    data.SetChipSize(8, 8);
    data.GetCurrentPage()->BuildChipMap(8, 8);
    CImageTipPaletteDlg dialog(window->GetView());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto& bar = dynamic_cast<CRuvo2ToolBar&>(dialog.GetToolBar());
    QToolButton* grid = bar.GetButton(CImageTipPaletteDlg::ID_GRID);
    ASSERT_NE(grid, nullptr);
    const bool shown = dialog.GetImageWnd().ShowGrid();
    // The setting is switched on after the bar was built, so the buttons must read it when they
    // are pressed.
    CRuvo2ToolBar::SetExecuteOnPress(true);
    QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_NE(dialog.GetImageWnd().ShowGrid(), shown) << "on the press";
    QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(4, 4));
    // A second run on the release would toggle the grid back to its first state, and this check
    // would fail.
    EXPECT_NE(dialog.GetImageWnd().ShowGrid(), shown) << "and only once";
    EXPECT_EQ(grid->isChecked(), dialog.GetImageWnd().ShowGrid());

    CRuvo2ToolBar* own = Narrowed(dialog, bar);
    ASSERT_NE(own, nullptr);
    std::vector<int> cut = own->GetOverflowCommands();
    // Separators are 0 in the overflow list and are dropped, so that the last entry left is a real
    // command.
    cut.erase(std::remove(cut.begin(), cut.end(), 0), cut.end());
    ASSERT_FALSE(cut.empty());
    EXPECT_EQ(cut.back(), CImageTipPaletteDlg::ID_AUTO_ASSIGN) << "the boxes are left out";
}

TEST_F(DialogToolBars, ThePartSourceDialogsBarRunsOnThePress) {
    Start({Document("source.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    CCapturePartSourceDlg dialog(&window->GetView(), 0, 0, false, CRect(2, 2, 10, 10));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* bar = dynamic_cast<CRuvo2ToolBar*>(dialog.findChild<QToolBar*>());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->geometry().top(), 0);
    // The bar starts at the dialog's top, so the image's top equals the bar's height only if there
    // is no gap between them.
    EXPECT_EQ(dialog.GetImageWidget().geometry().top(), bar->height()) << "the image right under the bar";
    QToolButton* handles = bar->GetButton(CCapturePartSourceDlg::ID_HANDLES);
    ASSERT_NE(handles, nullptr);
    const bool shown = dialog.GetImageWnd().m_handlesShown;
    CRuvo2ToolBar::SetExecuteOnPress(true);
    QTest::mousePress(handles, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_NE(dialog.GetImageWnd().m_handlesShown, shown) << "on the press";
    QTest::mouseRelease(handles, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_NE(dialog.GetImageWnd().m_handlesShown, shown) << "and only once";
}

// The image is first brought to a known state, then the commands cut off by narrowing are looked
// up in the popup. Each must show the enabled and checked state that follows from that state.
TEST_F(DialogToolBars, ThePartSourceDialogsMoreButtonShowsTheStatesOfTheCutOffCommands) {
    Start({Document("source.ruv")});
    CRuvo2ViewWnd* window = ActiveWindow();
    ASSERT_NE(window, nullptr);
    using Dlg = CCapturePartSourceDlg;
    Dlg dialog(&window->GetView(), 0, 0, false, CRect(2, 2, 10, 10));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Both pictures are converted to one pixel format, since images in different formats can
    // differ although they look the same.
    const QImage documentIcon = QImage(QString::fromStdString(SourceResourcesDir() + "/ICON/129"), "PNG")
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(documentIcon.isNull());
    EXPECT_EQ(dialog.windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              documentIcon)
        << "the dialog shows the document icon";
    // These commands toggle, so each is sent only when its setting is off; both are on afterwards,
    // whatever the dialog began with.
    if (!dialog.GetImageWnd().m_grid) dialog.OnCommand(Dlg::ID_GRID);
    if (!dialog.GetImageWnd().m_handlesShown) dialog.OnCommand(Dlg::ID_HANDLES);
    dialog.OnCommand(Dlg::ID_HAND);
    // The step limit ends the loop if zooming in stops having an effect; the check after it then
    // fails instead of the test hanging.
    for (int step = 0; step < 64 && dialog.GetImageWnd().GetZoomFactor() < GetMaxZoomLevel(); ++step)
        dialog.OnCommand(Dlg::ID_ZOOM_IN);
    ASSERT_EQ(dialog.GetImageWnd().GetZoomFactor(), GetMaxZoomLevel());

    // The image lets the dialog narrow below its bar (as a bar of large
    // buttons is wider than the narrowest dialog).
    dialog.GetImageWidget().setMinimumSize(0, 0);
    auto* bar = dynamic_cast<CRuvo2ToolBar*>(dialog.findChild<QToolBar*>());
    ASSERT_NE(bar, nullptr);
    // The lowered minimum size of the image reaches the dialog's own minimum width only through a
    // new layout pass, and Narrowed reads that width.
    QApplication::processEvents();
    CRuvo2ToolBar* own = Narrowed(dialog, *bar);
    ASSERT_TRUE(own && own->GetMoreButton());
    const std::vector<int> cut = own->GetOverflowCommands();
    // These four have states worth checking in the popup, so the test stops if any of them still
    // fits on the bar.
    for (const int id : {Dlg::ID_ZOOM_IN, Dlg::ID_ZOOM_OUT, Dlg::ID_GRID, Dlg::ID_HANDLES})
        ASSERT_NE(std::find(cut.begin(), cut.end(), id), cut.end()) << id << " is cut off";

    // The hand was chosen last, so it is checked and the other tools are not. Zooming in is
    // disabled at the largest zoom while zooming out stays possible, and the grid and the handles
    // were switched on above.
    const struct {
        int id;
        bool enabled, checked;
    } expected[] = {
        {Dlg::ID_RECT_TOOL, true, false}, {Dlg::ID_LOUPE, true, false},   {Dlg::ID_HAND, true, true},
        {Dlg::ID_EDIT_UNIT1, true, false}, {Dlg::ID_EDIT_UNIT2, true, false}, {Dlg::ID_ZOOM_IN, false, false},
        {Dlg::ID_ZOOM_OUT, true, false},  {Dlg::ID_GRID, true, true},       {Dlg::ID_HANDLES, true, true},
    };
    int read = 0;
    OnPopup([&](QMenu& popup) {
        for (QAction* item : popup.actions())
            for (const auto& state : expected)
                if (!item->isSeparator() && item->data().toInt() == state.id) {
                    ++read;
                    EXPECT_EQ(item->isEnabled(), state.enabled) << state.id;
                    EXPECT_EQ(item->isChecked(), state.checked) << state.id;
                }
        // Closing the popup ends the click below without choosing a command, so the states stay as
        // they were.
        popup.close();
    });
    QTest::mouseClick(own->GetMoreButton(), Qt::LeftButton);
    // The count must match the cut-off commands without their separators, so a command that the
    // popup lacks or the table does not list is noticed instead of being passed over.
    EXPECT_EQ(read, int(std::count_if(cut.begin(), cut.end(), [](int id) { return id != 0; })));

    // The bar's own buttons follow the same rules.
    EXPECT_FALSE(bar->GetButton(Dlg::ID_ZOOM_IN)->isEnabled());
    EXPECT_TRUE(bar->GetButton(Dlg::ID_GRID)->isChecked());
}

}  // namespace
